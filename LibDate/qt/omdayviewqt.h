// One day of a calendar as a rich-text page with links: the heading links to
// the day and each entry's summary to the entry. Used on its own, as a cell
// of the week view and as a cell of the month view; its static link helpers
// also serve the detail pages and the entry details pane.
#pragma once

#include "LibDate/date/omdateslot.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibObject/object/omid.h"

#include <QImage>

#include <functional>
#include <iosfwd>
#include <string>

class OmCalendar;
class QResizeEvent;
class OmCalendarEntry;
class OmCalendarQuery;
class OmMarkupPage;
class QUrl;

class OmDayViewQt : public OmTextBrowserQt
{
    Q_OBJECT
public:
    // Display modes: a stand-alone day, a week cell, a month cell.
    enum E_Mode { E_Day = 0, E_WeekCell = 1, E_MonthCell = 2 };

    explicit OmDayViewQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);

    int display(const OmCalendarQuery& query, const OmCalendar& calendar, bool group, int mode,
                const OmDate& date);
    static std::string display_day(const OmCalendarQuery& query, const OmCalendar& calendar,
                                   const std::string& format, int mode, bool first_only, int detail,
                                   bool small_heading, bool group);
    // display_day up to the given number of entries shown, without reports;
    // false (and nothing built) when the day has no more entries than that.
    static bool display_day_start(const OmCalendarQuery& query, const std::string& format, int mode,
                                  bool first_only, bool small_heading, bool group, int entries,
                                  std::string& html);
    static void display_entry(const OmCalendarQuery& query, const OmCalendarEntry& entry,
                              OmMarkupPage& page, bool image_only, bool details, bool image);
    static std::string display_time(const OmDateSlot& entry, const OmDateSlot& day);
    static std::string date_url(const OmDate& date);
    static OmDate get_date_url(const std::string& text);

    const OmDateSlot& get_day_slot() const { return m_daySlot; }

    // A month cell shows at once only the entries that fill its height; the
    // rest of its page follows when the program is idle. This puts the whole
    // page in now.
    void complete_page();

    // Entries name their images in the program's own words; the program
    // says which picture each word means. A null image leaves the name to
    // the browser's own lookup. Pictures already read are forgotten.
    using ImageSource = std::function<QImage(const QString& name)>;
    static void set_image_source(ImageSource source);

    static const std::string C_DayTag;
    static const std::string C_IdTag;

Q_SIGNALS:
    void selectId(OmId id, const OmDate& date);
    void contextId(OmId id, const QPoint& point, const OmDate& date, QWidget* widget);
    void dateSelected(const OmDate& date);

public Q_SLOTS:
    void urlClicked(const QUrl& link);
    void urlContext(const QString& anchor, const QPoint& pos);

private Q_SLOTS:
    void custom_context(const QPoint& pos);

protected:
    QVariant loadResource(int type, const QUrl& name) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // A month cell ends its view at the foot of the last line that fits,
    // so no entry shows cut in half; its scroll bar tells there is more.
    void fit_whole_lines();

    OmDateSlot m_daySlot;
    bool m_wholeLines = false;
    // The page last laid out and the document's revision after it: the same
    // page again (a refresh with nothing changed) is not laid out again.
    std::string m_shownHtml;
    int m_shownRevision = -1;
    // The whole page while the cell shows its first entries only.
    std::string m_pendingHtml;
    std::string m_shownKey;
};

std::ostream& operator<<(std::ostream& os, const OmDayViewQt& view);
