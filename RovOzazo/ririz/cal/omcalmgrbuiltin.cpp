// The built-in exercises, default targets and fixed meals and items that
// every file gets once, and the target order they are put in.
#include "LibDate/date/omduration.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcaldata.h"
#include "omcalmgr.h"

#include <algorithm>
#include <vector>

namespace
{

// Brings a file up to the present set of built-in objects and keeps its targets in display order.
// update_feature drives it: the stage number it is given decides which tables are worked through,
// and add_mets and add_target turn their rows into inputs and targets. It returns a stage at which
// those steps are skipped. The fixed meals and inputs go by their stored ids instead and are made
// while an id is negative.
int target_later(OmDCalTarget& a, OmDCalTarget& b)
{
    return OmDCalTarget::compare_order(a, b);
}

// Rates are relative to the Resting row at 1.0, so Aerobics at 8.0 counts as eight times the
// resting effort.
struct Mets {
    const char* name;
    double mets;
};

const Mets C_BuiltInExercises[] = {
    {"Aerobics", 8.0},
    {"Bicycling (< 15 km/h)", 4.0},
    {"Bicycling (15-20 km/h)", 8.0},
    {"Bicycling (> 20 km/h)", 10.0},
    {"Dancing (Slow)", 4.0},
    {"Dancing (Fast)", 5.0},
    {"Dancing (Vigorous)", 7.0},
    {"Gardening (Light)", 2.0},
    {"Gardening (Moderate)", 4.0},
    {"Gardening (Heavy)", 5.0},
    {"Gardening (Digging)", 6.0},
    {"Golf", 3.5},
    {"Gym Workout", 8.0},
    {"Jogging (< 7 km/h)", 6.0},
    {"Jogging (7-8 km/h)", 8.0},
    {"Kayaking (Light)", 3.5},
    {"Kayaking (Vigorous)", 7.0},
    {"Hiking", 7.0},
    {"Housework (Light)", 2.5},
    {"Housework (Moderate)", 3.0},
    {"Office Work (Light)", 2.0},
    {"Physical Work (Light)", 3.0},
    {"Physical Work (Moderate)", 4.0},
    {"Physical Work (Heavy)", 5.0},
    {"Physical Work (Very Heavy)", 6.0},
    {"Resting", 1.0},
    {"Rowing", 7.0},
    {"Running (8-10 km/h)", 10.0},
    {"Running (10-13 km/h)", 13.5},
    {"Running (13-15 km/h)", 16.0},
    {"Skating", 6.0},
    {"Skiing", 8.0},
    {"Squash", 8.0},
    {"Stair Climbing", 4.0},
    {"Studying", 1.8},
    {"Swimming (slow)", 4.5},
    {"Swimming (Laps)", 8.0},
    {"Tennis (Doubles)", 5.0},
    {"Tennis (Singles)", 8.0},
    {"Walking (< 3 km/h)", 2.0},
    {"Walking (3-4 km/h)", 2.8},
    {"Walking (4-5 km/h)", 3.5},
    {"Walking (5-6 km/h)", 4.0},
    {"Weight Lifting", 3.5},
    {"Walking (fast >6 km/h)", 5.0},
};

// One row of arguments for add_target. The value is the key: a row whose value a target already
// carries has no effect.
struct DefaultTarget {
    const char* name;
    bool food;
    int value;
    int units;
    bool exclude;
};

// For files at stage 0 or 1. update_feature and update_targets look up 145 and 150 by number, so a
// change here must be made there too.
const DefaultTarget C_FirstTargets[] = {
    {"Food Energy", true, 145, 0, false},   {"Exercise Energy", false, 150, 0, false},
    {"Total Energy", false, 152, 0, true},  {"Active Energy", false, 151, 0, true},
    {"Steps", false, 180, 600, true},       {"Sleep", false, 160, 404, true},
    {"Resting HR", false, 170, 600, true},  {"Floors", false, 190, 600, true},
    {"Active Time", false, 200, 404, true},
};

const DefaultTarget C_SecondTargets[] = {
    {"VO2 Max", false, 105, 202, true},
    {"Blood Oxygenation", false, 107, 700, true},
};

} // namespace

// If a target with this value exists, it keeps its name, units and limits and the answer is still
// OmErrC_ok, so running a table twice adds nothing.
int OmCalMgr::add_target(const std::string& name, bool food, int value, int units,
                         const std::string& category, bool exclude)
{
    if (get_target_value(value) != nullptr) {
        return OmErrC_ok;
    }
    OmDCalTarget* target = nullptr;
    if (isomwarn(create_target(target))) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    target->set_name(name);
    target->set_value(value);
    target->set_units(units);
    target->set_calculated(true);
    target->set_food(food);
    target->set_exercise(!food);
    if (!category.empty()) {
        target->set_category({category});
    }
    target->set_exclude(exclude);
    return OmErrC_ok;
}

OmPtrArray<OmDCalTarget> OmCalMgr::get_sorted_targets() const
{
    OmPtrArray<OmDCalTarget> list(false);
    for (OmDCalTarget* target : m_data.m_targets.get_objects()) {
        // The result is dropped: the call is made so that the target has its order before the
        // sort. update_feature ends with a call to this method for that effect alone.
        target->get_order();
        list += target;
    }
    list.sort(target_later);
    return list;
}

// Swaps order numbers with the neighbour in the sorted list, so the other targets keep theirs.
// With orders 10, 20 and 30, moving the third up gives it 20 and the second 30. An unknown id or a
// move past either end changes nothing and is no error.
int OmCalMgr::move_target(int id, bool up)
{
    const OmPtrArray<OmDCalTarget> list = get_sorted_targets();
    for (int i = 0; i < list.size(); ++i) {
        if (list[i]->get_id() != id) {
            continue;
        }
        const int j = up ? i - 1 : i + 1;
        if (j < 0 || j >= list.size()) {
            return OmErrC_ok;
        }
        const int mine = list[i]->get_order();
        const int theirs = list[j]->get_order();
        list[i]->set_order(theirs);
        list[j]->set_order(mine);
        return OmErrC_ok;
    }
    return OmErrC_ok;
}

// The result of create_input is not used: a null item is what tells of a failure.
int OmCalMgr::add_mets(double mets, const std::string& name)
{
    OmDInput* item = nullptr;
    create_input(item, false);
    if (item == nullptr) {
        return omerrorvalue();
    }
    item->set_mets(mets);
    item->set_name(name);
    item->set_category(OmCalData::C_AutoExercise);
    item->set_servingname("Session");
    item->set_editvalues(1);
    return OmErrC_ok;
}

// Runs the steps from the given stage upwards: below 1 the exercises and all that follows, at 1
// the first targets onwards, at 2 just the second targets. The fixed objects and the final sort
// are handled on every call.
int OmCalMgr::update_feature(int count)
{
    // Creation failures are not looked at: each step goes on with the next,
    // and a fixed object whose id stays unset is tried again next time.
    if (count < 1) {
        OmDCalTarget* energy = get_target_value(0);
        OmDCalTarget* time = get_target_value(130);
        if (energy != nullptr && time != nullptr) {
            for (OmDCalTarget* target : {energy, time}) {
                std::vector<std::string> category = target->get_category();
                // An empty category list stays empty; only a list with entries that lacks this one
                // is extended.
                if (!category.empty() && std::find(category.begin(), category.end(),
                                                   OmCalData::C_AutoExercise) == category.end()) {
                    category.push_back(OmCalData::C_AutoExercise);
                    target->set_category(category);
                }
            }
        }
        for (const Mets& m : C_BuiltInExercises) {
            add_mets(m.mets, m.name);
        }
    }
    if (count <= 1) {
        for (const DefaultTarget& t : C_FirstTargets) {
            add_target(t.name, t.food, t.value, t.units, std::string(), t.exclude);
        }
        // Comes after the additions so that the new targets lose the two categories as well.
        for (OmDCalTarget* target : m_data.m_targets.get_objects()) {
            if (target->is_relevant(false, true, OmDInput::C_DailyInput)) {
                target->exclude_category(OmDInput::C_DailyInput);
            }
            if (target->is_relevant(false, true, OmDInput::C_DayInput)) {
                target->exclude_category(OmDInput::C_DayInput);
            }
        }
        const OmDCalTarget* energy = get_target_value(0);
        const OmDCalTarget* exercise = get_target_value(150);
        const OmDCalTarget* food = get_target_value(145);
        if (energy != nullptr && exercise != nullptr && food != nullptr) {
            // Moves an item's amount from the general energy target to the one for its kind. With
            // energy id 1 and food id 9, a food holding 1, 5 and 9 first keeps 1 and 5, and then 1
            // becomes 9. An item without an energy amount is left untouched.
            const auto remap = [&](OmDInput& item) {
                const int to = item.is_food() ? food->get_id() : exercise->get_id();
                if (item.get_target_id(energy->get_id()) == nullptr) {
                    return;
                }
                // The amount moved takes the place of the one the new target
                // was given when it was created, so no target holds two.
                std::vector<int> keep;
                for (int i = 0; i < item.get_ntargets(); ++i) {
                    if (item.get_target_no(i)->get_target() != to) {
                        keep.push_back(item.get_target_no(i)->get_target());
                    }
                }
                item.resolve_targets(keep);
                item.remap_target(energy->get_id(), to);
            };
            for (OmDInput* item : m_data.m_inputs.get_objects()) {
                remap(*item);
            }
            for (OmDRecord* record : m_data.m_records.get_objects()) {
                if (OmDInput* one_off = record->get_one_off()) {
                    remap(*one_off);
                }
            }
        }
        // Food energy, then exercise energy, straight after the energy target.
        for (;;) {
            const OmPtrArray<OmDCalTarget> list = get_sorted_targets();
            int p0 = -1;
            int pf = -1;
            int pe = -1;
            for (int i = 0; i < list.size(); ++i) {
                const int value = list[i]->get_value();
                if (value == 0 && p0 < 0) {
                    p0 = i;
                } else if (value == 145 && pf < 0) {
                    pf = i;
                } else if (value == 150 && pe < 0) {
                    pe = i;
                }
            }
            if (p0 < 0) {
                break;
            }
            if (pf >= 0 && pf > p0 + 1) {
                move_target(list[pf]->get_id(), true);
            } else if (pe >= 0 && pe > p0 + 2) {
                move_target(list[pe]->get_id(), true);
            } else {
                break;
            }
        }
        // get_setup and has_user_data both read this flag, so they answer false until it is set
        // again.
        m_data.m_setUp = false;
    }
    if (count <= 2) {
        for (const DefaultTarget& t : C_SecondTargets) {
            add_target(t.name, t.food, t.value, t.units, std::string(), t.exclude);
        }
    }
    const bool steps = m_data.m_tracker.get_recordsteps();
    // The id is written back through the reference as the last act, so it stays negative after a
    // failure. An id of 0 or more means the meal exists and nothing is made.
    const auto fixed_meal = [&](int& id, const std::string& name, int seconds, bool now) {
        if (id >= 0) {
            return;
        }
        OmDMeal* meal = nullptr;
        if (isomwarn(create_meal(meal)) || meal == nullptr) {
            return;
        }
        meal->set_name(name);
        meal->set_measurement(OmDMeal::C_ExerciseID);
        meal->set_time(OmDuration(seconds));
        meal->set_reminder(OmDuration(seconds));
        meal->set_check(true);
        if (now) {
            meal->set_timenow(true);
        }
        id = meal->get_id();
    };
    // Answers true only when the input was made in this very call. The callers adjust target
    // categories on that answer, so a later run leaves the categories alone.
    const auto fixed_input = [&](int& id, const std::string& name, bool food,
                                 const std::string& category, int mode) {
        if (id >= 0) {
            return false;
        }
        OmDInput* item = nullptr;
        if (isomwarn(create_input(item, food)) || item == nullptr) {
            return false;
        }
        item->set_name(name);
        item->set_category(category);
        item->set_editvalues(mode);
        item->set_mets(0);
        item->fix_missing_values(*this);
        id = item->get_id();
        return true;
    };
    // 86399 is 24 * 3600 - 1, so this meal falls on the last second of the day, while the other
    // fixed meal falls on the first.
    fixed_meal(m_data.m_dailyMeal, OmDInput::C_DailyInput, 86399, true);
    if (fixed_input(m_data.m_dailyInput, OmDInput::C_DailyInput, false, OmDInput::C_DailyInput,
                    2)) {
        for (OmDCalTarget* target : m_data.m_targets.get_objects()) {
            if (target->get_value() == 180 && steps) {
                target->include_category(OmDInput::C_DailyInput);
            }
        }
    }
    fixed_meal(m_data.m_dayMeal, OmDInput::C_DayInput, 0, false);
    if (fixed_input(m_data.m_dayInput, OmDInput::C_DayInput, false, OmDInput::C_DayInput, 2)) {
        for (OmDCalTarget* target : m_data.m_targets.get_objects()) {
            // Unlike for the daily input, other targets are taken out of this category where it
            // applies to them. With steps off, the target with value 180 takes that second branch
            // too.
            if (target->get_value() == 180 && steps) {
                target->include_category(OmDInput::C_DayInput);
            } else if (target->is_relevant(false, true, OmDInput::C_DayInput)) {
                target->exclude_category(OmDInput::C_DayInput);
            }
        }
    }
    fixed_input(m_data.m_zeroFood, "Nothing", true, "Blank Value", 0);
    // 0 means that no method is chosen yet. A file with records gets 1 and one without gets 3;
    // get_bmr_options has their names.
    if (m_data.m_bmrMethod == 0) {
        set_bmrmethod(m_data.m_records.size() == 0 ? 3 : 1);
    }
    // Every target gets its display order now, with the new objects, so
    // the first display or recalculation does not change the file again.
    get_sorted_targets();
    // 0, 1 and 2 all become 3, and a higher stage is handed back unchanged, so the stage never
    // goes down.
    return count <= 2 ? 3 : count;
}
