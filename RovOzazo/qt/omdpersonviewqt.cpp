/*
 * Shows one person with contact details, reminder, groups, events and prayers, and offers the
 * actions on them. initialise stores the person, update_display redraws the page from the stored
 * data, and the slots change the person or the prayers and then redraw. The prayer list's mode
 * steers much of this: mode 0 is plain viewing, where Add and Edit are offered and Delete means
 * the person, while any other mode is ticking, where Review, Pray and Delete act on the ticked
 * prayers. Dialogs opened from here answer through slots, which check again that a person is still
 * bound.
 */
#include "omdpersonviewqt.h"

#include "omdentryeditqt.h"
#include "omdentryformqt.h"
#include "omdentryviewdlgqt.h"
#include "prayer/omdprayerlistqt.h"

#include "LibComms/email/omemailhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/omcolumnspec.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/ririz/omdevent.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>
#include <vector>

namespace
{

// A small flat button; without its image it names what it does.
QPushButton* person_button(QWidget* parent, const char* name, const char* icon, const char* key)
{
    auto* b = new QPushButton(parent);
    b->setObjectName(name);
    b->setFlat(true);
    // With the image the button has a fixed size. Without it the text is the file's base name, so
    // ":/LibGui/images/32/Tick.png" gives "Tick", and only the height is fixed so that the width
    // can follow the text.
    if (QFile::exists(icon)) {
        b->setIcon(QIcon(icon));
        b->setFixedSize(30, 25);
    } else {
        b->setText(QFileInfo(icon).baseName());
        b->setFixedHeight(25);
    }
    // A comma in the key text separates strokes: "Shift+U, R" means Shift+U followed by R.
    b->setShortcut(QKeySequence(key, QKeySequence::PortableText));
    return b;
}

void three_columns(OmColumnSpec& spec)
{
    // Cleared first, so that a repeated set_defaults does not pile up more columns.
    spec.clear();
    spec.add(true, false, 0, 10000);
    spec.add(true, false, 0, 10000);
    spec.add(true, true, 0, 10000);
}

} // namespace

OmDPersonViewQt::OmDPersonViewQt(QWidget* parent) : OmDEntryViewBaseQt(parent)
{
    // Comes first because both following calls need the widgets: one finds them by object name,
    // the other connects and configures them.
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

void OmDPersonViewQt::setup_form()
{
    if (objectName().isEmpty()) {
        setObjectName("OmDPersonViewQt");
    }
    setWindowTitle("Person Details");
    resize(313, 447);
    setStyleSheet("QDialog\n{\n  background: white\n}");
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = entryform::button_row(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);
    gridLayout = new QGridLayout();
    gridLayout->setObjectName("gridLayout");
    gridLayout->setSpacing(10);
    gridLayout->setContentsMargins(12, 12, 12, 12);
    gridLayout->setColumnStretch(1, 1);
    // The texts given to the value labels here are fillers that update_display replaces or hides
    // once a person is bound.
    nameField = entryform::make_label<OmLabelQt>(this, "nameField", "Name Value");
    QFont big;
    big.setPointSize(16);
    big.setBold(true);
    nameField->setFont(big);
    gridLayout->addWidget(nameField, 0, 0, 1, 2);
    emailLabel = entryform::make_label<OmLabelQt>(this, "emailLabel", "Email");
    gridLayout->addWidget(emailLabel, 1, 0, 1, 2);
    encLabel = entryform::make_label<OmLabelQt>(this, "encLabel", "Contact");
    gridLayout->addWidget(encLabel, 2, 0);
    encField = entryform::make_label<OmLabelQt>(this, "encField", "TextLabel");
    gridLayout->addWidget(encField, 2, 1);
    reminderLabel = entryform::make_label<QLabel>(this, "reminderLabel", "Reminder");
    gridLayout->addWidget(reminderLabel, 3, 0);
    // The frame holds the date and its three buttons, so update_display can show or hide the whole
    // group with one call.
    reminderGroup = entryform::plain_frame(this, "reminderGroup");
    reminderGroup->setFrameShadow(QFrame::Raised);
    horizontalLayout = new QHBoxLayout(reminderGroup);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);
    reminderField = entryform::make_label<OmLabelQt>(reminderGroup, "reminderField", "TextLabel");
    horizontalLayout->addWidget(reminderField);
    contactedButton =
        person_button(reminderGroup, "contactedButton", ":/LibGui/images/32/Tick.png", "Shift+C");
    horizontalLayout->addWidget(contactedButton);
    timeButton = person_button(reminderGroup, "timeButton", ":/LibGui/images/32/Clock.png", "F6");
    horizontalLayout->addWidget(timeButton);
    urlButton =
        person_button(reminderGroup, "urlButton", ":/LibGui/images/32/SendURL.png", "Shift+U, R");
    horizontalLayout->addWidget(urlButton);
    gridLayout->addWidget(reminderGroup, 3, 1);
    groupLabel = entryform::make_label<OmLabelQt>(this, "groupLabel", "Group");
    gridLayout->addWidget(groupLabel, 4, 0);
    groupField = entryform::make_label<OmLabelQt>(this, "groupField", "Group Value");
    groupField->setWordWrap(true);
    gridLayout->addWidget(groupField, 4, 1);
    eventList = new OmTreeWidgetQt(this);
    eventList->setObjectName("eventList");
    eventList->setColumnCount(2);
    eventList->headerItem()->setText(0, "Date");
    eventList->headerItem()->setText(1, "Event");
    eventList->setRootIsDecorated(false);
    eventList->setItemsExpandable(false);
    // Hidden at first; update_display shows this header when the person has events.
    eventList->header()->setVisible(false);
    gridLayout->addWidget(eventList, 5, 0, 1, 2);
    prayerList = new OmTreeWidgetQt(this);
    prayerList->setObjectName("prayerList");
    prayerList->setColumnCount(3);
    prayerList->headerItem()->setText(0, "Pray");
    prayerList->headerItem()->setText(1, "Type");
    prayerList->headerItem()->setText(2, "Prayer");
    prayerList->setRootIsDecorated(false);
    prayerList->setSortingEnabled(true);
    prayerList->setAllColumnsShowFocus(true);
    prayerList->header()->setVisible(false);
    prayerList->setToolTip(
        "<html><head/><body><p>A list of all prayers for this person.</p></body></html>");
    gridLayout->addWidget(prayerList, 6, 0, 1, 2);
    verticalLayout->addLayout(gridLayout);
    buttonBox = entryform::button_row(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);
}

std::ostream& OmDPersonViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("PersonDetailsQt", os, indent);
    d.write_heading("Base Class");
    OmDEntryViewBaseQt::dump(os, indent + 1);
    return os;
}

// Safe to repeat for the connections, which are unique. The two lists' selection slots are not
// connected here but by name in the constructor.
void OmDPersonViewQt::set_defaults(bool init)
{
    if (init) {
        OmDEntryViewBaseQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    // Gives the button box the controls for ticking prayers; the resulting mode is what
    // update_display and delete_pressed ask for.
    prayerList->multiselect_buttons(*buttonBox);
    // The returned buttons are kept because update_display swaps Add and Edit for Review and Pray
    // according to the mode.
    m_add = buttonBox->add_button("", ":/LibGui/images/32/Add.png", "Add a prayer for this person.",
                                  true, false, "1addButton_pressed()", "Ctrl+I", this);
    m_delete = buttonBox->add_button("", ":/LibGui/images/32/Delete.png", "Delete this person.",
                                     true, false, "1delete_pressed()", "Del", this);
    m_edit = buttonBox->add_button("", ":/LibGui/images/32/Edit.png", "Edit this person", true,
                                   false, "1edit_pressed()", "Ctrl+E", this);
    m_review = buttonBox->add_button("", ":/ZiDevidOzoziv/images/32/Review.png",
                                     "Review the selected prayers.", true, false, "1mark_review()",
                                     "Shift+R", this);
    m_pray = buttonBox->add_button("", ":/ZiDevidOzoziv/images/32/Pray.png",
                                   "Pray for the selected prayers.", true, false, "1mark_pray()",
                                   "Shift+Y", this);
    buttonBox->add_help(this, "person_details.html",
                        "This page lets you view the details and prayers for a person.");
    // A change of mode needs a redraw, or the buttons would still be those of the previous mode.
    connect(prayerList, &OmTreeWidgetQt::mode_changed, this, &OmDPersonViewQt::do_refresh,
            Qt::UniqueConnection);
    connect(contactedButton, &QPushButton::clicked, this, &OmDPersonViewQt::complete_contact,
            Qt::UniqueConnection);
    connect(timeButton, &QPushButton::clicked, this, &OmDPersonViewQt::set_contact_time,
            Qt::UniqueConnection);
    connect(urlButton, &QPushButton::clicked, this, &OmDPersonViewQt::url_pressed,
            Qt::UniqueConnection);
    three_columns(prayerList->m_colSpec);
    three_columns(eventList->m_colSpec);
    eventList->m_colSpec.set_widget(true, false, false, 100, 10000, true, false, 10, 10000);
}

int OmDPersonViewQt::initialise(ZaZorad& ririz, OmDPerson& person, int position, int count,
                                OmDEntryViewQt* viewer)
{
    // Only the address is kept, so the person must live as long as the page shows them;
    // confirm_delete clears it after a deletion.
    m_person = &person;
    OM_PROPAGATE(OmDEntryViewBaseQt::initialise(ririz, person, position, count, viewer, buttonBox));
    return OmErrC_ok;
}

// Redraws everything for the bound person. The page is reused from one person to the next, so each
// optional part is both shown and hidden here; setting only one of the two would leave traces of
// the previous person.
int OmDPersonViewQt::update_display()
{
    if (!bound()) {
        return OmErrC_ok;
    }
    const OmPersonMgr& people = m_ririz->personC();
    // An empty result means there is no link to open, so the button is hidden. url_pressed builds
    // the link again the same way.
    urlButton->setVisible(!people.fill_contact_url(*m_person, "").empty());
    // Delete is not switched here, since it serves both modes.
    const bool ticking = prayerList->get_mode() != 0;
    m_pray->setVisible(ticking);
    m_review->setVisible(ticking);
    m_edit->setVisible(!ticking);
    m_add->setVisible(!ticking);
    nameField->setText(QString::fromStdString(m_person->get_name()));
    emailLabel->setVisible(!m_person->get_email().empty());
    emailLabel->setText(QString::fromStdString(m_person->get_email()));
    const bool contact = m_person->get_contact();
    const bool repeats = m_person->get_encouragement().is_repeating();
    // The frequency needs both a repeat and the contact flag, whereas the reminder row below needs
    // the flag alone. A person with contact on and no repeat therefore shows a reminder without a
    // frequency.
    encField->setVisible(repeats && contact);
    encLabel->setVisible(repeats && contact);
    if (repeats && contact) {
        encField->setText(
            QString::fromStdString(m_person->get_encouragement().to_natural(m_person)));
    }
    reminderLabel->setVisible(contact);
    reminderGroup->setVisible(contact);
    reminderField->setText(QString::fromStdString(m_person->get_reminder().to_string(" %F")));
    // The second style is fully transparent and is needed to take the red away again once
    // has_reminder turns false.
    reminderField->setStyleSheet(m_person->has_reminder() ? "background: rgba(255,0,0,120)"
                                                          : "background: rgba(255,255,255,0)");
    std::string groups;
    for (const int id : m_person->get_groups()) {
        const std::string name = people.group_name_for_id(id);
        // An id without a name is skipped before the separator is added, so it leaves no stray
        // comma. Groups named "Work" and "Choir" give "Work, Choir" here and "Work, Choir." in the
        // field.
        if (name.empty()) {
            continue;
        }
        groups += groups.empty() ? name : ", " + name;
    }
    groupField->setVisible(!groups.empty());
    groupLabel->setVisible(!groups.empty());
    if (!groups.empty()) {
        groupLabel->setText(m_person->get_groups().size() >= 2 ? "Groups" : "Group");
        groupField->setText(QString::fromStdString(groups + "."));
    }
    // A failure here returns at once, so the event list below keeps what it showed before.
    OM_PROPAGATE(OmDPrayerListQt::fill_list(*prayerList, *m_ririz, m_person->get_id(), -1, true,
                                            false, true, false, true, false, false));
    // Events belong to prayers, so the person's events are gathered by walking through the prayers
    // and keeping those whose person id matches. The pointers are borrowed from the prayers and
    // used only within this call.
    std::vector<const OmDEvent*> events;
    const OmPrayerMgr& prayers = m_ririz->prayerC();
    const int nprayers = prayers.get_nprayers();
    for (int n = 0; n < nprayers; ++n) {
        const OmDPrayer* prayer = prayers.get_prayer_no(n);
        if (prayer == nullptr || prayer->get_person() != m_person->get_id()) {
            continue;
        }
        for (const OmDEvent* event : prayer->get_events(false)) {
            events.push_back(event);
        }
    }
    // compare_date serves as the less-than test. The stable sort keeps events that compare equal
    // in the order in which their prayers were visited.
    std::stable_sort(events.begin(), events.end(), [](const OmDEvent* a, const OmDEvent* b) {
        return OmDEvent::compare_date(*a, *b);
    });
    // With no events the list is hidden and its old rows are left alone; they are refilled before
    // it is shown again.
    if (events.empty()) {
        eventList->hide();
        return OmErrC_ok;
    }
    eventList->header()->show();
    eventList->headerItem()->setIcon(1, QIcon(":/LibGui/images/32/Appointment.png"));
    eventList->show();
    eventList->start_refill();
    for (const OmDEvent* event : events) {
        // The row carries the event's id, which on_eventList_idSelected uses to open it.
        eventList->add(OmId(event->get_id(), -1, -1),
                       {event->get_time().m_start.to_string("%C"), event->get_summary()});
    }
    eventList->complete_refill();
    return OmErrC_ok;
}

void OmDPersonViewQt::do_refresh()
{
    omhandle_error(update_display(), 2);
}

// Completes the reminder without opening the link, and redraws so that the date and its background
// follow.
void OmDPersonViewQt::complete_contact()
{
    if (!bound()) {
        return;
    }
    m_person->complete_reminder();
    omhandle_error(update_display(), 2);
}

void OmDPersonViewQt::set_contact_time()
{
    if (!bound()) {
        return;
    }
    // The picker starts from the present reminder, and the chosen date comes back through
    // reminder_set. The change is made there, not here.
    omhandle_error(
        entryform::appended(OmDateTimeSelectQt::find_date(this, &OmDPersonViewQt::reminder_set,
                                                          false, m_person->get_reminder(), this),
                            OMLOC),
        2);
}

void OmDPersonViewQt::reminder_set(OmDate date)
{
    if (!bound()) {
        return;
    }
    // A date that is not valid leaves the reminder as it was; the page is still redrawn.
    if (date.is_ok()) {
        // The person's own setter leaves the change stamp alone; a quick
        // action outside an edit must still reach the file.
        const OmDate before = m_person->get_reminder();
        m_person->set_reminder(date);
        // Compares the stored value before and after the call, not the date asked for, so picking
        // the same day and time again does not mark the person as changed.
        if (m_person->get_reminder() != before) {
            m_person->mark_changed(OM_CHANGELOC, true);
        }
    }
    omhandle_error(update_display(), 2);
}

// Opening the link counts as contact made: the reminder is completed first, even if no link comes
// out or no hook is set.
void OmDPersonViewQt::url_pressed()
{
    if (!bound()) {
        return;
    }
    m_person->complete_reminder();
    // The filled link has its values encoded and its scheme checked; it goes
    // to the desktop through the link hook.
    const std::string url = m_ririz->personC().fill_contact_url(*m_person, "");
    // The hook may be unset and calling it then would fail, so it is tested along with the link.
    // Strict mode makes a malformed link an invalid QUrl instead of having Qt correct it.
    if (!url.empty() && om_email_hooks().open_url) {
        om_email_hooks().open_url(QUrl(QString::fromStdString(url), QUrl::StrictMode));
    }
    omhandle_error(update_display(), 2);
}

// Starts a new prayer for this person. do_refresh is passed as the slot, so the list can be
// redrawn once the editor reports back.
void OmDPersonViewQt::addButton_pressed()
{
    if (!bound()) {
        return;
    }
    omhandle_error(
        entryform::appended(OmDEntryEditQt::start_prayer(
                                *m_ririz, -1, -1, m_person->get_id(), OmWindowQt::is_embedded(this),
                                OmSlotQt(this, "1do_refresh()"), OmWindowQt::parent_window(this)),
                            OMLOC),
        2);
}

void OmDPersonViewQt::on_prayerList_idSelected()
{
    if (!bound()) {
        return;
    }
    const OmIdList ids = prayerList->get_ids();
    // The dialog gets the list's ids together with the place of the chosen one: with ids 4, 9 and
    // 12 and 9 selected, the position is 1. A negative index, for an id not in the list, becomes
    // 0, the first entry.
    const int position = std::max(0, ids.index_of(OmId(prayerList->m_selected.first_id(), -1, -1)));
    const int value = entryform::appended(
        OmDEntryViewDlgQt::start(*m_ririz, ids, position, OmWindowQt::is_embedded(this), OmSlotQt(),
                                 OmWindowQt::parent_window(this)),
        OMLOC);
    // The prayer may have been changed in the dialog, so the page is redrawn unless the error
    // level reached 2.
    if (omhandle_error(value, 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

void OmDPersonViewQt::on_eventList_idSelected()
{
    if (!bound()) {
        return;
    }
    // Unlike the prayer list, this opens the one chosen event by id, without the other events
    // beside it.
    const int value = entryform::appended(
        OmDEntryViewDlgQt::start(*m_ririz, OmId(eventList->m_selected.first_id(), -1, -1),
                                 OmWindowQt::is_embedded(this), OmSlotQt(),
                                 OmWindowQt::parent_window(this)),
        OMLOC);
    if (omhandle_error(value, 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}

// Shared by Review and Pray. Both select the ticked prayers by hand in the prayer manager; Review
// also marks them as needing review first. The callers check bound(), because this method uses
// m_ririz without a test.
void OmDPersonViewQt::mark_selected(bool review)
{
    OmPrayerMgr& prayers = m_ririz->prayer();
    for (const int id : prayerList->m_ticked.get_ids()) {
        // An id whose prayer no longer exists gives null and is passed over.
        if (OmDPrayer* prayer = prayers.edit_prayer_id(id)) {
            if (review) {
                prayer->mark_needs_review();
            }
            prayers.set_manualselected(1, *prayer);
        }
    }
    // Leaves ticking mode only after the loop has read the ticks, then redraws so that Add and
    // Edit come back.
    prayerList->set_mode(0, 0);
    omhandle_error(update_display(), 2);
}

void OmDPersonViewQt::mark_review()
{
    if (bound()) {
        mark_selected(true);
    }
}

void OmDPersonViewQt::mark_pray()
{
    if (bound()) {
        mark_selected(false);
    }
}

// Delete has two meanings: in mode 0 it asks about the person, in any other mode about the ticked
// prayers.
void OmDPersonViewQt::delete_pressed()
{
    if (!bound()) {
        return;
    }
    if (prayerList->get_mode() == 0) {
        // The question is asked only when nothing uses the person; otherwise the user is told to
        // clear the prayers first.
        if (m_ririz->personC().person_use_count(m_person->get_id()) < 1) {
            OmMessageBoxQt::question(this, &OmDPersonViewQt::confirm_delete, "Delete Person",
                                     "Are you sure you want to delete " + m_person->get_name() +
                                         "?",
                                     OmMessageBox::C_Delete, OmMessageBox::C_Cancel, this);
        } else {
            OmMessageBoxQt::information(this, "Delete Person",
                                        "You can only delete people with no prayers.");
        }
        return;
    }
    // Taken as a copy and sent with the question, so the answer deletes the prayers ticked at this
    // moment even if the ticks change meanwhile.
    const OmIdList ticked = prayerList->m_ticked;
    OmMessageBoxQt::question(ticked, this, &OmDPersonViewQt::confirm_delete_prayer, "Delete Prayer",
                             "Are you sure you want to delete " +
                                 om_int_to_string(ticked.size(), "") + " prayers?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, this);
}

void OmDPersonViewQt::confirm_delete(std::string option)
{
    // The answer must be compared with the same button the question offered: C_Delete here, but
    // C_Yes for prayers. Changing one without the other would make the confirmation do nothing.
    if (!bound() || option != OmMessageBox::C_Delete) {
        return;
    }
    const int value = entryform::appended(m_ririz->person().delete_person(*m_person), OMLOC);
    // A person still in use stays on show, and the user is told why.
    if (omhandle_error(value, 2) == 0) {
        // Cleared before the signal, so that nothing run by it can reach the deleted person
        // through this page.
        m_person = nullptr;
        Q_EMIT widget_closed(OmErrC_ok);
    }
}

void OmDPersonViewQt::confirm_delete_prayer(std::string option, OmIdList ids)
{
    if (!bound()) {
        return;
    }
    if (option == OmMessageBox::C_Yes) {
        OmPrayerMgr& prayers = m_ririz->prayer();
        for (const int id : ids.get_ids()) {
            const OmDPrayer* prayer = prayers.get_prayer_id(id);
            // A prayer that has gone since the question was asked is skipped and the rest go on.
            if (prayer == nullptr) {
                continue;
            }
            // Prayers are deleted one by one, and an error of level 2 or more ends the run: with
            // three ticked and the second failing, the first is gone and the third untouched. The
            // page then stays in ticking mode.
            if (omhandle_error(entryform::appended(prayers.delete_prayer(*prayer), OMLOC), 2) >=
                2) {
                return;
            }
        }
    }
    // Reached after No as well, so declining also ends ticking mode.
    prayerList->set_mode(0, 0);
    omhandle_error(update_display(), 2);
}

std::ostream& operator<<(std::ostream& os, const OmDPersonViewQt& page)
{
    return page.dump(os, 0);
}
