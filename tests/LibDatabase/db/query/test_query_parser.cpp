// The query language: statements, values, the choice of condition kind and
// the exact error texts with their line numbers.
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/db/query/omqueryconddate.h"
#include "LibDatabase/db/query/omquerycondid.h"
#include "LibDatabase/db/query/omquerycondnum.h"
#include "LibDatabase/db/query/omquerycondregex.h"
#include "LibDatabase/db/query/omquerycondspec.h"
#include "LibDatabase/db/query/omquerycondtext.h"
#include "LibDatabase/db/query/omqueryfield.h"
#include "LibDatabase/db/query/omqueryprompt.h"
#include "LibDatabase/db/querytest.h"

#include <sstream>

namespace
{

// Each test sets a query text, parses it and checks either the lists the query then holds or the
// error text and line. To keep the tables short, describe and describe_cond flatten those lists
// into one string, so a single comparison covers fields, conditions and prompts. The later tests
// check what a query keeps when a parse fails and when it is parsed again with its prompts kept.
class QueryParser : public OmErrorFixture
{
protected:
    void SetUp() override
    {
        OmErrorFixture::SetUp();
        query_register_test_classes();
    }
};

// Gives the class name, objects and field, then the values of the particular kind, then the
// qualifiers in braces. The casts find the kind at run time; a kind that none of them knows would
// show no values of its own, so a new one needs a branch here.
std::string describe_cond(const OmQueryCond& c)
{
    std::ostringstream s;
    s << c.get_class_name() << "(" << c.get_objects() << "," << c.get_field();
    if (auto* n = dynamic_cast<const OmQueryCondNum*>(&c)) {
        // Both bounds are printed even if the kind uses one: "Equal=3" shows as 4,3,0.
        s << "," << n->get_type() << "," << n->get_minimum() << "," << n->get_maximum();
    } else if (auto* t = dynamic_cast<const OmQueryCondText*>(&c)) {
        // The brackets make blanks at either end visible, as in "[ends ]".
        s << ",[" << t->get_text() << "]";
    } else if (auto* x = dynamic_cast<const OmQueryCondRegex*>(&c)) {
        s << ",[" << x->get_text() << "]";
    } else if (auto* i = dynamic_cast<const OmQueryCondId*>(&c)) {
        s << "," << i->get_id();
    } else if (auto* p = dynamic_cast<const OmQueryCondSpec*>(&c)) {
        s << "," << p->get_spec();
    } else if (auto* d = dynamic_cast<const OmQueryCondDate*>(&c)) {
        // Only the day is printed, so these tables do not check the time of day.
        s << "," << (d->get_min() ? "min" : "max") << "," << d->get_date().to_string("%Y-%m-%d");
    }
    s << ",{" << c.get_qualifiers() << "})";
    return s.str();
}

// The output is grouped by list, fields, then conditions, then prompts, and not by the order of
// statements in the text. Order within a list is kept.
std::string describe(const OmQuery& q)
{
    std::ostringstream s;
    for (int i = 0; i < q.get_nfields(); ++i) {
        const OmQueryField& f = *q.get_field_no(i);
        s << "F([" << f.get_title() << "]," << f.get_objects() << ",[" << f.get_field() << "],"
          << f.get_field_type() << ",{" << f.get_qualifiers() << "})";
    }
    for (int i = 0; i < q.get_nconditions(); ++i) {
        s << describe_cond(*q.get_condition(i));
    }
    for (int i = 0; i < q.get_nprompts(); ++i) {
        s << "P(" << q.get_prompt_no(i)->get_title() << "=" << q.get_prompt_no(i)->get_value()
          << ")";
    }
    return s.str();
}

TEST_F(QueryParser, StatementsGiveTheirObjects)
{
    // The lists column is the exact output of describe, so a change to that format means changing
    // each row that expects output.
    struct Case {
        const char* text;
        const char* lists;
    };
    // When a statement has tags for several kinds, one wins: Spec over Value, Text over Regex,
    // MinDate over MaxDate, and the loser leaves no trace. A second Text is different, as it ends
    // up among the qualifiers. GreaterThan=10 with LessThan=20 makes one range condition, kind 3.
    // In an unquoted value a run of blanks and line breaks becomes one space, and "#" is plain
    // text; quotes protect commas and semicolons, and characters around the quotes are dropped.
    const Case cases[] = {
        {"", ""},
        {"  \n\t\n", ""},
        {"# only a comment\n#\n# \n", ""},
        {"Field: Title=Name, From=t, Value=Title;", "F([Name],t,[Title],0,{})"},
        // A blank before the "," or ";" stays with the value.
        {"Field : Title = Name , From = T+P , Value = Title ;", "F([Name ],t+p ,[Title ],0,{})"},
        {"Field: Title=Jan, From=t, Value=Cost, RangeType=Number, RangeDiv=1 month;",
         "F([Jan],t,[Cost],2,{})"},
        {"Field: Title=Jan, From=t, Value=Cost, RangeType=Date;", "F([Jan],t,[Cost],2,{})"},
        {"Field: Title=Jan, From=t, Value=Cost, RangeType=Month;", "F([Jan],t,[Cost],0,{})"},
        {"Field: Title=A, From=t, Value=V, Format=%d, Start=now;",
         "F([A],t,[V],0,{Format=%d,Start=now})"},
        {"Condition: From=t, Value=Cost, GreaterThan=10, LessThan=20;",
         "OmQueryCondNum(t,Cost,3,10,20,{})"},
        {"Condition: From=t, Value=Cost, LessThan=20;", "OmQueryCondNum(t,Cost,2,0,20,{})"},
        {"Condition: From=t, Value=Cost, GreaterThan=7;", "OmQueryCondNum(t,Cost,1,7,0,{})"},
        {"Condition: From=t, Value=Cost, Equal=3;", "OmQueryCondNum(t,Cost,4,3,0,{})"},
        {"Condition: From=t, Value=Cost, NotEqual=5;", "OmQueryCondNum(t,Cost,5,5,0,{})"},
        {"Condition: From=t, Value=Cost, Equal=12.5;", "OmQueryCondNum(t,Cost,4,12.5,0,{})"},
        {"Condition: From=t, Value=Cost, Equal=Nancy;", "OmQueryCondNum(t,Cost,4,0,0,{})"},
        {"Condition: From=t, Value=Cost, Equal=inf;", "OmQueryCondNum(t,Cost,4,0,0,{})"},
        {"Condition: From=t, ID=12;", "OmQueryCondId(t,ID,12,{})"},
        {"Condition: From=t, ID=12abc;", "OmQueryCondId(t,ID,12,{})"},
        {"Condition: From=t, ID=abc;", "OmQueryCondId(t,ID,0,{})"},
        {"Condition: From=t, Spec=Task, Value=X;", "OmQueryCondSpec(t,ObjectSpec,Task,{})"},
        {"Condition: From=t, Value=Title, Text=a, Regex=b;", "OmQueryCondText(t,Title,[a],{})"},
        {"Condition: From=t, Value=Title, Text=a, Text=b, Format=x;",
         "OmQueryCondText(t,Title,[a],{Text=b,Format=x})"},
        {"Condition: From=t, Value=Title, Regex=.*urgent.*;",
         "OmQueryCondRegex(t,Title,[.*urgent.*],{})"},
        {"Condition: From=t, Value=Due, MinDate=2024-03-01, MaxDate=2024-04-01;",
         "OmQueryCondDate(t,Due,min,2024-03-01,{})"},
        {"Condition: From=t, Value=Due, MaxDate=2024-04-01;",
         "OmQueryCondDate(t,Due,max,2024-04-01,{})"},
        {"Condition: From=t, Value=Title, Text=two  \n  words;",
         "OmQueryCondText(t,Title,[two words],{})"},
        {"Condition: From=t, Value=Title, Text=ends ;", "OmQueryCondText(t,Title,[ends ],{})"},
        {"Condition: From=t, Value=Title, Text=\"a, b; c\";",
         "OmQueryCondText(t,Title,[a, b; c],{})"},
        {"Condition: From=t, Value=Title, Text=>\"a, b; c\"<;",
         "OmQueryCondText(t,Title,[a, b; c],{})"},
        {"Condition: From=t, Value=Title, Text=\" \";", "OmQueryCondText(t,Title,[ ],{})"},
        {"Condition: From=t, Value=Title, Text=\"a\\nb\";", "OmQueryCondText(t,Title,[a\nb],{})"},
        {"Condition: From=t, Value=Title, Text=a#b\n;", "OmQueryCondText(t,Title,[a#b],{})"},
        {"Prompt: Title=Who, Value=Ann, Other=x;", "P(Who=Ann)"},
        {"Prompt: Title=Who;", "P(Who=)"},
        {"# head\nField: Title=N, From=e, Value=Title;\n# between\n"
         "Condition: From=e, Value=Title, Text=x;\nPrompt: Title=P;\n",
         "F([N],e,[Title],0,{})OmQueryCondText(e,Title,[x],{})P(P=)"},
    };
    for (const Case& c : cases) {
        OmQuery q;
        q.set_text(c.text);
        int line = 0;
        // A failure prints the stored error text, which names the line that the parser stopped at.
        EXPECT_EQ(q.parse(false, &line), OmErrC_ok) << c.text << "\n" << omuserinfo_get();
        EXPECT_EQ(describe(q), c.lists) << c.text;
    }
}

TEST_F(QueryParser, FaultsGiveExactTextsAndLines)
{
    struct Case {
        const char* text;
        const char* message;
        int line;
    };
    // Errors in the syntax of a statement end with one of these two hints, while errors about a
    // missing or unknown part do not. The table leaves the hint out and the loop adds it.
    const std::string usage_field = " - Field should be defined as Field: Tag=Value,Tag=\"Value\";";
    const std::string usage_cond =
        " - Condition should be defined as Condition: Tag=Value,Tag=\"Value\";";
    const Case cases[] = {
        {"Field: Title=Name, From=t, Value=Title", "Q:1: error  Unknown '' - Should be ';' or ','",
         1},
        {"field: Title=Name;", "Q:1: error  Unknown symbol \"field\"", 1},
        {"\n\nField Title=Name;", "Q:3: error  Missing ':'", 3},
        {"Field: Start2=x;", "Q:1: error  Unknown 'Start2' - Should be a new tag", 1},
        {"Field: Title Name;", "Q:1: error  Unknown 'Name' - Should be '=' sign", 1},
        {"Field: Title=\"Name;", "Q:1: error  Missing quote after 'Name;'", 1},
        {"Field: From=t, Value=V;", "Q:1: error  Missing Title for Field", 1},
        {"Field: Title=\"\", From=t, Value=V;", "Q:1: error  Missing Title for Field", 1},
        {"Field: Title=T, Value=V;", "Q:1: error  Missing From for Field", 1},
        {"Condition: ID=12;", "Q:1: error  Missing From for Field", 1},
        {"Condition: From=t, Text=a;", "Q:1: error  Missing Value for Field", 1},
        {"Condition: From=t, Value=Title;", "Q:1: error  Unknown condition type", 1},
        {"Prompt: Value=x;", "Q:1: error  Missing Title for Prompt", 1},
        {"Condition: # x\n", "Q:1: error  Unknown '#' - Should be a new tag", 1},
        {"Field: Title=A,\r\n From=t, Value=V;\r\n",
         "Q:1: error  Unknown '\r' - Should be a new tag", 1},
        {"Field: Title=A, From=t, Value=V;\r\n", "Q:1: error  Unknown symbol \"\r\"", 1},
        {"# one\n\n  Condition: From=t, Value=V;", "Q:3: error  Unknown condition type", 3},
    };
    for (const Case& c : cases) {
        OmQuery q;
        q.set_name("Q");
        q.set_text(c.text);
        // No row expects 0, so a parse that fails without setting the line is noticed.
        int line = 0;
        const int r = q.parse(false, &line);
        EXPECT_TRUE(isomwarn(r)) << c.text;
        std::string expected = c.message;
        // These messages carry no hint. The list works on parts of the message, so a new row with
        // another message of this sort needs its own entry here.
        if (expected.find("Unknown symbol") == std::string::npos &&
            expected.find("Missing Title for") == std::string::npos &&
            expected.find("Missing From") == std::string::npos &&
            expected.find("Missing Value") == std::string::npos &&
            expected.find("condition type") == std::string::npos) {
            // Calling rfind with position 0 tests how the text starts. Rows that begin with blanks
            // or a comment therefore get the Field hint, which suits the rows now in the table; a
            // Condition row that needs a hint must start with the word itself.
            expected += std::string(c.text).rfind("Condition", 0) == 0 ? usage_cond : usage_field;
        }
        EXPECT_EQ(omuserinfo_get(), expected) << c.text;
        EXPECT_EQ(line, c.line) << c.text;
        // The error state is shared by all rows, so it is emptied before the next parse.
        clear_errors();
    }
}

TEST_F(QueryParser, ImportedQueryReportsItsFileLine)
{
    OmQuery q;
    q.set_name("Q");
    q.set_text("# a\n# b\nfield: x;");
    // The file name replaces the query name in the message, and the given line is added to the one
    // inside the text: 40 + 3 = 43.
    q.set_file_info("specs.omo", 40);
    EXPECT_TRUE(isomwarn(q.parse(false, nullptr)));
    EXPECT_EQ(omuserinfo_get(), "specs.omo:43: error  Unknown symbol \"field\"");
}

TEST_F(QueryParser, FailureKeepsTheStatementsBeforeIt)
{
    OmQuery q;
    // The second statement parses but names no kind of test, so it fails. Parsing stops there: the
    // field before it stays, no half-built condition is added, and field B is not reached.
    q.set_text("Field: Title=A, From=t, Value=V;\nCondition: From=t, Value=V;\n"
               "Field: Title=B, From=t, Value=V;");
    EXPECT_TRUE(isomwarn(q.parse(false, nullptr)));
    EXPECT_EQ(describe(q), "F([A],t,[V],0,{})");
}

TEST_F(QueryParser, KeptPromptsAreNotRebuilt)
{
    OmQuery q;
    q.set_text("Prompt: Title=A, Value=1;\nPrompt: Title=B;");
    ASSERT_EQ(q.parse(false, nullptr), OmErrC_ok);
    // There are three values for two prompts, and the extra "z" is ignored.
    q.supply_prompts({"x", "y", "z"});
    // With true the prompts already held are kept. Building them again from the text would bring
    // back "1" and an empty value in place of "x" and "y".
    ASSERT_EQ(q.parse(true, nullptr), OmErrC_ok);
    EXPECT_EQ(q.get_prompts(), (std::vector<std::string>{"x", "y"}));
    // The mark that a value was supplied outlives the second parse and can be taken once; asking
    // again gives false.
    EXPECT_TRUE(q.get_prompt_no(0)->pop_supplied());
    EXPECT_FALSE(q.get_prompt_no(0)->pop_supplied());

    // The missing ":" makes this parse fail, and even then the two prompts from the earlier text
    // remain.
    q.set_text("Prompt Value=1;");
    EXPECT_TRUE(isomwarn(q.parse(true, nullptr)));
    EXPECT_EQ(q.get_nprompts(), 2);
}

} // namespace
