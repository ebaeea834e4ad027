// Sharing a project between two machines through one share folder: links,
// push, and pull with its replace-or-merge choice and the merge itself.
#include "LibDatabase/db/synctest.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibCore/log/omlog.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omdbscriptengineqt.h"
#include "LibDate/date/omduration.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{

TEST_F(SyncFixture, OtherMachineSeesNewDataOnceAndTakesItIn)
{
    link(m_a);
    link(m_b);
    use(m_a);
    add_item(m_a.db, "from alpha");
    advance(60);
    write(m_a);

    use(m_b);
    // The first question marks the copy as wanted; the next one reads it.
    EXPECT_FALSE(m_b.db.has_ext_data());
    EXPECT_TRUE(m_b.db.has_ext_data());
    // The argument says whether the copy may replace the local content; with unsaved changes it
    // would be false here. State 2 means replaced, 3 merged and 1 that nothing was taken in.
    ASSERT_EQ(m_b.db.pull_all(!m_b.db.needs_save()), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_b.db.sync_state(), 2);
    EXPECT_EQ(count_value(m_b.db, "from alpha"), 1);
    // Content taken over by a replace does not count as a local change, so nothing is left to
    // save.
    EXPECT_FALSE(m_b.db.needs_save());
    EXPECT_FALSE(m_b.db.has_ext_data());
    // The replace took the copy's write stamp and marked the link.
    EXPECT_EQ(m_b.db.get_write_host(), "alpha");
    ASSERT_EQ(m_b.db.get_nexternals(), 1);
    EXPECT_TRUE(m_b.db.get_external_no(0)->get_lastreptime().is_ok());
    // The pull time is kept per host and equals the write time of the copy that was taken, so it
    // can be compared directly with alpha's later writes.
    EXPECT_EQ(m_b.db.get_external_no(0)->get_pulltime("alpha"), m_a.db.get_last_write());
    // Nothing new the second time.
    arrive(m_b);
    ASSERT_EQ(m_b.db.pull_all(true), OmErrC_ok);
    EXPECT_EQ(m_b.db.sync_state(), 1);
}

TEST_F(SyncFixture, ReplaceKeepsTheOldContentAndDistrustsScripts)
{
    link(m_a);
    link(m_b);
    use(m_b);
    add_item(m_b.db, "only on beta");
    // Saved first, so that beta has no unsaved changes, which would turn the replace into a merge.
    ASSERT_EQ(m_b.db.save(false, false, false), OmErrC_ok);
    use(m_a);
    add_item(m_a.db, "from alpha");
    advance(60);
    write(m_a);

    bool withdrawn = false;
    om_dbnative_hooks().withdraw_trust = [&](const OmDatabase&) { withdrawn = true; };
    arrive(m_b);
    ASSERT_EQ(m_b.db.pull_all(true), OmErrC_ok) << last_raised().text;
    // The hook holds a reference to a local of this test, so the hooks are put back once the pull
    // is over.
    om_reset_dbnative_hooks();
    EXPECT_EQ(m_b.db.sync_state(), 2);
    EXPECT_EQ(count_value(m_b.db, "only on beta"), 0);
    EXPECT_TRUE(m_b.db.scripts_untrusted());
    EXPECT_TRUE(withdrawn);
    // The replaced content is not lost: it is kept in the .bk0 scratch file beside beta's
    // database.
    const std::string kept = read_file(scratch(m_b.file, ".bk0"));
    EXPECT_NE(kept.find("only on beta"), std::string::npos);
    // The distrust lasts until it is lifted explicitly; the pull itself does not clear it.
    m_b.db.trust_scripts();
    EXPECT_FALSE(m_b.db.scripts_untrusted());
}

// The scripts of a copy that replaces the database do not run, not even at
// the start-up of the replaced database, though the file itself is trusted.
TEST_F(SyncFixture, AReplacedDatabaseStartsWithoutTheCopysScripts)
{
    OmDBScriptEngineQt::clear_natives();
    OmDBNatives::register_all();
    int asked = 0;
    // The file counts as trusted and the call as coming from the GUI thread, so neither of these
    // answers can be what holds the script back.
    om_dbnative_hooks().trusted = [](const OmDatabase&) { return true; };
    om_dbnative_hooks().gui_thread = [] { return true; };
    // Counts each question put to the user and answers no. The count staying at 0 is the sign that
    // the copy's start-up script did not get as far as asking.
    om_screen_hooks().question = [&](const std::string&, const std::string&) {
        ++asked;
        return false;
    };
    link(m_a);
    link(m_b);
    use(m_a);
    add_item(m_a.db, "from alpha");
    m_a.db.add_script(new OmDBScript("on_startup", "OmOpenUrl('https://example.org/');", ""));
    advance(60);
    write(m_a);
    arrive(m_b);
    ASSERT_EQ(m_b.db.pull_all(true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_b.db.sync_state(), 2);
    EXPECT_EQ(count_value(m_b.db, "from alpha"), 1);
    EXPECT_TRUE(m_b.db.scripts_untrusted());
    EXPECT_EQ(asked, 0);
    om_reset_dbnative_hooks();
    om_reset_screen_hooks();
    OmDBScriptEngineQt::clear_natives();
}

// Beta's state before it pulls alpha's copy, and what the pull must do.
struct RuleCase {
    // Printed with a failed expectation, to tell which row it came from.
    const char* note;
    // Handed to pull_all(); false rules a replace out whatever the times say.
    bool allow_replace;
    int push;     // beta's last push, minutes after the start; -1 none
    int replace;  // beta's last replace; -1 none
    int took;     // what alpha's copy says it took from beta; -1 none
    bool unsaved; // beta has changes not saved
    bool later;   // beta wrote after alpha did
    int state;    // 2 replaced, 3 merged
    // Text that must appear in the merge details. Where the message goes on with a time, the row
    // holds only the part before it.
    const char* line;
};

// A replace needs proof that nothing of beta's would be lost. Push 5 and took 5 means alpha has
// beta's last write, so state 2; push 5 and took 3 means it lacks it, so state 3. With push 5,
// replace 6 and took 3, beta's write was already overwritten by its own replace, so state 2 again.
// The last two rows differ from "we never wrote" in one flag each, and that flag alone turns the
// replace into a merge.
const RuleCase C_Rules[] = {
    {"no replace allowed", false, -1, -1, -1, false, false, 3, "Merging..."},
    {"they got our last write", true, 5, -1, 5, false, false, 2,
     "Replacing... They got our most recent write."},
    {"we never wrote", true, -1, -1, -1, false, false, 2, "Replacing... We have not written yet."},
    {"we replaced after writing", true, 5, 6, 3, false, false, 2,
     "Replacing... We replaced more recently than we wrote"},
    {"we wrote since they took", true, 5, -1, 3, false, false, 3, "Merging..."},
    {"unsaved changes force a merge", true, -1, -1, -1, true, false, 3,
     "Another DB was written more recently at "},
    {"a later write here forces a merge", true, -1, -1, -1, false, true, 3,
     "Another DB was written more recently at "},
};

// SyncFixture is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second testing::Test base. Each row runs on a fresh fixture.
class SyncRules : public SyncFixture, public ::testing::WithParamInterface<RuleCase>
{
};

TEST_P(SyncRules, ChoosesReplaceOrMerge)
{
    const RuleCase& c = GetParam();
    const OmDate start = OmDateUtils::now();
    // Turns a table entry into a date: minutes(5) is 300 seconds after the start.
    const auto minutes = [&](int m) { return start + OmDuration(0, m * 60, 0); };
    OmExternalDB* a_link = link(m_a);
    OmExternalDB* b_link = link(m_b);
    if (c.took >= 0) {
        // Set before alpha writes, because beta learns what alpha took from the copy that alpha
        // writes.
        a_link->set_pulltime(minutes(c.took), "beta");
    }
    use(m_a);
    add_item(m_a.db, "from alpha");
    // Ten minutes put alpha's write after the latest time in the table, which is minute 6, so its
    // copy is newer than beta's pushes and replaces.
    advance(10 * 60);
    write(m_a);

    use(m_b);
    if (c.later) {
        // Beta's service learns of alpha's copy before beta writes.
        arrive(m_b);
        advance(60);
        ASSERT_EQ(m_b.db.save(true, false, false), OmErrC_ok);
    }
    // A blank date stands for a link that was never pushed.
    b_link->mark_push(c.push >= 0 ? minutes(c.push) : OmDate::C_Blank);
    if (c.replace >= 0) {
        // mark_replace() takes no time and uses the current clock, so the clock is set back for
        // this one call. For replace 6 it reads C_TestClock plus 360000000 microseconds, and is
        // then restored so that the later steps keep their order.
        const std::int64_t now = s_clock;
        s_clock = C_TestClock + c.replace * 60 * 1000000LL;
        b_link->mark_replace();
        s_clock = now;
    }
    if (c.unsaved) {
        // Added after any save above and left unsaved, which is the state this row is about.
        add_item(m_b.db, "unsaved on beta");
    }
    arrive(m_b);
    ASSERT_EQ(m_b.db.pull_all(true && c.allow_replace), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_b.db.sync_state(), c.state) << c.note;
    EXPECT_NE(m_b.db.get_merge_details().find(c.line), std::string::npos) << c.note;
    // Replaced or merged, alpha's item must arrive, and exactly once.
    EXPECT_EQ(count_value(m_b.db, "from alpha"), 1) << c.note;
}

INSTANTIATE_TEST_SUITE_P(Table, SyncRules, ::testing::ValuesIn(C_Rules));

// Both machines start from one content; then each changes it.
class SyncMerge : public SyncFixture
{
protected:
    void SetUp() override
    {
        SyncFixture::SetUp();
        // A failed ASSERT in the base SetUp() only leaves that function, so the failure has to be
        // checked here before the machines are used.
        if (HasFatalFailure()) {
            return;
        }
        link(m_a);
        link(m_b);
        use(m_a);
        add_item(m_a.db, "kept");
        add_item(m_a.db, "edited");
        add_item(m_a.db, "deleted");
        advance(60);
        write(m_a);
        arrive(m_b);
        // Beta takes alpha's content by a replace, so both start with the same objects under the
        // same ids, which the collision cases depend on.
        ASSERT_EQ(m_b.db.pull_all(true), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(m_b.db.sync_state(), 2);
        // Keeps the changes made by the tests later than the shared content.
        advance(60);
    }
};

TEST_F(SyncMerge, CountsNewUpdatedAndCollisionsAndPropagatesDeletion)
{
    use(m_a);
    OmDBObject* edited = find_value(m_a.db, "edited");
    ASSERT_NE(edited, nullptr);
    edited->set_var_value("v", "edited on alpha", false);
    // Setting the value and stamping the change are separate steps; the merge goes by the stamp to
    // decide which side is newer.
    edited->mark_changed(OMLOC, true);
    ASSERT_EQ(m_a.db.delete_object(find_value(m_a.db, "deleted")->get_id(), "Delete"), OmErrC_ok);
    add_item(m_a.db, "new on alpha");
    add_item(m_a.db, "second new on alpha");
    advance(60);
    write(m_a);

    // Beta created its own object under the id alpha gave its first new one.
    use(m_b);
    advance(60);
    add_item(m_b.db, "new on beta");
    const int beta_id = find_value(m_b.db, "new on beta")->get_id();
    // Both machines hand out ids from the same starting point, so their first new objects collide.
    EXPECT_EQ(beta_id, find_value(m_a.db, "new on alpha")->get_id());
    arrive(m_b);
    // With false a replace is ruled out, and the merge has to deal with the four changes from
    // alpha one by one.
    ASSERT_EQ(m_b.db.pull_all(false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_b.db.sync_state(), 3);
    const std::string log = m_b.db.get_merge_details();
    // Alpha's four changes are spread over three counts: the second new item is new, the edit and
    // the deletion are two updates, and the first new item is the collision, not counted as new.
    EXPECT_NE(log.find("New Entries: 1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Updated Entries: 2\n"), std::string::npos) << log;
    EXPECT_NE(log.find("Collisions: 1\n"), std::string::npos) << log;

    EXPECT_EQ(count_value(m_b.db, "kept"), 1);
    EXPECT_EQ(count_value(m_b.db, "edited"), 0);
    EXPECT_EQ(count_value(m_b.db, "edited on alpha"), 1);
    EXPECT_EQ(count_value(m_b.db, "deleted"), 0);
    // A deletion travels as a state and not as a missing object: count_value() no longer counts
    // the item, but find_value() still finds it, marked as deleted.
    ASSERT_NE(find_value(m_b.db, "deleted"), nullptr);
    EXPECT_EQ(find_value(m_b.db, "deleted")->get_obj_state(), OmDBObject::E_StateDeleted);
    EXPECT_EQ(count_value(m_b.db, "new on alpha"), 1);
    EXPECT_EQ(count_value(m_b.db, "second new on alpha"), 1);
    // The incoming object has the id; the local one was given a new one.
    EXPECT_EQ(find_value(m_b.db, "new on alpha")->get_id(), beta_id);
    EXPECT_EQ(count_value(m_b.db, "new on beta"), 1);
    EXPECT_NE(find_value(m_b.db, "new on beta")->get_id(), beta_id);
    // Even though the merge gave a local object a new id, it leaves nothing unsaved.
    EXPECT_FALSE(m_b.db.needs_save());
}

TEST_F(SyncMerge, LocalOnlyObjectsAndLaterLocalEditsSurvive)
{
    use(m_b);
    OmDBObject* edited = find_value(m_b.db, "edited");
    // Only the value changes here. The change is stamped further down, after alpha has written, so
    // that beta's edit is the later one.
    edited->set_var_value("v", "edited on beta later", false);
    use(m_a);
    OmDBObject* theirs = find_value(m_a.db, "edited");
    theirs->set_var_value("v", "edited on alpha first", false);
    theirs->mark_changed(OMLOC, true);
    advance(60);
    write(m_a);
    use(m_b);
    advance(60);
    // Alpha stamped its edit two advances of 60 seconds earlier, so beta's edit is 120 seconds
    // newer and wins.
    edited->mark_changed(OMLOC, true);
    add_item(m_b.db, "only on beta");
    arrive(m_b);
    // A replace is allowed here, but beta's unsaved changes force a merge, without which its own
    // item would be gone.
    ASSERT_EQ(m_b.db.pull_all(true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_b.db.sync_state(), 3);
    EXPECT_EQ(count_value(m_b.db, "edited on beta later"), 1);
    EXPECT_EQ(count_value(m_b.db, "edited on alpha first"), 0);
    EXPECT_EQ(count_value(m_b.db, "only on beta"), 1);
}

TEST_F(SyncMerge, RenumberedObjectsAreNotTakenInTwice)
{
    // Both machines create an object under the same id and write before
    // either has pulled the other's copy.
    use(m_a);
    add_item(m_a.db, "twin alpha");
    advance(60);
    write(m_a);
    use(m_b);
    add_item(m_b.db, "twin beta");
    advance(60);
    write(m_b);
    arrive(m_a);
    ASSERT_EQ(m_a.db.pull_all(false), OmErrC_ok) << last_raised().text;
    arrive(m_b);
    ASSERT_EQ(m_b.db.pull_all(false), OmErrC_ok) << last_raised().text;
    // Each now holds both, under swapped ids; a further exchange each way
    // must not add them again.
    for (int round = 0; round < 2; ++round) {
        advance(60);
        // Alpha now writes both twins under its own ids, which are the other way round on beta.
        // Matching by id alone would take them for new collisions and add them again in each
        // round.
        write(m_a);
        arrive(m_b);
        ASSERT_EQ(m_b.db.pull_all(false), OmErrC_ok) << last_raised().text;
        advance(60);
        write(m_b);
        arrive(m_a);
        ASSERT_EQ(m_a.db.pull_all(false), OmErrC_ok) << last_raised().text;
    }
    for (const SyncMachine* m : {&m_a, &m_b}) {
        EXPECT_EQ(count_value(m->db, "twin alpha"), 1) << m->host;
        // Exactly one of each on both machines: 0 would mean that a twin was lost in the
        // renumbering, 2 that it was taken in twice.
        EXPECT_EQ(count_value(m->db, "twin beta"), 1) << m->host;
        EXPECT_EQ(count_value(m->db, "kept"), 1) << m->host;
    }
}

TEST_F(SyncMerge, ChangesMadeOnBothSidesConverge)
{
    use(m_a);
    find_value(m_a.db, "kept")->set_var_value("v", "kept by alpha", false);
    // The object is looked up by its new value, since the old one is already overwritten.
    find_value(m_a.db, "kept by alpha")->mark_changed(OMLOC, true);
    advance(60);
    use(m_b);
    find_value(m_b.db, "edited")->set_var_value("v", "edited by beta", false);
    find_value(m_b.db, "edited by beta")->mark_changed(OMLOC, true);
    advance(60);
    // Both write before either pulls, so each copy holds one side's edit only and the merges have
    // to bring the two together.
    write(m_a);
    advance(60);
    write(m_b);
    arrive(m_a);
    ASSERT_EQ(m_a.db.pull_all(false), OmErrC_ok) << last_raised().text;
    arrive(m_b);
    ASSERT_EQ(m_b.db.pull_all(false), OmErrC_ok) << last_raised().text;
    for (const SyncMachine* m : {&m_a, &m_b}) {
        EXPECT_EQ(count_value(m->db, "kept by alpha"), 1) << m->host;
        EXPECT_EQ(count_value(m->db, "edited by beta"), 1) << m->host;
        const auto items = [](OmDatabase& db) {
            const std::string text = exported(db);
            // Only the part from the first item on is compared, so that the text before it may
            // differ between the machines. An export without items makes substr() throw instead of
            // comparing two empty texts.
            return text.substr(text.find("{DbTestItem"));
        };
        EXPECT_EQ(items(m_a.db), items(m_b.db));
    }
}

TEST_F(SyncFixture, CopyFromANewerReleaseBlocksWritingToTheLink)
{
    link(m_a);
    OmExternalDB* b_link = link(m_b);
    use(m_a);
    add_item(m_a.db, "from the future");
    advance(60);
    write(m_a);
    // Alpha's copy claims a release far ahead of this one.
    const std::string copy = m_share + "/alpha@plan.omp";
    std::string text = read_file(copy);
    const std::size_t at = text.find("!AppRelease!");
    ASSERT_NE(at, std::string::npos);
    // Replaces the text up to the end of that line and leaves the line break, so the rest of the
    // copy stays readable.
    text.replace(at, text.find('\n', at) - at, "!AppRelease!99.0");
    write_file(copy, text);
    advance(5);

    use(m_b);
    m_b.db.has_ext_data();
    ASSERT_EQ(m_b.db.pull_all(true), OmErrC_ok) << last_raised().text;
    // The pull still returns OmErrC_ok; the refusal shows only as the warning on the link and in
    // the item that did not arrive.
    EXPECT_TRUE(b_link->get_dbwarning());
    EXPECT_EQ(count_value(m_b.db, "from the future"), 0);
    const std::string before = read_file(m_share + "/beta@plan.omp");
    // Without a change of its own, beta could write an identical file and the comparison below
    // would prove nothing.
    add_item(m_b.db, "beta change");
    // A push to a blocked link reports success too, so the unchanged file is what shows that
    // nothing was written.
    ASSERT_EQ(m_b.db.push(*b_link, false), OmErrC_ok);
    EXPECT_EQ(read_file(m_share + "/beta@plan.omp"), before);
}

TEST_F(SyncFixture, UnreadableCopyEndsThePullQuietly)
{
    link(m_a);
    link(m_b);
    use(m_a);
    write(m_a);
    // Overwrites the copy under the same name, so beta's service finds it but its content is no
    // database.
    write_file(m_share + "/alpha@plan.omp", "not a database\n");
    advance(5);
    use(m_b);
    m_b.db.has_ext_data();
    ASSERT_EQ(m_b.db.pull_all(true), OmErrC_ok);
    EXPECT_EQ(m_b.db.sync_state(), 1);
    // Nothing of the copy was taken over, not even its write host.
    EXPECT_EQ(m_b.db.get_write_host(), "");
}

// --- Links and push ------------------------------------------------------------------

TEST_F(SyncFixture, CloudStateTable)
{
    // One state wins over the others, and not by its number: 1 goes before 0, then 3, 2 and 4. So
    // {0, 1} gives 1, {0, 3} gives 0, {3, 2, 4} gives 3, and no links at all give 4.
    struct Case {
        std::vector<int> states;
        int combined;
    };
    const Case cases[] = {
        {{}, 4},     {{4, 3, 1}, 1}, {{2, 3}, 3}, {{0, 3}, 0},
        {{2, 4}, 2}, {{4, 4}, 4},    {{0, 1}, 1}, {{3, 2, 4}, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OmDatabase::combined_cloud_state(c.states), c.combined);
    }
    use(m_a);
    EXPECT_EQ(m_a.db.get_cloud_state(), 4);
    link(m_a);
    EXPECT_EQ(m_a.db.get_cloud_state(), 4);
    OmExternalDB* unknown = nullptr;
    // A link of a type without a service can be added without an error; it shows up afterwards as
    // state 1, which outranks the 4 of the working link.
    ASSERT_EQ(m_a.db.add_external(42, "plan.omp", 2, unknown), OmErrC_ok);
    EXPECT_EQ(m_a.db.get_cloud_state(), 1);
    EXPECT_FALSE(m_a.db.is_syncing());
}

TEST_F(SyncFixture, LinksAreAddedFoundAndRemoved)
{
    use(m_a);
    EXPECT_EQ(m_a.db.get_nexternals(), 0);
    EXPECT_FALSE(m_a.db.has_ext_data());
    // rfind() with position 0 can match only at the very start, so this checks that the details
    // begin with a separator even when there are no links.
    EXPECT_EQ(m_a.db.get_merge_details().rfind("--------------\n", 0), 0u);
    OmExternalDB* l = nullptr;
    ASSERT_EQ(m_a.db.add_external('l', "one.omp", 2, l), OmErrC_ok);
    ASSERT_EQ(m_a.db.add_external('g', "two.omp", 2, l), OmErrC_ok);
    ASSERT_EQ(m_a.db.add_external('l', "three.omp", 2, l), OmErrC_ok);
    // Valid indices are 0 to 2 here; one step outside on either side gives null.
    EXPECT_EQ(m_a.db.get_external_no(-1), nullptr);
    EXPECT_EQ(m_a.db.get_external_no(3), nullptr);
    // Two links have this type, and the first one added is returned.
    EXPECT_EQ(m_a.db.get_external_type('l')->get_name(), "one.omp");
    EXPECT_EQ(m_a.db.get_external_name("three.omp"), m_a.db.get_external_no(2));
    EXPECT_EQ(m_a.db.get_external_name("four.omp"), nullptr);
    const std::string details = m_a.db.get_merge_details();
    std::size_t separators = 0;
    for (std::size_t at = details.find("--------------\n"); at != std::string::npos;
         at = details.find("--------------\n", at + 1)) {
        ++separators;
    }
    // One separator for each of the three links.
    EXPECT_EQ(separators, 3u);

    // Saved so that the flag is down and the removal alone can raise it.
    ASSERT_EQ(m_a.db.save(false, false, false), OmErrC_ok);
    EXPECT_FALSE(m_a.db.needs_save());
    // Removes every link of the type, both one.omp and three.omp, and leaves the one of type 'g'.
    EXPECT_EQ(m_a.db.remove_external('l'), OmErrC_ok);
    ASSERT_EQ(m_a.db.get_nexternals(), 1);
    EXPECT_EQ(m_a.db.get_external_no(0)->get_dbtype(), 'g');
    EXPECT_TRUE(m_a.db.needs_save());
    ASSERT_EQ(m_a.db.save(false, false, false), OmErrC_ok);
    // No link has this type, yet the call succeeds and still marks the database as needing a save.
    EXPECT_EQ(m_a.db.remove_external('i'), OmErrC_ok);
    EXPECT_TRUE(m_a.db.needs_save());
}

TEST_F(SyncFixture, JoiningAnExistingCopyMergesIt)
{
    link(m_a);
    use(m_a);
    add_item(m_a.db, "from alpha");
    advance(60);
    write(m_a);
    use(m_b);
    add_item(m_b.db, "on beta");
    ASSERT_EQ(m_b.db.save(true, false, false), OmErrC_ok);
    OmExternalDB* l = nullptr;
    m_b.service.has_data("plan.omp");
    // With 1 as the third argument, adding the link takes in the copy already in the share. State
    // 3 is reached without a call to pull_all(), and beta's own item stays.
    ASSERT_EQ(m_b.db.add_external('l', "plan.omp", 1, l), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_b.db.sync_state(), 3);
    EXPECT_EQ(count_value(m_b.db, "from alpha"), 1);
    EXPECT_EQ(count_value(m_b.db, "on beta"), 1);
}

// The window's autosave: an ordinary one stamps the write and pushes the
// links that are not manual; the one of a detailed pass stamps nothing,
// pushes nothing and reads the written file back, which leaves the last
// known good copy.
TEST_F(SyncFixture, AutosaveStampsAndPushesOnlyWhenNotDetailed)
{
    for (const bool detailed : {false, true}) {
        SCOPED_TRACE(detailed ? "detailed" : "ordinary");
        // Each pass uses a machine of its own, so the copy and the link's mark left by the first
        // pass cannot affect the second.
        SyncMachine& m = detailed ? m_b : m_a;
        OmExternalDB* l = link(m);
        const std::string copy = m_share + "/" + m.host + "@plan.omp";
        const std::string good = OmDatabase::get_scratch_name(m.file) + OmDatabase::C_LastKnownGood;
        // Removed first, so that finding it afterwards proves that this autosave read the file
        // back.
        om_delete_file(good, false);
        ASSERT_FALSE(om_file_exists(copy));
        const OmDate before = l->get_lastpushtime();
        // Without the step forward, a push could carry the same time as the earlier mark and go
        // unnoticed.
        advance(60);
        add_item(m.db, "autosaved");
        m.db.set_autosave(true);
        OmDBManager manager(m.db);
        ASSERT_EQ(manager.do_autosave(detailed), OmErrC_ok) << last_raised().text;
        EXPECT_FALSE(m.db.needs_save());
        // The ordinary pass must leave a copy and a new push time but no known good file, the
        // detailed pass the exact opposite. Both save the database.
        EXPECT_EQ(om_file_exists(copy), !detailed) << "the push";
        EXPECT_EQ(l->get_lastpushtime() != before, !detailed) << "the link's mark";
        EXPECT_EQ(om_file_exists(good), detailed) << "the read-back";
    }
}

TEST_F(SyncFixture, PushSkipsManualAndBlockedLinksUnlessAsked)
{
    use(m_a);
    OmExternalDB* l = nullptr;
    ASSERT_EQ(m_a.db.add_external('l', "plan.omp", 2, l), OmErrC_ok);
    l->set_manual(true);
    const std::string copy = m_share + "/alpha@plan.omp";
    ASSERT_EQ(m_a.db.push_all(false, false), OmErrC_ok);
    EXPECT_FALSE(om_file_exists(copy));
    // The first argument includes manual links, which the call before it left out.
    ASSERT_EQ(m_a.db.push_all(true, false), OmErrC_ok);
    EXPECT_TRUE(om_file_exists(copy));
    // The log is read newest line first.
    const auto newest = [] {
        const std::string log = omlog()->read("cloud");
        // Returns the two newest lines with their line breaks. For "b\na\nold\n" the second break
        // is at index 3, so the first four characters are taken.
        return log.substr(0, log.find('\n', log.find('\n') + 1) + 1);
    };
    // The copy is removed so that its presence later can only come from a new push.
    om_delete_file(copy, false);
    const std::string before = newest();
    l->set_dbwarning(true);
    ASSERT_EQ(m_a.db.push(*l, false), OmErrC_ok);
    EXPECT_FALSE(om_file_exists(copy));
    // A push skipped because of the warning leaves no trace in the log either.
    EXPECT_EQ(newest(), before);
    // With true the push goes through despite the warning on the link.
    ASSERT_EQ(m_a.db.push(*l, true), OmErrC_ok);
    EXPECT_TRUE(om_file_exists(copy));
    const std::string two = newest();
    EXPECT_NE(two.find(": Writing Linked DB: plan.omp\n"), std::string::npos) << two;
    // The log runs backwards, so the end of this text is the older line: the separator was written
    // before the line about the linked database. ": ---" and its line break make the six
    // characters.
    EXPECT_EQ(two.substr(two.size() - 6), ": ---\n") << two;
}

} // namespace
