/*
 * Turns typed date text into a list of expression terms. The constructor splits the text into
 * tokens, and read takes them from the front, handing words, numbers and "+" steps to separate
 * methods that consume further tokens and add terms to m_exp. Their outcome steers the loop: E_Go
 * continues, E_Stop returns the terms gathered so far, and E_Invalid replaces them with a single
 * Invalid term. A month name waits in m_pending until a day number claims it or the text ends.
 * Reading uses up the tokens, so one reader serves one text.
 */
#include "omdatetextreader.h"

#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/number.h"
#include "omdate.h"
#include "omdatedetails.h"
#include "omdateparser.h"
#include "omdateutils.h"
#include "omlocale.h"

#include <algorithm>

namespace
{
// Typed counts are capped far beyond any real use, so no later arithmetic on
// them can overflow.
const int C_MaxTypedNumber = 1000000;

// Takes a long long so that a caller can multiply first and cap afterwards, as the week step does.
int capped(long long value)
{
    return static_cast<int>(
        std::max<long long>(-C_MaxTypedNumber, std::min<long long>(value, C_MaxTypedNumber)));
}

int typed_number(const std::string& token)
{
    return capped(om_string_to_int(token, 0));
}
} // namespace

OmDateTextReader::OmDateTextReader(const std::string& text)
{
    // Only splits the text; nothing is interpreted before read is called.
    OmDateParser::split_tokens(m_tokens, text);
}

bool OmDateTextReader::number_follows()
{
    // Leading whitespace is consumed even when the answer is false, so a caller that cares about a
    // gap has to look for it first. The number itself stays in place for pop_number.
    m_tokens.pop_whitespace();
    return m_tokens.size() > 0 && m_tokens.is_numeric() && !m_tokens.first_token().empty();
}

int OmDateTextReader::pop_number(int& digits)
{
    const std::string t = m_tokens.pop_token();
    // The length as typed, leading zeros included: "05" gives the value 5 with 2 digits.
    // read_date_parts tells years from days by this length, which the value alone could not show.
    // Call this only after number_follows has returned true.
    digits = static_cast<int>(t.size());
    return typed_number(t);
}

bool OmDateTextReader::weekday_follows(int& weekday)
{
    m_tokens.pop_whitespace();
    if (m_tokens.size() == 0 || !m_tokens.is_alphabetic()) {
        return false;
    }
    // The weekday token is left for the caller to pop. A word that is no weekday sets the output
    // negative and returns false.
    weekday = omlocale()->weekday_number(m_tokens.first_token());
    return weekday >= 0;
}

OmDateExp OmDateTextReader::read()
{
    m_tokens.pop_whitespace();
    while (m_tokens.size() > 0) {
        E_Outcome outcome = E_Go;
        // A copy, as the branches below pop the token it came from.
        const std::string first = m_tokens.first_token();
        if (m_tokens.is_alphabetic() && !first.empty()) {
            outcome = read_word(m_tokens.pop_token());
        } else if (m_tokens.is_numeric() && !first.empty()) {
            outcome = read_number(m_tokens.pop_token());
        } else if (first == "+") {
            // Unlike the other branches, this one leaves the "+" for the called method to pop.
            outcome = read_relative_step();
        } else if (first == "@") {
            m_tokens.pop_token();
            // The tag follows at once; "@" alone names nothing.
            if (m_tokens.size() == 0 || !m_tokens.is_alphabetic() ||
                m_tokens.first_token().empty()) {
                outcome = E_Invalid;
            } else {
                add(OmDateExpTerm::Relative, 0, m_tokens.pop_token());
            }
        } else if (first == "(") {
            m_tokens.pop_token();
            add(OmDateExpTerm::GroupStart, 0);
        } else if (first == "|") {
            m_tokens.pop_token();
            add(OmDateExpTerm::GroupOr, 0);
        } else if (first == ")") {
            m_tokens.pop_token();
            add(OmDateExpTerm::GroupEnd, 0);
        } else if (first == "." || first == ",") {
            m_tokens.pop_token();
        } else {
            outcome = E_Invalid;
        }
        // Checked after each token and ahead of E_Stop, so a value out of range refuses the whole
        // text even where reading would have stopped with a result.
        if (m_outOfRange) {
            outcome = E_Invalid;
        }
        if (outcome == E_Invalid) {
            return refused();
        }
        if (outcome == E_Stop) {
            return m_exp;
        }
        m_tokens.pop_whitespace();
    }
    // No day number claimed the month. For "MAY 2024" the year was added while reading, and the
    // month follows only here.
    if (m_pending >= 0) {
        add(OmDateExpTerm::SetMonth, m_pending);
        // The range has to be checked again, because this term was added after the loop's own
        // check.
        if (m_outOfRange) {
            return refused();
        }
    }
    return m_exp;
}

OmDateExp OmDateTextReader::refused()
{
    // Drops the terms gathered so far, so the caller gets nothing but the Invalid term and no
    // half-read date.
    m_exp.set_defaults();
    m_exp.add_term(OmDateExpTerm::Invalid, 0);
    return m_exp;
}

OmDateTextReader::E_Outcome OmDateTextReader::read_word(const std::string& w)
{
    // The word has already been popped. Names from the locale are tried first, so a weekday or
    // month name wins over a keyword with the same spelling. Keywords are compared exactly, in
    // upper case.
    const OmLocale* loc = omlocale();
    const int weekday = loc->weekday_number(w);
    if (weekday >= 0) {
        add(OmDateExpTerm::SetWeekday, weekday);
        OmDateParser::date_separator(m_tokens);
        return E_Go;
    }
    const int month = loc->month_number(w);
    if (month >= 0) {
        // Held back because the number after it decides its use: in "MAY 5" read_number adds the
        // day and then this month. A second month name replaces one that is still waiting.
        m_pending = month;
        OmDateParser::date_separator(m_tokens);
        return E_Go;
    }
    if (w == "NEXT" || w == "LAST") {
        return read_next_last(w == "NEXT" ? 1 : -1);
    }
    if (w == "NOW") {
        add(OmDateExpTerm::Now, 0);
    } else if (w == "TOMORROW" || w == "TOM") {
        add(OmDateExpTerm::Tomorrow, 0);
    } else if (w == "YESTERDAY" || w == "YES") {
        add(OmDateExpTerm::Yesterday, 0);
    } else if (w == "TODAY" || w == "TOD") {
        add(OmDateExpTerm::Today, 0);
    } else if (w == "HOUR") {
        // Without a number the word adds no term and reading goes on; the same holds for the
        // minute, second and week words below.
        if (number_follows()) {
            int digits = 0;
            const int hour = pop_number(digits);
            OmDateParser::handle_am_pm(m_tokens, hour, 0, 0, 0, true, true, m_exp);
        }
    } else if (w == "MINUTE" || w == "SECOND" || w == "USECOND" || w == "WEEK") {
        if (number_follows()) {
            int digits = 0;
            const int n = pop_number(digits);
            if (w == "MINUTE") {
                add(OmDateExpTerm::SetMinute, n);
            } else if (w == "SECOND") {
                add(OmDateExpTerm::SetSecond, n);
            } else if (w == "USECOND") {
                add(OmDateExpTerm::SetMicro, n);
            } else {
                // Weeks are typed from 1 and held from 0: "WEEK 12" gives 11.
                add(OmDateExpTerm::SetWeek, n - 1);
            }
        }
    } else if (w == "GMT" || w == "UTC") {
        return read_zone();
    } else if (w == "DST") {
        add(OmDateExpTerm::DST, 1);
    } else if (w == "NODST") {
        add(OmDateExpTerm::DST, 0);
    } else if (w == "DEFAULTZONE") {
        add(OmDateExpTerm::Zone, OmDate::C_DefaultTime);
    } else if (w == "LOCAL") {
        add(OmDateExpTerm::Zone, OmDate::C_LocalTime);
    } else if (w == "WORKDAY") {
        add(OmDateExpTerm::AddWorkday, 0);
    } else if (w == "WORKDAYFOR") {
        add(OmDateExpTerm::AddWorkday, 0, m_tokens.pop_token());
    } else if (w == "FIXED") {
        add(OmDateExpTerm::FixedWorkday, 0);
    } else if (w == "FIXEDFOR") {
        add(OmDateExpTerm::FixedWorkday, 0, m_tokens.pop_token());
    } else {
        return E_Invalid;
    }
    return E_Go;
}

OmDateTextReader::E_Outcome OmDateTextReader::read_zone()
{
    // A signed number apart from the zone and followed by a unit word
    // ("UTC +5 Hour", "UTC +-5 Hour") is a step, as a zone and a step are
    // written.
    if (m_tokens.size() > 0 && OmTokenSet::is_whitespace_token(m_tokens.first_token())) {
        // The look-ahead works on a copy, so m_tokens is untouched when the pattern does not fit.
        OmTokenSet probe = m_tokens;
        probe.pop_whitespace();
        const bool plus = probe.match('+');
        if (plus) {
            probe.match('-'); // a negative step: "+-5 Hour"
        }
        if (plus || probe.match('-')) {
            probe.pop_whitespace();
            if (probe.size() > 0 && probe.is_numeric()) {
                probe.pop_token();
                probe.pop_whitespace();
                if (probe.size() > 0 && probe.is_alphabetic()) {
                    // Only the zone is added, with offset 0. The sign and number remain for the
                    // main loop: "UTC +5 Hour" becomes this zone followed by an hour step of 5.
                    add(OmDateExpTerm::Zone, OmDateUtils::seconds_to_zone(0, false, false));
                    return E_Go;
                }
            }
        }
    }
    // Must be determined before number_follows is called, since that swallows the whitespace.
    const bool spaced =
        m_tokens.size() > 0 && OmTokenSet::is_whitespace_token(m_tokens.first_token());
    int sign = 1;
    bool signed_offset = true;
    if (m_tokens.match('+')) {
        sign = 1;
    } else if (m_tokens.match('-')) {
        sign = -1;
    } else {
        signed_offset = false;
    }
    int hours = 0;
    int minutes = 0;
    // Without a sign only digits right after the zone are its offset: a
    // number apart from it ("UTC 5/Sep") is the next part of the date.
    if (!(spaced && !signed_offset) && number_follows()) {
        int digits = 0;
        hours = pop_number(digits) * sign;
        if (m_tokens.match(':')) {
            if (!number_follows()) {
                // A colon without minutes ends the reading before a zone term has been added.
                return E_Stop;
            }
            // The sign applies to the minutes as well: "UTC-3:30" gives -3 and -30, which is
            // -12600 seconds.
            minutes = pop_number(digits) * sign;
        }
    }
    // Widened before multiplying: hours may be as large as the cap of 1000000, and 3600 times that
    // does not fit in 32 bits.
    add(OmDateExpTerm::Zone,
        OmDateUtils::seconds_to_zone(static_cast<std::int64_t>(hours) * 3600 + minutes * 60, false,
                                     false));
    return E_Go;
}

OmDateTextReader::E_Outcome OmDateTextReader::read_next_last(int sign)
{
    const std::string t = m_tokens.pop_token();
    const int weekday = t.empty() ? -1 : omlocale()->weekday_number(t);
    if (weekday >= 0) {
        // A named weekday takes two terms, the shift by a week and then the weekday: "LAST MONDAY"
        // gives -7 days followed by the weekday.
        add(OmDateExpTerm::AddDay, 7 * sign);
        add(OmDateExpTerm::SetWeekday, weekday);
        OmDateParser::date_separator(m_tokens);
    } else if (t == "WEEK") {
        add(OmDateExpTerm::AddDay, 7 * sign);
    } else if (t == "MONTH") {
        add(OmDateExpTerm::AddMonth, sign);
    } else if (t == "YEAR") {
        add(OmDateExpTerm::AddYear, sign);
    } else if (t == "WORKDAY") {
        add(OmDateExpTerm::AddWorkday, sign);
    } else if (t == "WORKDAYFOR") {
        add(OmDateExpTerm::AddWorkday, sign, m_tokens.pop_token());
    } else {
        // Another word after NEXT or LAST ends the reading but keeps the terms before it.
        return E_Stop;
    }
    return E_Go;
}

OmDateTextReader::E_Outcome OmDateTextReader::read_number(const std::string& token)
{
    // The number's meaning depends on what follows, tried in a fixed order: time, date with
    // separators, hour with am or pm, ordinal, month name, and last the number alone. The later
    // cases rely on the earlier ones having failed.
    const int a = typed_number(token);
    const int digits_a = static_cast<int>(token.size());
    m_tokens.pop_whitespace();

    if (OmDateParser::time_separator(m_tokens)) {
        if (!number_follows()) {
            return E_Stop;
        }
        int digits = 0;
        const int minute = pop_number(digits);
        int second = 0;
        int micro = 0;
        if (m_tokens.match(':')) {
            // A colon promises another part; if none comes, reading stops and no time is added.
            if (!number_follows()) {
                return E_Stop;
            }
            second = pop_number(digits);
            if (m_tokens.match('.')) {
                if (number_follows()) {
                    // The digits as a decimal fraction, truncated to whole
                    // microseconds: the first six digits, padded with zeros.
                    // Read as a double, ".0157" would come out one short.
                    const std::string f = m_tokens.pop_token();
                    std::string six;
                    for (std::size_t k = 0;
                         k < f.size() && six.size() < 6 && om_ascii_is_digit(f[k]); ++k) {
                        six += f[k];
                    }
                    // Zeros on the right keep the place value: "5" becomes 500000 and "0157"
                    // becomes 15700 microseconds, while "1234567" is cut to 123456.
                    six.resize(6, '0');
                    micro = om_string_to_int(six, 0);
                }
            }
        }
        OmDateParser::handle_am_pm(m_tokens, a, minute, second, micro, true, false, m_exp);
        return E_Go;
    }
    if (OmDateParser::date_separator(m_tokens)) {
        return read_date_parts(a, digits_a);
    }
    if (OmDateParser::handle_am_pm(m_tokens, a, 0, 0, 0, false, false, m_exp)) {
        return E_Go;
    }
    // The suffix is not compared with the number, so "2TH" reads like "2ND".
    if (m_tokens.match("ST") || m_tokens.match("ND") || m_tokens.match("RD") ||
        m_tokens.match("TH")) {
        int weekday = -1;
        if (weekday_follows(weekday)) {
            // A month has at most five of each weekday.
            if (a < 1 || a > 5) {
                return E_Invalid;
            }
            m_tokens.pop_token();
            // Position and weekday travel in one term, the position counted from 0: "2ND TUESDAY"
            // encodes 1 with that weekday. Without a weekday the ordinal is a day of the month, so
            // "15TH" sets day 14.
            add(OmDateExpTerm::SetWeekday, OmDateExpTerm::encode_weekday_month(a - 1, weekday));
            drop_point();
        } else {
            add(OmDateExpTerm::SetDay, a - 1);
        }
        return E_Go;
    }
    m_tokens.pop_whitespace();
    if (m_tokens.size() > 0 && m_tokens.is_alphabetic()) {
        // The month token is only looked at here and popped once it is known to be a month;
        // another word stays for the main loop. "5 MAY" gives day 4 and month 4, both counted from
        // 0.
        const int month = omlocale()->month_number(m_tokens.first_token());
        if (month >= 0) {
            m_tokens.pop_token();
            if (a > 100) {
                // Too large for a day (as elsewhere): a year before its month, as a year
                // and a month are written.
                add(OmDateExpTerm::SetYear, a);
                add(OmDateExpTerm::SetMonth, month);
                drop_point();
                return E_Go;
            } else {
                add(OmDateExpTerm::SetDay, a - 1);
            }
            add(OmDateExpTerm::SetMonth, month);
            drop_point();
            return E_Go;
        }
    }
    if (a <= 100) {
        // A small number alone could be a day, but without a waiting month there is nothing to
        // attach it to, so reading stops.
        if (m_pending < 0) {
            return E_Stop;
        }
        add(OmDateExpTerm::SetDay, a - 1);
        add(OmDateExpTerm::SetMonth, m_pending);
        // Cleared so that read does not add the same month again at the end of the text.
        m_pending = -1;
        return E_Go;
    }
    // Above 100 the number is a year. A waiting month stays in m_pending and is added once the
    // text ends.
    add(OmDateExpTerm::SetYear, a);
    return E_Go;
}

OmDateTextReader::E_Outcome OmDateTextReader::read_date_parts(int a, int digits_a)
{
    // Called with the first number and its separator already consumed. It reads one or two further
    // parts, decides which is day, month and year, and adds the terms only at the end, so an early
    // stop adds none of them.
    m_tokens.pop_whitespace();
    int m2 = -1;
    int b = -1;
    int digits_b = -1;
    if (m_tokens.size() > 0 && m_tokens.is_alphabetic() && !m_tokens.first_token().empty()) {
        m2 = omlocale()->month_number(m_tokens.pop_token());
    } else if (number_follows()) {
        b = pop_number(digits_b);
    } else {
        return E_Stop;
    }
    // Style 1 puts the day first and style 2 puts the year first in a date of three parts;
    // otherwise the month leads. A style matters only where names and digit counts leave the order
    // open.
    const int style = omlocale()->get_date_style();
    const bool named = m2 >= 0;
    const bool pending = m_pending >= 0;
    int day = 0;
    int month = 0; // counted from 0
    int year = 0;
    bool has_year = false;

    if (!OmDateParser::date_separator(m_tokens)) {
        if (pending) {
            day = a;
            month = m_pending;
            m_pending = -1;
            // With the month already named, a second number of more than two digits is a year:
            // "MAY 5/2024" gives day 5 and year 2024.
            if (digits_b > 2) {
                year = b;
                has_year = true;
            }
        } else if (named) {
            day = a;
            month = m2;
        } else if (style == 1) {
            // "5/9" is day 5 of September in style 1 and 9 May in the others. Style 2 also reads
            // month first here, as there is no year.
            day = a;
            month = b - 1;
        } else {
            day = b;
            month = a - 1;
        }
    } else {
        if (!number_follows()) {
            return E_Stop;
        }
        int digits_c = 0;
        const int c = pop_number(digits_c);
        // Used only for years of one or two digits; longer ones are taken as typed.
        auto y = [](int value, int digits) { return OmDateParser::adjusted_year(value, digits); };
        if (pending || named) {
            month = pending ? m_pending : m2;
            m_pending = pending ? -1 : m_pending;
            // The month is settled, so only day and year need sorting out. More than two digits
            // mark the year wherever it stands, as in "2024/MAY/5" and "5/MAY/2024"; the style
            // decides only when both are short.
            if (digits_a > 2) {
                day = c;
                year = a;
            } else if (digits_c > 2) {
                day = a;
                year = c;
            } else if (style == 2) {
                day = c;
                year = y(a, digits_a);
            } else {
                day = a;
                year = y(c, digits_c);
            }
        } else if (digits_a > 2) {
            // A long first part means year, month, day in any style: "2024/5/9" is 9 May.
            day = c;
            month = b - 1;
            year = a;
        } else if (digits_c > 2) {
            day = style == 1 ? a : b;
            month = (style == 1 ? b : a) - 1;
            year = c;
        } else if (style == 2) {
            day = c;
            month = b - 1;
            year = y(a, digits_a);
        } else {
            day = style == 1 ? a : b;
            month = (style == 1 ? b : a) - 1;
            year = y(c, digits_c);
        }
        has_year = true;
    }
    // The day is still counted from 1 here, while the month was brought to a count from 0 in the
    // branches above.
    add(OmDateExpTerm::SetDay, day - 1);
    add(OmDateExpTerm::SetMonth, month);
    // Without a typed year no year term is added, so -1 or 0 never stands in for one.
    if (has_year) {
        add(OmDateExpTerm::SetYear, year);
    }
    return E_Go;
}

OmDateTextReader::E_Outcome OmDateTextReader::read_relative_step()
{
    m_tokens.pop_token(); // "+"
    // A minus after the plus makes the step negative: "+-5 Hour" gives -5 hours.
    const int sign = m_tokens.match('-') ? -1 : 1;
    if (!number_follows()) {
        return E_Stop;
    }
    int digits = 0;
    const int v = pop_number(digits) * sign;
    m_tokens.pop_whitespace();
    const std::string unit = m_tokens.pop_token();
    // Matching by prefix accepts "H", "HOUR" and "HOURS" alike. The order of the tests matters
    // where prefixes overlap: WORKDAYFOR must come before WORKDAY, and both before W. A unit that
    // fits none, such as a lone "M", is consumed without adding a term.
    auto starts = [&](const char* prefix) {
        return unit.compare(0, std::string(prefix).size(), prefix) == 0;
    };
    if (unit == ":") {
        add(OmDateExpTerm::AddHour, v);
        if (m_tokens.size() > 0 && m_tokens.is_numeric() && !m_tokens.first_token().empty()) {
            // The sign is repeated for each part: "+-1:30" gives -1 hour and -30 minutes. Parts
            // that are not typed add no term.
            add(OmDateExpTerm::AddMinute, pop_number(digits) * sign);
            if (m_tokens.size() > 0 && m_tokens.first_token() == ":") {
                m_tokens.pop_token();
                add(OmDateExpTerm::AddSecond, typed_number(m_tokens.pop_token()) * sign);
            }
        }
    } else if (unit.empty()) {
        // no unit: the number is dropped
    } else if (starts("US")) {
        add(OmDateExpTerm::AddMicro, v);
    } else if (starts("S")) {
        add(OmDateExpTerm::AddSecond, v);
    } else if (starts("MI")) {
        add(OmDateExpTerm::AddMinute, v);
    } else if (starts("H")) {
        add(OmDateExpTerm::AddHour, v);
    } else if (starts("D")) {
        add(OmDateExpTerm::AddDay, v);
    } else if (starts("WORKDAYFOR")) {
        add(OmDateExpTerm::AddWorkday, v, m_tokens.pop_token());
    } else if (starts("WORKDAY")) {
        add(OmDateExpTerm::AddWorkday, v);
    } else if (starts("W")) {
        // Weeks are kept as days: the cap holds for the days, so that the
        // written count reads back as it is.
        add(OmDateExpTerm::AddDay, capped(7LL * v));
    } else if (starts("MO")) {
        add(OmDateExpTerm::AddMonth, v);
    } else if (starts("Y")) {
        add(OmDateExpTerm::AddYear, v);
    }
    return E_Go;
}
