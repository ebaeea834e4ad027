// The window's keyboard shortcuts. Many are two-key chords: a shifted
// letter names the family (views, next, last, go, work plans, inserts,
// URLs) and a second key picks the command; the first key alone does
// nothing.
#include "ririzmainqt.h"

#include <QAction>
#include <QKeySequence>

namespace
{

// Gives the window's actions their keys from one table, matching each row to an action by its
// object name. apply_shortcuts walks the table, tries an older name where the current one finds
// nothing, and passes over rows that still have no action. It reaches just the actions that exist
// when it runs, so the menus must be built before it is called.
struct Shortcut {
    const char* action;
    // The comma separates the two presses of a chord: "Shift+V, T" is Shift+V and then T. In
    // C_EarlierNames this field holds an older object name instead of keys.
    const char* keys;
};

// No key here stands both alone and as the start of a chord, because the two would get in each
// other's way. Shift+V, N, L, G, I, W and U start chords, so a new single shortcut has to avoid
// them.
const Shortcut C_Shortcuts[] = {
    {"actionNew", "Ctrl+N"},
    {"actionOpen", "Ctrl+O"},
    {"actionClose", "Ctrl+W"},
    {"actionSave", "Ctrl+S"},
    {"actionQuit", "Ctrl+Q"},
    {"actionCreateEntry", "Ctrl+I"},
    {"actionEdit", "Ctrl+E"},
    {"actionEditEntry", "Ctrl+Shift+E"},
    {"actionDelete", "Del"},
    {"actionCut", "Ctrl+X"},
    {"actionCopy", "Ctrl+C"},
    {"actionPaste", "Ctrl+V"},
    {"actionPasteAs", "Ctrl+Shift+V"},
    {"actionUndo", "Ctrl+Z"},
    {"actionRedo", "Ctrl+Y"},
    {"actionFind", "Ctrl+F"},
    {"actionViewProject", "Shift+V, O"},
    {"actionViewSummary", "Shift+V, S"},
    {"actionViewPlanning", "Shift+V, P"},
    {"actionViewTree", "Shift+V, T"},
    {"actionViewDay", "Shift+V, D"},
    {"actionViewFocus", "Shift+V, F"},
    {"actionViewJournal", "Shift+V, J"},
    {"actionViewWeek", "Shift+V, W"},
    {"actionViewMonth", "Shift+V, M"},
    {"actionDetails", "Shift+V, E"},
    {"actionRefresh", "F5"},
    {"actionRecalculate", "F7"},
    {"actionCloseTab", "Ctrl+Shift+W"},
    {"actionCollapseTree", "Shift+V, X"},
    {"actionExpandTree", "Shift+V, Shift+X"},
    {"actionCalNextDay", "Shift+N, D"},
    {"actionCalPrevDay", "Shift+L, D"},
    {"actionCalNextWeek", "Shift+N, W"},
    {"actionCalPrevWeek", "Shift+L, W"},
    {"actionCalNextMonth", "Shift+N, M"},
    {"actionCalPrevMonth", "Shift+L, M"},
    {"actionCalNextYear", "Shift+N, Y"},
    {"actionCalPrevYear", "Shift+L, Y"},
    {"actionCalGoDate", "Shift+G, D"},
    {"actionCalToday", "Shift+G, T"},
    {"actionAddTask", "Shift+I, T"},
    {"actionAddAppointment", "Shift+I, E"},
    {"actionAddJournal", "Shift+I, J"},
    {"actionAddPerson", "Shift+I, P"},
    {"actionAddAddress", "Shift+I, G"},
    {"actionAddPlace", "Shift+I, L"},
    {"actionAddNote", "J"},
    {"actionCreateChild", "Ctrl+L"},
    {"actionCreateSibling", "Ctrl+B"},
    {"actionPostpone", "Shift+P"},
    {"actionPostponeDay", "Shift+D"},
    {"actionAdjustComplete", "Shift+A"},
    {"actionComplete", "Shift+C"},
    {"actionLink", "L"},
    {"actionStartSession", "Shift+S"},
    {"actionStopSession", "Shift+T"},
    {"actionCompleteSession", "Ctrl+Shift+C"},
    {"actionCommandRun", "Shift+R"},
    {"actionCommandRunAll", "Shift+U, A"},
    {"actionCommandSkip", "Shift+K"},
    {"actionCommandClear", "Shift+U, L"},
    {"actionPlanTime", "F6"},
    {"actionMovePlanUp", "Shift+W, U"},
    {"actionMovePlanDown", "Shift+W, D"},
    {"actionLockSession", "Shift+F6"},
    {"actionLockTask", "Shift+W, T"},
    {"actionLockTaskAll", "Shift+W, A"},
    {"actionLockDay", "Shift+W, Y"},
    {"actionLockAll", "Shift+W, E"},
    {"actionClearTask", "Shift+W, Shift+T"},
    {"actionClearTaskAll", "Shift+W, Shift+A"},
    {"actionClearDay", "Shift+W, Shift+Y"},
    {"actionClearAll", "Shift+W, Shift+E"},
    {"actionFirstTask", "Space"},
    {"actionFirstPlan", "F4"},
    {"actionNextTask", "Shift+N, T"},
    {"actionNextPlan", "Shift+N, P"},
    {"actionPreviousTask", "Shift+L, T"},
    {"actionPreviousPlan", "Shift+L, P"},
    {"actionGoToSession", "Shift+G, S"},
};

// Names the View menu's tab actions had before the window carried every
// view; an action under either name gets the chord.
const Shortcut C_EarlierNames[] = {
    {"actionViewTree", "actionTree"},
    {"actionViewDay", "actionDayList"},
    {"actionViewProject", "actionProject"},
};

} // namespace

void RirizMainQt::apply_shortcuts()
{
    for (const Shortcut& s : C_Shortcuts) {
        QAction* action = findChild<QAction*>(s.action);
        for (const Shortcut& earlier : C_EarlierNames) {
            // An action under the current name wins, and the older name is tried just when there
            // is none. If actionViewTree is missing but actionTree exists, actionTree gets
            // "Shift+V, T".
            if (action == nullptr && qstrcmp(earlier.action, s.action) == 0) {
                action = findChild<QAction*>(earlier.keys);
            }
        }
        if (action != nullptr) {
            // Portable text reads the key names the same way in every user language; native text
            // would depend on the translation. setShortcut replaces whatever keys the action had
            // before.
            action->setShortcut(
                QKeySequence(QString::fromLatin1(s.keys), QKeySequence::PortableText));
        }
    }
}
