// The spec language: statements, their effects and the exact error texts
// with the failing statement's line.
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/db/objects/omobjectspecchild.h"
#include "LibDatabase/db/objects/omobjectspecimpl.h"
#include "LibDatabase/db/objects/omvarspec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

const std::string C_VarHelp =
    "Variable definitions are of the form \"$<VARIABLE[:ASSOC]> = VALUE;\" (where CHILD and "
    "ASSOC may contain letters, numbers or \"_\")";
const std::string C_ChildHelp =
    "Child definitions are of the form \"$[CHILD] = ${SPEC};\" or \"$[CHILD] = "
    "${SPEC=DEFAULT};\"(where CHILD, SPEC and DEFAULT may contain letters, numbers or \"_\")";

struct ErrorCase {
    std::string text;
    int line;
    std::string message;
};

// A spec as the database hands it to the parser: the system values first.
struct SpecFixture {
    OmDBObject owner;
    OmObjectSpecImpl spec{&owner, "Job"};
    SpecFixture()
    {
        spec.add_varspec(new OmVarSpec("EntryType", "", false, false, true, false, false,
                                       OmVarSpec::E_None, ""));
        spec.add_varspec(
            new OmVarSpec("Title", "", false, false, true, false, false, OmVarSpec::E_None, ""));
    }
    int parse(const std::string& text, int& line)
    {
        spec.set_text(text);
        get_omerror()->clear_all();
        return spec.parse(&line);
    }
};

} // namespace

TEST(SpecParser, ErrorTextsAndLines)
{
    const std::string e = "Job:1: error  ";
    const std::vector<ErrorCase> cases = {
        {"inherits Task", 1, e + "Unterminated line (must end with \";\")."},
        {"Inherits Task;", 1, e + "Unknown symbol \"Inherits\""},
        {"$ <x> = init();", 1, e + "Unknown symbol \"$\""},
        {"\n\ninherits ;", 3,
         "Job:3: error  The inherits keyword should be followed by the name of an object spec."},
        {"$<a-b> = init();", 1, e + "Unterminated variable name.\n" + C_VarHelp},
        {"$<> = init();", 1, e + "Invalid variable name.\n" + C_VarHelp},
        {"$<a:> = init();", 1, e + "Invalid associative name.\n" + C_VarHelp},
        {"$<a> init();", 1, e + "missing variable assignment.\n" + C_VarHelp},
        {"$<a> = value();", 1, e + "invalid value \"value\" after assignment."},
        {"$<a> = init\"x\";", 1, e + "invalid assignment - Missing \"(\""},
        {"$<a> = init(x);", 1, e + "invalid assignment - Missing \")\""},
        {"$<a> = init(\"x);", 1, e + "invalid assignment - Missing \"\"\""},
        {"$[] = ${T};", 1, e + "Invalid child name.\n" + C_ChildHelp},
        {"$[c = ${T};", 1, e + "Unterminated child name.\n" + C_ChildHelp},
        {"$[c] ${T};", 1, e + "Unknown symbol \"$\".\n" + C_ChildHelp},
        {"$[c] = T;", 1, e + "Missing spec name for child (\"T\" instead).\n" + C_ChildHelp},
        {"$[c] = ${};", 1, e + "Invalid spec name.\n" + C_ChildHelp},
        {"$[c] = ${T=};", 1, e + "Invalid default spec name.\n" + C_ChildHelp},
        {"$[c] = ${T;", 1, e + "Unterminated spec name.\n" + C_ChildHelp},
        {"$[c] = ${T}[x];", 1, e + "Unterminated line (must end with \";\")."},
        {"private x;", 1, e + "private should be followed by a variable name."},
        {"private $<y>;", 1, e + "Could not find the variable y."},
        {"private $<y-z>;", 1, e + "Unterminated variable name."},
        {"$<a> = init(); $<b> = init();\nprivate $<a> $<b>;", 2,
         "Job:2: error  missing end of line."},
        {"private $<EntryType>, $<Title:Person>;", 1, e + "Unterminated variable name."},
        {"constrain $<a> bool;", 1, e + "Could not find the variable a."},
        {"constrain a bool;", 1, e + "constrain should be followed by a variable name."},
        {"$<a> = init();\nconstrain $<a> colour;", 2,
         "Job:2: error  Unknown constrain type colour"},
        {"constrain $<EntryType> bool;", 1,
         e + "The variable EntryType is a system value and cannot have constraints."},
        {"$<a> = init();constrain $<a> choice \"x;", 1, e + "invalid assignment - Missing \"\"\""},
        {"$<a> = init();constrain $<a> choice x;", 1,
         e + "Unterminated line (must end with \";\")."},
        {"@Script 1abc >\"x\"<;", 1, e + "@Script should be followed by the script name."},
        {"@Script _abc >\"x\"<;", 1, e + "@Script should be followed by the script name."},
        {"@Script Check x;", 1, e + "@Script should be followed by NAME >\" SCRIPT \"<"},
        {"# one\n\n  # two ;\nbaseOnly;\ndefunct\n;x;", 6, "Job:6: error  Unknown symbol \"x\""},
    };
    for (const ErrorCase& c : cases) {
        SpecFixture f;
        int line = 0;
        const int r = f.parse(c.text, line);
        EXPECT_TRUE(isomwarn(r)) << c.text;
        EXPECT_EQ(omuserinfo_get(), c.message) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
    }
}

TEST(SpecParser, FileSourceAddsTheOffset)
{
    SpecFixture f;
    f.spec.set_file_info("specs.omo", 10);
    int line = 0;
    EXPECT_TRUE(isomwarn(f.parse("\n\nfoo;", line)));
    EXPECT_EQ(omuserinfo_get(), "specs.omo:13: error  Unknown symbol \"foo\"");
    EXPECT_EQ(line, 3);
}

TEST(SpecParser, InvalidSpecNameIsRefusedBeforeTokenising)
{
    OmObjectSpecImpl spec(nullptr, "My-Spec");
    spec.set_text("inherits Task;");
    int line = 5;
    get_omerror()->clear_all();
    EXPECT_TRUE(isomwarn(spec.parse(&line)));
    EXPECT_EQ(omuserinfo_get(), "The \"My-Spec\" spec name is invalid - It should only contain "
                                "letters, numbers or the \"_\" character");
    EXPECT_EQ(line, -1);
    EXPECT_EQ(spec.get_ninherited(), 0);
}

TEST(SpecParser, EmptyAndCommentOnlyTextsParse)
{
    for (const std::string text : {"", "  \n", "# a\n# b;\n#"}) {
        SpecFixture f;
        int line = 0;
        EXPECT_EQ(f.parse(text, line), OmErrC_ok) << text;
        EXPECT_EQ(line, -1);
    }
}

TEST(SpecParser, WorkedExample)
{
    OmDBObject owner;
    OmObjectSpecImpl spec(&owner, "Default");
    spec.set_text("# Default objects can also have default objects as children\n"
                  "$[Object] = ${Default}[];\n");
    int line = 0;
    ASSERT_EQ(spec.parse(&line), OmErrC_ok);
    EXPECT_EQ(line, -1);
    ASSERT_EQ(spec.get_nchildren(), 1);
    EXPECT_EQ(*spec.get_child_by_index(0),
              OmObjectSpecChild("Default", "", "Object", false, true, false, 2));

    SpecFixture f;
    const std::string text = "inherits Default;\n"
                             "$<EntryType> = eval(\"Person\");\n"
                             "$<Title:Person> = init(\"Journal\");\n"
                             "private $<EntryType>, $<Title:Person>;\n";
    EXPECT_TRUE(isomwarn(f.parse(text, line)));
    EXPECT_EQ(line, 4);
    EXPECT_EQ(omuserinfo_get(), "Job:4: error  Unterminated variable name.");
    EXPECT_EQ(f.spec.get_inherited_by_index(0), "Default");
    const OmVarSpec* type = f.spec.get_varspec_by_name("EntryType");
    EXPECT_TRUE(type->isderived());
    EXPECT_EQ(type->get_spec(), "Person");
    EXPECT_TRUE(type->get_private());
    const OmVarSpec* title = f.spec.get_varspec_by_name("Title:Person");
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->issysvalue());
    EXPECT_FALSE(title->isderived());
    EXPECT_EQ(title->get_spec(), "Journal");
}

TEST(SpecParser, ChildSuffixes)
{
    struct Suffix {
        const char* text;
        bool mandatory, array, add_create;
    };
    const Suffix suffixes[] = {{"", true, false, false},
                               {"[-]", false, false, false},
                               {"[]", false, true, false},
                               {"[+]", true, true, false},
                               {"[^]", false, true, true}};
    for (const Suffix& s : suffixes) {
        SpecFixture f;
        int line = 0;
        ASSERT_EQ(f.parse(std::string("\n $[Sub] = ${Task=Job}") + s.text + ";", line), OmErrC_ok)
            << s.text;
        const OmObjectSpecChild* c = f.spec.get_child_by_name("Sub");
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(*c,
                  OmObjectSpecChild("Task", "Job", "Sub", s.mandatory, s.array, s.add_create, 2))
            << s.text;
    }
}

TEST(SpecParser, VariableStatements)
{
    SpecFixture f;
    int line = 0;
    const std::string text = "$<Cost> = init(\"10\");\n"
                             "$<Cost> = auto(\"007\");\n"
                             "$<Ask> = init(\"first\");\n"
                             "$<Ask> = prompt(\"dropped\");\n"
                             "$<Sum> = eval(>\"\n$=(1+2)\"<);\n"
                             "$<Empty> = init();\n"
                             "$<Phone:Home> = init(\"1\"); $<Phone> = init(\"2\");\n"
                             "constrain $<Cost> INT \"0.00\";\n"
                             "constrain $<Cost> choice \"a,b\";\n"
                             "constrain $<Sum> float;\n"
                             "private $<Cost>, $<Ask> ;\n"
                             "@Script Check @Shortcut F5 >\"\nreturn 1;\n\"<;\n"
                             "baseOnly; defunct;";
    ASSERT_EQ(f.parse(text, line), OmErrC_ok) << omuserinfo_get();
    const OmVarSpec* cost = f.spec.get_varspec_by_name("Cost");
    EXPECT_TRUE(cost->get_isauto());
    EXPECT_EQ(cost->get_spec(), "007");
    EXPECT_EQ(cost->get_constraint(), OmVarSpec::E_Choice);
    EXPECT_EQ(cost->get_constraintparam(), "a,b");
    EXPECT_TRUE(cost->get_private());
    const OmVarSpec* ask = f.spec.get_varspec_by_name("Ask");
    EXPECT_TRUE(ask->isprompt());
    EXPECT_EQ(ask->get_spec(), "first");
    EXPECT_TRUE(ask->get_private());
    const OmVarSpec* sum = f.spec.get_varspec_by_name("Sum");
    EXPECT_TRUE(sum->isderived());
    EXPECT_EQ(sum->get_spec(), "$=(1+2)");
    EXPECT_EQ(sum->get_constraint(), OmVarSpec::E_Float);
    EXPECT_EQ(sum->get_constraintparam(), "");
    EXPECT_EQ(f.spec.get_varspec_by_name("Empty")->get_spec(), "");
    EXPECT_NE(f.spec.get_varspec_by_name("Phone:Home"), nullptr);
    EXPECT_NE(f.spec.get_varspec_by_name("Phone"), nullptr);
    EXPECT_EQ(f.spec.get_nassoc("Phone"), 1);
    EXPECT_TRUE(f.spec.is_base_only());
    EXPECT_TRUE(f.spec.is_defunct());
    ASSERT_EQ(f.owner.get_nscripts(), 1);
    EXPECT_EQ(f.owner.get_script_no(0)->get_name(), "Check");
    EXPECT_EQ(f.owner.get_script_no(0)->get_shortcut(), "F5");
    EXPECT_EQ(f.owner.get_script_no(0)->get_script(), "return 1;\n");
}

TEST(SpecParser, AFailingStatementKeepsWhatCameBefore)
{
    SpecFixture f;
    int line = 0;
    EXPECT_TRUE(isomwarn(f.parse("inherits A;\n$<New> = bad();", line)));
    EXPECT_EQ(f.spec.get_ninherited(), 1);
    EXPECT_NE(f.spec.get_varspec_by_name("New"), nullptr);
}

TEST(SpecParser, ParsingTwiceDoublesRulesButNotVariables)
{
    SpecFixture f;
    int line = 0;
    const std::string text = "inherits A; $[c] = ${T}; $<v> = init(\"x\");";
    ASSERT_EQ(f.parse(text, line), OmErrC_ok);
    ASSERT_EQ(f.parse(text, line), OmErrC_ok);
    EXPECT_EQ(f.spec.get_nchildren(), 2);
    EXPECT_EQ(f.spec.get_ninherited(), 2);
    EXPECT_EQ(f.spec.get_nvarspecs(), 3);
    ASSERT_EQ(f.spec.clear_variables(), OmErrC_ok);
    EXPECT_EQ(f.spec.get_nvarspecs(), 0);
    EXPECT_EQ(f.spec.get_nchildren(), 0);
}

TEST(SpecParser, ValueOfBlanksIsKept)
{
    SpecFixture f;
    int line = 0;
    ASSERT_EQ(f.parse("$<Sep> = init(\" \");", line), OmErrC_ok) << omuserinfo_get();
    EXPECT_EQ(f.spec.get_varspec_by_name("Sep")->get_spec(), " ");
}

TEST(SpecParser, RandomTextsEndInAResultNeverACrash)
{
    // Pieces of the language shuffled into texts the parser was not meant for.
    const std::vector<std::string> pieces = {
        "$<",        ">",    "$[",     "]",      "${",       "}",       "=",         ";",
        ",",         ":",    "(",      ")",      "\"",       ">\"",     "\"<",       "#",
        "\n",        " ",    "\\",     "\\n",    "inherits", "private", "constrain", "@Script",
        "@Shortcut", "init", "eval",   "prompt", "auto",     "[]",      "[+]",       "[^]",
        "[-]",       "bool", "choice", "Name",   "x_1",      "\r",      "\xc3\xa9"};
    unsigned seed = 12345;
    for (int round = 0; round < 3000; ++round) {
        std::string text;
        seed = seed * 1103515245u + 12345u;
        const int n = static_cast<int>((seed >> 16) % 40);
        for (int i = 0; i < n; ++i) {
            seed = seed * 1103515245u + 12345u;
            text += pieces[(seed >> 8) % pieces.size()];
        }
        SpecFixture f;
        int line = 0;
        int r = OmErrC_ok;
        EXPECT_NO_THROW(r = f.parse(text, line)) << text;
        if (r == OmErrC_ok) {
            EXPECT_EQ(line, -1) << text;
        } else {
            EXPECT_TRUE(isomwarn(r)) << text;
            EXPECT_GE(line, 1) << text;
        }
    }
}

TEST(SpecParser, ManyJoinedStringsStayLinear)
{
    std::string text = "$<a> = init(";
    for (int i = 0; i < 20000; ++i) {
        text += "\"abcdefgh\" ";
    }
    text += ");";
    SpecFixture f;
    int line = 0;
    ASSERT_EQ(f.parse(text, line), OmErrC_ok);
    EXPECT_EQ(f.spec.get_varspec_by_name("a")->get_spec().size(), 160000u);
}
