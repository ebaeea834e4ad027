/*
 * Builds a scrolling column of group boxes and keeps it in step with m_tracker by reading,
 * correcting and redrawing. The constructor creates and connects the widgets; initialise must then
 * supply the manager before a committing read can store anything. A connected toggle runs do_read,
 * which fills the copy from the widgets and then sets the widgets from the copy, so the copy's
 * sanity_check has the last word on what is shown. One calc number drives two radio pairs: 3 means
 * total energy from the tracker, 2 means active energy from the tracker, and 1 means neither.
 */
#include "omdtrackerqt.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <ostream>

namespace
{

// The parent owns the box and the layout only places it, so the returned pointer stays good for as
// long as the group box lives.
QCheckBox* check(QWidget* parent, QLayout* layout, const char* name, const char* text)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    layout->addWidget(box);
    return box;
}

// Radio buttons with the same parent exclude each other, so each pair needs its own group box as
// parent. Under one shared parent, choosing "From Tracker" would clear "All day".
QRadioButton* radio(QWidget* parent, QLayout* layout, const char* name, const char* text)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(name);
    layout->addWidget(button);
    return button;
}

QGroupBox* group(QWidget* parent, const char* name, const char* title)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    return box;
}

// Sets a button from code with its own signals blocked, so that drawing the copy does not count as
// a click on that button and start do_read halfway through a redraw.
void set_checked(QAbstractButton* button, bool on)
{
    const QSignalBlocker block(button);
    button->setChecked(on);
}

} // namespace

// Creates the widgets from top to bottom and connects them last, because set_defaults uses the
// widget pointers. No tracker data appears until update_display runs.
OmDTrackerQt::OmDTrackerQt(QWidget* parent) : OmWidgetQt(parent)
{
    setObjectName("OmDTrackerQt");
    resize(400, 717);
    setWindowTitle("Form");
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName("verticalLayout_3");
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    scrollArea = new OmScrollAreaQt(this);
    scrollArea->setObjectName("scrollArea");
    scrollArea->setStyleSheet("background: white;");
    scrollArea->setWidgetResizable(true);
    // Made without a parent, because setWidget below gives it to the scroll area, which then owns
    // it.
    auto* contents = new QWidget();
    contents->setObjectName("scrollAreaWidgetContents");
    contents->setGeometry(0, 0, 397, 714);
    auto* body = new QVBoxLayout(contents);
    body->setObjectName("verticalLayout_6");

    trackerGroup = group(contents, "trackerGroup", "Fitness Tracker Details");
    auto* grid = new QGridLayout(trackerGroup);
    grid->setObjectName("gridLayout");
    trackerCheckbox = new QCheckBox("I use a fitness tracker.", trackerGroup);
    trackerCheckbox->setObjectName("trackerCheckbox");
    grid->addWidget(trackerCheckbox, 0, 0, 1, 2);
    auto* nameLabel = new QLabel("Tracker Name", trackerGroup);
    nameLabel->setObjectName("nameLabel");
    grid->addWidget(nameLabel, 1, 0);
    nameField = new OmLineEditQt(trackerGroup);
    nameField->setObjectName("nameField");
    grid->addWidget(nameField, 1, 1);
    body->addWidget(trackerGroup);

    useGroup = group(contents, "useGroup", "How I Use The Tracker");
    auto* use = new QVBoxLayout(useGroup);
    use->setObjectName("verticalLayout");
    useExerciseRadio = radio(useGroup, use, "useExerciseRadio", "Just during exercise");
    useDayRadio = radio(useGroup, use, "useDayRadio", "All day");
    body->addWidget(useGroup);

    recordGroup = group(contents, "recordGroup", "What My Tracker Records");
    auto* rec = new QVBoxLayout(recordGroup);
    rec->setObjectName("verticalLayout_2");
    recordStepsCheckbox = check(recordGroup, rec, "recordStepsCheckbox", "Steps");
    recordActiveCheckbox = check(recordGroup, rec, "recordActiveCheckbox", "Active Energy For Day");
    recordTotalCheckbox = check(recordGroup, rec, "recordTotalCheckbox", "Total Energy For Day");
    recordSleepCheckbox = check(recordGroup, rec, "recordSleepCheckbox", "Sleep");
    recordHeartrateCheckbox =
        check(recordGroup, rec, "recordHeartrateCheckbox", "Resting Heartrate");
    recordFloorsCheckbox = check(recordGroup, rec, "recordFloorsCheckbox", "Floors Climbed");
    recordATimeCheckbox = check(recordGroup, rec, "recordATimeCheckbox", "Active Time");
    recordVO2Max = check(recordGroup, rec, "recordVO2Max", "VO2 Max");
    recordBloodOX = check(recordGroup, rec, "recordBloodOX", "Blood Oxygenation");
    body->addWidget(recordGroup);

    totalGroup = group(contents, "totalGroup", "How I Record Total Energy");
    auto* total = new QVBoxLayout(totalGroup);
    total->setObjectName("verticalLayout_4");
    totalTrackerRadio = radio(totalGroup, total, "totalTrackerRadio", "From Tracker");
    totalOrvaneRadio =
        radio(totalGroup, total, "totalOrvaneRadio", "Calculated by Orvane Platewell");
    body->addWidget(totalGroup);

    activeGroup = group(contents, "activeGroup", "How I Record Active Energy");
    auto* active = new QVBoxLayout(activeGroup);
    active->setObjectName("verticalLayout_5");
    activeTrackerRadio = radio(activeGroup, active, "activeTrackerRadio", "From Tracker");
    activeExerciseRadio =
        radio(activeGroup, active, "activeExerciseRadio", "Total Energy from Exercise");
    body->addWidget(activeGroup);

    // The form's placeholder; the first display puts the tracker's own
    // description in its place.
    totalLabel = new OmLabelQt("<html><head/><body><p>Total Energy =</p><p>Active Energy (from "
                               "Garmin) +</p><p>Resting Energy (from Garmin)</p></body></html>",
                               contents);
    totalLabel->setObjectName("totalLabel");
    totalLabel->setWordWrap(true);
    body->addWidget(totalLabel);
    // The expanding spacer takes up the free height, so the groups stay together at the top when
    // others are hidden.
    body->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    // Qt wants the page's layout to be in place before this call; a layout added later can leave
    // the page invisible.
    scrollArea->setWidget(contents);
    outer->addWidget(scrollArea);
    set_defaults(false);
}

OmDTrackerQt::~OmDTrackerQt() = default;

std::ostream& OmDTrackerQt::dump(std::ostream& os, int indent) const
{
    OmDump d("TrackerQt", os, indent);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

// The constructor passes false to make only this class's connections; true also runs the base
// class's defaults first.
void OmDTrackerQt::set_defaults(bool base)
{
    if (base) {
        OmWidgetQt::set_defaults(true);
    }
    // One radio of each pair is enough, since choosing its partner unchecks it and that fires
    // toggled as well. The name field, VO2 max and blood oxygenation are not connected: no group's
    // visibility depends on them, and their values reach the copy with the next read, at the
    // latest the committing one.
    for (QAbstractButton* button : {static_cast<QAbstractButton*>(trackerCheckbox),
                                    static_cast<QAbstractButton*>(useDayRadio),
                                    static_cast<QAbstractButton*>(recordStepsCheckbox),
                                    static_cast<QAbstractButton*>(recordTotalCheckbox),
                                    static_cast<QAbstractButton*>(recordActiveCheckbox),
                                    static_cast<QAbstractButton*>(recordSleepCheckbox),
                                    static_cast<QAbstractButton*>(recordHeartrateCheckbox),
                                    static_cast<QAbstractButton*>(recordFloorsCheckbox),
                                    static_cast<QAbstractButton*>(recordATimeCheckbox),
                                    static_cast<QAbstractButton*>(totalTrackerRadio),
                                    static_cast<QAbstractButton*>(activeTrackerRadio)}) {
        // The unique connection keeps a second call of set_defaults from making do_read run twice
        // for one toggle.
        connect(button, &QAbstractButton::toggled, this, &OmDTrackerQt::do_read,
                Qt::UniqueConnection);
    }
}

// Takes a fresh copy of the stored tracker, which drops uncommitted edits. It draws nothing, so
// update_display has to come next: a read before it would overwrite the new copy with whatever the
// widgets still hold.
int OmDTrackerQt::initialise(ZaZorad& ririz)
{
    m_tracker = ririz.calC().get_tracker();
    m_ririz = &ririz;
    return OmErrC_ok;
}

// Draws from m_tracker alone and never from the stored tracker, so uncommitted edits stay on
// screen.
int OmDTrackerQt::update_display()
{
    const OmDTracker& t = m_tracker;
    set_checked(trackerCheckbox, t.get_usetracker());
    {
        const QSignalBlocker block(nameField);
        nameField->setText(QString::fromStdString(t.get_name()));
    }
    // Both radios of a pair are set, because Qt does not let the checked one of an exclusive pair
    // be unchecked directly; checking its partner is what switches it off.
    set_checked(useDayRadio, t.get_allday());
    set_checked(useExerciseRadio, !t.get_allday());
    set_checked(recordStepsCheckbox, t.get_recordsteps());
    set_checked(recordActiveCheckbox, t.get_recordactive());
    set_checked(recordTotalCheckbox, t.get_recordtotal());
    set_checked(recordSleepCheckbox, t.get_recordsleep());
    set_checked(recordHeartrateCheckbox, t.get_recordhr());
    set_checked(recordFloorsCheckbox, t.get_recordfloors());
    set_checked(recordATimeCheckbox, t.get_recordatime());
    set_checked(recordVO2Max, t.get_recordvo2max());
    set_checked(recordBloodOX, t.get_recordbloodox());
    // With calc 2 the pairs show "Calculated by Orvane Platewell" and "From Tracker"; with 3 they
    // show "From Tracker" and, in the hidden active group, "Total Energy from Exercise".
    set_checked(totalTrackerRadio, t.get_calc() == 3);
    set_checked(totalOrvaneRadio, t.get_calc() != 3);
    set_checked(activeTrackerRadio, t.get_calc() == 2);
    set_checked(activeExerciseRadio, t.get_calc() != 2);

    // Each flag includes the one before it, so a group shows only if the choices above it apply. A
    // tracker used just during exercise shows useGroup but none of the record, total or active
    // groups, even if their boxes are still ticked.
    const bool used = t.get_usetracker();
    const bool allDay = used && t.get_allday();
    const bool total = allDay && t.get_recordtotal();
    useGroup->setVisible(used);
    recordGroup->setVisible(allDay);
    totalGroup->setVisible(total);
    // With calc 3 the total comes straight from the tracker, so the source of active energy is not
    // asked.
    activeGroup->setVisible(total && t.get_recordactive() && t.get_calc() != 3);
    totalLabel->setText(QString::fromStdString(t.describe()));
    return OmErrC_ok;
}

// Reads hidden groups as well, so their ticks survive while they are out of sight. Without commit
// only m_tracker changes; with commit but before initialise, the store is skipped and the result
// is still OmErrC_ok.
int OmDTrackerQt::read_display(bool commit)
{
    OmDTracker& t = m_tracker;
    t.set_usetracker(trackerCheckbox->isChecked());
    t.set_name(nameField->text().toUtf8().toStdString());
    t.set_allday(useDayRadio->isChecked());
    t.set_recordsteps(recordStepsCheckbox->isChecked());
    t.set_recordtotal(recordTotalCheckbox->isChecked());
    t.set_recordactive(recordActiveCheckbox->isChecked());
    t.set_recordsleep(recordSleepCheckbox->isChecked());
    t.set_recordhr(recordHeartrateCheckbox->isChecked());
    t.set_recordfloors(recordFloorsCheckbox->isChecked());
    t.set_recordatime(recordATimeCheckbox->isChecked());
    t.set_recordvo2max(recordVO2Max->isChecked());
    t.set_recordbloodox(recordBloodOX->isChecked());
    // The total pair is tested first because it outranks the active pair. Going from calc 2 to 3
    // makes the redraw select "Total Energy from Exercise", so going back to Orvane then reads 1
    // here, not 2.
    t.set_calc(totalTrackerRadio->isChecked() ? 3 : activeTrackerRadio->isChecked() ? 2 : 1);
    // Runs after all the setters, so that it judges the complete set of choices rather than a mix
    // of old and new ones.
    t.sanity_check();
    if (commit && m_ririz != nullptr) {
        OmCalMgr& cal = m_ririz->cal();
        // Compares the stored tracker with the copy and so must come before the store below;
        // afterwards both would be in use and the first switch-on could not be seen.
        if (!cal.get_tracker().get_usetracker() && t.get_usetracker()) {
            attach_categories();
        }
        cal.edit_tracker() = t;
    }
    return OmErrC_ok;
}

// Needs m_ririz to be set, which read_display checks before calling.
void OmDTrackerQt::attach_categories()
{
    OmCalMgr& cal = m_ririz->cal();
    // One target that already takes daily input is enough to leave all targets as they are, so an
    // existing set-up is not added to.
    for (int i = 0; i < cal.get_ntargets(); ++i) {
        if (cal.get_target_no(i)->is_relevant(false, true, OmDInput::C_DailyInput)) {
            return;
        }
    }
    const OmDTracker& t = m_tracker;
    struct Kind {
        int value;
        bool recorded;
    };
    // Pairs a target's value code with the tick that records it. With only sleep ticked, a target
    // of value 160 gains the daily category and one of value 170 is left alone.
    const Kind kinds[] = {
        {152, t.get_recordtotal()},  {151, t.get_recordactive()},  {160, t.get_recordsleep()},
        {170, t.get_recordhr()},     {190, t.get_recordfloors()},  {200, t.get_recordatime()},
        {105, t.get_recordvo2max()}, {107, t.get_recordbloodox()},
    };
    for (int i = 0; i < cal.get_ntargets(); ++i) {
        OmDCalTarget* target = cal.get_target_no(i);
        const int value = target->get_value();
        // Steps go into both the daily and the day category, unlike the table's values, which get
        // only the daily one.
        if (value == 180 && t.get_recordsteps()) {
            target->include_category(OmDInput::C_DailyInput);
            target->include_category(OmDInput::C_DayInput);
            continue;
        }
        for (const Kind& k : kinds) {
            if (k.value == value && k.recorded) {
                target->include_category(OmDInput::C_DailyInput);
            }
        }
    }
}

// Redraws after the read because sanity_check may have changed the copy, and the groups to show
// depend on the corrected values. An error of level 2 or more ends the round early.
void OmDTrackerQt::do_read()
{
    if (omhandle_error(read_display(false), 2) >= 2) {
        return;
    }
    if (omhandle_error(update_display(), 2) >= 2) {
        return;
    }
    // The description sits below all the groups, so it is scrolled into view to show what the
    // change did to the energy sum.
    scrollArea->ensureWidgetVisible(totalLabel, 50, 50);
}

std::ostream& operator<<(std::ostream& os, const OmDTrackerQt& form)
{
    return form.dump(os, 0);
}
