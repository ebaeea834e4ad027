/*
 * Pins down what a plain OmRepeatConfig answers: each weekday is a working day, there are no time
 * types, and two fresh objects are equal.
 */
#include "datetestutil.h"

#include "LibCore/omidstring.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omrepeatconfig.h"
#include "LibObject/object/omid.h"

#include <sstream>

using namespace omdatetest;

namespace
{

TEST(RepeatConfigTest, BaseAnswers)
{
    const OmRepeatConfig config;
    OmDateDetails day;
    for (int d = 0; d < 7; ++d) {
        // Only the weekday changes; the rest of the date keeps its initial values.
        day.m_dayWeek = d;
        EXPECT_TRUE(config.is_workday(day, "")) << "every day is a working day";
    }
    EXPECT_FALSE(config.timetypes_used());
    EXPECT_EQ(config.get_timetypes().size(), 0);
    EXPECT_EQ(config.get_capability(), 8);
    EXPECT_TRUE(config == OmRepeatConfig());
    std::ostringstream out;
    out << config;
    EXPECT_EQ(out.str(), "OmWorkDayList\n");
}

} // namespace
