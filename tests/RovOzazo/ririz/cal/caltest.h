// Helpers of the calorie tests: text forms of objects and a loaded ririz
// with a few targets to hang amounts on.
#pragma once

#include "LibDate/date/omduration.h"
#include "RovOzazo/ririz/cal/omcaldata.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdmeasurement.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "tests/RovOzazo/ririz/ririztest.h"

#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

class CalFixture : public RirizFixture
{
protected:
    static std::string text_of(const OmObject& object, int version)
    {
        std::string text;
        EXPECT_EQ(object.object_to_string(text, version), OmErrC_ok) << last_raised().text;
        return text;
    }
    // The text without the modification stamps the base object writes once a
    // setter has marked it changed: they follow the clock, not the fields.
    static std::string stamp_free(const std::string& text)
    {
        std::string out;
        std::size_t at = 0;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            end = end == std::string::npos ? text.size() : end + 1;
            const std::string line = text.substr(at, end - at);
            if (line.find("+MT!") == std::string::npos) {
                out += line;
            }
            at = end;
        }
        return out;
    }
    template <class T = OmObject>
    static std::unique_ptr<T> read_as(const std::string& text, int version)
    {
        OmObject* made = nullptr;
        EXPECT_EQ(OmObject::object_from_string(text, made, version), OmErrC_ok)
            << last_raised().text;
        T* typed = dynamic_cast<T*>(made);
        if (typed == nullptr) {
            delete made;
        }
        return std::unique_ptr<T>(typed);
    }
    // A target of the value kind, counting food, exercise or neither.
    static OmDCalTarget* add_target(ZaZorad& ririz, int value, int units, bool food, bool exercise,
                                    const std::string& name = "")
    {
        OmDCalTarget* target = nullptr;
        EXPECT_EQ(ririz.cal().create_target(target), OmErrC_ok) << last_raised().text;
        target->set_name(name);
        target->set_value(value);
        target->set_units(units);
        target->set_food(food);
        target->set_exercise(exercise);
        return target;
    }
    static OmDInput* add_input(ZaZorad& ririz, bool food, const std::string& name)
    {
        OmDInput* item = nullptr;
        EXPECT_EQ(ririz.cal().create_input(item, food), OmErrC_ok) << last_raised().text;
        item->set_name(name);
        return item;
    }
    static OmDMeasurement* add_measurement(ZaZorad& ririz, int target, const OmDate& when,
                                           double value)
    {
        auto* m = new OmDMeasurement();
        OmDBObject* added = m;
        EXPECT_EQ(ririz.add_object(added, &ririz, ZaZorad::C_MeasurementTag, "", -1, "", -1),
                  OmErrC_ok);
        m->set_time(OmDateSlot(when));
        m->set_targetid(target);
        m->set_value(value);
        return m;
    }
    // A meal (-2), exercise session (-3) or measurement session (a target
    // id) at the hour of the day.
    static OmDMeal* make_meal(ZaZorad& ririz, const std::string& name, int kind, int hour,
                              int minute = 0)
    {
        auto* meal = new OmDMeal();
        OmDBObject* added = meal;
        EXPECT_EQ(ririz.add_object(added, &ririz, ZaZorad::C_MealTag, "", -1, "", -1), OmErrC_ok);
        meal->set_name(name);
        meal->set_measurement(kind);
        meal->set_time(OmDuration(hour * 3600L + minute * 60L));
        return meal;
    }
    static OmDRecord* make_record(ZaZorad& ririz, const OmDate& when, const OmDMeal& meal,
                                  const OmDInput& item, int quantity = 1, bool planned = false)
    {
        auto* record =
            new OmDRecord(when, meal.get_id(), item.get_id(), quantity, nullptr, planned);
        OmDBObject* added = record;
        EXPECT_EQ(ririz.add_object(added, &ririz, ZaZorad::C_RecordTag, "", -1, "", -1), OmErrC_ok);
        return record;
    }
    // A ririz with a file of its own, whose operations reach the undo list;
    // the caller unloads it before the folder goes.
    static std::unique_ptr<ZaZorad> create_ririz(const QTemporaryDir& dir)
    {
        auto ririz = std::make_unique<ZaZorad>("Zizev");
        EXPECT_EQ(ririz->create(dir.filePath("cal.zz").toStdString(), false), OmErrC_ok)
            << last_raised().text;
        return ririz;
    }
    // Empties the calorie side of a ririz of what initialising it added (the
    // built-in exercises, targets, meals and items), for tests that count
    // from nothing.
    static void clear_calorie(ZaZorad& ririz)
    {
        const OmCalData& data = ririz.calC().get_data();
        std::vector<int> ids;
        for (const OmDBObject* o : data.m_targets.get_objects()) {
            ids.push_back(o->get_id());
        }
        for (const OmDBObject* o : data.m_inputs.get_objects()) {
            ids.push_back(o->get_id());
        }
        for (const OmDBObject* o : data.m_meals.get_objects()) {
            ids.push_back(o->get_id());
        }
        for (int id : ids) {
            EXPECT_EQ(ririz.delete_object(id, "Clear"), OmErrC_ok) << last_raised().text;
        }
    }
    // The items of a ririz that its initialising did not add.
    static std::vector<const OmDInput*> own_items(const OmCalMgr& cal)
    {
        std::vector<const OmDInput*> out;
        for (int i = 0; i < cal.get_ninputs(); ++i) {
            const OmDInput* item = cal.get_input_no(i);
            const std::string& c = item->get_category();
            if (c != "Calculated" && c != "Daily" && c != "Day so far" && c != "Blank Value") {
                out.push_back(item);
            }
        }
        return out;
    }
};
