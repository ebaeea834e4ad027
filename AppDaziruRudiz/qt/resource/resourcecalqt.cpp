/*
 * Shows one calendar at a time, picked by m_resourceId, and edits that same object in place
 * instead of a copy. A slot that edits first copies the calendar into `before`, then takes the
 * live one from edit_calendar(), which also asks the project to plan again. Edits of events and
 * day types end in common_tail(), which sorts if asked, records the undo step, refills the window
 * and emits trigger_recalc(); the weekday combos take a shorter way through read_daytype_combo().
 * List rows carry positions in the calendar, while the combos carry ids, so the two must not be
 * mixed. A position holds only until the next sort, add or delete, which is why update_display()
 * follows a change to the lists.
 */
#include "resourcecalqt.h"

#include "daytypeqt.h"
#include "resourcecalentryqt.h"
#include "resourceformqt.h"
#include "timetypemgrqt.h"

#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalentry.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibDatabase/qt/omnotestoolbarqt.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omapplicationqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QAbstractItemModel>
#include <QFrame>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <cstdlib>
#include <ostream>

// The order matters: setup_form() creates and names the widgets, connectSlotsByName() finds them
// by those names, and set_defaults() uses the button box and lists that now exist.
ResourceCalQt::ResourceCalQt(Zizev& ririz, int resource, QWidget* parent)
    : OmDialogQt(parent), m_ririz(ririz), m_resourceId(resource)
{
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
    // -1 opens resource 1; the default calendar is the combo's own item.
    m_resourceId = std::abs(m_resourceId);
}

// The object names are more than labels: connectSlotsByName() ties a slot such as
// on_mondayCombo_currentIndexChanged to the child named "mondayCombo". Renaming one side alone
// still compiles, but that combo's choices then no longer reach the calendar.
void ResourceCalQt::setup_form()
{
    setObjectName("ResourceCalQt");
    // Wider than the form asks, so the event list shows its comments.
    resize(440, 487);
    setWindowIcon(QIcon(":/images/16/Calendar.png"));
    setModal(true);
    setWindowTitle("Resource Calendar");
    auto* layout = resourceform::begin_dialog(this, "verticalLayout", mButtonBox);
    mainFrame = new QFrame(this);
    mainFrame->setObjectName("mainFrame");
    mainFrame->setFrameShape(QFrame::StyledPanel);
    mainFrame->setFrameShadow(QFrame::Raised);
    auto* inner = new QVBoxLayout(mainFrame);
    inner->setSpacing(5);
    inner->setContentsMargins(0, 5, 0, 0);
    resourceCombo = new OmComboBoxQt(mainFrame);
    resourceCombo->setObjectName("resourceCombo");
    resourceCombo->setToolTip("The resource to edit the calendar for.");
    resourceCombo->setStatusTip("The resource to edit the calendar for.");
    inner->addWidget(resourceCombo);
    tabWidget = new QTabWidget(mainFrame);
    tabWidget->setObjectName("tabWidget");

    // Made without a parent because addTab() hands the page to the tab widget, which then owns it.
    // The slots compare currentWidget() with these page pointers, not with a tab number, so the
    // tabs can be reordered without touching the slots.
    eventTab = new QWidget();
    eventTab->setObjectName("eventTab");
    auto* eventLayout = new QVBoxLayout(eventTab);
    eventLayout->setContentsMargins(0, 12, 0, 0);
    eventList = new OmTreeWidgetQt(eventTab);
    eventList->setObjectName("eventList");
    eventList->setRootIsDecorated(false);
    eventList->setItemsExpandable(false);
    eventList->setColumnCount(4);
    eventList->setHeaderLabels({"Start", "End", "Day", "Event"});
    eventList->setToolTip("The list of calendar events, such as holidays.");
    eventList->setStatusTip("The list of calendar events, such as holidays.");
    eventLayout->addWidget(eventList);
    tabWidget->addTab(eventTab, "Events");

    weekTab = new QWidget();
    weekTab->setObjectName("weekTab");
    auto* grid = new QGridLayout(weekTab);
    grid->setColumnStretch(1, 1);
    // The three arrays run in parallel and must keep the same order, Monday first. The row is not
    // the calendar's weekday number, which starts with Sunday as 0: row 0 is Monday, weekday 1,
    // and row 6 is Sunday, weekday 0.
    const char* const names[7] = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                  "Friday", "Saturday", "Sunday"};
    const char* const combos[7] = {"mondayCombo",   "tuesdayCombo", "wednesdayCombo",
                                   "thursdayCombo", "fridayCombo",  "saturdayCombo",
                                   "sundayCombo"};
    // Holds the addresses of the member pointers, so that the loop can store each new combo in its
    // own member.
    OmComboBoxQt** fields[7] = {&mondayCombo, &tuesdayCombo,  &wednesdayCombo, &thursdayCombo,
                                &fridayCombo, &saturdayCombo, &sundayCombo};
    for (int row = 0; row < 7; ++row) {
        auto* l = new QLabel(names[row], weekTab);
        // The first label has no number and the others count from 2, so the names run from "label"
        // and "label_2" to "label_7".
        l->setObjectName(row == 0 ? QString("label") : QString("label_%1").arg(row + 1));
        grid->addWidget(l, row, 0);
        auto* c = new OmComboBoxQt(weekTab);
        c->setObjectName(combos[row]);
        c->setToolTip(QString("What type of day is %1 (usually)?").arg(names[row]));
        grid->addWidget(c, row, 1);
        *fields[row] = c;
    }
    // The empty row below Sunday takes the spare height, which keeps the seven weekdays together
    // at the top.
    grid->setRowStretch(7, 1);
    tabWidget->addTab(weekTab, "Week");

    daysTab = new QWidget();
    daysTab->setObjectName("daysTab");
    auto* daysLayout = new QVBoxLayout(daysTab);
    daysLayout->setContentsMargins(0, 0, 0, 0);
    dayTypeList = new OmTreeWidgetQt(daysTab);
    dayTypeList->setObjectName("dayTypeList");
    dayTypeList->setAllColumnsShowFocus(true);
    dayTypeList->setColumnCount(1);
    dayTypeList->setHeaderLabels({"Day"});
    dayTypeList->setToolTip("The list of different types of days.");
    dayTypeList->setStatusTip("The list of different types of days.");
    daysLayout->addWidget(dayTypeList);
    tabWidget->addTab(daysTab, "Days");
    tabWidget->setCurrentIndex(0);
    inner->addWidget(tabWidget, 1);
    layout->addWidget(mainFrame, 1);
    buttonBox = resourceform::end_dialog(this, layout);
}

// Blocks until the window closes. A result that is not a warning or worse comes back as OmErrC_ok,
// so the caller learns about edits from trigger_recalc() and not from the return value.
int ResourceCalQt::start(Zizev& ririz, int resource, const OmSlotQt& callback, QWidget* parent)
{
    auto* dialog = new ResourceCalQt(ririz, resource, parent);
    // The leading 2 is the code Qt's SIGNAL() macro puts before a signature. The signal is named
    // in text, so renaming trigger_recalc() in the header needs the same change here; the compiler
    // does not notice a mismatch.
    const int c = callback.connect(dialog, "2trigger_recalc()");
    if (isomwarn(c)) {
        delete dialog;
        return resourceform::appended(c, OMLOC);
    }
    const int r = OmWidgetMgrQt::exec_dialog(*dialog);
    return isomwarn(r) ? resourceform::appended(r, OMLOC) : OmErrC_ok;
}

std::ostream& ResourceCalQt::dump(std::ostream& os, int indent) const
{
    OmDump d("ResourceCalQt", os, indent);
    d.add("m_resourceId", m_resourceId);
    d.write();
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

void ResourceCalQt::set_defaults(bool reset)
{
    if (reset) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    // Emptied before it is filled, so another call does not show each button twice.
    buttonBox->clear();
    buttonBox->add_close(this, &ResourceCalQt::close_pressed, "Close this dialog.", false);
    buttonBox->add_button(":/LibGui/images/32/Clock.png", "Edit the time types.", true, true, this,
                          &ResourceCalQt::timetypes_pressed, "Ctrl+T");
    buttonBox->add_button(":/LibGui/images/32/Refresh.png", "Refresh all repeating tasks.", true,
                          true, this, &ResourceCalQt::refresh_repeat, "Ctrl+R");
    buttonBox->add_button(":/LibGui/images/32/Delete.png", "Delete the selected entry.", true,
                          false, this, &ResourceCalQt::delete_pressed, "Del");
    buttonBox->add_button(":/images/32/Copy.png", "Clone the selected entry.", true, true, this,
                          &ResourceCalQt::clone_pressed, "Ctrl+C");
    buttonBox->add_button(":/LibGui/images/32/Edit.png", "Edit the selected event or day type.",
                          true, false, this, &ResourceCalQt::edit_pressed, "Ctrl+E");
    buttonBox->add_button(":/LibGui/images/32/Add.png", "Add a new event or day type.", true, false,
                          this, &ResourceCalQt::add_pressed, "Ctrl+I");
    buttonBox->add_button(":/LibGui/images/32/Jot.png", "Add a quick note.", true, false, this,
                          &ResourceCalQt::quick_note, "J");
    buttonBox->add_help(this, &ResourceCalQt::show_help);
    // The combo's items carry a resource id in the first number, with -1 for the default calendar,
    // and resource_changed() takes that number as it is.
    connect(resourceCombo, &OmComboBoxQt::idSelected, this,
            [this](const OmId& id) { resource_changed(id.m_id); });
    eventList->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    connect(eventList, &OmTreeWidgetQt::idActivated, this,
            [this](const OmId& id) { event_activated(id.m_id); });
    dayTypeList->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
    // The whole id is passed on here, because a row below a day type also names one of its
    // entries. The unique connection keeps a repeated set_defaults() from opening the editor twice
    // for one activation.
    connect(dayTypeList, &OmTreeWidgetQt::idActivated, this, &ResourceCalQt::daytype_activated,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::reject_dialog, this, &ResourceCalQt::close_pressed,
            Qt::UniqueConnection);
}

// A negative id, or an id the project no longer knows, falls back to the project's own calendar,
// so there is a calendar to show in either case. The reference is to the live object: a caller
// that wants the state before an edit has to copy it.
const ResourceCalendar& ResourceCalQt::current_calendar() const
{
    if (m_resourceId >= 0) {
        if (const Resource* r = m_ririz.get_resource_by_id(m_resourceId)) {
            return r->get_calendar();
        }
    }
    return m_ririz.get_calendar();
}

// Must pick the same calendar as current_calendar(), since record_change() compares the one with
// what was changed through the other. Call it only on the way to an edit, as each call asks for a
// new plan even if nothing is changed afterwards; for reading there is current_calendar().
ResourceCalendar& ResourceCalQt::edit_calendar()
{
    // Working time is what the plan is made from: however the window was
    // opened, the project plans again at its next update.
    m_ririz.force_recalculate(true, true, false, true);
    if (m_resourceId >= 0) {
        if (Resource* r = m_ririz.get_resource_by_id(m_resourceId)) {
            return r->edit_calendar();
        }
    }
    return m_ririz.edit_calendar();
}

// Follows the same choice as current_calendar(), so the title names the owner of the calendar on
// display, also when an unknown id has fallen back to the default one.
std::string ResourceCalQt::whose() const
{
    if (m_resourceId >= 0) {
        if (const Resource* r = m_ririz.get_resource_by_id(m_resourceId)) {
            return r->get_username().empty() ? "(no name)" : r->get_username();
        }
    }
    return "Default Calendar (everyone)";
}

// Rebuilds the whole window from the calendar and changes nothing in it. It has to run after
// anything that moves, adds or removes an event or a day type, because the rows keep positions
// that the edit and delete slots later use to find the object.
int ResourceCalQt::update_display()
{
    const ResourceCalendar& calendar = current_calendar();
    const bool multi = m_ririz.get_settings().has_multi_user();
    // Opened without a person the window shows the default calendar: the
    // title says whose days an event takes.
    setWindowTitle(QString::fromStdString("Resource Calendar - " + whose()));
    {
        // Without the block, clearing and filling the combo could count as a choice and call
        // resource_changed(), which calls this method again.
        const QSignalBlocker block(resourceCombo);
        resourceCombo->clear();
        if (multi) {
            resourceCombo->add(OmId(-1, -1, -1), "<Default Calendar>");
        }
        const OmDate now = OmDateUtils::now();
        // Someone whose work ends within the four weeks is left out of the list, yet can still be
        // the one on display; the title names them all the same.
        for (int i = 0; i < m_ririz.get_nresources(); ++i) {
            const Resource* r = m_ririz.get_resource_by_index(i);
            // Four weeks of time: a margin, where an hour of a clock change is moot.
            if (r != nullptr && r->still_working(now, OmDuration(28, 0, 0))) {
                resourceCombo->add(OmId(r->get_id(), -1, -1), r->get_username());
            }
        }
        resourceCombo->set_current_id(OmId(m_resourceId, -1, -1));
        resourceCombo->model()->sort(0, Qt::AscendingOrder);
    }
    // With a single user there is nobody to choose, so the combo is filled but hidden.
    resourceCombo->setVisible(multi);

    dayTypeList->start_refill();
    // The row id is the position and not the day type's id. A gap does not shift it: if position 1
    // holds null, the rows carry 0 and 2, which still lead to the right objects.
    for (int i = 0; i < calendar.get_ndaytypes(); ++i) {
        if (const DayType* d = calendar.get_daytype_by_index(i)) {
            QTreeWidgetItem* row = dayTypeList->add(OmId(i, -1, -1), {d->get_name()});
            OM_PROPAGATE(display_day_type(row, *d, i));
        }
    }
    OM_PROPAGATE(resourceform::appended(dayTypeList->complete_refill(), OMLOC));

    // The second argument is the calendar's weekday number, so Monday starts at 1 and Sunday comes
    // last with 0. The on_...Combo slots below have to use the same numbers, or a choice would be
    // stored under another day than the one it is shown for.
    OM_PROPAGATE(fill_daytype_combo(*mondayCombo, 1));
    OM_PROPAGATE(fill_daytype_combo(*tuesdayCombo, 2));
    OM_PROPAGATE(fill_daytype_combo(*wednesdayCombo, 3));
    OM_PROPAGATE(fill_daytype_combo(*thursdayCombo, 4));
    OM_PROPAGATE(fill_daytype_combo(*fridayCombo, 5));
    OM_PROPAGATE(fill_daytype_combo(*saturdayCombo, 6));
    OM_PROPAGATE(fill_daytype_combo(*sundayCombo, 0));

    eventList->start_refill();
    for (int i = 0; i < calendar.get_nentries(); ++i) {
        const ResourceCalEntry* e = calendar.get_entry_by_index(i);
        if (e == nullptr) {
            continue;
        }
        // An event refers to its day type by id, unlike the rows, so sorting the day types does
        // not disturb it. If no day type has that id, the Day column stays blank.
        const DayType* d = calendar.get_daytype_by_id(e->get_daytype());
        eventList->add(OmId(i, -1, -1),
                       {resourceform::date_text(e->get_date().m_start, "%E"),
                        resourceform::date_text(e->get_date().m_end, "%E"),
                        d != nullptr ? d->get_name() : std::string(), e->get_comment()});
    }
    return resourceform::appended(eventList->complete_refill(), OMLOC);
}

// Adds one child row for each entry of the day type. A child carries the day type's position first
// and its own second: the second entry of the first day type becomes OmId(0, 1, -1), while its
// parent is OmId(0, -1, -1).
int ResourceCalQt::display_day_type(QTreeWidgetItem* item, const DayType& daytype, int index)
{
    if (item == nullptr) {
        return OmErrC_ok;
    }
    item->setExpanded(true);
    for (int j = 0; j < daytype.get_nentries(); ++j) {
        const DayTypeEntry* e = daytype.get_entry_by_index(j);
        if (e == nullptr) {
            continue;
        }
        std::string text = DayTypeEntry::offset_to_string(e->get_start()) + "-" +
                           DayTypeEntry::offset_to_string(e->get_end()) + " ";
        // An entry whose time type is not found still gets its row, with the times and any comment
        // but no name.
        if (const TimeType* t = m_ririz.get_timetype_by_id(e->get_timetype())) {
            text += t->get_name();
        }
        if (!e->get_comment().empty()) {
            text += " (" + e->get_comment() + ")";
        }
        dayTypeList->add(item, OmId(index, j, -1), {text});
    }
    return OmErrC_ok;
}

// Offers the day types of the calendar on display and selects the one the weekday uses now. Only
// the calendar of a resource gets the extra Default item, which stands for following the project's
// week.
int ResourceCalQt::fill_daytype_combo(OmComboBoxQt& combo, int weekday)
{
    // Filling the combo moves its current index. Unblocked, that would run the on_...Combo slot,
    // and merely showing the window would write to the calendar and add undo steps.
    const QSignalBlocker block(&combo);
    combo.clear();
    const ResourceCalendar& calendar = current_calendar();
    const ResourceCalendar& project = m_ririz.get_calendar();
    // Compares addresses, not contents: a resource calendar that happens to equal the project's
    // still gets the Default item.
    if (&calendar != &project) {
        std::string text = "Default";
        // The name in brackets shows what Default means at present: if the project's Monday uses a
        // day type called Office, the item reads "Default (Office)".
        if (const DayType* standard = project.get_standard_day(weekday)) {
            text += " (" + standard->get_name() + ")";
        }
        combo.add(OmId(ResourceCalendar::C_DefaultStdDay, -1, -1), text);
    }
    for (int i = 0; i < calendar.get_ndaytypes(); ++i) {
        if (const DayType* d = calendar.get_daytype_by_index(i)) {
            combo.add(OmId(d->get_id(), -1, -1), d->get_name());
        }
    }
    // With no standard day found, nothing is selected here and the combo stays at the item where
    // filling left it.
    if (const DayType* standard = calendar.get_standard_day(weekday)) {
        combo.set_current_id(OmId(standard->get_id(), -1, -1));
    }
    return OmErrC_ok;
}

// Stores the choice at once, as an undo step of its own. The combo already shows the new value and
// no row changes its place, so the window is not refilled as it is in common_tail().
int ResourceCalQt::read_daytype_combo(OmComboBoxQt& combo, int weekday)
{
    // This has to be a copy, and taken before set_standard_day(). A reference would change along
    // with the calendar, record_change() would find no difference, and no undo step would be made.
    const ResourceCalendar before = current_calendar();
    ResourceCalendar& calendar = edit_calendar();
    calendar.set_standard_day(weekday, combo.get_current_id().m_id);
    OM_PROPAGATE(record_change(before, "Edit Standard Week"));
    Q_EMIT trigger_recalc();
    return OmErrC_ok;
}

// Called through its name by connectSlotsByName(). The index Qt passes is ignored, because
// read_daytype_combo() reads the day type id of the current item, which does not depend on the
// order of the items.
void ResourceCalQt::on_mondayCombo_currentIndexChanged(int)
{
    omhandle_error(read_daytype_combo(*mondayCombo, 1), 2);
}

void ResourceCalQt::on_tuesdayCombo_currentIndexChanged(int)
{
    omhandle_error(read_daytype_combo(*tuesdayCombo, 2), 2);
}

void ResourceCalQt::on_wednesdayCombo_currentIndexChanged(int)
{
    omhandle_error(read_daytype_combo(*wednesdayCombo, 3), 2);
}

void ResourceCalQt::on_thursdayCombo_currentIndexChanged(int)
{
    omhandle_error(read_daytype_combo(*thursdayCombo, 4), 2);
}

void ResourceCalQt::on_fridayCombo_currentIndexChanged(int)
{
    omhandle_error(read_daytype_combo(*fridayCombo, 5), 2);
}

void ResourceCalQt::on_saturdayCombo_currentIndexChanged(int)
{
    omhandle_error(read_daytype_combo(*saturdayCombo, 6), 2);
}

// Sunday is weekday 0, not 7, the same number update_display() uses to fill this combo.
void ResourceCalQt::on_sundayCombo_currentIndexChanged(int)
{
    omhandle_error(read_daytype_combo(*sundayCombo, 0), 2);
}

// Compares contents, so an edit that ends where it began leaves no undo step. `before` must come
// from the calendar still on display: if m_resourceId changed in between, two different calendars
// would be compared.
int ResourceCalQt::record_change(const ResourceCalendar& before, const char* operation)
{
    // A change made in place, without an edit of its own: unnamed, it rode
    // in the next command's undo step (or, at an undo, in the one before
    // it), so Undo took something else and the change went with it.
    if (current_calendar() == before) {
        return OmErrC_ok;
    }
    return resourceform::appended(m_ririz.complete_operation(operation), OMLOC);
}

// The order is fixed. The sort comes before the record, so that the new order belongs to the same
// undo step, and before the refill, so that the rows carry the final positions. An error of level
// 2 or more ends the work at that point, without a refill or a signal; what was already changed in
// the calendar stays.
void ResourceCalQt::common_tail(int value, int (ResourceCalendar::*sort)(),
                                const ResourceCalendar& before, const char* operation)
{
    if (omhandle_error(value, 2) >= 2) {
        return;
    }
    if (sort != nullptr &&
        omhandle_error(resourceform::appended((edit_calendar().*sort)(), OMLOC), 2) >= 2) {
        return;
    }
    if (omhandle_error(record_change(before, operation), 2) >= 2) {
        return;
    }
    if (omhandle_error(update_display(), 2) < 2) {
        // Asked again now the change is made: a pass that began while an
        // editor of this window was open planned without it.
        edit_calendar();
        Q_EMIT trigger_recalc();
    }
}

// The editor is an argument of common_tail(), so it has returned before any of the steps there
// begin, and `before` already holds the state from before it opened. On the Week tab the button
// does nothing, as there is no list to add to.
void ResourceCalQt::add_pressed()
{
    const ResourceCalendar before = current_calendar();
    QWidget* tab = tabWidget->currentWidget();
    if (tab == eventTab) {
        common_tail(ResourceCalEntryQt::start_edit(m_ririz, edit_calendar(), -1, this), nullptr,
                    before, "Add Calendar Event");
    } else if (tab == daysTab) {
        common_tail(DayTypeQt::start_edit(m_ririz, edit_calendar(), OmId(-1, -1, -1), this),
                    nullptr, before, "Add Day Type");
    }
}

// Takes the selected row's position on the current tab. With nothing selected, or on the Week tab,
// it falls through to the last common_tail(): the calendar is unchanged, so no undo step is made,
// but the window is refilled and the signal is sent.
void ResourceCalQt::edit_pressed()
{
    const ResourceCalendar before = current_calendar();
    ResourceCalendar& calendar = edit_calendar();
    QWidget* tab = tabWidget->currentWidget();
    if (tab == daysTab) {
        const int first = resourceform::first_selected(*dayTypeList);
        if (first >= 0) {
            // Only the first number is passed, so the button opens the day type as a whole;
            // activating a row in the list can name a single entry as well.
            common_tail(DayTypeQt::start_edit(m_ririz, calendar, OmId(first, -1, -1), this),
                        &ResourceCalendar::sort_daytypes, before, "Edit Day Type");
            return;
        }
    } else if (tab == eventTab) {
        const int first = resourceform::first_selected(*eventList);
        if (first >= 0) {
            common_tail(ResourceCalEntryQt::start_edit(m_ririz, calendar, first, this),
                        &ResourceCalendar::sort_entries, before, "Edit Calendar Event");
            return;
        }
    }
    common_tail(OmErrC_ok, nullptr, before, "Edit Calendar");
}

// Takes the id as the row carries it: OmId(2, 0, -1) asks for the first entry of the third day
// type, OmId(2, -1, -1) for the day type itself.
void ResourceCalQt::daytype_activated(const OmId& id)
{
    const ResourceCalendar before = current_calendar();
    ResourceCalendar& calendar = edit_calendar();
    if (id.m_id >= 0) {
        common_tail(DayTypeQt::start_edit(m_ririz, calendar, id, this),
                    &ResourceCalendar::sort_daytypes, before, "Edit Day Type");
        return;
    }
    common_tail(OmErrC_ok, nullptr, before, "Edit Calendar");
}

void ResourceCalQt::event_activated(int index)
{
    const ResourceCalendar before = current_calendar();
    ResourceCalendar& calendar = edit_calendar();
    if (index >= 0) {
        common_tail(ResourceCalEntryQt::start_edit(m_ririz, calendar, index, this),
                    &ResourceCalendar::sort_entries, before, "Edit Calendar Event");
        return;
    }
    common_tail(OmErrC_ok, nullptr, before, "Edit Calendar");
}

// The copy is added to the calendar first and then opened in the editor by its position. `before`
// is older than both, so the cloning and the changes made in the editor form one undo step.
void ResourceCalQt::clone_pressed()
{
    const ResourceCalendar before = current_calendar();
    ResourceCalendar& calendar = edit_calendar();
    QWidget* tab = tabWidget->currentWidget();
    if (tab == daysTab) {
        const DayType* from =
            calendar.get_daytype_by_index(resourceform::first_selected(*dayTypeList));
        if (from != nullptr) {
            auto* copy = new DayType(*from);
            // The name is set before the copy is added: "Holiday" is cloned as "Holiday Copy".
            copy->set_name(from->get_name() + " Copy");
            const int r = calendar.add_daytype(copy);
            if (omhandle_error(resourceform::appended(r, OMLOC), 2) >= 2) {
                return;
            }
            int index = -1;
            // Looks for the copy by its address, so it does not matter where add_daytype() placed
            // it. Neither the name nor an assumed last place would be a sure way to find it.
            for (int i = 0; i < calendar.get_ndaytypes() && index < 0; ++i) {
                if (calendar.get_daytype_by_index(i) == copy) {
                    index = i;
                }
            }
            common_tail(DayTypeQt::start_edit(m_ririz, calendar, OmId(index, -1, -1), this),
                        &ResourceCalendar::sort_daytypes, before, "Clone Day Type");
            return;
        }
    } else if (tab == eventTab) {
        const ResourceCalEntry* from =
            calendar.get_entry_by_index(resourceform::first_selected(*eventList));
        if (from != nullptr) {
            auto* copy = new ResourceCalEntry(*from);
            // An event is told apart by its comment, so the comment takes the suffix; an event
            // without a comment gets " Copy" alone.
            copy->set_comment(from->get_comment() + " Copy");
            const int r = calendar.add_entry(copy);
            if (omhandle_error(resourceform::appended(r, OMLOC), 2) >= 2) {
                return;
            }
            int index = -1;
            for (int i = 0; i < calendar.get_nentries() && index < 0; ++i) {
                if (calendar.get_entry_by_index(i) == copy) {
                    index = i;
                }
            }
            common_tail(ResourceCalEntryQt::start_edit(m_ririz, calendar, index, this),
                        &ResourceCalendar::sort_entries, before, "Clone Calendar Event");
            return;
        }
    }
    common_tail(OmErrC_ok, nullptr, before, "Edit Calendar");
}

// Only asks; the deleting is done in the confirm slots once the answer is in. The question carries
// the row's position, which is right only as long as the list is not sorted or changed before the
// answer arrives.
void ResourceCalQt::delete_pressed()
{
    ResourceCalendar& calendar = edit_calendar();
    QWidget* tab = tabWidget->currentWidget();
    if (tab == eventTab) {
        const int first = resourceform::first_selected(*eventList);
        if (first < 0) {
            return;
        }
        OmMessageBoxQt::question(OmId(first, -1, -1), this, &ResourceCalQt::confirm_delete_event,
                                 "Delete Event", "Are you sure you want to delete this event",
                                 OmMessageBox::C_Yes, OmMessageBox::C_No, this);
    } else if (tab == daysTab) {
        const int first = resourceform::first_selected(*dayTypeList);
        const DayType* d = calendar.get_daytype_by_index(first);
        if (first < 0 || d == nullptr) {
            return;
        }
        // Links from other day types count too, so a deleted id is never
        // taken over by a later day type under an old link.
        if (calendar.daytype_is_used(*d)) {
            OmMessageBoxQt::information("Delete Day Type", "That day type is currently in use.",
                                        this);
            return;
        }
        OmMessageBoxQt::question(OmId(first, -1, -1), this, &ResourceCalQt::confirm_delete_day,
                                 "Delete Day Type", "Are you sure you want to delete this day type",
                                 OmMessageBox::C_Yes, OmMessageBox::C_No, this);
    }
}

// Any answer other than Yes leaves the calendar as it is. The copy is taken here and not when the
// question was asked, so the undo step holds the deletion and nothing else.
void ResourceCalQt::confirm_delete_event(std::string option, OmId id)
{
    if (option != OmMessageBox::C_Yes) {
        return;
    }
    const ResourceCalendar before = current_calendar();
    common_tail(resourceform::appended(edit_calendar().delete_entry(id.m_id), OMLOC), nullptr,
                before, "Delete Calendar Event");
}

// Relies on delete_pressed() for the test that the day type is not in use; the test is not
// repeated in this slot, so another caller would have to make it first.
void ResourceCalQt::confirm_delete_day(std::string option, OmId id)
{
    if (option != OmMessageBox::C_Yes) {
        return;
    }
    const ResourceCalendar before = current_calendar();
    common_tail(resourceform::appended(edit_calendar().delete_daytype(id.m_id), OMLOC), nullptr,
                before, "Delete Day Type");
}

void ResourceCalQt::timetypes_pressed()
{
    omhandle_error(TimeTypeMgrQt::start_edit(m_ririz, this), 2);
}

void ResourceCalQt::refresh_repeat()
{
    omhandle_error(resourceform::appended(m_ririz.reset_repeating(), OMLOC), 2);
}

// The -1 of the default calendar item is stored like any other id and leads current_calendar() to
// the project's calendar. The refill works on the very combo that sent the signal, and the blocker
// in update_display() keeps that from coming back here.
void ResourceCalQt::resource_changed(int id)
{
    m_resourceId = id;
    omhandle_error(update_display(), 2);
}

// Picks the introduction by the tab on display; anything that is not the Events or Week tab counts
// as the Days tab.
void ResourceCalQt::show_help()
{
    QWidget* tab = tabWidget->currentWidget();
    std::string intro;
    if (tab == eventTab) {
        intro = "This tab shows a list of all calendar events that change the way time is "
                "allocated for tasks.";
    } else if (tab == weekTab) {
        intro = "This tab lets you set which type of day to use for each day in a standard week.";
    } else {
        intro = "This tab lets manage the list of different types of days that you use to "
                "manage your time.";
    }
    set_manual("ririz_workhours.html", intro);
    buttonBox->show_intro();
}

// Needs the application and a database window with a notes toolbar. If one of them is missing, or
// the project's window is of another kind and the cast gives null, the button does nothing and
// reports no error.
void ResourceCalQt::quick_note()
{
    if (!has_omapplicationqt()) {
        return;
    }
    auto* window = dynamic_cast<OmDBManagerQt*>(omapplicationqt()->get_window_db(m_ririz));
    if (window != nullptr && window->get_notes_toolbar() != nullptr) {
        window->get_notes_toolbar()->add_note(OmWindowQt::parent_window(this));
    }
}

// Reached both from the Close button and from reject_dialog, so the test keeps a window that is
// already closing from being finished a second time. There is nothing to save or discard, since
// each edit is in the calendar by now.
void ResourceCalQt::close_pressed()
{
    if (!is_closing()) {
        dialog_done(OmErrC_ok, false);
    }
}
