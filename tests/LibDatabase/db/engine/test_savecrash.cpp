// Crash and disk-failure safety of saving, save-as and snapshot restore: a
// child process runs the operation and is killed, or sees an I/O error, at
// each counted file step (write, flush, close, link, copy, rename). Afterwards
// the database file always opens with the old or the new content, and
// reopening with the session journal gives back every completed operation.
#include "LibDatabase/db/dbcoretest.h"

#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdbjournalscan.h"
#include "common/omchildrun.h"

#include <QDir>

#include <cstdlib>

namespace
{

using omtest::env_value;

// The stored objects of a database, without its record (which carries write
// times and places of change) and without the spec ids of the objects, which
// a reload gives to objects added without one.
std::string objects_text(const OmDatabase& db)
{
    std::ostringstream out;
    db.write(out, 0, true, "", -1);
    const std::string text = out.str();
    const std::size_t end = text.find("\n}\n");
    if (end == std::string::npos) {
        return std::string();
    }
    std::istringstream in(text.substr(end + 3));
    std::string kept;
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, 3, "!O!") != 0) {
            kept += line + "\n";
        }
    }
    return kept;
}

// Points the cache and data folders (side files, backups) at a folder of
// the run, and puts the earlier ones back afterwards.
class FolderScope
{
public:
    explicit FolderScope(const std::string& home)
    {
        for (const char* name : {"XDG_CACHE_HOME", "XDG_DATA_HOME"}) {
            m_saved.emplace_back(name, env_value(name));
        }
        setenv("XDG_CACHE_HOME", (home + "/cache").c_str(), 1);
        setenv("XDG_DATA_HOME", (home + "/data").c_str(), 1);
    }
    ~FolderScope()
    {
        for (const auto& s : m_saved) {
            setenv(s.first.c_str(), s.second.c_str(), 1);
        }
    }
    FolderScope(const FolderScope&) = delete;
    FolderScope& operator=(const FolderScope&) = delete;

private:
    std::vector<std::pair<std::string, std::string>> m_saved;
};

std::int64_t g_childClock = C_TestClock;

void report(const char* what, int value)
{
    omtest::report_to_parent(what, std::to_string(value));
}

void record_state(int k, const OmDatabase& db, const std::string& expect_dir)
{
    if (!expect_dir.empty()) {
        std::ofstream out(expect_dir + "/state_" + std::to_string(k),
                          std::ios::binary | std::ios::trunc);
        out << objects_text(db);
    }
    report("done", k);
}

void add(OmDatabase& db, const std::string& value, const std::string& operation)
{
    auto* item = new DbTestItem;
    item->set_var_value("v", value, false);
    db.add_object(item, &db, "DB:X", "", -1, operation, -1);
}

// The child's side: run only when the tests below start this program.
TEST(DISABLED_SaveCrashChild, Run)
{
    get_omerror()->set_action(OmErrAct_Return, 3);
    dbcore_register_test_classes();
    g_childClock = C_TestClock;
    OmDateUtils::set_clock([] { return g_childClock; });
    const std::string file = env_value("OM_DB_CRASH_FILE");
    const std::string scenario = env_value("OM_DB_CRASH_SCENARIO");
    const std::string expect_dir = env_value("OM_DB_CRASH_EXPECT");
    FolderScope folders(env_value("OM_DB_CRASH_HOME"));
    ASSERT_FALSE(file.empty());
    DbTestDatabase db("Zizev");
    if (scenario == "create") {
        // The first save of a new file.
        OmDBFileIO::reset_steps();
        OmDBFileIO::set_fault_from_environment();
        report("saved", db.create(file, false));
        report("steps", OmDBFileIO::steps());
        db.set_filename("");
        return;
    }
    ASSERT_EQ(db.load(file, false, "", false, false, false), OmErrC_ok);
    record_state(0, db, expect_dir);
    add(db, "a", "A");
    record_state(1, db, expect_dir);
    int r = OmErrC_ok;
    // The save in steps takes the smallest slices, one object each.
    const auto save = [&db, &scenario] {
        if (scenario != "steps") {
            return db.save(true, true, true);
        }
        int result = db.begin_save(true, true, true);
        bool done = false;
        while (result == OmErrC_ok && !done) {
            result = db.save_step(0.0, done);
        }
        return result;
    };
    if (scenario == "save" || scenario == "steps") {
        OmDBFileIO::reset_steps();
        OmDBFileIO::set_fault_from_environment();
        r = save();
        report("saved", r);
        if (r == OmErrC_ok) {
            add(db, "b", "B");
            record_state(2, db, expect_dir);
            g_childClock += 7201LL * 1000000LL;
            r = save();
            report("saved", r);
        }
    } else if (scenario == "saveas") {
        OmDBFileIO::reset_steps();
        OmDBFileIO::set_fault_from_environment();
        r = db.save_as(file + ".moved", true);
        report("saved", r);
    } else if (scenario == "restore") {
        ASSERT_EQ(db.save(true, true, true), OmErrC_ok);
        add(db, "b", "B");
        record_state(2, db, expect_dir);
        const std::string snapshot = OmDatabase::get_scratch_name(file) + ".bk0";
        std::string saved_copy;
        OmDBFileIO::reset_steps();
        OmDBFileIO::set_fault_from_environment();
        r = db.restore_snapshot(snapshot, saved_copy);
        report("saved", r);
    }
    report("steps", OmDBFileIO::steps());
    db.set_filename("");
}

struct SaveChildRun {
    bool crashed = false;
    int done = -1;
    int saves = 0; // saves that returned success
    int steps = 0;
};

class SaveCrashTest : public DbCoreFixture
{
protected:
    SaveChildRun run_child(const std::string& scenario, const std::string& file,
                           const std::string& home, const std::string& fault,
                           const std::string& expect_dir)
    {
        const omtest::ChildResult child = omtest::run_test_child(
            "DISABLED_SaveCrashChild.Run", {{"OM_DB_CRASH_FILE", file},
                                            {"OM_DB_CRASH_HOME", home},
                                            {"OM_DB_CRASH_SCENARIO", scenario},
                                            {"OM_DB_CRASH_EXPECT", expect_dir},
                                            {"OM_DB_FAULT", fault}});
        EXPECT_TRUE(child.finished);
        SaveChildRun run;
        run.crashed = child.crashed;
        run.done = child.last_int("done", -1);
        run.saves = child.count("saved", "0");
        run.steps = child.last_int("steps", 0);
        return run;
    }

    // A fresh folder for one run with a project file holding one item.
    std::string fresh_run(const std::string& name)
    {
        const std::string dir = path(name);
        QDir().mkpath(QString::fromStdString(dir + "/home"));
        const std::string file = dir + "/plan.omp";
        FolderScope folders(dir + "/home");
        dbcore_make_project(file);
        DbTestDatabase db("Zizev");
        EXPECT_EQ(db.load(file, false, "", false, false, false), OmErrC_ok);
        add(db, "s", "S");
        EXPECT_EQ(db.save(true, true, false), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(db.unload(), OmErrC_ok);
        return dir;
    }

    // Opens the file without its journal: the text of its objects, or "" when
    // it does not open.
    std::string file_content(const std::string& file)
    {
        DbTestDatabase db("Zizev");
        std::ifstream in(file, std::ios::binary);
        const int r = in ? db.read(in, false, false) : OmErrC_FileOpen + 300000;
        const std::string text = isomwarn(r) ? std::string() : objects_text(db);
        clear_errors();
        return text;
    }

    // Opens the file as the program starts after a crash: files an
    // interrupted save left are settled without asking, and the journal is
    // replayed. "" when it does not open.
    std::string recovered(const std::string& file)
    {
        DbTestDatabase db("Zizev");
        const int r = db.load(file, false, "", true, true, false);
        EXPECT_NE(last_raised().code, OmDatabase::OmErrC_Intermediate) << last_raised().text;
        m_note = db.get_load_note();
        const std::string text = isomwarn(r) ? std::string() : objects_text(db);
        db.set_filename("");
        clear_errors();
        return text;
    }

    void check_every_step(const std::string& scenario);

    // The note of the last recovered opening.
    std::string m_note;

    std::vector<std::string> expected_states(const std::string& scenario, int& steps)
    {
        const std::string dir = fresh_run(scenario + "-clean");
        const SaveChildRun clean = run_child(scenario, dir + "/plan.omp", dir + "/home", "", dir);
        EXPECT_FALSE(clean.crashed);
        steps = clean.steps;
        std::vector<std::string> states;
        for (int k = 0; k <= 2; ++k) {
            states.push_back(read_file(dir + "/state_" + std::to_string(k)));
        }
        return states;
    }
};

// The save in one go and the save in steps, whose file write and flush run
// on a worker thread.
TEST_F(SaveCrashTest, SaveKilledOrFailingAtEveryStep)
{
    for (const std::string scenario : {"save", "steps"}) {
        SCOPED_TRACE(scenario);
        check_every_step(scenario);
    }
}

void SaveCrashTest::check_every_step(const std::string& scenario)
{
    int copies_left = 0;
    int steps = 0;
    const std::vector<std::string> states = expected_states(scenario, steps);
    ASSERT_FALSE(states[1].empty());
    ASSERT_FALSE(states[2].empty());
    ASSERT_GE(steps, 15);
    int n = 0;
    for (const char* kind : {"kill", "error", "torn"}) {
        for (int step = 1; step <= steps; ++step) {
            const std::string fault = std::string(kind) + ":" + std::to_string(step);
            const std::string dir = fresh_run(scenario + std::to_string(n++));
            const std::string file = dir + "/plan.omp";
            const SaveChildRun run = run_child(scenario, file, dir + "/home", fault, "");
            EXPECT_EQ(run.crashed, std::string(kind) != "error") << fault;
            FolderScope folders(dir + "/home");
            // The file holds the state of the last save or of the one before.
            const std::string on_disk = file_content(file);
            EXPECT_TRUE(on_disk == states[0] || on_disk == states[1] || on_disk == states[2])
                << fault << ": " << on_disk;
            if (run.saves >= 1) {
                EXPECT_NE(on_disk, states[0]) << fault;
            }
            // Every completed operation comes back; so does one killed after
            // its journal block was written whole.
            const std::size_t done = static_cast<std::size_t>(run.done < 0 ? 0 : run.done);
            const bool left_copy = om_file_exists(file + ".new") || om_file_exists(file + ".old");
            const std::string back = recovered(file);
            EXPECT_TRUE(back == states[done] ||
                        (run.crashed && done + 1 < states.size() && back == states[done + 1]))
                << fault << ": " << back;
            // What the file opened with holds all of what the stopped save
            // left: nothing is kept beside it.
            for (const char* kept : {".new.kept", ".old.kept"}) {
                EXPECT_FALSE(om_file_exists(file + kept)) << fault << ": " << m_note;
            }
            copies_left += left_copy ? 1 : 0;
        }
    }
    EXPECT_GT(copies_left, 0) << "no stopped save left a copy";
}

// The first save of a new file, killed or failing at each step, never
// leaves the path blocked: the file opens as the program opens a file it
// makes, with what was saved or as a new file, and an empty copy the save
// left goes with a note for the user instead of a question or an error.
TEST_F(SaveCrashTest, AFirstSaveStoppedAtAnyStepNeverBlocksTheFile)
{
    const std::string clean_dir = path("create-clean");
    QDir().mkpath(QString::fromStdString(clean_dir + "/home"));
    const SaveChildRun clean =
        run_child("create", clean_dir + "/plan.omp", clean_dir + "/home", "", "");
    ASSERT_FALSE(clean.crashed);
    ASSERT_EQ(clean.saves, 1);
    ASSERT_GE(clean.steps, 3);
    int n = 0;
    int emptyLeftovers = 0;
    for (const char* kind : {"kill", "error", "torn"}) {
        for (int step = 1; step <= clean.steps; ++step) {
            const std::string fault = std::string(kind) + ":" + std::to_string(step);
            const std::string dir = path("create" + std::to_string(n++));
            QDir().mkpath(QString::fromStdString(dir + "/home"));
            const std::string file = dir + "/plan.omp";
            const SaveChildRun run = run_child("create", file, dir + "/home", fault, "");
            EXPECT_EQ(run.crashed, std::string(kind) != "error") << fault;
            FolderScope folders(dir + "/home");
            const std::string fresh = file + ".new";
            const bool empty = om_file_exists(fresh) && read_file(fresh).empty();
            emptyLeftovers += empty ? 1 : 0;
            const std::string left = om_file_exists(fresh) ? read_file(fresh) : std::string();
            clear_errors();
            DbTestDatabase db("Zizev");
            int r = db.load(file, true, "", true, true, false);
            if (last_raised().code == OmDatabase::OmErrC_Intermediate) {
                // A copy with something in it that does not read: the
                // program asks, and the user's "Delete" goes on past it.
                EXPECT_FALSE(left.empty()) << fault;
                clear_errors();
                ASSERT_EQ(db.remove_partial(file), OmErrC_ok);
                r = db.load(file, true, "", true, false, true);
                EXPECT_EQ(read_file(fresh + ".kept"), left) << fault << ": never deleted";
            }
            // A journal of a save that did not finish is kept aside with a
            // warning; nothing stops the file from opening.
            EXPECT_LT(dbcore_severity(r), 2) << fault << ": " << last_raised().text;
            EXPECT_TRUE(db.is_loaded()) << fault;
            EXPECT_FALSE(om_file_exists(fresh) && read_file(fresh).empty()) << fault;
            if (empty) {
                EXPECT_EQ(db.get_load_note(), fresh +
                                                  " was left empty by a save that was stopped; it "
                                                  "held nothing and was removed.")
                    << fault;
            }
            db.set_filename("");
        }
    }
    EXPECT_GT(emptyLeftovers, 0) << "a run stopped between making the copy and writing it";
}

// A save killed once its ".new" was whole but before the journal named it,
// and a session journal that then does not replay: the copy holds what the
// file opened without. It is kept and told as what it is (also when it was
// cut short, as a kill later in the write leaves it, after the new item's
// line); a later such copy never takes the place of one that holds what the
// open lacks, only of one whose all the open holds.
TEST_F(SaveCrashTest, ACopyHoldingWhatTheOpenLacksIsKeptAndReplacedOnlyWhenHeld)
{
    for (const std::string scenario : {"save", "steps"}) {
        SCOPED_TRACE(scenario);
        int steps = 0;
        const std::vector<std::string> states = expected_states(scenario, steps);
        // The first kill that leaves a whole ".new" the journal does not name.
        int whole_at = 0;
        for (int step = 1; step <= steps && whole_at == 0; ++step) {
            const std::string dir = fresh_run(scenario + "-find" + std::to_string(step));
            const std::string file = dir + "/plan.omp";
            run_child(scenario, file, dir + "/home", "kill:" + std::to_string(step), "");
            FolderScope folders(dir + "/home");
            const std::string fresh = read_file(file + ".new");
            if (file_content(file + ".new") == states[1] &&
                !OmDBJournalScan(read_file(OmDatabase::partial_name(file)))
                     .has_tie(OmDBJournalScan::digest(fresh))) {
                whole_at = step;
            }
        }
        ASSERT_GT(whole_at, 0);
        const std::string fault = "kill:" + std::to_string(whole_at);
        for (const bool cut : {false, true}) {
            SCOPED_TRACE(cut ? "cut short" : "whole");
            const std::string dir = fresh_run(scenario + (cut ? "-cut" : "-whole"));
            const std::string file = dir + "/plan.omp";
            const std::string fresh = file + ".new";
            const std::string kept = fresh + ".kept";
            // Run 3 finds a kept copy that holds nothing the file lacks.
            for (int run = 1; run <= 3; ++run) {
                SCOPED_TRACE(run);
                ASSERT_TRUE(run_child(scenario, file, dir + "/home", fault, "").crashed);
                FolderScope folders(dir + "/home");
                std::string written = read_file(fresh);
                if (cut) {
                    const std::size_t item = written.find("!V!v#1 a\n");
                    ASSERT_NE(item, std::string::npos);
                    written.resize(item + 12);
                    write_file(fresh, written);
                }
                ASSERT_FALSE(written.empty());
                EXPECT_EQ(file_content(fresh).empty(), cut);
                const std::string journal = OmDatabase::partial_name(file);
                std::string text = read_file(journal);
                const std::size_t record = text.find("{DbTestItem");
                ASSERT_NE(record, std::string::npos);
                text.replace(record, 11, "{NoSuchClass");
                write_file(journal, text);
                const std::string earlier = om_file_exists(kept) ? read_file(kept) : "";
                if (run == 3) {
                    write_file(kept, read_file(file));
                    om_delete_file(kept + "1", false);
                }
                clear_errors();
                DbTestDatabase db("Zizev");
                const int r = db.load(file, false, "", true, true, false);
                EXPECT_EQ(dbcore_severity(r), 1) << last_raised().text;
                ASSERT_TRUE(db.is_loaded());
                EXPECT_FALSE(om_file_exists(fresh));
                std::string told = fresh + " was left by a save that was stopped.\n" + file +
                                   " opened without it.\nThe copy was kept as ";
                if (run == 2) {
                    // The earlier copy holds what the open lacks: it stays.
                    EXPECT_EQ(read_file(kept), earlier);
                    EXPECT_EQ(read_file(kept + "1"), written);
                    told += kept + "1.";
                } else {
                    EXPECT_EQ(read_file(kept), written);
                    EXPECT_FALSE(om_file_exists(kept + "1"));
                    told += kept + ".";
                }
                if (cut) {
                    told += "\nIt is cut short, as the save was stopped while writing it: it "
                            "does not open as a file, but what it holds can be read in it as "
                            "text.";
                }
                if (run == 2) {
                    told += "\nThe copy " + kept + " an earlier stopped save left holds changes " +
                            file + " opened without too; it was kept.";
                }
                if (run == 3) {
                    told += "\nIt replaces the copy an earlier stopped save left.";
                }
                EXPECT_EQ(db.get_load_note(), told);
                // Closed as the program closes it, ready for the next run.
                ASSERT_EQ(db.save(true, true, false), OmErrC_ok) << last_raised().text;
                ASSERT_EQ(db.unload(), OmErrC_ok);
            }
        }
    }
}

TEST_F(SaveCrashTest, SaveAsKilledOrFailingAtEveryStep)
{
    int steps = 0;
    const std::vector<std::string> states = expected_states("saveas", steps);
    ASSERT_GE(steps, 10);
    int n = 0;
    for (const char* kind : {"kill", "error", "torn"}) {
        for (int step = 1; step <= steps; ++step) {
            const std::string fault = std::string(kind) + ":" + std::to_string(step);
            const std::string dir = fresh_run("saveas" + std::to_string(n++));
            const std::string file = dir + "/plan.omp";
            const std::string before = read_file(file);
            const SaveChildRun run = run_child("saveas", file, dir + "/home", fault, "");
            EXPECT_EQ(run.crashed, std::string(kind) != "error") << fault;
            FolderScope folders(dir + "/home");
            // The old file is never touched.
            EXPECT_EQ(read_file(file), before) << fault;
            const std::string moved = file + ".moved";
            if (om_file_exists(moved)) {
                const std::string on_disk = file_content(moved);
                EXPECT_TRUE(on_disk == states[0] || on_disk == states[1]) << fault;
            }
            // The completed operation is under one of the two names.
            const std::string at_old = recovered(file);
            const std::string at_new = om_file_exists(moved) ? recovered(moved) : std::string();
            EXPECT_TRUE(at_old == states[1] || at_new == states[1])
                << fault << "\nold: " << at_old << "\nnew: " << at_new;
        }
    }
}

TEST_F(SaveCrashTest, RestoreKilledOrFailingAtEveryStep)
{
    int steps = 0;
    const std::vector<std::string> states = expected_states("restore", steps);
    ASSERT_GE(steps, 8);
    int n = 0;
    for (const char* kind : {"kill", "error", "torn"}) {
        for (int step = 1; step <= steps; ++step) {
            const std::string fault = std::string(kind) + ":" + std::to_string(step);
            const std::string dir = fresh_run("restore" + std::to_string(n++));
            const std::string file = dir + "/plan.omp";
            const std::string snapshot_before = read_file(file);
            const SaveChildRun run = run_child("restore", file, dir + "/home", fault, "");
            EXPECT_EQ(run.crashed, std::string(kind) != "error") << fault;
            FolderScope folders(dir + "/home");
            const std::string snapshot = file_content(OmDatabase::get_scratch_name(file) + ".bk0");
            // The file opens with the live state saved before the restore,
            // or with the snapshot.
            const std::string on_disk = file_content(file);
            EXPECT_FALSE(on_disk.empty()) << fault;
            const std::string back = recovered(file);
            EXPECT_TRUE(back == states[2] || back == snapshot) << fault << ": " << back;
            if (back != states[2]) {
                // The live state is kept in the pre-restore copy.
                const std::string kept = file_content(OmDatabase::get_scratch_name(file) + ".bkc");
                EXPECT_EQ(kept, states[2]) << fault;
            }
            (void)snapshot_before;
        }
    }
}

} // namespace
