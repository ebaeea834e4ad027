/*
 * Shows manual pages in a text browser and lets the browser keep the history. start stores the
 * addresses of the first page and the home page and loads the first; a page change comes back as
 * historyChanged, which refreshes the title and the Back, Forward and Home buttons. A search uses
 * two members: m_helpFiles, read from the home page's links when Find Next first needs it, and
 * m_searchPos, the entry last tried. install makes OmHelp and the help buttons open this window.
 */
#include "omhelpviewerqt.h"
#include "LibGui/qt/framework/omqtutils.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/help/omhelp.h"
#include "LibCore/omdump.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

std::string local_url(const std::string& path)
{
    return QUrl::fromLocalFile(om_qs(path)).toString().toUtf8().toStdString();
}

// A page of the manual that is not installed says so, instead of leaving
// the window blank.
class HelpPageBrowser : public OmTextBrowserQt
{
public:
    using OmTextBrowserQt::OmTextBrowserQt;

    // QTextBrowser asks here for images and style sheets too. Only a local HTML page whose file
    // does not exist gets the substitute text; other requests go on to the base class.
    QVariant loadResource(int type, const QUrl& name) override
    {
        if (type == QTextDocument::HtmlResource && name.isLocalFile() &&
            !QFileInfo(name.toLocalFile()).isFile()) {
            return missing_page(QFileInfo(name.toLocalFile()).fileName());
        }
        return OmTextBrowserQt::loadResource(type, name);
    }

    static QString missing_page(const QString& file)
    {
        // Both texts go into HTML and are escaped for it. The two-argument arg fills %1 and %2 in
        // one pass, so a file name that itself contains %2 is left as it is.
        const QString app = om_qs(omapplication().get_application()).toHtmlEscaped();
        return QStringLiteral("<html><head><title>Page not included</title></head><body>"
                              "<h3>Page not included</h3><p>The page \"%1\" of the %2 user "
                              "manual is not included with this copy of %2.</p></body></html>")
            .arg(file.toHtmlEscaped(), app);
    }
};

} // namespace

OmHelpViewerQt::OmHelpViewerQt(QWidget* parent) : OmDialogQt(parent)
{
    // The order matters: connectSlotsByName finds textBrowser by the object name given in
    // setup_ui, and set_defaults fills the bars that setup_ui made.
    setup_ui();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

OmHelpViewerQt::~OmHelpViewerQt() = default;

void OmHelpViewerQt::setup_ui()
{
    setObjectName("OmHelpViewerQt");
    resize(813, 802);
    setWindowTitle("Dialog");
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout_2");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    centralwidget = new QWidget(this);
    centralwidget->setObjectName("centralwidget");
    outer->addWidget(centralwidget);
    auto* layout = new QVBoxLayout(centralwidget);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = new OmButtonBoxQt(centralwidget);
    mButtonBox->setObjectName("mButtonBox");
    mButtonBox->setFrameShape(QFrame::StyledPanel);
    mButtonBox->setFrameShadow(QFrame::Raised);
    layout->addWidget(mButtonBox);
    titleLabel = new QLabel("TextLabel", centralwidget);
    titleLabel->setObjectName("titleLabel");
    QFont bold = titleLabel->font();
    bold.setWeight(75);
    titleLabel->setFont(bold);
    titleLabel->setWordWrap(true);
    titleLabel->setMargin(5);
    layout->addWidget(titleLabel);
    textBrowser = new HelpPageBrowser(centralwidget);
    textBrowser->setObjectName("textBrowser");
    // Without keyboard focus the page does not take the Left, Right and Down keys, which
    // set_defaults gives to Back, Forward and Find Next.
    textBrowser->setFocusPolicy(Qt::NoFocus);
    textBrowser->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    layout->addWidget(textBrowser);
    searchBox = new OmButtonBoxQt(centralwidget);
    searchBox->setObjectName("searchBox");
    searchBox->setFrameShape(QFrame::StyledPanel);
    searchBox->setFrameShadow(QFrame::Raised);
    layout->addWidget(searchBox);
}

void OmHelpViewerQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    m_url.clear();
    m_home.clear();
    m_homeFile.clear();
    // -1 stands before the first entry of m_helpFiles: next_pressed adds one before it reads, so
    // the first page tried is entry 0.
    m_searchPos = -1;
    setWindowTitle(om_qs(omapplication().get_application() + " Help"));
    setWindowIcon(QIcon(om_qs(omapplication().get_logo())));
    mButtonBox->add_close(this, &OmHelpViewerQt::close_pressed, "Close the user manual", true);
    mButtonBox->add_button(":/LibGui/images/32/Find.png", "Search in the user manual.", true, false,
                           this, &OmHelpViewerQt::search_pressed, "Ctrl+F");
    m_homeButton =
        mButtonBox->add_button(":/LibGui/images/32/Home.png", "Go to the index page.", true, false,
                               this, &OmHelpViewerQt::home_pressed, "Alt+Home");
    m_forwardButton = mButtonBox->add_button(":/LibGui/images/32/Forward.png",
                                             "Go forward to before you pressed back.", true, false,
                                             this, &OmHelpViewerQt::forward_pressed, "Right");
    m_backButton =
        mButtonBox->add_button(":/LibGui/images/32/Back.png", "Go back to the last page.", true,
                               false, this, &OmHelpViewerQt::back_pressed, "Left");
    m_nextButton = searchBox->add_button("Find Next", "Find the next instance.", true, true, this,
                                         &OmHelpViewerQt::next_pressed, "Down");
    m_searchField = new OmLineEditQt(searchBox);
    searchBox->add_widget(m_searchField, "The text to search for.", true, false);
    // Return searches on and stays in the field; passed on, it would press
    // the window's default button and close the manual.
    m_searchField->installEventFilter(this);
    m_searchField->pass_shortcut(m_nextButton->shortcut());
    searchBox->add_button(":/LibGui/images/32/Close.png", "Close the search bar.", false, false,
                          this, &OmHelpViewerQt::search_closed, "Ctrl+Alt+F");
    m_searchField->add_clear_button();
    searchBox->hide();
    connect(m_searchField, &OmLineEditQt::focused, this, &OmHelpViewerQt::search_focused,
            Qt::UniqueConnection);
    // Pages of the manual open here; other links go through the URL checks.
    disconnect(textBrowser, &QTextBrowser::anchorClicked, textBrowser,
               &OmTextBrowserQt::link_clicked);
    connect(textBrowser, &QTextBrowser::anchorClicked, this, &OmHelpViewerQt::link_clicked,
            Qt::UniqueConnection);
}

int OmHelpViewerQt::start(const std::string& page, const std::string& home)
{
    m_url = local_url(page);
    m_home = local_url(home);
    m_homeFile = home;
    // m_home has to be set by now: setSource emits historyChanged, and update_display then
    // compares the new source with m_home to enable or disable Home.
    textBrowser->setSource(QUrl(om_qs(m_url), QUrl::TolerantMode));
    // The design height is more than a small screen holds: the search bar
    // would open below its edge.
    fit_to_screen(*this);
    show();
    // Asked for from another window, the manual comes to the front.
    raise();
    activateWindow();
    return OmErrC_ok;
}

void OmHelpViewerQt::install()
{
    // Each request makes a window of its own, which Qt deletes when it closes.
    OmHelp::set_viewer([](const std::string& page, const std::string& home, QWidget* parent) {
        auto* viewer = new OmHelpViewerQt(parent);
        viewer->setAttribute(Qt::WA_DeleteOnClose);
        return viewer->start(page, home);
    });
    // A name such as guide.html goes on to OmHelp, while sub/guide.html or ../guide.html is
    // dropped without a message.
    om_screen_hooks().show_help = [](const std::string& page) {
        // Only a plain page name inside the documentation folder.
        if (page.find('/') != std::string::npos || page.find("..") != std::string::npos) {
            return;
        }
        omhandle_error(omhelp()->start(page, QApplication::activeWindow()), 2);
    };
}

int OmHelpViewerQt::update_display()
{
    std::string title = omapplication().get_application() + " User Manual";
    const QString doc = textBrowser->documentTitle();
    if (!doc.isEmpty()) {
        title += ": " + doc.toUtf8().toStdString();
    }
    titleLabel->setText(om_qs(title));
    m_backButton->setEnabled(textBrowser->isBackwardAvailable());
    m_forwardButton->setEnabled(textBrowser->isForwardAvailable());
    // The whole address is compared, fragment included: the home page opened at an anchor counts
    // as another place, and Home stays enabled.
    m_homeButton->setEnabled(textBrowser->source().toString().toUtf8().toStdString() != m_home);
    return OmErrC_ok;
}

void OmHelpViewerQt::link_clicked(const QUrl& url)
{
    const QUrl target = textBrowser->source().resolved(url);
    if (target.isLocalFile()) {
        textBrowser->setSource(target);
        return;
    }
    if (url.scheme().isEmpty() && url.hasFragment()) {
        textBrowser->scrollToAnchor(url.fragment());
        return;
    }
    const OmScreenHooks& hooks = om_screen_hooks();
    if (hooks.open_url) {
        hooks.open_url(url.toString(QUrl::FullyEncoded).toStdString());
    }
}

void OmHelpViewerQt::back_pressed()
{
    // Moving by hand ends the running search: the next one to leave the page on show starts again
    // at the home page.
    m_searchPos = -1;
    textBrowser->backward();
}

void OmHelpViewerQt::forward_pressed()
{
    m_searchPos = -1;
    textBrowser->forward();
}

void OmHelpViewerQt::home_pressed()
{
    m_searchPos = -1;
    if (textBrowser->source().toString().toUtf8().toStdString() == m_home) {
        return;
    }
    textBrowser->setSource(QUrl(om_qs(m_home), QUrl::TolerantMode));
}

void OmHelpViewerQt::close_pressed()
{
    dialog_done(1, false);
}

void OmHelpViewerQt::search_pressed()
{
    m_searchPos = -1;
    searchBox->show();
    m_searchField->setFocus(Qt::OtherFocusReason);
}

void OmHelpViewerQt::search_closed()
{
    searchBox->hide();
}

// Removes the highlight of the last hit but leaves the cursor in place, so Find Next goes on from
// there and not from the top.
void OmHelpViewerQt::search_focused()
{
    QTextCursor cursor = textBrowser->textCursor();
    cursor.clearSelection();
    textBrowser->setTextCursor(cursor);
}

// Lists the pages to search: the home file first, then the link targets in the order they stand,
// duplicates included. If the home file cannot be opened, the list holds just that one entry.
void OmHelpViewerQt::get_index_links()
{
    m_helpFiles.clear();
    m_helpFiles.push_back(m_homeFile);
    QFile file(om_qs(m_homeFile));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return;
    }
    QTextStream in(&file);
    in.setCodec("UTF-8");
    while (!in.atEnd()) {
        const std::string line = in.readLine().toUtf8().toStdString();
        // Lower-case href with a double-quoted address, as the manual writes them.
        std::size_t pos = 0;
        while ((pos = line.find("href=\"", pos)) != std::string::npos) {
            // 6 is the length of the text searched for. In a line that begins href="a.html" the
            // address starts at 6, the closing quote is at 12, and the six characters a.html are
            // stored.
            const std::size_t start = pos + 6;
            const std::size_t end = line.find('"', start);
            m_helpFiles.push_back(
                line.substr(start, end == std::string::npos ? std::string::npos : end - start));
            if (end == std::string::npos) {
                break;
            }
            pos = end + 1;
        }
    }
}

bool OmHelpViewerQt::find_text(const QString& text)
{
    return textBrowser->find(text);
}

// Searches the rest of the page on show first, then the listed pages after m_searchPos, each from
// its top. A hit returns with its page on show and the position kept, so the next press continues
// there. With the entries home, a.html, a web link and b.html, positions 0, 1 and 3 are searched.
void OmHelpViewerQt::next_pressed()
{
    const QString text = m_searchField->text();
    if (text.isEmpty()) {
        return;
    }
    if (m_helpFiles.empty()) {
        get_index_links();
    }
    if (find_text(text)) {
        return;
    }
    // Once the list is used up the position stays past its end, and further presses search just
    // the page on show until Find, Back, Forward or Home resets it.
    while (++m_searchPos < static_cast<int>(m_helpFiles.size())) {
        const QUrl entry(om_qs(m_helpFiles[static_cast<std::size_t>(m_searchPos)]),
                         QUrl::TolerantMode);
        // Only pages of the manual are searched: web and other links are skipped.
        const QUrl target = textBrowser->source().resolved(entry);
        // Entry 0 is a plain file path, not a link, so it is exempt from this test and is opened
        // through m_home below.
        if (m_searchPos > 0 && !target.isLocalFile()) {
            continue;
        }
        const QUrl before = textBrowser->source();
        if (m_searchPos == 0) {
            textBrowser->setSource(QUrl(om_qs(m_home), QUrl::TolerantMode));
        } else {
            textBrowser->setSource(entry);
        }
        textBrowser->moveCursor(QTextCursor::Start);
        if (find_text(text)) {
            return;
        }
        // Showing the page already shown adds no history to go back through.
        if (textBrowser->source() != before) {
            // Leaves a page without a hit, so a search that fails ends where it began. This calls
            // the browser and not back_pressed, which would set m_searchPos to -1 and make the
            // loop start over without end.
            textBrowser->backward();
        }
    }
}

void OmHelpViewerQt::search_enter_pressed()
{
    next_pressed();
}

bool OmHelpViewerQt::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_searchField && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter on the number pad carries KeypadModifier, so that flag is masked out. Return with
        // Shift, Ctrl or Alt is passed on.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            search_enter_pressed();
            return true;
        }
    }
    return OmDialogQt::eventFilter(watched, event);
}

// connectSlotsByName ties this slot to the browser by its name alone. Renaming the slot or the
// object textBrowser would cut the link without a compile error, and title and buttons would no
// longer follow the page.
void OmHelpViewerQt::on_textBrowser_historyChanged()
{
    int v = update_display();
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        v = omerrorvalue();
    }
    omhandle_error(v, 2);
}

std::ostream& OmHelpViewerQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmHelpViewerQt", os, indent);
    d.add("m_url", m_url);
    d.add("m_home", m_home);
    d.add("m_homeFile", m_homeFile);
    d.add("m_searchPos", m_searchPos);
    d.write();
    OmDump base("Base Class", os, indent);
    base.write();
    return OmDialogQt::dump(os, indent + 1);
}
