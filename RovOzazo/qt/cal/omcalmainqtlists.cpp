// The calorie window's Details command and the rating filter of its food
// and exercise lists.
#include "LibCore/error/omerror.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omtablewidgetqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/cal/omcalmainqt.h"
#include "RovOzazo/qt/cal/omcalmainqtimpl.h"
#include "RovOzazo/qt/cal/omdinputhistoryqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>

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
        if (b.box != nullptr && b.box->isChecked()) {
            flags += b.value;
        }
    }
    return flags;
}

void OmCalMainQt::on_actionDetails_triggered()
{
    QWidget* tab = ui.tabWidget->currentWidget();
    const OmCalMgr& cal = m_ririz.calC();
    int id = -1;
    if (tab == ui.homeTab || tab == ui.ririzTab) {
        if (impl->m_lastList == ui.measurementList) {
            const int shown = ui.measurementList->m_selected.first_id();
            id = cal.get_measurement_id(shown) != nullptr ? shown : -1;
        } else {
            const int shown = ui.dayTable->m_selected.first_id();
            id = cal.get_record_id(shown) != nullptr ? shown : -1;
        }
    } else if (tab == ui.myFoodTab || tab == ui.exerciseTab) {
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
