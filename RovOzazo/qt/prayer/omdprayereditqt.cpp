#include "omdprayereditqt.h"

#include "omdprayerscheduleeditqt.h"
#include "omprayerformqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/textstr/whitespace.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/dialogs/omguideformqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdpersonlistqt.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"
#include "RovOzazo/ririz/prayer/omdprayertype.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <ostream>
#include <vector>

OmDPrayerEditQt::OmDPrayerEditQt(ZaZorad& ririz, OmDPrayer& prayer, bool isNew, QWidget* parent)
    : OmDEntryEditPageQt(ririz, prayer, isNew, parent), m_prayer(&prayer)
{
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

void OmDPrayerEditQt::setup_form()
{
    om_prayer_images();
    setObjectName("OmDPrayerEditQt");
    setWindowTitle("Prayer Edit");
    resize(351, 543);
    setStyleSheet("QDialog\n{\nbackground: white\n}");
    verticalLayout_2 = new QVBoxLayout(this);
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(0);
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    urgencyGuide = new OmGuideFormQt(this);
    urgencyGuide->setObjectName("urgencyGuide");
    verticalLayout_2->addWidget(urgencyGuide);
    scrollArea = new OmScrollAreaQt(this);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName("scrollAreaWidgetContents");
    QWidget* c = scrollAreaWidgetContents;
    auto* verticalLayout = new QVBoxLayout(c);
    verticalLayout->setObjectName("verticalLayout");
    gridLayout = new QGridLayout();
    gridLayout->setObjectName("gridLayout");
    gridLayout->setColumnStretch(1, 1);
    verticalLayout->addLayout(gridLayout);

    summaryLabel = prayerform::make_label(c, "summaryLabel", "Summary");
    gridLayout->addWidget(summaryLabel, 0, 0);
    summaryField = prayerform::line_edit(c, "summaryField");
    summaryField->setToolTip(
        prayerform::paragraphs({"The summary of the prayer.   This will be shown in any "
                                "lists of prayers."}));
    gridLayout->addWidget(summaryField, 0, 1, 1, 2);
    typeLabel = prayerform::make_label(c, "typeLabel", "Prayer Type");
    gridLayout->addWidget(typeLabel, 1, 0);
    typeCombo = new OmComboBoxQt(c);
    typeCombo->setObjectName("typeCombo");
    typeCombo->setFocusPolicy(Qt::WheelFocus);
    typeCombo->setToolTip(
        prayerform::paragraphs({"What type of prayer is this...  Select from the list of "
                                "types set in the app."}));
    gridLayout->addWidget(typeCombo, 1, 1, 1, 2);
    personLabel = prayerform::make_label(c, "personLabel", "Person");
    gridLayout->addWidget(personLabel, 2, 0);
    personField = prayerform::line_edit(c, "personField");
    gridLayout->addWidget(personField, 2, 1, 1, 2);
    scheduleLabel = prayerform::make_label(c, "scheduleLabel", "Schedule");
    gridLayout->addWidget(scheduleLabel, 3, 0);
    scheduleField = prayerform::make_label(c, "scheduleField", "Schedule");
    scheduleField->setWordWrap(true);
    scheduleField->setToolTip(prayerform::paragraphs(
        {"Schedule is either:", "- Urgency: A higher urgency will be prayed more often.",
         "- Schedule: Always pray this pray on particular days."}));
    gridLayout->addWidget(scheduleField, 3, 1);
    scheduleButton = new QPushButton(c);
    scheduleButton->setObjectName("scheduleButton");
    scheduleButton->setFixedWidth(50);
    scheduleButton->setFocusPolicy(Qt::WheelFocus);
    scheduleButton->setStyleSheet("color: darkgreen");
    scheduleButton->setIcon(QIcon(":/LibGui/images/32/Expand.png"));
    scheduleButton->setShortcut(QKeySequence("F6"));
    scheduleButton->setToolTip(
        prayerform::paragraphs({"Lets you edit either the urgency of the prayer, or "
                                "when it will be prayed."}));
    gridLayout->addWidget(scheduleButton, 3, 2);
    detailsField = new OmTextEditQt(c);
    detailsField->setObjectName("detailsField");
    detailsField->setAcceptRichText(false);
    detailsField->setTabChangesFocus(true);
    detailsField->setToolTip(prayerform::paragraphs({"The details of the prayer."}));
    detailsField->setPlaceholderText("Enter your prayer details here...");
    verticalLayout->addWidget(detailsField);
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout_2->addWidget(scrollArea);
}

std::ostream& OmDPrayerEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("PrayerEditQt", os, indent);
    d.write_heading("Base Class");
    OmDEntryEditPageQt::dump(os, indent + 1);
    return os;
}

void OmDPrayerEditQt::set_defaults(bool all)
{
    if (all) {
        OmDEntryEditPageQt::set_defaults(true);
    }
    if (OmButtonBoxQt* box = get_toolbar()) {
        if (!m_prayer->get_text().empty()) {
            replaceButton = box->add_button(
                ":/LibGui/images/32/Refresh.png", "Save the old details and clear the field", true,
                true, this, &OmDPrayerEditQt::replace_details, "Ctrl+Shift+S");
        }
        box->add_button(":/ZiDevidOzoziv/images/32/AddJournal.png", "Add an update to the prayer.",
                        true, false, this, &OmDPrayerEditQt::update_pressed, "Shift+I,J");
        box->add_button(":/ZiDevidOzoziv/images/32/AddAppointment.png",
                        "Add an event to the prayer.", true, false, this,
                        &OmDPrayerEditQt::event_pressed, "Shift+I,E");
        box->add_okcancel(this, &OmDPrayerEditQt::ok_pressed, this,
                          &OmDPrayerEditQt::cancel_pressed);
        box->add_help(this, "prayer_edit.html", "This page lets you edit the details of a prayer.");
    }
    if (!(OmWindow::is_mobile() && !m_prayer->get_summary().empty())) {
        summaryField->setFocusPolicy(Qt::WheelFocus);
    }
    if (!OmWindow::is_mobile()) {
        std::vector<std::string> names;
        const OmPersonMgr& people = m_ririz.personC();
        for (int i = 0; i < people.get_npeople(); ++i) {
            if (const OmDPerson* p = people.get_person_no(i)) {
                names.push_back(p->get_name());
            }
        }
        personField->get_completer()->set_choices(names);
    }
    personButton = personField->add_expand_button(this, &OmDPrayerEditQt::person_pressed);
    QTimer::singleShot(100, this, &OmDPrayerEditQt::dialog_opened);
}

int OmDPrayerEditQt::update_display()
{
    if (!urgencyGuide->is_shown("prayer_guide_urgency.html")) {
        summaryField->setFocusPolicy(Qt::ClickFocus);
        urgencyGuide->initialise("prayer_guide_urgency.html", true);
        urgencyGuide->setMinimumHeight(250);
        urgencyGuide->show();
        urgencyGuide->setFocus();
    } else {
        urgencyGuide->hide();
    }
    summaryField->set_text(m_prayer->get_summary(), false);
    typeCombo->load(m_ririz.prayerC().get_types(""), OmId(m_prayer->get_type(), -1, -1));
    if (m_prayer->get_person() >= 0) {
        personField->set_text(m_ririz.personC().person_name_for_id(m_prayer->get_person()), true);
    }
    const OmDPrayerSchedule& schedule = m_prayer->get_schedule();
    scheduleLabel->setText(QString::fromStdString(schedule.get_label()));
    scheduleField->setText(QString::fromStdString(schedule.get_text()));
    detailsField->setPlainText(QString::fromStdString(m_prayer->get_text()));
    if (urgencyGuide->isVisible()) {
        urgencyGuide->setFocus();
    }
    return OmErrC_ok;
}

int OmDPrayerEditQt::read_display(bool commit)
{
    m_prayer->set_summary(summaryField->get_text());
    m_prayer->set_text(detailsField->toPlainText().toStdString());
    if (const OmDPrayerType* type =
            m_ririz.prayerC().get_type_id(typeCombo->get_current_id().m_id)) {
        m_prayer->set_type(*type);
    }
    if (commit) {
        if (is_new_entry()) {
            m_ririz.prayer().set_autoselected(true, *m_prayer);
        }
        OM_PROPAGATE(m_ririz.commit_object(m_prayer->get_id(), "Edit Prayer"));
    }
    return OmErrC_ok;
}

void OmDPrayerEditQt::on_typeCombo_idSelected(const OmId& type)
{
    if (type.m_id == m_prayer->get_type()) {
        return;
    }
    if (const OmDPrayerType* t = m_ririz.prayerC().get_type_id(type.m_id)) {
        m_prayer->set_type(*t);
    }
    scheduleField->setText(QString::fromStdString(m_prayer->get_schedule().get_text()));
}

void OmDPrayerEditQt::on_scheduleButton_pressed()
{
    if (omhandle_error(read_display(false), 2) > 1) {
        return;
    }
    const int value = OmDPrayerScheduleEditQt::start(m_prayer->edit_schedule(),
                                                     m_prayer->get_lastprayer(), window());
    if (omhandle_error(value, 2) > 1) {
        return;
    }
    if (!OmWindow::is_mobile()) {
        prayerform::when_closed(window(), this, &OmDPrayerEditQt::schedule_complete);
    }
    scheduleField->setText(QString::fromStdString(m_prayer->get_schedule().get_text()));
}

void OmDPrayerEditQt::schedule_complete()
{
    m_ririz.recalculate(OmDatabase::E_RecalcChanges);
    update_display();
    detailsField->setFocus();
}

void OmDPrayerEditQt::person_pressed()
{
    // A prayer that has its person already looks through everyone.
    const std::string search = m_prayer->get_person() >= 0 ? "" : personField->get_text();
    if (omhandle_error(read_display(false), 2) > 1) {
        return;
    }
    const int value = OmDPersonListQt::select(
        m_ririz, m_prayer->get_person(), search, OmSlotQt(this, "1person_selected( OmId )"),
        "Select the person to pray for,\nor '+' to add a new person.",
        "Enter the name of the person to pray for.", window());
    omhandle_error(prayerform::appended(value, OMLOC), 2);
}

void OmDPrayerEditQt::person_selected(OmId person)
{
    if (person.m_id < 0) {
        return;
    }
    m_prayer->set_person(person.m_id);
    personField->set_text(m_ririz.personC().person_name_for_id(person.m_id), true);
}

void OmDPrayerEditQt::person_edited()
{
    std::string name = personField->get_text();
    om_elim_whitespace(name, true, true, true, true);
    // An empty field means no person: it never makes a blank person.
    if (name.empty()) {
        m_prayer->set_person(-1);
        return;
    }
    OmPersonMgr& people = m_ririz.person();
    if (const OmDPerson* found = people.get_person_name(name)) {
        m_prayer->set_person(found->get_id());
        return;
    }
    OmDPerson* person = nullptr;
    if (omhandle_error(people.add_person(person, name), 2) > 1 || person == nullptr) {
        return;
    }
    const int id = person->get_id();
    if (omhandle_error(m_ririz.edit_object(id, true, -1), 2) <= 1) {
        omhandle_error(m_ririz.commit_object(id, "Add Person"), 2);
    }
    m_prayer->set_person(id);
}

void OmDPrayerEditQt::replace_details()
{
    OmMessageBoxQt::question(this, &OmDPrayerEditQt::confirm_replace, "Replace Details",
                             "The old details will be saved as an update and the details cleared.",
                             OmMessageBox::C_Ok, OmMessageBox::C_Cancel, this);
}

void OmDPrayerEditQt::confirm_replace(std::string option)
{
    if (option == OmMessageBox::C_Ok) {
        if (omhandle_error(read_display(false), 2) > 1) {
            return;
        }
        if (omhandle_error(m_prayer->rollover_details(m_ririz), 2) > 1) {
            return;
        }
    }
    update_display();
}

void OmDPrayerEditQt::update_pressed()
{
    if (omhandle_error(read_display(false), 2) > 1) {
        return;
    }
    omhandle_error(OmDEntryEditQt::start_journal(m_ririz, -1, m_prayer->get_id(), true,
                                                 OmSlotQt(this, "1display_needed()"), window()),
                   2);
}

void OmDPrayerEditQt::event_pressed()
{
    if (omhandle_error(read_display(false), 2) > 1) {
        return;
    }
    omhandle_error(OmDEntryEditQt::start_event(m_ririz, -1, m_prayer->get_id(), true,
                                               OmSlotQt(this, "1display_needed()"), window()),
                   2);
}

void OmDPrayerEditQt::ok_pressed()
{
    person_edited();
    if (omhandle_error(read_display(false), 2) < 2 && get_editor() != nullptr) {
        get_editor()->ok_pressed();
    }
}

void OmDPrayerEditQt::cancel_pressed()
{
    if (get_editor() != nullptr) {
        get_editor()->cancel_pressed();
    }
}

void OmDPrayerEditQt::display_needed()
{
    update_display();
}

void OmDPrayerEditQt::dialog_opened()
{
    if (m_ririz.is_active_note('J')) {
        update_pressed();
    } else if (m_ririz.is_active_note('A')) {
        event_pressed();
    }
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerEditQt& page)
{
    return page.dump(os, 0);
}
