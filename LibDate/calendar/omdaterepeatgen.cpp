// Compiling a repeat rule into step and offset expressions, and generating
// its occurrence slots.
#include "omdaterepeat.h"
#include "omrepeatcompiled.h"
#include "omrepeatwalk.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omidstring.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateparser.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/date/omrepeatconfig.h"
#include "LibObject/object/omid.h"

#include <mutex>
#include <optional>

using T = OmDateExpTerm;

namespace
{

// The generation range is set by the scheduler on its worker thread and
// read by rules of the interface thread: both values travel together.
std::mutex s_rangeMutex;

// The month-day code of the 31st.
constexpr int C_ThirtyFirst = 30;

// Translates one stored day code into terms, by repeat type. Weekly codes pass straight through as
// weekdays. In monthly rules a code below 40 is a day of the month and a code from 40 up goes out
// as a weekday term, so 14 becomes SetDay 14, 30 becomes SetDay -1 and 45 becomes SetWeekday 45.
// Other repeat types add nothing.
void add_day_term(OmDateExp& exp, OmDateRepeat::E_RepeatType type, int code)
{
    if (type == OmDateRepeat::Repeat_Weeks) {
        exp.add_term(T::SetWeekday, code, "");
    } else if (type == OmDateRepeat::Repeat_Months) {
        // The 31st is the last day: in a shorter month a 31st would run on
        // into the next one, skipping a month and moving every later date.
        const int day = code == C_ThirtyFirst ? -1 : code;
        exp.add_term(code < 40 ? T::SetDay : T::SetWeekday, day, "");
    } else if (type == OmDateRepeat::Repeat_Years) {
        // What a and b hold depends on the form that from_yearday reports. In the weekday form a
        // is the weekday and b the week; otherwise a is the month and b a day code with the same
        // split at 40 as in monthly rules.
        bool weekday_form = false;
        int a = 0;
        int b = 0;
        OmDateRepeat::from_yearday(code, weekday_form, a, b);
        if (weekday_form) {
            exp.add_term(T::SetWeek, b, "");
            exp.add_term(T::SetWeekday, a, "");
        } else {
            exp.add_term(b < 40 ? T::SetDay : T::SetWeekday, b, "");
            exp.add_term(T::SetMonth, a, "");
        }
    }
}

} // namespace

// The starting pair stands for no range set yet. While the limit is negative and the range is not
// ok, generate() leaves m_slots as it is.
OmDateSlot OmDateRepeat::g_range(OmDate::C_Blank, OmDate::C_Blank, false);
int OmDateRepeat::g_limit = -1;

// Splits a time of day, counted in seconds, into three absolute terms: 34200 gives hour 9, minute
// 30, second 0. All three are added even when zero, so nothing of the base date's own time is left
// in those fields.
void add_at(OmDateExp& exp, const OmDuration& t)
{
    const std::int64_t s = t.get_as_seconds();
    exp.add_term(T::SetHour, static_cast<int>(s / 3600), "");
    exp.add_term(T::SetMinute, static_cast<int>((s % 3600) / 60), "");
    exp.add_term(T::SetSecond, static_cast<int>(s % 60), "");
}

const OmDateExp& OmDateRepeat::get_expr() const
{
    // The function returns a reference, so a rule without compiled expressions needs an object
    // that outlives the call. Asking for the expression does not compile the rule.
    static const OmDateExp empty;
    return pattern().m_compiled ? pattern().m_compiled->m_expr : empty;
}

const OmDateExp& OmDateRepeat::get_offset_expr() const
{
    static const OmDateExp empty;
    return pattern().m_compiled ? pattern().m_compiled->m_offsetExpr : empty;
}

// Builds both expressions from the pattern: m_expr leads from one occurrence to the next,
// m_offsetExpr from an occurrence to the other end of its slot. next_date, first_occurrence and
// generate_slot call it when the state is 0 or nothing is compiled. The fragments are made first
// and joined at the end, because their order differs by repeat type. Without a config the
// working-day terms are left out.
int OmDateRepeat::populate_expressions(const OmRepeatConfig* config)
{
    if (!pattern().m_compiled) {
        edit_pattern().m_compiled.reset(new OmRepeatCompiled());
    }
    // State 1 means compiled but without current slots. generate() raises it to 2, and at 1 it
    // does not take its early return.
    m_state = 1;
    m_pattern->m_compiled->m_expr.set_defaults(true);
    m_pattern->m_compiled->m_offsetExpr.set_defaults(true);

    // Time pieces: A goes first, B after the period step and the day terms.
    OmDateExp a;
    OmDateExp b;
    if (pattern().m_at.empty()) {
        add_at(a, OmDuration(0));
    } else if (pattern().m_at.size() == 1) {
        // A single time belongs after the period step, so it goes into B alone and A stays empty.
        add_at(b, pattern().m_at[0]);
    } else {
        // With times 9:00, 13:00 and 17:00, A becomes "( 13:00 | 17:00 |" and B becomes "9:00 )".
        // Put around a daily step this reads: 13:00 or 17:00, or else one day on at 9:00. The
        // group opens in A and closes in B, so an expression that takes one piece must take the
        // other too.
        a.add_term(T::GroupStart, 0, "");
        for (size_t i = 1; i < pattern().m_at.size(); ++i) {
            add_at(a, pattern().m_at[i]);
            a.add_term(T::GroupOr, 0, "");
        }
        add_at(b, pattern().m_at[0]);
        b.add_term(T::GroupEnd, 0, "");
    }

    // Workday pieces.
    OmDateExp w1;
    // W1 is placed right after the period step and before the day term or time, W2 at the very
    // end. Work_IfAvailable therefore adjusts the stepped date before the day is set, while
    // Work_Next and Work_Only act on the finished date.
    OmDateExp w2;
    const auto work = get_workday();
    if (work.first != Work_None && config != nullptr) {
        const std::string tag =
            work.second == -1 ? std::string()
                              : config->get_timetypes().get_id_name(OmId(work.second, -1, -1));
        if (work.first == Work_Next) {
            w2.add_term(T::AddWorkday, 0, tag);
        } else if (work.first == Work_Only) {
            w2.add_term(T::FixedWorkday, 0, tag);
        } else if (work.first == Work_IfAvailable) {
            w1.add_term(T::AddWorkday, 0, tag);
        }
    }

    // Period step.
    OmDateExp p;
    switch (m_type) {
    case Repeat_Days:
        p.add_term(T::AddDay, m_interval, "");
        break;
    case Repeat_Weeks:
        p.add_term(T::AddWeek, m_interval, "");
        break;
    case Repeat_Months:
        p.add_term(T::AddMonth, m_interval, "");
        break;
    case Repeat_Years:
        p.add_term(T::AddYear, m_interval, "");
        break;
    default:
        break;
    }

    // Day part: the alternatives of the same period first, then the step on.
    OmDateExp days;
    if (pattern().m_days.size() == 1) {
        days.add_exp(p);
        days.add_exp(w1);
        add_day_term(days, m_type, pattern().m_days[0]);
    } else if (pattern().m_days.size() > 1) {
        // Same shape as the times: weekly codes 0, 2 and 4 with interval 1 give "( 2 | 4 | +1 week
        // 0 )". The first code shares the last alternative with the step, so the period moves on
        // only in that alternative. This relies on m_days[0] being the day that opens a new
        // period.
        days.add_term(T::GroupStart, 0, "");
        for (size_t i = 1; i < pattern().m_days.size(); ++i) {
            add_day_term(days, m_type, pattern().m_days[i]);
            days.add_term(T::GroupOr, 0, "");
        }
        days.add_exp(p);
        days.add_exp(w1);
        add_day_term(days, m_type, pattern().m_days[0]);
        days.add_term(T::GroupEnd, 0, "");
    }

    switch (m_type) {
    case Repeat_None:
    case Repeat_Choice:
        m_pattern->m_compiled->m_expr.add_term(T::AddDay, 3650, "");
        m_pattern->m_compiled->m_expr.add_term(T::AddSecond, m_interval, "");
        m_pattern->m_compiled->m_expr.add_exp(w1);
        m_pattern->m_compiled->m_expr.add_exp(w2);
        break;
    case Repeat_HMS:
        // The seconds step has to stay the first term of this expression: next_date adds the
        // interval itself and applies just the terms from index 1 on.
        m_pattern->m_compiled->m_expr.add_term(T::AddSecond, m_interval, "");
        m_pattern->m_compiled->m_expr.add_exp(w1);
        m_pattern->m_compiled->m_expr.add_exp(w2);
        break;
    case Repeat_Days:
        // A daily rule at 9:00 and 13:00 with interval 1 comes out as "( 13:00 | +1 day 9:00 )",
        // with W1 between the step and 9:00 and W2 after the closing bracket.
        m_pattern->m_compiled->m_expr.add_exp(a);
        m_pattern->m_compiled->m_expr.add_term(T::AddDay, m_interval, "");
        m_pattern->m_compiled->m_expr.add_exp(w1);
        m_pattern->m_compiled->m_expr.add_exp(b);
        m_pattern->m_compiled->m_expr.add_exp(w2);
        break;
    case Repeat_Weeks:
    case Repeat_Months:
    case Repeat_Years:
        m_pattern->m_compiled->m_expr.add_exp(a);
        m_pattern->m_compiled->m_expr.add_exp(days);
        m_pattern->m_compiled->m_expr.add_exp(b);
        m_pattern->m_compiled->m_expr.add_exp(w2);
        break;
    case Repeat_Expression:
        // The assignment replaces the whole expression object, including the defaults set at the
        // top of this method.
        m_pattern->m_compiled->m_expr = OmDateParser::parse_date(pattern().m_exp);
        break;
    case Repeat_SetDates:
        if (!pattern().m_set.empty()) {
            const OmDate now = OmDateUtils::now();
            bool first = true;
            m_pattern->m_compiled->m_expr.add_term(T::GroupStart, 0, "");
            for (const OmDate& date : pattern().m_set) {
                // Only dates later than the moment of compiling become alternatives, so the
                // expression depends on when it was built. Each date is written out as six
                // absolute terms, and the flag keeps a separator from preceding the first one.
                if (!(date > now)) {
                    continue;
                }
                if (!first) {
                    m_pattern->m_compiled->m_expr.add_term(T::GroupOr, 0, "");
                }
                first = false;
                const OmDateDetails d(date, OmDate::C_OriginalTime);
                m_pattern->m_compiled->m_expr.add_term(T::SetDay, d.m_dayMonth, "");
                m_pattern->m_compiled->m_expr.add_term(T::SetMonth, d.m_month, "");
                m_pattern->m_compiled->m_expr.add_term(T::SetYear, d.m_year, "");
                m_pattern->m_compiled->m_expr.add_term(T::SetHour, d.m_hour, "");
                m_pattern->m_compiled->m_expr.add_term(T::SetMinute, d.m_minute, "");
                m_pattern->m_compiled->m_expr.add_term(T::SetSecond, d.m_second, "");
            }
            m_pattern->m_compiled->m_expr.add_term(T::GroupEnd, 0, "");
        }
        break;
    }

    OmDuration duration;
    int ndays = 0;
    const int kind = get_offset_details(duration, ndays);
    // Offsets are stored without direction. In a start-end range the other end lies after the
    // occurrence, otherwise before it: a duration of 5400 seconds becomes +5400 or -5400.
    const int sign = get_range_type() == Range_StartEnd ? 1 : -1;
    switch (kind) {
    case 0:
        m_pattern->m_compiled->m_offsetExpr.add_term(T::Relative, 0, C_RelTime);
        m_pattern->m_compiled->m_offsetExpr.add_term(
            T::AddSecond, static_cast<int>(sign * duration.get_as_seconds()), "");
        break;
    case 1: {
        m_pattern->m_compiled->m_offsetExpr.add_term(T::Relative, 0, C_RelTime);
        // The day shift comes before the clock terms, so an offset of two days and 17:00 in a
        // start-end range reads "+2 days, 17:00". The day count comes from ndays; of the breakdown
        // only hour, minute and second are used.
        if (ndays != 0) {
            m_pattern->m_compiled->m_offsetExpr.add_term(T::AddDay, sign * ndays, "");
        }
        int dd = 0;
        int hh = 0;
        int mm = 0;
        int ss = 0;
        int us = 0;
        duration.get_breakdown(dd, hh, mm, ss, us);
        m_pattern->m_compiled->m_offsetExpr.add_term(T::SetHour, hh, "");
        m_pattern->m_compiled->m_offsetExpr.add_term(T::SetMinute, mm, "");
        m_pattern->m_compiled->m_offsetExpr.add_term(T::SetSecond, ss, "");
        break;
    }
    case 2:
        m_pattern->m_compiled->m_offsetExpr.add_term(T::Relative, 0, C_RelLast);
        break;
    case 3:
        m_pattern->m_compiled->m_offsetExpr.add_term(T::Yesterday, 0, "");
        break;
    default:
        m_pattern->m_compiled->m_offsetExpr = OmDateParser::parse_date(pattern().m_offsetExp);
        break;
    }
    return OmErrC_ok;
}

namespace
{

// Steps from base until a date that is not excluded. A step can also wander
// among excluded dates in a cycle longer than one (" Week 1 +3 Day" visits
// seven days in turn) or creep through a long exclusion in tiny steps; both
// end like a step that makes no progress, with the base. The cycle is found
// by comparing with a mark moved at doubling distances.
template <class Step> OmDate skip_excluded(const OmDateRepeat& rule, const OmDate& base, Step step)
{
    // The previous date catches a step that stands still, the mark a longer cycle. The mark moves
    // after steps 1, 3, 7, 15 and so on, so a cycle of seven excluded dates is marked at step 7
    // and recognised at step 14.
    OmDate cur = base;
    OmDate prev = base;
    OmDate mark = base;
    long distance = 0;
    long power = 1;
    for (long n = 0; n < OmDateRepeat::C_MaxExcludedSteps; ++n) {
        // A step that gave up found no date: no progress either.
        bool gave_up = false;
        cur = step(cur, gave_up);
        if (gave_up) {
            return base;
        }
        // An allowed date is returned without asking whether it lies after the base. Callers that
        // need progress compare the result themselves, as generate_slots and first_occurrence do.
        if (!rule.is_excluded(cur)) {
            return cur;
        }
        if (cur == prev || cur == mark) {
            return base;
        }
        prev = cur;
        if (++distance == power) {
            mark = cur;
            power *= 2;
            distance = 0;
        }
    }
    // The step limit ends the search the same way: a result equal to the base tells the caller
    // that no further date was found.
    return base;
}

} // namespace

// generate_slot sends offset expressions through here as well, so the other end of a slot also
// skips excluded dates, and falls back to the date it was counted from when none is found.
OmDate OmDateRepeat::apply_expression(const OmDate& base, const OmDateExp& exp,
                                      const OmRepeatConfig* config) const
{
    return skip_excluded(*this, base, [&](const OmDate& from, bool& gave_up) {
        return exp.apply(from, config, &gave_up);
    });
}

// ---------------------------------------------------------------- generation

void OmDateRepeat::set_global_range(const OmDateSlot& range, int limit)
{
    std::lock_guard<std::mutex> lock(s_rangeMutex);
    g_range = OmDateSlot(range.m_start, range.m_end, false);
    g_limit = limit;
}

void OmDateRepeat::get_global_range(OmDateSlot& range, int& limit)
{
    std::lock_guard<std::mutex> lock(s_rangeMutex);
    range = g_range;
    limit = g_limit;
}

OmDate OmDateRepeat::next_date(const OmDate& date, const OmRepeatConfig* config)
{
    return next_date(date, config, nullptr);
}

// Chooses between three ways to step: the calendar walk, plain addition of seconds, or the
// compiled expression. A rule that does not repeat gives a blank date; a search that fails gives
// back the date passed in, so the result is a next date only if it is later. A walk passed in must
// have been made for this rule and config; without one, a walk is built for this call.
OmDate OmDateRepeat::next_date(const OmDate& date, const OmRepeatConfig* config,
                               const OmRepeatWalk* given)
{
    if (m_state == 0 || !pattern().m_compiled) {
        populate_expressions(config);
    }
    if (m_type == Repeat_None) {
        return OmDate::C_Blank;
    }
    if (OmRepeatWalk::serves(*this)) {
        // Day to year rules walk the calendar: month ends, absent weekdays
        // and the order of days in each period are the walk's to know.
        std::optional<OmRepeatWalk> own;
        if (given == nullptr) {
            own.emplace(*this, config);
        }
        const OmRepeatWalk& walk = given != nullptr ? *given : *own;
        return skip_excluded(*this, date, [&](const OmDate& from, bool& gave_up) {
            // Inside a long exclusion, step on from near its end, in step.
            OmDate base = from;
            const int i = pattern().m_exclude.safe_find(from, 0, true);
            // The lookup may return an index past the end or an exclusion that starts after this
            // date; in both cases the step begins from the date itself.
            if (i < pattern().m_exclude.size() && !(from < pattern().m_exclude[i].m_date.m_start)) {
                base = walk.jump_towards(from, pattern().m_exclude[i].m_date.m_end);
            }
            return walk.next_after(base, gave_up);
        });
    }
    if (m_type == Repeat_HMS) {
        // A count of seconds is a span of time: the next instant is that
        // far on, and a local time is shown in the offset of its own day,
        // so a change of the clocks neither stops nor bends the steps.
        // The working-day terms after the step.
        const OmDateExp& exp = pattern().m_compiled->m_expr;
        OmDateExp rest;
        for (int i = 1; i < exp.size(); ++i) {
            rest.add_term(exp[i]);
        }
        return skip_excluded(*this, date, [&](const OmDate& from, bool& gave_up) {
            OmDate base = from;
            // Inside a long exclusion, whole steps on to near its end.
            const int i = pattern().m_exclude.safe_find(from, 0, true);
            if (m_interval > 0 && i < pattern().m_exclude.size() &&
                !(from < pattern().m_exclude[i].m_date.m_start)) {
                // One step is held back because the ordinary step below adds it. With an interval
                // of 600 and 7200 seconds to the end of the exclusion, 12 - 1 = 11 steps move the
                // base by 6600, and the next date lands exactly on the end. The test for a
                // positive interval also guards this division.
                const std::int64_t steps =
                    (pattern().m_exclude[i].m_date.m_end - from).get_as_seconds() / m_interval - 1;
                if (steps > 1) {
                    base = from + OmDuration(steps * m_interval);
                }
            }
            OmDate next = base + OmDuration(m_interval);
            if (OmDateUtils::zones_equivalent(next.get_timezone(),
                                              omlocale()->get_local_timezone())) {
                next.set_timezone(OmDate::C_LocalTime);
            }
            gave_up = false;
            if (rest.size() > 0) {
                next = rest.apply(next, config, &gave_up);
            }
            return next;
        });
    }
    return apply_expression(date, pattern().m_compiled->m_expr, config);
}

OmDate OmDateRepeat::first_occurrence(const OmDate& from, const OmRepeatConfig* config)
{
    return first_occurrence(from, config, nullptr);
}

// Unlike next_date, this can return the starting date itself. It always uses a walk, and
// generate_slots calls it only for rules that OmRepeatWalk serves. An invalid date means there is
// no occurrence.
OmDate OmDateRepeat::first_occurrence(const OmDate& from, const OmRepeatConfig* config,
                                      const OmRepeatWalk* given)
{
    if (m_state == 0 || !pattern().m_compiled) {
        populate_expressions(config);
    }
    std::optional<OmRepeatWalk> own;
    if (given == nullptr) {
        own.emplace(*this, config);
    }
    const OmRepeatWalk& walk = given != nullptr ? *given : *own;
    bool gave_up = false;
    const OmDate first = walk.first_from(from, gave_up);
    if (gave_up || !first.is_ok()) {
        return OmDate::C_Invalid;
    }
    if (!is_excluded(first)) {
        return first;
    }
    const OmDate next = next_date(first, config, &walk);
    // next_date hands back its own argument when it finds nothing, which here would be the
    // excluded date, so only a later date counts.
    return next > first ? next : OmDate::C_Invalid;
}

// Works out the second date of a slot. An offset relative to the occurrence is applied to occ, a
// "last" offset takes next when the caller supplies one, and the others are counted from prev.
// Without a usable prev the offset is applied to occ directly, with no skipping of exclusions.
OmDateSlot OmDateRepeat::generate_slot(const OmDate& prev, const OmDate& occ, const OmDate& next,
                                       const OmRepeatConfig* config)
{
    if (m_state == 0 || !pattern().m_compiled) {
        populate_expressions(config);
    }
    if (get_range_type() == Range_Point) {
        return OmDateSlot(occ, occ, false);
    }
    OmDate second;
    if (prev.is_ok()) {
        if (pattern().m_compiled->m_offsetExpr.get_relative() == C_RelTime) {
            second = apply_expression(occ, pattern().m_compiled->m_offsetExpr, config);
        } else if (m_offset == C_OffsetLast && m_type != Repeat_Expression && next.is_ok()) {
            second = next;
        } else {
            second = apply_expression(prev, pattern().m_compiled->m_offsetExpr, config);
        }
    } else {
        second = pattern().m_compiled->m_offsetExpr.apply(occ, config);
    }
    return OmDateSlot(occ, second, true);
}

// Fills out with the seed, if there is one, followed by occurrences up to the range end, the
// rule's own end or the count, whichever comes first. Both ends are inclusive. The seed counts
// too: a count of 3 leaves room for two more slots.
int OmDateRepeat::generate_slots(const OmDateSlot& seed, const OmDateSlot& range, int count,
                                 const OmRepeatConfig* config, std::vector<OmDateSlot>& out)
{
    out.clear();
    OmDate cur = range.m_start;
    if (!cur.is_ok()) {
        cur = OmDateUtils::now();
    }
    // Day to year rules start at the first date at or after the range start
    // that they describe, in step with the seed when there is one before it.
    bool first_pending = OmRepeatWalk::serves(*this);
    // The rule and its config stay as they are for the whole generation.
    std::optional<OmRepeatWalk> walk;
    if (first_pending) {
        walk.emplace(*this, config);
    }
    const OmRepeatWalk* w = walk ? &*walk : nullptr;
    if (seed.is_ok()) {
        out.push_back(seed);
        // Stepping runs on the date the rule describes: the due date in a start-due range, the
        // start otherwise.
        const OmDate anchor = get_range_type() == Range_StartDue ? seed.m_end : seed.m_start;
        // A seed that reaches the range start is its first occurrence;
        // stepping from it also keeps an active task's own occurrence out.
        if (seed.m_start > cur || (first_pending && anchor.is_ok() && !(anchor < cur))) {
            cur = anchor;
            first_pending = false;
        } else if (first_pending && anchor.is_ok() && anchor < cur) {
            OmDate a = anchor;
            // Steps the seed up to the range to keep its phase. A rule for every 3 days seeded on
            // the 1st, with the range starting on the 8th, passes the 4th and 7th and arrives at
            // the 10th; counting from the range start would lose that rhythm.
            for (int n = 0; n < C_MaxSeedSteps && a < cur; ++n) {
                const OmDate step = next_date(a, config, w);
                if (!(step > a)) {
                    break;
                }
                a = step;
            }
            // If the steps run out or stall before the range, first_pending stays set and
            // first_occurrence finds the start instead.
            if (!(a < cur) && a > anchor) {
                // The seed's own phase reaches the range: a is the first.
                first_pending = false;
                if (!(a > range.m_end) && !(pattern().m_end.is_ok() && a > pattern().m_end) &&
                    static_cast<int>(out.size()) < count) {
                    const OmDateSlot slot = generate_slot(cur, a, OmDate(OmDate::C_Blank), config);
                    if (!(pattern().m_begin.is_ok() && slot.m_start < pattern().m_begin)) {
                        out.push_back(slot);
                    }
                    cur = a;
                } else {
                    return OmErrC_ok;
                }
            }
        }
    }
    if (m_type == Repeat_None) {
        return OmErrC_ok;
    }
    const OmDate blank(OmDate::C_Blank);
    if (first_pending) {
        // The range start itself may be an occurrence, and next_date would step past it, so the
        // first date needs this separate search.
        const OmDate first = first_occurrence(cur, config, w);
        if (!first.is_ok() || first > range.m_end ||
            (pattern().m_end.is_ok() && first > pattern().m_end) ||
            static_cast<int>(out.size()) >= count) {
            return OmErrC_ok;
        }
        const OmDateSlot slot = generate_slot(cur, first, blank, config);
        if (!(pattern().m_begin.is_ok() && slot.m_start < pattern().m_begin)) {
            out.push_back(slot);
        }
        cur = first;
    }
    for (;;) {
        const OmDate nd = next_date(cur, config, w);
        // The test for a later date ends the loop when next_date returns its argument. Without it
        // a rule that has come to a standstill would never advance cur.
        if (!nd.is_ok() || !(nd > cur) || nd > range.m_end ||
            (pattern().m_end.is_ok() && nd > pattern().m_end) ||
            static_cast<int>(out.size()) >= count) {
            break;
        }
        const OmDateSlot slot = generate_slot(cur, nd, blank, config);
        // A slot that starts before the rule's beginning is dropped, but cur still moves on, so
        // later occurrences are reached.
        if (!(pattern().m_begin.is_ok() && slot.m_start < pattern().m_begin)) {
            out.push_back(slot);
        }
        cur = nd;
    }
    return OmErrC_ok;
}

int OmDateRepeat::generate(bool force, const OmDateSlot& seed, const OmRepeatConfig* config)
{
    // This comes before the state check, so a rule that does not repeat takes over a new seed on
    // every call, even when its slots count as current.
    if (m_type == Repeat_None) {
        m_slots.clear();
        if (seed.is_ok()) {
            m_slots.push_back(seed);
        }
        m_backSlots.clear();
    }
    if (m_state == 2 && !force) {
        return OmErrC_ok;
    }
    OmDateSlot range;
    int limit = -1;
    get_global_range(range, limit);
    // With neither a limit nor a range the state is not raised to 2, so a later call tries again
    // once set_global_range has supplied them.
    if (!(limit < 0 && !range.is_ok())) {
        OM_PROPAGATE(generate_slots(seed, range, limit, config, m_slots));
        m_state = 2;
    }
    // Back slots fill the time from the rule's beginning to the first slot, or to now when there
    // are no slots. They are generated without a seed, as the seed already belongs to m_slots.
    const OmDate ref = m_slots.empty() ? OmDateUtils::now() : m_slots.front().m_start;
    if (pattern().m_begin.is_ok() && pattern().m_begin < ref) {
        OM_PROPAGATE(generate_slots(OmDateSlot(OmDate::C_Blank, OmDate::C_Blank, false),
                                    OmDateSlot(pattern().m_begin, ref, true), limit, config,
                                    m_backSlots));
    }
    return OmErrC_ok;
}

// Fits the pattern to a slot that was moved or resized. With check_only it writes nothing and
// tells whether the seed differs from the stored values; otherwise it writes them and returns
// true, even if they were the same. False in that mode means the rule cannot follow a single slot.
bool OmDateRepeat::apply_seed_slot(const OmDateSlot& seed, bool check_only)
{
    OmDuration stored;
    int stored_days = 0;
    const int kind = get_offset_details(stored, stored_days);
    const E_RangeType range = get_range_type();

    enum { None, Blank, Duration, TimeOfDay } offset = None;
    // Decides in which form the offset is written back. A start-end range keeps a time of day only
    // for kind 1, while a start-due range keeps a duration only for kind 0 and turns the other
    // kinds into a time of day. If the other end is missing the offset becomes blank.
    if (range == Range_StartEnd) {
        offset = !seed.m_end.is_ok() ? Blank : (kind == 1 ? TimeOfDay : Duration);
    } else if (range == Range_StartDue) {
        offset = !seed.m_start.is_ok() ? Blank : (kind == 0 ? Duration : TimeOfDay);
    }

    // The comparison relies on the day, week, month and year types standing together in the
    // enumeration, in that order.
    if (m_type < Repeat_Days || m_type > Repeat_Years) {
        return false;
    }
    if (m_type == Repeat_Days && pattern().m_at.size() >= 2) {
        return false;
    }
    // One list may hold several entries, but not both. A weekly rule on two days at 9:00, given a
    // seed at 10:00, takes over the new time and keeps its days.
    if (m_type != Repeat_Days && pattern().m_at.size() >= 2 && pattern().m_days.size() >= 2) {
        return false;
    }
    const OmDate anchor = range == Range_StartDue ? seed.m_end : seed.m_start;
    if (!anchor.is_ok()) {
        return false;
    }
    const OmDateDetails d(anchor, OmDate::C_OriginalTime);
    bool changed = false;

    if (pattern().m_at.size() <= 1) {
        const OmDuration tod(static_cast<std::int64_t>(d.m_hour) * 3600 + d.m_minute * 60 +
                             d.m_second);
        // An empty list does not count as a difference in the check, though the writing branch
        // does fill it.
        if (check_only) {
            changed = changed || (pattern().m_at.size() == 1 && pattern().m_at[0] != tod);
        } else {
            edit_pattern().m_at.assign(1, tod);
        }
    }
    if (m_type != Repeat_Days && pattern().m_days.size() <= 1) {
        int day = 0;
        if (m_type == Repeat_Weeks) {
            day = d.m_dayWeek;
        } else if (m_type == Repeat_Months) {
            day = d.m_dayMonth;
        } else {
            day = to_yearday(d.m_dayMonth, d.m_month);
        }
        if (check_only) {
            changed = changed || (pattern().m_days.size() == 1 && pattern().m_days[0] != day);
        } else {
            edit_pattern().m_days.assign(1, day);
        }
    }
    if (offset == Blank) {
        if (!check_only) {
            set_offset_blank();
        }
    } else if (offset != None && seed.is_ok()) {
        const OmDuration length = seed.m_end - seed.m_start;
        if (offset == TimeOfDay) {
            const OmDate other = range == Range_StartEnd ? seed.m_end : seed.m_start;
            const OmDateDetails o(other, OmDate::C_OriginalTime);
            const OmDuration t(static_cast<std::int64_t>(o.m_hour) * 3600 + o.m_minute * 60 +
                               o.m_second);
            const int n = static_cast<int>(length.get_days());
            if (check_only) {
                changed = changed || stored != t || stored_days != n;
            } else {
                set_offset_time(t, n);
            }
        } else {
            if (check_only) {
                changed = changed || stored != length;
            } else {
                set_offset_duration(length);
            }
        }
    }
    return check_only ? changed : true;
}
