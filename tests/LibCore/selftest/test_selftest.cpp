// The measurement system of the system locale.
#include "LibCore/selftest/omselftest.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{

// The system locale is read once per process: each case runs in a fresh one.
void expect_metric(const char* locale, bool metric)
{
    EXPECT_EXIT(
        {
            setenv("LC_ALL", locale, 1);
            setenv("LC_MEASUREMENT", locale, 1);
            setenv("LANG", locale, 1);
            std::exit(locale_metric() ? 10 : 20);
        },
        ::testing::ExitedWithCode(metric ? 10 : 20), "")
        << locale;
}

TEST(LocaleMetric, FollowsTheSystemLocale)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    expect_metric("en_US.UTF-8", false);
    expect_metric("de_DE.UTF-8", true);
    expect_metric("fr_FR.UTF-8", true);
    expect_metric("C", true);
}

} // namespace
