// The stored record of a project entry: the exact form of a new entry, the
// order and byte-exact round trip of every part's fields, the legacy files
// of versions 9, 10 and 14 read and written in the current form, copies and
// comparison, and the class registration.
#include "AppDaziruRudiz/ririz/entry/entrystatedigest.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/project/journalcheck.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/omsrlrepeatrule.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"
#include "common/omtestutil.h"

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace
{

// Builds entries and journal checks, writes them with text_of, reads the text back with read_as
// and compares the two texts byte for byte. Most entry tests start from fill, whose values the
// round trip expectations repeat, so the two change together. The repeat rule tests instead alter
// a written text with replaced and read it through OmObject::object_from_string, for every class
// that rule_owners lists. No entry is shared between tests. Where a read or copy is refused, the
// message is taken from last_raised or omsysinfo_get right after the failing call, before another
// call can raise its own.
class RecordTest : public PlannerFixture
{
protected:
    // A file that cannot be opened gives an empty string and no failure, so a caller must check
    // for that itself. Binary mode keeps the line ends exactly as stored.
    static std::string fixture(const std::string& name)
    {
        std::ifstream in(omtest::data_path("planner").toStdString() + "/" + name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Every part away from its defaults.
    static void fill(RirizEntry& e)
    {
        // Setting the type can set other fields too (an appointment gets a time type), so it comes
        // before the explicit values below.
        e.set_entrytype('T');
        e.set_summary("Write the report");
        e.set_text("Line one\nLine two");
        e.edit_repeat().set_type(OmDateRepeat::Repeat_Weeks);
        e.edit_props().set_report(true);
        e.edit_props().set_resource_orig(4);
        e.edit_props().set_timetype_orig(7);
        e.edit_due().set_startafter_orig(pdate(2027, 5, 3, 9));
        e.edit_due().set_due_orig(pdate(2027, 5, 10, 17));
        e.edit_due().set_duration_orig(hours(8));
        e.edit_due().set_completion_orig(25.0);
        // Written as "!ap!1", and E_FollowHours below as "!ab!3": the numbers of these enums are
        // part of the stored form, and renumbering them would change what existing files mean.
        e.edit_due().set_autoprogress(EntryDue::E_TimeSpent);
        e.edit_baseline().set_duration(hours(10));
        e.edit_baseline().set_startend(OmDateSlot(pdate(2027, 5, 3), pdate(2027, 5, 8)));
        e.edit_baseline().set_progressive(true);
        e.edit_baseline().set_autobaseline(EntryBaseline::E_FollowHours);
        e.edit_priority().set_priority(42.5);
        // From 9 to 11 o'clock, which is the session duration of two hours that the round trip
        // test expects.
        e.edit_spent().edit_session().add(OmDateSlot(pdate(2027, 5, 3, 9), pdate(2027, 5, 3, 11)),
                                          4);
        e.edit_spent().set_closed(pdate(2027, 5, 1));
        e.edit_etime().set_orig_date(OmDateSlot(pdate(2027, 5, 4, 9), pdate(2027, 5, 4, 10)));
        e.edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 5, 5, 9), pdate(2027, 5, 5, 12)),
                                         4);
        e.edit_depend().add_depend(5);
        e.edit_depend().add_title("Design [PARTIAL]");
        e.edit_depend().set_preventothers(true);
        e.edit_depend().set_preventdepend(true);
        // Three parts split by semicolons, of which two count as commands after reading; a change
        // here has to be matched by the count in the round trip test.
        e.edit_command().set_command("Docs,https://example.org/docs;@AUTOEND;reminder:Tell Ann");
        e.edit_command().set_exec_command("0;");
    }
};

TEST_F(RecordTest, NewEntryWritesItsTypeAlone)
{
    RirizEntry entry;
    // Apart from the type, a field still at its default is left out, so this text grows as soon as
    // a new field is written without such a check.
    EXPECT_EQ(text_of(entry, 15), "{RirizEntry\n!et!O\n}\n");
    // The rule stays blank for every type, so no "Re" is written; an
    // appointment's time type becomes blocking as entered.
    for (char type : {'T', 'A', 'J', 'P', 'L', 'D'}) {
        SCOPED_TRACE(type);
        RirizEntry typed;
        typed.set_entrytype(type);
        const std::string text = text_of(typed, 15);
        // With a start position of 0, rfind can match only at the very beginning, so this is a
        // prefix test: the type must be the first field of the record.
        EXPECT_EQ(text.rfind(std::string("{RirizEntry\n!et!") + type + "\n", 0), 0u) << text;
        EXPECT_EQ(text.find("!Re!"), std::string::npos) << text;
        // The comparison works both ways: the line must be there for 'A' and must be missing for
        // the other five types.
        EXPECT_EQ(text.find("!D+Y!-4\n") != std::string::npos, type == 'A') << text;
    }
}

TEST_F(RecordTest, EveryPartRoundTripsByteExactInItsOrder)
{
    RirizEntry entry;
    fill(entry);
    const std::string first = text_of(entry, 15);
    // The parts' fields in the order the entry stores them, the base last.
    const char* const order[] = {"!et!T\n",
                                 "!Re!",
                                 "!rz!1\n",
                                 "!ap!1\n",
                                 "!bd!",
                                 "!st!",
                                 "!pg!1\n",
                                 "!ab!3\n",
                                 "@se\n",
                                 "!cl!",
                                 "@pl\n",
                                 "!dp!5\n",
                                 "!dt!Design [PARTIAL]\n",
                                 "!dpo!1\n",
                                 "!dpd!1\n",
                                 "!cd!Docs,",
                                 "!ex!0;\n",
                                 "!D+s!Write the report\n"};
    // Each search starts where the previous field was found, so a field written too early counts
    // as missing. The type, for example, is found at 12, just behind "{RirizEntry" and its line
    // break, and "!Re!" is then looked for from 12 onwards.
    std::size_t at = 0;
    for (const char* field : order) {
        const std::size_t found = first.find(field, at);
        ASSERT_NE(found, std::string::npos) << field << " after " << at << " in\n" << first;
        at = found;
    }
    // Fields older files kept in the parts are not written any more.
    for (const char* old : {"!sa!", "!du!", "!dr!", "!re!", "!tt!", "!Jd!", "!pr!", "!rp!"}) {
        // The search minds upper and lower case, so the old "!re!" is not mistaken for the "!Re!"
        // that is still written.
        EXPECT_EQ(first.find(old), std::string::npos) << old;
    }
    auto back = read_as<RirizEntry>(first, 15);
    ASSERT_NE(back, nullptr);
    // Equal texts prove that reading loses nothing that was written, but a field missing from both
    // texts would not show. The getters below cover that for a value from several of the parts.
    EXPECT_EQ(text_of(*back, 15), first);
    EXPECT_TRUE(back->get_repeat().is_repeating());
    EXPECT_EQ(back->get_plan().get_planned().size(), 1);
    EXPECT_EQ(back->get_spent().get_session().duration(), hours(2));
    EXPECT_EQ(back->get_command().get_commands().size(), 2u) << "rebuilt after reading";
    EXPECT_EQ(back->get_due().get_due_orig(), pdate(2027, 5, 10, 17));
    EXPECT_EQ(back->get_props().get_resource_orig(), 4);
}

TEST_F(RecordTest, LegacyVersionsReadIntoTheCurrentForm)
{
    // One fixture file, the version it is to be read as, and the type, title and id its entry must
    // have afterwards.
    struct Case {
        const char* file;
        int version;
        char type;
        const char* title;
        int id;
    };
    const Case cases[] = {
        {"entry_v9.txt", 9, 'T', "Write the report", 12},
        {"entry_v10.txt", 10, 'A', "Review meeting", 13},
        {"entry_v14.txt", 14, 'T', "Weekly status", 14},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string old = fixture(c.file);
        // Guards the later reads of the same three files as well, which do not check for an empty
        // text again.
        ASSERT_FALSE(old.empty());
        auto entry = read_as<RirizEntry>(old, c.version);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->get_entrytype(), c.type);
        EXPECT_EQ(entry->get_summary(), c.title);
        EXPECT_EQ(entry->get_id(), c.id);
        EXPECT_EQ(entry->get_container_tag(), "e");
        // Read with the file's own version but written as 15, so this is the step that converts
        // the record.
        const std::string current = text_of(*entry, 15);
        // Written now, nothing of the old fields is left.
        for (const char* gone : {"!t!", "!e!", "!c!", "!m!", "!sr!", "!sa!", "!du!", "!dr!", "!re!",
                                 "!tt!", "!pr!", "!Jd!", "!rp!", "!rs!", "!rd!", "!rr!"}) {
            EXPECT_EQ(current.find(gone), std::string::npos) << gone << " in\n" << current;
        }
        // The converted text must be stable: reading it as version 15 and writing it again may not
        // change it a second time.
        auto again = read_as<RirizEntry>(current, 15);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(text_of(*again, 15), current) << "the current form reads back exactly";
    }

    // The fixture's dates are stored in GMT.
    const auto gmt = [](int y, int mo, int d, int h = 0) {
        // OmDate counts months and days from zero, so gmt(2027, 5, 10, 17) passes month 4 and day
        // 9 for 10 May at 17:00. Without C_GMT the expected dates would depend on the time zone of
        // the machine.
        return OmDate(y, mo - 1, d - 1, h, 0, 0, 0, OmDate::C_GMT);
    };
    auto v9 = read_as<RirizEntry>(fixture("entry_v9.txt"), 9);
    ASSERT_NE(v9, nullptr);
    EXPECT_EQ(v9->get_text(), "First draft\nthen review");
    EXPECT_TRUE(v9->get_bookmark());
    EXPECT_TRUE(v9->get_preserve());
    EXPECT_EQ(v9->get_props().get_resource_orig(), 3);
    EXPECT_EQ(v9->get_props().get_timetype_orig(), 5);
    EXPECT_EQ(v9->get_due().get_startafter_orig(), gmt(2027, 5, 5, 9));
    EXPECT_EQ(v9->get_due().get_due_calc(), gmt(2027, 5, 10, 17)) << "calculated as read";
    EXPECT_EQ(v9->get_due().get_duration_orig(), hours(8));
    EXPECT_DOUBLE_EQ(v9->get_due().get_completion_orig(), 25.0);
    EXPECT_DOUBLE_EQ(v9->get_priority().get_priority(), 7.5);
    EXPECT_EQ(v9->get_etime().get_orig_date(),
              OmDateSlot(gmt(2027, 5, 3, 10), gmt(2027, 5, 3, 12)));
    // A task's "rd" is the rule's due side (its main expression).
    EXPECT_EQ(v9->get_repeat().get_exp(), "+1 Week 5PM");
    EXPECT_EQ(v9->get_repeat().get_offset_exp(), "-2 Days");
    EXPECT_EQ(v9->get_repeat().get_range_start(), gmt(2027, 1, 1));
    EXPECT_EQ(v9->get_depend().get_depend_ids(), std::vector<int>{4});
    const std::string v9now = text_of(*v9, 15);
    // In the file the line break of the text is a backslash followed by the letter n, which keeps
    // the field on one line; the doubled backslash here is C++ notation for that single one.
    for (const char* kept : {"!D+t!First draft\\nthen review\n", "!D+bm!1\n", "!D+ps!1\n",
                             "!D+P!3\n", "!D+Y!5\n", "!D+p!7.5\n", "!Re!", "!d+C!e\n"}) {
        EXPECT_NE(v9now.find(kept), std::string::npos) << kept << " in\n" << v9now;
    }

    auto v10 = read_as<RirizEntry>(fixture("entry_v10.txt"), 10);
    ASSERT_NE(v10, nullptr);
    EXPECT_EQ(v10->get_props().get_timetype_orig(), TimeType::C_BlockingTimeTypeId);
    EXPECT_TRUE(v10->get_props().get_report());
    EXPECT_EQ(v10->get_due().get_duration_orig(), hours(2));
    EXPECT_DOUBLE_EQ(v10->get_priority().get_priority(), 12.0);
    EXPECT_FALSE(v10->get_repeat().is_repeating());

    auto v14 = read_as<RirizEntry>(fixture("entry_v14.txt"), 14);
    ASSERT_NE(v14, nullptr);
    EXPECT_TRUE(v14->get_repeat().is_repeating());
    // The empty second argument is what comes back when the value is missing, so a lost expression
    // fails the comparison. These are the same two expressions that the version 9 entry holds in
    // its rule.
    EXPECT_EQ(v14->get_sysvalue(OmDEntry::C_SysDueRepeat, ""), "+1 Week 5PM");
    EXPECT_EQ(v14->get_sysvalue(OmDEntry::C_SysStartRepeat, ""), "-2 Days");
    EXPECT_EQ(v14->get_due().get_autoprogress(), EntryDue::E_TimeRange);
    EXPECT_EQ(v14->get_baseline().get_orig_duration(), hours(10));
    // Has to stop the test when it fails, because the next line takes element 0 without a further
    // check.
    ASSERT_EQ(v14->get_command().get_commands().size(), 1u);
    EXPECT_EQ(v14->get_command().get_commands()[0].get_command(), "https://example.org/docs");
}

TEST_F(RecordTest, OlderVersionsRoundTripInTheirOwnForm)
{
    RirizEntry entry;
    fill(entry);
    // The entry is written afresh for each version, never from the text of the version before, so
    // what one old form cannot hold does not affect the next.
    for (int version : {9, 10, 11, 14}) {
        SCOPED_TRACE(version);
        const std::string text = text_of(entry, version);
        auto back = read_as<RirizEntry>(text, version);
        ASSERT_NE(back, nullptr);
        // A value dropped by both writes would go unnoticed here, hence the direct checks of the
        // due date and the entry's own date below.
        EXPECT_EQ(text_of(*back, version), text);
        EXPECT_EQ(back->get_due().get_due_orig(), pdate(2027, 5, 10, 17));
        EXPECT_EQ(back->get_etime().get_orig_date(), entry.get_etime().get_orig_date());
    }
}

TEST_F(RecordTest, CopiesCarryEveryPartAndCompare)
{
    RirizEntry entry;
    fill(entry);
    RirizEntry copy(entry);
    EXPECT_TRUE(copy == entry);
    EXPECT_EQ(text_of(copy, 15), text_of(entry, 15));
    EXPECT_EQ(copy.get_plan().get_planned().size(), 1) << "a copy keeps the fixed plans";
    // Nothing but the plan is touched, so the inequality that follows can come only from comparing
    // plans.
    copy.reset_plan();
    EXPECT_FALSE(copy == entry) << "equality compares the plans";
    // The assignment brings the plan back, so that the added title is the one difference left for
    // the next comparison.
    copy = entry;
    copy.edit_depend().add_title("Other");
    EXPECT_FALSE(copy == entry);

    OmObject* made = nullptr;
    EXPECT_EQ(RirizEntry::create_omobject(made, &entry), OmErrC_ok);
    // Takes over the created object, which is why made can be set to null below without losing it.
    std::unique_ptr<OmObject> owned(made);
    EXPECT_TRUE(*dynamic_cast<RirizEntry*>(made) == entry);
    TimeType other;
    made = nullptr;
    // The source is of another class, so the call must fail, leave made null and name the class it
    // expected.
    EXPECT_NE(RirizEntry::create_omobject(made, &other), OmErrC_ok);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(last_raised().text, "Dynamic cast to RirizEntry failed.");
}

TEST_F(RecordTest, NewEntriesHoldWhatTheDefaultsAndABlankRuleLeave)
{
    // New entries and their copies are made without the defaults pass: each
    // must hold what set_defaults and the rule's reset leave, whatever the
    // entry held before.
    // Without the mark of a rule still as made, which only spares a reader
    // the comparison with the blank rule.
    const auto state = [](const RirizEntry& e) {
        // The digest is compared as text. The word starting with "ruleAsMade=" is cut out up to
        // the next space, or up to the end of the text if no space follows.
        std::ostringstream s;
        EntryStateDigest::write(s, e, EntryStateDigest::E_WithoutStamps);
        std::string text = s.str();
        const std::size_t at = text.find("ruleAsMade=");
        return at == std::string::npos ? text : text.erase(at, text.find(' ', at) - at);
    };
    // The order matters: the rule's reset is given the entry and depends on its kind, so the
    // defaults must be back in place first. Otherwise a filled entry would get the blank rule of a
    // task.
    const auto to_defaults = [](RirizEntry& e) {
        e.set_defaults(true);
        OmSrlRepeatRule::reset(e.edit_repeat(), e);
    };
    // Starting from a filled entry makes the expected state strict: a value that the defaults pass
    // forgot to clear would differ from the state of a new entry.
    RirizEntry filled;
    fill(filled);
    to_defaults(filled);
    const std::string expected = state(filled);
    struct Case {
        const char* what;
        // Called inside the loop, so each entry is made just before it is checked.
        std::function<std::unique_ptr<RirizEntry>()> make;
    };
    const Case cases[] = {
        {"new", [] { return std::make_unique<RirizEntry>(); }},
        {"copy of a new one",
         [] {
             const RirizEntry fresh;
             return std::make_unique<RirizEntry>(fresh);
         }},
        {"made by the class registry",
         [] {
             OmObject* made = nullptr;
             EXPECT_EQ(RirizEntry::create_omobject(made, nullptr), OmErrC_ok);
             return std::unique_ptr<RirizEntry>(dynamic_cast<RirizEntry*>(made));
         }},
    };
    for (const Case& c : cases) {
        std::unique_ptr<RirizEntry> e = c.make();
        ASSERT_NE(e, nullptr) << c.what;
        EXPECT_EQ(state(*e), expected) << c.what;
        EXPECT_EQ(e->get_capability(), 0) << c.what;
        // Compares the rule directly as well, besides what the digest says about it.
        EXPECT_TRUE(e->get_repeat().same_state(filled.get_repeat())) << c.what;
        // Running the defaults over an entry that already holds them must change nothing.
        to_defaults(*e);
        EXPECT_EQ(state(*e), expected) << c.what << ", after the defaults pass";
    }
    // A copy of a filled entry is that entry, whatever its rule was made as.
    RirizEntry source;
    fill(source);
    // Copying must take over the filled state and not fall back to the defaults, unlike the copy
    // of a new entry above, where the two could not be told apart.
    const RirizEntry copy(source);
    EXPECT_EQ(state(copy), state(source));
}

TEST_F(RecordTest, ARuleThatDoesNotRepeatIsReadAsTheEntrysKindSetsItUp)
{
    // Read into a new entry, a record without a rule gives the blank rule of
    // the entry's kind, and one whose rule does not repeat (this program
    // writes none, another file may hold one) that rule set up for the
    // kind: as the reset and the set-up of a read rule give them.
    const std::string ruleText = OmDateRepeat::C_Blank.to_string();
    for (const char type : {'O', 'T', 'A', 'J', 'P'}) {
        for (const bool stored : {false, true}) {
            RirizEntry source;
            source.set_entrytype(type);
            std::string text = text_of(source, 15);
            OmDateRepeat expected;
            if (stored) {
                // Finds the start of the line after the type. In "{RirizEntry\n!et!O\n}\n" the
                // field begins at 12 and its line ends at 17, so the rule goes in at 18, directly
                // behind the type, where a written entry has it too.
                const std::size_t after = text.find('\n', text.find("!et!")) + 1;
                text.insert(after, "!Re!" + ruleText + "\n");
                expected = OmDateRepeat::C_Blank;
                // Reading the text and then setting the rule up for the entry are two separate
                // steps, and the expected rule goes through both, in this order.
                EXPECT_EQ(expected.read_stored(ruleText), OmErrC_ok);
                EXPECT_EQ(expected.initialise(&source), OmErrC_ok);
            } else {
                OmSrlRepeatRule::reset(expected, source);
            }
            const auto back = read_as<RirizEntry>(text, 15);
            ASSERT_NE(back, nullptr) << text;
            EXPECT_TRUE(back->get_repeat().same_state(expected)) << type << " " << stored;
            EXPECT_EQ(back->get_repeat().get_capabilities(),
                      static_cast<unsigned>(source.get_capability()))
                << type << " " << stored;
            // Holds for the inserted rule too: as it does not repeat, it is dropped when the entry
            // is written, and the text is again the one without a rule.
            EXPECT_EQ(text_of(*back, 15), text_of(source, 15));
        }
    }
}

TEST_F(RecordTest, ACancelledEditKeepsTheFixedPlans)
{
    // The working copy of an edit is made with the class's copy; a copy
    // without the plans would restore an entry without them.
    auto project = open_project();
    RirizEntry* task = add_entry(*project, nullptr, 'T', "Plan me");
    // Added before the edit begins, so the plan belongs to the state that the revert has to bring
    // back.
    task->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 12)),
                                         -1);
    ASSERT_EQ(project->edit_object(task->get_id(), false, -1), OmErrC_ok) << last_raised().text;
    // Gives the revert something to undo; without a change, a revert that did nothing would pass
    // as well.
    task->set_summary("Renamed while editing");
    ASSERT_EQ(project->revert_object(task->get_id()), OmErrC_ok) << last_raised().text;
    // Looked up again by its id and not read through task, so the checks see the entry that the
    // project holds after the revert.
    RirizEntry* restored = project->get_entry_id(task->get_id());
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->get_summary(), "Plan me");
    EXPECT_EQ(restored->get_plan().get_planned().size(), 1);
}

TEST_F(RecordTest, JournalChecksKeepTheirFourFields)
{
    JournalCheck check;
    // Unlike an entry, a check writes all its fields even at their defaults: an empty name,
    // enabled, priority 50 and type 0.
    EXPECT_EQ(text_of(check, 15), "{JournalCheck\n!n!\n!e!1\n!p!50\n!t!0\n}\n");
    check.set_name("Daily");
    check.set_enabled(false);
    check.set_priority(62.25);
    check.set_type(3);
    const std::string text = text_of(check, 15);
    auto back = read_as<JournalCheck>(text, 15);
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(*back == check);
    EXPECT_EQ(text_of(*back, 15), text);

    const long before = stamp_of(check);
    check.set_priority(62.25);
    EXPECT_EQ(stamp_of(check), before) << "the same value is no change";
    JournalCheck sixty;
    sixty.set_priority(60.0);
    JournalCheck fifty;
    // The result is true when the first priority is at least as high as the second, so a check
    // compared with itself gives true, and 60 comes before 50.
    EXPECT_TRUE(JournalCheck::compare_priority(fifty, fifty));
    EXPECT_TRUE(JournalCheck::compare_priority(sixty, fifty));
    EXPECT_FALSE(JournalCheck::compare_priority(fifty, sixty));
}

// Any name, flag, priority and type a check can hold reads back the same
// and writes the same text again; a record without a field keeps the value
// the check had; a copy of another class is refused by name.
TEST_F(RecordTest, JournalChecksRoundTripWhateverTheyHold)
{
    // The fixed seed gives the same numbers on every run, so a failing round can be repeated.
    std::mt19937 random(96);
    // Holds the characters that the text form itself uses, such as braces, exclamation mark,
    // backslash and line break. The bytes of the one UTF-8 letter are drawn singly, so a name may
    // contain half a letter.
    const std::string alphabet = "ab !{}\\\n\r\t\"#;,=+-.\xc3\xa9\x01";
    // Values that are easily damaged as text: 1/3 needs 17 significant digits to come back
    // exactly, and others are very large, very small or a negative zero.
    const double priorities[] = {0.0,      -0.0, 50.0,  1.0 / 3.0, -1e300,
                                 2.5e-308, 1e17, 62.25, -7.125,    123456789.123456789};
    for (int round = 0; round < 200; ++round) {
        JournalCheck check;
        std::string name;
        // Gives names of 0 to 11 bytes, the empty name included.
        for (int n = static_cast<int>(random() % 12); n > 0; --n) {
            name += alphabet[random() % alphabet.size()];
        }
        check.set_name(name);
        check.set_enabled(random() % 2 == 0);
        // The 10 is the length of the list above and has to follow it when a value is added or
        // removed.
        check.set_priority(priorities[random() % 10]);
        check.set_type(static_cast<int>(random()) - static_cast<int>(random()));
        const std::string text = text_of(check, 15);
        auto back = read_as<JournalCheck>(text, 15);
        ASSERT_NE(back, nullptr) << text;
        // The text form holds no carriage return (nor NUL): those alone go.
        std::string kept = name;
        kept.erase(std::remove(kept.begin(), kept.end(), '\r'), kept.end());
        EXPECT_EQ(back->get_name(), kept);
        EXPECT_EQ(back->get_enabled(), check.get_enabled());
        // Negative zero equals zero in this comparison, so a sign lost in reading shows only in
        // the comparison of the texts below.
        EXPECT_EQ(back->get_priority(), check.get_priority());
        EXPECT_EQ(back->get_type(), check.get_type());
        EXPECT_EQ(text_of(*back, 15), text);
        // A name that lost a carriage return can no longer equal the original, so full equality is
        // asked only where nothing was dropped.
        if (kept == name) {
            EXPECT_TRUE(*back == check) << text;
        }
    }

    auto partial = read_as<JournalCheck>("{JournalCheck\n!t!4\n}\n", 15);
    ASSERT_NE(partial, nullptr);
    EXPECT_EQ(partial->get_type(), 4);
    EXPECT_EQ(partial->get_name(), "");
    EXPECT_TRUE(partial->get_enabled());
    EXPECT_EQ(partial->get_priority(), 50.0);

    RirizEntry other;
    OmObject* made = nullptr;
    EXPECT_NE(JournalCheck::create_omobject(made, &other), OmErrC_ok);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(last_raised().text, "Dynamic cast to JournalCheck failed.");
    JournalCheck named;
    named.set_name("Daily");
    ASSERT_EQ(JournalCheck::create_omobject(made, &named), OmErrC_ok);
    std::unique_ptr<OmObject> owned(made);
    auto* copy = dynamic_cast<JournalCheck*>(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(*copy == named);
}

// Every stored owner of a repeat rule, made with a weekly rule every two
// weeks on Mondays (so its text holds "N=2" and "D=1").
struct RuleOwner {
    const char* name;
    // Returns a new object that the caller has to own.
    std::function<OmObject*()> make;
    // Returns a reference into the object passed in, valid no longer than that object. An object
    // of another class than make creates would end in std::bad_cast.
    std::function<OmDateRepeat&(OmObject&)> rule;
};

const RuleOwner* rule_owners()
{
    static const RuleOwner owners[] = {
        {"planner entry",
         [] {
             auto* e = new RirizEntry;
             e->set_entrytype('T');
             return e;
         },
         [](OmObject& o) -> OmDateRepeat& { return dynamic_cast<RirizEntry&>(o).edit_repeat(); }},
        {"event", [] { return new OmDEvent; },
         [](OmObject& o) -> OmDateRepeat& { return dynamic_cast<OmDEvent&>(o).edit_repeat(); }},
        {"person", [] { return new OmDPerson; },
         [](OmObject& o) -> OmDateRepeat& {
             return dynamic_cast<OmDPerson&>(o).edit_encouragement();
         }},
        {"prayer schedule", [] { return new OmDPrayerSchedule; },
         [](OmObject& o) -> OmDateRepeat& {
             return dynamic_cast<OmDPrayerSchedule&>(o).edit_repeat();
         }},
        {"finance transaction", [] { return new OmDTransaction; },
         [](OmObject& o) -> OmDateRepeat& {
             return dynamic_cast<OmDTransaction&>(o).edit_repeat();
         }},
    };
    return owners;
}
// Must match the number of rows in owners, since the returned pointer does not carry it: a larger
// value would read past the array, a smaller one would leave an owner untested.
constexpr int C_RuleOwners = 5;

// Changes the first occurrence only. If there is none, the test is marked as failed and the text
// comes back unchanged; EXPECT is used because ASSERT cannot leave a function that returns a
// value.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from << " in\n" << text;
    if (at != std::string::npos) {
        text.replace(at, from.size(), to);
    }
    return text;
}

TEST_F(RecordTest, ARuleValueBeyond32BitsIsDamageOnEveryOwner)
{
    // Cut to 32 bits, 2^31 would read as -2^31 and 2^32+7 as 7: another rule,
    // which the next save would write. Each is refused, named, wherever a
    // rule is stored; the largest values that fit read back as written.
    const struct {
        // Must occur in the text of each owner, or replaced reports a failure.
        const char* from;
        const char* to;
        const char* named; // empty: reads
    } values[] = {
        {"N=2", "N=2147483648", "The repeat interval 2147483648 is out of range"},
        {"N=2", "N=100000000000000000000", "The repeat interval 100000000000000000000 is out"},
        {"N=2", "N=-2147483649", "The repeat interval -2147483649 is out of range"},
        {"N=2", "N=4294967303", "The repeat interval 4294967303 is out of range"},
        {"D=1", "D=4294967297", "The repeat day 4294967297 is out of range"},
        {"D=1", "D=-2147483649", "The repeat day -2147483649 is out of range"},
        {"N=2", "N=2147483647", ""},
        {"N=2", "N=-2147483648", ""},
        {"D=1", "D=2147483647", ""},
    };
    for (int o = 0; o < C_RuleOwners; ++o) {
        const RuleOwner& owner = rule_owners()[o];
        SCOPED_TRACE(owner.name);
        std::unique_ptr<OmObject> made(owner.make());
        // Refers to the rule inside made, so the settings below go straight into the object that
        // is written.
        OmDateRepeat& rule = owner.rule(*made);
        rule.set_type(OmDateRepeat::Repeat_Weeks);
        rule.set_interval(2);
        rule.set_days({1});
        // Written once for each owner; replaced works on its own copy, so every value starts from
        // the undamaged text.
        const std::string written = text_of(*made, 15);
        for (const auto& v : values) {
            SCOPED_TRACE(v.to);
            const std::string text = replaced(written, v.from, v.to);
            OmObject* read = nullptr;
            const int r = OmObject::object_from_string(text, read, 15);
            // Taken over before any assertion can leave the function, so an object that was read
            // is freed on every path.
            std::unique_ptr<OmObject> owned(read);
            if (*v.named == '\0') {
                ASSERT_EQ(r, OmErrC_ok) << last_raised().text;
                ASSERT_NE(read, nullptr);
                EXPECT_EQ(text_of(*read, 15), text) << "read back as written";
                continue;
            }
            EXPECT_TRUE(isomerr(r)) << "read as " << (read ? text_of(*read, 15) : "nothing");
            // Looks for a part of the message, so further text around it does not matter.
            EXPECT_NE(omsysinfo_get().find(v.named), std::string::npos) << omsysinfo_get();
        }
    }
}

TEST_F(RecordTest, EveryRuleFormOfAPlannerEntryRefusesAValueBeyond32Bits)
{
    // The workday code and the first version's day interval are kept in 32
    // bits too; a type beyond them is no type, as any other number but 1 to 8.
    RirizEntry entry;
    entry.set_entrytype('T');
    entry.edit_repeat().set_type(OmDateRepeat::Repeat_Weeks);
    entry.edit_repeat().set_interval(2);
    const std::string written = text_of(entry, 15);
    const std::size_t start = written.find("!Re!");
    ASSERT_NE(start, std::string::npos) << written;
    const std::size_t end = written.find('\n', start);
    // Covers the field name and the rule but not the line break, so replacing it leaves the rest
    // of the record in place.
    const std::string line = written.substr(start, end - start);
    const struct {
        const char* rule;
        const char* named;
    } cases[] = {
        {"T=3@N=1@W=4294967297;", "The repeat workday code 4294967297 is out of range"},
        {"REPEAT_DAYS(2147483648);", "The repeat interval 2147483648 is out of range"},
        {"REPEAT_DAYS(4294967298);", "The repeat interval 4294967298 is out of range"},
        {"T=4294967299@N=2;", ""},
        {"REPEAT_DAYS(2147483647);", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const std::string text = replaced(written, line, std::string("!Re!") + c.rule);
        OmObject* read = nullptr;
        const int r = OmObject::object_from_string(text, read, 15);
        std::unique_ptr<OmObject> owned(read);
        if (*c.named != '\0') {
            EXPECT_TRUE(isomerr(r));
            EXPECT_NE(omsysinfo_get().find(c.named), std::string::npos) << omsysinfo_get();
            continue;
        }
        ASSERT_EQ(r, OmErrC_ok) << last_raised().text;
        auto* back = dynamic_cast<RirizEntry*>(read);
        ASSERT_NE(back, nullptr);
        // Separates the two cases that must read. 4294967299 is 2^32 + 3 and would become 3, a
        // weekly rule, if it were cut to 32 bits; the other case is the largest interval that
        // fits.
        if (std::string(c.rule).rfind("T=", 0) == 0) {
            EXPECT_FALSE(back->get_repeat().is_repeating()) << "no type, not Weeks (3)";
        } else {
            EXPECT_EQ(back->get_repeat().get_interval(), 2147483647);
        }
    }
}

TEST_F(RecordTest, AProjectWithADamagedRuleIsNotOpenedAndStaysAsItWas)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const std::string file = dir.filePath("Rules.omp").toStdString();
    {
        // The inner block ends the first project, unloaded and destroyed, before its file is
        // altered by hand.
        Zizev made;
        ASSERT_EQ(made.create(file, false), OmErrC_ok) << last_raised().text;
        RirizEntry* task = add_entry(made, nullptr, 'T', "Every other week");
        task->edit_repeat().set_type(OmDateRepeat::Repeat_Weeks);
        task->edit_repeat().set_interval(2);
        task->edit_repeat().set_days({1});
        ASSERT_EQ(made.save(true, true, false), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(made.unload(), OmErrC_ok);
    }
    QFile saved(QString::fromStdString(file));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const std::string good = saved.readAll().toStdString();
    saved.close();
    // The signs on both sides tie the match to the whole value, so an interval such as 20 could
    // not be hit by mistake.
    const std::string damaged = replaced(good, "@N=2@", "@N=2147483648@");
    ASSERT_TRUE(saved.open(QIODevice::WriteOnly | QIODevice::Truncate));
    saved.write(damaged.data(), static_cast<qint64>(damaged.size()));
    saved.close();

    Zizev project;
    // Unlike the single records above, which fail with an error, loading the project reports a
    // warning, though the message about the interval is the same.
    const int r = project.load(file, false, "", false, false, false);
    EXPECT_TRUE(isomwarn(r)) << "opened with the rule read as another";
    EXPECT_NE(omsysinfo_get().find("The repeat interval 2147483648 is out of range"),
              std::string::npos)
        << omsysinfo_get();
    // Unloading comes before the file is compared, so a write made while closing would be noticed
    // too.
    project.unload();
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll().toStdString(), damaged) << "the file is never changed";
}

TEST_F(RecordTest, EveryPlannerClassIsRegistered)
{
    for (const char* name : {"RirizEntry", "JournalCheck", "Resource", "TimeType", "Zizev"}) {
        // A negative id would mean that the name is unknown. These are the class names as they
        // stand behind the opening brace of a stored record, for example "{JournalCheck".
        EXPECT_GE(OmObject::get_id_from_name(name), 0) << name;
    }
}

} // namespace
