/*
 * Edits a person's name and working dates directly on the Resource object, inside a transaction
 * that start_edit opens before the dialog is shown. update_display copies the resource into the
 * fields and read_interface copies the fields back, with a commit when asked. ok_pressed ends the
 * transaction through read_interface(true), cancel_pressed through revert_object, and each closes
 * the dialog only once its step has succeeded. The two browse buttons open a date chooser whose
 * answer arrives later in a slot and goes into the field's text, not into the resource.
 */
#include "resourceqt.h"

#include "resourceformqt.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omfieldutil.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <ostream>

// The form must exist before the other two steps: connectSlotsByName looks up children by object
// name, and set_defaults dereferences both button rows. The project and the resource are held by
// reference, so both must outlive the dialog.
ResourceQt::ResourceQt(Zizev& ririz, Resource& resource, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_resource(resource)
{
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

void ResourceQt::setup_form()
{
    setObjectName("ResourceQt");
    resize(317, 179);
    setWindowIcon(QIcon(":/images/16/Person.png"));
    setWindowTitle("User Details");
    auto* layout = resourceform::begin_dialog(this, "verticalLayout", mButtonBox);
    mainFrame = resourceform::main_frame(this);
    auto* grid = new QGridLayout(mainFrame);
    grid->setObjectName("gridLayout");
    nameField = resourceform::field_row(grid, 0, mainFrame, "nameLabel", "Name", "nameField",
                                        "The name of the person.");
    startField = resourceform::field_row(grid, 1, mainFrame, "startLabel", "Start Date",
                                         "startField", "The date they start work for you.");
    endField = resourceform::field_row(grid, 2, mainFrame, "endLabel", "End Date", "endField",
                                       "The date they finish work for you.");
    // The stretch of 1 gives spare height to the frame, while the button rows keep their own.
    layout->addWidget(mainFrame, 1);
    buttonBox = resourceform::end_dialog(this, layout);
    startField->add_expand_button(this, &ResourceQt::browse_start);
    endField->add_expand_button(this, &ResourceQt::browse_end);
    // The dates show in full, the day's name first: the widest in sight.
    const QString widest = QString::fromStdString(
        OmDate(2027, 8, 28, 23, 59, 59, 0, OmDate::C_DefaultTime).to_string(""));
    omfield::fit_text(startField, widest);
    omfield::fit_text(endField, widest);
}

// Readies the resource and opens its edit before the dialog is constructed, so that OK and Cancel
// have a transaction to end. A new resource is added to the project first, because edit_object and
// the later commit or revert find it by its id.
int ResourceQt::start_edit(Zizev& ririz, Resource* resource, QWidget* parent)
{
    bool created = false;
    if (resource == nullptr) {
        auto* made = new Resource;
        const int r = ririz.add_object(made, &ririz, ZaZorad::C_ResourceTag, std::string(), -1,
                                       "Create Resource", -1);
        if (isomwarn(r)) {
            return resourceform::appended(r, OMLOC);
        }
        OM_PROPAGATE(resourceform::appended(ririz.setup_default_calendar(), OMLOC));
        resource = made;
        created = true;
    }
    // The created flag tells the transaction that the resource was made for this edit, which lets
    // Cancel remove it and not merely restore its fields.
    OM_PROPAGATE(resourceform::appended(ririz.edit_object(resource->get_id(), created, -1), OMLOC));
    auto* dialog = new ResourceQt(ririz, *resource, parent);
    const int r = OmWidgetMgrQt::exec_dialog(*dialog);
    // Results below a warning are all turned into OmErrC_ok, so a caller sees either plain success
    // or an error with its location.
    return isomwarn(r) ? resourceform::appended(r, OMLOC) : OmErrC_ok;
}

std::ostream& ResourceQt::dump(std::ostream& os, int indent) const
{
    OmDump d("ResourceQt", os, indent);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

// Can be run again: the reset flag decides just whether the base class is reset, while the buttons
// are cleared and rebuilt each time and the unique connections are not doubled.
void ResourceQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    resourceform::ok_cancel_help(this, "ririz_people.html",
                                 "This dialog lets edit the details of a person.");
}

int ResourceQt::update_display()
{
    // Holds back signals sent by the dialog itself until the function returns; the fields are
    // separate objects and still send theirs.
    const QSignalBlocker block(this);
    nameField->set_text(m_resource.get_username(), true);
    startField->set_text(resourceform::date_text(m_resource.get_startdate(), ""), true);
    endField->set_text(resourceform::date_text(m_resource.get_enddate(), ""), true);
    return OmErrC_ok;
}

// Copies the fields into the resource in both modes; commit adds the refusal of bad dates, the
// commit itself and the replanning. Name and readable dates are stored before the refusal, so
// after a warning they are already in the resource, though not committed. If the start text is
// refused and the end text is good, the end date is stored, the old start date stays and the
// warning quotes the start text.
int ResourceQt::read_interface(bool commit)
{
    m_resource.set_username(nameField->get_text());
    // A text the date reader refuses is never stored as no date; OK says so.
    const std::string startText = startField->get_text();
    const std::string endText = endField->get_text();
    const OmDate start = OmDateUtils::read_date(startText, nullptr, nullptr);
    const OmDate end = OmDateUtils::read_date(endText, nullptr, nullptr);
    if (!start.is_invalid()) {
        m_resource.set_startdate(start);
    }
    if (!end.is_invalid()) {
        m_resource.set_enddate(end);
    }
    if (commit && (start.is_invalid() || end.is_invalid())) {
        // With both dates refused, the start text is quoted; the end text gets its turn once the
        // start is mended.
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "\"%s\" is not a date.",
                          (start.is_invalid() ? startText : endText).c_str());
    }
    if (!commit) {
        return OmErrC_ok;
    }
    // The commit comes before the replanning so that a failed commit returns without recalculating
    // the plan.
    OM_PROPAGATE(
        resourceform::appended(m_ririz.commit_object(m_resource.get_id(), "Edit Resource"), OMLOC));
    // The dates bound the person's working time, which the plan is made of:
    // planned again at once, as after an edit of their calendar.
    m_ririz.force_recalculate(true, true, false, true);
    return OmErrC_ok;
}

void ResourceQt::ok_pressed()
{
    // The OK button and the accept_dialog signal both lead here, so a call that arrives while the
    // dialog is closing must not commit a second time.
    if (is_closing()) {
        return;
    }
    // A refused date is said and the dialog stays for it to be mended.
    const int r = read_interface(true);
    // The refused date is a warning, and the separate isomwarn test keeps the dialog open for it
    // whatever level omhandle_error returns.
    if (omhandle_error(r, 2) < 2 && !isomwarn(r)) {
        dialog_done(OmErrC_ok, false);
    }
}

void ResourceQt::cancel_pressed()
{
    if (is_closing()) {
        return;
    }
    // A revert that fails with 2 or more leaves the dialog open, so the user can try again.
    if (omhandle_error(resourceform::appended(m_ririz.revert_object(m_resource.get_id()), OMLOC),
                       2) < 2) {
        dialog_done(OmErrC_okCancel, false);
    }
}

void ResourceQt::browse(OmLineEditQt* field, bool start)
{
    if (omhandle_error(read_display(false), 2) >= 2) {
        return;
    }
    const OmDate date = OmDateUtils::read_date(field->get_text(), nullptr, nullptr);
    // The chooser opens at the date in the field, or at the present moment if the text gives no
    // usable date.
    const OmDate from = date.is_ok() ? date : OmDateUtils::now();
    // The two calls differ in the slot that receives the date, which is how the answer finds its
    // way back to the right field.
    const int r =
        start ? OmDateTimeSelectQt::find_date(this, &ResourceQt::start_browsed, false, from, this)
              : OmDateTimeSelectQt::find_date(this, &ResourceQt::end_browsed, false, from, this);
    omhandle_error(r, 2);
}

void ResourceQt::browse_start()
{
    browse(startField, true);
}

void ResourceQt::browse_end()
{
    browse(endField, false);
}

// Changes the text alone; the resource gets the date when read_interface next parses the field, so
// this format has to stay one that OmDateUtils::read_date accepts.
void ResourceQt::start_browsed(OmDate date)
{
    startField->set_text(date.to_string("%D %T"), false);
}

void ResourceQt::end_browsed(OmDate date)
{
    endField->set_text(date.to_string("%D %T"), false);
}
