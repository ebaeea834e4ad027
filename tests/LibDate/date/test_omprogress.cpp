#include "datetestutil.h"

#include "LibDate/date/omprogress.h"

#include <sstream>

using namespace omdatetest;

namespace
{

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

    OmProgress none = make(OmDuration(0), 50);
    EXPECT_DOUBLE_EQ(none.get_completion(), 50.0);
    EXPECT_EQ(none.get_completed(), OmDuration(0));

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
    done.add_component(make(OmDuration(0, 0, 500000), 100));
    done.add_component(make(OmDuration(0, 0, 500000), 99.9998));
    ASSERT_EQ(done.get_completed(), OmDuration(0, 0, 999999));
    EXPECT_DOUBLE_EQ(done.get_completion(), 100.0);
}

TEST(ProgressTest, TextRoundTrip)
{
    const OmProgress two = make(OmDuration(2, 0, 0), 50);
    EXPECT_EQ(write(two), "0000000200000000@50.000000000000@");
    std::istringstream in("0000000200000000@50.000000000000@rest");
    OmProgress back;
    in >> back;
    EXPECT_EQ(back, two);
    EXPECT_EQ(back.get_completed(), OmDuration(1, 0, 0));
    EXPECT_EQ(in.get(), 'r');

    std::istringstream tail("0000000200000000@");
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

    std::istringstream bad;
    bad.setstate(std::ios::badbit);
    bad >> back;
    EXPECT_EQ(back, OmProgress::C_Zero);
}

} // namespace
