/*
 * Checks that a time series keeps its points as added until complete() sorts them by date, that
 * reading past either end gives an empty point, and that set_defaults() empties it.
 */
#include "datesettestutil.h"

#include "LibDate/dateset/omtimeseries.h"

using namespace omsettest;

namespace
{

class TimeSeriesTest : public SetFixture
{
};

TEST_F(TimeSeriesTest, SortOnRequestAndBounds)
{
    const OmDate may1(2024, 4, 0, 0, 0, 0, 0, 0);
    const OmDate may2(2024, 4, 1, 0, 0, 0, 0, 0);
    const OmDate may3(2024, 4, 2, 0, 0, 0, 0, 0);
    OmTimeSeries s;
    s.add_point(may3, 3.0, OmId(3), false);
    s.add_point(may1, 1.0, OmId(1), false);
    s.add_point(may2, 2.0, OmId(2), false);
    ASSERT_EQ(s.size(), 3);
    EXPECT_EQ(s[0].m_date, may3);
    OmTimeSeries unsorted = s;
    EXPECT_EQ(s.complete(), OmErrC_ok);
    EXPECT_EQ(s[0].m_date, may1);
    EXPECT_EQ(s[1].m_date, may2);
    EXPECT_EQ(s[2].m_date, may3);
    EXPECT_NE(s, unsorted); // same points, other order

    EXPECT_EQ(s[-1], OmTimeSeriesPoint::C_Empty);
    EXPECT_EQ(s[3].m_date, OmDate::C_Blank);
    EXPECT_EQ(s[3].m_value, 0.0);
    EXPECT_EQ(s[3].m_id, OmId::C_Empty);

    s.add_point(OmDate::C_Blank, 9.0, OmId(9), true);
    // This point is added last with the date of an existing one, yet the read below finds the
    // blank point at index 4 of 5 without another complete().
    s.add_point(may1, 0.5, OmId(4), true);
    EXPECT_EQ(s[4].m_value, 9.0); // blank dates sort last

    double total = 0;
    for (const auto& p : s) {
        total += p.m_value;
    }
    // 1 + 2 + 3 + 9 + 0.5, a sum doubles hold exactly.
    EXPECT_EQ(total, 15.5);
    EXPECT_EQ(s.rbegin()->m_value, 9.0);
    s.set_defaults();
    EXPECT_EQ(s.size(), 0);
}

} // namespace
