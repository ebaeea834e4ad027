// The manager's energy needs and target limits: resting energy, the wanted
// rate of weight change, the calculated targets' ranges and every target's
// running figures for a date.
#include "LibCore/omunits.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcaldata.h"
#include "omcalmgr.h"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace
{

// Works out how much energy the user needs and what that means for each target. update_targets is
// the main path: it takes the body figures and the wanted weight change, sets the ranges of the
// calculated targets, and then fills in each target's total, limits and projection for its week
// and its period. get_minmax_for_period spreads what is left of a balanced period over its
// remaining days, and project_target combines those limits with calculate_progress to estimate
// where the total will end.
bool is_balanced(int period)
{
    return period == 10 || period == 20 || period == 30;
}

double days_of(const OmDuration& span)
{
    return span.get_as_days();
}

} // namespace

// The ids are the values m_bmrMethod takes, so they must keep their numbers. 0 is not offered, as
// update_feature takes it for not yet chosen.
OmIdString OmCalMgr::get_bmr_options()
{
    OmIdString list;
    list.add(OmId(1, -1, -1), "Harris Benedict");
    list.add(OmId(2, -1, -1), "Revised Harris Benedict");
    list.add(OmId(3, -1, -1), "Mifflin StJeor");
    list.add(OmId(4, -1, -1), "Katch McArdle");
    return list;
}

// Without a recorded height or weight above zero, 160 in unit 301 and 50 in unit 103 stand in, so
// the formulas do not work with zero. Fat has no fallback and is passed on as it comes.
void OmCalMgr::body_at(const OmDate& date, double& height, double& weight, double& fat) const
{
    height = get_user_value(date, 101);
    if (height <= 0.0) {
        height = OmUnits::from_unit(160.0, 301);
    }
    weight = get_user_value(date, 100);
    if (weight <= 0.0) {
        weight = OmUnits::from_unit(50.0, 103);
    }
    fat = get_user_value(date, 102);
}

double OmCalMgr::calculate_bmr(const OmDate& date, int seconds) const
{
    double height = 0.0;
    double weight = 0.0;
    double fat = 0.0;
    body_at(date, height, weight, fat);
    return OmDCalValue::get_bmr(m_data.m_male, height, weight, get_age(date), fat, 0, 0, seconds,
                                m_data.m_bmrMethod);
}

// Positive means gain, negative loss. An enabled goal decides alone; current then picks the rate
// worked out from today's weight instead of the set one. Otherwise the weight target decides: with
// a range of 60 to 75, a weight of 58 gives 250 / 7, about 35.7, 80 gives about -35.7 and 70 gives
// 0.
double OmCalMgr::weight_rate(bool current) const
{
    const OmDate now = OmDateUtils::now();
    const OmDWeightGoal& goal = m_data.m_goal;
    if (goal.get_enabled()) {
        const double sign = goal.is_gain() ? 1.0 : -1.0;
        if (current) {
            return sign * goal.weight_rate(get_user_value(now, 100));
        }
        return sign * goal.get_targetrate();
    }
    double w = get_user_value(now, 100);
    if (w <= 0.0) {
        w = OmUnits::from_unit(50.0, 103);
    }
    const OmDCalTarget* target = get_target_value(100);
    if (target != nullptr && target->get_minimum() > 0.0 && target->get_maximum() > 0.0) {
        if (w < target->get_minimum()) {
            return 250.0 / 7.0;
        }
        if (w > target->get_maximum()) {
            return -250.0 / 7.0;
        }
    }
    return 0.0;
}

int OmCalMgr::update_targets(const OmDate& date)
{
    const double age = get_age(date);
    double height = 0.0;
    double weight = 0.0;
    double fat = 0.0;
    body_at(date, height, weight, fat);
    const double r = calorie_for_rate(weight_rate(true));
    const auto set_range = [&](OmDCalTarget& target, double wmin, double wmax, double fmin,
                               double fmax) {
        const double low = OmDCalValue::minimum_rdi(
            target.get_value(), age, m_data.m_male, get_pregnancy(), m_data.m_activity, height,
            weight, wmin, wmax, fat, fmin, fmax, r, m_data.m_bmrMethod);
        const double high = OmDCalValue::maximum_rdi(
            target.get_value(), age, m_data.m_male, get_pregnancy(), m_data.m_activity, height,
            weight, wmin, wmax, fat, fmin, fmax, r, m_data.m_bmrMethod);
        target.set_minimum(OmUnits::round_to_units(low, target.get_units(), 3, false));
        target.set_maximum(OmUnits::round_to_units(high, target.get_units(), 3, false));
    };
    double wmin = -1.0;
    double wmax = -1.0;
    // The order is fixed: the weight limits feed the food energy range, and both feed the other
    // targets. A target that is not calculated keeps its own limits, but these still feed the
    // rest.
    if (OmDCalTarget* w = get_target_value(100)) {
        if (w->get_calculated()) {
            set_range(*w, -1, -1, -1, -1);
        }
        wmin = w->get_minimum();
        wmax = w->get_maximum();
    }
    double fmin = -1.0;
    double fmax = -1.0;
    if (OmDCalTarget* f = get_target_value(145)) {
        if (f->get_calculated()) {
            set_range(*f, wmin, wmax, -1, -1);
        }
        fmin = f->get_minimum();
        fmax = f->get_maximum();
    }
    for (OmDCalTarget* target : m_data.m_targets.get_objects()) {
        if (target->get_calculated()) {
            set_range(*target, wmin, wmax, fmin, fmax);
        }
    }
    // Has to come before the loop below, where get_minmax_for_period lets m_fast adjust the
    // limits.
    if (isomwarn(m_data.m_fast.setup(*this, date))) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    const TotalsScope totals(*this);
    for (OmDCalTarget* target : m_data.m_targets.get_objects()) {
        const int period = target->get_period();
        // The week figures are taken with the period switched to 100, and the target's own is put
        // back afterwards. Nothing may leave the loop in between, or the target would keep 100.
        target->set_period(100, true);
        target->m_weekTotal = get_total_for_period(date, *target);
        std::tie(target->m_weekMinimum, target->m_weekMaximum) =
            get_minmax_for_period(date, *target, true);
        target->m_weekProjected = project_target(*target, date);
        target->set_period(period, true);
        target->m_periodTotal = get_total_for_period(date, *target);
        std::tie(target->m_periodMinimum, target->m_periodMaximum) =
            get_minmax_for_period(date, *target, true);
        target->m_periodProjected = project_target(*target, date);
    }
    // The energy targets are balanced against each other: exercise beyond
    // the energy maximum must be done, and food may grow by what exercise
    // burns. The limits take part as the numbers they are.
    OmDCalTarget* e = get_target_value(0);
    OmDCalTarget* x = get_target_value(150);
    OmDCalTarget* f = get_target_value(145);
    if (e != nullptr && x != nullptr) {
        if (e->m_periodTotal > e->m_periodMaximum) {
            // With an energy total of 2300 against a maximum of 2000 and 400 of exercise done, v
            // is 300 + 400 = 700.
            const double v = e->m_periodTotal - e->m_periodMaximum + x->m_periodTotal;
            if (v > x->m_periodMinimum) {
                x->m_periodMinimum = v;
            }
        }
        if (f != nullptr) {
            f->m_periodMinimum = x->m_periodTotal + f->m_periodMinimum;
            // Uses the exercise minimum just raised, so it must follow that step: max(400, 700) +
            // 2000 lets food go up to 2700. A higher food maximum stays.
            const double c = std::max(x->m_periodTotal, x->m_periodMinimum) + e->m_periodMaximum;
            if (c > f->m_periodMaximum) {
                f->m_periodMaximum = c;
            }
            if (e->m_periodMinimum > f->m_periodMinimum) {
                f->m_periodMinimum = e->m_periodMinimum;
            }
        }
    }
    return OmErrC_ok;
}

// Gives limits per day for a balanced period, and the plain total limits, without the fast's
// adjustment, for any other. A -1 means that no limit is left to keep on that side.
std::pair<double, double>
OmCalMgr::get_minmax_for_period(const OmDate& date, const OmDCalTarget& target, bool fast) const
{
    const double tmin = target.get_total_minimum();
    const double tmax = target.get_total_maximum();
    if (!is_balanced(target.get_period())) {
        return {tmin, tmax};
    }
    const OmDate now = OmDateUtils::now();
    const OmDateSlot s = target.period_balanced_slot(date);
    const double d = days_of(s.m_end - s.m_start);
    const double t = get_total(s, true, true, -1, target.get_id(), true);
    const double a = d > 0.0 ? t / d : 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
    if (now < s.m_start) {
        minimum = target.get_minimum();
        maximum = target.get_maximum();
        // Amounts already entered for a period yet to start lower its daily limits. With limits of
        // 50 and 60, an average of 20 gives a minimum of 30, and one of 80 gives a maximum of 2 *
        // 60 - 80 = 40.
        if (t != 0.0) {
            if (minimum > 0.0) {
                minimum = std::max(0.0, minimum - a);
            }
            if (a > maximum) {
                maximum = std::max(0.0, 2.0 * maximum - a);
            }
        }
    } else {
        OmDateSlot y = OmDateUtils::day_slot(date);
        bool future = false;
        if (y.m_start > now) {
            y = OmDateUtils::day_slot(now);
            future = true;
        }
        // b stops one second before the day in question, so that day's own entries are not in it.
        // n counts that day too and is at least 1.
        const double b = get_total(OmDateSlot(s.m_start, y.m_start - OmDuration(1), false), true,
                                   true, -1, target.get_id(), true);
        const double n = std::max(1.0, days_of(s.m_end - y.m_start));
        if (tmin <= t || tmin <= 0.0) {
            minimum = -1.0;
        } else {
            // With a minimum of 700, 400 reached and 3 days left, 100 a day remain. For a future
            // day the total of the whole slot counts instead.
            minimum = ((future ? tmin - t : tmin - b)) / n;
        }
        if (tmax < 0.0) {
            maximum = -1.0;
        } else if (b > tmax) {
            maximum = OmDCalTarget::C_AlreadyOver;
        } else {
            const double q = (tmax - b) / n;
            // With q at 200, an average of up to 200 leaves 200, one of 250 leaves 150, and one of
            // 400 or more leaves 0.
            maximum = a <= q ? q : std::max(0.0, 2.0 * q - a);
        }
    }
    if (fast) {
        m_data.m_fast.adjust(target, minimum, maximum, date);
    }
    return {minimum, maximum};
}

double OmCalMgr::calculate_progress(const OmDate& date, const OmDCalTarget& target) const
{
    const OmPtrArray<OmDMeal> meals = get_sorted_meals(true, false, false, false);
    const int n = meals.size();
    // A day plan without meals has made no progress; dividing by its zero
    // meals would give an endless projection.
    if (n == 0) {
        return 0.0;
    }
    if (target.is_extended_period()) {
        const OmDateSlot p = target.period_whole_slot(date);
        const double days = days_of(OmDateUtils::start_day(date) - p.m_start);
        const double whole = days_of(p.m_end - p.m_start);
        // The day itself is not counted yet: on the third of 7 days with 4 meals each, this is 8
        // out of 28. The floor of one meal keeps the first day above zero, which project_target
        // would take for no progress.
        const double done = std::max(1.0, n * days);
        return whole > 0.0 ? done / (n * whole) : 0.0;
    }
    const OmDate from = OmDateUtils::start_day(date);
    const OmDate to = OmDateUtils::end_day(date);
    int last = -1;
    for (const OmDRecord* record : m_data.m_records.get_objects()) {
        const OmDate& start = record->get_time().m_start;
        if (start < from || start > to) {
            continue;
        }
        for (int i = 0; i < n; ++i) {
            if (meals[i]->get_id() == record->get_meal()) {
                last = std::max(last, i);
            }
        }
    }
    // Goes by the latest meal with a record, so skipped meals count as past: a record in the
    // second of 4 meals gives 0.5.
    return last >= 0 ? static_cast<double>(last + 1) / n : 0.0;
}

double OmCalMgr::project_target(const OmDCalTarget& target, const OmDate& date) const
{
    const double t =
        get_total(target.period_total_slot(date), true, true, -1, target.get_id(), true);
    const auto [mn, mx] = get_minmax_for_period(date, target, true);
    const double p = calculate_progress(date, target);
    if (p <= 0.0) {
        if (mx >= 0.0) {
            return mx;
        }
        return mn > 0.0 ? mn : t;
    }
    const bool extended = target.is_extended_period();
    const double j = t / p;
    // j extends the total in a straight line: 600 at half a day gives 1200. For a single day k is
    // more generous, here 3^0.5 * 1200, about 2078, and its factor shrinks to 1 as the day
    // completes.
    const double k = extended ? j : std::pow(3.0, 1.0 - p) * j;
    if (!extended && p < 0.4 && mn > k) {
        return mn;
    }
    if (mx >= 0.0 && j > mx) {
        return j;
    }
    if (mx >= 0.0 && mn < 0.0) {
        return mx;
    }
    // Has to follow the early test above: below 0.4 of a day the minimum is still expected to be
    // met, and from there on the lower figure k is given.
    if (mn >= 0.0 && mn > k) {
        return k;
    }
    if (mx >= 0.0) {
        return mx;
    }
    if (mn >= 0.0) {
        return mn;
    }
    return j;
}
