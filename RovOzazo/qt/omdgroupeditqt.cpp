#include "omdgroupeditqt.h"

#include "omdentryeditqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "RovOzazo/qt/prayer/omdprayerscheduleeditqt.h"
#include "RovOzazo/ririz/omdgroup.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"
#include "RovOzazo/ririz/prayer/omprayermgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <ostream>

namespace
{

OmDGroupEditQt::ScheduleEditor& schedule_editor()
{
    static OmDGroupEditQt::ScheduleEditor editor = &OmDPrayerScheduleEditQt::start;
    return editor;
}

} // namespace

void OmDGroupEditQt::set_schedule_editor(ScheduleEditor editor)
{
    schedule_editor() = std::move(editor);
}

OmDGroupEditQt::OmDGroupEditQt(ZaZorad& ririz, OmDGroup& group, bool new_entry, QWidget* parent)
    : OmDEntryEditPageQt(ririz, group, new_entry, parent), m_group(group)
{
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

void OmDGroupEditQt::setup_form()
{
    setObjectName("OmDGroupEditQt");
    setWindowTitle("Group Edit");
    resize(378, 563);
    setStyleSheet("QDialog\n{\nbackground: white\n}");
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    scrollArea = new OmScrollAreaQt(this);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setWidgetResizable(true);
    scrollAreaWidgetContents = new QWidget();
    scrollAreaWidgetContents->setObjectName("scrollAreaWidgetContents");
    scrollAreaWidgetContents->setGeometry(0, 0, 375, 560);
    QWidget* c = scrollAreaWidgetContents;
    gridLayout = new QGridLayout(c);
    gridLayout->setObjectName("gridLayout");

    nameLabel = new QLabel("Name", c);
    nameLabel->setObjectName("nameLabel");
    gridLayout->addWidget(nameLabel, 0, 0);
    nameField = new OmLineEditQt(c);
    nameField->setObjectName("nameField");
    nameField->setToolTip("The name of the group.");
    nameField->setPlaceholderText("Name of the new group...");
    gridLayout->addWidget(nameField, 0, 1);

    prayerTypeLabel = new QLabel("Default\nPrayer Type", c);
    prayerTypeLabel->setObjectName("prayerTypeLabel");
    gridLayout->addWidget(prayerTypeLabel, 1, 0);
    prayerTypeCombo = new OmComboBoxQt(c);
    prayerTypeCombo->setObjectName("prayerTypeCombo");
    gridLayout->addWidget(prayerTypeCombo, 1, 1);

    scheduleLabel = new QLabel("Default\nSchedule", c);
    scheduleLabel->setObjectName("scheduleLabel");
    gridLayout->addWidget(scheduleLabel, 2, 0);
    horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName("horizontalLayout");
    scheduleField = new QLabel("Schedule", c);
    scheduleField->setObjectName("scheduleField");
    scheduleField->setWordWrap(true);
    scheduleField->setToolTip(
        "<html><head/><body><p>When you add a prayer for someone in this group, then set the "
        "urgency of the prayer to this value by default.</p><p>This is only used if you are "
        "using the group prayer function.</p></body></html>");
    horizontalLayout->addWidget(scheduleField, 1);
    scheduleButton = new QPushButton(c);
    scheduleButton->setObjectName("scheduleButton");
    scheduleButton->setIcon(QIcon(":/LibGui/images/32/Expand.png"));
    scheduleButton->setMaximumWidth(50);
    scheduleButton->setShortcut(QKeySequence("F6"));
    scheduleButton->setToolTip("<html><head/><body><p>Lets you edit the default schedule or "
                               "urgency for the prayer.</p></body></html>");
    horizontalLayout->addWidget(scheduleButton);
    gridLayout->addLayout(horizontalLayout, 2, 1);

    applyCheckbox = new QCheckBox("Apply Default Schedule to Prayers", c);
    applyCheckbox->setObjectName("applyCheckbox");
    applyCheckbox->setToolTip(
        "<html><head/><body><p>Lets you choose whether to apply the schedule above to new "
        "prayers when you are in this group.</p><p>If this is NOT ticked, then the default "
        "schedule for each type of prayer is used.</p></body></html>");
    gridLayout->addWidget(applyCheckbox, 3, 0, 1, 2);
    gridLayout->addItem(new QSpacerItem(17, 376, QSizePolicy::Minimum, QSizePolicy::Expanding), 4,
                        1);
    scrollArea->setWidget(scrollAreaWidgetContents);
    verticalLayout->addWidget(scrollArea);
}

std::ostream& OmDGroupEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("PrayerGroupEditQt", os, indent);
    d.write_heading("Base Class");
    OmDEntryEditPageQt::dump(os, indent + 1);
    return os;
}

void OmDGroupEditQt::set_defaults(bool init)
{
    if (init) {
        OmDEntryEditPageQt::set_defaults(true);
    }
    if (OmButtonBoxQt* box = get_toolbar()) {
        box->add_okcancel(this, &OmDGroupEditQt::ok_pressed, this, &OmDGroupEditQt::cancel_pressed);
        box->add_help(this, "prayer_group_edit.html",
                      "This page lets you edit the details of a prayer group.");
    }
    scheduleButton->setVisible(static_cast<bool>(schedule_editor()));
}

int OmDGroupEditQt::update_display()
{
    nameField->set_text(m_group.get_summary(), true);
    scheduleField->setText(QString::fromStdString(m_group.get_schedule().get_text()));
    scheduleLabel->setText(QString::fromStdString(m_group.get_schedule().get_label()));
    OM_PROPAGATE(prayerTypeCombo->load(m_ririz.prayerC().get_types("<App Default>"),
                                       OmId(m_group.get_prayertype(), -1, -1)));
    applyCheckbox->setChecked(m_group.get_useschedule());
    return OmErrC_ok;
}

int OmDGroupEditQt::read_display(bool commit)
{
    m_group.set_summary(nameField->get_text());
    m_group.set_useschedule(applyCheckbox->isChecked());
    m_group.set_prayertype(prayerTypeCombo->get_current_id().m_id);
    if (commit) {
        OM_PROPAGATE(m_ririz.commit_object(m_group.get_id(), "Edit Group"));
    }
    return OmErrC_ok;
}

void OmDGroupEditQt::ok_pressed()
{
    pass_ok(OM_APPENDED(read_display(false)));
}

void OmDGroupEditQt::cancel_pressed()
{
    pass_cancel();
}

void OmDGroupEditQt::on_scheduleButton_pressed()
{
    if (omhandle_error(OM_APPENDED(read_display(false)), 2) >= 2 || !schedule_editor()) {
        return;
    }
    const OmDate now = OmDateUtils::now();
    OmDPrayerSchedule& schedule = m_group.edit_schedule();
    if (omhandle_error(OM_APPENDED(schedule_editor()(schedule, now, this)), 2) < 2) {
        update_display();
    }
}

std::ostream& operator<<(std::ostream& os, const OmDGroupEditQt& page)
{
    return page.dump(os, 0);
}
