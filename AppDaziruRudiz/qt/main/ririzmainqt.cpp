#include "ririzmainqt.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"

#include "AppDaziruRudiz/qt/views/dayviewqt.h"
#include "AppDaziruRudiz/qt/views/entrydetailsqt.h"
#include "AppDaziruRudiz/qt/views/projectviewqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/qt/views/ririztreeqt.h"
#include "AppDaziruRudiz/ririz/actions/ririzactionparam.h"
#include "AppDaziruRudiz/ririz/project/projectsample.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/engine/omupdatecounter.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibDatabase/qt/setup/omsetupimages.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/framework/omsetcursorqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "welcomeqt.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QResizeEvent>
#include <QSplitter>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

// The projects of every window: a closed window leaves its project behind,
// and reopening a file makes a fresh one.
std::vector<std::unique_ptr<Zizev>>& projects()
{
    static std::vector<std::unique_ptr<Zizev>> s_projects;
    return s_projects;
}

// Runs the window's member once in a later turn of the event loop, by a
// timer of its own (made on first use), of the least delay that lets the
// timers already due run first.
void start_turn(QTimer*& timer, RirizMainQt* window, void (RirizMainQt::*turn)())
{
    if (timer == nullptr) {
        timer = new QTimer(window);
        timer->setSingleShot(true);
        timer->setInterval(RecalculateMgr::C_TurnGapMs);
        QObject::connect(timer, &QTimer::timeout, window, turn);
    }
    timer->start();
}

const char* const C_WindowName = "ProjectMainQt";
const char* const C_SplitterSetting = "SplitterPercentage";
const char* const C_DetailsSetting = "DetailsView";

QWidget* page(QTabWidget& tabs, QWidget* view, const char* name)
{
    auto* tab = new QWidget(&tabs);
    tab->setObjectName(name);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);
    return tab;
}

// The planner's own settings get their defaults the first time, so the
// preferences show them; a value the user set stays.
void write_setting_defaults()
{
    OmParam* param = omparam();
    if (param == nullptr || param->get_user_config() == nullptr) {
        return;
    }
    const std::pair<const std::string*, const char*> defaults[] = {
        {&RirizSettings::C_ReminderTimeTag, "15"},
        {&RirizSettings::C_PlanDaysTag, "7"},
        {&RirizSettings::C_EditPasteAsTag, "1"},
        {&RirizSettings::C_DisplayAllSlots, "0"},
    };
    for (const auto& [tag, value] : defaults) {
        if (param->get_system_value(*tag).empty()) {
            param->set_system_value(*tag, value);
        }
    }
}

} // namespace

int RirizMainQt::start_ririz(const string& file, bool create, const string& user, int mode, int id,
                             RirizMainQt*& window)
{
    Zizev::set_app_mode(static_cast<Zizev::E_Mode>(mode));
    projects().push_back(std::make_unique<Zizev>());
    write_setting_defaults();
    window = new RirizMainQt(*projects().back(), mode);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->set_startup_user(user);
    const int r = window->start(file, create, 60000, 300000, omapplication().get_application(), id);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return r == OmErrC_ok ? OmErrC_ok : static_cast<int>(OmErrC_okShutdown);
}

int RirizMainQt::count_projects()
{
    return static_cast<int>(projects().size());
}

void RirizMainQt::release_projects()
{
    // Guarded: a window takes its own dialogs with it.
    std::vector<QPointer<RirizMainQt>> open;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<RirizMainQt*>(top)) {
            open.emplace_back(window);
        }
    }
    for (const QPointer<RirizMainQt>& window : open) {
        delete window.data();
    }
    for (const std::unique_ptr<Zizev>& project : projects()) {
        project->stop_recalc_thread();
    }
    projects().clear();
}

RirizMainQt::RirizMainQt(Zizev& ririz, int mode, QWidget* parent)
    : OmDBManagerQt(ririz, parent), RirizActionMgr(ririz), m_ririz(ririz), m_ririzDisplay(ririz),
      m_mode(mode)
{
    setObjectName(C_WindowName);
    resize(1431, 743);
    build_form();
    build_tabs();
    build_menus();
    build_navigation();
    build_commands();
    setup_recalc();
    arrange_menus();
    apply_shortcuts();
    apply_tips();
    // Until a file has loaded the window shows its tree's real column
    // titles (not the toolkit's column number) and offers no entry command:
    // there is nothing yet for one to act on.
    set_tree_columns();
    for (QAction* action : m_entryActions) {
        action->setEnabled(false);
    }
    enable_window_actions();
    update_rows();
}

void RirizMainQt::set_tree_columns()
{
    m_treeView->add_column(0, true);
    for (int n = 1; n <= 8; ++n) {
        m_treeView->add_column(n, false);
    }
    m_treeView->setup_columns();
}

RirizMainQt::~RirizMainQt()
{
    disconnect(m_focusWatch);
    stop_background();
}

std::ostream& RirizMainQt::dump(std::ostream& os, int indent) const
{
    OmDump d("RirizMainQt", os, indent);
    d.add("m_mode", m_mode);
    d.add_entry("m_startupUser", m_startupUser);
    d.add("m_splitterFraction", m_splitterFraction);
    d.add("m_detailsView", m_detailsView);
    d.write_heading("Base Class");
    OmDBManagerQt::dump(os, indent + 1);
    d.write_heading("Base Class");
    RirizActionMgr::dump(os, indent + 1);
    return os;
}

void RirizMainQt::build_form()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setObjectName("mainSplitter");
    m_mainTab = new QTabWidget(m_splitter);
    m_mainTab->setObjectName("mainTab");

    m_treeView = new RirizTreeQt;
    m_treeView->setObjectName("treeView");
    // Ctrl+click and Shift+click pick several rows: the commands that take
    // several entries (delete, edit in turn, plan time) act on them all.
    m_treeView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_treeTab = page(*m_mainTab, m_treeView, "treeTab");
    m_mainTab->addTab(m_treeTab, RirizQtData::instance().get_icon("Todo"), QString());
    m_mainTab->setTabToolTip(0, "Tree");

    m_dayView = new DayViewQt;
    m_dayView->setObjectName("dayList");
    m_dayView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_dayTab = page(*m_mainTab, m_dayView, "dayListTab");
    m_mainTab->addTab(m_dayTab, RirizQtData::instance().get_icon("Appointment"), QString());
    m_mainTab->setTabToolTip(1, "Day list");

    m_projectPage = new ProjectViewQt;
    m_projectPage->setObjectName("projectPage");
    m_projectTab = page(*m_mainTab, m_projectPage, "projectTab");
    m_mainTab->insertTab(0, m_projectTab, RirizQtData::instance().get_icon("Person"), QString());
    m_mainTab->setTabToolTip(0, "Project");

    // The application button and page draw from the shared set-up images.
    om_setup_images();

    m_details = new EntryDetailsQt(m_splitter);
    m_details->setObjectName("detailsPane");
    m_details->hide();
    setCentralWidget(m_splitter);

    connect(m_treeView, &QTreeWidget::itemSelectionChanged, this, &RirizMainQt::tree_selected);
    connect(m_treeView, &RirizTreeQt::refreshDisplay, this, &RirizMainQt::refresh,
            Qt::QueuedConnection);
    // Every view but the tree reports its pick to the one selection slot.
    connect(m_dayView, &DayViewQt::id_selected, this, &RirizMainQt::selected_ids);
    connect(m_details, &EntryDetailsQt::id_selected, this, &RirizMainQt::selected_ids);
    connect(m_details, &EntryDetailsQt::close_details, this, [this] { details_toggled(false); });
    connect(m_details, &EntryDetailsQt::update_display_needed, this, &RirizMainQt::refresh,
            Qt::QueuedConnection);
    connect(m_mainTab, &QTabWidget::currentChanged, this, [this] { refresh(); });
}

QAction* RirizMainQt::add_action(QMenu& menu, const char* name, const QString& text,
                                 const QKeySequence& key)
{
    auto* action = menu.addAction(text);
    action->setObjectName(name);
    if (!key.isEmpty()) {
        action->setShortcut(key);
    }
    return action;
}

QAction* RirizMainQt::add_entry_action(QMenu& menu, const char* name, const QString& text,
                                       const QKeySequence& key, const string& action)
{
    QAction* a = add_action(menu, name, text, key);
    a->setToolTip(QString(text).remove('&'));
    m_qtActions.add_action(action, a);
    m_entryActions.push_back(a);
    connect_action(a, action);
    return a;
}

void RirizMainQt::connect_action(QAction* action, const string& name)
{
    // Commands with steps of their own before the action.
    using Slot = void (RirizMainQt::*)();
    static const std::pair<const string*, Slot> C_OwnSlots[] = {
        {&C_ActCut, &RirizMainQt::cut_selected},
        {&C_ActCopy, &RirizMainQt::copy_selected},
        {&C_ActPaste, &RirizMainQt::paste_selected},
        {&C_ActPasteAs, &RirizMainQt::paste_as_selected},
        {&C_ActDelete, &RirizMainQt::delete_selected},
        {&C_ActCreateChild, &RirizMainQt::create_child_selected},
        {&C_ActCreateSibling, &RirizMainQt::create_sibling_selected}};
    for (const auto& own : C_OwnSlots) {
        if (name == *own.first) {
            connect(action, &QAction::triggered, this, own.second);
            return;
        }
    }
    if (name == C_ActEdit || name == C_ActEditEntry) {
        // Each entry once, whole on the tree; the editors' ends tell the
        // window what changed.
        connect(action, &QAction::triggered, this, [this, action] {
            cleanup_selected();
            m_lastResult = start_action(action, false);
            omhandle_error(m_lastResult, 2);
        });
    } else {
        // After the event that asked when the page on show may go. The
        // window's own actions outlive every trigger, so the sender is
        // still there when a queued call reads it.
        connect(action, &QAction::triggered, this, &RirizMainQt::action_called,
                name == C_ActCloseTab ? Qt::QueuedConnection : Qt::AutoConnection);
    }
}

void RirizMainQt::build_menus()
{
    QMenu* file = menuBar()->addMenu("&File");
    file->setObjectName("menuFile");
    connect(add_action(*file, "actionNew", "&New", QKeySequence::New), &QAction::triggered, this,
            &RirizMainQt::new_selected);
    connect(add_action(*file, "actionOpen", "&Open", QKeySequence::Open), &QAction::triggered, this,
            &RirizMainQt::open_selected);
    m_recentMenu = file->addMenu("&Recent Files");
    m_recentMenu->setObjectName("menuRecentFiles");
    file->addSeparator();
    connect(add_action(*file, "actionSave", "&Save", QKeySequence::Save), &QAction::triggered, this,
            &RirizMainQt::save_selected);
    connect(add_action(*file, "actionSaveAs", "Save As", QKeySequence()), &QAction::triggered, this,
            &RirizMainQt::saveas_selected);
    connect(add_action(*file, "actionClose", "&Close", QKeySequence::Close), &QAction::triggered,
            this, &RirizMainQt::close_selected);
    file->addSeparator();
    connect(add_action(*file, "actionQuit", "&Quit", QKeySequence::Quit), &QAction::triggered, this,
            &RirizMainQt::quit_selected);

    QMenu* edit = menuBar()->addMenu("&Edit");
    edit->setObjectName("menuEdit");
    // Named, so that the enabling follows the undo steps there are.
    add_entry_action(*edit, "actionUndo", "&Undo", QKeySequence::Undo, C_ActUndo);
    add_entry_action(*edit, "actionRedo", "Redo", QKeySequence::Redo, C_ActRedo);
    edit->addSeparator();
    add_entry_action(*edit, "actionCopy", "&Copy", QKeySequence::Copy, C_ActCopy);
    add_entry_action(*edit, "actionCut", "Cu&t", QKeySequence::Cut, C_ActCut);
    add_entry_action(*edit, "actionPaste", "&Paste", QKeySequence::Paste, C_ActPaste);

    QMenu* view = menuBar()->addMenu("&View");
    view->setObjectName("menuView");
    connect(add_action(*view, "actionTree", "&Tree", QKeySequence()), &QAction::triggered, this,
            [this] { m_mainTab->setCurrentWidget(m_treeTab); });
    connect(add_action(*view, "actionDayList", "&Day List", QKeySequence()), &QAction::triggered,
            this, [this] { m_mainTab->setCurrentWidget(m_dayTab); });
    connect(add_action(*view, "actionProject", "&Project", QKeySequence()), &QAction::triggered,
            this, [this] { m_mainTab->setCurrentWidget(m_projectTab); });
    view->addSeparator();
    m_detailsAction = add_action(*view, "actionDetails", "D&etails", QKeySequence());
    m_detailsAction->setCheckable(true);
    connect(m_detailsAction, &QAction::toggled, this, &RirizMainQt::details_toggled);
    QAction* refreshAction =
        add_action(*view, "actionRefresh", "Refresh", QKeySequence(Qt::Key_F5));
    refreshAction->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));
    connect(refreshAction, &QAction::triggered, this, &RirizMainQt::refresh);

    QMenu* add = menuBar()->addMenu("Add");
    add->setObjectName("menuAdd");
    add_entry_action(*add, "actionAddTask", "Add Task", QKeySequence(), C_ActAddTask);
    add_entry_action(*add, "actionAddAppointment", "Add Event", QKeySequence(),
                     C_ActAddAppointment);
    add_entry_action(*add, "actionAddJournal", "Add Journal", QKeySequence(), C_ActAddJournal);

    QMenu* entry = menuBar()->addMenu("E&ntry");
    entry->setObjectName("menuEntry");
    add_entry_action(*entry, "actionEdit", "&Edit", QKeySequence(Qt::CTRL | Qt::Key_E), C_ActEdit);
    add_entry_action(*entry, "actionComplete", "Complete", QKeySequence(Qt::SHIFT | Qt::Key_C),
                     C_ActComplete);
    add_entry_action(*entry, "actionCreateChild", "Create Chi&ld", QKeySequence(),
                     C_ActCreateChild);
    add_entry_action(*entry, "actionCreateSibling", "Create &Sibling", QKeySequence(),
                     C_ActCreateSibling);
    add_entry_action(*entry, "actionDelete", "&Delete", QKeySequence::Delete, C_ActDelete);

    QMenu* planning = menuBar()->addMenu("Planning");
    planning->setObjectName("menuPlanning");
    add_entry_action(*planning, "actionStartSession", "Start Session",
                     QKeySequence(Qt::SHIFT | Qt::Key_S), C_ActStartSession);
    add_entry_action(*planning, "actionStopSession", "Stop Session",
                     QKeySequence(Qt::SHIFT | Qt::Key_T), C_ActStopSession);
    add_entry_action(*planning, "actionPlanTime", "Plan Time", QKeySequence(Qt::Key_F6), C_ActPlan);
    planning->addSeparator();
    // Its icon makes the main row's button an icon button; the button then
    // shows the state of the plan through the icon.
    QAction* recalc =
        add_action(*planning, "actionRecalculate", "Recalculate", QKeySequence(Qt::Key_F7));
    recalc->setIcon(QIcon(":/images/32/Calculate.png"));
    recalc->setToolTip("Redo all calculations.");
    recalc->setStatusTip("Redo all calculations.");
    connect(recalc, &QAction::triggered, this, &RirizMainQt::recalculate);

    QMenu* tools = menuBar()->addMenu("&Tools");
    tools->setObjectName("menuTools");
    QMenu* help = menuBar()->addMenu("&Help");
    help->setObjectName("menuHelp");
    connect(add_action(*help, "actionAbout", "&About", QKeySequence()), &QAction::triggered, this,
            &OmDBManagerQt::about_selected);
    add_menus(*tools, *help);
}

int RirizMainQt::show_dialog()
{
    // The user: the start-up name when it is a resource, else the first one.
    if (!m_ririz.get_filename().empty()) {
        const Resource* user = m_ririz.get_resource_by_name(m_startupUser);
        if (user == nullptr) {
            user = m_ririz.get_resource_by_index(0);
        }
        if (user == nullptr) {
            // Ending without a word would leave the user guessing: say why,
            // and keep the window for closing.
            return omwarnuser(OmErrC_InvalidValue, OMLOC,
                              "The project %s has no resources, so nobody can be its user.",
                              m_ririz.get_filename().c_str());
        }
        RirizQtData::instance().set_user(user->get_id());
    }
    m_calendarMgr.set_date(OmDateUtils::now());

    // A later file in the same window reuses the views as they are.
    const bool first = !m_opened;
    if (first) {
        set_tree_columns();
    }

    if (omparam() != nullptr) {
        const string split = omparam()->get_system_value(C_SplitterSetting);
        if (!split.empty()) {
            bool ok = false;
            const double value = QString::fromStdString(split).toDouble(&ok);
            m_splitterFraction = ok && value > 0.0 && value < 1.0 ? value : C_DefaultSplit;
        }
        const string details = omparam()->get_system_value(C_DetailsSetting);
        if (!details.empty()) {
            m_detailsView = details == "1" || details == "true";
        }
    }
    if (OmWindowQt::restore_tab(*m_mainTab) != OmErrC_ok) {
        m_mainTab->setCurrentWidget(m_treeTab);
    }
    start_background();

    OM_PROPAGATE(recent_menu(*m_recentMenu, this, SLOT(recent_selected())));
    setWindowTitle(QString::fromStdString(omapplication().get_application()));
    setWindowIcon(QIcon(QString::fromStdString(omapplication().get_logo())));
    OM_PROPAGATE(OmMainWindowQt::show_dialog());
    findChild<QAction*>("actionNew")->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    findChild<QAction*>("actionOpen")->setIcon(style()->standardIcon(QStyle::SP_DialogOpenButton));
    findChild<QAction*>("actionSave")->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    findChild<QAction*>("actionClose")
        ->setIcon(style()->standardIcon(QStyle::SP_DialogCloseButton));

    show_transfers();
    OM_PROPAGATE(setup_notifications());
    OM_PROPAGATE(setup_queries());
    OM_PROPAGATE(m_qtActions.initialise(static_cast<RirizActionMgr&>(*this)));
    m_ririz.set_actionmgr(static_cast<RirizActionMgr*>(this));
    if (first) {
        OM_PROPAGATE(m_details->initialise(true));
    }
    m_projectPage->initialise(m_ririz, m_ririzDisplay, m_calendarMgr.get_calendar());
    OM_PROPAGATE(open_tabs());
    const int projectIndex = m_mainTab->indexOf(m_projectTab);
    if (!m_ririz.get_settings().has_multi_user() && projectIndex >= 0) {
        m_mainTab->removeTab(projectIndex);
    } else if (m_ririz.get_settings().has_multi_user() && projectIndex < 0) {
        m_mainTab->insertTab(0, m_projectTab, RirizQtData::instance().get_icon("Person"),
                             QString());
    }
    m_opened = true;
    show_details(m_detailsView && width() > C_DetailsMinWidth);
    OM_PROPAGATE(update_display());
    if (!m_ririz.get_settings().get_issetup()) {
        // The greeting speaks of the sample: a first save stopped before the
        // sample was in the file leaves none to show it over.
        if (m_ririz.get_nentries() > 0) {
            m_mainTab->setCurrentWidget(m_treeTab);
            WelcomeQt::start(m_ririz, this);
        }
        m_ririz.edit_settings().set_issetup(true);
        // The owner's name and this flag are stored outside any command:
        // written now, in a journal block of no operation of its own, they
        // are not taken back when the next command is undone.
        OM_PROPAGATE(m_ririz.complete_operation(std::string()));
    }
    return OmErrC_ok;
}

void RirizMainQt::draw_later()
{
    if (!m_displayPending) {
        m_displayPending = true;
        start_turn(m_displayTimer, this, &RirizMainQt::display_turn);
    }
}

int RirizMainQt::update_display()
{
    if (!m_opened) {
        return OmErrC_ok;
    }
    const int plans = m_ririz.get_recalc_count();
    if (in_periodic_update() && (plans != m_plansSeen || notifications_made_whole())) {
        // This turn already loaded a plan with the project's pass, or
        // worked out every notification afresh: what it changed is drawn in
        // a turn of its own, so the window answers in between.
        m_plansSeen = plans;
        draw_later();
        return OmErrC_ok;
    }
    m_plansSeen = plans;
    m_displayPending = false;
    // The notification bar and its prompts, unless the display's turn
    // before this one drew them (once: an update by another way between
    // the two turns takes the mark, or the bar stayed as it was for good).
    const bool barDrawn = m_barDrawn;
    m_barDrawn = false;
    if (!barDrawn) {
        OM_PROPAGATE(OmDBManagerQt::update_display());
    }
    RirizQtData& data = RirizQtData::instance();
    QWidget* current = m_mainTab->currentWidget();
    if (current == m_treeTab) {
        OM_PROPAGATE(m_treeView->fill_tree(m_ririz, data, &m_selected));
    } else if (current == m_dayTab) {
        m_dayView->set_selected(m_selected);
        OM_PROPAGATE(
            m_dayView->fill_day_view(m_ririz, m_calendarMgr, m_selected, data, data.get_user()));
    } else {
        bool shown = false;
        OM_PROPAGATE(update_tabs(current, shown));
        if (!shown) {
            OM_PROPAGATE(run_timesheet());
        }
    }
    if (m_details->isVisible()) {
        const int entry = m_selected.size() > 0 ? m_selected.first().m_id : -1;
        m_details->set_entry(m_ririz, m_ririzDisplay, entry);
        if (m_detailsLater) {
            start_turn(m_detailsTimer, this, &RirizMainQt::details_turn);
        } else {
            if (m_detailsTimer != nullptr) {
                m_detailsTimer->stop();
            }
            OM_PROPAGATE(m_details->update_display());
        }
    }
    // A strip that cannot refresh leaves the views as they are.
    m_notesBar->update_display();
    update_enabling();
    note_shown();
    return OmErrC_ok;
}

int RirizMainQt::changed_next_turn()
{
    start_turn(m_changedTimer, this, &RirizMainQt::changed_turn);
    return OmErrC_ok;
}

void RirizMainQt::changed_turn()
{
    omhandle_error(on_db_changed(), 2);
}

void RirizMainQt::details_turn()
{
    // Shown meanwhile by a whole update, or closed.
    if (m_opened && m_details->isVisible()) {
        omhandle_error(m_details->update_display(), 2);
    }
}

void RirizMainQt::update_enabling()
{
    update_command_rows();
    show_calc_state();
    set_sort_toggles();
    set_window_title();
}

void RirizMainQt::note_shown()
{
    ++m_redraws;
    m_shown.stamp = OmUpdateCounter::get_counter(false);
    m_shown.update = m_ririz.get_last_db_update();
    m_shown.display = m_ririz.get_display_stamp();
    m_shown.selected = m_selected;
    m_shown.page = m_mainTab->currentWidget();
    m_shown.details = m_details->isVisible();
    m_shown.days = m_calendarMgr.get_day_range();
    m_shown.user = RirizQtData::instance().get_user();
}

bool RirizMainQt::shown_current() const
{
    // No stamp drawn anywhere since: no object of the project changed.
    return m_shown.stamp == OmUpdateCounter::get_counter(false) && m_shown.selected == m_selected &&
           m_shown.page == m_mainTab->currentWidget() &&
           m_shown.details == m_details->isVisible() &&
           m_shown.days == m_calendarMgr.get_day_range() &&
           m_shown.user == RirizQtData::instance().get_user();
}

bool RirizMainQt::project_as_shown() const
{
    const RecalculateMgr& mgr = m_ririz.get_recalcmgr();
    return m_ririz.get_last_db_update() == m_shown.update &&
           m_ririz.get_display_stamp() == m_shown.display && !m_ririz.pass_in_parts() &&
           !mgr.has_background() && m_shown.selected == m_selected &&
           m_shown.page == m_mainTab->currentWidget();
}

int RirizMainQt::new_window(const string& file, bool create, OmDBManagerQt*& window) const
{
    RirizMainQt* made = nullptr;
    const int r = start_ririz(file, create, "", m_mode, OmDBWindowQt::get_id() + 1, made);
    window = made;
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return r;
}

int RirizMainQt::fill_new_file()
{
    OM_PROPAGATE(ProjectSample::fill(m_ririz));
    OM_PROPAGATE(m_ririz.save(true, true, false));
    return OmErrC_ok;
}

int RirizMainQt::update_calcs()
{
    // Every caller has just run the project's recalculation, which went
    // over every entry; a second pass here only held the window up.
    m_ririz.clear_recalculation_due();
    return OmErrC_ok;
}

void RirizMainQt::fill_parameters(RirizActionParam& param)
{
    // The commands of the details on show: the focus page has its own.
    param.initialise(m_selected, get_entry_display()->get_selected_cmds(),
                     RirizQtData::instance().get_user(), m_calendarMgr.get_day_range());
}

int RirizMainQt::start_action(QAction* action, bool refresh, const RirizActionParam* param)
{
    const int r =
        run_named(action != nullptr ? m_qtActions.get_tag(action) : string(), refresh, param);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

int RirizMainQt::run_named(const string& name, bool refresh, const RirizActionParam* param)
{
    const OmSetCursorQt wait{QCursor(Qt::WaitCursor)};
    RirizActionParam p;
    fill_parameters(p);
    p.m_date = m_selectedDate;
    if (param != nullptr) {
        p = *param;
        // The copy leaves the note text behind; here it is the caller's.
        p.m_noteText = param->m_noteText;
    }
    const long redraws = m_redraws;
    if (!name.empty()) {
        const int r = run_action(name, p, "");
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    if (!refresh) {
        return OmErrC_ok;
    }
    if (m_redraws != redraws && shown_current()) {
        // The handler's own redraw (a new selection) still shows it all;
        // the enabling does not: the undo step is recorded after it.
        update_enabling();
        return OmErrC_ok;
    }
    OM_PROPAGATE(update_display());
    return OmErrC_ok;
}

RirizMainQt::string RirizMainQt::action_name(QAction* action) const
{
    return m_qtActions.get_tag(action);
}

QAction* RirizMainQt::action_for(const string& name) const
{
    for (QAction* action : m_entryActions) {
        if (m_qtActions.get_tag(action) == name) {
            return action;
        }
    }
    return nullptr;
}

void RirizMainQt::action_called()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (action == nullptr) {
        return;
    }
    int r = start_action(action, true);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    m_lastResult = r;
    omhandle_error(r, 2);
}

int RirizMainQt::dispatch(const string& action)
{
    // Names without a form action (a script's, the timesheet view) run
    // the same way.
    QAction* form = action_for(action);
    m_lastResult = form != nullptr ? start_action(form, true) : run_named(action, true, nullptr);
    omhandle_error(m_lastResult, 2);
    return m_lastResult;
}

void RirizMainQt::update_actions()
{
    RirizActionParam param;
    fill_parameters(param);
    const AvailabilityPass pass(*this);
    // With nothing cut or copied a paste is off, whatever the selection
    // would take.
    const bool nothingToPaste = !get_clipboard().clipboard_has_object();
    for (QAction* action : m_entryActions) {
        const string name = m_qtActions.get_tag(action);
        const bool paste = name == C_ActPaste || name == C_ActPasteAs;
        if (paste && nothingToPaste) {
            m_qtActions.enable_action(action, -1, param, true,
                                      "There is nothing on the clipboard.");
        } else {
            m_qtActions.enable_action(action, -1, param, false, "");
        }
    }
    enable_window_actions();
    update_rows();
    show_window_buttons();
}

void RirizMainQt::set_selected(const OmIdList& ids)
{
    m_selected = ids;
    omhandle_error(update_display(), 2);
}

bool RirizMainQt::details_shown() const
{
    return m_details->isVisible();
}

bool RirizMainQt::split_possible() const
{
    return width() >= C_DetailsMinWidth;
}

void RirizMainQt::tree_selected()
{
    OmIdList ids;
    for (const QTreeWidgetItem* item : m_treeView->selectedItems()) {
        ids.add(m_treeView->get_item_id(item));
    }
    if (ids == m_selected) {
        return;
    }
    // The tree's selection keeps the date of the last one from a calendar.
    m_details->get_selected_cmds().clear();
    m_focusWidget->get_selected_cmds().clear();
    m_selected = ids;
    spread_selection();
    omhandle_error(show_selected_entry(), 2);
    update_command_rows();
    omhandle_error(start_link(), 2);
}

void RirizMainQt::details_toggled(bool on)
{
    m_detailsView = on;
    show_details(on);
    omhandle_error(update_display(), 2);
}

void RirizMainQt::show_details(bool on)
{
    m_details->setVisible(on);
    if (m_detailsAction->isChecked() != on) {
        const QSignalBlocker quiet(m_detailsAction);
        m_detailsAction->setChecked(on);
    }
    if (on) {
        const int total = std::max(m_splitter->width(), 2);
        const int left = static_cast<int>(total * m_splitterFraction);
        m_splitter->setSizes({left, total - left});
    }
}

void RirizMainQt::refresh()
{
    omhandle_error(update_display(), 2);
}

void RirizMainQt::resizeEvent(QResizeEvent* event)
{
    OmDBManagerQt::resizeEvent(event);
    // The tree keeps within the window's width of its last fill: fill it
    // again for the new size, once for a run of resizes.
    if (m_opened && !m_refreshQueued && event->size().width() != event->oldSize().width()) {
        m_refreshQueued = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                m_refreshQueued = false;
                refresh();
            },
            Qt::QueuedConnection);
    }
    // A window too narrow for two panes gives the views all the room.
    if (m_opened && m_details->isVisible() && !split_possible()) {
        show_details(false);
    } else if (m_opened && m_detailsView && !m_details->isVisible() && split_possible()) {
        show_details(true);
    }
}

void RirizMainQt::store_state()
{
    if (!m_opened || omparam() == nullptr) {
        return;
    }
    if (m_details->isVisible()) {
        const QList<int> sizes = m_splitter->sizes();
        const int total = sizes.value(0) + sizes.value(1);
        if (total > 0) {
            m_splitterFraction = static_cast<double>(sizes.value(0)) / total;
        }
    }
    omparam()->set_system_value(C_SplitterSetting,
                                QString::number(m_splitterFraction, 'f', 6).toStdString());
    omparam()->set_system_value(C_DetailsSetting, m_detailsView ? "1" : "0");
    omhandle_error(OmWindowQt::store_tab(*m_mainTab), 2);
}

void RirizMainQt::recent_selected()
{
    // The menu's own action, alive while its signal is handled.
    const auto* action = qobject_cast<const QAction*>(sender());
    if (action == nullptr || action->text().isEmpty()) {
        return;
    }
    // Never replaces this window's file: the chosen one gets a window of its own.
    OmDBManagerQt* window = nullptr;
    omhandle_error(new_window(action->text().toUtf8().toStdString(), false, window), 2);
}
