// The sequence dialog: what it proposes for an entry, what it hands to the
// ririz, and the entry editor's path through it.
#include "ririzscreenfixture.h"

#include "LibGui/qt/framework/omslotqt.h"
#include "RovOzazo/qt/omdentryeditdetailsqt.h"
#include "RovOzazo/qt/omdentryeditqt.h"
#include "RovOzazo/qt/omdentryeditrepeatqt.h"
#include "RovOzazo/qt/omdentrysequenceqt.h"
#include "RovOzazo/ririz/omeventmgr.h"

#include <QCheckBox>
#include <QSpinBox>

#include <algorithm>
#include <string>
#include <vector>

namespace
{

using ririztest::ResultRecorder;
using ririztest::RirizScreenFixture;

class SequenceTest : public RirizScreenFixture
{
protected:
    // The leading 1 is the code that Qt's SLOT macro puts before a signature, so the string names
    // the recorder's slot finished(int). The signature has to match that slot exactly, because Qt
    // looks it up by text at run time.
    OmSlotQt slot() { return OmSlotQt(&m_recorder, "1finished(int)"); }
    // Counts by date range and not by object. The range from 2020 to 2040 is wide enough for every
    // event these tests make in 2027, including copies some weeks later.
    int event_count() const
    {
        return static_cast<int>(
            m_ririz->eventC()
                .get_events(OmDateSlot(local(2020, 1, 1, 0, 0, 0), local(2040, 1, 1, 0, 0, 0)))
                .size());
    }
    ResultRecorder m_recorder;
};

TEST_F(SequenceTest, ProposesACountAndTheOptionsThatApply)
{
    OmDEvent* event = add_event("Choir", local(2027, 3, 15, 19, 0, 0));
    struct Case {
        int given;
        int shown;
    };
    // A given count of 0 means none was chosen and shows 10, 1500 is cut to the upper limit of
    // 999, and 4 lies in range and is shown unchanged.
    for (const Case c : {Case{0, 10}, Case{1500, 999}, Case{4, 4}}) {
        OmDEntrySequenceQt dialog(*m_ririz, *event, c.given, nullptr);
        ASSERT_EQ(dialog.update_display(), OmErrC_ok);
        EXPECT_EQ(dialog.countField->value(), c.shown) << c.given;
        // An event neither repeats here nor has dependencies.
        EXPECT_TRUE(dialog.repeatCheck->isHidden());
        EXPECT_FALSE(dialog.repeatCheck->isChecked());
        EXPECT_TRUE(dialog.dependCheck->isHidden());
        EXPECT_FALSE(dialog.dependCheck->isChecked());
        EXPECT_TRUE(dialog.incrementCheck->isChecked());
    }
    // The repeat is changed only within an open edit. The dialog then reads it from the event
    // being edited, without a commit in between.
    ASSERT_EQ(m_ririz->edit_object(event->get_id(), false, -1), OmErrC_ok);
    ASSERT_EQ(event->edit_repeat().from_string("T=3@N=1@D=1@A=68400;"), OmErrC_ok);
    OmDEntrySequenceQt dialog(*m_ririz, *event, 3, nullptr);
    ASSERT_EQ(dialog.update_display(), OmErrC_ok);
    EXPECT_FALSE(dialog.repeatCheck->isHidden());
    EXPECT_TRUE(dialog.repeatCheck->isChecked());
    // Drops the repeat set above, so the edit is not left open at the end of the test.
    m_ririz->revert_object(event->get_id());
}

TEST_F(SequenceTest, OkMakesTheCopiesAndCancelNothing)
{
    OmDEvent* event = add_event("Class", local(2027, 3, 15, 19, 0, 0));
    // The empty callback leaves the dialog as proposed, and only the answer matters. Start itself
    // still returns OmErrC_ok on cancel; the user's choice arrives through the slot, which is why
    // the recorder is checked as well.
    answer_dialog<OmDEntrySequenceQt>(OmErrC_okCancel, [](OmDEntrySequenceQt&) {});
    ASSERT_EQ(OmDEntrySequenceQt::start(*m_ririz, *event, 3, slot(), nullptr), OmErrC_ok);
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_okCancel});
    EXPECT_EQ(event_count(), 1);

    // The count includes the entry itself: asking for 3 leaves 3 events in the ririz, the original
    // and two copies, and not 4.
    answer_dialog<OmDEntrySequenceQt>(OmErrC_ok,
                                      [](OmDEntrySequenceQt& d) { d.countField->setValue(3); });
    ASSERT_EQ(OmDEntrySequenceQt::start(*m_ririz, *event, 3, slot(), nullptr), OmErrC_ok);
    // The recorder keeps the results of both starts, the cancel first, so only the last one
    // belongs to this run.
    EXPECT_EQ(m_recorder.m_results.back(), OmErrC_ok);
    EXPECT_EQ(event_count(), 3);
}

TEST_F(SequenceTest, EditorCommitsBeforeTheSequenceAndClosesAfterIt)
{
    OmDEvent* event = add_event("Choir", local(2027, 3, 15, 19, 0, 0));
    // Two dialogs are nested here. The callback changes the title, registers the answer for the
    // sequence dialog and then asks for the sequence, all while the editor is still open.
    answer_dialog<OmDEntryEditQt>(OmErrC_ok, [&](OmDEntryEditQt& editor) {
        editor.get_details()->titleform_modified("Title", "Practice");
        // These checks run while the sequence dialog is up, the one moment that shows whether the
        // new title was committed before the dialog opened.
        answer_dialog<OmDEntrySequenceQt>(OmErrC_okCancel, [&](OmDEntrySequenceQt&) {
            EXPECT_EQ(event->get_summary(), "Practice");
            EXPECT_FALSE(event->is_edited()) << "committed before the sequence";
        });
        // Emits the repeat page's signal directly in place of a button press. The sequence dialog
        // has been opened and answered by the time the emit returns, so the closing state can be
        // checked on the next line.
        Q_EMIT editor.get_repeat()->create_sequence_sig(4);
        EXPECT_TRUE(editor.is_closing()) << "closing the sequence dialog ends the editor";
    });
    ASSERT_EQ(OmDEntryEditQt::start(*m_ririz, event->get_id(), false, slot(), nullptr), OmErrC_ok);
    // A single result reaches the slot, the editor's OK. The cancel of the nested sequence dialog
    // is not passed on.
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
    // The last undoable operation is the editor's own commit, as the cancelled sequence added none
    // after it.
    EXPECT_EQ(m_ririz->get_undo_operation(), "Edit Event");
}

// A weekly evening class made into a sequence from its repeats: the copies
// fall on the following weeks at the same time of day, across the spring
// clock change (28 March 2027 in Berlin), and "#1" counts 1, 2, 3. With the
// numbering box unticked the marker stays as it is.
TEST_F(SequenceTest, RepeatDatesKeepTheTimeOfDayAndMarkersCount)
{
    // Both passes share one ririz, so each uses its own title. Otherwise the second pass would
    // also collect the three events of the first.
    for (const bool number : {true, false}) {
        SCOPED_TRACE(number);
        const std::string title = number ? "Lesson #1" : "Talk #1";
        OmDEvent* event = add_event(title, local(2027, 3, 22, 19, 0, 0));
        ASSERT_EQ(m_ririz->edit_object(event->get_id(), false, -1), OmErrC_ok);
        // Every week on Mondays at 19:00 (22 March 2027 is a Monday).
        ASSERT_EQ(event->edit_repeat().from_string("T=3@N=1@D=1@A=68400;"), OmErrC_ok);
        ASSERT_EQ(m_ririz->commit_object(event->get_id(), "Repeat"), OmErrC_ok);
        bool repeatTicked = false;
        answer_dialog<OmDEntrySequenceQt>(OmErrC_ok, [&](OmDEntrySequenceQt& d) {
            // Read inside the callback, because the dialog can be examined only while it is open;
            // the flag carries the answer out to the check after start.
            repeatTicked = d.repeatCheck->isChecked() && !d.repeatCheck->isHidden();
            d.countField->setValue(3);
            d.incrementCheck->setChecked(number);
        });
        ASSERT_EQ(OmDEntrySequenceQt::start(*m_ririz, *event, 3, slot(), nullptr), OmErrC_ok);
        EXPECT_TRUE(repeatTicked);
        EXPECT_FALSE(event->get_repeat().is_repeating()) << "repeats are turned off";
        std::vector<std::string> seen;
        // Walks every object in the ririz, whatever its kind. The cast skips null and other types,
        // the state test skips deleted objects that still have an index, and rfind with position 0
        // matches only at the start of the title.
        for (int i = 0; i < m_ririz->get_nobjects(); ++i) {
            const auto* e = dynamic_cast<const OmDEvent*>(m_ririz->get_object_by_index(i));
            if (e != nullptr && e->get_obj_state() != OmDBObject::E_StateDeleted &&
                e->get_summary().rfind(number ? "Lesson" : "Talk", 0) == 0) {
                seen.push_back(e->get_summary() + " " + e->get_time().m_start.to_string("%E %T"));
            }
        }
        std::sort(seen.begin(), seen.end());
        // From Monday 22 March, steps of seven days give 29 March and 5 April, each still at 19:00
        // local time although the clocks change on the 28th. Numbering turns "#1" into a plain
        // number, in the first event too.
        const std::vector<std::string> want =
            number ? std::vector<std::string>{"Lesson 1 " +
                                                  local(2027, 3, 22, 19, 0, 0).to_string("%E %T"),
                                              "Lesson 2 " +
                                                  local(2027, 3, 29, 19, 0, 0).to_string("%E %T"),
                                              "Lesson 3 " +
                                                  local(2027, 4, 5, 19, 0, 0).to_string("%E %T")}
                   : std::vector<std::string>{
                         "Talk #1 " + local(2027, 3, 22, 19, 0, 0).to_string("%E %T"),
                         "Talk #1 " + local(2027, 3, 29, 19, 0, 0).to_string("%E %T"),
                         "Talk #1 " + local(2027, 4, 5, 19, 0, 0).to_string("%E %T")};
        std::vector<std::string> sorted = want;
        // Both lists are sorted as text, since the order of the date strings need not be the order
        // of the dates. This matters most for the "Talk #1" entries, which differ only in their
        // date.
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(seen, sorted);
    }
}

} // namespace
