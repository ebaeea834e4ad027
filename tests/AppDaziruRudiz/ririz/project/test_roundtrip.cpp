// Property: any entry the parts can hold, written in the current form and
// read back, is the same entry: its record reads back to the same text,
// every entered value survives, and the copy compares equal.
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvarspec.h"
#include "LibDate/calendar/omdaterepeat.h"

#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

// Draws random entries and checks that writing and reading them loses nothing. The small helpers
// each take values from one generator, and `fill` uses them to set an entry part by part. The
// first two tests write such entries, read them back and compare; the last two build fixed
// projects for cases that random values would not reach.
class RoundTripTest : public PlannerFixture
{
protected:
    // The fixed seed makes a failure repeatable with the same compiler and library, since each
    // test gets a fresh fixture and so starts the same sequence. Any draw added or removed in
    // `fill` changes all values that come after it.
    std::mt19937 rng{20270104};

    // Both ends are included, so an index into an array of n items needs n - 1 as `hi`; `lo` must
    // not exceed `hi`.
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    bool coin() { return pick(0, 1) == 1; }
    OmDate date()
    {
        // About one date in six is blank, so unset dates are written and read back too.
        if (pick(0, 5) == 0) {
            return OmDate::C_Blank;
        }
        // Days stop at 28 so that the date exists in every month, February included.
        return pdate(pick(2020, 2035), pick(1, 12), pick(1, 28), pick(0, 23), pick(0, 59));
    }
    OmDateSlot slot()
    {
        const OmDate start = pdate(pick(2020, 2035), pick(1, 12), pick(1, 28), pick(0, 20));
        // The end lies 60 seconds to three days after the start, so a slot is never blank or
        // empty.
        return OmDateSlot(start, start + OmDuration(pick(60, 3 * 86400)));
    }
    // Text with the characters a record must escape: line breaks, the
    // field mark, braces, backslashes and non-ASCII letters.
    std::string text()
    {
        static const char* const pieces[] = {"a", "Plan", " ", "\n", "!",  "{", "}", "\\",
                                             ";", ",",    "@", "é",  "\t", "=", "%", "0"};
        std::string s;
        // A count of zero gives an empty text, which is a case of its own for the writer. The
        // pieces are appended whole, so the non-ASCII letter is never cut in the middle of its
        // bytes.
        for (int n = pick(0, 12); n > 0; --n) {
            s += pieces[pick(0, 15)];
        }
        return s;
    }

    void fill(RirizEntry& e)
    {
        static const char types[] = {'O', 'T', 'A', 'J', 'P', 'L', 'D'};
        // The type is set first because the choice of an appointment date further down reads it
        // back.
        e.set_entrytype(types[pick(0, 6)]);
        e.set_summary(text());
        e.set_text(text());
        if (coin()) {
            OmDateRepeat& rule = e.edit_repeat();
            rule.set_type(OmDateRepeat::Repeat_Days);
            rule.set_interval(pick(1, 14));
            if (coin()) {
                // The end may itself be blank, so a rule with its end set to blank is covered
                // besides one whose end was never set.
                rule.set_range_end(date(), false);
            }
        }
        e.edit_props().set_report(coin());
        e.edit_props().set_resource_orig(pick(-3, 40));
        e.edit_props().set_timetype_orig(pick(-5, 40));
        e.edit_due().set_startafter_orig(date());
        e.edit_due().set_due_orig(date());
        e.edit_due().set_duration_orig(OmDuration(pick(0, 200) * 900));
        // Quarter steps from 0 to 100, for example 333 / 4.0 = 83.25, which a double holds
        // exactly; any difference after reading comes from the round trip, not from the input.
        e.edit_due().set_completion_orig(pick(0, 400) / 4.0);
        e.edit_due().set_autoprogress(pick(0, 2));
        e.edit_baseline().set_duration(OmDuration(pick(0, 100) * 1800));
        if (coin()) {
            e.edit_baseline().set_startend(slot());
        }
        e.edit_baseline().set_progressive(coin());
        e.edit_baseline().set_autobaseline(pick(0, 4));
        // Dividing by 64 keeps the fraction exact in binary: 100 gives 1.5625, and the largest
        // draw gives 1562.5.
        e.edit_priority().set_priority(pick(0, 100000) / 64.0);
        // Slots are drawn independently, so sessions can overlap, touch or come out of time order.
        for (int n = pick(0, 20); n > 0; --n) {
            e.edit_spent().edit_session().add(slot(), pick(-1, 9));
        }
        if (coin()) {
            e.edit_spent().set_closed(date());
        }
        // An appointment always gets a date, other types about half the time. For 'A' the coin is
        // not tossed at all, so the number of draws depends on the type.
        if (e.get_entrytype() == 'A' || coin()) {
            e.edit_etime().set_orig_date(slot());
        }
        for (int n = pick(0, 5); n > 0; --n) {
            e.edit_plan().edit_planned().add(slot(), pick(-1, 9));
        }
        for (int n = pick(0, 3); n > 0; --n) {
            // The ids are plain numbers that need not belong to an entry, and the same one may be
            // drawn twice.
            e.edit_depend().add_depend(pick(1, 500));
        }
        for (int n = pick(0, 2); n > 0; --n) {
            const std::string title = text();
            // Empty titles and titles with a semicolon are left out, so the test says nothing
            // about how those are stored.
            if (!title.empty() && title.find(';') == std::string::npos) {
                e.edit_depend().add_title(title);
            }
        }
        e.edit_depend().set_preventothers(coin());
        e.edit_depend().set_preventdepend(coin());
        if (coin()) {
            // The free text comes last, so the command can also end in semicolons, line breaks or
            // braces.
            e.edit_command().set_command("Docs,https://example.org/" + std::to_string(pick(0, 99)) +
                                         ";@AUTOEND;reminder:" + text());
            e.edit_command().set_exec_command(coin() ? "0;" : "");
        }
    }
};

TEST_F(RoundTripTest, AnyEntryReadsBackAsItWasWritten)
{
    for (int i = 0; i < 400; ++i) {
        SCOPED_TRACE(i);
        RirizEntry entry;
        fill(entry);
        const std::string first = text_of(entry, 15);
        auto back = read_as<RirizEntry>(first, 15);
        ASSERT_NE(back, nullptr) << first;
        // Equal texts cover parts that are not compared by name below. They cannot show a value
        // that the writer leaves out both times, which is why the entered values are compared one
        // by one as well.
        ASSERT_EQ(text_of(*back, 15), first);
        EXPECT_EQ(back->get_entrytype(), entry.get_entrytype());
        EXPECT_EQ(back->get_summary(), entry.get_summary());
        EXPECT_EQ(back->get_text(), entry.get_text());
        EXPECT_EQ(back->get_repeat().get_type(), entry.get_repeat().get_type());
        EXPECT_EQ(back->get_repeat().get_range_end(), entry.get_repeat().get_range_end());
        EXPECT_EQ(back->get_props().get_report(), entry.get_props().get_report());
        EXPECT_EQ(back->get_props().get_resource_orig(), entry.get_props().get_resource_orig());
        EXPECT_EQ(back->get_props().get_timetype_orig(), entry.get_props().get_timetype_orig());
        EXPECT_EQ(back->get_due().get_startafter_orig(), entry.get_due().get_startafter_orig());
        EXPECT_EQ(back->get_due().get_due_orig(), entry.get_due().get_due_orig());
        EXPECT_EQ(back->get_due().get_duration_orig(), entry.get_due().get_duration_orig());
        // The progress stores work done and left; the share is worked out
        // from them again, to the last digits.
        EXPECT_NEAR(back->get_due().get_completion_orig(), entry.get_due().get_completion_orig(),
                    1e-9);
        EXPECT_EQ(back->get_due().get_autoprogress(), entry.get_due().get_autoprogress());
        EXPECT_TRUE(back->get_baseline() == entry.get_baseline());
        EXPECT_DOUBLE_EQ(back->get_priority().get_priority(), entry.get_priority().get_priority());
        EXPECT_TRUE(back->get_spent() == entry.get_spent());
        EXPECT_EQ(back->get_etime().get_orig_date(), entry.get_etime().get_orig_date());
        EXPECT_TRUE(back->get_plan().get_planned() == entry.get_plan().get_planned());
        EXPECT_TRUE(back->get_depend() == entry.get_depend());
        EXPECT_EQ(back->get_command().get_command(), entry.get_command().get_command());
        EXPECT_EQ(back->get_command().get_exec_command(), entry.get_command().get_exec_command());
        // Copying is checked on the entry that was read, so the copy constructor and the
        // comparison also work on parts filled by the reader.
        RirizEntry copy(*back);
        EXPECT_TRUE(copy == *back);
    }
}

TEST_F(RoundTripTest, TreesOfEntriesReadBackWhole)
{
    // A project written and read again holds the same tree.
    auto project = open_project();
    RirizEntry* root = add_entry(*project, nullptr, 'O', "Root");
    std::vector<RirizEntry*> level{root};
    // Four levels with one to three children per parent give between 4 and 120 entries below the
    // root.
    for (int depth = 0; depth < 4; ++depth) {
        std::vector<RirizEntry*> next;
        for (RirizEntry* parent : level) {
            for (int n = pick(1, 3); n > 0; --n) {
                RirizEntry* child = add_entry(*project, parent, 'T', "Child");
                // This replaces the type and title given just above, so entries of this tree
                // cannot be found by "Child" or counted as tasks.
                fill(*child);
                next.push_back(child);
            }
        }
        level = next;
    }
    std::ostringstream first;
    ASSERT_EQ(project->write(first, 0, true, "", -1), OmErrC_ok) << last_raised().text;
    auto copy = std::make_unique<Zizev>();
    std::istringstream in(first.str());
    ASSERT_EQ(copy->read(in, false, false), OmErrC_ok) << last_raised().text;
    std::ostringstream second;
    ASSERT_EQ(copy->write(second, 0, true, "", -1), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(second.str(), first.str());
    // Looking the root up by its old id also checks that ids survive. The child counts catch a
    // branch missing from both texts, and child 0 exists because every parent got at least one.
    const RirizEntry* again = copy->get_entry_id(root->get_id());
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->get_nchildren(), root->get_nchildren());
    EXPECT_EQ(again->get_child_no(0)->get_nchildren(), root->get_child_no(0)->get_nchildren());
}

TEST_F(RoundTripTest, AZeroProgressThatAddedUpPartsWritesAsNone)
{
    // The text does not hold how many parts a progress added up: a zero
    // progress worked out from parts must write as a blank one does, so
    // that what is written, read and written again is the same text.
    auto project = open_project();
    add_entry(*project, nullptr, 'O', "Blank");
    RirizEntry* summed = add_entry(*project, nullptr, 'O', "Summed");
    OmProgress zero;
    zero.add_component(OmProgress::C_Zero);
    // Guards the premise: if adding a zero part left the count at 0, this progress would be no
    // different from a blank one and the test would prove nothing.
    ASSERT_NE(zero.get_add_count(), 0);
    summed->progress_pair().orig = zero;
    auto written = [](Zizev& p) {
        std::ostringstream text;
        // A lambda that returns a value cannot use the ASSERT macros, which return without one, so
        // a failed write is reported and the test goes on.
        EXPECT_EQ(p.write(text, 0, false, "", -1), OmErrC_ok) << last_raised().text;
        return text.str();
    };
    const std::string first = written(*project);
    auto copy = std::make_unique<Zizev>();
    std::istringstream in(first);
    ASSERT_EQ(copy->read(in, false, true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(written(*copy), first);
    // Two equal texts could both hold the mark, so its absence is checked separately.
    EXPECT_EQ(first.find("!D+d!"), std::string::npos);
}

TEST_F(RoundTripTest, ACommandIsWrittenWhileItsSpecLetsItBeStored)
{
    // A command the entry's spec derives is not stored. Whether it is, is
    // asked once per written entry and may be remembered between entries:
    // each edit of the spec between two writes must show in the next.
    auto project = open_project();
    auto* spec = new OmObjectSpec;
    spec->set_name("Work");
    // The test goes on editing through `spec` after handing it over, so it relies on the project
    // keeping this very object. The entries take its id only after this call.
    ASSERT_EQ(project->add_objectspec(spec), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(spec->add_varspec(new OmVarSpec(OmDEntry::C_SysCommand, "", false, false, true, false,
                                              false, 0, "")),
              OmErrC_ok);
    // Six entries share one spec, so an answer remembered from one entry is put to use for the
    // next within a single write.
    for (int i = 0; i < 6; ++i) {
        RirizEntry* e = add_entry(*project, nullptr, 'T', "Task " + std::to_string(i));
        e->set_specid(spec->get_id());
        e->edit_command().set_command("Docs,https://example.org/" + std::to_string(i));
    }
    auto written = [&project]() {
        std::ostringstream text;
        EXPECT_EQ(project->write(text, 0, false, "", -1), OmErrC_ok) << last_raised().text;
        return text.str();
    };
    auto commands = [](const std::string& text) {
        int n = 0;
        // Each search starts one character past the last hit. The commands set above do not
        // contain the mark, so every hit is one stored command.
        for (std::size_t at = text.find("!cd!"); at != std::string::npos;
             at = text.find("!cd!", at + 1)) {
            ++n;
        }
        return n;
    };
    // The order covers a change in both directions and the same value set twice; the expected
    // counts are 6, 0, 0, 6, 0 and 6.
    for (const bool derived : {false, true, true, false, true, false}) {
        // The spec's own, asked for again: an edit may replace it.
        OmVarSpec* command = spec->get_varspec_by_name(OmDEntry::C_SysCommand);
        ASSERT_NE(command, nullptr);
        command->set_isderived(derived);
        const std::string text = written();
        EXPECT_EQ(commands(text), derived ? 0 : 6) << derived;
        // A second write with no edit in between must give the same text, whether the answer is
        // remembered or worked out again.
        EXPECT_EQ(written(), text);
    }
}

} // namespace
