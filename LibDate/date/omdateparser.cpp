/*
 * Turns typed text into a list of expression terms and, when a date is wanted, applies them to a
 * base date. Text passes through locale cleaning and whitespace reduction before the text reader
 * builds the terms; the token helpers split, match and complete the pieces of such text. Reading a
 * date adds one check between parsing and applying: a written day that its month does not have
 * yields the invalid date instead of rolling into the next month. Days and months are zero-based
 * in the terms, so the 31st is 30 and February is 1.
 */
#include "omdateparser.h"
#include "omdatetextreader.h"

#include "LibCore/omtokenset.h"
#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/number.h"
#include "LibCore/textstr/whitespace.h"
#include "omdate.h"
#include "omdatedetails.h"
#include "omdateutils.h"
#include "omlocale.h"

#include <algorithm>

namespace
{

// A fixed set, independent of the C locale; a form feed or vertical tab is not in it and becomes a
// token of its own in split_tokens.
bool is_space(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

OmDateExp OmDateParser::parse_date(const std::string& text)
{
    std::string s = text;
    const OmLocale* loc = omlocale();
    if (!loc->get_defaultlocale()) {
        s = loc->clean_date_string(s);
    }
    om_elim_whitespace(s, true, true, true, true);
    if (s.empty()) {
        // Empty input still gives an expression of one term, so applying it sets the blank date
        // rather than returning the base unchanged.
        OmDateExp exp;
        exp.add_term(OmDateExpTerm::Blank, 0);
        return exp;
    }
    return OmDateTextReader(s).read();
}

void OmDateParser::split_tokens(OmTokenSet& tokens, const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (om_ascii_is_digit(c)) {
            // The returned position is where scanning goes on, so it has to lie past i or the loop
            // would not end.
            i = static_cast<std::size_t>(tokens.push_numeric(text, static_cast<int>(i), 0));
        } else if (om_ascii_is_alpha(c)) {
            i = static_cast<std::size_t>(tokens.push_alpha(text, static_cast<int>(i), true, 0));
        } else if (is_space(c)) {
            std::size_t j = i;
            while (j < text.size() && is_space(text[j])) {
                ++j;
            }
            tokens.push_token(" ", 0);
            i = j;
        } else {
            tokens.push_token(c, 0);
            ++i;
        }
    }
}

// The result tells whether a marker was found, not whether terms were added: with force the time
// terms are added and the result can still be false. With hour_only the minute, second and
// microsecond of the base stay as they are.
bool OmDateParser::handle_am_pm(OmTokenSet& tokens, int hour, int minute, int second, int micro,
                                bool force, bool hour_only, OmDateExp& exp)
{
    const bool am = tokens.match(std::string("AM"));
    const bool pm = !am && tokens.match(std::string("PM"));
    if (!am && !pm && !force) {
        return false;
    }
    exp.add_term(OmDateExpTerm::SetHour, hour);
    if (!hour_only) {
        exp.add_term(OmDateExpTerm::SetMinute, minute);
        exp.add_term(OmDateExpTerm::SetSecond, second);
        exp.add_term(OmDateExpTerm::SetMicro, micro);
    }
    // The marker must follow SetHour because it corrects the hour already set: 12 AM becomes 0, 3
    // PM becomes 15, and 12 PM stays 12.
    if (am) {
        exp.add_term(OmDateExpTerm::AM, 1);
    } else if (pm) {
        exp.add_term(OmDateExpTerm::PM, 1);
    }
    return am || pm;
}

bool OmDateParser::date_separator(OmTokenSet& tokens)
{
    return tokens.match('-') || tokens.match('/') || tokens.match('.') || tokens.match(',');
}

bool OmDateParser::time_separator(OmTokenSet& tokens)
{
    return tokens.match(':') || tokens.match(';');
}

int OmDateParser::adjusted_year(int year, int digits)
{
    // The count is of digits as typed, so a year written 0099 stays 99.
    if (digits > 2) {
        return year;
    }
    const OmDateDetails now(OmDateUtils::now(), OmDate::C_OriginalTime);
    // With 2025 as the current year, 35 gives 2035, while 36 gives 2036, more than ten years
    // ahead, and so becomes 1936.
    int result = year + now.m_year / 100 * 100;
    if (result > now.m_year + 10) {
        result -= 100;
    }
    return result;
}

void OmDateParser::split_duration_tokens(std::vector<std::string>& tokens, const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // The point belongs to the number, so "1.5h" splits into "1.5" and "H".
        if (om_ascii_is_digit(c) || c == '.') {
            std::size_t j = i;
            while (j < text.size() && (om_ascii_is_digit(text[j]) || text[j] == '.')) {
                ++j;
            }
            tokens.push_back(text.substr(i, j - i));
            i = j;
        } else if (om_ascii_is_alpha(c)) {
            std::string word;
            while (i < text.size() && om_ascii_is_alpha(text[i])) {
                word += om_ascii_toupper(text[i]);
                ++i;
            }
            tokens.push_back(word);
        } else {
            // Other characters, blanks included, are dropped but still end the run before them.
            if (std::string("#()+-/:|").find(c) != std::string::npos) {
                tokens.emplace_back(1, c);
            }
            ++i;
        }
    }
}

// Looks at the first character only: "12" lies in the range '0' to '9'. A high of '\0' asks for
// exactly low.
bool OmDateParser::compare_token(const std::string& token, char low, char high)
{
    if (token.empty()) {
        return false;
    }
    const char c = token[0];
    return high == '\0' ? c == low : (c >= low && c <= high);
}

// A prefix test: "HOURS" matches "HOUR", but "H" does not.
bool OmDateParser::compare_token(const std::string& token, const std::string& text)
{
    return token.compare(0, text.size(), text) == 0;
}

namespace
{

// Terms that set fields without carrying an overflow into the next field:
// a day of the month set among them stands as written until the next term
// that does, or the end.
bool keeps_fields_as_set(OmDateExpTerm::E_Type type)
{
    switch (type) {
    case OmDateExpTerm::SetMicro:
    case OmDateExpTerm::SetSecond:
    case OmDateExpTerm::SetMinute:
    case OmDateExpTerm::SetHour:
    case OmDateExpTerm::SetDay:
    case OmDateExpTerm::SetMonth:
    case OmDateExpTerm::SetYear:
    case OmDateExpTerm::Relative:
    case OmDateExpTerm::Zone:
    case OmDateExpTerm::DST:
    case OmDateExpTerm::AM:
    case OmDateExpTerm::PM:
        return true;
    // Steps that add, move to a weekday or replace the date work on the complete date, so the
    // fields set after them form a new run.
    default:
        return false;
    }
}

// Whether a day of the month written in the text ("31 Feb 2027", "31st"
// in April) lies past the end of its month: applied, it would become a
// day of the next month, a date the user never typed. Relative steps
// ("+1 Month", "+40 Days") carry over as they always do. The month and
// year come from the same run of terms, else from the date the run starts
// on; inside a group that date is not known, and a year not written counts
// as a leap year.
bool names_missing_day(const OmDateExp& exp, const OmDateDetails& from,
                       const OmRepeatConfig* config)
{
    int depth = 0;
    int run = 0;
    // One pass beyond the last term, with NoTerm as its type, closes the final run.
    for (int i = 0; i <= exp.size(); ++i) {
        const OmDateExpTerm::E_Type type =
            i < exp.size() ? exp[i].get_type() : OmDateExpTerm::NoTerm;
        if (i < exp.size() && keeps_fields_as_set(type)) {
            continue;
        }
        int day = -1;
        int month = -1;
        int year = 0;
        bool has_year = false;
        // Within a run the last value set for a field wins, as it does when the terms are applied.
        for (int k = run; k < i; ++k) {
            const OmDateExpTerm& t = exp[k];
            if (t.get_type() == OmDateExpTerm::SetDay) {
                day = t.get_value();
            } else if (t.get_type() == OmDateExpTerm::SetMonth) {
                month = t.get_value();
            } else if (t.get_type() == OmDateExpTerm::SetYear) {
                year = t.get_value();
                has_year = true;
            }
        }
        // A negative day counts back from the end of the month and needs no check; -1 also stands
        // for no day at all.
        if (day >= 0 && (month < 0 || !has_year)) {
            if (depth == 0) {
                // Evaluating the terms before the run gives the date it starts on: in "+1 Month
                // 31st" the month to test is the one reached after the step.
                const OmDateDetails at =
                    run == 0
                        ? from
                        : OmDateDetails(exp.evaluate(from, config, 0, run), OmDate::C_OriginalTime);
                month = month < 0 ? at.m_month : month;
                year = has_year ? year : at.m_year;
            } else if (!has_year) {
                year = 2000;
            }
        }
        // For "31 Feb 2027" day 30 is compared with 28 and reported. A month still unknown inside
        // a group, or out of range, is not checked.
        if (day >= 0 && month >= 0 && month < 12 &&
            day >= OmDateUtils::days_in_month(month, year)) {
            return true;
        }
        if (type == OmDateExpTerm::GroupStart) {
            ++depth;
        } else if (type == OmDateExpTerm::GroupEnd && depth > 0) {
            --depth;
        }
        run = i + 1;
    }
    return false;
}

} // namespace

OmDate OmDateParser::read_date(const std::string& text, const OmRepeatConfig* config,
                               const OmDate* base)
{
    const OmDateExp exp = parse_date(text);
    const OmDate& start = base != nullptr ? *base : OmDate::C_Blank;
    // The check concerns the whole expression, so the first SetDay is enough to run it once;
    // without one, its evaluations are saved.
    for (int i = 0; i < exp.size(); ++i) {
        if (exp[i].get_type() != OmDateExpTerm::SetDay) {
            continue;
        }
        // The fields the expression starts from, as apply makes them.
        OmDateDetails from;
        if (start.is_ok()) {
            from.set_date(start, OmDate::C_OriginalTime);
        } else {
            from.set_date(OmDateUtils::now(), OmDate::C_DefaultTime);
        }
        if (names_missing_day(exp, from, config)) {
            return OmDate::C_Invalid;
        }
        break;
    }
    return exp.apply(start, config);
}

void OmDateParser::install_text_reader()
{
    // Registered as a plain function pointer, so the signature of read_date has to stay the one
    // OmDate expects.
    OmDate::set_text_reader(&OmDateParser::read_date);
}
