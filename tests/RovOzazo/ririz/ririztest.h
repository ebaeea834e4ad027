// Helpers of the ririz tests: a fixture with a fixed clock, errors that
// return instead of throwing and the classes registered, and a loaded, empty
// ririz to add entries to.
#pragma once

#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/zazorad.h"
#include "tests/common/omerrorfixture.h"
#include "tests/common/omtestutil.h"

#include <cstdint>
#include <memory>
#include <string>

// A wall-clock time of the user's zone from calendar numbers as people
// write them (months and days from 1), as the editors make dates: the days
// the modules count are the user's, whatever zone the suite runs in (UTC
// unless OM_TEST_UTC_HOLD=off).
inline OmDate ririz_date(int year, int month, int day, int hour = 0, int minute = 0)
{
    return OmDate(year, month - 1, day - 1, hour, minute, 0, 0, OmDate::C_DefaultTime);
}

inline std::int64_t ririz_clock_at(int year, int month, int day, int hour, int minute)
{
    return ririz_date(year, month, day, hour, minute).get_time_t() * 1000000LL;
}

// The fixed clock: Monday 4 January 2027, 09:00 on the user's clock.
inline std::int64_t ririz_clock()
{
    return ririz_clock_at(2027, 1, 4, 9, 0);
}

// The severity part of an error value.
inline int dbcore_severity(int value)
{
    return value / 100000;
}

class RirizFixture : public OmErrorFixture
{
protected:
    // The fixtures' dates are written for UTC, whatever zone the suite runs
    // in (OM_TEST_TZ); a test about zones sets its own.
    omdatetest::UtcHold m_zone;
    void SetUp() override
    {
        OmErrorFixture::SetUp();
        om_ririz_register_classes();
        set_now(ririz_clock());
    }
    void TearDown() override
    {
        OmDateUtils::set_clock(nullptr);
        OmErrorFixture::TearDown();
    }
    static void set_now(std::int64_t micro)
    {
        OmDateUtils::set_clock([micro] { return micro; });
    }
    // A ririz opened without a file, ready for objects.
    static std::unique_ptr<ZaZorad> open_ririz()
    {
        auto ririz = std::make_unique<ZaZorad>("Zizev");
        const int r = ririz->load("", false, "", false, false, false);
        EXPECT_EQ(r, OmErrC_ok) << last_raised().text;
        return ririz;
    }
    static OmDate at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return ririz_date(year, month, day, hour, minute);
    }
    // The same as a wall-clock time in the user's zone, as the editors make
    // dates: what a query shows without a zone name in any zone.
    static OmDate local_at(int year, int month, int day, int hour = 0, int minute = 0)
    {
        return OmDate(year, month - 1, day - 1, hour, minute, 0, 0, OmDate::C_DefaultTime);
    }
    // The stamp to compare change marks against.
    static long stamp() { return OmUpdateCounter::get_counter(false); }
};
