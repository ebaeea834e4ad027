// The calorie window's lists: their selection, activation and context
// menus, the Details command and the rating filter of the food and exercise
// lists.
#include "LibCore/error/omerror.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omtablewidgetqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omcalmainqt.h"
#include "RovOzazo/qt/cal/omcalmainqtimpl.h"
#include "RovOzazo/qt/cal/omdinputhistoryqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QMenu>

// Adds up one distinct power of two per ticked box, so the sum is the same as combining bits: Good
// and Very good ticked give 2 + 8 = 10, all five give 31, none gives 0.
unsigned OmCalMainQt::get_rating_flags() const
{
    // Bit k lets the items of rating k through, as the manager's query reads
    // it; the boxes stand in the bar from very good to very bad instead.
    const struct {
        const QCheckBox* box;
        unsigned value;
    } boxes[] = {
        {impl->m_showNormal, 1},   {impl->m_showGood, 2},     {impl->m_showBad, 4},
        {impl->m_showVeryGood, 8}, {impl->m_showVeryBad, 16},
    };
    unsigned flags = 0;
    for (const auto& b : boxes) {
        // The box pointers start out null, and a box that was never created counts as not ticked.
        if (b.box != nullptr && b.box->isChecked()) {
            flags += b.value;
        }
    }
    return flags;
}

// Picks one id by the current tab and opens its history. On the home and ririz tabs m_lastList
// decides between the measurement list and the day table; a tab that matches neither branch leaves
// the id at -1, so nothing opens.
void OmCalMainQt::on_actionDetails_triggered()
{
    QWidget* tab = ui.tabWidget->currentWidget();
    const OmCalMgr& cal = m_ririz.calC();
    int id = -1;
    if (tab == ui.homeTab || tab == ui.ririzTab) {
        // Anything but the measurement list, including null before a first selection, falls
        // through to the day table.
        if (impl->m_lastList == ui.measurementList) {
            const int shown = ui.measurementList->m_selected.first_id();
            // The selected id is looked up among the measurements before use, because a selection
            // can outlast the item it names.
            id = cal.get_measurement_id(shown) != nullptr ? shown : -1;
        } else {
            const int shown = ui.dayTable->m_selected.first_id();
            id = cal.get_record_id(shown) != nullptr ? shown : -1;
        }
    } else if (tab == ui.myFoodTab || tab == ui.exerciseTab) {
        // Foods and exercises are both inputs of the manager, so one lookup serves both tabs and
        // only the list that supplies the selection differs.
        const OmTreeWidgetQt* list = tab == ui.myFoodTab ? ui.foodList : ui.exerciseList;
        const int shown = list->m_selected.first_id();
        id = cal.get_input_id(shown) != nullptr ? shown : -1;
    }
    // A selection that names nothing (a category row, a deleted item) opens
    // nothing.
    if (id < 0) {
        return;
    }
    omhandle_error(OmDInputHistory::start(m_ririz, id, OmSlotQt(), this), 2);
}

// --- Selection, activation and context menus of the lists -------------------

void OmCalMainQt::food_list_selected()
{
    // The selection is copied into impl. Setting m_lastList here also means that Details on the
    // home tab no longer refers to a measurement selected earlier.
    impl->m_foodIds = ui.foodList->m_selected;
    impl->m_lastList = ui.foodList;
}

void OmCalMainQt::fooddb_list_selected()
{
    impl->m_foodDBIds = ui.foodDBList->m_selected;
    impl->m_lastList = ui.foodDBList;
}

void OmCalMainQt::exercise_list_selected()
{
    impl->m_exerciseIds = ui.exerciseList->m_selected;
    impl->m_lastList = ui.exerciseList;
}

void OmCalMainQt::on_measurementList_idSelected()
{
    impl->m_measurementIds = ui.measurementList->m_selected;
    // This pointer is what makes Details open a measurement; a selection made afterwards in one of
    // the other three lists here turns it back to the day table.
    impl->m_lastList = ui.measurementList;
}

// Opens the editor only for a row that is an input of the open file, so activating a category row
// does nothing. The exercise handler differs only in passing false as the third argument.
void OmCalMainQt::food_list_activated(OmId id)
{
    if (m_ririz.calC().get_input_id(id.m_id) != nullptr) {
        start_input_edit(id.m_id, false, true, true);
    }
}

// Activating a row of the food-composition list has no effect here; its commands are reached
// through the context menu.
void OmCalMainQt::fooddb_list_activated(OmId) {}

void OmCalMainQt::exercise_list_activated(OmId id)
{
    if (m_ririz.calC().get_input_id(id.m_id) != nullptr) {
        start_input_edit(id.m_id, false, false, true);
    }
}

// Edits a measurement in three steps, each run only if the one before returned less than 2: the
// editor, the completion of the operation, then the notice that the data changed. The order
// matters, since on_db_changed should find the edit already completed.
void OmCalMainQt::on_measurementList_idActivated(OmId id)
{
    if (m_ririz.calC().get_measurement_id(id.m_id) == nullptr) {
        return;
    }
    if (omhandle_error(OmDEntryEditQt::start_measurement(m_ririz, id.m_id, -1, false,
                                                         OmSlotQt(this, "1do_update_display()"),
                                                         this),
                       2) >= 2) {
        return;
    }
    if (omhandle_error(m_ririz.complete_operation("Measurement Edited"), 2) >= 2) {
        return;
    }
    omhandle_error(on_db_changed(), 2);
}

// Shared by the four context menu handlers. The caller decides through found whether the row is a
// real item, and a null entry in actions becomes a separator.
void OmCalMainQt::list_menu(OmTreeWidgetQt& list, const QPoint& pos, bool found,
                            const std::vector<QAction*>& actions)
{
    if (!found) {
        return;
    }
    // Set before the menu runs, so an action chosen from it already sees this list as the last one
    // used.
    impl->m_lastList = &list;
    // The menu lives on the stack, which is enough because exec returns only once it has closed.
    // addAction does not take ownership, so the window's actions survive it.
    QMenu menu(&list);
    menu.setObjectName("listMenu");
    for (QAction* action : actions) {
        if (action == nullptr) {
            menu.addSeparator();
        } else {
            menu.addAction(action);
        }
    }
    // The request gives pos in the viewport's coordinates, not those of the list with its header,
    // so the viewport has to do the mapping.
    menu.exec(list.viewport()->mapToGlobal(pos));
}

namespace
{

// The id of the row under pos: -1 without a row.
int listed_id_at(const OmTreeWidgetQt& list, const QPoint& pos)
{
    const QTreeWidgetItem* row = list.itemAt(pos);
    return row != nullptr ? list.get_item_id(row).m_id : -1;
}

} // namespace

void OmCalMainQt::on_foodList_customContextMenuRequested(const QPoint& pos)
{
    const int id = listed_id_at(*ui.foodList, pos);
    // The test for -1 covers a click below the last row, the lookup covers rows that are no input;
    // in both cases no menu appears.
    list_menu(*ui.foodList, pos, id >= 0 && m_ririz.calC().get_input_id(id) != nullptr,
              {ui.actionAddRiriz, nullptr, ui.actionCopy, ui.actionEdit, ui.actionDelete});
}

void OmCalMainQt::on_exerciseList_customContextMenuRequested(const QPoint& pos)
{
    const int id = listed_id_at(*ui.exerciseList, pos);
    list_menu(*ui.exerciseList, pos, id >= 0 && m_ririz.calC().get_input_id(id) != nullptr,
              {ui.actionAddRiriz, nullptr, ui.actionCopy, ui.actionEdit, ui.actionDelete});
}

void OmCalMainQt::on_foodDBList_customContextMenuRequested(const QPoint& pos)
{
    // The rows are foods of the food-composition table, not of this file.
    const int id = listed_id_at(*ui.foodDBList, pos);
    // The table may be absent, so it is tested before its own manager is asked for the id. Looking
    // the id up in m_ririz instead could miss it or find an unrelated item.
    const OmNuttab* table = OmCalMgr::get_altdb();
    list_menu(*ui.foodDBList, pos,
              id >= 0 && table != nullptr && table->calC().get_input_id(id) != nullptr,
              {ui.actionAddRiriz, ui.actionAddMyFood});
}

void OmCalMainQt::on_measurementList_customContextMenuRequested(const QPoint& pos)
{
    const int id = listed_id_at(*ui.measurementList, pos);
    list_menu(*ui.measurementList, pos, id >= 0 && m_ririz.calC().get_measurement_id(id) != nullptr,
              {ui.actionEdit, ui.actionDelete});
}
