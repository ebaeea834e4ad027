// Running queries over a small database: the combination search, the value
// lookup, prompts bound as values, the stored record and export form, and
// the database's stored queries and notes.
#include "LibDatabase/db/objects/omdbmodel.h"
#include "LibDatabase/db/query/omquerycond.h"
#include "LibDatabase/db/query/omqueryconddate.h"
#include "LibDatabase/db/query/omquerycondid.h"
#include "LibDatabase/db/query/omquerycondnum.h"
#include "LibDatabase/db/query/omquerycondregex.h"
#include "LibDatabase/db/query/omquerycondspec.h"
#include "LibDatabase/db/query/omquerycondtext.h"
#include "LibDatabase/db/query/omqueryfield.h"
#include "LibDatabase/db/query/omqueryprompt.h"
#include "LibDatabase/db/querytest.h"
#include "LibDate/date/omdateutils.h"

#include <memory>
#include <sstream>

namespace
{

// Runs queries over a database of three "e" items and two "r" items, and covers stored queries,
// notes and the row model on the same store. A query goes through set_text, parse, optionally
// supply_prompts and expand_prompts, and then execute; the run helpers do the first and last steps
// and return the rows as strings. Each test starts from the same five items, which it may edit or
// delete.
class QueryRun : public QueryFixture
{
protected:
    void SetUp() override
    {
        QueryFixture::SetUp();
        // The order of adding is the order in which rows come out, so tests compare rows without
        // sorting. Only Gamma has Done, and the "r" items have neither Title nor Cost.
        m_alpha = add("e", {{"Title", "Alpha"}, {"Cost", "5"}});
        m_beta = add("e", {{"Title", "Beta"}, {"Cost", "15"}});
        m_gamma = add("e", {{"Title", "Gamma"}, {"Cost", "25"}, {"Done", "yes"}});
        m_ann = add("r", {{"Name", "Ann"}});
        m_bob = add("r", {{"Name", "Bob"}});
    }

    std::vector<std::string> run(const std::string& text, int* code = nullptr)
    {
        OmQuery q;
        // Parse messages begin with this name, as in "Q:2: error".
        q.set_name("Q");
        q.set_text(text);
        EXPECT_EQ(q.parse(false, nullptr), OmErrC_ok) << omuserinfo_get();
        return run(q, code);
    }

    std::vector<std::string> run(OmQuery& q, int* code = nullptr)
    {
        OmQueryResult result;
        // Without headers the first field stays an ordinary cell and shows up in the rows.
        result.set_userowheaders(false);
        const int r = q.execute(m_db, result);
        // A test that expects a warning or an error passes code and judges it itself; otherwise
        // the run has to succeed.
        if (code != nullptr) {
            *code = r;
        } else {
            EXPECT_EQ(r, OmErrC_ok) << omuserinfo_get();
        }
        return rows_of(result);
    }

    // Kept so that tests can take ids and edit items; this class does not free them.
    QueryTestItem* m_alpha = nullptr;
    QueryTestItem* m_beta = nullptr;
    QueryTestItem* m_gamma = nullptr;
    QueryTestItem* m_ann = nullptr;
    QueryTestItem* m_bob = nullptr;
};

using Rows = std::vector<std::string>;

TEST_F(QueryRun, ConditionsNarrowTheRows)
{
    const std::string field = "Field: Title=T, From=e, Value=Title;\n";
    EXPECT_EQ(run(field + "Condition: From=e, Value=Cost, GreaterThan=10;"),
              (Rows{"Beta", "Gamma"}));
    // Conditions are joined by "and": the first leaves Beta and Gamma, the second only Gamma. The
    // pattern "g.*" finds "Gamma", so case does not matter to a regex condition.
    EXPECT_EQ(run(field + "Condition: From=e, Value=Cost, GreaterThan=10;\n"
                          "Condition: From=e, Value=Title, Regex=g.*;"),
              (Rows{"Gamma"}));
    EXPECT_EQ(run(field + "Condition: From=e, Value=Done, Text=yes;"), (Rows{"Gamma"}));
    // A value the object lacks is empty, and the condition judges it.
    EXPECT_EQ(run(field + "Condition: From=e, Value=Missing, LessThan=1;"),
              (Rows{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(run(field + "Condition: From=e, ID=" + std::to_string(m_beta->get_id()) + ";"),
              (Rows{"Beta"}));
    // Kinds that no object has find nothing.
    EXPECT_EQ(run(field + "Condition: From=zz, Value=Title, Regex=.*;"), (Rows{}));
}

TEST_F(QueryRun, TheDatabaseKindIsTheDatabaseItself)
{
    // Its own record is no object of the store, and the text's kinds are
    // lower-cased: the kind still finds it, once, however it is written.
    const std::string own = std::to_string(m_db.get_id());
    for (const char* kind : {"DB", "db"}) {
        const std::string k = kind;
        EXPECT_EQ(run("Field: Title=I, From=" + k + ", Value=ID;\nCondition: From=" + k +
                      ", ID=" + own + ";"),
                  (Rows{own}))
            << kind;
    }
    // Alpha's id belongs to the store, not to the database, so the kind DB does not match it.
    EXPECT_EQ(run("Field: Title=I, From=DB, Value=ID;\nCondition: From=DB, ID=" +
                  std::to_string(m_alpha->get_id()) + ";"),
              (Rows{}));
    // Beside another kind it pairs with each of its objects.
    EXPECT_EQ(run("Condition: From=e+DB, Value=Cost, LessThan=20;\n"
                  "Field: Title=T, From=e, Value=Title;\nField: Title=I, From=DB, Value=ID;"),
              (Rows{"Alpha|" + own, "Beta|" + own}));
}

TEST_F(QueryRun, TwoKindsGiveEveryPairInDatabaseOrder)
{
    // Costs of 5 and 15 pass and 25 does not, so two items pair with two names for four rows. The
    // kind named last changes fastest. The "r" items have no Cost, which does not spoil the pairs.
    EXPECT_EQ(run("Condition: From=e+r, Value=Cost, LessThan=20;\n"
                  "Field: Title=T, From=e, Value=Title;\nField: Title=N, From=r, Value=Name;"),
              (Rows{"Alpha|Ann", "Alpha|Bob", "Beta|Ann", "Beta|Bob"}));
    // The kind bound first by a later condition is read by every field.
    EXPECT_EQ(run("Condition: From=r, Value=Name, Text=Bob;\n"
                  "Condition: From=e, Value=Cost, GreaterThan=20;\n"
                  "Field: Title=N, From=r, Value=Name;\nField: Title=T, From=e, Value=Title;"),
              (Rows{"Bob|Gamma"}));
}

TEST_F(QueryRun, DeletedObjectsNeverAppear)
{
    ASSERT_EQ(m_db.delete_object(m_beta->get_id(), ""), OmErrC_ok) << last_raised().text;
    // Beta's title would match ".*", so only its deletion keeps it out.
    EXPECT_EQ(run("Field: Title=T, From=e, Value=Title;\n"
                  "Condition: From=e, Value=Title, Regex=.*;"),
              (Rows{"Alpha", "Gamma"}));
}

TEST_F(QueryRun, SpecialValueNames)
{
    // ID gives the object's id, and * joins the values of all its variables with a space after
    // each, hence the blank before the bar. A variable the object lacks gives an empty cell.
    EXPECT_EQ(run("Field: Title=I, From=e, Value=ID;\nField: Title=S, From=e, Value=*;\n"
                  "Field: Title=M, From=e, Value=Missing;\n"
                  "Condition: From=e, Value=Title, Text=Gamma;"),
              (Rows{std::to_string(m_gamma->get_id()) + "|Gamma 25 yes |"}));
    int code = 0;
    // A Spec condition on an object without a spec is an error and not a mere mismatch. The search
    // meets Alpha first, so the message names Alpha.
    run("Field: Title=S, From=e, Value=Title;\nCondition: From=e, Spec=Task;", &code);
    EXPECT_TRUE(isomerr(code));
    EXPECT_NE(last_raised().text.find("Could not find object spec for object " +
                                      std::to_string(m_alpha->get_id())),
              std::string::npos)
        << last_raised().text;
}

TEST_F(QueryRun, LongConditionListsRunWithoutDeepCalls)
{
    OmQuery q;
    // All costs are at least 1, so each condition passes and the search goes through the full
    // list. A search that called itself once per condition would be 200000 calls deep here and
    // could run out of stack. The conditions are handed over to q and not deleted here.
    for (int i = 0; i < 200000; ++i) {
        q.add_condition(new OmQueryCondNum("e", "Cost", "", OmQueryCondNum::E_Minimum, 1, 0));
    }
    q.add_field(new OmQueryField("T", "e", "Title", ""));
    EXPECT_EQ(run(q), (Rows{"Alpha", "Beta", "Gamma"}));
}

TEST_F(QueryRun, MissingKindsAreReported)
{
    int code = 0;
    // Only conditions bind kinds to objects. None names "r", so the row found for Beta comes out
    // with an empty cell and the run returns a warning.
    EXPECT_EQ(run("Field: Title=N, From=r, Value=Name;\n"
                  "Condition: From=e, Value=Title, Text=Beta;",
                  &code),
              (Rows{""}));
    EXPECT_TRUE(isomwarn(code));
    EXPECT_EQ(omuserinfo_get(), "Object type r used in N field is missing from the query.");
    // The code tells this case from other warnings, so callers need not compare the text.
    EXPECT_EQ(last_raised().code, static_cast<int>(OmQuery::OmErrC_MissingObjectType));
    clear_errors();

    // Without conditions: one row without ids, which no field can fill.
    OmQuery q;
    q.set_text("Field: Title=T, From=e, Value=Title;");
    ASSERT_EQ(q.parse(false, nullptr), OmErrC_ok);
    OmQueryResult result;
    EXPECT_TRUE(isomwarn(q.execute(m_db, result)));
    EXPECT_EQ(result.get_nids(), 1);
    EXPECT_EQ(result.get_id_no(0)->get_nids(), 0);
}

TEST_F(QueryRun, QueryWithoutFieldsFinishesCleanly)
{
    OmQuery q;
    q.set_text("Condition: From=e, Value=Cost, GreaterThan=10;");
    ASSERT_EQ(q.parse(false, nullptr), OmErrC_ok);
    OmQueryResult result;
    EXPECT_EQ(q.execute(m_db, result), OmErrC_ok);
    // The table is finished even when it has no columns; that must not leave a raised error, and
    // -1 means none.
    EXPECT_EQ(last_raised().code, -1) << last_raised().text;
    // Beta and Gamma are still found, so the ids can be used without any field.
    EXPECT_EQ(result.get_nids(), 2);
    EXPECT_EQ(result.get_nfields(), 0);
}

TEST_F(QueryRun, RowHeadersAndIds)
{
    OmQuery q;
    q.set_text("Condition: From=e, Value=Cost, GreaterThan=1;\n"
               "Field: Title=Name, From=e, Value=Title;\nField: Title=Cost, From=e, Value=Cost;");
    ASSERT_EQ(q.parse(false, nullptr), OmErrC_ok);
    OmQueryResult result;
    ASSERT_EQ(q.execute(m_db, result), OmErrC_ok);
    EXPECT_EQ(rows_of(result), (Rows{"Alpha:5", "Beta:15", "Gamma:25"}));
    // The first field, Name, has become the row header, so column 0 is Cost.
    EXPECT_EQ(result.get_column_header(0).get_text(), "Cost");
    EXPECT_EQ(result.get_id_no(2)->get_id_no(0), OmId(m_gamma->get_id(), -1, -1));

    // A copy, run without parsing, gives the same rows.
    OmQuery copy(q);
    EXPECT_EQ(copy, q);
    OmQueryResult again;
    ASSERT_EQ(copy.execute(m_db, again), OmErrC_ok);
    // The copy carries the parsed conditions and fields, not just the text.
    EXPECT_EQ(again, result);
}

TEST_F(QueryRun, StartAndEndInEitherOrder)
{
    OmQuery q;
    // The start lies after the end here. The two are put in order, so the range equals the one
    // read next from the right order.
    ASSERT_EQ(q.extract_qualifiers(OmQueryCond("e", "v", "Start=1-Mar-2024,End=1-Jan-2024")),
              OmErrC_ok);
    const OmDateSlot swapped = q.get_date_range();
    ASSERT_EQ(
        q.extract_qualifiers(OmQueryCond("e", "v", "Start=1-Jan-2024,End=1-Mar-2024,Format=%d")),
        OmErrC_ok);
    EXPECT_EQ(q.get_date_range(), swapped);
    EXPECT_TRUE(swapped.m_start < swapped.m_end);
    EXPECT_EQ(q.get_format(), "%d");
    ASSERT_EQ(q.extract_qualifiers(OmQueryCond("e", "v", "Start=1-Jan-2024")), OmErrC_ok);
    // Each call replaces what the last one read. A start without an end gives a blank range, and
    // the Format of "%d" from the call before is gone.
    EXPECT_EQ(q.get_date_range(), OmDateSlot(OmDate::E_InitBlank));
    EXPECT_EQ(q.get_format(), "");
}

// Notes the date range each cell is asked over.
class RangeRecorder : public OmQuery
{
public:
    // The base class goes first, because it reads the qualifiers of cond and so sets the range
    // noted here.
    int get_value(const OmDatabase& db, const std::vector<OmDBObject*>& objects,
                  const OmQueryCond& cond, std::string& value) override
    {
        const int r = OmQuery::get_value(db, objects, cond, value);
        // The search asks for condition values through this method too; the cast lets through only
        // the cells of fields.
        if (dynamic_cast<const OmQueryField*>(&cond) != nullptr) {
            m_ranges.push_back(get_date_range());
        }
        return r;
    }
    std::vector<OmDateSlot> m_ranges;
};

TEST_F(QueryRun, QualifierRangesAreReadAfreshByEachRun)
{
    std::int64_t clock = C_TestClock;
    // Captured by reference, so adding to the local variable moves the time that "now" is read
    // against.
    OmDateUtils::set_clock([&clock] { return clock; });
    RangeRecorder q;
    q.set_text("Field: Title=T, From=e, Value=Title;\n"
               "Condition: From=e, Value=Cost, GreaterThan=0;");
    ASSERT_EQ(q.parse(false, nullptr), OmErrC_ok) << omuserinfo_get();
    // Parsing comes first, then its one field is replaced by two built directly with a Start and
    // an End.
    ASSERT_EQ(q.clear_fields(), OmErrC_ok);
    q.add_field(new OmQueryField("Now", "e", "Cost", "Start=now,End=now +1 day"));
    q.add_field(new OmQueryField("Fixed", "e", "Cost", "Start=1-Jan-2024,End=1-Mar-2024"));
    const auto cells_of = [&](int field) {
        std::vector<OmDateSlot> ranges;
        // Cells are asked row by row, Now before Fixed, so field 0 is at 0, 2 and 4 and field 1 at
        // 1, 3 and 5.
        for (std::size_t i = static_cast<std::size_t>(field); i < q.m_ranges.size(); i += 2) {
            ranges.push_back(q.m_ranges[i]);
        }
        return ranges;
    };
    run(q);
    ASSERT_EQ(q.m_ranges.size(), 6u) << "two cells of each of three rows";
    const std::vector<OmDateSlot> first = cells_of(0);
    for (const OmDateSlot& range : first) {
        EXPECT_EQ(range, first.front());
        // The clock stands still during the run, so all rows share one value of now.
        EXPECT_EQ(range.m_start, OmDateUtils::now());
    }
    for (const OmDateSlot& range : cells_of(1)) {
        EXPECT_EQ(range, OmDateSlot(OmDateUtils::read_date("1-Jan-2024", nullptr, nullptr),
                                    OmDateUtils::read_date("1-Mar-2024", nullptr, nullptr)));
    }
    // A later run reads the texts relative to now again, and so does a
    // look-up outside a run.
    clock += 3600LL * 1000000LL;
    // The clock has moved by one hour in microseconds. Without this the ranges of both runs would
    // be counted together, twelve in place of six.
    q.m_ranges.clear();
    run(q);
    ASSERT_EQ(q.m_ranges.size(), 6u);
    EXPECT_EQ(cells_of(0).front().m_start, OmDateUtils::now());
    EXPECT_NE(cells_of(0).front(), first.front());
    clock += 3600LL * 1000000LL;
    // Asks for the qualifiers with no run going on: the value of now from the last run must not be
    // used again after another hour.
    ASSERT_EQ(q.extract_qualifiers(*q.get_field_no(0)), OmErrC_ok);
    EXPECT_EQ(q.get_date_range().m_start, OmDateUtils::now());
}

TEST_F(QueryRun, PromptValuesStayValues)
{
    const std::string text = "Prompt: Title=Who, Value=Alpha;\n"
                             "Condition: From=e, Value=Title, Text=$<Who>;\n"
                             "Field: Title=T, From=e, Value=Title;";
    struct Case {
        const char* value;
        Rows rows;
    };
    // The later values contain query syntax or a placeholder. They must be compared as plain
    // titles, which no item has, and so find nothing.
    const Case cases[] = {
        {"Beta", {"Beta"}},
        {"Beta; Condition: From=e, Value=Title, Regex=.*;", {}},
        {"x\", Regex=.*, Text=\"", {}},
        {"$<Who>", {}},
    };
    for (const Case& c : cases) {
        OmQuery q;
        q.set_text(text);
        ASSERT_EQ(q.parse(false, nullptr), OmErrC_ok);
        // The placeholder is not substituted until values are bound.
        EXPECT_EQ(run(q), Rows{}) << c.value;
        // Values must be supplied before expand_prompts, which rebuilds the conditions with them.
        q.supply_prompts({c.value});
        ASSERT_EQ(q.expand_prompts(), OmErrC_ok) << c.value << omuserinfo_get();
        // Still one condition: the "Condition:" inside a value has not become a second one.
        ASSERT_EQ(q.get_nconditions(), 1) << c.value;
        const auto* cond = dynamic_cast<const OmQueryCondText*>(q.get_condition(0));
        ASSERT_NE(cond, nullptr) << c.value;
        EXPECT_EQ(cond->get_text(), c.value);
        EXPECT_EQ(q.get_prompts(), std::vector<std::string>{c.value});
        // The placeholder stays in the text, so the query can be bound again with other values.
        EXPECT_EQ(q.get_text(), text);
        EXPECT_EQ(run(q), c.rows) << c.value;
    }
    // An empty value leaves the condition without its text, as if written so.
    OmQuery q;
    q.set_name("Q");
    q.set_text(text);
    ASSERT_EQ(q.parse(false, nullptr), OmErrC_ok);
    q.supply_prompts({""});
    EXPECT_TRUE(isomwarn(q.expand_prompts()));
    EXPECT_EQ(omuserinfo_get(), "Q:2: error  Unknown condition type");
}

TEST_F(QueryRun, PromptsInsertedOnceInEveryValue)
{
    OmQuery q;
    q.set_text("Prompt: Title=A;\nPrompt: Title=B;\n"
               "Field: Title=\"$<A>/$<B>/$<C>\", From=e, Value=Title;");
    ASSERT_EQ(q.parse(false, nullptr), OmErrC_ok);
    // The value of A looks like a reference to B. Values go in by a single pass, so it stays
    // "$<B>" and does not turn into "b". No prompt is called C, so that placeholder stays as
    // written.
    q.supply_prompts({"$<B>", "b"});
    ASSERT_EQ(q.expand_prompts(), OmErrC_ok);
    EXPECT_EQ(q.get_field_no(0)->get_title(), "$<B>/b/$<C>");
    // A new text drops the bound values.
    q.set_text(q.get_text());
    ASSERT_EQ(q.parse(true, nullptr), OmErrC_ok);
    EXPECT_EQ(q.get_field_no(0)->get_title(), "$<A>/$<B>/$<C>");

    OmQuery none;
    none.set_text("Field: Title=$<A>, From=e, Value=Title;");
    // This query has no prompts and was never parsed. Expanding succeeds and does not parse it, so
    // it has no fields afterwards.
    EXPECT_EQ(none.expand_prompts(), OmErrC_ok);
    EXPECT_EQ(none.get_nfields(), 0);
}

TEST_F(QueryRun, RecordRoundTrip)
{
    OmQuery q;
    q.set_name("All kinds");
    q.set_text("# every kind\nPrompt: Title=P, Value=v;\n"
               "Condition: From=e, Value=Due, MinDate=1-Jan-2024;\n"
               "Condition: From=e, Value=Cost, Equal=3;\n"
               "Condition: From=e, ID=4;\n"
               "Condition: From=e, Value=Title, Regex=a.*;\n"
               "Condition: From=e, Spec=Task, Exact=1;\n"
               "Condition: From=e, Value=Title, Text=\"a, b\";\n"
               "Field: Title=T, From=e+r, Value=Title, Format=x;\n"
               "Field: Title=%b, From=e, Value=Cost, RangeType=Date, RangeStart=1-Jan-2024, "
               "RangeEnd=1-Mar-2024, RangeDiv=1 month;\n");
    // A supplied value belongs to the session and not to the record: "ignored" must not be
    // written, and the prompt reads back with its default "v".
    q.supply_prompts({"ignored"});
    std::string text;
    ASSERT_EQ(q.object_to_string(text, 0), OmErrC_ok) << omuserinfo_get();
    EXPECT_EQ(text.find("ignored"), std::string::npos);
    OmObject* read = nullptr;
    ASSERT_EQ(OmObject::object_from_string(text, read, 0), OmErrC_ok) << text;
    std::unique_ptr<OmObject> owner(read);
    auto* back = dynamic_cast<OmQuery*>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, q);
    // In the order of the text. Each condition must come back as its own class, since the class
    // decides how a value is tested.
    const char* kinds[] = {"OmQueryCondDate",  "OmQueryCondNum",  "OmQueryCondId",
                           "OmQueryCondRegex", "OmQueryCondSpec", "OmQueryCondText"};
    ASSERT_EQ(back->get_nconditions(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(back->get_condition(i)->get_class_name(), kinds[i]);
    }
    EXPECT_EQ(back->get_prompt_no(0)->get_value(), "v");
    EXPECT_FALSE(back->get_prompt_no(0)->pop_supplied());
    EXPECT_EQ(back->get_field_no(1)->get_field_type(), OmQueryField::E_DateRange);
}

TEST_F(QueryRun, UnparsableQueryIsStillWritten)
{
    OmQuery q;
    q.set_name("Broken");
    // The first line is good. The second fails because keywords are matched with their case, so
    // "field" is unknown.
    q.set_text("Field: Title=A, From=e, Value=V;\nfield: oops");
    std::string text;
    // Writing succeeds so that the user's text is not lost; the fault is only raised as a message.
    EXPECT_EQ(q.object_to_string(text, 0), OmErrC_ok);
    EXPECT_EQ(last_raised().severity, 1);
    EXPECT_NE(omuserinfo_get().find("Unknown symbol \"field\""), std::string::npos);
    EXPECT_NE(last_raised().text.find("The query Broken was saved as written."), std::string::npos)
        << last_raised().text;
    clear_errors();
    OmObject* read = nullptr;
    ASSERT_EQ(OmObject::object_from_string(text, read, 0), OmErrC_ok) << text;
    std::unique_ptr<OmObject> owner(read);
    auto* back = dynamic_cast<OmQuery*>(read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->get_text(), q.get_text());
    // The field read before the fault is kept.
    EXPECT_EQ(back->get_nfields(), 1);
}

TEST_F(QueryRun, ExportForm)
{
    OmQuery q;
    q.set_name("Empty");
    std::ostringstream out;
    ASSERT_EQ(q.export_query(out), OmErrC_ok);
    // An empty text leaves a blank line between the name and the closing mark.
    EXPECT_EQ(out.str(), std::string(72, '#') + "\n<Empty\n\n>\n");
    q.set_text("a\n");
    std::ostringstream again;
    q.export_query(again);
    // This text already ends its line, so no second line break is added before the mark.
    EXPECT_EQ(again.str(), std::string(72, '#') + "\n<Empty\na\n>\n");
}

TEST_F(QueryRun, StoredQueries)
{
    // Adding null is accepted and stores nothing.
    EXPECT_EQ(m_db.add_query(nullptr), OmErrC_ok);
    EXPECT_EQ(m_db.get_nqueries(), 0);
    // Making a query does not store it; it counts only after add_query, which is why the three
    // adds below give three.
    OmQuery* made = m_db.create_query();
    ASSERT_NE(made, nullptr);
    made->set_name("Costly");
    made->set_text("Field: Title=T, From=e, Value=Title;\n"
                   "Condition: From=e, Value=Cost, GreaterThan=20;");
    ASSERT_EQ(m_db.add_query(made), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_db.get_undo_operation(), "Add query");
    auto* broken = new OmQuery;
    broken->set_name("Broken");
    broken->set_text("nonsense");
    // A query that cannot be parsed may still be stored; its fault shows when the queries are
    // parsed.
    ASSERT_EQ(m_db.add_query(broken), OmErrC_ok);
    auto* later = new OmQuery;
    later->set_name("Later");
    later->set_text("Field: Title=T, From=e, Value=Title;");
    ASSERT_EQ(m_db.add_query(later), OmErrC_ok);

    EXPECT_EQ(m_db.get_nqueries(), 3);
    EXPECT_EQ(m_db.get_query_by_name("Costly"), made);
    EXPECT_EQ(m_db.get_query_by_name("costly"), nullptr);
    // The index one past the last gives null.
    EXPECT_EQ(m_db.get_query_no(m_db.get_nqueries()), nullptr);
    EXPECT_EQ(m_db.get_query_id(made->get_id()), made);
    // Alpha exists but is not a query, so a look-up by its id gives null and not an object of the
    // wrong class.
    EXPECT_EQ(m_db.get_query_id(m_alpha->get_id()), nullptr);

    // Tolerant parsing goes past the broken query; strict parsing stops there.
    EXPECT_EQ(m_db.parse_queries(true), OmErrC_ok);
    EXPECT_EQ(later->get_nfields(), 1);
    EXPECT_EQ(made->get_nconditions(), 1);
    // Emptied so that the next check can tell whether strict parsing got as far as this query,
    // which stands after the broken one.
    later->clear_fields();
    EXPECT_TRUE(isomwarn(m_db.parse_queries(false)));
    EXPECT_EQ(later->get_nfields(), 0);
    clear_errors();

    EXPECT_EQ(run(*made), (Rows{"Gamma"}));

    ASSERT_EQ(m_db.delete_query(broken->get_id()), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_db.get_undo_operation(), "Delete query");
    EXPECT_EQ(m_db.get_nqueries(), 2);
    // With the broken query gone, strict parsing succeeds.
    EXPECT_EQ(m_db.parse_queries(false), OmErrC_ok);
}

TEST_F(QueryRun, QueriesInTheProjectFileAreParsedWhenLoaded)
{
    auto* good = new OmQuery;
    good->set_name("Costly");
    good->set_text("Field: Title=T, From=e, Value=Title;\n"
                   "Condition: From=e, Value=Cost, GreaterThan=20;");
    ASSERT_EQ(m_db.add_query(good), OmErrC_ok);
    auto* broken = new OmQuery;
    broken->set_name("Broken");
    broken->set_text("Field: Title=T, From=e, Value=Title;\nnonsense");
    ASSERT_EQ(m_db.add_query(broken), OmErrC_ok);
    const std::string file = path("copy.omp");
    write_file(file, text_of(m_db));
    // Writing a query that cannot be parsed raises a message, which must not be taken for one from
    // the load.
    clear_errors();

    QueryTestDatabase copy;
    ASSERT_EQ(copy.load(file, false, "", false, true, true), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(copy.get_nqueries(), 2);
    OmQuery* read = copy.get_query_by_name("Costly");
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->get_text(), good->get_text());
    EXPECT_EQ(read->get_nconditions(), 1);
    // The query comes from the loaded copy but runs over m_db, as the run helper does. It is not
    // parsed here, so the load must have done it.
    EXPECT_EQ(run(*read), (Rows{"Gamma"}));
    // The broken one came back as written and reports its fault when parsed.
    EXPECT_EQ(copy.get_query_by_name("Broken")->get_text(), broken->get_text());
    EXPECT_TRUE(isomwarn(copy.parse_queries(false)));
    EXPECT_EQ(omuserinfo_get(), "Broken:2: error  Unknown symbol \"nonsense\"");
    copy.unload();
}

TEST_F(QueryRun, NotesAndTheActiveNote)
{
    ASSERT_EQ(m_db.add_note("first\nbody"), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(m_db.get_undo_operation(), "Add note");
    ASSERT_EQ(m_db.add_note("second"), OmErrC_ok);
    ASSERT_EQ(m_db.get_nnotes(), 2);
    OmDBNote* first = m_db.get_note_no(0);
    OmDBNote* second = m_db.get_note_no(1);
    EXPECT_EQ(m_db.get_note_no(-1), nullptr);
    EXPECT_EQ(m_db.get_note_id(first->get_id()), first);
    EXPECT_EQ(m_db.get_note_id(m_alpha->get_id()), nullptr);
    EXPECT_EQ(first->get_active(), OmDBNote::E_Inactive);
    EXPECT_FALSE(m_db.is_active_note(-1));

    // The second argument tells whether the note is kept after use, the last which objects it is
    // meant for. Here 74 matches and 65 does not.
    ASSERT_EQ(m_db.set_active_note(first->get_id(), true, 74), OmErrC_ok);
    ASSERT_EQ(m_db.set_active_note(second->get_id(), true, 74), OmErrC_ok);
    // At most one note is active: activating the second switches off the first.
    EXPECT_EQ(first->get_active(), OmDBNote::E_Inactive);
    EXPECT_TRUE(m_db.is_active_note(74));
    EXPECT_FALSE(m_db.is_active_note(65));
    // With -1 the note is meant for objects of any such number, so 65 matches as well.
    ASSERT_EQ(m_db.set_active_note(second->get_id(), true, -1), OmErrC_ok);
    EXPECT_TRUE(m_db.is_active_note(65));
    // A note id of -1 leaves no note active.
    ASSERT_EQ(m_db.set_active_note(-1, false, -1), OmErrC_ok);
    EXPECT_FALSE(m_db.is_active_note(74));

    // An object that refuses notes leaves the active note for the next one.
    ASSERT_EQ(m_db.set_active_note(second->get_id(), true, -1), OmErrC_ok);
    auto* query = new OmQuery;
    ASSERT_EQ(m_db.add_query(query), OmErrC_ok);
    // The query did not take the note, so it is still waiting and keeps its setting.
    EXPECT_EQ(second->get_active(), OmDBNote::E_ActiveKeep);
    auto* taker = new QueryTestItem;
    taker->m_takesNotes = true;
    ASSERT_EQ(m_db.add_object(taker, &m_db, "e", "", -1, "Add item", -1), OmErrC_ok);
    EXPECT_EQ(taker->get_var_value("Note", false), "second");
    // One object takes the note and it becomes inactive. It was activated with true, so it stays
    // stored and the count remains two.
    EXPECT_EQ(second->get_active(), OmDBNote::E_Inactive);
    EXPECT_EQ(m_db.get_nnotes(), 2);

    // A consumed note goes within the adding step, not as a step of its own.
    const int first_id = first->get_id();
    // With false the note is used up by the first object that takes it.
    ASSERT_EQ(m_db.set_active_note(first_id, false, -1), OmErrC_ok);
    auto* consumer = new QueryTestItem;
    consumer->m_takesNotes = true;
    ASSERT_EQ(m_db.add_object(consumer, &m_db, "e", "", -1, "Add item", -1), OmErrC_ok);
    EXPECT_EQ(consumer->get_var_value("Note", false), "first\nbody");
    EXPECT_EQ(m_db.get_nnotes(), 1);
    ASSERT_NE(m_db.get_note_id(first_id), nullptr);
    // The used note can still be found by its id, but in the deleted state, and get_nnotes no
    // longer counts it.
    EXPECT_EQ(m_db.get_note_id(first_id)->get_obj_state(), OmDBObject::E_StateDeleted);
    // Adding the item and removing the note are one undo step, named after the item.
    EXPECT_EQ(m_db.get_undo_operation(), "Add item");

    ASSERT_EQ(m_db.delete_note(second->get_id()), OmErrC_ok);
    EXPECT_EQ(m_db.get_undo_operation(), "Delete note");
    EXPECT_EQ(m_db.get_nnotes(), 0);
}

TEST_F(QueryRun, NoteLocations)
{
    EXPECT_TRUE(m_db.get_noteurls().empty());
    ASSERT_EQ(m_db.set_noteurl("A,,B,"), OmErrC_ok);
    // The text is split at its commas. An empty part in the middle is kept, but the one after the
    // last comma is dropped; get_noteurl returns the text unchanged.
    EXPECT_EQ(m_db.get_noteurls(), (std::vector<std::string>{"A", "", "B"}));
    EXPECT_EQ(m_db.get_noteurl(), "A,,B,");
    const long stamp = m_db.get_last_update();
    ASSERT_EQ(m_db.set_noteurl("A,,B,"), OmErrC_ok);
    // Setting the same text again is no change, so the stamp stands still and nothing that watches
    // it has to refresh.
    EXPECT_EQ(m_db.get_last_update(), stamp);
    ASSERT_EQ(m_db.set_noteurl("x"), OmErrC_ok);
    EXPECT_GT(m_db.get_last_update(), stamp);
}

// A row model listing the items of the kind "e", sorted by title.
class TitleModel : public OmDBModel
{
public:
    using OmDBModel::OmDBModel;
    // Adds a new entry for each item tagged "e" and hands it to the array. Only Beta's entry gets
    // a value of its own, in column 2, so the tests can tell stored cells from those asked of the
    // model.
    int populate(OmPtrArray<OmDBModelEntry>& entries) override
    {
        ++m_fills;
        for (int i = 0; i < get_db().get_nobjects(); ++i) {
            OmDBObject* o = get_db().get_object_by_index(i);
            if (o != nullptr && o->get_container_tag() == "e") {
                auto* entry = new OmDBModelEntry(o->get_id());
                if (o->get_var_value("Title", false) == "Beta") {
                    entry->set_value(2, "cached");
                }
                entries.push_back(entry);
            }
        }
        return OmErrC_ok;
    }
    std::string get_id_value(int id, int column) const override
    {
        ++m_asks;
        return std::to_string(id) + "/" + std::to_string(column);
    }
    int m_fills = 0;
    // Counted in a const method, hence mutable.
    mutable int m_asks = 0;
};

// A committed edit leaves no row behind for values the object no longer
// has: queries run before the edit (the same query objects, and stored
// ones) find the object by its new values only, with its new values.
TEST_F(QueryRun, ACommittedEditLeavesNoRowForTheOldValues)
{
    // Edits go between edit_object and commit_object. This first one gives Alpha a Priority of 3,
    // so the cases have an old number to lose as well as an old title.
    ASSERT_EQ(m_db.edit_object(m_alpha->get_id(), false, -1), OmErrC_ok);
    m_alpha->set_var_value("Priority", "3", false);
    ASSERT_EQ(m_db.commit_object(m_alpha->get_id(), "Edit"), OmErrC_ok) << last_raised().text;

    const std::string fields = "Field: Title=T, From=e, Value=Title;\n"
                               "Field: Title=P, From=e, Value=Priority;\n";
    // Conditions on the old values must lose their row after the edit, and those on the new values
    // must gain one. Text, number and regex conditions are all covered, as each tests values in
    // its own way.
    const struct {
        const char* condition;
        Rows before, after;
    } cases[] = {
        {"Condition: From=e, Value=Title, Text=Alpha;", {"Alpha|3"}, {}},
        {"Condition: From=e, Value=Title, Text=Omega;", {}, {"Omega|7"}},
        {"Condition: From=e, Value=Priority, Equal=3;", {"Alpha|3"}, {}},
        {"Condition: From=e, Value=Priority, Equal=7;", {}, {"Omega|7"}},
        {"Condition: From=e, Value=Title, Regex=om.*;", {}, {"Omega|7"}},
    };
    std::vector<std::unique_ptr<OmQuery>> queries;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        auto q = std::make_unique<OmQuery>();
        q->set_name(std::string("Q") + std::to_string(queries.size()));
        q->set_text(fields + c.condition);
        ASSERT_EQ(q->parse(false, nullptr), OmErrC_ok) << omuserinfo_get();
        EXPECT_EQ(run(*q), c.before);
        // Copied after its first run, so anything a run leaves in a query is in the stored one
        // too.
        auto* stored = new OmQuery(*q);
        ASSERT_EQ(m_db.add_query(stored), OmErrC_ok);
        // The same objects are run again after the edit; new ones would not show rows held over
        // from the first run.
        queries.push_back(std::move(q));
    }

    ASSERT_EQ(m_db.edit_object(m_alpha->get_id(), false, -1), OmErrC_ok);
    m_alpha->set_var_value("Title", "Omega", false);
    m_alpha->set_var_value("Priority", "7", false);
    ASSERT_EQ(m_db.commit_object(m_alpha->get_id(), "Edit"), OmErrC_ok) << last_raised().text;

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].condition);
        EXPECT_EQ(run(*queries[i]), cases[i].after);
        OmQuery* stored = m_db.get_query_by_name(queries[i]->get_name());
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(run(*stored), cases[i].after);
        // A query made afresh agrees.
        OmQuery fresh;
        fresh.set_text(queries[i]->get_text());
        ASSERT_EQ(fresh.parse(false, nullptr), OmErrC_ok);
        EXPECT_EQ(run(fresh), cases[i].after);
    }
}

TEST_F(QueryRun, RowModelRefillsOnlyAfterChanges)
{
    TitleModel model(m_db);
    ASSERT_EQ(model.update(), OmErrC_ok);
    ASSERT_EQ(model.update(), OmErrC_ok);
    // Nothing changed between the two updates, so the second does not call populate.
    EXPECT_EQ(model.m_fills, 1);
    EXPECT_EQ(model.get_nrows(), 3);
    EXPECT_EQ(model.get_row_id(1), m_beta->get_id());
    EXPECT_EQ(model.get_id_row(m_gamma->get_id()), 2);
    EXPECT_EQ(model.get_id_row(99999), -1);
    EXPECT_EQ(model.get_row_value(1, 2), "cached");
    // Beta's entry has a value of its own, and a column beyond it reads as empty without asking
    // the model; the count stays at zero.
    EXPECT_EQ(model.get_row_value(1, 3), "");
    EXPECT_EQ(model.m_asks, 0);
    // Alpha's entry has no values, so the cell comes from get_id_value with the object's id, not
    // its row.
    EXPECT_EQ(model.get_row_value(0, 4), std::to_string(m_alpha->get_id()) + "/4");
    EXPECT_EQ(model.m_asks, 1);
    // Rows outside the list give an empty text and the id -1.
    EXPECT_EQ(model.get_row_value(5, 0), "");
    EXPECT_EQ(model.get_row_id(-1), -1);

    // Setting a variable marks the database as changed, even without a commit, and the next update
    // fills the rows again.
    m_alpha->set_var_value("Title", "Changed", false);
    ASSERT_EQ(model.update(), OmErrC_ok);
    EXPECT_EQ(model.m_fills, 2);

    // The base model lists nothing by itself: its update succeeds and leaves no rows.
    OmDBModel base(m_db);
    ASSERT_EQ(base.update(), OmErrC_ok);
    EXPECT_EQ(base.get_row_id(0), -1);
    EXPECT_EQ(base.get_row_value(0, 0), "");
}

TEST(QueryRowModelEntry, SortKeys)
{
    OmDBModelEntry two(1);
    OmDBModelEntry ten(2);
    two.set_numeric_sort(2);
    ten.set_numeric_sort(10);
    // As numbers 10 is above 2; as texts, compared below, "2" is above "10" because the first
    // characters decide.
    EXPECT_TRUE(ten > two);
    EXPECT_FALSE(two > ten);
    two.set_text_sort("2");
    ten.set_text_sort("10");
    EXPECT_TRUE(two > ten);
    // Only this entry's own kind of key counts.
    ten.set_numeric_sort(10);
    EXPECT_TRUE(two > ten);
    // The entry on the left decides which kind of key is compared. With a text key in one and a
    // number in the other, each is greater than the other, so the entries of one list need the
    // same kind for a definite order.
    EXPECT_TRUE(ten > two);
    OmDBModelEntry copy(ten);
    EXPECT_EQ(copy, ten);
    copy.set_value(0, "x");
    // Stored values count in the comparison, not only the id and the sort key.
    EXPECT_NE(copy, ten);
}

} // namespace
