/*
 * Runs a form that edits one schedule in place. The schedule holds a repeat rule, an urgency and
 * one signed decrement, and the form spreads that decrement over two pairs of add and subtract
 * fields, one pair for urgency mode and one for a repeating rule. update_display fills the widgets
 * from the schedule, read_display writes them back, and update_form shows the area that fits the
 * chosen radio button. A radio change acts on the rule at once; the amounts are stored when the
 * event box is toggled, the repeat editor is opened or OK is pressed.
 */
#include "omdprayerscheduleeditqt.h"

#include "omprayerformqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/number.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/qt/omdaterepeatqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <cmath>
#include <ostream>

namespace
{

// The hint only steers an on-screen keyboard and checks nothing: a hardware keyboard can still
// type letters, so whatever reads the field must cope with them.
OmLineEditQt* number_field(QWidget* parent, const char* name, Qt::InputMethodHints hint)
{
    OmLineEditQt* f = prayerform::line_edit(parent, name);
    f->setInputMethodHints(hint);
    return f;
}

QLabel* label(QWidget* parent, const char* name, const char* text)
{
    return prayerform::make_label(parent, name, text);
}

} // namespace

// The schedule is held by reference and must outlive the dialog. setup_form has to run before
// connectSlotsByName, which pairs slots such as on_addField_textChanged with a child widget by its
// object name. Renaming that object without its slot breaks the pair, with no compile error.
OmDPrayerScheduleEditQt::OmDPrayerScheduleEditQt(OmDPrayerSchedule& schedule, const OmDate& date,
                                                 QWidget* parent)
    : OmDialogQt(parent), m_schedule(schedule), m_date(date)
{
    setup_form();
    QMetaObject::connectSlotsByName(this);
    set_defaults(false);
}

void OmDPrayerScheduleEditQt::setup_form()
{
    setObjectName("OmDPrayerScheduleEditQt");
    resize(255, 470);
    setStyleSheet("QDialog\n{\nbackground: white\n}");
    setWindowTitle("Schedule Edit");
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    mButtonBox = prayerform::button_box(this, "mButtonBox");
    verticalLayout->addWidget(mButtonBox);

    auto* inner = new QVBoxLayout();
    inner->setSpacing(15);
    inner->setContentsMargins(10, 10, 10, 10);
    titleLabel = label(this, "titleLabel", "How often to pray this prayer.");
    inner->addWidget(titleLabel);
    // All three radio buttons are children of the dialog itself, which makes them exclude one
    // another. Putting one inside its own frame would take it out of the group.
    urgencyRadio = new QRadioButton("Use urgency", this);
    urgencyRadio->setObjectName("urgencyRadio");
    urgencyRadio->setToolTip(
        prayerform::paragraphs({"If this is selected, then use urgency to decide how "
                                "often to pray a prayer.   Prayers with a higher urgency "
                                "will be prayed more often."}));
    inner->addWidget(urgencyRadio);

    urgencyArea = new QFrame(this);
    urgencyArea->setObjectName("urgencyArea");
    urgencyArea->setFrameShape(QFrame::StyledPanel);
    urgencyArea->setFrameShadow(QFrame::Raised);
    auto* ugrid = new QGridLayout(urgencyArea);
    explanationLabel =
        label(urgencyArea, "explanationLabel",
              "Higher urgency is prayed more often.\nUrgency 10 = Most days.\nUrgency 1 = "
              "Occasionally.");
    // Starts from the label's own font, so only the size differs from the rest of the form.
    QFont small = explanationLabel->font();
    small.setPointSize(11);
    explanationLabel->setFont(small);
    explanationLabel->setWordWrap(true);
    ugrid->addWidget(explanationLabel, 0, 0, 1, 2);
    urgencyLabel = label(urgencyArea, "urgencyLabel", "Urgency");
    urgencyLabel->setWordWrap(true);
    ugrid->addWidget(urgencyLabel, 1, 0);
    // This hint offers a decimal point and a minus sign, so urgency amounts can be fractions. The
    // fields of the schedule area ask for digits only.
    urgencyField = number_field(urgencyArea, "urgencyField", Qt::ImhFormattedNumbersOnly);
    urgencyField->setPlaceholderText("Larger = More Often");
    urgencyField->setToolTip(prayerform::paragraphs(
        {"The urgency of the prayer.   Higher urgency values mean pray more often."}));
    ugrid->addWidget(urgencyField, 1, 1);
    addLabel = label(urgencyArea, "addLabel", "Add each time");
    ugrid->addWidget(addLabel, 3, 0);
    addField = number_field(urgencyArea, "addField", Qt::ImhFormattedNumbersOnly);
    addField->setPlaceholderText("More often");
    addField->setToolTip(
        prayerform::paragraphs({"This lets you add to the urgency each time you pray the "
                                "prayer. This is the amount to add each time.",
                                "Setting this to 0 means don't change the urgency."}));
    ugrid->addWidget(addField, 3, 1);
    subtractLabel = label(urgencyArea, "subtractLabel", "Subtract each time");
    ugrid->addWidget(subtractLabel, 4, 0);
    subtractField = number_field(urgencyArea, "subtractField", Qt::ImhFormattedNumbersOnly);
    subtractField->setPlaceholderText("Less often");
    subtractField->setToolTip(prayerform::paragraphs(
        {"This lets you lower the urgency each time you pray the prayer. This is the "
         "amount to lower it by.",
         "Setting this to 0 means don't change the urgency."}));
    ugrid->addWidget(subtractField, 4, 1);
    eventCheck = new QCheckBox("Adjust to next event.", urgencyArea);
    eventCheck->setObjectName("eventCheck");
    ugrid->addWidget(eventCheck, 5, 0, 1, 2);
    inner->addWidget(urgencyArea);

    scheduleRadio = new QRadioButton("Pray on set days", this);
    scheduleRadio->setObjectName("scheduleRadio");
    scheduleRadio->setToolTip(prayerform::paragraphs(
        {"If this is selected, then the prayer will always be prayed on certain days."}));
    inner->addWidget(scheduleRadio);
    scheduleArea = new QFrame(this);
    scheduleArea->setObjectName("scheduleArea");
    scheduleArea->setFrameShape(QFrame::StyledPanel);
    scheduleArea->setFrameShadow(QFrame::Raised);
    auto* sgrid = new QGridLayout(scheduleArea);
    scheduleField = label(scheduleArea, "scheduleField", "Schedule");
    scheduleField->setToolTip(
        prayerform::paragraphs({"This shows which days the prayer will be prayed on."}));
    scheduleField->setWordWrap(true);
    sgrid->addWidget(scheduleField, 0, 0);
    editButton = new QPushButton("Edit", scheduleArea);
    editButton->setObjectName("editButton");
    editButton->setMaximumWidth(60);
    editButton->setToolTip(prayerform::paragraphs({"Select which days the prayer is prayed on."}));
    sgrid->addWidget(editButton, 0, 1);
    addFreqLabel = label(scheduleArea, "addFreqLabel", "Add each time");
    addFreqLabel->setWordWrap(true);
    sgrid->addWidget(addFreqLabel, 1, 0);
    addFreqField = number_field(scheduleArea, "addFreqField", Qt::ImhDigitsOnly);
    addFreqField->setPlaceholderText("Less often");
    sgrid->addWidget(addFreqField, 1, 1);
    subtractFreqLabel = label(scheduleArea, "subtractFreqLabel", "Subtract each time");
    sgrid->addWidget(subtractFreqLabel, 2, 0);
    subtractFreqField = number_field(scheduleArea, "subtractFreqField", Qt::ImhDigitsOnly);
    subtractFreqField->setPlaceholderText("More often");
    sgrid->addWidget(subtractFreqField, 2, 1);
    inner->addWidget(scheduleArea);

    manualRadio = new QRadioButton("Pray when I choose", this);
    manualRadio->setObjectName("manualRadio");
    inner->addWidget(manualRadio);
    // The inner layout was made without a parent; adding it here hands it to the dialog's layout.
    // The expanding spacer that follows takes up the height freed when update_form hides an area,
    // which keeps the controls together at the top.
    verticalLayout->addLayout(inner);
    verticalLayout->addItem(new QSpacerItem(20, 48, QSizePolicy::Minimum, QSizePolicy::Expanding));
    buttonBox = prayerform::button_box(this, "buttonBox");
    verticalLayout->addWidget(buttonBox);

    setTabOrder(urgencyField, addField);
    setTabOrder(addField, subtractField);
    setTabOrder(subtractField, scheduleRadio);
    setTabOrder(scheduleRadio, editButton);
    setTabOrder(editButton, manualRadio);
    setTabOrder(manualRadio, urgencyRadio);
}

// The return value says only whether the dialog could be opened. The user's choice arrives later,
// as the result the dialog closes with.
int OmDPrayerScheduleEditQt::start(OmDPrayerSchedule& schedule, const OmDate& date, QWidget* parent)
{
    auto* dialog = new OmDPrayerScheduleEditQt(schedule, date, parent);
    OM_PROPAGATE(OmWidgetMgrQt::embed(*dialog, false, false));
    return OmErrC_ok;
}

std::ostream& OmDPrayerScheduleEditQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDPrayerScheduleEditQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

// Unique connections let this run more than once without a slot being called twice for one signal.
// The constructor passes false and so leaves the base class defaults alone.
void OmDPrayerScheduleEditQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    buttonBox->set_link(mButtonBox);
    buttonBox->add_okcancel(this, &OmDPrayerScheduleEditQt::ok_pressed, this,
                            &OmDPrayerScheduleEditQt::cancel_pressed);
    buttonBox->add_help(this, "prayer_schedule_edit.html",
                        "This page lets you edit how often you pray a prayer.");
    for (QRadioButton* r : {urgencyRadio, scheduleRadio, manualRadio}) {
        connect(r, &QRadioButton::toggled, this, &OmDPrayerScheduleEditQt::radio_checked,
                Qt::UniqueConnection);
    }
    connect(eventCheck, &QCheckBox::toggled, this, &OmDPrayerScheduleEditQt::updated,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::accept_dialog, this, &OmDPrayerScheduleEditQt::ok_pressed,
            Qt::UniqueConnection);
    connect(this, &OmDialogQt::reject_dialog, this, &OmDPrayerScheduleEditQt::cancel_pressed,
            Qt::UniqueConnection);
}

// Copies the schedule into the widgets. Signals are blocked where a slot would otherwise take the
// change for user input and write back to the schedule halfway through the redraw.
int OmDPrayerScheduleEditQt::update_display()
{
    {
        // A new check box is off, so showing a schedule whose event flag is set toggles it.
        // Unblocked, that would run updated, and read_display would overwrite the urgency and
        // decrement with fields that have not been filled yet.
        const QSignalBlocker block(eventCheck);
        eventCheck->setChecked(m_schedule.get_event());
    }
    urgencyField->set_text(prayerform::number_text(m_schedule.get_urgency()), true);
    const OmDateRepeat& rule = m_schedule.get_repeat();
    const bool repeating = rule.is_repeating();
    {
        // With these two blocked, their slots do not clear the partner field, so the branches
        // below do it by hand. The frequency fields are not blocked: setting one lets its own slot
        // clear the other.
        const QSignalBlocker b1(addField);
        const QSignalBlocker b2(subtractField);
        const double d = m_schedule.get_decrement();
        // Anything this close to zero counts as no change and leaves all four fields blank rather
        // than showing a tiny number or a zero.
        if (std::fabs(d) < 0.0001) {
            for (OmLineEditQt* f : {addField, subtractField, addFreqField, subtractFreqField}) {
                f->setText(QString());
            }
        } else if (d < 0) {
            (repeating ? subtractFreqField : addField)
                ->setText(QString::fromStdString(prayerform::number_text(-d)));
            subtractField->setText(QString());
        } else {
            (repeating ? addFreqField : subtractField)
                ->setText(QString::fromStdString(prayerform::number_text(d)));
            addField->setText(QString());
        }
    }
    {
        // Unblocked, a mere redraw would reach radio_checked and change the rule, for example by
        // calling clear_repeat when the urgency button is switched on.
        const QSignalBlocker b1(urgencyRadio);
        const QSignalBlocker b2(scheduleRadio);
        const QSignalBlocker b3(manualRadio);
        // The test for repeating comes first because a manual rule is looked for only among the
        // repeating ones.
        if (!repeating) {
            urgencyRadio->setChecked(true);
        } else if (rule.is_manual()) {
            manualRadio->setChecked(true);
        } else {
            scheduleRadio->setChecked(true);
        }
    }
    scheduleField->setText(QString::fromStdString(rule.to_natural(&m_schedule)));
    // Needed because the blocked radio buttons did not run radio_checked, which would otherwise
    // have switched the areas.
    update_form();
    return OmErrC_ok;
}

void OmDPrayerScheduleEditQt::update_form()
{
    // Ticking the event box greys out the urgency amounts but does not clear them, and
    // read_display still stores what they contain.
    const bool manual_amounts = !eventCheck->isChecked();
    addField->setEnabled(manual_amounts);
    subtractField->setEnabled(manual_amounts);
    if (urgencyRadio->isChecked()) {
        urgencyArea->show();
        scheduleArea->hide();
    } else if (manualRadio->isChecked()) {
        urgencyArea->hide();
        scheduleArea->hide();
    } else {
        urgencyArea->hide();
        scheduleArea->show();
    }
}

// Writes the form into the schedule and ignores its argument, so a final read does the same as an
// interim one. The rule's present state, not the radio buttons, decides which pair of fields is
// read.
int OmDPrayerScheduleEditQt::read_display(bool)
{
    m_schedule.set_event(eventCheck->isChecked());
    m_schedule.set_urgency(prayerform::double_of(urgencyField));
    if (m_schedule.get_repeat().is_repeating()) {
        const double a = prayerform::double_of(addFreqField);
        const double s = prayerform::double_of(subtractFreqField);
        // An add amount above zero wins over the subtract amount. With a repeating rule, 3 in
        // addFreqField gives a decrement of 3 and 3 in subtractFreqField gives -3; in the urgency
        // branch below, 3 in addField gives -3 and 3 in subtractField gives 3.
        m_schedule.set_decrement(a > 0 ? a : -s);
    } else {
        const double a = prayerform::double_of(addField);
        const double s = prayerform::double_of(subtractField);
        m_schedule.set_decrement(a > 0 ? -a : s);
    }
    return OmErrC_ok;
}

int OmDPrayerScheduleEditQt::open_repeat_editor()
{
    // The form is read while the rule is still in its old mode, so the amount comes from the
    // fields the user has been looking at. After the editor has changed the rule, read_display
    // would turn to the other pair.
    read_display(false);
    return OmDateRepeatQt::start(m_schedule.edit_repeat(), nullptr, m_date, false, this);
}

void OmDPrayerScheduleEditQt::radio_checked(bool checked)
{
    // A change of mode toggles two buttons; only the one switched on acts,
    // so the repeat-rule editor opens once.
    if (!checked) {
        return;
    }
    OmDateRepeat& rule = m_schedule.edit_repeat();
    if (urgencyRadio->isChecked()) {
        rule.clear_repeat();
    } else if (scheduleRadio->isChecked()) {
        // A manual rule also counts as repeating, so it is reset first; otherwise the check below
        // would find a repeating rule and the editor would not open.
        if (rule.is_manual()) {
            rule.set_defaults(true);
        }
        // A rule that already repeats on set days is kept as it is; the Edit button is the way to
        // change it.
        if (!rule.is_repeating()) {
            if (omhandle_error(open_repeat_editor(), 2) > 1) {
                return;
            }
            scheduleField->setText(QString::fromStdString(rule.to_natural(&m_schedule)));
        }
    } else if (manualRadio->isChecked()) {
        rule.set_type(OmDateRepeat::Repeat_Choice);
    }
    update_form();
}

void OmDPrayerScheduleEditQt::on_editButton_pressed()
{
    omhandle_error(open_repeat_editor(), 2);
    scheduleField->setText(QString::fromStdString(m_schedule.get_repeat().to_natural(&m_schedule)));
}

// Keeps at most one field of the pair filled. With 3 in subtractField, typing 2 here clears the 3.
// Unblocked, that clearing would run the partner's slot, which would wipe the 2 just typed. The
// other three text slots work the same way.
void OmDPrayerScheduleEditQt::on_addField_textChanged(const QString&)
{
    const QSignalBlocker block(subtractField);
    subtractField->setText(QString());
}

void OmDPrayerScheduleEditQt::on_subtractField_textChanged(const QString&)
{
    const QSignalBlocker block(addField);
    addField->setText(QString());
}

// Also runs when update_display sets this field, which is how the opposite frequency field gets
// cleared there.
void OmDPrayerScheduleEditQt::on_addFreqField_textChanged(const QString&)
{
    const QSignalBlocker block(subtractFreqField);
    subtractFreqField->setText(QString());
}

void OmDPrayerScheduleEditQt::on_subtractFreqField_textChanged(const QString&)
{
    const QSignalBlocker block(addFreqField);
    addFreqField->setText(QString());
}

void OmDPrayerScheduleEditQt::updated()
{
    // The form has to be read before it is redrawn, or amounts typed since the last read would be
    // replaced by the old values from the schedule.
    read_display(false);
    update_display();
}

void OmDPrayerScheduleEditQt::ok_pressed()
{
    // Both the button and accept_dialog lead here, so a second request while the dialog is closing
    // is dropped. A result above 1 from the error handler keeps the dialog open with the entries
    // intact.
    if (is_closing()) {
        return;
    }
    if (omhandle_error(prayerform::appended(read_display(true), OMLOC), 2) <= 1) {
        dialog_done(1, false);
    }
}

// Restores nothing itself: a rule changed by radio_checked, or amounts stored by updated, stay in
// the schedule until the caller undoes them.
void OmDPrayerScheduleEditQt::cancel_pressed()
{
    if (!is_closing()) {
        dialog_done(0, false);
    }
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerScheduleEditQt& dialog)
{
    return dialog.dump(os, 0);
}
