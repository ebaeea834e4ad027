// English descriptions of a repeat rule, the typed exclusion list and the
// choice lists of the repeat editor.
#include "omdaterepeat.h"

#include "LibCore/omidstring.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/date/omwallclock.h"
#include "LibObject/object/omid.h"

#include "LibDate/date/omrepeatconfig.h"

namespace
{

void add_csv(std::string& line, const std::string& entry)
{
    if (!line.empty()) {
        line += ", ";
    }
    line += entry;
}

std::string time_text(const OmDuration& time_of_day)
{
    return OmWallClock::time_of_day_text(time_of_day);
}

std::string set_dates_text(const std::vector<OmDate>& dates)
{
    std::string list;
    for (const OmDate& d : dates) {
        add_csv(list, d.to_string("%C"));
    }
    return "On " + list;
}

// Splits at every separator; a separator closes its piece even when empty,
// and an empty last piece is not kept.
std::vector<std::string> split(const std::string& text, char separator)
{
    // "a,,b" gives "a", "" and "b", "a," gives just "a", and an empty text gives no pieces at all,
    // which set_exclude() has to allow for.
    std::vector<std::string> pieces;
    std::string piece;
    for (char c : text) {
        if (c == separator) {
            pieces.push_back(piece);
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) {
        pieces.push_back(piece);
    }
    return pieces;
}

} // namespace

std::string to_count(int count, const std::string& unit)
{
    if (count == 1) {
        return "Every " + unit;
    }
    return "Every " + std::to_string(count) + " " + unit + "s";
}

std::string OmDateRepeat::get_interval_unit() const
{
    std::string unit;
    switch (m_type) {
    case Repeat_Days:
        unit = "day";
        break;
    case Repeat_Weeks:
        unit = "week";
        break;
    case Repeat_Months:
        unit = "month";
        break;
    case Repeat_Years:
        unit = "year";
        break;
    default:
        // Returns at once instead of breaking out, as the plural rule below would otherwise turn
        // the blank unit into a lone "s".
        return std::string();
    }
    return m_interval == 1 ? unit : unit + "s";
}

// Three ranges share one int: below 0 is passed on as a negative ordinal, 0 to 39 is a day counted
// from 0 (14 reads as the 15th), and 40 upwards is a weekday of a given week, built as 40 + 10 *
// week + weekday. get_days_options() builds its ids to the same layout, so the two must change
// together.
std::string OmDateRepeat::monthday_to_string(int code) const
{
    OmLocale& locale = *omlocale();
    if (code < 0) {
        return locale.get_ordinal(code, true);
    }
    if (code < 40) {
        return locale.get_ordinal(code + 1, true);
    }
    // Code 63 gives week 2 and weekday 3, so the third such weekday. Week 5, codes 90 to 96, is no
    // sixth week: it is sent as ordinal -1.
    const int week = (code - 40) / 10;
    const int weekday = (code - 40) % 10;
    return locale.get_ordinal(week == 5 ? -1 : week + 1, true) + " " +
           locale.weekday_name(weekday, false);
}

// Codes from 5000 hold a weekday of a numbered week as 5000 + 10 * week + weekday: 5123 is weekday
// 3 of "week 13", as weeks are stored from 0. Smaller codes hold a month and a day and need the
// split below.
std::string OmDateRepeat::yearday_to_string(int code) const
{
    OmLocale& locale = *omlocale();
    if (code >= 5000) {
        const int week = (code - 5000) / 10;
        const int weekday = (code - 5000) % 10;
        return locale.weekday_name(weekday, false) + " week " + std::to_string(week + 1);
    }
    // Each month owns a block of 200 codes with its day shifted up by 100, so that negative days
    // stay inside the block. Code 514 is month 2, day 14, shown as 15; code 499 is also month 2,
    // with day -1.
    const int month = code / 200;
    const int day = (code % 200) - 100;
    // The day part follows the codes of monthday_to_string(), so 563 leaves 63, a weekday of a
    // week, and is worded there.
    if (day > 39) {
        return monthday_to_string(day) + " in " + locale.month_name(month, true);
    }
    if (day < 0) {
        return locale.get_ordinal(day, true) + " day in " + locale.month_name(month, true);
    }
    return std::to_string(day + 1) + "-" + locale.month_name(month, true);
}

std::string OmDateRepeat::get_days_str() const
{
    std::string list;
    switch (m_type) {
    case Repeat_Weeks:
        for (int code : pattern().m_days) {
            // Codes outside the week are left out, since the stored-text reader accepts any 32-bit
            // number as a day; weekday_name() is asked here for 0 to 6 only.
            if (code >= 0 && code <= 6) {
                add_csv(list, omlocale()->weekday_name(code, true));
            }
        }
        return list;
    case Repeat_Months:
        for (int code : pattern().m_days) {
            add_csv(list, monthday_to_string(code));
        }
        return list;
    case Repeat_Years:
        for (int code : pattern().m_days) {
            add_csv(list, yearday_to_string(code));
        }
        return list;
    // This text already opens with "On ", unlike the bare lists of the other types, so a caller
    // must not put its own "on" before it.
    case Repeat_SetDates:
        return set_dates_text(pattern().m_set);
    default:
        return list;
    }
}

// The two wordings serve different places: the sentence form stands alone with a capital and a
// full stop, the other starts with a blank so that to_natural() can append it directly to its
// text.
std::string OmDateRepeat::workday_to_natural(bool sentence, const OmRepeatConfig* config) const
{
    const auto work = get_workday();
    // Without a configuration there is no text even for plain work days, although only the named
    // time types need one for the lookup.
    if (work.first == Work_None || config == nullptr) {
        return std::string();
    }
    const std::string name = work.second == -1
                                 ? std::string("work")
                                 : config->get_timetypes().get_id_name(OmId(work.second, -1, -1));
    switch (work.first) {
    case Work_Next:
        return sentence ? "Next " + name + " day." : " on next " + name + " day";
    case Work_Only:
        return sentence ? "Only on " + name + " days." : " only on " + name + " days";
    case Work_IfAvailable:
        return sentence ? "If " + name + " days available." : " if " + name + " days available";
    default:
        return std::string();
    }
}

std::string OmDateRepeat::offset_to_natural() const
{
    if (m_type == Repeat_Expression) {
        return pattern().m_offsetExp;
    }
    if (m_type == Repeat_None || m_type == Repeat_Choice) {
        return std::string();
    }
    OmDuration duration;
    int days = 0;
    const int kind = get_offset_details(duration, days);
    const E_RangeType range = get_range_type();
    if (range != Range_StartEnd && range != Range_StartDue) {
        return std::string();
    }
    // Offsets count forward from the start in a start-end range and back from the end or due date
    // in a start-due range. Two days thus read "2 days after at" or "2 days before at" and the
    // time.
    const bool after = range == Range_StartEnd;
    switch (kind) {
    case 1: {
        const std::string t = time_text(duration);
        if (days < 1) {
            return (after ? "At " : "Due date at ") + t;
        }
        const std::string count =
            days == 1 ? std::string("1 day ") : std::to_string(days) + " days ";
        return count + (after ? "after at " : "before at ") + t;
    }
    case 0:
        return duration.to_string_day(false) + (after ? " after start." : " before end.");
    case 2:
        return "End of last repeat.";
    case 4:
        return pattern().m_offsetExp;
    default:
        return std::string();
    }
}

std::string OmDateRepeat::get_exclude_string() const
{
    std::string text;
    for (int i = 0; i < pattern().m_exclude.size(); ++i) {
        const OmDateSlot& slot = pattern().m_exclude[i].m_date;
        if (i > 0) {
            text += ",";
        }
        const std::string start = slot.m_start.to_string("%E");
        const std::string end = slot.m_end.to_string("%E");
        text += start;
        // The ends are compared as formatted text, not as dates: a one-day slot from set_exclude()
        // runs from midnight to 23:59:59, so its dates differ although the day is the same.
        if (end != start) {
            text += "-" + end;
        }
    }
    return text;
}

std::string OmDateRepeat::range_to_string(bool with_exclusions) const
{
    std::string text;
    if (pattern().m_begin.is_ok()) {
        text += "From " + pattern().m_begin.to_string("%C");
    }
    if (pattern().m_end.is_ok()) {
        text += (text.empty() ? "To " : " to ") + pattern().m_end.to_string("%C");
    }
    if (with_exclusions) {
        const std::string excluded = get_exclude_string();
        if (!excluded.empty()) {
            text += (text.empty() ? "Excluding " : " excluding ") + excluded;
        }
    }
    return text;
}

std::string OmDateRepeat::to_natural(const OmRepeatConfig* config) const
{
    std::string times;
    if (get_level_type() != Level_Day) {
        std::string list;
        for (const OmDuration& at : pattern().m_at) {
            add_csv(list, time_text(at));
        }
        if (!list.empty()) {
            times = " at " + list;
        }
    }
    const std::string work = workday_to_natural(false, config);
    // Shared by weeks, months and years. The days are left out when none are set; times and work
    // bring their own leading blank, and both may be empty.
    auto with_days = [&](const char* unit) {
        std::string text = to_count(m_interval, unit);
        if (!pattern().m_days.empty()) {
            text += " on " + get_days_str();
        }
        return text + times + work;
    };
    switch (m_type) {
    case Repeat_HMS:
        return "Every " + OmDuration(m_interval).to_string(false);
    case Repeat_Days:
        return to_count(m_interval, "day") + times + work;
    case Repeat_Weeks:
        return with_days("week");
    case Repeat_Months:
        return with_days("month");
    case Repeat_Years:
        return with_days("year");
    case Repeat_Expression:
        return pattern().m_exp;
    case Repeat_SetDates:
        return set_dates_text(pattern().m_set);
    case Repeat_Choice:
        return "When I Choose.";
    default:
        return std::string();
    }
}

// ---------------------------------------------------------------- exclusions from text

void OmDateRepeat::set_exclude(const std::string& text, bool fixed)
{
    // Thirty days of time: an age past which exclusions go.
    const OmDate cutoff = OmDateUtils::now() - OmDuration(30, 0, 0);
    OmDateSet result;
    for (const std::string& entry : split(text, ',')) {
        const std::vector<std::string> pieces = split(entry, '&');
        // An empty item (two commas in a row) names no day: skip it. An
        // empty first piece before "&" is today: the time alone reads so.
        if (pieces.empty() || (pieces[0].empty() && (pieces.size() < 2 || pieces[1].empty()))) {
            continue;
        }
        std::string first = pieces[0];
        std::string last = pieces.size() > 1 ? pieces[1] : pieces[0];
        // A run typed backwards still covers its first and last days whole.
        if (OmDate(last + " 12:00AM", nullptr, nullptr) <
            OmDate(first + " 12:00AM", nullptr, nullptr)) {
            // The texts are swapped, not the finished dates, so that midnight still goes to the
            // earlier day and 23:59:59 to the later one.
            std::swap(first, last);
        }
        const OmDate start = OmDate(first + " 12:00AM", nullptr, nullptr);
        const OmDate end = OmDate(last + " 23:59:59", nullptr, nullptr);
        // A text that reads as no date excludes nothing.
        if (start.is_ok() && end.is_ok() && !(end < cutoff)) {
            // Only the end was held against the cutoff, so a run that began long ago but ended
            // recently is kept whole.
            result.add(OmDateSlot(start, end, true), 0);
        }
    }
    // Cleaned before the comparison, so that what is compared is exactly what would be stored.
    clean_exclude(result);
    if (!(result == pattern().m_exclude)) {
        invalidate();
        edit_pattern().m_exclude = result;
    }
    set_fixed(Fixed_Exclude, fixed);
}

// ---------------------------------------------------------------- choice lists

OmIdString OmDateRepeat::get_types()
{
    // The position of a name becomes its id, so the order has to follow the repeat type numbers
    // and the loop bound the number of names.
    static const char* const names[] = {"Not repeating", "H/M/S",     "Days",
                                        "Weeks",         "Months",    "Years",
                                        "Expression",    "Set Dates", "Choice"};
    OmIdString list;
    for (int i = 0; i < 9; ++i) {
        list.add(OmId(i, -1, -1), names[i]);
    }
    return list;
}

OmIdString OmDateRepeat::get_days_options(int type, bool flag) const
{
    OmIdString list;
    OmLocale& locale = *omlocale();
    switch (type) {
    case Repeat_Weeks:
        for (int i = 0; i < 7; ++i) {
            // Rotates the week to begin at the locale's first day: with first day 1, i = 6 gives 7
            // % 7 = 0. The added 7 matters for a negative sum, where % keeps the sign: -1 becomes
            // 6.
            const int day = (((i + locale.get_firstday()) % 7) + 7) % 7;
            list.add(OmId(day, -1, -1), locale.weekday_name(day, true));
        }
        break;
    case Repeat_Months:
        for (int n = 1; n <= 31; ++n) {
            list.add(OmId(n - 1, -1, -1), locale.get_ordinal(n, true));
        }
        for (int n = -1; n >= -5; --n) {
            list.add(OmId(n, -1, -1), locale.get_ordinal(n, true));
        }
        for (int week = 0; week <= 5; ++week) {
            for (int day = 0; day <= 6; ++day) {
                const int code = 40 + 10 * week + day;
                list.add(OmId(code, -1, -1), monthday_to_string(code));
            }
        }
        break;
    case Repeat_Years:
        // With the flag the ids are plain week numbers from 0 to 52, not year-day codes; without
        // it only the days already in the rule are listed.
        if (flag) {
            for (int i = 0; i <= 52; ++i) {
                list.add(OmId(i, -1, -1), "Week " + std::to_string(i + 1));
            }
        } else {
            for (int code : pattern().m_days) {
                list.add(OmId(code, -1, -1), yearday_to_string(code));
            }
        }
        break;
    case Repeat_SetDates:
        for (const OmDate& d : pattern().m_set) {
            // The date's id: year, day of year and second of day.
            list.add(OmId(d.get_year(), d.get_day_of_year(), d.get_second_of_day()),
                     d.to_string("%C"));
        }
        break;
    default:
        break;
    }
    return list;
}
