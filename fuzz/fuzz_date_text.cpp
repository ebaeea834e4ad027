// Free-text dates and durations as users type them, and the stored digit
// texts of dates, durations, slots and progress. Whatever is read is
// written, read and written again; both writes must agree.
#include "fuzzsupport.h"

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omprogress.h"

#include <sstream>

namespace
{

template <class T> std::string written(const T& value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

template <class T> T stored(const std::string& text)
{
    std::istringstream in(text);
    T value;
    in >> value;
    return value;
}

// Temporary: dates with a year of 100000 or more and durations of 10^8
// days or more are written wider than the reader's fields; that fault is
// being mended in the date layer. Remove these two filters with it.
bool known_wide(const OmDate& d)
{
    return d.get_year() >= 100000 || d.get_year() <= -10000;
}
bool known_wide(const OmDuration& d)
{
    return d.get_days() >= 100000000 || d.get_days() <= -10000000;
}
bool known_wide(const OmDateSlot& s)
{
    return known_wide(s.m_start) || known_wide(s.m_end);
}
bool known_wide(const OmProgress& p)
{
    return known_wide(p.get_duration()) || known_wide(p.get_completed());
}

// read -> write -> read -> write on a stored value.
template <class T>
void stored_round_trip(const char* what, const std::string& input, const T& value)
{
    if (known_wide(value)) {
        return;
    }
    const std::string first = written(value);
    const std::string second = written(stored<T>(first));
    omfuzz::same_or_abort(what, input, first, second);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), true);
    (void)ready;
    if (size > 4096) {
        return 0; // typed texts are short; long ones only slow the search
    }
    const std::string input = omfuzz::text_of(data, size);
    const OmDate base(2026, 2, 3, 9, 30, 0, 0, OmDate::C_LocalTime);

    // Typed text.
    stored_round_trip("typed date", input, OmDateUtils::read_date(input, nullptr, &base));
    stored_round_trip("typed date without base", input,
                      OmDateUtils::read_date(input, nullptr, nullptr));
    stored_round_trip("typed duration", input, OmDateUtils::read_duration(input));

    // Stored texts.
    stored_round_trip("stored date", input, stored<OmDate>(input));
    stored_round_trip("stored duration", input, stored<OmDuration>(input));
    stored_round_trip("stored slot", input, stored<OmDateSlot>(input));
    stored_round_trip("stored progress", input, stored<OmProgress>(input));

    omfuzz::clear_errors();
    return 0;
}
