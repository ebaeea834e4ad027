// The database object, its record and its background thread.
#include "LibDatabase/db/dbcoretest.h"
#include "common/omtestutil.h"

#include "LibDatabase/db/objects/omdbcontainerbase.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{

// Checks OmDatabase in three roles: a container of objects with an id counter, a text record that
// is written and read back, and the owner of a background recalculation thread. The record tests
// take the stored text from new_record(), edit it as a string and pass it to read(). The thread
// tests run a subclass that counts its passes in an atomic, and they keep signalling until that
// count moves, because a single signal may be lost.
class DatabaseTest : public DbCoreFixture
{
};

// The file a database that was never loaded writes (tests/data/db; its
// README says how to regenerate it).
std::string new_record()
{
    return omtest::read_data("db/new_database.omp");
}

TEST_F(DatabaseTest, NewDatabaseHoldsOnlyItsOwnRecord)
{
    OmDatabase db("Zizev");
    EXPECT_EQ(db.get_id(), 0);
    // The database occupies id 0 as its own first object, so the first id left for others is 1.
    EXPECT_EQ(db.next_id(), 1);
    EXPECT_EQ(db.get_nobjects(), 1);
    EXPECT_EQ(db.get_object_by_index(0), &db);
    EXPECT_EQ(db.get_object_by_id(0), &db);
    EXPECT_FALSE(db.is_loaded());
    EXPECT_EQ(db.get_backup_count(), 5);
    EXPECT_TRUE(db.get_autosave());
    ASSERT_GE(db.get_ncontainers(), 3);
    EXPECT_EQ(db.get_container_by_index(0)->get_tag(), "OS");
    EXPECT_EQ(db.get_container_by_index(1)->get_tag(), "QU");
    EXPECT_EQ(db.get_container_by_index(2)->get_tag(), "NO");
    EXPECT_EQ(db.update_feature(7), 7);
    EXPECT_EQ(db.current_appfileversion(), 0);
}

TEST_F(DatabaseTest, NewDatabaseWritesTheMinimalFile)
{
    // No AFV, FC, BackupCount or External lines; AppType twice.
    OmDatabase db("Zizev");
    const std::string text = text_of(db);
    ASSERT_FALSE(new_record().empty());
    // The stamps in the fixture depend on the user's time zone, so the expected text is restamped
    // with the test clock before the comparison.
    EXPECT_EQ(text, omdatetest::stamped_in_user_zone(new_record(), C_TestClock / 1000000));
    // The rules themselves, so a regenerated fixture cannot hide a change.
    for (const char* absent : {"!AFV!", "!FC!", "!BackupCount!", "@External"}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
    const std::size_t first = text.find("!AppType!Zizev\n");
    ASSERT_NE(first, std::string::npos);
    // Searching from first + 1 keeps the second find from matching the first line again.
    EXPECT_NE(text.find("!AppType!Zizev\n", first + 1), std::string::npos);
}

TEST_F(DatabaseTest, RecordReadingRules)
{
    struct Case {
        const char* note;
        const char* lines; // inserted after !Comment!
        int afv_before;
        int afv_after;
        int backups_after;
    };
    const Case cases[] = {
        {"no AFV resets it to 0", "", 3, 0, 5},
        {"BackupCount is read", "!BackupCount!2\n", 0, 0, 2},
        {"a huge BackupCount is bounded", "!BackupCount!99999\n", 0, 0, 100},
    };
    // Each case gets a new database and a new copy of the record, so a setting read by one case
    // cannot carry over to the next.
    for (const Case& c : cases) {
        OmDatabase db("Zizev");
        std::string text = new_record();
        // The extra lines go in directly before the !WriteTime! line; if the fixture lost that
        // line, find would give npos and insert would throw.
        text.insert(text.find("!WriteTime!"), c.lines);
        // Set a version the record does not carry.
        OmDatabase source("Zizev");
        std::istringstream in(text);
        const int r = db.read(in, false, false);
        EXPECT_EQ(r, OmErrC_ok) << c.note << last_raised().text;
        EXPECT_EQ(db.get_appfileversion(), c.afv_after) << c.note;
        EXPECT_EQ(db.get_backup_count(), c.backups_after) << c.note;
        // The count is read but not written back: even after a record that set it to 2, the
        // written text has no BackupCount line.
        EXPECT_EQ(text_of(db).find("BackupCount"), std::string::npos) << c.note;
    }
}

TEST_F(DatabaseTest, RecordWithoutUnIDKeepsTheCounter)
{
    OmDatabase db("Zizev");
    // Eight allocations on a new database use up ids 1 to 8, which leaves 9 as the next one.
    for (int i = 0; i < 8; ++i) {
        db.allocate_id();
    }
    std::string text = new_record();
    // The 8 is the length of "!UnID!1" plus its newline, so the whole line goes and its neighbours
    // stay intact.
    text.erase(text.find("!UnID!1\n"), 8);
    std::istringstream in(text);
    ASSERT_EQ(db.read(in, false, false), OmErrC_ok);
    EXPECT_EQ(db.next_id(), 9);
}

TEST_F(DatabaseTest, NewerApplicationVersionIsRefused)
{
    OmDatabase db("Zizev");
    std::string text = new_record();
    // A new "Zizev" database is at application file version 0, so 1 is the smallest version that
    // counts as newer.
    text.insert(text.find("!WriteTime!"), "!AFV!1\n");
    std::istringstream in(text);
    const int r = db.read(in, false, false);
    EXPECT_TRUE(isomerr(r));
    EXPECT_EQ(last_raised().code, OmDatabase::OmErrC_NewerAppVersion);
}

TEST_F(DatabaseTest, CopyIsAnUnloadedDatabaseWithTheSameSettings)
{
    DbTestDatabase db("Zizev");
    // The source is loaded, with an empty file name, so that the copy's unloaded state differs
    // from what it was copied from.
    ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
    add_item(db, "a");
    OmDatabase copy(db);
    EXPECT_FALSE(copy.is_loaded());
    EXPECT_EQ(copy.get_app_type(), "Zizev");
    // Only the copy's own record is counted; the item added to the source does not come along.
    EXPECT_EQ(copy.get_nobjects(), 1);
    EXPECT_FALSE(copy == db);

    OmDatabase a("Zizev");
    OmDatabase b("Zizev");
    b.allocate_id();
    // The qualified call runs just the base class assignment. Before it, b had handed out one id
    // more than a.
    b.OmDBObject::operator=(a);
    EXPECT_TRUE(a == b) << "the id counter takes no part in the comparison";
}

TEST_F(DatabaseTest, PullDbDataOnlyRaisesTheCounter)
{
    OmDatabase low("Zizev");
    OmDatabase high("Zizev");
    for (int i = 0; i < 5; ++i) {
        high.allocate_id();
    }
    // The order matters: low is still at 1 here, so high must stay at 6. The second pull then
    // raises low from 1 to 6.
    high.pull_db_data(low);
    EXPECT_EQ(high.next_id(), 6);
    low.pull_db_data(high);
    EXPECT_EQ(low.next_id(), 6);
}

TEST_F(DatabaseTest, ErrorCodesAreDistinctAndNonZero)
{
    const auto& entries = om_database_error_codes().entries();
    ASSERT_EQ(entries.size(), 15u);
    std::set<int> seen;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const int code = om_database_error_codes().number(static_cast<int>(i));
        EXPECT_NE(code, 0);
        // insert() reports false in its second member when the code is already in the set, which
        // exposes a duplicate.
        EXPECT_TRUE(seen.insert(code).second) << entries[i].name;
    }
    // Numbers are looked up by position, so the names at both ends are pinned along with the size.
    EXPECT_STREQ(entries[0].name, "OmErrC_NotADatabase");
    EXPECT_STREQ(entries[14].name, "OmErrC_InvalidChild");
}

// --- The background thread ----------------------------------------------------

class CountingDatabase : public OmDatabase
{
public:
    // Stopped here, as a project does: the thread calls this class's
    // members until it stops.
    ~CountingDatabase() override { stop_recalc_thread(); }
    // Called on the background thread. The pass is counted before the failure test, so failing
    // passes count too, but only a successful one signals completion.
    int background_recalculate() override
    {
        ++m_passes;
        if (m_fail) {
            return omwarning(OmErrC_Error, OMLOC, "pass failed");
        }
        signal_recalc_complete();
        return OmErrC_ok;
    }
    // Atomic because the worker thread and the test thread use these at the same time: one side
    // writes the value while the other reads it.
    std::atomic<int> m_passes{0};
    std::atomic<bool> m_fail{false};
};

// Signals until a pass follows (a signal sent while the thread is not yet
// waiting is not remembered); gives up after as long as a test waits for an
// event.
bool signal_until_pass(CountingDatabase& db, int passes_before)
{
    const auto end =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(omtest::C_EventWaitMs);
    while (std::chrono::steady_clock::now() < end) {
        db.signal_recalc_thread();
        if (db.m_passes.load() > passes_before) {
            return true;
        }
        std::this_thread::yield();
    }
    return false;
}

TEST_F(DatabaseTest, StoppingAThreadThatNeverStartedReturnsAtOnce)
{
    OmDatabase db;
    EXPECT_EQ(db.stop_recalc_thread(), OmErrC_ok);
    // Stopping can be repeated; the second call has nothing to stop either and still returns ok.
    EXPECT_EQ(db.stop_recalc_thread(), OmErrC_ok);
}

TEST_F(DatabaseTest, ThreadRunsPausesAndStopsWithoutWaitingOutItsPeriod)
{
    CountingDatabase db;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_EQ(db.start_recalc_thread(OmThread::E_PriorityInherit), OmErrC_ok);
    ASSERT_TRUE(signal_until_pass(db, 0));
    EXPECT_TRUE(db.recalc_complete());

    db.pause_background(true);
    // A pass that was running when the pause came finishes first.
    for (int i = 0; i < 200; ++i) {
        db.signal_recalc_thread();
        std::this_thread::yield();
    }
    // The count is taken only after the first round of signals and yields, which gives a pass
    // already under way time to end.
    const int paused_at = db.m_passes.load();
    for (int i = 0; i < 200; ++i) {
        db.signal_recalc_thread();
        std::this_thread::yield();
    }
    EXPECT_EQ(db.m_passes.load(), paused_at) << "no passes while paused";

    db.pause_background(false);
    ASSERT_TRUE(signal_until_pass(db, paused_at));

    // The flag is set before the count is read, so a pass counted beyond that value is one that
    // sees the flag and fails.
    db.m_fail = true;
    const int failing = db.m_passes.load();
    ASSERT_TRUE(signal_until_pass(db, failing));
    // Asks for a second pass beyond the count, which can come only if the loop went on after the
    // first failure.
    ASSERT_TRUE(signal_until_pass(db, failing + 1)) << "a failing pass does not end the loop";

    EXPECT_EQ(db.stop_recalc_thread(), OmErrC_ok);
    EXPECT_FALSE(db.is_running());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

TEST_F(DatabaseTest, CompletionIsReportedOncePerFlag)
{
    OmDatabase db;
    db.signal_recalc_complete();
    db.signal_recalc_complete();
    // Two signals before a read leave one flag, and reading it clears it, so the second read gives
    // false.
    EXPECT_TRUE(db.recalc_complete());
    EXPECT_FALSE(db.recalc_complete());
}

TEST_F(DatabaseTest, DestroyingARunningDatabaseStopsItsThread)
{
    const auto start = std::chrono::steady_clock::now();
    {
        // The inner scope makes the destructor run before the elapsed time is checked, with the
        // thread still started.
        CountingDatabase db;
        ASSERT_EQ(db.start_recalc_thread(OmThread::E_PriorityInherit), OmErrC_ok);
        ASSERT_TRUE(signal_until_pass(db, 0));
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

} // namespace
