/*
 * Works on pairs of dates taken as intervals: set operations on them, series of whole periods, and
 * their text forms. The set operations first test whether two slots overlap and then build the
 * results from the four ends, so most of them need the start not to lie after the end. The stored
 * form has two writers and two readers that must agree: operator<< goes through put_stored, while
 * operator>> and read_stored parse the same separators independently. The compact form keeps days
 * only, so reading it back widens the slot to whole days.
 */
#include "omdateslot.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/asciichar.h"
#include "omdatedetails.h"
#include "omdateutils.h"
#include "omduration.h"

#include <cstdint>
#include <istream>
#include <limits>
#include <ostream>
#include <utility>

const OmDateSlot OmDateSlot::C_Blank(OmDate::E_InitBlank);

namespace
{

// The value of at most len characters from pos; dflt when the text is too short.
int get_int(const std::string& text, int pos, int len, int dflt)
{
    // A position just at the end counts as too short as well. Text that is long enough but has no
    // digits gives 0, not dflt.
    if (static_cast<int>(text.size()) <= pos) {
        return dflt;
    }
    const std::string part =
        text.substr(static_cast<std::size_t>(pos), static_cast<std::size_t>(len));
    int value = 0;
    std::size_t i = 0;
    bool neg = false;
    // A sign uses up one of the len characters, so with len 2 the text "-12" reads as -1.
    if (i < part.size() && (part[i] == '-' || part[i] == '+')) {
        neg = part[i] == '-';
        ++i;
    }
    for (; i < part.size() && part[i] >= '0' && part[i] <= '9'; ++i) {
        value = value * 10 + (part[i] - '0');
    }
    return neg ? -value : value;
}

// Month and day are typed from 1 but held from 0 in the details: "20240315" gives year 2024, month
// 2, day 14. The time of day stays that of the current moment, so the caller has to round the
// result to a day boundary.
OmDate compact_day(const std::string& text, int pos)
{
    OmDateDetails d(OmDateUtils::now(), OmDate::C_OriginalTime);
    d.m_year = get_int(text, pos, 4, 0);
    d.m_month = get_int(text, pos + 4, 2, 0) - 1;
    d.m_dayMonth = get_int(text, pos + 6, 2, 0) - 1;
    return d.get_date(OmDate::C_OriginalTime);
}

const std::string& compact_pattern()
{
    // Built on the first call, so the pattern can be used even while other static objects are
    // still being constructed.
    static const std::string pattern = "%Y%m%d";
    return pattern;
}

} // namespace

void OmDateSlot::set_timezone(int zone)
{
    m_start.set_timezone(zone);
    m_end.set_timezone(zone);
}

void OmDateSlot::ignore_zone()
{
    m_start = OmDateUtils::ignore_zone(m_start);
    m_end = OmDateUtils::ignore_zone(m_end);
}

bool OmDateSlot::correct()
{
    // Both states are read before anything is copied. Two ok ends stay as they are and the result
    // is true.
    const bool s = m_start.is_ok();
    const bool e = m_end.is_ok();
    if (s && !e) {
        m_end = m_start;
    } else if (e && !s) {
        m_start = m_end;
    }
    return s || e;
}

void OmDateSlot::extend(const OmDate& date)
{
    // A slot with neither end ok becomes the single moment of the date: the start is set here and
    // the end in the last branch. A slot 10..20 becomes 5..20 with 5, 10..25 with 25, and stays
    // the same with 15.
    if (!m_start.is_ok()) {
        m_start = date;
    }
    if (m_end.is_ok()) {
        if (!date.is_ok()) {
            return;
        }
        if (date < m_start) {
            m_start = date;
        } else if (date > m_end) {
            m_end = date;
        }
    } else {
        m_end = date;
    }
}

bool OmDateSlot::operator<(const OmDateSlot& other) const
{
    // The end decides only between equal starts, so 1..3 sorts before 1..5 and both before 2..2.
    if (m_start == other.m_start) {
        return m_end < other.m_end;
    }
    return m_start < other.m_start;
}

bool OmDateSlot::operator>(const OmDateSlot& other) const
{
    if (m_start == other.m_start) {
        return m_end > other.m_end;
    }
    return m_start > other.m_start;
}

bool compare_omdateslots(const OmDateSlot& a, const OmDateSlot& b)
{
    // Gives the same order as operator<, as a free function. Equal slots yield false both ways,
    // which sorting needs.
    return a.m_start < b.m_start || (a.m_start == b.m_start && a.m_end < b.m_end);
}

bool OmDateSlot::intersects(const OmDateSlot& a, const OmDateSlot& b)
{
    // Both tests are strict: 1..5 and 5..9 share only the moment 5 and give false. An empty slot
    // strictly inside another one, such as 3..3 in 1..5, does intersect.
    return a.m_start < b.m_end && a.m_end > b.m_start;
}

bool OmDateSlot::intersection(const OmDateSlot& a, const OmDateSlot& b, OmDateSlot& r)
{
    // Written before the test so that a false result still leaves r as an empty slot at a's start.
    // As a and b are read afterwards, r must be a different object from both.
    r = OmDateSlot(a.m_start);
    if (!(a.m_start < b.m_end) || !(a.m_end > b.m_start)) {
        return false;
    }
    OmDate s;
    OmDate e;
    // Takes the later start and the earlier end: 1..6 and 4..9 give 4..6.
    if (a.m_start > b.m_start) {
        s = a.m_start;
        e = a.m_end < b.m_end ? a.m_end : b.m_end;
    } else {
        s = b.m_start;
        e = a.m_end > b.m_end ? b.m_end : a.m_end;
    }
    r.set_start_end(s, e, true);
    return true;
}

bool OmDateSlot::merge(OmDateSlot& a, OmDateSlot& b, bool sum)
{
    // Strict tests here let slots that only touch pass: 1..5 and 5..9 join into 1..9.
    if (a.m_start > b.m_end || a.m_end < b.m_start) {
        return false;
    }
    if (sum) {
        // The lengths must be added up before a's start moves. With a 4..8 and b 2..6 the total is
        // 8, so a becomes 2..10; without sum it becomes 2..8.
        const OmDuration total = (b.m_end - b.m_start) + (a.m_end - a.m_start);
        if (b.m_start < a.m_start) {
            a.m_start = b.m_start;
        }
        a.m_end = a.m_start + total;
    } else {
        if (b.m_start < a.m_start) {
            a.m_start = b.m_start;
        }
        if (b.m_end > a.m_end) {
            // An end of b that compares later but is not ok is not copied; a then ends at its own
            // start.
            a.m_end = b.m_end.is_ok() ? b.m_end : a.m_start;
        }
    }
    b = OmDateSlot(a.m_end);
    return true;
}

OmDateSlot OmDateSlot::expand(const OmDateSlot& a, const OmDateSlot& b)
{
    // The gap between separate slots is covered too: 1..3 and 7..9 give 1..9. Ends of b that are
    // not ok are ignored, and ends of a that are not ok give way to those of b.
    OmDateSlot r(a);
    if (b.m_start.is_ok() && (!a.m_start.is_ok() || b.m_start < a.m_start)) {
        // Reached when a has no ok start and b begins after a's end. The old end then becomes the
        // start, so that the slot stays in order: an end of 5 with b 7..9 gives 5..7 here and 5..9
        // after the next step.
        if (b.m_start > r.m_end) {
            r.m_start = r.m_end;
            r.m_end = b.m_start;
        } else {
            r.m_start = b.m_start;
        }
    }
    if (b.m_end.is_ok() && (!a.m_end.is_ok() || b.m_end > a.m_end)) {
        // The mirror case: a starts at 5 without an ok end and b ends at 3, which gives 3..5.
        if (b.m_end < r.m_start) {
            r.m_end = r.m_start;
            r.m_start = b.m_end;
        } else {
            r.m_end = b.m_end;
        }
    }
    return r;
}

bool OmDateSlot::subtract(OmDateSlot& a, const OmDateSlot& b, OmDateSlot& x, OmDateSlot& y)
{
    // Both outputs begin as empty slots, so a false result or a missing second piece leaves them
    // defined. They are written before a and b are compared, so neither may be the same object as
    // a or b.
    x = OmDateSlot(b.m_start);
    y = OmDateSlot(a.m_end);
    if (!(a.m_start < b.m_end) || !(a.m_end > b.m_start)) {
        return false;
    }
    // In each branch a is assigned last, because x and y are cut from its old ends. Taking 3..5
    // from 1..9 gives x 3..5, y 5..9 and a 1..3.
    if (b.m_start > a.m_start) {
        if (b.m_end < a.m_end) {
            x = b;
            y = OmDateSlot(b.m_end, a.m_end);
            a = OmDateSlot(a.m_start, b.m_start);
        } else {
            x = OmDateSlot(b.m_start, a.m_end);
            a = OmDateSlot(a.m_start, b.m_start);
        }
    } else {
        // When b covers all of a, a shrinks to an empty slot at its own start. When b covers only
        // the front, as 1..4 does for 2..9, x is 2..4 and a is 4..9.
        if (b.m_end >= a.m_end) {
            x = a;
            a = OmDateSlot(a.m_start);
        } else {
            x = OmDateSlot(a.m_start, b.m_end);
            a = OmDateSlot(b.m_end, a.m_end);
        }
    }
    return true;
}

double OmDateSlot::withinRange(const OmDate& date, const OmDateSlot& slot)
{
    const OmDuration length = slot.m_end - slot.m_start;
    // An empty slot has no length to divide by. Otherwise the result is 0 at the start and 1 at
    // the end, and it is not clamped: dates outside give values below 0 or above 1.
    if (length == OmDuration::C_Zero) {
        return 0.0;
    }
    return (date - slot.m_start).get_as_days() / length.get_as_days();
}

std::vector<OmDateSlot> OmDateSlot::slot_series(const OmDate& first, const OmDate& last, int step)
{
    std::vector<OmDateSlot> result;
    OmDate cursor;
    // The cursor goes back to the start of the period that holds first, so the first slot can
    // begin before it. The last slot can likewise run past last. Other step values give an empty
    // series.
    switch (step) {
    case 0:
        cursor = OmDateUtils::start_day(first);
        break;
    case 1:
        cursor = OmDateUtils::start_week(first);
        break;
    case 2:
        cursor = OmDateUtils::start_month(first);
        break;
    default:
        return result;
    }
    while (cursor < last) {
        OmDateDetails d(cursor, OmDate::C_OriginalTime);
        d.m_hour = 0;
        d.m_minute = 0;
        // One second before midnight of the following period: get_date has to carry the -1, and a
        // day or month beyond its range. From 1 March 00:00 a month step ends on 31 March at
        // 23:59:59.
        d.m_second = -1;
        if (step == 0) {
            d.m_dayMonth += 1;
        } else if (step == 1) {
            d.m_dayMonth += 7;
        } else {
            d.m_month += 1;
        }
        const OmDate end = d.get_date(OmDate::C_OriginalTime);
        result.emplace_back(cursor, end, true);
        // Leads from the end of this period to the start of the next, so neighbouring slots share
        // no moment.
        const OmDate next = end + OmDuration(1);
        if (!(next > cursor)) {
            break; // a period that does not move on would never end the loop
        }
        cursor = next;
    }
    return result;
}

std::string OmDateSlot::to_string(const std::string& pattern) const
{
    std::string text = m_start.to_string(pattern);
    // The end is left out when it equals the start or is not ok. For the pattern %C, an end on the
    // same day as the start is written with %t instead.
    if (m_start != m_end && m_end.is_ok()) {
        text += " to ";
        if (pattern == "%C" && OmDateUtils::start_day(m_start) == OmDateUtils::start_day(m_end)) {
            text += m_end.to_string("%t");
        } else {
            text += m_end.to_string(pattern);
        }
    }
    return text;
}

std::string OmDateSlot::to_compact_string() const
{
    if (m_start.is_ok()) {
        std::string text = m_start.to_string(compact_pattern());
        if (m_end.is_ok()) {
            const std::string end = m_end.to_string(compact_pattern());
            // Compares texts, not dates, so two times on one day give a single day: "20240315"
            // against "2024031520240317" for a longer slot.
            if (end != text) {
                text += end;
            }
        }
        return text;
    }
    // With only the end ok, that day stands alone and reads back as a one-day slot. With neither
    // ok the text is empty, which from_compact_string refuses.
    return m_end.is_ok() ? m_end.to_string(compact_pattern()) : std::string();
}

bool OmDateSlot::from_compact_string(const std::string& text)
{
    // A refused text leaves the slot unchanged.
    if (text.size() < 8) {
        return false;
    }
    const OmDate first = compact_day(text, 0);
    // A second day is read only at a length of exactly 16; at other accepted lengths the first day
    // serves for both ends.
    const OmDate last = text.size() == 16 ? compact_day(text, 8) : first;
    m_start = OmDateUtils::start_day(first);
    m_end = OmDateUtils::end_day(last);
    return true;
}

std::ostream& OmDateSlot::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDateSlot", os, indent);
    d.add_entry("m_start", m_start.to_string(""));
    d.add_entry("m_end", m_end.to_string(""));
    return os;
}

char* OmDateSlot::put_stored(char* out) const
{
    // The end is written as the single byte '&' when it equals the start, otherwise as '=' and the
    // second date. No terminating zero is added, so callers must use the returned pointer to know
    // the length.
    char* end = m_start.put_stored(out);
    if (m_start == m_end) {
        *end++ = '&';
        return end;
    }
    *end++ = '=';
    return m_end.put_stored(end);
}

std::ostream& operator<<(std::ostream& os, const OmDateSlot& slot)
{
    char text[OmDateSlot::C_StoredRoom];
    os.write(text, slot.put_stored(text) - text);
    return os;
}

std::istream& operator>>(std::istream& is, OmDateSlot& slot)
{
    is >> slot.m_start;
    // get does not skip blanks, so the separator has to follow the start date directly.
    const int c = is.get();
    if (c == '=') {
        is >> slot.m_end;
    } else if (c == '&') {
        slot.m_end = slot.m_start;
    } else if (c == '+') {
        long long seconds = 0;
        // After '+' comes a length in seconds: +3600 ends the slot one hour after its start. A
        // negative length puts the end first, and the swap restores the order. A failed read
        // leaves the end as it was and the stream in its failed state.
        if (is >> seconds) {
            slot.m_end = slot.m_start + OmDuration(static_cast<std::int64_t>(seconds));
            if (slot.m_start > slot.m_end) {
                std::swap(slot.m_start, slot.m_end);
            }
        }
    } else {
        is.setstate(std::ios::failbit);
    }
    return is;
}

namespace
{
// A whole number as a stream reads one after a blank skip: false when there
// are no digits or the number is out of range; taken counts the bytes read.
bool read_stream_integer(std::string_view text, long long& value, std::size_t& taken)
{
    std::size_t pos = 0;
    while (pos < text.size() && om_ascii_is_space(text[pos])) {
        ++pos;
    }
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    // The negative range reaches one further than the positive one, so the limit depends on the
    // sign.
    const unsigned long long limit =
        negative ? static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + 1
                 : static_cast<unsigned long long>(std::numeric_limits<long long>::max());
    unsigned long long magnitude = 0;
    bool digits = false;
    bool over = false;
    for (; pos < text.size() && om_ascii_is_digit(text[pos]); ++pos) {
        digits = true;
        const unsigned digit = static_cast<unsigned>(text[pos] - '0');
        // Tested before multiplying, so the product cannot overflow. After 922337203685477580 a
        // digit 8 is refused for a positive number but accepted for a negative one.
        if (magnitude > (limit - digit) / 10) {
            over = true;
        } else {
            magnitude = magnitude * 10 + digit;
        }
    }
    // Set before the failure return, so the caller can step over the digits of a number that is
    // out of range.
    taken = pos;
    if (!digits || over) {
        return false;
    }
    // Negated while still unsigned, since the lowest value has no positive counterpart in long
    // long.
    value = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
    return true;
}
} // namespace

std::size_t OmDateSlot::read_stored(std::string_view text)
{
    std::size_t pos = m_start.read_stored(text);
    // Text that ends after the first date leaves m_end at its previous value.
    if (pos >= text.size()) {
        return pos;
    }
    // The separator byte is counted whatever it is. Past this point pos is at most the text size,
    // which substr accepts.
    const char c = text[pos++];
    if (c == '=') {
        pos += m_end.read_stored(text.substr(pos));
    } else if (c == '&') {
        m_end = m_start;
    } else if (c == '+') {
        long long seconds = 0;
        std::size_t taken = 0;
        const bool read = read_stream_integer(text.substr(pos), seconds, taken);
        // The bytes are counted even if the number was refused; m_end then keeps its value.
        pos += taken;
        if (read) {
            m_end = m_start + OmDuration(static_cast<std::int64_t>(seconds));
            if (m_start > m_end) {
                std::swap(m_start, m_end);
            }
        }
    }
    return pos;
}
