// Date expressions the parser builds from well-formed typed text are written
// as text (stored in repeat rules and fields) and parsed again: the text
// must come back the same and give the same date.
#include "datetestutil.h"

#include "LibDate/date/omdateexp.h"
#include "LibDate/date/omdateparser.h"

#include <random>
#include <sstream>
#include <string>

using namespace omdatetest;

namespace
{

class ExpPropertyTest : public DateFixture
{
protected:
    void SetUp() override
    {
        DateFixture::SetUp();
        plain_locale();
        freeze(utc(2026, 3, 4, 10));
    }
};

// One well-formed phrase of the date language with values in range.
std::string phrase(std::mt19937& rng)
{
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    static const char* const days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const units[] = {"Minute", "Hour", "Day",    "Week",
                                        "Month",  "Year", "WorkDay"};
    static const char* const ordinals[] = {"1st", "2nd", "3rd", "4th"};
    static const char* const words[] = {"Now",   "Today", "Tomorrow",     "Yesterday",
                                        "NODST", "LOCAL", "LAST WorkDay", "DEFAULTZONE"};
    auto in = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    switch (in(0, 9)) {
    case 0:
        return std::to_string(in(1, 28)) + " " + months[in(0, 11)] + " " +
               std::to_string(in(1970, 2100));
    case 1:
        return std::to_string(in(1, 28)) + " " + months[in(0, 11)];
    case 2:
        return std::string(in(0, 1) ? "+" : "-") + std::to_string(in(1, 500)) + " " +
               units[in(0, 6)];
    case 3:
        return std::string(ordinals[in(0, 3)]) + " " + days[in(0, 6)];
    case 4:
        return std::string(days[in(0, 6)]) + " " + std::to_string(in(0, 23)) + ":" +
               (in(0, 1) ? "05" : "30");
    case 5:
        return words[in(0, 7)];
    case 6:
        return std::to_string(in(1, 12)) + (in(0, 1) ? "am" : "pm");
    case 7:
        return "Week " + std::to_string(in(1, 52));
    case 8:
        return std::string(in(0, 1) ? "Hour " : "Minute ") + std::to_string(in(0, 23)) +
               (in(0, 1) ? " Second 5" : " Minute 7");
    default:
        return std::to_string(in(0, 23)) + ":" + std::to_string(in(10, 59));
    }
}

std::string written(const OmDate& d)
{
    std::ostringstream s;
    s << d;
    return s.str();
}

TEST_F(ExpPropertyTest, WrittenExpressionsReadBackToTheSameTextAndDate)
{
    std::mt19937 rng(4109);
    // Seconds and microseconds in the base show a time read back with fields
    // it never set.
    const OmDate base(2026, 2, 3, 9, 30, 17, 250000, OmDate::C_LocalTime);
    int checked = 0;
    for (int round = 0; round < 2000; ++round) {
        std::string text = phrase(rng);
        for (int k = std::uniform_int_distribution<int>(0, 2)(rng); k > 0; --k) {
            text += " " + phrase(rng);
        }
        if (std::uniform_int_distribution<int>(0, 9)(rng) == 0) {
            text = "(" + text + "|" + phrase(rng) + ")";
        }
        const OmDateExp exp = OmDateParser::parse_date(text);
        const std::string first = exp.to_string();
        if (first.empty()) {
            continue; // nothing understood: the empty text is the blank date
        }
        ++checked;
        const OmDateExp again = OmDateParser::parse_date(first);
        ASSERT_EQ(again.to_string(), first) << "typed: " << text;
        ASSERT_EQ(written(again.apply(base, nullptr)), written(exp.apply(base, nullptr)))
            << "typed: " << text << " written: " << first;
    }
    EXPECT_GT(checked, 1000);
}

} // namespace
