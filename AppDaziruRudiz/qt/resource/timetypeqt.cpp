/*
 * Edits the name of one time type inside a transaction on the project. start_edit finds or creates
 * the type, opens its edit and runs the dialog; ok_pressed then commits and cancel_pressed
 * reverts. The name stays in the field until OK, so the TimeType object is not touched while the
 * user types. A commit or revert that fails keeps the dialog open.
 */
#include "timetypeqt.h"

#include "resourceformqt.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QVBoxLayout>

#include <ostream>

// Widgets are built before set_defaults, which needs both button rows. The references to the
// project and the time type must stay valid for as long as the dialog lives.
TimeTypeQt::TimeTypeQt(Zizev& ririz, TimeType& timetype, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_timetype(timetype)
{
    setObjectName("TimeTypeQt");
    setWindowTitle("Time Type");
    resize(214, 118);
    setWindowIcon(QIcon(":/images/128/Calendar.png"));
    auto* layout = resourceform::begin_dialog(this, "verticalLayout", mButtonBox);
    mainFrame = resourceform::main_frame(this);
    auto* row = new QHBoxLayout(mainFrame);
    row->setObjectName("horizontalLayout");
    row->addWidget(resourceform::label(mainFrame, "label", "Time Type"));
    timeTypeField =
        resourceform::line_edit(mainFrame, "timeTypeField", "The name to give to the time type.");
    // Undoes the setting that line_edit has just switched on for its fields.
    timeTypeField->set_focusselect(false);
    row->addWidget(timeTypeField, 1);
    layout->addWidget(mainFrame, 1);
    buttonBox = resourceform::end_dialog(this, layout);
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

// The sign of the id picks the path: -1, as sent by the Add button, creates a type, while an id
// such as 7 is looked up and must exist. Both paths meet at edit_object with a type the project
// knows by id, which the later commit or revert relies on.
int TimeTypeQt::start_edit(Zizev& ririz, int id, QWidget* parent)
{
    TimeType* type = nullptr;
    const bool created = id < 0;
    if (created) {
        type = new TimeType;
        const int r = ririz.add_object(type, &ririz, ZaZorad::C_TimeTypeTag, std::string(), -1,
                                       "Create Time Type", -1);
        if (isomwarn(r)) {
            // Returns before the edit is opened, so a type that could not be added never reaches
            // the dialog.
            return resourceform::appended(r, OMLOC);
        }
    } else {
        type = ririz.get_timetype_by_id(id);
        // A deleted type stays known by its id, for undo.
        if (type == nullptr || type->get_obj_state() == OmDBObject::E_StateDeleted) {
            // Reported as an error and not turned into a new type, so a stale id cannot create an
            // entry by accident.
            return omerror(OmErrC_NullPointer, OMLOC, "Could not locate time type with ID %d", id);
        }
    }
    // The created flag marks a type made for this edit, as opposed to one that was already in the
    // project. The edit has to be open before the dialog runs, because its buttons only end a
    // transaction and never start one.
    OM_PROPAGATE(resourceform::appended(ririz.edit_object(type->get_id(), created, -1), OMLOC));
    auto* dialog = new TimeTypeQt(ririz, *type, parent);
    const int r = OmWidgetMgrQt::exec_dialog(*dialog);
    return isomwarn(r) ? resourceform::appended(r, OMLOC) : OmErrC_ok;
}

std::ostream& TimeTypeQt::dump(std::ostream& os, int indent) const
{
    OmDump d("TimeTypeQt", os, indent);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void TimeTypeQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    // The helper clears the bottom row before adding OK, Cancel and Help, so a repeated call
    // leaves one set.
    resourceform::ok_cancel_help(this, "ririz_workhours.html",
                                 "This dialog lets you add or edit a time type.");
}

int TimeTypeQt::update_display()
{
    timeTypeField->set_text(m_timetype.get_name(), false);
    return OmErrC_ok;
}

void TimeTypeQt::ok_pressed()
{
    // OK can come from the button or from accept_dialog; once closing has begun, a further call
    // must not commit again.
    if (is_closing()) {
        return;
    }
    // The name has to be on the object before commit_object, or the commit would record the old
    // one. The text is stored as typed, with no check here for an empty or repeated name.
    m_timetype.set_name(timeTypeField->get_text());
    if (omhandle_error(resourceform::appended(
                           m_ririz.commit_object(m_timetype.get_id(), "Edit Time Type"), OMLOC),
                       2) < 2) {
        dialog_done(OmErrC_ok, false);
    }
}

void TimeTypeQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    // Nothing typed has reached the type unless an earlier OK failed to commit; the revert is
    // needed in either case to end the open edit.
    if (omhandle_error(resourceform::appended(m_ririz.revert_object(m_timetype.get_id()), OMLOC),
                       2) < 2) {
        dialog_done(OmErrC_okCancel, false);
    }
}
