/*
 * Edits one day type on the copy m_daytype, which the handlers change directly: the name as it is
 * typed, slices through the slice editor, imports, and the weekday links. update_display shows
 * either the slice list or the page of seven weekday combos, depending on whether the copy has
 * references, and runs again after each change that alters what is listed. ok_pressed calls
 * read_display(true), which validates the copy and adds it to the calendar or overwrites the day
 * type at position m_id.m_id. Slices are addressed by position, so the list has to be refilled
 * whenever sorting or deleting may have moved them.
 */
#include "daytypeqt.h"

#include "daytypeentryqt.h"
#include "resourceformqt.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/dialogs/omselectboxqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>
#include <vector>

namespace
{
// In the order of the form's rows, Monday first. The day type numbers its weekdays from Sunday, so
// a row has to go through weekday_of_row before it is used as a weekday.
const char* const C_DayNames[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                   "Friday", "Saturday", "Sunday"};
}

// Loads the copy when the id names an existing day type; otherwise m_daytype stays as constructed.
DayTypeQt::DayTypeQt(Zizev& ririz, ResourceCalendar& calendar, const OmId& id, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_calendar(calendar), m_id(id)
{
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
    if (id.m_id >= 0 && id.m_id < calendar.get_ndaytypes()) {
        m_daytype = *calendar.get_daytype_by_index(id.m_id);
        if (id.m_seq >= 0) {
            // Runs the slice editor from inside the constructor, before this dialog itself is
            // executed. The form, the connections and the copy must therefore be complete by now,
            // because edit_slice changes the copy and redraws the list.
            item_activated(OmId(id.m_seq, -1, -1));
        }
    }
}

void DayTypeQt::setup_form()
{
    setObjectName("DayTypeQt");
    // Larger than the form asks, so the slice columns and all seven weekday
    // links show without scrolling.
    resize(420, 400);
    setWindowIcon(QIcon(":/images/128/Calendar.png"));
    setModal(true);
    setWindowTitle("Day Type");
    auto* outer = resourceform::begin_dialog(this, "verticalLayout_2", mButtonBox);
    mainFrame = resourceform::main_frame(this);
    auto* layout = new QVBoxLayout(mainFrame);
    layout->setObjectName("verticalLayout");
    layout->setSpacing(5);
    layout->setContentsMargins(0, 5, 0, 0);
    auto* nameLayout = new QHBoxLayout();
    nameLayout->setObjectName("nameLayout");
    nameLayout->setContentsMargins(6, 0, 6, 0);
    nameLayout->addWidget(resourceform::label(mainFrame, "nameLabel", "Name"));
    // The object name has to stay "nameField": connectSlotsByName uses it to find
    // on_nameField_textChanged, and after a rename the typed name would no longer reach the copy
    // at each change.
    nameField = resourceform::line_edit(mainFrame, "nameField", "The name to give the day type.");
    nameField->set_focusselect(false);
    nameLayout->addWidget(nameField, 1);
    layout->addLayout(nameLayout);
    linkCheckbox = new QCheckBox("Link other day types.", mainFrame);
    linkCheckbox->setObjectName("linkCheckbox");
    auto* checkRow = new QHBoxLayout();
    checkRow->setContentsMargins(6, 0, 6, 0);
    checkRow->addWidget(linkCheckbox);
    layout->addLayout(checkRow);
    stack = new QStackedWidget(mainFrame);
    stack->setObjectName("stack");
    timePage = new QWidget();
    timePage->setObjectName("timePage");
    auto* timeLayout = new QVBoxLayout(timePage);
    timeLayout->setObjectName("verticalLayout_3");
    timeLayout->setSpacing(0);
    timeLayout->setContentsMargins(0, 0, 0, 0);
    timeList = new OmTreeWidgetQt(timePage);
    timeList->setObjectName("timeList");
    timeList->setRootIsDecorated(false);
    timeList->setAllColumnsShowFocus(true);
    timeList->setColumnCount(5);
    timeList->setHeaderLabels({"Start", "End", "Duration", "Time Type", "Comment"});
    timeList->setToolTip("The list of entries (time slots) for this day type.");
    timeLayout->addWidget(timeList);
    stack->addWidget(timePage);
    refPage = new QWidget();
    refPage->setObjectName("refPage");
    auto* refLayout = new QVBoxLayout(refPage);
    refLayout->setObjectName("verticalLayout_4");
    refLayout->setSpacing(0);
    refLayout->setContentsMargins(0, 0, 0, 0);
    auto* scrollArea = new QScrollArea(refPage);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setWidgetResizable(true);
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* scrollAreaWidget = new QWidget();
    scrollAreaWidget->setObjectName("scrollAreaWidget");
    // The selector names this one widget, so the white background is not inherited by the labels
    // and combos inside it.
    scrollAreaWidget->setStyleSheet("QWidget#scrollAreaWidget\n{\nbackground:white;\n}");
    auto* grid = new QGridLayout(scrollAreaWidget);
    grid->setObjectName("gridLayout");
    grid->setSpacing(2);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setColumnStretch(1, 1);
    // Row 0 is Monday and gets the names day1Label and day1Combo; row 6 is Sunday with day7Label
    // and day7Combo.
    for (int row = 0; row < 7; ++row) {
        const std::string n = std::to_string(row + 1);
        auto* l = new QLabel(C_DayNames[row], scrollAreaWidget);
        l->setObjectName(QString::fromStdString("day" + n + "Label"));
        grid->addWidget(l, row, 0);
        dayCombo[row] = new OmComboBoxQt(scrollAreaWidget);
        // The width follows the minimum of eight characters, not the longest day type name. A long
        // name would otherwise widen the page, whose horizontal scroll bar is switched off.
        dayCombo[row]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        dayCombo[row]->setMinimumContentsLength(8);
        dayCombo[row]->setObjectName(QString::fromStdString("day" + n + "Combo"));
        grid->addWidget(dayCombo[row], row, 1);
    }
    scrollArea->setWidget(scrollAreaWidget);
    refLayout->addWidget(scrollArea);
    stack->addWidget(refPage);
    // Just a starting page; update_display selects the one that fits the day type.
    stack->setCurrentIndex(1);
    layout->addWidget(stack, 1);
    outer->addWidget(mainFrame, 1);
    buttonBox = resourceform::end_dialog(this, outer);
}

int DayTypeQt::start_edit(Zizev& ririz, ResourceCalendar& calendar, const OmId& id, QWidget* parent)
{
    // A negative position means a new day type and skips the lookup. For the others, a position
    // without a day type is refused here, before a dialog is built for it.
    if (id.m_id >= 0 && calendar.get_daytype_by_index(id.m_id) == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "Invalid index %d", id.m_id);
    }
    auto* dialog = new DayTypeQt(ririz, calendar, id, parent);
    omhandle_error(OmWidgetMgrQt::exec_dialog(*dialog), 2);
    return OmErrC_ok;
}

std::ostream& DayTypeQt::dump(std::ostream& os, int indent) const
{
    OmDump d("DayTypeQt", os, indent);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void DayTypeQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    // Emptied first, so that a later call with reset does not add the same buttons again.
    buttonBox->clear();
    buttonBox->add_okcancel(this, &DayTypeQt::ok_pressed, this, &DayTypeQt::cancel_pressed);
    buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete the selected entry.", true, true,
                          this, &DayTypeQt::delete_pressed, "Del");
    buttonBox->add_button(":/LibGui/images/32/Import.png", "Import the time from another day type",
                          true, false, this, &DayTypeQt::import_pressed, "");
    buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit the selected time slice.", true,
                          false, this, &DayTypeQt::edit_pressed, "Ctrl+E");
    buttonBox->add_button(":/LibGui/images/32/Add.png", "Add a new time slice.", true, false, this,
                          &DayTypeQt::add_pressed, "Ctrl+I");
    buttonBox->add_help(this, "ririz_workhours.html",
                        "This dialog lets you add or edit a new type of day to use in the "
                        "calendar.");
    timeList->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    // Qt::UniqueConnection serves the same purpose for the signals here: set_defaults can run more
    // than once, and a doubled connection would open the slice editor twice for one activation.
    connect(timeList, &OmTreeWidgetQt::idActivated, this, &DayTypeQt::item_activated,
            Qt::UniqueConnection);
    connect(linkCheckbox, &QCheckBox::toggled, this, &DayTypeQt::link_changed,
            Qt::UniqueConnection);
    for (OmComboBoxQt* combo : dayCombo) {
        connect(combo, &OmComboBoxQt::idSelected, this, &DayTypeQt::link_combo_changed,
                Qt::UniqueConnection);
    }
    // The base dialog's own reject and accept signals take the same route as the buttons, so
    // closing that way gets the same checks.
    connect(this, &OmDialogQt::reject_dialog, this, &DayTypeQt::cancel_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::accept_dialog, this, &DayTypeQt::ok_pressed, Qt::UniqueConnection);
}

int DayTypeQt::update_display()
{
    nameField->set_text(m_daytype.get_name(), false);
    {
        // Without the blocker a changed check mark would emit toggled, and link_changed would
        // alter the references and call update_display again from within itself.
        const QSignalBlocker block(linkCheckbox);
        linkCheckbox->setChecked(m_daytype.has_references());
    }
    // A day type with links shows the combos instead of its slices, so the slice list is left as
    // it was.
    if (m_daytype.has_references()) {
        stack->setCurrentWidget(refPage);
        for (int row = 0; row < 7; ++row) {
            OM_PROPAGATE(fill_daytype_combo(*dayCombo[row], weekday_of_row(row)));
        }
        return OmErrC_ok;
    }
    stack->setCurrentWidget(timePage);
    timeList->start_refill();
    for (int i = 0; i < m_daytype.get_nentries(); ++i) {
        const DayTypeEntry* e = m_daytype.get_entry_by_index(i);
        if (e == nullptr) {
            continue;
        }
        const TimeType* type = m_ririz.get_timetype_by_id(e->get_timetype());
        // The row id is the slice's position, which edit_slice and confirm_delete use as the
        // index. It stays right even when a missing entry was skipped. The third column gives the
        // slice's own duration over the total of its time type: with 08:00 to 12:00 and 13:00 to
        // 17:00 of one type, each row shows four hours over eight.
        timeList->add(OmId(i, -1, -1),
                      {DayTypeEntry::offset_to_string(e->get_start()),
                       DayTypeEntry::offset_to_string(e->get_end()),
                       e->get_duration().to_string(false) + "/" +
                           m_daytype.total_for_timetype(e->get_timetype()).to_string(false),
                       type != nullptr ? type->get_name() : std::string(), e->get_comment()});
    }
    timeList->complete_refill();
    return OmErrC_ok;
}

// Fills one weekday's combo with the day types it can link to and selects the link held by the
// copy. The entries carry day type ids, not positions, since the references are stored as ids.
int DayTypeQt::fill_daytype_combo(OmComboBoxQt& combo, int weekday)
{
    combo.setStyleSheet(QString());
    // Clearing and filling may change the selection, and link_combo_changed would then write a
    // passing value over the stored link.
    const QSignalBlocker block(&combo);
    combo.clear();
    const ResourceCalendar& project = m_ririz.get_calendar();
    // Compared by address: a calendar other than the project's own can defer to the project's
    // standard day. The entry names that day when there is one, for example "Default (Working)".
    // The project calendar has nothing to defer to and gets no such entry.
    if (&m_calendar != &project) {
        std::string text = "Default";
        if (const DayType* standard = project.get_standard_day(weekday)) {
            text += " (" + standard->get_name() + ")";
        }
        combo.add(OmId(ResourceCalendar::C_DefaultStdDay, -1, -1), text);
    }
    for (int i = 0; i < m_calendar.get_ndaytypes(); ++i) {
        if (const DayType* d = m_calendar.get_daytype_by_index(i)) {
            combo.add(OmId(d->get_id(), -1, -1), d->get_name());
        }
    }
    combo.set_current_id(OmId(m_daytype.get_reference(weekday), -1, -1));
    return OmErrC_ok;
}

// Keeps the copy's name in step with each change. update_display writes the name field from the
// copy, so without this a redraw after editing a slice would bring back the old name.
void DayTypeQt::on_nameField_textChanged(const QString&)
{
    omhandle_error(read_display(false), 2);
}

// Opens the slice at this position in the copy. The slice editor reports OmErrC_ok for Cancel as
// well, so the sort and the redraw also follow a cancelled edit, where they find the slices
// unchanged.
void DayTypeQt::edit_slice(int position)
{
    if (omhandle_error(DayTypeEntryQt::start_edit(m_ririz, m_daytype, position, this), 2) >= 2) {
        return;
    }
    if (omhandle_error(resourceform::appended(m_daytype.sort(), OMLOC), 2) >= 2) {
        return;
    }
    omhandle_error(update_display(), 2);
}

void DayTypeQt::item_activated(const OmId& id)
{
    edit_slice(id.m_id);
}

// Position -1 makes the slice editor append a slice. That editor sorts after adding, so only the
// redraw is left to do here.
void DayTypeQt::add_pressed()
{
    if (omhandle_error(DayTypeEntryQt::start_edit(m_ririz, m_daytype, -1, this), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void DayTypeQt::edit_pressed()
{
    const int position = resourceform::first_selected(*timeList);
    // A negative position means that no row is selected, and there is nothing to edit.
    if (position >= 0) {
        edit_slice(position);
    }
}

void DayTypeQt::delete_pressed()
{
    const int position = resourceform::first_selected(*timeList);
    if (position < 0) {
        return;
    }
    // The position travels with the question as an id and comes back in confirm_delete, so the
    // deletion does not depend on what is selected when the answer arrives.
    OmMessageBoxQt::question(OmId(position, -1, -1), this, &DayTypeQt::confirm_delete,
                             "Delete Time Slice", "Are you sure you want to delete?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

// Deletes from the copy, so Cancel in this dialog still brings the slice back. An answer other
// than C_Yes changes nothing.
void DayTypeQt::confirm_delete(std::string option, OmId id)
{
    if (option != OmMessageBox::C_Yes) {
        return;
    }
    if (omhandle_error(resourceform::appended(m_daytype.delete_entry(id.m_id), OMLOC), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

// Offers the calendar's day types by name. When an existing day type is edited, its own name is in
// the list too and stands for the version in the calendar, not for the working copy.
void DayTypeQt::import_pressed()
{
    std::vector<std::string> names;
    for (int i = 0; i < m_calendar.get_ndaytypes(); ++i) {
        if (const DayType* d = m_calendar.get_daytype_by_index(i)) {
            names.push_back(d->get_name());
        }
    }
    std::sort(names.begin(), names.end());
    omhandle_error(OmSelectBoxQt::start(this, &DayTypeQt::import_selected, "Import",
                                        "Select a day type to import from", names, false, this),
                   2);
}

void DayTypeQt::import_selected(std::string name)
{
    // The choice comes back as a name and is looked up again; a name that is not found imports
    // nothing and leads just to a redraw.
    if (const DayType* from = m_calendar.get_daytype_by_name(name)) {
        omhandle_error(resourceform::appended(m_daytype.import(*from), OMLOC), 2);
    }
    omhandle_error(update_display(), 2);
}

// Switches the copy between slices and weekday links; the redraw then turns to the matching page.
void DayTypeQt::link_changed(bool enabled)
{
    m_daytype.enable_references(enabled, m_calendar);
    omhandle_error(update_display(), 2);
}

// The seven combos share this slot, and sender() tells which one changed. It therefore works only
// when called through a signal: in a direct call sender() is null and no row matches. A choice in
// row 2, Wednesday, sets the reference of weekday 3; one in row 6 sets that of weekday 0.
void DayTypeQt::link_combo_changed(const OmId& index)
{
    for (int row = 0; row < 7; ++row) {
        if (sender() == dayCombo[row]) {
            m_daytype.set_reference(weekday_of_row(row), index.m_id);
            return;
        }
    }
}

// Only the name has to be read from the form, since the handlers have already put slices and links
// into the copy.
int DayTypeQt::read_display(bool commit)
{
    m_daytype.set_name(nameField->get_text());
    if (!commit) {
        return OmErrC_ok;
    }
    std::string message;
    // The calendar is not touched until the copy passes. OmErrC_okCancel tells ok_pressed to leave
    // the dialog open, with all the edits kept.
    if (!m_daytype.validate(message)) {
        OmMessageBoxQt::information("Time Slot Warning", message, this);
        return OmErrC_okCancel;
    }
    // A new day type goes in as a separate heap object, because m_daytype belongs to this dialog.
    if (m_id.m_id < 0) {
        auto* copy = new DayType(m_daytype);
        const int r = m_calendar.add_daytype(copy);
        return resourceform::appended(r, OMLOC);
    }
    // Looked up again at commit time instead of keeping a pointer from the constructor, so a
    // position that no longer names a day type gives an error and not a write through null.
    DayType* target = m_calendar.get_daytype_by_index(m_id.m_id);
    if (target == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "Invalid index %d", m_id.m_id);
    }
    *target = m_daytype;
    return OmErrC_ok;
}

void DayTypeQt::ok_pressed()
{
    // Stops a second press during closing from adding a new day type twice.
    if (is_closing()) {
        return;
    }
    const int r = read_display(true);
    if (omhandle_error(r, 2) < 2 && r == OmErrC_ok) {
        dialog_done(OmErrC_ok, false);
    }
}

// Nothing has to be undone: the changes, including those made through the slice editor, are in the
// copy alone.
void DayTypeQt::cancel_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_okCancel, false);
    }
}
