/*
 * Reads decimal text into whole cents and writes cents back as text, with the arithmetic kept in
 * integers. parse gathers the digits and a power of ten in a Decimal, and round_to_cents turns
 * that into cents held within the bound. from_string and from_double both end in parse, the latter
 * by way of the double's shortest text, so one rounding rule serves them all.
 */
#include "ommoney.h"

#include <charconv>
#include <cmath>
#include <ostream>

namespace
{

bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The digits of the number without its leading zeros, and the power of ten
// that scales them to cents: the value is digits x 10^shift cents.
struct Decimal {
    std::string digits;
    // Starts at 2 because one unit is 100 cents: "12.5" leaves digits "125" and shift 1, which is
    // 1250 cents.
    long long shift = 2;
};

// Cents of the decimal, rounded half away from zero; exact is false when
// the rounding or the bound changed the value.
std::int64_t round_to_cents(const Decimal& d, bool& exact)
{
    exact = true;
    const long long n = static_cast<long long>(d.digits.size());
    if (n == 0) {
        return 0;
    }
    // The digits that stay whole cents, and the first one cut off.
    const long long keep = n + d.shift;
    // Eighteen digits are the most the bound of 10^18 - 1 can hold, and stopping here keeps the
    // loop below from overflowing 64 bits.
    if (keep > 18) {
        exact = false;
        return OmMoney::C_MaxCents;
    }
    if (keep <= 0) {
        exact = false;
        // 0.005 leaves "5" with shift -1, so keep is 0 and the 5 rounds up to one cent; 0.0005 has
        // keep -1 and gives zero.
        return keep == 0 && d.digits[0] >= '5' ? 1 : 0;
    }
    std::int64_t cents = 0;
    for (long long i = 0; i < keep; ++i) {
        cents = cents * 10 + (i < n ? d.digits[static_cast<std::size_t>(i)] - '0' : 0);
    }
    if (keep < n) {
        for (long long i = keep; i < n && exact; ++i) {
            exact = d.digits[static_cast<std::size_t>(i)] == '0';
        }
        // 12.345 has keep 4: 1234 cents, and the 5 cut off makes it 1235. Only the first digit cut
        // off decides; the scan above serves exact alone.
        if (d.digits[static_cast<std::size_t>(keep)] >= '5') {
            ++cents;
        }
    }
    // Rounding up can carry eighteen nines to 10^18, one past the bound.
    if (cents > OmMoney::C_MaxCents) {
        exact = false;
        cents = OmMoney::C_MaxCents;
    }
    return cents;
}

} // namespace

std::size_t OmMoney::parse(std::string_view text, OmMoney& value, bool comma, bool* exact)
{
    value = OmMoney();
    if (exact != nullptr) {
        *exact = true;
    }
    std::size_t i = 0;
    const std::size_t size = text.size();
    while (i < size && is_blank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    Decimal d;
    bool any = false;
    for (; i < size && is_digit(text[i]); ++i) {
        any = true;
        if (!d.digits.empty() || text[i] != '0') {
            d.digits += text[i];
        }
    }
    // A mark needs a digit before or after it: "5." and ".5" are numbers, a lone "." is not.
    if (i < size && (text[i] == '.' || (comma && text[i] == ',')) &&
        (any || (i + 1 < size && is_digit(text[i + 1])))) {
        ++i;
        for (; i < size && is_digit(text[i]); ++i) {
            any = true;
            if (!d.digits.empty() || text[i] != '0') {
                d.digits += text[i];
            }
            // Counted even for a zero that was not stored: 0.05 has digits "5" and shift 0, which
            // is 5 cents.
            --d.shift;
        }
    }
    if (!any) {
        return 0;
    }
    // An exponent counts only when digits follow it; absurd ones are held
    // where every value is either past the bound or below a cent.
    if (i < size && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        bool expNegative = false;
        if (j < size && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        if (j < size && is_digit(text[j])) {
            long long exponent = 0;
            for (; j < size && is_digit(text[j]); ++j) {
                if (exponent < 100000000) {
                    exponent = exponent * 10 + (text[j] - '0');
                }
            }
            d.shift += expNegative ? -exponent : exponent;
            // Only here does i move past the exponent, so "12e" reads as 12 and takes two bytes.
            i = j;
        }
    }
    bool wasExact = true;
    std::int64_t cents = round_to_cents(d, wasExact);
    if (exact != nullptr) {
        *exact = wasExact;
    }
    value = OmMoney(negative ? -cents : cents);
    return i;
}

OmMoney OmMoney::from_string(std::string_view text)
{
    OmMoney value;
    parse(text, value);
    return value;
}

OmMoney OmMoney::from_double(double value)
{
    if (std::isnan(value)) {
        return OmMoney();
    }
    if (std::isinf(value)) {
        return OmMoney(value > 0 ? C_MaxCents : -C_MaxCents);
    }
    char buffer[64];
    // to_chars writes a full stop in every locale, hence no comma mark for parse. NaN and the
    // infinities are answered above, as parse would read their names as zero.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    OmMoney money;
    parse(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)), money, false);
    return money;
}

std::string OmMoney::to_fixed() const
{
    const std::uint64_t magnitude =
        m_cents < 0 ? static_cast<std::uint64_t>(-m_cents) : static_cast<std::uint64_t>(m_cents);
    // The sign is written apart: -30 cents has 0 whole units, which could not carry it.
    std::string text = m_cents < 0 ? "-" : "";
    text += std::to_string(magnitude / 100);
    text += '.';
    text += static_cast<char>('0' + magnitude % 100 / 10);
    text += static_cast<char>('0' + magnitude % 10);
    return text;
}

std::string OmMoney::to_shortest() const
{
    std::string text = to_fixed();
    if (text.compare(text.size() - 2, 2, "00") == 0) {
        text.resize(text.size() - 3);
    } else if (text.back() == '0') {
        text.pop_back();
    }
    return text;
}

std::ostream& operator<<(std::ostream& os, OmMoney value)
{
    return os << value.to_fixed();
}
