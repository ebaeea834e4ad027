// Building the day page from the ririz: the energy balance, the target rows
// and the groups of the day's records.
#include "LibCore/omunits.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcaldata.h"
#include "omcalmgr.h"
#include "omdcalpage.h"

#include <memory>

namespace
{

// By use: white is neutral, green is within the limits or on course, blue is short of the minimum,
// light red is above the maximum or heading there, and red marks OVER. Light red also marks a meal
// with missing records.
const OmColour C_White(100, 100, 100, 100);
const OmColour C_Green(80, 100, 80, 100);
const OmColour C_Blue(80, 80, 100, 100);
const OmColour C_LightRed(100, 80, 80, 100);
const OmColour C_Red(100, 60, 60, 100);

// blank_negative is passed as true for limits, where a negative figure means that there is no such
// limit.
std::string value_text(double value, const OmDCalTarget& target, bool blank_negative)
{
    return OmUnits::to_text(value, target.get_units(), 4, blank_negative, false);
}

bool applies(const OmDCalTarget& target, bool food)
{
    // Asks for exactly one of the two kinds. The empty category leaves the category list out of
    // the answer, except that a target excluding everything still does not apply.
    return target.is_relevant(food, !food, std::string());
}

// Per-target sums over the positive values, averaged kinds by their count.
void finish_sums(const OmPtrArray<OmDCalTarget>& targets, std::vector<double>& sums,
                 const std::vector<int>& counts)
{
    for (int k = 0; k < targets.size(); ++k) {
        const std::size_t i = static_cast<std::size_t>(k);
        // Values 80, 0 and 100 give a sum of 180 and a count of 2, so 90. The count test also
        // keeps a target without values from dividing by zero.
        if (OmDCalValue::should_average(targets[k]->get_value()) && counts[i] > 0) {
            sums[i] /= counts[i];
        }
    }
}

std::vector<std::string> sum_texts(const OmPtrArray<OmDCalTarget>& targets,
                                   const std::vector<double>& sums, bool food)
{
    std::vector<std::string> texts;
    for (int k = 0; k < targets.size(); ++k) {
        const OmDCalTarget& target = *targets[k];
        // A target that does not apply still gets an empty text, so that element k stays with
        // target k.
        texts.push_back(applies(target, food)
                            ? value_text(sums[static_cast<std::size_t>(k)], target, false)
                            : std::string());
    }
    return texts;
}

} // namespace

OmDCalPageEntry::OmDCalPageEntry(const ZaZorad& ririz, const OmDRecord& record, bool food,
                                 const OmPtrArray<OmDCalTarget>& targets)
{
    set_defaults(true);
    const OmCalMgr& cal = ririz.calC();
    m_id = record.get_id();
    m_quantity = omlocale()->to_string(record.get_quantity(), "%g");
    m_planned = record.get_planned();
    // True for a planned record whose start lies more than 14400 seconds, four hours, in the past:
    // one planned for 08:00 turns true after 12:00.
    m_soon = m_planned && record.get_time().m_start + OmDuration(14400) < OmDateUtils::now();
    m_name = cal.get_record_input(record, true);
    for (const OmDCalTarget* target : targets) {
        const double v = cal.get_record_value(record, target->get_id(), false, true);
        // The number is kept even for a target that does not apply; only its text is blank.
        m_total.push_back(v);
        m_value.push_back(applies(*target, food) ? value_text(v, *target, true) : std::string());
    }
}

OmDCalPageGroup::OmDCalPageGroup(const OmDMeal& meal, const ZaZorad& ririz, const OmDateSlot& slot)
{
    set_defaults(true);
    const OmCalMgr& cal = ririz.calC();
    m_id = meal.get_id();
    m_name = OmTableEntry(meal.get_name(), OmId(-1, -1, -1), C_White, -1);
    // The day meal keeps its white name even when it has no records.
    if (cal.meal_missing_records(slot, meal, false, false) && meal.get_id() != cal.get_day_meal()) {
        m_name.set_colour(C_LightRed);
    }
    m_food = meal.get_meal();
}

// Needs m_id and m_food from the meal constructor. Call it once per group: the totals start again
// from zero, but the entries are appended to those already there.
int OmDCalPageGroup::populate_records(const ZaZorad& ririz, const OmDateSlot& slot,
                                      const OmPtrArray<OmDCalTarget>& targets)
{
    const std::size_t n = static_cast<std::size_t>(targets.size());
    m_total.assign(n, 0.0);
    std::vector<int> counts(n, 0);
    for (const OmDRecord* record : ririz.calC().query_records(slot, m_id)) {
        auto* entry = new OmDCalPageEntry(ririz, *record, m_food, targets);
        for (std::size_t k = 0; k < n; ++k) {
            if (entry->m_total[k] > 0.0) {
                m_total[k] += entry->m_total[k];
                ++counts[k];
            }
        }
        // The managed array takes ownership of the entry, so nothing here deletes it.
        m_entry += entry;
    }
    finish_sums(targets, m_total, counts);
    m_totalText = sum_texts(targets, m_total, m_food);
    return OmErrC_ok;
}

// The order matters: lists are emptied, the records are summed, the energy balance is settled, and
// only then are the target rows written, because update_target reads the settled energies.
int OmDCalPage::update(const ZaZorad& ririz)
{
    const OmCalMgr& cal = ririz.calC();
    m_exerciseEnergy = m_measuredEnergy = m_activeEnergy = 0.0;
    // A day's energy is that of 24 hours, whatever the clocks do.
    m_bmrEnergy = cal.calculate_bmr(m_date, OmDate::C_DaySecs);
    m_restingEnergy = m_bmrEnergy;
    m_totalEnergy = 0.0;
    clear_lists();

    const OmPtrArray<OmDCalTarget> targets = cal.get_sorted_targets();
    const OmDateSlot day(OmDateUtils::start_day(m_date), OmDateUtils::end_day(m_date), false);
    const OmPtrArray<OmDRecord> records = cal.query_records(day, -1);
    // The targets with value 0, 151 and 152 supply the energy, active and measured figures. A sum
    // left at 0.0 is read further down as not recorded.
    const int energy = cal.get_target_id_from_value(0);
    const int active = cal.get_target_id_from_value(151);
    const int measured = cal.get_target_id_from_value(152);
    for (const OmDCalTarget* target : targets) {
        double sum = 0.0;
        for (const OmDRecord* record : records) {
            const double v = cal.get_record_value(*record, target->get_id(), true, true);
            if (v > 0.0) {
                sum += v;
            } else if (target->get_id() == energy) {
                // A negative energy value is energy spent: a record of -300 adds 300 here.
                m_exerciseEnergy -= v;
            }
        }
        if (target->get_id() == active) {
            m_activeEnergy = sum;
        } else if (target->get_id() == measured) {
            m_measuredEnergy = sum;
        }
    }
    switch (cal.get_tracker().get_calc()) {
    case 2:
        // With resting energy 1600 and exercise 300, no active figure gives active 300 and a total
        // of 1900. A recorded active figure of 450 replaces the exercise, for a total of 2050.
        if (m_activeEnergy == 0.0) {
            m_activeEnergy = m_exerciseEnergy;
            m_measuredEnergy = m_exerciseEnergy + m_restingEnergy;
            m_totalEnergy = m_measuredEnergy;
        } else {
            m_totalEnergy = m_activeEnergy + m_restingEnergy;
        }
        break;
    case 3:
        // The measured figure is the total, and the rest is made to fit it. Measured 2300 with
        // resting 1600 and no active figure gives active 700; with active 500 recorded, resting
        // becomes 1800 instead, which no longer equals m_bmrEnergy.
        if (m_measuredEnergy == 0.0) {
            if (m_activeEnergy == 0.0) {
                m_activeEnergy = m_exerciseEnergy;
            }
            m_measuredEnergy = m_activeEnergy + m_restingEnergy;
            m_totalEnergy = m_measuredEnergy;
        } else {
            m_totalEnergy = m_measuredEnergy;
            if (m_activeEnergy == 0.0) {
                m_activeEnergy = m_measuredEnergy - m_restingEnergy;
            } else {
                m_restingEnergy = m_measuredEnergy - m_activeEnergy;
            }
        }
        break;
    default:
        if (m_activeEnergy == 0.0) {
            m_activeEnergy = m_exerciseEnergy;
        }
        // A recorded active figure is shown but does not enter the total in this mode.
        m_totalEnergy = m_exerciseEnergy + m_restingEnergy;
        break;
    }
    for (const OmDCalTarget* target : targets) {
        update_target(ririz, *target);
    }
    // Food groups, then exercise groups, then, with both flags off, the measurements. A failure
    // ends the build with the page partly filled.
    const bool kinds[][2] = {{true, false}, {false, true}, {false, false}};
    for (const auto& kind : kinds) {
        if (isomwarn(create_record_group(ririz, targets, kind[0], kind[1]))) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    return OmErrC_ok;
}

void OmDCalPage::update_target(const ZaZorad& ririz, const OmDCalTarget& target)
{
    const OmCalMgr& cal = ririz.calC();
    const double t = target.m_periodTotal;
    const double m = target.m_periodMinimum;
    const double mx = target.m_periodMaximum;
    const bool over = mx == OmDCalTarget::C_AlreadyOver;

    std::string heading = target.get_name();
    const std::string period = target.period_name();
    if (!period.empty()) {
        heading += "\n" + period;
    }
    m_heading.push_back(heading);

    double v = t;
    double projection = target.m_periodProjected;
    // A measurement is not summed over the period; its value for the page's date is shown instead.
    if (target.is_relevant(false, false, std::string())) {
        v = cal.measurement_value(m_date, target.get_id());
        projection = -1.0;
    }
    if (target.get_value() == 0) {
        const int mode = cal.get_tracker().get_calc();
        // Exercise is put back and the active energy taken off in its place: t 1700, exercise 300
        // and active 450 give 1550. Mode 3 also takes off the resting energy beyond the calculated
        // rate.
        if (mode == 2) {
            v = t + m_exerciseEnergy - m_activeEnergy;
        } else if (mode == 3) {
            v = t + m_exerciseEnergy - m_activeEnergy - (m_restingEnergy - m_bmrEnergy);
        } else {
            v = t;
        }
    }
    OmColour colour = C_Green;
    // A value equal to a limit is still green. The minimum is tested first, so blue wins over
    // light red.
    if (m >= 0.0 && m > v) {
        colour = C_Blue;
    } else if ((mx >= 0.0 && v > mx) || over) {
        colour = C_LightRed;
    }
    m_total.emplace_back(value_text(v, target, false), OmId(target.get_id(), -1, -1), colour, -1);
    if (target.get_value() == 0) {
        m_activeText.push_back(value_text(m_activeEnergy, target, true));
        m_restingText.push_back(value_text(m_restingEnergy, target, true));
    } else {
        // Empty texts keep these two lists in step with the headings.
        m_activeText.emplace_back();
        m_restingText.emplace_back();
    }
    m_minimum.push_back(value_text(m, target, true));
    // The marker value must not reach the screen as a limit, so 0 is shown in its place.
    m_maximum.push_back(over ? value_text(0.0, target, true) : value_text(mx, target, true));

    OmTableEntry remaining(std::string(), OmId(-1, -1, -1), C_White, -1);
    const auto set = [&](const std::string& text, const OmColour& c) {
        remaining.set_text(text);
        remaining.set_colour(c);
    };
    const auto less = [&] { return "< " + value_text(mx - v, target, false); };
    const auto more = [&] { return "> " + value_text(m - v, target, false); };
    // The colour follows the projection, the figure follows the present value. With limits 50 and
    // 80 and 40 so far, a projection of 60 gives "< 40" in green, 90 gives "< 40" in light red and
    // 45 gives "> 10" in blue. Without any limit the cell stays empty and white.
    if (over || (mx >= 0.0 && v > mx)) {
        set("OVER", C_Red);
    } else if (mx >= 0.0) {
        if (projection > mx) {
            set(less(), C_LightRed);
        } else if (m < 0.0) {
            set(less(), C_Green);
        } else if (m > projection) {
            set(more(), C_Blue);
        } else {
            set(less(), C_Green);
        }
    } else if (m >= 0.0) {
        // Minimum only: with 50 wanted, 30 so far and 60 projected the cell reads "> 20" in green;
        // once 50 is reached it stays empty.
        if (m > projection) {
            set(more(), C_Blue);
        } else if (m > v) {
            set(more(), C_Green);
        }
    }
    m_remaining.push_back(remaining);
}

int OmDCalPage::create_record_group(const ZaZorad& ririz, const OmPtrArray<OmDCalTarget>& targets,
                                    bool food, bool exercise)
{
    const OmCalMgr& cal = ririz.calC();
    const OmDateSlot slot = OmDateUtils::day_slot(m_date);
    if (!food && !exercise) {
        m_measurement.clear();
        // The page only points at the manager's measurements. The clear comes before the switch so
        // that copies the page owned, after an assignment, are still released.
        m_measurement.set_managed(false);
        for (const OmDMeasurement* m : cal.query_measurements(slot, -1)) {
            m_measurement += m;
        }
        return OmErrC_ok;
    }
    const std::size_t n = static_cast<std::size_t>(targets.size());
    std::vector<double>& sums = food ? m_foodTotal : m_exerciseTotal;
    sums.assign(n, 0.0);
    std::vector<int> counts(n, 0);
    OmPtrArray<OmDCalPageGroup>& groups = food ? m_food : m_exercise;
    for (const OmDMeal* meal : cal.get_sorted_meals(food, exercise, true, false)) {
        // Held by a unique_ptr so that the early return frees the group; release hands it to the
        // managed array.
        auto group = std::make_unique<OmDCalPageGroup>(*meal, ririz, slot);
        if (isomwarn(group->populate_records(ririz, slot, targets))) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        for (std::size_t k = 0; k < n; ++k) {
            // The group totals are already averaged where that applies, so the day's figure is a
            // mean of group means: groups at 90 and 60 give 75, however many records each has.
            if (group->m_total[k] > 0.0) {
                sums[k] += group->m_total[k];
                ++counts[k];
            }
        }
        groups += group.release();
    }
    finish_sums(targets, sums, counts);
    (food ? m_foodTotalText : m_exerciseTotalText) = sum_texts(targets, sums, food);
    return OmErrC_ok;
}
