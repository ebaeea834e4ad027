/*
 * Feeds word lists to the command-line parser and checks which values land in a parameter set,
 * what the newest error record says, and how switches, values and usage read as text. The parsing
 * tests share one route: build a definition, fill an OmParamSet from it with get_all_options, then
 * pass the words and that set to parse_cmdline. Results are looked up by name in the set, so it
 * has to be filled before the parse. Bound flags change only in a later assign_values. The fixture
 * makes errors return, so a fault shows as a warning or error value plus a record.
 */
#include "paramfixture.h"
#include "tests/common/omtestutil.h"

#include <map>
#include <sstream>
#include <vector>

namespace
{

// The planner's definition: help and version modes, then a default mode
// with the DB options and an optional file.
OmParamCmdLine planner_cmdline()
{
    OmParamCmdLine cmdline;
    cmdline.add_help_options();
    cmdline.add_version_options();
    OmParamOptionGroup db("DB", "Options for standard database mode.");
    db.add_option(OmParamOption("Editor", "External editor", false, true, false));
    db.add_option(OmParamOption("user", "User name to start with", false, true, false));
    // The empty switch name makes this the default mode, the one used when no mode switch is
    // given. A definition may hold only one such mode; validate rejects a second.
    OmParamValueGroup mode("", "Specify the ririz to load");
    mode.add_option_group(db);
    mode.add_value(OmParamValue("ririz", "Name of the ririz file.", false, false));
    cmdline.add_value_group(mode);
    return cmdline;
}

// Each word is allocated here and left to the array, so nothing in the tests deletes it. Every
// parse gets a new array, because the parser takes the words it has matched out of the list.
OmPtrArray<std::string> words_of(const std::vector<std::string>& list)
{
    OmPtrArray<std::string> words;
    for (const auto& w : list) {
        words.push_back(new std::string(w));
    }
    return words;
}

// A name that is not in the set and a parameter without values both give "", so an expected ""
// does not tell the two apart.
std::string values_of(const OmParamSet& set, const std::string& name)
{
    const OmParamBase* p = set.get_param_by_name(name);
    std::string text;
    for (int i = 0; p != nullptr && i < p->get_nvalues(); ++i) {
        // The comma goes in front of every value but the first: a, b and c give "a,b,c".
        text += (i ? "," : "") + p->get_value(i);
    }
    return text;
}

// The value columns are compared after a failed parse too, so a row can expect both a message and
// a value that was stored before the fault.
struct GrammarCase {
    std::vector<std::string> words;
    const char* user;    // values of "user", comma-separated
    const char* editor;  // values of "Editor"
    const char* file;    // values of "ririz"
    const char* message; // "" for success
    const char* note;
};

} // namespace

class GrammarTest : public ParamFixture
{
};

TEST_F(GrammarTest, WordsToValuesAndMessages)
{
    // The list is walked from its end. In "--user --Editor vim bob" the parser meets --Editor
    // first and gives it vim; with both gone, bob stands right behind --user. In "--user a --user
    // b" b is stored first and a then replaces it, so the first one typed wins.
    const GrammarCase cases[] = {
        {{}, "", "", "", "", "no words: the default mode, nothing stored"},
        {{"--user", "bob", "file.db"}, "bob", "", "file.db", "", "switch with value, then file"},
        {{"file.db", "--user", "bob"}, "bob", "", "file.db", "", "switches may follow the file"},
        {{"--user", "--Editor", "vim", "bob"},
         "bob",
         "vim",
         "",
         "",
         "backward walk: a switch takes the next word still in the list"},
        {{"--user", "-5"}, "-5", "", "", "", "a negative number is a value"},
        {{"--user", "a", "--user", "b"}, "a", "", "", "", "the first of two wins"},
        {{"--user"}, "", "", "", "Option --user requires a value", "switch at the end"},
        {{"--user", "-x"}, "", "", "", "Invalid option -x", "a switch-like argument is a switch"},
        {{"-user"}, "", "", "", "Invalid option -user", "one hyphen, long name"},
        {{"--h"}, "", "", "", "Invalid option --h", "two hyphens, one letter"},
        {{"--Editor=vim"}, "", "", "", "Invalid option --Editor=vim", "no name=value form"},
        {{"a", "b"}, "", "", "a", "Too many parameters (starting from b).", "too many words"},
        {{"--", "x"},
         "",
         "",
         "--",
         "Too many parameters (starting from x).",
         "two hyphens alone are a word"},
        {{"-h", "file"},
         "",
         "",
         "",
         "Too many parameters (starting from file).",
         "help takes no words"},
        {{"--help", "-v"}, "", "", "", "Invalid option -v", "one mode only"},
    };
    for (const GrammarCase& c : cases) {
        SCOPED_TRACE(c.note);
        // A record left by the row before would make last_message non-empty in a row that expects
        // success.
        get_omerror()->clear_all();
        // Definition and set are new for each row, so no value carries over to the next one.
        OmParamCmdLine cmdline = planner_cmdline();
        OmParamSet set;
        cmdline.get_all_options(set);
        OmPtrArray<std::string> words = words_of(c.words);
        const int v = cmdline.parse_cmdline(words, set);
        if (*c.message == '\0') {
            EXPECT_EQ(v, OmErrC_ok);
            EXPECT_EQ(last_message(), "");
        } else {
            // All these faults share one warning code, so only the message text tells them apart.
            EXPECT_TRUE(isomwarn(v));
            EXPECT_EQ(get_omerror()->get_code(), OmParam::OmErrC_ParamInvalid);
            EXPECT_EQ(last_message(), c.message);
        }
        // With the words a and b the parse fails, yet "ririz" still holds a, while the message
        // names b as the first word too many.
        EXPECT_EQ(values_of(set, "user"), c.user);
        EXPECT_EQ(values_of(set, "Editor"), c.editor);
        EXPECT_EQ(values_of(set, "ririz"), c.file);
    }
}

TEST_F(GrammarTest, ModeSwitchSetsItsFlagAfterAssign)
{
    OmParamCmdLine cmdline = planner_cmdline();
    OmParamSet set;
    cmdline.get_all_options(set);
    OmPtrArray<std::string> words = words_of({"--version"});
    ASSERT_EQ(cmdline.parse_cmdline(words, set), OmErrC_ok);
    // The parse only stores a value in the set. The flag behind show_version is static and turns
    // true when assign_values copies the stored values out.
    EXPECT_FALSE(OmParamCmdLine::show_version());
    set.assign_values();
    EXPECT_TRUE(OmParamCmdLine::show_version());
    EXPECT_FALSE(OmParamCmdLine::show_help_page());
}

TEST_F(GrammarTest, MandatoryMultipleValueTakesAllWords)
{
    OmParamCmdLine cmdline;
    OmParamValueGroup mode("", "Files");
    // The two flags stand for "takes several" and "required", the pair that get_usage renders as
    // "files...".
    mode.add_value(OmParamValue("files", "The files.", true, true));
    cmdline.add_value_group(mode);
    ASSERT_EQ(cmdline.validate(), OmErrC_ok);

    OmParamSet set;
    cmdline.get_all_options(set);
    OmPtrArray<std::string> words = words_of({"a", "b", "c"});
    EXPECT_EQ(cmdline.parse_cmdline(words, set), OmErrC_ok);
    EXPECT_EQ(values_of(set, "files"), "a,b,c");

    // The first set already holds a, b and c, so the check for a missing value needs one without
    // values.
    OmParamSet empty;
    cmdline.get_all_options(empty);
    OmPtrArray<std::string> none;
    EXPECT_TRUE(isomwarn(cmdline.parse_cmdline(none, empty)));
    EXPECT_EQ(last_message(), "Too few parameters (missing files).");
}

TEST_F(GrammarTest, NoDefaultModeListsEveryMode)
{
    OmParamCmdLine cmdline;
    cmdline.add_help_options();
    cmdline.add_version_options();
    OmParamSet set;
    cmdline.get_all_options(set);
    OmPtrArray<std::string> none;
    EXPECT_TRUE(isomwarn(cmdline.parse_cmdline(none, set)));
    // With no default mode an empty command line has nothing to fall back on, so the message
    // offers the switch text of each mode, with short and long form joined by a bar.
    EXPECT_EQ(last_message(), "Invalid commandline - Please specify one of:\n"
                              "    -h|--help\n"
                              "    --man\n"
                              "    -v|--version\n"
                              "    --tag\n"
                              "    --release\n");
}

TEST_F(GrammarTest, MandatorySwitchWithoutValue)
{
    OmParamCmdLine cmdline;
    OmParamOptionGroup g("G", "g");
    // The last argument makes the option itself required: the parse fails although the switch was
    // never typed.
    g.add_option(OmParamOption("out", "Output", false, true, true));
    OmParamValueGroup mode("", "d");
    mode.add_option_group(g);
    cmdline.add_value_group(mode);
    OmParamSet set;
    cmdline.get_all_options(set);
    OmPtrArray<std::string> none;
    EXPECT_TRUE(isomwarn(cmdline.parse_cmdline(none, set)));
    EXPECT_EQ(last_message(), "The out option must have a value supplied");
}

TEST_F(GrammarTest, ValidationRejectsAmbiguousDefinitions)
{
    OmParamCmdLine two_values;
    OmParamValueGroup mode("", "d");
    // One optional value next to one that takes several has no single reading: the words x y would
    // fit a=x, b=y as well as b=x,y.
    mode.add_value(OmParamValue("a", "a", false, false));
    mode.add_value(OmParamValue("b", "b", true, true));
    two_values.add_value_group(mode);
    // Adding the groups does not report the clash; validate does, and with an error rather than
    // the warning that a bad command line gives.
    EXPECT_TRUE(isomerr(two_values.validate()));
    EXPECT_EQ(get_omerror()->get_details(0), "Greater than 1 optional values.");
    EXPECT_EQ(get_omerror()->get_code(), OmParam::OmErrC_ParamAmbiguous);

    get_omerror()->clear_all();
    OmParamCmdLine two_defaults;
    two_defaults.add_value_group(OmParamValueGroup("", "one"));
    two_defaults.add_value_group(OmParamValueGroup("", "two"));
    EXPECT_TRUE(isomerr(two_defaults.validate()));
    EXPECT_EQ(get_omerror()->get_details(0), "Greater than 1 un-flagged value group");
}

TEST_F(GrammarTest, SystemOnTheCommandLineMergesPerTag)
{
    OmParamCmdLine cmdline = planner_cmdline();
    OmParamSet set;
    cmdline.get_all_options(set);
    // planner_cmdline never declares System, yet get_all_options supplies it.
    OmParamBase* system = set.get_param_by_name("System");
    ASSERT_NE(system, nullptr);
    // The source "/cfg" stands in for a configuration file, so these count as stored settings when
    // the command line is merged in.
    system->set_value("LastFile=a;", "/cfg");
    system->set_value("Width=10", "/cfg");

    OmPtrArray<std::string> words = words_of({"--System", "Width=20", "--System", "New=x=y"});
    ASSERT_EQ(cmdline.parse_cmdline(words, set), OmErrC_ok);
    // Width=20 takes the place of Width=10, LastFile stays, and New is appended with the value
    // x=y, as only the first equals sign splits. Other parameters drop all old values when a new
    // source sets them.
    EXPECT_EQ(values_of(set, "System"), "LastFile=a;,Width=20,New=x=y");

    // An entry needs an equals sign, a tag in front of it and no line break, since each entry is
    // written as one line of the configuration file.
    for (const char* bad : {"NoTag", "=x", "A=b\nEditor=evil"}) {
        SCOPED_TRACE(bad);
        get_omerror()->clear_all();
        OmParamSet other;
        cmdline.get_all_options(other);
        OmPtrArray<std::string> w = words_of({"--System", bad});
        EXPECT_TRUE(isomwarn(cmdline.parse_cmdline(w, other)));
        // rfind with position 0 matches only at the start, so this tests the prefix and leaves the
        // rest of the message open.
        EXPECT_EQ(last_message().rfind("Invalid value ", 0), 0u) << last_message();
        EXPECT_EQ(values_of(other, "System"), "");
    }
}

TEST_F(GrammarTest, ExtractOptionTable)
{
    // One hyphen with one letter, or two with a longer name, gives the bare name. A wrong pairing
    // such as --h comes back with its hyphens and so matches no option name, while "" marks an
    // ordinary word, negative numbers included.
    const std::pair<const char*, const char*> cases[] = {
        {"--help", "help"}, {"-h", "h"}, {"-help", "-help"}, {"--h", "--h"}, {"-7", ""},
        {"-2.5", ""},       {"--", ""},  {"-", ""},          {"file", ""},   {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OmParamOption::extract_option(c.first), c.second) << c.first;
    }
}

TEST_F(GrammarTest, SwitchTextsAndDetails)
{
    OmParamOption help("h", "Display", false, false, false, "help");
    EXPECT_EQ(help.get_switch(false), "-h|--help");
    EXPECT_TRUE(help.match_cmdline("-h"));
    EXPECT_TRUE(help.match_cmdline("--help"));
    EXPECT_FALSE(help.match_cmdline("--h"));
    EXPECT_FALSE(help.match_cmdline("-help"));
    EXPECT_FALSE(help.match_cmdline("--HELP"));

    OmParamOption user("user", "User name", false, true, false);
    EXPECT_EQ(user.get_switch(true), "--user ARG ");
    // The switch text is right-aligned to end at column 25, indent included, so descriptions line
    // up: 15 blanks before "--user ARG", 16 before "--out ARG".
    EXPECT_EQ(user.get_formatted_details("   ", 25, "  "), "               --user ARG  User name");
    OmParamOption out("out", "Output", false, true, true);
    EXPECT_EQ(out.get_formatted_details("   ", 25, "  "),
              "                --out ARG  Output (required)");
    // Without a name there is no switch to show, not even the ARG part.
    EXPECT_EQ(OmParamOption("", "x", false, true, false).get_switch(true), "");

    // Brackets mark an optional value and dots one that takes several words.
    EXPECT_EQ(OmParamValue("file", "d", false, false).get_usage(), "[file]");
    EXPECT_EQ(OmParamValue("files", "d", true, true).get_usage(), "files...");
    EXPECT_EQ(OmParamValue("files", "d", true, false).get_usage(), "[files...]");
    EXPECT_EQ(
        OmParamValue("file", "The file.", false, false).get_formatted_details("    ", 25, "  "),
        "                     file  The file.");
}

TEST_F(GrammarTest, UsageText)
{
    // Golden text of the planner's usage; hidden modes, groups and options
    // stay out.
    std::ostringstream os;
    planner_cmdline().display_usage("RadaruDidizar", os);
    // The expected text lives in a data file, so a changed description in planner_cmdline needs
    // the same change there.
    EXPECT_EQ(os.str(), omtest::read_data("app/usage.txt"));
}
