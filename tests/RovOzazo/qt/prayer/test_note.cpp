// The prayer quick note: the note's text on the clipboard, the note handed
// over for the next entry or deleted, and Close leaving it alone.
#include "prayerscreenfixture.h"

#include "LibDatabase/db/engine/omdbnote.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "RovOzazo/qt/prayer/omdprayernoteqt.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>

namespace
{

using prayertest::PrayerScreenFixture;

// Each test stores a note, queues a scripted answer and then calls start(), which runs the dialog
// with the answer's lambda acting on it. The checks afterwards compare the stored note with the
// clipboard text.
class PrayerNoteTest : public PrayerScreenFixture
{
protected:
    // Takes the last note in the list as the one just added and returns its id, or -1 if there is
    // none. A failed add is reported with EXPECT because the ASSERT macros cannot be used in a
    // function that returns a value.
    int add_note(const std::string& text)
    {
        EXPECT_FALSE(isomwarn(m_ririz->add_note(text))) << last_error();
        const OmDBNote* note = m_ririz->get_note_no(m_ririz->get_nnotes() - 1);
        return note != nullptr ? note->get_id() : -1;
    }
};

TEST_F(PrayerNoteTest, DeleteLeavesTheTextOnTheClipboardAndCloseChangesNothing)
{
    const int id = add_note("Pray for Sam");
    answer_dialog<OmDPrayerNoteQt>(OmErrC_okCancel, [](OmDPrayerNoteQt& d) {
        EXPECT_EQ(d.noteField->get_text(), "Pray for Sam");
        grab(d, "prayer_note");
    });
    ASSERT_EQ(OmDPrayerNoteQt::start(*m_ririz, id, nullptr), OmErrC_ok);
    EXPECT_NE(m_ririz->get_note_id(id), nullptr);

    answer_dialog<OmDPrayerNoteQt>(OmErrC_okCancel, [](OmDPrayerNoteQt& d) {
        // The tick is set before deleting to show that it does not save the note.
        d.keepCheck->setChecked(true);
        d.delete_pressed();
        EXPECT_TRUE(d.is_closing());
    });
    ASSERT_EQ(OmDPrayerNoteQt::start(*m_ririz, id, nullptr), OmErrC_ok);
    // A deleted note may be gone from the lookup or still be found in the deleted state, and both
    // count as deleted.
    const OmDBNote* gone = m_ririz->get_note_id(id);
    EXPECT_TRUE(gone == nullptr || gone->get_obj_state() == OmDBObject::E_StateDeleted)
        << "delete always deletes";
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "Pray for Sam");
    EXPECT_EQ(m_ririz->get_undo_operation(), "Finished with note.");
    // No answer is queued here, because start() must fail with a warning on the deleted id before
    // any dialog runs.
    EXPECT_TRUE(isomwarn(OmDPrayerNoteQt::start(*m_ririz, id, nullptr)));
    EXPECT_EQ(last_error(), "Assertion Failed: note != nullptr");
}

TEST_F(PrayerNoteTest, UpdateHandsTheNoteToTheNextEntryOfAnyKind)
{
    const int id = add_note("Exam went well");
    answer_dialog<OmDPrayerNoteQt>(OmErrC_okCancel, [](OmDPrayerNoteQt& d) {
        // This text differs from the stored one, so the checks below can tell which of the two
        // reached the clipboard.
        d.noteField->set_text("typed here");
        d.keepCheck->setChecked(true);
        d.add_update();
    });
    ASSERT_EQ(OmDPrayerNoteQt::start(*m_ririz, id, nullptr), OmErrC_ok);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "typed here");
    ASSERT_NE(m_ririz->get_note_id(id), nullptr);
    EXPECT_EQ(m_ririz->get_note_id(id)->get_text(), "Exam went well")
        << "the stored note keeps its own text";
    EXPECT_TRUE(m_ririz->is_active_note('J'));
}

} // namespace
