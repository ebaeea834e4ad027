// The calorie window's Measurement menu, the top bar's button of its first
// entry, and the recording of a measurement from either.
#include "LibCore/error/omerror.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "RovOzazo/qt/cal/omcalmainqt.h"
#include "RovOzazo/qt/cal/omcalmainqtimpl.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QVariant>

#include <vector>

namespace
{

// The image of a measurement entry: weight and height have one.
const char* measure_icon(const OmDCalTarget& target)
{
    switch (target.get_value()) {
    case 100:
        return ":images/32/Weight.png";
    case 101:
        return ":images/32/Height.png";
    default:
        return "";
    }
}

// The icon path an action was last given, so an unchanged one is not set
// again at every display.
const char* const C_MeasureIconProp = "measureIcon";

} // namespace

int OmCalMainQt::measurement_menu()
{
    OmCalMainQtImpl& p = *impl;
    const OmCalMgr& cal = m_ririz.calC();
    // The entries are kept per target and only their text follows the
    // target: the top bar's button and the connections stay on live actions.
    // Entries whose target is gone are deleted once this display is over,
    // since one of them may be the sender that led here.
    std::vector<QAction*> previous;
    for (int i = 0; i < p.m_measurementActions.size(); ++i) {
        previous.push_back(p.m_measurementActions[i]);
    }
    ui.menuMeasurement->clear();
    p.m_measurementActions.clear();
    QWidget* tab = ui.tabWidget->currentWidget();
    const bool day = tab == ui.homeTab || tab == ui.ririzTab;
    for (int i = 0; i < cal.get_ntargets(); ++i) {
        const OmDCalTarget* target = cal.get_target_no(i);
        if (target == nullptr || target->get_food() || target->get_exercise()) {
            continue;
        }
        QAction* action = nullptr;
        for (QAction*& kept : previous) {
            if (kept != nullptr && kept->data().toInt() == target->get_id()) {
                action = kept;
                kept = nullptr;
                break;
            }
        }
        if (action == nullptr) {
            action = new QAction(this);
            action->setData(target->get_id());
            connect(action, &QAction::triggered, this, &OmCalMainQt::record_measurement);
        }
        action->setText(QString::fromStdString("Record " + target->get_name()));
        const QString icon = measure_icon(*target);
        const QVariant had = action->property(C_MeasureIconProp);
        if (!had.isValid() || had.toString() != icon) {
            action->setIcon(icon.isEmpty() ? QIcon() : QIcon(icon));
            action->setProperty(C_MeasureIconProp, icon);
        }
        if (tab != nullptr) {
            action->setEnabled(day);
        }
        ui.menuMeasurement->addAction(action);
        OM_PROPAGATE(p.m_measurementActions.push_back(action));
    }
    place_measurement_button();
    for (QAction* gone : previous) {
        if (gone != nullptr) {
            gone->deleteLater();
        }
    }
    return OmErrC_ok;
}

void OmCalMainQt::place_measurement_button()
{
    OmCalMainQtImpl& p = *impl;
    QAction* first = p.m_measurementActions.empty() ? nullptr : p.m_measurementActions[0];
    OmButtonQt* shown = p.m_measurementButton.data();
    if ((shown != nullptr ? shown->get_action() : nullptr) == first) {
        return;
    }
    // The button stands right of "Add to My Foods"; before the bar is built
    // there is nothing to place, and the bar takes the first entry itself.
    QHBoxLayout* row = ui.buttonBox->get_button_layout();
    QWidget* anchor = nullptr;
    for (int i = 0; i < row->count() && anchor == nullptr; ++i) {
        auto* button = qobject_cast<OmButtonQt*>(row->itemAt(i)->widget());
        if (button != nullptr && button->get_action() == ui.actionAddMyFood) {
            anchor = button;
        }
    }
    if (anchor == nullptr) {
        return;
    }
    if (shown != nullptr) {
        row->removeWidget(shown);
        shown->hide();
        // It may be the button whose click led here.
        shown->deleteLater();
        p.m_measurementButton.clear();
    }
    if (first != nullptr) {
        const bool image = !first->icon().availableSizes().isEmpty();
        OmButtonQt* button = ui.buttonBox->add_action(first, true, true, false, image);
        row->removeWidget(button);
        row->insertWidget(row->indexOf(anchor) + 1, button);
        p.m_measurementButton = button;
    }
    ui.buttonBox->update();
}

void OmCalMainQt::record_measurement()
{
    auto* action = qobject_cast<QAction*>(sender());
    if (action == nullptr) {
        if (impl->m_measurementActions.empty()) {
            return;
        }
        action = impl->m_measurementActions[0];
    }
    omhandle_error(impl->m_recordMgr->record_measurement(action->data().toInt(), this), 2);
}
