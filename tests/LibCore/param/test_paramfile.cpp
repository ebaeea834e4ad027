/*
 * Runs the whole parameter object against real files: reading the user configuration, storing
 * settings, rewriting the file and reading it again. Most tests write a file, build a Program on
 * its path, call parse and then compare values, file text or error records. The environment is
 * read when the Program is built and the file during parse, so both have to be prepared before
 * those calls. Values rise in rank from environment to file to command line. Further tests cover
 * the move from the data folder, the output of the standard switches and reading settings while
 * another thread stores.
 */
#include "paramfixture.h"
#include "paramprogram.h"

#include "LibCore/error/omerrhandler.h"
#include "tests/common/omtestutil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace
{

using paramtest::Program;
using paramtest::read_text;
using paramtest::write_text;

} // namespace

// Gives each test a configuration path in a temporary folder of its own. The file does not exist
// until a test or a stored setting creates it.
class ParamFileTest : public ParamFixture
{
protected:
    void SetUp() override
    {
        // The base goes first so that errors already return when the rest runs.
        ParamFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_config = m_dir.path().toStdString() + "/TestProg.cfg";
        // A value inherited from the caller's environment would show up as the Editor option in
        // tests that expect none.
        unsetenv("OMTEST_EDITOR");
    }
    void TearDown() override
    {
        unsetenv("OMTEST_EDITOR");
        ParamFixture::TearDown();
    }

    QTemporaryDir m_dir;
    std::string m_config;
};

TEST_F(ParamFileTest, ReadSetAndRewriteKeepCommentsAndUnknownLinesInOrder)
{
    write_text(m_config, "# my settings\n"
                         "\n"
                         "System=LastFile=a;b;\n"
                         "Unknown=1\n"
                         "user=alice\n"
                         "  ; odd comment\n"
                         "System=Guide.Main=2\n"
                         "list=one\n"
                         "list=two\n"
                         "System=Query=x=y\n");
    Program p(m_config, {});
    ASSERT_EQ(p.parse(), OmErrC_ok);
    EXPECT_EQ(p.m_user, "alice");
    EXPECT_EQ(p.param().get_system_value("LastFile"), "a;b;");
    EXPECT_EQ(p.param().get_system_value("Query"), "x=y");
    EXPECT_EQ(p.param().get_nvalues("list"), 2);

    // The same value again writes nothing.
    ASSERT_EQ(p.param().set_system_value("Guide.Main", "2"), OmErrC_ok);
    // A rewrite goes through a file with this suffix, so none may be left behind.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(m_config + ".tmp")));
    // A rewrite would have moved the System line down. Finding it still right below the blank line
    // shows that the file was not touched.
    EXPECT_EQ(read_text(m_config).find("# my settings\n\nSystem=LastFile"), 0u);

    ASSERT_EQ(p.param().set_system_value("Guide.Main", "3"), OmErrC_ok);
    ASSERT_EQ(p.param().set_system_value("New", "v"), OmErrC_ok);
    // Comments and unknown lines come first in their old order, then the known options grouped by
    // name. Guide.Main gets its new value between LastFile and Query, where it stood before, and
    // the new tag goes last.
    EXPECT_EQ(read_text(m_config), "# my settings\n"
                                   "\n"
                                   "Unknown=1\n"
                                   "  ; odd comment\n"
                                   "user=alice\n"
                                   "list=one\n"
                                   "list=two\n"
                                   "System=LastFile=a;b;\n"
                                   "System=Guide.Main=3\n"
                                   "System=Query=x=y\n"
                                   "System=New=v\n");
    struct stat st {
    };
    ASSERT_EQ(stat(m_config.c_str(), &st), 0);
    // The mask removes the file type bits and leaves the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "the configuration is readable by its owner only";
    EXPECT_EQ(p.param().get_system_value("New"), "v");
    EXPECT_TRUE(p.param().is_system_value_set("New"));
    EXPECT_FALSE(p.param().is_system_value_set("Missing"));
    EXPECT_EQ(p.param().get_system_value("Missing"), "");

    // After a change too: the same values stored again leave the file as it
    // was written (a rewrite puts a new file in its place).
    ASSERT_EQ(p.param().set_system_value("Guide.Main", "3"), OmErrC_ok);
    ASSERT_EQ(p.param().set_system_value("New", "v"), OmErrC_ok);
    struct stat again {
    };
    ASSERT_EQ(stat(m_config.c_str(), &again), 0);
    // A new file normally has another inode, but a freed number can be used again, so the
    // modification time is compared as well.
    const bool same = again.st_ino == st.st_ino && again.st_mtim.tv_sec == st.st_mtim.tv_sec &&
                      again.st_mtim.tv_nsec == st.st_mtim.tv_nsec;
    EXPECT_TRUE(same) << "the file was written again with nothing new";
}

TEST_F(ParamFileTest, SettingsSurviveARestart)
{
    {
        // The block ends this Program before the next one starts, so the settings can pass only
        // through the file.
        Program p(m_config, {});
        EXPECT_EQ(p.parse(), OmErrC_ok);
        ASSERT_EQ(p.param().set_system_value("Width", "640 "), OmErrC_ok);
        ASSERT_EQ(p.param().set_system_value("Tabbed", "a\tb"), OmErrC_ok);
        // In the running program the value keeps its trailing blank.
        EXPECT_EQ(p.param().get_system_value("Width"), "640 ");
    }
    EXPECT_EQ(read_text(m_config), "System=Width=640 \nSystem=Tabbed=a\tb\n");
    Program again(m_config, {});
    ASSERT_EQ(again.parse(), OmErrC_ok);
    // Reading a line trims the blank at its end and turns the tab into a space, so "640 " comes
    // back as "640" after a restart.
    EXPECT_EQ(again.param().get_system_value("Width"), "640");
    EXPECT_EQ(again.param().get_system_value("Tabbed"), "a b");
}

TEST_F(ParamFileTest, BadLinesAreSkippedAndHandWrittenLinesRead)
{
    // The second and third lines have no equals sign and are skipped with a warning. Blanks around
    // the sign are accepted, so "user = bob" gives bob.
    write_text(m_config, "System=A=1\n"
                         "garbage\n"
                         "GoogleAuthTokenabc123\n"
                         "user = bob\n"
                         "System=B=2\n");
    Program p(m_config, {});
    ASSERT_EQ(p.parse(), OmErrC_ok);
    EXPECT_EQ(p.param().get_system_value("A"), "1");
    EXPECT_EQ(p.param().get_system_value("B"), "2") << "reading goes on after a bad line";
    EXPECT_EQ(p.m_user, "bob");
    EXPECT_EQ(get_omerror()->record_count(), 0) << "the warnings were reported and cleared";

    ASSERT_EQ(p.param().set_system_value("C", "3"), OmErrC_ok);
    // The skipped lines are kept and carried to the front as they were, while the line for user is
    // written anew without its blanks.
    EXPECT_EQ(read_text(m_config), "garbage\n"
                                   "GoogleAuthTokenabc123\n"
                                   "user=bob\n"
                                   "System=A=1\n"
                                   "System=B=2\n"
                                   "System=C=3\n");
}

TEST_F(ParamFileTest, InvalidLineMessageNamesSecretsOnly)
{
    write_text(m_config, "GoogleRefreshTokenXYZ\nplain\n");
    std::vector<std::string> seen;
    // Collects the user text of each reported record. This is needed because parse clears its
    // warnings, so they cannot be looked up afterwards.
    class Recorder : public OmErrHandler
    {
    public:
        explicit Recorder(std::vector<std::string>& out)
            : OmErrHandler(true, false, false, true), m_out(out)
        {
        }
        int handle(const OmErrDetails& r) override
        {
            m_out.push_back(r.get_details(1));
            // Handing back the record's own value keeps the handler from choosing another result.
            return r.get_value();
        }
        // A reference, so the texts end up in the test's own vector; that vector has to outlive
        // the handler.
        std::vector<std::string>& m_out;
    };
    OmErrHandlerPtr guard(new Recorder(seen));
    Program p(m_config, {});
    ASSERT_EQ(p.parse(), OmErrC_ok);
    ASSERT_EQ(seen.size(), 2u);
    // The message stops after the known setting name, since the rest of a line with a forgotten
    // equals sign may be the token itself. An ordinary line is shown whole. Lines are counted from
    // 1.
    EXPECT_EQ(seen[0], "Invalid line GoogleRefreshToken in " + m_config + ":1");
    EXPECT_EQ(seen[1], "Invalid line plain in " + m_config + ":2");
}

TEST_F(ParamFileTest, LineBreaksInSettingsAreRefused)
{
    Program p(m_config, {});
    ASSERT_EQ(p.parse(), OmErrC_ok);
    // Each setting is one line of the file, so this value would come back as two lines, the second
    // setting the Editor option.
    EXPECT_TRUE(isomwarn(p.param().set_system_value("LastFile", "x\nEditor=/bin/evil")));
    get_omerror()->clear_all();
    // A carriage return is refused as well, and the tag is checked like the value.
    EXPECT_TRUE(isomwarn(p.param().set_system_value("A\r", "x")));
    get_omerror()->clear_all();
    // A refused setting is neither held for the run nor written, so the file is not even created.
    EXPECT_FALSE(p.param().is_system_value_set("LastFile"));
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(m_config)));
    EXPECT_EQ(p.param().get_value("Editor", 0), "");
}

TEST_F(ParamFileTest, SystemTagReachesOnlyAllowedOptions)
{
    write_text(m_config, "System=Editor=nano\nSystem=user=mallory\n");
    Program p(m_config, {});
    ASSERT_EQ(p.parse(), OmErrC_ok);
    // A System entry whose tag is Editor also sets the Editor option. For user this does not
    // happen, although it is a declared option too.
    EXPECT_EQ(p.param().get_value("Editor", 0), "nano");
    EXPECT_EQ(p.m_user, "") << "user is not set through a System setting";

    ASSERT_EQ(p.param().set_system_value("Editor", "vi"), OmErrC_ok);
    EXPECT_EQ(p.param().get_value("Editor", 0), "vi");
    // The call succeeds because the entry is kept as an ordinary setting; only the option of the
    // same name stays unset.
    ASSERT_EQ(p.param().set_system_value("user", "eve"), OmErrC_ok);
    EXPECT_EQ(p.param().get_value("user", 0), "");
}

TEST_F(ParamFileTest, OptionFromASettingDoesNotDependOnLineOrder)
{
    // The rewrite moves an option's own lines after the carried-over lines
    // and the settings into option order: the option read back must not
    // change with that.
    struct Case {
        const char* file;
        const char* editor;
    };
    // A System=Editor setting beats the option's own line in either order, and of two such
    // settings the last wins. Text that merely looks like Editor=x inside a comment, an unknown
    // line or another option's value must not count.
    const Case cases[] = {
        {"System=Editor=set\nEditor=own\n", "set"},
        {"Editor=own\nSystem=Editor=set\n", "set"},
        {"System=Editor=first\nSystem=Editor=last\n", "last"},
        {"user=Editor=other\nEditor=own\n", "own"},
        {"Editor=own\nuser=Editor=other\n", "own"},
        {"# note=Editor=x\nkeep=Editor=x\nEditor=own\n", "own"},
        {"user=Editor=other\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        write_text(m_config, c.file);
        {
            Program p(m_config, {});
            ASSERT_EQ(p.parse(), OmErrC_ok);
            EXPECT_EQ(p.param().get_value("Editor", 0), c.editor);
            // Forces the rewrite, which puts the lines into their new order before the second
            // Program reads them.
            ASSERT_EQ(p.param().write_user_config(), OmErrC_ok);
        }
        Program again(m_config, {});
        ASSERT_EQ(again.parse(), OmErrC_ok);
        // The same answer is expected from the reordered file. In the row "System=Editor=set",
        // "Editor=own" the own line may change its place, and the result is still set.
        EXPECT_EQ(again.param().get_value("Editor", 0), c.editor);
    }
}

TEST_F(ParamFileTest, PrecedenceEnvironmentFileCommandLine)
{
    struct Case {
        const char* env;
        const char* file;
        std::vector<std::string> args;
        const char* editor;
    };
    const Case cases[] = {
        {nullptr, nullptr, {}, ""},
        {"envED", nullptr, {}, "envED"},
        {"envED", "Editor=fileED\n", {}, "fileED"},
        {"envED", "Editor=fileED\n", {"--Editor", "cmdED"}, "cmdED"},
        {nullptr, "Editor=fileED\n", {"--Editor", "cmdED"}, "cmdED"},
        {"", nullptr, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.editor) + (c.env ? " env" : "") + (c.file ? " file" : ""));
        // The row before may have left a file, which would outrank the environment in this one.
        QFile::remove(QString::fromStdString(m_config));
        if (c.env) {
            // This has to come before the Program is built, because its constructor hands the
            // variable's name to the option and the value is read at that point.
            setenv("OMTEST_EDITOR", c.env, 1);
        } else {
            unsetenv("OMTEST_EDITOR");
        }
        if (c.file) {
            write_text(m_config, c.file);
        }
        Program p(m_config, c.args);
        ASSERT_EQ(p.parse(), OmErrC_ok);
        // The count separates "not set" from "set to nothing": the first row has 0 values and the
        // last one has 1, though both read as "".
        EXPECT_EQ(p.param().get_nvalues("Editor"), (c.env || c.file || !c.args.empty()) ? 1 : 0);
        EXPECT_EQ(p.param().get_value("Editor", 0), c.editor);
    }
    // Values of one source accumulate, another source replaces them.
    write_text(m_config, "list=f1\nlist=f2\n");
    Program file_only(m_config, {});
    ASSERT_EQ(file_only.parse(), OmErrC_ok);
    EXPECT_EQ(file_only.param().get_nvalues("list"), 2);
    Program both(m_config, {"--list", "c1", "--list", "c2"});
    ASSERT_EQ(both.parse(), OmErrC_ok);
    // The file supplied two values and so did the command line. Two remain rather than four, as
    // the later source replaces the earlier one.
    ASSERT_EQ(both.param().get_nvalues("list"), 2);
    EXPECT_EQ(both.param().get_value("list", 0), "c2") << "the walk is backward";
    EXPECT_EQ(both.param().get_value("list", 1), "c1");
}

TEST_F(ParamFileTest, CommandLineSystemValuesLastForTheRunOnly)
{
    write_text(m_config, "System=LastFile=a;\nSystem=Width=10\n");
    Program p(m_config, {"--System", "Width=20"});
    ASSERT_EQ(p.parse(), OmErrC_ok);
    // The command line overrides single tags of System, not the whole list, so LastFile is still
    // there.
    EXPECT_EQ(p.param().get_system_value("Width"), "20");
    EXPECT_EQ(p.param().get_system_value("LastFile"), "a;") << "stored settings stay";
    ASSERT_EQ(p.param().set_system_value("Other", "1"), OmErrC_ok);
    // Storing another setting rewrites the file, yet Width stays at 10 there: the 20 from the
    // command line is used for this run and not saved.
    EXPECT_EQ(read_text(m_config), "System=LastFile=a;\nSystem=Width=10\nSystem=Other=1\n");
}

TEST_F(ParamFileTest, MigratesFromTheDataFolder)
{
    // The move works between the application's own folders, so this test cannot use the temporary
    // one and has to clean up for itself.
    const std::string config = omapplication().get_config_dir() + "/TestProg.cfg";
    const std::string data = omapplication().get_data_dir();
    // A file left by an earlier run would be read in place of the one in the data folder.
    QFile::remove(QString::fromStdString(config));
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(data)));
    write_text(data + "/TestProg.cfg", "System=Old=yes\n");
    Program p(config, {});
    ASSERT_EQ(p.parse(), OmErrC_ok);
    EXPECT_EQ(p.param().get_system_value("Old"), "yes");
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(config)));
    // The file is moved, not copied, so the old place must be empty afterwards.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(data + "/TestProg.cfg")));
    QFile::remove(QString::fromStdString(config));
}

TEST_F(ParamFileTest, FailedMoveFromTheDataFolderIsReported)
{
    // A plain file where the configuration folder should be makes the move fail.
    const std::string blocker = omapplication().get_config_dir() + "/blocker";
    write_text(blocker, "");
    // The path leads through a plain file, so no file can be created or moved there, whatever the
    // permissions are.
    const std::string config = blocker + "/TestProg.cfg";
    const std::string data = omapplication().get_data_dir();
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(data)));
    write_text(data + "/TestProg.cfg", "System=Old=yes\n");
    std::vector<std::pair<int, std::string>> seen;
    // Keeps the code and the technical text of each record, because parse returns ok here and the
    // failure shows only in what was reported.
    class Recorder : public OmErrHandler
    {
    public:
        explicit Recorder(std::vector<std::pair<int, std::string>>& out)
            : OmErrHandler(true, false, false, true), m_out(out)
        {
        }
        int handle(const OmErrDetails& r) override
        {
            m_out.emplace_back(r.get_code(), r.get_details(0));
            return r.get_value();
        }
        std::vector<std::pair<int, std::string>>& m_out;
    };
    {
        // The inner block removes the handler before the checks, so that only records from this
        // Program are collected.
        OmErrHandlerPtr guard(new Recorder(seen));
        Program p(config, {});
        EXPECT_EQ(p.parse(), OmErrC_ok) << "the run goes on";
    }
    // Exactly one record is expected; the size is asserted because the next lines read the first
    // element.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, OmErrC_FileRename);
    EXPECT_EQ(seen[0].second,
              "Could not move the settings file " + data + "/TestProg.cfg to " + config);
    EXPECT_EQ(read_text(data + "/TestProg.cfg"), "System=Old=yes\n") << "nothing is lost";
    // These folders are shared with the other tests. A file left in the data folder would be moved
    // by the next Program that looks there.
    QFile::remove(QString::fromStdString(data + "/TestProg.cfg"));
    QFile::remove(QString::fromStdString(blocker));
}

TEST_F(ParamFileTest, FailedRewriteLeavesTheOldFileWhole)
{
    write_text(m_config, "System=A=1\n");
    Program p(m_config, {});
    ASSERT_EQ(p.parse(), OmErrC_ok);
    // A folder in the way of the temporary file makes the write fail.
    ASSERT_TRUE(QDir().mkpath(QString::fromStdString(m_config + ".tmp/x")));
    // The folder holds another one, so it can be neither opened nor simply deleted as a file. The
    // setting is still accepted, as storing does not pass on a failed write.
    EXPECT_EQ(p.param().set_system_value("A", "2"), OmErrC_ok) << "held for the run";
    EXPECT_EQ(p.param().get_system_value("A"), "2");
    // The old text is complete because the new one is written to the temporary file first and
    // replaces the old file only at the end.
    EXPECT_EQ(read_text(m_config), "System=A=1\n");
    // A caller that has to know whether the settings reached the disk calls this, since it returns
    // the failure.
    EXPECT_TRUE(isomwarn(p.param().write_user_config()));
    EXPECT_EQ(get_omerror()->get_code(), OmErrC_FileCreate);
}

TEST_F(ParamFileTest, NoUserConfigFile)
{
    OmParam bare;
    // Without a user file a setting is refused and not held in memory either, unlike the case
    // where only the write fails.
    EXPECT_TRUE(isomwarn(bare.set_system_value("A", "1")));
    EXPECT_EQ(get_omerror()->get_details(0), "No user config file set.");
    // Having no file to write is not a fault here.
    EXPECT_EQ(bare.write_user_config(), OmErrC_ok);
    EXPECT_EQ(bare.get_system_value("A"), "");
}

TEST_F(ParamFileTest, CommandLineFaultFailsTheParseWithUsage)
{
    Program p(m_config, {"-x"});
    std::ostringstream out;
    const int v = p.parse(&out);
    EXPECT_TRUE(isomwarn(v));
    EXPECT_EQ(get_omerror()->get_code(), OmParam::OmErrC_ParamInvalid);
    // The expected text is built from display_usage, so new wording in the usage does not break
    // this test.
    std::ostringstream usage;
    p.param().display_usage(usage);
    EXPECT_EQ(out.str(), "Error: Invalid option -x\n\n" + usage.str());
    // The values are assigned only after a parse without faults, so the bound strings keep what
    // they had.
    EXPECT_EQ(p.m_user, "") << "nothing is assigned";
    // parse puts a handler in place while it runs and has to take it away on the failing path too,
    // or later errors would still go to it.
    EXPECT_EQ(get_omerror()->handler_count(), 0) << "the parse handler is gone";
    // The user information holds the same text as the stream, but without the "Error: " in front.
    EXPECT_EQ(omuserinfo_get(), "Invalid option -x\n\n" + usage.str());
}

TEST_F(ParamFileTest, CommandLineFaultKeepsTheUsageWithoutAStream)
{
    Program p(m_config, {"-x"});
    // Without a stream nothing can be printed, so the message and usage have to be kept for a
    // caller that shows them in its own way.
    const int v = p.parse(nullptr);
    EXPECT_TRUE(isomwarn(v));
    EXPECT_EQ(get_omerror()->get_code(), OmParam::OmErrC_ParamInvalid);
    std::ostringstream usage;
    p.param().display_usage(usage);
    EXPECT_EQ(omuserinfo_get(), "Invalid option -x\n\n" + usage.str());
}

TEST_F(ParamFileTest, ExtraArgsAreDroppedAndStandardSwitchesAnswerShutdown)
{
    // The word is dropped wherever it stands before switches are matched. With both gone the list
    // reads --user bob f, so user still gets bob.
    Program p(m_config, {"-extra-args", "--user", "-extra-args", "bob", "f"});
    ASSERT_EQ(p.parse(), OmErrC_ok);
    EXPECT_EQ(p.m_user, "bob");
    EXPECT_EQ(p.m_file, "f");

    Program help(m_config, {"--help"});
    std::ostringstream out;
    // With a stream the help is written and the result asks the caller to end the program; that is
    // a success value, not a fault.
    EXPECT_EQ(help.parse(&out), OmErrC_okShutdown);
    std::ostringstream usage;
    help.param().display_usage(usage);
    EXPECT_EQ(out.str(), usage.str());

    // The flags are static and --help has just set one, so without this the next Program would
    // start with help still asked for.
    OmParamCmdLine::reset_show_flags();
    Program quiet(m_config, {"--version"});
    EXPECT_EQ(quiet.parse(nullptr), OmErrC_ok) << "no stream: nothing written, no shutdown";
}

TEST_F(ParamFileTest, ManualVersionTagAndRelease)
{
    Program p(m_config, {});
    p.param().set_manpg("The description.");
    std::ostringstream usage;
    p.param().display_usage(usage);
    std::ostringstream man;
    p.param().display_manpg(man);
    EXPECT_EQ(man.str(), "NAME\n"
                         "        TestProg - A test program\n"
                         "\n"
                         "SYNOPSIS\n" +
                             usage.str() +
                             "\n"
                             "DESCRIPTION\n"
                             "\n"
                             "The description.\n"
                             "FILES\n"
                             "\n"
                             "    " +
                             m_config +
                             "\n"
                             "\n"
                             "AUTHORS\n"
                             "        The authors\n"
                             "\n"
                             "COPYRIGHT\n"
                             "Copyright (c) 2019 Vendor\n"
                             "\n"
                             "TestProg  2.1 (T-2-1) 12 May 2019\n");
    std::ostringstream version;
    p.param().display_version(version);
    EXPECT_EQ(version.str(), "TestProg 2.1\n"
                             "\n"
                             "  Build Tag:  T-2-1\n"
                             "  Build Date: 12 May 2019\n"
                             "\n"
                             "Copyright (c) 2019 Vendor\n"
                             "\n"
                             "Written by The authors\n");
    std::ostringstream tag;
    p.param().display_tag(tag);
    // Both calls write to the same stream, which also shows that each one ends its own line.
    p.param().display_release(tag);
    EXPECT_EQ(tag.str(), "T-2-1\nTestProg-2.1\n");

    // The date "x9" is too short to hold a year, so the year is left out and two blanks stay
    // between the sign and the vendor.
    OmParam short_date(0, nullptr, "P", "1", "d", "V", "a", "x9", "r", "t");
    std::ostringstream v2;
    short_date.display_version(v2);
    EXPECT_NE(v2.str().find("\nCopyright (c)  V\n"), std::string::npos);
}

TEST_F(ParamFileTest, ProgramPathAndCommandLine)
{
    struct Case {
        const char* path;
        const char* name;
        const char* exe_path;
        const char* program;
    };
    // The path is cut after its last slash or backslash. Without one the folder is "./", the
    // ending .exe is dropped, and a name that is given wins over the one from the path.
    const Case cases[] = {
        {"/opt/app/bin/planner", "", "/opt/app/bin/", "planner"},
        {"planner", "", "./", "planner"},
        {"C:\\apps\\planner.exe", "", "C:\\apps\\", "planner"},
        {"/opt/app/bin/planner", "Named", "/opt/app/bin/", "Named"},
    };
    for (const Case& c : cases) {
        // The argument array needs writable characters, so the constant text is copied into
        // strings that live as long as the object.
        std::string arg0 = c.path;
        std::string arg1 = "-v";
        char* argv[] = {&arg0[0], &arg1[0]};
        OmParam p(2, argv, c.name, "", "", "", "", "", "", "");
        EXPECT_EQ(p.get_exe_path(), c.exe_path) << c.path;
        EXPECT_EQ(p.get_program_name(), c.program) << c.path;
        // A blank follows each word, the last one included, so the planner row gives
        // "/opt/app/bin/planner -v ".
        EXPECT_EQ(p.get_commandline(), std::string(c.path) + " -v ");
    }
    OmParam none;
    // With no arguments and no definitions, lookups give empty results and no error.
    EXPECT_EQ(none.get_commandline(), "");
    EXPECT_EQ(none.get_value("nothing", 0), "");
    EXPECT_EQ(none.get_nvalues("nothing"), 0);
}

TEST_F(ParamFileTest, DumpNamesSecretsOnly)
{
    write_text(m_config, "System=GoogleAuthToken=tok123\nSystem=ClientSecret=shh\nSystem=W=5\n");
    Program p(m_config, {});
    ASSERT_EQ(p.parse(), OmErrC_ok);
    // Only the dump hides these values; the program itself reads the full text.
    EXPECT_EQ(p.param().get_system_value("GoogleAuthToken"), "tok123");
    std::ostringstream os;
    os << p.param();
    // For a secret setting the dump shows the name without the value. The row W=5 makes sure that
    // ordinary settings are still printed in full.
    EXPECT_EQ(os.str().find("tok123"), std::string::npos);
    EXPECT_EQ(os.str().find("shh"), std::string::npos);
    EXPECT_NE(os.str().find("GoogleAuthToken"), std::string::npos);
    EXPECT_NE(os.str().find("W=5"), std::string::npos);
}

TEST_F(ParamFileTest, SettingsReadWhileAnotherThreadStores)
{
    // The configuration folder is missing, so every store fails its rewrite
    // at once and the stores follow each other quickly.
    Program p(m_dir.path().toStdString() + "/missing/TestProg.cfg", {});
    ASSERT_EQ(p.parse(), OmErrC_ok);
    // Stored before the reader starts, so from then on any answer other than x is wrong.
    ASSERT_EQ(p.param().set_system_value("Fixed", "x"), OmErrC_ok);
    get_omerror()->clear_all();

    // Both threads use these two, so they are atomic; plain variables would be a data race of the
    // test's own.
    std::atomic<bool> done{false};
    std::atomic<int> wrong{0};
    std::thread reader([&] {
        while (!done.load()) {
            // Both ways of reading a setting are tried while the list grows. Wrong answers are
            // counted here and judged after the join.
            if (p.param().get_system_value("Fixed") != "x" ||
                !p.param().is_system_value_set("Fixed")) {
                ++wrong;
            }
        }
    });
    for (int i = 0; i < 3000; ++i) {
        // Every tag is new, so each store adds an entry to the list that the reader is searching.
        // The value is held although the rewrite fails.
        p.param().set_system_value("T" + std::to_string(i), "v");
    }
    // This has to come before the join, because the reader loops until it sees the flag.
    done = true;
    reader.join();
    get_omerror()->clear_all();
    EXPECT_EQ(wrong.load(), 0);
    EXPECT_EQ(p.param().get_system_value("T2999"), "v");
}
