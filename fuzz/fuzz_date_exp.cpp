// Date expressions: the free-text parser's expression for the input is
// written as text, parsed and written again; both texts must agree, and
// applying either to a base date gives the same date.
#include "fuzzsupport.h"

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateexp.h"
#include "LibDate/date/omdateparser.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), true);
    (void)ready;
    if (size > 4096) {
        return 0; // typed texts are short; long ones only slow the search
    }
    const std::string input = omfuzz::text_of(data, size);
    const OmDateExp exp = OmDateParser::parse_date(input);
    const std::string first = exp.to_string();
    const OmDateExp again = OmDateParser::parse_date(first);
    omfuzz::same_or_abort("date expression", input, first, again.to_string());
    if (first.empty()) {
        // Both "no terms" (text that says nothing) and the blank date write
        // as an empty text, which reads back as the blank date.
        omfuzz::clear_errors();
        return 0;
    }
    // Seconds and microseconds in the base show terms that set fields the
    // original never set.
    const OmDate base(2026, 2, 3, 9, 30, 17, 250000, OmDate::C_LocalTime);
    std::ostringstream a, b;
    a << exp.apply(base, nullptr);
    b << again.apply(base, nullptr);
    omfuzz::same_or_abort("date expression applied", input, a.str(), b.str());
    omfuzz::clear_errors();
    return 0;
}
