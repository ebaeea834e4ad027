// A day cell shown again with the same entries is not laid out again; a
// change of its entries, of its day or of its text by anyone else shows it
// anew.
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/calendar/omcalendarquery.h"
#include "LibDate/qt/omdayviewqt.h"
#include "tests/LibGui/qt/editorfixture.h"

#include <QTextDocument>

#include <functional>

namespace
{
using guitest::EditorFixture;

class DayRefreshTest : public EditorFixture
{
protected:
    // Puts a one-hour entry, 09:00 to 10:00, on the given day of March 2027.
    int add(OmCalendar& cal, int id, const char* summary, int day)
    {
        cal.add_entry(new OmCalendarEntry(
            OmId(id, 1, 2), 0, 0, "", summary, "",
            OmDateSlot(local(2027, 3, day, 9, 0, 0), local(2027, 3, day, 10, 0, 0), true), "", 3));
        return id;
    }
};

TEST_F(DayRefreshTest, TheSameDayIsNotLaidOutAgain)
{
    OmCalendar cal;
    add(cal, 1, "Stand-up", 15);
    add(cal, 2, "Review", 16);
    OmDayViewQt view;
    int dayOfMonth = 15;
    // Builds and runs a new query on each call, so a skipped layout cannot come from seeing the
    // same query object. dayOfMonth is captured by reference and picks the day; the current time
    // handed to the view stays on the 15th.
    const auto show = [&] {
        OmCalendarQuery query(cal);
        query.set_range(OmDateSlot(local(2027, 3, dayOfMonth, 0, 0, 0),
                                   local(2027, 3, dayOfMonth, 23, 59, 59), true),
                        false);
        ASSERT_EQ(query.do_query(), OmErrC_ok);
        ASSERT_EQ(
            view.display(query, cal, false, OmDayViewQt::E_MonthCell, local(2027, 3, 15, 12, 0, 0)),
            OmErrC_ok);
    };
    show();
    ASSERT_NE(view.toPlainText().indexOf("Stand-up"), -1);

    struct Step {
        const char* what;
        std::function<void()> change;
        bool laidOut;
        const char* shows;
    };
    // The steps build on each other: "Lunch" stays in the calendar for the later ones, and the
    // last step leaves the query on the 16th.
    const Step steps[] = {
        {"nothing changed", [] {}, false, "Stand-up"},
        {"an entry added", [&] { add(cal, 3, "Lunch", 15); }, true, "Lunch"},
        {"nothing changed again", [] {}, false, "Lunch"},
        {"the text cleared by someone else", [&] { view.clear(); }, true, "Stand-up"},
        {"the next day", [&] { dayOfMonth = 16; }, true, "Review"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // A document's revision rises with every change to it. It is read after change(), so that
        // the clearing done by a step is not counted as a layout done by show().
        const int before = view.document()->revision();
        show();
        EXPECT_EQ(view.document()->revision() != before, step.laidOut);
        EXPECT_NE(view.toPlainText().indexOf(step.shows), -1) << view.toPlainText().toStdString();
    }
}
} // namespace
