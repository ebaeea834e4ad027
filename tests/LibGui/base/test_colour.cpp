// Colour texts (truncated hex channels) and the readable text colour.
#include "LibGui/base/omcolour.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace
{

// Checks how OmColour, whose channels are percentages, turns into hex text, chooses a readable
// text colour and compares for equality. Tables hold the boundary values, and each row's note is
// printed when it fails. The read-back test instead walks through all whole percentages and
// computes the expected channels itself.
struct TextCase {
    double r, g, b, a;
    const char* text;
    const char* note;
};

TEST(OmColour, TextForm)
{
    // Each channel is percent * 255 / 100 with the fraction cut off: 80 gives 204, or CC, and 50
    // gives 127.5, cut to 7F. A channel above 100 takes as many digits as it needs: 120 gives 306,
    // or 132 in hex.
    const TextCase cases[] = {
        {100, 100, 100, 0, "#FFFFFF", "opacity not part of the text"},
        {0, 0, 0, 100, "#000000", "black"},
        {80, 100, 80, 100, "#CCFFCC", "80 gives 204"},
        {50, 50, 50, 100, "#7F7F7F", "127.5 cut to 127"},
        {75, 0, 0.39, 100, "#BF0000", "75 gives 191, 0.39 gives 0"},
        {120, 0, 0, 100, "#1320000", "not clamped: 306 prints three digits"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OmColour(c.r, c.g, c.b, c.a).to_string(), c.text) << c.note;
    }
}

// Reading the text back gives each channel as 255ths, truncated.
TEST(OmColour, TextReadsBackAsTruncatedChannels)
{
    // The three channels run at different rates, so swapped channels would show up.
    for (int percent = 0; percent <= 100; ++percent) {
        const double v = percent;
        const std::string text = OmColour(v, 100 - v, v / 2, 100).to_string();
        // The fixed positions below hold only for two digits per channel, which values from 0 to
        // 100 guarantee.
        ASSERT_EQ(text.size(), 7u);
        const long red = std::strtol(text.substr(1, 2).c_str(), nullptr, 16);
        const long green = std::strtol(text.substr(3, 2).c_str(), nullptr, 16);
        const long blue = std::strtol(text.substr(5, 2).c_str(), nullptr, 16);
        // Multiplying before dividing keeps the product exact, so rounding error cannot push a
        // whole result below its integer before the cut.
        EXPECT_EQ(red, static_cast<long>(v * 255 / 100)) << text;
        EXPECT_EQ(green, static_cast<long>((100 - v) * 255 / 100)) << text;
        EXPECT_EQ(blue, static_cast<long>(v / 2 * 255 / 100)) << text;
    }
}

struct ForegroundCase {
    double r, g, b, a;
    bool white;
    const char* note;
};

TEST(OmColour, Foreground)
{
    // White is expected when green is at most 75 and the channels sum to less than 150: 74 + 75 +
    // 0 = 149 gives white, 0 + 75 + 75 = 150 gives black. Green 76 gives black although the sum is
    // only 76.
    const ForegroundCase cases[] = {
        {74, 75, 0, 100, true, "green not above 75, sum 149"},
        {0, 75, 75, 100, false, "sum exactly 150"},
        {0, 76, 0, 100, false, "green above 75"},
        {40, 50, 40, 0, true, "opacity plays no part"},
        {100, 100, 100, 100, false, "white background"},
        {0, 0, 0, 100, true, "black background"},
    };
    // Equality includes opacity, so these also require a fully opaque result, even for the
    // background with opacity 0.
    const OmColour white(100, 100, 100, 100);
    const OmColour black(0, 0, 0, 100);
    for (const auto& c : cases) {
        EXPECT_EQ(OmColour::get_foreground(OmColour(c.r, c.g, c.b, c.a)), c.white ? white : black)
            << c.note;
    }
}

TEST(OmColour, EqualityIncludesOpacity)
{
    const OmColour a(10, 20, 30, 100);
    const OmColour b(10, 20, 30, 50);
    EXPECT_NE(a, b);
    // Equal texts therefore do not prove equal colours, as the text leaves the opacity out.
    EXPECT_EQ(a.to_string(), b.to_string());
    EXPECT_EQ(OmColour(), OmColour(0, 0, 0, 100));
}

} // namespace
