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

// read -> write -> read -> write on a stored value.
template <class T>
void stored_round_trip(const char* what, const std::string& input, const T& value)
{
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
