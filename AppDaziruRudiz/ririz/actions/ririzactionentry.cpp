// Planner actions on one selected entry, and the task commands that start
// automatically after a session starts or a command runs.
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibDate/date/omdateutils.h"
#include "ririzactionmgr.h"
#include "ririzactionparam.h"

#include <QUrl>

namespace
{

// Packs a command's place in the entry's command list into the id list form that m_selectedCmd
// takes. The index goes in as the first number of the id, so skip_or_clear_command() and
// is_available() can read it back with first_id(): index 2 becomes the single id (2, -1, -1).
OmIdList command_id(int index)
{
    OmIdList list;
    list.add(OmId(index, -1, -1));
    return list;
}

// A command that opens a web page or a mail form; anything else (a macro, a
// reminder, a local file, the program's own links) starts by itself only in
// a file the user trusts.
bool is_web_command(const std::string& command)
{
    const QUrl url(QString::fromStdString(command), QUrl::StrictMode);
    // An address without a scheme, such as a bare file name, has nothing to compare here and
    // counts as not a web command, even though it may parse as a valid relative URL.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto"));
}

} // namespace

// Runs one action on one entry. The actions in windowRows go to the window and come straight back,
// and the rest are handled by the chain of tests below. An action that matches neither does
// nothing and still returns OmErrC_ok, so a new action needs a row or a branch here to have an
// effect.
int RirizActionMgr::run_action(const std::string& action, const RirizActionParam& param,
                               const OmId& id, bool last, bool& stop)
{
    RirizEntry* entry = m_ririz.get_entry_id(id.m_id);
    // An id with no entry behind it is passed over without an error.
    if (entry == nullptr) {
        return OmErrC_ok;
    }
    auto to_window = [&]() { return run_action_on_gui(action, param, id, last, stop); };

    // The rows hold the addresses of the action names, not copies of their text, so the table does
    // not depend on the names having been constructed before it. The labels repeat those in
    // get_actions(), and a change to one has to be made in both places.
    struct WindowRow {
        const std::string* action;
        const char* label;
    };
    static const WindowRow windowRows[] = {
        {&C_ActEdit, "Edit Entry"},
        {&C_ActEditEntry, "Edit Entry"},
        {&C_ActPaste, "Paste Entry"},
        {&C_ActPasteAs, "Paste Entry As"},
        {&C_ActAdjComplete, "Adjust Completion"},
        {&C_ActRepeatInstance, "Convert Repeat to Instance"},
        {&C_ActCreateChild, "Create Child"},
        {&C_ActPlan, "Plan Time"},
        {&C_ActMovePlanUp, "Move Plan Up"},
        {&C_ActMovePlanDown, "Move Plan Down"},
    };
    for (const WindowRow& row : windowRows) {
        if (action == *row.action) {
            OM_PROPAGATE(to_window());
            record_operation(row.label);
            return OmErrC_ok;
        }
    }

    if (action == C_ActComplete) {
        entry->mark_complete(OmDateUtils::now());
        record_operation("Complete Task");
    } else if (action == C_ActCompact) {
        OM_PROPAGATE(entry->compact(m_ririz, false));
        // Compacting changes the children of the entry, so the object specs are applied again
        // before the operation is recorded, and the record comes after both steps.
        OM_PROPAGATE(m_ririz.apply_objectspecs());
        record_operation("Compact Entry");
    } else if (action == C_ActPostpone || action == C_ActPostponeDay) {
        // A predicted slot is not moved on its own: the entry is.
        const int seq = id.m_seq > 0 && RirizEntry::get_type_seq(id.m_seq) == 'r' ? -1 : id.m_seq;
        // For a predicted slot seq is now -1, which is also what an id without a slot brings. A
        // planned or spent slot keeps its own number, so that slot is what postpone() is told to
        // move.
        if (action == C_ActPostpone) {
            OM_PROPAGATE(entry->postpone(param.m_postponeStart, param.m_postponeEnd, seq));
            record_operation("Postpone");
        } else {
            OM_PROPAGATE(entry->postpone("+1 day", "+1 day", seq));
            record_operation("Postpone 1 Day");
        }
    } else if (action == C_ActBaselineHours || action == C_ActBaselineDate) {
        const bool withDates = action == C_ActBaselineDate;
        OM_PROPAGATE(entry->save_baseline(withDates));
        record_operation(withDates ? "Save Baseline Hours and Date" : "Save Baseline Hours");
    } else if (action == C_ActCreateSibling) {
        // A sibling is made as a child of the parent, so the window is given the parent's id in
        // place of the selected one, while the action stays C_ActCreateSibling. When the parent is
        // null or not an entry, the cast gives null and nothing is run or recorded.
        const OmDBObject* parent = entry->get_parent();
        if (dynamic_cast<const RirizEntry*>(parent) != nullptr) {
            OM_PROPAGATE(
                run_action_on_gui(action, param, OmId(parent->get_id(), -1, -1), last, stop));
            record_operation("Create Sibling");
        }
    } else if (action == C_ActStartSession) {
        // The session is started before the automatic commands are looked at, and no operation is
        // recorded here.
        OM_PROPAGATE(m_ririz.start_session(entry->get_id(), param.m_userId));
        OM_PROPAGATE(run_auto_command(*entry, param, last, stop));
    } else if (action == C_ActAddSession || action == C_ActClearSession) {
        const Resource* resource = m_ririz.get_resource_by_name(param.m_userName);
        if (resource != nullptr) {
            if (action == C_ActAddSession) {
                OM_PROPAGATE(entry->edit_spent().add_session(param.m_date, param.m_duration,
                                                             resource->get_id()));
            } else if (param.m_date.is_ok()) {
                // Clearing takes the day of m_date out of the session time under this resource's
                // id. The branch needs a valid date, since the slot to subtract is worked out from
                // it.
                entry->edit_spent().edit_session().subtract(OmDateUtils::day_slot(param.m_date),
                                                            resource->get_id());
            }
        }
        record_operation(action == C_ActAddSession ? "Add Session" : "Clear Session");
    } else if (action == C_ActLockSession) {
        OM_PROPAGATE(entry->edit_plan().lock_plan(id.m_seq));
        record_operation("Lock Predicted Session");
    } else if (action == C_ActLockTaskDay || action == C_ActLockTaskAll) {
        // The day and the whole-task forms share one call: the day form passes m_dayRange, the
        // other a zero-initialised slot in place of a range. Unlocking below works the same way.
        const bool day = action == C_ActLockTaskDay;
        OM_PROPAGATE(
            entry->edit_plan().lock_plans(day ? param.m_dayRange : OmDateSlot(OmDate::E_InitZero)));
        record_operation(day ? "Lock Task for Day" : "Lock Task");
    } else if (action == C_ActUnlockTaskDay || action == C_ActUnlockTaskAll) {
        const bool day = action == C_ActUnlockTaskDay;
        OM_PROPAGATE(entry->edit_plan().clear_plans(day ? param.m_dayRange
                                                        : OmDateSlot(OmDate::E_InitZero)));
        record_operation(day ? "Unlock Task for Day" : "Unlock Task");
    } else if (action == C_ActCommandRun) {
        // The chosen command has to run first. run_auto_command() passes over commands marked as
        // executed, so once this one is marked, the search goes on to the command after it.
        OM_PROPAGATE(to_window());
        record_operation("Run Command");
        OM_PROPAGATE(run_auto_command(*entry, param, last, stop));
    } else if (action == C_ActCommandRunAll) {
        // No automatic run follows, since the walk already goes through the commands still
        // waiting. It also records the operation itself.
        OM_PROPAGATE(run_all_commands(*entry, param, last, stop));
    } else if (action == C_ActCommandSkip || action == C_ActCommandClear) {
        OM_PROPAGATE(skip_or_clear_command(*entry, param, action == C_ActCommandSkip));
    }
    return OmErrC_ok;
}

int RirizActionMgr::run_all_commands(RirizEntry& entry, const RirizActionParam& param, bool last,
                                     bool& stop)
{
    // A copy: commands the window marks run meanwhile do not change the walk.
    const std::vector<RirizCommand> commands = entry.get_command().get_commands();
    // The index counts the whole list, executed commands included, because m_selectedCmd refers to
    // that list. With command 0 executed and 1 and 2 waiting, the window is called with 1 and then
    // 2.
    for (std::size_t i = 0; i < commands.size(); ++i) {
        if (commands[i].is_executed()) {
            continue;
        }
        RirizActionParam copy(param);
        copy.m_selectedCmd = command_id(static_cast<int>(i));
        OM_PROPAGATE(
            run_action_on_gui(C_ActCommandRun, copy, OmId(entry.get_id(), -1, -1), last, stop));
    }
    // When the caller passes several entries and sets last for the final one, this gives a single
    // record for the whole run, not one for each entry.
    if (last) {
        record_operation("Run All Commands");
    }
    return OmErrC_ok;
}

int RirizActionMgr::skip_or_clear_command(RirizEntry& entry, const RirizActionParam& param,
                                          bool skip)
{
    const std::vector<RirizCommand> commands = entry.get_command().get_commands();
    // An empty selection becomes -1, which the range test below turns away together with an index
    // past the end.
    const int index = param.m_selectedCmd.size() > 0 ? param.m_selectedCmd.first_id() : -1;
    if (index >= 0 && index < static_cast<int>(commands.size())) {
        // The command is addressed by its tag from here on. The tag is a copy, so it stays usable
        // while the entry's own command list is changed.
        const std::string tag = commands[static_cast<std::size_t>(index)].get_tag();
        if (skip) {
            // Skipping marks the command without running it and then updates the entry's
            // variables. Clearing only resets the command.
            OM_PROPAGATE(entry.mark_command(tag));
            OM_PROPAGATE(entry.update_vars());
        } else {
            OM_PROPAGATE(entry.edit_command().clear_command(tag));
        }
    }
    record_operation(skip ? "Skip Command" : "Clear Command");
    return OmErrC_ok;
}

// Starts the waiting commands that have autostart set, in list order, until one without it is
// reached. With command 0 executed, 1 a web link and 2 a macro, both set to autostart, in a file
// that trusted() refuses: the first turn runs 1 and sets next to 2, the second passes over 2 and
// sets next to 3, and the third finds the list used up and returns.
int RirizActionMgr::run_auto_command(RirizEntry& entry, const RirizActionParam& param, bool last,
                                     bool& stop)
{
    std::size_t next = 0;
    for (;;) {
        // Repeated on each turn because the command just run may have changed the list. The copy
        // on the next line is therefore taken anew as well.
        OM_PROPAGATE(entry.edit_command().update_commands());
        const std::vector<RirizCommand> commands = entry.get_command().get_commands();
        if (commands.size() <= next) {
            return OmErrC_ok;
        }
        std::size_t i = next;
        while (i < commands.size() && commands[i].is_executed()) {
            ++i;
        }
        // A waiting command without autostart ends the chain, so automatic commands behind it are
        // not started until it has been run or skipped.
        if (i == commands.size() || !commands[i].get_autostart()) {
            return OmErrC_ok;
        }
        // Moved on before the test below, so that its continue cannot meet the same command again.
        // It also keeps a command that the window did not mark as executed from being started
        // twice.
        next = i + 1;
        // Outside a trusted file only web and mail links start by themselves.
        if (!is_web_command(commands[i].get_command()) && !OmDBNatives::trusted(&m_ririz)) {
            continue;
        }
        RirizActionParam copy(param);
        copy.m_selectedCmd = command_id(static_cast<int>(i));
        OM_PROPAGATE(run_action_on_gui(C_ActCommandRun, copy, entry.get_ids(-1), last, stop));
    }
}
