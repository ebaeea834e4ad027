// Calendars and calendar queries: start order, the update count, day
// subqueries of week and month ranges, and the two result orders.
#include "repeatfixture.h"

#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarorderkey.h"
#include "LibDate/calendar/omcalendarquery.h"
#include "LibDate/calendar/omcalendarregister.h"
#include "LibObject/object/omidlist.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{

class CalendarTest : public RepeatFixture
{
protected:
    // Adds an entry; the summary names it.
    static void add(OmCalendar& cal, const char* summary, const OmDate& start, const OmDate& end,
                    int grouping = 0, int priority = 0, const char* group = "", OmId id = OmId())
    {
        // Nothing here keeps or deletes the pointer; the entry is left to the calendar, also when
        // it is dropped for a blank start.
        cal.add_entry(new OmCalendarEntry(id, 'T', grouping, "", summary, "",
                                          OmDateSlot(start, end, false), group, 3, priority));
    }

    // Joins the summaries in result order, so one comparison checks which entries were found and
    // in what order; no results give an empty text. Results are dereferenced unchecked, so call it
    // only while the calendar still holds its entries.
    static std::string results(const OmCalendarQuery& q)
    {
        std::string text;
        for (int i = 0; i < q.get_nresults(); ++i) {
            text += (i > 0 ? "," : "") + q.get_result_no(i)->get_summary();
        }
        return text;
    }
};

TEST_F(CalendarTest, SortsStablyByStartAndCountsUpdates)
{
    OmCalendar cal;
    EXPECT_EQ(cal.sort(), static_cast<int>(OmErrC_ok));
    EXPECT_EQ(cal.get_updatecount(), 1) << "an unsorted empty calendar still counts";
    cal.sort();
    EXPECT_EQ(cal.get_updatecount(), 1);

    add(cal, "ten", utc(2026, 1, 5, 10), utc(2026, 1, 5, 11));
    // Ends at 12:00, later than nine-b with the same start. An order that looked at ends would put
    // nine-b first; the check below wants the order of adding.
    add(cal, "nine-a", utc(2026, 1, 5, 9), utc(2026, 1, 5, 12));
    add(cal, "nine-b", utc(2026, 1, 5, 9), utc(2026, 1, 5, 10));
    add(cal, "blank", OmDate::C_Blank, utc(2026, 1, 5, 10));
    EXPECT_EQ(cal.get_nentries(), 3) << "an entry without a start is dropped";
    cal.sort();
    EXPECT_EQ(cal.get_entry_no(0)->get_summary(), "nine-a");
    EXPECT_EQ(cal.get_entry_no(1)->get_summary(), "nine-b");
    EXPECT_EQ(cal.get_entry_no(2)->get_summary(), "ten");
    // Three kept entries and one sort raise the count by one, from 1 to 2: it rises with the sort,
    // not with each entry.
    EXPECT_EQ(cal.get_updatecount(), 2);
    EXPECT_EQ(cal.get_entry_no(3), nullptr);

    const OmCalendarEntry& a = *cal.get_entry_no(0);
    const OmCalendarEntry& b = *cal.get_entry_no(1);
    // Equal starts give true in both directions, so less_than means not later. std::sort and
    // std::stable_sort need a strict order, where equal items give false, so it cannot be their
    // comparator as it stands.
    EXPECT_TRUE(OmCalendarEntry::less_than(a, b));
    EXPECT_TRUE(OmCalendarEntry::less_than(b, a));

    cal.remove_all();
    EXPECT_EQ(cal.get_nentries(), 0);
    // Emptying the calendar raises the count without a sort, from 2 to 3, so a query that goes by
    // the count notices that its entries are gone.
    EXPECT_EQ(cal.get_updatecount(), 3);
    EXPECT_TRUE(isomwarn(cal.add_entry(nullptr)));
}

TEST_F(CalendarTest, CopiesWithoutReportersAndMarksEntries)
{
    OmCalendar cal;
    add(cal, "a", utc(2026, 1, 5, 9), utc(2026, 1, 5, 10), 0, 0, "", OmId(7, 0, 2));
    add(cal, "b", utc(2026, 1, 5, 9), utc(2026, 1, 5, 10), 0, 0, "", OmId(7, 3, -1));
    add(cal, "c", utc(2026, 1, 5, 9), utc(2026, 1, 5, 10), 0, 0, "", OmId(8, 0, 0));
    cal.add_reporter(new OmCalendarReporter("Plan", "plan.png"));
    cal.sort();

    const OmCalendar copy(cal);
    EXPECT_EQ(copy.get_nreporters(), 0);
    EXPECT_EQ(copy.get_nentries(), 3);
    EXPECT_TRUE(copy == cal);

    OmIdList ids;
    // The two -1 parts match anything: this id marks 7/0/2 and 7/3/-1 but not 8/0/0.
    ids.add(OmId(7, -1, -1));
    cal.mark_entries(ids);
    EXPECT_TRUE(cal.get_entry_no(0)->get_highlighted());
    EXPECT_TRUE(cal.get_entry_no(1)->get_highlighted());
    EXPECT_FALSE(cal.get_entry_no(2)->get_highlighted());
}

// Day queries are days of the user's clock: the ranges are wall-clock times.
TEST_F(CalendarTest, DaySubqueriesCoverTheRange)
{
    OmCalendar cal;
    OmCalendarQuery q(cal);
    const struct {
        OmDateSlot range;
        int subqueries;
        const char* note;
    } cases[] = {
        {OmDateSlot(wall(2026, 1, 5), wall(2026, 1, 12), false), 7, "Monday to Monday"},
        {OmDateSlot(wall(2026, 1, 5, 10), wall(2026, 1, 5, 12), false), 1, "within one day"},
        {OmDateSlot(wall(2026, 1, 1), wall(2026, 2, 1), false), 31, "a month"},
        {OmDateSlot(wall(2026, 1, 30), wall(2026, 2, 3), false), 4, "across a month end"},
        {OmDateSlot(wall(2026, 1, 5), OmDate::C_Blank, false), 0, "open end: no day loop"},
        {OmDateSlot(wall(2026, 1, 5), OmDate::C_Invalid, false), 0, "invalid end: no day loop"},
    };
    for (const auto& c : cases) {
        // The day subqueries exist as soon as the range is set, before do_query. One query serves
        // all cases, so each call has to replace the days of the one before. Midnight at the end
        // adds no day: 5 to 12 January gives the 5th to the 11th, which is 7, and 30 January to 3
        // February gives 30, 31, 1 and 2, which is 4.
        q.set_range(c.range, true);
        EXPECT_EQ(q.get_nsubqueries(), c.subqueries) << c.note;
    }
    q.set_range(cases[1].range, true);
    // The range from 10:00 to 12:00 is widened to the whole day, whose end is its last second and
    // not the next midnight. Read it before the next set_range, which builds other subqueries.
    const OmDateSlot& day = q.get_subquery_no(0)->get_range();
    EXPECT_EQ(day.m_start, wall(2026, 1, 5, 0, 0, 0));
    EXPECT_EQ(day.m_end, wall(2026, 1, 5, 23, 59, 59));
    q.set_range(cases[3].range, true);
    EXPECT_EQ(q.get_subquery_no(2)->get_range().m_start, wall(2026, 2, 1));
}

TEST_F(CalendarTest, QueriesRecomputeOnlyWhenTheCalendarChanged)
{
    OmCalendar cal;
    add(cal, "mon", wall(2026, 1, 5, 9), wall(2026, 1, 5, 10));
    // Runs from Tuesday 22:00 to Wednesday 02:00. It overlaps two days, so subqueries 1 and 2 both
    // find it while the week lists it once.
    add(cal, "overnight", wall(2026, 1, 6, 22), wall(2026, 1, 7, 2));
    add(cal, "next-week", wall(2026, 1, 13, 9), wall(2026, 1, 13, 10));
    cal.sort();

    OmCalendarQuery week(cal);
    week.set_range(OmDateSlot(wall(2026, 1, 5), wall(2026, 1, 12), false), true);
    // Running the week query also fills its day subqueries; they are read below without a do_query
    // of their own.
    ASSERT_EQ(week.do_query(), static_cast<int>(OmErrC_ok));
    EXPECT_EQ(results(week), "mon,overnight");
    EXPECT_EQ(results(*week.get_subquery_no(0)), "mon");
    EXPECT_EQ(results(*week.get_subquery_no(1)), "overnight");
    EXPECT_EQ(results(*week.get_subquery_no(2)), "overnight");
    EXPECT_EQ(results(*week.get_subquery_no(3)), "");

    // Added without a sort: the count did not rise, so nothing is recomputed.
    add(cal, "late", wall(2026, 1, 8, 9), wall(2026, 1, 8, 10));
    week.do_query();
    EXPECT_EQ(week.get_nresults(), 2);
    // The sort raises the count, which is what makes the next do_query look again. Whoever adds
    // entries has to sort before querying.
    cal.sort();
    week.do_query();
    EXPECT_EQ(results(week), "mon,overnight,late");

    // The same range keeps the results; another one empties them.
    week.set_range(OmDateSlot(wall(2026, 1, 5), wall(2026, 1, 12), false), true);
    EXPECT_EQ(week.get_nresults(), 3);
    OmCalendarQuery day(cal);
    day.set_range(OmDateSlot(wall(2026, 1, 5), wall(2026, 1, 5, 23, 59, 59), false), false);
    day.do_query();
    EXPECT_EQ(results(day), "mon");
    day.set_range(OmDateSlot(wall(2026, 1, 13), wall(2026, 1, 13, 23, 59, 59), false), false);
    EXPECT_EQ(day.get_nresults(), 0);
    // The calendar's count has not changed since the last run; the new range alone has to make
    // this call compute again.
    day.do_query();
    EXPECT_EQ(results(day), "next-week");

    cal.remove_all();
    // The query still holds one result from before remove_all. Because it keeps a position and not
    // a pointer, asking for it yields null rather than a pointer to an entry that is gone.
    EXPECT_EQ(day.get_result_no(0), nullptr) << "positions are looked up at call time";
}

TEST_F(CalendarTest, MonthQueryOverAnOpenRangeEnds)
{
    OmCalendar cal;
    add(cal, "a", utc(2026, 1, 5, 9), utc(2026, 1, 5, 10));
    cal.sort();
    OmCalendarQuery q(cal);
    q.set_range(OmDateSlot(utc(2026, 1, 1), OmDate::C_Blank, false), true);
    EXPECT_EQ(q.do_query(), static_cast<int>(OmErrC_ok));
    EXPECT_EQ(q.get_nsubqueries(), 0);
}

TEST_F(CalendarTest, OrdersResultsByGroupOrPriority)
{
    OmCalendar cal;
    add(cal, "g2-8", utc(2026, 1, 5, 8), utc(2026, 1, 5, 9), 2, 1, "a");
    add(cal, "g1-10", utc(2026, 1, 5, 10), utc(2026, 1, 5, 11), 1, 5, "a");
    add(cal, "g1-9", utc(2026, 1, 5, 9, 0, 1), utc(2026, 1, 5, 11), 1, 5, "b");
    cal.sort();
    OmCalendarQuery q(cal);
    q.set_range(OmDateSlot(utc(2026, 1, 5), utc(2026, 1, 6), false), false);
    q.do_query();
    EXPECT_EQ(results(q), "g2-8,g1-9,g1-10");
    q.sort_group();
    // Grouping 1 comes before 2 and the start decides within it, so the 08:00 entry moves to the
    // end.
    EXPECT_EQ(results(q), "g1-9,g1-10,g2-8");
    q.sort_priority();
    EXPECT_EQ(results(q), "g1-9,g1-10,g2-8") << "priority 5 first, group b before a";

    const OmCalendarQuery copy(q);
    EXPECT_TRUE(copy == q);
}

TEST_F(CalendarTest, GroupOrderKeepsTheCurrentOrderOfTies)
{
    OmCalendar cal;
    for (int i = 0; i < 100; ++i) {
        // Pairs of entries alike in grouping and start, priorities rising.
        const OmDate start = utc(2026, 1, 5, 8 + (i / 2) % 3);
        // Grouping is i % 2 and the hour depends on i / 2, so e0, e6 and e12 all have grouping 0
        // and 08:00. The 100 entries fall into six such sets of 16 or 17 ties.
        add(cal, ("e" + std::to_string(i)).c_str(), start, utc(2026, 1, 5, 12), i % 2, i);
    }
    cal.sort();
    OmCalendarQuery q(cal);
    q.set_range(OmDateSlot(utc(2026, 1, 5), utc(2026, 1, 6), false), false);
    q.do_query();
    // The highest priority comes first, so ties now stand in the reverse of the order they were
    // added in. A group sort that fell back on calendar positions would turn them round and be
    // noticed.
    q.sort_priority();
    std::vector<std::string> want;
    for (int i = 0; i < q.get_nresults(); ++i) {
        want.push_back(q.get_result_no(i)->get_summary());
    }
    std::stable_sort(want.begin(), want.end(), [&cal](const std::string& a, const std::string& b) {
        // The names in want came from this calendar, so the search succeeds and its result is used
        // unchecked. The cast at the end gives both returns the one type a lambda needs.
        const auto entry = [&cal](const std::string& name) {
            for (int i = 0; i < cal.get_nentries(); ++i) {
                if (cal.get_entry_no(i)->get_summary() == name) {
                    return cal.get_entry_no(i);
                }
            }
            return static_cast<OmCalendarEntry*>(nullptr);
        };
        const OmCalendarEntry* x = entry(a);
        const OmCalendarEntry* y = entry(b);
        if (x->get_grouping() != y->get_grouping()) {
            return x->get_grouping() < y->get_grouping();
        }
        return x->get_time().m_start < y->get_time().m_start;
    });
    q.sort_group();
    std::vector<std::string> got;
    for (int i = 0; i < q.get_nresults(); ++i) {
        got.push_back(q.get_result_no(i)->get_summary());
    }
    EXPECT_EQ(got, want);
}

TEST_F(CalendarTest, OrderKeysSortAsStartsCompare)
{
    std::mt19937 random(5);
    struct Case {
        int keys;
        int years; // span of years
        int leads; // distinct leading numbers
        int unset; // one key in so many has a blank or invalid start
        const char* note;
    };
    const Case cases[] = {
        {40, 2, 1, 5, "few keys"},
        {500, 1, 1, 0, "one year"},
        {500, 3, 4, 7, "leads and unset starts"},
        {500, 150000, 1, 9, "years too far apart for one number"},
        {2000, 40, 2000000000, 0, "leads too far apart for one number"},
        {3000, 1, 1, 0, "many ties"},
    };
    // One working space for every case, as a calendar keeps it: larger
    // sorts and smaller ones after them.
    OmCalendarOrderKey::Space space;
    for (const auto& c : cases) {
        std::vector<std::pair<int, OmDate>> items;
        std::vector<OmCalendarOrderKey> keys;
        for (int i = 0; i < c.keys; ++i) {
            // The arguments may draw their random numbers in any order, so starts can differ
            // between compilers; want comes from the same items, so the check still holds. The
            // case with ties is recognised by its 3000 keys: 365 days, 3 hours and 3 values of the
            // fourth argument allow only 3285 starts. Changing that count loses the ties.
            OmDate start(2000 + static_cast<int>(random() % static_cast<unsigned>(c.years)),
                         static_cast<int>(random() % 365),
                         c.keys == 3000 ? 3600 * static_cast<int>(random() % 3)
                                        : static_cast<int>(random() % 86400),
                         static_cast<int>(random() % 3) * 499999, 0);
            // The first test keeps zero from being a divisor. With unset 5, keys 0 and 10 get a
            // blank start, 5 and 15 an invalid one.
            if (c.unset > 0 && i % c.unset == 0) {
                start = i % 2 == 0 ? OmDate(OmDate::C_Blank) : OmDate(OmDate::C_Invalid);
            }
            const int lead = static_cast<int>(random() % static_cast<unsigned>(c.leads)) -
                             (c.leads > 1000 ? c.leads / 2 : 0);
            items.emplace_back(lead, start);
            keys.emplace_back(lead, start, static_cast<std::uint32_t>(i));
        }
        std::vector<int> want(items.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            want[i] = static_cast<int>(i);
        }
        // The reference order: lead first, then OmDate's own less-than, which also places blank
        // and invalid starts. Being stable, it leaves equal keys in the order of their indices,
        // and the key sort has to do the same.
        std::stable_sort(want.begin(), want.end(), [&items](int a, int b) {
            const auto& x = items[static_cast<std::size_t>(a)];
            const auto& y = items[static_cast<std::size_t>(b)];
            if (x.first != y.first) {
                return x.first < y.first;
            }
            return x.second < y.second;
        });
        std::vector<OmCalendarOrderKey> again = keys;
        OmCalendarOrderKey::sort(keys);
        OmCalendarOrderKey::sort(again, space);
        std::vector<int> got;
        std::vector<int> got_again;
        for (std::size_t i = 0; i < keys.size(); ++i) {
            got.push_back(static_cast<int>(keys[i].m_index));
            got_again.push_back(static_cast<int>(again[i].m_index));
        }
        EXPECT_EQ(got, want) << c.note;
        EXPECT_EQ(got_again, want) << c.note << " (kept space)";
    }
}

// A calendar whose query runs again and again fills the entries it set
// aside: after each round it holds what a new calendar given new entries
// holds, entry for entry (every field), in the same order, with more
// entries than before and fewer, blank starts dropped both ways.
TEST_F(CalendarTest, EntriesFilledAgainEqualNewEntries)
{
    std::mt19937 random(11);
    OmCalendar kept;
    // Empty, short and long texts follow one another in a reused entry, so a leftover from the
    // round before would show.
    const std::string texts[] = {"", "Task", "A summary longer than any short text buffer", "x"};
    for (const int count : {0, 300, 1200, 40, 900, 1, 700}) {
        SCOPED_TRACE(count);
        OmCalendar fresh;
        kept.remove_all();
        for (int i = 0; i < count; ++i) {
            const OmId id(static_cast<int>(random() % 50), static_cast<int>(random() % 4), -1);
            const int type = "sprAn"[random() % 5];
            const int grouping = static_cast<int>(random() % 40);
            const std::string& image = texts[random() % 4];
            const std::string& summary = texts[random() % 4];
            const std::string& details = texts[random() % 4];
            const std::string& group = texts[random() % 4];
            OmDate start =
                utc(2026, 1, 1 + static_cast<int>(random() % 20), static_cast<int>(random() % 24));
            if (random() % 17 == 0) {
                start = OmDate(OmDate::C_Blank);
            }
            const OmDateSlot time(start, utc(2026, 2, 1, 0), false);
            const int view_type = static_cast<int>(random() % 4);
            const int priority = static_cast<int>(random() % 50);
            const bool highlighted = random() % 3 == 0;
            fresh.add_entry(new OmCalendarEntry(id, type, grouping, image, summary, details, time,
                                                group, view_type, priority, highlighted));
            kept.add_entry(id, type, grouping, image, summary, details, time, group, view_type,
                           priority, highlighted);
        }
        // Stops the test if the numbers differ, since the loop below reads both calendars by the
        // same positions.
        ASSERT_EQ(kept.get_nentries(), fresh.get_nentries());
        // Starts are whole hours in 20 days, 480 at most, so larger rounds hold many ties;
        // comparing by position works because both sorts keep ties as added.
        fresh.sort();
        kept.sort();
        for (int i = 0; i < fresh.get_nentries(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(*kept.get_entry_no(i) == *fresh.get_entry_no(i));
        }
    }
}

} // namespace

namespace
{

class StoredForms : public RepeatFixture
{
};

TEST_F(StoredForms, RuleAndEntryWriteEveryField)
{
    om_register_calendar_classes();
    for (const char* name : {"OmDateRepeat", "OmCalendarEntry", "OmCalendar"}) {
        EXPECT_GE(OmObject::get_id_from_name(name), 0) << name;
    }

    OmDateRepeat rule;
    ASSERT_EQ(rule.from_string("T=3@N=1@D=1;"), static_cast<int>(OmErrC_ok));
    std::string text;
    ASSERT_EQ(rule.object_to_string(text, 0), static_cast<int>(OmErrC_ok));
    EXPECT_NE(text.find("OmDateRepeat"), std::string::npos) << text;
    EXPECT_NE(text.find("!r!T=3@N=1@D=1;"), std::string::npos) << text;
    OmDateRepeat back;
    ASSERT_EQ(back.object_from_string(text, 0), static_cast<int>(OmErrC_ok));
    EXPECT_EQ(back.to_string(), "T=3@N=1@D=1;");

    OmDateRepeat none;
    none.object_to_string(text, 0);
    EXPECT_NE(text.find("!r!T=0;"), std::string::npos) << "a rule that does not repeat is written";

    OmCalendar cal;
    // The arguments left out give the values behind !v!3, !p!0 and !h!0. The letter 'T' is written
    // as its character code 84, and the empty texts still get their tags.
    cal.add_entry(new OmCalendarEntry(OmId(4, -1, -1), 'T', 2, "", "", "",
                                      OmDateSlot(utc(2026, 1, 5, 9), utc(2026, 1, 5, 10), false)));
    ASSERT_EQ(cal.object_to_string(text, 0), static_cast<int>(OmErrC_ok));
    for (const char* tag :
         {"!i!", "!a!84", "!gr!2", "!m!", "!s!", "!d!", "!t!", "!g!", "!v!3", "!p!0", "!h!0"}) {
        EXPECT_NE(text.find(tag), std::string::npos) << tag << "\n" << text;
    }
    OmCalendar read;
    ASSERT_EQ(read.object_from_string(text, 0), static_cast<int>(OmErrC_ok));
    ASSERT_EQ(read.get_nentries(), 1);
    EXPECT_TRUE(*read.get_entry_no(0) == *cal.get_entry_no(0));
}

} // namespace
