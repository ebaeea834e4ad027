// Exact money: reading and writing amounts without binary rounding and
// without the process locale, and sums that do not drift.
#include "RovOzazo/ririz/finance/ommoney.h"
#include "tests/common/omtestutil.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace
{

// Each row goes through OmMoney::parse, which returns how many characters it used and writes the
// amount and an exactness flag. "1.23457e+06" gives 1234570.00, so 123457000 cents from 11
// characters. In "2e" no digits follow the e, so the exponent is not taken and one character is
// used.
TEST(Money, ReadsDecimalTextExactly)
{
    struct Case {
        const char* text;
        long long cents;
        // Counts from the start of the text, with leading blanks and the sign included, so "  +7"
        // uses 4. Zero means no number was found, and the amount is then 0.
        std::size_t used;
        // False when digits other than zero were rounded away, as in "12.50001", or when the value
        // was held at the bound.
        bool exact;
    } const cases[] = {
        {"12.50", 1250, 5, true},
        {"12.5", 1250, 4, true},
        {"-250.5", -25050, 6, true},
        {"1500", 150000, 4, true},
        {"0.30", 30, 4, true},
        {"  +7", 700, 4, true},
        {"12345.67", 1234567, 8, true},
        {"1234567.50", 123456750, 10, true},
        // Files written under a decimal-comma locale.
        {"12,50", 1250, 5, true},
        {"-0,3", -30, 4, true},
        // The six-digit forms older files hold for limits.
        {"1.23457e+06", 123457000, 11, true},
        {"1.5E2", 15000, 5, true},
        {"2e", 200, 1, true},
        // Rounded half away from zero to the cent.
        {"1.005", 101, 5, false},
        {"-1.005", -101, 6, false},
        {"1.0049", 100, 6, false},
        {"0.004", 0, 5, false},
        {"0.005", 1, 5, false},
        {"12.50001", 1250, 8, false},
        // Numbers end where they end; words are never numbers.
        {"12.5x", 1250, 4, true},
        {"5.", 500, 2, true},
        {".25", 25, 3, true},
        {"", 0, 0, true},
        {".", 0, 0, true},
        {"-", 0, 0, true},
        {"information", 0, 0, true},
        {"Nancy", 0, 0, true},
        {"inf", 0, 0, true},
        {"nan", 0, 0, true},
        {"0x1A", 0, 1, true},
        // Beyond the bound the value is held at it.
        {"1e30", OmMoney::C_MaxCents, 4, false},
        {"-99999999999999999999", -OmMoney::C_MaxCents, 21, false},
        {"1e-99999999999", 0, 14, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Both outputs start with a wrong answer, 99 cents and the opposite flag, so a parse that
        // leaves either one unwritten fails. This matters for texts such as "Nancy", where 0 and
        // true must still be written.
        OmMoney value = OmMoney::from_cents(99);
        bool exact = !c.exact;
        EXPECT_EQ(OmMoney::parse(c.text, value, true, &exact), c.used);
        EXPECT_EQ(value.cents(), c.cents);
        EXPECT_EQ(exact, c.exact);
    }
    // Without the comma form a comma ends the number.
    OmMoney value;
    // Only "12" is used, so the caller still has ",50" to deal with and the amount is 12.00.
    EXPECT_EQ(OmMoney::parse("12,50", value, false), 2u);
    EXPECT_EQ(value.cents(), 1200);
}

// The fixed text has two decimals; the shortest drops trailing zeros and then a bare point, so
// 1250 gives "12.5" and 150000 gives "1500". Five cents needs its padding zero in both forms:
// "0.05".
TEST(Money, WritesFixedAndShortestTexts)
{
    struct Case {
        long long cents;
        const char* fixed;
        const char* shortest;
    } const cases[] = {
        {0, "0.00", "0"},
        {1250, "12.50", "12.5"},
        {-30, "-0.30", "-0.3"},
        {5, "0.05", "0.05"},
        {150000, "1500.00", "1500"},
        {-25050, "-250.50", "-250.5"},
        {1234567, "12345.67", "12345.67"},
        {123456750, "1234567.50", "1234567.5"},
        {OmMoney::C_MaxCents, "9999999999999999.99", "9999999999999999.99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(OmMoney::from_cents(c.cents).to_fixed(), c.fixed);
        EXPECT_EQ(OmMoney::from_cents(c.cents).to_shortest(), c.shortest);
    }
}

TEST(Money, TakesDoublesAsTheDecimalsTheyShow)
{
    struct Case {
        double value;
        long long cents;
    } const cases[] = {
        {0.1 + 0.2, 30},
        {12345.67, 1234567},
        {1234567.50, 123456750},
        {1.005, 101},
        {-1.005, -101},
        {0.0000005, 0},
        {1e20, OmMoney::C_MaxCents},
        {std::numeric_limits<double>::infinity(), OmMoney::C_MaxCents},
        {-std::numeric_limits<double>::infinity(), -OmMoney::C_MaxCents},
        {std::numeric_limits<double>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(OmMoney::from_double(c.value).cents(), c.cents);
    }
    // Compared without a tolerance: the result must be the very double that the literal 12345.67
    // gives.
    EXPECT_EQ(OmMoney::from_cents(1234567).to_double(), 12345.67);
}

TEST(Money, SumsDoNotDriftAndHoldAtTheBound)
{
    OmMoney sum;
    double drift = 0;
    for (int i = 0; i < 1000; ++i) {
        sum += OmMoney::from_double(0.1);
        drift += 0.1;
    }
    EXPECT_EQ(sum.cents(), 10000);
    EXPECT_NE(drift, 100.0); // what a double would have given
    const OmMoney max = OmMoney::from_cents(OmMoney::C_MaxCents);
    // Twice the bound still fits in a long long, so watching for integer overflow would not be
    // enough; the sum itself has to be compared with the bound.
    EXPECT_EQ((max + max).cents(), OmMoney::C_MaxCents);
    EXPECT_EQ((-max - max).cents(), -OmMoney::C_MaxCents);
    // The smallest long long has no positive counterpart, so it must be held at the bound without
    // being negated first.
    EXPECT_EQ(OmMoney::from_cents(std::numeric_limits<long long>::min()).cents(),
              -OmMoney::C_MaxCents);
    EXPECT_EQ(OmMoney::from_cents(-5).times(-1).cents(), 5);
}

TEST(Money, EveryValueReadsBackFromBothTexts)
{
    std::mt19937_64 random(45);
    std::uniform_int_distribution<long long> wide(-OmMoney::C_MaxCents, OmMoney::C_MaxCents);
    std::uniform_int_distribution<long long> narrow(-100000, 100000);
    for (int i = 0; i < 20000; ++i) {
        // Even rounds draw from the whole range and odd rounds from -1000.00 to 1000.00. Draws
        // from the wide range alone would hardly ever give a small amount.
        const OmMoney value = OmMoney::from_cents(i % 2 == 0 ? wide(random) : narrow(random));
        bool exact = false;
        OmMoney back;
        const std::string fixed = value.to_fixed();
        EXPECT_EQ(OmMoney::parse(fixed, back, true, &exact), fixed.size());
        EXPECT_TRUE(exact);
        EXPECT_EQ(back, value) << fixed;
        const std::string shortest = value.to_shortest();
        EXPECT_EQ(OmMoney::from_string(shortest), value) << shortest;
        // The same through the double of the value, as the screens have it.
        if (value.abs().cents() < (1LL << 50)) {
            // Below 2^50 cents neighbouring doubles lie about 0.002 or less apart, so each cent
            // has a double of its own. Near C_MaxCents they lie 2 whole units apart and cents are
            // lost, hence the limit.
            EXPECT_EQ(OmMoney::from_double(value.to_double()), value) << fixed;
        }
    }
}

TEST(Money, IgnoresTheProcessLocale)
{
    omtest::ScopedCommaLocale comma(LC_ALL);
    if (!comma.ok()) {
        GTEST_SKIP() << "no decimal-comma locale";
    }
    // Makes sure the comma is really in force; under a full-stop locale the checks below would
    // pass without proving anything.
    ASSERT_EQ(std::string(localeconv()->decimal_point), ",");
    EXPECT_EQ(OmMoney::from_double(0.1 + 0.2).to_fixed(), "0.30");
    EXPECT_EQ(OmMoney::from_cents(123456750).to_shortest(), "1234567.5");
    EXPECT_EQ(OmMoney::from_string("12345.67").cents(), 1234567);
    EXPECT_EQ(OmMoney::from_double(12345.67).cents(), 1234567);
}

} // namespace
