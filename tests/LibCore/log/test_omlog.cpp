/*
 * Checks the writing, trimming and reading of log files, with the log folder placed in a temporary
 * one and the clock replaced by a number that the tests move themselves. Lines are written through
 * OmLog or put straight into the file, and are then read back as plain text. The folder, the clock
 * and the error object are shared by the whole process, so the fixture sets them before each test
 * and resets them afterwards.
 */
#include "LibCore/error/omerror.h"
#include "LibCore/log/omlog.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

namespace
{

// Seconds since 1970, read by the replaced clock. The trimming test moves it forward and nothing
// sets it back, so expected time stamps have to be computed from it and not written as constants.
std::int64_t g_now = 1800000000;

OmDate at_time(std::int64_t seconds)
{
    OmDate date;
    date.set_time_t(seconds, OmDate::C_LocalTime);
    return date;
}

class LogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OmLog::set_cache_dir(m_dir.path().toStdString());
        // The clock must return microseconds, hence the factor. The lambda captures nothing and
        // reads the global on every call, so a change of g_now takes effect at once.
        OmDateUtils::set_clock([] { return g_now * 1000000; });
        get_omerror()->set_stream(nullptr, 5);
        get_omerror()->clear_all();
    }
    void TearDown() override
    {
        OmLog::set_cache_dir(std::string());
        OmDateUtils::set_clock(nullptr);
        get_omerror()->clear_all();
        get_omerror()->set_stream(&std::cerr, 5);
        get_omerror()->set_stream(nullptr, 0);
    }

    std::string path(const std::string& name) const { return OmLog::get_log_path(name); }

    // Appends lines directly, without time stamps and without causing a trim, so that a test
    // controls how long the file is.
    void write_lines(const std::string& name, int first, int last)
    {
        std::ofstream out(path(name), std::ios::app);
        for (int i = first; i <= last; ++i) {
            out << "line" << i << '\n';
        }
    }

    std::vector<std::string> lines(const std::string& name)
    {
        std::vector<std::string> result;
        std::ifstream in(path(name));
        for (std::string line; std::getline(in, line);) {
            result.push_back(line);
        }
        return result;
    }

    QTemporaryDir m_dir;
};

TEST_F(LogTest, FileOfALog)
{
    OmLog log;
    EXPECT_EQ(path("cloud"), m_dir.path().toStdString() + "/logs/cloud.log");
    // The folder exists once the path has been asked for, before a line is logged.
    EXPECT_TRUE(QDir(m_dir.path() + "/logs").exists());
    EXPECT_EQ(log.read("cloud"), "");
    ASSERT_EQ(log.log("cloud", "pushed"), OmErrC_ok);
    const OmDate now = at_time(g_now);
    EXPECT_EQ(lines("cloud"), std::vector<std::string>{now.to_string("%D %T") + ": pushed"});
}

// A refused name gives an empty path, an error value from log() and an empty text from read().
TEST_F(LogTest, NamesMustBePlainFileNames)
{
    const std::pair<const char*, bool> cases[] = {
        {"cloud", true}, {"a-b_c.1", true}, {"", false},   {".hidden", false}, {"../x", false},
        {"a/b", false},  {"a\\b", false},   {"..", false}, {"a b", false},     {"tab\t", false},
    };
    OmLog log;
    for (const auto& c : cases) {
        EXPECT_EQ(OmLog::is_valid_name(c.first), c.second) << c.first;
        EXPECT_EQ(OmLog::get_log_path(c.first).empty(), !c.second) << c.first;
        if (!c.second) {
            EXPECT_TRUE(isomwarn(log.log(c.first, "x"))) << c.first;
            EXPECT_EQ(log.read(c.first), "") << c.first;
        }
    }
    // The name "../x" would have led out of "logs" into this folder, so no file may be here.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 0);
}

TEST_F(LogTest, LineBreaksCannotForgeEntries)
{
    OmLog log;
    log.log("x", "first\n2030-01-01 00:00: forged\r\\");
    const auto got = lines("x");
    ASSERT_EQ(got.size(), 1u);
    const std::string stamp = at_time(g_now).to_string("%D %T");
    // One call gives one line: the line feed is written as a backslash and an "n", the carriage
    // return is dropped, and a backslash is doubled.
    EXPECT_EQ(got[0], stamp + ": first\\n2030-01-01 00:00: forged\\\\");
}

TEST_F(LogTest, TrimmingOncePerPeriod)
{
    OmLog log;
    write_lines("a", 1, 1005);
    ASSERT_EQ(log.log("a", "new"), OmErrC_ok);
    auto got = lines("a");
    // The trim comes before the new line is added: of 1005 lines the last 1000 stay, "line6" to
    // "line1005", and the new one makes 1001.
    ASSERT_EQ(got.size(), 1001u);
    EXPECT_EQ(got.front(), "line6");
    EXPECT_EQ(got[999], "line1005");

    // Same period: no trim for "a"; another log is trimmed once.
    write_lines("a", 2000, 2100);
    write_lines("b", 1, 1002);
    g_now += OmLog::C_RotateTime; // exactly at the end: still the same period
    log.log("a", "again");
    log.log("b", "first");
    log.log("b", "second");
    // Nothing was cut from "a": 1001 lines, 101 added directly and 1 logged. For "b" the first
    // call cuts 1002 lines to 1000 and adds one, and the second only adds.
    EXPECT_EQ(lines("a").size(), 1001u + 101u + 1u);
    EXPECT_EQ(lines("b").size(), 1002u);

    // More than 1800 s after the period began: a new period trims again.
    g_now += 1;
    log.log("a", "next period");
    EXPECT_EQ(lines("a").size(), 1001u);
    // The text "next period" has 11 characters; the time stamp before it is left out.
    EXPECT_EQ(lines("a").back().substr(lines("a").back().size() - 11), "next period");
}

TEST_F(LogTest, ReadNewestFirst)
{
    OmLog log;
    std::ofstream(path("r")) << "a\nb\nc";
    // The order of the lines is reversed, and the last one gets a line break although the file has
    // none after it.
    EXPECT_EQ(log.read("r"), "c\nb\na\n");
    EXPECT_EQ(log.read("missing"), "");
}

TEST_F(LogTest, MissingFolderFailsTheTrim)
{
    OmLog log;
    // The folder is removed only after the log object exists, and path() is not called before
    // log() does its work.
    ASSERT_TRUE(QDir(m_dir.path() + "/logs").removeRecursively());
    const int v = log.log("gone", "text");
    EXPECT_TRUE(isomwarn(v));
    EXPECT_EQ(OmErrDetails::compute_severity(v), 1);
    EXPECT_EQ(OmErrDetails::compute_code(v), static_cast<int>(OmErrC_FileCreate));
    ASSERT_NE(get_omerror()->error_details(), nullptr);
    EXPECT_EQ(get_omerror()->error_details()->get_details(OmErrAsp_System),
              "Could not open the log file " + path("gone"));
    EXPECT_FALSE(QDir(m_dir.path() + "/logs").exists()) << "the folder is not made again";
}

// Both threads use one OmLog. Their 400 lines stay below the 1000 that a trim keeps, so a smaller
// number can only mean lost lines.
TEST_F(LogTest, ThreadsDoNotLoseLines)
{
    OmLog log;
    auto writer = [&log](const char* text) {
        for (int i = 0; i < 200; ++i) {
            log.log("shared", text);
        }
    };
    std::thread a(writer, "a");
    std::thread b(writer, "b");
    a.join();
    b.join();
    EXPECT_EQ(lines("shared").size(), 400u);
}

} // namespace
