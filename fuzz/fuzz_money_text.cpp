// Amounts of money as stored texts and old files hold them. Whatever the
// reader takes from a text, its two-decimal and shortest texts read back to
// the same amount, in full and with nothing left over, and sums with it
// are exact.
#include "fuzzsupport.h"

#include "RovOzazo/ririz/finance/ommoney.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), true);
    (void)ready;
    if (size > 4096) {
        return 0;
    }
    const std::string input = omfuzz::text_of(data, size);
    for (bool comma : {true, false}) {
        OmMoney value;
        const std::size_t used = OmMoney::parse(input, value, comma);
        if (used > input.size() || (used == 0 && !value.is_zero())) {
            omfuzz::fail("parse length", input, std::to_string(used));
        }
        for (const std::string& text : {value.to_fixed(), value.to_shortest()}) {
            OmMoney back;
            bool exact = false;
            if (OmMoney::parse(text, back, comma, &exact) != text.size() || !exact) {
                omfuzz::fail("own text", input, text);
            }
            omfuzz::same_or_abort("money", input, value.to_fixed(), back.to_fixed());
        }
        // Sums stay exact: adding and taking away again gives the value.
        const OmMoney step = OmMoney::from_cents(12345);
        if (value.abs().cents() < OmMoney::C_MaxCents - 12345 && (value + step) - step != value) {
            omfuzz::fail("sum", input, value.to_fixed());
        }
    }
    return 0;
}
