// The repeat rule's fields, setters, encodings and repair.
#include "omdaterepeat.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibObject/object/omobjectindex.h"
#include "omrepeatcompiled.h"

#include "LibDate/date/omrepeatconfig.h"

#include <algorithm>
#include <climits>
#include <ostream>
#include <sstream>

const OmDuration OmDateRepeat::C_DefaultAt(0);
const std::string OmDateRepeat::C_RelTime = "TIME";
const std::string OmDateRepeat::C_RelLast = "LAST";
const std::string OmDateRepeat::C_RepeatType = "T";
const std::string OmDateRepeat::C_RepeatCaps = "C";
const std::string OmDateRepeat::C_RepeatInterval = "N";
const std::string OmDateRepeat::C_RepeatDays = "D";
const std::string OmDateRepeat::C_RepeatAt = "A";
const std::string OmDateRepeat::C_RepeatSet = "S";
const std::string OmDateRepeat::C_RepeatWorkTime = "W";
const std::string OmDateRepeat::C_RepeatOffset = "O";
const std::string OmDateRepeat::C_RepeatBegin = "B";
const std::string OmDateRepeat::C_RepeatEnd = "E";
const std::string OmDateRepeat::C_RepeatExclude = "X";
const std::string OmDateRepeat::C_RepeatStartExp = "Z";
const std::string OmDateRepeat::C_RepeatDueExp = "Y";
const std::string OmDateRepeat::C_RepeatAssign = "=";
const std::string OmDateRepeat::C_RepeatSeparator = "@";
const std::string OmDateRepeat::C_RepeatQuote = "\"";
const std::string OmDateRepeat::C_V1RepeatDays = "REPEAT_DAYS";
const std::string OmDateRepeat::C_V1RepeatWeekday = "REPEAT_WEEKDAY";
const std::string OmDateRepeat::C_V1RepeatMonthday = "REPEAT_MONTHDAY";
const std::string OmDateRepeat::C_V1RepeatYearDay = "REPEAT_YEARDAY";
const OmDateRepeat OmDateRepeat::C_Blank;

namespace
{
// A plain pointer to a literal is set before any constructor runs. C_Blank, defined above it,
// already passes it to register_objectname while it is being built; a std::string in this place
// would not exist yet at that moment.
const char* const C_RepeatClassName = "OmDateRepeat";
} // namespace

OmDateRepeat::Pattern::Pattern()
{
    m_begin.set_blank();
    m_end.set_blank();
    m_exclude.set_defaults(true);
}

OmDateRepeat::Pattern::Pattern(const Pattern& other)
    : m_days(other.m_days), m_at(other.m_at), m_set(other.m_set), m_begin(other.m_begin),
      m_end(other.m_end), m_exclude(other.m_exclude), m_exp(other.m_exp),
      m_offsetExp(other.m_offsetExp), m_compiled(OmRepeatCompiled::copy(other.m_compiled.get()))
{
}

// The compiled expressions are copied through OmRepeatCompiled::copy, as in the copy constructor,
// so two patterns do not share one compiled object.
OmDateRepeat::Pattern& OmDateRepeat::Pattern::operator=(const Pattern& other)
{
    if (this != &other) {
        m_days = other.m_days;
        m_at = other.m_at;
        m_set = other.m_set;
        m_begin = other.m_begin;
        m_end = other.m_end;
        m_exclude = other.m_exclude;
        m_exp = other.m_exp;
        m_offsetExp = other.m_offsetExp;
        m_compiled = OmRepeatCompiled::copy(other.m_compiled.get());
    }
    return *this;
}

// Defined here, where omrepeatcompiled.h is included: the header only declares OmRepeatCompiled,
// and a unique_ptr cannot delete an incomplete type.
OmDateRepeat::Pattern::~Pattern() = default;

// The reference belongs to the calling thread and dies with it, so it must not be kept or handed
// to another thread.
const OmDateRepeat::Pattern& OmDateRepeat::blank_pattern()
{
    // One for each thread: a date set keeps search caches even while it is
    // only read.
    thread_local const Pattern t_blank;
    return t_blank;
}

// Call this only to change something: it creates the pattern, after which holds_pattern() is true.
// Readers go through pattern(), which falls back on the blank one and allocates nothing.
OmDateRepeat::Pattern& OmDateRepeat::edit_pattern()
{
    if (!m_pattern) {
        m_pattern = std::make_unique<Pattern>();
    }
    return *m_pattern;
}

OmDateRepeat::OmDateRepeat()
{
    // This is 0 + 8 * 1 = 8. get_range_type has no case for range 0, so a fresh rule reads back as
    // Range_Point with Level_Day.
    m_capabilities = encode_capability(Range_None, Level_Day);
    set_defaults(false);
}

// Member by member: a rule copied from the blank one is every stored entry's
// first state, and a default rule made only to be overwritten cost as much
// again.
OmDateRepeat::OmDateRepeat(const OmDateRepeat& other)
    : OmObject(other), m_type(other.m_type), m_interval(other.m_interval), m_work(other.m_work),
      m_offset(other.m_offset),
      m_pattern(other.m_pattern ? std::make_unique<Pattern>(*other.m_pattern) : nullptr),
      m_slots(other.m_slots), m_backSlots(other.m_backSlots), m_capabilities(other.m_capabilities),
      m_fixed(other.m_fixed), m_state(other.m_state)
{
}

OmDateRepeat::~OmDateRepeat() = default;

OmDateRepeat& OmDateRepeat::operator=(const OmDateRepeat& other)
{
    if (this == &other) {
        return *this;
    }
    OmObject::operator=(other);
    m_type = other.m_type;
    m_interval = other.m_interval;
    m_work = other.m_work;
    m_offset = other.m_offset;
    // Three cases: a source without a pattern drops this rule's own, an existing pattern is
    // overwritten in place, and only a rule without one allocates.
    if (!other.m_pattern) {
        m_pattern.reset();
    } else if (m_pattern) {
        *m_pattern = *other.m_pattern;
    } else {
        m_pattern = std::make_unique<Pattern>(*other.m_pattern);
    }
    m_slots = other.m_slots;
    m_backSlots = other.m_backSlots;
    m_capabilities = other.m_capabilities;
    m_fixed = other.m_fixed;
    m_state = other.m_state;
    return *this;
}

bool OmDateRepeat::same_state(const OmDateRepeat& other) const
{
    return OmObject::operator==(other) && m_type == other.m_type && same_members(other);
}

bool OmDateRepeat::same_rule(const OmDateRepeat& other) const
{
    return OmObject::operator==(other) && m_type == other.m_type && same_fields(other);
}

bool OmDateRepeat::same_members(const OmDateRepeat& other) const
{
    return same_fields(other) && m_slots == other.m_slots && m_backSlots == other.m_backSlots;
}

bool OmDateRepeat::same_fields(const OmDateRepeat& other) const
{
    if (!(m_interval == other.m_interval && m_work == other.m_work && m_offset == other.m_offset &&
          m_capabilities == other.m_capabilities && m_fixed == other.m_fixed &&
          m_state == other.m_state)) {
        return false;
    }
    // With both pointers null the two rules read the same blank pattern, so the lists need no
    // comparing. If only one is null, its side is compared as blank, so a pattern that was created
    // but holds nothing new does not by itself make the rules differ.
    if (m_pattern == nullptr && other.m_pattern == nullptr) {
        return true;
    }
    const Pattern& a = pattern();
    const Pattern& b = other.pattern();
    return a.m_days == b.m_days && a.m_at == b.m_at && a.m_set == b.m_set &&
           a.m_begin == b.m_begin && a.m_end == b.m_end && a.m_exclude == b.m_exclude &&
           a.m_exp == b.m_exp && a.m_offsetExp == b.m_offsetExp &&
           OmRepeatCompiled::equal(a.m_compiled.get(), b.m_compiled.get());
}

// Takes over the generated result only: the pattern and the other rule fields stay. The state
// travels with the slots because both describe the same generation run.
void OmDateRepeat::load_slots(const OmDateRepeat& other)
{
    m_slots = other.m_slots;
    m_backSlots = other.m_backSlots;
    m_state = other.m_state;
}

void OmDateRepeat::take_slots(OmDateRepeat& other)
{
    m_slots.swap(other.m_slots);
    m_backSlots.swap(other.m_backSlots);
    m_state = other.m_state;
}

int OmDateRepeat::create_omobject(OmObject*& out, const OmObject* proto)
{
    out = nullptr;
    return om_create_object<OmDateRepeat>(out, proto, C_RepeatClassName);
}

void OmDateRepeat::register_omobject()
{
    register_objectname<OmDateRepeat>(C_RepeatClassName);
}

// Leaves m_capabilities alone: what kind of range and level the owner allows outlives a reset.
// With full false the OmObject part is kept as well.
void OmDateRepeat::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    register_omobject();
    clear_repeat();
    if (m_pattern) {
        // clear_repeat has already emptied the lists and texts, so without compiled expressions
        // only the range and exclusions could still hold anything, and the whole pattern can go.
        // With them the pattern stays and those three are blanked one by one.
        if (!m_pattern->m_compiled) {
            // Everything else is blank again: as a new rule, without any.
            m_pattern.reset();
        } else {
            m_pattern->m_begin.set_blank();
            m_pattern->m_end.set_blank();
            m_pattern->m_exclude.set_defaults(true);
        }
    }
    m_slots.clear();
    m_backSlots.clear();
    m_fixed = 0;
    m_state = 0;
}

namespace
{
// The values 1, 3 and 5 give "1,3,5"; an empty list gives an empty string.
template <class V> std::string join_values(const std::vector<V>& values)
{
    std::ostringstream s;
    for (size_t i = 0; i < values.size(); ++i) {
        s << (i == 0 ? "" : ",") << values[i];
    }
    return s.str();
}
} // namespace

std::ostream& OmDateRepeat::dump(std::ostream& os, int indent) const
{
    OmDump d(C_RepeatClassName, os, indent);
    d.add("m_type", static_cast<int>(m_type));
    d.add("m_interval", m_interval);
    d.add_entry("m_days", join_values(pattern().m_days));
    d.add_entry("m_at", join_values(pattern().m_at));
    d.add_entry("m_set", join_values(pattern().m_set));
    d.add("m_work", m_work);
    d.add("m_offset", m_offset);
    d.add("m_begin", pattern().m_begin);
    d.add("m_end", pattern().m_end);
    d.write_heading("m_exclude");
    pattern().m_exclude.dump(d.get_stream(), d.get_indent() + 1);
    d.add("m_exp", pattern().m_exp);
    d.add("m_offsetExp", pattern().m_offsetExp);
    d.add("m_capabilities", m_capabilities);
    d.add("m_fixed", m_fixed);
    d.add("m_state", m_state);
    for (size_t i = 0; i < m_slots.size(); ++i) {
        d.add("m_slots", m_slots[i], static_cast<int>(i));
    }
    for (size_t i = 0; i < m_backSlots.size(); ++i) {
        d.add("m_backSlots", m_backSlots[i], static_cast<int>(i));
    }
    d.write_heading("m_expr");
    OmRepeatCompiled::dump(pattern().m_compiled.get(), d.get_stream(), d.get_indent() + 1);
    return os;
}

// ---------------------------------------------------------------- type and pattern

void OmDateRepeat::set_type(E_RepeatType type)
{
    if (type == m_type) {
        return;
    }
    invalidate();
    const std::string exp_text = expr_to_string();
    const std::string offset_text = offexpr_to_string();
    // Copied by value, since clear_repeat below empties the list and zeroes the codes before the
    // switch puts them back.
    const std::vector<OmDuration> at = pattern().m_at;
    const std::int64_t offset = m_offset;
    const int work = m_work;
    clear_repeat();
    switch (type) {
    case Repeat_None:
    case Repeat_Choice:
        // The rule's own fields only: the object's kept lines may be the
        // very lines a reader is walking while it sets the type.
        set_defaults(false);
        break;
    case Repeat_HMS:
        m_work = work;
        m_offset = offset;
        // For this type the interval counts seconds, so the start value is one hour.
        m_interval = 3600;
        break;
    case Repeat_Days:
    case Repeat_Weeks:
    case Repeat_Months:
    case Repeat_Years:
        m_offset = offset;
        edit_pattern().m_at = at;
        m_work = work;
        m_interval = 1;
        break;
    case Repeat_Expression:
        // These texts were taken from the compiled expressions, not from m_exp and m_offsetExp.
        edit_pattern().m_exp = exp_text;
        edit_pattern().m_offsetExp = offset_text;
        break;
    case Repeat_SetDates:
        m_work = work;
        m_offset = offset;
        break;
    }
    // Must come last: clear_repeat and set_defaults both put m_type back to Repeat_None.
    m_type = type;
}

// Any number outside 1 to 8 becomes Repeat_None, so a stray integer never turns into an enum value
// without a name.
void OmDateRepeat::set_type_int(int type)
{
    if (type >= Repeat_HMS && type <= Repeat_Choice) {
        set_type(static_cast<E_RepeatType>(type));
    } else {
        set_type(Repeat_None);
    }
}

void OmDateRepeat::set_interval(int interval)
{
    invalidate();
    m_interval = interval;
}

// The interval stops at 1: from 2, a delta of -5 gives 1. Other types are left alone, among them
// Repeat_HMS, whose interval is in seconds.
void OmDateRepeat::adjust_interval(int delta)
{
    if (m_type >= Repeat_Days && m_type <= Repeat_Years) {
        m_interval = std::max(1, m_interval + delta);
    }
}

// Set the type first: it decides the order used here, and a later change of type clears the days
// again.
void OmDateRepeat::set_days(const std::vector<int>& days)
{
    std::vector<int> result;
    if (m_type == Repeat_Weeks) {
        const int first = omlocale()->get_firstday();
        // Walks the week from the locale's first day, so the list comes out in that order. With
        // first = 1, the days {0, 3, 1} become {1, 3, 0}. Duplicates and codes outside 0 to 6 drop
        // out because each weekday is tested once. Adding 7 before the second remainder keeps the
        // result in range even for a negative first day.
        for (int i = 0; i < 7; ++i) {
            const int day = (((first + i) % 7) + 7) % 7;
            if (std::find(days.begin(), days.end(), day) != days.end()) {
                result.push_back(day);
            }
        }
    } else {
        result = days;
        std::sort(result.begin(), result.end());
    }
    // An unchanged list keeps the generated slots and does not create a pattern for a rule that
    // has none.
    if (result != pattern().m_days) {
        invalidate();
        edit_pattern().m_days = result;
    }
}

void OmDateRepeat::set_at_times(const std::vector<OmDuration>& times)
{
    edit_pattern().m_at = times;
    std::vector<OmDuration>& at = m_pattern->m_at;
    // Sorting has to come first, because std::unique removes only neighbouring duplicates.
    std::stable_sort(at.begin(), at.end(),
                     [](const OmDuration& a, const OmDuration& b) { return a < b; });
    at.erase(std::unique(at.begin(), at.end()), at.end());
}

// Replaces the whole repeat: clear_repeat also zeroes the interval, the workday code and the
// offset, which leaves the offset at C_OffsetLast. The type is set after it for the same reason as
// in set_type. Duplicate dates are kept.
void OmDateRepeat::set_dateset(const std::vector<OmDate>& dates)
{
    clear_repeat();
    edit_pattern().m_set = dates;
    // Blank and invalid dates order after real ones, which is a strict order.
    std::stable_sort(m_pattern->m_set.begin(), m_pattern->m_set.end(),
                     [](const OmDate& a, const OmDate& b) { return a < b; });
    m_type = Repeat_SetDates;
}

namespace
{
// The stored rule text quotes expressions on one line: a double quote would
// end the expression early and a control byte (line break, NUL) would not
// survive the stored block, so neither is accepted.
bool has_control_byte(const std::string& text)
{
    for (const char c : text) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass as below
        // 0x20; the cast keeps accented text acceptable.
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            return true;
        }
    }
    return false;
}

// Tells the two refusals apart by looking for the quote again, so a text with both faults is
// reported for its quote. Callers return this result before touching any field.
int refuse_quote(const std::string& text)
{
    if (text.find('"') == std::string::npos) {
        return omreport_user(OmErrC_InvalidValue, OmErrSev_Warning, OMLOC,
                             "An expression cannot hold a line break or control character.");
    }
    return omreport_user(OmErrC_InvalidValue, OmErrSev_Warning, OMLOC,
                         "An expression cannot hold a double quote: %s", text.c_str());
}
} // namespace

// An empty text that differs from the present state ends the repeat: the type stays Repeat_None
// and the offset expression goes too. The fixed flag is updated in every case except a refusal.
int OmDateRepeat::set_exp(const std::string& text, bool fixed)
{
    if (text.find('"') != std::string::npos || has_control_byte(text)) {
        return refuse_quote(text);
    }
    // Setting the same text again must not cost the generated slots, so only the flag changes.
    if (m_type == Repeat_Expression && pattern().m_exp == text) {
        set_fixed(Fixed_StartExp, fixed);
        return OmErrC_ok;
    }
    // A copy, because clear_repeat empties m_offsetExp; the other half of the pair is put back
    // below.
    const std::string offset_text = pattern().m_offsetExp;
    invalidate();
    clear_repeat();
    if (!text.empty()) {
        m_type = Repeat_Expression;
        edit_pattern().m_exp = text;
        edit_pattern().m_offsetExp = offset_text;
        m_offset = C_OffsetExpression;
    }
    set_fixed(Fixed_StartExp, fixed);
    return OmErrC_ok;
}

// Mirror of set_exp, with the start expression as the half carried over. Clearing a non-empty
// offset text of an expression rule therefore removes the start expression and the repeat as well.
int OmDateRepeat::set_offset_exp(const std::string& text, bool fixed)
{
    if (text.find('"') != std::string::npos || has_control_byte(text)) {
        return refuse_quote(text);
    }
    if (m_type == Repeat_Expression && pattern().m_offsetExp == text) {
        set_fixed(Fixed_OffsetExp, fixed);
        return OmErrC_ok;
    }
    const std::string exp_text = pattern().m_exp;
    invalidate();
    clear_repeat();
    if (!text.empty()) {
        m_type = Repeat_Expression;
        edit_pattern().m_offsetExp = text;
        edit_pattern().m_exp = exp_text;
        m_offset = C_OffsetExpression;
    }
    set_fixed(Fixed_OffsetExp, fixed);
    return OmErrC_ok;
}

// Reads the compiled form, while get_exp returns the text as it was set. The flag passed on picks
// the start expression (false) or the offset one (true).
std::string OmDateRepeat::expr_to_string() const
{
    return OmRepeatCompiled::expr_text(pattern().m_compiled.get(), false);
}

std::string OmDateRepeat::offexpr_to_string() const
{
    return OmRepeatCompiled::expr_text(pattern().m_compiled.get(), true);
}

bool OmDateRepeat::uses_offset_expression() const
{
    // For this type the answer does not depend on m_offset, which set_type leaves at 0.
    if (m_type == Repeat_Expression) {
        return true;
    }
    return uses_offset() && m_offset == C_OffsetExpression;
}

// ---------------------------------------------------------------- workdays and offset

std::pair<OmDateRepeat::E_WorkdayType, int> OmDateRepeat::get_workday() const
{
    if (m_work < 0) {
        // The lowest code (only from a damaged text) has no negation.
        return {Work_Only, m_work == INT_MIN ? INT_MAX : -m_work};
    }
    if (m_work >= 1 && m_work <= 3) {
        return {static_cast<E_WorkdayType>(m_work), -1};
    }
    if (m_work > 999999999) {
        return {Work_IfAvailable, m_work - 1000000000};
    }
    if (m_work < 10) {
        return {Work_None, m_work};
    }
    return {Work_Next, m_work - 10};
}

// Packs kind and id the way get_workday unpacks them: an id of 5 becomes 15 for Work_Next, -5 for
// Work_Only and 1000000005 for Work_IfAvailable. An id of -1 means none and stores the bare kind,
// 1 to 3.
void OmDateRepeat::set_workday(E_WorkdayType kind, int id)
{
    switch (kind) {
    case Work_Next:
        m_work = id == -1 ? 1 : id + 10;
        break;
    case Work_Only:
        m_work = id == -1 ? 2 : -id;
        break;
    case Work_IfAvailable:
        m_work = id == -1 ? 3 : id + 1000000000;
        break;
    default:
        m_work = 0;
        break;
    }
}

int OmDateRepeat::set_offset_as_expression(const std::string& text)
{
    if (text.find('"') != std::string::npos || has_control_byte(text)) {
        return refuse_quote(text);
    }
    m_offset = C_OffsetExpression;
    edit_pattern().m_offsetExp = text;
    return OmErrC_ok;
}

void OmDateRepeat::set_offset_duration(const OmDuration& duration)
{
    // The added 10 keeps even a zero duration clear of the special codes 0, 1 and 2. One hour is
    // stored as 3610.
    m_offset = duration.get_as_seconds() + C_OffsetDuration;
}

// Stores a negative number with the days in units of 100000, which leaves room for the 86400
// seconds of a day plus 10. For 09:00 after 2 days that is -(32400 + 200000 + 10) = -232410. The
// 10 keeps midnight on day 0 from becoming 0, the code of C_OffsetLast. Negative day counts are
// taken as 0.
void OmDateRepeat::set_offset_time(const OmDuration& time_of_day, int days)
{
    const std::int64_t d = days < 0 ? 0 : days;
    m_offset = -(time_of_day.get_as_seconds() + d * 100000 + 10);
}

// The result names the kind: 0 a duration, 1 a time of day with a day count, 2 the remaining codes
// such as C_OffsetLast, 3 blank, 4 an expression. Both outputs are zeroed first and filled only
// for 0 and 1. The code -232410 gives 2 days, and 32410 - 10 = 32400 seconds.
int OmDateRepeat::get_offset_details(OmDuration& duration, int& days) const
{
    duration = OmDuration(0);
    days = 0;
    if (m_type == Repeat_Expression || m_offset == C_OffsetExpression) {
        return 4;
    }
    if (m_offset == C_OffsetBlank) {
        return 3;
    }
    if (m_offset >= C_OffsetDuration) {
        duration = OmDuration(m_offset - C_OffsetDuration);
        return 0;
    }
    if (m_offset < 0) {
        // A damaged text may hold a code with no negation or too many days.
        const std::int64_t v = m_offset == INT64_MIN ? INT64_MAX : -m_offset;
        days = static_cast<int>(std::min<std::int64_t>(v / 100000, INT_MAX));
        duration = OmDuration(v % 100000 - 10);
        return 1;
    }
    return 2;
}

// ---------------------------------------------------------------- range and exclusions

void OmDateRepeat::set_range_start(const OmDate& date, bool fixed)
{
    if (!(date == pattern().m_begin)) {
        invalidate();
        edit_pattern().m_begin = date;
    }
    set_fixed(Fixed_RangeStart, fixed);
}

void OmDateRepeat::set_range_end(const OmDate& date, bool fixed)
{
    if (!(date == pattern().m_end)) {
        invalidate();
        edit_pattern().m_end = date;
    }
    set_fixed(Fixed_RangeEnd, fixed);
}

bool OmDateRepeat::is_excluded(const OmDate& date) const
{
    return pattern().m_exclude.match(date);
}

// Excludes the whole day, whatever time the date carries. The cleaning that follows also applies
// to the new entry, so a day long past does not stay in the set.
int OmDateRepeat::exclude_day(const OmDate& date)
{
    invalidate();
    OmDateSet& exclude = edit_pattern().m_exclude;
    exclude.add(OmDateSlot(OmDateUtils::start_day(date), OmDateUtils::end_day(date), false), 0);
    return clean_exclude(exclude);
}

int OmDateRepeat::exclude_range(const OmDateSlot& slot)
{
    invalidate();
    OmDateSet& exclude = edit_pattern().m_exclude;
    exclude.add(
        OmDateSlot(OmDateUtils::start_day(slot.m_start), OmDateUtils::end_day(slot.m_end), false),
        0);
    return clean_exclude(exclude);
}

int OmDateRepeat::clean_exclude(OmDateSet& set)
{
    // Most rules exclude nothing, and every copy of an entry comes here:
    // the clock is read only when there is something to drop.
    if (set.size() == 0) {
        return OmErrC_ok;
    }
    // Thirty days of time: an age past which exclusions go.
    const OmDate cutoff = OmDateUtils::now() - OmDuration(30, 0, 0);
    // Stops at the first run that is recent enough, so it counts on the set keeping its oldest run
    // at index 0.
    while (set.size() > 0 && set[0].m_date.m_end < cutoff) {
        set.erase(0);
    }
    limit_exclude(set);
    return OmErrC_ok;
}

void OmDateRepeat::limit_exclude(OmDateSet& set)
{
    // The stored item holds four-digit years: a run is kept within the last
    // day of year 9999, and one that starts after it is dropped.
    static const OmDate last = [] {
        OmDateSlot day;
        day.from_compact_string("99991231");
        return day.m_end;
    }();
    // Goes backwards so that erasing an entry does not shift the ones still to be visited. A run
    // from 30 December 9999 into the year 10000 is cut to the end of 31 December 9999.
    for (int i = set.size() - 1; i >= 0; --i) {
        OmDateSlot& slot = set[i].m_date;
        if (slot.m_start > last) {
            set.erase(i);
        } else if (slot.m_end > last) {
            slot.m_end = last;
        }
    }
}

// ---------------------------------------------------------------- capabilities and repair

OmDateRepeat::E_RangeType OmDateRepeat::get_range_type() const
{
    // The low three bits hold the range type and the next two the level, as encode_capability
    // packs them: 10 is 2 + 8 * 1, read as Range_StartEnd and Level_Day.
    switch (m_capabilities & 7u) {
    case 2:
        return Range_StartEnd;
    case 3:
        return Range_StartDue;
    default:
        return Range_Point;
    }
}

OmDateRepeat::E_LevelType OmDateRepeat::get_level_type() const
{
    return ((m_capabilities >> 3) & 3u) == 1 ? Level_Day : Level_Time;
}

// The capabilities must be in place before sanity_check, which repairs the rule to fit them.
// Without a config the present ones are used.
int OmDateRepeat::initialise(const OmRepeatConfig* config)
{
    if (config != nullptr) {
        m_capabilities = static_cast<unsigned>(config->get_capability());
    }
    OM_PROPAGATE(sanity_check());
    return OmErrC_ok;
}

// Brings the fields in line with the capabilities. The order matters: a point range first resets
// the offset to C_OffsetLast, and the expression case comes later so that its offset code wins
// over that.
int OmDateRepeat::sanity_check()
{
    const E_RangeType range = get_range_type();
    if (range == Range_Point) {
        m_offset = C_OffsetLast;
    }
    if (range == Range_StartEnd && m_offset == C_OffsetLast) {
        // A range with a start and an end needs some length, so the missing offset becomes one
        // hour, stored as 3610.
        set_offset_duration(OmDuration(3600));
    }
    // A rule without its own pattern has no times of day or exclusions.
    if (get_level_type() == Level_Day && m_pattern) {
        m_pattern->m_at.clear();
    }
    if (m_type == Repeat_Expression) {
        m_offset = C_OffsetExpression;
    }
    if (m_pattern) {
        OM_PROPAGATE(clean_exclude(m_pattern->m_exclude));
    }
    return OmErrC_ok;
}

void OmDateRepeat::set_fixed(E_Fixed field, bool fixed)
{
    const unsigned bit = 1u << static_cast<unsigned>(field);
    m_fixed = fixed ? (m_fixed | bit) : (m_fixed & ~bit);
}

bool OmDateRepeat::get_fixed(E_Fixed field) const
{
    return (m_fixed & (1u << static_cast<unsigned>(field))) != 0;
}

// A rule that does not repeat keeps its slots and state, and only the flag changes. The range and
// exclusions stay in both cases, since clear_repeat does not touch them.
void OmDateRepeat::set_norepeat(bool fixed)
{
    if (is_repeating()) {
        invalidate();
        clear_repeat();
        m_type = Repeat_None;
    }
    set_fixed(Fixed_Repeat, fixed);
}

// Resets the type and its settings, but not the range, exclusions, compiled expressions, fixed
// flags, capabilities or generated slots. Setters that need the slots gone call invalidate as
// well.
void OmDateRepeat::clear_repeat()
{
    m_type = Repeat_None;
    m_interval = 0;
    if (m_pattern) {
        m_pattern->m_days.clear();
        m_pattern->m_at.clear();
        m_pattern->m_set.clear();
        m_pattern->m_exp.clear();
        m_pattern->m_offsetExp.clear();
    }
    m_work = 0;
    m_offset = 0;
    m_state = 0;
}

// Forgets what was generated but no part of the rule itself, so setters can call it first and
// still read the old values afterwards.
void OmDateRepeat::invalidate()
{
    m_slots.clear();
    m_backSlots.clear();
    m_state = 0;
}

// Undoes to_weekday_of_year and to_yearday. The code 5023 gives weekday 3 in week 2. The code 715
// gives month 3 and day code 115 - 100 = 15. The offset of 100 lets negative day codes through: -1
// in month 3 is stored as 699 and comes back as 3 and -1.
void OmDateRepeat::from_yearday(int code, bool& weekday_form, int& a, int& b)
{
    if (code > 4999) {
        weekday_form = true;
        a = (code - 5000) % 10;
        b = (code - 5000) / 10;
    } else {
        weekday_form = false;
        a = code / 200;
        b = (code % 200) - 100;
    }
}

// Estimates the spacing of occurrences with 30-day months and 365-day years. From weeks up, the
// days chosen share the interval in whole-number division: every week on 3 days gives 7 / 3 = 2.
double OmDateRepeat::days_between() const
{
    // At least 1, so an empty day list does not divide by zero.
    const int chosen = std::max<int>(1, static_cast<int>(pattern().m_days.size()));
    switch (m_type) {
    case Repeat_None:
    case Repeat_SetDates:
    case Repeat_Choice:
        return 3650;
    case Repeat_HMS:
        // An interval of seconds in days: a unit.
        return m_interval / 86400.0;
    case Repeat_Days:
        return m_interval;
    // In 64 bits: a stored interval may be as large as an int holds.
    case Repeat_Weeks:
        return static_cast<double>(std::int64_t{m_interval} * 7 / chosen);
    case Repeat_Months:
        return static_cast<double>(std::int64_t{m_interval} * 30 / chosen);
    case Repeat_Years:
        return static_cast<double>(std::int64_t{m_interval} * 365 / chosen);
    case Repeat_Expression:
        return 365;
    }
    return 1;
}
