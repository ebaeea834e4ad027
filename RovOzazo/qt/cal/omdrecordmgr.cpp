/*
 * Runs the adding of a record as a chain of questions. add_record saves its arguments in members
 * and goes as far as it can; when it needs an answer it opens a selector and returns, and
 * meal_selected or input_selected calls it again with the gap filled. Once the meal and input are
 * known it creates the record, and one_off_edited then keeps or undoes one whose values were being
 * edited. Measurement meals leave this path for a queue of targets, worked off one editor at a
 * time.
 */
#include "omdrecordmgr.h"

#include "omdinputselectqt.h"
#include "omdmealselectqt.h"
#include "omdvalueeditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/cal/omcaldata.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcalpage.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdinputtarget.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/zazorad.h"

#include <ostream>
#include <utility>

namespace
{

int entry_measurement_editor(ZaZorad& ririz, int target, const OmSlotQt& slot, QWidget* parent)
{
    return OmDEntryEditQt::start_measurement(ririz, -1, target, false, slot, parent);
}

// One editor is shared by all managers. As a static inside the function it is built on first use,
// so it can be replaced even before the other globals are set up. The reference lets the setter
// assign to it.
OmDRecordMgr::MeasurementEditor& measurement_editor()
{
    static OmDRecordMgr::MeasurementEditor editor = entry_measurement_editor;
    return editor;
}

} // namespace

void OmDRecordMgr::set_measurement_editor(MeasurementEditor editor)
{
    measurement_editor() = editor ? std::move(editor) : entry_measurement_editor;
}

OmDRecordMgr::OmDRecordMgr(ZaZorad& ririz) : QObject(nullptr), m_ririz(ririz) {}

OmDRecordMgr::~OmDRecordMgr() = default;

std::ostream& OmDRecordMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("RecordMgr", os, indent);
    return d.write();
}

int OmDRecordMgr::add_record(int input, int meal, bool planned, bool planFixed, double quantity,
                             const string& search, QWidget* parent)
{
    m_input = input;
    m_meal = meal;
    m_planned = planned;
    m_planFixed = planFixed;
    m_quantity = quantity;
    // The slots pass m_search itself back in, so this can assign the string to itself, which
    // std::string allows.
    m_search = search;
    m_parent = parent;
    // Clearing the pointer keeps get_record and one_off_edited from acting on the record of an
    // earlier request.
    m_record = nullptr;
    OmCalMgr& cal = m_ririz.cal();

    if (m_meal < 0) {
        bool food = true;
        bool exercise = true;
        bool measure = true;
        // A known input narrows the meals on offer. A food leaves food meals, an exercise leaves
        // exercise meals, and an id that is a target leaves measurement meals. An id that is none
        // of these leaves all three kinds open.
        if (m_input >= 0) {
            if (const OmDInput* item = cal.get_input_id(m_input)) {
                food = item->is_food();
                exercise = !food;
                measure = false;
            } else if (cal.get_target_id(m_input) != nullptr) {
                food = false;
                exercise = false;
            }
        }
        const OmPtrArray<OmDMeal> meals = cal.get_sorted_meals(food, exercise, false, measure);
        // With a single candidate there is nothing to ask, so the flow goes straight on.
        if (meals.size() == 1) {
            m_meal = meals[0]->get_id();
        } else {
            OM_PROPAGATE(OmDMealSelectQt::select_meal(m_ririz, food, exercise, measure, m_planned,
                                                      m_planFixed, this, "1meal_selected(int)",
                                                      m_parent));
            return OmErrC_ok;
        }
    }

    // This is tested before the input is asked for, since a measurement meal leads to its target
    // and needs no food or exercise.
    const OmDMeal* mealSlot = cal.get_meal_id(m_meal);
    if (mealSlot != nullptr && mealSlot->get_measurement() >= 0) {
        return record_measurement(mealSlot->get_measurement(), m_parent);
    }

    if (m_input < 0) {
        // These two meals have a fixed input supplied by the manager, so the user is not asked for
        // one.
        if (m_meal == cal.get_daily_meal()) {
            m_input = cal.get_daily_input();
        } else if (m_meal == cal.get_day_meal()) {
            m_input = cal.get_day_input();
        } else if (mealSlot != nullptr) {
            OM_PROPAGATE(OmDInputSelectQt::start_select(
                m_ririz, mealSlot->get_meal(), m_planned, m_planFixed, mealSlot->get_category(),
                m_search, nullptr, OmSlotQt(this, "1input_selected(int)"), m_parent));
            return OmErrC_ok;
        } else {
            return OmErrC_ok;
        }
    }

    // The manager may add a serving to a record of the same item and time
    // instead of making one: remember what such a record holds.
    std::vector<std::pair<int, double>> before;
    // Runs parallel to before: the same index means the same record, with null for one that had no
    // one-off input. The input is copied in full, because new_record may change the original.
    std::vector<std::shared_ptr<OmDInput>> beforeOneOff;
    for (const OmDRecord* r : cal.query_records(OmDateSlot(), m_meal)) {
        if (r->get_input() == m_input) {
            before.emplace_back(r->get_id(), r->get_quantity());
            const OmDInput* own = r->get_one_off();
            beforeOneOff.push_back(own != nullptr ? std::make_shared<OmDInput>(*own) : nullptr);
        }
    }
    OmDRecord* record = nullptr;
    OM_PROPAGATE(cal.new_record(cal.day().get_date(), m_meal, m_input, m_planned, nullptr, record));
    m_record = record;
    // Both are reset first, or a cancel could restore values left from an earlier request.
    m_existed = false;
    m_oldOneOff.reset();
    for (std::size_t i = 0; i < before.size(); ++i) {
        // A returned id that was already in the list means that a serving was added. If record 7
        // held 1.0 and comes back with 2.0, a cancel sets it to 1.0 again; if the new id is 9 and
        // was not listed, a cancel deletes it.
        if (before[i].first == record->get_id()) {
            m_existed = true;
            m_oldQuantity = before[i].second;
            m_oldOneOff = beforeOneOff[i];
        }
    }
    // Zero or less means that no quantity was asked for, and the one set by new_record stays.
    if (m_quantity > 0.0) {
        m_record->set_quantity(m_quantity);
    }
    OmDInput* oneOff = m_record->get_one_off();
    // The signal waits for the value editor here. m_input has to stay set on this path, because
    // one_off_edited still needs it.
    if (oneOff != nullptr && !m_record->get_planned()) {
        OM_PROPAGATE(OmDValueEditQt::start(m_ririz, *m_record, *oneOff, true,
                                           OmSlotQt(this, "1one_off_edited(int)"), m_parent));
        return OmErrC_ok;
    }
    // The id is taken before the signal goes out, as a receiver may start another add_record,
    // which clears m_record.
    const int id = m_record->get_id();
    m_meal = -1;
    m_input = -1;
    Q_EMIT new_record(id);
    return OmErrC_ok;
}

// The sign of the answer carries the planned mark: 4 is meal 4 as eaten, -4 is meal 4 planned.
// Zero ends the flow without a signal. The id is made positive because add_record takes a negative
// meal as not yet chosen and would ask again.
void OmDRecordMgr::meal_selected(int mealID)
{
    m_meal = mealID;
    m_planned = false;
    if (mealID == 0) {
        return;
    }
    if (mealID < 0) {
        m_meal = -mealID;
        m_planned = true;
    }
    omhandle_error(
        add_record(m_input, m_meal, m_planned, m_planFixed, m_quantity, m_search, m_parent), 3);
}

void OmDRecordMgr::input_selected(int inputID)
{
    m_input = inputID;
    // The planned mark is taken afresh from this answer and replaces the one from the meal step,
    // so -12 means input 12, planned.
    m_planned = false;
    if (inputID == 0) {
        return;
    }
    if (inputID < 0) {
        m_input = -inputID;
        m_planned = true;
    }
    omhandle_error(
        add_record(m_input, m_meal, m_planned, m_planFixed, m_quantity, m_search, m_parent), 3);
}

void OmDRecordMgr::one_off_edited(int result)
{
    if (m_record == nullptr) {
        return;
    }
    const OmDInput* oneOff = m_record->get_one_off();
    // A negative result is a cancel. Zero and above keep the record, and m_record stays set so
    // that get_record still returns it to receivers of the signal.
    if (oneOff != nullptr && result >= 0) {
        OmCalMgr& cal = m_ririz.cal();
        // With this setting the entered amounts are also written to the stored item, not just to
        // the record's own copy.
        if (oneOff->get_editvalues() == 2) {
            if (OmDInput* item = cal.get_input_id(m_input)) {
                for (int i = 0; i < oneOff->get_ntargets(); ++i) {
                    const OmDInputTarget* amount = oneOff->get_target_no(i);
                    item->set_input_target(amount->get_target(), amount->get_amount(), cal, false);
                }
            }
        }
        Q_EMIT new_record(m_record->get_id());
        return;
    }
    const int id = m_record->get_id();
    OmDRecord* record = m_record;
    // Cleared before the undo, so get_record cannot hand out a record about to be deleted, and a
    // second call returns at the top.
    m_record = nullptr;
    // A record that was there before gets its old content back; deleting it would also lose the
    // earlier serving. Neither way of cancelling emits new_record.
    if (m_existed) {
        record->set_quantity(m_oldQuantity);
        if (m_oldOneOff != nullptr) {
            record->set_one_off(*m_oldOneOff);
        } else {
            // It counted the stored item before; that drops the copy.
            record->set_input(m_input);
        }
        omhandle_error(m_ririz.complete_operation("Cancel Record"), 2);
        return;
    }
    omhandle_error(m_ririz.delete_object(id, "Cancel Record"), 2);
}

int OmDRecordMgr::record_measurement(int target, QWidget* parent)
{
    m_parent = parent;
    m_targets = m_ririz.calC().get_related_targets(target);
    new_measurement_created();
    return OmErrC_ok;
}

void OmDRecordMgr::new_record_created()
{
    Q_EMIT new_record(0);
}

void OmDRecordMgr::new_measurement_created()
{
    if (m_targets.empty() || !measurement_editor()) {
        m_targets.clear();
        Q_EMIT new_record(0);
        return;
    }
    const int target = m_targets.front();
    // The target leaves the queue before its editor opens, because the closing editor calls this
    // slot again. With targets 3 and 8, the first call opens 3, its close opens 8, and the next
    // close finds the queue empty and emits new_record(0).
    m_targets.erase(m_targets.begin());
    omhandle_error(measurement_editor()(m_ririz, target,
                                        OmSlotQt(this, "1new_measurement_created()"), m_parent),
                   2);
}

std::ostream& operator<<(std::ostream& os, const OmDRecordMgr& manager)
{
    return manager.dump(os, 0);
}
