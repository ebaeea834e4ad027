// Occurrences of a corpus of repeat rules against golden outputs: every kind
// of rule (seconds, days, weeks, months, years, expressions, set dates, the
// manual and the plain kind), with offsets, working days, exclusions, begin
// and end limits, seeds before, inside and after the window, count limits,
// in Greenwich and across the clock changes of Europe/Berlin and
// America/New_York. The outputs were made once and are kept so that faster
// generation is held to giving the same bytes. After a deliberate change of
// the output, regenerate tests/data/repeat/occurrences.txt with
//     OM_REGENERATE_GOLDEN=1 build/tests/test_LibDate_calendar --gtest_filter='RepeatGolden.*'
// and review the difference before committing it.
#include "repeatzones.h"

#include "tests/common/omtestutil.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace repeatgolden
{

using R = OmDateRepeat;

// The zone of the window's start, left out of the codes.
int g_zone = 0;

// Every field of a date: the instant (after a base: "^" and the seconds
// from it), its microseconds and its zone.
std::string date_code(const OmDate& d, const OmDate* base = nullptr)
{
    if (d.is_blank()) {
        return "B";
    }
    if (!d.is_ok()) {
        return "I";
    }
    std::string out = base != nullptr && base->is_ok()
                          ? "^" + std::to_string(d.get_time_t() - base->get_time_t())
                          : std::to_string(d.get_time_t());
    if (d.get_microsecond() != 0) {
        out += "." + std::to_string(d.get_microsecond());
    }
    if (d.get_timezone() != g_zone) {
        out += "z" + std::to_string(d.get_timezone());
    }
    return out;
}

// Each slot's start after the one before, and for an end in the start's
// zone and second, the seconds from the start to it.
std::string slot_code(const std::vector<OmDateSlot>& list)
{
    std::string out;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const OmDateSlot& s = list[i];
        out += ' ' + date_code(s.m_start, i > 0 ? &list[i - 1].m_start : nullptr);
        if (s.m_start.is_ok() && s.m_end.is_ok() &&
            s.m_end.get_timezone() == s.m_start.get_timezone() &&
            s.m_end.get_microsecond() == s.m_start.get_microsecond()) {
            out += '+' + std::to_string(s.m_end.get_time_t() - s.m_start.get_time_t());
        } else {
            out += '-' + date_code(s.m_end);
        }
    }
    return out;
}

struct GoldenWindow {
    const char* name;
    int from[5]; // year, month, day, hour, minute
    int to[5];
};

// Both spring changes (New York 8 March, Berlin 29 March), both autumn ones
// (Berlin 25 October, New York 1 November) and two years around them, the
// ends at odd times of day.
const GoldenWindow C_Windows[] = {
    {"spring", {2026, 3, 1, 10, 17}, {2026, 4, 12, 16, 40}},
    {"autumn", {2026, 10, 18, 0, 0}, {2026, 11, 15, 23, 59}},
    {"two years", {2025, 7, 1, 9, 5}, {2027, 7, 1, 9, 5}},
};

struct GoldenRule {
    const char* text; // %B and %E stand for a begin and an end inside the window
    R::E_RangeType range;
    bool long_window; // few enough occurrences for two years
};

// Days 0-6 from Sunday; months and days of the month from 0 in the codes.
const GoldenRule C_Rules[] = {
    {"T=0;", R::Range_StartEnd, true},
    {"T=8;", R::Range_StartEnd, true},
    {"T=1@N=45000;", R::Range_Point, false},
    {"T=1@N=86400;", R::Range_StartEnd, false},
    {"T=1@N=50400@W=1;", R::Range_Point, false},
    {"T=1@N=39600@X=2026030820260310;", R::Range_Point, false},
    {"T=2@N=1@A=32400;", R::Range_StartEnd, false},
    {"T=2@N=1@A=9000;", R::Range_Point, false},
    {"T=2@N=3@A=32400,64800;", R::Range_StartEnd, false},
    {"T=2@N=2@A=32400@O=7210;", R::Range_StartEnd, false},
    {"T=2@N=1@A=32400@O=86410;", R::Range_StartDue, false},
    {"T=2@N=1@A=36000@O=-34210;", R::Range_StartEnd, false},
    {"T=2@N=1@A=36000@O=-234210;", R::Range_StartDue, false},
    {"T=2@N=1@A=32400@O=0;", R::Range_StartEnd, false},
    {"T=2@N=1@A=32400@O=2;", R::Range_StartEnd, false},
    {"T=2@N=1@A=32400@W=1;", R::Range_StartEnd, false},
    {"T=2@N=1@A=32400@W=2;", R::Range_StartEnd, false},
    {"T=2@N=1@A=32400@W=3;", R::Range_StartEnd, false},
    {"T=2@N=1@A=32400@W=-4;", R::Range_Point, false},
    {"T=2@N=1@A=32400@X=20260310,2026030320260305,20261028;", R::Range_StartEnd, false},
    {"T=2@N=1@A=32400@B=%B;", R::Range_StartEnd, false},
    {"T=2@N=1@A=32400@E=%E;", R::Range_StartEnd, false},
    {"T=2@N=7@A=36000@O=3610;", R::Range_StartEnd, true},
    {"T=3@N=1@D=1@A=36000;", R::Range_StartEnd, true},
    {"T=3@N=2@D=1,3,5@A=30600;", R::Range_StartEnd, false},
    {"T=3@N=1@D=0,6@A=9000,72000;", R::Range_Point, false},
    {"T=3@N=1@D=2@A=32400@W=1;", R::Range_StartEnd, true},
    {"T=3@N=1@D=4@A=32400@X=2026031220260402;", R::Range_StartDue, true},
    {"T=3@N=3@D=1@A=32400@B=%B@E=%E;", R::Range_StartEnd, true},
    {"T=4@N=1@D=30@A=32400;", R::Range_StartEnd, true},
    {"T=4@N=1@D=0,14@A=0;", R::Range_Point, true},
    {"T=4@N=1@D=52@A=0;", R::Range_StartEnd, true},
    {"T=4@N=1@D=95@A=43200;", R::Range_StartEnd, true},
    {"T=4@N=2@D=-1@A=32400@O=7210;", R::Range_StartEnd, true},
    {"T=4@N=1@D=14@A=32400@W=1;", R::Range_StartDue, true},
    {"T=5@N=1@D=514@A=0;", R::Range_StartEnd, true},
    {"T=5@N=1@D=5021@A=0;", R::Range_Point, true},
    {"T=5@N=1@D=328@A=43200;", R::Range_StartEnd, true},
    {"T=5@N=2@D=1530,2100@A=32400@X=20261031;", R::Range_StartEnd, true},
    {"T=6@Y=\"+1 Week\";", R::Range_StartEnd, true},
    {"T=6@Y=\" Week 1 +3 Day\";", R::Range_Point, false},
    {"T=6@Y=\"+1 Day\"@Z=\"@TIME +2 Hour\";", R::Range_StartEnd, false},
    {"T=6@Y=\"Now +1 Day\";", R::Range_Point, false},
    {"T=6@Y=\"+1 Day\"@X=2026030420260307;", R::Range_Point, false},
    {"T=7@S=%S;", R::Range_StartEnd, true},
};

OmDate at(const int (&f)[5], int zone)
{
    return OmDate(f[0], f[1] - 1, f[2] - 1, f[3], f[4], 0, 0, zone);
}

// The rule's text with its begin and end put a quarter and three quarters
// into the window, and set dates spread over it.
std::string rule_text(const std::string& pattern, const OmDate& from, const OmDate& to)
{
    const OmDuration span = to - from;
    const auto part = [&](double share) {
        return from + OmDuration(static_cast<std::int64_t>(span.get_as_seconds() * share));
    };
    const auto digits_of = [](const OmDate& d) {
        std::ostringstream s;
        s << d;
        return s.str();
    };
    std::string text = pattern;
    const auto put = [&text](const std::string& key, const std::string& value) {
        const std::size_t p = text.find(key);
        if (p != std::string::npos) {
            text.replace(p, key.size(), value);
        }
    };
    put("%B", digits_of(part(0.25)));
    put("%E", digits_of(part(0.75)));
    put("%S", digits_of(part(-0.1)) + "," + digits_of(part(0.2)) + "," + digits_of(part(0.6)) +
                  "," + digits_of(part(1.3)));
    return text;
}

class RepeatGolden : public RepeatFixture
{
protected:
    // One line per rule, zone, window, seed and count.
    static std::vector<std::string> corpus()
    {
        std::vector<std::string> lines;
        const char* zones[] = {"UTC", "Europe/Berlin", "America/New_York"};
        for (const char* tz : zones) {
            repeatzones::ZoneScope zone(tz);
            const int local = std::string(tz) == "UTC" ? 0 : OmDate::C_LocalTime;
            for (const GoldenWindow& w : C_Windows) {
                // Greenwich has no clock change in autumn either.
                if (local == 0 && std::string(w.name) == "autumn") {
                    continue;
                }
                const OmDate from = at(w.from, local);
                const OmDate to = at(w.to, local);
                g_zone = from.get_timezone();
                const bool long_window = (to - from).get_as_days() > 100;
                const OmDuration span = to - from;
                struct Seed {
                    const char* name;
                    OmDate date;
                };
                const Seed seeds[] = {
                    {"none", OmDate(OmDate::C_Blank)},
                    {"far before", from - OmDuration(3 * 365 * 86400LL + 7 * 3600)},
                    {"before", from - OmDuration(40 * 86400LL + 3 * 3600 + 13 * 60)},
                    {"at the start", from},
                    {"inside", from + OmDuration(span.get_as_seconds() / 3 + 5400)},
                    {"after", to + OmDuration(9 * 86400LL + 3600)},
                    {"in Greenwich", from + OmDuration(span.get_as_seconds() / 2)},
                };
                for (const GoldenRule& r : C_Rules) {
                    if (long_window && !r.long_window) {
                        continue;
                    }
                    const std::string text = rule_text(r.text, from, to);
                    const int capability = caps(r.range);
                    for (const Seed& s : seeds) {
                        OmDate seed_date = s.date;
                        if (std::string(s.name) == "in Greenwich") {
                            if (local == 0) {
                                continue;
                            }
                            seed_date.set_timezone(0);
                        }
                        OmDateSlot seed(OmDate::C_Blank, OmDate::C_Blank, false);
                        if (seed_date.is_ok()) {
                            if (r.range == R::Range_StartDue) {
                                seed = OmDateSlot(seed_date - OmDuration(7200), seed_date, true);
                            } else if (r.range == R::Range_StartEnd) {
                                seed = OmDateSlot(seed_date, seed_date + OmDuration(3600), true);
                            } else {
                                seed = OmDateSlot(seed_date, seed_date, false);
                            }
                        }
                        const bool few =
                            std::string(s.name) == "before" || std::string(s.name) == "inside";
                        for (const int count : {10000, 3}) {
                            if (count == 3 && !few) {
                                continue;
                            }
                            FakeConfig config(capability);
                            config.add_holiday(from + OmDuration(10 * 86400));
                            OmDateRepeat rule;
                            rule.initialise(&config);
                            rule.from_string(text);
                            std::vector<OmDateSlot> out;
                            const int result = rule.generate_slots(seed, OmDateSlot(from, to, true),
                                                                   count, &config, out);
                            std::string line = std::string(tz) + " | " + w.name + " | " + text +
                                               " | " + s.name + " " + date_code(seed.m_start) +
                                               " | " + std::to_string(count) + " | " +
                                               std::to_string(result) + " |" + slot_code(out);
                            if (count == 10000 && rule.get_range_start().is_ok()) {
                                // As the owner's rule keeps them, with the slots before
                                // the occurrences.
                                OmDateRepeat owned;
                                owned.initialise(&config);
                                owned.from_string(text);
                                OmDateRepeat::set_global_range(OmDateSlot(from, to, true), count);
                                owned.generate(true, seed, &config);
                                line += " | back" + slot_code(owned.get_back_slots());
                            }
                            lines.push_back(line);
                        }
                    }
                }
            }
        }
        return lines;
    }
};

TEST_F(RepeatGolden, OccurrencesAreThoseKept)
{
    const std::vector<std::string> lines = corpus();
    const std::string path = omtest::data_path("repeat/occurrences.txt").toStdString();
    if (std::getenv("OM_REGENERATE_GOLDEN") != nullptr) {
        std::ofstream out(path, std::ios::binary);
        for (const std::string& line : lines) {
            out << line << '\n';
        }
    }
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in.good()) << path;
    std::vector<std::string> kept;
    for (std::string line; std::getline(in, line);) {
        kept.push_back(line);
    }
    ASSERT_EQ(lines.size(), kept.size());
    int differing = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i], kept[i]) << "line " << i + 1;
        if (lines[i] != kept[i] && ++differing == 10) {
            FAIL() << "more lines differ";
        }
    }
}

} // namespace repeatgolden
