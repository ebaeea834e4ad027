// The prayer quick note when its note cannot be deleted: the failure is
// reported and the dialog stays open with the note kept.
#include "../prayerscreenfixture.h"

#include "LibDatabase/db/engine/omdbnote.h"
#include "LibGui/qt/widgets/omtexteditqt.h"
#include "RovOzazo/qt/prayer/omdprayernoteqt.h"

#include <QCheckBox>

namespace
{

using prayertest::PrayerScreenFixture;

class NoteDeleteTest : public PrayerScreenFixture
{
};

TEST_F(NoteDeleteTest, FailedDeleteKeepsTheDialogOpenAndTheNote)
{
    ASSERT_FALSE(isomwarn(m_ririz->add_note("Pray for Sam"))) << last_error();
    const int id = m_ririz->get_note_no(m_ririz->get_nnotes() - 1)->get_id();
    // An edit already open on the note makes the delete fail.
    ASSERT_EQ(m_ririz->edit_object(id, false, -1), OmErrC_ok) << last_error();
    bool open = false;
    answer_dialog<OmDPrayerNoteQt>(OmErrC_okCancel, [&](OmDPrayerNoteQt& d) {
        d.delete_pressed();
        open = !d.is_closing();
    });
    ASSERT_EQ(OmDPrayerNoteQt::start(*m_ririz, id, nullptr), OmErrC_ok);
    EXPECT_TRUE(open) << "a failed delete does not end the dialog";
    const OmDBNote* note = m_ririz->get_note_id(id);
    ASSERT_NE(note, nullptr);
    EXPECT_NE(note->get_obj_state(), OmDBObject::E_StateDeleted);
    m_ririz->revert_object(id);
}

} // namespace
