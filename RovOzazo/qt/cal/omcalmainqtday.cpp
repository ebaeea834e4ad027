// The calorie window's day: the day table with its meal groups and record
// rows, the measurement list, the summary tab, moving the day, and the
// commands on the day's records.
#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omunits.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/omdetailseditqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omsetcursorqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omcalmainqt.h"
#include "RovOzazo/qt/cal/omcalmainqtimpl.h"
#include "RovOzazo/qt/cal/omdinputeditqt.h"
#include "RovOzazo/qt/cal/omdservesizeqt.h"
#include "RovOzazo/qt/cal/omdvalueeditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omcalsummarypage.h"
#include "RovOzazo/ririz/cal/omdcalpage.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/cal/omdmeasurement.h"
#include "RovOzazo/ririz/cal/omdrecord.h"
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <set>

namespace
{

// Fixed cell backgrounds of the day table: white for plain record and limit cells, the darker grey
// for the "Meals" and "Exercise" heading rows, the lighter grey for the totals of a single meal
// group.
const QColor C_White(255, 255, 255);
const QColor C_Grey200(200, 200, 200);
const QColor C_Grey240(240, 240, 240);
// Marks cells that stand for no record or meal, such as labels and limits. The double-click and
// context-menu handlers of the day table turn away ids below 0, so a cell created with this id
// opens nothing.
const OmId C_NoId(-1, -1, -1);

// Works on a copy of the table's own font, so family and size follow the widget and just weight
// and underline differ. 75 is Qt's Bold on its 0 to 99 weight scale. Used for the "Total" row and
// the two group headings.
QFont heading_font(const QTableWidget& table)
{
    QFont font = table.font();
    font.setWeight(75);
    font.setUnderline(true);
    return font;
}

QFont label_font(const QTableWidget& table)
{
    QFont font = table.font();
    font.setWeight(75);
    return font;
}

} // namespace

// Cells of the day table are made here; the other overload ends here too. The id stored with the
// cell is what the click, edit and menu handlers later read back through get_item_id(), so a wrong
// id makes the commands act on the wrong record. Column -1 is used for row labels, which is why it
// is not part of the column count in display_records(). An invalid colour keeps the table's own
// background.
QTableWidgetItem* OmCalMainQt::create_item(int row, int column, const string& text, bool read_only,
                                           bool selectable, bool right_align, const OmId& id,
                                           QColor colour)
{
    QTableWidgetItem* item = ui.dayTable->set_cell(row, column, id, text, read_only, selectable);
    if (item == nullptr) {
        return nullptr;
    }
    if (right_align) {
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    if (colour.isValid()) {
        item->setBackground(colour);
    }
    return item;
}

// Takes text, id and colour from the entry and passes them on to the overload above.
QTableWidgetItem* OmCalMainQt::create_item(int row, int column, const OmTableEntry& entry,
                                           bool read_only, bool selectable, bool right_align)
{
    // The entry's colour is in percent; a component out of range leaves
    // the cell without a background.
    const OmColour& c = entry.get_colour();
    // Scales percent to Qt's 0 to 255 and drops the fraction: 50 becomes 127, 100 becomes 255,
    // while -1 becomes -2 and fails the range test below.
    const int red = static_cast<int>(255 * c.get_red() / 100);
    const int green = static_cast<int>(255 * c.get_green() / 100);
    const int blue = static_cast<int>(255 * c.get_blue() / 100);
    // A default QColor is invalid, and the other overload skips setBackground() for it. That is
    // how an out-of-range component ends up as no colour.
    QColor colour;
    if (red >= 0 && red <= 255 && green >= 0 && green <= 255 && blue >= 0 && blue <= 255) {
        colour = QColor(red, green, blue);
    }
    return create_item(row, column, entry.get_text(), read_only, selectable, right_align,
                       entry.get_id(), colour);
}

// Rebuilds the whole day table from the page. The order of the rows is the order of the calls: the
// summary rows first, then the meals, the exercise, and last the "Active" and "Resting" rows,
// since the later parts append at rowCount(). The work runs between start_refill() and
// complete_refill(), and each way out after start_refill() must reach complete_refill().
int OmCalMainQt::display_records(const OmDCalPage& page)
{
    const OmCalMgr& cal = m_ririz.calC();
    OmTableWidgetQt& table = *ui.dayTable;
    const OmDateSlot slot = OmDateUtils::day_slot(page.get_date());
    // True for today and for days to come, false once the day shown has ended. A finished day has
    // nothing left to eat or do, so it gets three summary rows instead of four.
    const bool remaining = !(OmDateUtils::now() > slot.m_end);
    table.start_refill();
    const bool planned = cal.planned_records(slot);
    // Number of columns before the first target: the count, plus the plan button when the day has
    // planned records. Target k is shown in column offset + k, so the third target (k = 2) is in
    // column 4 with plans and in column 3 without. display_record_group() derives the same offset
    // from the planned flag and must stay in step.
    const int offset = planned ? 2 : 1;
    const int columns = cal.get_ntargets() + offset;
    // The table widget is reused from one display to the next, so its column count is adjusted in
    // both directions. It changes when the number of targets changes or when the day shown gains
    // or loses its plan column.
    while (table.columnCount() > columns) {
        table.removeColumn(0);
    }
    while (table.columnCount() < columns) {
        table.insertColumn(table.columnCount());
    }
    // The header labels are given by position, so "Plan" has to be added under the same condition
    // that made the offset 2. Otherwise each target's heading would be one column off.
    QStringList headers{"Count"};
    if (planned) {
        headers << "Plan";
    }
    for (const std::string& heading : page.m_heading) {
        headers << QString::fromStdString(heading);
    }
    table.setHorizontalHeaderLabels(headers);
    // Dropping the rows also deletes the buttons placed in them, because a table widget owns its
    // cell widgets. The rows below are then inserted from 0 again.
    table.setRowCount(0);

    const QFont heading = heading_font(table);
    const QFont label = label_font(table);
    const char* labels[] = {"Total", "Minimum", "Maximum", "Remaining"};
    const int summary_rows = remaining ? 4 : 3;
    for (int r = 0; r < summary_rows; ++r) {
        table.insertRow(r);
        QTableWidgetItem* item =
            create_item(r, -1, labels[r], true, false, false, C_NoId, QColor());
        item->setFont(r == 0 ? heading : label);
        for (int c = 0; c < offset; ++c) {
            create_item(r, c, "", true, false, true, C_NoId, C_White);
        }
    }
    // Fills the summary rows column by column. The total sets the number of columns; the minimum,
    // maximum and remaining lists may be shorter, and their missing cells are left out. Totals and
    // remaining values keep the colour and id of their entries, while the limits are plain white.
    for (std::size_t k = 0; k < page.m_total.size(); ++k) {
        const int column = offset + static_cast<int>(k);
        create_item(0, column, page.m_total[k], true, false, true);
        if (k < page.m_minimum.size()) {
            create_item(1, column, page.m_minimum[k], true, false, true, C_NoId, C_White);
        }
        if (k < page.m_maximum.size()) {
            create_item(2, column, page.m_maximum[k], true, false, true, C_NoId, C_White);
        }
        // Row 3 exists just when the remaining row was inserted above, so the flag has to be
        // tested here as well as the size of the list.
        if (remaining && k < page.m_remaining.size()) {
            create_item(3, column, page.m_remaining[k], true, false, true);
        }
    }
    int result = display_record_group(page, true, planned);
    if (!isomwarn(result)) {
        result = display_record_group(page, false, planned);
    }
    // The refill is closed before the error is passed up, so that a failed group does not leave
    // the table in its refill state.
    if (isomwarn(result)) {
        table.complete_refill();
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    const struct {
        const char* label;
        const std::vector<std::string>& texts;
    } energy[] = {{"Active", page.m_activeText}, {"Resting", page.m_restingText}};
    for (const auto& e : energy) {
        const int r = table.rowCount();
        table.insertRow(r);
        create_item(r, -1, e.label, true, false, false, C_NoId, QColor())->setFont(label);
        for (int c = 0; c < offset; ++c) {
            create_item(r, c, "", true, false, true, C_NoId, C_White);
        }
        for (std::size_t k = 0; k < e.texts.size(); ++k) {
            create_item(r, offset + static_cast<int>(k), e.texts[k], true, false, true, C_NoId,
                        C_White);
        }
    }
    table.complete_refill();
    return OmErrC_ok;
}

// Appends one block to the day table: a grey heading row with the totals of all meals or all
// exercise, then for each group a row with its name, add button and totals, followed by one row
// per record. Rows are added at the current end, so display_records() must have put the summary
// rows in first.
int OmCalMainQt::display_record_group(const OmDCalPage& page, bool food, bool planned)
{
    const OmCalMgr& cal = m_ririz.calC();
    OmTableWidgetQt& table = *ui.dayTable;
    const int offset = planned ? 2 : 1;
    const QFont label = label_font(table);

    int r = table.rowCount();
    table.insertRow(r);
    QTableWidgetItem* head =
        create_item(r, -1, food ? "Meals" : "Exercise", true, false, false, C_NoId, C_Grey200);
    head->setFont(heading_font(table));
    for (int c = 0; c < offset; ++c) {
        create_item(r, c, "", true, false, true, C_NoId, C_Grey200);
    }
    const std::vector<std::string>& totals = food ? page.m_foodTotalText : page.m_exerciseTotalText;
    for (std::size_t k = 0; k < totals.size(); ++k) {
        create_item(r, offset + static_cast<int>(k), totals[k], true, false, true, C_NoId,
                    C_Grey200);
    }

    const int daily = cal.get_daily_meal();
    const int day_meal = cal.get_day_meal();
    const OmDate today = OmDateUtils::start_day(OmDateUtils::now());
    for (const OmDCalPageGroup* group : page.get_groups(food)) {
        const int meal = group->m_id;
        // The daily meal and the day meal are special groups that can be switched off in the
        // calorie settings; when they are, their groups get no row at all.
        if ((meal == daily && !cal.use_daily()) || (meal == day_meal && !cal.use_day())) {
            continue;
        }
        r = table.rowCount();
        table.insertRow(r);
        create_item(r, -1, group->m_name, true, false, false)->setFont(label);
        if (!(meal == day_meal && !(page.get_date() > today))) {
            // This overload takes its text from the entry, so the name is written and then
            // blanked, leaving an empty cell behind the button. The meal's id is kept in the
            // item's user data.
            QTableWidgetItem* under = create_item(r, 0, group->m_name, true, false, false);
            under->setText("");
            under->setData(Qt::UserRole, meal);
            const char* icon = meal == day_meal ? ":/images/32/Steps.png"
                               : meal == daily  ? ":/LibGui/images/32/Edit.png"
                                                : ":/LibGui/images/32/Add.png";
            // No parent is given, because setCellWidget() below hands the button to the table,
            // which deletes it with its row.
            auto* button = new QPushButton(QIcon(icon), "");
            button->setFlat(true);
            button->setMaximumWidth(36);
            button->setToolTip(food ? QString("Record a food that you ate for ") +
                                          QString::fromStdString(group->m_name.get_text())
                                    : QString("Record an exercise session you completed."));
            // One slot serves all the add buttons. add_pressed() finds the meal by reading this
            // property from the sender, so the name "Meal" must match there.
            button->setProperty("Meal", meal);
            connect(button, &QPushButton::clicked, this, &OmCalMainQt::add_pressed);
            table.setCellWidget(r, 0, button);
        }
        for (std::size_t k = 0; k < group->m_totalText.size(); ++k) {
            create_item(r, offset + static_cast<int>(k), group->m_totalText[k], true, false, true,
                        OmId(meal, -1, -1), C_Grey240);
        }
        // The two special meals show just their totals. Their values are opened through add_meal()
        // and not listed as records.
        if (meal == daily || meal == day_meal) {
            continue;
        }
        for (const OmDCalPageEntry* entry : group->m_entry) {
            const OmId id(entry->m_id, -1, -1);
            r = table.rowCount();
            table.insertRow(r);
            QTableWidgetItem* name =
                create_item(r, -1, "    " + entry->m_name, true, true, false, id, C_White);
            if (planned) {
                auto* plan = new QPushButton();
                plan->setFlat(true);
                plan->setCheckable(true);
                plan->setMaximumWidth(20);
                // The state is set before the signal is connected. In the other order, filling the
                // table would emit toggled() for each planned record and run plan_changed(), which
                // would close an operation as if the user had changed the plan.
                plan->setChecked(entry->m_planned);
                // plan_changed() reads this property from its sender to find the record.
                plan->setProperty("ID", entry->m_id);
                plan->setStyleSheet("QPushButton:Checked { background: white; border: none; }");
                plan->setIcon(QIcon(entry->m_planned
                                        ? ":/ZiDevidOzoziv/images/32/Todo.png"
                                        : ":/ZiDevidOzoziv/images/32/TodoComplete.png"));
                connect(plan, &QPushButton::toggled, this, &OmCalMainQt::plan_changed);
                table.setCellWidget(r, 1, plan);
                // The highlight of a record that is due soon sits inside the planned branch, so a
                // day without planned records does not show it.
                if (entry->m_soon) {
                    name->setBackground(QColor(255, 200, 200));
                }
            }
            // The quantity is the one cell of a record row that is not read-only.
            // on_dayTable_cellChanged() takes over what is typed here, and
            // on_dayTable_cellDoubleClicked() leaves editable cells to the in-place editor, so a
            // change of this flag affects both.
            create_item(r, 0, entry->m_quantity, false, true, true, id, C_White);
            for (std::size_t k = 0; k < entry->m_value.size(); ++k) {
                create_item(r, offset + static_cast<int>(k), entry->m_value[k], true, true, true,
                            id, C_White);
            }
        }
    }
    return OmErrC_ok;
}

// Refills the measurement list and hides it on a day without measurements. Each row carries the id
// of its measurement, which is what Edit and Delete use when this list was the last one clicked.
int OmCalMainQt::display_measurement(const OmDCalPage& page)
{
    OmTreeWidgetQt& list = *ui.measurementList;
    const OmCalMgr& cal = m_ririz.calC();
    list.start_refill();
    list.setVisible(page.m_measurement.size() > 0);
    for (const OmDMeasurement* m : page.m_measurement) {
        const OmDCalTarget* target = cal.get_target_id(m->get_targetid());
        // Name and units come from the target, so a measurement whose target cannot be found is
        // left out instead of being shown without a unit.
        if (target == nullptr) {
            continue;
        }
        list.add(OmId(m->get_id(), -1, -1),
                 {target->get_name(), m->get_time().to_string("%H:%M"),
                  OmUnits::to_text(m->get_value(), target->get_units(), -1, true, false)});
    }
    list.complete_refill();
    return OmErrC_ok;
}

// Builds the summary table for the range picked in the combo box and draws the selected rows as a
// graph. The table is kept in the impl, because a later change of selection redraws the graph from
// it without computing the summary again.
int OmCalMainQt::display_summary()
{
    OmSetCursorQt wait(Qt::WaitCursor);
    OmCalMainQtImpl& p = *impl;
    // Row 0 is chosen when nothing is selected, so that the graph has a row to draw. This happens
    // at the first display and also after the user has cleared the selection.
    if (p.m_summaryIds.size() == 0) {
        p.m_summaryIds.add(OmId(0, -1, -1));
    }
    const int range = p.m_summaryCombo != nullptr ? p.m_summaryCombo->currentData().toInt() : 1;
    p.m_summaryTable = OmTable();
    OM_PROPAGATE(OmCalSummaryPage::create_summary(m_ririz, p.m_summaryTable, range, -1));
    // Filling the table and restoring its selection would otherwise emit itemSelectionChanged().
    // Its handler clears m_summaryIds, the very list populate() is given here.
    ui.summaryTable->blockSignals(true);
    const int filled = ui.summaryTable->populate(p.m_summaryTable, p.m_summaryIds, true, true);
    ui.summaryTable->blockSignals(false);
    // The result is checked after the signals are back on. Returning straight from populate() on
    // an error would leave the table silent, and later clicks would no longer change the graph.
    OM_PROPAGATE(filled);
    p.m_summaryGraph.set_view(ui.summaryGraph);
    OM_PROPAGATE(p.m_summaryGraph.display_table(p.m_summaryTable, p.m_summaryIds, false,
                                                OmGraphQt::E_ShareUnit, OmGraphSource::E_Number));
    return OmErrC_ok;
}

// Asks the next displays to bring a row into view. The sign of the stored number holds the mode:
// set_select(42, true) stores 42, which scrolls to record 42 and opens its quantity for typing,
// while set_select(42, false) stores -42, which just scrolls. Passing 0 cancels a pending request.
// The time is noted because the request expires.
void OmCalMainQt::set_select(int record_id, bool edit)
{
    if (edit) {
        impl->m_selectRecord = record_id;
        ui.homeWidget->mark_record_selected(record_id);
    } else {
        impl->m_selectRecord = -record_id;
    }
    impl->m_selectTime = OmDateUtils::now();
}

// Carries out what set_select() asked for. The request is not used up by this call: it is repeated
// at each call until C_SelectSeconds have passed, and then it is reset to 0. An item that is not
// in the table is no error, and the request stays pending in case a later refill brings it.
int OmCalMainQt::set_ririz_focus()
{
    OmCalMainQtImpl& p = *impl;
    if (p.m_selectRecord == 0) {
        return OmErrC_ok;
    }
    // Without this limit, a refresh long after the record was added would still pull the focus
    // back to the day table and reopen the editor.
    if (!(OmDateUtils::now() < p.m_selectTime + OmDuration(OmCalMainQtImpl::C_SelectSeconds))) {
        p.m_selectRecord = 0;
        return OmErrC_ok;
    }
    const int record = p.m_selectRecord > 0 ? p.m_selectRecord : -p.m_selectRecord;
    QTableWidgetItem* item = ui.dayTable->get_item(OmId(record, -1, -1), 0);
    if (item == nullptr) {
        return OmErrC_ok;
    }
    ui.dayTable->scrollToItem(item);
    if (p.m_selectRecord > 0) {
        ui.dayTable->setFocus(Qt::OtherFocusReason);
        ui.dayTable->setCurrentItem(item);
        ui.dayTable->editItem(item);
    }
    return OmErrC_ok;
}

// --- Moving the day -----------------------------------------------------------

int OmCalMainQt::go_date(const string& text, const string& time)
{
    // The text and the time are read as one string, so the time may also hold a step: " +1d 12PM"
    // after a day gives noon of the following day. The error message quotes the text alone.
    const OmDate date = OmDateUtils::read_date(text + time, nullptr, nullptr);
    if (!date.is_ok()) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "\"%s\" is not a date.", text.c_str());
    }
    OM_PROPAGATE(m_ririz.cal().set_date(date));
    return OmErrC_ok;
}

// Moves on by one day through the date reader. Formatting the day without its time lets the
// appended part set the hour. As elsewhere in this file, a result of omhandle_error() below 2 lets
// the command go on and 2 or more ends it, so a refused date leaves the display as it was.
void OmCalMainQt::on_actionNextDay_triggered()
{
    const string day = m_ririz.calC().day().get_date().to_string("%d-%b-%Y");
    if (omhandle_error(go_date(day, " +1d 12PM"), 2) < 2) {
        do_update_display();
    }
}

// "Last" means the day before the one shown, written as a step of -1 day; it does not look for the
// latest day with records.
void OmCalMainQt::on_actionLastDay_triggered()
{
    const string day = m_ririz.calC().day().get_date().to_string("%d-%b-%Y");
    if (omhandle_error(go_date(day, " +-1d 12PM"), 2) < 2) {
        do_update_display();
    }
}

void OmCalMainQt::on_actionToday_triggered()
{
    if (omhandle_error(go_date("now", " 12PM"), 2) < 2) {
        do_update_display();
    }
}

void OmCalMainQt::date_modified()
{
    if (impl->m_dateEdit == nullptr) {
        return;
    }
    if (omhandle_error(go_date(impl->m_dateEdit->get_text(), " 12PM"), 2) < 2) {
        do_update_display();
    }
}

// The date picked in the dialog comes back through date_browsed(), which sets it as it is, without
// the noon that the other ways of moving the day append.
void OmCalMainQt::on_actionGoDate_triggered()
{
    omhandle_error(OmDateTimeSelectQt::find_date(this, &OmCalMainQt::date_browsed, false,
                                                 m_ririz.calC().day().get_date(), this),
                   2);
}

void OmCalMainQt::date_browsed(OmDate date)
{
    if (omhandle_error(m_ririz.cal().set_date(date), 2) < 2) {
        do_update_display();
    }
}

void OmCalMainQt::filter_modified(const QString&)
{
    do_update_display();
}

void OmCalMainQt::summary_changed(const QString&)
{
    do_update_display();
}

// --- The day table -----------------------------------------------------------

void OmCalMainQt::on_dayTable_cellClicked(int row, int column)
{
    const OmCalMgr& cal = m_ririz.calC();
    QTableWidgetItem* item = ui.dayTable->item(row, column);
    if (item != nullptr) {
        const int id = ui.dayTable->get_item_id(item).m_id;
        OmIdList& marked = ui.dayTable->m_selected;
        // A click on a meal row does not change the marked record. The list is also left alone
        // when the record is already first in it, so clicking another cell of the same row keeps
        // the selection.
        if (cal.get_meal_id(id) == nullptr && cal.get_record_id(id) != nullptr &&
            (marked.size() == 0 || marked.first_id() != id)) {
            marked.clear();
            marked.add(OmId(id, -1, -1));
        }
    }
    // Edit, Copy and Delete ask which list was used last, so this is set for a click on any row,
    // including headings and totals.
    impl->m_lastList = ui.dayTable;
}

void OmCalMainQt::on_dayTable_cellDoubleClicked(int row, int column)
{
    QTableWidgetItem* item = ui.dayTable->item(row, column);
    // A quantity cell is typed into where it is.
    if (item == nullptr || (item->flags() & Qt::ItemIsEditable) != 0) {
        return;
    }
    const int id = ui.dayTable->get_item_id(item).m_id;
    // Meals, headings and totals open nothing.
    if (id < 0 || m_ririz.calC().get_meal_id(id) != nullptr ||
        m_ririz.calC().get_record_id(id) == nullptr) {
        return;
    }
    // The completion slot is given as a string. The leading 1 is the code that Qt's SLOT() macro
    // puts before a method's signature, so the name and argument types must match the declared
    // slot exactly; a mismatch shows up at run time, not when compiling.
    omhandle_error(OmDEntryEditQt::start_record(m_ririz, id, false,
                                                OmSlotQt(this, "1do_update_display()"), this),
                   2);
    omhandle_error(on_db_changed(), 2);
}

void OmCalMainQt::on_dayTable_cellChanged(int row, int column)
{
    QTableWidgetItem* item = ui.dayTable->item(row, column);
    if (item != nullptr && column == 0) {
        OmDRecord* record = m_ririz.cal().get_record_id(ui.dayTable->get_item_id(item).m_id);
        if (record != nullptr) {
            // The cell shows the quantity through the locale; it is read
            // back the same way, so "1,5" stays one and a half.
            record->set_quantity(omlocale()->to_double(item->text().toStdString()));
        }
    }
    // The pending selection is dropped before the display is refreshed. Otherwise
    // set_ririz_focus() could reopen the editor on the cell the user has just finished.
    ui.dayTable->m_selected.clear();
    set_select(0, false);
    if (omhandle_error(m_ririz.complete_operation("Quantity Changed"), 2) < 2) {
        do_update_display();
    }
}

void OmCalMainQt::on_dayTable_enterPressed()
{
    ui.dayTable->clearSelection();
}

void OmCalMainQt::on_dayTable_customContextMenuRequested(const QPoint& pos)
{
    QTableWidgetItem* item = ui.dayTable->itemAt(pos);
    if (item == nullptr) {
        return;
    }
    const int id = ui.dayTable->get_item_id(item).m_id;
    if (id < 0 || m_ririz.calC().get_record_id(id) == nullptr) {
        return;
    }
    // The menu's actions work on the marked record of the last used list, not on the mouse
    // position. Both are therefore set to the row under the pointer before the menu opens.
    ui.dayTable->m_selected.clear();
    ui.dayTable->m_selected.add(OmId(id, -1, -1));
    impl->m_lastList = ui.dayTable;
    QMenu menu(this);
    menu.addAction(ui.actionCopy);
    menu.addAction(ui.actionEdit);
    menu.addAction(ui.actionDelete);
    // The position arrives in the coordinates of the viewport, not of the whole table, so it is
    // the viewport that maps it to the screen.
    menu.exec(ui.dayTable->viewport()->mapToGlobal(pos));
}

void OmCalMainQt::on_summaryTable_cellClicked(int, int)
{
    on_summaryTable_itemSelectionChanged();
}

void OmCalMainQt::on_summaryTable_itemSelectionChanged()
{
    OmCalMainQtImpl& p = *impl;
    p.m_summaryIds.clear();
    // Qt reports selected cells, not rows: a selected row of five cells arrives as five items. The
    // set lets each row into the list once, so that it is drawn once.
    std::set<int> seen;
    for (const QTableWidgetItem* item : ui.summaryTable->selectedItems()) {
        if (seen.insert(item->row()).second) {
            p.m_summaryIds.add(OmId(item->row(), -1, -1));
        }
    }
    p.m_summaryGraph.set_view(ui.summaryGraph);
    omhandle_error(p.m_summaryGraph.display_table(p.m_summaryTable, p.m_summaryIds, false,
                                                  OmGraphQt::E_ShareUnit, OmGraphSource::E_Number),
                   2);
}

// --- Record commands ----------------------------------------------------------

void OmCalMainQt::on_actionDelete_triggered()
{
    clear_filter();
    QWidget* tab = ui.tabWidget->currentWidget();
    const OmCalMgr& cal = m_ririz.calC();
    if (tab == ui.myFoodTab || tab == ui.exerciseTab) {
        const bool food = tab == ui.myFoodTab;
        const int id = selected_input(tab);
        const OmDInput* input = cal.get_input_id(id);
        if (input == nullptr) {
            return;
        }
        const bool yes =
            OmMessageBoxQt::question(this, food ? "Remove Food" : "Remove Exercise",
                                     "Are you sure you want to remove " + input->get_name() + "?");
        remove_input(yes ? OmMessageBox::C_Yes : OmMessageBox::C_No, OmId(id, -1, -1));
        return;
    }
    if (tab == ui.nuttabTab) {
        OmMessageBoxQt::information(this, "Delete Food",
                                    "You cannot remove foods from this database.");
        return;
    }
    if (tab != ui.homeTab && tab != ui.ririzTab) {
        return;
    }
    // If the measurement list was used last but has no valid selection, control falls through to
    // the marked record of the day table.
    if (impl->m_lastList == ui.measurementList) {
        const OmIdList& ids = ui.measurementList->m_selected;
        const OmDMeasurement* m = ids.size() > 0 ? cal.get_measurement_id(ids.first_id()) : nullptr;
        if (m != nullptr) {
            const OmDCalTarget* target = cal.get_target_id(m->get_targetid());
            const string value = OmUnits::to_text(
                m->get_value(), target != nullptr ? target->get_units() : -1, -1, true, false);
            const bool yes = OmMessageBoxQt::question(
                this, "Remove Measurement", "Are you sure you want to remove " + value + "?");
            remove_record(yes ? OmMessageBox::C_Yes : OmMessageBox::C_No,
                          OmId(m->get_id(), -1, -1));
            return;
        }
    }
    const OmIdList& marked = ui.dayTable->m_selected;
    const OmDRecord* record = marked.size() > 0 ? cal.get_record_id(marked.first_id()) : nullptr;
    if (record == nullptr) {
        OmMessageBoxQt::information(this, "Delete Record", "Please select a record to delete.");
        return;
    }
    const OmDInput* input = cal.record_input(*record);
    const string text = input != nullptr
                            ? "Are you sure you want to remove " + input->get_name() + "?"
                            : "Are you sure you want to remove this record?";
    const bool yes = OmMessageBoxQt::question(this, "Remove Record", text);
    remove_record(yes ? OmMessageBox::C_Yes : OmMessageBox::C_No, OmId(record->get_id(), -1, -1));
}

// Serves measurements as well as records, since delete_object() is given just the id. Both are
// therefore logged under the same operation name.
void OmCalMainQt::remove_record(string confirmation, OmId id)
{
    if (confirmation != OmMessageBox::C_Yes) {
        return;
    }
    if (omhandle_error(m_ririz.delete_object(id.m_id, "Delete Record"), 2) < 2) {
        do_update_display();
    }
}

void OmCalMainQt::record_selected(int recordID)
{
    impl->m_lastList = ui.dayTable;
    ui.dayTable->m_selected.clear();
    ui.dayTable->m_selected.add(OmId(recordID, -1, -1));
}

void OmCalMainQt::plan_changed(bool planned)
{
    if (sender() == nullptr) {
        return;
    }
    omhandle_error(set_planned(sender()->property("ID").toInt(), planned), 2);
}

// A record that no longer exists is ignored and reported as success, because a button may outlive
// its record until the next refill.
int OmCalMainQt::set_planned(int record_id, bool planned)
{
    OmDRecord* record = m_ririz.cal().get_record_id(record_id);
    if (record == nullptr) {
        return OmErrC_ok;
    }
    record->set_planned(planned);
    // A user's change: it closes an operation of its own.
    OM_PROPAGATE(m_ririz.complete_operation("Plan Changed"));
    OM_PROPAGATE(on_db_changed());
    return OmErrC_ok;
}

void OmCalMainQt::add_pressed()
{
    if (sender() == nullptr) {
        return;
    }
    impl->m_lastList = ui.dayTable;
    // The button's meal on the day shown: the day's values of the daily
    // meals open instead of a second record for the day.
    add_meal(sender()->property("Meal").toInt(), m_ririz.calC().day().get_date());
}

// Ids of the food table belong to a database of their own, so those from the nuttab tab must be
// looked up in OmCalMgr::get_altdb() and not in this window's ririz. Tabs without an input list
// fall back to the selection in my foods.
int OmCalMainQt::selected_input(const QWidget* tab) const
{
    if (tab == ui.myFoodTab) {
        return ui.foodList->m_selected.first_id();
    }
    if (tab == ui.exerciseTab) {
        return ui.exerciseList->m_selected.first_id();
    }
    if (tab == ui.nuttabTab) {
        return ui.foodDBList->m_selected.first_id();
    }
    return ui.foodList->m_selected.first_id();
}

// Starts recording with an input already chosen and no meal given (-1). The pause set here lasts
// until new_record() ends the flow. Resetting m_noteId keeps a quick note from an earlier flow
// from being attached to this record.
void OmCalMainQt::start_record_flow(int input)
{
    set_ui_pause(true);
    impl->m_noteId = -1;
    omhandle_error(impl->m_recordMgr->add_record(input, -1, false, false, 0.0, "", this), 2);
}

// Opens the editor for a food or an exercise; the callers pass -1 as the id to add a new one. When
// the editor ends, edit_completed() refreshes the window.
void OmCalMainQt::start_input_edit(int id, bool create, bool food, bool check_missing)
{
    omhandle_error(OmDInputEditQt::start_edit(m_ririz, id, create, food, false, false,
                                              check_missing, this, "1edit_completed(int)", this),
                   2);
}

void OmCalMainQt::no_food_table_change()
{
    OmMessageBoxQt::information(
        this, "Add...", "You cannot add foods to this database.   Add them to my foods instead.");
}

void OmCalMainQt::on_actionAdd_triggered()
{
    clear_filter();
    QWidget* tab = ui.tabWidget->currentWidget();
    if (tab == ui.homeTab || tab == ui.ririzTab) {
        start_record_flow(ui.foodList->m_selected.first_id());
    } else if (tab == ui.myFoodTab) {
        start_input_edit(-1, false, true, false);
    } else if (tab == ui.nuttabTab) {
        no_food_table_change();
    } else if (tab == ui.exerciseTab) {
        start_input_edit(-1, false, false, false);
    }
}

void OmCalMainQt::on_actionAddRiriz_triggered()
{
    clear_filter();
    QWidget* tab = ui.tabWidget->currentWidget();
    start_record_flow(tab == ui.exerciseTab ? ui.exerciseList->m_selected.first_id()
                                            : ui.foodList->m_selected.first_id());
}

void OmCalMainQt::on_actionCopy_triggered()
{
    clear_filter();
    QWidget* tab = ui.tabWidget->currentWidget();
    OmCalMgr& cal = m_ririz.cal();
    if (tab == ui.homeTab || tab == ui.ririzTab) {
        if (impl->m_lastList != ui.dayTable) {
            return;
        }
        int copy = -1;
        if (omhandle_error(cal.copy_entry(ui.dayTable->m_selected.first_id(), nullptr, copy), 2) >=
            2) {
            return;
        }
        // The copy becomes the marked record, so a following Edit or Delete acts on it and not on
        // the original.
        ui.dayTable->m_selected.clear();
        ui.dayTable->m_selected.add(OmId(copy, -1, -1));
        if (cal.get_record_id(copy) != nullptr) {
            omhandle_error(OmDEntryEditQt::start_record(
                               m_ririz, copy, false, OmSlotQt(this, "1do_update_display()"), this),
                           2);
        }
        omhandle_error(on_db_changed(), 2);
    } else if (tab == ui.myFoodTab || tab == ui.exerciseTab) {
        OmTreeWidgetQt* list = tab == ui.myFoodTab ? ui.foodList : ui.exerciseList;
        int copy = -1;
        if (omhandle_error(cal.copy_entry(list->m_selected.first_id(), nullptr, copy), 2) >= 2) {
            return;
        }
        list->m_selected.clear();
        list->m_selected.add(OmId(copy, -1, -1));
        if (const OmDInput* input = cal.get_input_id(copy)) {
            // The create flag is true because the input was made a moment ago;
            // on_actionEdit_triggered() passes false for one that already existed.
            start_input_edit(copy, true, input->is_food(), true);
        }
        omhandle_error(on_db_changed(), 2);
    } else if (tab == ui.nuttabTab) {
        OmNuttab* table = OmCalMgr::get_altdb();
        const OmDInput* food =
            table != nullptr ? table->calC().get_input_id(ui.foodDBList->m_selected.first_id())
                             : nullptr;
        if (food == nullptr) {
            return;
        }
        // Nothing is copied yet at this point. The dialog asks for the serving, and
        // serve_selected() makes the copy once it has closed with OmErrC_ok.
        omhandle_error(OmDServeSizeQt::get_serving_size(
                           food->get_servingsize(), "",
                           OmUnits::unit_code(food->get_servingunits()), food->get_specificweight(),
                           this, "1serve_selected(int)", this),
                       2);
        omhandle_error(on_db_changed(), 2);
    }
}

void OmCalMainQt::on_actionAddMyFood_triggered()
{
    on_actionCopy_triggered();
}

void OmCalMainQt::on_actionEdit_triggered()
{
    clear_filter();
    QWidget* tab = ui.tabWidget->currentWidget();
    const OmCalMgr& cal = m_ririz.calC();
    if (tab == ui.homeTab || tab == ui.ririzTab) {
        if (impl->m_lastList == ui.measurementList) {
            const int id = ui.measurementList->m_selected.first_id();
            if (cal.get_measurement_id(id) == nullptr) {
                return;
            }
            omhandle_error(OmDEntryEditQt::start_measurement(m_ririz, id, -1, false,
                                                             OmSlotQt(this, "1do_update_display()"),
                                                             this),
                           2);
        } else {
            const int id = ui.dayTable->m_selected.first_id();
            if (cal.get_record_id(id) == nullptr) {
                return;
            }
            omhandle_error(OmDEntryEditQt::start_record(
                               m_ririz, id, false, OmSlotQt(this, "1do_update_display()"), this),
                           2);
        }
        omhandle_error(on_db_changed(), 2);
    } else if (tab == ui.myFoodTab || tab == ui.exerciseTab) {
        const int id = selected_input(tab);
        if (cal.get_input_id(id) != nullptr) {
            start_input_edit(id, false, tab == ui.myFoodTab, true);
        }
    } else if (tab == ui.nuttabTab) {
        no_food_table_change();
    }
}

void OmCalMainQt::on_actionFind_triggered()
{
    if (impl->m_filterEdit == nullptr) {
        return;
    }
    const string text = impl->m_filterEdit->get_text();
    // Text already in the filter box is searched for at once. With an empty box the user is asked,
    // and the answer arrives in confirm_search(), which ignores an empty one.
    if (!text.empty()) {
        confirm_search(text);
        return;
    }
    omhandle_error(
        OmDetailsEditQt::start(this, &OmCalMainQt::confirm_search, "Find Text", "", this), 2);
}

void OmCalMainQt::confirm_search(string text)
{
    if (impl->m_filterEdit == nullptr || text.empty()) {
        return;
    }
    impl->m_filterEdit->set_text(text, false);
    // The first list that has something to show comes to the front.
    ui.tabWidget->setCurrentWidget(ui.myFoodTab);
    // The tab has to be in front and refilled before its rows can be counted, hence the order of
    // switching, refreshing and testing. The food table comes last and stays in front whether or
    // not it has a match.
    if (omhandle_error(on_db_changed(), 2) >= 2 || ui.foodList->topLevelItemCount() > 0) {
        return;
    }
    ui.tabWidget->setCurrentWidget(ui.exerciseTab);
    if (omhandle_error(on_db_changed(), 2) >= 2 || ui.exerciseList->topLevelItemCount() > 0) {
        return;
    }
    ui.tabWidget->setCurrentWidget(ui.nuttabTab);
    omhandle_error(on_db_changed(), 2);
}

void OmCalMainQt::remove_input(string confirmation, OmId id)
{
    if (confirmation != OmMessageBox::C_Yes) {
        return;
    }
    if (omhandle_error(m_ririz.cal().remove_input(id.m_id), 2) < 2) {
        do_update_display();
    }
}

void OmCalMainQt::serve_selected(int result)
{
    if (result != OmErrC_ok) {
        return;
    }
    OmNuttab* table = OmCalMgr::get_altdb();
    // The food is looked up again from the selection, because the dialog closed in a later event
    // and no pointer was kept from the time it was opened.
    const OmDInput* food = table != nullptr
                               ? table->calC().get_input_id(ui.foodDBList->m_selected.first_id())
                               : nullptr;
    if (food == nullptr) {
        return;
    }
    // The changes are made on a local copy, so the entry in the food table keeps its own serving
    // name and size.
    OmDInput copy(*food);
    if (!OmDServeSizeQt::get_serving_name().empty()) {
        copy.set_servingname(OmDServeSizeQt::get_serving_name());
    }
    copy.set_servingsize(OmDServeSizeQt::get_weight(), true);
    int id = -1;
    if (omhandle_error(m_ririz.cal().add_external_input(copy, table->calC(), id), 2) >= 2) {
        return;
    }
    // The copy was added with the serving's weight; the stored food now gets the size and the unit
    // chosen in the dialog.
    if (OmDInput* added = m_ririz.cal().get_input_id(id)) {
        added->set_servingsize(OmDServeSizeQt::get_serving_size(), false);
        added->set_servingunits(OmUnits::get_unit_name(OmDServeSizeQt::get_units()));
    }
    ui.foodList->m_selected.clear();
    ui.foodList->m_selected.add(OmId(id, -1, -1));
    ui.tabWidget->setCurrentWidget(ui.myFoodTab);
    if (omparam()->get_system_value(OmCalMgr::C_ParamEditTransferredFood) == "1") {
        start_input_edit(id, true, true, true);
    }
}

// Moves to the date first, so the day changes even if the id turns out to name no meal. The daily
// and day meals hold one set of values per day: an existing record is opened for editing and the
// method ends there, before the pause is set. Any other case starts a new record.
void OmCalMainQt::add_meal(int mealID, OmDate date)
{
    OmCalMgr& cal = m_ririz.cal();
    if (omhandle_error(cal.set_date(date), 2) > 1) {
        return;
    }
    const OmDMeal* meal = cal.get_meal_id(mealID);
    if (meal == nullptr) {
        return;
    }
    if (mealID == cal.get_daily_meal() || mealID == cal.get_day_meal()) {
        const OmPtrArray<OmDRecord> records =
            cal.query_records(OmDateUtils::day_slot(date), mealID);
        if (records.size() > 0) {
            OmDRecord* first = records[0];
            if (first->get_one_off() != nullptr) {
                omhandle_error(OmDValueEditQt::start(m_ririz, *first, *first->get_one_off(), false,
                                                     OmSlotQt(this, "1new_record(int)"), this),
                               2);
                return;
            }
            // A record of such a meal without values of its own cannot be opened in the value
            // editor. It is removed, and the code below starts a fresh one in its place.
            if (omhandle_error(m_ririz.delete_object(first->get_id(), "Clean Up"), 2) > 1) {
                return;
            }
        }
    }
    const bool future = meal->is_future(date);
    // The fourth argument of add_record() tells that the record is not for now. Here that is a
    // meal still to come or an earlier day; add_input() passes true in the same place for any day
    // other than today.
    const bool before = OmDateUtils::start_day(date) < OmDateUtils::start_day(OmDateUtils::now());
    impl->m_noteId = -1;
    set_ui_pause(true);
    omhandle_error(
        impl->m_recordMgr->add_record(-1, mealID, future, future || before, 0.0, "", this), 2);
}

void OmCalMainQt::add_input(int inputID, double quantity, OmDate date)
{
    if (omhandle_error(m_ririz.cal().set_date(date), 2) > 1) {
        return;
    }
    const bool otherDay = !OmDateUtils::day_slot(OmDateUtils::now()).within(date);
    impl->m_noteId = -1;
    set_ui_pause(true);
    omhandle_error(impl->m_recordMgr->add_record(inputID, -1, false, otherDay, quantity, "", this),
                   2);
}

void OmCalMainQt::go_missing(int mealID)
{
    OmCalMgr& cal = m_ririz.cal();
    const OmDate day = cal.get_missing_meals(mealID);
    if (!day.is_ok()) {
        return;
    }
    if (omhandle_error(cal.set_date(day), 2) > 1) {
        return;
    }
    // A negative id would read as a request to edit a record.
    if (mealID >= 0) {
        set_select(mealID, false);
        add_meal(mealID, day);
    }
    omhandle_error(on_db_changed(), 2);
}

// Ends the flow started by start_record_flow(), add_meal() or add_input(). The order matters: the
// note's text goes into the record before the display is refreshed and before "Add Entry" is
// completed, so it is shown and belongs to that operation. An error on the way returns early, and
// then the note is not deleted.
void OmCalMainQt::new_record(int id)
{
    set_ui_pause(false);
    const int note = take_note(id);
    QWidget* tab = ui.tabWidget->currentWidget();
    if (tab != ui.ririzTab && tab != ui.homeTab) {
        ui.tabWidget->setCurrentWidget(ui.ririzTab);
    }
    // Without a positive id there is no record to select, but the window is still refreshed and
    // the operation completed.
    if (id > 0) {
        set_select(id, true);
    }
    if (omhandle_error(on_db_changed(), 2) >= 2) {
        return;
    }
    ui.mButtonBox->update();
    ui.buttonBox->update();
    if (omhandle_error(m_ririz.complete_operation("Add Entry"), 2) >= 2) {
        return;
    }
    // Deleting closes a step of its own, after the record's.
    if (note >= 0 && omhandle_error(m_ririz.delete_note(note), 2) < 2) {
        omhandle_error(ui.notesBar->update_display(), 2);
    }
    // Feedback is asked for only once nothing is left to record.
    int meal = -1;
    if (!m_ririz.calC().get_missing_meals(meal).is_ok()) {
        // The window is passed as the timer's context, so Qt drops the call if the window is
        // destroyed within the delay.
        QTimer::singleShot(C_FeedbackDelayMs, this, &OmCalMainQt::get_feedback);
    }
}

OmDRecordMgr& OmCalMainQt::record_mgr()
{
    return *impl->m_recordMgr;
}
