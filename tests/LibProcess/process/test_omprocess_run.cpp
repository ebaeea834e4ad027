// Running real child processes: exit codes and error lines, start failures,
// crashes, questions answered on standard input, detached starts, cancel,
// and the environment the child gets.
#include "processfixture.h"

#include <QDir>
#include <QFileInfo>

namespace
{

class ProcessRunTest : public ProcessFixture
{
};

// The script runs under /bin/sh -c. The status is an int so that it compares directly with the
// entries of m_completes, and the code is -1 where the child left no exit code.
struct EndCase {
    std::string script;
    int status;
    int code;
    std::string error;
    const char* note;
};

// The exit code alone decides between finished and failed; error lines supply the text, so Error:
// warned with exit 0 finishes and still reports warned. kill -9 $$ makes the shell kill itself,
// which gives code -1. The general message naming the program appears for a crash without error
// lines, while a plain exit 3 leaves the text empty.
TEST_F(ProcessRunTest, ExitCodeAndErrorLinesGiveStatusAndText)
{
    const EndCase cases[] = {
        {"echo 'Error: disk full'; echo 'Error: giving up'; exit 1", OmProcess::E_Failed, 1,
         "disk full\ngiving up", "errors and a failure code"},
        {"echo 'Error: warned'; exit 0", OmProcess::E_Finished, 0, "warned",
         "exit 0 with an error line still finishes"},
        {"echo fine; exit 0", OmProcess::E_Finished, 0, "", "plain success"},
        {"exit 3", OmProcess::E_Failed, 3, "", "failure without error lines"},
        {"echo 'Error: died'; kill -9 $$", OmProcess::E_Failed, -1, "died",
         "a crash reports the error lines"},
        {"kill -9 $$", OmProcess::E_Failed, -1, "An error occurred in /bin/sh",
         "a crash without error lines"},
    };
    for (const EndCase& c : cases) {
        RecordingProcess p;
        // Connected before run, because a blocking run sends its signals before it returns.
        SignalCounter counter(p);
        ASSERT_EQ(p.run("/bin/sh", {"-c", c.script}), OmErrC_ok) << c.note;
        EXPECT_EQ(p.get_status(), c.status) << c.note;
        EXPECT_EQ(p.get_return_code(), c.code) << c.note;
        EXPECT_EQ(p.get_error_text(), c.error) << c.note;
        EXPECT_EQ(p.m_completes, std::vector<int>{c.status}) << c.note;
        EXPECT_EQ(counter.m_status, 1) << c.note;
        EXPECT_EQ(counter.m_finished, 1) << c.note;
    }
}

TEST_F(ProcessRunTest, ProgramThatCannotStart)
{
    RecordingProcess p;
    SignalCounter counter(p);
    // run returns ok although nothing could be started; the failure shows in the status and the
    // error text, and the finished signal is still sent once, so a listener is not left waiting.
    ASSERT_EQ(p.run(m_dir.path().toStdString() + "/missing-program", {}), OmErrC_ok);
    EXPECT_EQ(p.get_status(), OmProcess::E_Failed);
    EXPECT_EQ(p.get_error_text(),
              "Could not execute " + m_dir.path().toStdString() + "/missing-program");
    EXPECT_EQ(p.get_return_code(), -1);
    EXPECT_EQ(counter.m_finished, 1);
}

TEST_F(ProcessRunTest, OutputIsReadAndProgressReported)
{
    RecordingProcess p;
    p.add_keyword("File");
    const std::string s = script("out.sh", "echo 'Progress: 25'\n"
                                           "echo 'File: a.txt'\n"
                                           "echo 'some text'\n"
                                           "printf 'Progress: 90'\n");
    ASSERT_EQ(p.run("/bin/sh", {s}), OmErrC_ok);
    EXPECT_EQ(p.get_status(), OmProcess::E_Finished);
    EXPECT_EQ(p.get_parsed_output(), "some text\n");
    EXPECT_EQ(p.get_progress(), 90);
    EXPECT_EQ(p.get_keyword_result("File", 0), "a.txt");
    ASSERT_FALSE(p.m_progress.empty());
    EXPECT_EQ(p.m_progress.back(), 90);
    EXPECT_EQ(p.m_texts.back(), "some text\n");
}

TEST_F(ProcessRunTest, QuestionAnsweredOnStandardInput)
{
    RecordingProcess p;
    // Set beforehand, since run does not return until the child has read its answer and ended. The
    // child waits in read, so an answer that did not arrive would hang the test.
    p.m_answer = "blue";
    const std::string s = script("ask.sh", "echo 'Prompt: Which colour?'\n"
                                           "echo 'Option: red'\n"
                                           "echo 'Option: blue'\n"
                                           "echo 'DoPrompt:'\n"
                                           "read answer\n"
                                           "echo \"got $answer\"\n");
    ASSERT_EQ(p.run("/bin/sh", {s}), OmErrC_ok);
    EXPECT_EQ(p.get_status(), OmProcess::E_Finished);
    EXPECT_EQ(p.m_prompts, 1);
    EXPECT_EQ(p.m_askedPrompt, "Which colour?");
    EXPECT_EQ(p.m_askedOptions, (std::vector<std::string>{"red", "blue"}));
    EXPECT_EQ(p.get_parsed_output(), "got blue\n");
}

TEST_F(ProcessRunTest, NonBlockingRunReturnsAtOnceAndTakesInput)
{
    RecordingProcess p;
    SignalCounter counter(p);
    ASSERT_EQ(p.run("/bin/sh", {"-c", "read line; echo \"echo: $line\""}, OmProcess::E_NonBlocking),
              OmErrC_ok);
    EXPECT_EQ(p.get_status(), OmProcess::E_Running);
    EXPECT_EQ(p.get_blocking(), OmProcess::E_NonBlocking);
    EXPECT_TRUE(isomwarn(p.run("/bin/true", {}))) << "one command at a time";
    get_omerror()->clear_all();
    // The explicit length keeps the zero byte inside the string: 6 characters for hello and its
    // line feed, 1 for the zero, 7 for ignored. The child's read takes the first line.
    p.send_data(std::string("hello\n\0ignored", 14));
    ASSERT_TRUE(wait_until([&] { return p.get_status() != OmProcess::E_Running; }));
    EXPECT_EQ(p.get_status(), OmProcess::E_Finished);
    EXPECT_EQ(p.get_parsed_output(), "echo: hello\n");
    EXPECT_EQ(counter.m_finished, 1);
}

TEST_F(ProcessRunTest, CancelKillsTheChildAndAnnouncesTheEnd)
{
    RecordingProcess p;
    SignalCounter counter(p);
    ASSERT_EQ(p.run("/bin/sleep", {"30"}, OmProcess::E_NonBlocking), OmErrC_ok);
    ASSERT_EQ(p.get_status(), OmProcess::E_Running);
    // The child would sleep far longer than the test, so the end seen right after this call comes
    // from cancel, which sets the status and sends both signals before it returns.
    EXPECT_EQ(p.cancel(), OmErrC_ok);
    EXPECT_EQ(p.get_status(), OmProcess::E_Cancelled);
    EXPECT_EQ(counter.m_status, 1);
    EXPECT_EQ(counter.m_finished, 1);
    EXPECT_TRUE(p.m_completes.empty()) << "the end of a killed child is ignored";
}

TEST_F(ProcessRunTest, CancelAfterAFailureKeepsTheFailure)
{
    RecordingProcess p;
    // This result makes the runner hold back its finished signal, as the dialog does while it
    // stays open on a failure. The later cancel then releases the signal without turning E_Failed
    // into E_Cancelled.
    p.m_completeResult = OmErrC_okNotFinished;
    SignalCounter counter(p);
    ASSERT_EQ(p.run("/bin/sh", {"-c", "exit 2"}), OmErrC_ok);
    EXPECT_EQ(p.get_status(), OmProcess::E_Failed);
    EXPECT_EQ(counter.m_finished, 0) << "the host holds the end back";
    EXPECT_EQ(p.cancel(), OmErrC_ok);
    EXPECT_EQ(p.get_status(), OmProcess::E_Failed);
    EXPECT_EQ(counter.m_finished, 1);
}

TEST_F(ProcessRunTest, DetachedStart)
{
    RecordingProcess p;
    SignalCounter counter(p);
    const std::string marker = m_dir.path().toStdString() + "/started";
    // sh -c puts the first argument after the script into $0, so the path reaches the child
    // without being quoted into the script.
    ASSERT_EQ(p.run("/bin/sh", {"-c", "echo x > \"$0\"", marker}, OmProcess::E_Detached),
              OmErrC_ok);
    // Finished means here that the child was started, not that it has ended, which is why the
    // marker file is waited for below.
    EXPECT_EQ(p.get_status(), OmProcess::E_Finished);
    EXPECT_EQ(p.get_return_code(), 0);
    EXPECT_EQ(counter.m_finished, 1) << "announced before run returns";
    EXPECT_EQ(p.m_completes, std::vector<int>{OmProcess::E_Finished});
    EXPECT_TRUE(wait_until([&] { return QFileInfo(QString::fromStdString(marker)).size() > 0; }));

    RecordingProcess q;
    SignalCounter failed(q);
    ASSERT_EQ(q.run("/nonexistent/program", {}, OmProcess::E_Detached), OmErrC_ok);
    EXPECT_EQ(q.get_status(), OmProcess::E_Failed);
    EXPECT_EQ(q.get_error_text(), "Could not execute /nonexistent/program");
    EXPECT_EQ(failed.m_finished, 1);

    RecordingProcess held;
    held.m_completeResult = OmErrC_okNotFinished;
    SignalCounter none(held);
    ASSERT_EQ(held.run("/bin/true", {}, OmProcess::E_Detached), OmErrC_ok);
    EXPECT_EQ(none.m_finished, 0);
}

TEST_F(ProcessRunTest, ChildGetsWorkDirAndExtendedPath)
{
    RecordingProcess p;
    p.set_workdir(m_dir.path().toStdString());
    ASSERT_EQ(p.run("/bin/sh", {"-c", "pwd; echo \"$PATH\""}), OmErrC_ok);
    // canonicalPath is needed because pwd may print the resolved folder when the temporary path
    // holds a link. The program's own folder goes at the end of PATH, so a program found in an
    // earlier folder wins.
    const std::string expected = QDir(m_dir.path()).canonicalPath().toStdString() + "\n" +
                                 qgetenv("PATH").toStdString() + ":" +
                                 QCoreApplication::applicationDirPath().toStdString() + "\n";
    EXPECT_EQ(p.get_parsed_output(), expected);
    EXPECT_EQ(p.get_command(), "/bin/sh");
    EXPECT_EQ(p.get_full_command(), "/bin/sh");
}

TEST_F(ProcessRunTest, RunAgainKeepsKeywordsAndDisplayText)
{
    RecordingProcess p;
    p.add_keyword("K");
    p.set_full_command("my editor");
    ASSERT_EQ(p.run("/bin/sh", {"-c", "echo 'K: 1'; echo one"}), OmErrC_ok);
    // Results start afresh, so the count is 1 and not 2, while the registered keyword and the
    // display text stay.
    ASSERT_EQ(p.run("/bin/sh", {"-c", "echo 'K: 2'"}), OmErrC_ok);
    EXPECT_EQ(p.get_nkeyword("K"), 1);
    EXPECT_EQ(p.get_keyword_result("K", 0), "2");
    EXPECT_EQ(p.get_parsed_output(), "");
    EXPECT_EQ(p.get_full_command(), "my editor");
}

TEST_F(ProcessRunTest, CopyAndCompare)
{
    RecordingProcess p;
    p.add_keyword("K");
    p.set_id(4);
    ASSERT_EQ(p.run("/bin/sh", {"-c", "echo 'K: v'; echo text"}), OmErrC_ok);
    // Copying takes the base part of the recording runner, with its id and parsed results; a
    // different id is enough to make two runners unequal.
    OmProcess copy(p);
    EXPECT_TRUE(copy == p);
    EXPECT_EQ(copy.get_keyword_result("K", 0), "v");
    EXPECT_EQ(copy.get_parsed_output(), "text\n");
    copy.set_id(5);
    EXPECT_FALSE(copy == p);
    std::ostringstream dump;
    dump << copy;
    EXPECT_NE(dump.str().find("OmProcess"), std::string::npos);
}

} // namespace
