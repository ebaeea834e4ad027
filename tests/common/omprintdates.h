// Readable test failures for the date values: GoogleTest prints a date as
// its wall-clock text and stored digits instead of raw bytes.
#pragma once

#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omduration.h"

#include <ostream>
#include <sstream>

inline void PrintTo(const OmDate& d, std::ostream* os)
{
    std::ostringstream s;
    s << d;
    if (d.is_blank()) {
        *os << "blank";
    } else if (d.is_invalid()) {
        *os << "invalid";
    } else {
        *os << d.to_string("%Y-%m-%d %H:%M:%S");
        if (d.get_microsecond() != 0) {
            *os << "." << d.get_microsecond();
        }
    }
    *os << " [" << s.str() << "]";
}

inline void PrintTo(const OmDuration& d, std::ostream* os)
{
    *os << d.get_days() << "d " << d.get_seconds() << "s " << d.get_micro() << "us";
}

inline void PrintTo(const OmDateSlot& slot, std::ostream* os)
{
    PrintTo(slot.m_start, os);
    *os << " .. ";
    PrintTo(slot.m_end, os);
}

inline void PrintTo(const OmDateRepeat& rule, std::ostream* os)
{
    *os << rule.to_string();
}
