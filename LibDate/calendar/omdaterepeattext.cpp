// The compact stored text of a repeat rule ("T=3@N=2@D=1,3@A=32400;"), the
// first-version "REPEAT_*" items, the stream framing and equality.
#include "omdaterepeat.h"

#include "LibCore/error/omerror.h"
#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/numbertext.h"
#include "LibDate/date/omlocale.h"
#include "LibObject/object/omsrlvalue.h"
#include "omrepeatcompiled.h"

#include <climits>
#include <istream>
#include <ostream>
#include <sstream>

namespace
{

// A "-" passes at the front or directly after a digit, matching the number rule of tokenise(), so
// "2024-36001" counts as one number. An empty token passes as well, which is why read() tests the
// interval for being empty.
bool is_numeric(const std::string& token)
{
    for (size_t i = 0; i < token.size(); ++i) {
        const char c = token[i];
        if (om_ascii_is_digit(c)) {
            continue;
        }
        if (c == '-' && (i == 0 || om_ascii_is_digit(token[i - 1]))) {
            continue;
        }
        return false;
    }
    return true;
}

// Takes the whole 64-bit range; fields kept in 32 bits are checked afterwards by held().
long long to_number(const std::string& token)
{
    return om_read_integer(token, LLONG_MIN, LLONG_MAX);
}

// Splits a rule text into tokens: upper-cased words, numbers, quoted texts
// (without their quotes) and single characters. A date of a zone west of
// Greenwich carries a "-" between its digits ("...2024-36001"); a "-" that
// directly follows a digit and precedes one therefore continues the number,
// so such a date reads back whole.
std::vector<std::string> tokenise(const std::string& text)
{
    std::vector<std::string> tokens;
    size_t i = 0;
    const size_t n = text.size();
    // False past the end of the text, so the look-ahead at i + 1 needs no bounds test of its own.
    auto is_digit = [&](size_t k) { return k < n && om_ascii_is_digit(text[k]); };
    while (i < n) {
        const char c = text[i];
        const unsigned char u = static_cast<unsigned char>(c);
        // Control bytes separate like blanks: a stored rule cannot keep them.
        if (c == ' ' || c == ',' || c == ';' || u < 0x20 || u == 0x7f) {
            // Commas disappear here, so a list reaches read() as a plain run of number tokens. A
            // ";" disappears too and does not stop the reading, so text after a rule must be cut
            // off beforehand.
            ++i;
        } else if (om_ascii_is_alpha(c)) {
            std::string word;
            while (i < n && (om_ascii_is_alpha(text[i]) || text[i] == '_')) {
                word += om_ascii_toupper(text[i]);
                ++i;
            }
            tokens.push_back(word);
        } else if (om_ascii_is_digit(c) || c == '-') {
            // A leading "-" starts a new number: "-1,-2" gives two negative numbers, while "1-3"
            // stays a single token and is no range.
            std::string number(1, c);
            ++i;
            while (i < n) {
                if (is_digit(i)) {
                    number += text[i++];
                } else if (text[i] == '-' && is_digit(i + 1) && is_digit(i - 1)) {
                    number += text[i++];
                } else {
                    break;
                }
            }
            tokens.push_back(number);
        } else if (c == '"') {
            const size_t close = text.find('"', i + 1);
            const size_t end = close == std::string::npos ? n : close;
            // Control bytes cannot be kept in a stored rule, so they are not read
            // into an expression either (the setters refuse them).
            std::string quoted;
            for (size_t k = i + 1; k < end; ++k) {
                const unsigned char u = static_cast<unsigned char>(text[k]);
                if (u >= 0x20 && u != 0x7f) {
                    quoted += text[k];
                }
            }
            // Pushed even when empty: the reader pops one token as the value after "=", and
            // without it would take the next separator instead.
            tokens.push_back(quoted);
            i = close == std::string::npos ? n : close + 1;
        } else {
            tokens.emplace_back(1, c);
            ++i;
        }
    }
    return tokens;
}

// Reads with the date's own stream operator, the counterpart of the one to_string() uses to write
// it.
OmDate read_date_token(const std::string& token)
{
    OmDate date;
    std::istringstream s(token);
    s >> date;
    return date;
}

} // namespace

// Reads the tokens of one rule text into a rule; friend of the rule so that
// lists are stored as read, without the sorting of the setters.
class OmDateRepeatReader
{
public:
    OmDateRepeatReader(OmDateRepeat& rule, const std::string& text)
        : m_rule(rule), m_text(text), m_tokens(tokenise(text))
    {
    }

    // Takes items in whatever order they come and stops at the first fault with its code, leaving
    // in the rule what was read until then.
    int read();

private:
    bool more() const { return m_pos < m_tokens.size(); }
    // Needs more() to be true first; pop() tests that itself and gives an empty text at the end.
    const std::string& peek() const { return m_tokens[m_pos]; }
    std::string pop() { return more() ? m_tokens[m_pos++] : std::string(); }
    bool match(const std::string& expected)
    {
        if (more() && peek() == expected) {
            ++m_pos;
            return true;
        }
        return false;
    }
    bool next_numeric() const { return more() && is_numeric(peek()); }

    int fault(const std::string& key, const char* form);
    // A number the rule keeps in 32 bits; false with the fault raised when
    // it does not fit: cut, it would be some other value, saved so.
    bool held(const std::string& value, long long number, const char* what, int& fault);
    int fault_v1(const std::string& key, const char* form);
    int read_v1_days();
    int read_v1_weekday();
    int read_v1_monthday();
    int read_v1_yearday();

    OmDateRepeat& m_rule;
    // A reference, used in the message about an unknown key: the text given to the constructor
    // must outlive the reader.
    const std::string& m_text;
    std::vector<std::string> m_tokens;
    size_t m_pos = 0;
};

int OmDateRepeatReader::fault(const std::string& key, const char* form)
{
    // The form brings its own "%s" marks into the format: the first argument names the key, the
    // next two fill the form with the key and the assign sign. Every form passed here must hold
    // exactly two marks; fault_v1() passes one argument fewer and takes forms with one.
    const std::string format = std::string("%s should be of the form \"") + form + "\"";
    return omwarning(OmErrC_InvalidValue, OMLOC, format.c_str(), key.c_str(), key.c_str(),
                     OmDateRepeat::C_RepeatAssign.c_str());
}

bool OmDateRepeatReader::held(const std::string& value, long long number, const char* what,
                              int& fault)
{
    // Tested while still 64 bits wide: 3000000000 fits there but exceeds INT_MAX, 2147483647, and
    // gets an error instead of being cut. On false the caller has to return the fault at once.
    if (number >= INT_MIN && number <= INT_MAX) {
        return true;
    }
    fault =
        omerror(OmErrC_InvalidValue, OMLOC,
                "The repeat %s %s is out of range; the repeat is damaged.", what, value.c_str());
    return false;
}

int OmDateRepeatReader::fault_v1(const std::string& key, const char* form)
{
    const std::string format = std::string("%s should be of the form \"") + form + "\"";
    return omwarning(OmErrC_InvalidValue, OMLOC, format.c_str(), key.c_str(), key.c_str());
}

int OmDateRepeatReader::read()
{
    using R = OmDateRepeat;
    while (more()) {
        const std::string key = pop();
        if (key.empty() || key == R::C_RepeatSeparator) {
            continue;
        }
        if (key == R::C_RepeatType) {
            if (!match(R::C_RepeatAssign) || !next_numeric()) {
                return fault(R::C_RepeatType, "%s%s[0-6]");
            }
            // Any number but 1 to 8 is no type, however long it is.
            const long long type = to_number(pop());
            m_rule.set_type_int(type < INT_MIN || type > INT_MAX ? 0 : static_cast<int>(type));
        } else if (key == R::C_RepeatCaps) {
            if (!match(R::C_RepeatAssign) || !next_numeric()) {
                return omwarning(OmErrC_InvalidValue, OMLOC, "%s should be of the form \"C=\"",
                                 R::C_RepeatCaps.c_str());
            }
            pop();
        } else if (key == R::C_RepeatInterval) {
            if (!match(R::C_RepeatAssign) || !next_numeric()) {
                return fault(R::C_RepeatInterval, "%s%sN");
            }
            const std::string value = pop();
            // An empty quoted text counts as numeric and arrives here as an empty value, read as
            // an interval of 1.
            const long long interval = value.empty() ? 1 : to_number(value);
            int damaged = OmErrC_ok;
            if (!held(value, interval, "interval", damaged)) {
                return damaged;
            }
            m_rule.m_interval = static_cast<int>(interval);
        } else if (key == R::C_RepeatDays || key == R::C_RepeatAt || key == R::C_RepeatSet) {
            const std::string& constant = key == R::C_RepeatDays ? R::C_RepeatDays
                                          : key == R::C_RepeatAt ? R::C_RepeatAt
                                                                 : R::C_RepeatSet;
            if (!match(R::C_RepeatAssign)) {
                return fault(constant, "%s%sD[,D]");
            }
            if (key == R::C_RepeatDays) {
                // Emptied first, so a repeated key replaces the earlier list and an item without
                // numbers leaves none. The loop ends at the first token that is no number,
                // normally the separator before the next item.
                m_rule.edit_pattern().m_days.clear();
                while (next_numeric()) {
                    const std::string value = pop();
                    const long long day = to_number(value);
                    int damaged = OmErrC_ok;
                    if (!held(value, day, "day", damaged)) {
                        return damaged;
                    }
                    m_rule.edit_pattern().m_days.push_back(static_cast<int>(day));
                }
            } else if (key == R::C_RepeatAt) {
                m_rule.edit_pattern().m_at.clear();
                while (next_numeric()) {
                    m_rule.edit_pattern().m_at.emplace_back(to_number(pop()));
                }
            } else {
                m_rule.edit_pattern().m_set.clear();
                while (next_numeric()) {
                    m_rule.edit_pattern().m_set.push_back(read_date_token(pop()));
                }
            }
        } else if (key == R::C_RepeatOffset || key == R::C_RepeatWorkTime) {
            const std::string& constant =
                key == R::C_RepeatOffset ? R::C_RepeatOffset : R::C_RepeatWorkTime;
            if (!match(R::C_RepeatAssign)) {
                return fault(constant, "%s%sD");
            }
            if (key == R::C_RepeatOffset) {
                m_rule.m_offset = 0;
            } else {
                m_rule.m_work = 0;
            }
            if (!next_numeric()) {
                return fault(constant, "%s%sD");
            }
            const std::string text = pop();
            const long long value = to_number(text);
            if (key == R::C_RepeatOffset) {
                m_rule.m_offset = value;
            } else {
                int damaged = OmErrC_ok;
                if (!held(text, value, "workday code", damaged)) {
                    return damaged;
                }
                m_rule.m_work = static_cast<int>(value);
            }
        } else if (key == R::C_RepeatBegin || key == R::C_RepeatEnd) {
            const std::string& constant =
                key == R::C_RepeatBegin ? R::C_RepeatBegin : R::C_RepeatEnd;
            if (!match(R::C_RepeatAssign)) {
                return fault(constant, "%s%s\"DATE\"");
            }
            (key == R::C_RepeatBegin ? m_rule.edit_pattern().m_begin
                                     : m_rule.edit_pattern().m_end) = read_date_token(pop());
        } else if (key == R::C_RepeatDueExp || key == R::C_RepeatStartExp) {
            const std::string& constant =
                key == R::C_RepeatDueExp ? R::C_RepeatDueExp : R::C_RepeatStartExp;
            // The expression has to stand in quotes to arrive as one token; unquoted, it would be
            // split at blanks and operators, and only its first part stored.
            if (!match(R::C_RepeatAssign)) {
                return fault(constant, "%s%s\"EXPRESSION\"");
            }
            (key == R::C_RepeatDueExp ? m_rule.edit_pattern().m_exp
                                      : m_rule.edit_pattern().m_offsetExp) = pop();
        } else if (key == R::C_RepeatExclude) {
            if (!match(R::C_RepeatAssign)) {
                return fault(R::C_RepeatExclude, "%s%sE[,E]");
            }
            m_rule.edit_pattern().m_exclude.clear();
            while (next_numeric()) {
                const std::string value = pop();
                OmDateSlot slot;
                // A slot that is too short or does not read is left out without a fault, and the
                // rest of the list is still taken.
                if (value.size() >= 8 && slot.from_compact_string(value)) {
                    m_rule.edit_pattern().m_exclude.add(slot, 0);
                }
            }
            // Items whose month or day overflow can land past the years an
            // item holds.
            R::limit_exclude(m_rule.edit_pattern().m_exclude);
        } else if (key == R::C_V1RepeatDays) {
            // The first-version items each call clear_repeat(), so what the same text set before
            // one of them can be lost. Their values stand in parentheses rather than after an
            // assign sign.
            OM_PROPAGATE(read_v1_days());
        } else if (key == R::C_V1RepeatWeekday) {
            OM_PROPAGATE(read_v1_weekday());
        } else if (key == R::C_V1RepeatMonthday) {
            OM_PROPAGATE(read_v1_monthday());
        } else if (key == R::C_V1RepeatYearDay) {
            OM_PROPAGATE(read_v1_yearday());
        } else {
            return omwarning(OmErrC_InvalidValue, OMLOC, "I do not understand %s in %s",
                             key.c_str(), m_text.c_str());
        }
    }
    return OmErrC_ok;
}

int OmDateRepeatReader::read_v1_days()
{
    using R = OmDateRepeat;
    if (!match("(") || !next_numeric()) {
        return fault_v1(R::C_V1RepeatDays, "%s(D)");
    }
    const std::string value = pop();
    const long long number = to_number(value);
    // The bracket and the 32-bit range are both tested before clear_repeat(), so a fault in this
    // item leaves the rule as it was.
    if (!match(")")) {
        return fault_v1(R::C_V1RepeatDays, "%s(D)");
    }
    int damaged = OmErrC_ok;
    if (!held(value, number, "interval", damaged)) {
        return damaged;
    }
    const int n = static_cast<int>(number);
    m_rule.clear_repeat();
    // 9999 is no interval here but marks the choice type, which keeps interval 0; 14 becomes every
    // 14 days.
    if (n == 9999) {
        m_rule.m_type = R::Repeat_Choice;
        m_rule.m_interval = 0;
    } else {
        m_rule.m_type = R::Repeat_Days;
        m_rule.m_interval = n;
    }
    return OmErrC_ok;
}

int OmDateRepeatReader::read_v1_weekday()
{
    using R = OmDateRepeat;
    m_rule.edit_pattern().m_days.clear();
    if (!match("(")) {
        return fault_v1(R::C_V1RepeatWeekday, "%s(mon tue wed)");
    }
    m_rule.clear_repeat();
    while (more() && peek() != ")") {
        // Names are looked up in the locale, and a negative number means an unknown name. Days
        // already added stay in the rule on a fault, but the type is still the one clear_repeat()
        // left, as it is set last.
        const int day = omlocale()->weekday_number(pop());
        if (day < 0) {
            return fault_v1(R::C_V1RepeatWeekday, "%s(mon tue wed)");
        }
        m_rule.edit_pattern().m_days.push_back(day);
    }
    if (!match(")")) {
        return fault_v1(R::C_V1RepeatWeekday, "%s(mon tue wed)");
    }
    m_rule.m_type = R::Repeat_Weeks;
    m_rule.m_interval = 1;
    return OmErrC_ok;
}

int OmDateRepeatReader::read_v1_monthday()
{
    using R = OmDateRepeat;
    m_rule.edit_pattern().m_days.clear();
    if (!match("(")) {
        return fault_v1(R::C_V1RepeatMonthday, "%s(1 2 4 12)");
    }
    m_rule.clear_repeat();
    while (more() && peek() != ")") {
        const long long day = to_number(pop());
        if (day < 1 || day > 32) {
            return fault_v1(R::C_V1RepeatMonthday, "%s(1 2 4 12)");
        }
        // Days are typed from 1 and stored from 0, the form monthday_to_string() expects: 12 is
        // kept as 11 and shown as the twelfth again.
        m_rule.edit_pattern().m_days.push_back(static_cast<int>(day - 1));
    }
    if (!match(")")) {
        return fault_v1(R::C_V1RepeatMonthday, "%s(1 2 4 12)");
    }
    m_rule.m_type = R::Repeat_Months;
    m_rule.m_interval = 1;
    return OmErrC_ok;
}

int OmDateRepeatReader::read_v1_yearday()
{
    using R = OmDateRepeat;
    if (!match("(")) {
        return fault_v1(R::C_V1RepeatYearDay, "%s(3 Jun 12 Sep)");
    }
    m_rule.edit_pattern().m_days.clear();
    m_rule.clear_repeat();
    while (more() && peek() != ")") {
        const long long day = to_number(pop());
        // Days and months come in pairs. Without this test a day with no month would take the
        // closing bracket as its month name.
        if (!more() || peek() == ")") {
            return fault_v1(R::C_V1RepeatYearDay, "%s(3 Jun 12 Sep)");
        }
        const int month = omlocale()->month_number(pop());
        if (day < 1 || day > 31 || month < 0) {
            return fault_v1(R::C_V1RepeatYearDay, "%s(3 Jun 12 Sep)");
        }
        m_rule.edit_pattern().m_days.push_back(R::to_yearday(static_cast<int>(day - 1), month));
    }
    if (!match(")")) {
        return fault_v1(R::C_V1RepeatYearDay, "%s(3 Jun 12 Sep)");
    }
    m_rule.m_type = R::Repeat_Years;
    m_rule.m_interval = 1;
    return OmErrC_ok;
}

// ---------------------------------------------------------------- writing

namespace
{
// Serves both numbers and dates through their own output operator, with no comma after the last.
template <class V> void write_list(std::ostream& s, const std::vector<V>& values)
{
    for (size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            s << ',';
        }
        s << values[i];
    }
}

// Puts the separator in front, so it fits every item but the first; the type is therefore written
// by hand.
void item(std::ostream& s, const std::string& key)
{
    s << OmDateRepeat::C_RepeatSeparator << key << OmDateRepeat::C_RepeatAssign;
}
} // namespace

// Apart from the type and the interval, an item is written only if it holds something, the type
// uses it and, for the fields an owner can supply, it is not fixed. Values left over from another
// type thus stay in memory but are lost on saving. What is left out here must equal the defaults
// from_string() starts from.
std::string OmDateRepeat::to_string() const
{
    std::ostringstream s;
    s << C_RepeatType << C_RepeatAssign << static_cast<int>(m_type);
    // Written even when 0: a missing count reads back as the type's own.
    if (uses_interval()) {
        item(s, C_RepeatInterval);
        s << m_interval;
    }
    if (!pattern().m_days.empty() && uses_days()) {
        item(s, C_RepeatDays);
        write_list(s, pattern().m_days);
    }
    if (!pattern().m_at.empty() && uses_at()) {
        item(s, C_RepeatAt);
        for (size_t i = 0; i < pattern().m_at.size(); ++i) {
            s << (i > 0 ? "," : "") << pattern().m_at[i].get_as_seconds();
        }
    }
    if (!pattern().m_set.empty() && uses_set()) {
        item(s, C_RepeatSet);
        write_list(s, pattern().m_set);
    }
    const E_RangeType range = get_range_type();
    // Only the two ranges that offset_to_natural() can word have their offset stored.
    if (m_offset != 0 && (range == Range_StartEnd || range == Range_StartDue) && uses_offset()) {
        item(s, C_RepeatOffset);
        s << m_offset;
    }
    if (pattern().m_begin.is_ok() && !get_fixed(Fixed_RangeStart) && uses_range()) {
        item(s, C_RepeatBegin);
        s << pattern().m_begin;
    }
    if (m_work != 0 && uses_work()) {
        item(s, C_RepeatWorkTime);
        s << m_work;
    }
    if (pattern().m_end.is_ok() && !get_fixed(Fixed_RangeEnd) && uses_range()) {
        item(s, C_RepeatEnd);
        s << pattern().m_end;
    }
    if (!pattern().m_exp.empty() && !get_fixed(Fixed_StartExp) && uses_expression()) {
        item(s, C_RepeatDueExp);
        // The quotes make tokenise() return the expression unsplit and with its case kept, and
        // hide a ";" in it from the search for the end of the rule.
        s << C_RepeatQuote << pattern().m_exp << C_RepeatQuote;
    }
    if (!pattern().m_offsetExp.empty() && !get_fixed(Fixed_OffsetExp) && uses_offset_expression()) {
        item(s, C_RepeatStartExp);
        s << C_RepeatQuote << pattern().m_offsetExp << C_RepeatQuote;
    }
    if (pattern().m_exclude.size() > 0 && !get_fixed(Fixed_Exclude) && uses_range()) {
        item(s, C_RepeatExclude);
        for (int i = 0; i < pattern().m_exclude.size(); ++i) {
            s << (i > 0 ? "," : "") << pattern().m_exclude[i].m_date.to_compact_string();
        }
    }
    // Ends the rule, so that it can stand inside a longer text: rule_text_length() and operator>>
    // stop here.
    s << ';';
    return s.str();
}

int OmDateRepeat::from_string(const std::string& text)
{
    // A text holds the whole pattern: what it leaves out is the default,
    // not what the rule held before. Fields the owner supplies (fixed) are
    // never written, so they stay.
    invalidate();
    // Copies, because clear_repeat() and the reader may both overwrite the stored texts before
    // they are put back.
    const std::string exp = pattern().m_exp;
    const std::string offset_exp = pattern().m_offsetExp;
    clear_repeat();
    // A rule without its own pattern has these blank already.
    if (m_pattern) {
        // Range and exclusions are blanked here by hand, each one only if the owner does not
        // supply it.
        if (!get_fixed(Fixed_RangeStart)) {
            m_pattern->m_begin.set_blank();
        }
        if (!get_fixed(Fixed_RangeEnd)) {
            m_pattern->m_end.set_blank();
        }
        if (!get_fixed(Fixed_Exclude)) {
            m_pattern->m_exclude.clear();
        }
    }
    OmDateRepeatReader reader(*this, text);
    const int result = reader.read();
    // Put back before the result is passed on, so the owner's expressions also survive a text that
    // fails to read. The comparison avoids edit_pattern() when nothing was changed.
    if (get_fixed(Fixed_StartExp) && pattern().m_exp != exp) {
        edit_pattern().m_exp = exp;
    }
    if (get_fixed(Fixed_OffsetExp) && pattern().m_offsetExp != offset_exp) {
        edit_pattern().m_offsetExp = offset_exp;
    }
    OM_PROPAGATE(result);
    return OmErrC_ok;
}

std::ostream& operator<<(std::ostream& os, const OmDateRepeat& rule)
{
    return os << rule.to_string();
}

namespace
{
// The length of a rule text inside a longer one: up to and including the
// first ";" outside quotes (a ";" inside a quoted expression, "9;30" being
// a time, does not end the rule), or all of it.
std::size_t rule_text_length(std::string_view text)
{
    // In the eight characters "9;30";X, quotes included, the ";" at index 2 is skipped and the one
    // at index 6 gives length 7. An unclosed quote hides every later ";" and the whole text is
    // taken.
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') {
            quoted = !quoted;
        } else if (text[i] == ';' && !quoted) {
            return i + 1;
        }
    }
    return text.size();
}

// The rule's own stored field. Unlike the field of an owner, a rule text
// that does not read at all is a damaged record, never a silently
// different rule.
class RuleField final : public OmSrlTextBinder
{
public:
    explicit RuleField(OmDateRepeat& rule) : m_rule(rule) {}
    int read_text(const std::string& text) override { return read_view(text); }
    // The code of a failed read goes back to the caller unchanged, which is how a damaged record
    // gets reported.
    int read_view(std::string_view text) override { return m_rule.read_stored(text); }
    int write_text(std::string& text, int) const override
    {
        omsrl::append_value(text, m_rule, -1);
        return OmErrC_ok;
    }

private:
    OmDateRepeat& m_rule;
};
} // namespace

// The cut is needed because tokenise() treats ";" as a blank and would read on into whatever
// follows the rule.
int OmDateRepeat::read_stored(std::string_view text)
{
    return from_string(std::string(text.substr(0, rule_text_length(text))));
}

std::istream& operator>>(std::istream& is, OmDateRepeat& rule)
{
    // A ";" inside a quoted expression ("9;30" is a time) does not end the rule.
    std::string text;
    bool quoted = false;
    char c = 0;
    // Read one character at a time so that the stream stands right after the ";", ready for what
    // comes next.
    while (is.good() && is.get(c)) {
        text += c;
        if (c == '"') {
            quoted = !quoted;
        } else if (c == ';' && !quoted) {
            break;
        }
    }
    // A last rule without ";" runs into the end of the stream, where get() sets failbit along with
    // eofbit. Clearing failbit lets that rule count as read; with no text at all it stays set, so
    // a reading loop ends.
    if (is.eof() && !text.empty()) {
        is.clear(is.rdstate() & ~std::ios::failbit);
    }
    // Called even for an empty text, which resets the rule to its defaults, apart from what the
    // owner supplies.
    rule.from_string(text);
    return is;
}

int OmDateRepeat::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                            int version)
{
    // Always written, even for a rule that does not repeat.
    RuleField binder(*this);
    OM_PROPAGATE(serialise_value(in, out, tag, "r", binder, false));
    return OmErrC_ok;
}

bool OmDateRepeat::operator==(const OmDateRepeat& other) const
{
    if (m_type != other.m_type) {
        return false;
    }
    // Two rules that do not repeat are equal whatever else they still hold; for the other types
    // same_members() decides.
    if (m_type == Repeat_None) {
        return true;
    }
    return same_members(other);
}
