// The schedule, prayer type and shortcut editors and the shortcut list and
// viewer: what they show, what OK writes and commits, what Cancel undoes.
#include "prayerscreenfixture.h"

#include "LibDate/calendar/omdaterepeat.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omscrollareaqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/prayer/omdprayerscheduleeditqt.h"
#include "RovOzazo/qt/prayer/omdprayershortcuteditqt.h"
#include "RovOzazo/qt/prayer/omdprayershortcutlistqt.h"
#include "RovOzazo/qt/prayer/omdprayershortcutviewqt.h"
#include "RovOzazo/qt/prayer/omdprayertypeeditqt.h"
#include "RovOzazo/ririz/prayer/omdprayerschedule.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace
{

using prayertest::PrayerScreenFixture;

// Runs the schedule, type and shortcut editors through their start functions with scripted
// answers. A callback works on the form while the dialog is open, the scripted result then closes
// it as OK or Cancel, and the test compares the stored object after start returns. Where one
// dialog opens another, the inner answer must be queued before the press that opens it. Ids, not
// pointers, are carried across edits that may remove an object.
class PrayerEditorsTest : public PrayerScreenFixture
{
protected:
    // Counts the log lines that contain the text anywhere, so the part given has to be distinctive
    // enough for the dialog meant.
    static int log_count(const std::string& part)
    {
        const auto& log = OmWidgetMgrQt::test_log();
        return static_cast<int>(std::count_if(log.begin(), log.end(), [&](const std::string& l) {
            return l.find(part) != std::string::npos;
        }));
    }
    // Finds the row by the id stored as its data, so a test does not depend on the order of the
    // rows; findData gives -1 when there is none.
    static int combo_index(QComboBox* combo, int id) { return combo->findData(id); }
};

// --- Schedule editor --------------------------------------------------------------------

TEST_F(PrayerEditorsTest, ScheduleShowsTheDecrementInTheFieldOfItsSign)
{
    // A positive decrement lowers the urgency, so 2 shows as "2" under subtract and -1.5 as "1.5"
    // under add. With a repeat the other pair is used and the sides swap: 3 goes to addFreq and -3
    // to subtractFreq. The fields never show a sign, and 0.00005 is small enough to count as zero
    // and leave all four blank.
    struct Case {
        bool repeating;
        double decrement;
        const char* add;
        const char* subtract;
        const char* addFreq;
        const char* subtractFreq;
    } cases[] = {
        {false, 0.00005, "", "", "", ""}, {false, 2, "", "2", "", ""},
        {false, -1.5, "1.5", "", "", ""}, {true, 3, "", "", "3", ""},
        {true, -3, "", "", "", "3"},
    };
    for (const Case& c : cases) {
        // A new schedule for each case, so the repeat set by one does not carry over to the next.
        OmDPrayerSchedule schedule;
        schedule.set_urgency(4);
        schedule.set_decrement(c.decrement);
        if (c.repeating) {
            schedule.edit_repeat().set_type(OmDateRepeat::Repeat_Days);
        }
        // The dialog is built directly and never run; update_display() alone fills the fields.
        OmDPrayerScheduleEditQt dialog(schedule, OmDateUtils::now(), nullptr);
        ASSERT_EQ(dialog.update_display(), OmErrC_ok);
        // Adds the decrement to the message of any check that fails below, to tell the cases
        // apart.
        SCOPED_TRACE(c.decrement);
        EXPECT_EQ(dialog.addField->text().toStdString(), c.add);
        EXPECT_EQ(dialog.subtractField->text().toStdString(), c.subtract);
        EXPECT_EQ(dialog.addFreqField->text().toStdString(), c.addFreq);
        EXPECT_EQ(dialog.subtractFreqField->text().toStdString(), c.subtractFreq);
        EXPECT_EQ(dialog.urgencyRadio->isChecked(), !c.repeating);
        EXPECT_EQ(dialog.scheduleRadio->isChecked(), c.repeating);
    }
}

// The schedule starts with a decrement of 2, shown under subtract. Typing 5 under add empties
// subtract, and OK reads the pair back as -5. The two later runs type the same bad urgency, to set
// Cancel apart from OK.
TEST_F(PrayerEditorsTest, ScheduleOkReadsTheAmountsAndCancelKeepsTheSchedule)
{
    OmDPrayerSchedule schedule;
    schedule.set_urgency(4);
    schedule.set_decrement(2);
    answer_dialog<OmDPrayerScheduleEditQt>(OmErrC_ok, [](OmDPrayerScheduleEditQt& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Schedule Edit");
        grab(d, "prayer_schedule_edit");
        d.urgencyField->setText("7.5");
        // Typed while subtract still holds "2"; the form itself must clear that one, or OK would
        // find two amounts.
        d.addField->setText("5");
        EXPECT_TRUE(d.subtractField->text().isEmpty()) << "one field of a pair holds a value";
    });
    ASSERT_EQ(OmDPrayerScheduleEditQt::start(schedule, OmDateUtils::now(), nullptr), OmErrC_ok);
    EXPECT_DOUBLE_EQ(schedule.get_urgency(), 7.5);
    // An amount to add is stored as a negative decrement.
    EXPECT_DOUBLE_EQ(schedule.get_decrement(), -5);

    answer_dialog<OmDPrayerScheduleEditQt>(OmErrC_okCancel, [](OmDPrayerScheduleEditQt& d) {
        d.urgencyField->setText("not a number");
    });
    ASSERT_EQ(OmDPrayerScheduleEditQt::start(schedule, OmDateUtils::now(), nullptr), OmErrC_ok);
    EXPECT_DOUBLE_EQ(schedule.get_urgency(), 7.5) << "Cancel skips the final read";

    // The same text as before, now with OK: the field is read, and text that is no number gives 0.
    answer_dialog<OmDPrayerScheduleEditQt>(
        OmErrC_ok, [](OmDPrayerScheduleEditQt& d) { d.urgencyField->setText("not a number"); });
    ASSERT_EQ(OmDPrayerScheduleEditQt::start(schedule, OmDateUtils::now(), nullptr), OmErrC_ok);
    EXPECT_DOUBLE_EQ(schedule.get_urgency(), 0);
}

// The callback picks set days and then manual. Each choice shows only its own area, and manual
// shows neither.
TEST_F(PrayerEditorsTest, ChoosingSetDaysOpensTheRepeatEditorOnce)
{
    OmDPrayerSchedule schedule;
    answer_dialog<OmDPrayerScheduleEditQt>(OmErrC_ok, [](OmDPrayerScheduleEditQt& d) {
        EXPECT_FALSE(d.scheduleArea->isVisibleTo(&d));
        // Checking one radio button unchecks another, so two toggled signals arrive for one
        // choice.
        d.scheduleRadio->setChecked(true);
        EXPECT_TRUE(d.scheduleArea->isVisibleTo(&d));
        d.manualRadio->setChecked(true);
        EXPECT_FALSE(d.scheduleArea->isVisibleTo(&d));
        EXPECT_FALSE(d.urgencyArea->isVisibleTo(&d));
    });
    // Answers the repeat editor with Cancel. It is queued after the schedule editor's answer
    // because the schedule editor opens first.
    OmWidgetMgrQt::Answer repeat;
    repeat.kind = OmWidgetMgrQt::E_ModalDialog;
    repeat.result = OmErrC_okCancel;
    OmWidgetMgrQt::script(repeat);
    ASSERT_EQ(OmDPrayerScheduleEditQt::start(schedule, OmDateUtils::now(), nullptr), OmErrC_ok);
    EXPECT_EQ(log_count("Repeat"), 1) << "the two toggles of one change open one editor";
    // The last choice counts: manual was picked after set days, so no repeat remains.
    EXPECT_TRUE(schedule.get_repeat().is_manual());
}

// --- Prayer type editor ------------------------------------------------------------------

TEST_F(PrayerEditorsTest, NewTypeKeepsItsScoreDecimalsAndCancelDropsIt)
{
    // An id of -1 makes start add the type before the dialog opens, so OK has to keep that type
    // and Cancel has to remove it again.
    answer_dialog<OmDPrayerTypeEditQt>(OmErrC_ok, [](OmDPrayerTypeEditQt& d) {
        EXPECT_EQ(d.titleLabel->text().toStdString(), "Adding New Prayer Type");
        grab(d, "prayer_type_edit");
        // Beside the vertical bar; the area's frame covers only the margin.
        EXPECT_LE(d.scrollAreaWidgetContents->width(),
                  d.scrollArea->viewport()->width() + 2 * d.scrollArea->frameWidth())
            << "the form is cut off at the right";
        d.nameField->setText("Friend");
        d.reviewField->setText("x");
        d.prayField->setText("3");
        // A fraction, so that a score read or shown as a whole number would fail here and in the
        // second run.
        d.maxScoreField->setText("2.5");
    });
    ASSERT_EQ(OmDPrayerTypeEditQt::start(*m_ririz, -1, true, nullptr), OmErrC_ok) << last_error();
    ASSERT_EQ(mgr().get_ntypes(), 1);
    const OmDPrayerType* type = mgr().get_type_no(0);
    EXPECT_EQ(type->get_name(), "Friend");
    EXPECT_EQ(type->get_reviewcount(), 0) << "text that is no number reads as 0";
    EXPECT_EQ(type->get_prayercount(), 3);
    EXPECT_DOUBLE_EQ(type->get_maxscore(), 2.5);
    // A new type is undone under the same name as a changed one.
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Type");

    // Editing it again shows the stored score and keeps it through OK.
    answer_dialog<OmDPrayerTypeEditQt>(OmErrC_ok, [](OmDPrayerTypeEditQt& d) {
        EXPECT_EQ(d.titleLabel->text().toStdString(), "Editing Prayer Type: Friend");
        EXPECT_EQ(d.maxScoreField->text().toStdString(), "2.5");
    });
    // The score is not touched in this run, so OK writes back what the field showed: a rounded
    // display would change the stored value.
    ASSERT_EQ(OmDPrayerTypeEditQt::start(*m_ririz, type->get_id(), true, nullptr), OmErrC_ok);
    EXPECT_DOUBLE_EQ(mgr().get_type_no(0)->get_maxscore(), 2.5);

    answer_dialog<OmDPrayerTypeEditQt>(
        OmErrC_okCancel, [](OmDPrayerTypeEditQt& d) { d.nameField->setText("Gone"); });
    ASSERT_EQ(OmDPrayerTypeEditQt::start(*m_ririz, -1, true, nullptr), OmErrC_ok);
    EXPECT_EQ(mgr().get_ntypes(), 1) << "Cancel drops the type that start added";
}

// The third argument of start is false for viewing. Deletion is tried on a type that a prayer
// uses, which is refused, and then on a spare one, which goes after a confirmed question.
TEST_F(PrayerEditorsTest, ViewModeIsReadOnlyAndRefusesToDeleteATypeInUse)
{
    OmDPrayerType* type = add_type("Family");
    add_prayer(*type, "Mum");
    // Meant for the box that says the type is in use. A box asking whether to delete would need a
    // second answer.
    answer_message(OmMessageBox::C_Ok);
    answer_dialog<OmDPrayerTypeEditQt>(OmErrC_okCancel, [](OmDPrayerTypeEditQt& d) {
        EXPECT_FALSE(d.titleLabel->isVisibleTo(&d));
        EXPECT_FALSE(d.scheduleButton->isVisibleTo(&d));
        EXPECT_FALSE(d.addButton->isVisibleTo(&d));
        EXPECT_FALSE(d.focusCheckbox->isEnabled());
        // The name stays readable in view mode; it is locked, not hidden.
        EXPECT_TRUE(d.nameField->isReadOnly());
        d.delete_pressed();
    });
    ASSERT_EQ(OmDPrayerTypeEditQt::start(*m_ririz, type->get_id(), false, nullptr), OmErrC_ok);
    EXPECT_EQ(mgr().get_ntypes(), 1);
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0) << "the in-use box was shown, no question";

    OmDPrayerType* spare = add_type("Spare");
    // Kept because the type is deleted below, and the later lookup must not go through its
    // pointer.
    const int spare_id = spare->get_id();
    answer_dialog<OmDPrayerTypeEditQt>(OmErrC_okCancel, [this](OmDPrayerTypeEditQt& d) {
        // Queued inside the callback, right before the press that brings up the question.
        answer_message(OmMessageBox::C_Delete);
        d.delete_pressed();
        // The dialog closes some time after delete_pressed() returns, so the events have to run
        // until it does.
        EXPECT_TRUE(wait_until([&] { return d.is_closing(); }));
    });
    ASSERT_EQ(OmDPrayerTypeEditQt::start(*m_ririz, spare_id, false, nullptr), OmErrC_ok);
    EXPECT_EQ(mgr().get_type_id(spare_id), nullptr);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Delete Type");
    // An id that belongs to no type gives a warning, unlike a cancelled dialog, which is ok.
    EXPECT_TRUE(isomwarn(OmDPrayerTypeEditQt::start(*m_ririz, 98765, false, nullptr)));
    EXPECT_EQ(last_error(), "Assertion Failed: pType != nullptr");
}

// --- Shortcuts ------------------------------------------------------------------------

TEST_F(PrayerEditorsTest, NewShortcutShowsDefaultsAndStoresTheFormOnOk)
{
    // Gives the type combo a second row beside "<None>", hence the count of 2 below.
    add_type("Family");
    int id = -1;
    answer_dialog<OmDPrayerShortcutEditQt>(OmErrC_ok, [&](OmDPrayerShortcutEditQt& d) {
        EXPECT_EQ(d.modifyCombo->currentText().toStdString(), "No change");
        EXPECT_EQ(d.typeCombo->currentText().toStdString(), "<None>");
        EXPECT_EQ(d.typeCombo->count(), 2);
        EXPECT_EQ(d.todayCombo->currentText().toStdString(), "Leave Automatic");
        EXPECT_EQ(d.daysField->text().toStdString(), "1");
        EXPECT_FALSE(d.addLabel->isVisibleTo(&d));
        EXPECT_FALSE(d.urgencyButton->isVisibleTo(&d));
        // The count field is blank for a new shortcut, since its box is not ticked.
        EXPECT_TRUE(d.countField->text().isEmpty());
        d.nameField->setText("Less");
        // 20 is the data of the row whose label reads "Subtract   "; picking it also brings up the
        // amount field.
        d.modifyCombo->setCurrentIndex(combo_index(d.modifyCombo, 20));
        EXPECT_EQ(d.addLabel->text().toStdString(), "Subtract   ");
        EXPECT_TRUE(d.addField->isVisibleTo(&d));
        d.addField->setText("3");
        // The number in the count field is stored only while this box is ticked.
        d.countCheck->setChecked(true);
        d.countField->setText("5");
        grab(d, "prayer_shortcut_edit");
        // Beside the vertical bar; the area's frame covers only the margin.
        EXPECT_LE(d.scrollAreaWidgetContents->width(),
                  d.scrollArea->viewport()->width() + 2 * d.scrollArea->frameWidth())
            << "the form is cut off at the right";
        // start returns a status and not an id, so the id of the new shortcut is caught from the
        // signal.
        QObject::connect(&d, &OmDPrayerShortcutEditQt::edit_complete, [&](int done) { id = done; });
    });
    ASSERT_EQ(OmDPrayerShortcutEditQt::start(*m_ririz, -1, "", nullptr), OmErrC_ok);
    const OmDPrayerShortcut* s = mgr().get_shortcut_id(id);
    ASSERT_NE(s, nullptr) << "edit_complete carries the new id";
    EXPECT_EQ(s->get_name(), "Less");
    EXPECT_EQ(s->get_modfunction(), 20);
    // The amount typed under "Subtract" goes into the urgency of the schedule as a plain 3; the
    // function 20 carries the direction, and the decrement stays 0.
    EXPECT_DOUBLE_EQ(s->get_schedule().get_urgency(), 3);
    EXPECT_DOUBLE_EQ(s->get_schedule().get_decrement(), 0);
    EXPECT_EQ(s->get_prayercount(), 5);
    // "<None>" in the type combo is stored as -1.
    EXPECT_EQ(s->get_newtype(), -1);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Shortcut");

    // A cleared count box stores 0 whatever the field holds; Cancel keeps it all.
    answer_dialog<OmDPrayerShortcutEditQt>(
        OmErrC_ok, [](OmDPrayerShortcutEditQt& d) { d.countCheck->setChecked(false); });
    ASSERT_EQ(OmDPrayerShortcutEditQt::start(*m_ririz, id, "", nullptr), OmErrC_ok);
    EXPECT_EQ(mgr().get_shortcut_id(id)->get_prayercount(), 0);
    // Counted just before the cancelled run, which must leave no added shortcut behind.
    const int count = mgr().get_nshortcuts();
    answer_dialog<OmDPrayerShortcutEditQt>(OmErrC_okCancel, [](OmDPrayerShortcutEditQt&) {});
    ASSERT_EQ(OmDPrayerShortcutEditQt::start(*m_ririz, -1, "", nullptr), OmErrC_ok);
    EXPECT_EQ(mgr().get_nshortcuts(), count);
}

// Three dialogs are nested: the type editor opens the list, and the list opens the shortcut
// editor. OK in each passes the new shortcut outwards until the type holds its id.
TEST_F(PrayerEditorsTest, ShortcutAddedFromTheListIsAttachedToTheType)
{
    OmDPrayerType* type = add_type("Family");
    const int type_id = type->get_id();
    answer_dialog<OmDPrayerTypeEditQt>(OmErrC_ok, [&](OmDPrayerTypeEditQt& d) {
        // Queued from within the type editor's callback, as the list opens only at the press
        // below.
        answer_dialog<OmDPrayerShortcutListQt>(OmErrC_ok, [](OmDPrayerShortcutListQt& list) {
            EXPECT_EQ(list.shortcutList->topLevelItemCount(), 0);
            grab(list, "prayer_shortcut_list");
            // Queued after the list has opened and before add_pressed(), which needs it.
            answer_dialog<OmDPrayerShortcutEditQt>(
                OmErrC_ok, [](OmDPrayerShortcutEditQt& e) { e.nameField->setText("Joy"); });
            list.add_pressed();
        });
        d.on_addButton_pressed();
        // The form shows the new shortcut at once, before OK stores the type.
        EXPECT_EQ(d.shortcutList->topLevelItemCount(), 1);
    });
    ASSERT_EQ(OmDPrayerTypeEditQt::start(*m_ririz, type_id, true, nullptr), OmErrC_ok);
    // The type is looked up anew after the edit, by the id taken before it.
    type = mgr().edit_type_id(type_id);
    ASSERT_EQ(type->get_shortcuts().size(), 1u);
    EXPECT_EQ(mgr().shortcut_name_for_id(type->get_shortcuts().front()), "Joy");
}

// One shortcut is attached to two types. Deleting it from A only detaches it there, as B still
// uses it; deleting it from B removes the last use and the shortcut with it.
TEST_F(PrayerEditorsTest, DeletingAShortcutDetachesItAndDropsItWhenUnused)
{
    OmDPrayerType* a = add_type("A");
    OmDPrayerType* b = add_type("B");
    OmDPrayerShortcut* shared = add_shortcut("Shared", a);
    b->add_shortcut(shared->get_id());
    // The second pass destroys the shortcut, so the id is what the later checks go by.
    const int id = shared->get_id();
    for (OmDPrayerType* type : {a, b}) {
        answer_dialog<OmDPrayerShortcutViewQt>(OmErrC_ok, [this](OmDPrayerShortcutViewQt& v) {
            EXPECT_EQ(v.nameField->text().toStdString(), "Shared");
            grab(v, "prayer_shortcut_view");
            answer_message(OmMessageBox::C_Delete);
            v.delete_pressed();
            // As with the type editor, closing follows the press later and has to be waited for.
            EXPECT_TRUE(wait_until([&] { return v.is_closing(); }));
        });
        // The type id tells the viewer which type to detach the shortcut from.
        ASSERT_EQ(OmDPrayerShortcutViewQt::start(*m_ririz, id, type->get_id(), nullptr), OmErrC_ok);
        EXPECT_TRUE(type->get_shortcuts().empty());
    }
    EXPECT_EQ(mgr().get_shortcut_id(id), nullptr) << "gone once no type uses it";
    // An id of -1 stands for no shortcut and is ok without a dialog, while the id of a deleted one
    // gives a warning.
    EXPECT_EQ(OmDPrayerShortcutViewQt::start(*m_ririz, -1, a->get_id(), nullptr), OmErrC_ok);
    EXPECT_TRUE(isomwarn(OmDPrayerShortcutViewQt::start(*m_ririz, id, a->get_id(), nullptr)));
    EXPECT_EQ(last_error(), "Assertion Failed: shortcut != nullptr");
}

} // namespace
