/*
 * Shows one entry as a rendered page, with rows of buttons above it and the command widget below,
 * and turns clicks on the page's links into signals, changes of view or a web address to open.
 * set_entry picks the entry without drawing it; update_display then renders the page and sets the
 * buttons to match. Links to other entries push the current one on m_history and emit id_selected,
 * and the back button emits the top of that history before popping it. set_entry judges the
 * history against both the old and the new entry, so push, emit and pop must keep their order.
 */
#include "entrydetailsqt.h"

#include "entrycommandqt.h"
#include "ririzqtdata.h"

#include "AppDaziruRudiz/ririz/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/ririzentry.h"
#include "AppDaziruRudiz/ririz/zizev.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdate.h"
#include "LibDate/qt/omdayviewqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"

#include <QFrame>
#include <QScrollBar>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

#include <cstdlib>
#include <string>

namespace
{
const char* const C_GrowIcon = ":/LibGui/images/32/Grow.png";
const char* const C_CollapseIcon = ":/LibGui/images/32/Collapse.png";

OmButtonBoxQt* make_row(QWidget* parent, const char* name, bool panel)
{
    auto* row = new OmButtonBoxQt(parent);
    row->setObjectName(QString::fromLatin1(name));
    if (panel) {
        row->setFrameShape(QFrame::StyledPanel);
        row->setFrameShadow(QFrame::Raised);
    }
    return row;
}

// A whole decimal number, else 0 (as a link to entry 0).
int read_id(const std::string& text)
{
    // Checks run on where strtol stopped: "42" gives 42, while "42x" stops at the x and gives 0. A
    // sign is accepted, so "-7" comes back as -7 and anchor_clicked drops it, whereas the 0 for
    // unreadable text passes its test. The bounds keep the cast within int.
    if (text.empty()) {
        return 0;
    }
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || value > 2147483647L || value < -2147483647L) {
        return 0;
    }
    return static_cast<int>(value);
}

// Only web pages leave the program from this page; another scheme that
// merely starts with the letters "http" is not one.
bool is_web_link(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}
} // namespace

EntryDetailsQt::EntryDetailsQt(QWidget* parent) : OmWidgetQt(parent)
{
    // The form comes first because set_defaults adds buttons to the rows and connects the widgets
    // made there.
    build_form();
    set_defaults(false);
}

EntryDetailsQt::~EntryDetailsQt() = default;

void EntryDetailsQt::build_form()
{
    setObjectName(QStringLiteral("EntryDetailsQt"));
    resize(400, 493);
    setWindowTitle(QStringLiteral("Form"));
    m_outerLayout = new QVBoxLayout(this);
    m_outerLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    m_outerLayout->setSpacing(0);
    m_outerLayout->setContentsMargins(0, 0, 0, 0);
    m_mainFrame = new QFrame(this);
    m_mainFrame->setObjectName(QStringLiteral("mainFrame"));
    m_mainFrame->setFrameShape(QFrame::StyledPanel);
    m_mainFrame->setFrameShadow(QFrame::Raised);
    m_outerLayout->addWidget(m_mainFrame);
    m_layout = new QVBoxLayout(m_mainFrame);
    m_layout->setObjectName(QStringLiteral("verticalLayout"));
    m_layout->setSpacing(0);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_buttonBox = make_row(m_mainFrame, "buttonBox", true);
    m_macroBox = make_row(m_mainFrame, "macroBox", false);
    m_buttonBox2 = make_row(m_mainFrame, "buttonBox2", false);
    m_buttonBox3 = make_row(m_mainFrame, "buttonBox3", false);
    m_detailsField = new OmTextBrowserQt(m_mainFrame);
    m_detailsField->setObjectName(QStringLiteral("detailsField"));
    m_detailsField->setFocusPolicy(Qt::StrongFocus);
    m_detailsField->setContextMenuPolicy(Qt::DefaultContextMenu);
    m_detailsField->setReadOnly(true);
    m_detailsField->setTextInteractionFlags(Qt::TextBrowserInteraction);
    m_detailsField->setToolTip(QStringLiteral("The details of this entry."));
    m_commands = new EntryCommandQt(m_mainFrame);
    m_commands->setObjectName(QStringLiteral("commands"));
    m_layout->addWidget(m_buttonBox);
    m_layout->addWidget(m_macroBox);
    m_layout->addWidget(m_buttonBox2);
    m_layout->addWidget(m_buttonBox3);
    // The stretch of 1 gives spare height to the page, so the button rows and the command widget
    // keep to their own size.
    m_layout->addWidget(m_detailsField, 1);
    m_layout->addWidget(m_commands);
}

void EntryDetailsQt::set_defaults(bool)
{
    m_ririz = nullptr;
    m_display = nullptr;
    m_entry = -1;
    // With m_keepScroll false, the first page drawn starts at its top.
    m_showDetails = m_showRelated = m_showAllLinks = m_keepScroll = false;
    m_history.clear();
    m_toolbarButton = m_buttonBox->add_button(C_GrowIcon, "Open extended toolbars.", false, false,
                                              this, &EntryDetailsQt::open_toolbars, "");
    m_commandButton =
        m_buttonBox->add_button(":/images/32/CommandRun.png", "Show the command bar.", false, false,
                                this, &EntryDetailsQt::show_command, "");
    m_backButton =
        m_buttonBox->add_button(":/LibGui/images/32/Back.png", "Go back to the last task.", false,
                                false, this, &EntryDetailsQt::back_pressed, "");
    m_closeButton = m_buttonBox->add_close(this, &EntryDetailsQt::close_pressed,
                                           "Close the entry details.", false);
    m_buttonBox->add_help(this, "ririz_itemview.html",
                          "This view shows the full details of a ririz entry.");
    m_buttonBox2->add_embedded(m_buttonBox3, false, true);
    // Every link of the page comes here: the browser's own handler would
    // hand the page's keys and entry numbers to the desktop as addresses.
    disconnect(m_detailsField, &QTextBrowser::anchorClicked, m_detailsField, nullptr);
    connect(m_detailsField, &QTextBrowser::anchorClicked, this, &EntryDetailsQt::anchor_clicked,
            Qt::UniqueConnection);
    connect(m_commands, &EntryCommandQt::update_display_needed, this,
            &EntryDetailsQt::update_display_needed, Qt::UniqueConnection);
    connect(m_commands, &EntryCommandQt::update_toolbar_needed, this,
            &EntryDetailsQt::update_toolbar_needed, Qt::UniqueConnection);
    m_backButton->hide();
    m_commandButton->hide();
    close_toolbars();
    m_macroBox->set_show_hide(true, true);
}

std::ostream& EntryDetailsQt::dump(std::ostream& os, int indent) const
{
    OmDump d("EntryDetailsQt", os, indent);
    d.write_heading("Base Class");
    return OmWidgetQt::dump(os, indent + 1);
}

int EntryDetailsQt::initialise(bool show_close)
{
    m_closeButton->setVisible(show_close);
    close_toolbars();
    return OmErrC_ok;
}

// Takes effect on screen only at the next update_display. The pointers are refreshed even when the
// entry is the same, but then the scroll position, the history and the command widget are left
// alone.
void EntryDetailsQt::set_entry(Zizev& ririz, RirizDisplay& display, int entry)
{
    m_ririz = &ririz;
    m_display = &display;
    if (entry == m_entry) {
        return;
    }
    m_keepScroll = false;
    m_commands->set_entry(ririz, entry);
    // The history survives only a move that belongs to it. Showing 5, a link to 8 pushes 5, so the
    // top equals the old entry and is kept; going back to 5 finds the top equal to the new entry.
    // Picking 9 while 8 is shown over a history of 5 matches neither, and the trail is dropped.
    if (!m_history.empty() && m_history.back() != entry && m_history.back() != m_entry) {
        m_history.clear();
    }
    m_entry = entry;
    m_commands->do_show(-1);
}

int EntryDetailsQt::update_display()
{
    // A negative entry means nothing is selected. Resetting the remembered html and revision along
    // with the page makes the next real entry count as changed.
    if (m_entry < 0 || m_ririz == nullptr || m_display == nullptr) {
        m_detailsField->set_html_text(std::string());
        m_shownHtml.clear();
        m_shownRevision = -1;
        return OmErrC_ok;
    }
    QScrollBar* bar = m_detailsField->verticalScrollBar();
    // Read before the text is replaced, since setting new html can move the scroll bar.
    const int pos = bar->value();
    const OmMarkupPage page =
        m_display->dump_markup(m_entry, RirizQtData::instance().get_user(), m_showDetails,
                               m_showRelated, m_showAllLinks, false);
    // Laying out a page of thousands of rows is the costly part, and most
    // refreshes (the periodic update, a selection elsewhere) bring the same
    // page again.
    std::string html = OmHtmlRenderer::to_string(page);
    QTextDocument* document = m_detailsField->document();
    // Equal html alone is not enough: the revision also shows whether the document was changed by
    // something other than this method. It is read again after the set, so that the set itself
    // does not count as such a change.
    if (html != m_shownHtml || document->revision() != m_shownRevision) {
        m_detailsField->set_html_text(html);
        m_shownHtml = std::move(html);
        m_shownRevision = document->revision();
    }
    // A newly set entry starts at the top; later refreshes of it, including those after a details
    // or related link, stay where the reader was.
    bar->setValue(m_keepScroll ? pos : 0);
    m_keepScroll = true;
    m_buttonBox->show();
    m_buttonBox->update();
    m_macroBox->show();
    m_macroBox->update();
    // isVisibleTo asks whether the row would show if this widget did, so the answer holds even
    // while the whole view is hidden.
    if (m_buttonBox2->isVisibleTo(this)) {
        m_buttonBox2->update();
        m_buttonBox3->update();
    }
    m_backButton->setVisible(!m_history.empty());
    const int r = m_commands->update_display();
    if (isomwarn(r)) {
        OM_PROPAGATE(r);
    }
    const RirizEntry* entry = m_ririz->get_entry_id(m_entry);
    // Offered only when the entry exists, has commands and the command widget is not already
    // showing.
    m_commandButton->setVisible(entry != nullptr && !entry->get_command().get_commands().empty() &&
                                !m_commands->isVisibleTo(this));
    return OmErrC_ok;
}

// Rows are numbered from 0, top row first; any other number gives null, which the caller must
// expect.
OmButtonBoxQt* EntryDetailsQt::get_button_box(int n) const
{
    switch (n) {
    case 0:
        return m_buttonBox;
    case 1:
        return m_buttonBox2;
    case 2:
        return m_buttonBox3;
    default:
        return nullptr;
    }
}

OmButtonBoxQt* EntryDetailsQt::get_command_box() const
{
    return m_commands->get_button_box();
}

OmIdList& EntryDetailsQt::get_selected_cmds()
{
    return m_commands->get_selected_cmds();
}

void EntryDetailsQt::anchor_clicked(const QUrl& link)
{
    const std::string text = link.toString().toStdString();
    if (is_web_link(link)) {
        // Through the application's hook, which checks the scheme again.
        const OmScreenHooks& hooks = om_screen_hooks();
        // With no hook set, a web link does nothing beyond the refresh at the end.
        if (hooks.open_url) {
            hooks.open_url(link.toString(QUrl::FullyEncoded).toStdString());
        }
    } else if (text == RirizDisplay::C_ShowDetails) {
        m_showDetails = true;
    } else if (text == RirizDisplay::C_HideDetails) {
        m_showDetails = false;
    } else if (text == RirizDisplay::C_ShowRelated) {
        m_showRelated = true;
    } else if (text == RirizDisplay::C_HideRelated) {
        m_showRelated = false;
    } else if (text == RirizDisplay::C_ShowAllLinks) {
        m_showAllLinks = true;
    } else if (text == RirizDisplay::C_ShowFewLinks) {
        m_showAllLinks = false;
    } else {
        // rfind from position 0 tests the start of the text only. A text that yields no valid date
        // goes on to be read as an entry number.
        const OmDate date = text.rfind("Day=", 0) == 0 ? OmDayViewQt::get_date_url(text) : OmDate();
        if (date.is_ok()) {
            Q_EMIT dateSelected(date);
            Q_EMIT update_display_needed();
        } else {
            const int id = read_id(text);
            if (id >= 0) {
                // Pushed before the signal, while m_entry is still the entry being left: a
                // receiver that calls set_entry at once then finds it on top and keeps the
                // history.
                m_history.push_back(m_entry);
                OmIdList ids;
                ids.add(id, -1, -1);
                Q_EMIT id_selected(ids);
                Q_EMIT update_display_needed();
                // Changes nothing if a receiver has already set this entry; otherwise it makes the
                // refresh below show the linked one.
                m_entry = id;
            }
        }
    }
    omhandle_error(update_display(), 2);
}

// Leaves m_entry to whoever receives id_selected.
void EntryDetailsQt::back_pressed()
{
    if (!m_history.empty()) {
        OmIdList ids;
        ids.add(m_history.back(), -1, -1);
        Q_EMIT id_selected(ids);
        Q_EMIT update_display_needed();
        // Popped only after the signals. With a history of 3, 5 and entry 8 shown, popping first
        // would leave 3 on top, and a set_entry for 5 would match neither 3 nor 8 and clear the
        // rest of the trail.
        m_history.pop_back();
    }
    omhandle_error(update_display(), 2);
}

// Works as a toggle: a second press hides both rows again and restores the grow icon.
void EntryDetailsQt::open_toolbars()
{
    if (m_buttonBox2->isVisibleTo(this)) {
        m_toolbarButton->setIcon(QIcon(QString::fromLatin1(C_GrowIcon)));
        m_buttonBox2->hide();
        m_buttonBox3->hide();
    } else {
        m_toolbarButton->setIcon(QIcon(QString::fromLatin1(C_CollapseIcon)));
        m_buttonBox2->show();
        m_buttonBox3->show();
        // update_display skips these rows while they are hidden, so they are brought up to date on
        // opening.
        m_buttonBox2->update();
        m_buttonBox3->update();
    }
}

// Unlike open_toolbars, ends in the closed state whatever the rows showed before, which gives
// set_defaults and initialise a known start.
void EntryDetailsQt::close_toolbars()
{
    m_toolbarButton->setIcon(QIcon(QString::fromLatin1(C_GrowIcon)));
    m_buttonBox2->hide();
    m_buttonBox3->hide();
}

void EntryDetailsQt::show_command()
{
    m_commands->do_show(m_entry);
}

// Only announces the wish to close; hiding the view is left to the receiver.
void EntryDetailsQt::close_pressed()
{
    Q_EMIT close_details();
}
