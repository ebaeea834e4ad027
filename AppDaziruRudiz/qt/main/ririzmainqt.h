// The planner main window: one window per open project file. The database
// window base carries the file from start-up to shut-down; this class hosts
// the planner's views in tabs with the entry details beside them, builds the
// menus, and runs every entry command through its action manager part, so
// that each one becomes a single undo step.
#pragma once

#include "AppDaziruRudiz/ririz/actions/ririzactionmgr.h"
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/qt/omcalendarmgrqt.h"
#include "LibGui/qt/framework/omactionmapperqt.h"
#include "LibObject/object/omidlist.h"

#include <QAbstractButton>
#include <QIcon>
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class DayViewQt;
class EntryDetailsQt;
class OmButtonBoxQt;
class OmButtonQt;
class OmDPlanningPageQt;
class OmDate;
class OmDayViewQt;
class OmDuration;
class OmMonthViewQt;
class OmNotifyBarQt;
class OmNotifyList;
class OmQueryResultQt;
class OmSearchFieldQt;
class OmTagValue;
class OmWeekViewQt;
class QLabel;
class SummaryPageQt;
class ProjectViewQt;
class QAction;
class QMenu;
class QPoint;
class QPushButton;
class QSplitter;
class QTabWidget;
class RirizCommand;
class RirizEntry;
class RirizTreeQt;
class TimesheetQt;
class Zizev;

class RirizMainQt : public OmDBManagerQt, public RirizActionMgr
{
    Q_OBJECT
public:
    using string = std::string;

    // The narrowest window with room for the entry details beside the views.
    static constexpr int C_DetailsMinWidth = 1000;
    static constexpr double C_DefaultSplit = 0.65;

    // Creates a window with its project and starts loading the file (empty:
    // the most recent file, or the default project in the application data
    // folder). The window deletes itself when it is closed; the project
    // lives until the process ends. okShutdown when the start asked to end.
    static int start_ririz(const string& file, bool create, const string& user, int mode, int id,
                           RirizMainQt*& window);
    // Every project created for a window; they outlive their windows.
    static int count_projects();
    // At the program's end: the windows still open (an error ended the event
    // loop) go, each stopping its project's background pass, then every
    // project, while the error object and the settings they use still exist.
    static void release_projects();

    RirizMainQt(Zizev& ririz, int mode, QWidget* parent = nullptr);
    ~RirizMainQt() override;
    std::ostream& dump(std::ostream& os, int indent) const override;

    int show_dialog() override;
    int update_display() override;
    bool multiple_windows() const override { return true; }
    int new_window(const string& file, bool create, OmDBManagerQt*& window) const override;
    // A project the program has just created starts with the sample data
    // the welcome dialog speaks of, and is saved with it.
    int fill_new_file() override;
    // The plan button says a pass is to come as soon as the project read
    // is in place, not only once the window is drawn.
    void step_taken() override { show_calc_state(); }
    int update_calcs() override;

    int run_action_on_gui(const string& action, const OmActionParam& param, const OmId& id,
                          bool last, bool& stop) override;
    void fill_parameters(RirizActionParam& param) override;

    // Runs the named action registered for a form action as one user
    // operation: on the window's selection, commands, user, day range and
    // selection date, or, when param is given, on the caller's values in
    // every field. refresh: show what it changed. An action registered under
    // no name runs nothing.
    int start_action(QAction* action, bool refresh, const RirizActionParam* param = nullptr);
    // The name a form action is registered under; empty when it has none.
    string action_name(QAction* action) const;
    // Runs a named action on the selection as one user operation and shows
    // what it changed: through its form action when it has one.
    int dispatch(const string& action);
    // Enables each entry action for the selection; a disabled one says why
    // in its tool tip.
    void update_actions();

    RirizDisplay& get_display() { return m_ririzDisplay; }
    Zizev& get_ririz() { return m_ririz; }
    const OmIdList& get_selected() const { return m_selected; }
    void set_selected(const OmIdList& ids);
    const string& get_startup_user() const { return m_startupUser; }
    void set_startup_user(const string& user) { m_startupUser = user; }
    bool details_shown() const;
    // Whether the window is wide enough for the details beside the views.
    bool split_possible() const;
    // Whether the left pane, the views under the tabs, has room to be seen:
    // the details dragged over nearly the whole window leave it none.
    bool main_visible() const;
    // The result of the last dispatched action.
    int get_last_result() const { return m_lastResult; }
    // How often the window has been redrawn in full.
    long get_redraws() const { return m_redraws; }
    // The turns that drew a plan loaded by the periodic update.
    long get_display_turns() const { return m_displayTurns; }

Q_SIGNALS:
    // An entry dialog ended and the window has taken in its change.
    void entry_added();

public Q_SLOTS:
    // A form action's trigger: starts the action registered for it.
    void action_called();
    // An entry dialog ended: OK opens the next queued editor, anything
    // else but a quick-note choice drops the rest of the queue.
    void edit_completed(int result);
    void tree_selected();
    void details_toggled(bool on);
    void refresh();
    void recalculate();
    // A file of the Recent Files menu: it opens in a window of its own.
    void recent_selected();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void build_form();
    void build_menus();
    QAction* add_action(QMenu& menu, const char* name, const QString& text,
                        const QKeySequence& key);
    QAction* add_entry_action(QMenu& menu, const char* name, const QString& text,
                              const QKeySequence& key, const string& action);
    // A registered action's trigger: action_called, or the Edit slots.
    void connect_action(QAction* action, const string& name);
    void show_details(bool on);
    void store_state();

    Zizev& m_ririz;
    RirizDisplay m_ririzDisplay;
    OmCalendarMgrQt m_calendarMgr;
    int m_mode = 1;
    string m_startupUser;
    OmIdList m_selected;
    double m_splitterFraction = C_DefaultSplit;
    bool m_detailsView = true;
    bool m_opened = false;
    bool m_refreshQueued = false;
    int m_lastResult = 0;
    // What the last redraw showed: an action whose own handler redrew the
    // window, with nothing changed since, needs no second fill.
    struct Shown {
        long stamp = -1;
        // The project's last change and the stamp of what its passes
        // worked out, when drawn.
        long update = -1;
        long display = -1;
        OmIdList selected;
        QPointer<QWidget> page;
        bool details = false;
        OmDateSlot days;
        int user = -1;
    };
    Shown m_shown;
    long m_redraws = 0;
    long m_displayTurns = 0;
    // Entry editors opened from the queue: each reports its end.
    long m_editorsOpened = 0;
    void note_shown();
    bool shown_current() const;
    // Whether the project, and what its passes work out, are as drawn.
    bool project_as_shown() const;
    // The menus, rows and title after a redraw or an action.
    void update_enabling();

    QSplitter* m_splitter = nullptr;
    QTabWidget* m_mainTab = nullptr;
    RirizTreeQt* m_treeView = nullptr;
    DayViewQt* m_dayView = nullptr;
    ProjectViewQt* m_projectPage = nullptr;
    EntryDetailsQt* m_details = nullptr;
    QWidget* m_treeTab = nullptr;
    QWidget* m_dayTab = nullptr;
    QWidget* m_projectTab = nullptr;
    QAction* m_detailsAction = nullptr;
    QMenu* m_recentMenu = nullptr;

    // --- The summary, planning, focus and calendar tabs (ririzmaintabs.cpp) ---
public:
    SummaryPageQt* get_summary_page() const { return m_summaryPage; }
    OmDPlanningPageQt* get_planning_page() const { return m_planningPage; }
    EntryDetailsQt* get_focus_widget() const { return m_focusWidget; }
    QTabWidget* get_main_tab() const { return m_mainTab; }
    OmCalendarMgrQt& get_calendar_mgr() { return m_calendarMgr; }
    // Makes the page of that object name current ("summaryTab",
    // "planningTab", "treeTab", "dayListTab", "focusTab", "journalTab",
    // "weekTab", "monthTab", "projectTab"); false when there is none.
    bool show_tab(const QString& name);
    // The details widget in use: the focus page's on the focus tab.
    EntryDetailsQt* get_entry_display() const;
    // Recommends the task to work on now in the focus page's button row.
    int update_focus();
    // Fills the calendar views' calendar again when the project or its plan
    // changed; with may_defer, a plan just loaded from the background is
    // left for a turn of its own.
    int update_calendars(bool may_defer = false);

public Q_SLOTS:
    void tab_changed();
    // The turn after a background plan was loaded, with a calendar on show.
    void calendar_turn();
    // The turn after the periodic update that loaded a background plan: the
    // window shows it here.
    void display_turn();
    // The window's update in a turn of its own, soon.
    void draw_later();
    void tab_display_selected();
    void calendar_date_selected(const OmDate& date);
    void calendar_date_changed();

private:
    void build_tabs();
    int open_tabs();
    // Refills the current page when it is one of these tabs; false when the
    // page is another.
    int update_tabs(QWidget* current, bool& done);

    SummaryPageQt* m_summaryPage = nullptr;
    OmDPlanningPageQt* m_planningPage = nullptr;
    EntryDetailsQt* m_focusWidget = nullptr;
    OmButtonBoxQt* m_focusButtonBox = nullptr;
    QLabel* m_focusLabel = nullptr;
    OmDayViewQt* m_calDayView = nullptr;
    OmWeekViewQt* m_weekView = nullptr;
    OmMonthViewQt* m_monthView = nullptr;
    QWidget* m_summaryTab = nullptr;
    QWidget* m_planningTab = nullptr;
    QWidget* m_focusTab = nullptr;
    QWidget* m_journalTab = nullptr;
    QWidget* m_weekTab = nullptr;
    QWidget* m_monthTab = nullptr;
    long m_calendarUpdateCount = -1;
    // A new background plan waits for the calendar's own turn.
    bool m_calendarPending = false;
    // A loaded background plan waits for the display's own turn; the plans
    // loaded (the project's count) when the window last looked.
    bool m_displayPending = false;
    // Starts the turn that draws a plan the periodic update loaded; a timer
    // of its own, so that the timers already due (and what the user did
    // meanwhile) run between the load and the drawing.
    QTimer* m_displayTimer = nullptr;
    // In that turn the details pane follows in a turn of its own after the
    // views, as a page laid out again costs about as much as the views.
    bool m_detailsLater = false;
    // The display's turn after notifications worked out afresh draws the
    // bar first, and the views in the turn after.
    bool m_barDrawn = false;
    QTimer* m_detailsTimer = nullptr;
    void details_turn();
    // A command that changed the project (a cut, a paste) leaves the
    // window's update with the project's pass to the next turn: the key's
    // own turn holds the command alone.
    QTimer* m_changedTimer = nullptr;
    void changed_turn();
    int changed_next_turn();
    int m_plansSeen = 0;
    bool m_tabsOpened = false;
    // --- end of the tabs ---
    // The entry actions and the action names they run.
    OmActionMapperQt m_qtActions;
    std::vector<QAction*> m_entryActions;

    // --- Background recalculation and key chords (ririzmainrecalc.cpp,
    // ririzmainkeys.cpp)
public:
    // The button that shows the recalculation state (running, due, up to
    // date), made by the window's button row; null until there is one.
    void set_calc_button(QAbstractButton* button);
    QAbstractButton* get_calc_button() const { return m_calcButton; }
    // Starts the project's recalculation thread and asks for a pass on it
    // at once; without the thread the pass runs on this thread instead.
    void start_background();
    // Stops the recalculation thread; a pass under way gives up its result,
    // the live project is never touched by it.
    void stop_background();
    // Puts the icon of the recalculation state on the recalculate button.
    void show_calc_state();
    // The state the button shows: the manager's (0 nothing to do, 1 a full
    // recalculation due, 2 running), except that a due recalculation that
    // cannot start (no look-ahead period, or nothing to plan) is nothing to
    // do: "due" would never end.
    int shown_calc_state() const;
    // Automatic planning is on: the project has a look-ahead period.
    bool planning_on() const;
    static const char* const C_PlanningOffTip;
    // The full recalculation the user asks for: on this thread, at once,
    // with "Full Recalculate..." as the application status meanwhile.
    int run_full_recalculate();
    // Gives every action of the window that has a keyboard shortcut its
    // key or two-key chord; actions the window lacks are passed over.
    void apply_shortcuts();
    // Gives the actions the tips their makers leave to the window.
    void apply_tips();
    static const char* const C_FullRecalcStatus;

private:
    void setup_recalc();
    QPointer<QAbstractButton> m_calcButton;
    QString m_calcTip;
    QIcon m_calcIcon;
    QIcon m_calcDoneIcon;
    QIcon m_calcPendingIcon;

    // --- Commands: files, URLs, links, entry commands, sessions, sort orders,
    // notifications, queries and context menus (ririzmainfile.cpp,
    // ririzmaincommands.cpp, ririzmainsession.cpp, ririzmainmenus.cpp,
    // ririzmainnotify.cpp, ririzmainqueries.cpp, ririzmaincontext.cpp) -------
public:
    // Before a close or a quit: okCancel when the user keeps the window
    // (timesheet changes not submitted), a warning when the check failed.
    int check_outstanding();
    using OutstandingCheck = std::function<int(RirizMainQt&)>;
    // Replaces the timesheet check (the tests answer it).
    void set_outstanding_check(OutstandingCheck check) { m_outstandingCheck = std::move(check); }
    int url_called(const string& command, const string& argument, const OmTagValue& tags) override;
    // The second step of a link: the entry selected now comes to depend on
    // the one marked.
    int start_link();
    int get_link_from() const { return m_linkFrom; }
    const OmIdList& get_pending_edit() const { return m_pendingEdit; }
    // Opens the entry editor for the first waiting id; cancelled empties
    // the queue instead.
    int do_edits(bool cancelled);
    // Runs one of an entry's commands: a script, a reminder to tick off or
    // a link for the desktop.
    int run_process(RirizEntry& entry, const RirizCommand& command);
    // The running session as shown on its button: " [hh:mm:ss] title ".
    static string session_text(const OmDuration& span, const string& title);
    int display_session();
    QTimer& session_timer() { return m_activeTimer; }
    // The three sort orders of the View menu.
    enum E_SortGroup { E_SortTree = 0, E_SortDay = 1, E_SortSummary = 2 };
    void sort_by(E_SortGroup group, int value);
    // The marks of the sort actions from the project's stored orders.
    void set_sort_toggles();
    // The planner's notification schemes, once per window.
    int setup_notifications();
    int generate_notify(OmNotifyList& list) override;
    long get_notices_stamp() const override;
    bool refresh_notify(OmNotifyList& list, long since) override;
    int select_notify(const OmIdList& ids) override;
    int activate_notify(int id) override;
    int context_notify(const QPoint& point, const OmId& id) override;
    OmNotifyBarQt* get_notify_bar() const { return m_notifyBar; }
    // The Query menu and the result tabs of the stored queries.
    int setup_queries();
    int run_query(const string& name, const std::vector<string>& values);
    // Runs the query of the current tab again, with its prompt values.
    int run_query();
    // The entry context menu: the enabled actions for the selection, grouped.
    void fill_context_menu(QMenu& menu);
    void show_context_menu(QWidget& over, const QPoint& pos);
    // The menu for an entry of another view: selects it first.
    void id_context(const OmId& id, const QPoint& pos, QWidget* widget);
    void id_context_date(const OmId& id, const QPoint& pos, const OmDate& date, QWidget* widget);

public Q_SLOTS:
    void new_selected();
    void open_selected();
    void close_selected();
    void save_selected();
    void saveas_selected();
    void quit_selected();
    void do_link();
    // Opens the application page with the window's own entries.
    void appButton_pressed();
    // The application page's Query while the project holds no query.
    void no_queries_pressed();
    void session_tick();
    // Runs the selection's open commands, then marks it complete.
    void complete_selected();
    void complete_query(int result);
    // The clipboard, delete and create commands as the menus run them: the
    // checks, selection and question before the named action.
    void cut_selected();
    void copy_selected();
    void paste_selected();
    void paste_as_selected();
    void delete_selected();
    void confirm_delete(string answer);
    void create_child_selected();
    void create_sibling_selected();

private:
    void build_commands();
    // The task tree's nine display columns with their titles.
    void set_tree_columns();
    void build_sort_menus();
    void build_notify_bar();
    void build_context_menus();
    QMenu* m_queryMenu = nullptr;
    OmNotifyBarQt* m_notifyBar = nullptr;
    bool m_notifySetUp = false;
    std::vector<QAction*> m_sortActions;
    int dispatch_entry(const string& name, const RirizActionParam& param, const OmId& id,
                       bool last);
    int dispatch_view(const string& name, const RirizActionParam& param);
    // start_action once the name is known.
    int run_named(const string& name, bool refresh, const RirizActionParam* param);
    // An own slot's action through the layer, its result shown; returns
    // the severity.
    int run_own(const string& name, const RirizActionParam* param);
    void clip_selected(bool cut);
    void paste_first(bool as);
    void create_under_first(bool sibling);
    QAction* action_for(const string& name) const;
    // Gives the keys back to where the user worked before a button of the
    // details pane took them (the tree, for its Edit button).
    void return_focus();
    OmIdList m_pendingEdit;
    QPointer<QWidget> m_workFocus;
    // Cut first when the window goes: its widgets change focus as they go.
    QMetaObject::Connection m_focusWatch;
    int m_linkFrom = -1;
    // The link state the Link action's icon shows (-1: none set yet).
    int m_linkIconState = -1;
    OutstandingCheck m_outstandingCheck;
    QTimer m_activeTimer;
    QPushButton* m_sessionButton = nullptr;
    bool m_sessionFailed = false;
    // --- End of the commands --------------------------------------------------

    // --- Tools, help, the timesheet tab, find, quick notes, planning
    // commands, selection and navigation (ririzmaintools.cpp,
    // ririzmainplan.cpp) ------------------------------------------------------
public:
    // The timesheet page; it lives with the window and sits in a tab only
    // between Timesheet and its close.
    TimesheetQt* get_timesheet() const { return m_timesheet; }
    // Recomputes the timesheet when it is the page on show.
    int run_timesheet();
    // Owner Details for one user; Resources and Change User for several.
    void set_resource_menus();
    // The manual page and summary the help button shows for the current tab.
    string get_help_page() const { return m_helpPage; }
    string get_help_summary() const { return m_helpSummary; }
    // The parameters of Move Plan Down: the selection in reverse order.
    void fill_plan_down_parameters(RirizActionParam& param);
    // Runs a named action with a parameter built by the caller.
    int dispatch_param(const string& action, const RirizActionParam& param);
    // On the tree tab: each selected entry once, as a whole entry, in the
    // order first met.
    void cleanup_selected();
    // Passes over the periodic update (50), the recalculation on this
    // thread (10) and the full recalculation (1), for timing by the caller.
    int speed_test(bool redisplay, bool recalculate, bool full);
    // The button rows: the main row above the views, the context, session
    // and script rows under them. Filled once, when the window is built.
    void create_toolbar();
    OmButtonBoxQt* get_button_box() const { return m_buttonBox; }
    OmButtonBoxQt* get_context_box() const { return m_contextBox; }
    OmButtonBoxQt* get_active_box() const { return m_activeBox; }
    OmButtonBoxQt* get_macro_box() const { return m_macroBox; }
    // Shows each row's buttons for the current tab and selection; the
    // resource entries of Tools and the Script menu follow too.
    void update_command_rows();
    // The entries of the application button's menu.
    // The Script menu and the script buttons for the first selected entry.
    int setup_scripts();
    // Runs the script of that name on each selected entry that has it.
    void run_script(const string& name);
    // "Shift+M" and then each character of a script's shortcut text.
    static QKeySequence script_keys(const string& shortcut);

public Q_SLOTS:
    void preferences_selected();
    void owner_details_selected();
    void resources_selected();
    void change_user_selected();
    void set_login(int user);
    void work_hours_selected();
    void timesheet_selected();
    void close_timesheet();
    void schema_applied();
    void show_help();
    void manual_opened();
    // The entry picker's answer: -1 when nothing was picked.
    void found_id(int id);
    // The text of a quick note typed without a note to start from.
    void quick_note_entered(string text);
    void selected_id(const OmId& id);
    void selected_ids(const OmIdList& ids);
    void go_note(int noteId);
    // A new entry under this one, from the quick note.
    void create_child_id(const OmId& id);
    void do_search();
    void postpone_selected();
    void start_session_selected();
    void move_plan_down_selected();
    void do_plan();
    void confirm_plan(string answer);
    // The work-hours dialog changed the available time.
    void do_recalc();
    void object_specs_selected();
    void global_scripts_selected();

private:
    void build_tools();
    void update_rows();
    OmButtonQt* row_action(OmButtonBoxQt& row, const char* name, bool hide, bool front, bool icon);
    OmButtonBoxQt* m_buttonBox = nullptr;
    OmButtonBoxQt* m_contextBox = nullptr;
    OmButtonBoxQt* m_activeBox = nullptr;
    OmButtonBoxQt* m_macroBox = nullptr;
    QMenu* m_scriptMenu = nullptr;
    TimesheetQt* m_timesheet = nullptr;
    string m_helpPage;
    string m_helpSummary;
    // --- End of tools, help and planning --------------------------------------

    // --- Navigation: the Go, Calendar and View actions and the plan and
    // entry actions the menus lacked, the tab history with Close Tab, the
    // search bar with its result tabs, and the date that came with the
    // selection (ririzmainnavigate.cpp, ririzmainactions.cpp) ---------------
public:
    // Whether the action's button belongs on the current tab.
    bool action_visible(QAction* action) const override;
    // Records the current tab: keep false replaces the newest entry, true
    // adds it on top.
    void remember_tab(bool keep);
    QList<QWidget*> get_tab_history() const;
    const OmDate& get_selected_date() const { return m_selectedDate; }
    OmSearchFieldQt* get_search_field() const { return m_searchField; }
    // The quick-notes strip over the tabs; it shows itself while the
    // project has notes.
    OmNotesToolbarQt* get_notes_bar() const { return m_notesBar; }
    // Opens or closes the details pane beside the views.
    int handle_selection(bool show, bool hide);

public Q_SLOTS:
    void selected_ids_date(const OmIdList& ids, const OmDate& date);
    void selected_id_date(const OmId& id, const OmDate& date);
    // The search bar finished a search for a results page.
    void search_done();
    void go_date();

private:
    void build_navigation();
    // The actions whose buttons follow the tab answer to the window.
    void adopt_actions();
    // False when the name is not one of these actions.
    bool dispatch_navigate(const string& name, const RirizActionParam& param, int& result);
    int go_task(const string& name);
    int go_plan(const string& name);
    int go_session();
    int fold_tree(bool expand);
    int show_view(const string& name);
    int close_tab();
    int show_html();
    int export_query(const string& file);
    // The calendar's highlight and the pages' selection follow m_selected.
    void spread_selection();
    // Both details panes take the first selected entry; the one in use is
    // drawn again.
    int show_selected_entry();
    // The page of a stored query's result; none for search results, which
    // bear the text searched for, or for any other page.
    static OmQueryResultQt* query_page(QWidget* page);
    QList<QPointer<QWidget>> m_tabHistory;
    OmDate m_selectedDate;
    OmSearchFieldQt* m_searchField = nullptr;
    OmNotesToolbarQt* m_notesBar = nullptr;
    // --- End of navigation ----------------------------------------------------

    // --- Whole-project transfers, the menus' order, the window's own
    // enabling rules and the editor opened from a view (ririzmaintransfer.cpp,
    // ririzmainform.cpp) -------------------------------------------------------
public:
    // The paste buffer through which the family's applications hand a whole
    // database to one another.
    static const char* const C_PasteBuffer;
    // Whether the details pane shows beside the views, more than 100 pixels wide.
    bool details_visible() const;

public Q_SLOTS:
    void import_selected();
    void import_buffer();
    void export_selected();
    void export_buffer();
    void export_ririz_selected();
    void export_ririzapp_selected();
    void import_tasks();
    // A tree row activated: the editor for its whole entry.
    void id_activated(const OmId& id);
    // Selects the entry and opens its editor.
    void edited_id(const OmId& id);
    // Opens the editor for each id in turn, on the part each one names.
    void edit_id_seq(const OmIdList& ids);

private:
    void build_transfers();
    // The transfers the mode offers; once a file has loaded.
    void show_transfers();
    void arrange_menus();
    void arrange_menu(QMenu& menu, std::initializer_list<const char*> order);
    // Details and the link image, before the rows update.
    void enable_window_actions();
    // The Complete and Link buttons of the main row, after the rows update.
    void show_window_buttons();
    OmButtonQt* m_linkButton = nullptr;
    OmButtonQt* m_completeButton = nullptr;
    // --- End of transfers and form ----------------------------------------------
};
