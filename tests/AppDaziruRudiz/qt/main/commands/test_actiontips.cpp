// The planner window's menus as the user reads them: each entry's text, its
// tool tip and status tip, the what's-this help of the entries that have
// it, and the note a disabled Paste carries while the clipboard is empty.
#include "commandsfixture.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace
{

// Opens a real window in each test and reads its menus and actions back through Qt, comparing them
// with wording written out in the tests. The two helpers serve the action tests: in_menu() finds
// an entry only if it sits in the menu named, and plain() cuts off the note that depends on
// whether the action is enabled. Tests that don't care about that state compare through plain(),
// while the Paste test compares raw tips because the note is what it checks. The wording is
// matched exactly, so changing a label or tip in the form means changing it here too.
class ActionTipsTest : public CommandsFixture
{
protected:
    // A tip without the note the enabling adds to an action that is off.
    static std::string plain(const QString& tip)
    {
        // indexOf() gives -1 when there is no note, and then the tip is returned whole. A result
        // of 0 is a real match, a note on an otherwise empty tip, and leaves an empty string; that
        // is why the test is for less than zero. For "Delete the current item. - Unavailable: ..."
        // the cut leaves "Delete the current item."
        const int at = tip.indexOf(" - Unavailable: ");
        return (at < 0 ? tip : tip.left(at)).toStdString();
    }
    // Finds the menu by object name at any depth below the window, then looks only at that menu's
    // own entries. An action inside a submenu is therefore not found through the parent: the
    // export actions need "menuExport", not "menuFile". A missing menu and a missing action both
    // give null, so callers check the result before using it.
    static QAction* in_menu(RirizMainQt& w, const char* menu, const char* name)
    {
        auto* m = w.findChild<QMenu*>(menu);
        if (m == nullptr) {
            return nullptr;
        }
        for (QAction* a : m->actions()) {
            // QString compares its text with the characters of name here, not the pointers, so a
            // name from any literal or table matches.
            if (a->objectName() == name) {
                return a;
            }
        }
        return nullptr;
    }
};

// Every action of the form, by the menu that shows it ("" for the window's
// own five): an empty tip is none, so the toolkit shows the text; a null
// status tip is the tool tip.
TEST_F(ActionTipsTest, EveryEntryShowsItsTextAndTips)
{
    // The window pointer is used for every lookup below, so the test stops at once if none was
    // opened.
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    struct Case {
        // Object name of the menu that must hold the action directly. With "" the action is looked
        // up anywhere in the window, and its place in a menu is not checked.
        const char* menu;
        const char* action;
        // The raw label, with the '&' that marks the keyboard mnemonic, so moving a mnemonic to
        // another letter fails the test.
        const char* text;
        // With "" the expected tool tip is worked out from the text, but the expected status tip
        // stays empty unless status says otherwise.
        const char* tip;
        // Null and "" mean different things. Null expects the same words as tip, while "" demands
        // an empty status tip even though the tool tip has words, as for actionAddNote.
        const char* status;
    };
    // The loop below goes from these rows to the window, not the other way round, so an entry
    // added to a menu is covered only once it has a row here. The order of the rows is free, since
    // nothing compares it with the order in the menu.
    const Case cases[] = {
        {"", "actionManual", "Manual", "Open the user manual.", nullptr},
        {"", "actionDay_View_Mode", "Day View Text", "", nullptr},
        {"", "actionStopSessionDetails", "Stop Session Details", "", nullptr},
        {"", "actionPlanMenu", "Plan Menu", "", nullptr},
        {"", "actionShowHTML", "Show HTML", "", nullptr},
        {"menuFile", "actionNew", "&New", "Create a new ririz.", nullptr},
        {"menuFile", "actionOpen", "&Open", "Open an existing ririz.", nullptr},
        {"menuFile", "actionClose", "&Close", "Close this ririz.", nullptr},
        {"menuFile", "actionSave", "&Save", "Save the ririz file.", nullptr},
        {"menuFile", "actionSaveAs", "Save As", "", nullptr},
        {"menuFile", "actionQuit", "&Quit", "Quit the application.", nullptr},
        {"menuExport", "actionExportQuery", "Query", "Export the selected query to a CSV file.",
         nullptr},
        {"menuExport", "actionExportTreeView", "Tree View", "", nullptr},
        {"menuExport", "actionExportEntries", "Data File", "", nullptr},
        {"menuExport", "actionExportBuffer", "Data Buffer", "", nullptr},
        {"menuExport", "actionDaziruRudiz", "To Orvane Zizev", "", nullptr},
        {"menuExport", "actionDaziruRudizApp", "To Orvane Zizev Buffer", "", nullptr},
        {"menuImport", "actionImportTasks", "Entries (CSV)", "", nullptr},
        {"menuImport", "actionImportRiriz", "Data File", "", nullptr},
        {"menuImport", "actionImportBuffer", "Data Buffer", "", nullptr},
        {"menuEdit", "actionCreateEntry", "Add", "Create a new top level Entry", nullptr},
        {"menuEdit", "actionEdit", "&Edit", "Edit this entry", nullptr},
        {"menuEdit", "actionEditEntry", "Edit Entry", "", nullptr},
        {"menuEdit", "actionDelete", "&Delete", "Delete the current item.", nullptr},
        {"menuEdit", "actionCut", "Cu&t", "Cut out an entry and save it to the clipboard.",
         nullptr},
        {"menuEdit", "actionCopy", "&Copy", "Copy the selected item to the clipboard.", nullptr},
        {"menuEdit", "actionPaste", "&Paste", "Paste the item from the clipboard as a child entry.",
         nullptr},
        {"menuEdit", "actionPasteAs", "Paste &As", "Paste the clipboard item and change its type.",
         nullptr},
        {"menuEdit", "actionUndo", "&Undo", "Undoes the last action.", nullptr},
        {"menuEdit", "actionRedo", "Redo", "Redoes the last action.", nullptr},
        {"menuEdit", "actionFind", "Find", "Find text within the ririz.", nullptr},
        {"menuEdit", "actionAppMenu", "Application", "", nullptr},
        {"menuView", "actionViewProject", "Project", "", nullptr},
        {"menuView", "actionViewSummary", "Summary", "", nullptr},
        {"menuView", "actionViewPlanning", "Planning", "", nullptr},
        {"menuView", "actionViewTree", "&Tree", "Switch to the ririz tree view.", nullptr},
        {"menuView", "actionViewDay", "&Plan", "Switch to the day view.", nullptr},
        {"menuView", "actionViewFocus", "Focus", "", nullptr},
        {"menuView", "actionViewJournal", "Day", "", nullptr},
        {"menuView", "actionViewWeek", "&Week", "Switch to the week view.", nullptr},
        {"menuView", "actionViewMonth", "&Month", "Switch to the month view.", nullptr},
        {"menuView", "actionDetails", "Details", "", nullptr},
        {"menuView", "actionRefresh", "Refresh", "Refresh the view.", nullptr},
        {"menuView", "actionRecalculate", "Recalculate", "Redo all calculations.", nullptr},
        {"menuView", "actionCloseTab", "Close Tab", "", nullptr},
        {"menuView", "actionCollapseTree", "Collapse &Tree", "Collapse the tree view.", nullptr},
        {"menuView", "actionExpandTree", "Expand Tree", "", nullptr},
        {"menuSortTreeBy", "actionApplication", "Application",
         "Sort the tree by the type of entry.", nullptr},
        {"menuSortTreeBy", "actionAlphabetical", "Alpha&betical", "Sort the tree alphabetically.",
         nullptr},
        {"menuSortTreeBy", "actionChronological", "&Chronological", "Sort the tree by date.",
         nullptr},
        {"menuSortTreeBy", "actionDue", "&Due", "Sort the tree by due date.", nullptr},
        {"menuSortTreeBy", "actionPriority", "&Priority", "Sort the tree by priority.", nullptr},
        {"menuSortDayBy", "actionSortDayTime", "Time", "Sort the day view by time.", nullptr},
        {"menuSortDayBy", "actionSortDayType", "Type", "Sort the day view by entry type.", nullptr},
        {"menuSortSummaryBy", "actionSummaryDue", "Due", "", nullptr},
        {"menuSortSummaryBy", "actionSummaryApplication", "Application", "", nullptr},
        {"menuSortSummaryBy", "actionSummaryPriority", "Priority", "", nullptr},
        {"menu_Calendar", "actionCalNextDay", "Next Day", "Go to the next day.", nullptr},
        {"menu_Calendar", "actionCalPrevDay", "Previous Day", "Go to the last day.", nullptr},
        {"menu_Calendar", "actionCalNextWeek", "Next Week", "Go to the next week.", nullptr},
        {"menu_Calendar", "actionCalPrevWeek", "Previous Week", "Go to the last week.", nullptr},
        {"menu_Calendar", "actionCalNextMonth", "Next Month", "Go to the next month.", nullptr},
        {"menu_Calendar", "actionCalPrevMonth", "Previous Month", "Go to the last month.", nullptr},
        {"menu_Calendar", "actionCalNextYear", "Next Year", "Go to the next year.", nullptr},
        {"menu_Calendar", "actionCalPrevYear", "Previous Year", "Go to the last year.", nullptr},
        {"menu_Calendar", "actionCalGoDate", "Go To Date", "Go to a specific date.", nullptr},
        {"menu_Calendar", "actionCalToday", "Today", "Go to Today", nullptr},
        {"menuAdd", "actionAddTask", "Add Task", "Add a new task (to a bookmark).", nullptr},
        {"menuAdd", "actionAddAppointment", "Add Event", "Add a new appointment (to a bookmark).",
         nullptr},
        {"menuAdd", "actionAddJournal", "Add Journal", "Add a new jounal entry (to a bookmark).",
         nullptr},
        {"menuAdd", "actionAddPerson", "Add Person", "Add a new person (to a bookmark).", nullptr},
        {"menuAdd", "actionAddAddress", "Add Address", "Add a new address (to a bookmark).",
         nullptr},
        {"menuAdd", "actionAddPlace", "Add Place", "", nullptr},
        {"menuAdd", "actionAddNote", "Add Note", "Jot down a quick note.", ""},
        {"menuEntry", "actionCreateChild", "Create Chi&ld", "Create a new child of this entry.",
         nullptr},
        {"menuEntry", "actionCreateSibling", "Create &Sibling",
         "Create a new sibling of this entry.", nullptr},
        {"menuEntry", "actionPostpone", "Postpone", "Postpone the entry", nullptr},
        {"menuEntry", "actionPostponeDay", "Postpone Day", "Postpone the entry by one day",
         nullptr},
        {"menuEntry", "actionAdjustComplete", "% Complete", "Adjust the % Complete", nullptr},
        {"menuEntry", "actionComplete", "Complete", "Complete the task", nullptr},
        {"menuEntry", "actionCompact", "Compact", "", nullptr},
        {"menuEntry", "actionLink", "Link", "Link entries so that they depend on each other", ""},
        {"menuEntry", "actionRepeatToInstance", "Repeat to Instance",
         "This converts an instance of the repeating task or event into a single one.", ""},
        {"menuEntry", "actionBaselineHours", "Baseline Hours", "Save Baseline Hours for a Task",
         nullptr},
        {"menuEntry", "actionBaselineHoursDate", "Baseline Hours Date",
         "Save Baseline Hours and Date for a Task", nullptr},
        {"menuEntry", "actionStartSession", "Start Session", "Start a session for this task.",
         nullptr},
        {"menuEntry", "actionStopSession", "Stop Session", "Stop the current session", nullptr},
        {"menuEntry", "actionCompleteSession", "Complete Session",
         "Mark the running task as comolete.", nullptr},
        {"menuEntry", "actionCommandRun", "URL Open",
         "<html><head/><body><p>Open the selected URL</p></body></html>",
         "Run the selected command"},
        {"menuEntry", "actionCommandRunAll", "URL Open All", "Open all URLs.", "Run all commands."},
        {"menuEntry", "actionCommandSkip", "URL Skip", "Skip this URL.", "Skip this command."},
        {"menuEntry", "actionCommandClear", "URL Clear",
         "Clear this URL to allow it to be re-opened.", "Clear this command."},
        {"menuPlanning", "actionPlanTime", "Plan Time", "Plan Time for this task", nullptr},
        {"menuPlanning", "actionMovePlanUp", "Move Plan Up", "Move this plan up", nullptr},
        {"menuPlanning", "actionMovePlanDown", "Move Plan Down", "Move this plan down", nullptr},
        {"menuPlanning", "actionLockSession", "Lock Session", "Locks a predicted session", nullptr},
        {"menuPlanning", "actionLockTask", "Lock Task for Day",
         "Lock all plans for this task for today.", nullptr},
        {"menuPlanning", "actionLockTaskAll", "Lock Task All", "Lock all plans for this task.",
         nullptr},
        {"menuPlanning", "actionLockDay", "Lock Everything for Day", "Lock all plans for this day",
         nullptr},
        {"menuPlanning", "actionLockAll", "Lock Everything", "Lock all plans.", nullptr},
        {"menuPlanning", "actionClearTask", "Clear Task for Day",
         "Clear all plans for this task for today.", nullptr},
        {"menuPlanning", "actionClearTaskAll", "Clear Task All", "Clear all plans for this task.",
         nullptr},
        {"menuPlanning", "actionClearDay", "Clear Everything for Day",
         "Clear all plans for this day", nullptr},
        {"menuPlanning", "actionClearAll", "Clear Everything", "Clear all plans.", nullptr},
        {"menuTas_k", "actionFirstTask", "&First Task", "Go to the first task.", nullptr},
        {"menuTas_k", "actionFirstPlan", "First Plan", "Go to the first plan.", nullptr},
        {"menuTas_k", "actionNextTask", "&Next Task", "Go to the next task.", nullptr},
        {"menuTas_k", "actionNextPlan", "Next Plan", "Go to the next plan.", nullptr},
        {"menuTas_k", "actionPreviousTask", "P&revious Task", "Go to the previous task.", nullptr},
        {"menuTas_k", "actionPreviousPlan", "Previous Plan", "Go to the previous plan.", nullptr},
        {"menuTas_k", "actionGoToSession", "Current &Session", "Go to the running session.",
         nullptr},
        {"menuTools", "actionObjectSpecs", "DB Schema", "Change the database schema.", nullptr},
        {"menuTools", "actionGlobalScripts", "Global Scripts", "", nullptr},
        {"menuTools", "actionResources", "&Resources", "Manage resources for the ririz.", nullptr},
        {"menuTools", "actionOwnerDetails", "&Owner Details", "Change the details for the owner.",
         nullptr},
        {"menuTools", "actionChangeUser", "Change &User", "Switch to a different user.", nullptr},
        {"menuTools", "actionToolsWorkHours", "&Work Hours", "Set available work hours.", nullptr},
        {"menuTools", "actionTimesheet", "Timesheet", "Enter a timesheet for a person.", nullptr},
        {"menuTools", "actionPreferences", "&Preferences",
         "Preferences for the overall application.", nullptr},
        {"menuHelp", "actionAbout", "&About", "About this application.", nullptr},
    };
    // Actions whose what's-this help repeats their tool tip; for the other rows the help must be
    // empty. The elements are std::string so that std::find compares characters with the const
    // char* name, where a list of plain pointers would compare addresses. A name added here needs
    // a row with a tip of its own, because the expected help is taken from that column.
    const std::vector<std::string> whatsThis = {
        "actionCompleteSession", "actionCreateEntry", "actionAddTask",   "actionAddAppointment",
        "actionAddJournal",      "actionAddPerson",   "actionAddAddress"};
    for (const Case& c : cases) {
        // Rows with a menu go through in_menu(), so an action moved to a different menu comes back
        // null even though the window still owns it.
        QAction* a =
            c.menu[0] != '\0' ? in_menu(*w, c.menu, c.action) : w->findChild<QAction*>(c.action);
        // A missing action ends the whole test here, because the checks below use the pointer.
        // Those checks are EXPECTs, so one wrong label does not hide the others, and each message
        // names the action.
        ASSERT_NE(a, nullptr) << c.menu << " " << c.action;
        // Without a tool tip of its own, QAction::toolTip() answers with the label less its
        // mnemonic mark, so the '&' is removed from the expected text as well. For actionSaveAs
        // the tip is "" and the expected tool tip becomes "Save As".
        const std::string tip =
            c.tip[0] != '\0' ? c.tip : QString(c.text).remove('&').toStdString();
        // This falls back to c.tip and not to the worked-out tip above, since Qt does not fill an
        // empty status tip from the text. For actionAddPlace the tool tip is thus expected to be
        // "Add Place" and the status tip "". For actionCommandSkip the status column wins, giving
        // "Skip this command."
        const std::string status = c.status != nullptr ? c.status : c.tip;
        const bool help =
            std::find(whatsThis.begin(), whatsThis.end(), c.action) != whatsThis.end();
        EXPECT_EQ(a->text().toStdString(), c.text) << c.action;
        // Whether an entry is enabled is not checked in this test, so a note on either tip is cut
        // off before comparing.
        EXPECT_EQ(plain(a->toolTip()), tip) << c.action;
        EXPECT_EQ(plain(a->statusTip()), status) << c.action;
        // The help is compared without plain(), so a note added to it would fail the test.
        EXPECT_EQ(a->whatsThis().toStdString(), help ? c.tip : "") << c.action;
    }
}

// The menu bar's titles in their order, and the submenus' titles.
TEST_F(ActionTipsTest, MenusCarryTheirTitles)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    std::vector<std::pair<std::string, std::string>> bar;
    for (QAction* a : w->menuBar()->actions()) {
        // Entries of the bar that open no menu are passed over, so they affect neither the order
        // nor the length of the list.
        if (a->menu() != nullptr) {
            bar.emplace_back(a->menu()->objectName().toStdString(), a->text().toStdString());
        }
    }
    // Vector equality covers order and length as well as the names, so a menu added, removed or
    // moved in the bar fails the test until this list follows. Each pair is the menu's object name
    // and its title with the mnemonic mark.
    const std::vector<std::pair<std::string, std::string>> want = {
        {"menuFile", "&File"},          {"menuEdit", "&Edit"},   {"menuView", "&View"},
        {"menu_Calendar", "&Calendar"}, {"menuAdd", "Add"},      {"menuEntry", "E&ntry"},
        {"menuPlanning", "Planning"},   {"menuTas_k", "&Go"},    {"menuScript", "Script"},
        {"menuQuery", "Query"},         {"menuTools", "&Tools"}, {"menuHelp", "&Help"}};
    EXPECT_EQ(bar, want);
    // Submenus don't appear among the bar's own actions, so they are looked up by name. Only their
    // titles are checked, not which menu they hang from.
    const std::pair<const char*, const char*> submenus[] = {
        {"menuRecentFiles", "&Recent Files"},
        {"menuExport", "Export"},
        {"menuImport", "Import"},
        {"menuSortTreeBy", "&Sort Tree By"},
        {"menuSortDayBy", "Sort Day By"},
        {"menuSortSummaryBy", "Sort Summary By"}};
    for (const auto& [name, title] : submenus) {
        auto* m = w->findChild<QMenu*>(name);
        // Stops the test before the title is read through a null pointer.
        ASSERT_NE(m, nullptr) << name;
        EXPECT_EQ(m->title().toStdString(), title) << name;
    }
}

// With nothing cut or copied, Paste and Paste As are off and say why,
// whatever the selection allows; a copy takes the note away, and enabling
// again never adds a second one.
TEST_F(ActionTipsTest, PasteSaysWhenTheClipboardIsEmpty)
{
    RirizMainQt* w = open(project_file());
    ASSERT_NE(w, nullptr);
    OmIdList alpha;
    // One entry is selected before the first update, so the tests of the note run with a selection
    // in place, and the Copy further down has something to act on.
    alpha.add(OmId(entry(*w, "Alpha")->get_id(), -1, -1));
    w->set_selected(alpha);
    // One string per action serves for both the tool tip and the status tip. The same wording
    // stands in the rows for these actions in the big table above, so a change has to be made in
    // both places.
    const struct {
        const char* action;
        const char* tip;
    } pastes[] = {
        {"actionPaste", "Paste the item from the clipboard as a child entry."},
        {"actionPasteAs", "Paste the clipboard item and change its type."},
    };
    // A std::string, so that adding it to the const char* tip below joins the two. It begins with
    // the same marker that plain() cuts at, so rewording the marker affects both. The full tip
    // expected for actionPasteAs is "Paste the clipboard item and change its type. - Unavailable:
    // There is nothing on the clipboard."
    const std::string empty = " - Unavailable: There is nothing on the clipboard.";
    // The second pass updates actions that already carry the note. If the note were added to the
    // current tip instead of the original one, it would then appear twice and the exact comparison
    // would fail. Both passes must come before the Copy, while nothing has been put on the
    // clipboard.
    for (int pass = 0; pass < 2; ++pass) {
        w->update_display();
        for (const auto& p : pastes) {
            QAction* a = in_menu(*w, "menuEdit", p.action);
            ASSERT_NE(a, nullptr) << p.action;
            EXPECT_FALSE(a->isEnabled()) << p.action;
            // Compared raw and in full, so a missing note, a doubled one or a different reason all
            // fail.
            EXPECT_EQ(a->toolTip().toStdString(), p.tip + empty) << p.action;
            EXPECT_EQ(a->statusTip().toStdString(), p.tip + empty) << p.action;
        }
    }
    ASSERT_NE(in_menu(*w, "menuEdit", "actionCopy"), nullptr);
    // Triggers the menu's own Copy action, so the clipboard is filled by the same route as a
    // user's click.
    in_menu(*w, "menuEdit", "actionCopy")->trigger();
    // The Paste entries are read only after another update, as in the passes above, so that their
    // state and tips are worked out again with the clipboard filled.
    w->update_display();
    for (const auto& p : pastes) {
        // The same names were looked up and checked for null in the loop above.
        QAction* a = in_menu(*w, "menuEdit", p.action);
        EXPECT_TRUE(a->isEnabled()) << p.action;
        // Again without plain(), because a note left behind after the copy must fail here; the tip
        // has to be back to exactly its original words.
        EXPECT_EQ(a->toolTip().toStdString(), p.tip) << p.action;
        EXPECT_EQ(a->statusTip().toStdString(), p.tip) << p.action;
    }
}

} // namespace
