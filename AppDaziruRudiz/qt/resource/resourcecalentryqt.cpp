/*
 * Edits one calendar event: its date range, day type, comment and the weekdays it applies to.
 * update_display fills the form from the copy m_entry and read_display reads the form back,
 * writing to the calendar only when asked to apply. The date pickers work through callbacks:
 * browse first stores the typed fields in m_entry, and start_browsed then relies on the start held
 * there to keep the event's length when the start moves.
 */
#include "resourcecalentryqt.h"

#include "resourceformqt.h"

#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/date/omwallclock.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <ostream>
#include <string>

ResourceCalEntryQt::ResourceCalEntryQt(Zizev& ririz, ResourceCalendar& calendar, int index,
                                       QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_calendar(calendar), m_index(index)
{
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
    // From here on the dialog works on a copy, so Cancel leaves the event in the calendar as it
    // was.
    if (index >= 0 && index < calendar.get_nentries()) {
        m_entry = *calendar.get_entry_by_index(index);
    } else {
        // An index that names no event adds a new one: never write out of range.
        m_index = -1;
    }
}

void ResourceCalEntryQt::setup_form()
{
    setObjectName("ResourceCalEntryQt");
    // Taller than the form asks, so all seven weekdays show.
    resize(406, 420);
    setWindowIcon(QIcon(":/images/16/Calendar.png"));
    setWindowTitle("Calendar Entry");
    auto* layout = resourceform::begin_dialog(this, "verticalLayout", mButtonBox);
    mainFrame = resourceform::main_frame(this);
    auto* grid = new QGridLayout(mainFrame);
    grid->setObjectName("gridLayout");
    commentField = resourceform::field_row(grid, 0, mainFrame, "commentLabel", "Comment",
                                           "commentField", "An optional description of the event.");
    startField = resourceform::field_row(grid, 1, mainFrame, "startLabel", "Start Date",
                                         "startField", "The start date of the calendar event.");
    endField = resourceform::field_row(grid, 2, mainFrame, "endLabel", "End Date", "endField",
                                       "The end date of the calendar event.");
    grid->addWidget(resourceform::label(mainFrame, "typeLabel", "Day Type"), 3, 0);
    dayTypeCombo = new OmComboBoxQt(mainFrame);
    dayTypeCombo->setObjectName("dayTypeCombo");
    dayTypeCombo->setFocusPolicy(Qt::StrongFocus);
    dayTypeCombo->setToolTip("The type of day that this calendar event uses.");
    grid->addWidget(dayTypeCombo, 3, 1);
    QLabel* applicable = resourceform::label(mainFrame, "applicableLabel", "Applicable\nDays");
    // Aligned to the top, as the list beside it takes all the spare height of row 4 and a centred
    // label would drift away from its first line.
    grid->addWidget(applicable, 4, 0, Qt::AlignTop);
    applicableList = new OmTreeWidgetQt(mainFrame);
    applicableList->setObjectName("applicableList");
    applicableList->setRootIsDecorated(false);
    applicableList->setColumnCount(2);
    applicableList->setHeaderLabels({"", "Day"});
    applicableList->setToolTip("Which days does this calendar event apply to.");
    grid->addWidget(applicableList, 4, 1);
    grid->setRowStretch(4, 1);
    layout->addWidget(mainFrame, 1);
    buttonBox = resourceform::end_dialog(this, layout);
    // Sets the keyboard order to follow the form from top to bottom, ending in the weekday list.
    setTabOrder(commentField, startField);
    setTabOrder(startField, endField);
    setTabOrder(endField, dayTypeCombo);
    setTabOrder(dayTypeCombo, applicableList);
    // Gives the two date fields a button that opens the date picker; the dates can still be typed.
    startField->add_expand_button(this, &ResourceCalEntryQt::browse_start);
    endField->add_expand_button(this, &ResourceCalEntryQt::browse_end);
}

int ResourceCalEntryQt::start_edit(Zizev& ririz, ResourceCalendar& calendar, int index,
                                   QWidget* parent)
{
    auto* dialog = new ResourceCalEntryQt(ririz, calendar, index, parent);
    dialog->commentField->setFocus();
    // Handles errors itself and returns OmErrC_ok whether the dialog was accepted or cancelled, so
    // the result does not tell a caller if the calendar changed.
    omhandle_error(OmWidgetMgrQt::exec_dialog(*dialog), 2);
    return OmErrC_ok;
}

std::ostream& ResourceCalEntryQt::dump(std::ostream& os, int indent) const
{
    OmDump d("ResourceCalEntryQt", os, indent);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void ResourceCalEntryQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    resourceform::ok_cancel_help(this, "ririz_workhours.html",
                                 "This dialog lets you edit a specific event in your calendar.");
    // The column rules are cleared before they are added, otherwise each further call would append
    // two more.
    applicableList->m_colSpec.clear();
    applicableList->m_colSpec.add(true, false, 50, 50);
    applicableList->m_colSpec.add(true, true, 0, 10000);
    applicableList->headerItem()->setText(0, QString());
    applicableList->set_mode(2, 0);
}

int ResourceCalEntryQt::update_display()
{
    const OmDateSlot& slot = m_entry.get_date();
    startField->set_text(resourceform::date_text(slot.m_start, "%E"), true);
    endField->set_text(resourceform::date_text(slot.m_end, "%E"), true);
    commentField->set_text(m_entry.get_comment(), true);
    {
        const QSignalBlocker block(dayTypeCombo);
        dayTypeCombo->clear();
        for (int i = 0; i < m_calendar.get_ndaytypes(); ++i) {
            if (const DayType* d = m_calendar.get_daytype_by_index(i)) {
                dayTypeCombo->add(OmId(d->get_id(), -1, -1), d->get_name());
            }
        }
        // Selects by day type id, which is what the entry stores, not by the position in the
        // calendar.
        dayTypeCombo->set_current_id(OmId(m_entry.get_daytype(), -1, -1));
    }
    applicableList->start_refill();
    // The ticks are kept in m_ticked under the day number as id, the same id the rows get below.
    // Clearing it first keeps ticks of an earlier display from staying on, and read_display asks
    // the same set for each day.
    applicableList->m_ticked.clear();
    for (int d = 0; d < 7; ++d) {
        if (m_entry.get_day_applic(d)) {
            applicableList->m_ticked.add(OmId(d, -1, -1));
        }
    }
    for (int d = 0; d < 7; ++d) {
        applicableList->add(OmId(d, -1, -1), {"", omlocale()->weekday_name(d, false)});
    }
    applicableList->complete_refill();
    return OmErrC_ok;
}

// Takes the form into m_entry and, with apply set, puts the entry into the calendar. Without apply
// a date that cannot be read is passed over quietly: the entry keeps its former dates while the
// day type, the comment and the weekdays are still taken.
int ResourceCalEntryQt::read_display(bool apply)
{
    const OmDate start(startField->get_text(), nullptr, nullptr);
    const std::string endText = endField->get_text();
    // An empty end field means that the event ends on its start date: a start of 3 May with no end
    // gives 3 May for both.
    const OmDate end(endText.empty() ? startField->get_text() : endText, nullptr, nullptr);
    // A text the date reader refuses is never stored as no date; OK says so.
    if (start.is_invalid() || end.is_invalid()) {
        if (apply) {
            // Returns before the calendar is touched. The message quotes the start when that was
            // refused, even if the end is bad too. An end quoted here is not empty, since an empty
            // one repeats the start, which has been accepted.
            return omwarnuser(OmErrC_InvalidValue, OMLOC, "\"%s\" is not a date.",
                              (start.is_invalid() ? startField->get_text() : endText).c_str());
        }
    } else {
        m_entry.set_date(OmDateSlot(start, end, true));
    }
    m_entry.set_daytype(dayTypeCombo->get_current_id().m_id);
    m_entry.set_comment(commentField->get_text());
    for (int d = 0; d < 7; ++d) {
        m_entry.set_day_applic(d, applicableList->m_ticked.is_marked(OmId(d, -1, -1)));
    }
    if (!apply) {
        return OmErrC_ok;
    }
    // A new event is handed over as a heap copy. An existing one is overwritten in place, at an
    // index the constructor has checked against the number of entries.
    if (m_index < 0) {
        return resourceform::appended(m_calendar.add_entry(new ResourceCalEntry(m_entry)), OMLOC);
    }
    *m_calendar.get_entry_by_index(m_index) = m_entry;
    return OmErrC_ok;
}

void ResourceCalEntryQt::ok_pressed()
{
    // Ignores a further press while the dialog closes, which would add a new event a second time.
    if (is_closing()) {
        return;
    }
    // A refused date is said and the dialog stays for it to be mended.
    const int r = read_display(true);
    if (omhandle_error(r, 2) < 2 && !isomwarn(r)) {
        dialog_done(OmErrC_ok, false);
    }
}

void ResourceCalEntryQt::cancel_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_okCancel, false);
    }
}

// Opens the date picker for one of the two fields, at the date it shows, or at the present time
// when the field holds no usable date. The picked date arrives in start_browsed or end_browsed.
void ResourceCalEntryQt::browse(OmLineEditQt* field, bool start)
{
    const OmDate date = OmDateUtils::read_date(field->get_text(), nullptr, nullptr);
    // Brings m_entry up to what is typed before the picker opens. Without this start_browsed would
    // measure the event's length from an outdated start.
    if (omhandle_error(read_display(false), 2) >= 2) {
        return;
    }
    const OmDate from = date.is_ok() ? date : OmDateUtils::now();
    const int r = start ? OmDateTimeSelectQt::find_date(this, &ResourceCalEntryQt::start_browsed,
                                                        false, from, this)
                        : OmDateTimeSelectQt::find_date(this, &ResourceCalEntryQt::end_browsed,
                                                        false, from, this);
    omhandle_error(r, 2);
}

void ResourceCalEntryQt::browse_start()
{
    browse(startField, true);
}

void ResourceCalEntryQt::browse_end()
{
    browse(endField, false);
}

// Moves the end along with the start, so that the event keeps its length. With 3 May to 5 May and
// a new start of 10 May the difference is two days and the end becomes 12 May.
void ResourceCalEntryQt::start_browsed(OmDate date)
{
    startField->set_text(date.to_string("%D %T"), false);
    // Has to be read before the read_display at the end, which replaces this start with the new
    // one.
    const OmDate previous = m_entry.get_date().m_start;
    OmDate end = OmDateUtils::read_date(endField->get_text(), nullptr, nullptr);
    if (end.is_ok()) {
        const OmDuration difference = end - previous;
        // A length is carried over only if the old start is usable and the end lay after it.
        // Otherwise the end moves just when it would fall before the new start, and then it is set
        // equal to it.
        if (previous.is_ok() && difference > OmDuration(0)) {
            end = OmWallClock::add_length(date, difference);
        } else if (end < date) {
            end = date;
        }
        endField->set_text(end.to_string("%E"), false);
    } else {
        // An end that cannot be read is filled with the new start, which makes a one-day event.
        endField->set_text(date.to_string("%E"), false);
    }
    // Stores the new dates in m_entry, so that the next pick measures from this start.
    omhandle_error(read_display(false), 2);
}

// Picking an end leaves the start alone, so this is how the length of an event is changed.
void ResourceCalEntryQt::end_browsed(OmDate date)
{
    endField->set_text(date.to_string("%D %T"), false);
    omhandle_error(read_display(false), 2);
}
