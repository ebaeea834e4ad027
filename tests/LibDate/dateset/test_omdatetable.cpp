// Date tables: period columns by id rows, look-ups and the date index.
#include "datesettestutil.h"

#include "LibDate/dateset/omdatetable.h"

using namespace omsettest;

namespace
{

class DateTableTest : public SetFixture
{
protected:
    void SetUp() override
    {
        SetFixture::SetUp();
        // Three whole days from the base day: 00:00:00 to 23:59:59.
        m_table.initialise(OmDateSlot::slot_series(h(0), h(60), 0), {7, 9});
    }
    OmDateTable m_table;
};

TEST_F(DateTableTest, AddSetAndLookUp)
{
    ASSERT_EQ(m_table.get_ncolumns(), 3);
    const OmDate noon2 = h(36);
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
    m_table.set(1, 0, 3.0);
    EXPECT_EQ(m_table, before);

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
    gaps.initialise({hs(0, 1), hs(5, 6), hs(6.5, 7)}, {1});
    EXPECT_EQ(gaps.date_index(h(3)), -1);
    EXPECT_EQ(gaps.date_index(h(6.25)), -1);
    EXPECT_EQ(gaps.date_index(h(5.5)), 1);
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
    EXPECT_EQ(t.date_index(h(1)), -1);
    t.initialise({hs(0, 1)}, {});
    EXPECT_EQ(t.add(h(0.5), {}), OmErrC_ok);
    EXPECT_EQ(t.get_nrows(), 0);
}

} // namespace
