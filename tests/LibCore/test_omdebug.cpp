#include "LibCore/omdebug.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <thread>

namespace
{

thread_local int t_number = 0;
int test_thread_fn()
{
    return t_number;
}

std::string read_file(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Times differ from run to run; keep the shape.
std::string normalise(const std::string& text)
{
    std::string s = std::regex_replace(text, std::regex("\\(\\d+\\)"), "(N)");
    return std::regex_replace(s, std::regex("-?\\d+\\.\\d{5}"), "T");
}

class DebugTest : public ::testing::Test
{
protected:
    std::string path(const char* name) const
    {
        return QDir(m_dir.path()).filePath(name).toStdString();
    }
    QTemporaryDir m_dir;
};

TEST_F(DebugTest, TextAndBanners)
{
    const std::string file = path("debug.txt");
    {
        OmDebug d(file, 0, &test_thread_fn);
        d.jprintf("plain %s", "text");
        EXPECT_EQ(d.get_current(), "");
        d.enter_function("f", false, false);
        d.enter_function("g", false, false);
        EXPECT_EQ(d.get_current(), "g");
        d.jprintf("a\nb");
        d.jprintf("c\n");
        d.leave_function();
        d.leave_function();
        d.leave_function();                 // nothing open: nothing happens
        d.enter_function("n", false, true); // nested only, nothing open
        EXPECT_EQ(d.get_current(), "");
        std::string text = normalise(read_file(file));
        EXPECT_EQ(text, "plain text\n"
                        "\n"
                        "| ---- f (N)\n"
                        "| \n"
                        "| \n"
                        "| | ---- g (N)\n"
                        "| | \n"
                        "| | a\n"
                        "| | b\n"
                        "| | c\n"
                        "| | \n"
                        "| | \n"
                        "| | Duration: T\n"
                        "| | Self:     T\n"
                        "| | ---- g (N)\n"
                        "| \n"
                        "| \n"
                        "| Duration: T\n"
                        "| Self:     T\n"
                        "| ---- f (N)\n"
                        "\n");
    }
}

TEST_F(DebugTest, SilentFrameWritesNothingButCounts)
{
    const std::string file = path("silent.txt");
    OmDebug d(file, 0, &test_thread_fn);
    d.enter_function("quiet", true, false);
    d.jprintf("hidden");
    d.enter_function("inner", true, false);
    d.leave_function();
    d.leave_function();
    EXPECT_EQ(read_file(file), "");
    d.display_profile();
    const std::string text = read_file(file);
    EXPECT_NE(text.find("| inner "), std::string::npos) << text;
    EXPECT_NE(text.find("| quiet "), std::string::npos) << text;
}

TEST_F(DebugTest, Profile)
{
    const std::string file = path("profile.txt");
    OmDebug d(file, 0, &test_thread_fn);
    for (const char* name : {"g", "f", "f"}) {
        d.enter_function(name, true, false);
        d.leave_function();
    }
    d.enter_function("p", true, false);
    for (int i = 0; i < 2; ++i) {
        d.enter_function("c", true, false);
        d.leave_function();
    }
    d.leave_function();
    d.display_profile();
    const std::string text = normalise(read_file(file));
    const std::string bar = std::string(79, '=') + "\n";
    const std::string pad48(48, ' ');
    const std::string expected =
        // c: two calls, called by p
        bar + "| c" + pad48 + " |   2 | T | T |\n" + "| " + pad48 + "  |   1 | T | T |\n" + "| " +
        pad48 + "p |   2 |         |         |\n" +
        // f: two calls merged, averages per call
        bar + "| f" + pad48 + " |   2 | T | T |\n" + "| " + pad48 + "  |   1 | T | T |\n" +
        // g
        bar + "| g" + pad48 + " |   1 | T | T |\n" + "| " + pad48 + "  |   1 | T | T |\n" +
        // p opened c twice: call count 2 divided by p's own count 1
        bar + "| p" + pad48 + " |   1 | T | T |\n" + "| " + pad48 + "  |   1 | T | T |\n" + "| " +
        pad48 + "c |   2 | T |         |\n";
    EXPECT_EQ(text, expected);
}

TEST_F(DebugTest, OneFilePerThread)
{
    const std::string file = path("threads.txt");
    OmDebug d(file, 0, &test_thread_fn);
    d.jprintf("main");
    std::thread worker([&] {
        t_number = 7;
        d.enter_function("w", true, false);
        EXPECT_EQ(d.get_current(), "w");
        d.leave_function();
        d.jprintf("from seven");
    });
    worker.join();
    EXPECT_EQ(d.get_current(), "") << "frames are per thread";
    d.jprintf("main again");
    EXPECT_EQ(read_file(file), "main\nmain again\n");
    EXPECT_EQ(read_file(file + ".7"), "from seven\n");
}

TEST_F(DebugTest, DisabledScopeClosesNothing)
{
    omdebug()->set_logfile(path("scope.txt"));
    omdebug()->enter_function("outer", true, false);
    {
        OmDebugScope scope("inner", true, false, false);
        EXPECT_EQ(omdebug()->get_current(), "outer");
    }
    EXPECT_EQ(omdebug()->get_current(), "outer");
    {
        OmDebugScope scope("inner", true);
        EXPECT_EQ(omdebug()->get_current(), "inner");
    }
    EXPECT_EQ(omdebug()->get_current(), "outer");
    omdebug()->leave_function();
    EXPECT_EQ(omdebug()->get_current(), "");
}

TEST(OmStackReference, Dump)
{
    OmStackReference r;
    r.m_name = "x";
    r.m_calls = 3;
    r.m_spent = 0.5;
    std::ostringstream os;
    os << r;
    EXPECT_EQ(os.str(), "OmStackReference:\n Name:  x\n Calls: 3\n Spent: 0.5\n");
}

} // namespace
