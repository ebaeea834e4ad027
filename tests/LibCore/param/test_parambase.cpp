/*
 * Checks single parameters and sets of them without parsing a command line or a file: how values
 * pile up or replace each other by source, how tag=value entries are split and updated, and when
 * bound variables change. Changes are seen through a shared update count: a test takes the count
 * as a stamp, acts, and asks modified_since with that stamp. The last tests cover the registered
 * error codes and the copying of whole definitions.
 */
#include "paramfixture.h"

#include <set>
#include <sstream>

class ParamBaseTest : public ParamFixture
{
};

TEST_F(ParamBaseTest, SplitTagValue)
{
    struct Case {
        const char* entry;
        const char* tag;
        const char* value;
    };
    // The first equals sign splits, so "a=b=c" gives a and "b=c". Without one the whole entry is
    // the value and the tag is empty, and a line break ends the value.
    const Case cases[] = {
        {"Guide.Main=1", "Guide.Main", "1"},
        {"abc", "", "abc"},
        {"=x", "", "x"},
        {"a=b\nc", "a", "b"},
        {"a=b=c", "a", "b=c"},
    };
    for (const Case& c : cases) {
        // New strings for each row keep an old result from passing as a new one.
        std::string tag;
        std::string value;
        om_param_tag_value(c.entry, tag, value);
        EXPECT_EQ(tag, c.tag) << c.entry;
        EXPECT_EQ(value, c.value) << c.entry;
    }
}

TEST_F(ParamBaseTest, TagValuesAndStamps)
{
    OmParamBase system("System", "s", true, false);
    system.set_value("LastFile=x", "f");
    // The tag is stored twice on purpose: set_tag_value has to update both entries, not just the
    // first.
    system.set_value("LastFile=y", "f");
    std::int64_t stamp = OmParamBase::get_update_count();
    ASSERT_EQ(system.set_tag_value("LastFile", "a"), OmErrC_ok);
    EXPECT_TRUE(system.modified_since(stamp));
    EXPECT_EQ(system.get_value(0), "LastFile=a");
    EXPECT_EQ(system.get_value(1), "LastFile=a") << "every entry of the tag";
    // A new stamp is needed, as the old one would still report the change made above.
    stamp = OmParamBase::get_update_count();
    system.set_tag_value("LastFile", "a");
    // Storing an equal value does not count as a change, which lets a caller see that there is
    // nothing new to write.
    EXPECT_FALSE(system.modified_since(stamp));
    system.set_tag_value("New", "1");
    EXPECT_TRUE(system.modified_since(stamp));
    EXPECT_EQ(system.get_tag_value("New"), "1");
    EXPECT_EQ(system.get_tag_value("None"), "");

    OmParamBase single("one", "d", false, false);
    // A single-valued parameter cannot hold tagged entries: the call gives an error and stores
    // nothing.
    EXPECT_TRUE(isomerr(single.set_tag_value("t", "v")));
    EXPECT_EQ(single.get_nvalues(), 0);
}

TEST_F(ParamBaseTest, SetValueSources)
{
    OmParamBase single("s", "d", false, false);
    single.set_value("x", "");
    std::int64_t stamp = OmParamBase::get_update_count();
    single.set_value("x", "");
    EXPECT_EQ(single.get_nvalues(), 1);
    EXPECT_FALSE(single.modified_since(stamp));

    OmParamBase multi("m", "d", true, false);
    multi.set_value("x", "");
    stamp = OmParamBase::get_update_count();
    // A parameter with several values appends even an equal value, so this is a change, while the
    // single one above stayed as it was.
    multi.set_value("x", "");
    EXPECT_EQ(multi.get_nvalues(), 2);
    EXPECT_TRUE(multi.modified_since(stamp));
    // Another source replaces what is there: the two x values go and only y is left.
    multi.set_value("y", "file");
    EXPECT_EQ(multi.get_nvalues(), 1);
    EXPECT_EQ(multi.get_latest_source(), "file");
    // An index outside the range, negative or too high, gives "" and no error.
    EXPECT_EQ(multi.get_value(-1), "");
    EXPECT_EQ(multi.get_value(1), "");

    std::ostringstream lines;
    OmParamBase sys("System", "s", true, false);
    sys.set_value("LastFile=a", "");
    sys.set_value("NumLastFiles=4", "");
    sys.write_values(lines);
    // Each entry becomes a line of its own with the parameter name in front. Splitting that line
    // at its first equals sign gives the entry back.
    EXPECT_EQ(lines.str(), "System=LastFile=a\nSystem=NumLastFiles=4\n");
}

TEST_F(ParamBaseTest, EnvironmentAndAssign)
{
    setenv("OMTEST_EMPTY", "", 1);
    unsetenv("OMTEST_UNSET");
    OmParamBase p("e", "d", false, false);
    p.set_environment_variable("OMTEST_UNSET");
    EXPECT_EQ(p.get_nvalues(), 0);
    // The variable is read at this call. One that is set but empty still counts as a value, unlike
    // an unset one.
    p.set_environment_variable("OMTEST_EMPTY");
    EXPECT_EQ(p.get_nvalues(), 1);
    EXPECT_EQ(p.get_latest_source(), "Environment");
    // The environment belongs to the whole process, so the variable must not stay for later tests.
    unsetenv("OMTEST_EMPTY");

    std::string text = "keep";
    bool flag = false;
    OmPtrArray<std::string> list;
    OmParamOption s("s", "d", text, false);
    OmParamOption f("f", "d", flag);
    OmParamOption a("a", "d", list, false);
    // Without a stored value assign_values leaves the bound variables alone, so their initial
    // contents serve as defaults.
    s.assign_values();
    f.assign_values();
    a.assign_values();
    EXPECT_EQ(text, "keep");
    EXPECT_FALSE(flag);
    s.set_value("new", "");
    // For a switch without an argument the stored value itself means true, even when its text is
    // empty.
    f.set_value("", "");
    a.set_value("1", "");
    a.set_value("2", "");
    OmParamSet set;
    set.add_parameter(s);
    set.add_parameter(f);
    set.add_parameter(a);
    // A name already in the set is not added again: the count stays at 3 and the first description
    // is kept.
    set.add_parameter(OmParamOption("s", "other", false, false, false));
    EXPECT_EQ(set.get_nparameters(), 3);
    EXPECT_EQ(set.get_param_by_name("s")->get_description(), "d");
    set.assign_values();
    EXPECT_EQ(text, "new");
    EXPECT_TRUE(flag);
    // The test has to stop here if the size is wrong, because the next line reads the second
    // element.
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(*list[1], "2");
}

TEST_F(ParamBaseTest, ErrorCodesAreRegisteredAndDistinct)
{
    const std::pair<int, const char*> codes[] = {
        {OmParam::OmErrC_ParamAmbiguous, "Ambiguous parameter specification."},
        {OmParam::OmErrC_ParamInvalid, "Invalid parameter specification."},
        {OmParam::OmErrC_ParamMissing, "Missing parameter."},
        {OmParam::OmErrC_okNotHandled, "The supplied parameter was not handled in this context."},
    };
    std::set<int> seen;
    for (const auto& c : codes) {
        EXPECT_GT(c.first, 0);
        // insert reports false for a code that was seen before, so two equal codes fail here.
        EXPECT_TRUE(seen.insert(c.first).second);
        EXPECT_NE(c.first, static_cast<int>(OmErrC_FileCreate));
        EXPECT_EQ(get_omerror()->get_code(c.first).get_description(), c.second);
    }
    EXPECT_EQ(get_omerror()->get_code(OmParam::OmErrC_ParamInvalid).get_name(),
              "OmErrC_ParamInvalid");
}

TEST_F(ParamBaseTest, DefinitionsCopyDeeply)
{
    OmParamCmdLine a;
    a.add_help_options();
    OmParamValueGroup mode("", "d");
    mode.add_value(OmParamValue("file", "f", false, false));
    a.add_value_group(mode);
    OmParamCmdLine b(a);
    EXPECT_TRUE(b == a);
    // Equal definitions must still hold separate parameter objects, or a change to one would show
    // in the other.
    EXPECT_NE(b.get_param_by_name("file"), a.get_param_by_name("file"));
    EXPECT_NE(b.get_param_by_name("System"), nullptr);
    EXPECT_EQ(a.get_param_by_name("h"), nullptr) << "modes are not found by name";
    // The definition changes tags in its own set, which stays empty until get_all_options has run;
    // before that the call gives a warning.
    EXPECT_TRUE(isomwarn(a.set_tag_value("System", "T", "1"))) << "own set not filled yet";
    get_omerror()->clear_all();
    OmParamSet set;
    a.get_all_options(set);
    EXPECT_EQ(a.set_tag_value("System", "T", "1"), OmErrC_ok);
    EXPECT_EQ(a.own_params().get_param_by_name("System")->get_tag_value("T"), "1");
    EXPECT_EQ(b.get_param_by_name("System")->get_tag_value("T"), "") << "the copy is apart";
    EXPECT_TRUE(isomwarn(a.set_tag_value("Nothing", "T", "1")));
    EXPECT_EQ(get_omerror()->get_details(0), "Could not get the system parameters.");
}
