// The timesheet tab of the planner window: one week of one resource's time,
// a row per entry and a column per day with daily, per-entry and grand
// totals. Typed cells are read back into the timesheet and submitted as
// work sessions or discarded; they are never dropped without asking: while
// the sheet holds unsubmitted values, reopening the tab keeps them, and a
// step to another week or user waits for the answer to the question.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <memory>
#include <string>

class QComboBox;
class QFrame;
class QPushButton;
class QTableWidget;
class RirizQtData;
class Timesheet;
class Zizev;

class TimesheetQt : public OmDialogQt
{
    Q_OBJECT
public:
    TimesheetQt(Zizev& ririz, const RirizQtData& qtData, QWidget* parent);
    ~TimesheetQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    // The current week; the user stays.
    void initialise();
    int get_user() const;
    int refresh();
    int update_display() override;
    // Asks what to do with unsubmitted changes; the answer comes later.
    int check_submit();
    // The same question for a window about to close: answered before it
    // returns, and OmErrC_okCancel while changes are left unsubmitted.
    int check_close();
    int load_table(bool full);
    int read_values();
    const Timesheet& get_timesheet() const;

    // The answers of the question about unsubmitted changes.
    static const char* const C_Submit;
    static const char* const C_Discard;

    QFrame* buttonBox = nullptr;
    QComboBox* userCombo = nullptr;
    QPushButton* lastWeekButton = nullptr;
    QPushButton* nextWeekButton = nullptr;
    QPushButton* submitButton = nullptr;
    QPushButton* closeButton = nullptr;
    QTableWidget* table = nullptr;

Q_SIGNALS:
    void idSelected(const OmId& id);
    void closed();

public Q_SLOTS:
    void close_pressed();
    void last_week_pressed();
    void next_week_pressed();
    void submit_pressed();
    void on_userCombo_currentIndexChanged(int index);
    void on_table_cellChanged(int row, int col);
    void on_table_currentCellChanged(int row1, int col1, int row, int col);
    void on_table_itemSelectionChanged();
    void confirm_submit(std::string option);

private:
    void setup_form();
    // The user list, the columns and the grid; recompute collects the week
    // from the project first.
    int show_sheet(bool recompute);
    // What waits for the answer to the question about unsubmitted changes.
    enum E_Pending { E_None, E_LastWeek, E_NextWeek, E_User };
    // Runs the step now when nothing is typed, else asks first.
    void step_or_ask(E_Pending step, int user);
    void do_step(E_Pending step, int user);
    void show_user_in_combo();

    struct Impl;
    std::unique_ptr<Impl> impl;
};
