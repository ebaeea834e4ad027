// Shared pieces of the repeat-rule and calendar tests: a fake repeat
// configuration, a fixed clock, quiet error reporting and readable dates.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibCore/omidstring.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/calendar/omrepeatcompiled.h"
#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omid.h"

#include "LibDate/date/omrepeatconfig.h"
#include "common/omprint.h"
#include "common/omprintdates.h"

#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <sstream>
#include <string>

// A date in UTC from wall-clock fields; months and days count from 1 here.
inline OmDate utc(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                  int zone = 0)
{
    return OmDate(year, month - 1, day - 1, hour, minute, second, 0, zone);
}

// The same wall-clock time in the zone the suite runs in, as day texts and
// calendar days mean it.
inline OmDate wall(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return OmDate(year, month - 1, day - 1, hour, minute, second, 0, OmDate::C_LocalTime);
}

inline std::string digits(const OmDate& date)
{
    std::ostringstream s;
    s << date;
    return s.str();
}

inline std::string slot_text(const OmDateSlot& slot)
{
    return slot.m_start.to_string("%Y-%m-%d %H:%M") + ".." + slot.m_end.to_string("%Y-%m-%d %H:%M");
}

// An owner's calendar: Monday to Friday are workdays except the listed
// holidays (year, day of year); time type 4 is "Night", which works on
// weekends only.
class FakeConfig : public OmRepeatConfig
{
public:
    explicit FakeConfig(int capability) : m_capability(capability)
    {
        m_types.add(OmId(4, -1, -1), "Night");
    }

    bool is_workday(const OmDateDetails& d, const std::string& tag) const override
    {
        const bool weekend = d.m_dayWeek == 0 || d.m_dayWeek == 6;
        if (tag == "Night") {
            return weekend;
        }
        if (m_holidays.count(d.m_year * 1000 + d.m_dayYear) != 0) {
            return false;
        }
        return !weekend && !m_noWorkdays;
    }
    bool timetypes_used() const override { return true; }
    OmIdString get_timetypes() const override { return m_types; }
    int get_capability() const override { return m_capability; }

    void add_holiday(const OmDate& date)
    {
        const OmDateDetails d(date, OmDate::C_OriginalTime);
        m_holidays.insert(d.m_year * 1000 + d.m_dayYear);
    }

    int m_capability;
    bool m_noWorkdays = false;
    std::set<int> m_holidays;
    OmIdString m_types;
};

// Point, day-level, start-end and start-due owners, all with times of day.
inline int caps(OmDateRepeat::E_RangeType range,
                OmDateRepeat::E_LevelType level = OmDateRepeat::Level_Time)
{
    return static_cast<int>(OmDateRepeat::encode_capability(range, level));
}

class RepeatFixture : public ::testing::Test
{
protected:
    // Written for UTC, whatever zone the suite runs in (OM_TEST_TZ).
    omdatetest::UtcHold m_zone;
    void SetUp() override
    {
        OmError* e = get_omerror();
        e->clear_all();
        e->set_stream(nullptr, 5);
        e->set_action(OmErrAct_Return, 3);
        // Monday 5 January 2026, 08:00 UTC.
        const std::int64_t now = utc(2026, 1, 5, 8).get_time_t() * 1000000;
        OmDateUtils::set_clock([now] { return now; });
    }
    void TearDown() override
    {
        OmDateUtils::set_clock(OmDateUtils::Clock());
        OmDateRepeat::set_global_range(OmDateSlot(OmDate::C_Blank, OmDate::C_Blank, false), -1);
        OmError* e = get_omerror();
        e->clear_all();
        e->set_stream(&std::cerr, 5);
        e->set_stream(nullptr, 0);
        e->set_action(OmErrAct_Throw, 3);
    }

    // The text of the newest error record.
    static std::string last_message()
    {
        OmErrDetails* r = get_omerror()->error_details();
        return r == nullptr ? std::string() : r->get_details(OmErrAsp_System);
    }

    static OmDateRepeat rule_with(int capability, const std::string& text)
    {
        OmDateRepeat rule;
        FakeConfig config(capability);
        rule.initialise(&config);
        EXPECT_EQ(rule.from_string(text), static_cast<int>(OmErrC_ok)) << text;
        return rule;
    }
};
