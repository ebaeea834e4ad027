/*
 * Exercises a group of named date sets and a table with a column for each slot and a row for each
 * id. Group entries can be queued and show up in their sets once finish_bulk_add has run; later
 * subtractions and the combined set work on all the sets. The table turns a date into a column
 * first and then changes the values of its rows, so a date without a column leaves it as it was.
 */
#include "datesettestutil.h"

#include "LibDate/dateset/omdatesetgroup.h"
#include "LibDate/dateset/omdatetable.h"

using namespace omsettest;

namespace
{

class GroupTest : public SetFixture
{
};

TEST_F(GroupTest, SetsByNameInOrderOfFirstUse)
{
    OmDateSetGroup g;
    EXPECT_EQ(g.get_end(), OmDate::C_Blank);
    EXPECT_EQ(g.add(hs(9, 12), 1, "Office", true), OmErrC_ok);
    g.add(hs(13, 17), 1, "Office", true);
    g.add(hs(10, 11), 2, "Travel", true);
    // Both names already count, although their entries are still queued.
    EXPECT_EQ(g.get_ndatesets(), 2);
    EXPECT_EQ(g.get_dateset("Office")->size(), 0); // queued only
    g.finish_bulk_add();
    EXPECT_EQ(text(*g.get_dateset("Office")), "9:00-12:00#1 13:00-17:00#1");
    EXPECT_EQ(g.get_dateset_by_index(1), g.get_dateset("Travel"));
    EXPECT_EQ(g.get_dateset_name_by_index(1), "Travel");
    EXPECT_EQ(g.get_dateset_name_by_index(2), "");
    // Names are matched with their case, and an unknown one gives null and no new set.
    EXPECT_EQ(g.get_dateset("office"), nullptr);
    EXPECT_EQ(g.get_dateset_by_index(-1), nullptr);
    EXPECT_EQ(g.get_dateset_by_index(2), nullptr);
    EXPECT_EQ(g.get_end(), h(17));
    EXPECT_EQ(g.get_start(), h(10));

    // Cuts the range out of each set whatever the id: Office loses 10:30-12:00 and 13:00-14:00,
    // Travel 10:30-11:00.
    g.subtract(hs(10.5, 14));
    EXPECT_EQ(text(*g.get_dateset("Office")), "9:00-10:30#1 14:00-17:00#1");
    EXPECT_EQ(text(*g.get_dateset("Travel")), "10:00-10:30#2");

    OmDateSet combined;
    g.get_combined(combined);
    // Overlapping entries of different ids stay apart and are ordered by start.
    EXPECT_EQ(text(combined), "9:00-10:30#1 10:00-10:30#2 14:00-17:00#1");

    OmDateSetGroup copy(g);
    EXPECT_EQ(copy, g);
    EXPECT_EQ(copy.get_dateset_name_by_index(0), "Office");
    // The copy has sets of its own, so changing one group leaves the other alone.
    EXPECT_NE(copy.get_dateset("Office"), g.get_dateset("Office"));
}

TEST_F(GroupTest, EqualityIgnoresNames)
{
    OmDateSetGroup a;
    OmDateSetGroup b;
    a.add(hs(9, 10), 1, "A", false);
    b.add(hs(9, 10), 1, "B", false);
    EXPECT_EQ(a, b);
    // With false as the last argument the entry counts at once: the groups differ without a call
    // to finish_bulk_add.
    b.add(hs(11, 12), 1, "B", false);
    EXPECT_NE(a, b);
    a.set_defaults();
    EXPECT_EQ(a.get_ndatesets(), 0);
}

class DateTableTest : public SetFixture
{
protected:
    void SetUp() override
    {
        SetFixture::SetUp();
        // Three whole days from the base day: 00:00:00 to 23:59:59.
        m_table.initialise(OmDateSlot::slot_series(h(0), h(60), 0), {7, 9});
    }
    // Rows 0 and 1 belong to ids 7 and 9; columns 0 to 2 are the three days. It is filled anew for
    // each test.
    OmDateTable m_table;
};

TEST_F(DateTableTest, AddSetAndLookUp)
{
    ASSERT_EQ(m_table.get_ncolumns(), 3);
    const OmDate noon2 = h(36);
    // Noon of the second day falls in column 1. add sums, so the second call makes 3.0 of 1.5,
    // while set_for_id replaces the value.
    m_table.add(noon2, {1.5, 2.0});
    EXPECT_EQ(m_table.get_value(1, 0), 1.5);
    EXPECT_EQ(m_table.get_value(1, 1), 2.0);
    m_table.add(noon2, {1.5, 2.0});
    EXPECT_EQ(m_table.get_value(1, 0), 3.0);
    m_table.set_for_id(noon2, 9, 5.0);
    EXPECT_EQ(m_table.get_value(1, 1), 5.0);
    m_table.set_for_id(noon2, 8, 6.0); // no such row
    EXPECT_EQ(m_table.get_value(1, 1), 5.0);

    // Outside the columns, or not a date: nothing changes.
    const OmDateTable before = m_table;
    m_table.add(h(-1), {1, 1});
    m_table.add(h(73), {1, 1});
    m_table.add(OmDate::C_Blank, {1, 1});
    m_table.add(noon2, {1}); // a short list fills only its rows
    EXPECT_EQ(m_table.get_value(1, 0), 4.0);
    // Row 0 went from 3.0 to 4.0 through the short list; putting 3.0 back must restore the whole
    // table, which shows that no other value moved.
    m_table.set(1, 0, 3.0);
    EXPECT_EQ(m_table, before);

    // Reading outside the table gives a neutral value: 0.0, the id -1 or a default slot.
    EXPECT_EQ(m_table.get_value(3, 0), 0.0);
    EXPECT_EQ(m_table.get_value(0, 2), 0.0);
    EXPECT_EQ(m_table.get_id_for_row(1), 9);
    EXPECT_EQ(m_table.get_id_for_row(2), -1);
    EXPECT_EQ(m_table.get_row_for_id(9), 1);
    EXPECT_EQ(m_table.get_row_for_id(9), 1);
    EXPECT_EQ(m_table.get_date_for_column(5), OmDateSlot());
}

TEST_F(DateTableTest, DateIndexIncludingGaps)
{
    struct Case {
        OmDate date;
        int column;
        const char* note;
    } cases[] = {
        {h(0), 0, "first start"},
        {h(23.99), 0, "late on day one"},
        {h(24), 1, "midnight"},
        {h(71.99), 2, "last column"},
        {at(24 * 60 - 1) + OmDuration(0, 59, 400000), 0, "23:59:59.4 belongs to the earlier day"},
        {h(72), -1, "after the end"},
        {at(-1), -1, "before the start"},
        {OmDate(), -1, "invalid"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_table.date_index(c.date), c.column) << c.note;
    }

    // Columns with a real gap: a date in it is in no column, and the search ends.
    OmDateTable gaps;
    // The gaps last four hours and half an hour, far more than the second that is bridged between
    // two days.
    gaps.initialise({hs(0, 1), hs(5, 6), hs(6.5, 7)}, {1});
    EXPECT_EQ(gaps.date_index(h(3)), -1);
    EXPECT_EQ(gaps.date_index(h(6.25)), -1);
    EXPECT_EQ(gaps.date_index(h(5.5)), 1);
    // The end of a column still belongs to it.
    EXPECT_EQ(gaps.date_index(h(7)), 2);
    // Zero-length columns give no division by a zero span.
    OmDateTable points;
    points.initialise({hs(1, 1), hs(2, 2)}, {1});
    EXPECT_EQ(points.date_index(h(2)), 1);
    EXPECT_EQ(points.date_index(h(1.5)), -1);
}

TEST_F(DateTableTest, EmptyIdsAndColumns)
{
    OmDateTable t;
    // A table that was not initialised has no columns and answers -1.
    EXPECT_EQ(t.date_index(h(1)), -1);
    t.initialise({hs(0, 1)}, {});
    EXPECT_EQ(t.add(h(0.5), {}), OmErrC_ok);
    EXPECT_EQ(t.get_nrows(), 0);
}

} // namespace
