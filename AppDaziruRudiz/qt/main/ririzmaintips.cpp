// The tips of the window's actions that are not given where the actions are
// made: the first menus' entries, the status tips that differ from their
// tool tips, and the what's-this help of the entries that have it. The
// enabling adds its note to these texts and takes it away again.
#include "ririzmainqt.h"

#include <QAction>

namespace
{

struct ActionTip {
    const char* action;
    const char* tip;    // the tool tip; null: the one the action was made with
    const char* status; // the status tip; null: the tool tip; "": none
};

const ActionTip C_ActionTips[] = {
    {"actionNew", "Create a new ririz.", nullptr},
    {"actionOpen", "Open an existing ririz.", nullptr},
    {"actionClose", "Close this ririz.", nullptr},
    {"actionSave", "Save the ririz file.", nullptr},
    {"actionQuit", "Quit the application.", nullptr},
    {"actionEdit", "Edit this entry", nullptr},
    {"actionDelete", "Delete the current item.", nullptr},
    {"actionCut", "Cut out an entry and save it to the clipboard.", nullptr},
    {"actionCopy", "Copy the selected item to the clipboard.", nullptr},
    {"actionPaste", "Paste the item from the clipboard as a child entry.", nullptr},
    {"actionUndo", "Undoes the last action.", nullptr},
    {"actionRedo", "Redoes the last action.", nullptr},
    {"actionRefresh", "Refresh the view.", nullptr},
    {"actionAddTask", "Add a new task (to a bookmark).", nullptr},
    {"actionAddAppointment", "Add a new appointment (to a bookmark).", nullptr},
    {"actionAddJournal", "Add a new jounal entry (to a bookmark).", nullptr},
    {"actionCreateChild", "Create a new child of this entry.", nullptr},
    {"actionCreateSibling", "Create a new sibling of this entry.", nullptr},
    {"actionPostpone", "Postpone the entry", nullptr},
    {"actionComplete", "Complete the task", nullptr},
    {"actionStartSession", "Start a session for this task.", nullptr},
    {"actionStopSession", "Stop the current session", nullptr},
    {"actionPlanTime", "Plan Time for this task", nullptr},
    {"actionMovePlanUp", "Move this plan up", nullptr},
    {"actionMovePlanDown", "Move this plan down", nullptr},
    {"actionAbout", "About this application.", nullptr},
    // The URL commands' status tips still speak of commands.
    {"actionCommandRun", nullptr, "Run the selected command"},
    {"actionCommandSkip", nullptr, "Skip this command."},
    {"actionCommandRunAll", nullptr, "Run all commands."},
    {"actionCommandClear", nullptr, "Clear this command."},
    {"actionLink", nullptr, ""},
    {"actionRepeatToInstance", nullptr, ""},
};

// Their what's-this help is their tool tip.
const char* const C_WhatsThisActions[] = {
    "actionCompleteSession", "actionCreateEntry", "actionAddTask",   "actionAddAppointment",
    "actionAddJournal",      "actionAddPerson",   "actionAddAddress"};

} // namespace

void RirizMainQt::apply_tips()
{
    for (const ActionTip& t : C_ActionTips) {
        auto* action = findChild<QAction*>(t.action);
        if (action == nullptr) {
            continue;
        }
        if (t.tip != nullptr) {
            action->setToolTip(QString::fromUtf8(t.tip));
        }
        action->setStatusTip(t.status != nullptr ? QString::fromUtf8(t.status) : action->toolTip());
    }
    for (const char* name : C_WhatsThisActions) {
        if (auto* action = findChild<QAction*>(name)) {
            action->setWhatsThis(action->toolTip());
        }
    }
}
