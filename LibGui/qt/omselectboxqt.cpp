/*
 * Lets the user pick one row by name and sends that row's id, not its position, to the slot. In
 * test mode the scripted result is sent as it is, without a look at the choices.
 */
#include "omselectboxqt.h"
#include "omslotqt.h"
#include "omwidgetmgrqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omidstring.h"

#include <QInputDialog>

int OmSelectBoxQt::start(const std::string& title, const OmIdString& choices, int selected,
                         const OmSlotQt& slot, QWidget* parent)
{
    if (OmWidgetMgrQt::is_test_mode()) {
        OmWidgetMgrQt::Answer answer;
        if (OmWidgetMgrQt::take_answer(OmWidgetMgrQt::E_ModalSelect, title, answer)) {
            OM_PROPAGATE(slot.call(answer.result));
        }
        return OmErrC_ok;
    }
    QStringList items;
    int current = 0;
    for (int i = 0; i < choices.size(); ++i) {
        items << QString::fromUtf8(choices.get_row_name(i).c_str());
        // Translates the preselected id into a row index: with ids 5, 7, 9 and selected 7, current
        // becomes 1. An id that is not in the list leaves the first row preselected.
        if (choices.get_row_id(i).m_id == selected) {
            current = i;
        }
    }
    bool ok = false;
    const QString t = QString::fromUtf8(title.c_str());
    const QString chosen = QInputDialog::getItem(parent, t, t, items, current, false, &ok);
    if (ok) {
        const int row = items.indexOf(chosen);
        if (row >= 0) {
            OM_PROPAGATE(slot.call(choices.get_row_id(row).m_id));
        }
    }
    return OmErrC_ok;
}
