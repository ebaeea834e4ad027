// The missing-values chain of the calorie window: foods, exercises and
// one-off records whose values for the tracked targets are missing.
#include "omcalmainqt.h"
#include "omcalmainqtimpl.h"
#include "omdinputeditqt.h"

#include "LibCore/error/omerror.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/zazorad.h"

#include <vector>

// Starts a run of the chain. The two lists fetched here only decide whether there is anything to
// ask about; complete_fix_missing receives the answer and fetches them again.
void OmCalMainQt::fix_missing()
{
    clear_filter();
    std::vector<int> inputs;
    std::vector<int> records;
    if (omhandle_error(m_ririz.calC().get_missing_inputs(inputs, records), 2) > 1) {
        return;
    }
    if (inputs.empty() && records.empty()) {
        OmMessageBoxQt::information(this, "Missing Values", "There are no missing values.");
        return;
    }
    // A new run forgets which records were offered before, so a record left incomplete in an
    // earlier run can come up again.
    impl->m_fixOffered.clear();
    impl->m_fixCopies.clear();
    OmMessageBoxQt::question(this, &OmCalMainQt::complete_fix_missing, "Missing Values",
                             "Would you like to save time, and set any missing values to 0?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

// Handles one step of the chain per call. Yes fills everything at once; otherwise it opens an
// editor for the first stored input, or failing that for the next one-off record, and returns. The
// editor's closing slot brings control back for the next step.
void OmCalMainQt::complete_fix_missing(string option)
{
    OmCalMgr& cal = m_ririz.cal();
    std::vector<int> inputs;
    std::vector<int> records;
    if (omhandle_error(cal.get_missing_inputs(inputs, records), 2) > 1) {
        return;
    }
    if (option == OmMessageBox::C_Yes) {
        if (omhandle_error(cal.fix_missing_inputs(), 2) < 2) {
            omhandle_error(on_db_changed(), 2);
        }
        return;
    }
    if (!inputs.empty()) {
        // Only the first input is opened. Once it is saved the lists are built afresh, so the next
        // one then stands at the front.
        const OmDInput* input = cal.get_input_id(inputs.front());
        if (input != nullptr) {
            omhandle_error(OmDInputEditQt::start_edit(m_ririz, input->get_id(), false,
                                                      input->is_food(), false, false, true, this,
                                                      "1fix_missing_continue(int)", this),
                           2);
            return;
        }
    }
    // Each one-off record is offered once in a run: one the user left
    // incomplete is not offered again, so the chain always ends.
    for (int id : records) {
        // With records 5 and 8 missing values and 5 already offered, this call opens 8; the call
        // after it skips both and reaches the end of the chain.
        OmDRecord* record = cal.get_record_id(id);
        if (record == nullptr || record->get_one_off() == nullptr ||
            impl->m_fixOffered.count(id) > 0) {
            continue;
        }
        impl->m_fixOffered.insert(id);
        impl->m_fixRecord = id;
        // The editor works on this object by reference, so it must stay alive and in place.
        // Holding it by unique_ptr keeps its address fixed when the vector grows.
        impl->m_fixCopies.push_back(std::make_unique<OmDInput>(*record->get_one_off()));
        OmDInput& copy = *impl->m_fixCopies.back();
        auto* editor =
            new OmDInputEditQt(m_ririz, copy, copy.is_food(), false, true, false, true, this);
        // Connected before the dialog runs, so its closing cannot be missed.
        connect(editor, &OmDialogQt::finished_closing, this, &OmCalMainQt::fix_missing_finished);
        OmWidgetMgrQt::exec_dialog(*editor);
        return;
    }
    impl->m_fixOffered.clear();
    omhandle_error(m_ririz.complete_operation("Missing Values"), 2);
    omhandle_error(on_db_changed(), 2);
}

// A negative id ends the chain. Otherwise the run starts over, which clears the offered records
// and asks the question again if values are still missing.
void OmCalMainQt::fix_missing_continue(int inputId)
{
    if (inputId >= 0) {
        fix_missing();
    }
}

void OmCalMainQt::fix_missing_finished(int result)
{
    const int id = impl->m_fixRecord;
    // Reset before the chain goes on, because complete_fix_missing below may store the next record
    // here.
    impl->m_fixRecord = -1;
    // Done answers the item's id (0 for an item of no id), Cancel -1.
    if (result < 0) {
        impl->m_fixOffered.clear();
        return;
    }
    // The editor worked on a copy: Done keeps the user's values.
    OmDRecord* record = m_ririz.cal().get_record_id(id);
    // The record is looked up again by id rather than kept as a pointer while the editor was open;
    // if it is gone, the edited values are dropped.
    if (record != nullptr && !impl->m_fixCopies.empty()) {
        record->set_one_off(*impl->m_fixCopies.back());
    }
    // Passing No skips the branch that sets everything to 0 and moves on to the next item.
    complete_fix_missing(OmMessageBox::C_No);
}
