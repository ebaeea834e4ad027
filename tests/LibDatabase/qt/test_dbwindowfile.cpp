// Start-up to a loaded window, the lock file, saving, save as, export and
// push, closing and quitting.
#include "common/omtestutil.h"
#include "dbwindowfixture.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/manager/omlockfile.h"
#include "common/omchildrun.h"
#include "common/omtestscreen.h"

#include <QDateTime>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QSignalSpy>

#include <csignal>
#include <sys/resource.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>

using namespace dbwindowtest;

namespace
{
// Reads the whole file into one string and looks for the text as a plain substring, across line
// ends too. A file that cannot be opened reads as empty, so the answer is false, just as for a
// file that lacks the text.
bool file_has(const std::string& file, const std::string& text)
{
    std::ifstream in(file);
    // The extra parentheses around the first iterator are needed: without them the line would
    // declare a function instead of reading the stream.
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find(text) != std::string::npos;
}
} // namespace

// Goes through all that a finished start leaves behind: the loaded and visible window, the recent
// files, both timers, the lock on disk, the title and the auto-save setting.
TEST_F(DbWindowFixture, StartUpLoadsTheFileIntoTheWindow)
{
    const std::string file = project();
    TestWindow& w = started(file);
    ASSERT_TRUE(w.is_db_loaded()) << last_error();
    EXPECT_TRUE(w.is_load_complete());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.m_shows, 1);
    EXPECT_EQ(w.m_calcs, 1) << "one pass runs at once";
    // Asserted rather than expected, since the next line reads element 0.
    ASSERT_FALSE(omapplication().get_recent_files().empty());
    EXPECT_EQ(omapplication().get_recent_files()[0], file);
    // One timer ticks once a minute (60000 ms), the other once a second (1000 ms); both must run
    // as soon as a file is loaded.
    EXPECT_TRUE(w.periodic_timer().isActive());
    EXPECT_EQ(w.periodic_timer().interval(), 60000);
    EXPECT_TRUE(w.frequent_timer().isActive());
    EXPECT_EQ(w.frequent_timer().interval(), 1000);
    // The lock is checked twice: as the window's own state and as a file that other programs can
    // see.
    EXPECT_TRUE(w.get_lockfile().is_locked());
    EXPECT_TRUE(om_file_exists(w.get_lockfile().get_lockfilename()));
    // Outside the data folder the title is the full path.
    EXPECT_EQ(w.windowTitle().toStdString(), file);
    // The test sets no auto-save value of its own, so this "1" is what a start leaves; a "0"
    // stored beforehand is respected, as AutoSaveSettingOfZeroStays shows.
    EXPECT_EQ(omparam()->get_system_value(OmDBManager::C_AutoSave), "1");
    // Polled, because the display need not have been started yet when started() returns.
    EXPECT_TRUE(omtest::wait_until([&] { return w.m_displayStarted == 1; }));
    grab(w, "dbwindow_loaded");
}

// The first pass can take a while on a large file: the user sees the
// loaded file before it, and the pass still runs before start-up ends.
TEST_F(DbWindowFixture, TheLoadedFileIsPaintedBeforeTheFirstPass)
{
    TestWindow& w = started(project());
    ASSERT_TRUE(w.is_load_complete()) << last_error();
    EXPECT_EQ(w.m_calcs, 1);
    // How often a window is painted is up to the platform, so the test asks for at least one paint
    // before the pass and not for an exact count.
    EXPECT_GE(w.m_paintsBeforePass, 1);
}

TEST_F(DbWindowFixture, StartUpWithNoFileCreatesTheDefaultFile)
{
    // An empty name takes the path that get_default_filename gives for "", the first row of the
    // table in DefaultFileNames, and the file is made there on disk.
    TestWindow& w = started("");
    ASSERT_TRUE(w.is_db_loaded()) << last_error();
    const std::string expected = omapplication().get_data_dir() + "/GuiTest.gt";
    EXPECT_EQ(w.get_dbname(), expected);
    EXPECT_TRUE(om_file_exists(expected));
    // Inside the data folder the title is the file name alone.
    EXPECT_EQ(w.windowTitle().toStdString(), "GuiTest.gt");
}

TEST_F(DbWindowFixture, AutoSaveSettingOfZeroStays)
{
    // Stored before the window starts, so that the setting is already there when the database is
    // loaded.
    ASSERT_EQ(omparam()->set_system_value(OmDBManager::C_AutoSave, "0"), OmErrC_ok);
    TestWindow& w = started(project());
    ASSERT_TRUE(w.is_db_loaded());
    EXPECT_FALSE(w.get_db().get_autosave());
}

TEST_F(DbWindowFixture, DefaultFileNames)
{
    const std::string data = omapplication().get_data_dir();
    // The rules behind the rows: an empty name becomes the application's default, a bare name goes
    // into the data folder, an absolute path stays where it is. ".gt" is added only if the name
    // has no extension, so "plan" gives plan.gt while "plan.omp" and "/abs/plan.x" keep theirs.
    const struct {
        std::string name;
        std::string expected;
    } cases[] = {
        {"", data + "/GuiTest.gt"},       {"plan", data + "/plan.gt"},
        {"plan.omp", data + "/plan.omp"}, {"/abs/plan", "/abs/plan.gt"},
        {"/abs/plan.x", "/abs/plan.x"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OmDBManager::get_default_filename(c.name), c.expected) << c.name;
    }
    // An application whose extension was given without its "." names its
    // files the same way.
    OmApplication& app = omapplication();
    // The application object is shared by the whole program, so a copy is taken here and put back
    // at the end of the test.
    const OmApplication kept(app);
    // Every value is taken over from the running application except the extension, which is "gt"
    // in place of ".gt".
    const OmApplication dotless(0, nullptr, app.get_application(), app.get_title(), "gt",
                                app.get_release(), app.get_tag(), app.get_date(),
                                app.get_description(), app.get_company(), app.get_domain(),
                                app.get_copyright(), app.get_authors(), app.get_logo(),
                                app.get_email(), app.get_web(), app.get_website());
    app = dotless;
    ASSERT_EQ(omapplication().get_extension(), "gt");
    // The same table must hold unchanged: "plan" still gives plan.gt, neither "plangt" nor
    // "plan..gt".
    for (const auto& c : cases) {
        EXPECT_EQ(OmDBManager::get_default_filename(c.name), c.expected)
            << "without dot: " << c.name;
    }
    // Restores the extension with its dot for the tests that run later in this process.
    app = kept;
}

// A copy of a file from elsewhere gets its own name in the data folder: the
// name itself while free, else the first numbered one that is.
TEST_F(DbWindowFixture, AppFileTakesTheFirstFreeName)
{
    const std::string data = omapplication().get_data_dir();
    // The folder must exist before the loop below writes into it, as an ofstream creates files but
    // no directories.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(data)));
    const std::string source = temp_path("elsewhere/plan.omp");
    // The data folder holds no plan.omp yet, so the name is taken over without a number.
    EXPECT_EQ(OmDBManagerQt::app_file(source), data + "/plan.omp");
    // With plan.omp and plan0.omp taken, the next candidate is plan1.omp: the numbering starts at
    // 0 and the number goes before the extension.
    for (const char* taken : {"/plan.omp", "/plan0.omp"}) {
        std::ofstream(data + taken) << "x";
    }
    EXPECT_EQ(OmDBManagerQt::app_file(source), data + "/plan1.omp");
}

// A cloud file that is not there is reported, and the local copy of the
// same name is left as it was.
TEST_F(DbWindowFixture, OpenCloudFileOfAMissingFileTouchesNothing)
{
    OmDatabase db;
    TestWindow w(db);
    const std::string data = omapplication().get_data_dir();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(data)));
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // the cloud file is asked for.
    std::ofstream(data + "/shared.gt") << "keep";
    const std::string missing = temp_path("cloud/shared.gt");
    // A missing cloud file is a warning for the caller, and the text naming the full path is found
    // in the last error.
    EXPECT_TRUE(isomwarn(w.open_cloud_file(missing)));
    EXPECT_NE(last_error().find("Could not open " + missing), std::string::npos) << last_error();
    EXPECT_TRUE(om_file_exists(data + "/shared.gt"));
    // Nor does the failed opening leave a .cloudBack file beside the local copy.
    EXPECT_FALSE(om_file_exists(data + "/shared.gt.cloudBack"));
}

// --- The lock file ------------------------------------------------------------------

TEST_F(DbWindowFixture, LockPathsAreKeyedByTheFullPath)
{
    const std::string a = temp_path("alice/plan.gt");
    const std::string b = temp_path("anna/plan.gt");
    // The folders have the same initials, the files the same name.
    EXPECT_NE(OmLockFile::lock_path(a), OmLockFile::lock_path(b));
    // The ".." is resolved before the path becomes a key. Otherwise two spellings of one path
    // would give two locks, and the same file could be held twice.
    EXPECT_EQ(OmLockFile::lock_path(a), OmLockFile::lock_path(temp_path("alice/../alice/plan.gt")));
    // The "/" belongs to the prefix that is compared, so a neighbouring folder whose name merely
    // starts like the cache folder does not match.
    const std::string cache = omapplication().get_cache_dir() + "/";
    EXPECT_EQ(OmLockFile::lock_path(a).compare(0, cache.size(), cache), 0);
}

// Two OmLockFile objects in one process stand for two windows: the lock counts between objects,
// not only between programs.
TEST_F(DbWindowFixture, LockHeldInOneWindow)
{
    const std::string file = project();
    OmLockFile first;
    OmLockFile second;
    ASSERT_EQ(first.lock(file, false), OmErrC_ok);
    // Locking again from the same holder releases and takes it again.
    EXPECT_EQ(first.lock(file, false), OmErrC_ok);
    // A lock held elsewhere is answered with OmErrC_FileOpen, the code by which the tests below
    // recognise a refusal.
    EXPECT_EQ(second.lock(file, false), OmErrC_FileOpen);
    EXPECT_EQ(second.lock(file, true), OmErrC_ok) << "a forced lock takes over";
    EXPECT_EQ(second.unlock(), OmErrC_ok);
    EXPECT_EQ(second.unlock(), OmErrC_ok) << "releasing twice is harmless";
}

// The second window asks what to do about the lock, and the answer "Quit" leaves it with no
// database and no running timer.
TEST_F(DbWindowFixture, SecondWindowOnTheSameFileIsRefused)
{
    const std::string file = project();
    TestWindow& first = started(file);
    ASSERT_TRUE(first.is_db_loaded());
    TestWindow& second = make_window();
    // Answers are queued before the call that raises the question, as the message box takes them
    // from the queue when it opens.
    script_message("Quit");
    // The start itself returns OmErrC_ok even when the file is refused; whether it was loaded
    // shows only in is_db_loaded().
    EXPECT_EQ(second.start(file, false, 60000, 300000, "GuiTest", 1), OmErrC_ok);
    EXPECT_TRUE(settled(second));
    EXPECT_FALSE(second.is_db_loaded());
    EXPECT_TRUE(asked("Load File")) << "the lock question";
    EXPECT_FALSE(second.periodic_timer().isActive());
}

// Losing a lock to a forced one must make the first holder powerless over the lock file. Each way
// of letting go is tried, and each time the new holder must still keep others out.
TEST_F(DbWindowFixture, ALockTakenOverStaysWithItsNewHolder)
{
    const std::string file = project();
    const std::string path = OmLockFile::lock_path(file);
    // The holder that loses the lock lets go by unlocking, by locking
    // another file, or by going away.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        // Held by pointer so that the third way can destroy this holder while the other two
        // objects live on.
        auto first = std::make_unique<OmLockFile>();
        OmLockFile second;
        OmLockFile third;
        ASSERT_EQ(first->lock(file, false), OmErrC_ok);
        ASSERT_EQ(second.lock(file, true), OmErrC_ok);
        if (way == 0) {
            EXPECT_EQ(first->unlock(), OmErrC_ok);
        } else if (way == 1) {
            // Locking another file lets go of the lock held so far, and that step must not delete
            // the file that now belongs to the second holder.
            EXPECT_EQ(first->lock(project("other.gt"), false), OmErrC_ok);
        } else {
            first.reset();
        }
        EXPECT_TRUE(om_file_exists(path)) << "the new holder's lock file was deleted";
        // The file being there is not enough; it must also still refuse a newcomer.
        EXPECT_EQ(third.lock(file, false), OmErrC_FileOpen) << "a third holder is not stopped";
        // The lock is given back by its real holder, after which the file is gone and the third
        // holder gets the lock without force.
        EXPECT_EQ(second.unlock(), OmErrC_ok);
        EXPECT_FALSE(om_file_exists(path)) << "the holder's own unlock deletes it";
        EXPECT_EQ(third.lock(file, false), OmErrC_ok);
        EXPECT_EQ(third.unlock(), OmErrC_ok);
    }
}

// The same rule as in the test above, seen through whole windows: the first window closes after
// the second took its lock by "Open Anyway".
TEST_F(DbWindowFixture, ClosingTheWindowThatWasOpenedOverLeavesTheOtherLocked)
{
    const std::string file = project();
    TestWindow& first = started(file);
    ASSERT_TRUE(first.is_db_loaded());
    TestWindow& second = make_window();
    script_message("Open Anyway");
    EXPECT_EQ(second.start(file, false, 60000, 300000, "GuiTest", 1), OmErrC_ok);
    EXPECT_TRUE(settled(second));
    ASSERT_TRUE(second.is_db_loaded()) << last_error();

    // Closing unloads the first window's file and lets go of its lock object, which no longer owns
    // the lock file.
    EXPECT_TRUE(first.close());
    EXPECT_TRUE(om_file_exists(OmLockFile::lock_path(file)));
    EXPECT_TRUE(second.get_lockfile().is_locked());
    // A third window probes the lock: it must be asked, which proves that the second window's lock
    // still works and is not just a leftover file.
    TestWindow& third = make_window();
    script_message("Quit");
    EXPECT_EQ(third.start(file, false, 60000, 300000, "GuiTest", 1), OmErrC_ok);
    EXPECT_TRUE(settled(third));
    EXPECT_TRUE(asked("Load File")) << "the third window opened the file without asking";
    EXPECT_FALSE(third.is_db_loaded());
}

// The child of the lock-over test: takes the lock of OM_LOCK_FILE as a
// window does, keeps it until its input closes, then lets go of it.
TEST(DbWindowChild, DISABLED_HoldsLockThenLetsGo)
{
    // The lock files of both programs in one cache folder, as for one user.
    setenv("XDG_CACHE_HOME", omtest::env_value("OM_LOCK_CACHE").c_str(), 1);
    // Made first: the application object names the program when it is made.
    (void)omapplication();
    // The child takes over the parent's names so that both programs arrive at the same lock path;
    // the parent compares it with the path reported below.
    QCoreApplication::setOrganizationName(QString::fromStdString(omtest::env_value("OM_LOCK_ORG")));
    QCoreApplication::setApplicationName(QString::fromStdString(omtest::env_value("OM_LOCK_APP")));
    OmLockFile lock;
    // Not forced, so the child gets the lock only if nobody holds it; the parent stops the test
    // unless "1" is reported.
    const int r = lock.lock(omtest::env_value("OM_LOCK_FILE"), false);
    omtest::report_to_parent("locked", r == OmErrC_ok ? "1" : "0");
    omtest::report_to_parent("path", lock.get_lockfilename());
    std::string line;
    // Blocks until the parent closes the pipe, which ends the input. By then the parent has taken
    // the lock over.
    std::getline(std::cin, line);
    lock.unlock();
    omtest::report_to_parent("released", "1");
    // Ends at once without running exit handlers or static destructors, so the unlock above is the
    // last thing this program does to the lock.
    std::_Exit(0);
}

// The takeover again, this time between two real processes: the child loses its lock to this
// program and then unlocks, which must leave the new lock file in place.
TEST_F(DbWindowFixture, AProgramWhoseLockWasTakenOverLeavesTheNewLock)
{
    const std::string file = project();
    const std::string path = OmLockFile::lock_path(file);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OM_LOCK_FILE", QString::fromStdString(file));
    // The cache folder travels under a name of its own, and the child sets XDG_CACHE_HOME from it
    // before it makes its application object.
    env.insert("OM_LOCK_CACHE", qEnvironmentVariable("XDG_CACHE_HOME"));
    env.insert("OM_LOCK_ORG", QCoreApplication::organizationName());
    env.insert("OM_LOCK_APP", QCoreApplication::applicationName());
    env.insert("TMPDIR", temp_dir());
    env.insert("TEST_TMPDIR", temp_dir());
    child.setProcessEnvironment(env);
    // Runs this same test program again, narrowed to the one child test. That test is disabled so
    // that a normal run skips it, hence the second flag.
    child.start(QCoreApplication::applicationFilePath(),
                {"--gtest_filter=DbWindowChild.DISABLED_HoldsLockThenLetsGo",
                 "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForStarted());
    QByteArray out;
    // Collects the child's output over all calls, since one read may bring several reports or only
    // a part of one. A report that came in early is still found by a later wait.
    const auto wait_for = [&](const char* what) {
        return omtest::wait_until(
            [&] {
                child.waitForReadyRead(100);
                out += child.readAllStandardOutput();
                return out.contains(what);
            },
            60000);
    };
    ASSERT_TRUE(wait_for("CRASH:locked"));
    ASSERT_TRUE(out.contains("CRASH:locked 1")) << out.toStdString();

    ASSERT_TRUE(wait_for("CRASH:path"));
    // Both programs must mean the same lock file, or the takeover below would prove nothing.
    ASSERT_TRUE(out.contains(("CRASH:path " + path).c_str()))
        << out.toStdString() << " vs " << path;
    OmLockFile mine;
    // The plain attempt is refused, which shows that the child's lock holds across processes
    // before it is forced.
    EXPECT_EQ(mine.lock(file, false), OmErrC_FileOpen);
    ASSERT_EQ(mine.lock(file, true), OmErrC_ok);
    // The child unlocks only when its input ends, so closing it here puts the unlock after the
    // forced takeover.
    child.closeWriteChannel();
    ASSERT_TRUE(wait_for("CRASH:released")) << out.toStdString();
    EXPECT_TRUE(child.waitForFinished(60000));
    EXPECT_TRUE(om_file_exists(path)) << "the other program deleted this lock";
    OmLockFile third;
    // "mine" is still in scope and holds the lock, so a third holder has to be refused.
    EXPECT_EQ(third.lock(file, false), OmErrC_FileOpen);
}

// The child of the lock tests: holds the lock file named by OM_LOCK_PATH and
// either ends without releasing it or keeps it until its input closes.
TEST(DbWindowChild, DISABLED_HoldsLock)
{
    const std::string path = omtest::env_value("OM_LOCK_PATH");
    // Never deleted on purpose: the destructor of QLockFile would release the lock and remove the
    // file that must stay behind.
    auto* lock = new QLockFile(QString::fromStdString(path));
    // With a stale time of 0 Qt does not treat the lock as stale because of its age, however long
    // the child keeps it.
    lock->setStaleLockTime(0);
    // A timeout of 0 makes one attempt and does not wait, so the parent learns at once whether the
    // lock was taken.
    omtest::report_to_parent("locked", lock->tryLock(0) ? "1" : "0");
    // With OM_LOCK_STAY set the child lives on as a running holder; without it the child ends
    // straight away as a dead one.
    if (!omtest::env_value("OM_LOCK_STAY").empty()) {
        std::string line;
        std::getline(std::cin, line);
    }
    // Ends as a killed program would: the lock file stays behind.
    std::_Exit(0);
}

TEST_F(DbWindowFixture, LockOfADeadProgramIsTakenOver)
{
    const std::string file = project();
    const std::string path = OmLockFile::lock_path(file);
    // The child locks the path with a bare QLockFile, which does not create directories, so the
    // folder is made here first.
    ASSERT_EQ(
        om_create_dir(QFileInfo(QString::fromStdString(path)).absolutePath().toStdString(), true),
        OmErrC_ok);
    const std::string own_temp = temp_dir().toStdString();
    // The child has ended when its result is looked at, so the lock file names a process that no
    // longer runs.
    const omtest::ChildResult child = omtest::run_test_child(
        "DbWindowChild.DISABLED_HoldsLock",
        {{"OM_LOCK_PATH", path}, {"TMPDIR", own_temp}, {"TEST_TMPDIR", own_temp}});
    ASSERT_TRUE(child.finished);
    ASSERT_EQ(child.last("locked"), "1");
    ASSERT_TRUE(om_file_exists(path)) << "the dead program left its lock";
    // No answer is scripted, unlike in the tests with a living holder: the lock of a dead program
    // must not keep the window from loading.
    TestWindow& w = started(file);
    EXPECT_TRUE(w.is_db_loaded()) << last_error();
}

// The counterpart to the dead program: here the holder is alive for the whole attempt, so the
// window may take the lock only by "Open Anyway".
TEST_F(DbWindowFixture, LockOfARunningProgramHoldsUnlessForced)
{
    const std::string file = project();
    const std::string path = OmLockFile::lock_path(file);
    ASSERT_EQ(
        om_create_dir(QFileInfo(QString::fromStdString(path)).absolutePath().toStdString(), true),
        OmErrC_ok);
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("OM_LOCK_PATH", QString::fromStdString(path));
    env.insert("OM_LOCK_STAY", "1");
    // The child's scratch files go with this test's folder.
    env.insert("TMPDIR", temp_dir());
    env.insert("TEST_TMPDIR", temp_dir());
    child.setProcessEnvironment(env);
    child.start(
        QCoreApplication::applicationFilePath(),
        {"--gtest_filter=DbWindowChild.DISABLED_HoldsLock", "--gtest_also_run_disabled_tests"});
    ASSERT_TRUE(child.waitForStarted(omtest::C_EventWaitMs));
    QByteArray out;
    // The window must not start before the child reports that it has the lock, or it would find
    // the file free and never ask.
    ASSERT_TRUE(omtest::wait_until([&] {
        child.waitForReadyRead(100);
        out += child.readAllStandardOutput();
        return out.contains("CRASH:locked");
    }));
    ASSERT_TRUE(out.contains("CRASH:locked 1")) << out.toStdString();

    TestWindow& w = make_window();
    // The two answers are used in order: "Try Again" makes a second attempt, which meets the same
    // running child and asks anew, and "Open Anyway" then forces the lock. That no answer is left
    // over proves that both questions came.
    script_message("Try Again");
    script_message("Open Anyway");
    EXPECT_EQ(w.start(file, false, 60000, 300000, "GuiTest", 0), OmErrC_ok);
    EXPECT_TRUE(settled(w));
    EXPECT_TRUE(w.is_db_loaded()) << "Open Anyway takes the lock over: " << last_error();
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << "asked again after Try Again";
    // Only now may the child end; it had to hold the lock through both questions.
    child.closeWriteChannel();
    EXPECT_TRUE(child.waitForFinished(omtest::C_EventWaitMs));
}

// --- Save, save as, export, push ----------------------------------------------------

TEST_F(DbWindowFixture, SaveWritesTheFileAndSignals)
{
    const std::string file = project();
    TestWindow& w = started(file);
    change(w.get_db(), "saved note");
    // The spy is set up after the loading and the change, so it counts only the signals of the
    // saves below.
    QSignalSpy pushed(&w, &OmDBManagerQt::push_state_changed);
    ASSERT_EQ(w.user_save(), OmErrC_ok) << last_error();
    EXPECT_FALSE(w.needs_save());
    EXPECT_TRUE(file_has(file, "saved note"));
    EXPECT_EQ(pushed.count(), 1);
    // A save without changes still writes and signals.
    ASSERT_EQ(w.user_push(), OmErrC_ok);
    // The spy keeps counting: one signal from the save and one from the push.
    EXPECT_EQ(pushed.count(), 2);
}

// Saving in a window without a database is no failure: the user gets a message box and the call
// returns OmErrC_ok.
TEST_F(DbWindowFixture, SaveWithNothingLoadedSays)
{
    TestWindow& w = make_window();
    script_message("Ok");
    EXPECT_EQ(w.user_save(), OmErrC_ok);
    ASSERT_FALSE(OmWidgetMgrQt::test_log().empty());
    EXPECT_EQ(OmWidgetMgrQt::test_log().back(), "1:Save");
}

TEST_F(DbWindowFixture, SaveAsNamesTheNewFile)
{
    // Only the exact ending ".gt" counts as the extension, upper and lower case being different.
    // Anything else gets it appended, so "report.txt" becomes report.txt.gt and "report.GT"
    // becomes report.GT.gt.
    const struct {
        const char* typed;
        const char* written;
    } cases[] = {
        {"report", "report.gt"},
        {"report.gt", "report.gt"},
        {"report.txt", "report.txt.gt"},
        {"report.GT", "report.GT.gt"},
    };
    for (const auto& c : cases) {
        const std::string file = project(std::string("p-") + c.written);
        TestWindow& w = started(file);
        ASSERT_TRUE(w.is_db_loaded());
        const std::string typed = temp_path(c.typed);
        const std::string written = temp_path(c.written);
        // The first two rows both write report.gt. Removing it first makes the check for its
        // existence speak for the current row.
        QFile::remove(QString::fromStdString(written));
        script_file(typed);
        EXPECT_EQ(w.user_save_as(), OmErrC_ok);
        EXPECT_EQ(w.get_dbname(), written) << c.typed;
        EXPECT_TRUE(om_file_exists(written)) << c.typed;
        EXPECT_EQ(omapplication().get_recent_files()[0], written);
        EXPECT_EQ(w.windowTitle().toStdString(), written);
        // The lock must move with the name, or the new file would be open without protection while
        // the old one stayed blocked.
        EXPECT_EQ(w.get_lockfile().get_filename(), written) << "the lock follows the file";
        // Unloaded before the next row, as a later row may write to the very same file.
        EXPECT_EQ(w.do_unload(), OmErrC_ok);
    }
}

TEST_F(DbWindowFixture, SaveAsCancelledChangesNothing)
{
    const std::string file = project();
    TestWindow& w = started(file);
    // An empty file name stands for a cancelled file dialog; the call then returns OmErrC_ok and
    // reports nothing.
    script_file("");
    EXPECT_EQ(w.user_save_as(), OmErrC_ok);
    EXPECT_EQ(w.get_dbname(), file);
    EXPECT_TRUE(OmErrorQt::reports().empty()) << reports_text();
}

// A lock file the disk will not take (here no file may grow past nothing)
// is told as that, never as a lock another user holds: the Save As stops
// there and the project keeps its name.
TEST_F(DbWindowFixture, ALockTheDiskWillNotTakeIsNotTakenForAnotherUsers)
{
    const std::string file = project();
    TestWindow& w = started(file);
    change(w.get_db());
    const std::string copy = temp_path("copy.gt");
    // Makes the process unable to grow any file for as long as the object lives. The destructor
    // puts the old limit and signal handler back, also when an assertion leaves the block early.
    struct FullDisk {
        rlimit before{};
        void (*signal_before)(int) = nullptr;
        FullDisk()
        {
            getrlimit(RLIMIT_FSIZE, &before);
            // Writing past the limit raises SIGXFSZ, which ends the program by default. Ignored,
            // it lets the write fail with an error instead.
            signal_before = std::signal(SIGXFSZ, SIG_IGN);
            rlimit none = before;
            // Only the soft limit is lowered; the hard one stays, so the destructor may raise the
            // soft limit again without special rights.
            none.rlim_cur = 0;
            setrlimit(RLIMIT_FSIZE, &none);
        }
        ~FullDisk()
        {
            setrlimit(RLIMIT_FSIZE, &before);
            std::signal(SIGXFSZ, signal_before);
        }
    };
    {
        const FullDisk full;
        OmLockFile lock;
        const int r = lock.lock(copy, false);
        // The failure is a warning and not an error, and its text names the lock file as well as
        // the file it was for.
        EXPECT_TRUE(isomwarn(r));
        EXPECT_FALSE(isomerr(r));
        EXPECT_EQ(last_error(), "Could not make the lock file " + OmLockFile::lock_path(copy) +
                                    " for " + copy + ": the disk did not take it.");
        EXPECT_FALSE(lock.is_locked());
        // Clears the message of the direct attempt so that it cannot mix with what the Save As
        // leaves.
        get_omerror()->clear_all();
        script_file(copy);
        EXPECT_EQ(w.user_save_as(), OmErrC_ok);
    }
    EXPECT_EQ(w.get_dbname(), file);
    EXPECT_TRUE(w.needs_save());
    EXPECT_EQ(reports_text().find("is locked by another user"), std::string::npos)
        << reports_text();
    EXPECT_NE(reports_text().find("Could not make the lock file"), std::string::npos)
        << reports_text();
}

// A lock file that names no holder (its holder stopped, or the disk
// failed, between making it and writing it) blocks nobody once it is a few
// seconds old: a Save As to that name takes it; one just made still counts.
TEST_F(DbWindowFixture, AnOldLockFileThatNamesNoHolderBlocksNobody)
{
    const std::string file = project();
    TestWindow& w = started(file);
    change(w.get_db(), "moved note");
    const std::string copy = temp_path("unnamed.gt");
    const std::string lock = OmLockFile::lock_path(copy);
    QDir().mkpath(QFileInfo(QString::fromStdString(lock)).absolutePath());
    {
        // Opened for writing and closed again, this leaves a lock file of zero bytes that names no
        // holder.
        QFile empty(QString::fromStdString(lock));
        ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    }
    OmLockFile fresh;
    // An empty lock file this young may belong to a program that is about to write its name into
    // it, so it still refuses.
    EXPECT_EQ(fresh.lock(copy, false), OmErrC_FileOpen) << "a lock being made";
    // Five seconds beyond the age limit. The file's time is set back instead of letting the test
    // wait for it to grow old.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-(OmLockFile::C_UnnamedLockAge + 5));
    {
        QFile empty(QString::fromStdString(lock));
        // The time can only be set on an open file, and ReadWrite opens it without cutting it
        // short.
        ASSERT_TRUE(empty.open(QIODevice::ReadWrite));
        ASSERT_TRUE(empty.setFileTime(old, QFileDevice::FileModificationTime));
    }
    script_file(copy);
    EXPECT_EQ(w.user_save_as(), OmErrC_ok);
    EXPECT_EQ(w.get_dbname(), copy);
    EXPECT_EQ(w.get_lockfile().get_filename(), copy);
    EXPECT_TRUE(file_has(copy, "moved note"));
    EXPECT_EQ(reports_text().find("is locked by another user"), std::string::npos)
        << reports_text();
}

// The target is held by another window, so the Save As stops: the window keeps its old name and
// its unsaved changes, and the user is told why.
TEST_F(DbWindowFixture, SaveAsOntoAFileOpenElsewhereIsRefused)
{
    const std::string other = project("other.gt");
    TestWindow& holder = started(other);
    ASSERT_TRUE(holder.is_db_loaded());
    const std::string file = project();
    TestWindow& w = started(file);
    change(w.get_db());
    script_file(other);
    // The refusal does not show in the return value, only in the reports and in the name that
    // stays.
    EXPECT_EQ(w.user_save_as(), OmErrC_ok);
    EXPECT_EQ(w.get_dbname(), file);
    EXPECT_TRUE(w.needs_save());
    EXPECT_NE(reports_text().find("is locked by another user"), std::string::npos)
        << reports_text();
}

// Unlike Save As, an export adds no extension (copy.txt stays copy.txt) and does not move the
// window to the new file.
TEST_F(DbWindowFixture, ExportWritesACopyUnderTheNameAsTyped)
{
    const std::string file = project();
    TestWindow& w = started(file);
    change(w.get_db(), "exported note");
    const std::string copy = temp_path("copy.txt");
    script_file(copy);
    EXPECT_EQ(w.user_export("", "OtherApp"), OmErrC_ok);
    EXPECT_TRUE(file_has(copy, "exported note"));
    // The application type passed as the second argument is written into the copy.
    EXPECT_TRUE(file_has(copy, "!AppType!OtherApp"));
    EXPECT_EQ(w.get_dbname(), file);
    EXPECT_TRUE(w.needs_save()) << "the export leaves the database's own state";
    EXPECT_FALSE(file_has(file, "exported note"));
}

// --- Closing and quitting -------------------------------------------------------------

TEST_F(DbWindowFixture, CloseWithoutChangesAsksNothing)
{
    TestWindow& w = started(project());
    // With nothing to ask, the window closes within the call and close() returns true; where an
    // answer is awaited it returns false.
    EXPECT_TRUE(w.close());
    EXPECT_FALSE(w.is_db_loaded());
    EXPECT_FALSE(w.get_lockfile().is_locked());
    EXPECT_TRUE(OmWidgetMgrQt::test_log().empty());
    // A second close of the unloaded window is harmless.
    EXPECT_EQ(w.user_close(true, false), OmErrC_ok);
}

TEST_F(DbWindowFixture, CloseWithUnsavedChangesAsks)
{
    // Each answer with its outcome: "Save" and "Discard" both close the window but differ in what
    // is on disk, and the cancelled question changes neither.
    const struct {
        const char* answer;
        bool closed;
        bool saved;
    } cases[] = {
        {"Save", true, true},
        {"Discard", true, false},
        {"Cancel#Escape", false, false},
    };
    for (const auto& c : cases) {
        const std::string file = project(std::string("close-") + c.answer + ".gt");
        TestWindow& w = started(file);
        ASSERT_TRUE(w.is_db_loaded());
        // With autosave on the close would save without a question, as
        // CloseWithAutosaveSavesWithoutAsking shows.
        ASSERT_EQ(w.get_db().set_autosave(false), OmErrC_ok);
        change(w.get_db(), "unsaved note");
        // The change is already on disk in the journal before any save; a close that settles the
        // changes, by saving or discarding, must remove it.
        const std::string journal = OmDatabase::partial_name(file);
        ASSERT_TRUE(om_file_exists(journal));
        script_message(c.answer);
        // The close waits for the answer.
        EXPECT_FALSE(w.close()) << c.answer;
        EXPECT_TRUE(omtest::wait_until([&] { return OmWidgetMgrQt::pending_answers() == 0; }));
        // For the closing answers this waits until the window is gone. For the cancelled one it
        // holds at once, as the window is still visible.
        EXPECT_TRUE(omtest::wait_until([&] { return w.isVisible() != c.closed; })) << c.answer;
        EXPECT_EQ(w.is_db_loaded(), !c.closed) << c.answer;
        EXPECT_EQ(file_has(file, "unsaved note"), c.saved) << c.answer;
        if (c.closed) {
            EXPECT_FALSE(om_file_exists(journal)) << c.answer << ": the journal goes";
        } else {
            EXPECT_TRUE(w.needs_save()) << "Cancel keeps the changes";
        }
        EXPECT_TRUE(OmErrorQt::reports().empty()) << reports_text();
        // The cancelled row leaves a window with unsaved changes; with autosave on again, a later
        // close saves them without asking.
        w.get_db().set_autosave(true);
    }
}

// A close whose save the disk will not take (full at the next write) asks
// again, naming the failure in the system's words: Cancel, or the box
// closed without an answer, keeps the window with the changes; Save Again
// saves and closes; Close Without Saving closes and leaves the changes in
// the session journal, from which the next opening brings them back.
TEST_F(DbWindowFixture, CloseAfterAFailedSaveAsksAgain)
{
    // The empty string means that no answer is scripted for the second box, so it closes
    // unanswered.
    const char* const answers[] = {"", "Cancel", "Save Again", "Close Without Saving"};
    int n = 0;
    for (const bool autosave : {false, true}) {
        for (const char* answer : answers) {
            SCOPED_TRACE(std::string(autosave ? "autosave, " : "asked, ") + "\"" + answer + "\"");
            // Reports and messages are cleared for each round, since the checks below read the
            // last message and expect no reports at all.
            OmErrorQt::clear_reports();
            om_messagebox_test_messages().clear();
            const std::string file = project("failed" + std::to_string(n++) + ".gt");
            TestWindow& w = started(file);
            ASSERT_EQ(w.get_db().set_autosave(autosave), OmErrC_ok);
            change(w.get_db(), "precious note");
            // Without autosave the usual question comes first and needs its own "Save", so the
            // queue holds two answers, such as "Save" and "Save Again". With autosave the save
            // starts at once and only the second box asks.
            if (!autosave) {
                script_message("Save");
            }
            if (*answer != '\0') {
                script_message(answer);
            }
            // Set after the change, whose journal must be written in full for the recovery below.
            // The fault strikes once, so "Save Again" gets through while it has not yet been
            // cleared.
            OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, 1);
            w.close();
            // An unanswered box leaves nothing in the queue to wait for, so the wait also needs
            // the OmDBUnloadQt object to be gone, which marks the end of the unloading.
            EXPECT_TRUE(omtest::wait_until([&w] {
                return OmWidgetMgrQt::pending_answers() == 0 &&
                       w.findChild<QObject*>("OmDBUnloadQt") == nullptr;
            })) << omtest::asked();
            OmDBFileIO::clear_fault();
            ASSERT_FALSE(om_messagebox_test_messages().empty());
            const std::string& told = om_messagebox_test_messages().back();
            EXPECT_NE(told.find("No space left on device"), std::string::npos) << told;
            EXPECT_NE(told.find(file + " was not saved."), std::string::npos) << told;
            EXPECT_TRUE(OmErrorQt::reports().empty()) << reports_text();
            const std::string choice = answer;
            if (choice == "Save Again") {
                EXPECT_TRUE(omtest::wait_until([&w] { return !w.isVisible(); }));
                EXPECT_TRUE(file_has(file, "precious note"));
                continue;
            }
            if (choice == "Close Without Saving") {
                EXPECT_TRUE(omtest::wait_until([&w] { return !w.isVisible(); }));
                EXPECT_FALSE(file_has(file, "precious note"));
                // A second database opens the same file. The note is not in the file itself, so
                // the one note it finds can only come from the journal.
                OmDatabase again("Zizev");
                ASSERT_EQ(again.load(file, false, "", true, true, false), OmErrC_ok)
                    << last_error();
                EXPECT_EQ(again.get_nnotes(), 1) << "the journal brought the change back";
                again.set_filename("");
                continue;
            }
            // Only the empty answer and "Cancel" get here, as the other two went on to the next
            // round above.
            EXPECT_TRUE(w.isVisible());
            EXPECT_TRUE(w.is_db_loaded());
            EXPECT_TRUE(w.needs_save());
            // Once the disk has room again the close saves.
            if (!autosave) {
                script_message("Save");
            }
            w.close();
            EXPECT_TRUE(omtest::wait_until([&w] { return !w.isVisible(); }));
            EXPECT_TRUE(file_has(file, "precious note"));
        }
    }
}

// Autosave is on without the test having set it, and the close then writes the change without
// opening any box.
TEST_F(DbWindowFixture, CloseWithAutosaveSavesWithoutAsking)
{
    const std::string file = project();
    TestWindow& w = started(file);
    ASSERT_TRUE(w.get_db().get_autosave());
    change(w.get_db(), "autosaved note");
    EXPECT_TRUE(w.close());
    EXPECT_TRUE(file_has(file, "autosaved note"));
    EXPECT_TRUE(OmWidgetMgrQt::test_log().empty());
}

// With false as its first argument user_close unloads the file but leaves the last window open and
// empty, its periodic timer stopped.
TEST_F(DbWindowFixture, CloseOnlyTheFileOfTheLastWindowKeepsIt)
{
    TestWindow& w = started(project());
    EXPECT_EQ(w.user_close(false, false), OmErrC_ok);
    EXPECT_FALSE(w.is_db_loaded());
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(w.periodic_timer().isActive());
}

TEST_F(DbWindowFixture, QuitUnloadsEveryWindowAndKeepsTheSession)
{
    const std::string a = project("a.gt");
    const std::string b = project("b.gt");
    TestWindow& first = started(a);
    TestWindow& second = started(b);
    // Only this window has a change and no autosave, so the quit has exactly one question to ask.
    ASSERT_EQ(first.get_db().set_autosave(false), OmErrC_ok);
    change(first.get_db(), "first window note");
    // Only the first window asks; the last is closed first, then the quit
    // waits for the answer and goes on.
    script_message("Save");
    // OmErrC_okCancel says that the quit is held up by the question. The second window is already
    // unloaded by then, while the first goes once the answer is in.
    EXPECT_EQ(first.user_quit(false), OmErrC_okCancel);
    EXPECT_FALSE(second.is_db_loaded());
    EXPECT_TRUE(omtest::wait_until([&] { return !first.isVisible(); }));
    EXPECT_FALSE(first.is_db_loaded());
    EXPECT_TRUE(file_has(a, "first window note"));
    // Two files must be remembered although the second was unloaded before the quit paused; a
    // count taken only at the resumption would give 1.
    EXPECT_EQ(omparam()->get_system_value("NumLastFiles"), "2") << "the resumed quit keeps both";
}
