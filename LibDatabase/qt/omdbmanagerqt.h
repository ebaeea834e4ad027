// The main window base of every database application: one window shows one
// database file and carries it from start-up to shut-down (lock, load,
// periodic update, save, export, close), with the window's notifications,
// menus, title and confirmed undo and redo. Application windows derive
// from it and fill in the virtual hooks.
#pragma once

#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibDatabase/db/manager/omlockfile.h"
#include "LibDatabase/qt/omdbclipboardqt.h"
#include "LibDate/date/omdate.h"
#include "LibGui/qt/dialogs/omnotifylistqt.h"
#include "LibGui/qt/framework/omdbwindowqt.h"
#include "LibGui/qt/framework/omslotqt.h"

#include <QTimer>

#include <string>

class OmDatabase;
class OmDBObject;
class OmFormQt;
class OmButtonQt;
class OmNotesToolbarQt;
class OmNotifyBarQt;
class OmTagValue;
class OmTreeWidgetQt;
class QKeyEvent;
class QMenu;

class OmDBManagerQt : public OmDBWindowQt, public OmDBManager
{
    Q_OBJECT
public:
    using string = std::string;

    static constexpr int C_UserInteractionTimeout = 15; // seconds
    static constexpr int C_MaxRecalcWait = 600;         // seconds
    // The wait after an autosave that failed before the next is tried.
    static constexpr int C_AutosaveRetry = 300; // seconds

    OmDBManagerQt(OmDatabase& db, QWidget* parent);
    ~OmDBManagerQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;

    // The framework's view of the window.
    const OmDatabase* get_database() const override { return &m_db; }
    OmDatabase* edit_database() override;
    bool is_db_loaded() const override;

    // --- Start-up and loading --------------------------------------------
    int start(const string& file, bool newFile, int periodicPeriod, int detailPeriod,
              const string& application, int id);
    int do_load(const string& file, const string& reload_file, bool create_missing,
                bool unload_first);
    bool needs_save() const;
    bool is_load_complete() const { return m_loadComplete; }

    // --- Virtual hooks of the application windows --------------------------
    virtual int create_new_file();
    virtual bool multiple_windows() const { return false; }
    virtual bool load_other_apps() const { return false; }
    virtual int new_window(const string& file, bool create, OmDBManagerQt*& window) const;
    // The load wizard has just created the window's file from no template:
    // the application adds what a new file starts with and saves it.
    virtual int fill_new_file() { return 0; }
    virtual int update_calcs() { return 0; }
    virtual int generate_notify(OmNotifyList&) { return 0; }
    // For a window whose generate_notify offers only its objects' own
    // notifications (OmDBObject::get_notify_stamp): the latest of their
    // stamps, and a pass that gives the list the items of the objects whose
    // stamp is above `since` in place of their old ones (false when it
    // cannot: a whole pass follows). -1 and false for any other window.
    virtual long get_notices_stamp() const { return -1; }
    virtual bool refresh_notify(OmNotifyList&, long) { return false; }
    virtual int activate_notify(int) { return 0; }
    virtual int select_notify(const OmIdList&) { return 0; }
    virtual int context_notify(const QPoint&, const OmId&) { return 0; }
    virtual int display_started() { return 0; }
    // An undo or redo put in place; the window is drawn a turn later, and
    // what must not show the project before it meanwhile is set here.
    virtual void step_taken() {}
    // Opens the schema dialog at a spec (-1: none); the window's
    // schema_changed() is emitted when it ends.
    virtual int open_schema(int specId);

    // --- Periodic update ----------------------------------------------------
    int do_periodic_update();
    int on_db_changed();
    int update_display() override;
    int update_all_display() override;
    void pause_periodic_update(bool pause);
    bool is_periodic_paused() const { return m_periodicPaused; }
    void set_ui_pause(bool pause) { m_uiPause = pause; }
    void trigger_detail_calculate() { m_detailRequested = true; }
    bool is_update_due() const { return m_updateDue; }
    const OmDate& get_last_periodic_update() const { return m_lastPeriodicUpdate; }
    // The four timers, for the application windows and the tests.
    QTimer& periodic_timer() { return m_periodicTimer; }
    QTimer& frequent_timer() { return m_frequentTimer; }
    QTimer& detail_timer() { return m_detailTimer; }
    QTimer& interact_timer() { return m_interactTimer; }
    bool user_idle() const { return !m_interactTimer.isActive(); }
    // True while the periodic update runs (its redisplay included).
    bool in_periodic_update() const { return m_inPeriodicUpdate; }
    // Within the periodic update: its notifications were worked out afresh
    // from every object (after a change of the tree, or a rebuild).
    bool notifications_made_whole() const { return m_notifyWhole; }

    // --- Opening and creating files -------------------------------------------
    int user_create(const string& caption, const string& filter, const string& path, bool replace);
    int do_create(const string& file);
    int user_open(const string& caption, const string& filter, bool replace);
    int open_cloud_file(const string& file);
    int user_import(const string& title, const string& filter, bool ask_type, bool auto_type);
    static string app_file(const string& file);
    int lock(const string& file, bool force);
    int unlock();
    const OmLockFile& get_lockfile() const { return m_lockFile; }

    // --- Saving, exporting, pushing -------------------------------------------
    int user_save();
    int user_push();
    int do_save(bool push);
    int user_save_as();
    int user_export(const string& extension, const string& appType);
    // Shows the failure of a save as omhandle_error does, at that severity,
    // but a file the disk would not take never ends the program; returns the
    // value's severity.
    static int handle_save_error(int value, int severity = 2);

    // --- Closing and quitting -------------------------------------------------
    int do_unload(bool wizardFlag, const OmSlotQt& done, const OmSlotQt& cancelled);
    int do_unload();
    // do_unload(), which keep_journal makes keep the session journal (a
    // user who goes without saving after a save failed keeps the changes
    // there, for the next opening).
    int unload_file(bool keep_journal);
    // True while a quit of the program is under way in any window.
    bool quitting() const;
    // Shows what the last save did beyond saving (a folder made again, a
    // side file left), when anything.
    void show_save_note();
    int user_close(bool closeWindow, bool wizardFlag);
    int user_quit(bool wizardFlag);
    // Adds to the current error that the unsaved changes are still there.
    static void note_changes_kept(const string& file);

    // --- Menus, title -----------------------------------------------------------
    void add_menus(QMenu& toolsMenu, QMenu& helpMenu);
    int recent_menu(QMenu& menu, QObject* receiver, const char* member);
    int set_window_title();
    string window_title_text() const;

    // --- Notifications ----------------------------------------------------------
    int initialise_notify(OmTreeWidgetQt* tree, const string& trayIcon, const string& schemeIcon);
    int initialise_notify(OmNotifyBarQt& bar, const string& trayIcon, const string& schemeIcon);
    const OmNotifyList& get_notify() const { return m_notify; }
    OmNotifyList& edit_notify() { return m_notify; }
    OmNotifyListQt& get_notify_widget() { return m_notify; }

    // --- Clipboard and quick notes -------------------------------------------
    OmDBClipboardQt& get_clipboard() { return m_clipboard; }
    // Registers the application form's notes strip: it shows this window's
    // notes and its changes run the window's change handling.
    int initialise_notes(OmNotesToolbarQt& toolbar);
    OmNotesToolbarQt* get_notes_toolbar() const { return m_notesToolbar; }

    // --- Variable forms ---------------------------------------------------------------
    // A new free-text field completes from the values the variable has in
    // db, asked of db when the user first types in it: db outlives the form.
    static int add_variable_to_form(OmDatabase& db, OmDBObject& object, bool inherited,
                                    const string& tag, const string& tooltip, bool showPrivate,
                                    OmFormQt& form, bool readOnly, bool noCompletion);
    static int load_form(OmDatabase& db, OmDBObject& object, bool inherited, bool showSystemValues,
                         bool showPrivate, OmFormQt& form);
    static int save_value(const string& tag, const string& value, OmDBObject& object,
                          bool inherited, string& message);
    // A number format from stored data: one numeric conversion and nothing
    // that printf would read other arguments for; else the fallback.
    static string number_format(const string& format, bool is_float);

    // --- Schema checks ------------------------------------------------------------
    int validate_specs();
    int validate_queries();
    int start_speclist();
    bool spec_errors() const { return m_specErrors; }
    bool query_errors() const { return m_queryErrors; }
    bool validate_specs_due() const { return m_validateSpecs; }

Q_SIGNALS:
    void push_state_changed();
    void schema_changed();

public Q_SLOTS:
    void app_state_changed(Qt::ApplicationState state);
    void interact_timer_expired();
    void periodic_timer_expired();
    void frequent_timer_expired();
    void object_specs_applied();
    void do_update();
    void notify_selected(OmIdList selected);
    void notify_triggered(OmId id);
    void notify_context(QPoint point, OmId id);
    void start_spec_confirm(string option);
    void db_loaded(string loadFileName);
    void db_failed();
    void db_cancelled();
    // The end of an import: an opened copy is loaded, a merge or a
    // replacement is shown again.
    void db_complete(string fileName);
    void gui_started();
    void db_export(string fileName);
    void file_saveas_selected(string fileName);
    void db_close_file();
    void db_close_window();
    void db_quit();
    void file_new_selected(string fileName);
    void file_open_selected(string fileName);
    void about_selected();
    void manual_selected();
    void features_selected();
    void feedback_selected();
    void undo_selected();
    void confirm_undo(string option);
    void redo_selected();
    void confirm_redo(string option);
    // The framework's application-state slot leads to app_state_changed.
    void application_state(Qt::ApplicationState state) override;

    // The help button of the window's own tool bar: clicked, not keyed, as
    // the window's F1 is the manual's.
    static void set_window_help(OmButtonQt* help);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // F1: the help of the pane that holds the focus, where it has a help
    // button of its own; anywhere else in the window the user manual.
    void help_key();

    bool m_newFile = true;
    bool m_loadComplete = false;
    int m_periodicPeriod = 10000;
    int m_detailPeriod = 300000;
    bool m_uiPause = false;
    bool m_detailRequested = false;
    bool m_updateDue = false;
    OmDate m_lastPeriodicUpdate;
    // When the last autosave failed (the disk full or failing): the next
    // waits a while, so the failure is not shown again at every pass while
    // the user frees room or saves elsewhere. Blank when it did not fail.
    OmDate m_autosaveFailed{OmDate::E_InitBlank};
    // True while the wait after a failed autosave is not over.
    bool autosave_waits() const;

private:
    // What the notifications of the last pass were worked out from: when it
    // is all as it was, a pass would offer the same ones again.
    struct NotifyInputs {
        long display = -1;
        long stamps = -1;
        long structure = -1;
        long locks = -1;
        long checker = -1;
        long scripts = -1;
        long list = -1;
        bool specErrors = false;
        bool queryErrors = false;
        long notices = -1;
        std::size_t notes = 0;
        bool operator==(const NotifyInputs& other) const;
        // The same but for what a partial pass follows: the objects' own
        // notifications and what they come from (the project's change
        // stamps, the display, the locks), the findings and the notes.
        bool same_sources(const NotifyInputs& other) const;
    };
    // False when the notifications must be worked out afresh each pass.
    bool notify_inputs(NotifyInputs& out) const;

    void set_defaults();
    // Undo (or with redo, redo) as the user asked: the project is read anew
    // on a worker while the window goes on drawing, the user's input held
    // until the project read takes the place of the one shown.
    void take_step(bool redo);
    QTimer* m_stepDisplay = nullptr;
    int add_notifications();
    // Only the objects whose notifications changed, when nothing else the
    // list comes from moved: true when the list follows them so.
    bool refresh_notifications(const NotifyInputs& now);
    long shown_findings() const;
    void repaint_now();
    // The idle autosave in steps, one a turn of the loop, so no turn holds
    // the whole save.
    int start_autosave(bool detailed);
    void autosave_step();

    OmLockFile m_lockFile;
    OmDBClipboardQt m_clipboard;
    OmNotesToolbarQt* m_notesToolbar = nullptr;
    bool m_periodicPaused = false;
    bool m_inPeriodicUpdate = false;
    bool m_notifyWhole = false;
    QTimer m_periodicTimer;
    QTimer m_frequentTimer;
    QTimer m_detailTimer;
    QTimer m_interactTimer;
    OmNotifyListQt m_notify;
    bool m_validateSpecs = true;
    bool m_specErrors = false;
    bool m_validateQueries = true;
    bool m_queryErrors = false;
    bool m_notifyKnown = false;
    NotifyInputs m_notifyInputs;
    // A quit records the open windows once, at its first call, so a quit
    // resumed after a question keeps the whole session.
    bool m_quitting = false;
    string m_exportAppType;
};
