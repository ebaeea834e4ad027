/*
 * Exercises an application object from start-up to shutdown: identity, folders, recent and session
 * lists, status stacks and command line handling. The fixture builds a program before each test,
 * and make_app can replace it with one that has other arguments. Tests of stored lists first call
 * start_parameters, because the lists are kept in the global parameter object set up there. Error
 * handling, the clock and the configuration variable belong to the whole process, so TearDown puts
 * them back. A random test also compares the recent list with a simple model after each step.
 */
#include "LibCore/application/omapplication.h"
#include "LibCore/application/omappstatussetter.h"
#include "LibCore/error/omerror.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

namespace
{

// A program with a default mode, so that an empty command line parses.
class TestApp : public OmApplication
{
public:
    TestApp(int argc, char** argv, const std::string& name = "TestApp")
        : OmApplication(argc, argv, name, "Test Title", ".tst", "4.0.00", "TestApp-4-0-00-1",
                        "01-Nov-2022", "A test application", "TestOrg", "test.example", "(c) test",
                        "Tester", "logo.png", "t@test.example", "https://w", "https://p")
    {
    }
    int parameters(OmParam&, OmParamCmdLine& cmdline, OmParamFile& file) override
    {
        // The mode has no switch and its file is optional. The same group serves the command line
        // and the configuration file, so both deliver the value into m_file.
        OmParamValueGroup mode("", "Run the test");
        mode.add_value(OmParamValue("file", "A file.", m_file, false));
        cmdline.add_value_group(mode);
        file.add_value_group(mode);
        return OmErrC_ok;
    }
    int run() override
    {
        ++m_runs;
        return m_runResult;
    }
    std::string m_file;
    int m_runs = 0;
    int m_runResult = OmErrC_ok;
};

// Makes the process-wide handler return codes instead of throwing and takes away its stream, so
// failures can be checked as plain results.
void quiet_errors()
{
    OmError* e = get_omerror();
    e->clear_all();
    e->set_stream(nullptr, 5);
    e->set_action(OmErrAct_Return, 3);
}

// Captures what is written to std::cout while it lives.
class CoutCapture
{
public:
    CoutCapture() : m_old(std::cout.rdbuf(m_buffer.rdbuf())) {}
    // Without this, std::cout would go on writing to a buffer that is destroyed with the object.
    ~CoutCapture() { std::cout.rdbuf(m_old); }
    std::string text() const { return m_buffer.str(); }

private:
    // Must stay declared before m_old, whose initialiser already uses this buffer; members are
    // built in declaration order.
    std::ostringstream m_buffer;
    std::streambuf* m_old;
};

} // namespace

class ApplicationTest : public ::testing::Test
{
protected:
    // The variable is saved before a test can change it. The application has to exist before its
    // configuration folder can be asked for, and the old settings file is removed so that values
    // stored by an earlier test are not read again.
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        QDir(m_root.path()).mkpath("bin");
        m_config = getenv("XDG_CONFIG_HOME");
        make_app({});
        quiet_errors();
        QFile::remove(QString::fromStdString(m_app->get_config_dir() + "/TestApp.cfg"));
        OmParamCmdLine::reset_show_flags();
    }
    void TearDown() override
    {
        // A test may have installed a clock that refers to one of its local variables. That
        // variable is gone by now, so the hook is removed before anything else can read the time.
        OmDateUtils::set_clock({});
        setenv("XDG_CONFIG_HOME", m_config.c_str(), 1);
        m_app.reset();
        OmParamCmdLine::reset_show_flags();
        OmError* e = get_omerror();
        e->clear_all();
        e->set_stream(&std::cerr, 5);
        e->set_stream(nullptr, 0);
        // Errors throw again for whatever runs next in the same process.
        e->set_action(OmErrAct_Throw, 3);
    }

    // Replaces the application with one started as bin/testapp in the temporary folder. For
    // example, the single argument file.tst gives an argument count of 2, with the program path in
    // front.
    void make_app(std::vector<std::string> args)
    {
        // The old application goes first: its arguments point into m_args, and a new object made
        // beside it would not be registered.
        m_app.reset();
        m_args = std::move(args);
        m_args.insert(m_args.begin(), m_root.path().toStdString() + "/bin/testapp");
        m_argv.clear();
        // Pointers are taken after the insertion, which can move the strings and their characters.
        // m_args must then stay unchanged while the application lives.
        for (auto& a : m_args) {
            m_argv.push_back(&a[0]);
        }
        m_app = std::make_unique<TestApp>(static_cast<int>(m_argv.size()), m_argv.data());
    }

    // Parameters with the user configuration file, ready for settings.
    void start_parameters()
    {
        // A failed assertion here leaves this helper but not the test that called it, which
        // carries on.
        ASSERT_EQ(m_app->setup_parameters(), OmErrC_ok);
        quiet_errors();
    }

    QTemporaryDir m_root;
    std::string m_config;
    std::vector<std::string> m_args;
    // Points into the strings of m_args. Both are declared before m_app and so are destroyed after
    // it.
    std::vector<char*> m_argv;
    std::unique_ptr<TestApp> m_app;
};

TEST_F(ApplicationTest, IdentityAndTags)
{
    EXPECT_EQ(&omapplication(), m_app.get());
    EXPECT_EQ(m_app->get_release_tag(), "TestApp-4.0.00");
    EXPECT_EQ(m_app->get_major_tag(), "TestApp-4");
    EXPECT_EQ(m_app->get_executable(), m_args[0]);
    EXPECT_EQ(QCoreApplication::applicationName().toStdString(), "TestApp");
    EXPECT_EQ(QCoreApplication::organizationName().toStdString(), "TestOrg");

    // The result is the first number times 1000 plus the second, so 4.12 gives 4012. A third
    // number is ignored and unreadable text counts as 0. The second number is added even when the
    // first is negative: -2147483.648 gives -2147483000 + 648 = -2147482352. Results beyond the
    // int range stop at its limits.
    const std::pair<const char*, int> releases[] = {
        {"4.0.00", 4000},
        {"4.12", 4012},
        {"4", 4000},
        {"", 0},
        {"4.x", 4000},
        {"4.1.7", 4001},
        // Releases read from a damaged file are capped instead of overflowing.
        {"2147483.647", 2147483647},
        {"2147483.648", 2147483647},
        {"99999999999.1", 2147483647},
        {"1.99999999999", 2147483647},
        {"-2147483.648", -2147482352},
        {"-2147484.0", -2147483648},
        {"-99999999.5", -2147483648}};
    for (const auto& r : releases) {
        EXPECT_EQ(OmApplication::release_to_int(r.first), r.second) << r.first;
    }
    EXPECT_EQ(m_app->get_hostname(), QSysInfo::machineHostName().toStdString());

    // With no arguments and a null array the executable is an empty string, and an empty release
    // leaves both tags as the name and a hyphen.
    OmApplication empty(0, nullptr, "App", "", "", "", "", "", "", "", "", "", "", "", "", "", "");
    EXPECT_EQ(empty.get_executable(), "");
    EXPECT_EQ(empty.get_release_tag(), "App-");
    EXPECT_EQ(empty.get_major_tag(), "App-");
    EXPECT_EQ(&omapplication(), m_app.get()) << "a second object is not registered";
}

TEST_F(ApplicationTest, Folders)
{
    const std::string home = getenv("HOME");
    // The configuration folder is the bare variable, while the cache and data folders add the
    // organisation and the program name.
    EXPECT_EQ(m_app->get_config_dir(), std::string(getenv("XDG_CONFIG_HOME")));
    EXPECT_EQ(m_app->get_cache_dir(), std::string(getenv("XDG_CACHE_HOME")) + "/TestOrg/TestApp");
    EXPECT_EQ(m_app->get_data_dir(), std::string(getenv("XDG_DATA_HOME")) + "/TestOrg/TestApp");
    EXPECT_EQ(m_app->get_scratch_dir(), m_app->get_data_dir() + "/scratch");
    const std::string root = m_root.path().toStdString();
    // The program path is root/bin/testapp, and Resources is found beside bin, not inside it. The
    // documentation folder ends with a slash and this one does not.
    EXPECT_EQ(m_app->get_resources_dir(), root + "/Resources");
    EXPECT_EQ(m_app->get_doc_dir(), root + "/Resources/Doc/");
    EXPECT_EQ(C_FileSep, "/");
    EXPECT_EQ(m_app->get_error_log(), m_app->get_cache_dir() + "/TestApp_error.log");
    EXPECT_EQ(m_app->get_performance_log(), m_app->get_cache_dir() + "/TestApp_performance.log");
}

// A program started by its bare name was found through the PATH: its
// resources lie beside the folder it was found in (through a link, the real
// one), whatever the working folder; a name the PATH lacks stays relative.
TEST_F(ApplicationTest, ABareNameFindsItsResourcesThroughThePath)
{
    const std::string root = m_root.path().toStdString();
    QDir(m_root.path()).mkpath("real/bin");
    QDir(m_root.path()).mkpath("links");
    QDir(m_root.path()).mkpath("elsewhere");
    const QString program = m_root.path() + "/real/bin/pathapp";
    {
        // The inner scope closes the file before its permissions are changed and the link is made.
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
    }
    // A search of the PATH looks for executable files, so the owner's execute bit is needed for
    // the name to be found.
    ASSERT_TRUE(
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    ASSERT_TRUE(QFile::link(program, m_root.path() + "/links/linkedapp"));
    const std::string oldPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
    const QString oldDir = QDir::currentPath();
    // The PATH is replaced, not extended, so that the names can come from these two folders alone
    // and nosuchapp cannot be found by chance.
    setenv("PATH", (root + "/links:" + root + "/real/bin").c_str(), 1);
    // The working folder holds none of the programs, so an answer worked out from it would differ
    // from the expected one.
    QDir::setCurrent(m_root.path() + "/elsewhere");
    struct Case {
        std::string arg0;
        // Empty means that the program is not found and the folder must come out relative.
        std::string resources;
    };
    const Case cases[] = {
        {"pathapp", root + "/real/Resources"},
        {"linkedapp", root + "/real/Resources"},
        {"nosuchapp", ""},
        {root + "/real/bin/pathapp", root + "/real/Resources"},
    };
    for (const Case& c : cases) {
        // The argument array needs writable characters, so each case works on its own copy.
        std::string arg = c.arg0;
        char* argv[] = {&arg[0], nullptr};
        OmApplication app(1, argv, "PathApp", "", "", "", "", "", "", "", "", "", "", "", "", "",
                          "");
        if (c.resources.empty()) {
            EXPECT_NE(app.get_resources_dir().front(), '/') << app.get_resources_dir();
            continue;
        }
        EXPECT_EQ(app.get_resources_dir(), c.resources) << c.arg0;
        EXPECT_EQ(app.get_doc_dir(), c.resources + "/Doc/") << c.arg0;
    }
    // The folder and the PATH belong to the process and TearDown does not restore them, so it is
    // done here.
    QDir::setCurrent(oldDir);
    setenv("PATH", oldPath.c_str(), 1);
}

TEST_F(ApplicationTest, CopiesAreNotRegistered)
{
    m_app->push_status("A", 40, true, 0);
    // The copy carries the status stacks with it, but the application reached through
    // omapplication stays the first one even while the copy exists.
    OmApplication copy(*m_app);
    EXPECT_EQ(copy.status_percentage("A", true), 40);
    EXPECT_TRUE(copy == *m_app);
    EXPECT_EQ(&omapplication(), m_app.get());
}

// Something that asks for the application before any exists gets a blank
// one; the application made after it is the one reached from then on, with
// its own name, not the blank one's.
TEST_F(ApplicationTest, AnApplicationMadeAfterAnEarlyAskIsTheOneReached)
{
    // SetUp has already made an application, which must go before the early ask can be tried.
    m_app.reset();
    const OmApplication& early = omapplication();
    EXPECT_EQ(early.get_application(), "");
    make_app({});
    EXPECT_EQ(&omapplication(), m_app.get());
    EXPECT_EQ(omapplication().get_application(), "TestApp");
    // Gone with it: the next early ask gets a blank one again.
    m_app.reset();
    EXPECT_EQ(omapplication().get_application(), "");
    make_app({});
    EXPECT_EQ(&omapplication(), m_app.get());
}

TEST_F(ApplicationTest, RecentFiles)
{
    start_parameters();
    OmParam* p = omparam();
    ASSERT_EQ(m_app->add_recent("a", -1), OmErrC_ok);
    ASSERT_EQ(m_app->add_recent("b", -1), OmErrC_ok);
    ASSERT_EQ(m_app->add_recent("c", -1), OmErrC_ok);
    // The newest name comes first, and each name is followed by a separator, the last one
    // included.
    EXPECT_EQ(p->get_system_value("LastFile"), "c;b;a;");

    struct Case {
        const char* file;
        int position;
        const char* stored;
    };
    // The rows build on each other. Position 4 in a list of four is still valid and means the end,
    // while 9 in a list of five is out of range and falls back to the front.
    const Case cases[] = {
        {"c", -1, "c;b;a;"},      // already first: nothing
        {"a", -1, "a;c;b;"},      // moves to the front
        {"x", 1, "a;x;c;b;"},     // before position 1
        {"y", 4, "a;x;c;b;y;"},   // at the end
        {"z", 9, "z;a;x;c;b;y;"}, // beyond the end: front
    };
    for (const Case& c : cases) {
        ASSERT_EQ(m_app->add_recent(c.file, c.position), OmErrC_ok);
        EXPECT_EQ(p->get_system_value("LastFile"), c.stored) << c.file;
    }

    for (int i = 0; i < 12; ++i) {
        m_app->add_recent("f" + std::to_string(i), -1);
    }
    // The six names from the table and twelve new ones all stay in memory, but the stored text
    // holds just the newest ten, f11 down to f2.
    EXPECT_EQ(m_app->get_recent_files().size(), 18u);
    EXPECT_EQ(p->get_system_value("LastFile"), "f11;f10;f9;f8;f7;f6;f5;f4;f3;f2;");

    // Names holding ";" or "\" survive a round trip.
    m_app->add_recent("/tmp/a;b\\c.omp", -1);
    // Loading replaces the list in memory with the stored text, so the next checks see the name as
    // it was read back.
    ASSERT_EQ(m_app->load_recent(), OmErrC_ok);
    EXPECT_EQ(m_app->get_recent_files().front(), "/tmp/a;b\\c.omp");
    EXPECT_EQ(m_app->get_first_file(), "/tmp/a;b\\c.omp");
}

namespace
{

// A recent list kept by hand as the application should keep it.
struct RecentModel {
    std::vector<std::string> files;

    // A name already at the front changes nothing, whatever the position. Otherwise it is inserted
    // and then the first of any equal names is kept: with c, b, a, adding a at 1 gives c, a, b,
    // but adding b at 3 changes nothing, because the older b comes first.
    void add(const std::string& file, int position)
    {
        if (!files.empty() && files.front() == file) {
            return;
        }
        const int size = static_cast<int>(files.size());
        files.insert(files.begin() + ((position < 0 || position > size) ? 0 : position), file);
        std::vector<std::string> unique;
        // The pass covers the whole list, so duplicates that came in through loading also
        // disappear at the next insertion.
        for (const auto& f : files) {
            if (std::find(unique.begin(), unique.end(), f) == unique.end()) {
                unique.push_back(f);
            }
        }
        files = unique;
    }
    // The names that can be stored, at most count of them.
    std::vector<std::string> stored(int count) const
    {
        std::vector<std::string> out;
        for (const auto& f : files) {
            if (static_cast<int>(out.size()) >= count) {
                break;
            }
            if (f.find_first_of("\r\n") == std::string::npos) {
                out.push_back(f);
            }
        }
        return out;
    }
    // What reading the stored list gives: tabs read as blanks, and blanks
    // at the very start of the text are lost.
    static std::vector<std::string> loaded(std::vector<std::string> names)
    {
        for (auto& n : names) {
            std::replace(n.begin(), n.end(), '\t', ' ');
        }
        if (!names.empty()) {
            // A first name made of nothing but blanks becomes empty but keeps its place in the
            // list.
            names.front().erase(0, names.front().find_first_not_of(' ') == std::string::npos
                                       ? names.front().size()
                                       : names.front().find_first_not_of(' '));
        }
        return names;
    }
};

} // namespace

// Generated names with separators, escapes, blanks and odd bytes keep their
// place and spelling through stores, loads and restarts.
TEST_F(ApplicationTest, RecentListsFollowAReference)
{
    // The null byte is built with a count, because a literal holding just that byte would convert
    // to an empty string.
    const std::vector<std::string> pieces = {
        "a",  "b", "/", ";", "\\", " ", "\t", "=", ".", "\xC3\xA9", "\xFF", std::string(1, '\0'),
        "%s", "\n"};
    // Whole names that are drawn often, so that the same name comes back and is moved or dropped
    // as a duplicate.
    const std::vector<std::string> pool = {"/home/u/p.ririz", "x;y", "back\\", "\\;", ""};
    for (unsigned seed = 1; seed <= 3; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // A fixed seed repeats the same steps with the same standard library, so a failure can be
        // run again from the traced seed and step.
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> percent(0, 99);
        std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
        std::uniform_int_distribution<std::size_t> named(0, pool.size() - 1);
        // The same application serves all seeds. Removing the file and loading again empties its
        // lists, to match the new model.
        QFile::remove(QString::fromStdString(m_app->get_config_dir() + "/TestApp.cfg"));
        start_parameters();
        ASSERT_EQ(m_app->load_recent(), OmErrC_ok);
        RecentModel model;
        std::vector<std::string> session;
        for (int step = 0; step < 60; ++step) {
            // Out of 100 steps about 10 restart, 10 reload, 8 record the open windows and the
            // other 72 add a name.
            const int what = percent(rng);
            if (what < 10) {
                start_parameters(); // a restart reads the file again
                ASSERT_EQ(m_app->load_recent(), OmErrC_ok);
                // Loading cuts the list to what was stored, so names past the limit and names with
                // line breaks vanish from the model as well.
                model.files = RecentModel::loaded(model.stored(OmApplication::C_RecentStored));
                session = RecentModel::loaded(session);
            } else if (what < 20) {
                ASSERT_EQ(m_app->load_recent(), OmErrC_ok);
                model.files = RecentModel::loaded(model.stored(OmApplication::C_RecentStored));
                session = RecentModel::loaded(session);
            } else if (what < 28) {
                const int count = percent(rng) % 5;
                m_app->record_open_windows(count, true);
                // Recording keeps the exact names in memory. The changes made by reading appear in
                // the session at the next load.
                session = model.stored(count);
            } else {
                std::string name;
                if (percent(rng) < 40) {
                    name = pool[named(rng)];
                } else {
                    // Up to five pieces are joined; none at all gives the empty name, which is a
                    // valid entry.
                    for (int n = percent(rng) % 6; n > 0; --n) {
                        name += pieces[piece(rng)];
                    }
                }
                // Gives -2 to 11, which covers negative positions, places inside the list and
                // places beyond the end of a short one.
                const int position = percent(rng) % 14 - 2;
                ASSERT_EQ(m_app->add_recent(name, position), OmErrC_ok);
                model.add(name, position);
            }
            get_omerror()->clear_all();
            ASSERT_EQ(m_app->get_recent_files(), model.files) << "step " << step;
            ASSERT_EQ(m_app->get_session(), session) << "step " << step;
            // The first file is the head of the session, then the head of the recent list, then
            // empty if both are.
            const std::string first =
                !session.empty() ? session.front()
                                 : (model.files.empty() ? std::string() : model.files.front());
            ASSERT_EQ(m_app->get_first_file(), first) << "step " << step;
        }
    }
}

TEST_F(ApplicationTest, LoadRecentAndSession)
{
    start_parameters();
    OmParam* p = omparam();
    ASSERT_EQ(m_app->load_recent(), OmErrC_ok);
    EXPECT_TRUE(m_app->get_recent_files().empty());
    EXPECT_EQ(m_app->get_recent_windows(), 1) << "no window count stored";
    EXPECT_EQ(m_app->get_first_file(), "");

    // The empty text between two separators is a name of its own, so three names are expected.
    p->set_system_value("LastFile", "a;;b;");
    // The tab at the start is dropped, and the blank after the last separator does not count as a
    // third name.
    p->set_system_value("LastSession", "\ts1;s2; ");
    p->set_system_value("NumLastFiles", "3");
    ASSERT_EQ(m_app->load_recent(), OmErrC_ok);
    EXPECT_EQ(m_app->get_recent_files(), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(m_app->get_session(), (std::vector<std::string>{"s1", "s2"}));
    EXPECT_EQ(m_app->get_recent_windows(), 3);
    EXPECT_EQ(m_app->get_first_file(), "s1");

    // Loading keeps the three equal names as they are; they are reduced to one when the list is
    // saved.
    p->set_system_value("LastFile", "d;d;d;");
    m_app->load_recent();
    EXPECT_EQ(m_app->get_recent_files().size(), 3u);
    m_app->save_recent();
    EXPECT_EQ(p->get_system_value("LastFile"), "d;");

    m_app->record_open_windows(3, false);
    EXPECT_EQ(p->get_system_value("NumLastFiles"), "3");
    EXPECT_EQ(p->get_system_value("LastSession"), "\ts1;s2; ") << "session untouched";
    // The session is taken from the head of the recent list, so e must be in front before one
    // window is recorded.
    m_app->add_recent("e", -1);
    m_app->record_open_windows(1, true);
    EXPECT_EQ(p->get_system_value("LastSession"), "e;");
    EXPECT_EQ(m_app->get_session(), std::vector<std::string>{"e"});
    m_app->record_open_windows(0, true);
    EXPECT_EQ(p->get_system_value("LastSession"), "");
    EXPECT_EQ(p->get_system_value("NumLastFiles"), "0");
    EXPECT_TRUE(m_app->get_session().empty());
    EXPECT_EQ(m_app->get_recent_windows(), 3) << "kept from the last load";

    p->set_system_value("LastSession", "x;");
    m_app->load_recent();
    // Clears the stored session alone. The names already loaded stay available to the running
    // program.
    m_app->clear_session();
    EXPECT_EQ(p->get_system_value("LastSession"), "");
    EXPECT_EQ(m_app->get_session(), std::vector<std::string>{"x"});
}

TEST_F(ApplicationTest, StatusStacks)
{
    OmApplication& a = *m_app;
    // The arguments are the text, the percentage, true for the foreground stack, and the delay in
    // microseconds before the text may show.
    a.push_status("A", 0, true, 0);
    a.push_status("B", 0, true, 0);
    EXPECT_EQ(a.foreground_status(), "B");
    a.pop_status("B", true);
    EXPECT_EQ(a.foreground_status(), "A");
    a.pop_status("A", true);
    EXPECT_EQ(a.foreground_status(), "");

    a.push_status("A", 0, true, 0);
    a.push_status("B", 0, true, 0);
    // A text that is pushed again moves to the top instead of gaining a second entry, so one pop
    // of A is enough to uncover B.
    a.push_status("A", 10, true, 0);
    EXPECT_EQ(a.foreground_status(), "A") << "a text is on a stack once, now on top";
    a.pop_status("A", true);
    EXPECT_EQ(a.foreground_status(), "B");
    a.pop_status("B", true);

    a.push_status("bg", 40, false, 0);
    EXPECT_EQ(a.foreground_status(), "");
    EXPECT_EQ(a.status_percentage("bg", false), 40);
    // A text that is not on the stack asked for counts as complete, so 100 comes back and not the
    // 40 of the other stack.
    EXPECT_EQ(a.status_percentage("bg", true), 100.0);
    a.pop_status("bg", true);
    EXPECT_EQ(a.status_percentage("bg", false), 40) << "popping the other stack changes nothing";
    a.pop_status("bg", false);
    a.pop_status("never", true);

    // This part runs on the real clock and relies on the checks being reached within the
    // one-second delay.
    a.push_status("slow", 0, true, 1000000);
    EXPECT_EQ(a.foreground_status(), "") << "not shown before its delay";
    a.push_status("A", 0, true, 0);
    a.push_status("late", 0, true, 1000000);
    // The top text shows once any entry on the stack is due. A has no delay, so late appears
    // although its own second has not passed.
    EXPECT_EQ(a.foreground_status(), "late") << "an older message has reached its time";
    a.pop_status("A", true);
    a.pop_status("late", true);
    a.pop_status("slow", true);

    {
        OmAppStatusSetter outer("Saving", true, 0);
        {
            OmAppStatusSetter inner("Saving", true, 0);
            EXPECT_EQ(a.foreground_status(), "Saving");
        }
        // Both setters share one entry. The inner one takes it away at the end of its scope, and
        // the outer one later pops a text that is already gone.
        EXPECT_EQ(a.foreground_status(), "") << "the inner setter removed the shared text";
    }

    OmAppStatusEntry entry("E", 5, 0);
    OmAppStatusEntry copy(entry);
    EXPECT_TRUE(copy == entry);
    // A delay of 0 leaves the show time invalid, which stands for no waiting.
    EXPECT_TRUE(copy.get_show_time().is_invalid());
}

TEST_F(ApplicationTest, HelpSwitchEndsBeforeRun)
{
    make_app({"--help"});
    CoutCapture out;
    EXPECT_EQ(m_app->start(), OmErrC_ok);
    EXPECT_EQ(m_app->m_runs, 0);
    std::ostringstream usage;
    // The expected text is produced by the same parameters, so the check follows changes to the
    // usage layout.
    omparam()->display_usage(usage);
    EXPECT_EQ(out.text(), usage.str());
    // A search from the back that may start no later than position 0 tests whether the text begins
    // with these words.
    EXPECT_EQ(usage.str().rfind("TestApp -h|--help \n", 0), 0u);
}

TEST_F(ApplicationTest, StartRunsAndPassesRunFailuresOn)
{
    make_app({"file.tst"});
    EXPECT_EQ(m_app->start(), OmErrC_ok);
    EXPECT_EQ(m_app->m_runs, 1);
    EXPECT_EQ(m_app->m_file, "file.tst");
    // The warning made below has to come back as a code and not be thrown, so the handler is set
    // again after start.
    quiet_errors();

    make_app({});
    m_app->m_runResult = omwarning(OmErrC_FileOpen, OMLOC, "cannot open");
    CoutCapture out;
    EXPECT_TRUE(isomwarn(m_app->start()));
    EXPECT_EQ(out.text(), "") << "nothing written after a failed run";
}

TEST_F(ApplicationTest, BadCommandLineFailsWithMessageAndUsage)
{
    // The mode takes one file, so b is the first argument without a place and is the one named in
    // the message.
    make_app({"a", "b"});
    CoutCapture out;
    const int v = m_app->start();
    EXPECT_TRUE(isomwarn(v));
    EXPECT_EQ(get_omerror()->get_code(), OmParam::OmErrC_ParamInvalid);
    EXPECT_EQ(m_app->m_runs, 0);
    std::ostringstream usage;
    omparam()->display_usage(usage);
    EXPECT_EQ(out.text(), "Error: Too many parameters (starting from b).\n\n" + usage.str());
}

TEST_F(ApplicationTest, UncreatableConfigFolderStopsAtSetupError)
{
    const std::string blocker = m_root.path().toStdString() + "/blocker";
    // A plain file stands where the parent folder would have to be, so creating the configuration
    // folder fails even for a user with full rights.
    std::ofstream(blocker) << "x";
    setenv("XDG_CONFIG_HOME", (blocker + "/config").c_str(), 1);
    // Counted before the start, because start adds its own handlers even when it then stops at the
    // set-up error.
    const int handlers = get_omerror()->handler_count();
    CoutCapture out;
    const int v = m_app->start();
    EXPECT_TRUE(isomwarn(v));
    EXPECT_EQ(m_app->m_runs, 0);
    EXPECT_EQ(get_omerror()->handler_count(), handlers + 2) << "log and stream handlers added";
    EXPECT_EQ(out.text(), omuserinfo_get());
    EXPECT_FALSE(out.text().empty());
}

TEST_F(ApplicationTest, SetupParametersReplacesTheDefaultInstance)
{
    // Kept to compare addresses and not used to reach the object, which the set-up replaces.
    OmParam* first = omparam();
    start_parameters();
    EXPECT_NE(omparam(), first);
    EXPECT_NE(omparam()->get_user_config(), nullptr);
    EXPECT_EQ(omparam()->get_user_config()->get_name(), m_app->get_config_dir() + "/TestApp.cfg");
}

TEST_F(ApplicationTest, StatusDelaysFollowTheClock)
{
    std::int64_t now = 1700000000LL * 1000000;
    // The clock holds a reference to now, so adding to the variable moves the time seen by the
    // application.
    OmDateUtils::set_clock([&now] { return now; });
    OmApplication& a = *m_app;
    a.push_status("A", 0, true, 1000000);
    EXPECT_EQ(a.foreground_status(), "");
    now += 999999;
    EXPECT_EQ(a.foreground_status(), "");
    // One microsecond earlier the text was still hidden. The delay is met when exactly 1000000
    // have passed, so the limit itself counts.
    now += 1;
    EXPECT_EQ(a.foreground_status(), "A");
    a.push_status("B", 0, true, 1000000);
    EXPECT_EQ(a.foreground_status(), "B") << "A has reached its time, so the top shows";
}

TEST_F(ApplicationTest, StartReadsTheLocaleFromSystemSettings)
{
    const int old = omlocale()->get_firstday();
    // Picks a day other than the current one, so that the check cannot pass unless the file was
    // read.
    const int wanted = old == 3 ? 4 : 3;
    // The unnamed stream is closed at the end of the statement, so the setting is on disk before
    // start reads it.
    std::ofstream(m_app->get_config_dir() + "/TestApp.cfg")
        << "System=" << OmLocale::C_SysFirstDay << "=" << wanted << "\n";
    EXPECT_EQ(m_app->start(), OmErrC_ok);
    EXPECT_EQ(omlocale()->get_firstday(), wanted);
    // The locale is shared by the process and TearDown leaves it alone, so the old day is put back
    // here.
    omlocale()->set_firstday(old);
}
