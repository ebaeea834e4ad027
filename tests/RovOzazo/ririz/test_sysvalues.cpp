// The entry system values: every name read and written, the time-slot, duration
// and completion write rules, date validation and the application of notes.
#include "LibDatabase/db/engine/omdbnote.h"
#include "RovOzazo/ririz/omdentry.h"
#include "RovOzazo/ririz/omdevent.h"
#include "ririztest.h"

#include <functional>
#include <set>

namespace
{

// Most entries here are built on their own, outside any ririz, so a result depends on the fields
// set in the test and on no spec or parent.
class SysValueTest : public RirizFixture
{
protected:
    // Gives an entry distinct values in the fields that can be written, so that a read from the
    // wrong field shows. The numbers fit together: 5400 seconds are 01:30, and at 50% done 00:45
    // remain.
    static void fill(OmDEntry& e)
    {
        e.set_id(1234, OmDateUtils::now(), true);
        e.set_summary("Title text");
        e.set_text("Details text");
        e.set_time(OmDateSlot(at(2027, 2, 6, 10), at(2027, 2, 6, 11, 30)));
        e.set_start(at(2027, 2, 1, 9));
        e.set_due(at(2027, 2, 8, 17));
        e.set_priority(2.6);
        OmProgress progress;
        progress.set_duration(OmDuration(5400));
        progress.set_completion(50.0);
        e.set_duration(progress);
    }
    // The stored form stands for the whole state of the entry. Comparing it before and after a
    // write also catches changes to fields that no check names.
    static std::string text_of(const OmDEntry& e)
    {
        std::string text;
        e.object_to_string(text, 15);
        return text;
    }
};

// Counts the calls of the hook the time-slot and duration writes run.
class CountingEntry : public OmDEntry
{
public:
    // Replaces the hook instead of extending it, so the count is its sole effect.
    void sysval_time_modified() override { ++m_calls; }
    int m_calls = 0;
};

TEST_F(SysValueTest, EveryNameReads)
{
    OmDEntry e;
    fill(e);
    // The names are held as pointers to the constants, in the order of the table, each with the
    // text that fill must lead to. Priority 2.6 reads as "3", rounded to a whole number.
    const std::pair<const std::string*, std::string> reads[] = {
        {&OmDEntry::C_SysId, "1,234"},
        {&OmDEntry::C_SysSpec, ""},
        {&OmDEntry::C_SysTitle, "Title text"},
        {&OmDEntry::C_SysDetails, "Details text"},
        {&OmDEntry::C_SysChildren, "0"},
        {&OmDEntry::C_SysEntryType, "Object"},
        {&OmDEntry::C_SysStartTime, "Sat 06-Feb-2027 10:00:00"},
        {&OmDEntry::C_SysEndTime, "Sat 06-Feb-2027 11:30:00"},
        {&OmDEntry::C_SysStartAfter, "Mon 01-Feb-2027 09:00:00"},
        {&OmDEntry::C_SysDueDate, "Mon 08-Feb-2027 17:00:00"},
        {&OmDEntry::C_SysRepeating, ""},
        {&OmDEntry::C_SysStartRepeat, ""},
        {&OmDEntry::C_SysDueRepeat, ""},
        {&OmDEntry::C_SysBeginRepeat, ""},
        {&OmDEntry::C_SysEndRepeat, ""},
        {&OmDEntry::C_SysExcludeRepeat, ""},
        {&OmDEntry::C_SysDuration, "01:30"},
        {&OmDEntry::C_SysTotalDuration, ""},
        {&OmDEntry::C_SysRemaining, "00:45"},
        {&OmDEntry::C_SysTotalRemaining, ""},
        {&OmDEntry::C_SysSpent, ""},
        {&OmDEntry::C_SysCompletion, "50%"},
        {&OmDEntry::C_SysIsComplete, ""},
        {&OmDEntry::C_SysIsActive, ""},
        {&OmDEntry::C_SysAutoProgress, ""},
        {&OmDEntry::C_SysPriority, "3"},
        {&OmDEntry::C_SysDependTitle, ""},
        {&OmDEntry::C_SysPreventOthers, ""},
        {&OmDEntry::C_SysPreventDepend, ""},
        {&OmDEntry::C_SysResource, ""},
        {&OmDEntry::C_SysTimeType, "-2"},
        {&OmDEntry::C_SysBaselineDuration, ""},
        {&OmDEntry::C_SysBaselineStart, ""},
        {&OmDEntry::C_SysBaselineEnd, ""},
        {&OmDEntry::C_SysBaselineProgress, ""},
        {&OmDEntry::C_SysBaselineAuto, ""},
        {&OmDEntry::C_SysCommand, ""},
        {&OmDEntry::C_SysExecCommand, ""},
        {&OmDEntry::C_SysBookmark, "0"},
        {&OmDEntry::C_SysPreserve, "0"},
        {&OmDEntry::C_SysReport, ""},
    };
    // The list must be as long as the table, so a name added to the table fails here until it gets
    // a line of its own.
    ASSERT_EQ(std::size(reads), static_cast<std::size_t>(OmDEntry::C_NSysValues));
    std::set<std::string> names;
    for (int i = 0; i < OmDEntry::C_NSysValues; ++i) {
        const auto& [name, expected] = reads[i];
        EXPECT_EQ(OmDEntry::sysvalue_name(i), *name) << "table order";
        // Name and index must undo each other, which fixes the order of the list as the order of
        // the table.
        EXPECT_EQ(OmDEntry::sysvalue_index(*name), i);
        EXPECT_EQ(e.get_sysvalue(*name, ""), expected) << *name;
        names.insert(*name);
    }
    // A set drops duplicates, so a full count means that no name occurs twice.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(OmDEntry::C_NSysValues));
    EXPECT_EQ(OmDEntry::sysvalue_index("title"), -1) << "names are case-sensitive";
    EXPECT_EQ(e.get_sysvalue("NoSuchName", ""), "");
}

TEST_F(SysValueTest, EveryNameWrites)
{
    struct Case {
        const std::string* name;
        std::string value;
        // The empty function works as a marker and is tested as a truth value in the loop below.
        std::function<void(const OmDEntry&)> check; // empty: the write is ignored
    };
    const Case cases[] = {
        {&OmDEntry::C_SysId, "99", {}},
        {&OmDEntry::C_SysSpec, "Other", {}},
        {&OmDEntry::C_SysTitle, "New title",
         [](const OmDEntry& e) { EXPECT_EQ(e.get_summary(), "New title"); }},
        {&OmDEntry::C_SysDetails, "x", {}},
        {&OmDEntry::C_SysChildren, "4", {}},
        {&OmDEntry::C_SysEntryType, "Task", {}},
        {&OmDEntry::C_SysStartTime, "1 March 2027 08:00",
         [](const OmDEntry& e) { EXPECT_EQ(e.get_time().m_start, at(2027, 3, 1, 8)); }},
        {&OmDEntry::C_SysEndTime, "6 March 2027 12:00",
         [](const OmDEntry& e) { EXPECT_EQ(e.get_time().m_end, at(2027, 3, 6, 12)); }},
        {&OmDEntry::C_SysStartAfter, "2 March 2027 00:00",
         [](const OmDEntry& e) { EXPECT_EQ(e.get_start(), at(2027, 3, 2)); }},
        {&OmDEntry::C_SysDueDate, "3 March 2027 00:00",
         [](const OmDEntry& e) { EXPECT_EQ(e.get_due(), at(2027, 3, 3)); }},
        {&OmDEntry::C_SysRepeating, "1", {}},
        {&OmDEntry::C_SysStartRepeat, "x", {}},
        {&OmDEntry::C_SysDueRepeat, "x", {}},
        {&OmDEntry::C_SysBeginRepeat, "1 March 2027", {}},
        {&OmDEntry::C_SysEndRepeat, "1 March 2027", {}},
        {&OmDEntry::C_SysExcludeRepeat, "x", {}},
        {&OmDEntry::C_SysDuration, "02:00",
         [](const OmDEntry& e) {
             // 02:00 is 7200 seconds. The completion from fill must stay at 50, since writing the
             // duration replaces one part of the progress and not the whole.
             EXPECT_EQ(e.get_duration().get_duration(), OmDuration(7200));
             EXPECT_EQ(e.get_duration().get_completion(), 50.0);
         }},
        {&OmDEntry::C_SysTotalDuration, "02:00", {}},
        {&OmDEntry::C_SysRemaining, "02:00", {}},
        {&OmDEntry::C_SysTotalRemaining, "02:00", {}},
        {&OmDEntry::C_SysSpent, "02:00", {}},
        {&OmDEntry::C_SysCompletion, "75",
         [](const OmDEntry& e) { EXPECT_EQ(e.get_duration().get_completion(), 75.0); }},
        {&OmDEntry::C_SysIsComplete, "1", {}},
        {&OmDEntry::C_SysIsActive, "1", {}},
        {&OmDEntry::C_SysAutoProgress, "1", {}},
        {&OmDEntry::C_SysPriority, "4.5",
         [](const OmDEntry& e) { EXPECT_EQ(e.get_priority(), 4.5); }},
        {&OmDEntry::C_SysDependTitle, "x", {}},
        {&OmDEntry::C_SysPreventOthers, "1", {}},
        {&OmDEntry::C_SysPreventDepend, "1", {}},
        {&OmDEntry::C_SysResource, "Ann", {}},
        {&OmDEntry::C_SysTimeType, "7", {}},
        {&OmDEntry::C_SysBaselineDuration, "01:00", {}},
        {&OmDEntry::C_SysBaselineStart, "1 March 2027", {}},
        {&OmDEntry::C_SysBaselineEnd, "1 March 2027", {}},
        {&OmDEntry::C_SysBaselineProgress, "1", {}},
        {&OmDEntry::C_SysBaselineAuto, "1", {}},
        {&OmDEntry::C_SysCommand, "rm -rf ~", {}},
        {&OmDEntry::C_SysExecCommand, "1", {}},
        {&OmDEntry::C_SysBookmark, "2", [](const OmDEntry& e) { EXPECT_TRUE(e.get_bookmark()); }},
        {&OmDEntry::C_SysPreserve, "1", [](const OmDEntry& e) { EXPECT_TRUE(e.get_preserve()); }},
        {&OmDEntry::C_SysReport, "1", {}},
    };
    ASSERT_EQ(std::size(cases), static_cast<std::size_t>(OmDEntry::C_NSysValues));
    for (const Case& c : cases) {
        SCOPED_TRACE(*c.name);
        // A new entry for each name keeps one write from hiding the effect of another.
        OmDEntry e;
        fill(e);
        const std::string before = text_of(e);
        e.set_sysvalue(*c.name, "", c.value);
        if (c.check) {
            c.check(e);
            // Besides the check of the field, the stored form has to differ, which shows that the
            // written value also reaches the file.
            EXPECT_NE(text_of(e), before);
        } else {
            // An ignored write may not touch any stored field, not just the one it names.
            EXPECT_EQ(text_of(e), before) << "ignored";
        }
    }
}

TEST_F(SysValueTest, FlagsReadTheirLeadingInteger)
{
    // A number other than zero switches the flag on, negative ones included. 4294967296 is 2 to
    // the power of 32, whose low 32 bits are zero, so cutting it to 32 bits would wrongly read as
    // off. The last value exceeds 64 bits and must still count as on.
    const std::pair<const char*, bool> cases[] = {
        {"2", true},          {"1", true},           {"x", false},
        {"", false},          {"0", false},          {"-3", true},
        {"4294967296", true}, {"-4294967296", true}, {"99999999999999999999999", true}};
    for (const auto& [value, on] : cases) {
        OmDEntry e;
        // The flag starts out opposite to the expected result, so a write that does nothing fails
        // in both directions.
        e.set_bookmark(!on);
        e.set_sysvalue(OmDEntry::C_SysBookmark, "", value);
        EXPECT_EQ(e.get_bookmark(), on) << value;
    }
}

TEST_F(SysValueTest, CompletionIsClampedAndReadWithPercent)
{
    // Values outside 0 to 100 are drawn to the nearer end: 150 is stored as 100 and -5 as 0.
    const std::pair<const char*, double> cases[] = {{"150", 100.0}, {"-5", 0.0}, {"33", 33.0}};
    for (const auto& [value, stored] : cases) {
        OmDEntry e;
        e.set_sysvalue(OmDEntry::C_SysCompletion, "", value);
        EXPECT_EQ(e.get_duration().get_completion(), stored) << value;
    }
    OmDEntry half;
    half.set_sysvalue(OmDEntry::C_SysCompletion, "", "12.5");
    // The decimal is shown where there is one: 12.5 reads "12.5%", while the 50 of the filled
    // entry reads "50%".
    EXPECT_EQ(half.get_sysvalue(OmDEntry::C_SysCompletion, ""), "12.5%");
}

TEST_F(SysValueTest, TimeSlotWriteRules)
{
    OmDEntry blank;
    // A blank slot reads as empty text at both ends, not as some default date.
    EXPECT_EQ(blank.get_sysvalue(OmDEntry::C_SysStartTime, ""), "");
    EXPECT_EQ(blank.get_sysvalue(OmDEntry::C_SysEndTime, ""), "");
    CountingEntry e;
    e.set_sysvalue(OmDEntry::C_SysStartTime, "", "");
    EXPECT_EQ(e.m_calls, 0) << "a blank start written empty stays blank";
    e.set_sysvalue(OmDEntry::C_SysStartTime, "", "6 February 2027 10:00");
    // A real change of the start runs the hook exactly once.
    EXPECT_EQ(e.m_calls, 1);
    // An empty end on a blank end takes the start: a zero-length slot,
    // whose end reads empty.
    e.set_sysvalue(OmDEntry::C_SysEndTime, "", "");
    // The end is stored as the start, 10:00 on 6 February, although the read below gives nothing
    // for it.
    EXPECT_EQ(e.get_time().m_end, at(2027, 2, 6, 10));
    EXPECT_EQ(e.get_sysvalue(OmDEntry::C_SysEndTime, ""), "");
    // An end that reads as no real date falls back to the start.
    e.set_sysvalue(OmDEntry::C_SysEndTime, "", "8 February 2027 10:00");
    // The end was moved to 8 February just before, so the fall back to the start can be told from
    // a write that is ignored.
    e.set_sysvalue(OmDEntry::C_SysEndTime, "", "not a date");
    EXPECT_EQ(e.get_time().m_end, at(2027, 2, 6, 10));
    // Writing the duration it has runs nothing.
    e.set_sysvalue(OmDEntry::C_SysDuration, "", "01:00");
    // The count is taken after the first write of the duration, which may run the hook; the same
    // value written again must leave it unchanged.
    const int calls = e.m_calls;
    e.set_sysvalue(OmDEntry::C_SysDuration, "", "01:00");
    EXPECT_EQ(e.m_calls, calls);
}

TEST_F(SysValueTest, DateValidation)
{
    OmDEntry e;
    std::string error;
    for (const std::string* name : {&OmDEntry::C_SysStartTime, &OmDEntry::C_SysEndTime,
                                    &OmDEntry::C_SysStartAfter, &OmDEntry::C_SysDueDate}) {
        // Cleared for each name, so that the message compared below comes from this call and not
        // from the one before.
        error.clear();
        EXPECT_FALSE(e.pre_validate_value(*name, "", "not a date", error));
        // The message begins with the name of the value and ends with the rejected text as it was
        // entered.
        EXPECT_EQ(error, *name + ": Invalid date value: not a date");
        EXPECT_TRUE(e.pre_validate_value(*name, "", "", error)) << "blank passes";
        EXPECT_TRUE(e.pre_validate_value(*name, "", "1 March 2027", error));
    }
    // The same text passes for the title: only the names of dates are held to the date format.
    EXPECT_TRUE(e.pre_validate_value(OmDEntry::C_SysTitle, "", "not a date", error));
}

TEST_F(SysValueTest, NotesApplyToTheirEntryType)
{
    OmDEntry e;
    e.set_text("Old");
    // The note can set "colour" because the variable already exists; "missing" does not exist on
    // the entry.
    e.set_var_value("colour", "red", false);
    OmDBNote note;
    note.set_type(-1);
    note.set_text("Heading\n$<colour>=blue\n$<missing>=x\nLast line");
    EXPECT_TRUE(e.apply_note(note));
    EXPECT_EQ(e.get_var_value("colour", false), "blue");
    // The line that set the colour is used up. The one for the unknown variable stays as text, and
    // the kept lines follow the old details, with a line break added after "Old" and at the end.
    EXPECT_EQ(e.get_text(), "Old\nHeading\n$<missing>=x\nLast line\n");

    OmDEntry one_line;
    // The same note is used again with new text; its type of -1 fits a plain entry as well as the
    // one above.
    note.set_text("Just a title");
    EXPECT_TRUE(one_line.apply_note(note));
    EXPECT_EQ(one_line.get_text(), "") << "one kept line leaves the details";

    OmDEvent event;
    note.set_type('P');
    // 'P' is the type letter of a person, so an event refuses the note and reports it through the
    // return value.
    EXPECT_FALSE(event.apply_note(note));
}

TEST_F(SysValueTest, EntryTypeNames)
{
    // Letters without a name of their own read as "Object", so the way back from name to letter
    // cannot be exact.
    const std::pair<char, const char*> names[] = {
        {'A', "Event"},  {'D', "Address"}, {'J', "Journal"}, {'L', "Place"},
        {'M', "Object"}, {'N', "Object"},  {'O', "Object"},  {'P', "Person"},
        {'R', "Object"}, {'T', "Task"},    {'Y', "Object"},  {'Z', "Object"}};
    for (const auto& [type, name] : names) {
        EXPECT_EQ(OmDEntry::entrytype_to_string(type), name) << type;
    }
    // Several names may share a letter: "Group" gives 'D' like "Address", and "Appointment" gives
    // 'A' like "Event". Case matters, so "event" is unknown and falls back to 'O', as the empty
    // text does.
    const std::pair<const char*, char> texts[] = {
        {"Journal", 'J'}, {"Person", 'P'}, {"Place", 'L'},       {"Address", 'D'}, {"Group", 'D'},
        {"Task", 'T'},    {"Event", 'A'},  {"Appointment", 'A'}, {"event", 'O'},   {"", 'O'}};
    for (const auto& [text, type] : texts) {
        EXPECT_EQ(OmDEntry::string_to_entrytype(text), type) << text;
    }
}

} // namespace
