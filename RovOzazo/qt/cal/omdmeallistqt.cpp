/*
 * Shows the meal slots in a table and lets the user add, edit and delete them. Each row carries
 * its slot's id, and the handlers work with that id and not with a row position, so sorting the
 * table cannot make them act on the wrong slot. Adding and editing hand over to OmDMealEditQt,
 * while deleting passes the checks in delete_pressed before delete_complete removes the slot.
 * After a change the table is refilled as a whole by update_display.
 */
#include "omdmeallistqt.h"

#include "omdmealeditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omwallclock.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdmeal.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QIcon>
#include <QVBoxLayout>

#include <ostream>

OmDMealListQt::OmDMealListQt(ZaZorad& ririz, QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz)
{
    QVBoxLayout* layout = begin_bars("OmDMealListQt", 508, 351, "Meals");
    setWindowIcon(QIcon(":/images/original/OrvanePlatewell.png"));
    mealList = new OmTreeWidgetQt(this);
    mealList->setObjectName("mealList");
    mealList->setRootIsDecorated(false);
    mealList->setSortingEnabled(true);
    // The column order here must match the labels below and the cells that update_display adds.
    // The last column gets no text, only an icon.
    mealList->setColumnCount(4);
    mealList->setHeaderLabels({"Event", "Time", "Record", "Check Missing"});
    layout->addWidget(mealList, 1);
    end_bars(layout);
    set_defaults(false);
}

int OmDMealListQt::start(ZaZorad& ririz, QWidget* parent)
{
    auto* dialog = new OmDMealListQt(ririz, parent);
    OmWidgetMgrQt::exec_dialog(*dialog);
    return OmErrC_ok;
}

std::ostream& OmDMealListQt::dump(std::ostream& os, int indent) const
{
    OmDump d("MealListQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDMealListQt::set_defaults(bool base)
{
    if (base) {
        OmDialogQt::set_defaults(true);
    }
    // Column 1 holds the time as zero-padded 24-hour text, so even plain text order is time order:
    // 07:30 comes before 12:00, whereas 7:30 would come after it.
    mealList->sortByColumn(1, Qt::AscendingOrder);
    buttonBox->set_link(mButtonBox);
    // The leading 1 is what Qt's SLOT macro puts before a signature. These strings are matched at
    // run time, so renaming a slot without changing its string still compiles but breaks the
    // button.
    buttonBox->add_delete("1delete_pressed()", "Delete this meal", false, this);
    buttonBox->add_edit("1edit_pressed()", "Edit this meal", false, this);
    buttonBox->add_add("1add_pressed()", "Add a new meal/exercise session.", false, this);
    buttonBox->add_close(this, &OmDMealListQt::close_pressed, "Close this dialog.", false);
    buttonBox->add_help(this, "cal_meals.html", "This lets you add or edit meals.");
    mealList->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    connect(mealList, &OmTreeWidgetQt::idActivated, this,
            [this](const OmId& id) { id_activated(id.m_id); });
    connect(this, &OmDialogQt::reject_dialog, this, &OmDMealListQt::close_pressed,
            Qt::UniqueConnection);
}

int OmDMealListQt::update_display()
{
    OM_PROPAGATE(mealList->start_refill());
    const OmCalMgr& cal = m_ririz.calC();
    // The date only gives the time of day a day to stand on; the cell prints just hours and
    // minutes.
    const OmDate today = OmDateUtils::start_day(OmDateUtils::now());
    for (int i = 0; i < cal.get_nmeals(); ++i) {
        const OmDMeal* meal = cal.get_meal_no(i);
        if (meal == nullptr) {
            continue;
        }
        QTreeWidgetItem* row =
            mealList->add(OmId(meal->get_id(), -1, -1),
                          {meal->get_name(),
                           OmWallClock::at_time_of_day(today, meal->get_time()).to_string("%H:%M"),
                           OmDMeal::get_record_name(m_ririz, meal->get_measurement())});
        if (meal->get_check()) {
            // The 16-pixel tick was never shipped; the 32-pixel one is
            // scaled to the row.
            row->setIcon(3, QIcon(":/LibGui/images/32/Tick.png"));
        }
    }
    OM_PROPAGATE(mealList->complete_refill());
    return OmErrC_ok;
}

void OmDMealListQt::add_pressed()
{
    // The id -1 makes start_edit create a slot. A cancelled edit also returns OmErrC_ok, so the
    // table is refilled then too.
    if (omhandle_error(OmDMealEditQt::start_edit(m_ririz, -1, this), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmDMealListQt::edit_pressed()
{
    edit_meal(mealList->m_selected.first_id());
}

void OmDMealListQt::id_activated(int id)
{
    edit_meal(id);
}

void OmDMealListQt::edit_meal(int id)
{
    // A negative id must not reach start_edit, which would take it as a request for a new slot. In
    // that case the table is only refilled.
    if (id >= 0 && omhandle_error(OmDMealEditQt::start_edit(m_ririz, id, this), 2) > 1) {
        return;
    }
    omhandle_error(update_display(), 2);
}

void OmDMealListQt::delete_pressed()
{
    const int id = mealList->m_selected.first_id();
    const OmCalMgr& cal = m_ririz.calC();
    const OmDMeal* meal = cal.get_meal_id(id);
    if (meal == nullptr) {
        return;
    }
    const bool useDaily = cal.use_daily();
    const bool useDay = cal.use_day();
    const int daily = cal.get_daily_meal();
    const int day = cal.get_day_meal();
    int meals = 0;
    int sessions = 0;
    for (int i = 0; i < cal.get_nmeals(); ++i) {
        const OmDMeal* other = cal.get_meal_no(i);
        if (other == nullptr) {
            continue;
        }
        // The daily and day slots do not count as sessions while they are in use. With exercise
        // slots 5, 6 and 7, where 7 is the daily slot in use, sessions is 2: slot 5 can go, but
        // then slot 6 has to stay.
        if (other->get_meal()) {
            ++meals;
        } else if (other->get_exercise() && !(useDaily && other->get_id() == daily) &&
                   !(useDay && other->get_id() == day)) {
            ++sessions;
        }
    }
    // The stored id matters only while its feature is in use. Otherwise the slot is treated like
    // any other.
    const bool isDaily = useDaily && id == daily;
    const bool isDay = useDay && id == day;
    // The count includes the slot to be deleted, so two meals are needed for one to remain.
    if (meal->get_meal() && meals < 2) {
        OmMessageBoxQt::information("Delete Meal", "You need at least 1 meal", this);
        return;
    }
    // Daily and day slots are let past this check so that the ones below can give their own
    // message.
    if (!meal->get_meal() && sessions < 2 && !isDaily && !isDay) {
        OmMessageBoxQt::information("Delete Exercise", "You need at least 1 exercise", this);
        return;
    }
    if (isDaily) {
        OmMessageBoxQt::information("Delete Exercise", "You cannot delete the daily record", this);
        return;
    }
    if (isDay) {
        OmMessageBoxQt::information("Delete Exercise", "You cannot delete the ongoing day record",
                                    this);
        return;
    }
    const bool yes = OmMessageBoxQt::question(
        this, "Delete Meal", "Are you sure you want to delete " + meal->get_name() + "?");
    delete_complete(yes ? OmMessageBox::C_Yes : OmMessageBox::C_No, OmId(id, -1, -1));
}

void OmDMealListQt::delete_complete(std::string option, OmId mealID)
{
    if (option != OmMessageBox::C_Yes) {
        return;
    }
    // If the removal fails, the table stays as it was.
    if (omhandle_error(m_ririz.cal().remove_meal(mealID.m_id), 2) > 1) {
        return;
    }
    omhandle_error(update_display(), 2);
}

void OmDMealListQt::close_pressed()
{
    if (is_closing()) {
        return;
    }
    dialog_done(OmErrC_ok, false);
}

std::ostream& operator<<(std::ostream& os, const OmDMealListQt& dialog)
{
    return dialog.dump(os, 0);
}
