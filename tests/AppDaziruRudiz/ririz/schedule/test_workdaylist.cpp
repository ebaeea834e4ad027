// The work-day list holds each day once, in whatever order the days come:
// a day added again after a day with a lower index is the one already held.
#include "AppDaziruRudiz/ririz/schedule/workdaylist.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdatedetails.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{

OmDateDetails january(int day)
{
    return OmDateDetails(OmDate(2027, 0, day - 1, 12, 0, 0, 0, OmDate::C_GMT),
                         OmDate::C_OriginalTime);
}

TEST(WorkDayListOrder, EachDayOnceWhateverTheOrder)
{
    struct Add {
        int day; // of January 2027
        int timetype;
    };
    struct Case {
        const char* note;
        std::vector<Add> adds;
        int days;
        int off; // days held without any time type
        int without2;
    };
    const Case cases[] = {
        {"ascending, again at the end", {{4, -1}, {5, 2}, {5, 3}}, 2, 1, 1},
        {"a later day, then an earlier one, then the later again",
         {{5, -1}, {4, 2}, {5, 2}},
         2,
         0,
         0},
        {"descending, each again", {{6, 2}, {5, -1}, {4, 3}, {6, 3}, {5, -1}, {4, 2}}, 3, 1, 1},
        {"mixed", {{10, -1}, {3, 2}, {7, -1}, {10, 2}, {3, 3}, {7, -1}}, 3, 1, 1},
    };
    for (const Case& c : cases) {
        WorkDayList list;
        for (const Add& a : c.adds) {
            list.add_entry(january(a.day), a.timetype);
        }
        EXPECT_EQ(list.get_ndays(), c.days) << c.note;
        EXPECT_EQ(list.get_nonworking_days(-1), c.off) << c.note;
        EXPECT_EQ(list.get_nonworking_days(2), c.without2) << c.note;
        for (const Add& a : c.adds) {
            if (a.timetype >= 0) {
                EXPECT_TRUE(list.is_workday(january(a.day), a.timetype))
                    << c.note << ": 2027-01-" << a.day << " type " << a.timetype;
            }
        }
    }
}

} // namespace
