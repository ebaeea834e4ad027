// Day types, slices, exceptions and work-day lists on their own.
#include "calendartest.h"

#include "LibDate/date/omdatedetails.h"

namespace
{
using DayTypeTest = CalendarFixture;

// Slices are added in any order, and the numbers in the overlap message count from 1 in order of
// start. In the fourth case 09:00-13:00 was added last but is slot 1, and 12:00-17:00 is slot 2.
TEST_F(DayTypeTest, SlicesSortValidateAndTotal)
{
    struct Case {
        std::vector<std::pair<int, int>> slices;
        bool valid;
        const char* message;
    };
    const Case cases[] = {
        {{}, true, ""},
        {{{32400, 61200}}, true, ""},
        {{{43200, 61200}, {32400, 43200}}, true, ""},
        {{{43200, 61200}, {32400, 46800}}, false, "Time slot 1 overlaps time slot 2."},
        {{{0, 3600}, {7200, 9000}, {8000, 9500}}, false, "Time slot 2 overlaps time slot 3."},
    };
    for (const Case& c : cases) {
        DayType day;
        for (const auto& s : c.slices) {
            ASSERT_EQ(day.add_entry(new DayTypeEntry(s.first, s.second, 1, "")), OmErrC_ok);
        }
        std::string message;
        EXPECT_EQ(day.validate(message), c.valid) << c.message;
        EXPECT_EQ(message, c.message);
        // Starts at 1 because each entry is compared with the one before it, so days with fewer
        // than two slices skip the loop.
        for (int i = 1; i < day.get_nentries(); ++i) {
            EXPECT_LE(day.get_entry_by_index(i - 1)->get_start(),
                      day.get_entry_by_index(i)->get_start());
        }
    }
    DayType day;
    day.add_entry(new DayTypeEntry(61200, 32400, 1, "backwards"));
    day.add_entry(new DayTypeEntry(0, 3600, 1, ""));
    day.add_entry(new DayTypeEntry(3600, 7200, 2, ""));
    // Only 0 to 3600 counts. The slice that ends before it starts adds nothing instead of taking
    // off 28800 seconds, and 3600 to 7200 belongs to type 2.
    EXPECT_EQ(day.total_for_timetype(1), OmDuration(3600));
    const int refused = day.add_entry(nullptr);
    EXPECT_TRUE(isomwarn(refused));
    EXPECT_EQ(last_raised().text, "Assertion Failed: nentry != nullptr");
    // With three entries the last valid index is 2. The count below shows that neither refused
    // call changed the list.
    EXPECT_NE(day.delete_entry(3), OmErrC_ok);
    EXPECT_EQ(last_raised().text, "Index 3 is out of range.");
    EXPECT_EQ(day.get_nentries(), 3);
    EXPECT_EQ(day.get_entry_by_index(-1), nullptr);
}

TEST_F(DayTypeTest, TimesOfDayAsText)
{
    // The end of the day stays 24:00 instead of wrapping to 00:00, and seconds are written only
    // when they are not zero.
    const std::pair<int, const char*> cases[] = {
        {32400, "09:00"}, {61200, "17:00"}, {86400, "24:00"}, {30, "00:00:30"}, {0, "00:00"}};
    for (const auto& c : cases) {
        EXPECT_EQ(DayTypeEntry::offset_to_string(c.first), c.second);
    }
    EXPECT_EQ(DayTypeEntry::string_to_offset("09:00"), 32400);
    EXPECT_EQ(DayTypeEntry::string_to_offset("17:00"), 61200);
    EXPECT_EQ(DayTypeEntry::string_to_offset("12AM"), 0);
}

TEST_F(DayTypeTest, References)
{
    DayType day;
    EXPECT_FALSE(day.has_references());
    // Weekday 9 is outside 0 to 6. The day then reports that it has references, yet every weekday
    // asked for below still gives -1.
    day.set_reference(9, 4);
    EXPECT_TRUE(day.has_references());
    for (int w : {-1, 0, 6, 7}) {
        EXPECT_EQ(day.get_reference(w), -1) << w;
    }
    day.set_reference(2, 4);
    EXPECT_EQ(day.get_reference(2), 4);
    // Only the id is set, so the match with the reference on weekday 2 comes from the id 4 alone.
    DayType other;
    other.set_id(4);
    EXPECT_TRUE(day.daytype_is_used(other));

    // Clearing Saturday first shows that references are filled from the calendar's standard days:
    // weekday 0 gets the weekend type, 3 the work day, and the cleared 6 stays -1.
    defaults.set_standard_day(6, -1);
    day.enable_references(true, defaults);
    const int work_id = defaults.get_daytype_by_name(DayType::C_WorkDay)->get_id();
    const int weekend_id = defaults.get_daytype_by_name(DayType::C_Weekend)->get_id();
    EXPECT_EQ(day.get_reference(0), weekend_id);
    EXPECT_EQ(day.get_reference(3), work_id);
    EXPECT_EQ(day.get_reference(6), -1);
    day.enable_references(false, defaults);
    EXPECT_FALSE(day.has_references());
}

TEST_F(DayTypeTest, PopulateFilesByNameAndMarksTheDay)
{
    TimeType* meet = add_timetype(*project, "Meetings");
    DayType day;
    day.add_entry(new DayTypeEntry(32400, 43200, work->get_id(), ""));
    day.add_entry(new DayTypeEntry(46800, 50400, meet->get_id(), ""));
    // The project has no time type with id 999. Populate skips this slice, still returns ok and
    // files the other two under the names of their time types.
    day.add_entry(new DayTypeEntry(54000, 57600, 999, "gone"));
    OmDateSetGroup group;
    WorkDayList list;
    const OmDate monday = pdate(2027, 1, 4);
    const OmDateDetails details(monday, OmDate::C_OriginalTime);
    ASSERT_EQ(day.populate(*project, monday, details, 7, group, list), OmErrC_ok);
    ASSERT_EQ(group.finish_bulk_add(), OmErrC_ok);
    EXPECT_EQ(slots_of(group.get_dateset("Work")),
              (std::vector<OmDateSlot>{hours_of(2027, 1, 4, 9, 12)}));
    EXPECT_EQ(slots_of(group.get_dateset("Meetings")),
              (std::vector<OmDateSlot>{hours_of(2027, 1, 4, 13, 14)}));
    // The id given to populate (7) ends up on the slot, so a slot can be traced back to it.
    EXPECT_EQ((*group.get_dateset("Work"))[0].m_id, 7);
    EXPECT_TRUE(list.is_workday(details, work->get_id()));
    EXPECT_FALSE(list.is_workday(details, 999));

    // A day whose only slice has an unknown type must still be registered. Otherwise this Monday
    // would not be held by the list and would count as a working day by default.
    DayType lost;
    lost.add_entry(new DayTypeEntry(32400, 43200, 999, ""));
    WorkDayList other;
    ASSERT_EQ(lost.populate(*project, monday, details, 7, group, other), OmErrC_ok);
    EXPECT_EQ(other.get_ndays(), 1) << "the day is registered without time";
    EXPECT_FALSE(other.is_workday(details, -1));
}

TEST_F(DayTypeTest, RecordsReadBack)
{
    DayType day;
    day.set_name("Half day");
    day.add_entry(new DayTypeEntry(32400, 43200, 3, "Morning"));
    // Covers the edge values of a record: start 0, type -1 and an empty comment must all survive
    // the round trip.
    day.add_entry(new DayTypeEntry(0, 60, -1, ""));
    day.set_reference(1, 2);
    auto back = read_as<DayType>(text_of(day, 12), 12);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, day);

    ResourceCalEntry entry;
    entry.set_date(OmDateSlot(pdate(2027, 3, 1), pdate(2027, 3, 5, 23, 59)));
    entry.set_daytype(3);
    entry.set_day_applic(6, false);
    entry.set_comment("Holiday");
    const std::string text = text_of(entry, 12);
    // Flags are written in weekday order, so Saturday's 0 is the last one and stands directly
    // before the comment.
    EXPECT_NE(text.find("!dayApplic!0\n!comment!Holiday\n"), std::string::npos) << text;
    auto entry_back = read_as<ResourceCalEntry>(text, 12);
    ASSERT_NE(entry_back, nullptr);
    EXPECT_EQ(*entry_back, entry);
    EXPECT_FALSE(entry_back->get_day_applic(6));

    ResourceCalendar calendar(defaults);
    // The entry is a local that is used again below, so the calendar is handed a heap copy.
    calendar.add_entry(new ResourceCalEntry(entry));
    auto cal_back = read_as<ResourceCalendar>(text_of(calendar, 12), 12);
    ASSERT_NE(cal_back, nullptr);
    EXPECT_EQ(*cal_back, calendar);

    OmObject* made = nullptr;
    // Copying from an object of another class has to fail with an error that names the class
    // expected, not the one passed.
    EXPECT_NE(DayType::create_omobject(made, &entry), OmErrC_ok);
    EXPECT_EQ(last_raised().text, "Dynamic cast to DayType failed.");
    EXPECT_NE(ResourceCalEntry::create_omobject(made, &day), OmErrC_ok);
    EXPECT_EQ(last_raised().text, "Dynamic cast to ResourceCalEntry failed.");
}

TEST_F(DayTypeTest, ExceptionWeekdayFlags)
{
    ResourceCalEntry entry;
    // Weekdays outside 0 to 6 read as applying, the same answer a new entry gives for real ones.
    for (int w : {-1, 0, 3, 6, 7}) {
        EXPECT_TRUE(entry.get_day_applic(w)) << w;
    }
    // Two flags cover weekdays 0 and 1 only; weekdays past the end of the list apply. Setting
    // weekday 3 afterwards must not switch off the later ones, hence the check on 6.
    auto sparse = read_as<ResourceCalEntry>(
        "{ResourceCalEntry\n!dayType!2\n!dayApplic!1\n!dayApplic!0\n}\n", 12);
    ASSERT_NE(sparse, nullptr);
    EXPECT_FALSE(sparse->get_day_applic(1));
    EXPECT_TRUE(sparse->get_day_applic(4)) << "beyond a short list";
    sparse->set_day_applic(3, false);
    EXPECT_FALSE(sparse->get_day_applic(3));
    EXPECT_TRUE(sparse->get_day_applic(6));
    auto none = read_as<ResourceCalEntry>("{ResourceCalEntry\n!dayType!2\n}\n", 12);
    ASSERT_NE(none, nullptr);
    for (int w = 0; w < 7; ++w) {
        EXPECT_TRUE(none->get_day_applic(w));
    }
    ResourceCalEntry a;
    ResourceCalEntry b;
    a.set_date(OmDateSlot(pdate(2027, 1, 1), pdate(2027, 1, 2)));
    b.set_date(OmDateSlot(pdate(2027, 1, 1), pdate(2027, 1, 9)));
    // Both start on 1 January and differ only in their end, so neither sorts before the other. A
    // sort needs this answer for equal keys.
    EXPECT_FALSE(ResourceCalEntry::compare_start(a, b));
    EXPECT_FALSE(ResourceCalEntry::compare_start(b, a));
}

TEST_F(DayTypeTest, WorkDayList)
{
    WorkDayList list;
    const OmDateDetails monday(pdate(2027, 1, 4), OmDate::C_OriginalTime);
    const OmDateDetails tuesday(pdate(2027, 1, 5), OmDate::C_OriginalTime);
    const OmDateDetails saturday(pdate(2027, 1, 9), OmDate::C_OriginalTime);
    const OmDateDetails sunday(pdate(2027, 1, 10), OmDate::C_OriginalTime);
    EXPECT_TRUE(list.is_workday(monday, 3)) << "days not held: Monday to Friday";
    EXPECT_FALSE(list.is_workday(saturday, -1));
    // Type -1 registers a day without working time, which overrides the weekday default: Tuesday,
    // added this way below, becomes a non-working day.
    list.add_entry(sunday, -1);
    list.add_entry(sunday, -1);
    list.add_entry(saturday, 2);
    list.add_entry(saturday, 2);
    list.add_entry(monday, 2);
    list.add_entry(monday, 3);
    list.add_entry(tuesday, -1);
    // Seven calls touch four different dates; repeats and further types join the day already held.
    EXPECT_EQ(list.get_ndays(), 4);
    EXPECT_FALSE(list.is_workday(sunday, -1));
    EXPECT_FALSE(list.is_workday(sunday, 2));
    EXPECT_TRUE(list.is_workday(saturday, 2));
    // Asking with -1 means time of any type, so Saturday's type 2 is enough.
    EXPECT_TRUE(list.is_workday(saturday, -1));
    EXPECT_FALSE(list.is_workday(saturday, 3));
    // Sunday and Tuesday have no time at all. For type 3 Saturday joins them, as it holds only
    // type 2, while Monday has type 3.
    EXPECT_EQ(list.get_nonworking_days(-1), 2);
    EXPECT_EQ(list.get_nonworking_days(3), 3);
    WorkDayList copy(list);
    // Copying leaves the days behind, and equality ignores them: the empty copy still equals a
    // list of four days.
    EXPECT_EQ(copy.get_ndays(), 0);
    EXPECT_TRUE(copy == list);
    // The day of the year stays below 1000, so dates in different years cannot share an index.
    EXPECT_EQ(WorkDayList::date_index(monday), 2027L * 1000 + monday.m_dayYear);
}
} // namespace
