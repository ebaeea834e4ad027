// Fixture of the editor and dialog tests: the window-framework fixture plus
// a fixed clock and a plain locale, both put back after each test, and a
// helper for dates given as local wall-clock times.
#pragma once

#include "guifixture.h"
#include "modaldriver.h"

#include "LibDate/date/datetestutil.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"

namespace guitest
{

class EditorFixture : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_saved = *omlocale();
        OmLocale* l = omlocale();
        l->set_day_format(0);
        l->set_24hour_clock(true);
        l->set_firstday(1);
        l->set_timezone(OmDate::C_LocalTime);
        // Monday 15 March 2027, 10:30:00 UTC.
        freeze(OmDate(2027, 2, 14, 10, 30, 0, 0, 0).get_time_t());
    }
    void TearDown() override
    {
        *omlocale() = m_saved;
        OmDateUtils::set_clock(OmDateUtils::Clock());
        GuiFixture::TearDown();
    }
    static void freeze(std::int64_t seconds)
    {
        const std::int64_t us = seconds * 1000000;
        OmDateUtils::set_clock([us] { return us; });
    }
    // A wall-clock time (month and day from 1) in the locale's zone.
    static OmDate local(int y, int mo, int d, int h, int mi, int s)
    {
        return OmDate(y, mo - 1, d - 1, h, mi, s, 0, OmDate::C_DefaultTime);
    }

    OmLocale m_saved;
};

} // namespace guitest
