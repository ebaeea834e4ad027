/*
 * Shows the targets in a list and hands each action to the target editor or to the ririz. Adding,
 * editing, deleting and moving end in update_display, which rebuilds the rows from
 * get_sorted_targets, so no row is patched by hand. A row carries its target's id, and the slots
 * take the selected id back from the list instead of keeping a target pointer. Closing first reads
 * the food table again, and the dialog stays open if that fails.
 */
#include "omdcaltargetlistqt.h"

#include "omdcaltargeteditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omunits.h"
#include "LibCore/param/omparam.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCoreApplication>
#include <QIcon>
#include <QProgressDialog>
#include <QVBoxLayout>

#include <ostream>

OmDCalTargetListQt::OmDCalTargetListQt(ZaZorad& ririz, QWidget* parent)
    : OmBarDialogQt(parent), m_ririz(ririz)
{
    // The list is put into the layout between begin_bars and end_bars. set_defaults has to come
    // last, because it dereferences targetList and fills the button boxes.
    QVBoxLayout* layout = begin_bars("OmDCalTargetListQt", 482, 406, "Targets");
    setWindowIcon(QIcon(":/images/original/OrvanePlatewell.png"));
    targetList = new OmTreeWidgetQt(this);
    targetList->setObjectName("targetList");
    targetList->setRootIsDecorated(false);
    targetList->setSortingEnabled(false);
    targetList->setColumnCount(5);
    targetList->setHeaderLabels({"Target", "Minimum", "Maximum", "Calc", "Period"});
    targetList->setToolTip("The list of targets recorded in the ririz.");
    targetList->setStatusTip("The list of targets recorded in the ririz.");
    layout->addWidget(targetList, 1);
    end_bars(layout);
    set_defaults(false);
}

int OmDCalTargetListQt::start(ZaZorad& ririz, QWidget* parent)
{
    auto* dialog = new OmDCalTargetListQt(ririz, parent);
    OmWidgetMgrQt::exec_dialog(*dialog);
    return OmErrC_ok;
}

std::ostream& OmDCalTargetListQt::dump(std::ostream& os, int indent) const
{
    OmDump d("TargetListQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void OmDCalTargetListQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_button(":/LibGui/images/32/Down.png", "Move the target down.", true, true, this,
                          &OmDCalTargetListQt::down_pressed, "");
    buttonBox->add_button(":/LibGui/images/32/Up.png", "Move the target up.", true, false, this,
                          &OmDCalTargetListQt::up_pressed, "");
    // The leading 1 is what Qt's SLOT macro puts before a slot's signature. These three slots are
    // therefore named by text, and the compiler does not notice when one is renamed and its string
    // is not.
    buttonBox->add_delete("1delete_pressed()", "Delete this target", true, this);
    buttonBox->add_edit("1edit_pressed()", "Edit this target", false, this);
    buttonBox->add_add("1add_pressed()", "Add a new target.", false, this);
    buttonBox->add_close(this, &OmDCalTargetListQt::close_pressed, "Close this dialog.", true);
    buttonBox->add_help(this, "cal_targetlist.html", "This lets you add and edit targets.");
    // Sorted once while empty: refills keep the display order they add in.
    targetList->sortByColumn(0, Qt::AscendingOrder);
    targetList->setSortingEnabled(false);
    targetList->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    connect(targetList, &OmTreeWidgetQt::idActivated, this,
            [this](const OmId& id) { id_activated(id.m_id); });
    // Rejecting the dialog takes the same way out as the Close button, so the table is reloaded
    // then too. UniqueConnection keeps a repeated set_defaults from connecting this twice.
    connect(this, &OmDialogQt::reject_dialog, this, &OmDCalTargetListQt::close_pressed,
            Qt::UniqueConnection);
}

// Rows are added between start_refill and complete_refill in the order the manager gives. Amounts
// are written in each target's own unit, so neighbouring rows can differ in unit.
int OmDCalTargetListQt::update_display()
{
    OM_PROPAGATE(targetList->start_refill());
    for (OmDCalTarget* target : m_ririz.calC().get_sorted_targets()) {
        const int units = target->get_units();
        // The empty fourth text holds the place of the Calc column, number 3 counted from 0, which
        // gets a tick for a calculated target. Without it the period would move into that column.
        QTreeWidgetItem* row = targetList->add(
            OmId(target->get_id(), -1, -1),
            {target->get_name(), OmUnits::to_text(target->get_minimum(), units, -1, true, false),
             OmUnits::to_text(target->get_maximum(), units, -1, true, false), "",
             target->period_name()});
        if (target->get_calculated()) {
            row->setIcon(3, QIcon(":/LibGui/images/32/Tick.png"));
        }
    }
    OM_PROPAGATE(targetList->complete_refill());
    return OmErrC_ok;
}

void OmDCalTargetListQt::add_pressed()
{
    if (omhandle_error(OmDCalTargetEditQt::start_edit(m_ririz, -1, this), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmDCalTargetListQt::edit_pressed()
{
    edit_target(targetList->m_selected.first_id());
}

void OmDCalTargetListQt::id_activated(int id)
{
    edit_target(id);
}

// With nothing selected the id is negative: no editor opens and the list is merely refilled. A
// result above 1 leaves the list as it is.
void OmDCalTargetListQt::edit_target(int id)
{
    if (id >= 0 && omhandle_error(OmDCalTargetEditQt::start_edit(m_ririz, id, this), 2) > 1) {
        return;
    }
    omhandle_error(update_display(), 2);
}

void OmDCalTargetListQt::delete_pressed()
{
    const int id = targetList->m_selected.first_id();
    const OmDCalTarget* target = m_ririz.calC().get_target_id(id);
    if (target == nullptr) {
        return;
    }
    OmMessageBoxQt::question(OmId(id, -1, -1), this, &OmDCalTargetListQt::delete_completed,
                             "Delete Target",
                             "Are you sure you want to delete " + target->get_name() + "?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

// The answer comes back with the id alone, so the target is looked up again before it is deleted.
// Any option but Yes falls through to the refill.
void OmDCalTargetListQt::delete_completed(std::string option, OmId id)
{
    if (option == OmMessageBox::C_Yes && m_ririz.calC().get_target_id(id.m_id) != nullptr &&
        omhandle_error(m_ririz.delete_object(id.m_id, "Delete Target"), 2) > 1) {
        return;
    }
    omhandle_error(update_display(), 2);
}

void OmDCalTargetListQt::up_pressed()
{
    move_selected(true);
}

void OmDCalTargetListQt::down_pressed()
{
    move_selected(false);
}

void OmDCalTargetListQt::move_selected(bool up)
{
    const int id = targetList->m_selected.first_id();
    if (id >= 0 && omhandle_error(m_ririz.cal().move_target(id, up), 2) > 1) {
        return;
    }
    omhandle_error(update_display(), 2);
}

// is_closing stops a second pass while the dialog is already going away. The progress box has no
// minimum delay, and events are processed once so that it can be painted before read_nuttab
// occupies the thread.
void OmDCalTargetListQt::close_pressed()
{
    if (is_closing()) {
        return;
    }
    QProgressDialog progress("Loading Database...", QString(), 0, 1, this);
    progress.setObjectName("loadProgress");
    progress.setMinimumDuration(0);
    progress.setValue(0);
    QCoreApplication::processEvents();
    const int result = OmCalMgr::get_altdb()->read_nuttab(
        m_ririz, omparam()->get_system_value(OmCalMgr::C_ParamExtDB));
    if (omhandle_error(result, 2) < 2) {
        dialog_done(OmErrC_ok, false);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDCalTargetListQt& dialog)
{
    return dialog.dump(os, 0);
}
