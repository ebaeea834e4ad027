// Crash recovery for real: a child process applies a sequence of operations
// to a project and is killed at a chosen step of a journal append (before a
// write, halfway through one, or after it); reloading with the journal
// replayed must give the project as it was after the last operation whose
// block reached the journal whole.
#include "LibDatabase/db/dbcoretest.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/fileutils/fileutils.h"
#include "common/omchildrun.h"

namespace
{

const int C_Operations = 6;

void child_done(int k, const OmDatabase& db, const std::string& expect_dir)
{
    if (!expect_dir.empty()) {
        std::ofstream out(expect_dir + "/expected_" + std::to_string(k),
                          std::ios::binary | std::ios::trunc);
        out << dbcore_objects_text(db);
    }
    omtest::report_to_parent("done", std::to_string(k));
}

DbTestItem* child_add(OmDatabase& db, const std::string& value, OmDBObject* parent,
                      const std::string& operation)
{
    auto* item = new DbTestItem;
    item->set_var_value("v", value, false);
    db.add_object(item, parent != nullptr ? parent : &db, parent != nullptr ? "CH" : "DB:X", "",
                  db.default_spec_id(), operation, -1);
    return item;
}

// The child's side: run only when the crash test starts this program.
TEST(DISABLED_CrashChild, Run)
{
    get_omerror()->set_action(OmErrAct_Return, 3);
    dbcore_register_test_classes();
    OmDateUtils::set_clock([] { return C_TestClock; });
    const std::string file = omtest::env_value("OM_DB_CRASH_FILE");
    const std::string expect_dir = omtest::env_value("OM_DB_CRASH_EXPECT");
    ASSERT_FALSE(file.empty());
    omtest::report_to_parent("journal", OmDatabase::partial_name(file));
    omtest::report_to_parent("index", OmDatabase::get_cache_name(file, true) + ".omdbindex");
    DbTestDatabase db("Zizev");
    ASSERT_EQ(db.load(file, false, "", false, false, false), OmErrC_ok);
    OmDBFileIO::set_fault_from_environment();
    child_done(0, db, expect_dir);

    DbTestItem* a = child_add(db, "a", nullptr, "Add");
    child_done(1, db, expect_dir);

    DbTestItem* b = child_add(db, "b", nullptr, "");
    for (const char* v : {"b1", "b2", "b3"}) {
        child_add(db, v, b, "");
    }
    db.complete_operation("Add tree");
    child_done(2, db, expect_dir);

    db.edit_object(a->get_id(), false, -1);
    a->set_var_value("v", "a-edited", false);
    db.commit_object(a->get_id(), "Edit");
    child_done(3, db, expect_dir);

    db.delete_object(b->get_id(), "Delete");
    child_done(4, db, expect_dir);

    DbTestItem* c = child_add(db, "c", a, "Add child");
    child_done(5, db, expect_dir);

    a->set_var_value("w", "both", false);
    c->set_var_value("w", "both", false);
    db.complete_operation("Edit two");
    child_done(C_Operations, db, expect_dir);
    db.set_filename("");
}

struct ChildRun {
    bool crashed = false;
    int done = -1;
    std::string journal;
    std::string index;
};

class CrashTest : public DbCoreFixture
{
protected:
    ChildRun run_child(const std::string& file, const std::string& fault,
                       const std::string& expect_dir)
    {
        const omtest::ChildResult child =
            omtest::run_test_child("DISABLED_CrashChild.Run", {{"OM_DB_CRASH_FILE", file},
                                                               {"OM_DB_CRASH_EXPECT", expect_dir},
                                                               {"OM_DB_FAULT", fault}});
        EXPECT_TRUE(child.finished);
        ChildRun run;
        run.crashed = child.crashed;
        run.done = child.last_int("done", -1);
        run.journal = child.last("journal");
        run.index = child.last("index");
        return run;
    }

    // Puts the child's side files where this process looks for them.
    static void take_side_files(const ChildRun& run, const std::string& file)
    {
        const std::string journal = OmDatabase::partial_name(file);
        const std::string index = OmDatabase::get_cache_name(file, true) + ".omdbindex";
        om_delete_file(journal, false);
        om_delete_file(index, false);
        if (om_file_exists(run.journal)) {
            om_copy_file(run.journal, journal, true, true);
        }
        if (om_file_exists(run.index)) {
            om_copy_file(run.index, index, true, true);
        }
    }
};

TEST_F(CrashTest, KilledAtEveryStepOfEveryJournalAppend)
{
    const std::string file = path("crash.omp");
    dbcore_make_project(file);
    const std::string expect_dir = path("");
    const ChildRun clean = run_child(file, "", expect_dir);
    ASSERT_FALSE(clean.crashed);
    ASSERT_EQ(clean.done, C_Operations);
    std::vector<std::string> expected;
    for (int k = 0; k <= C_Operations; ++k) {
        expected.push_back(read_file(expect_dir + "/expected_" + std::to_string(k)));
        ASSERT_FALSE(expected.back().empty());
    }
    // Two counted steps per append: the write, then the flush before close.
    for (const char* kind : {"kill", "torn"}) {
        for (int step = 1; step <= 2 * C_Operations; ++step) {
            const std::string fault = std::string(kind) + ":" + std::to_string(step);
            const ChildRun run = run_child(file, fault, "");
            ASSERT_TRUE(run.crashed) << fault;
            const bool at_write = step % 2 == 1;
            const int completed = (step - 1) / 2;
            EXPECT_EQ(run.done, completed) << fault;
            take_side_files(run, file);
            DbTestDatabase db("Zizev");
            ASSERT_EQ(db.load(file, false, "", true, true, false), OmErrC_ok)
                << fault << ": " << last_raised().text;
            // Killed before or during the write: the operation is lost whole.
            // Killed after the write: its block is whole and counts.
            const int state = at_write ? completed : completed + 1;
            EXPECT_EQ(dbcore_objects_text(db), expected[static_cast<std::size_t>(state)]) << fault;
            db.set_filename("");
        }
    }
}

} // namespace
