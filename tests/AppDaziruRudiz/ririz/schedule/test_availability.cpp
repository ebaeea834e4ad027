// Available time worked out with the days shared between resources gives
// what the plain day-by-day walk gives: random calendars (day types with
// slices of several time types, links, standard days that name nothing,
// overlapping exceptions for some weekdays), random windows and employment
// dates, edits between runs, in Greenwich and in zones whose clocks change.
// The project keeps each resource's days from one allocation to the next:
// after every kind of edit and clock move, what it gives is what a fresh
// computation gives.
#include "calendartest.h"

#include "AppDaziruRudiz/ririz/entry/entryappointments.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "AppDaziruRudiz/ririz/schedule/availtimecache.h"
#include "AppDaziruRudiz/ririz/schedule/calendardays.h"
#include "AppDaziruRudiz/ririz/schedule/timeallocator.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omlocale.h"

#include <random>
#include <sstream>
#include <string>

namespace
{
// The walk as the calendar describes it: each day its exceptions scanned,
// its day type looked up and populated on its own.
void walk(const ResourceCalendar& own, const ResourceCalendar& defaults, const OmDate& start,
          const OmDate& end, int resource, OmDateSetGroup& group, WorkDayList& days,
          const Zizev& ririz)
{
    // Both outputs are reset before anything is added, so the result depends on the arguments
    // alone and not on what the caller's group and list held.
    group.set_defaults(true);
    days.set_defaults(true);
    const int zone = omlocale()->get_timezone();
    // The walk works on a broken-down date in the current zone, with the time zeroed, so that it
    // steps from midnight to midnight by the calendar whatever hour the window starts at.
    OmDateDetails day(start, zone);
    day.m_hour = 0;
    day.m_minute = 0;
    day.m_second = 0;
    day.m_micro = 0;
    OmDate midnight = day.get_date(zone);
    // The day that holds the end is walked whole, even when the end is exactly its midnight; the
    // surplus is cut off after the loop. From January 5 09:00 to January 6 00:00 two days are
    // walked. An end before the first midnight walks none, and a midnight that is not a valid date
    // ends the loop.
    while (midnight.is_ok() && !(midnight > end)) {
        OmDateDetails late(day);
        late.m_hour = 22;
        late.m_minute = 59;
        late.m_second = 59;
        const OmDateSlot window(midnight, late.get_date(zone));
        const int w = day.m_dayWeek;
        // Four sources are asked in turn: the resource's exceptions, the default calendar's
        // exceptions, the resource's standard day, the default standard day. An exception whose
        // day type id finds nothing leaves this null, so the next source is asked as if the
        // exception were not there.
        const DayType* found = nullptr;
        // The calendar the day type came from is kept beside it, because links are ids that have
        // to be looked up in that same calendar.
        const ResourceCalendar* holder = &own;
        if (const ResourceCalEntry* e = scan_exceptions(own, window, w)) {
            found = own.get_daytype_by_id(e->get_daytype());
        }
        if (found == nullptr) {
            holder = &defaults;
            if (const ResourceCalEntry* e = scan_exceptions(defaults, window, w)) {
                found = defaults.get_daytype_by_id(e->get_daytype());
            }
        }
        if (found == nullptr) {
            found = own.get_standard_day(w);
            // The search through the default exceptions has left the holder at the defaults, so it
            // must be set back here. Otherwise the links of the resource's own standard day would
            // be followed in the wrong calendar.
            holder = &own;
            if (found == nullptr) {
                found = defaults.get_standard_day(w);
                holder = &defaults;
            }
        }
        // Links are followed per weekday for at most five steps, since random links can form a
        // ring. With A linked to B and B to A, the fifth step from A ends on B, and B's own slices
        // are used. A link to an id that finds nothing ends the loop with null, and the day gets
        // no time.
        for (int link = 0; found != nullptr && found->has_references() && link < 5; ++link) {
            found = holder->get_daytype_by_id(found->get_reference(w));
        }
        if (found != nullptr) {
            ASSERT_EQ(found->populate(ririz, midnight, day, resource, group, days), OmErrC_ok);
        }
        // The day number is raised and normalised instead of adding 86400 seconds, because a day
        // on which the clocks change is not 24 hours long. The normalising also turns January 32
        // into February 1 and gives the weekday that the next turn reads.
        day.m_dayMonth += 1;
        day.recalculate();
        midnight = day.get_date(zone);
    }
    // The slots went in as a bulk add, which has to be finished before the two subtractions work
    // on the sets.
    ASSERT_EQ(group.finish_bulk_add(), OmErrC_ok);
    // Whole days were added, so the time before the start on the first day and after the end on
    // the last one is taken out. With a start at 09:00, the slots from 00:00 to 09:00 go. The work
    // day list is not trimmed here.
    group.subtract(OmDateSlot(OmDateUtils::start_day(start), start, true));
    group.subtract(OmDateSlot(end, OmDateUtils::end_day(end), true));
}

// Everything an allocation leaves: set names and order, every slot with its
// zone and id, and the work days with their time types.
std::string result_of(const OmDateSetGroup& group, const WorkDayList& days)
{
    std::ostringstream out;
    // Sets are written in index order, so two groups with the same slots but another order of sets
    // give different text and count as different.
    for (int i = 0; i < group.get_ndatesets(); ++i) {
        out << '[' << group.get_dateset_name_by_index(i) << ']';
        const OmDateSet& set = *group.get_dateset_by_index(i);
        for (int k = 0; k < set.size(); ++k) {
            // The zone is written beside the time, so two slots at the same instant but carrying
            // different zones do not compare equal.
            const OmDateSlot& s = set[k].m_date;
            out << ' ' << s.m_start.get_time_t() << '/' << s.m_start.get_timezone() << '-'
                << s.m_end.get_time_t() << '/' << s.m_end.get_timezone() << ':' << set[k].m_id;
        }
        out << '\n';
    }
    days.dump(out, 0);
    return out.str();
}

// Holds the random calendars and edits that the fixtures below build on, and the check of one
// window against the plain walk. The later fixtures reuse the generators and declare a check of
// their own.
class AvailabilityTest : public CalendarFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first: the two time types are added to the project it
        // provides.
        CalendarFixture::SetUp();
        support = add_timetype(*project, "Support");
        meet = add_timetype(*project, "Meet");
    }

    int type_id()
    {
        // Draws 3 and 4 both fall to the default, so two slices in five are work and each other
        // choice has one in five.
        switch (random() % 5) {
        case 0:
            return support->get_id();
        case 1:
            return meet->get_id();
        case 2:
            return 99999; // no such time type: the slice is passed over
        default:
            return work->get_id();
        }
    }
    OmDate any_date(const OmDate& from, int days)
    {
        // Dates fall on quarter hours: 96 to a day, 900 seconds each. With days 1 the draw is 0 to
        // 95, so the latest result is 23 hours 45 minutes after the start. The number of days must
        // be above zero, or the remainder divides by zero.
        return from + OmDuration(static_cast<std::int64_t>(random() % (days * 96)) * 900);
    }

    // Day types of random slices, some linked; standard days and exceptions
    // that name day types, -1 or ids the calendar lacks.
    void fill(ResourceCalendar& c, const OmDate& around)
    {
        // The same calendar is filled again in later rounds, so it is reset before the new day
        // types are added.
        c.set_defaults(false);
        const int types = 1 + static_cast<int>(random() % 4);
        for (int t = 0; t < types; ++t) {
            auto* d = new DayType;
            d->set_name("Day " + std::to_string(t));
            // Zero to three slices, so a day type can be found for a day and still give it no
            // time.
            const int slices = static_cast<int>(random() % 4);
            for (int s = 0; s < slices; ++s) {
                const int from = static_cast<int>(random() % 96) * 900;
                // A slice lasts from 15 minutes to 10 hours and may run past midnight: one from
                // 85500 (23:45) with 40 quarters ends at 121500, which is 09:45 the next day.
                const int to = from + static_cast<int>(1 + random() % 40) * 900;
                d->add_entry(new DayTypeEntry(from, to, type_id(), "slice"));
            }
            // The calendar is handed the raw pointer and nothing here deletes it; the same goes
            // for the slices and exceptions created with new.
            c.add_daytype(d);
        }
        // Links are set in a second loop, when all the day types are in, so that one may point to
        // a later day type, to itself or round in a ring.
        for (int t = 0; t < c.get_ndaytypes(); ++t) {
            if (random() % 4 == 0) {
                DayType* d = c.get_daytype_by_index(t);
                for (int w = 0; w < 7; ++w) {
                    // The value runs from -1 to the number of types: with three types it is one of
                    // -1, 0, 1, 2 and 3.
                    d->set_reference(w, static_cast<int>(random() % (types + 2)) - 1);
                }
            }
        }
        for (int w = 0; w < 7; ++w) {
            c.set_standard_day(w, static_cast<int>(random() % (types + 2)) - 1);
        }
        const int exceptions = static_cast<int>(random() % 7);
        for (int i = 0; i < exceptions; ++i) {
            auto* e = new ResourceCalEntry;
            // Exceptions start between 20 days before the given date and 80 days after it, so some
            // begin ahead of the window and reach into it.
            const OmDate first = any_date(around - OmDuration(20 * 86400), 100);
            // The length is a multiple of 15 minutes below 12 days. A draw of 0 gives an exception
            // whose start and end are the same.
            e->set_date(OmDateSlot(first, any_date(first, 1 + static_cast<int>(random() % 12))));
            e->set_daytype(static_cast<int>(random() % (types + 1)));
            for (int w = 0; w < 7; ++w) {
                // Each weekday is left out with one chance in four, so an exception can cover a
                // date and still not apply to it, and the search has to go on to the next one.
                if (random() % 4 == 0) {
                    e->set_day_applic(w, false);
                }
            }
            c.add_entry(e);
        }
    }

    // One edit of the kind the calendar editor makes.
    void edit(ResourceCalendar& c, const OmDate& around)
    {
        // The three edits reach a day by different ways: an exception of three days, the standard
        // day of one weekday, or a slice from 01:00 to 02:00 in a day type that several days may
        // share.
        switch (random() % 3) {
        case 0: {
            auto* e = new ResourceCalEntry;
            const OmDate first = any_date(around, 60);
            e->set_date(OmDateSlot(first, first + OmDuration(3 * 86400)));
            e->set_daytype(0);
            c.add_entry(e);
            break;
        }
        case 1:
            c.set_standard_day(static_cast<int>(random() % 7), 0);
            break;
        default:
            if (DayType* d = c.get_daytype_by_index(0)) {
                d->add_entry(new DayTypeEntry(3600, 7200, work->get_id(), "early"));
            }
        }
    }

    // Resources over one window, each clipped to its own dates, against the
    // plain walk; with the window's days shared and without.
    void check_round(int round)
    {
        // An assertion that fails in here leaves this function but not the test that called it, so
        // the caller's loop goes on and still puts the time zone back.
        fill(defaults, pdate(2027, 1, 10));
        const OmDate start = any_date(pdate(2027, 1, 1), 30);
        // The end lies from two days before the start to just under 88 days after it, so some
        // windows are reversed and must give what the walk gives for them too.
        const OmDate end = any_date(start - OmDuration(2 * 86400), 90);
        std::vector<ResourceCalendar> own(4);
        for (ResourceCalendar& c : own) {
            fill(c, start);
        }
        // The shared days are built anew in each pass because the edits at its end change the
        // default calendar they were made from.
        for (int pass = 0; pass < 3; ++pass) {
            const CalendarDays days(start, end, defaults, *project);
            for (std::size_t r = 0; r < own.size(); ++r) {
                OmDate from = start;
                OmDate to = end;
                // Resource 0 keeps the whole window. The others may start up to 40 days after its
                // start and end up to 80 days after it, so a range can lie partly or wholly beyond
                // the shared days, or end before it begins, and must still match the walk.
                if (r > 0 && random() % 2 == 0) {
                    from = any_date(start, 40);
                }
                if (r > 0 && random() % 2 == 0) {
                    to = any_date(start, 80);
                }
                OmDateSetGroup expected;
                WorkDayList expected_days;
                walk(own[r], defaults, from, to, 7, expected, expected_days, *project);
                // The same range is worked out twice, once with the shared days and once with a
                // null pointer, which makes the resource find its days alone. Both must equal the
                // one walk.
                for (const CalendarDays* shared :
                     {&days, static_cast<const CalendarDays*>(nullptr)}) {
                    OmDateSetGroup got;
                    WorkDayList got_days;
                    // The id 7 is the one given to the walk as well; it is part of each slot's
                    // text, so the two must agree.
                    ASSERT_EQ(own[r].allocate_times(from, to, 7, got, got_days, defaults, *project,
                                                    shared),
                              OmErrC_ok);
                    ASSERT_EQ(result_of(got, got_days), result_of(expected, expected_days))
                        << "round " << round << " pass " << pass << " resource " << r
                        << (shared != nullptr ? " shared" : " alone");
                }
            }
            edit(defaults, start);
            edit(own[static_cast<std::size_t>(random() % own.size())], start);
        }
    }

    // The seed is fixed and each test gets a new fixture, so a failing round and step come back on
    // the next run. Every choice draws from this one generator: a draw added or taken away
    // anywhere changes all the data that follows it in the test.
    std::mt19937 random{20270104};
    // Plain pointers to time types the project holds. They must be fetched again whenever the
    // project is replaced.
    TimeType* support = nullptr;
    TimeType* meet = nullptr;
};

TEST_F(AvailabilityTest, SharedDaysGiveWhatTheWalkGivesInGreenwich)
{
    // The zone belongs to the locale object that all tests share, so it is saved here and put back
    // at the end; a later test would otherwise run in Greenwich.
    const int zone = omlocale()->get_timezone();
    omlocale()->set_timezone(0);
    for (int round = 0; round < 60; ++round) {
        check_round(round);
    }
    omlocale()->set_timezone(zone);
}

struct Zone {
    const char* tz;
};

// The parameter comes in through the interface class, because the base is already a test fixture
// of its own.
class AvailabilityZoneTest : public AvailabilityTest, public ::testing::WithParamInterface<Zone>
{
};

TEST_P(AvailabilityZoneTest, SharedDaysGiveWhatTheWalkGivesWhereClocksChange)
{
    // Declared ahead of the zone change, so it lasts until the test returns, after the locale's
    // zone has been put back.
    const omdatetest::TzScope tz(GetParam().tz);
    const int zone = omlocale()->get_timezone();
    omlocale()->set_timezone(OmDate::C_LocalTime);
    // Windows around the spring change of both zones.
    for (int round = 0; round < 25; ++round) {
        check_round(round);
    }
    omlocale()->set_timezone(zone);
}

INSTANTIATE_TEST_SUITE_P(Zones, AvailabilityZoneTest,
                         ::testing::Values(Zone{"America/New_York"}, Zone{"Europe/Berlin"}));

// The project's allocation shares the days between its resources: each
// resource, clipped to its own dates, gets what its own walk gives.
TEST_F(AvailabilityTest, TheProjectsResourcesEachGetTheirOwnWalk)
{
    project->edit_settings().enable_feature(Zizev::C_FeatureMultiUser, true);
    // This test does not fill the default calendar at random; the project gets the fixture's own,
    // and what varies is each person's calendar.
    project->edit_calendar() = defaults;
    const OmDate start = pdate(2027, 1, 4, 9);
    const OmDate end = pdate(2027, 4, 4, 9);
    for (int r = 0; r < 5; ++r) {
        Resource* who = add_resource(*project, "person " + std::to_string(r));
        fill(who->edit_calendar(), start);
        // The two conditions cover every mix of dates: person 1 has both, person 3 a start, person
        // 4 an end, persons 0 and 2 neither. Starts fall in the first 30 days and ends from day 30
        // to day 70 of the 90-day window, so no one's end lies before the start.
        if (r % 2 == 1) {
            who->set_startdate(any_date(start, 30));
        }
        if (r % 3 == 1) {
            who->set_enddate(any_date(start + OmDuration(30 * 86400), 40));
        }
    }
    ASSERT_EQ(project->allocate_times(start, end), OmErrC_ok) << last_raised().text;
    for (int r = 0; r < project->get_nresources(); ++r) {
        const Resource& who = *project->get_resource_by_index(r);
        // The range is the later of the two starts and the earlier of the two ends. A blank date
        // is not a valid one and leaves the window's edge as it is.
        OmDate from = start;
        if (who.get_startdate().is_ok() && who.get_startdate() > from) {
            from = who.get_startdate();
        }
        OmDate to = end;
        if (who.get_enddate().is_ok() && who.get_enddate() < to) {
            to = who.get_enddate();
        }
        OmDateSetGroup expected;
        WorkDayList expected_days;
        walk(who.get_calendar(), project->get_calendar(), from, to, who.get_id(), expected,
             expected_days, *project);
        EXPECT_EQ(result_of(who.get_avail_time(), who.get_workday_list()),
                  result_of(expected, expected_days))
            << who.get_username();
    }
}

// The project's allocations with its kept days, the clock moving and the
// inputs edited between calls, each against a fresh computation of every
// resource (a copy of it allocated on its own).
class KeptDaysTest : public AvailabilityTest
{
protected:
    void SetUp() override
    {
        AvailabilityTest::SetUp();
        project->edit_settings().enable_feature(Zizev::C_FeatureMultiUser, true);
        // A look-ahead is set so that the allocation window follows the clock: moving the clock
        // moves the window, which is what makes kept days go out of use and new ones come in.
        project->edit_settings().set_lookahead("1 month");
    }

    void set_clock(const OmDate& date)
    {
        // The fixture's copy and the clock the program reads are moved together. The generators
        // place their dates round the copy, so if the two parted, the edits could miss the window.
        now = date;
        set_now(date);
    }

    void fill_resource(Resource& who)
    {
        fill(who.edit_calendar(), now);
        // One person in three gets a start, from 40 days before the clock to 20 days after it, and
        // one in three an end within the next 60 days. The others get a blank date, which also
        // removes what an earlier fill set. A person may come out with an end before the start.
        who.set_startdate(random() % 3 == 0 ? any_date(now - OmDuration(40 * 86400), 60)
                                            : OmDate::C_Blank);
        who.set_enddate(random() % 3 == 0 ? any_date(now, 60) : OmDate::C_Blank);
    }

    // One change between two calls; its name for the messages.
    std::string change()
    {
        // Draws 0 to 11 change something and 12 leaves all as it was. The clock moves forward in
        // each of its three cases; it can go back between rounds, when a test sets it anew.
        switch (random() % 13) {
        case 0:
            set_clock(now + OmDuration(static_cast<std::int64_t>(1 + random() % 90)));
            return "seconds";
        case 1: {
            // Just past the next midnight of the zone.
            OmDateDetails day = CalendarDays::day_of(now, omlocale()->get_timezone());
            day.m_dayMonth += 1;
            day.recalculate();
            set_clock(day.get_date(omlocale()->get_timezone()) +
                      OmDuration(static_cast<std::int64_t>(random() % 5)));
            return "midnight";
        }
        case 2:
            // Less than three days in quarter-hour-free steps of seconds, so the clock may stay
            // within the day or pass up to three midnights.
            set_clock(now + OmDuration(static_cast<std::int64_t>(random() % (3 * 86400))));
            return "hours";
        case 3:
            edit(project->edit_calendar(), now);
            return "project calendar";
        case 4:
            edit(any_resource().edit_calendar(), now);
            return "resource calendar";
        case 5:
            fill_resource(any_resource());
            return "resource dates and calendar";
        case 6: {
            Resource& who = any_resource();
            who.set_startdate(random() % 2 == 0 ? OmDate::C_Blank : any_date(now, 40));
            return "resource start";
        }
        case 7:
            fill_resource(*add_resource(*project, "person " + std::to_string(++people)));
            return "resource added";
        case 8:
            // The last resource is kept, because picking a resource takes the remainder by their
            // count. The name of the change is returned even when nothing was deleted.
            if (project->get_nresources() > 1) {
                const Resource& who = any_resource();
                EXPECT_EQ(project->delete_object(who.get_id(), ""), OmErrC_ok)
                    << last_raised().text;
            }
            return "resource deleted";
        case 9:
            (random() % 2 == 0 ? support : meet)->set_name("Type " + std::to_string(random() % 3));
            return "time type renamed";
        case 10:
            // The window can shrink and grow again: going from 3 months to 10 days and back needs
            // days that a shorter window had no use for in between.
            project->edit_settings().set_lookahead(
                std::vector<std::string>{"1 month", "2 weeks", "3 months",
                                         "10 days"}[static_cast<std::size_t>(random() % 4)]);
            return "look-ahead";
        case 11:
            // A day type changed in place, which marks nothing.
            if (DayType* d = any_resource().get_calendar().get_daytype_by_index(0)) {
                d->add_entry(new DayTypeEntry(1800, 5400, meet->get_id(), "edited in place"));
            }
            return "day type edited in place";
        default:
            return "nothing";
        }
    }

    Resource& any_resource()
    {
        // The count must not be zero, as it is the divisor. The returned reference is good for one
        // change; a deletion may end the object behind it.
        return *project->get_resource_by_index(
            static_cast<int>(random() % static_cast<unsigned>(project->get_nresources())));
    }

    void check_round(int round)
    {
        // This hides the check of the same name in the base fixture instead of replacing it
        // through a virtual call, so the class a test is written for decides which one runs.
        fill(project->edit_calendar(), now);
        for (int r = 0; r < 1 + static_cast<int>(random() % 4); ++r) {
            fill_resource(*add_resource(*project, "person " + std::to_string(++people)));
        }
        for (int step = 0; step < 14; ++step) {
            const std::string what = step == 0 ? "first" : change();
            // The window is read after the change, since both the clock and the look-ahead may
            // have moved.
            const OmDateSlot window = project->get_settings().get_lookahead_date(false);
            ASSERT_EQ(project->allocate_times(window.m_start, window.m_end), OmErrC_ok)
                << last_raised().text;
            // The count is that of the latest allocation, so it is read before anything else is
            // allocated.
            const int made = project->get_recalcmgr().get_avail_cache().get_days_made();
            if (what == "seconds" || what == "nothing") {
                EXPECT_EQ(made, 0) << "round " << round << " step " << step << ' ' << what;
            }
            for (int r = 0; r < project->get_nresources(); ++r) {
                const Resource& who = *project->get_resource_by_index(r);
                // The copy is allocated with the project's calendar and no kept days, so the
                // resource in the project keeps its result for the comparison and for the next
                // step.
                Resource fresh(who);
                ASSERT_EQ(fresh.allocate_times(window.m_start, window.m_end,
                                               project->get_calendar(), *project),
                          OmErrC_ok);
                ASSERT_EQ(result_of(who.get_avail_time(), who.get_workday_list()),
                          result_of(fresh.get_avail_time(), fresh.get_workday_list()))
                    << "round " << round << " step " << step << " after " << what << ", "
                    << who.get_username();
            }
        }
        // Every round starts with no resources left from the one before. The first is taken each
        // time as the list shrinks, and a deletion that fails leaves the function, so the loop
        // cannot run on for ever.
        while (project->get_nresources() > 0) {
            ASSERT_EQ(project->delete_object(project->get_resource_by_index(0)->get_id(), ""),
                      OmErrC_ok);
        }
    }

    OmDate now;
    // Counts on through all rounds of a test, so each person added gets a name not used before.
    int people = 0;
};

TEST_F(KeptDaysTest, EachAllocationGivesWhatAFreshOneGivesInGreenwich)
{
    const int zone = omlocale()->get_timezone();
    omlocale()->set_timezone(0);
    for (int round = 0; round < 25; ++round) {
        set_clock(any_date(pdate(2027, 1, 1), 200));
        check_round(round);
    }
    omlocale()->set_timezone(zone);
}

class KeptDaysZoneTest : public KeptDaysTest, public ::testing::WithParamInterface<Zone>
{
};

TEST_P(KeptDaysZoneTest, EachAllocationGivesWhatAFreshOneGivesWhereClocksChange)
{
    const omdatetest::TzScope tz(GetParam().tz);
    const int zone = omlocale()->get_timezone();
    omlocale()->set_timezone(OmDate::C_LocalTime);
    // The clock walks across the spring change of both zones, and the
    // windows' ends across the autumn one.
    for (int round = 0; round < 15; ++round) {
        // The clock starts between March 6 and April 3, 2027. In that year New York changes on
        // March 14 and Berlin on March 28, so both changes lie within the span.
        set_clock(any_date(pdate(2027, 3, 6), 28));
        check_round(round);
    }
    for (int round = 0; round < 8; ++round) {
        // Starts run from October 1 to just before November 5. Berlin changes on October 31 and
        // New York on November 7, which windows reaching past the clock can take in.
        set_clock(any_date(pdate(2027, 10, 1), 35));
        check_round(round);
    }
    omlocale()->set_timezone(zone);
}

INSTANTIATE_TEST_SUITE_P(Zones, KeptDaysZoneTest,
                         ::testing::Values(Zone{"America/New_York"}, Zone{"Europe/Berlin"}));

// The whole allocation is skipped when every input is as the last one left
// it; appointments and fixed plans take their time out of it. After every
// kind of edit (entries' times, resources and types, calendars, the clock,
// the resources' own results), each result equals the one worked out afresh
// with nothing kept, and an allocation with nothing changed touches no
// resource.
class SettledAllocationTest : public KeptDaysTest
{
protected:
    OmDateSlot any_slot()
    {
        // Seconds are added to the quarter-hour date, so the slot seldom begins on the edge of a
        // calendar slice and mostly cuts into one. It starts from 10 days before the clock to 31
        // days after and lasts from 900 to 22499 seconds.
        const OmDate start = any_date(now - OmDuration(10 * 86400), 40) +
                             OmDuration(static_cast<std::int64_t>(random() % 86400));
        return OmDateSlot(
            start, start + OmDuration(static_cast<std::int64_t>(900 + random() % (6 * 3600))));
    }
    int any_type()
    {
        // Two of the five behave differently from a plain type: an appointment of the blocking
        // type takes time and gives none back, and one of the free type takes nothing.
        const int types[] = {support->get_id(), meet->get_id(), work->get_id(),
                             TimeType::C_BlockingTimeTypeId, TimeType::C_FreeTimeTypeId};
        return types[random() % 5];
    }
    RirizEntry* any_entry()
    {
        // Gives null when there are no entries, as can happen after deletions, so every user of it
        // has to test the pointer.
        return project->get_nentries() == 0
                   ? nullptr
                   : project->get_entry_index(static_cast<int>(
                         random() % static_cast<unsigned>(project->get_nentries())));
    }
    // A daily or weekly rule; with workdayRules, some on working days only,
    // which the person's calendar decides.
    void give_rule(RirizEntry& e)
    {
        OmDateRepeat& rule = e.edit_repeat();
        rule.set_type(random() % 2 == 0 ? OmDateRepeat::Repeat_Days : OmDateRepeat::Repeat_Weeks);
        rule.set_interval(1 + static_cast<int>(random() % 3));
        // With the flag off, the condition stops before the draw, so tests without working-day
        // rules use no random number here.
        if (workdayRules && random() % 2 == 0) {
            rule.set_workday(OmDateRepeat::Work_Only, -1);
        }
    }
    void add_appointment()
    {
        RirizEntry* e = add_entry(*project, nullptr, 'A', "meeting " + std::to_string(++made));
        e->edit_props().set_resource_orig(any_resource().get_id());
        e->edit_props().set_timetype_orig(any_type());
        e->edit_etime().set_orig_date(any_slot());
        if (random() % 2 == 0) {
            give_rule(*e);
        }
        // One appointment in three gets a fixed plan. Such a plan then stands in for the slots of
        // its own date and rule, so both ways of taking time occur.
        if (random() % 3 == 0) {
            e->edit_plan().edit_planned().add(any_slot(), e->get_props().get_resource_orig());
        }
    }
    // Fixed plans carry their person's id, as the planning dialog keeps them;
    // some lie over a meeting of the same person.
    void add_task()
    {
        RirizEntry* e = add_entry(*project, nullptr, 'T', "task " + std::to_string(++made));
        e->edit_props().set_resource_orig(any_resource().get_id());
        const RirizEntry* meeting = any_entry();
        // The entry picked may be the task just added; the test for type 'A' rules that out along
        // with other tasks.
        if (meeting != nullptr && meeting->get_entrytype() == 'A' && random() % 2 == 0) {
            const OmDateSlot at = meeting->get_etime().get_orig_date();
            // The task takes over the meeting's person, because two plans compete for time only
            // when they belong to the same resource.
            e->edit_props().set_resource_orig(meeting->get_props().get_resource_orig());
            e->edit_plan().edit_planned().add(
                OmDateSlot(at.m_start + OmDuration(600), at.m_end + OmDuration(3600)),
                e->get_props().get_resource_orig());
        }
        for (int i = 0; i < static_cast<int>(random() % 3); ++i) {
            e->edit_plan().edit_planned().add(any_slot(), e->get_props().get_resource_orig());
        }
    }
    // One change between two allocations, the entries' own among them.
    std::string change_entries()
    {
        // Drawn ahead of the switch for all cases, and null when no entry is left. A case that
        // needs an entry then does nothing but still returns its name.
        RirizEntry* e = any_entry();
        switch (random() % 12) {
        case 0:
            add_appointment();
            return "appointment added";
        case 1:
            add_task();
            return "task added";
        case 2:
            if (e != nullptr) {
                e->edit_etime().set_orig_date(any_slot());
                e->mark_changed("test", true);
            }
            return "entry moved";
        case 3:
            if (e != nullptr) {
                e->edit_props().set_resource_orig(any_resource().get_id());
            }
            return "entry given to another";
        case 4:
            if (e != nullptr) {
                e->edit_props().set_timetype_orig(any_type());
            }
            return "time type of an entry";
        case 5:
            if (e != nullptr) {
                if (random() % 2 == 0) {
                    e->edit_plan().edit_planned().add(any_slot(),
                                                      e->get_props().get_resource_orig());
                } else {
                    e->edit_plan().edit_planned().clear();
                }
            }
            return "fixed plan";
        case 6:
            if (e != nullptr) {
                EXPECT_EQ(project->delete_object(e->get_id(), ""), OmErrC_ok) << last_raised().text;
            }
            return "entry deleted";
        case 7:
            // The result is emptied without any input changing, so an allocation that compared the
            // inputs alone would take it for settled and leave the person without time.
            any_resource().edit_avail_time().set_defaults(true);
            return "a resource's result cleared";
        case 8: {
            Resource& who = any_resource();
            // The resource is overwritten with its own copy: all values stay the same though the
            // object has been assigned, and the next allocation must still end with the right
            // result.
            const Resource copy(who);
            who = copy;
            return "a resource copied over";
        }
        case 9:
            if (e != nullptr && e->get_entrytype() == 'A') {
                give_rule(*e);
                e->mark_changed("test", true);
            }
            return "repeat rule";
        case 10:
            if (e != nullptr) {
                e->edit_repeat().set_type(OmDateRepeat::Repeat_None);
                e->mark_changed("test", true);
            }
            return "repeat rule taken off";
        default:
            // One draw in twelve goes on to the changes of the clock, calendars, resources and
            // time types.
            return change();
        }
    }
    static std::vector<std::string> results_of(const Zizev& p)
    {
        std::vector<std::string> out;
        for (int r = 0; r < p.get_nresources(); ++r) {
            const Resource& who = *p.get_resource_by_index(r);
            // The name is put in front of the result, so a change in who stands at which index
            // shows up as well as a change in the time.
            out.push_back(who.get_username() + '\n' +
                          result_of(who.get_avail_time(), who.get_workday_list()));
        }
        return out;
    }
    // Each resource as its steps describe it, nothing kept: its own walk
    // over the window, less every appointment's time, its typed time given
    // back, less the tasks' fixed plans, in that order.
    std::vector<std::string> stepwise(const OmDateSlot& window) const
    {
        std::vector<std::string> out;
        for (int r = 0; r < project->get_nresources(); ++r) {
            const Resource& who = *project->get_resource_by_index(r);
            Resource fresh(who);
            EXPECT_EQ(fresh.allocate_times(window.m_start, window.m_end, project->get_calendar(),
                                           *project),
                      OmErrC_ok);
            OmDateSet busy;
            OmDateSet planned;
            std::vector<std::pair<OmDateSlot, std::string>> typed;
            for (int i = 0; i < project->get_nentries(); ++i) {
                const RirizEntry& e = *project->get_entry_index(i);
                // The worked-out person is compared, not the one entered, so an entry that
                // inherits its person counts too. The entries have to be recalculated before this
                // is called.
                if (e.get_props().get_resource_calc() != who.get_id()) {
                    continue;
                }
                const int type = e.get_props().get_timetype_calc();
                if (e.get_entrytype() == 'T') {
                    // Plans of tasks are gathered apart from the appointments' time, since they
                    // are taken out last.
                    planned.add(e.get_plan().get_planned());
                    continue;
                }
                if (e.get_entrytype() != 'A' || type == TimeType::C_FreeTimeTypeId) {
                    continue;
                }
                std::vector<OmDateSlot> taken;
                const OmDateSet& fixed = e.get_plan().get_planned();
                // The date and rule are asked for slots when there is no fixed plan; otherwise the
                // plan's slots are the ones that count.
                if (fixed.size() == 0) {
                    EXPECT_EQ(appointment_slots(e, window, taken), OmErrC_ok);
                }
                for (int k = 0; k < fixed.size(); ++k) {
                    taken.push_back(fixed[k].m_date);
                }
                // Null for the blocking type and for an id the project does not know: the time is
                // then taken out and not given back under any name.
                const TimeType* real = type == TimeType::C_BlockingTimeTypeId
                                           ? nullptr
                                           : project->get_timetype_by_id(type);
                for (const OmDateSlot& t : taken) {
                    if (!t.is_ok()) {
                        continue;
                    }
                    busy.add(t, -1);
                    if (real != nullptr) {
                        typed.emplace_back(t, real->get_name());
                    }
                }
            }
            OmDateSetGroup& group = fresh.edit_avail_time();
            // All appointments are taken out before any typed time goes back, or one meeting would
            // wipe out what an overlapping one gave. With Work from 09:00 to 17:00, a Meet from
            // 10:00 to 11:00 leaves Work 09:00 to 10:00 and 11:00 to 17:00. A task planned from
            // 10:30 to 12:00 then cuts Meet to 10:30 and starts the second Work at 12:00.
            EXPECT_EQ(group.subtract(busy), OmErrC_ok);
            for (const auto& t : typed) {
                EXPECT_EQ(group.add(t.first, who.get_id(), t.second, false), OmErrC_ok);
            }
            EXPECT_EQ(group.subtract(planned), OmErrC_ok);
            out.push_back(who.get_username() + '\n' +
                          result_of(fresh.get_avail_time(), fresh.get_workday_list()));
        }
        return out;
    }
    std::vector<std::uint64_t> stamps() const
    {
        std::vector<std::uint64_t> out;
        for (int r = 0; r < project->get_nresources(); ++r) {
            // The stamps show whether a result was written again, which comparing the results
            // cannot: a needless recomputation gives the same text.
            out.push_back(project->get_resource_by_index(r)->get_avail_stamp());
        }
        return out;
    }
    void check_round(int round)
    {
        fill(project->edit_calendar(), now);
        for (int r = 0; r < 2 + static_cast<int>(random() % 3); ++r) {
            fill_resource(*add_resource(*project, "person " + std::to_string(++people)));
        }
        for (int i = 0; i < 6; ++i) {
            (i % 2 == 0 ? this->add_appointment() : this->add_task());
        }
        std::string what = "first";
        for (int step = 0; step < 24; ++step) {
            SCOPED_TRACE("round " + std::to_string(round) + " step " + std::to_string(step) +
                         " after " + what);
            // Entries come before the allocation, because it and the stepwise check both go by the
            // worked-out person and time type of each entry.
            ASSERT_EQ(project->recalculate_entries(), OmErrC_ok) << last_raised().text;
            const OmDateSlot window = project->get_settings().get_lookahead_date(false);
            ASSERT_EQ(project->allocate_times(window.m_start, window.m_end), OmErrC_ok)
                << last_raised().text;
            // Kept as text, so it can still be compared after the same resources have been
            // allocated again.
            const std::vector<std::string> results = results_of(*project);
            // Again with nothing changed: nothing is touched.
            const std::vector<std::uint64_t> before = stamps();
            // The repeat is done in about half the steps, so the next change meets a project that
            // was allocated once as well as one whose last call had nothing to do.
            if (random() % 2 == 0) {
                ASSERT_EQ(project->allocate_times(window.m_start, window.m_end), OmErrC_ok);
                EXPECT_EQ(stamps(), before);
                EXPECT_EQ(project->get_recalcmgr().get_avail_cache().get_days_made(), 0);
                // The appointments' walks are not made again either.
                EXPECT_EQ(project->get_recalcmgr().get_avail_cache().get_appointments_made(), 0);
            }
            ASSERT_EQ(results, stepwise(window));
            // Worked out afresh, nothing kept.
            project->get_recalcmgr().get_avail_cache().clear();
            ASSERT_EQ(project->allocate_times(window.m_start, window.m_end), OmErrC_ok)
                << last_raised().text;
            ASSERT_EQ(results, results_of(*project));
            // The change is made at the end of the step, and the trace at the top of the next one
            // names it, so a failure is reported with the change that came before it.
            what = change_entries();
        }
        // Entries go before the resources, so no person is deleted while an entry still names
        // them.
        while (project->get_nentries() > 0) {
            ASSERT_EQ(project->delete_object(project->get_entry_index(0)->get_id(), ""), OmErrC_ok);
        }
        while (project->get_nresources() > 0) {
            ASSERT_EQ(project->delete_object(project->get_resource_by_index(0)->get_id(), ""),
                      OmErrC_ok);
        }
    }
    // Numbers the titles of appointments and tasks alike, so no two entries added by these helpers
    // share a title.
    int made = 0;
    // Off unless a test turns it on; the rounds above it run with rules that do not ask about
    // working days.
    bool workdayRules = false;
};

TEST_F(SettledAllocationTest, EachAllocationGivesWhatAFreshOneGivesInGreenwich)
{
    const int zone = omlocale()->get_timezone();
    omlocale()->set_timezone(0);
    for (int round = 0; round < 12; ++round) {
        set_clock(any_date(pdate(2027, 1, 1), 200));
        check_round(round);
    }
    omlocale()->set_timezone(zone);
}

// The occurrences kept from one allocation to the next are what each rule
// gives now, after every kind of change, rules that ask about the person's
// working days among them.
TEST_F(SettledAllocationTest, KeptOccurrencesAreWhatEachRuleGivesNow)
{
    const int zone = omlocale()->get_timezone();
    omlocale()->set_timezone(0);
    workdayRules = true;
    set_clock(any_date(pdate(2027, 1, 1), 200));
    fill(project->edit_calendar(), now);
    for (int r = 0; r < 3; ++r) {
        fill_resource(*add_resource(*project, "person " + std::to_string(++people)));
    }
    for (int i = 0; i < 8; ++i) {
        add_appointment();
    }
    AvailTimeCache& cache = project->get_recalcmgr().get_avail_cache();
    std::string what = "first";
    // One set of people and entries goes through 80 changes in a row, without the cache being
    // cleared in between, so an occurrence may be kept over many steps before a change makes it
    // out of date.
    for (int step = 0; step < 80; ++step) {
        SCOPED_TRACE("step " + std::to_string(step) + " after " + what);
        ASSERT_EQ(project->recalculate_entries(), OmErrC_ok) << last_raised().text;
        const OmDateSlot window = project->get_settings().get_lookahead_date(false);
        ASSERT_EQ(project->allocate_times(window.m_start, window.m_end), OmErrC_ok)
            << last_raised().text;
        // The kept and the fresh slots are asked for over this same range, so any difference comes
        // from the keeping.
        const OmDateSlot walked(window.m_start, window.m_end, true);
        // The questions to the cache stand between this call and its counterpart after the loop,
        // as it answers for the project in the state it has at this step.
        cache.begin_appointments(*project);
        for (int i = 0; i < project->get_nentries(); ++i) {
            const RirizEntry& e = *project->get_entry_index(i);
            if (e.get_entrytype() != 'A') {
                continue;
            }
            std::vector<OmDateSlot> kept;
            std::vector<OmDateSlot> fresh;
            ASSERT_EQ(cache.appointment_slots(e, walked, kept), OmErrC_ok);
            ASSERT_EQ(appointment_slots(e, walked, fresh), OmErrC_ok);
            // The lists are compared as they stand, so the order and the number of occurrences
            // have to agree, not just the time they cover.
            EXPECT_EQ(kept, fresh) << "appointment " << e.get_id();
        }
        cache.end_appointments();
        what = change_entries();
    }
    omlocale()->set_timezone(zone);
}

// An undo reads every entry and resource afresh. Until its pass has worked
// them out, the project holds what the last pass left: a meeting under a
// folder has the folder's person, and each person's available time stands,
// so the pass's first part, which allocates before any entry is worked
// out, walks no day and no meeting again. After the pass each person's
// time is what an allocation with nothing kept gives.
TEST_F(SettledAllocationTest, AnUndoKeepsTheTimeWorkedOut)
{
    const int zone = omlocale()->get_timezone();
    omlocale()->set_timezone(0);
    workdayRules = true;
    // Undo steps are kept only for a project with a file.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The fixture's project is destroyed here, and its time types with it, so work, support and
    // meet are all fetched again from the new one before any generator uses them.
    project = std::make_unique<Zizev>();
    ASSERT_EQ(project->create(dir.filePath("Plan.omp").toStdString(), false), OmErrC_ok)
        << last_raised().text;
    project->edit_settings().enable_feature(Zizev::C_FeatureMultiUser, true);
    project->edit_settings().set_lookahead("1 month");
    work = project->get_timetype_by_name(TimeType::C_Work);
    ASSERT_NE(work, nullptr);
    support = add_timetype(*project, "Support");
    meet = add_timetype(*project, "Meet");
    set_clock(any_date(pdate(2027, 1, 1), 200));
    for (int r = 0; r < 3; ++r) {
        fill_resource(*add_resource(*project, "person " + std::to_string(++people)));
    }
    RirizEntry* folder = add_entry(*project, nullptr, 'T', "folder");
    const int person = project->get_resource_by_index(1)->get_id();
    folder->edit_props().set_resource_orig(person);
    // Ids are kept and not pointers, because the undo reads the entries afresh and an entry has to
    // be looked up again after it.
    std::vector<int> inherited;
    for (int i = 0; i < 4; ++i) {
        RirizEntry* e = add_entry(*project, folder, 'A', "weekly " + std::to_string(i));
        e->edit_etime().set_orig_date(any_slot());
        give_rule(*e);
        // Confirms the case under test: the meetings name no person themselves and get theirs from
        // the folder when the entries are worked out.
        ASSERT_EQ(e->get_props().get_resource_orig(), Resource::C_ParentResourceId);
        inherited.push_back(e->get_id());
    }
    for (int i = 0; i < 8; ++i) {
        (i % 2 == 0 ? add_appointment() : add_task());
    }
    // This task is given no plan and so takes no one's time. That is why the results before and
    // after its return can be expected to be the same.
    RirizEntry* gone = add_entry(*project, nullptr, 'T', "to delete");
    const int goneId = gone->get_id();

    // Closes everything added so far as one operation, so that the deletion below is an operation
    // of its own and a single undo brings back just the task.
    ASSERT_EQ(project->complete_operation("Add"), OmErrC_ok) << last_raised().text;
    const OmDateSlot window = project->get_settings().get_lookahead_date(false);
    // An assertion that fails in here leaves the lambda, not the test.
    const auto pass = [&] {
        ASSERT_EQ(project->recalculate_entries(), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(project->allocate_times(window.m_start, window.m_end), OmErrC_ok)
            << last_raised().text;
    };
    pass();
    for (int id : inherited) {
        ASSERT_EQ(project->get_entry_id(id)->get_props().get_resource_calc(), person);
    }
    ASSERT_EQ(project->delete_object(goneId, "Delete"), OmErrC_ok) << last_raised().text;
    pass();
    // Taken after the pass that follows the deletion: this is the state the undo has to leave
    // standing.
    const std::vector<std::string> results = results_of(*project);
    const std::vector<std::uint64_t> before = stamps();
    ASSERT_EQ(project->get_undo_operation(), "Delete");
    // As the window has it: the pass after the undo runs in parts, and its
    // first part allocates before any entry is worked out.
    project->set_parts_driven(true, 0);
    ASSERT_EQ(project->undo(), OmErrC_ok) << last_raised().text;
    ASSERT_NE(project->get_entry_id(goneId), nullptr);
    ASSERT_NE(project->get_entry_id(goneId)->get_obj_state(), OmDBObject::E_StateDeleted);
    for (int id : inherited) {
        EXPECT_EQ(project->get_entry_id(id)->get_props().get_resource_calc(), person)
            << "meeting " << id;
    }
    // Checked before any pass has run. Equal results show that the time was kept, and equal stamps
    // that it was not worked out a second time to the same values.
    EXPECT_EQ(results_of(*project), results);
    EXPECT_EQ(stamps(), before);
    bool done = false;
    int waitMs = 0;
    ASSERT_EQ(project->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok) << last_raised().text;
    ASSERT_TRUE(project->pass_in_parts());
    // Runs the first part alone, so the counters read next are those of the allocation made before
    // the entries are worked out.
    ASSERT_EQ(project->run_pass_part(done, waitMs), OmErrC_ok) << last_raised().text;
    const AvailTimeCache& cache = project->get_recalcmgr().get_avail_cache();
    EXPECT_EQ(cache.get_days_made(), 0);
    EXPECT_EQ(cache.get_appointments_made(), 0);
    EXPECT_EQ(stamps(), before) << "the allocation before the pass was made again";
    // The remaining parts are run to the end before the parts mode is turned off and a whole pass
    // is made.
    ASSERT_EQ(project->finish_pass_parts(), OmErrC_ok) << last_raised().text;
    project->set_parts_driven(false);
    pass();
    // Worked out afresh, nothing kept.
    const std::vector<std::string> kept = results_of(*project);
    project->get_recalcmgr().get_avail_cache().clear();
    ASSERT_EQ(project->allocate_times(window.m_start, window.m_end), OmErrC_ok)
        << last_raised().text;
    EXPECT_EQ(kept, results_of(*project));
    omlocale()->set_timezone(zone);
}

class SettledAllocationZoneTest : public SettledAllocationTest,
                                  public ::testing::WithParamInterface<Zone>
{
};

TEST_P(SettledAllocationZoneTest, EachAllocationGivesWhatAFreshOneGivesWhereClocksChange)
{
    const omdatetest::TzScope tz(GetParam().tz);
    const int zone = omlocale()->get_timezone();
    omlocale()->set_timezone(OmDate::C_LocalTime);
    for (int round = 0; round < 8; ++round) {
        set_clock(any_date(pdate(2027, 3, 6), 28));
        check_round(round);
    }
    omlocale()->set_timezone(zone);
}

INSTANTIATE_TEST_SUITE_P(Zones, SettledAllocationZoneTest,
                         ::testing::Values(Zone{"America/New_York"}, Zone{"Europe/Berlin"}));

// Nothing changed but the clock within the day: no day is walked again, and
// the next midnight walks only the days the window gains.
TEST_F(KeptDaysTest, OnlyNewDaysAreWorkedOut)
{
    const int zone = omlocale()->get_timezone();
    omlocale()->set_timezone(0);
    set_clock(pdate(2027, 1, 4, 9));
    for (int r = 0; r < 3; ++r) {
        add_resource(*project, "person " + std::to_string(r));
    }
    const AvailTimeCache& cache = project->get_recalcmgr().get_avail_cache();
    const auto allocate = [&] {
        const OmDateSlot window = project->get_settings().get_lookahead_date(false);
        EXPECT_EQ(project->allocate_times(window.m_start, window.m_end), OmErrC_ok);
        // The count of days walked by this call is what the test compares; the result itself is
        // left to the other tests.
        return cache.get_days_made();
    };
    // One month back and ahead, every day of it for every resource (the
    // project's own included).
    const OmDateSlot window = project->get_settings().get_lookahead_date(false);
    // The expected number is taken from the same day list the allocation uses, so it holds
    // whatever number of days the months in the window have.
    const int days =
        CalendarDays(window.m_start, window.m_end, project->get_calendar(), *project).size();
    const int resources = project->get_nresources();
    EXPECT_EQ(allocate(), days * resources);
    set_clock(pdate(2027, 1, 4, 15));
    EXPECT_EQ(allocate(), 0);
    // One second into the next day the window reaches one day further, so each resource walks a
    // single new day and the rest come from what was kept.
    set_clock(pdate(2027, 1, 5, 0) + OmDuration(1));
    EXPECT_EQ(allocate(), resources);
    // An edit to one person's calendar drops all the days kept for that person and none of the
    // others', so the count is one window's days, not the days times the resources.
    project->get_resource_by_index(0)->edit_calendar().set_standard_day(3, -1);
    EXPECT_EQ(allocate(), days);
    omlocale()->set_timezone(zone);
}
} // namespace
