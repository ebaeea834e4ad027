/*
 * Lists the project's time types by name and lets the user add, edit or delete them. Adding and
 * editing go through TimeTypeQt::start_edit, which takes an id and treats a negative one as a
 * request for a new type. Deletion first asks the project whether the type is in use, then asks
 * the user, and is carried out in confirm_delete. After each change that succeeds, update_display
 * rebuilds the list from the project.
 */
#include "timetypemgrqt.h"

#include "resourceformqt.h"
#include "timetypeqt.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QIcon>
#include <QVBoxLayout>

#include <ostream>

// The list and both button rows come first, since set_defaults fills the rows and
// connectSlotsByName searches the children by name. Filling the list is left to update_display.
TimeTypeMgrQt::TimeTypeMgrQt(Zizev& ririz, QWidget* parent) : OmDialogQt(parent), m_ririz(ririz)
{
    setObjectName("TimeTypeMgrQt");
    setWindowTitle("Time Types");
    resize(422, 424);
    setWindowIcon(QIcon(":/images/16/Calendar.png"));
    auto* layout = resourceform::begin_dialog(this, "verticalLayout", mButtonBox);
    timeTypeList = new OmTreeWidgetQt(this);
    timeTypeList->setObjectName("timeTypeList");
    timeTypeList->setRootIsDecorated(false);
    // With live sorting off, rows are not moved as they are added and header clicks do not reorder
    // them; the order comes from the explicit sortItems call in update_display, which works
    // regardless of this setting.
    timeTypeList->setSortingEnabled(false);
    timeTypeList->setAllColumnsShowFocus(true);
    timeTypeList->setColumnCount(1);
    timeTypeList->setHeaderLabels({"Time Types"});
    timeTypeList->setToolTip("The list of possible time types.");
    layout->addWidget(timeTypeList, 1);
    buttonBox = resourceform::end_dialog(this, layout);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

int TimeTypeMgrQt::start_edit(Zizev& ririz, QWidget* parent)
{
    auto* dialog = new TimeTypeMgrQt(ririz, parent);
    const int r = OmWidgetMgrQt::exec_dialog(*dialog);
    // A warning or worse gets this location added; anything milder is reported as OmErrC_ok.
    return isomwarn(r) ? resourceform::appended(r, OMLOC) : OmErrC_ok;
}

std::ostream& TimeTypeMgrQt::dump(std::ostream& os, int indent) const
{
    OmDump d("TimeTypeMgrQt", os, indent);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void TimeTypeMgrQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    // Linking and clearing come first so that running set_defaults again replaces the buttons and
    // does not add a second set.
    buttonBox->set_link(mButtonBox);
    buttonBox->clear();
    buttonBox->add_close(this, &TimeTypeMgrQt::close_pressed, "Close this dialog.", true);
    buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete the selected time type.", true,
                          true, this, &TimeTypeMgrQt::delete_pressed, "Del");
    buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit the selected time type.", true,
                          false, this, &TimeTypeMgrQt::edit_pressed, "Ctrl+E");
    buttonBox->add_button(":/LibGui/images/32/Add.png", "Add a new time type.", true, false, this,
                          &TimeTypeMgrQt::add_pressed, "Ctrl+I");
    buttonBox->add_help(this, "ririz_workhours.html",
                        "This dialog lets you add, edit or delete time types.");
    // Only reject_dialog is connected, as the list has nothing to accept: edits are committed in
    // their own dialog and deletions take effect once confirmed.
    connect(this, &OmDialogQt::reject_dialog, this, &TimeTypeMgrQt::close_pressed,
            Qt::UniqueConnection);
}

// The refill is bracketed by start_refill and complete_refill, with the sort as its last step.
// Each row stores the time type's id, the value that first_selected later hands to the edit and
// delete slots.
int TimeTypeMgrQt::update_display()
{
    timeTypeList->start_refill();
    for (int i = 0; i < m_ririz.get_ntimetypes(); ++i) {
        const TimeType* t = m_ririz.get_timetype_by_index(i);
        // A missing entry is passed over and the loop carries on, so one gap does not hide the
        // types after it.
        if (t != nullptr) {
            timeTypeList->add(OmId(t->get_id(), -1, -1), {t->get_name()});
        }
    }
    timeTypeList->sortItems(0, Qt::AscendingOrder);
    timeTypeList->complete_refill();
    return OmErrC_ok;
}

void TimeTypeMgrQt::add_pressed()
{
    // The id -1 asks the editor to create a type.
    if (omhandle_error(TimeTypeQt::start_edit(m_ririz, -1, this), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void TimeTypeMgrQt::edit_pressed()
{
    const int id = resourceform::first_selected(*timeTypeList);
    // This test must stay ahead of start_edit: without a selection the id is -1, which the editor
    // would take as a request to create a new type.
    if (id < 0) {
        return;
    }
    if (omhandle_error(TimeTypeQt::start_edit(m_ririz, id, this), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void TimeTypeMgrQt::delete_pressed()
{
    const TimeType* t = m_ririz.get_timetype_by_id(resourceform::first_selected(*timeTypeList));
    // Covers both an id that finds nothing and a type already deleted but still known to the
    // project.
    if (t == nullptr || t->get_obj_state() == OmDBObject::E_StateDeleted) {
        return;
    }
    std::string message;
    // The project writes the explanation into message, and the user sees it in place of the
    // question. The return keeps a type in use from reaching confirm_delete by this route.
    if (m_ririz.timetype_is_used(t->get_id(), &message)) {
        OmMessageBoxQt::information("Delete Time Type", message, this);
        return;
    }
    // The id is carried by the question, so the answer does not rely on the row still being
    // selected.
    OmMessageBoxQt::question(OmId(t->get_id(), -1, -1), this, &TimeTypeMgrQt::confirm_delete,
                             "Delete Time Type", "Are you sure you want to delete this time type?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

void TimeTypeMgrQt::confirm_delete(std::string option, OmId id)
{
    // Every answer but Yes ends here without a change.
    if (option != OmMessageBox::C_Yes) {
        return;
    }
    // The list is rebuilt after a successful deletion; a result of 2 or more leaves it as it
    // stands.
    if (omhandle_error(resourceform::appended(m_ririz.delete_timetype(id.m_id), OMLOC), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void TimeTypeMgrQt::close_pressed()
{
    // Keeps a second close request from finishing a dialog that is already closing.
    if (!is_closing()) {
        dialog_done(OmErrC_ok, false);
    }
}
