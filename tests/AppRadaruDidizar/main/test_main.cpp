// Runs the built program and checks what its standard switches print.
#include "tests/common/omtestutil.h"
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace
{

struct ProgramRun {
    int exit_code = -1;
    std::string out;
    std::string err;
};

std::size_t count_of(const std::string& text, const std::string& part)
{
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++n;
    }
    return n;
}

// Without a screen the program must print and end: started with one, a
// fault shows a dialog that waits for the user.
ProgramRun run_program(const QStringList& args, bool screen = true)
{
    QProcess process;
    process.setProgram(QString::fromUtf8(OM_APP_BINARY));
    process.setArguments(args);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("EDITOR");
    if (!screen) {
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            env.remove(name);
        }
    }
    process.setProcessEnvironment(env);
    process.start();
    ProgramRun run;
    if (!process.waitForFinished(omtest::C_EventWaitMs)) {
        process.kill();
        return run;
    }
    run.exit_code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

// Golden usage text of the planner; regenerate with
// "radarudidizar --bogus | tail -n +3 > tests/data/app/usage.txt" after a deliberate change.
std::string usage()
{
    return omtest::read_data("app/usage.txt");
}

} // namespace

TEST(ProgramEntry, HelpSwitches)
{
    for (const char* sw : {"--help", "-h"}) {
        const ProgramRun run = run_program({sw});
        EXPECT_EQ(run.exit_code, 0) << sw;
        EXPECT_EQ(run.out, usage()) << sw;
    }
}

TEST(ProgramEntry, VersionTagAndRelease)
{
    const std::string version = "RadaruDidizar 4.0.00\n"
                                "\n"
                                "  Build Tag:  RadaruDidizar-4-0-00-6\n"
                                "  Build Date: 01-Nov-2022\n"
                                "\n"
                                "Copyright (c) 2022 Orvane\n"
                                "\n"
                                "Written by The Orvane developers\n";
    for (const char* sw : {"--version", "-v"}) {
        const ProgramRun run = run_program({sw});
        EXPECT_EQ(run.exit_code, 0) << sw;
        EXPECT_EQ(run.out, version) << sw;
    }
    EXPECT_EQ(run_program({"--tag"}).out, "RadaruDidizar-4-0-00-6\n");
    EXPECT_EQ(run_program({"--release"}).out, "RadaruDidizar-4.0.00\n");
}

TEST(ProgramEntry, ManualPage)
{
    const ProgramRun run = run_program({"--man"});
    EXPECT_EQ(run.exit_code, 0);
    const std::string head = std::string("NAME\n"
                                         "        RadaruDidizar - Project planner\n"
                                         "\n"
                                         "SYNOPSIS\n") +
                             usage() + "\nDESCRIPTION\n\n\nFILES\n\n    ";
    EXPECT_EQ(run.out.substr(0, head.size()), head);
    const std::string tail = "/RadaruDidizar.cfg\n"
                             "\n"
                             "AUTHORS\n"
                             "        The Orvane developers\n"
                             "\n"
                             "COPYRIGHT\n"
                             "Copyright (c) 2022 Orvane\n"
                             "\n"
                             "RadaruDidizar  4.0.00 (RadaruDidizar-4-0-00-6) 01-Nov-2022\n";
    ASSERT_GE(run.out.size(), tail.size());
    EXPECT_EQ(run.out.substr(run.out.size() - tail.size()), tail);
}

// From a terminal without a display: printed, and the program ends (with a
// display the error report shows as well, and waits to be closed).
TEST(ProgramEntry, BadWordsFailWithMessageAndUsage)
{
    const std::pair<const char*, const char*> cases[] = {
        {"-x", "Invalid option -x"},
        {"--user", "Option --user requires a value"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = run_program({c.first}, false);
        EXPECT_NE(run.exit_code, 0) << c.first;
        EXPECT_EQ(run.out, std::string("Error: ") + c.second + "\n\n" + usage()) << c.first;
        // Once on the terminal: the error stream does not say it again.
        const std::string both = run.out + run.err;
        EXPECT_EQ(count_of(both, c.second), 1u) << c.first << "\n" << run.err;
        EXPECT_EQ(count_of(both, usage()), 1u) << c.first << "\n" << run.err;
    }
    const ProgramRun two = run_program({"a.omp", "b.omp"}, false);
    EXPECT_NE(two.exit_code, 0);
    EXPECT_EQ(two.out.rfind("Error: Too many parameters (starting from b.omp).\n\n", 0), 0u);
}

TEST(ProgramEntry, StartsWithoutADisplay)
{
    QProcess process;
    process.setProgram(QString::fromUtf8(OM_APP_BINARY));
    process.setArguments({"--version"});
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        env.remove(name);
    }
    process.setProcessEnvironment(env);
    process.start();
    ASSERT_TRUE(process.waitForFinished(omtest::C_EventWaitMs));
    EXPECT_EQ(process.exitCode(), 0);
    EXPECT_EQ(process.readAllStandardOutput().left(21), "RadaruDidizar 4.0.00\n");
}

// A plain start with no display and no platform chosen would run windows
// nobody sees until it is killed: it says there is no display and ends.
TEST(ProgramEntry, APlainStartWithoutADisplaySaysSoAndEnds)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcess process;
    process.setProgram(QString::fromUtf8(OM_APP_BINARY));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "EDITOR"}) {
        env.remove(name);
    }
    // A profile of its own: nothing of the user's is read or written.
    env.insert("HOME", home.path());
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
        env.insert(name, home.filePath(name));
    }
    process.setProcessEnvironment(env);
    process.start();
    const bool ended = process.waitForFinished(omtest::C_EventWaitMs);
    if (!ended) {
        process.kill();
        process.waitForFinished();
    }
    ASSERT_TRUE(ended) << "still running without a display";
    EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process.exitCode(), 1);
    const std::string out = process.readAllStandardOutput().toStdString();
    EXPECT_NE(out.find("There is no display to show the program on"), std::string::npos) << out;
    EXPECT_EQ(out.find("Internal program error"), std::string::npos) << out;
}
