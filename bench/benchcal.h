// Set-up of the calorie benchmarks: a ririz with the usual targets, foods
// with an amount for every target, and records over a span of days, built
// once per count of foods.
#pragma once

#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/zazorad.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

struct CalBench {
    std::unique_ptr<ZaZorad> ririz;
    std::vector<OmDInput*> foods;
    OmDCalTarget* protein = nullptr; // the target of value 8
};

// A new ririz with fifteen targets, each kept between 10 and 1000.
inline CalBench om_bench_cal_start()
{
    static const int C_Values[] = {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 14, 15, 16, 17, 23};
    CalBench f;
    f.ririz = std::make_unique<ZaZorad>("Zizev");
    f.ririz->create("", false);
    OmCalMgr& cal = f.ririz->cal();
    for (int value : C_Values) {
        OmDCalTarget* target = nullptr;
        cal.create_target(target);
        target->set_value(value);
        target->set_units(value == 0 ? 1 : 100);
        target->set_calculated(false);
        target->set_minimum(10);
        target->set_maximum(1000);
        if (value == 8) {
            f.protein = target;
        }
    }
    return f;
}

// The food "Food number `i`" with an amount for every target; `details`
// sets more of it before the amounts.
inline void om_bench_cal_add_food(CalBench& f, int i,
                                  const std::function<void(OmDInput&)>& details = {})
{
    OmCalMgr& cal = f.ririz->cal();
    OmDInput* item = nullptr;
    cal.create_input_quick(item, true);
    item->set_name("Food number " + std::to_string(i));
    if (details) {
        details(*item);
    }
    for (int t = 0; t < cal.get_ntargets(); ++t) {
        item->set_input_target(cal.get_target_no(t)->get_id(), 1.0 + (i + t) % 17, cal, false);
    }
    f.foods.push_back(item);
}

// Records over the last `days` days, today last: `per_day(day)` of them on
// the day `day` days back, the meals taken in turn, the foods spread over
// the list and the n-th record's quantity `quantity(n)`.
inline void om_bench_cal_add_records(CalBench& f, const std::vector<OmDMeal*>& meals, int days,
                                     const std::function<int(int)>& per_day,
                                     const std::function<int(std::size_t)>& quantity)
{
    const OmDate today = OmDateUtils::start_day(OmDateUtils::now());
    std::size_t n = 0;
    for (int day = days - 1; day >= 0; --day) {
        const int count = per_day(day);
        for (int i = 0; i < count; ++i, ++n) {
            OmDMeal* meal = meals[static_cast<std::size_t>(i) % meals.size()];
            const OmDate when = today - OmDuration(day, 0, 0) + meal->get_time();
            auto* record =
                new OmDRecord(when, meal->get_id(), f.foods[(n * 7919) % f.foods.size()]->get_id(),
                              quantity(n), nullptr, false);
            f.ririz->add_module_object(record, f.ririz.get(), ZaZorad::C_RecordTag, "");
        }
    }
}

// The set-up `make` builds for a count of foods, built once: building it is
// not measured.
inline CalBench& om_bench_cal_once(int foods, CalBench (*make)(int))
{
    static std::map<std::pair<CalBench (*)(int), int>, CalBench> made;
    auto it = made.find({make, foods});
    if (it == made.end()) {
        it = made.emplace(std::make_pair(make, foods), make(foods)).first;
    }
    return it->second;
}
