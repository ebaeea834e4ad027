// Full saves: the files on disk afterwards, the backup rotation and its 7200 s
// rule, the base copy, verification with its rollback, the replacement by
// another file's text and the two saving settings.
#include "LibDatabase/db/savetest.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerrhandler.h"
#include "LibCore/log/omlog.h"
#include "LibDatabase/db/engine/omdbjournalscan.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Runs full saves of a database, in one go and in slices, and compares what they leave on disk
// with what the database holds in memory. A save writes its text to ".new", ties the journal to
// that text by its digest, links the earlier file to ".old" and renames ".new" into place; the
// tests look at the file and its neighbours after success, refusal and failure. save_in_steps
// drives the sliced form for several tests and can slip a change in between two slices. Time moves
// only where a test calls advance, and disk faults are set by counting file operations, so the
// order of operations within a save matters to the tests that inject them.
class SaveTest : public SaveFixture
{
protected:
    static int save_in_steps(OmDatabase& db, bool validate, int change_at, int& count);
};

TEST_F(SaveTest, SaveWritesTheFileAndLeavesNoTemporaryFiles)
{
    const std::string file = path("plan.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    add_item(db, "first", "Add");
    ASSERT_TRUE(db.needs_save());
    // Taken before the save, so that the comparison below shows exactly what the save appended to
    // the journal: one tie with the digest of the new file, and nothing else.
    const std::string journal = read_file(OmDatabase::partial_name(file));
    ASSERT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(db.needs_save());
    EXPECT_FALSE(om_file_exists(file + ".new"));
    EXPECT_FALSE(om_file_exists(file + ".old"));
    EXPECT_FALSE(om_file_exists(file + ".copy"));
    EXPECT_EQ(file_objects(file), exported(db));
    EXPECT_EQ(read_file(scratch(file, ".lkg")), read_file(file));
    // The read-back neither appends to the live journal nor removes it; the
    // save only names the file the journal's later blocks continue.
    EXPECT_EQ(read_file(OmDatabase::partial_name(file)),
              journal + "!Continues!" + OmDBJournalScan::digest(read_file(file)) + "\n\n");
    EXPECT_EQ(db.get_write_host(), omapplication().get_hostname());
    // The permissions of the earlier file carry over.
    ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
    add_item(db, "second", "Add");
    ASSERT_EQ(db.save(true, true, false), OmErrC_ok) << last_raised().text;
    struct stat info;
    // The save renames a newly written file into place, and a new file has its own mode, so 0600
    // is found here only if the save carried it over. The mask 0777 drops the file type bits that
    // st_mode also holds.
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    DbTestDatabase again("Zizev");
    ASSERT_EQ(again.load(file, false, "", true, false, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(again.top_count(), 2);
    again.set_filename("");
}

// Steps until the save in steps is over, with a change made before the
// step of that number (0: none); the save's result.
int SaveTest::save_in_steps(OmDatabase& db, bool validate, int change_at, int& count)
{
    // If begin_save fails, the loop is never entered: count stays 0 and the error goes straight
    // back to the caller.
    int r = db.begin_save(true, true, validate);
    bool done = false;
    count = 0;
    while (r == OmErrC_ok && !done) {
        // count is raised before it is compared, so the first step is number 1 and a change_at of
        // 0 never matches. The change is made before the step of that number runs, not after it.
        if (++count == change_at) {
            add_item(db, "late", "Late");
        }
        // No time at all: a slice of one object.
        r = db.save_step(0.0, done);
        // Once the text is complete, further steps only ask whether the worker has finished, so
        // the loop waits a little between them instead of spinning.
        if (!done) {
            // The worker's write and flush take a while.
            if (count > 20000) {
                // With a pause of 1 ms after each step, 20000 steps are at least 20 seconds. A
                // save that never ends then fails the caller's comparison with OmErrC_ok instead
                // of hanging the test run.
                return -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    return r;
}

TEST_F(SaveTest, ASaveInStepsWritesWhatTheSaveInOneGoWrites)
{
    const std::string file = path("steps.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    for (const char* value : {"a", "b", "c", "d", "e"}) {
        add_item(db, value, "Add");
    }
    int count = 0;
    ASSERT_EQ(save_in_steps(db, true, 0, count), OmErrC_ok) << last_raised().text;
    // The header and the own record, then one object a step, then the write.
    EXPECT_GE(count, 6);
    EXPECT_FALSE(db.save_under_way());
    EXPECT_FALSE(db.needs_save());
    EXPECT_FALSE(om_file_exists(file + ".new"));
    EXPECT_FALSE(om_file_exists(file + ".old"));
    EXPECT_EQ(file_objects(file), exported(db));
    EXPECT_EQ(read_file(scratch(file, ".lkg")), read_file(file));
    const std::string journal = read_file(OmDatabase::partial_name(file));
    const std::string tie = "!Continues!" + OmDBJournalScan::digest(read_file(file)) + "\n\n";
    // Both sizes are unsigned: with a journal shorter than the tie the subtraction below would
    // wrap to a huge position and substr would throw, so this must stop the test first.
    ASSERT_GE(journal.size(), tie.size());
    // Only the end is compared, since the journal also holds the blocks of the five added items
    // before the tie.
    EXPECT_EQ(journal.substr(journal.size() - tie.size()), tie);
    // The save in one go writes the same objects.
    const std::string stepped = file_objects(file);
    ASSERT_EQ(db.save(true, true, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(file_objects(file), stepped);
    DbTestDatabase again("Zizev");
    ASSERT_EQ(again.load(file, false, "", true, false, false), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(again.top_count(), 5);
    again.set_filename("");
}

// A change at any step, while the text is built or while the worker writes
// it, starts the text again: the file holds the state after the change, and
// a load with the journal gives it back.
TEST_F(SaveTest, AChangeBetweenTheStepsOfASaveIsInTheSavedFile)
{
    // Five objects take five steps of text; the sixth finds the file
    // written or being written.
    for (int change_at = 1; change_at <= 6; ++change_at) {
        SCOPED_TRACE(change_at);
        // Each pass has a file of its own, so the journal and copies left by one pass can't
        // influence the next.
        const std::string file = path("change" + std::to_string(change_at) + ".omp");
        DbTestDatabase db("Zizev");
        open(db, file);
        for (const char* value : {"a", "b", "c", "d", "e"}) {
            add_item(db, value, "Add");
        }
        int count = 0;
        ASSERT_EQ(save_in_steps(db, false, change_at, count), OmErrC_ok) << last_raised().text;
        // Shows that the change was really made. A save that ended in fewer steps than change_at
        // would never have added the late item, and the pass would prove nothing about changes
        // during a save.
        ASSERT_GE(count, change_at);
        EXPECT_FALSE(db.needs_save());
        EXPECT_FALSE(om_file_exists(file + ".new"));
        EXPECT_EQ(file_objects(file), exported(db));
        DbTestDatabase again("Zizev");
        ASSERT_EQ(again.load(file, false, "", true, false, false), OmErrC_ok) << last_raised().text;
        // The five items added before the save and the late one.
        EXPECT_EQ(again.top_count(), 6);
        again.set_filename("");
        db.set_filename("");
    }
}

// A save in one go, or an unload, during a save in steps ends the one in
// steps; its next step finds nothing to do.
TEST_F(SaveTest, ASaveInOneGoEndsASaveInSteps)
{
    const std::string file = path("ended.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    add_item(db, "a", "Add");
    add_item(db, "b", "Add");
    ASSERT_EQ(db.begin_save(true, true, false), OmErrC_ok);
    bool done = false;
    // With no time allowed, this step takes one object of the two, so the save is still under way
    // and its half-built text lacks both "b" and the later "c".
    ASSERT_EQ(db.save_step(0.0, done), OmErrC_ok);
    ASSERT_TRUE(db.save_under_way());
    add_item(db, "c", "Add");
    ASSERT_EQ(db.save(true, true, false), OmErrC_ok) << last_raised().text;
    EXPECT_FALSE(db.save_under_way());
    // A caller that still steps the ended save gets OmErrC_ok with done set, so a loop like the
    // one in save_in_steps stops without an error. done was declared false, so the true below has
    // to come from save_step.
    EXPECT_EQ(db.save_step(0.0, done), OmErrC_ok);
    EXPECT_TRUE(done);
    EXPECT_FALSE(om_file_exists(file + ".new"));
    EXPECT_EQ(file_objects(file), exported(db));
}

// A save of a read-only or unloaded database is an error of severity 3 that leaves the file as it
// was. A loaded database without a file name is no error at all: the save returns severity 0 and
// raises nothing that the test would check.
TEST_F(SaveTest, GuardsTable)
{
    struct Case {
        const char* note;
        bool load, read_only;
        const char* name; // "" for no file
        int severity;
        const char* text;
    };
    const Case cases[] = {
        {"read-only", true, true, "ro.omp", 3, "This database was opened read-only."},
        {"not loaded", false, false, "nl.omp", 3, "Database file %F not loaded."},
        {"no file name", true, false, "", 0, ""},
    };
    for (const Case& c : cases) {
        // Drops the errors of the case before, so that last_raised can't match on an old message.
        clear_errors();
        DbTestDatabase db("Zizev");
        const std::string file = *c.name != '\0' ? path(c.name) : std::string();
        if (!file.empty()) {
            dbcore_make_project(file);
        }
        if (c.load) {
            ASSERT_EQ(db.load(file, c.read_only, false, "", false, false, false, false), OmErrC_ok)
                << c.note << ": " << last_raised().text;
        } else {
            // Gives the database a name without loading it, so the save has a file to name in its
            // message but still meets the check for a loaded database.
            db.set_filename(file);
        }
        const std::string before = file.empty() ? "" : read_file(file);
        const int r = db.save(true, true, true);
        EXPECT_EQ(dbcore_severity(r), c.severity) << c.note;
        if (c.severity > 0) {
            std::string text = c.text;
            // The full path is known only at run time, so the table marks its place with %F. For
            // "nl.omp" the expected text becomes "Database file", the path under the test's
            // directory, and "not loaded."
            const std::size_t at = text.find("%F");
            if (at != std::string::npos) {
                text.replace(at, 2, file);
            }
            EXPECT_EQ(last_raised().text, text) << c.note;
        }
        if (!file.empty()) {
            EXPECT_EQ(read_file(file), before) << c.note;
            EXPECT_FALSE(om_file_exists(file + ".new")) << c.note;
        }
        db.set_filename("");
    }
}

TEST_F(SaveTest, BackupsRotateAtMostOnceEvery7200Seconds)
{
    const std::string file = path("rot.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    ASSERT_EQ(db.set_backup_count(3), OmErrC_ok);
    // A backup 3 left by an earlier, larger count is never touched.
    write_file(scratch(file, ".bk3"), "left over");
    std::vector<std::string> versions; // the file before each rotating save
    struct Step {
        std::int64_t advance;
        bool rotates;
    };
    // A rotation needs more than 7200 s since the last rotation, not since the last save. Step 2
    // comes at exactly 7200 and doesn't rotate; step 3 adds 1 s, which makes 7201, and does. Step
    // 5 comes 100 s after a rotation and is skipped, and step 6 brings the distance to 7300.
    const Step steps[] = {{0, true},    {7200, false}, {1, true},   {7201, true},
                          {100, false}, {7200, true},  {7201, true}};
    int n = 0;
    for (const Step& s : steps) {
        advance(s.advance);
        const std::string before = read_file(file);
        add_item(db, "v" + std::to_string(n++), "Add");
        ASSERT_EQ(db.save(true, true, false), OmErrC_ok) << last_raised().text;
        EXPECT_FALSE(om_file_exists(file + ".old")) << n;
        if (s.rotates) {
            // The newest goes to the front, so index i matches the suffix ".bk" plus i. The five
            // rotating steps make five versions, of which the loop below looks at the first three;
            // the older two have dropped off the end. A file replaced by a save that doesn't
            // rotate is in no backup.
            versions.insert(versions.begin(), before);
        }
        for (std::size_t i = 0; i < 3; ++i) {
            const std::string name = scratch(file, ".bk" + std::to_string(i));
            if (i < versions.size()) {
                EXPECT_EQ(read_file(name), versions[i]) << "save " << n << " backup " << i;
            } else {
                // Until three rotations have taken place, the higher numbers must not exist yet.
                // After the first save only backup 0 is there.
                EXPECT_FALSE(om_file_exists(name)) << "save " << n << " backup " << i;
            }
        }
    }
    EXPECT_EQ(read_file(scratch(file, ".bk3")), "left over");
}

TEST_F(SaveTest, NoBackupsBelowOneAndTheOldFileIsDropped)
{
    for (int count : {0, -4}) {
        const std::string file = path("none" + std::to_string(-count) + ".omp");
        DbTestDatabase db("Zizev");
        open(db, file);
        db.set_backup_count(count);
        for (int i = 0; i < 2; ++i) {
            // More than the 7200 s between rotations, so the time rule would allow a backup on
            // each save and its absence is due to the count alone.
            advance(8000);
            add_item(db, "x", "Add");
            ASSERT_EQ(db.save(true, true, false), OmErrC_ok) << last_raised().text;
            EXPECT_FALSE(om_file_exists(file + ".old"));
            EXPECT_FALSE(om_file_exists(scratch(file, ".bk0")));
        }
        db.set_filename("");
    }
}

TEST_F(SaveTest, TheFirstSaveOfANewFileMakesNoBackup0ButShiftsTheOthers)
{
    const std::string file = path("fresh.omp");
    write_file(scratch(file, ".bk0"), "zero");
    DbTestDatabase db("Zizev");
    // The load makes the first save itself: no such file exists, and with true as the second
    // argument it creates one. The rotation then moves backup 0 to backup 1, but there is no
    // earlier file to become the new backup 0.
    ASSERT_EQ(db.load(file, true, "", false, false, false), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(om_file_exists(file));
    EXPECT_FALSE(om_file_exists(scratch(file, ".bk0")));
    EXPECT_EQ(read_file(scratch(file, ".bk1")), "zero");
    db.set_filename("");
}

TEST_F(SaveTest, SettingsAreClampedAndStored)
{
    struct Case {
        int count;
        int kept;
        const char* stored;
    };
    // The count is kept within 0 to 100 and the stored setting holds the clamped number, not the
    // one asked for: -3 is stored as "0" and 1000000 as "100".
    const Case cases[] = {
        {7, 7, "7"}, {0, 0, "0"}, {-3, 0, "0"}, {100, 100, "100"}, {1000000, 100, "100"}};
    OmDatabase db("Zizev");
    for (const Case& c : cases) {
        EXPECT_EQ(db.set_backup_count(c.count), OmErrC_ok);
        EXPECT_EQ(db.get_backup_count(), c.kept) << c.count;
        EXPECT_EQ(omparam()->get_system_value("Backups"), c.stored) << c.count;
    }
    EXPECT_EQ(db.set_autosave(false), OmErrC_ok);
    EXPECT_FALSE(db.get_autosave());
    EXPECT_EQ(omparam()->get_system_value("AutoSave"), "0");
    db.set_autosave(true);
    EXPECT_EQ(omparam()->get_system_value("AutoSave"), "1");
}

TEST_F(SaveTest, BaseCopyRules)
{
    // index empty: from the new file; index not empty: from the earlier
    // file; no earlier file: from the new file, so undo finds a base.
    {
        // Nothing is added before the first save, so the index is empty and the base equals the
        // file just written.
        const std::string file = path("b1.omp");
        DbTestDatabase db("Zizev");
        open(db, file);
        ASSERT_EQ(db.save(true, true, false), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(read_file(base_name(file)), read_file(file));
        // Made once: later saves leave it.
        const std::string base = read_file(base_name(file));
        add_item(db, "later", "Add");
        advance(10);
        ASSERT_EQ(db.save(true, true, false), OmErrC_ok);
        EXPECT_EQ(read_file(base_name(file)), base);
        db.set_filename("");
    }
    {
        const std::string file = path("b2.omp");
        DbTestDatabase db("Zizev");
        open(db, file);
        // Read before the item is added: with a change in the index the base must be the state
        // that change started from, which is this text and not the saved one.
        const std::string before = read_file(file);
        add_item(db, "one", "Add");
        ASSERT_EQ(db.save(true, true, false), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(read_file(base_name(file)), before);
        db.set_filename("");
    }
    {
        const std::string file = path("b3.omp");
        DbTestDatabase db("Zizev");
        open(db, file);
        add_item(db, "one", "Add");
        // The index isn't empty, so the base would come from the earlier file, but that file is
        // now gone. The save has to fall back on its own new text.
        om_delete_file(file, true);
        ASSERT_EQ(db.save(true, true, false), OmErrC_ok) << last_raised().text;
        EXPECT_EQ(read_file(base_name(file)), read_file(file));
        ASSERT_TRUE(db.can_undo());
        EXPECT_EQ(db.undo(), OmErrC_ok) << last_raised().text;
        db.set_filename("");
    }
}

// In one go, and in steps whose read-back load runs on the worker.
TEST_F(SaveTest, AVerificationFailureRestoresThePreviousFile)
{
    for (const bool in_steps : {false, true}) {
        SCOPED_TRACE(in_steps);
        const std::string file = path(in_steps ? "checksteps.omp" : "check.omp");
        DbFailingCheckDatabase db;
        open(db, file);
        const std::string before = read_file(file);
        add_item(db, "new", "Add");
        clear_errors();
        int count = 0;
        const int r = in_steps ? save_in_steps(db, true, 0, count) : db.save(true, true, true);
        EXPECT_EQ(dbcore_severity(r), 3);
        // The returned value carries the severity as well as the code; the remainder by 100000
        // leaves the bare code.
        EXPECT_EQ(r % 100000, OmDatabase::OmErrC_CorruptDatabase);
        const std::string text = last_raised().text;
        EXPECT_NE(text.find("Unable to load database " + file + "."), std::string::npos) << text;
        EXPECT_NE(text.find("Moved " + file + ".old back to " + file), std::string::npos) << text;
        EXPECT_EQ(read_file(file), before);
        EXPECT_FALSE(om_file_exists(file + ".old"));
        EXPECT_FALSE(om_file_exists(file + ".new"));
        // The file is back at its earlier text while the new item exists only in the database and
        // its journal, so the database must still count as unsaved.
        EXPECT_TRUE(db.needs_save());
        const std::string log = omlog()->read("cloud");
        EXPECT_NE(log.find("!Failed Validate"), std::string::npos);
        EXPECT_NE(log.find("@verify Failed"), std::string::npos);
        // Without validation the same save goes through.
        EXPECT_EQ(db.save(true, true, false), OmErrC_ok) << last_raised().text;
        EXPECT_FALSE(db.needs_save());
        db.set_filename("");
    }
}

TEST_F(SaveTest, AVerificationFailureWithoutAnEarlierFileKeepsTheNewOne)
{
    const std::string file = path("nocheck.omp");
    DbFailingCheckDatabase db;
    // Loading with an empty name and naming the file afterwards gives a loaded database whose file
    // doesn't exist yet. The save then has no ".old" to move back when the read-back fails, so the
    // new file stays and the message says nothing of a move.
    ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
    db.set_filename(file);
    add_item(db, "new", "Add");
    clear_errors();
    EXPECT_EQ(dbcore_severity(db.save(true, true, true)), 3);
    EXPECT_EQ(last_raised().text.find("Moved"), std::string::npos);
    EXPECT_EQ(file_objects(file), exported(db));
    db.set_filename("");
}

TEST_F(SaveTest, OnlyRegularFilesAreReplaced)
{
    // A symbolic link stays a link; the file it names gets the new content.
    const std::string real = path("real.omp");
    const std::string link = path("link.omp");
    dbcore_make_project(real);
    ASSERT_EQ(::symlink(real.c_str(), link.c_str()), 0);
    {
        DbTestDatabase db("Zizev");
        ASSERT_EQ(db.load(link, false, "", false, false, false), OmErrC_ok) << last_raised().text;
        add_item(db, "through the link", "Add");
        ASSERT_EQ(db.save(true, true, true), OmErrC_ok) << last_raised().text;
        struct stat info;
        // lstat describes the link itself. stat would follow it to the real file, and S_ISLNK
        // could never be true.
        ASSERT_EQ(::lstat(link.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
        EXPECT_EQ(file_objects(real), exported(db));
        db.set_filename("");
    }
    // Anything else is never renamed over.
    const std::string fifo = path("pipe.omp");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    DbTestDatabase db("Zizev");
    // The pipe gets its name only after the load, so the load never opens it: opening a pipe for
    // reading blocks until something opens it for writing.
    ASSERT_EQ(db.load("", false, "", false, false, false), OmErrC_ok);
    db.set_filename(fifo);
    clear_errors();
    EXPECT_EQ(dbcore_severity(db.save(true, true, false)), 3);
    EXPECT_EQ(last_raised().text, "Could not replace " + fifo + ": it is not a regular file.");
    struct stat info;
    ASSERT_EQ(::lstat(fifo.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
    EXPECT_FALSE(om_file_exists(fifo + ".new"));
    db.set_filename("");
}

TEST_F(SaveTest, AFailedWriteKeepsTheFileAndTheDatabaseNeedsSaving)
{
    struct Case {
        const char* note;
        OmDBFileIO::E_Fault fault;
        int step; // counted from the start of the save
        const char* text;
    };
    // Steps of a save without read-back: write, flush, close of ".new".
    const Case cases[] = {
        {"write", OmDBFileIO::E_FaultError, 1, "Failed write of %F.new"},
        {"flush", OmDBFileIO::E_FaultError, 2, "Failed write of %F.new"},
        {"close", OmDBFileIO::E_FaultError, 3, "Failed write of %F.new"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string file = path("io" + std::to_string(n++) + ".omp");
        DbTestDatabase db("Zizev");
        open(db, file);
        ASSERT_EQ(db.save(true, true, false), OmErrC_ok);
        const std::string before = read_file(file);
        add_item(db, "unsaved", "Add");
        clear_errors();
        // Set right before the save and cleared right after it, so that the step is counted from
        // the save's first operation and the test's own reading of files isn't hit.
        OmDBFileIO::set_fault(c.fault, c.step);
        EXPECT_EQ(dbcore_severity(db.save(true, true, false)), 3) << c.note;
        OmDBFileIO::clear_fault();
        std::string text = c.text;
        text.replace(text.find("%F"), 2, file);
        // The injected fault is reported as ENOSPC, whose number and wording belong to the
        // platform. On Linux the text ends in "(error 28 - No space left on device)".
        text += " (error " + std::to_string(ENOSPC) + " - " + std::strerror(ENOSPC) + ")";
        EXPECT_EQ(last_raised().text, text) << c.note;
        // Not "Internal program error.": the user reads the same.
        EXPECT_EQ(omuserinfo_get(), text) << c.note;
        EXPECT_EQ(read_file(file), before) << c.note;
        EXPECT_TRUE(db.needs_save()) << c.note;
        // In the program an error is thrown as it is raised: the record
        // thrown already carries the user's text.
        get_omerror()->set_action(OmErrAct_Throw, 3);
        OmDBFileIO::set_fault(c.fault, c.step);
        // Stays empty if the save returns without throwing, and the comparison below then fails.
        std::string thrown;
        try {
            db.save(true, true, false);
        } catch (const OmErrDetails& record) {
            thrown = record.get_details(OmErrAsp_User);
        }
        OmDBFileIO::clear_fault();
        get_omerror()->set_action(OmErrAct_Return, 3);
        EXPECT_EQ(thrown, text) << c.note;
        clear_errors();
        // The same change saves once the fault is gone, so neither failed attempt left anything
        // behind that blocks the next.
        EXPECT_EQ(db.save(true, true, false), OmErrC_ok) << c.note;
        db.set_filename("");
    }
}

TEST_F(SaveTest, AFailedCopyOfTheLastKnownGoodKeepsTheEarlierOne)
{
    const std::string file = path("lkg.omp");
    DbTestDatabase db("Zizev");
    open(db, file);
    ASSERT_EQ(db.save(true, true, true), OmErrC_ok);
    const std::string good = read_file(scratch(file, ".lkg"));
    ASSERT_FALSE(good.empty());
    add_item(db, "more", "Add");
    // Steps of this save: write, flush, close of ".new", the journal's tie
    // to it (write, flush), link to ".old", rename ".new"; the read-back;
    // then the copy: write, flush, close, rename.
    OmDBFileIO::reset_steps();
    // Seven steps end with the rename of ".new" and the read-back adds none, so the eighth is the
    // first write of the copy. A file operation added to the save before that point moves the
    // fault elsewhere, and this number must move with it.
    OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, 8);
    // The user is told, as a warning: the save itself stands.
    std::vector<std::pair<int, std::string>> told;
    class Recorder : public OmErrHandler
    {
    public:
        explicit Recorder(std::vector<std::pair<int, std::string>>& out)
            : OmErrHandler(false, false, true, false), m_out(out)
        {
        }
        // Keeps severity and user text in the order in which the errors are raised, and reports
        // each as handled. The list belongs to the test and is declared before the recorder, so it
        // outlives the reference held here.
        int handle(const OmErrDetails& record) override
        {
            m_out.emplace_back(record.get_severity(), record.get_details(OmErrAsp_User));
            return OmErrC_okHandled;
        }

    private:
        std::vector<std::pair<int, std::string>>& m_out;
    } recorder(told);
    get_omerror()->add_handler(&recorder);
    // Errors thrown as they are raised, as in the program.
    get_omerror()->set_action(OmErrAct_Throw, 3);
    int r = OmErrC_ok;
    try {
        r = db.save(true, true, true);
    } catch (const OmErrDetails&) {
        // Reached only if the failed copy is thrown as an error. The severity check below then
        // fails with that value, instead of the exception ending the test before the handler is
        // removed.
        r = omerrorvalue();
    }
    get_omerror()->set_action(OmErrAct_Return, 3);
    // The recorder lives on the stack, so it must be taken out before the test returns, or the
    // error object would keep a pointer to something gone.
    get_omerror()->remove_handler(&recorder);
    OmDBFileIO::clear_fault();
    EXPECT_EQ(dbcore_severity(r), 0) << last_raised().text;
    ASSERT_EQ(told.size(), 1u);
    EXPECT_TRUE(told[0].first == 1 || told[0].first == 2) << "a warning: " << told[0].first;
    // rfind with position 0 matches only at the start, so this tests for a prefix. What follows
    // the bracket is the system's error text, checked separately below.
    EXPECT_EQ(told[0].second.rfind(file + " was saved, but its last known good copy " +
                                       scratch(file, ".lkg") + " could not be updated (",
                                   0),
              0u)
        << told[0].second;
    EXPECT_NE(told[0].second.find(std::strerror(ENOSPC)), std::string::npos) << told[0].second;
    // The copy is written under another name and renamed last. With the fault in its first write
    // the rename is never reached, and the earlier copy keeps its content.
    EXPECT_EQ(read_file(scratch(file, ".lkg")), good);
    EXPECT_EQ(file_objects(file), exported(db));
    EXPECT_FALSE(db.needs_save());
    db.set_filename("");
}

TEST_F(SaveTest, ReplaceFileTakesAGoodTextAndRefusesABadOne)
{
    const std::string file = path("rep.omp");
    DbTestDatabase source("Zizev");
    open(source, file);
    add_item(source, "from elsewhere", "Add");
    std::string text;
    ASSERT_EQ(source.export_db("", &text, false, ""), OmErrC_ok);
    source.set_filename("");

    const std::string mine = path("mine.omp");
    DbTestDatabase db("Zizev");
    open(db, mine);
    // The database has no items of its own at this point, so the count of 1 below can only come
    // from the text of the other database. The file name stays its own.
    ASSERT_EQ(db.replace_file(text), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(db.get_filename(), mine);
    EXPECT_TRUE(db.is_loaded());
    EXPECT_FALSE(db.needs_save());
    EXPECT_EQ(db.top_count(), 1);

    // Makes sure there is a journal beside the file, so that its absence after the failed
    // replacement means something.
    add_item(db, "journaled", "Add");
    ASSERT_TRUE(om_file_exists(OmDatabase::partial_name(mine)));
    clear_errors();
    const int r = db.replace_file("not a database\n");
    // The bare code comes back, with no severity added, and it isn't a warning either, so a caller
    // has to compare the value itself.
    EXPECT_EQ(r, static_cast<int>(OmDatabase::OmErrC_DatabaseNotLoaded));
    EXPECT_FALSE(isomwarn(r));
    EXPECT_TRUE(db.is_loaded());
    // The bad text doesn't bring the earlier content back: both the replaced item and the
    // journaled one are gone, and the database stays loaded but empty. The journal goes too, since
    // its blocks belong to content that is no longer there.
    EXPECT_EQ(db.top_count(), 0);
    EXPECT_FALSE(om_file_exists(OmDatabase::partial_name(mine)));
    db.set_filename("");
}

} // namespace
