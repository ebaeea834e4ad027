// The calorie application's main window: a database window over one ririz
// that shows its calorie data on six tabs (home page, the day, my foods,
// the food-composition table, my exercise, summary) with the day's
// navigation and record commands.
#pragma once

#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibDate/date/omdate.h"
#include "ui_omcalmainqt.h"

#include <QColor>
#include <QString>

#include <iosfwd>
#include <string>
#include <vector>

class OmCalMainQtImpl;
class OmDRecordMgr;
class OmDCalPage;
class OmTableEntry;
class OmTreeWidgetQt;
class QTableWidgetItem;
class ZaZorad;

class OmCalMainQt : public OmDBManagerQt
{
    Q_OBJECT
public:
    using string = std::string;

    static const string C_PasteBuffer;
    static const string C_URLNote;
    static const string C_URLStart;
    // Text that arrives through the program's URL scheme is cut to this
    // length before it becomes a note.
    static constexpr std::size_t C_MaxUrlNote = 2000;
    // The feedback check follows a new record after this long.
    static constexpr int C_FeedbackDelayMs = 1000;

    OmCalMainQt(ZaZorad& ririz, const string& extension, QWidget* parent);
    ~OmCalMainQt() override;

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int show_dialog() override;
    int update_display() override;
    int generate_notify(OmNotifyList& list) override;
    int select_notify(const OmIdList& ids) override;
    int display_started() override;
    int url_called(const string& command, const string& argument, const OmTagValue& tags) override;

    int update_toolbar();
    int update_menus();
    // Fills the Measurement menu with one "Record ..." entry per measurement
    // target; rebuilt at every display.
    int measurement_menu();

    // --- The day table, the measurement list and the summary -------------
    int display_records(const OmDCalPage& page);
    int display_record_group(const OmDCalPage& page, bool food, bool planned);
    QTableWidgetItem* create_item(int row, int column, const string& text, bool read_only,
                                  bool selectable, bool right_align, const OmId& id, QColor colour);
    QTableWidgetItem* create_item(int row, int column, const OmTableEntry& entry, bool read_only,
                                  bool selectable, bool right_align);
    int display_measurement(const OmDCalPage& page);
    int display_summary();
    void set_select(int record_id, bool edit);
    int set_ririz_focus();
    int set_planned(int record_id, bool planned);
    // Moves the day to the date the text gives with the time appended; a
    // text the reader refuses is quoted without it, as the user wrote it.
    int go_date(const string& text, const string& time);
    // The ratings the food and exercise lists let through: bit k for
    // rating k, one per ticked box of the bar.
    unsigned get_rating_flags() const;
    // The first selected id of the tab's food or exercise list.
    int selected_input(const QWidget* tab) const;
    void start_record_flow(int input);
    void start_input_edit(int id, bool create, bool food, bool check_missing);
    void no_food_table_change();

    // For the tests and the screens built on the window.
    Ui_OmCalMainQt& form() { return ui; }
    OmCalMainQtImpl& get_impl() { return *impl; }
    OmDRecordMgr& record_mgr();
    const string& get_extension() const { return m_extension; }

public Q_SLOTS:
    void do_update_display();
    void appButton_pressed();
    void on_tabWidget_currentChanged(int index);
    void on_actionNextDay_triggered();
    void on_actionLastDay_triggered();
    void on_actionToday_triggered();
    void on_actionGoDate_triggered();
    void date_browsed(OmDate date);
    void date_modified();
    void filter_modified(const QString& text);
    void summary_changed(const QString& text);
    void export_view() {}
    void on_dayTable_cellClicked(int row, int column);
    // Opens the record of the cell in the record editor.
    void on_dayTable_cellDoubleClicked(int row, int column);
    void on_dayTable_cellChanged(int row, int column);
    void on_dayTable_enterPressed();
    void on_dayTable_customContextMenuRequested(const QPoint& pos);
    void on_summaryTable_cellClicked(int row, int column);
    void on_summaryTable_itemSelectionChanged();
    void on_actionDelete_triggered();
    // Opens the history of the selected record, measurement, food or
    // exercise.
    void on_actionDetails_triggered();
    void remove_record(string confirmation, OmId id);
    void plan_changed(bool planned);
    void add_pressed();
    // The record commands: what each does depends on the tab in front.
    void on_actionAdd_triggered();
    void on_actionAddRiriz_triggered();
    void on_actionCopy_triggered();
    void on_actionAddMyFood_triggered();
    void on_actionEdit_triggered();
    void on_actionFind_triggered();
    void confirm_search(string text);
    void remove_input(string confirmation, OmId id);
    // The serving-size dialog of a food taken from the food table closed.
    void serve_selected(int result);
    // The end of an add-record flow: shows the record and completes the
    // operation "Add Entry".
    void new_record(int id);
    void record_selected(int recordID);
    // Starts recording for the meal on the date; the values of a daily
    // meal already recorded are opened instead.
    void add_meal(int mealID, OmDate date);
    void add_input(int inputID, double quantity, OmDate date);
    // Moves to the first day a meal (any meal when negative) misses its
    // record and starts recording it.
    void go_missing(int mealID);
    void edit_completed(int) { do_update_display(); }
    void save_selected();
    void saveas_selected();
    void quit_selected();
    void on_actionUserDetails_triggered();
    void on_actionTargets_triggered();
    void on_actionMeals_triggered();
    void show_tracker();
    void show_daily();
    void show_fasting();
    void show_goal();
    void preferences_selected();
    // After the preferences dialog: a newly chosen food file is loaded.
    void settings_changed();
    // The missing-values chain: set every missing value to 0, or walk
    // through the items one editor at a time.
    void fix_missing();
    // File and data commands.
    void new_selected();
    void open_selected();
    void import_selected();
    void export_selected();
    void recent_seleted();
    void on_actionExportBuffer_triggered();
    void on_actionImportBuffer_triggered();
    void on_actionExportMyFoods_triggered();
    void on_actionExportMyExercise_triggered();
    void on_actionExportSummary_triggered();
    void on_actionImportMyFoods_triggered();
    void on_actionImportMyExercise_triggered();
    void confirm_import_food(string fileName);
    void confirm_import_exercise(string fileName);
    void complete_fix_missing(string option);
    void fix_missing_continue(int inputId);
    void fix_missing_finished(int result);
    void go_food_tab();
    void go_exercise_tab();
    // The lists: a selection becomes the one the edit commands act on, an
    // activated row opens its editor, a right click its commands.
    void food_list_selected();
    void fooddb_list_selected();
    void exercise_list_selected();
    void on_measurementList_idSelected();
    void food_list_activated(OmId id);
    void fooddb_list_activated(OmId id);
    void exercise_list_activated(OmId id);
    void on_measurementList_idActivated(OmId id);
    void on_foodList_customContextMenuRequested(const QPoint& pos);
    void on_foodDBList_customContextMenuRequested(const QPoint& pos);
    void on_exerciseList_customContextMenuRequested(const QPoint& pos);
    void on_measurementList_customContextMenuRequested(const QPoint& pos);
    // Records a measurement of the target of the triggering entry of the
    // Measurement menu (the first entry when called otherwise).
    void record_measurement();
    void quick_note();
    // Turns the quick note into the details of a new record.
    void note_done(int noteID);
    // Offers the feedback dialog when it is due.
    void get_feedback();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void name_bare_tabs();
    // Lets a running food-composition load end without stopping the GUI
    // thread's events; returns at once when none was started.
    static void wait_for_food_table();
    int display_tab(const string& filter, bool filter_focus);
    int store_layout();
    void clear_filter();
    // Keeps the top bar's measurement button on the menu's first entry.
    void place_measurement_button();
    // Opens the list's menu of commands at the row under pos, when that row
    // names an item.
    void list_menu(OmTreeWidgetQt& list, const QPoint& pos, bool found,
                   const std::vector<QAction*>& actions);
    // Gives a record made from a quick note the note's text; the note to
    // delete then, or -1.
    int take_note(int record_id);

    Ui_OmCalMainQt ui;
    ZaZorad& m_ririz;
    string m_extension;
    OmCalMainQtImpl* impl = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmCalMainQt& window);
