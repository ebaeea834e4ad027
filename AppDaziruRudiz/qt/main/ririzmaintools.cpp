// The planner window's Tools and Help commands, the timesheet tab, Find and
// the quick note typed without a note: each hands over to its dialog and
// then brings the window up to date.
#include "ririzmainqt.h"

#include "AppDaziruRudiz/qt/entry/propertiesqt.h"
#include "AppDaziruRudiz/qt/pages/timesheetqt.h"
#include "AppDaziruRudiz/qt/resource/resourcecalqt.h"
#include "AppDaziruRudiz/qt/resource/resourceqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/qt/omdbsettingsformqt.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/qt/omlocaleqt.h"
#include "LibGui/qt/dialogs/omsettingsqt.h"
#include "LibGui/qt/framework/omsetcursorqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "ririzdialogsqt.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QTabWidget>

namespace
{

const char* const C_TimesheetIcon = ":/LibGui/images/32/Clock.png";

struct HelpPage {
    const char* tab;
    const char* page;
    const char* summary;
};

// The manual page and summary of each view; the focus page, the timesheet
// and result tabs have none and keep what the help had.
const HelpPage C_HelpPages[] = {
    {"summaryTab", "ririz_summaryview.html",
     "This view shows what tasks and events are coming up today and this week."},
    {"planningTab", "ririz_summaryview.html", "This view allows for planning and balancing tasks."},
    {"projectTab", "ririz_projectview.html",
     "This view shows a summary of projects marked for reporting, and a summary of tasks "
     "allocated to people."},
    {"treeTab", "ririz_treeview.html",
     "This view shows all ririz entries arranged in their tree structure."},
    {"dayListTab", "ririz_dayview.html",
     "This view shows a detailed view of your day, including all events, tasks, time spent and "
     "time planned."},
    {"journalTab", "ririz_journalview.html",
     "This view gives you a view into the details for tasks and journal entries, as well as time "
     "spent."},
    {"weekTab", "ririz_weekview.html", "This view shows you events and tasks for the week."},
    {"monthTab", "ririz_monthview.html", "This view shows you events and tasks for the month."},
};

QAction* menu_action(QMenu& menu, QAction* before, const char* name, const char* text,
                     const char* tip, const char* icon = nullptr)
{
    auto* action = new QAction(QString::fromUtf8(text), &menu);
    action->setObjectName(name);
    action->setToolTip(QString::fromUtf8(tip));
    action->setStatusTip(QString::fromUtf8(tip));
    if (icon != nullptr) {
        action->setIcon(QIcon(QString::fromUtf8(icon)));
    }
    menu.insertAction(before, action);
    return action;
}

} // namespace

void RirizMainQt::build_tools()
{
    m_timesheet = new TimesheetQt(m_ririz, RirizQtData::instance(), this);
    m_timesheet->setObjectName("timesheetPage");
    m_timesheet->hide();
    connect(m_timesheet, &TimesheetQt::closed, this, &RirizMainQt::close_timesheet);
    connect(m_timesheet, &TimesheetQt::idSelected, this, &RirizMainQt::selected_id);
    connect(this, &OmDBManagerQt::schema_changed, this, &RirizMainQt::schema_applied);

    if (auto* tools = findChild<QMenu*>("menuTools")) {
        QAction* first = tools->actions().value(0, nullptr);
        connect(menu_action(*tools, first, "actionResources", "&Resources",
                            "Manage resources for the ririz."),
                &QAction::triggered, this, &RirizMainQt::resources_selected);
        connect(menu_action(*tools, first, "actionOwnerDetails", "&Owner Details",
                            "Change the details for the owner."),
                &QAction::triggered, this, &RirizMainQt::owner_details_selected);
        connect(menu_action(*tools, first, "actionChangeUser", "Change &User",
                            "Switch to a different user.", ":/images/32/ChangeUser.png"),
                &QAction::triggered, this, &RirizMainQt::change_user_selected);
        tools->insertSeparator(first);
        connect(menu_action(*tools, first, "actionToolsWorkHours", "&Work Hours",
                            "Set available work hours."),
                &QAction::triggered, this, &RirizMainQt::work_hours_selected);
        connect(menu_action(*tools, first, "actionTimesheet", "Timesheet",
                            "Enter a timesheet for a person."),
                &QAction::triggered, this, &RirizMainQt::timesheet_selected);
        tools->insertSeparator(first);
        connect(menu_action(*tools, first, "actionPreferences", "&Preferences",
                            "Preferences for the overall application.",
                            ":/LibGui/images/32/Settings.png"),
                &QAction::triggered, this, &RirizMainQt::preferences_selected);
    }
    // The manual has no menu entry of its own: the window carries it.
    auto* manual = new QAction("Manual", this);
    manual->setObjectName("actionManual");
    manual->setToolTip("Open the user manual.");
    manual->setStatusTip("Open the user manual.");
    addAction(manual);
    connect(manual, &QAction::triggered, this, &RirizMainQt::manual_opened);

    if (auto* edit = findChild<QMenu*>("menuEdit")) {
        edit->addSeparator();
        QAction* find = add_entry_action(*edit, "actionFind", "Find", QKeySequence(), C_ActFind);
        find->setIcon(QIcon(":/images/32/Find.png"));
        find->setToolTip("Find text within the ririz.");
        find->setStatusTip("Find text within the ririz.");
    }
    if (auto* add = findChild<QMenu*>("menuAdd")) {
        add->addSeparator();
        QAction* note =
            add_entry_action(*add, "actionAddNote", "Add Note", QKeySequence(), C_ActNote);
        note->setIcon(QIcon(":/LibGui/images/32/Jot.png"));
        note->setToolTip("Jot down a quick note.");
    }
    if (auto* entry = findChild<QMenu*>("menuEntry")) {
        QAction* postpone =
            add_entry_action(*entry, "actionPostpone", "Postpone", QKeySequence(), C_ActPostpone);
        postpone->setIcon(QIcon(":/images/32/Postpone.png"));
        disconnect(postpone, &QAction::triggered, this, nullptr);
        connect(postpone, &QAction::triggered, this, &RirizMainQt::postpone_selected);
    }
    if (auto* planning = findChild<QMenu*>("menuPlanning")) {
        QAction* up = add_entry_action(*planning, "actionMovePlanUp", "Move Plan Up",
                                       QKeySequence(), C_ActMovePlanUp);
        up->setIcon(QIcon(":/images/32/MovePlanUp.png"));
        QAction* down = add_entry_action(*planning, "actionMovePlanDown", "Move Plan Down",
                                         QKeySequence(), C_ActMovePlanDown);
        down->setIcon(QIcon(":/images/32/MovePlanDown.png"));
        disconnect(down, &QAction::triggered, this, nullptr);
        connect(down, &QAction::triggered, this, &RirizMainQt::move_plan_down_selected);
    }
    // Plan Time asks about the selected plan slots first; Start Session
    // selects the entry it starts on.
    if (auto* plan = findChild<QAction*>("actionPlanTime")) {
        disconnect(plan, &QAction::triggered, this, nullptr);
        connect(plan, &QAction::triggered, this, &RirizMainQt::do_plan);
    }
    if (auto* start = findChild<QAction*>("actionStartSession")) {
        disconnect(start, &QAction::triggered, this, nullptr);
        connect(start, &QAction::triggered, this, &RirizMainQt::start_session_selected);
    }
    // Last: the rows take buttons for the actions made above.
    create_toolbar();
}

void RirizMainQt::set_resource_menus()
{
    const bool several = m_ririz.get_settings().has_multi_user();
    for (const char* name : {"actionResources", "actionChangeUser"}) {
        if (auto* action = findChild<QAction*>(name)) {
            action->setVisible(several);
        }
    }
    if (auto* owner = findChild<QAction*>("actionOwnerDetails")) {
        owner->setVisible(!several);
    }
}

void RirizMainQt::preferences_selected()
{
    const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
    auto* dialog = new OmSettingsQt(this);
    dialog->add_param(RirizSettings::C_ReminderTimeTag, "Appointment Reminder (mins)",
                      OmFormItemQt::E_Int);
    dialog->add_param(RirizSettings::C_PlanDaysTag, "Days to use in planning mode",
                      OmFormItemQt::E_Int);
    dialog->add_param(RirizSettings::C_EditPasteAsTag, "Edit Entries After Paste As",
                      OmFormItemQt::E_Bool);
    dialog->add_param(RirizSettings::C_DisplayAllSlots, "Display task repeats in calendar",
                      OmFormItemQt::E_Bool);
    dialog->add_param(RirizSettings::C_DisplayPlanTime, "Display spent/plan time in calendar",
                      OmFormItemQt::E_Bool);
    dialog->add_param(RirizSettings::C_FutureWarnings, "Highlight future problems with repeats",
                      OmFormItemQt::E_Bool);
    dialog->add_param(RirizSettings::C_RecalcActivity, "Recalculate N seconds after update",
                      OmFormItemQt::E_Int);
    dialog->add_param(RirizSettings::C_RecalcIdle, "Recalculate after N seconds idle",
                      OmFormItemQt::E_Int);
    if (omhandle_error(dialog->add_notify(edit_notify()), 2) > 1) {
        dialog->deleteLater();
        return;
    }
    auto* properties = new PropertiesQt(this);
    if (omhandle_error(properties->initialise(&m_ririz), 2) > 1) {
        delete properties;
        dialog->deleteLater();
        return;
    }
    omhandle_error(dialog->add_form(properties, ":/images/32/Calculate.png"), 2);
    omhandle_error(dialog->add_form(new OmLocaleQt(dialog), C_TimesheetIcon), 2);
    if (omhandle_error(OmDBSettingsFormQt::add_settings(*dialog, m_ririz, *this, true), 2) > 1) {
        dialog->deleteLater();
        return;
    }
    if (omhandle_error(dialog->start(1), 2) > 1) {
        return;
    }
    m_calendarMgr.set_date(OmDateUtils::now());
    m_timesheet->initialise();
    m_ririz.get_recalcmgr().initialise(m_ririz);
    // The calendar's settings (repeats, spent and planned time) show at
    // once, not after the next change to the project.
    omhandle_error(m_ririz.edit_settings().refresh_settings(), 2);
    m_calendarUpdateCount = 0;
    omhandle_error(update_display(), 2);
}

void RirizMainQt::owner_details_selected()
{
    Resource* owner = m_ririz.get_resource_by_index(0);
    if (owner == nullptr) {
        return;
    }
    const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
    omhandle_error(ResourceQt::start_edit(m_ririz, owner, this), 2);
}

void RirizMainQt::resources_selected()
{
    RirizDialogsQt::resources(*this);
}

void RirizMainQt::change_user_selected()
{
    omhandle_error(RirizDialogsQt::login(*this), 2);
}

void RirizMainQt::set_login(int user)
{
    RirizQtData::instance().set_user(user);
    m_calendarUpdateCount = 0;
    if (omhandle_error(update_calcs(), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void RirizMainQt::work_hours_selected()
{
    int user = RirizQtData::instance().get_user();
    if (m_mainTab->currentWidget() == m_timesheet) {
        user = m_timesheet->get_user();
    }
    const OmSetCursorQt arrow{QCursor(Qt::ArrowCursor)};
    if (omhandle_error(ResourceCalQt::start(m_ririz, user, OmSlotQt(this, "1do_recalc()"), this),
                       2) < 2) {
        omhandle_error(on_db_changed(), 2);
    }
}

void RirizMainQt::timesheet_selected()
{
    const int at = m_mainTab->indexOf(m_timesheet);
    if (at >= 0) {
        m_mainTab->setCurrentIndex(at);
        return;
    }
    const int added = m_mainTab->addTab(m_timesheet, QIcon(C_TimesheetIcon), QString());
    m_mainTab->setTabToolTip(added, "Timesheet");
    omhandle_error(m_timesheet->update_display(), 2);
    // Closing the timesheet comes back to the page it was opened from.
    remember_tab(true);
    m_mainTab->setCurrentIndex(added);
}

void RirizMainQt::close_timesheet()
{
    const int at = m_mainTab->indexOf(m_timesheet);
    if (at >= 0) {
        // The page stays with the window for the next time.
        m_mainTab->removeTab(at);
        m_timesheet->setParent(this);
        m_timesheet->hide();
    }
}

int RirizMainQt::run_timesheet()
{
    if (m_timesheet == nullptr || m_mainTab->currentWidget() != m_timesheet) {
        return OmErrC_ok;
    }
    const int r = m_timesheet->refresh();
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

void RirizMainQt::schema_applied()
{
    omhandle_error(setup_queries(), 2);
}

void RirizMainQt::show_help()
{
    const QWidget* current = m_mainTab->currentWidget();
    const QString name = current != nullptr ? current->objectName() : QString();
    for (const HelpPage& h : C_HelpPages) {
        if (name == QLatin1String(h.tab)) {
            m_helpPage = h.page;
            m_helpSummary = h.summary;
            set_manual(m_helpPage, m_helpSummary);
            break;
        }
    }
    // The quick tour over the window; it offers the page of the manual.
    if (m_buttonBox != nullptr) {
        m_buttonBox->show_intro();
    }
}

void RirizMainQt::manual_opened()
{
    // The manual's home page, through the same checked path as every page.
    const OmScreenHooks& hooks = om_screen_hooks();
    if (hooks.show_help) {
        hooks.show_help("");
    }
}

void RirizMainQt::found_id(int id)
{
    if (id < 0 || m_ririz.get_entry_id(id) == nullptr) {
        return;
    }
    selected_id(OmId(id, -1, -1));
    m_treeView->set_scroll_selected();
    omhandle_error(update_display(), 2);
}

void RirizMainQt::quick_note_entered(string text)
{
    if (text.empty()) {
        return;
    }
    if (omhandle_error(m_ririz.add_note(text), 2) > 1) {
        return;
    }
    const int count = m_ririz.get_nnotes();
    if (count > 0) {
        go_note(m_ririz.get_note_no(count - 1)->get_id());
    }
}

void RirizMainQt::go_note(int noteId)
{
    // The quick note is modal: an entry it went to shows once it closes.
    if (omhandle_error(RirizDialogsQt::quick_note(*this, noteId), 2) < 2) {
        refresh();
    }
}

void RirizMainQt::create_child_id(const OmId& id)
{
    if (m_ririz.get_entry_id(id.m_id) == nullptr) {
        return;
    }
    selected_id(id);
    if (omhandle_error(RirizDialogsQt::create_entry(*this, -1, id.m_id), 2) < 2) {
        // Open, so that the new child shows under it.
        m_treeView->set_system_expanded(OmId(id.m_id, -1, -1), true);
    }
}
