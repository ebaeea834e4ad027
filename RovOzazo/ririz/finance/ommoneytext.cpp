#include "ommoneytext.h"

#include "LibDate/date/omlocale.h"

#include <cstdint>

std::string OmMoneyText::to_text(OmMoney value)
{
    // Lists show thousands of amounts: the text is made from the cents
    // directly, the same text the locale's currency form gives (sign after
    // the symbol, groups of three, two decimals).
    const std::int64_t cents = value.cents();
    constexpr std::int64_t C_Exact = 1000000000000000LL;
    if (cents >= C_Exact || cents <= -C_Exact) {
        return omlocale()->to_currency(value.to_double(), std::string(), std::string());
    }
    const OmLocale& locale = *omlocale();
    const std::uint64_t whole = static_cast<std::uint64_t>(cents < 0 ? -cents : cents);
    const std::string digits = std::to_string(whole / 100);
    const std::string& sep = locale.get_groupsep();
    std::string out = locale.get_currency();
    out.reserve(out.size() + digits.size() + digits.size() / 3 * sep.size() + 6);
    if (cents < 0) {
        out += '-';
    }
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += sep;
        }
        out += digits[i];
    }
    out += locale.get_decimal();
    const int fraction = static_cast<int>(whole % 100);
    out += static_cast<char>('0' + fraction / 10);
    out += static_cast<char>('0' + fraction % 10);
    return out;
}

bool OmMoneyText::read(const std::string& text, OmMoney& value)
{
    // The locale's marks come out first, so the digits left are read
    // exactly instead of through a double.
    const std::string clean = omlocale()->clean_number(text);
    if (clean.empty()) {
        value = OmMoney();
        return true;
    }
    OmMoney read;
    if (OmMoney::parse(clean, read, false) != clean.size()) {
        return false;
    }
    value = read;
    return true;
}

bool OmMoneyText::read_start(const std::string& text, OmMoney& value)
{
    // Only plain decimal digits count, so "inf" or "nan" never become an
    // amount.
    const std::string clean = omlocale()->clean_number(text);
    OmMoney read;
    if (OmMoney::parse(clean, read, false) == 0) {
        return false;
    }
    value = read;
    return true;
}
