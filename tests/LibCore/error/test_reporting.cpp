/*
 * Follows errors from the place that raises them to the handlers, streams, dialogs and log files
 * that show them. A report puts a record on the calling thread's stack, outer frames append their
 * location to the newest record, and final handling shows it and takes it off. Handlers hook into
 * these three stages through their trigger flags. The error object is shared between tests, so
 * handlers are held by scoped pointers that unregister them, and settings changed in a test have
 * to be put back.
 */
#include "errorfixture.h"

#include "LibCore/error/omerrhandler.h"
#include "LibCore/error/omerrhandlerlogfile.h"
#include "LibCore/error/omerrhandlerstream.h"
#include "LibCore/error/omerrquiet.h"
#include "tests/common/omtestutil.h"

#include <QDir>
#include <fstream>
#include <sstream>
#include <thread>

namespace
{

// Records the order in which handlers ran.
class RecordingHandler : public OmErrHandler
{
public:
    // The first three flags choose the triggers: immediate runs on a report, intermediate on
    // report, append and final handling, delayed on final handling. The last base argument lets
    // the error object delete the handler, so it must come from new. The log is kept by reference
    // and has to outlive the handler.
    RecordingHandler(std::string name, std::vector<std::string>& log, bool immediate,
                     bool intermediate, bool delayed, bool handles = false)
        : OmErrHandler(immediate, intermediate, delayed, true), m_name(std::move(name)), m_log(log),
          m_handles(handles)
    {
    }
    int handle(const OmErrDetails& record) override
    {
        m_log.push_back(m_name);
        // Returning okHandled ends the dispatch and drops the record; returning the record's own
        // value passes it on to the next handler.
        return m_handles ? static_cast<int>(OmErrC_okHandled) : record.get_value();
    }

private:
    std::string m_name;
    std::vector<std::string>& m_log;
    bool m_handles;
};

int level3(bool fail)
{
    if (fail) {
        return omwarning(OmErrC_FileRead, "reader.cpp:30", "read failed");
    }
    return OmErrC_ok;
}

// The middle frame adds its location without a text and returns the value of the held record, so
// the caller can test it in the same way. level1 does the same but adds a text as well.
int level2(bool fail)
{
    const int v = level3(fail);
    if (isomwarn(v)) {
        omsysinfo_append("loader.cpp:20");
        return omerrorvalue();
    }
    return OmErrC_ok;
}

int level1(bool fail)
{
    const int v = level2(fail);
    if (isomwarn(v)) {
        omsysinfo_append("main.cpp:10", "while loading %s", "x.omp");
        return omerrorvalue();
    }
    return OmErrC_ok;
}

int thrower()
{
    return omerror(OmErrC_FileOpen, "open.cpp:5", "no file");
}

int catcher()
{
    try {
        return thrower();
    } catch (OmErrDetails&) {
        omsysinfo_append("catch.cpp:9");
        // The append works on the record held by the error object, so a copy of that one is
        // thrown, with catch.cpp:9 in its trail.
        throw OmErrDetails(*get_omerror()->error_details());
    }
}

std::vector<std::string> read_lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// Work given up on purpose: once the quiet scope's test says so, what is
// raised on its thread is recorded and returned but neither written nor
// shown to handlers; before that, and on other threads, all is as always.
TEST_F(ErrorFixture, AQuietScopeHidesWhatItsThreadRaisesOnceItsTestSaysSo)
{
    std::ostringstream shown;
    get_omerror()->set_stream(&shown, 5);
    std::vector<std::string> log;
    const OmErrHandlerPtr registered(new RecordingHandler("h", log, true, true, false));
    bool givenUp = false;
    {
        // The flag is captured by reference and asked again later, so setting it turns the scope
        // quiet without building a new one.
        const OmErrQuiet quiet([&givenUp] { return givenUp; });
        EXPECT_TRUE(isomwarn(level1(true)));
        EXPECT_NE(shown.str().find("read failed"), std::string::npos);
        EXPECT_FALSE(log.empty());
        // Empties the stream and the handler log, so that the checks below see just what comes
        // after the flag is set.
        shown.str("");
        log.clear();
        clear_errors();

        givenUp = true;
        EXPECT_TRUE(OmErrQuiet::active());
        const int records = get_omerror()->record_count();
        EXPECT_TRUE(isomwarn(level1(true)));
        // level1 raises one record and appends to it twice, so the count grows by one, not three.
        EXPECT_EQ(get_omerror()->record_count(), records + 1);
        EXPECT_EQ(get_omerror()->get_code(), OmErrC_FileRead);
        EXPECT_EQ(shown.str(), "");
        EXPECT_TRUE(log.empty());

        // Another thread is not quiet.
        std::thread other([] {
            EXPECT_FALSE(OmErrQuiet::active());
            EXPECT_TRUE(isomwarn(level1(true)));
            // Records belong to their thread, so this one has to clear its own.
            get_omerror()->clear_all();
        });
        other.join();
        // Read after the join, so the other thread can no longer be writing to the stream.
        EXPECT_NE(shown.str().find("read failed"), std::string::npos);
        shown.str("");
        log.clear();
        clear_errors();
    }
    EXPECT_FALSE(OmErrQuiet::active());
    // The flag is still true here; it is the end of the scope that brings the output back.
    EXPECT_TRUE(isomwarn(level1(true)));
    EXPECT_NE(shown.str().find("read failed"), std::string::npos);
    clear_errors();
}
} // namespace

TEST(Location, FileNameAndLine)
{
    // Both kinds of slash end a folder name, whatever the platform. An empty file name still gives
    // the colon and the line.
    EXPECT_EQ(omlocation("a/b/reader.ext", 90), "reader.ext:90");
    EXPECT_EQ(omlocation("c:\\src\\x.cpp", 7), "x.cpp:7");
    EXPECT_EQ(omlocation("plain.cpp", 1), "plain.cpp:1");
    EXPECT_EQ(omlocation("", 3), ":3");
}

TEST_F(ErrorFixture, PropagationThroughThreeFrames)
{
    EXPECT_EQ(level1(false), OmErrC_ok);
    const int v = level1(true);
    EXPECT_EQ(OmErrDetails::compute_severity(v), 2);
    EXPECT_EQ(OmErrDetails::compute_code(v), static_cast<int>(OmErrC_FileRead));
    // The trail runs from the raising frame outwards. The text has two lines for three frames,
    // because loader.cpp appended none.
    EXPECT_EQ(omerrorlocation_get(), "reader.cpp:30, loader.cpp:20, main.cpp:10");
    EXPECT_EQ(omsysinfo_get(), "read failed\nwhile loading x.omp");
    EXPECT_EQ(omuserinfo_get(), "Internal program error.");
}

TEST_F(ErrorFixture, SeverityThreeThrowsAndCarriesTheTrail)
{
    // With this action a severity 3 report leaves omerror by an exception, so thrower never gets
    // to return a value.
    get_omerror()->set_action(OmErrAct_Throw, 3);
    try {
        catcher();
        FAIL() << "no throw";
    } catch (const OmErrDetails& r) {
        EXPECT_EQ(r.get_location(), "open.cpp:5, catch.cpp:9");
        EXPECT_EQ(r.get_severity(), 3);
    }
    // Throwing does not take the record off the stack; the catching side still has to clear it.
    EXPECT_TRUE(get_omerror()->is_error());
}

TEST_F(ErrorFixture, AppendWithoutRecordChangesNothing)
{
    // An append needs a held record. Without one it returns 0 and does not create any.
    EXPECT_EQ(omsysinfo_append("x.cpp:1", "text"), 0);
    EXPECT_FALSE(get_omerror()->is_error());
}

TEST_F(ErrorFixture, HandlerDispatchOrderAndTriggers)
{
    std::vector<std::string> log;
    OmError* e = get_omerror();
    auto* a = new RecordingHandler("immediate", log, true, false, false);
    auto* b = new RecordingHandler("intermediate", log, false, true, false);
    auto* c = new RecordingHandler("delayed", log, false, false, true);
    OmErrHandlerPtr pa(a), pb(b), pc(c);

    omwarning(OmErrC_Error, "r:1", "x");
    // Handlers run newest first, so "intermediate" comes before "immediate" although it was
    // registered after it.
    EXPECT_EQ(log, (std::vector<std::string>{"intermediate", "immediate"}));
    log.clear();
    omsysinfo_append("r:2");
    EXPECT_EQ(log, (std::vector<std::string>{"intermediate"}));
    log.clear();
    EXPECT_EQ(omhandle_error(e->get_value(), 2), 2);
    // Final handling again goes from the newest back, skips the immediate handler, clears the
    // record and shows one dialog with the user text.
    EXPECT_EQ(log, (std::vector<std::string>{"delayed", "intermediate"}));
    EXPECT_FALSE(e->is_error());
    EXPECT_EQ(m_dialogs, (std::vector<std::string>{"Internal program error.@2"}));
}

TEST_F(ErrorFixture, HandledRecordStopsDispatch)
{
    std::vector<std::string> log;
    auto* first = new RecordingHandler("first", log, true, false, false);
    auto* last = new RecordingHandler("last", log, true, false, false, true);
    OmErrHandlerPtr p1(first), p2(last);
    // The handler registered last is asked first. Its okHandled keeps "first" from running, takes
    // the record off the stack and turns the returned value into 0.
    EXPECT_EQ(omwarning(OmErrC_Error, "r:1", "x"), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"last"}));
    EXPECT_FALSE(get_omerror()->is_error());
}

TEST_F(ErrorFixture, HandleErrorRules)
{
    OmError* e = get_omerror();
    // A result code is not an error: nothing shown, stack kept.
    omwarning(OmErrC_Error, "r:1", "x");
    EXPECT_EQ(omhandle_error(OmErrC_okCancel, 2), 0);
    EXPECT_TRUE(e->is_error());
    // Switching the dialogs off hides the message but not the handling: the result is still 2 and
    // the record goes. The fixture switches them on again.
    e->set_errorui(false);
    EXPECT_EQ(omhandle_error(e->get_value(), 2), 2);
    EXPECT_TRUE(m_dialogs.empty());
    EXPECT_FALSE(e->is_error());
    // With nothing held there is nothing to handle.
    EXPECT_EQ(omhandle_error(200001, 2), 0);
}

TEST_F(ErrorFixture, WarnUserSetsBothTextsAndLogStaysOffTheStack)
{
    omwarnuser(OmErrC_Error, "r:1", "Name missing");
    EXPECT_EQ(omsysinfo_get(), "Name missing");
    EXPECT_EQ(omuserinfo_get(), "Name missing");
    get_omerror()->clear_all();
    omlog("r:2", "started");
    EXPECT_FALSE(get_omerror()->is_error());
}

TEST_F(ErrorFixture, StackOrderAndLastWarning)
{
    OmError* e = get_omerror();
    omwarning(OmErrC_FileRead, "a:1", "first");
    omwarning(OmErrC_FileWrite, "b:1", "second");
    EXPECT_EQ(e->get_code(), static_cast<int>(OmErrC_FileWrite));
    // A success value matches no warning, so both records stay. Passing the newest record's value
    // removes that one and uncovers the FileRead warning below it.
    EXPECT_FALSE(e->handle_last_warning(OmErrC_ok));
    EXPECT_EQ(e->record_count(), 2);
    EXPECT_TRUE(e->handle_last_warning(e->get_value()));
    EXPECT_EQ(e->get_code(), static_cast<int>(OmErrC_FileRead));
    e->clear_last_error();
    EXPECT_FALSE(e->is_error());
}

TEST_F(ErrorFixture, StreamPrintsHeaderAndRecordOnReportAndAppend)
{
    std::ostringstream os;
    OmError* e = get_omerror();
    e->set_stream(&os, 2);
    e->set_program("Prog", "1.2");
    e->set_vendor("Vendor");
    omwarning(OmErrC_Error, "r:1", "x");
    omsysinfo_append("r:2");
    // The names live in the shared error object and would show up in the output of later tests.
    e->set_program("", "");
    e->set_vendor("");
    const std::string out = os.str();
    const auto first = out.find("Prog (1.2) - Vendor\n OmError Code (OmErrC_Error)");
    ASSERT_NE(first, std::string::npos) << out;
    // The search starts one past the first header, so it has to find a second one: the append
    // prints header and record again, now with the longer trail.
    EXPECT_NE(out.find("Prog (1.2) - Vendor", first + 1), std::string::npos);
    EXPECT_NE(out.find("  Location: r:1, r:2\n"), std::string::npos);
}

TEST_F(ErrorFixture, UserErrorHandleRefusesReentry)
{
    int inner = -1;
    std::vector<std::string> log;
    // Runs on report and on final handling, and each time asks for handling from inside its own
    // handle(). Without a guard that call would come back here and recurse without end.
    class Reentrant : public OmErrHandler
    {
    public:
        explicit Reentrant(int& inner) : OmErrHandler(true, false, true, true), m_inner(inner) {}
        int handle(const OmErrDetails& r) override
        {
            m_inner = omusererror_handle(true);
            return r.get_value();
        }
        int& m_inner;
    };
    OmErrHandlerPtr p(new Reentrant(inner));
    omwarning(OmErrC_Error, "r:1", "x");
    // The report has already run the handler once; resetting to -1 makes sure the value checked
    // below comes from the second run.
    inner = -1;
    omusererror_handle(true);
    // The nested call is answered with okHandled.
    EXPECT_EQ(inner, static_cast<int>(OmErrC_okHandled));
}

TEST_F(ErrorFixture, RecordsArePerThread)
{
    omwarning(OmErrC_FileRead, "main:1", "main");
    int other_code = 0;
    std::string other_trail;
    std::thread t([&] {
        omwarning(OmErrC_FileWrite, "worker:1", "worker");
        omsysinfo_append("worker:2");
        // Code and trail have to be read inside the thread, since the main thread sees just its
        // own record after the join.
        other_code = get_omerror()->get_code();
        other_trail = omerrorlocation_get();
        get_omerror()->clear_all();
    });
    t.join();
    EXPECT_EQ(other_code, static_cast<int>(OmErrC_FileWrite));
    EXPECT_EQ(other_trail, "worker:1, worker:2");
    EXPECT_EQ(get_omerror()->get_code(), static_cast<int>(OmErrC_FileRead));
}

TEST_F(ErrorFixture, RecordsOfAFinishedThreadDoNotReachTheNext)
{
    // A later thread often gets the id of a finished one; it must start clean.
    for (int i = 0; i < 3; ++i) {
        // Starts as true, so the test fails if the thread never gets to store its answer.
        bool held_at_start = true;
        std::thread([&] {
            held_at_start = get_omerror()->is_error();
            // Left on the stack on purpose: if records were kept by thread id alone, a later
            // thread with the same id would find this one.
            omwarning(OmErrC_FileWrite, "worker:1", "left unhandled");
        }).join();
        EXPECT_FALSE(held_at_start) << "thread " << i;
    }
}

TEST_F(ErrorFixture, NullHandlerIsRefused)
{
    // The refusal is itself reported, as a held record of error severity whose system text gives
    // the failed condition.
    EXPECT_TRUE(isomerr(get_omerror()->add_handler(nullptr)));
    EXPECT_EQ(omsysinfo_get(), "Assertion Failed: nentry != nullptr");
}

TEST_F(ErrorFixture, UnmanagedHandlerSurvivesItsPtr)
{
    // On the stack: deleting it through the error object would crash.
    OmErrHandler unmanaged(true, false, false, false);
    {
        OmErrHandlerPtr p(&unmanaged);
        EXPECT_EQ(get_omerror()->handler_count(), m_handlers + 1);
    }
    EXPECT_EQ(get_omerror()->handler_count(), m_handlers);
    // Removing a handler that is no longer registered counts as success.
    EXPECT_EQ(get_omerror()->remove_handler(&unmanaged), OmErrC_ok);
}

class ErrorLogTest : public ErrorFixture
{
protected:
    // The test's own name goes into the file name, so tests in this group don't write to the same
    // log.
    std::string path() const
    {
        return (omtest::home_dir() + "/" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_error.log")
            .toStdString();
    }
    void write_lines(int n)
    {
        std::ofstream out(path());
        for (int i = 0; i < n; ++i) {
            out << "old " << i << '\n';
        }
    }
};

TEST_F(ErrorLogTest, TrimsOnceAtFirstRecordThenAppends)
{
    struct Case {
        int lines;
        int kept;
    } cases[] = {{250, 100}, {100, 100}, {0, 0}};
    for (const Case& c : cases) {
        write_lines(c.lines);
        // Trimming and the separator happen once per handler object, so each case needs a new one.
        OmErrHandlerLogfile h(path(), true, false, false, false);
        OmErrDetails r;
        r.set_severity(2);
        r.set_code(OmErrC_Error);
        h.handle(r);
        auto lines = read_lines(path());
        ASSERT_GT(lines.size(), static_cast<std::size_t>(c.kept)) << c.lines;
        if (c.kept > 0) {
            // The newest lines are kept: of 250 lines the last 100 stay, and the first of them is
            // "old 150".
            EXPECT_EQ(lines[0], "old " + std::to_string(c.lines - c.kept));
        }
        EXPECT_EQ(lines[static_cast<std::size_t>(c.kept)], "==================");
        const std::size_t after_first = lines.size();
        h.handle(r);
        lines = read_lines(path());
        // The first call adds a separator and n record lines, so n is after_first - kept - 1. The
        // second call may add just those n lines.
        EXPECT_EQ(lines.size(), after_first + (after_first - c.kept - 1)) << "no second separator";
    }
}

TEST_F(ErrorLogTest, UserWarningFirstTrimsButWritesNothing)
{
    write_lines(150);
    OmErrHandlerLogfile h(path(), true, false, false, false);
    OmErrDetails user;
    // Severity 1 is not written to the file, yet it still sets off the trimming from 150 to 100
    // lines.
    user.set_severity(1);
    h.handle(user);
    EXPECT_EQ(read_lines(path()).size(), 100u);
    OmErrDetails w;
    w.set_severity(2);
    h.handle(w);
    const auto lines = read_lines(path());
    EXPECT_NE(lines[100], "==================");
}

TEST_F(ErrorLogTest, MissingFolderThenLogLine)
{
    OmErrHandlerLogfile missing("/nonexistent-dir/x_error.log", true, false, false, false);
    OmErrDetails w;
    w.set_severity(2);
    // A file that can't be opened is no failure for the caller: the record's own value comes back,
    // so other handlers still get their turn.
    EXPECT_EQ(missing.handle(w), w.get_value());

    OmErrHandlerLogfile h(path(), true, false, false, false);
    OmErrDetails log;
    log.set_location("x:1");
    log.set_details("hello", 0);
    EXPECT_EQ(h.log(log), static_cast<int>(OmErrC_okHandled));
    const auto lines = read_lines(path());
    // Even a log message counts as the first write, so one line precedes it in the new file.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1].rfind("Log: ", 0), 0u);
    EXPECT_NE(lines[1].find(":x:1:hello"), std::string::npos);
}

TEST(ErrorStreamHandler, WritesUserTextLine)
{
    std::ostringstream os;
    OmErrHandlerStream h(os, false, true, true, false);
    OmErrDetails r;
    r.set_details("for the user", 1);
    h.handle(r);
    OmErrDetails empty;
    // A record without user text still produces a line, an empty one.
    h.handle(empty);
    EXPECT_EQ(os.str(), "for the user\n\n");
}

TEST_F(ErrorFixture, FatalAborts)
{
    // The statement runs in a child process, so the abort does not end the test run. The empty
    // pattern accepts any error output.
    EXPECT_DEATH(omfatal(OmErrC_Error, "f:1", "fatal"), "");
}

TEST_F(ErrorFixture, LogFileGetsOneCopyPerFrame)
{
    const std::string path = (omtest::home_dir() + "/copies_error.log").toStdString();
    // Both immediate and intermediate are set, yet a report reaches the handler once, not once per
    // flag.
    OmErrHandlerPtr p(new OmErrHandlerLogfile(path, true, true, true, true));
    level1(true);
    omhandle_error(omerrorvalue(), 2);
    int copies = 0;
    for (const auto& line : read_lines(path)) {
        // Counts just the lines that begin with the record header, so the other lines of a record
        // don't matter.
        copies += line.rfind(" OmError Code", 0) == 0 ? 1 : 0;
    }
    // Report, two appended frames and the final handling.
    EXPECT_EQ(copies, 4);
}
