// Resource calendars: the default day types, which day type decides a day,
// the edges of the window, and the exception index against a plain scan.
#include "calendartest.h"

#include "AppDaziruRudiz/ririz/schedule/calendarexceptionindex.h"
#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omlocale.h"

#include <random>

namespace
{
using CalendarTest = CalendarFixture;

TEST_F(CalendarTest, DefaultsInBothModes)
{
    std::vector<std::pair<std::string, int>> held;
    for (int i = 0; i < defaults.get_ndaytypes(); ++i) {
        held.emplace_back(defaults.get_daytype_by_index(i)->get_name(),
                          defaults.get_daytype_by_index(i)->get_id());
    }
    EXPECT_EQ(
        held,
        (std::vector<std::pair<std::string, int>>{
            {"On Leave", 3}, {"Public Holiday", 2}, {"Standard Work Day", 0}, {"Weekend", 1}}));
    EXPECT_EQ(defaults.get_standard_day(0)->get_name(), DayType::C_Weekend);
    EXPECT_EQ(defaults.get_standard_day(3)->get_name(), DayType::C_WorkDay);
    EXPECT_TRUE(defaults.default_created());
    // Set up again: nothing new, set days kept.
    defaults.set_standard_day(2, 2);
    ASSERT_EQ(defaults.setup_defaults(true, false, *work), OmErrC_ok);
    EXPECT_EQ(defaults.get_ndaytypes(), 4);
    EXPECT_EQ(defaults.get_standard_day(2)->get_id(), 2);

    ResourceCalendar own;
    ASSERT_EQ(own.setup_defaults(false, true, *work), OmErrC_ok);
    ASSERT_EQ(own.get_ndaytypes(), 1);
    EXPECT_EQ(own.get_daytype_by_index(0)->get_name(), DayType::C_Leave);
    EXPECT_EQ(own.get_daytype_by_index(0)->get_id(), 0);
    EXPECT_EQ(own.get_standard_day(1), nullptr);
    // Such a calendar works the default calendar's week (Tuesday now a holiday).
    EXPECT_EQ(allocate(own, pdate(2027, 1, 4), pdate(2027, 1, 10, 23, 59)).size(), 4U);

    // Ids: one above the highest, reused once the highest is gone.
    auto* extra = new DayType;
    ASSERT_EQ(defaults.add_daytype(extra), OmErrC_ok);
    EXPECT_EQ(extra->get_id(), 4);
    for (int i = 0; i < defaults.get_ndaytypes(); ++i) {
        if (defaults.get_daytype_by_index(i)->get_id() == 4) {
            defaults.delete_daytype(i);
        }
    }
    auto* again = new DayType;
    ASSERT_EQ(defaults.add_daytype(again), OmErrC_ok);
    EXPECT_EQ(again->get_id(), 4);
    EXPECT_EQ(defaults.delete_daytype(99), OmErrC_ok);
}

TEST_F(CalendarTest, WhichDayTypeDecidesTheDay)
{
    const int holiday = defaults.get_daytype_by_name(DayType::C_PublicHol)->get_id();
    ResourceCalendar own;
    ASSERT_EQ(own.setup_defaults(false, false, *work), OmErrC_ok);
    const int own_leave = own.get_daytype_by_name(DayType::C_Leave)->get_id();
    const int own_work = own.get_daytype_by_name(DayType::C_WorkDay)->get_id();
    // Mon 4 Jan: public holiday of the default calendar over the own standard day.
    defaults.add_entry(exception(pdate(2027, 1, 4), pdate(2027, 1, 4), holiday));
    // Tue 5 Jan: both calendars have an exception; the own one (leave) decides.
    defaults.add_entry(exception(pdate(2027, 1, 5), pdate(2027, 1, 5), holiday));
    auto* leave_week = exception(pdate(2027, 1, 5), pdate(2027, 1, 8), own_leave);
    leave_week->set_day_applic(5, false); // not on Friday
    own.add_entry(leave_week);
    // Thu 7 Jan: a later-starting own exception wins, whatever the list order.
    auto* working_thursday = exception(pdate(2027, 1, 7), pdate(2027, 1, 7), own_work);
    own.add_entry(working_thursday);
    const std::vector<OmDateSlot> week =
        allocate(own, pdate(2027, 1, 4), pdate(2027, 1, 10, 23, 59));
    EXPECT_EQ(week,
              (std::vector<OmDateSlot>{hours_of(2027, 1, 7, 9, 17), hours_of(2027, 1, 8, 9, 17)}));

    // A winning own exception whose day type is gone hands the day on to
    // the default calendar, though an earlier own exception covers it.
    for (int i = 0; i < own.get_ndaytypes(); ++i) {
        if (own.get_daytype_by_index(i)->get_id() == own_work) {
            own.delete_daytype(i);
        }
    }
    // Own standard days named the deleted type, so the default week counts.
    EXPECT_EQ(allocate(own, pdate(2027, 1, 7), pdate(2027, 1, 7, 23, 59)),
              (std::vector<OmDateSlot>{hours_of(2027, 1, 7, 9, 17)}));
}

TEST_F(CalendarTest, Links)
{
    ResourceCalendar own;
    auto* linked = new DayType;
    linked->set_name("Linked");
    own.add_daytype(linked);
    linked->add_entry(new DayTypeEntry(36000, 39600, work->get_id(), ""));
    linked->set_reference(1, linked->get_id()); // Monday: itself
    own.set_standard_day(1, linked->get_id());
    own.set_standard_day(2, linked->get_id()); // Tuesday: link -1
    EXPECT_EQ(allocate(own, pdate(2027, 1, 4), pdate(2027, 1, 5, 23, 59)),
              (std::vector<OmDateSlot>{hours_of(2027, 1, 4, 10, 11)}));
}

TEST_F(CalendarTest, EdgesOfTheWindow)
{
    ResourceCalendar own;
    struct Case {
        OmDate from;
        OmDate to;
        std::vector<OmDateSlot> expected;
    };
    const Case cases[] = {
        {pdate(2027, 1, 4, 13),
         pdate(2027, 1, 5, 11),
         {OmDateSlot(pdate(2027, 1, 4, 13), pdate(2027, 1, 4, 17)),
          OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 11))}},
        {pdate(2027, 1, 6), pdate(2027, 1, 5), {}},
        {pdate(2027, 1, 4, 10),
         pdate(2027, 1, 5),
         {OmDateSlot(pdate(2027, 1, 4, 10), pdate(2027, 1, 4, 17))}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(allocate(own, c.from, c.to), c.expected) << c.from << " " << c.to;
    }
    // An exception ending at midnight does not reach into the next day, and
    // one starting at 23:00 does not decide its own day.
    const int holiday = defaults.get_daytype_by_name(DayType::C_PublicHol)->get_id();
    auto* e1 = new ResourceCalEntry;
    e1->set_date(OmDateSlot(pdate(2027, 1, 3), pdate(2027, 1, 4)));
    e1->set_daytype(holiday);
    auto* e2 = new ResourceCalEntry;
    e2->set_date(OmDateSlot(pdate(2027, 1, 5, 23), pdate(2027, 1, 6, 1)));
    e2->set_daytype(holiday);
    defaults.add_entry(e1);
    defaults.add_entry(e2);
    EXPECT_EQ(allocate(own, pdate(2027, 1, 4), pdate(2027, 1, 6, 23, 59)),
              (std::vector<OmDateSlot>{hours_of(2027, 1, 4, 9, 17), hours_of(2027, 1, 5, 9, 17)}));
}

TEST_F(CalendarTest, ExceptionIndexAgreesWithAScan)
{
    std::mt19937 random(20270104);
    for (int round = 0; round < 40; ++round) {
        ResourceCalendar c;
        const int n = static_cast<int>(random() % 60);
        for (int i = 0; i < n; ++i) {
            auto* e = new ResourceCalEntry;
            const OmDate start = pdate(2027, 1, 1) + OmDuration((random() % 120) * 6 * 3600);
            const OmDate end = start + OmDuration((random() % 20) * 6 * 3600);
            e->set_date(OmDateSlot(start, end));
            e->set_daytype(i);
            for (int w = 0; w < 7; ++w) {
                if (random() % 4 == 0) {
                    e->set_day_applic(w, false);
                }
            }
            // The list as a file might hold it: not sorted.
            c.add_entry(e);
        }
        if (round % 2 == 0 && n > 1) {
            c.get_entry_by_index(0)->set_date(c.get_entry_by_index(1)->get_date());
        }
        OmPtrArray<ResourceCalEntry> list(false);
        for (int i = 0; i < c.get_nentries(); ++i) {
            list += c.get_entry_by_index(i);
        }
        CalendarExceptionIndex index(list);
        for (int day = 0; day < 40; ++day) {
            const OmDate midnight = pdate(2027, 1, 1) + OmDuration(day * 86400LL);
            const OmDateSlot window(midnight, midnight + OmDuration(82799));
            const int weekday = (5 + day) % 7; // 1 Jan 2027 is a Friday
            EXPECT_EQ(index.winner(window, weekday), scan_exceptions(c, window, weekday))
                << "round " << round << " day " << day;
        }
    }
}
} // namespace

namespace
{
// A working Sunday on which the clocks go forward, west and east of
// Greenwich: the slices keep their times on the wall clock.
struct ClockChange {
    const char* tz;
    int day;       // in March 2027, a Sunday
    int utc_start; // 09:00 local after the change, in UTC hours
};

class ClockChangeTest : public CalendarFixture, public ::testing::WithParamInterface<ClockChange>
{
protected:
    void SetUp() override
    {
        m_tz = std::make_unique<omdatetest::TzScope>(GetParam().tz);
        CalendarFixture::SetUp();
        m_zone = omlocale()->get_timezone();
        omlocale()->set_timezone(OmDate::C_LocalTime);
    }
    void TearDown() override
    {
        omlocale()->set_timezone(m_zone);
        CalendarFixture::TearDown();
        m_tz.reset();
    }
    std::unique_ptr<omdatetest::TzScope> m_tz;
    int m_zone = 0;
};

TEST_P(ClockChangeTest, SlicesKeepTheirWallClockTimes)
{
    const ClockChange& c = GetParam();
    defaults.set_standard_day(0, defaults.get_daytype_by_name(DayType::C_WorkDay)->get_id());
    ResourceCalendar own;
    const OmDate saturday(2027, 2, c.day - 2, 0, 0, 0, 0, OmDate::C_LocalTime);
    const OmDate monday_night(2027, 2, c.day, 23, 0, 0, 0, OmDate::C_LocalTime);
    // Moments compared in seconds: the slots carry the local zone's code.
    const auto hours_utc = [](int day, int from) {
        return std::make_pair(omdatetest::calendar_utc(2027, 3, day, from),
                              omdatetest::calendar_utc(2027, 3, day, from + 8));
    };
    std::vector<std::pair<std::int64_t, std::int64_t>> got;
    for (const OmDateSlot& s : allocate(own, saturday, monday_night)) {
        got.emplace_back(s.m_start.get_time_t(), s.m_end.get_time_t());
    }
    EXPECT_EQ(got, (std::vector<std::pair<std::int64_t, std::int64_t>>{
                       hours_utc(c.day, c.utc_start), hours_utc(c.day + 1, c.utc_start)}));
}

INSTANTIATE_TEST_SUITE_P(Zones, ClockChangeTest,
                         ::testing::Values(ClockChange{"America/New_York", 14, 13},
                                           ClockChange{"Europe/Berlin", 28, 7}));
} // namespace
