// A person's line of free time takes in time given up during the walk: the
// line it becomes reads as the line built from all the time at once.
#include "AppDaziruRudiz/ririz/schedule/allocatorline.h"
#include "LibDate/dateset/omdateset.h"
#include "calendartest.h"

#include <gtest/gtest.h>

#include <vector>

using allocator_steps::Micros;
using allocator_steps::WorkLine;

namespace
{
struct Hours {
    int day; // of January 2027
    int from;
    int to;
};

OmDateSet set_of(const std::vector<Hours>& hours)
{
    OmDateSet set;
    for (const Hours& h : hours) {
        // The day number goes in with each slot, so pieces of one day carry the same number and
        // pieces of different days carry different ones.
        set.add(OmDateSlot(pdate(2027, 1, h.day, h.from), pdate(2027, 1, h.day, h.to)), h.day);
    }
    return set;
}

struct InsertCase {
    const char* name;
    std::vector<Hours> held;
    std::vector<Hours> more;
};

// The held pieces are built into the line first and the others are inserted afterwards. In the
// touching case 9 to 12 and 12 to 14 meet, and must read like a line built from both at once.
const InsertCase kInserts[] = {
    {"before all", {{5, 9, 17}, {6, 9, 17}}, {{4, 9, 12}}},
    {"between two", {{4, 9, 12}, {6, 9, 17}}, {{5, 13, 15}}},
    {"after all", {{4, 9, 17}}, {{7, 9, 10}, {8, 14, 17}}},
    {"several apart", {{4, 9, 10}, {6, 9, 10}, {8, 9, 10}}, {{5, 9, 10}, {7, 9, 10}}},
    {"touching a piece", {{4, 9, 12}, {6, 9, 17}}, {{4, 12, 14}}},
    {"into an empty line", {}, {{4, 9, 17}}},
    {"nothing", {{4, 9, 17}}, {}},
};
} // namespace

TEST(WorkLineTest, TimeTakenInReadsAsTheLineBuiltWithIt)
{
    for (const InsertCase& c : kInserts) {
        SCOPED_TRACE(c.name);
        WorkLine line;
        line.build(set_of(c.held));
        line.insert(set_of(c.more));
        std::vector<Hours> all = c.held;
        all.insert(all.end(), c.more.begin(), c.more.end());
        WorkLine whole;
        whole.build(set_of(all));
        // The length bounds the last loop below, so a difference here ends the test at once.
        ASSERT_EQ(line.length(), whole.length());
        // The pieces lie on days 4 to 8 between 9:00 and 17:00. The loops go a day and an hour
        // beyond them, so moments before, between and after the pieces are asked as well.
        for (int day = 3; day <= 9; ++day) {
            for (int hour = 8; hour <= 18; ++hour) {
                const OmDate at = pdate(2027, 1, day, hour);
                EXPECT_EQ(line.at(at), whole.at(at)) << day << " " << hour;
            }
        }
        // The step is half an hour in microseconds. Pieces begin and end on whole hours, so every
        // place where one ends and the next begins is hit, and so are both ends of the line. Start
        // and end are compared separately because they may differ at such a place.
        for (Micros place = 0; place <= whole.length(); place += 1800LL * 1000000) {
            EXPECT_EQ(line.start_of(place), whole.start_of(place)) << place;
            EXPECT_EQ(line.end_of(place), whole.end_of(place)) << place;
        }
    }
}
