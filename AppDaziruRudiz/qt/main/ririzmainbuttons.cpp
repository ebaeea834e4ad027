// The planner window's button rows, its application menu, the Script menu
// with its buttons, and the two schema commands.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/application/omappstatussetter.h"
#include "LibCore/error/omerror.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "LibDatabase/qt/omcloudbuttonqt.h"
#include "LibDatabase/qt/schema/omglobalscriptqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

#include <initializer_list>

namespace
{

const char* const C_ScriptStyle = "background: lightblue;";

// One button of a details row: `action` is the object name that row_action looks up, and `hide` is
// handed on to the row unchanged.
struct RowButton {
    const char* action;
    bool hide;
};

} // namespace

// Finds the action by object name among the window's children, so renaming an action drops its
// button without any compile error. The result can be null, and callers that style or keep the
// button test for that.
OmButtonQt* RirizMainQt::row_action(OmButtonBoxQt& row, const char* name, bool hide, bool front,
                                    bool icon)
{
    auto* action = findChild<QAction*>(name);
    if (action == nullptr) {
        // A command the window does not offer gets no button.
        return nullptr;
    }
    return row.add_action(action, hide, front, false, icon);
}

// Meant to run once per window: a second call would wrap the central widget again and insert a
// second Script menu. The boxes come first because the row_action calls below need them, and
// update_rows comes last, when the buttons exist.
void RirizMainQt::create_toolbar()
{
    // The rows take the place of the splitter: the main row above the
    // views, the context and session rows under them.
    adopt_actions();
    // Taking the widget out keeps it alive. Without this, setCentralWidget below would delete the
    // old central widget along with the views in it. Adding it to the layout then gives it
    // `central` as its new parent.
    QWidget* views = takeCentralWidget();
    auto* central = new QWidget(this);
    central->setObjectName("rowsWidget");
    auto* layout = new QVBoxLayout(central);
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_buttonBox = new OmButtonBoxQt(central);
    m_buttonBox->setObjectName("buttonBox");
    layout->addWidget(m_buttonBox);
    // The stretch of 1 gives the views the spare height, while the rows, added with no stretch,
    // keep to the height they need.
    layout->addWidget(views, 1);
    m_contextBox = new OmButtonBoxQt(central);
    m_contextBox->setObjectName("mButtonBox");
    m_activeBox = new OmButtonBoxQt(central);
    m_activeBox->setObjectName("activeBox");
    m_macroBox = new OmButtonBoxQt(central);
    m_macroBox->setObjectName("macroBox");
    layout->addWidget(m_macroBox);
    layout->addWidget(m_activeBox);
    layout->addWidget(m_contextBox);
    setCentralWidget(central);

    // The embedding is nested: the macro row belongs to the active row, and the active and context
    // rows belong to the main row.
    m_buttonBox->add_embedded(m_activeBox, false, true);
    m_buttonBox->add_embedded(m_contextBox, true, true);
    m_activeBox->add_embedded(m_macroBox, false, false);

    row_action(*m_activeBox, "actionStopSession", true, false, true);
    // The running session by name: its text, not an icon.
    if (OmButtonQt* session = row_action(*m_activeBox, "actionGoToSession", true, false, false)) {
        session->setObjectName("sessionButton");
        // The style rule below matches flat push buttons, so without this call the green
        // background and the border would not appear.
        session->setFlat(true);
        session->setStyleSheet("QPushButton:flat { background: lightgreen; text-align: left; "
                               "border: 1px solid black }");
        session->setMinimumWidth(100);
        session->setMaximumWidth(1000);
        m_sessionButton = session;
    }

    row_action(*m_buttonBox, "actionDetails", true, false, true);
    if (OmButtonQt* calc = row_action(*m_buttonBox, "actionRecalculate", false, false, true)) {
        set_calc_button(calc);
    }
    auto* cloud = new OmCloudButtonQt(this, m_buttonBox);
    cloud->setObjectName("cloudButton");
    m_buttonBox->add_widget(cloud, "Push to iCloud.", false, false);
    // The leading 1 in the slot text is what Qt's SLOT macro puts there. The name is matched at
    // run time, so renaming the slot has to be repeated here by hand.
    OmButtonQt* app = m_buttonBox->add_button("", ":/LibGui/images/32/Menu.png",
                                              "The Orvane Platewell utility menu.\n"
                                              "(Settings, User Manual)",
                                              false, false, "1appButton_pressed()", "", this);
    if (app != nullptr) {
        app->setObjectName("appButton");
    }
    m_completeButton = row_action(*m_buttonBox, "actionComplete", true, true, true);
    m_linkButton = row_action(*m_buttonBox, "actionLink", true, true, true);
    row_action(*m_buttonBox, "actionCreateEntry", false, true, true);
    row_action(*m_buttonBox, "actionAddNote", false, true, true);
    if (OmButtonQt* help = m_buttonBox->add_help(this, &RirizMainQt::show_help)) {
        help->setObjectName("helpButton");
        set_window_help(help);
    }

    // These buttons are all added with the hide flag set. A name that has no action in the window
    // is skipped by row_action.
    for (const char* name :
         {"actionCloseTab",    "actionShowHTML",     "actionPasteAs",      "actionPaste",
          "actionCut",         "actionCopy",         "actionEditEntry",    "actionCreateSibling",
          "actionCreateChild", "actionPreviousTask", "actionNextTask",     "actionFirstTask",
          "actionLockSession", "actionPlanMenu",     "actionMovePlanDown", "actionMovePlanUp",
          "actionCalGoDate",   "actionCalNextMonth", "actionCalNextWeek",  "actionCalNextDay",
          "actionCalToday",    "actionCalPrevDay",   "actionCalPrevWeek",  "actionCalPrevMonth",
          "actionSortDayTime", "actionSortDayType"}) {
        row_action(*m_contextBox, name, true, true, true);
    }

    // Fills the rows of one pane. The caller chooses rows 0 and 1; row 2 and the command box are
    // the same for both panes. An action may stand in several rows, as actionComplete does, and
    // its buttons then share one QAction and its state.
    auto details_rows = [this](EntryDetailsQt& pane, std::initializer_list<RowButton> row0,
                               std::initializer_list<RowButton> row1) {
        const std::initializer_list<RowButton> row2 = {
            {"actionBaselineHoursDate", true}, {"actionBaselineHours", true},
            {"actionClearTaskAll", true},      {"actionClearTask", true},
            {"actionLockTaskAll", true},       {"actionLockTask", true},
            {"actionPlanTime", true}};
        const std::initializer_list<RowButton> commands = {
            {"actionCommandRun", true}, {"actionCommandSkip", true}, {"actionCommandClear", true}};
        // Pointers avoid copying the lists. The arrays behind row0 and row1 live only until the
        // call that passed them ends, so nothing here may keep them for later.
        const std::initializer_list<RowButton>* rows[] = {&row0, &row1, &row2};
        for (int n = 0; n < 3; ++n) {
            if (OmButtonBoxQt* box = pane.get_button_box(n)) {
                for (const RowButton& b : *rows[n]) {
                    row_action(*box, b.action, b.hide, true, true);
                }
            }
        }
        if (OmButtonBoxQt* box = pane.get_command_box()) {
            for (const RowButton& b : commands) {
                row_action(*box, b.action, b.hide, true, true);
            }
        }
    };
    details_rows(*m_details,
                 {{"actionStopSessionDetails", true},
                  {"actionPostponeDay", true},
                  {"actionComplete", true},
                  {"actionEdit", false}},
                 {{"actionStartSession", true},
                  {"actionRepeatToInstance", true},
                  {"actionCompact", true},
                  {"actionLink", true},
                  {"actionAdjustComplete", true},
                  {"actionPostpone", true},
                  {"actionDelete", true},
                  {"actionCreateChild", true}});
    details_rows(*m_focusWidget,
                 {{"actionStartSession", true},
                  {"actionStopSessionDetails", true},
                  {"actionPostpone", true},
                  {"actionPostponeDay", true},
                  {"actionComplete", true},
                  {"actionEdit", false}},
                 {{"actionCompact", true},
                  {"actionLink", true},
                  {"actionAdjustComplete", true},
                  {"actionDelete", true},
                  {"actionCreateChild", true}});
    m_focusLabel->setStyleSheet("QLabel { background: yellow }");
    row_action(*m_focusButtonBox, "actionFirstTask", true, true, true);
    omhandle_error(m_focusWidget->initialise(false), 2);

    // The Script menu stands after the Planning menu.
    m_scriptMenu = new QMenu("Script", this);
    m_scriptMenu->setObjectName("menuScript");
    // The first menu found wins: the Script menu goes before Query if there is one, otherwise
    // before Tools. With neither, `before` stays null and Qt adds the menu at the end of the bar.
    QAction* before = nullptr;
    for (const char* name : {"menuQuery", "menuTools"}) {
        if (auto* menu = findChild<QMenu*>(name); menu != nullptr && before == nullptr) {
            before = menu->menuAction();
        }
    }
    menuBar()->insertMenu(before, m_scriptMenu);

    if (auto* tools = findChild<QMenu*>("menuTools")) {
        // An empty Tools menu gives null here, and inserting before null appends. Since the
        // insertions below use the same `first`, they keep their order: DB Schema, Global Scripts,
        // separator, then the old first entry.
        QAction* first = tools->actions().value(0, nullptr);
        auto* specs = new QAction("DB Schema", tools);
        specs->setObjectName("actionObjectSpecs");
        specs->setToolTip("Change the database schema.");
        specs->setStatusTip("Change the database schema.");
        tools->insertAction(first, specs);
        connect(specs, &QAction::triggered, this, &RirizMainQt::object_specs_selected);
        auto* global = new QAction("Global Scripts", tools);
        global->setObjectName("actionGlobalScripts");
        tools->insertAction(first, global);
        connect(global, &QAction::triggered, this, &RirizMainQt::global_scripts_selected);
        tools->insertSeparator(first);
    }
    // The rows show only the buttons of the page on show from the start: the
    // first layout would otherwise count every button and open the window
    // wider than the screen.
    update_rows();
}

// The scripts are set up before update_actions, so that call already meets the new script actions
// rather than the ones being replaced.
void RirizMainQt::update_command_rows()
{
    set_resource_menus();
    omhandle_error(setup_scripts(), 2);
    update_actions();
}

// The window's own rows may still be null here, but both panes must exist. A row that fails to
// update does not stop the others, as each result is handled on its own.
void RirizMainQt::update_rows()
{
    for (OmButtonBoxQt* row : {m_buttonBox, m_contextBox, m_activeBox, m_macroBox}) {
        if (row != nullptr) {
            omhandle_error(row->update(), 2);
        }
    }
    for (EntryDetailsQt* pane : {m_details, m_focusWidget}) {
        for (int n = 0; n < 3; ++n) {
            if (OmButtonBoxQt* box = pane->get_button_box(n)) {
                omhandle_error(box->update(), 2);
            }
        }
    }
}

// Turns a script's shortcut letters into a key sequence that starts with Shift+M. For example,
// "aB" becomes "Shift+M, A, Shift+B". A QKeySequence holds at most four keys, so no more than
// three letters can count after the prefix.
QKeySequence RirizMainQt::script_keys(const string& shortcut)
{
    // Without this test each script lacking a shortcut would get plain Shift+M, which would clash
    // with the others and with the start of the longer sequences.
    if (shortcut.empty()) {
        return QKeySequence();
    }
    QString text = "Shift+M";
    for (const char c : shortcut) {
        text += ", ";
        // Key names are written in capitals for either case, so the Shift is what keeps "a" and
        // "A" apart.
        if (c >= 'A' && c <= 'Z') {
            text += "Shift+";
        }
        text += QChar::fromLatin1(c).toUpper();
    }
    // The portable form keeps "Shift" readable to the parser whatever language the user interface
    // has.
    return QKeySequence(text, QKeySequence::PortableText);
}

// Rebuilds the Script menu and its buttons for the first selected entry. The old ones are cleared
// before anything can fail, so an error leaves an empty menu rather than scripts of the previous
// entry.
int RirizMainQt::setup_scripts()
{
    if (m_scriptMenu == nullptr) {
        return OmErrC_ok;
    }
    // The old actions go later: one may be the sender of a call on its way.
    for (QAction* old : m_scriptMenu->actions()) {
        // Deleting later is not enough by itself: the menu's action list is read back below to
        // make the buttons, and the old actions must be out of it by then.
        m_scriptMenu->removeAction(old);
        old->deleteLater();
    }
    if (m_macroBox != nullptr) {
        m_macroBox->clear();
    }
    OmButtonBoxQt* paneRow = m_details->get_macro_box();
    if (paneRow != nullptr) {
        paneRow->clear();
    }
    // The first selected entry alone decides which scripts are offered, though run_script goes
    // through the whole selection.
    const RirizEntry* entry =
        m_selected.size() > 0 ? m_ririz.get_entry_id(m_selected.first().m_id) : nullptr;
    if (entry == nullptr) {
        // Nothing selected: the menu is emptied and left where it is, shown
        // as at the start or taken away by an entry without scripts.
        return OmErrC_ok;
    }
    OmPtrArray<const OmDBScript> scripts;
    const int r = entry->get_all_scripts(scripts);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    if (scripts.size() == 0) {
        m_scriptMenu->menuAction()->setVisible(false);
        return OmErrC_ok;
    }
    m_scriptMenu->menuAction()->setVisible(true);
    for (int i = 0; i < scripts.size(); ++i) {
        const OmDBScript* script = scripts[i];
        const string name = script->get_name();
        QAction* action = m_scriptMenu->addAction(QString::fromStdString(name));
        action->setObjectName(QString::fromStdString("script_" + name));
        action->setShortcut(script_keys(script->get_shortcut()));
        // The name travels with the call, so the run never reads an action
        // that a refresh may have replaced meanwhile.
        connect(action, &QAction::triggered, this, [this, name] {
            QMetaObject::invokeMethod(
                this, [this, name] { run_script(name); }, Qt::QueuedConnection);
        });
    }
    const QList<QAction*> actions = m_scriptMenu->actions();
    // With the views squeezed out the script buttons go where they are seen.
    const bool main = main_visible();
    // The actions are taken from last to first, so three scripts are added as 2, 1, 0. Each gets
    // at most one button, in the macro row or in the pane's row.
    for (int i = actions.size() - 1; i >= 0; --i) {
        OmButtonQt* button = nullptr;
        if (main && m_macroBox != nullptr) {
            button = m_macroBox->add_action(actions[i], false, false, false, false);
        } else if (paneRow != nullptr) {
            button = paneRow->add_action(actions[i], false, true, false, false);
        }
        if (button != nullptr) {
            button->setStyleSheet(C_ScriptStyle);
        }
    }
    // Both rows are updated although just one received buttons, because both were cleared above.
    if (m_macroBox != nullptr) {
        OM_PROPAGATE(m_macroBox->update());
    }
    if (paneRow != nullptr) {
        OM_PROPAGATE(paneRow->update());
    }
    return OmErrC_ok;
}

// Runs the named script on each selected entry in turn. An entry that no longer exists or has no
// script of that name is passed over.
void RirizMainQt::run_script(const string& name)
{
    // The loop walks its own list, since a script or the update after it may change the selection.
    const OmIdList ids = m_selected;
    for (int i = 0; i < ids.size(); ++i) {
        RirizEntry* entry = m_ririz.get_entry_id(ids[i].m_id);
        OmDBScript* script = entry != nullptr ? entry->edit_script(name) : nullptr;
        if (script != nullptr) {
            // The inner block ends the status text before a failure is handled below.
            int r = OmErrC_ok;
            {
                const OmAppStatusSetter status(
                    "Running " + name + " for " + entry->get_summary() + "...", true, 0);
                r = script->run(*entry, true);
            }
            if (isomwarn(r)) {
                omsysinfo_append(OMLOC);
                r = omerrorvalue();
            }
            // A result above 1 leaves at once, without the on_db_changed call that otherwise
            // closes the run.
            if (omhandle_error(r, 2) > 1) {
                return;
            }
            if (r != OmErrC_ok) {
                // A script that stopped leaves the rest of the selection alone.
                break;
            }
            entry->clear_predicted(true);
        }
        // Updating inside the loop means the script for the second entry already sees values
        // recalculated after the first.
        int v = m_ririz.update_vars(-1, true);
        if (isomwarn(v)) {
            omsysinfo_append(OMLOC);
            v = omerrorvalue();
        }
        if (omhandle_error(v, 2) > 1) {
            return;
        }
    }
    // Called once for the whole selection, and also after a script that stopped, since earlier
    // entries may have changed by then.
    omhandle_error(on_db_changed(), 2);
}

void RirizMainQt::object_specs_selected()
{
    omhandle_error(start_speclist(), 2);
}

// Hands over the whole m_ririz object, so unlike run_script it does not depend on what is
// selected.
void RirizMainQt::global_scripts_selected()
{
    omhandle_error(OmGlobalScriptQt::start_edit(m_ririz, this), 2);
}
