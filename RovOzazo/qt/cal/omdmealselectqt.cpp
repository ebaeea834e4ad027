/*
 * Lets the user pick one slot from a list and sends the choice to the caller as a single signed
 * number. select_meal connects the caller's slot to the closing signal and then runs the dialog.
 * The flags given at construction decide which slots update_display lists and how the planned or
 * actual choice starts out. A pick or a cancel ends in dialog_done, whose value is the answer. The
 * calendar is only read here; making the record is left to the receiver.
 */
#include "omdmealselectqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcalpage.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QRadioButton>
#include <QVBoxLayout>

#include <ostream>

OmDMealSelectQt::OmDMealSelectQt(const ZaZorad& ririz, bool meals, bool exercise, bool measurement,
                                 bool planned, bool hidePlan, QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz), m_meals(meals), m_exercise(exercise),
      m_measurement(measurement), m_planned(planned), m_hidePlan(hidePlan)
{
    QVBoxLayout* layout = begin_bars("OmDMealSelectQt", 323, 306, "Select a Meal");
    setWindowIcon(QIcon(":/images/original/OrvanePlatewell.png"));
    mealList = new OmTreeWidgetQt(this);
    mealList->setObjectName("mealList");
    mealList->setColumnCount(1);
    mealList->setHeaderLabels({"Meal"});
    layout->addWidget(mealList, 1);
    planFrame = make_panel(this, "planFrame");
    planFrame->setMinimumSize(0, 0);
    planFrame->setStyleSheet("QFrame\n{\nbackground: white;\n}");
    auto* row = new QHBoxLayout(planFrame);
    row->setObjectName("horizontalLayout");
    // Both radio buttons have planFrame as their parent, which is enough for Qt to make them
    // exclude each other without a button group.
    planRadio = new QRadioButton("Planned", planFrame);
    planRadio->setObjectName("planRadio");
    planRadio->setIcon(QIcon(":/images/32/Todo.png"));
    actualRadio = new QRadioButton("Actual", planFrame);
    actualRadio->setObjectName("actualRadio");
    actualRadio->setIcon(QIcon(":/images/32/TodoComplete.png"));
    row->addWidget(planRadio);
    row->addWidget(actualRadio);
    layout->addWidget(planFrame);
    end_bars(layout);
    // This is connected here and not in set_defaults, so a later call of set_defaults cannot
    // connect it twice.
    connect(mealList, &OmTreeWidgetQt::idSelected, this, &OmDMealSelectQt::on_mealList_idSelected);
    set_defaults(false);
}

int OmDMealSelectQt::select_meal(const ZaZorad& ririz, bool meals, bool exercise, bool measurement,
                                 bool planned, bool hidePlan, QObject* receiver,
                                 const std::string& slot, QWidget* parent)
{
    auto* dialog =
        new OmDMealSelectQt(ririz, meals, exercise, measurement, planned, hidePlan, parent);
    // Without a receiver or a slot name the dialog still runs, but its answer goes nowhere.
    if (receiver != nullptr && !slot.empty()) {
        // The connection has to exist before the dialog runs, or the answer would be missed. The
        // leading 2 is the prefix of Qt's SIGNAL macro.
        const int c = OmSlotQt(receiver, slot).connect(dialog, "2finished_closing(int)");
        if (isomwarn(c)) {
            // The dialog has not run yet, so it is deleted here and does not linger under its
            // parent.
            delete dialog;
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    // The run's value is the answer, which has gone to the receiver already.
    OmWidgetMgrQt::exec_dialog(*dialog);
    return OmErrC_ok;
}

std::ostream& OmDMealSelectQt::dump(std::ostream& os, int indent) const
{
    OmDump d("MealSelectQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDMealSelectQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    m_selected = -1;
    buttonBox->set_link(mButtonBox);
    buttonBox->add_close(this, &OmDMealSelectQt::cancel_pressed, "Cancel the meal", false);
    buttonBox->add_help(this, "cal_meals.html", "This lets you select a meal to add for.");
    connect(this, &OmDialogQt::reject_dialog, this, &OmDMealSelectQt::cancel_pressed,
            Qt::UniqueConnection);
}

int OmDMealSelectQt::update_display()
{
    OM_PROPAGATE(mealList->start_refill());
    const OmPtrArray<OmDMeal> meals =
        m_ririz.calC().get_sorted_meals(m_meals, m_exercise, false, m_measurement);
    for (const OmDMeal* meal : meals) {
        mealList->add(OmId(meal->get_id(), -1, -1), {meal->get_name()});
    }
    OM_PROPAGATE(mealList->complete_refill());
    // Actual is ticked even though the frame is hidden, because the pick handler still reads the
    // radio buttons. m_planned has no effect in this case.
    if (m_hidePlan) {
        planFrame->hide();
        actualRadio->setChecked(true);
    } else if (m_planned) {
        planRadio->setChecked(true);
    } else {
        actualRadio->setChecked(true);
    }
    return OmErrC_ok;
}

void OmDMealSelectQt::on_mealList_idSelected()
{
    // A further selection signal during closing would otherwise send a second answer.
    if (is_closing()) {
        return;
    }
    const int id = mealList->m_selected.first_id();
    // Zero would look like a cancel, and the sign of a negative id would be confused with the
    // planned mark, so only positive ids go on.
    if (id <= 0) {
        return;
    }
    m_selected = id;
    const OmCalMgr& cal = m_ririz.calC();
    const OmDMeal* meal = cal.get_meal_id(id);
    // A slot that is still in the future on the calendar's day counts as planned even if Actual is
    // ticked. Slot 12 gives -12 in that case or when Planned is ticked, and 12 otherwise.
    const bool planned =
        planRadio->isChecked() || (meal != nullptr && meal->is_future(cal.day().get_date()));
    dialog_done(planned ? -id : id, false);
}

void OmDMealSelectQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    // Zero cannot clash with a pick, since the handler above turns away ids below 1.
    dialog_done(0, false);
}

std::ostream& operator<<(std::ostream& os, const OmDMealSelectQt& dialog)
{
    return dialog.dump(os, 0);
}
