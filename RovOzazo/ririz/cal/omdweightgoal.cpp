/*
 * Holds a weight plan as two parallel lists, dates and weights, and builds, edits and queries it.
 * reset lays out weekly steps from a starting weight to the final weight at the target rate. The
 * methods that edit by step number, other than the plain setters, call sanity first, which
 * rebuilds the plan unless both lists have the same length of at least two. The queries leave the
 * lists as they are, and those that pair a date with a weight stop at the shorter list. Whether
 * the plan is a gain or a loss is read from its first and last weights.
 */
#include "omdweightgoal.h"

#include "LibCore/omdump.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omwallclock.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcalmgr.h"
#include "omdcaltarget.h"

#include <algorithm>
#include <cmath>
#include <ostream>

// Rates are amounts per day, hence the division of a weekly amount by seven. A seven-day step at
// the default target rate changes the weight by the full weekly amount.
const double OmDWeightGoal::C_DefaultTargetRate = OmUnits::from_unit(500.0, 100) / 7.0;
const double OmDWeightGoal::C_DefaultMaxRate = OmUnits::from_unit(1000.0, 100) / 7.0;

namespace
{

// A week of time, the margin of the measurement range around the plan.
const OmDuration C_Week(7, 0, 0);
// Weights closer than this count as equal in date_for_weight, which also keeps nearly flat steps
// out of the interpolation.
constexpr double C_Tolerance = 0.0001;

// Spans of a plan are whole days up to a century: rates and reaction times
// read from a file can be anything, and a plan must stay a finite list.
constexpr double C_MaxDays = 36525.0;

// The calendar days between two steps, which lie on midnights: a week with a
// change of the clocks is seven days, not seven and an hour.
double step_days(const OmDate& from, const OmDate& to)
{
    return std::round((to - from).get_as_days());
}

OmDuration days(double n)
{
    // Written as a negated test so that NaN gives an empty span too, as zero and negative numbers
    // do. Fractions of a day are dropped below, so 10.5 becomes 10, and the cap is applied before
    // the cast because the integer type cannot hold every double.
    if (!(n > 0.0)) {
        return OmDuration(0);
    }
    return OmDuration(static_cast<std::int64_t>(std::min(n, C_MaxDays)), 0, 0);
}

} // namespace

OmDWeightGoal::OmDWeightGoal()
{
    set_defaults(false);
}

OmDWeightGoal::OmDWeightGoal(const OmDWeightGoal& other) : OmObject(other)
{
    set_defaults(false);
    *this = other;
}

OmDWeightGoal::~OmDWeightGoal() = default;

OmDWeightGoal& OmDWeightGoal::operator=(const OmDWeightGoal& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_enabled = other.m_enabled;
        m_date = other.m_date;
        m_weight = other.m_weight;
        m_unit = other.m_unit;
        m_targetRate = other.m_targetRate;
        m_maxRate = other.m_maxRate;
        m_finalWeight = other.m_finalWeight;
        m_reaction = other.m_reaction;
    }
    return *this;
}

bool OmDWeightGoal::operator==(const OmDWeightGoal& other) const
{
    return OmObject::operator==(other) && m_enabled == other.m_enabled && m_date == other.m_date &&
           m_weight == other.m_weight && m_unit == other.m_unit &&
           m_targetRate == other.m_targetRate && m_maxRate == other.m_maxRate &&
           m_finalWeight == other.m_finalWeight && m_reaction == other.m_reaction;
}

// Leaves the plan without steps and the unit unset; sanity or reset creates the steps later, when
// a ZaZorad is at hand to supply the current weight.
void OmDWeightGoal::set_defaults(bool all)
{
    register_omobject();
    if (all) {
        OmObject::set_defaults(true);
    }
    m_enabled = false;
    m_date.clear();
    m_weight.clear();
    m_unit = -1;
    m_targetRate = C_DefaultTargetRate;
    m_maxRate = C_DefaultMaxRate;
    m_finalWeight = 0.0;
    // Counted in weeks: 3.0 makes weight_rate look 21 days ahead.
    m_reaction = 3.0;
}

void OmDWeightGoal::register_omobject()
{
    register_objectname<OmDWeightGoal>("WeightGoal");
    register_objectname<OmDWeightGoal>("OmDWeightGoal");
}

int OmDWeightGoal::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDWeightGoal>(out, from, "OmDWeightGoal");
}

std::ostream& OmDWeightGoal::dump(std::ostream& os, int indent) const
{
    OmDump d("WeightGoal", os, indent);
    d.add("m_enabled", m_enabled);
    for (std::size_t i = 0; i < m_date.size(); ++i) {
        d.add("m_date", m_date[i], static_cast<int>(i));
    }
    for (std::size_t i = 0; i < m_weight.size(); ++i) {
        d.add("m_weight", m_weight[i], static_cast<int>(i));
    }
    d.add("m_unit", m_unit);
    d.add("m_targetRate", m_targetRate);
    d.add("m_maxRate", m_maxRate);
    d.add("m_finalWeight", m_finalWeight);
    d.add("m_reaction", m_reaction);
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDWeightGoal& goal)
{
    return goal.dump(os, 0);
}

int OmDWeightGoal::serialise(std::istream* in, std::ostream* out, const std::string& tag, int)
{
    // Numbers are written to read back exactly.
    OmSrlValue<bool> enabled(m_enabled);
    // The two lists are stored under separate tags, so they can come back with different lengths.
    // get_steps and sanity allow for that.
    OmSrlValueVector<OmDate> dates(m_date);
    OmSrlValueVector<double> weights(m_weight);
    OmSrlValue<int> unit(m_unit);
    OmSrlValue<double> target(m_targetRate);
    OmSrlValue<double> maximum(m_maxRate);
    OmSrlValue<double> final(m_finalWeight);
    OmSrlValue<double> reaction(m_reaction);
    OM_PROPAGATE(serialise_value(in, out, tag, "e", enabled));
    OM_PROPAGATE(serialise_value(in, out, tag, "d", dates));
    OM_PROPAGATE(serialise_value(in, out, tag, "w", weights));
    OM_PROPAGATE(serialise_value(in, out, tag, "u", unit));
    OM_PROPAGATE(serialise_value(in, out, tag, "t", target));
    OM_PROPAGATE(serialise_value(in, out, tag, "m", maximum));
    OM_PROPAGATE(serialise_value(in, out, tag, "f", final));
    OM_PROPAGATE(serialise_value(in, out, tag, "r", reaction));
    return OmErrC_ok;
}

// Counts only steps that have both a date and a weight, so an index below this is valid in both
// lists.
int OmDWeightGoal::get_steps() const
{
    return static_cast<int>(std::min(m_date.size(), m_weight.size()));
}

OmDate OmDWeightGoal::get_date(int i) const
{
    return i >= 0 && i < static_cast<int>(m_date.size()) ? m_date[static_cast<std::size_t>(i)]
                                                         : OmDateUtils::blank_date();
}

void OmDWeightGoal::set_date(int i, const OmDate& date)
{
    if (i >= 0 && i < static_cast<int>(m_date.size())) {
        // Steps belong on midnights, so the time of day is dropped. Neighbouring steps are not
        // moved and the order of the dates is not checked.
        m_date[static_cast<std::size_t>(i)] = OmDateUtils::start_day(date);
    }
}

double OmDWeightGoal::get_weight(int i) const
{
    return i >= 0 && i < static_cast<int>(m_weight.size()) ? m_weight[static_cast<std::size_t>(i)]
                                                           : 0.0;
}

void OmDWeightGoal::set_weight(int i, double weight)
{
    if (i >= 0 && i < static_cast<int>(m_weight.size())) {
        m_weight[static_cast<std::size_t>(i)] = weight;
    }
}

// Fewer than two weights, or equal ends, count as a loss.
bool OmDWeightGoal::is_gain() const
{
    return m_weight.size() >= 2 && m_weight.back() > m_weight.front();
}

OmDateSlot OmDWeightGoal::get_time_range() const
{
    OmDateSlot range;
    if (!m_enabled) {
        return range;
    }
    for (const OmDate& date : m_date) {
        range.extend(date);
    }
    // Today is included even if the plan lies wholly in the past or future. Without steps the
    // range is today with a week on either side.
    const OmDate now = OmDateUtils::now();
    range.extend(OmDateUtils::start_day(now));
    range.extend(OmDateUtils::end_day(now));
    const OmDate start = range.m_start;
    const OmDate end = range.m_end;
    range.extend(start - C_Week);
    range.extend(end + C_Week);
    return range;
}

std::pair<double, double> OmDWeightGoal::get_weight_range(const ZaZorad& ririz) const
{
    // The limits start inverted so that the first weight replaces both. A disabled goal returns
    // them as they are, with low above high, which a caller can take as an empty range.
    double low = 100000.0;
    double high = 0.0;
    if (!m_enabled) {
        return {low, high};
    }
    for (double w : m_weight) {
        low = std::min(low, w);
        high = std::max(high, w);
    }
    const OmDCalTarget* target = ririz.calC().get_target_value(100);
    if (target != nullptr) {
        high = std::max(high, target->get_maximum());
        low = std::min(low, target->get_minimum());
    }
    return {low, high};
}

// Gives the daily change to aim for now, as a size without a sign. It looks ahead by the reaction
// time, takes the weight planned there and spreads the distance from current over the days until
// then.
double OmDWeightGoal::weight_rate(double current) const
{
    const int steps = get_steps();
    if (!m_enabled || steps == 0) {
        return 0.0;
    }
    const OmDate now = OmDateUtils::now();
    // Weeks of reaction as a span of time.
    const double reaction = OmDate::C_DaySecs * m_reaction * 7.0;
    const double limit = C_MaxDays * OmDate::C_DaySecs;
    // The span is capped in seconds before the cast, and a reaction that is zero, negative or NaN
    // gives no look-ahead.
    const OmDate ahead =
        now + OmDuration(reaction > 0.0 ? static_cast<std::int64_t>(std::min(reaction, limit)) : 0);
    // Used when no step lies far enough ahead: the last planned weight, to be reached within the
    // reaction time.
    double aim = m_weight[static_cast<std::size_t>(steps - 1)];
    OmDuration span = days(7.0 * m_reaction);
    for (int i = 0; i < steps; ++i) {
        if (m_date[static_cast<std::size_t>(i)] >= ahead) {
            aim = m_weight[static_cast<std::size_t>(i)];
            span = m_date[static_cast<std::size_t>(i)] - now;
            break;
        }
    }
    // At least one day, so that a step due today does not cause a division by zero or a huge rate.
    const double n = std::max(1.0, span.get_as_days());
    const bool gain = is_gain();
    if ((gain && m_finalWeight > current) || (!gain && current > m_finalWeight)) {
        const double needed = std::fabs(aim - current) / n;
        // The rate never drops below the target rate unless the maximum is smaller, as the maximum
        // is applied last. With 2 units to go in 25 days, needed is 0.08 a day; a target rate of
        // 0.1 raises that to 0.1.
        return std::min(m_maxRate, std::max(m_targetRate, needed));
    }
    return 0.0;
}

// Previous weight minus this one, so a loss is positive. The first step has no predecessor and
// gives 0.
double OmDWeightGoal::get_difference(int i) const
{
    if (i >= 1 && i < get_steps()) {
        return m_weight[static_cast<std::size_t>(i - 1)] - m_weight[static_cast<std::size_t>(i)];
    }
    return 0.0;
}

// The same difference for a trial weight at step i. Step 0 is measured against its own stored
// weight.
double OmDWeightGoal::get_diff_for_weight(int i, double weight) const
{
    const int steps = get_steps();
    if (i == 0 && steps > 0) {
        return m_weight[0] - weight;
    }
    if (i >= 1 && i < steps) {
        return m_weight[static_cast<std::size_t>(i - 1)] - weight;
    }
    return 0.0;
}

// The difference is previous minus weight, so the weight is previous minus difference: one
// subtraction serves both ways. From 80, a weight of 79.5 gives 0.5, and a difference of 0.5 gives
// 79.5.
double OmDWeightGoal::get_weight_for_diff(int i, double diff) const
{
    return get_diff_for_weight(i, diff);
}

std::pair<double, double> OmDWeightGoal::get_required_energy(const ZaZorad& ririz,
                                                             bool at_maximum) const
{
    // The stored rates carry no sign; range_for_rate receives a negative one for a loss.
    const double rate = (at_maximum ? m_maxRate : m_targetRate) * (is_gain() ? 1.0 : -1.0);
    return ririz.calC().range_for_rate(rate);
}

// Finds when the plan passes weight w. The returned weight is w itself, or the first or last
// planned weight if w lies beyond that end.
std::pair<double, OmDate> OmDWeightGoal::date_for_weight(double w) const
{
    const OmDateSlot range = get_time_range();
    const OmDate now = OmDateUtils::now();
    if (m_weight.empty()) {
        return {w, now};
    }
    const double first = m_weight.front();
    const double last = m_weight.back();
    const OmDate reached = now > range.m_end ? now : range.m_end;
    if (!is_gain()) {
        if (w >= first + C_Tolerance) {
            return {first, range.m_start};
        }
        if (w <= last + C_Tolerance) {
            return {last, reached};
        }
    } else {
        if (w <= first - C_Tolerance) {
            return {first, range.m_start};
        }
        if (w >= last - C_Tolerance) {
            return {last, reached};
        }
    }
    const int steps = get_steps();
    if (steps < 2) {
        return {w, now};
    }
    OmDate result = now;
    for (int i = 1; i < steps; ++i) {
        const double a = m_weight[static_cast<std::size_t>(i - 1)];
        const double b = m_weight[static_cast<std::size_t>(i)];
        const OmDate& from = m_date[static_cast<std::size_t>(i - 1)];
        const OmDate& to = m_date[static_cast<std::size_t>(i)];
        double fraction = 0.0;
        if (a > b && b <= w && w <= a) {
            // The fraction is the part of the step still to go, counted back from its end. For 80
            // to 79 over seven days, w = 79.25 gives 0.25, which is 1.75 days before the end.
            fraction = (w - b) / (a - b);
        } else if (b >= a && a <= w && w <= b) {
            fraction = b > a ? (b - w) / (b - a) : 0.0;
        } else {
            continue;
        }
        result = std::fabs(a - b) > C_Tolerance ? to - (to - from) * fraction : to;
        // A match in a past step is kept only until a later step matches too; the search stops at
        // the first match that ends today or later. Without a match the date stays now.
        if (to >= now) {
            break;
        }
    }
    return {w, result};
}

// Afterwards both lists have the same length of at least two, which the editing methods rely on
// when they use front(), back() or index 0. A rebuild keeps the first step if it has both date and
// weight.
void OmDWeightGoal::sanity(const ZaZorad& ririz)
{
    if (m_date.size() > 1 && m_weight.size() == m_date.size()) {
        return;
    }
    reset(ririz, false, 0);
}

// Puts step 0 on today and any other step a calendar week after the one before it. Later steps
// stay where they are, and an index past the end does nothing.
void OmDWeightGoal::refresh_date(const ZaZorad& ririz, int i)
{
    sanity(ririz);
    if (i == 0) {
        m_date[0] = OmDateUtils::start_day(OmDateUtils::now());
    } else if (i >= 1 && i < get_steps()) {
        m_date[static_cast<std::size_t>(i)] = OmDateUtils::start_day(
            OmWallClock::add_days(m_date[static_cast<std::size_t>(i - 1)], 7));
    }
}

// Step 0 takes the user's current value. Any other step follows from its predecessor by the days
// between them times the target rate, so its date has to be set first.
void OmDWeightGoal::refresh_weight(const ZaZorad& ririz, int i, bool gain)
{
    sanity(ririz);
    if (i == 0) {
        m_weight[0] = ririz.calC().get_user_value(OmDateUtils::now(), 100);
    } else if (i >= 1 && i < get_steps()) {
        const auto at = static_cast<std::size_t>(i);
        const double change = step_days(m_date[at - 1], m_date[at]) * m_targetRate;
        m_weight[at] = m_weight[at - 1] + (gain ? change : -change);
    }
}

// An index before the first step or at the last one doubles that end step, date and weight alike,
// for the caller to change.
void OmDWeightGoal::add_step(const ZaZorad& ririz, int i, bool shift)
{
    sanity(ririz);
    const int steps = get_steps();
    if (i < 0) {
        m_date.insert(m_date.begin(), m_date.front());
        m_weight.insert(m_weight.begin(), m_weight.front());
        return;
    }
    if (i >= steps - 1) {
        m_date.push_back(m_date.back());
        m_weight.push_back(m_weight.back());
        return;
    }
    const auto at = static_cast<std::size_t>(i);
    const OmDate a_date = m_date[at];
    const OmDate b_date = m_date[at + 1];
    const double a = m_weight[at];
    const double b = m_weight[at + 1];
    const OmDuration gap = b_date - a_date;
    if (!shift) {
        // Halfway in time between the two steps.
        const auto half = static_cast<std::int64_t>(gap.get_as_days() * OmDate::C_DaySecs / 2.0);
        m_date.insert(m_date.begin() + i + 1, a_date + OmDuration(half));
        m_weight.insert(m_weight.begin() + i + 1, (a + b) * 0.5);
        return;
    }
    // With shift the new step holds weight a until b_date, and all later steps move back by the
    // gap. Days 0, 7, 14 with 80, 79, 78 and i = 0 become days 0, 7, 14, 21 with 80, 80, 79, 78.
    m_date.insert(m_date.begin() + i + 1, b_date);
    m_weight.insert(m_weight.begin() + i + 1, a);
    for (std::size_t k = at + 2; k < m_date.size(); ++k) {
        m_date[k] += gap;
    }
}

void OmDWeightGoal::remove_step(const ZaZorad& ririz, int i, bool shift)
{
    sanity(ririz);
    const int steps = get_steps();
    // Two steps have to remain, or the next call of sanity would rebuild the plan.
    if (steps < 3 || i < 0 || i >= steps) {
        return;
    }
    m_date.erase(m_date.begin() + i);
    m_weight.erase(m_weight.begin() + i);
    const int left = get_steps();
    // Index i now holds the step after the removed one. It and all later steps move earlier by the
    // gap that follows it: days 0, 7, 14, 21 without step 1 become 0, 7, 14. When fewer than two
    // steps follow the removed one, nothing moves.
    if (shift && i < left - 1) {
        const auto at = static_cast<std::size_t>(i);
        const OmDuration gap = m_date[at + 1] - m_date[at];
        for (std::size_t k = at; k < m_date.size(); ++k) {
            m_date[k] -= gap;
        }
    }
}

// Rebuilds the plan after step from, keeping the steps up to it; a negative from starts afresh at
// the beginning of this week.
int OmDWeightGoal::reset(const ZaZorad& ririz, bool reset_rates, int from)
{
    const OmCalMgr& manager = ririz.calC();
    m_unit = manager.get_unit_for_target(manager.get_target_id_from_value(100));
    if (reset_rates) {
        m_targetRate = C_DefaultTargetRate;
        m_maxRate = C_DefaultMaxRate;
    }
    OmDate start = OmDateUtils::start_week(OmDateUtils::now());
    double w0 = manager.get_user_value(start, 100);
    // Read before the lists are cleared or shortened, since the direction comes from their ends.
    const bool was_gain = is_gain();
    // The start is set a week's change behind the current weight, then rounded further that way to
    // a whole number in the display unit. For a loss, 80.2 after the margin becomes 81; for a gain
    // it becomes 80.
    w0 = was_gain ? w0 - 7.0 * m_targetRate : w0 + 7.0 * m_targetRate;
    const double shown = OmUnits::to_unit(w0, m_unit);
    w0 = OmUnits::from_unit(was_gain ? std::floor(shown) : std::ceil(shown), m_unit);
    if (from < 0) {
        m_date.clear();
        m_weight.clear();
        m_date.push_back(start);
        m_weight.push_back(w0);
    } else {
        // Both lists keep the same number of steps, so no date is left
        // without its weight.
        const auto keep = static_cast<std::size_t>(from) + 1;
        if (m_date.empty()) {
            m_date.push_back(start);
        }
        if (m_weight.empty()) {
            m_weight.push_back(w0);
        }
        // An index past the end keeps what there is. Each list has at least one entry by now, so n
        // is at least 1 and back() is valid.
        const std::size_t n = std::min({keep, m_date.size(), m_weight.size()});
        m_date.resize(n);
        m_weight.resize(n);
        start = m_date.back();
        w0 = m_weight.back();
    }
    double final = m_finalWeight;
    const OmDCalTarget* target = manager.get_target_value(100);
    // Without a final weight of its own the plan heads for the middle of the target range, and
    // remembers it for later resets and for weight_rate.
    if (final <= 0.0 && target != nullptr) {
        final = 0.5 * target->get_maximum() + 0.5 * target->get_minimum();
        m_finalWeight = final;
    }
    // The steps fall on the user's midnights, a calendar week apart: in
    // 24-hour days a step lands on the day before or at 01:00 once a change
    // of the clocks lies between.
    const OmDate first = OmDateUtils::start_day(start);
    OmDate end = OmWallClock::add_days(first, days(365).get_days());
    // The plan lasts as many whole days as the change takes at the target rate, or 365 days if
    // that rate is not positive. days() caps the length, which keeps the loop below finite.
    if (m_targetRate > 0.0) {
        end = OmWallClock::add_days(
            first, days(std::ceil(std::fabs(w0 - final) / m_targetRate)).get_days());
    }
    // Judged by the final weight, not by was_gain, because the new plan may run the other way.
    const bool gain = final > w0;
    // The end date is excluded, as it gets its own step below. From 81 to 77 at 0.5 a day the plan
    // takes 8 days: 81 on day 0, 77.5 on day 7 and 77 on day 8.
    for (OmDate d = OmWallClock::add_days(first, 7); d < end; d = OmWallClock::add_days(d, 7)) {
        m_date.push_back(d);
        m_weight.push_back(w0);
        const std::size_t at = m_date.size() - 1;
        const double change = step_days(m_date[at - 1], m_date[at]) * m_targetRate;
        m_weight[at] = m_weight[at - 1] + (gain ? change : -change);
    }
    // The last step takes the final weight exactly, so rounding up the days or adding up rates
    // leaves no remainder. It is added even when start and final weight are equal, which
    // guarantees the two steps sanity asks for.
    m_date.push_back(end);
    m_weight.push_back(final);
    return OmErrC_ok;
}
