// The stored texts of durations and progress, written without a formatted
// print, against the formatted prints they replace (kept here as the
// reference), on random and extreme values.
#include "datetestutil.h"

#include "LibCore/textstr/format.h"
#include "LibDate/date/omdatetextutil.h"
#include "LibDate/date/omprogress.h"

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

using namespace omdatetest;

namespace
{

// The first writers, kept as the reference.
std::string reference(const OmDuration& d)
{
    // The microseconds are left out when they are zero, so the text has two layouts. The widths
    // are minimums and include the sign: -1 second prints as -0000001, while -500000 microseconds
    // take seven characters.
    if (d.get_micro() != 0) {
        return om_sprintf("%08lld%08lld%06d@", static_cast<long long>(d.get_days()),
                          static_cast<long long>(d.get_seconds()), d.get_micro());
    }
    return om_sprintf("%08lld%08lld@", static_cast<long long>(d.get_days()),
                      static_cast<long long>(d.get_seconds()));
}

std::string reference(const OmProgress& p)
{
    // The text of the total comes first, then the percent with twelve decimals and its own closing
    // @, so 50 percent ends in 50.000000000000@.
    return reference(p.get_duration()) + om_c_sprintf("%.12f@", p.get_completion());
}

template <class T> std::string streamed(const T& value)
{
    std::ostringstream s;
    s << value;
    return s.str();
}

// The generator comes in by reference and moves on with each draw. The progress test goes on
// drawing from it afterwards, so a change to the draws here also changes the percents there.
std::vector<OmDuration> durations(std::mt19937_64& random)
{
    std::vector<OmDuration> list = {
        OmDuration(),
        OmDuration(1),
        OmDuration(-1),
        OmDuration(0, 0, 1),
        OmDuration(0, 0, -1),
        OmDuration(0, -1, -500000),
        OmDuration(OmDuration::C_MaxDays, 86399, 999999),
        OmDuration(OmDuration::C_MinDays, -86399, -999999),
        OmDuration(OmDuration::C_MaxDays + 5, 0, 0),
        OmDuration(OmDuration::C_MinDays - 5, 0, 0),
        OmDuration(12345678, 12345, 123456),
    };
    // The ranges go past what a normalised duration holds: days beyond both stored limits, seconds
    // more than two days either way, microseconds up to two whole seconds. Carrying and limiting
    // therefore take place before anything is written.
    std::uniform_int_distribution<std::int64_t> days(-12000000, 120000000);
    std::uniform_int_distribution<std::int64_t> seconds(-200000, 200000);
    std::uniform_int_distribution<int> micro(-2000000, 2000000);
    std::uniform_int_distribution<int> shape(0, 3);
    for (int i = 0; i < 3000; ++i) {
        // Shapes 0, 1 and 2 force the days, the seconds or the microseconds to zero; shape 3
        // leaves all three as drawn.
        const int s = shape(random);
        list.emplace_back(s == 0 ? 0 : days(random), s == 1 ? 0 : seconds(random),
                          s == 2 ? 0 : micro(random));
    }
    return list;
}

TEST(StoredWriters, DurationsAsTheFormattedPrintWroteThem)
{
    std::mt19937_64 random(40);
    for (const OmDuration& d : durations(random)) {
        const std::string expected = reference(d);
        EXPECT_EQ(streamed(d), expected);
    }
}

TEST(StoredWriters, ProgressAsTheFormattedPrintWroteIt)
{
    std::mt19937_64 random(41);
    const double inf = std::numeric_limits<double>::infinity();
    // Values where printing without a format is hard: 5e-13 is half of the last printed decimal,
    // so its neighbours round to different digits; 1e17 to 1e19 lie on both sides of the largest
    // 64-bit integer, about 9.22e18; negative zero, infinities and NaN have texts of their own.
    const double special[] = {0.0,
                              -0.0,
                              100.0,
                              50.0,
                              1e-12,
                              5e-13,
                              4.9999999999999e-13,
                              -5e-13,
                              1.5e-12,
                              2.5e-12,
                              99.9999999999995,
                              0.1,
                              1.0 / 3.0,
                              -12.75,
                              1e17,
                              1e18,
                              1e19,
                              1e300,
                              -1e300,
                              std::numeric_limits<double>::denorm_min(),
                              std::numeric_limits<double>::max(),
                              inf,
                              -inf,
                              std::nan(""),
                              -std::nan("")};
    std::vector<OmProgress> list;
    // Without a total the percent is kept as given.
    for (const double percent : special) {
        OmProgress p;
        p.set_completion(percent);
        list.push_back(p);
    }
    std::uniform_real_distribution<double> percent(-10.0, 150.0);
    std::uniform_int_distribution<int> exponent(-20, 30);
    // Each duration gives two values: one with a total, and one without, whose percent is scaled
    // by a power of two between -20 and 30 to reach very small and very large numbers.
    for (const OmDuration& d : durations(random)) {
        OmProgress p;
        p.set_duration(d);
        p.set_completion(percent(random));
        list.push_back(p);
        OmProgress bare;
        bare.set_completion(std::ldexp(percent(random), exponent(random)));
        list.push_back(bare);
    }
    for (const OmProgress& p : list) {
        // The reference asks the progress for its percent, so both texts are built from the value
        // it holds, not from the one passed to set_completion.
        const std::string expected = reference(p);
        EXPECT_EQ(streamed(p), expected) << p.get_completion();
    }
}

} // namespace
