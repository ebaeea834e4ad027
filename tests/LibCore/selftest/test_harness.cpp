// The regression harness: checkpoint lines, the trace written while tests
// run, the pass/fail report, the comparison with gold files, and the differ
// that runs with the two paths as arguments (never through a shell).
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"
#include "LibCore/selftest/omselftest.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Sets or clears an environment variable for the life of the object.
class EnvSetting
{
public:
    EnvSetting(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        m_had = old != nullptr;
        m_old = old != nullptr ? old : "";
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~EnvSetting()
    {
        if (m_had) {
            setenv(m_name.c_str(), m_old.c_str(), 1);
        } else {
            unsetenv(m_name.c_str());
        }
    }

private:
    std::string m_name;
    std::string m_old;
    bool m_had = false;
};

class HarnessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        OmError* e = get_omerror();
        e->clear_all();
        e->set_stream(nullptr, 5);
        e->set_action(OmErrAct_Return, 3);
        // A folder name a shell would split: the differ must get it whole.
        m_dir = ::testing::TempDir() + "harness dir;x";
        QDir(QString::fromStdString(m_dir)).removeRecursively();
        QDir().mkpath(QString::fromStdString(m_dir));
    }
    void TearDown() override
    {
        OmError* e = get_omerror();
        e->clear_all();
        e->set_action(OmErrAct_Throw, 3);
        e->set_stream(&std::cerr, 5);
        om_reset_screen_hooks();
    }
    // One test that traces two functions and passes; a second that fails when asked.
    void add_tests(OmSelftest& t, bool fail_second)
    {
        t.register_function("T", [](OmSelftest& s) {
            s.start_fn_check("a,b");
            s.end_fn_check("a,");
            s.record_result("T",
                            s.check_function("T", "a") == 0 && s.check_function("T", "z") == 1);
            return static_cast<int>(OmErrC_ok);
        });
        t.register_function("U", [fail_second](OmSelftest& s) {
            *s.get_stream() << "output of U\n";
            s.record_result("U", !fail_second);
            return static_cast<int>(OmErrC_ok);
        });
    }
    std::string path(const char* name) const { return m_dir + "/" + name; }

    std::string m_dir;
};

TEST_F(HarnessTest, CheckStringsAndPaths)
{
    struct Case {
        const char* section;
        const char* name;
        bool entering;
        const char* text;
    };
    const Case cases[] = {{"", "load", true, ">load"},
                          {"", "load", false, "<load"},
                          {"Files", "load", true, ">Files::load"}};
    for (const Case& c : cases) {
        std::string out;
        OmSelftest::make_check_string(out, c.section, c.name, c.entering);
        EXPECT_EQ(out, c.text);
    }
    EXPECT_EQ(OmSelftest::strip_path("a/b\\c.txt"), "c.txt");
    EXPECT_EQ(OmSelftest::strip_path("dir/"), "");
    EXPECT_EQ(OmSelftest::strip_path("name"), "name");
    OmSelftest t(m_dir, true);
    ASSERT_EQ(t.get_compare_files().size(), 2u);
    EXPECT_EQ(t.get_compare_files()[0].first, path("test.str"));
    EXPECT_EQ(t.get_compare_files()[1].second, path("gold.fhn"));
}

TEST_F(HarnessTest, TraceAndReport)
{
    EnvSetting silent("OMENV_SILENT_TEST", "1");
    OmSelftest t(m_dir, true);
    add_tests(t, false);
    EXPECT_EQ(t.run(true), 0);
    EXPECT_EQ(read_file(path("test.fhn")), ">T::a\n>T::b\n<T::a\n<T::\n");
    EXPECT_EQ(read_file(path("test.str")), ">T::a\n>T::b\n<T::a\n<T::\noutput of U\n"
                                           "Passed 2 tests out of 2\n\n"
                                           "Passed the following tests:\n  T\n  U\n\n");
    // Outside a run the section is empty.
    ASSERT_EQ(t.openfiles(), OmErrC_ok);
    t.start_fn_check("a");
    t.closefiles();
    EXPECT_EQ(read_file(path("test.fhn")), ">a\n");

    OmSelftest r(m_dir, true);
    for (const char* n : {"p1", "p2", "p3"}) {
        r.record_result(n, true);
    }
    r.record_result("f1", false);
    std::ostringstream report;
    EXPECT_FALSE(r.display_results(report, true, true, true));
    EXPECT_EQ(report.str(), "Passed 3 tests out of 4\n\n"
                            "Passed the following tests:\n  p1\n  p2\n  p3\n\n"
                            "Failed the following tests:\n  f1\n\n");
}

TEST_F(HarnessTest, GoldFilesCompare)
{
    EnvSetting silent("OMENV_SILENT_TEST", "1");
    {
        OmSelftest t(m_dir, true);
        add_tests(t, false);
        ASSERT_EQ(t.run(true), 0);
    }
    // The first results become the gold files.
    ASSERT_TRUE(QFile::copy(QString::fromStdString(path("test.str")),
                            QString::fromStdString(path("gold.str"))));
    ASSERT_TRUE(QFile::copy(QString::fromStdString(path("test.fhn")),
                            QString::fromStdString(path("gold.fhn"))));
    {
        OmSelftest t(m_dir, true);
        add_tests(t, false);
        EXPECT_EQ(t.run(false), 0) << "the same results match the gold files";
    }
    {
        OmSelftest t(m_dir, true);
        add_tests(t, true);
        EXPECT_EQ(t.run(false), 1) << "a failed test";
    }
    {
        // A test that ends with an error stops the run with that value.
        OmSelftest t(m_dir, true);
        t.register_function(
            "E", [](OmSelftest&) { return omwarning(OmErrC_FileInvalid, OMLOC, "broken"); });
        t.register_function("never", [](OmSelftest& s) {
            s.record_result("never", true);
            return static_cast<int>(OmErrC_ok);
        });
        EXPECT_TRUE(isomwarn(t.run(false)));
        get_omerror()->clear_all();
    }
    // A missing gold file is a difference.
    QFile::remove(QString::fromStdString(path("gold.fhn")));
    OmSelftest t(m_dir, true);
    add_tests(t, false);
    EXPECT_EQ(t.run(false), 1);
}

TEST_F(HarnessTest, DifferAcceptsNewResults)
{
    OmSelftest t(m_dir, true);
    add_tests(t, false);
    {
        EnvSetting silent("OMENV_SILENT_TEST", "1");
        ASSERT_EQ(t.run(true), 0);
    }
    std::ofstream(path("gold.str")) << "old reference\n";
    std::ofstream(path("gold.fhn")) << "old reference\n";
    {
        EnvSetting differ("DIFFER", nullptr);
        const int v = t.diff();
        EXPECT_EQ(OmErrDetails::compute_code(v), OmErrC_StringNull);
        EXPECT_EQ(read_file(path("gold.str")), "old reference\n") << "no file changed";
        get_omerror()->clear_all();
    }
    {
        EnvSetting differ("DIFFER", "false");
        EXPECT_EQ(OmErrDetails::compute_code(t.diff()), OmErrC_EnvVar);
        get_omerror()->clear_all();
    }
    {
        // The differ gets both paths as whole arguments; accepted results
        // become the references.
        EnvSetting differ("DIFFER", "true");
        EXPECT_EQ(t.diff(), OmErrC_ok);
        EXPECT_EQ(read_file(path("gold.str")), read_file(path("test.str")));
        EXPECT_EQ(read_file(path("gold.fhn")), read_file(path("test.fhn")));
    }
    // A missing reference is copied only when the user agrees.
    QFile::remove(QString::fromStdString(path("gold.str")));
    QFile::remove(QString::fromStdString(path("gold.fhn")));
    std::vector<std::string> asked;
    om_screen_hooks().question = [&](const std::string& title, const std::string& text) {
        asked.push_back(title + "|" + text);
        return false;
    };
    EnvSetting differ("DIFFER", "true");
    EXPECT_EQ(t.diff(), OmErrC_ok);
    ASSERT_EQ(asked.size(), 1u) << "No stops at the first missing file";
    EXPECT_EQ(asked[0], "Missing File|" + path("gold.str") + " is missing.   Copy?");
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path("gold.str"))));
    om_screen_hooks().question = [](const std::string&, const std::string&) { return true; };
    EXPECT_EQ(t.diff(), OmErrC_ok);
    EXPECT_EQ(read_file(path("gold.fhn")), read_file(path("test.fhn")));
}

} // namespace
