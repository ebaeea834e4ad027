// The related-entries table and the time breakdown.
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptablecell.h"
#include "displaytest.h"

#include <memory>

namespace
{
// Fixture for the related-entries table and the time breakdown. Each test builds its entries in a
// fresh project, asks a RirizDisplay for a paragraph, and compares the text of the table inside
// it.
class RelatedTest : public DisplayFixture
{
protected:
    std::unique_ptr<Zizev> m_project;
    Resource* m_ann = nullptr;
    Resource* m_bob = nullptr;
    void SetUp() override
    {
        DisplayFixture::SetUp();
        m_project = open_project();
        // Bob is added before Ann, so the tables that expect Ann first can't be passing on
        // creation order.
        m_bob = add_resource(*m_project, "Bob");
        m_ann = add_resource(*m_project, "Ann");
    }
    RirizEntry* task(RirizEntry* parent, const std::string& title, const Resource* who,
                     double hours_left, const OmDate& end)
    {
        RirizEntry* e = add_entry(*m_project, parent, 'T', title);
        // Without a person the entry gets 4242, an id that none of the fixture's resources is
        // given by name, so the entry counts for neither Ann nor Bob.
        e->person_pair().calc = who != nullptr ? who->get_id() : 4242;
        e->edit_due().set_duration_orig(hours(hours_left));
        // The original duration is set first, because the recalculation works from it.
        e->edit_due().recalculate_duration(true);
        e->edit_etime().set_calc_date(OmDateSlot(pdate(2027, 1, 4), end));
        return e;
    }
    // The pointer refers into the paragraph passed in, so the caller must keep that paragraph in a
    // variable for as long as it uses the table. An empty paragraph, or a first element of another
    // kind, gives null, which the tests assert against before reading cells.
    static const OmMarkupTable* table_of(const OmMarkupParagraph& p)
    {
        return p.get_nelements() == 0
                   ? nullptr
                   : dynamic_cast<const OmMarkupTable*>(p.get_element_by_index(0));
    }
    // The result is indexed by row, then column, while get_cell takes the column first.
    static std::vector<std::vector<std::string>> rows(const OmMarkupTable& t)
    {
        std::vector<std::vector<std::string>> out;
        for (int r = 0; r < t.get_nrows(); ++r) {
            std::vector<std::string> row;
            for (int c = 0; c < t.get_ncolumns(); ++c) {
                row.push_back(t.get_cell(c, r).m_paragraph.get_raw_text());
            }
            out.push_back(row);
        }
        return out;
    }
};
} // namespace

TEST_F(RelatedTest, OtherEntriesGiveNothing)
{
    RirizEntry* note = add_entry(*m_project, nullptr, 'J', "Note");
    RirizEntry* place = add_entry(*m_project, nullptr, 'D', "Address");
    RirizDisplay display(*m_project);
    // Two entries of types J and D, and an id that this test never created, must all give an empty
    // paragraph rather than a failure.
    for (const int id : {note->get_id(), place->get_id(), 99999}) {
        EXPECT_EQ(display.get_related(id).get_nelements(), 0);
        EXPECT_EQ(display.get_time_breakdown(id).get_nelements(), 0);
    }
}

TEST_F(RelatedTest, SingleTask)
{
    RirizEntry* t = task(nullptr, "Solo", m_ann, 2, pdate(2027, 1, 5));
    t->priority_pair().calc = 42;
    RirizDisplay display(*m_project);
    const OmMarkupParagraph related = display.get_related(t->get_id());
    const OmMarkupTable* table = table_of(related);
    ASSERT_NE(table, nullptr);
    // The due text is read back from the entry, since task() sets only the calculated start and
    // end.
    const std::string due = t->get_due().get_due_calc().to_string("%C");
    EXPECT_EQ(rows(*table), (std::vector<std::vector<std::string>>{{"Ann (This Entry)", "", "", ""},
                                                                   {"Solo", due, "02:00", "42"}}));
    // Column 0 of row 1 is the title cell; its anchor carries the entry's id.
    EXPECT_EQ(table->get_cell(0, 1).m_paragraph.get_element_by_index(0)->get_anchor(),
              std::to_string(t->get_id()));
    EXPECT_EQ(display.get_time_breakdown(t->get_id()).get_nelements(), 0);
}

TEST_F(RelatedTest, BreakdownOfAParent)
{
    RirizEntry* parent = add_entry(*m_project, nullptr, 'T', "Parent");
    // The parent is due on day 6, between Bob's predicted end on day 5 and Ann's on day 8, so just
    // one of the two rows runs late.
    parent->edit_due().set_due_calc(pdate(2027, 1, 6));
    parent->set_alert_state(3, false);
    RirizEntry* a1 = task(parent, "A1", m_ann, 2, OmDate::C_Blank);
    RirizEntry* a2 = task(parent, "A2", m_ann, 3, pdate(2027, 1, 8));
    RirizEntry* b1 = task(parent, "B1", m_bob, 1, pdate(2027, 1, 5));
    RirizEntry* nobody = task(parent, "Nobody", nullptr, 5, pdate(2027, 1, 9));
    RirizEntry* done = task(parent, "Done", m_bob, 7, pdate(2027, 1, 9));
    done->edit_due().set_completion_orig(100);
    // The leaves are listed by hand. Ann's 2 and 3 hours add up to 05:00 and Bob keeps 01:00: the
    // 7 hours of the completed entry are not added, and the 5 hours without a known person get no
    // row.
    parent->edit_depend().edit_leaf_nodes() = {a1->get_id(), a2->get_id(), b1->get_id(),
                                               nobody->get_id(), done->get_id()};
    RirizDisplay display(*m_project);
    OmMarkupParagraph breakdown = display.get_time_breakdown(parent->get_id());
    const OmMarkupTable* table = table_of(breakdown);
    ASSERT_NE(table, nullptr);
    // Ann's first entry has no end: her predicted end is still the later one.
    const std::string late = pdate(2027, 1, 8).to_string("%C");
    EXPECT_EQ(rows(*table), (std::vector<std::vector<std::string>>{
                                {"Ann", "05:00", "", late},
                                {"Bob", "01:00", "", pdate(2027, 1, 5).to_string("%C")}}));
    // Column 3 holds the predicted end. Day 8 is past the parent's day 6 and is coloured; day 5 is
    // not.
    EXPECT_EQ(table->get_cell(3, 0).get_background(), RirizDisplay::C_ColourUrgent.to_string());
    EXPECT_EQ(table->get_cell(3, 1).get_background(), "");

    // The same with the entries met in the other order.
    parent->edit_depend().edit_leaf_nodes() = {a2->get_id(), a1->get_id(), b1->get_id()};
    breakdown = display.get_time_breakdown(parent->get_id());
    // The assignment replaced the paragraph's contents, so the old table pointer must not be used
    // again.
    table = table_of(breakdown);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(rows(*table)[0][3], late);
}

TEST_F(RelatedTest, DependsAndMoreUrgent)
{
    RirizEntry* t = task(nullptr, "Main", m_ann, 2, pdate(2027, 1, 6));
    t->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 6, 9), pdate(2027, 1, 6, 11)),
                                      m_ann->get_id());
    RirizEntry* before = task(nullptr, "Before", m_bob, 1, pdate(2027, 1, 5));
    t->edit_depend().edit_full_depends() = {before->get_id()};
    // Urgent ends and is planned on day 5, ahead of Main on day 6. Later falls on day 9 in both
    // respects and must not appear.
    RirizEntry* urgent = task(nullptr, "Urgent", m_ann, 1, pdate(2027, 1, 5));
    urgent->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 10)),
                                           m_ann->get_id());
    RirizEntry* later = task(nullptr, "Later", m_ann, 1, pdate(2027, 1, 9));
    later->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 9, 9), pdate(2027, 1, 9, 10)),
                                          m_ann->get_id());
    RirizDisplay display(*m_project);
    const OmMarkupParagraph related = display.get_related(t->get_id());
    const OmMarkupTable* table = table_of(related);
    ASSERT_NE(table, nullptr);
    std::vector<std::string> first_column;
    for (const auto& row : rows(*table)) {
        first_column.push_back(row[0]);
    }
    // The empty strings are the blank first cells of the rows that separate the groups.
    EXPECT_EQ(first_column,
              (std::vector<std::string>{"Ann (This Entry)", "Main", "", "Ann (More Urgent)",
                                        "Urgent", "", "Bob (Dependant)", "Before"}));
}
