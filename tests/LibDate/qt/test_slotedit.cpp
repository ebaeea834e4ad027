// The slot editor: which of start, end and duration moves when the user types
// into one, in the order the fields were touched; and the answer through the
// callback.
#include "datescreenfixture.h"
#include "recorder.h"

#include "LibDate/qt/omsloteditqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omdatetimeselectqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"

#include <QGroupBox>
#include <QTest>

#include <cstdlib>
#include <ctime>

namespace
{

using guitest::EditorFixture;

// Most of these tests build the editor as a local variable, fill its fields with update_display,
// send key events into the line edits and read the result from get_slot, with no dialog loop. The
// tests of the callback go through OmSlotEditQt::start instead. For those an Answer is scripted
// beforehand, whose act receives the dialog and ends it, and the answer reaches the SlotRecorder
// only when the test processes events. Times are typed as text, so each check also covers reading
// the fields back.
class SlotEditTest : public EditorFixture
{
protected:
    // Replaces the field's text as a user types it.
    static void type(OmLineEditQt* field, const std::string& text)
    {
        // With the whole text selected, the first key typed replaces it; without this the new text
        // would be added to the old.
        field->selectAll();
        if (text.empty()) {
            // An empty string would send no key at all and leave the old text standing, so the
            // selection is deleted instead.
            QTest::keyClick(field, Qt::Key_Delete);
        } else {
            QTest::keyClicks(field, QString::fromUtf8(text.c_str()));
        }
    }
    // The text has to read back as the same date, because the tests compare the slot with the
    // OmDate it was made from.
    static std::string shown(const OmDate& d) { return d.to_string(""); }
};

// One edit by the user. The empty flag counts for a duration only and then overrides the minutes;
// a letter other than the three types a question mark into the start field and ignores both.
struct Step {
    char field;  // 's' start, 'e' end, 'd' duration
    int minutes; // a date: minutes after S; a duration: minutes
    bool empty;
};

TEST_F(SlotEditTest, EditsMoveTheOtherValuesByTheOrderOfTouching)
{
    const OmDate S = local(2027, 3, 16, 9, 0, 0);
    // OmDuration counts seconds, hence the factor 60; the value is widened first so that the
    // product is formed in 64 bits.
    const auto after = [&](int minutes) { return S + OmDuration(std::int64_t(minutes) * 60); };
    struct Case {
        const char* name;
        bool blankSlot;
        int slotMinutes;  // end of the initial slot after S
        int givenMinutes; // the duration the caller passes
        std::vector<Step> steps;
        int start, end; // expected, minutes after S; -1 blank
    };
    // With a span of 90, typing duration 120 puts the end at 120, and typing start 300 then
    // carries it to 300 + 120 = 420. If the end was touched before the duration, the end holds and
    // the start gives way: 200 - 60 = 140. A given duration of 30 acts on the first edit only:
    // start 60 makes the end 90, end 600 then leaves the start alone, and start 0 leaves the end
    // at 600. The midnight case starts 870 minutes after 09:00, at 23:30, and ends at 00:30.
    const Case cases[] = {
        {"add: start only", true, 0, 0, {{'s', 0, false}}, 0, -1},
        {"add: start then end", true, 0, 0, {{'s', 0, false}, {'e', 45, false}}, 0, 45},
        {"duration then start keeps the span",
         false,
         90,
         0,
         {{'d', 120, false}, {'s', 300, false}},
         300,
         420},
        {"end then duration moves the start",
         false,
         90,
         0,
         {{'e', 200, false}, {'d', 60, false}},
         140,
         200},
        {"cleared duration: end on start", false, 90, 0, {{'d', 0, true}}, 0, 0},
        {"end then cleared duration: start on end",
         false,
         90,
         0,
         {{'e', 200, false}, {'d', 0, true}},
         200,
         200},
        {"given duration moves the end", false, 90, 30, {{'s', 60, false}}, 60, 90},
        {"given duration moves the start", false, 90, 30, {{'e', 600, false}}, 570, 600},
        {"given duration is spent after a second field",
         false,
         90,
         30,
         {{'s', 60, false}, {'e', 600, false}, {'s', 0, false}},
         0,
         600},
        {"start after end is kept as typed",
         false,
         90,
         0,
         {{'e', 120, false}, {'s', 500, false}},
         500,
         120},
        {"across midnight",
         false,
         90,
         0,
         {{'s', 14 * 60 + 30, false}, {'d', 60, false}},
         14 * 60 + 30,
         15 * 60 + 30},
        {"unreadable start changes nothing", false, 90, 0, {{'x', 0, false}}, 0, 90},
    };
    // Each case gets a fresh dialog, since the order of touching is state that the dialog keeps
    // between edits.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const OmDateSlot slot = c.blankSlot ? OmDateSlot(OmDate::C_Blank, OmDate::C_Blank, false)
                                            : OmDateSlot(S, after(c.slotMinutes), false);
        OmSlotEditQt dialog(slot, OmDuration(std::int64_t(c.givenMinutes) * 60), OmId(-1, -1, -1),
                            nullptr);
        // The dialog lives on the stack, so Qt must not delete it when it closes.
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.update_display();
        // A blank slot has to show three empty fields; the duration must not appear as a zero.
        if (c.blankSlot) {
            EXPECT_TRUE(dialog.startField->text().isEmpty());
            EXPECT_TRUE(dialog.endField->text().isEmpty());
            EXPECT_TRUE(dialog.durationField->text().isEmpty());
        }
        for (const Step& s : c.steps) {
            switch (s.field) {
            case 's':
                type(dialog.startField, shown(after(s.minutes)));
                break;
            case 'e':
                type(dialog.endField, shown(after(s.minutes)));
                break;
            case 'd':
                // Clearing the duration counts as an edit to zero length, so the end falls on the
                // start, or the start on the end if the end was touched first.
                type(dialog.durationField,
                     s.empty ? std::string()
                             : OmDuration(std::int64_t(s.minutes) * 60).to_string(true));
                break;
            default:
                // The unreadable text has to stay in the field for the user to correct, while the
                // slot keeps its last good start.
                type(dialog.startField, "?");
                EXPECT_EQ(dialog.startField->text(), "?");
                break;
            }
        }
        // No button has been pressed, so the slot has to follow the typing itself.
        const OmDateSlot& got = dialog.get_slot();
        EXPECT_EQ(got.m_start, after(c.start));
        // A start typed into a blank slot with no given duration leaves the end blank rather than
        // equal to the start.
        if (c.end < 0) {
            EXPECT_TRUE(got.m_end.is_blank());
        } else {
            EXPECT_EQ(got.m_end, after(c.end));
        }
        // The duration text is compared only where a span exists, so not for a blank end or for
        // start 500 with end 120. After a last edit to the duration the field holds what the user
        // typed, possibly nothing, which need not equal the formatted value. Every case needs at
        // least one step, because back() is undefined on an empty list.
        if (c.end >= 0 && c.start >= 0 && c.end >= c.start && c.steps.back().field != 'd') {
            EXPECT_EQ(dialog.durationField->text().toStdString(),
                      OmDuration(std::int64_t(c.end - c.start) * 60).to_string(true));
        }
    }
}

// Durations are elapsed time: on the night the clocks go forward (01:00 UTC
// on 28 March 2027 in both zones) the end's wall-clock time moves by one
// hour more than the typed duration, and back from a typed end the same.
TEST_F(SlotEditTest, DurationAcrossADaylightSavingChangeIsElapsedTime)
{
    // Every local time used here is at half past its hour. With 's' no end is typed and endHour is
    // not read.
    struct Case {
        const char* zone;
        int startHour; // local wall clock on 28 March
        char first;    // 'e': the end is typed before the duration
        int endHour;   // the typed end, local
        const char* duration;
        int wantStartUtc, wantEndUtc; // minutes after midnight UTC
        const char* startText;
        const char* endText;
    };
    // Berlin 01:30 is 00:30 UTC, or 30 minutes; two hours later is 150 minutes, 02:30 UTC, which
    // summer time shows as 04:30. In the last case the typed end 03:30 is 01:30 UTC, or 90, and
    // one hour back gives 30, shown as 01:30 winter time.
    const Case cases[] = {
        {"Europe/London", 0, 's', 0, "02:00:00", 30, 150, "00:30", "03:30"},
        {"Europe/Berlin", 1, 's', 0, "02:00:00", 30, 150, "01:30", "04:30"},
        {"Europe/Berlin", 1, 'e', 3, "01:00:00", 30, 90, "01:30", "03:30"},
    };
    // A null array means the variable was not set, which differs from set but empty; the restoring
    // code below relies on that.
    const QByteArray savedTz = qgetenv("TZ");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.first + " " + c.duration);
        // The order matters: tzset reads the variable just written, and the cache is reset last so
        // that it is filled again under the new zone.
        qputenv("TZ", c.zone);
        tzset();
        OmDateUtils::reset_zone_cache();
        const OmDate start = local(2027, 3, 28, c.startHour, 30, 0);
        // This constructor counts months and days from zero and takes UTC here, so 2 and 27 mean
        // 28 March; the local helper counts both from one.
        const OmDate midnight(2027, 2, 27, 0, 0, 0, 0, 0);
        // Shows that the zone took effect before anything else is judged: Berlin's 01:30 read as
        // UTC would give 90 minutes instead of 30.
        ASSERT_EQ(start - midnight, OmDuration(30 * 60)) << "00:30 UTC";
        OmSlotEditQt dialog(OmDateSlot(start, start + OmDuration(1800), false), OmDuration(0),
                            OmId(-1, -1, -1), nullptr);
        dialog.setAttribute(Qt::WA_DeleteOnClose, false);
        dialog.update_display();
        if (c.first == 'e') {
            // Touching the end first makes it the fixed side, so the duration typed next moves the
            // start.
            type(dialog.endField, shown(local(2027, 3, 28, c.endHour, 30, 0)));
        }
        type(dialog.durationField, c.duration);
        // Differences from UTC midnight compare instants, so a wrong wall-clock reading cannot
        // hide an error of one hour.
        EXPECT_EQ(dialog.get_slot().m_start - midnight, OmDuration(c.wantStartUtc * 60));
        EXPECT_EQ(dialog.get_slot().m_end - midnight, OmDuration(c.wantEndUtc * 60));
        EXPECT_NE(dialog.startField->text().indexOf(c.startText), -1)
            << dialog.startField->text().toStdString();
        EXPECT_NE(dialog.endField->text().indexOf(c.endText), -1)
            << dialog.endField->text().toStdString();
    }
    // The zone belongs to the whole process, so the saved state is put back for the tests that
    // follow, including the case of no variable at all.
    if (savedTz.isNull()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", savedTz);
    }
    tzset();
    OmDateUtils::reset_zone_cache();
}

TEST_F(SlotEditTest, AnswersThroughTheCallbackOnOkAndCancel)
{
    SlotRecorder recorder;
    const OmDateSlot slot(local(2027, 3, 16, 9, 0, 0), local(2027, 3, 16, 10, 0, 0), false);
    const OmId id(12, 3, 4);
    struct Case {
        const char* button;
        bool valid;
    };
    // The recorder is shared by both rounds and therefore emptied at the start of each.
    for (const Case& c : {Case{"Ok", true}, Case{"Cancel", false}}) {
        recorder.m_slots.clear();
        recorder.m_ids.clear();
        OmWidgetMgrQt::Answer answer;
        answer.result = -1;
        // The capture by reference holds because the act runs inside start, within the same round
        // of the loop. A failed ASSERT returns from this lambda only, not from the test.
        answer.act = [&c](OmDialogQt& d) {
            auto* dialog = dynamic_cast<OmSlotEditQt*>(&d);
            ASSERT_NE(dialog, nullptr);
            datetest::grab(d, "slot_editor");
            (std::string(c.button) == "Ok" ? dialog->buttonBox->get_ok()
                                           : dialog->buttonBox->get_cancel())
                ->click();
        };
        // The script has to be in place before start, which runs the dialog to its end before it
        // returns.
        OmWidgetMgrQt::script(answer);
        // The leading 1 is the code that Qt's SLOT macro puts before a slot's signature; the
        // argument types must match the recorder's declaration.
        ASSERT_EQ(OmSlotEditQt::start(slot, OmDuration(0), id,
                                      OmSlotQt(&recorder, "1got_slot_id(OmDateSlot,OmId)"),
                                      nullptr),
                  OmErrC_ok);
        // Delivered from the event loop, after the dialog has closed.
        EXPECT_TRUE(recorder.m_slots.empty());
        QCoreApplication::processEvents();
        // Cancel delivers exactly one answer too, a slot that is not ok, so the caller hears of
        // both outcomes. The size is asserted because the lines below index the lists.
        ASSERT_EQ(recorder.m_slots.size(), 1u);
        EXPECT_EQ(recorder.m_slots[0].is_ok(), c.valid);
        if (c.valid) {
            EXPECT_EQ(recorder.m_slots[0], slot);
        }
        // The id comes back unchanged even on Cancel, so a caller can tell which request has
        // ended.
        EXPECT_EQ(recorder.m_ids[0], id);
    }
    // Without an id the other signal answers; a blank slot comes back blank.
    recorder.m_slots.clear();
    OmWidgetMgrQt::Answer answer;
    answer.result = -1;
    // The cast to a reference throws if some other dialog is run, so no null check is needed.
    answer.act = [](OmDialogQt& d) { dynamic_cast<OmSlotEditQt&>(d).buttonBox->get_ok()->click(); };
    OmWidgetMgrQt::script(answer);
    const OmDateSlot blank(OmDate::C_Blank, OmDate::C_Blank, false);
    ASSERT_EQ(OmSlotEditQt::start(blank, OmDuration(0),
                                  OmSlotQt(&recorder, "1got_slot(OmDateSlot)"), nullptr),
              OmErrC_ok);
    QCoreApplication::processEvents();
    ASSERT_EQ(recorder.m_slots.size(), 1u);
    EXPECT_EQ(recorder.m_slots[0], blank);
}

TEST_F(SlotEditTest, ABadCallbackIsRefusedBeforeTheDialogRuns)
{
    SlotRecorder recorder;
    const int value =
        OmSlotEditQt::start(OmDateSlot(OmDateUtils::now()), OmDuration(0),
                            OmSlotQt(&recorder, "1no_such_slot(OmDateSlot)"), nullptr);
    // No answer is scripted here, so a dialog that ran would raise the unscripted count; the
    // warning together with a count of zero shows that start gave up first.
    EXPECT_TRUE(isomwarn(value));
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
}

TEST_F(SlotEditTest, BlankChoiceInThePickerChangesNothing)
{
    const OmDateSlot slot(local(2027, 3, 16, 9, 0, 0), local(2027, 3, 16, 10, 0, 0), false);
    OmSlotEditQt dialog(slot, OmDuration(0), OmId(-1, -1, -1), nullptr);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.update_display();
    const QString before = dialog.startField->text();
    // The completion handlers are called directly, with no picker open, as if its choice had just
    // arrived.
    dialog.start_browse_complete("");
    EXPECT_EQ(dialog.startField->text(), before);
    EXPECT_EQ(dialog.get_slot(), slot);
    // A real choice through the matching handler does move the end, so the unchanged slot above is
    // not merely a handler that does nothing.
    dialog.end_browse_complete(local(2027, 3, 16, 11, 0, 0).to_string(""));
    EXPECT_EQ(dialog.get_slot().m_end, local(2027, 3, 16, 11, 0, 0));
}

// The expand button opens the picker at the field's date with time choice
// on; its choice arrives from the event loop and acts as typed text: with a
// given duration and nothing edited before, the end follows the new start.
TEST_F(SlotEditTest, PickerOpensAtTheFieldsDateAndItsChoiceActsAsTyping)
{
    const OmDate start = local(2027, 3, 16, 9, 0, 0);
    // The slot spans 90 minutes but the given duration is 30, so the final span tells which of the
    // two was used.
    OmSlotEditQt dialog(OmDateSlot(start, start + OmDuration(5400), false), OmDuration(1800),
                        OmId(-1, -1, -1), nullptr);
    dialog.setAttribute(Qt::WA_DeleteOnClose, false);
    dialog.update_display();
    OmWidgetMgrQt::Answer answer;
    answer.result = -1;
    bool opened = false;
    answer.act = [&](OmDialogQt& d) {
        auto* picker = dynamic_cast<OmDateTimeSelectQt*>(&d);
        ASSERT_NE(picker, nullptr);
        // Without this flag the checks inside the act would be skipped unnoticed if the picker
        // never opened.
        opened = true;
        EXPECT_EQ(picker->get_date(), start);
        EXPECT_FALSE(picker->timeGroup->isHidden()) << "time selection is on";
        picker->now_pressed(); // the fixture's clock: 15 March 2027, 10:30 UTC
        picker->ok_pressed();
    };
    OmWidgetMgrQt::script(answer);
    dialog.start_browsed();
    ASSERT_TRUE(opened);
    EXPECT_EQ(dialog.get_slot().m_start, start) << "queued, not yet delivered";
    QCoreApplication::processEvents();
    const OmDate now = OmDateUtils::now();
    EXPECT_EQ(dialog.get_slot().m_start - now, OmDuration(0));
    // The start becomes 10:30 UTC and the end 11:00, so the given 1800 seconds win over the slot's
    // former 5400.
    EXPECT_EQ(dialog.get_slot().m_end - dialog.get_slot().m_start, OmDuration(1800));
    EXPECT_NE(dialog.startField->text().indexOf(QString::fromStdString(now.to_string("%H:%M"))), -1)
        << dialog.startField->text().toStdString();
}

// Closing the window without OK or Cancel answers nothing.
TEST_F(SlotEditTest, ClosingTheWindowAnswersNothing)
{
    SlotRecorder recorder;
    OmWidgetMgrQt::Answer answer;
    answer.result = -1;
    // Closes the window itself, unlike a click on Cancel, which does send an answer.
    answer.act = [](OmDialogQt& d) { d.close(); };
    OmWidgetMgrQt::script(answer);
    const OmDateSlot slot(local(2027, 3, 16, 9, 0, 0), local(2027, 3, 16, 10, 0, 0), false);
    OmSlotEditQt::start(slot, OmDuration(0), OmId(1, 2, 3),
                        OmSlotQt(&recorder, "1got_slot_id(OmDateSlot,OmId)"), nullptr);
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
    // Answers are queued, so the recorder would be empty at this point in any case; only after the
    // events have run does an empty list prove that none was sent.
    QCoreApplication::processEvents();
    EXPECT_TRUE(recorder.m_slots.empty());
}

} // namespace
