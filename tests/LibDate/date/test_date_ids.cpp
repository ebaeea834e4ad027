// Dates as ids for choice lists, and the locale's list of zones.
#include "datetestutil.h"

#include "LibCore/omidstring.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omrepeatconfig.h"
#include "LibObject/object/omid.h"

#include <sstream>

using namespace omdatetest;

namespace
{

// Relies on DateFixture to put back the locale and the clock that the tests change. The text
// reader is not among the things it restores.
class DateIdTest : public DateFixture
{
};

TEST_F(DateIdTest, DatesAsIds)
{
    const OmDate d(2024, 59, 3600, 0, 0);
    const OmId id = d.to_id();
    // The id holds the year, the day of the year and the second of the day, but no zone, so the
    // date read back is expected in the local one.
    EXPECT_EQ(id, OmId(2024, 59, 3600));
    const OmDate back = OmDate::from_id(id);
    EXPECT_EQ(back.get_year(), 2024);
    EXPECT_EQ(back.get_day_of_year(), 59);
    EXPECT_EQ(back.get_second_of_day(), 3600);
    EXPECT_TRUE(
        OmDateUtils::zones_equivalent(back.get_timezone(), omlocale()->get_local_timezone()));
}

// Accepts a single text, with the "NODST " prefix that set_timezone_str has to add to "GMT+05".
// Only the zone of the returned date matters.
OmDate zone_reader(const std::string& text, const OmRepeatConfig*, const OmDate*)
{
    if (text == "NODST GMT+05") {
        OmDate d(2024, 0, 0, 0, 0);
        d.set_timezone(36000);
        return d;
    }
    return OmDate::C_Invalid;
}

TEST_F(DateIdTest, ZoneList)
{
    freeze(utc(2024, 7, 1, 12));
    omlocale()->set_timezone(OmDate::C_LocalTime);
    const OmIdString list = omlocale()->get_timezones();
    // One row for local time, then 49 half-hour steps from +12 to -12, each with a daylight twin:
    // 1 + 2 * 49 = 99. Step k starts at row 1 + 2k, so GMT, step 24, is row 49.
    ASSERT_EQ(list.size(), 99);
    EXPECT_EQ(list.get_row_id(0), OmId(OmDate::C_LocalTime, -1, -1));
    EXPECT_EQ(list.get_row_name(0), "Local Time");
    EXPECT_EQ(list.get_row_id(1), OmId(86400, -1, -1));
    EXPECT_EQ(list.get_row_name(1), "GMT+12");
    EXPECT_EQ(list.get_row_id(2), OmId(86401, -1, -1));
    EXPECT_EQ(list.get_row_name(2), "GMT+12 DST");
    EXPECT_EQ(list.get_row_id(98), OmId(-86401, -1, -1));
    EXPECT_EQ(list.get_row_name(4), "GMT+11:30 DST");
    EXPECT_EQ(list.get_row_name(49), "GMT");

    // Choosing the daylight twin of +12 leaves the default zone unchanged.
    omlocale()->set_timezone(list.get_row_id(2).m_id);
    EXPECT_EQ(omlocale()->get_timezone(), OmDate::C_LocalTime);

    const OmDate::TextReader old = OmDate::set_text_reader(&zone_reader);
    omlocale()->set_timezone_str("GMT+05");
    EXPECT_EQ(omlocale()->get_timezone(), 36000);
    EXPECT_EQ(omlocale()->get_timezone_str(), "GMT+05");
    omlocale()->set_timezone_str("nonsense");
    EXPECT_EQ(omlocale()->get_timezone(), 36000) << "unreadable text changes nothing";
    // zone_reader refuses this text, so the name must be recognised without it, whatever its case.
    omlocale()->set_timezone_str("local time");
    EXPECT_EQ(omlocale()->get_timezone(), OmDate::C_LocalTime);
    EXPECT_EQ(omlocale()->get_timezone_str(), "Local Time");
    // Must be reached: an ASSERT after the reader is replaced could return early and leave
    // zone_reader in place for later tests.
    OmDate::set_text_reader(old);
}

} // namespace
