// An amount of money held exactly, as a whole number of hundredths (cents):
// the amounts of transactions, the limits and warning levels of accounts and
// budgets, and every total the finance module adds up. Sums never drift, and
// the texts of the stored form are made and read here only, never through the
// process locale. Values outside about plus or minus 10^16 are held at that
// bound, so no sum can overflow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>

class OmMoney
{
public:
    constexpr OmMoney() = default;
    static constexpr OmMoney from_cents(std::int64_t cents) { return OmMoney(clamp(cents)); }
    // The decimal text the double stands for (its shortest round-trip form),
    // rounded half away from zero to the cent: 1.005 gives 1.01, 0.1 + 0.2
    // gives 0.30. NaN gives 0, the infinities the bounds.
    static OmMoney from_double(double value);

    // Reads the longest decimal number at the start of text: blanks, a sign,
    // digits with a full stop (or, with comma, a comma) as decimal mark and
    // an exponent; no hexadecimal forms, no "inf" or "nan". The exact decimal
    // value is rounded half away from zero to the cent. Returns how many
    // bytes the number took (0 and a zero amount when the text does not begin
    // with one); exact tells whether the rounding changed nothing.
    static std::size_t parse(std::string_view text, OmMoney& value, bool comma = true,
                             bool* exact = nullptr);
    // parse, keeping only the value.
    static OmMoney from_string(std::string_view text);

    constexpr std::int64_t cents() const { return m_cents; }
    double to_double() const { return static_cast<double>(m_cents) / 100.0; }
    constexpr bool is_zero() const { return m_cents == 0; }

    // Two decimals always: "12.50", "-0.30", "0.00".
    std::string to_fixed() const;
    // The fewest digits that keep the value: "1500", "-250.5", "12345.67".
    std::string to_shortest() const;

    constexpr OmMoney operator-() const { return OmMoney(-m_cents); }
    constexpr OmMoney operator+(OmMoney other) const
    {
        return OmMoney(clamp(m_cents + other.m_cents));
    }
    constexpr OmMoney operator-(OmMoney other) const
    {
        return OmMoney(clamp(m_cents - other.m_cents));
    }
    OmMoney& operator+=(OmMoney other) { return *this = *this + other; }
    OmMoney& operator-=(OmMoney other) { return *this = *this - other; }
    // The amount taken sign times: +1, -1 or 0.
    constexpr OmMoney times(int sign) const
    {
        return OmMoney(sign > 0 ? m_cents : (sign < 0 ? -m_cents : 0));
    }
    constexpr OmMoney abs() const { return OmMoney(m_cents < 0 ? -m_cents : m_cents); }

    constexpr bool operator==(OmMoney other) const { return m_cents == other.m_cents; }
    constexpr bool operator!=(OmMoney other) const { return m_cents != other.m_cents; }
    constexpr bool operator<(OmMoney other) const { return m_cents < other.m_cents; }
    constexpr bool operator<=(OmMoney other) const { return m_cents <= other.m_cents; }
    constexpr bool operator>(OmMoney other) const { return m_cents > other.m_cents; }
    constexpr bool operator>=(OmMoney other) const { return m_cents >= other.m_cents; }

    // The bound of every value, in cents: 10^18 - 1. Two values within it
    // add up without overflowing 64 bits before they are held to it again.
    static constexpr std::int64_t C_MaxCents = 999999999999999999LL;

private:
    explicit constexpr OmMoney(std::int64_t cents) : m_cents(cents) {}
    static constexpr std::int64_t clamp(std::int64_t cents)
    {
        return cents > C_MaxCents ? C_MaxCents : (cents < -C_MaxCents ? -C_MaxCents : cents);
    }

    std::int64_t m_cents = 0;
};

// The two-decimal text, for dumps and test output.
std::ostream& operator<<(std::ostream& os, OmMoney value);
