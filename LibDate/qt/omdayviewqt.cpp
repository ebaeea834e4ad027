#include "omdayviewqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/calendar/omcalendarquery.h"
#include "LibDate/calendar/omcalendarreporter.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibGui/base/omwindow.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkupimage.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptextelement.h"

#include <QAbstractTextDocumentLayout>
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <ostream>
#include <utility>

const std::string OmDayViewQt::C_DayTag = "Day";
const std::string OmDayViewQt::C_IdTag = "Id";

namespace
{
void split_idstring(const std::string& text, std::string& tag, std::string& value)
{
    const std::size_t eq = text.find('=');
    if (eq == std::string::npos) {
        tag.clear();
        value.clear();
        return;
    }
    tag = text.substr(0, eq);
    value = text.substr(eq + 1);
}

// Entry texts come from project files, which may come from elsewhere: the
// renderer passes the byte after an escape character through unescaped, so
// no escape character reaches it from them.
std::string plain(const std::string& text)
{
    std::string out = text;
    out.erase(std::remove(out.begin(), out.end(), '\x1b'), out.end());
    return out;
}

// What the text layout draws for an image it cannot load.
const char* const C_MissingImage = ":/qt-project.org/styles/commonstyle/images/file-16.png";

// Every entry of a day names its image and a month lays out hundreds:
// each name is read once per run, not once per entry and refill.
struct ImageStore {
    QHash<QString, QImage> images;
    OmDayViewQt::ImageSource source;
};

ImageStore& image_store()
{
    static ImageStore store;
    return store;
}

// The least height of an entry's line in a cell: a month cell takes at
// once as many entries as lines this tall fill it.
constexpr int C_MinLineHeight = 4;

// Cells waiting for their whole page, completed one per idle turn so the
// window paints and answers in between.
std::deque<QPointer<OmDayViewQt>>& waiting_cells()
{
    static std::deque<QPointer<OmDayViewQt>> cells;
    return cells;
}

void complete_next()
{
    auto& cells = waiting_cells();
    while (!cells.empty()) {
        QPointer<OmDayViewQt> cell = cells.front();
        cells.pop_front();
        if (cell != nullptr) {
            cell->complete_page();
            break;
        }
    }
    if (!cells.empty()) {
        QTimer::singleShot(0, &complete_next);
    }
}

void queue_completion(OmDayViewQt* cell)
{
    auto& cells = waiting_cells();
    if (std::find(cells.begin(), cells.end(), cell) != cells.end()) {
        return;
    }
    cells.emplace_back(cell);
    if (cells.size() == 1) {
        QTimer::singleShot(0, &complete_next);
    }
}

// The heading day: a little past midnight, so a day that starts with a
// clock change still names itself.
OmDate heading_date(const OmDateSlot& range)
{
    return range.m_start + OmDuration(4000);
}
} // namespace

OmDayViewQt::OmDayViewQt(QWidget* parent) : OmTextBrowserQt(parent)
{
    set_defaults(false);
}

std::ostream& OmDayViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDayViewQt", os, indent);
    d.write_heading("Base Class");
    OmTextBrowserQt::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDayViewQt& view)
{
    return view.dump(os, 0);
}

void OmDayViewQt::set_defaults(bool all)
{
    if (all) {
        OmTextBrowserQt::set_defaults(true);
    }
    // The view handles its own links; the browser must never follow them
    // (a reload would drop the page, and the links are no addresses).
    setOpenLinks(false);
    setOpenExternalLinks(false);
    disconnect(this, &QTextBrowser::anchorClicked, this, &OmTextBrowserQt::link_clicked);
    connect(this, SIGNAL(anchorClicked(QUrl)), this, SLOT(urlClicked(QUrl)), Qt::UniqueConnection);
    connect(this, SIGNAL(contextRequested(QString, QPoint)), this,
            SLOT(urlContext(QString, QPoint)), Qt::UniqueConnection);
    // Under the browser's own custom policy a right click reaches only the
    // toolkit's request; it asks for the entry's menu all the same.
    connect(this, &QWidget::customContextMenuRequested, this, &OmDayViewQt::custom_context,
            Qt::UniqueConnection);
}

void OmDayViewQt::custom_context(const QPoint& pos)
{
    Q_EMIT contextRequested(anchorAt(pos), pos);
}

int OmDayViewQt::display(const OmCalendarQuery& query, const OmCalendar& calendar, bool group,
                         int mode, const OmDate& date)
{
    const OmDateSlot& range = query.get_range();
    m_daySlot.set_start_end(range.m_start, range.m_end, false);
    const int scroll = verticalScrollBar()->value();
    const std::string key = heading_date(range).to_string("%D");
    const bool same =
        document()->metaInformation(QTextDocument::DocumentTitle) == QString::fromUtf8(key.c_str());
    const bool mobile = OmWindow::is_mobile();
    std::string format = "%A %E";
    int detail = 2;
    bool small = false;
    bool first = false;
    if (mode == E_WeekCell) {
        format = "%a %E";
        detail = 1;
        small = mobile;
    } else if (mode == E_MonthCell) {
        format = "%d";
        detail = 0;
        small = mobile;
        first = mobile;
    }
    const std::string html =
        display_day(query, calendar, format, mode, first, detail, small, group);
    m_shownKey = key;
    if (html != m_shownHtml || document()->revision() != m_shownRevision) {
        // A month lays out thousands of entries in cells that show a few
        // each: a cell takes at once the entries that fill it (at least a
        // line each) and the whole page when the program is idle.
        const int fits = std::max(0, viewport()->height()) / C_MinLineHeight + 2;
        std::string start;
        if (mode == E_MonthCell &&
            display_day_start(query, format, mode, first, small, group, fits, start)) {
            setHtml(QString::fromUtf8(start.c_str()));
            m_pendingHtml = html;
            queue_completion(this);
        } else {
            setHtml(QString::fromUtf8(html.c_str()));
            m_pendingHtml.clear();
        }
        m_shownHtml = html;
    }
    document()->setMetaInformation(QTextDocument::DocumentTitle, QString::fromUtf8(key.c_str()));
    m_shownRevision = document()->revision();
    m_wholeLines = mode == E_MonthCell;
    verticalScrollBar()->setValue(same ? scroll : 0);
    fit_whole_lines();
    if (mode == E_WeekCell || mode == E_MonthCell) {
        const OmDate now = OmDateUtils::now();
        const char* colour = "lightgray";
        if (range.within(now)) {
            colour = "yellow";
        } else if (range.m_start.to_string("%b") == date.to_string("%b")) {
            colour = "white";
        }
        // A new style sheet re-polishes the widget: only set one that changes.
        const QString sheet = QString("QTextBrowser { background-color: %1 }").arg(colour);
        if (styleSheet() != sheet) {
            setStyleSheet(sheet);
        }
    }
    return OmErrC_ok;
}

namespace
{
// The heading and the entries of a day, up to limit entries shown (-1: all);
// the number of entries that were not shown.
int day_entries(const OmCalendarQuery& query, const std::string& format, int mode, bool first_only,
                int detail, bool small_heading, bool group, int limit, OmMarkupPage& page)
{
    const int level = small_heading ? 5 : 3;
    const OmDate day = heading_date(query.get_range());
    auto* heading = new OmMarkupParagraph();
    auto* text = new OmMarkupTextElement(day.to_string(format), false);
    text->set_anchor(OmDayViewQt::date_url(day));
    heading->add_element(text);
    heading->set_header_level(level);
    page.append(heading);
    int shown = 0;
    int left = 0;
    for (int i = 0; i < query.get_nresults(); ++i) {
        const OmCalendarEntry* entry = query.get_result_no(i);
        if (entry != nullptr && entry->get_viewtype() >= mode) {
            if (limit >= 0 && shown >= limit) {
                ++left;
            } else {
                OmDayViewQt::display_entry(query, *entry, page, first_only, detail == 2, true);
                ++shown;
            }
        }
        if (!group && first_only) {
            break;
        }
    }
    return left;
}
} // namespace

bool OmDayViewQt::display_day_start(const OmCalendarQuery& query, const std::string& format,
                                    int mode, bool first_only, bool small_heading, bool group,
                                    int entries, std::string& html)
{
    OmMarkupPage page(false);
    if (day_entries(query, format, mode, first_only, 0, small_heading, group, entries, page) == 0) {
        return false;
    }
    html = OmHtmlRenderer::to_string(page);
    return true;
}

std::string OmDayViewQt::display_day(const OmCalendarQuery& query, const OmCalendar& calendar,
                                     const std::string& format, int mode, bool first_only,
                                     int detail, bool small_heading, bool group)
{
    OmMarkupPage page(false);
    const int level = small_heading ? 5 : 3;
    day_entries(query, format, mode, first_only, detail, small_heading, group, -1, page);
    for (int i = 0; i < calendar.get_nreporters(); ++i) {
        const OmCalendarReporter* reporter = calendar.get_reporter_by_index(i);
        if (reporter == nullptr) {
            continue;
        }
        OmMarkupElement* report = reporter->generate_report(query.get_range(), detail);
        if (report == nullptr) {
            continue;
        }
        auto* title = new OmMarkupParagraph("", level, 0);
        title->add_element(new OmMarkupImage(reporter->get_image()));
        title->add_element(new OmMarkupTextElement("  ", false));
        title->add_element(new OmMarkupTextElement(plain(reporter->get_title()), false));
        page.append(title);
        page.append(report);
    }
    return OmHtmlRenderer::to_string(page);
}

void OmDayViewQt::display_entry(const OmCalendarQuery& query, const OmCalendarEntry& entry,
                                OmMarkupPage& page, bool image_only, bool details, bool image)
{
    auto* para = new OmMarkupParagraph("", details ? 4 : 6, 0);
    if (image) {
        para->add_element(new OmMarkupImage(entry.get_image()));
    }
    if (!image_only) {
        para->add_element(
            new OmMarkupTextElement(display_time(entry.get_time(), query.get_range()), false));
        auto* summary = new OmMarkupTextElement(plain(entry.get_summary()), false);
        if (entry.get_highlighted()) {
            summary->set_foreground("#ff0000");
        }
        if (entry.get_id().m_id >= 0) {
            summary->set_anchor(C_IdTag + "=" + entry.get_id().to_string());
        }
        para->add_element(summary);
    }
    page.append(para);
    if (details) {
        page.add_paragraphs(plain(entry.get_details()));
    }
}

std::string OmDayViewQt::display_time(const OmDateSlot& entry, const OmDateSlot& day)
{
    std::string start;
    std::string end;
    if (entry.m_start > day.m_start) {
        OmDate d = entry.m_start;
        d.set_timezone(OmDate::C_DefaultTime);
        start = d.to_string("%t");
    }
    if (entry.m_end < day.m_end) {
        OmDate d = entry.m_end;
        d.set_timezone(OmDate::C_DefaultTime);
        end = d.to_string("%t");
    }
    std::string result;
    if (start.empty() && end.empty()) {
        return result;
    }
    if (start.empty()) {
        result = "... - " + end;
    } else if (end.empty()) {
        result = start + " - ...";
    } else if (entry.m_start == entry.m_end) {
        result = start;
    } else {
        result = start + " - " + end;
    }
    return result + " - ";
}

std::string OmDayViewQt::date_url(const OmDate& date)
{
    return C_DayTag + "=" + date.to_string("%E");
}

OmDate OmDayViewQt::get_date_url(const std::string& text)
{
    std::string tag;
    std::string value;
    split_idstring(text, tag, value);
    if (tag != C_DayTag) {
        return OmDate::C_Blank;
    }
    OmDate date;
    date.from_string(value, nullptr, nullptr);
    return date;
}

QVariant OmDayViewQt::loadResource(int type, const QUrl& name)
{
    if (type != QTextDocument::ImageResource) {
        return OmTextBrowserQt::loadResource(type, name);
    }
    // A name that finds nothing would otherwise search the disk again for
    // every entry; it gets the picture the layout draws for it anyway.
    ImageStore& store = image_store();
    const QString key = name.toString();
    auto found = store.images.constFind(key);
    if (found == store.images.constEnd()) {
        QImage image;
        if (store.source) {
            image = store.source(key);
        }
        if (image.isNull()) {
            const QVariant data = OmTextBrowserQt::loadResource(type, name);
            if (data.userType() == QMetaType::QImage) {
                image = data.value<QImage>();
            } else if (data.userType() == QMetaType::QByteArray) {
                image.loadFromData(data.toByteArray());
            }
        }
        if (image.isNull()) {
            image.load(C_MissingImage);
        }
        found = store.images.insert(key, image);
    }
    return *found;
}

void OmDayViewQt::set_image_source(ImageSource source)
{
    ImageStore& store = image_store();
    store.source = std::move(source);
    store.images.clear();
}

void OmDayViewQt::complete_page()
{
    if (m_pendingHtml.empty()) {
        return;
    }
    // Nobody else changed the text since: the cell still shows the start.
    if (document()->revision() == m_shownRevision) {
        const int scroll = verticalScrollBar()->value();
        setHtml(QString::fromUtf8(m_pendingHtml.c_str()));
        document()->setMetaInformation(QTextDocument::DocumentTitle,
                                       QString::fromUtf8(m_shownKey.c_str()));
        m_shownRevision = document()->revision();
        verticalScrollBar()->setValue(scroll);
        fit_whole_lines();
    }
    m_pendingHtml.clear();
}

void OmDayViewQt::resizeEvent(QResizeEvent* event)
{
    OmTextBrowserQt::resizeEvent(event);
    fit_whole_lines();
}

void OmDayViewQt::fit_whole_lines()
{
    int cut = 0;
    if (m_wholeLines) {
        const QScrollBar* across = horizontalScrollBar();
        const int shown = contentsRect().height() - (across->isVisible() ? across->height() : 0);
        const int top = verticalScrollBar()->value();
        const double bottom = top + shown;
        // The foot of the last line that shows whole, and whether a line
        // runs past the cell's foot.
        double whole = top;
        bool crossed = false;
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        for (QTextBlock block = document()->begin(); block.isValid() && !crossed;
             block = block.next()) {
            const QRectF area = layout->blockBoundingRect(block);
            const QTextLayout* lines = block.layout();
            for (int i = 0; lines != nullptr && i < lines->lineCount(); ++i) {
                const QTextLine line = lines->lineAt(i);
                const double lineTop = area.top() + line.y();
                const double lineBottom = lineTop + line.height();
                if (lineBottom <= bottom + 0.5) {
                    whole = std::max(whole, lineBottom);
                } else if (lineTop < bottom) {
                    crossed = true;
                    break;
                }
            }
        }
        cut = crossed ? static_cast<int>(bottom - std::ceil(whole)) : 0;
        // A line taller than the whole cell shows what it can.
        if (cut < 0 || cut >= shown) {
            cut = 0;
        }
    }
    if (viewportMargins().bottom() != cut) {
        setViewportMargins(0, 0, 0, cut);
    }
}

void OmDayViewQt::urlClicked(const QUrl& link)
{
    std::string tag;
    std::string value;
    split_idstring(link.toString().toUtf8().toStdString(), tag, value);
    reload();
    if (tag == C_DayTag) {
        OmDate date;
        date.from_string(value, nullptr, nullptr);
        Q_EMIT dateSelected(date);
    } else if (tag == C_IdTag) {
        Q_EMIT selectId(OmId::from_string(value), m_daySlot.m_start);
    }
}

void OmDayViewQt::urlContext(const QString& anchor, const QPoint& pos)
{
    auto* browser = qobject_cast<QTextBrowser*>(sender());
    if (browser == nullptr) {
        return;
    }
    std::string tag;
    std::string value;
    split_idstring(anchor.toUtf8().toStdString(), tag, value);
    if (tag == C_IdTag) {
        const int n = static_cast<int>(std::strtol(value.c_str(), nullptr, 10));
        Q_EMIT contextId(OmId(n, -1, -1), pos, m_daySlot.m_start, browser);
    }
}
