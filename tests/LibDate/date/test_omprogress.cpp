/*
 * Checks OmProgress, which ties a total duration to a completed part and a percent, in three
 * areas: setting a percent, summing components, and writing to and reading from a stream. Where
 * the total is positive, a sum takes its percent from the two durations; otherwise it averages the
 * percents by count. A second implementation in this file, built on the duration operators, serves
 * as the reference for random sums. The text tests require that saving what was read gives the
 * same bytes again.
 */
#include "datetestutil.h"

#include "LibDate/date/omprogress.h"

#include <cmath>
#include <random>
#include <sstream>
#include <utility>

using namespace omdatetest;

namespace
{

// The duration goes first, because set_completion works out the completed part from the total
// already there.
OmProgress make(const OmDuration& total, double percent)
{
    OmProgress p;
    p.set_duration(total);
    p.set_completion(percent);
    return p;
}

std::string write(const OmProgress& p)
{
    std::ostringstream s;
    s << p;
    return s.str();
}

TEST(ProgressTest, SetCompletion)
{
    OmProgress day = make(OmDuration(1, 0, 0), 50);
    EXPECT_EQ(day.get_completed(), OmDuration(43200));
    EXPECT_DOUBLE_EQ(day.get_completion(), 50.0);

    // With no total there is no ratio to derive a percent from, so the one given is kept.
    OmProgress none = make(OmDuration(0), 50);
    EXPECT_DOUBLE_EQ(none.get_completion(), 50.0);
    EXPECT_EQ(none.get_completed(), OmDuration(0));

    // 33.3333 % of 3 seconds is 0.999999, which comes out as 1 second. The percent is then worked
    // out again as 1 of 3, so it is no longer the number that was set.
    OmProgress third = make(OmDuration(3), 33.3333);
    EXPECT_EQ(third.get_completed(), OmDuration(1));
    EXPECT_NEAR(third.get_completion(), 33.333333333333, 1e-9);

    OmProgress two = make(OmDuration(2, 0, 0), 50);
    EXPECT_EQ(two.get_remaining(), OmDuration(1, 0, 0));
}

TEST(ProgressTest, AddComponent)
{
    struct Part {
        std::int64_t seconds;
        double percent;
        // 0 stands for a plain component, which counts as one; any other number makes the child a
        // sum of that many.
        int count;
    };
    struct Case {
        std::vector<Part> parts;
        double completion;
        int count;
        const char* note;
    } cases[] = {
        {{{8 * 3600, 100, 0}, {8 * 3600, 0, 0}}, 50.0, 2, "weighted by duration"},
        {{{0, 100, 0}, {0, 50, 0}}, 75.0, 2, "no durations: average"},
        {{{0, 100, 0}, {0, 50, 0}, {0, 0, 2}}, 37.5, 4, "a sum counts with its components"},
    };
    for (const Case& c : cases) {
        OmProgress sum;
        for (const Part& p : c.parts) {
            OmProgress child;
            if (p.count == 0) {
                child = make(OmDuration(p.seconds), p.percent);
            } else {
                // A child that is itself a sum of p.count components.
                for (int i = 0; i < p.count; ++i) {
                    child.add_component(make(OmDuration(p.seconds), p.percent));
                }
            }
            sum.add_component(child);
        }
        EXPECT_DOUBLE_EQ(sum.get_completion(), c.completion) << c.note;
        EXPECT_EQ(sum.get_add_count(), c.count) << c.note;
    }

    // A total of 1 second with 999999 microseconds done is 99.9999 % by the
    // ratio and becomes exactly 100.
    OmProgress done;
    // 500000 microseconds in full and 499999 from 99.9998 % of the second half make 999999.
    done.add_component(make(OmDuration(0, 0, 500000), 100));
    done.add_component(make(OmDuration(0, 0, 500000), 99.9998));
    ASSERT_EQ(done.get_completed(), OmDuration(0, 0, 999999));
    EXPECT_DOUBLE_EQ(done.get_completion(), 100.0);
}

// The sum as the duration's own operators work it out, kept to compare with.
void add_as_operators(OmDuration& duration, OmDuration& completed, double& completion, int& count,
                      const OmProgress& c)
{
    duration = duration + c.get_duration();
    completed = completed + c.get_completed();
    // The count from before this component is needed as the weight of the old average. With 2
    // components at 75 and a sum of 2 at 0, the result is (2 * 75 + 2 * 0) / 4 = 37.5.
    const int before = count;
    count += c.get_add_count() != 0 ? c.get_add_count() : 1;
    // Tested on the new total, so a negative component can turn a sum back to averaging, which
    // then goes on from the last percent.
    const bool positive = duration > OmDuration::C_Zero;
    if (!positive) {
        const double weight =
            c.get_add_count() != 0 ? c.get_add_count() * c.get_completion() : c.get_completion();
        completion = (before * completion + weight) / count;
    } else {
        completion = (completed / duration) * 100.0;
    }
    // Rounds up to 100 when the missing share of the total amounts to no time. Without the test
    // for a positive total, a zero duration would meet this condition at any percent.
    if (positive && duration * (100.0 - completion) == OmDuration::C_Zero) {
        completion = 100.0;
    }
}

TEST(ProgressTest, SumsAsTheDurationsOperatorsWorkThemOut)
{
    // Random components of every sign and size, tiny ones near completion
    // among them, summed both ways; every field must match exactly.
    std::mt19937_64 rng(2027);
    // Gives 0 to below - 1, so below must be positive. A remainder is used because the standard
    // does not fix which values its distributions return.
    const auto pick = [&rng](std::int64_t below) {
        return static_cast<std::int64_t>(rng() % static_cast<std::uint64_t>(below));
    };
    // pick(10) indexes this table, so its length and that number have to change together.
    static const double percents[] = {0, 100, 50, 99.9998, 99.5, 1e-9, 33.3333, -20, 250, 99};
    for (int round = 0; round < 4000; ++round) {
        OmProgress sum;
        OmDuration duration;
        OmDuration completed;
        double completion = 0.0;
        int count = 0;
        const int parts = 1 + static_cast<int>(pick(12));
        for (int i = 0; i < parts; ++i) {
            OmDuration total;
            // Four kinds of total: under a second or so of either sign, whole seconds, a mix of
            // days, seconds and microseconds, and whole hours including 0.
            switch (pick(4)) {
            case 0:
                total = OmDuration(0, 0, static_cast<int>(pick(2000000) - 1000000));
                break;
            case 1:
                total = OmDuration(pick(400000) - 100000);
                break;
            case 2:
                total = OmDuration(pick(3), pick(200000) - 100000,
                                   static_cast<int>(pick(2000000) - 1000000));
                break;
            default:
                total = OmDuration(pick(30) * 3600);
                break;
            }
            // One draw in three comes from the table of special percents; the others run from 0 to
            // 100 in steps of 0.0001.
            const double percent =
                pick(3) == 0 ? percents[pick(10)] : static_cast<double>(pick(1000001)) / 10000.0;
            OmProgress c = make(total, percent);
            if (pick(5) == 0) {
                // Itself a sum of parts.
                OmProgress inner;
                for (int k = 0; k < 3; ++k) {
                    inner.add_component(make(total, percents[pick(10)]));
                }
                c = inner;
            }
            sum.add_component(c);
            // The reference takes the same component and both are compared after each step, so a
            // difference shows at the part that caused it.
            add_as_operators(duration, completed, completion, count, c);
            ASSERT_EQ(sum.get_duration(), duration) << "round " << round;
            ASSERT_EQ(sum.get_completed(), completed) << "round " << round;
            ASSERT_EQ(sum.get_add_count(), count) << "round " << round;
            // NaN is unequal to itself, so it needs its own check.
            if (std::isnan(completion)) {
                ASSERT_TRUE(std::isnan(sum.get_completion())) << "round " << round;
            } else {
                // Exact equality, with no tolerance: regrouping the arithmetic in add_component
                // can fail here even if it is the same on paper.
                ASSERT_EQ(sum.get_completion(), completion) << "round " << round;
            }
        }
    }
}

TEST(ProgressTest, TextRoundTrip)
{
    const OmProgress two = make(OmDuration(2, 0, 0), 50);
    // Eight digits of days, eight of seconds, then six of microseconds if there are any, and the
    // percent with twelve decimals. An @ closes each part.
    EXPECT_EQ(write(two), "0000000200000000@50.000000000000@");
    std::istringstream in("0000000200000000@50.000000000000@rest");
    OmProgress back;
    in >> back;
    EXPECT_EQ(back, two);
    // The completed part is not in the text; reading rebuilds it from the total and the percent.
    EXPECT_EQ(back.get_completed(), OmDuration(1, 0, 0));
    // Reading stops right after the second @, so whatever follows in the stream is left for the
    // next reader.
    EXPECT_EQ(in.get(), 'r');

    std::istringstream tail("0000000200000000@");
    // back still holds 50 % here, so the 0 shows that a missing percent is reset and not left
    // over.
    tail >> back;
    EXPECT_EQ(back.get_duration(), OmDuration(2, 0, 0));
    EXPECT_DOUBLE_EQ(back.get_completion(), 0.0);

    // Negative parts and odd percents survive writing and reading twice.
    const OmProgress cases[] = {make(OmDuration(0, -1, -500000), 25), make(OmDuration(3), 33.3333),
                                make(OmDuration(7, 5, 3), 12.5), make(OmDuration(0), 150)};
    for (const OmProgress& p : cases) {
        std::istringstream once(write(p));
        OmProgress a;
        once >> a;
        std::istringstream twice(write(a));
        OmProgress b;
        twice >> b;
        EXPECT_EQ(write(b), write(a));
        EXPECT_EQ(a.get_duration(), p.get_duration());
        // b is compared with a and not with p, because the first writing already cuts the percent
        // to twelve decimals.
        EXPECT_EQ(b, a);
    }

    // A stored percent that the rounded completed part does not give back
    // exactly is kept as stored: saving again writes the same bytes.
    const char* const stored[] = {"0000000100084989875105@66.262081858351@",
                                  "0000000000017005644366@77.130255800388@",
                                  "0000000000000003@33.333333333333@"};
    for (const char* text : stored) {
        std::istringstream once(text);
        OmProgress a;
        once >> a;
        EXPECT_EQ(write(a), text);
    }

    // A percent typed with more decimals than are stored reads as its
    // stored form, so a second save writes what the first did.
    const std::pair<const char*, const char*> longer[] = {
        {"0000000000000000@0.0000000000000000000072@", "0000000000000000@0.000000000000@"},
        {"0000000200000000@12.3456789012345678@", "0000000200000000@12.345678901235@"},
        {"0000000200000000@-0.00000000000049@", "0000000200000000@-0.000000000000@"}};
    for (const auto& [text, saved] : longer) {
        std::istringstream once(text);
        OmProgress a;
        once >> a;
        EXPECT_EQ(write(a), saved) << text;
        std::istringstream twice(write(a));
        OmProgress b;
        twice >> b;
        EXPECT_EQ(b, a) << text;
        EXPECT_EQ(write(b), saved) << text;
    }

    std::istringstream bad;
    bad.setstate(std::ios::badbit);
    // A stream that has already failed gives zero progress; the two days that back held before do
    // not survive.
    bad >> back;
    EXPECT_EQ(back, OmProgress::C_Zero);
}

} // namespace
