// Row ids and prompts: their look-ups, marks and stored records.
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/db/query/omqueryid.h"
#include "LibDatabase/db/query/omqueryprompt.h"
#include "LibDatabase/db/querytest.h"

#include <memory>

namespace
{

// Checks the two small records a query depends on: the list of object ids behind a row, and a
// prompt with its value and supplied mark. Both are written to text and read back through
// round_trip, which shows what the record keeps and what it drops. The last test checks that null
// or wrong objects are refused with an error.
class QueryRows : public OmErrorFixture
{
protected:
    void SetUp() override
    {
        OmErrorFixture::SetUp();
        query_register_test_classes();
    }

    // Leaves the written record in text for the caller to inspect. The pointer is null when the
    // record reads back as another class, so callers assert it first.
    template <class T> static std::unique_ptr<T> round_trip(const T& object, std::string& text)
    {
        text.clear();
        EXPECT_EQ(object.object_to_string(text, 0), OmErrC_ok);
        OmObject* read = nullptr;
        EXPECT_EQ(OmObject::object_from_string(text, read, 0), OmErrC_ok) << text;
        return std::unique_ptr<T>(dynamic_cast<T*>(read));
    }
};

TEST_F(QueryRows, RowIds)
{
    OmQueryId row;
    row.add_id(OmId(5, -1, -1));
    row.add_id(OmId(9, -1, -1));
    EXPECT_EQ(row.get_nids(), 2);
    EXPECT_EQ(row.get_id_no(1), OmId(9, -1, -1));
    // An index outside the list gives the blank id, not an error.
    EXPECT_EQ(row.get_id_no(2), OmId(-1, -1, -1));
    EXPECT_EQ(row.get_id_no(-1), OmId(-1, -1, -1));

    OmQueryId swapped;
    swapped.add_id(OmId(9, -1, -1));
    swapped.add_id(OmId(5, -1, -1));
    // Order counts, because the position of an id tells which kind it belongs to.
    EXPECT_NE(row, swapped);

    std::string text;
    auto back = round_trip(row, text);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(*back, row);
    auto empty = round_trip(OmQueryId(), text);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->get_nids(), 0);
    // An empty row writes no id entry at all.
    EXPECT_EQ(text.find("!i!"), std::string::npos) << text;
}

TEST_F(QueryRows, PromptMarks)
{
    OmQueryPrompt prompt("Who", "Ann");
    prompt.set_value("Bob");
    // Only supply_value sets the mark; set_value changes the value alone. Reading the mark clears
    // it, so the second pop below is false.
    EXPECT_FALSE(prompt.pop_supplied());
    prompt.supply_value("Cy");
    EXPECT_TRUE(prompt.pop_supplied());
    EXPECT_FALSE(prompt.pop_supplied());
    EXPECT_EQ(prompt.get_value(), "Cy");

    OmQuery q;
    q.set_text("Prompt: Title=A;\nPrompt: Title=B, Value=b;");
    ASSERT_EQ(q.parse(false, nullptr), OmErrC_ok);
    // Values go to prompts by position. One value for two prompts leaves B with its default and
    // without a mark.
    q.supply_prompts({"a"});
    EXPECT_TRUE(q.get_prompt_no(0)->pop_supplied());
    EXPECT_FALSE(q.get_prompt_no(1)->pop_supplied());
    EXPECT_EQ(q.get_prompts(), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(q.get_prompt_by_name("B"), q.get_prompt_no(1));
    // Prompts are found by exact title: "b" is the value of B, not its name.
    EXPECT_EQ(q.get_prompt_by_name("b"), nullptr);
    EXPECT_EQ(q.get_prompt_no(2), nullptr);
}

TEST_F(QueryRows, PromptRecord)
{
    OmQueryPrompt prompt("Who", "");
    prompt.supply_value("");
    std::string text;
    auto back = round_trip(prompt, text);
    ASSERT_NE(back, nullptr);
    // An empty value is still written, but the supplied mark is not part of the record.
    EXPECT_EQ(text, "{OmQueryPrompt\n!Title!Who\n!Value!\n}\n");
    EXPECT_EQ(back->get_value(), "");
    EXPECT_FALSE(back->pop_supplied());
}

TEST_F(QueryRows, NullObjectsAreRefused)
{
    OmQuery q;
    EXPECT_TRUE(isomerr(q.add_condition(nullptr)));
    EXPECT_NE(last_raised().text.find("Assertion Failed: nentry != nullptr"), std::string::npos);
    EXPECT_EQ(q.get_nconditions(), 0);
    clear_errors();
    OmObject* copy = nullptr;
    const OmQueryId not_a_query;
    EXPECT_TRUE(isomerr(OmQuery::create_omobject(copy, &not_a_query)));
    EXPECT_NE(last_raised().text.find("Dynamic cast to OmQuery failed."), std::string::npos);
    EXPECT_EQ(copy, nullptr);
}

} // namespace
