// Command lines: word splitting, the terminal setting, the substitutions, and
// the terminal wrapper script that ships beside the program.
#include "processfixture.h"

#include "LibCore/param/omparam.h"
#include "tests/LibCore/param/paramprogram.h"
#include "tests/common/omtestutil.h"

#include <QProcess>

namespace
{

using Words = std::vector<std::string>;

// Quotes of either kind keep blanks inside a word and are dropped themselves. They may open in the
// middle of a word, so ab"c d"e gives abc de, and an unclosed one runs to the end of the text. An
// empty pair produces no word, so an empty argument cannot be written this way, and a backslash is
// an ordinary character.
TEST(OmProcessCommandLine, SplitParameters)
{
    const std::pair<const char*, Words> cases[] = {
        {"vi  -c 'set ts=4' \"my file\"", {"vi", "-c", "set ts=4", "my file"}},
        {"", {}},
        {" \t ", {}},
        {"ab\"c d\"e", {"abc de"}},
        {"a '' b", {"a", "b"}},
        {"a \"\"b", {"a", "b"}},
        {"say 'it\"s'", {"say", "it\"s"}},
        {"open 'unclosed quote  x", {"open", "unclosed quote  x"}},
        {"C:\\path\\x a\\ b", {"C:\\path\\x", "a\\", "b"}},
        {"tab\tsep", {"tab", "sep"}},
    };
    for (const auto& c : cases) {
        // The list starts with a word of its own to show that split_parameters appends to its
        // output, even when the input holds no words at all.
        Words words{"kept"};
        OmProcess::split_parameters(c.first, words);
        Words expected{"kept"};
        expected.insert(expected.end(), c.second.begin(), c.second.end());
        EXPECT_EQ(words, expected) << c.first;
    }
}

TEST(OmProcessCommandLine, SplitCommandline)
{
    std::string program = "unchanged";
    Words args;
    // A blank line leaves both outputs as they were, so a caller cannot recognise it by a cleared
    // program name.
    OmProcess::split_commandline("   ", program, args);
    EXPECT_EQ(program, "unchanged");
    EXPECT_TRUE(args.empty());
    OmProcess::split_commandline("emacs -nw '+3'", program, args);
    EXPECT_EQ(program, "emacs");
    EXPECT_EQ(args, (Words{"-nw", "+3"}));
}

// The "Terminal" setting comes from the user configuration file of an
// installed parameter object.
class SplitCommandTest : public ProcessFixture
{
protected:
    void SetUp() override
    {
        ProcessFixture::SetUp();
        // Created before the first assertion, because TearDown dereferences m_program and runs
        // even when SetUp stops early.
        m_program =
            std::make_unique<paramtest::Program>(m_dir.path().toStdString() + "/Test.cfg", Words{});
        ASSERT_EQ(m_program->parse(), OmErrC_ok);
        OmParam::release();
        ASSERT_TRUE(OmParam::install(&m_program->param(), false));
    }
    void TearDown() override
    {
        OmParam::detach(&m_program->param());
        ProcessFixture::TearDown();
    }

    std::unique_ptr<paramtest::Program> m_program;
};

struct CommandCase {
    std::string terminal; // the setting
    bool useTerminal;
    std::string command;
    Words args;
    std::string program;
    Words arguments;
    const char* note;
};

// With a terminal, the first word of the setting becomes the program and its other words come
// before the command and its arguments. The command is appended even where $cmd already inserted
// it, so xterm -e $cmd passes vi twice. In the last row the argument $cmd first becomes $omterm
// and then the wrapper's path, which depends on that order of substitution.
TEST_F(SplitCommandTest, ProgramAndArgumentsTable)
{
    const std::string omterm = OmProcess::get_omterm().toStdString();
    ASSERT_EQ(omterm, QCoreApplication::applicationDirPath().toStdString() + "/omterm.sh");
    const CommandCase cases[] = {
        {"", false, "vi", {"a.txt"}, "vi", {"a.txt"}, "no terminal"},
        {"", true, "vi", {"a.txt"}, omterm, {"vi", "a.txt"}, "empty setting: the wrapper"},
        {"  ", true, "vi", {"a.txt"}, omterm, {"vi", "a.txt"}, "blank setting: the wrapper"},
        {"xterm -e", true, "vi", {"a.txt"}, "xterm", {"-e", "vi", "a.txt"}, "terminal words"},
        {"xterm -e $cmd",
         true,
         "vi",
         {"a.txt"},
         "xterm",
         {"-e", "vi", "vi", "a.txt"},
         "the command also follows $cmd"},
        {"\"/opt/my term\" --wd $dir -x",
         true,
         "vi",
         {},
         "/opt/my term",
         {"--wd", "/work", "-x", "vi"},
         "quoted program and $dir"},
        {"term \"a \\\" b\"",
         true,
         "vi",
         {},
         "term",
         {"a \\\" b", "vi"},
         "escaped quote stays with its backslash"},
        {"term\t-e", true, "vi", {}, "term -e", {"vi"}, "a tab joins the word, then is a blank"},
        {"",
         false,
         "$omterm",
         {"$dir/x", "$cmd"},
         omterm,
         {"/work/x", omterm},
         "substitutions without terminal, $cmd before $omterm"},
    };
    for (const CommandCase& c : cases) {
        ASSERT_EQ(omparam()->set_system_value("Terminal", c.terminal), OmErrC_ok) << c.note;
        OmProcess p;
        // Both outputs start with old values that no row expects, since split_command replaces
        // them where split_parameters appends.
        QString program = "old";
        QStringList arguments{"old"};
        ASSERT_EQ(p.split_command(c.command, c.args, "/work", c.useTerminal, program, arguments),
                  OmErrC_ok)
            << c.note;
        EXPECT_EQ(program.toStdString(), c.program) << c.note;
        Words got;
        for (const QString& a : arguments) {
            got.push_back(a.toStdString());
        }
        EXPECT_EQ(got, c.arguments) << c.note;
    }
}

TEST_F(SplitCommandTest, SettingWithoutAProgramIsRefused)
{
    // Nothing but empty quotes: the setting is not blank, so the wrapper does not step in, yet it
    // splits into no words and leaves no program to start.
    ASSERT_EQ(omparam()->set_system_value("Terminal", "\"\" \"\""), OmErrC_ok);
    OmProcess p;
    QString program;
    QStringList arguments;
    const int r = p.split_command("vi", {}, "", true, program, arguments);
    EXPECT_TRUE(isomwarn(r));
    RecordingProcess runner;
    // run passes the refusal on and leaves the runner not started, unlike a program that fails to
    // start, where run returns ok and the status is E_Failed.
    EXPECT_TRUE(isomwarn(runner.run("vi", {}, OmProcess::E_Blocking, true)));
    EXPECT_EQ(runner.get_status(), OmProcess::E_NotStarted);
}

TEST_F(SplitCommandTest, RunsThroughTheConfiguredTerminalAsAnArgumentList)
{
    // A stand-in "terminal" that prints its arguments one per line.
    const std::string term = script("term.sh", "for a in \"$@\"; do echo \"[$a]\"; done\n");
    // /bin/sh becomes the program and the script prints what follows its own path. The semicolon
    // and $(id) come back literally because no shell parses a joined command.
    ASSERT_EQ(omparam()->set_system_value("Terminal", "/bin/sh " + term + " -e"), OmErrC_ok);
    RecordingProcess p;
    ASSERT_EQ(p.run("vi", {"my file; rm -rf x", "$(id)"}, OmProcess::E_Blocking, true), OmErrC_ok);
    EXPECT_EQ(p.get_parsed_output(), "[-e]\n[vi]\n[my file; rm -rf x]\n[$(id)]\n");
}

TEST(OmTermScript, RunsItsArgumentsUnchanged)
{
    const QString path = omtest::data_path("../../AppRadaruDidizar/main/omterm.sh");
    QProcess sh;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    sh.setProcessEnvironment(env);
    // printf repeats its format for each further argument, so five arguments give five bracketed
    // pieces, and the final <> proves that the empty one was not lost.
    sh.start("/bin/sh", {path, "printf", "<%s>", "a b", "$HOME", "*", "'q'", ""});
    ASSERT_TRUE(sh.waitForFinished(omtest::C_EventWaitMs));
    EXPECT_EQ(sh.exitCode(), 0);
    EXPECT_EQ(sh.readAllStandardOutput().toStdString(), "<a b><$HOME><*><'q'><>");

    QProcess empty;
    empty.start("/bin/sh", {path});
    ASSERT_TRUE(empty.waitForFinished(omtest::C_EventWaitMs));
    EXPECT_EQ(empty.exitCode(), 2);
}

} // namespace
