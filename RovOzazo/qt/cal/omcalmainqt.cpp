/*
 * Runs the main window for food, exercise and measurement records. The constructor builds the form
 * and connects its signals, show_dialog() starts the food table loading and fills the window, and
 * display_started() offers the user set-up when none has been done. After a change,
 * on_db_changed() is called to bring the display up to date; do_update_display() wraps it for
 * signals. Closing and quitting both store the layout and wait for the food table before the base
 * class takes over. The window's private state sits in impl, which this class owns.
 */
#include "omcalmainqt.h"

#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerror.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibGui/base/omnotifylist.h"
#include "LibGui/base/omnotifyscheme.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/cal/omcalmainqtimpl.h"
#include "RovOzazo/qt/cal/omdcaluserqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcalpage.h"
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <ostream>

const std::string OmCalMainQt::C_PasteBuffer = "OrvanePlatewellBuffer";
const std::string OmCalMainQt::C_URLNote = "Note";
const std::string OmCalMainQt::C_URLStart = "Start";

OmCalMainQt::OmCalMainQt(ZaZorad& ririz, const string& extension, QWidget* parent)
    : OmDBManagerQt(ririz, parent), m_ririz(ririz), m_extension(extension),
      impl(new OmCalMainQtImpl())
{
    // The form has to exist before the next calls, as they and set_defaults() reach into its
    // widgets.
    ui.setupUi(this);
    name_bare_tabs();
    impl->m_recordMgr = std::make_unique<OmDRecordMgr>(ririz);
    // The record manager belongs to impl, so this connection ends when the destructor deletes
    // impl.
    connect(impl->m_recordMgr.get(), &OmDRecordMgr::new_record, this, &OmCalMainQt::new_record);
    set_defaults(false);
}

OmCalMainQt::~OmCalMainQt()
{
    delete impl;
}

// The tabs show only their images; a tab whose image is missing would be an
// empty handle, so it shows its name instead.
void OmCalMainQt::name_bare_tabs()
{
    const char* const names[] = {"Home",          "Zizev",       "My Foods",
                                 "Food Database", "My Exercise", "Summary"};
    // The names stand in tab order, and the smaller count limits the loop. With 8 tabs the last
    // two keep their text; with 4 the last two names go unused.
    const int count = std::min(ui.tabWidget->count(), int(std::size(names)));
    for (int i = 0; i < count; ++i) {
        // An icon without any size has no picture behind it. The test asks for sizes because a
        // QIcon made from a missing file need not be null.
        if (ui.tabWidget->tabIcon(i).availableSizes().isEmpty()) {
            ui.tabWidget->setTabText(i, names[i]);
        }
    }
}

// The base sets itself up in its constructor; all changes nothing here.
void OmCalMainQt::set_defaults(bool)
{
    impl->m_measurementActions.set_managed(false);
    impl->m_summaryGraph.set_view(ui.summaryGraph);
    // The menus are extended only if the form has a Tools menu.
    if (ui.menuTools != nullptr) {
        add_menus(*ui.menuTools, *ui.menuHelp);
    }
    connect(ui.actionSaveAs, &QAction::triggered, this, &OmCalMainQt::saveas_selected);
    // Qt::UniqueConnection refuses a second link between the same signal and slot, so one click
    // cannot run the slot twice.
    connect(ui.actionQuickNote, &QAction::triggered, this, &OmCalMainQt::quick_note,
            Qt::UniqueConnection);
    connect(ui.notesBar, &OmNotesToolbarQt::do_go_note, this, &OmCalMainQt::note_done,
            Qt::UniqueConnection);
    connect(ui.homeWidget, &OmDCalHomePageQt::meal_added, this, &OmCalMainQt::add_meal);
    connect(ui.homeWidget, &OmDCalHomePageQt::input_added, this, &OmCalMainQt::add_input);
    connect(ui.homeWidget, &OmDCalHomePageQt::select_record, this, &OmCalMainQt::record_selected);
    connect(ui.homeWidget, &OmDCalHomePageQt::display_needed, this,
            &OmCalMainQt::do_update_display);
    connect(ui.homeWidget, &OmDCalHomePageQt::go_food, this, &OmCalMainQt::go_food_tab);
    connect(ui.homeWidget, &OmDCalHomePageQt::go_exercise, this, &OmCalMainQt::go_exercise_tab);
    // Goes straight to the home page, without passing through this window.
    connect(ui.actionWeekView, &QAction::toggled, ui.homeWidget, &OmDCalHomePageQt::set_weekly);
    connect(ui.foodList, &OmTreeWidgetQt::idSelected, this, &OmCalMainQt::food_list_selected);
    connect(ui.foodList, &OmTreeWidgetQt::idActivated, this, &OmCalMainQt::food_list_activated);
    connect(ui.foodDBList, &OmTreeWidgetQt::idSelected, this, &OmCalMainQt::fooddb_list_selected);
    connect(ui.foodDBList, &OmTreeWidgetQt::idActivated, this, &OmCalMainQt::fooddb_list_activated);
    connect(ui.exerciseList, &OmTreeWidgetQt::idSelected, this,
            &OmCalMainQt::exercise_list_selected);
    connect(ui.exerciseList, &OmTreeWidgetQt::idActivated, this,
            &OmCalMainQt::exercise_list_activated);
    connect(ui.actionFileNew, &QAction::triggered, this, &OmCalMainQt::new_selected,
            Qt::UniqueConnection);
    connect(ui.actionFileOpen, &QAction::triggered, this, &OmCalMainQt::open_selected,
            Qt::UniqueConnection);
    connect(ui.actionImportRiriz, &QAction::triggered, this, &OmCalMainQt::import_selected,
            Qt::UniqueConnection);
    connect(ui.actionExportRiriz, &QAction::triggered, this, &OmCalMainQt::export_selected,
            Qt::UniqueConnection);
    connect(ui.actionPreferences, &QAction::triggered, this, &OmCalMainQt::preferences_selected,
            Qt::UniqueConnection);
    connect(ui.actionActivityTracker, &QAction::triggered, this, &OmCalMainQt::show_tracker,
            Qt::UniqueConnection);
    connect(ui.actionDailyRecord, &QAction::triggered, this, &OmCalMainQt::show_daily,
            Qt::UniqueConnection);
    connect(ui.actionFasting, &QAction::triggered, this, &OmCalMainQt::show_fasting,
            Qt::UniqueConnection);
    connect(ui.actionWeightGoal, &QAction::triggered, this, &OmCalMainQt::show_goal,
            Qt::UniqueConnection);
    ui.actionExportBuffer->setVisible(false);
    ui.actionImportBuffer->setVisible(false);
    ui.notesBar->hide();
    set_manual("cal_homepage.html", "");
    ui.dayTable->set_pass_return(false);
    ui.dayTable->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    ui.measurementList->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
}

std::ostream& OmCalMainQt::dump(std::ostream& os, int indent) const
{
    const std::string pad(static_cast<std::size_t>(indent) * 2, ' ');
    os << pad << "CalMainQt\n" << pad << "Base Class\n";
    return OmDBManagerQt::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmCalMainQt& window)
{
    return window.dump(os, 0);
}

// Order matters here: the notification schemes exist before the first display, the food table
// starts loading before its tab is judged, and the home page has its data before update_display()
// runs.
int OmCalMainQt::show_dialog()
{
    if (ui.notifyBar != nullptr) {
        OM_PROPAGATE(initialise_notify(*ui.notifyBar, "", ""));
        const struct {
            int id;
            const char* name;
            int response;
        } schemes[] = {{ZaZorad::C_NotifyRecord, "Missing Record", 80},
                       {ZaZorad::C_NotifyInput, "Missing Quantity", 80},
                       {ZaZorad::C_NotifyTarget, "Target Incomplete", 60},
                       {ZaZorad::C_NotifyFast, "Review Fasting", 60}};
        // The ids are those that select_notify() receives back when the user picks an entry.
        // C_NotifyTarget has no action there, so picking it only clears the selection.
        for (const auto& s : schemes) {
            edit_notify().add_scheme(
                new OmNotifyScheme(s.id, s.name, s.response, "", true, OmColour(100, 100, 0, 100)));
        }
    }
    OM_PROPAGATE(measurement_menu());
    OM_PROPAGATE(update_toolbar());
    OM_PROPAGATE(update_menus());
    OM_PROPAGATE(OmMainWindowQt::show_dialog());
    OmCalMgr& cal = m_ririz.cal();
    OM_PROPAGATE(OmCalMgr::get_altdb()->read_nuttab(
        m_ririz, omparam()->get_system_value(OmCalMgr::C_ParamExtDB)));
    // A valid date means that plans lie in the past. The window then moves to that day, so the
    // user lands on the entries the message speaks of.
    const OmDate expired = cal.expired_plans();
    if (expired.is_ok()) {
        OmMessageBoxQt::information(
            "Expired Planned Foods",
            "There are some planned foods that are now past history...\nUntick the \"Plan\" "
            "checkbox to turn into real entries (or just delete them if you don't want them).",
            this);
        OM_PROPAGATE(cal.set_date(expired));
    }
    ui.actionFileSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    OM_PROPAGATE(recent_menu(*ui.menuRecent, this, "1recent_seleted()"));
    {
        // The tab read back is not stored again: a missing or read-only
        // settings file must not stop the start-up with an error.
        const QSignalBlocker quiet(ui.tabWidget);
        // With no usable stored tab the window opens on the home tab.
        if (OmWindowQt::restore_tab(*ui.tabWidget) != OmErrC_ok) {
            ui.tabWidget->setCurrentWidget(ui.homeTab);
        }
    }
    OM_PROPAGATE(update_menus());
    OM_PROPAGATE(ui.homeWidget->initialise(m_ririz));
    OM_PROPAGATE(update_display());
    OM_PROPAGATE(initialise_notes(*ui.notesBar));
    return OmErrC_ok;
}

int OmCalMainQt::display_started()
{
    OmCalMgr& cal = m_ririz.cal();
    if (!cal.get_setup()) {
        // Runs only while no set-up has been done. A setting gets "1" only if it is still empty,
        // so a value chosen earlier survives, and this happens before the set-up dialog opens.
        for (const std::string& name :
             {OmCalMgr::C_ParamEditTransferredFood, OmCalMgr::C_ParamDetails}) {
            if (omparam()->get_system_value(name).empty()) {
                omparam()->set_system_value(name, "1");
            }
        }
        OmDCalUserQt::start(m_ririz, this);
    }
    OM_PROPAGATE(do_periodic_update());
    ui.buttonBox->update();
    ui.buttonBox->setContentsMargins(0, 0, 0, 0);
    ui.mButtonBox->setContentsMargins(0, 0, 0, 0);
    ui.mainFrame->setContentsMargins(0, 0, 0, 0);
    return OmErrC_ok;
}

// Works in stages. Without a database only the base part is refreshed and the guide, the
// notification bar and the measurement list are hidden; while the load is incomplete it stops
// after the guide; the rest needs the complete data.
int OmCalMainQt::update_display()
{
    OM_PROPAGATE(OmDBManagerQt::update_display());
    const OmCalMgr& cal = m_ririz.calC();
    // The guide is for a loaded database that has no first record yet. As soon as one exists, or
    // no database is loaded, it goes.
    if (cal.first_record(-1).is_ok() || !is_db_loaded()) {
        ui.guideForm->hide();
    } else {
        ui.guideForm->show();
        ui.guideForm->initialise("guide_main.html", false);
    }
    if (!is_db_loaded()) {
        ui.notifyBar->hide();
        ui.measurementList->hide();
        return OmErrC_ok;
    }
    if (!is_load_complete()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(ui.notesBar->update_display());
    std::string filter;
    bool filter_focus = false;
    // The filter's text and focus are read before display_tab(), which is handed both, so what the
    // user is typing can outlast the refresh. The field may not exist, and then the filter is
    // empty.
    if (impl->m_filterEdit != nullptr) {
        filter_focus = impl->m_filterEdit->hasFocus();
        filter = impl->m_filterEdit->get_text();
    }
    OM_PROPAGATE(set_window_title());
    if (impl->m_dateEdit != nullptr) {
        impl->m_dateEdit->set_text(cal.day().get_date().to_string("%F"), true);
    }
    OM_PROPAGATE(display_measurement(cal.day()));
    OM_PROPAGATE(display_tab(filter, filter_focus));
    const int loaded = omhandle_error(OmCalMgr::get_altdb()->nuttab_loaded(), 3);
    // OmErrC_okNotFinished means the table is still loading, and only then are the page and its
    // tab disabled. Any other result enables them, so a later refresh opens the tab once loading
    // ends.
    ui.nuttabTab->setEnabled(loaded != OmErrC_okNotFinished);
    ui.tabWidget->setTabEnabled(ui.tabWidget->indexOf(ui.nuttabTab),
                                loaded != OmErrC_okNotFinished);
    // Moving the focus here would interrupt a user typing in the filter.
    if (!filter_focus) {
        OM_PROPAGATE(set_ririz_focus());
    }
    OM_PROPAGATE(measurement_menu());
    return OmErrC_ok;
}

int OmCalMainQt::generate_notify(OmNotifyList& list)
{
    for (const OmNotifyItem* item : m_ririz.generate_notify()) {
        list.add(*item);
    }
    return OmErrC_ok;
}

// Only the first id is acted on, even if several are selected. For a missing record, m_seq tells
// go_missing() which one is meant.
int OmCalMainQt::select_notify(const OmIdList& ids)
{
    if (ids.size() > 0) {
        const OmId& picked = ids[0];
        if (picked.m_id == ZaZorad::C_NotifyRecord) {
            go_missing(picked.m_seq);
        } else if (picked.m_id == ZaZorad::C_NotifyInput) {
            fix_missing();
        } else if (picked.m_id == ZaZorad::C_NotifyFast) {
            show_fasting();
        }
    }
    if (ui.notifyBar != nullptr) {
        // With the selection cleared, the same entry can be picked again and counts as a new
        // selection.
        ui.notifyBar->get_tree()->clearSelection();
    }
    return OmErrC_ok;
}

int OmCalMainQt::url_called(const string& command, const string& argument, const OmTagValue&)
{
    // Upper and lower case are the same here, so "note" and "NOTE" both match. Any other command
    // is ignored and still reported as handled.
    if (QString::fromStdString(command).compare(QString::fromStdString(C_URLNote),
                                                Qt::CaseInsensitive) != 0) {
        return OmErrC_ok;
    }
    // Any program may call the scheme: the note is plain text of bounded
    // length, and the user agrees to keep it.
    QString text = QString::fromStdString(argument);
    // The limit counts QString units, not bytes, so the note may take more than C_MaxUrlNote bytes
    // once stored as UTF-8. It is cut before the question, so the user sees exactly the text that
    // will be added.
    if (static_cast<std::size_t>(text.size()) > C_MaxUrlNote) {
        text.truncate(static_cast<int>(C_MaxUrlNote));
    }
    // Trimming serves only this test: a note of blanks alone is dropped without asking, while any
    // other keeps its spaces.
    if (text.trimmed().isEmpty()) {
        return OmErrC_ok;
    }
    if (!OmMessageBoxQt::question(this, "Add Note",
                                  "Another program asks to add this note:\n\n" +
                                      text.toStdString() + "\n\nAdd it?")) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(m_ririz.add_note(text.toStdString()));
    OM_PROPAGATE(on_db_changed());
    return OmErrC_ok;
}

int OmCalMainQt::store_layout()
{
    // Each store is tried; a failure is shown but never keeps the window
    // from running its unload, so no change is lost to a settings fault.
    int result = OmErrC_ok;
    // All three stores run while the list is built, before the first result is looked at, so one
    // failure cannot skip another store. If the columns and the tab both fail, both are reported
    // and the tab's value is returned.
    for (int value :
         {OmWindowQt::store_columns(*ui.dayTable), OmWindowQt::store_splitter(*ui.summarySplitter),
          OmWindowQt::store_tab(*ui.tabWidget)}) {
        if (isomwarn(value)) {
            omhandle_error(value, 2);
            result = value;
        }
    }
    return result;
}

void OmCalMainQt::wait_for_food_table()
{
    OmNuttab* table = OmCalMgr::get_altdb();
    // With no table, or no load ever started, there is nothing to wait for and no result to
    // report.
    if (table == nullptr || !table->load_started()) {
        return;
    }
    // Waits in turns of 50 ms with an event loop running, so painting and timers go on. User input
    // is held back, or a click could start new work in a window that is about to close. The wait
    // has no upper limit: it lasts until is_loading() turns false.
    while (table->is_loading()) {
        QEventLoop loop;
        QTimer::singleShot(50, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // Reports how the load ended, which is known only now.
    omhandle_error(table->nuttab_loaded(), 3);
}

void OmCalMainQt::closeEvent(QCloseEvent* event)
{
    try {
        store_layout();
        wait_for_food_table();
    } catch (...) {
        // Catching everything keeps exceptions out of Qt's event handling and makes sure that the
        // base closeEvent() below is reached.
        omhandle_error(omerror(OmErrC_InvalidValue, OMLOC, "Storing the window layout failed."), 2);
    }
    OmDBManagerQt::closeEvent(event);
}

void OmCalMainQt::resizeEvent(QResizeEvent* event)
{
    OmDBManagerQt::resizeEvent(event);
    // Set again after the base has handled the resize, so the graph works with the view as it now
    // is.
    impl->m_summaryGraph.set_view(ui.summaryGraph);
}

void OmCalMainQt::do_update_display()
{
    // A slot has no caller to hand an error to, so it is reported here.
    omhandle_error(on_db_changed(), 2);
}

void OmCalMainQt::on_actionUserDetails_triggered()
{
    // As the other set-up entries: the lists come back whole afterwards.
    clear_filter();
    OmDCalUserQt::start(m_ririz, this);
    do_update_display();
}

void OmCalMainQt::save_selected()
{
    handle_save_error(user_save());
}

void OmCalMainQt::saveas_selected()
{
    // The title is renewed only when the handled result is below 2; otherwise the window keeps the
    // title it had.
    if (omhandle_error(user_save_as(), 2) < 2) {
        omhandle_error(set_window_title(), 2);
    }
}

void OmCalMainQt::quit_selected()
{
    // Takes the same two steps as closeEvent() and in the same order, since they have to be done
    // before user_quit() begins to end the session.
    store_layout();
    wait_for_food_table();
    omhandle_error(user_quit(true), 2);
}
