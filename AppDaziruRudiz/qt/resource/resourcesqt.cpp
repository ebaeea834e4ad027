/*
 * Shows the project's people in a sorted list and routes each button to the editor, the deletion
 * question or the work hours. Rows carry the resource's id, and actions look the resource up again
 * by that id instead of keeping pointers. Adding and editing run ResourceQt::start_edit and then
 * refill the list. Deleting takes two steps: delete_pressed asks, and confirm_delete acts when the
 * answer arrives. The list is rebuilt from the project each time, so it holds no state of its own
 * to keep in step.
 */
#include "resourcesqt.h"

#include "resourcecalqt.h"
#include "resourceformqt.h"
#include "resourceqt.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QIcon>
#include <QVBoxLayout>

#include <ostream>

// Both button rows and the list have to be made before set_defaults, which uses all three. The
// rows themselves are not filled here but in update_display.
ResourcesQt::ResourcesQt(Zizev& ririz, QWidget* parent) : OmDialogQt(parent), m_ririz(ririz)
{
    setObjectName("ResourcesQt");
    resize(548, 406);
    setWindowIcon(QIcon(":/images/16/Person.png"));
    setWindowTitle("Resources");
    verticalLayout = resourceform::begin_dialog(this, "verticalLayout", mButtonBox);
    resourceList = new OmTreeWidgetQt(this);
    resourceList->setObjectName("resourceList");
    resourceList->setRootIsDecorated(false);
    resourceList->setColumnCount(3);
    resourceList->setHeaderLabels({"Name", "Start", "End"});
    resourceList->setToolTip("The list of available people.");
    verticalLayout->addWidget(resourceList, 1);
    buttonBox = resourceform::end_dialog(this, verticalLayout);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

int ResourcesQt::start(Zizev& ririz, QWidget* parent)
{
    auto* dialog = new ResourcesQt(ririz, parent);
    const int r = OmWidgetMgrQt::exec_dialog(*dialog);
    return isomwarn(r) ? resourceform::appended(r, OMLOC) : OmErrC_ok;
}

std::ostream& ResourcesQt::dump(std::ostream& os, int indent) const
{
    OmDump d("ResourcesQt", os, indent);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void ResourcesQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    // The link to the top row and the clearing come before the first button is added, so a
    // repeated call rebuilds the row without duplicates.
    buttonBox->set_link(mButtonBox);
    buttonBox->clear();
    buttonBox->add_close(this, &ResourcesQt::close_pressed, "Close this dialog.", false);
    buttonBox->add_button(":/LibGui/images/32/Clock.png",
                          "Open the work hours (calendar) of the people.", true, true, this,
                          &ResourcesQt::time_pressed, "Ctrl+T");
    buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete the selected entry.", true,
                          false, this, &ResourcesQt::delete_pressed, "Del");
    buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit the selected person.", true, false,
                          this, &ResourcesQt::edit_pressed, "Ctrl+E");
    buttonBox->add_button(":/LibGui/images/32/Add.png", "Add a new person.", true, false, this,
                          &ResourcesQt::add_pressed, "Ctrl+I");
    buttonBox->add_help(this, "ririz_people.html", "This dialog lets add, edit or remove people.");
    resourceList->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    // Activating a row does the same as the Edit button. Unique connections keep a second
    // set_defaults from opening the editor twice for one activation.
    connect(resourceList, &OmTreeWidgetQt::idActivated, this, &ResourcesQt::person_activated,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::reject_dialog, this, &ResourcesQt::close_pressed,
            Qt::UniqueConnection);
}

// Rebuilds the whole list between start_refill and complete_refill. Sorting by name comes after
// the last row is added and before the refill is completed, so the order does not depend on the
// project's index order.
int ResourcesQt::update_display()
{
    resourceList->start_refill();
    for (int i = 0; i < m_ririz.get_nresources(); ++i) {
        const Resource* r = m_ririz.get_resource_by_index(i);
        // An index below the count may still give no resource, so such gaps are skipped and do not
        // end the loop.
        if (r == nullptr) {
            continue;
        }
        // The resource's id goes in the first part of the OmId, which is the part that
        // edit_resource and confirm_delete are later given; the other two parts are unused here
        // and set to -1.
        resourceList->add(OmId(r->get_id(), -1, -1),
                          {r->get_username(), resourceform::date_text(r->get_startdate(), "%E"),
                           resourceform::date_text(r->get_enddate(), "%E")});
    }
    resourceList->sortItems(0, Qt::AscendingOrder);
    resourceList->complete_refill();
    return OmErrC_ok;
}

void ResourcesQt::refresh()
{
    omhandle_error(update_display(), 2);
}

void ResourcesQt::add_pressed()
{
    // The null resource asks the editor to create one. The list is refilled after a Cancel too, as
    // start_edit reports that as success; with a result of 2 or more it is left as it was.
    if (omhandle_error(ResourceQt::start_edit(m_ririz, nullptr, this), 2) < 2) {
        refresh();
    }
}

// Gives one null answer for both an unknown id and a deleted resource, so callers need a single
// test before they edit or delete. The id may be -1, which is what first_selected returns without
// a selection.
Resource* ResourcesQt::listed_resource(int id) const
{
    // A deleted resource stays known by its id, for undo.
    Resource* r = m_ririz.get_resource_by_id(id);
    return r != nullptr && r->get_obj_state() != OmDBObject::E_StateDeleted ? r : nullptr;
}

// Shared by the Edit button and row activation, so both refuse a deleted resource in the same way.
void ResourcesQt::edit_resource(int id)
{
    Resource* r = listed_resource(id);
    if (r == nullptr) {
        return;
    }
    if (omhandle_error(ResourceQt::start_edit(m_ririz, r, this), 2) < 2) {
        refresh();
    }
}

void ResourcesQt::edit_pressed()
{
    edit_resource(resourceform::first_selected(*resourceList));
}

void ResourcesQt::person_activated(const OmId& id)
{
    edit_resource(id.m_id);
}

void ResourcesQt::delete_pressed()
{
    const Resource* r = listed_resource(resourceform::first_selected(*resourceList));
    if (r == nullptr) {
        return;
    }
    const std::string name = r->get_username();
    // Being in use changes the wording of the question, not what is allowed: a person with tasks
    // can still be removed after a Yes. Time types are stricter, and one in use is not offered for
    // deletion.
    const std::string text = m_ririz.resource_used(r->get_id())
                                 ? name + " is assigned tasks or has worked on tasks.\nAre you "
                                          "sure you want to remove them?"
                                 : "Are you sure you want to remove " + name + "?";
    // The id travels with the question and comes back to confirm_delete, so the answer applies to
    // the person asked about even if the selection has changed meanwhile.
    OmMessageBoxQt::question(OmId(r->get_id(), -1, -1), this, &ResourcesQt::confirm_delete,
                             "Delete Resource", text, OmMessageBox::C_Yes, OmMessageBox::C_No,
                             this);
}

void ResourcesQt::confirm_delete(std::string option, OmId id)
{
    // Any answer other than Yes leaves the project untouched.
    if (option != OmMessageBox::C_Yes) {
        return;
    }
    if (omhandle_error(resourceform::appended(m_ririz.delete_resource(id.m_id), OMLOC), 2) < 2) {
        refresh();
    }
}

void ResourcesQt::close_pressed()
{
    // The Close button and reject_dialog both end here; the test keeps dialog_done from being
    // called again during closing.
    if (!is_closing()) {
        dialog_done(OmErrC_ok, false);
    }
}

// The selection is not consulted: the calendar is always opened with -1, whichever person is
// highlighted. The list is not refilled afterwards.
void ResourcesQt::time_pressed()
{
    ResourceCalQt::start(m_ririz, -1, OmSlotQt(), this);
}
