#include "entrydetailsqt.h"

#include "entrycommandqt.h"
#include "ririzqtdata.h"

#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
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

#include <QAbstractTextDocumentLayout>
#include <QFrame>
#include <QResizeEvent>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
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

// The toolkit lays out and fills a table in one piece, so a parent of
// thousands of entries kept the pane busy for a second or more. A long
// table shows its first rows at once; the others follow in tables of their
// own, with the same columns, while the program is idle.
const int C_FirstRows = 60;
const int C_PartRows = 150;
const int C_CutAbove = 2 * C_FirstRows;

bool starts_with(const std::string& text, std::size_t at, const char* word)
{
    return text.compare(at, std::char_traits<char>::length(word), word) == 0;
}

// Where the row starting at `at` ends, after its line end, and how many
// tables it holds: nested tables are passed over, an unclosed row runs to
// the end.
std::size_t row_end(const std::string& html, std::size_t at, int& tables)
{
    int depth = 0;
    for (std::size_t i = html.find('<', at + 1); i != std::string::npos;
         i = html.find('<', i + 1)) {
        if (starts_with(html, i, "<table")) {
            ++depth;
            ++tables;
        } else if (starts_with(html, i, "</table>")) {
            --depth;
        } else if (depth == 0 && starts_with(html, i, "</tr>")) {
            std::size_t end = i + 5;
            if (end < html.size() && html[end] == '\n') {
                ++end;
            }
            return end;
        }
    }
    return html.size();
}

// The renderer's page with every long table cut after its first rows; the
// rows cut off go to `parts`, each part naming the cut table by its place
// among the tables of the returned page. Text never holds a raw "<" (the
// renderer escapes it), so every "<" starts a tag.
std::string cut_long_tables(const std::string& html,
                            std::vector<std::pair<int, std::string>>& parts)
{
    // Rows of each table, by its place in the whole page.
    std::vector<int> rows;
    std::vector<int> open;
    for (std::size_t i = html.find('<'); i != std::string::npos; i = html.find('<', i + 1)) {
        if (starts_with(html, i, "<table")) {
            open.push_back(static_cast<int>(rows.size()));
            rows.push_back(0);
        } else if (starts_with(html, i, "</table>") && !open.empty()) {
            open.pop_back();
        } else if (starts_with(html, i, "<tr>") && !open.empty()) {
            ++rows[open.back()];
        }
    }
    if (std::none_of(rows.begin(), rows.end(), [](int n) { return n > C_CutAbove; })) {
        return html;
    }
    struct Open {
        int source;
        int shown;
        int rows;
        std::string tag;
        std::size_t part;
    };
    std::vector<Open> stack;
    std::string first;
    first.reserve(html.size() / 4);
    int source = 0;
    int shown = 0;
    std::size_t copied = 0;
    for (std::size_t i = html.find('<'); i != std::string::npos; i = html.find('<', i + 1)) {
        if (starts_with(html, i, "<table")) {
            const std::size_t close = html.find('>', i);
            stack.push_back({source++, shown++, 0,
                             html.substr(i, close == std::string::npos ? 0 : close + 1 - i), 0});
        } else if (starts_with(html, i, "</table>") && !stack.empty()) {
            stack.pop_back();
        } else if (starts_with(html, i, "<tr>") && !stack.empty()) {
            Open& table = stack.back();
            if (rows[table.source] > C_CutAbove && table.rows++ >= C_FirstRows) {
                int nested = 0;
                const std::size_t end = row_end(html, i, nested);
                first.append(html, copied, i - copied);
                if ((table.rows - C_FirstRows - 1) % C_PartRows == 0) {
                    table.part = parts.size();
                    parts.emplace_back(table.shown, table.tag + "\n");
                }
                parts[table.part].second.append(html, i, end - i);
                source += nested;
                copied = end;
                i = end - 1;
            }
        }
    }
    first.append(html, copied, std::string::npos);
    for (auto& part : parts) {
        part.second += "</table>\n";
    }
    return first;
}

// The tables of the document in the order their tags came.
void tables_in_order(QTextFrame* frame, std::vector<QTextTable*>& out)
{
    for (QTextFrame* child : frame->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(child)) {
            out.push_back(table);
        }
        tables_in_order(child, out);
    }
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
    // Words stay whole: breaking anywhere let a table a little wider than
    // the pane squeeze every column, cutting dates and times in the middle.
    m_detailsField->setWordWrapMode(QTextOption::WordWrap);
    m_commands = new EntryCommandQt(m_mainFrame);
    m_commands->setObjectName(QStringLiteral("commands"));
    m_layout->addWidget(m_buttonBox);
    m_layout->addWidget(m_macroBox);
    m_layout->addWidget(m_buttonBox2);
    m_layout->addWidget(m_buttonBox3);
    m_layout->addWidget(m_detailsField, 1);
    m_layout->addWidget(m_commands);
    m_partTimer = new QTimer(this);
    m_partTimer->setSingleShot(true);
    m_partTimer->setInterval(0);
    connect(m_partTimer, &QTimer::timeout, this, &EntryDetailsQt::append_parts);
}

void EntryDetailsQt::set_defaults(bool)
{
    m_ririz = nullptr;
    m_display = nullptr;
    m_entry = -1;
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

void EntryDetailsQt::set_entry(Zizev& ririz, RirizDisplay& display, int entry)
{
    m_ririz = &ririz;
    m_display = &display;
    if (entry == m_entry) {
        return;
    }
    m_keepScroll = false;
    m_commands->set_entry(ririz, entry);
    if (!m_history.empty() && m_history.back() != entry && m_history.back() != m_entry) {
        m_history.clear();
    }
    m_entry = entry;
    m_commands->do_show(-1);
}

int EntryDetailsQt::update_display()
{
    if (m_entry < 0 || m_ririz == nullptr || m_display == nullptr) {
        m_partTimer->stop();
        m_parts.clear();
        m_tails.clear();
        m_detailsField->set_html_text(std::string());
        m_shownHtml.clear();
        m_shownRevision = -1;
        return OmErrC_ok;
    }
    QScrollBar* bar = m_detailsField->verticalScrollBar();
    const int pos = bar->value();
    const OmMarkupPage page =
        m_display->dump_markup(m_entry, RirizQtData::instance().get_user(), m_showDetails,
                               m_showRelated, m_showAllLinks, false);
    // Laying out a page of thousands of rows is the costly part, and most
    // refreshes (the periodic update, a selection elsewhere) bring the same
    // page again, complete or still being filled.
    std::string html = OmHtmlRenderer::to_string(page);
    if (html != m_shownHtml || m_detailsField->document()->revision() != m_shownRevision) {
        show_page(html, m_keepScroll ? pos : -1);
        m_shownHtml = std::move(html);
    }
    bar->setValue(m_keepScroll ? pos : 0);
    m_keepScroll = true;
    m_buttonBox->show();
    m_buttonBox->update();
    m_macroBox->show();
    m_macroBox->update();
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
    m_commandButton->setVisible(entry != nullptr && !entry->get_command().get_commands().empty() &&
                                !m_commands->isVisibleTo(this));
    return OmErrC_ok;
}

void EntryDetailsQt::show_page(const std::string& html, int keep_scroll)
{
    m_partTimer->stop();
    m_parts.clear();
    m_tails.clear();
    std::vector<std::pair<int, std::string>> parts;
    m_detailsField->set_html_text(cut_long_tables(html, parts));
    QTextDocument* document = m_detailsField->document();
    if (!parts.empty()) {
        std::vector<QTextTable*> tables;
        tables_in_order(document->rootFrame(), tables);
        for (auto& part : parts) {
            if (part.first < static_cast<int>(tables.size())) {
                m_tails.emplace(part.first, tables[static_cast<std::size_t>(part.first)]);
                m_parts.push_back({part.first, std::move(part.second)});
            }
        }
    }
    // A refresh keeps the place the user scrolled to, so the rows down to
    // it are needed now.
    if (keep_scroll > 0) {
        QAbstractTextDocumentLayout* layout = document->documentLayout();
        const double need = keep_scroll + m_detailsField->viewport()->height();
        while (layout->documentSize().height() < need && append_part()) {
        }
    }
    m_shownRevision = document->revision();
    if (!m_parts.empty()) {
        m_partTimer->start();
    }
}

bool EntryDetailsQt::append_part()
{
    if (m_parts.empty()) {
        return false;
    }
    TablePart part = std::move(m_parts.front());
    m_parts.pop_front();
    QPointer<QTextTable>& tail = m_tails[part.table];
    QTextDocument* document = m_detailsField->document();
    if (tail.isNull() || tail->document() != document) {
        // The field was filled by other means since.
        m_parts.clear();
        return false;
    }
    QTextTableFormat format = tail->format();
    const QVector<QTextLength> given = format.columnWidthConstraints();
    if (std::any_of(
            given.begin(), given.end(),
            [](const QTextLength& length) { return length.type() != QTextLength::FixedLength; }) ||
        given.size() != tail->columns()) {
        // The continuing tables take the columns of the first, as the
        // toolkit sizes each table by its own rows. The widest column
        // (the summaries) takes the room the page leaves, so a longer text
        // further down has room as it had in one table.
        QVector<QTextLength> widths;
        QAbstractTextDocumentLayout* layout = document->documentLayout();
        // A cell is its text, its padding and its border on both sides.
        const qreal padding = 2 * (format.cellPadding() + format.border());
        std::vector<qreal> cells;
        for (int c = 0; c < tail->columns(); ++c) {
            const QTextBlock block = tail->cellAt(0, c).firstCursorPosition().block();
            cells.push_back(layout->blockBoundingRect(block).width() + padding);
        }
        if (!cells.empty()) {
            const auto widest = std::max_element(cells.begin(), cells.end());
            const qreal others = std::accumulate(cells.begin(), cells.end(), qreal(0)) - *widest;
            const qreal room = document->textWidth() - 2 * document->documentMargin() -
                               format.leftMargin() - format.rightMargin() - 2 * format.border() -
                               (tail->columns() + 1) * format.cellSpacing() - others;
            // A few pixels short of the edge: the toolkit rounds each column.
            *widest = std::max(*widest, std::floor(room) - tail->columns() * 2);
        }
        for (const qreal width : cells) {
            widths.push_back(QTextLength(QTextLength::FixedLength, width));
        }
        format.setColumnWidthConstraints(widths);
    }
    QTextTableFormat joined = format;
    joined.setBottomMargin(0);
    tail->setFormat(joined);
    QTextFrame* parent = tail->parentFrame();
    const int before = parent != nullptr ? parent->childFrames().indexOf(tail.data()) : -1;
    QTextCursor cursor(document);
    cursor.setPosition(tail->lastPosition() + 1);
    cursor.insertHtml(QString::fromUtf8(part.html.data(), static_cast<int>(part.html.size())));
    const QList<QTextFrame*> siblings =
        parent != nullptr ? parent->childFrames() : QList<QTextFrame*>();
    auto* next = before >= 0 && before + 1 < siblings.size()
                     ? qobject_cast<QTextTable*>(siblings[before + 1])
                     : nullptr;
    if (next == nullptr) {
        m_parts.clear();
        return false;
    }
    format.setTopMargin(0);
    next->setFormat(format);
    tail = next;
    m_shownRevision = document->revision();
    return true;
}

void EntryDetailsQt::append_parts()
{
    if (append_part() && !m_parts.empty()) {
        m_partTimer->start();
    }
}

void EntryDetailsQt::resizeEvent(QResizeEvent* event)
{
    OmWidgetQt::resizeEvent(event);
    // Cut tables have the columns of the width they were shown at: another
    // width shows the page again, as one table would have laid itself out.
    if (!m_tails.empty() && event->size().width() != event->oldSize().width()) {
        m_shownHtml.clear();
        omhandle_error(update_display(), 2);
    }
}

void EntryDetailsQt::complete_page()
{
    m_partTimer->stop();
    while (append_part()) {
    }
}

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
        const OmDate date = text.rfind("Day=", 0) == 0 ? OmDayViewQt::get_date_url(text) : OmDate();
        if (date.is_ok()) {
            Q_EMIT dateSelected(date);
            Q_EMIT update_display_needed();
        } else {
            const int id = read_id(text);
            if (id >= 0) {
                m_history.push_back(m_entry);
                OmIdList ids;
                ids.add(id, -1, -1);
                Q_EMIT id_selected(ids);
                Q_EMIT update_display_needed();
                m_entry = id;
            }
        }
    }
    omhandle_error(update_display(), 2);
}

void EntryDetailsQt::back_pressed()
{
    if (!m_history.empty()) {
        OmIdList ids;
        ids.add(m_history.back(), -1, -1);
        Q_EMIT id_selected(ids);
        Q_EMIT update_display_needed();
        m_history.pop_back();
    }
    omhandle_error(update_display(), 2);
}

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
        m_buttonBox2->update();
        m_buttonBox3->update();
    }
}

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

void EntryDetailsQt::close_pressed()
{
    Q_EMIT close_details();
}
