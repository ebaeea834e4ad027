// Running a named action on the selection: the whole-selection handlers,
// the loop over the selected entries and the closing of the operation under
// the action's undo label.
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/entry/ririzerrors.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateutils.h"
#include "ririzactionmgr.h"
#include "ririzactionparam.h"

#include <algorithm>
#include <initializer_list>

namespace
{

const OmId C_NoId(-1, -1, -1);

bool action_is_one_of(const std::string& action, std::initializer_list<const std::string*> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&action](const std::string* name) { return *name == action; });
}

} // namespace

int RirizActionMgr::run_command(const std::string& operation, const OmId& id,
                                const std::string& action, const std::string& value1,
                                const std::string& value2, const std::string& value3,
                                const std::string& value4)
{
    RirizActionParam param;
    fill_parameters(param);
    param.set_params(action, value1, value2, value3, value4);
    if (id.m_id >= 0) {
        param.m_selectedId.add(id);
    }
    OM_PROPAGATE(run_action(action, param, operation));
    return OmErrC_ok;
}

int RirizActionMgr::run_action_on_gui(const std::string&, const OmActionParam&, const OmId&, bool,
                                      bool&)
{
    return OmErrC_ok;
}

void RirizActionMgr::fill_parameters(RirizActionParam&) {}

int RirizActionMgr::forward(const std::string& action, const RirizActionParam& param,
                            const OmId& id)
{
    bool flag = false;
    OM_PROPAGATE(run_action_on_gui(action, param, id, true, flag));
    return OmErrC_ok;
}

namespace
{

// Whether the action changes stored data: it records an undo step, or it
// books time, undoes or redoes.
bool changes_data(const std::string& action)
{
    using M = RirizActionMgr;
    for (const M::ActionInfo& info : M::get_actions()) {
        if (*info.name == action) {
            if (*info.label != '\0') {
                return true;
            }
            break;
        }
    }
    // A note is left out: the program's own links add notes through the
    // same path, and a note changes no entry.
    return action == M::C_ActStartSession || action == M::C_ActStopSession ||
           action == M::C_ActUndo || action == M::C_ActRedo;
}

} // namespace

bool RirizActionMgr::script_may_run(const std::string& action, const std::string& operation) const
{
    const bool guarded = get_guarded_actions().count(action) > 0;
    if (operation.empty() || (!guarded && !changes_data(action))) {
        return true;
    }
    // A file from elsewhere may not book time or change entries through
    // its scripts; only deleting and file actions also ask each time.
    if (!OmDBNatives::trusted(&m_ririz)) {
        return false;
    }
    if (!guarded) {
        return true;
    }
    const auto& question = om_screen_hooks().question;
    return question &&
           question("Run Script Action", "The script " + operation + " wants to run the action " +
                                             action + ".\n\nRun it?");
}

int RirizActionMgr::run_action(const std::string& action, const OmActionParam& base,
                               const std::string& operation)
{
    const auto* cast = dynamic_cast<const RirizActionParam*>(&base);
    if (cast == nullptr) {
        return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast to RirizActionParam");
    }
    const RirizActionParam& param = *cast;
    // A script may delete data or touch files only in a file the user trusts,
    // and only when the user agrees to this run.
    if (!script_may_run(action, operation)) {
        return omwarnuser(OmErrC_ActionRefused, OMLOC,
                          "The script %s may not run the action %s in this file.",
                          operation.c_str(), action.c_str());
    }
    m_operation.clear();

    if (action == C_ActPlan && param.m_clear) {
        for (const OmId& id : param.m_selectedId) {
            if (id.m_seq > 0 && RirizEntry::get_type_seq(id.m_seq) == 'p') {
                RirizEntry* entry = m_ririz.get_entry_id(id.m_id);
                if (entry != nullptr) {
                    OM_PROPAGATE(entry->delete_sequence(id.m_seq));
                }
            }
        }
    }

    if (action == C_ActCut || action == C_ActCutID) {
        OM_PROPAGATE(forward(action, param, C_NoId));
        record_operation("Cut Entry");
    } else if (action == C_ActEditID) {
        const OmId first =
            param.m_selectedId.size() > 0 ? param.m_selectedId.first() : OmId::C_Empty;
        OM_PROPAGATE(forward(action, param, first));
        record_operation("Edit Entry");
    } else if (action == C_ActCopy || action == C_ActCopyID) {
        OM_PROPAGATE(forward(action, param, C_NoId));
        record_operation("Copy Entry");
    } else if (action == C_ActNote) {
        if (param.m_noteText.empty() || param.m_action) {
            OM_PROPAGATE(forward(action, param, C_NoId));
        } else {
            m_ririz.add_note(param.m_noteText);
        }
    } else if (action == C_ActDelete) {
        OM_PROPAGATE(run_delete(param));
    } else if (action_is_one_of(action, {&C_ActAddEntry, &C_ActAddTask, &C_ActAddAppointment,
                                         &C_ActAddJournal, &C_ActAddPerson, &C_ActAddAddress,
                                         &C_ActAddPlace})) {
        OM_PROPAGATE(forward(action, param, C_NoId));
        record_operation("Create Entry");
    } else if (action == C_ActStopSession) {
        OM_PROPAGATE(forward(action, param, C_NoId));
        OM_PROPAGATE(m_ririz.stop_session());
    } else if (action == C_ActCompSession) {
        OM_PROPAGATE(run_complete_session(param));
    } else if (action == C_ActLink) {
        OM_PROPAGATE(run_link(param));
    } else if (action == C_ActLockDay || action == C_ActLockAll) {
        const OmDateSlot slot =
            action == C_ActLockDay ? param.m_dayRange : OmDateSlot(OmDate::E_InitZero);
        OM_PROPAGATE(m_ririz.lock_plans(slot));
        record_operation(action == C_ActLockDay ? "Lock Day" : "Lock All Tasks");
    } else if (action == C_ActUnlockDay || action == C_ActUnlockAll) {
        const OmDateSlot slot =
            action == C_ActUnlockDay ? param.m_dayRange : OmDateSlot(OmDate::E_InitZero);
        OM_PROPAGATE(m_ririz.clear_plans(slot));
        record_operation(action == C_ActUnlockDay ? "Unlock Day" : "Unlock All");
    } else if (action_is_one_of(
                   action,
                   {&C_ActFind,         &C_ActGoID,         &C_ActUndo,          &C_ActRedo,
                    &C_ActCalNextDay,   &C_ActCalLastDay,   &C_ActCalNextWeek,   &C_ActCalLastWeek,
                    &C_ActCalNextMonth, &C_ActCalLastMonth, &C_ActCalNextYear,   &C_ActCalLastYear,
                    &C_ActCalToday,     &C_ActCalGoDate,    &C_ActGoSession,     &C_ActGoFirstTask,
                    &C_ActGoNextTask,   &C_ActGoLastTask,   &C_ActGoFirstPlan,   &C_ActGoNextPlan,
                    &C_ActGoLastPlan,   &C_ActDetails,      &C_ActRefresh,       &C_ActRecalculate,
                    &C_ActCloseTab,     &C_ActCollapse,     &C_ActExpand,        &C_ActTreeView,
                    &C_ActDayView,      &C_ActJournalView,  &C_ActWeekView,      &C_ActMonthView,
                    &C_ActSummaryView,  &C_ActPlanningView, &C_ActTimesheetView, &C_ActProjectView,
                    &C_ActFocusView,    &C_ActShowHTML,     &C_ActExportTree,    &C_ActExportQuery,
                    &C_ActQuery,        &C_ActImportTasks})) {
        OM_PROPAGATE(forward(action, param, C_NoId));
    } else {
        const int n = param.m_selectedId.size();
        for (int i = 0; i < n; ++i) {
            bool stop = false;
            OM_PROPAGATE(run_action(action, param, param.m_selectedId[i], i == n - 1, stop));
            if (stop) {
                break;
            }
        }
    }
    OM_PROPAGATE(complete_operation(operation));
    return OmErrC_ok;
}

int RirizActionMgr::run_delete(const RirizActionParam& param)
{
    if (param.m_selectedId.size() == 0) {
        OM_PROPAGATE(forward(C_ActDelete, param, C_NoId));
        record_operation("Delete Entry");
        return OmErrC_ok;
    }
    bool wholeEntries = true;
    for (const OmId& id : param.m_selectedId) {
        RirizEntry* entry = m_ririz.get_entry_id(id.m_id);
        if (entry == nullptr) {
            continue;
        }
        if (id.m_seq > 0) {
            OM_PROPAGATE(entry->delete_sequence(id.m_seq));
            continue;
        }
        if (!param.m_instance) {
            continue;
        }
        if (param.m_date.is_ok() && entry->get_repeat().is_repeating()) {
            // One occurrence of a repeating entry is skipped; the rest of
            // the selection is left alone.
            OM_PROPAGATE(entry->edit_repeat().exclude_day(param.m_date));
            OM_PROPAGATE(entry->update_vars());
            OM_PROPAGATE(entry->edit_erepeat().generate_slots(
                true, m_ririz.get_settings().get_lookahead_date(true)));
            record_operation("Exclude Date");
            return OmErrC_ok;
        }
        wholeEntries = false;
    }
    if (wholeEntries) {
        OM_PROPAGATE(forward(C_ActDelete, param, C_NoId));
        record_operation("Delete Entry");
    }
    return OmErrC_ok;
}

int RirizActionMgr::run_link(const RirizActionParam& param)
{
    const OmIdList& ids = param.m_selectedId;
    if (ids.size() <= 1) {
        return forward(C_ActLink, param, C_NoId);
    }
    for (int i = 1; i < ids.size(); ++i) {
        RirizEntry* entry = m_ririz.get_entry_id(ids[i].m_id);
        if (entry == nullptr) {
            continue;
        }
        std::vector<int> excluded;
        EntryDepend::get_exclude_depend(m_ririz, *entry, excluded, false);
        const int previous = ids[i - 1].m_id;
        if (std::find(excluded.begin(), excluded.end(), previous) == excluded.end()) {
            entry->edit_depend().add_depend(previous);
        }
    }
    record_operation("Link Tasks");
    return OmErrC_ok;
}

int RirizActionMgr::run_complete_session(const RirizActionParam& param)
{
    RirizEntry* entry = m_ririz.get_current_session();
    if (entry == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(m_ririz.stop_session());
    entry->mark_complete(OmDateUtils::now());
    bool stop = false;
    OM_PROPAGATE(run_action(C_ActCommandRunAll, param, OmId(entry->get_id(), -1, -1), false, stop));
    record_operation("Complete Running Task");
    return OmErrC_ok;
}

int RirizActionMgr::complete_operation(const std::string& operation)
{
    if (m_operation.empty() || !operation.empty()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(m_ririz.complete_operation(m_operation));
    return OmErrC_ok;
}
