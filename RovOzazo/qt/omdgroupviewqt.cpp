#include "omdgroupviewqt.h"

#include "omdentryviewdlgqt.h"
#include "omdpersonlistqt.h"
#include "prayer/omdgroupprayerqt.h"
#include "prayer/omdprayeremailqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/omdentryformqt.h"
#include "RovOzazo/ririz/omdgroup.h"
#include "RovOzazo/ririz/omdperson.h"
#include "RovOzazo/ririz/ompersonmgr.h"
#include "RovOzazo/ririz/prayer/omdprayer.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QBrush>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <ostream>
#include <unordered_map>

namespace
{

QLabel* make_label(QWidget* parent, const char* name, const char* text)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setText(text);
    return label;
}

} // namespace

OmDGroupViewQt::OmDGroupViewQt(QWidget* parent) : OmDEntryViewBaseQt(parent)
{
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

OmDGroupViewQt::~OmDGroupViewQt()
{
    if (m_group != nullptr) {
        OmDPrayer::set_currentgroup(-1);
    }
}

void OmDGroupViewQt::setup_form()
{
    if (objectName().isEmpty()) {
        setObjectName("OmDGroupViewQt");
    }
    setWindowTitle("Group Details");
    resize(263, 375);
    setStyleSheet("QDialog\n{\nbackground: white\n}");
    verticalLayout_3 = new QVBoxLayout(this);
    verticalLayout_3->setObjectName("verticalLayout_3");
    verticalLayout_3->setSpacing(0);
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    mButtonBox = entryform::button_row(this, "mButtonBox");
    verticalLayout_3->addWidget(mButtonBox);
    verticalLayout_2 = new QVBoxLayout();
    verticalLayout_2->setObjectName("verticalLayout_2");
    verticalLayout_2->setSpacing(6);
    verticalLayout_2->setContentsMargins(10, 10, 10, 10);
    gridLayout = new QGridLayout();
    gridLayout->setObjectName("gridLayout");
    gridLayout->setHorizontalSpacing(6);
    gridLayout->setVerticalSpacing(4);
    nameLabel = make_label(this, "nameLabel", "Name");
    gridLayout->addWidget(nameLabel, 0, 0);
    nameField = make_label(this, "nameField", "Group Name");
    gridLayout->addWidget(nameField, 0, 1);
    urgencyLabel = make_label(this, "urgencyLabel", "Default Schedule");
    gridLayout->addWidget(urgencyLabel, 1, 0);
    urgencyField = make_label(this, "urgencyField", "Score 6 < 1");
    urgencyField->setToolTip("<html><head/><body><p>When you add a prayer for someone in this "
                             "group, then set the urgency of the prayer to this value by "
                             "default.</p><p>This is only used if you are using the group "
                             "prayer function.</p></body></html>");
    gridLayout->addWidget(urgencyField, 1, 1);
    prayerTypeLabel = make_label(this, "prayerTypeLabel", "Default Prayer Type");
    gridLayout->addWidget(prayerTypeLabel, 2, 0);
    prayerTypeField = make_label(this, "prayerTypeField", "Prayer");
    gridLayout->addWidget(prayerTypeField, 2, 1);
    // The values take the width the labels leave.
    gridLayout->setColumnStretch(1, 1);
    verticalLayout_2->addLayout(gridLayout);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);
    personList = new OmTreeWidgetQt(this);
    personList->setObjectName("personList");
    personList->setColumnCount(2);
    personList->headerItem()->setText(0, "Group Members");
    personList->headerItem()->setText(1, "Prayer");
    personList->setRootIsDecorated(false);
    personList->setItemsExpandable(false);
    personList->header()->setVisible(false);
    personList->header()->setStretchLastSection(true);
    personList->setToolTip(
        "<html><head/><body><p>A list of the people in this group.</p></body></html>");
    horizontalLayout->addWidget(personList);
    verticalLayout = new QVBoxLayout();
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    addButton = new QPushButton(this);
    addButton->setObjectName("addButton");
    addButton->setIcon(QIcon(":/LibGui/images/32/Add.png"));
    addButton->setFlat(true);
    addButton->setMaximumSize(40, 40);
    addButton->setShortcut(QKeySequence("Ctrl+I"));
    addButton->setToolTip(
        "<html><head/><body><p>Lets you add another person to the group.</p></body></html>");
    verticalLayout->addWidget(addButton);
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    horizontalLayout->addLayout(verticalLayout);
    verticalLayout_2->addLayout(horizontalLayout);
    verticalLayout_3->addLayout(verticalLayout_2);
    buttonBox = entryform::button_row(this, "buttonBox");
    verticalLayout_3->addWidget(buttonBox);
}

std::ostream& OmDGroupViewQt::dump(std::ostream& os, int indent) const
{
    OmDump d("PrayerGroupDetailsQt", os, indent);
    d.write_heading("Base Class");
    OmDEntryViewBaseQt::dump(os, indent + 1);
    return os;
}

void OmDGroupViewQt::set_defaults(bool init)
{
    if (init) {
        OmDEntryViewBaseQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_button("", ":/ZiDevidOzoziv/images/32/Pray.png", "Start praying for this group.",
                          true, false, "1prayButton_pressed()", "Shift+Y", this);
    buttonBox->add_button("", ":/LibGui/images/32/Email.png",
                          "Email the prayers to the people in this group.", true, false,
                          "1email_pressed()", "Shift+E", this);
    buttonBox->add_button("", ":/LibGui/images/32/Person.png",
                          "Show the full list of people\n(Lets you add prayers for people outside "
                          "this group.)",
                          true, true, "1people_pressed()", "Shift+V,P", this);
    buttonBox->add_edit("1edit_pressed()", "Edit the group details.", false, this);
    buttonBox->add_delete("1delete_pressed()", "Delete this group.", false, this);
    buttonBox->add_help(this, "prayer_group.html",
                        "This page lets you view the details of a prayer group.");
    connect(addButton, &QPushButton::clicked, this, &OmDGroupViewQt::add_pressed,
            Qt::UniqueConnection);
    personList->m_colSpec.set_fill_mode(OmColumnSpec::E_FitContents);
}

int OmDGroupViewQt::initialise(ZaZorad& ririz, OmDGroup& group, int position, int count,
                               OmDEntryViewQt* viewer)
{
    m_group = &group;
    OM_PROPAGATE(OmDEntryViewBaseQt::initialise(ririz, group, position, count, viewer, buttonBox));
    OmDPrayer::set_currentgroup(group.get_id());
    return OmErrC_ok;
}

int OmDGroupViewQt::update_display()
{
    if (!bound()) {
        return OmErrC_ok;
    }
    const int group_id = m_group->get_id();
    OmDPrayer::set_currentgroup(group_id);
    nameField->setText(QString::fromStdString(m_group->get_summary()));
    const OmDPrayerSchedule& schedule = m_group->get_schedule();
    urgencyLabel->setText(QString::fromStdString(schedule.get_label()));
    urgencyField->setText(m_group->get_useschedule() ? QString::fromStdString(schedule.get_text())
                                                     : QString("Not Set"));
    const int type = m_group->get_prayertype();
    prayerTypeField->setVisible(type >= 0);
    prayerTypeLabel->setVisible(type >= 0);
    const OmPrayerMgr& prayers = m_ririz->prayerC();
    if (type >= 0) {
        prayerTypeField->setText(QString::fromStdString(prayers.type_name_for_id(type)));
    }
    personList->header()->show();
    personList->start_refill();
    // One pass over the prayers counts for every person at once, so a large
    // group costs the prayers plus the members, not their product.
    struct Counts {
        int in_group = 0;
        int contact = 0;
    };
    std::unordered_map<int, Counts> counts;
    const int nprayers = prayers.get_nprayers();
    for (int n = 0; n < nprayers; ++n) {
        const OmDPrayer* prayer = prayers.get_prayer_no(n);
        if (prayer == nullptr || prayer->get_person() < 0) {
            continue;
        }
        if (prayer->get_prayergroup() == group_id) {
            ++counts[prayer->get_person()].in_group;
        }
        if (prayer->get_contact()) {
            ++counts[prayer->get_person()].contact;
        }
    }
    const OmPersonMgr& people = m_ririz->personC();
    const OmIdString members = people.get_group_people(group_id);
    for (int i = 0; i < members.size(); ++i) {
        const int person_id = members.get_row_id(i).m_id;
        const OmDPerson* person = people.get_person_id(person_id);
        if (person == nullptr) {
            continue;
        }
        const auto it = counts.find(person_id);
        const Counts c = it != counts.end() ? it->second : Counts();
        QTreeWidgetItem* row = personList->add(
            OmId(person_id, -1, -1),
            {person->get_name(), c.in_group > 0 ? om_int_to_string(c.in_group, "") : "", "", "", "",
             "", "", ""});
        if (c.contact > 0 && row != nullptr) {
            row->setIcon(1, QIcon(":/ZiDevidOzoziv/images/32/Contact.png"));
        }
    }
    personList->complete_refill();
    personList->sortItems(0, Qt::AscendingOrder);
    if (personList->topLevelItemCount() == 0) {
        auto* row = new QTreeWidgetItem(personList);
        row->setText(0, "Press '+' to add people to the list...");
        row->setData(0, Qt::UserRole, -1);
        row->setForeground(0, QBrush(QColor(255, 0, 0)));
        // The hint is read whole, across the count column.
        row->setFirstColumnSpanned(true);
    }
    return OmErrC_ok;
}

void OmDGroupViewQt::add_pressed()
{
    if (!bound()) {
        return;
    }
    const int value = OM_APPENDED(OmDPersonListQt::select(
        *m_ririz, -1, "", OmSlotQt(this, "1person_selected( OmId )"),
        "Select a person to add to the group,\nor '+' to add a new person.",
        "Enter the name to add to the group.", OmWindowQt::parent_window(this)));
    omhandle_error(value, 2);
}

void OmDGroupViewQt::person_selected(OmId id)
{
    if (!bound() || id.m_id < 0) {
        return;
    }
    OmDPerson* person = m_ririz->person().edit_person_id(id.m_id);
    if (person == nullptr) {
        return;
    }
    person->add_group(m_group->get_id());
    omhandle_error(update_display(), 2);
}

void OmDGroupViewQt::people_pressed()
{
    if (!bound()) {
        return;
    }
    omhandle_error(
        OM_APPENDED(OmDPersonListQt::start(
            *m_ririz, "", "Select a non group member to add a prayer for.",
            "Enter the name of the person to pray for.", OmWindowQt::parent_window(this))),
        2);
}

void OmDGroupViewQt::on_personList_idSelected()
{
    if (!bound()) {
        return;
    }
    const int id = personList->m_selected.first_id();
    if (id < 0) {
        return; // the placeholder row
    }
    omhandle_error(
        OM_APPENDED(OmDEntryViewDlgQt::start(*m_ririz, OmId(id, -1, -1), true, OmSlotQt(),
                                             OmWidgetMgrQt::get_last_dialog(this))),
        2);
}

void OmDGroupViewQt::prayButton_pressed()
{
    if (!bound()) {
        return;
    }
    const int value = OM_APPENDED(
        OmDGroupPrayerQt::start(*m_ririz, m_group->get_id(), OmWindowQt::parent_window(this)));
    const int severity = omhandle_error(value, 2);
    if (severity > 1) {
        return;
    }
    if (OmDialogQt* dialog = OmWidgetMgrQt::get_last_dialog(this)) {
        connect(dialog, &OmDialogQt::finished_closing, this, &OmDGroupViewQt::prayer_closed,
                Qt::QueuedConnection);
    }
}

void OmDGroupViewQt::prayer_closed(int result)
{
    if (result == OmErrC_okFinished) {
        Q_EMIT widget_closed(OmErrC_okFinished);
    }
}

std::string OmDGroupViewQt::email_text() const
{
    if (!bound()) {
        return std::string();
    }
    std::string text = "Prayers for " + m_group->get_summary() + " on " +
                       OmDateUtils::now().to_string("%D") + "\n" + "\n";
    const OmPrayerMgr& prayers = m_ririz->prayerC();
    const int nprayers = prayers.get_nprayers();
    for (int n = 0; n < nprayers; ++n) {
        const OmDPrayer* prayer = prayers.get_prayer_no(n);
        if (prayer != nullptr && prayer->get_prayergroup() == m_group->get_id()) {
            text += "===================================\n";
            text += prayers.get_text(*prayer, false);
        }
    }
    return text;
}

void OmDGroupViewQt::email_pressed()
{
    if (!bound()) {
        return;
    }
    m_recipients = m_group->get_email();
    if (m_recipients.empty()) {
        const OmPersonMgr& people = m_ririz->personC();
        const OmIdString members = people.get_group_people(m_group->get_id());
        for (int i = 0; i < members.size(); ++i) {
            const OmDPerson* person = people.get_person_id(members.get_row_id(i).m_id);
            if (person != nullptr && !person->get_email().empty()) {
                m_recipients.push_back(person->get_id());
            }
        }
    }
    omhandle_error(OM_APPENDED(OmDPrayerEmailQt::start(*m_ririz, m_group->get_summary(),
                                                       email_text(), m_recipients,
                                                       OmSlotQt(this, "1email_closed(int)"), this)),
                   2);
}

void OmDGroupViewQt::email_closed(int result)
{
    if (bound() && result == OmErrC_ok) {
        m_group->set_email(m_recipients);
    }
}

void OmDGroupViewQt::delete_pressed()
{
    if (!bound()) {
        return;
    }
    if (m_ririz->personC().group_use_count(m_group->get_id()) < 1) {
        OmMessageBoxQt::question(this, &OmDGroupViewQt::confirm_delete, "Delete Group",
                                 "Are you sure you want to delete " + m_group->get_summary() + "?",
                                 OmMessageBox::C_Delete, OmMessageBox::C_Cancel, this);
        return;
    }
    OmMessageBoxQt::information(this, "Delete Group",
                                m_group->get_summary() +
                                    " still has members.   You need to remove them before "
                                    "trying again.");
}

void OmDGroupViewQt::confirm_delete(std::string option)
{
    if (!bound() || option != OmMessageBox::C_Delete) {
        return;
    }
    const int value = OM_APPENDED(m_ririz->person().delete_group(m_group->get_id()));
    // A group still in use stays on show, and the user is told why.
    if (omhandle_error(value, 2) == 0) {
        m_group = nullptr;
        OmDPrayer::set_currentgroup(-1);
        Q_EMIT widget_closed(OmErrC_okDelete);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDGroupViewQt& page)
{
    return page.dump(os, 0);
}
