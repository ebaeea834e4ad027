// Create, paste and paste-as: a kind that follows from the parent goes
// straight to the entry editor (Cancel removes the new entry again), a
// cut entry pasted-as is opened as the user's original, never as a new
// entry, and copies carrying time spent get the removal question.
#include "entrydlgfixture.h"

#include "AppDaziruRudiz/qt/entry/createentryqt.h"
#include "AppDaziruRudiz/qt/entry/ririzentryqt.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/qt/omdbclipboardqt.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "RovOzazo/qt/omdentryeditdetailsqt.h"

namespace
{

using entrydlgtest::EntryDlgFixture;

// Builds a project with one spec, "Work", and a root task, "Home", that carries it, so anything
// created under Home has a kind to follow. Each test queues its answers to the coming editors and
// message boxes first, then calls a static CreateEntryQt function. Outcomes arrive later through
// the event loop, so the tests wait on the recorder or on the project before they check the
// entries.
class CreateEntryTest : public EntryDlgFixture
{
protected:
    void SetUp() override
    {
        EntryDlgFixture::SetUp();
        auto* spec = new OmObjectSpec;
        spec->set_name("Work");
        spec->set_text("$[Step] = ${Work}[];\n");
        int line = 0;
        // A failed ASSERT returns from SetUp at once, leaving m_spec, m_home and m_clipboard null;
        // TearDown still runs and copes with that.
        ASSERT_EQ(spec->parse(&line), OmErrC_ok) << last_error();
        ASSERT_EQ(m_project->add_objectspec(spec), OmErrC_ok) << last_error();
        m_spec = spec;
        m_home = add_entry(nullptr, 'T', "Home");
        m_home->set_specid(spec->get_id());
        m_project->complete_operation("Add");
        m_clipboard = std::make_unique<OmDBClipboardQt>(*m_project);
    }
    void TearDown() override
    {
        // The clipboard was built on the project, so it goes before the base fixture takes its own
        // state down.
        m_clipboard.reset();
        EntryDlgFixture::TearDown();
    }
    // The leading "1" is what Qt's SLOT() macro puts before a slot's signature.
    OmSlotQt slot() { return OmSlotQt(&m_recorder, "1finished(int)"); }

    OmObjectSpec* m_spec = nullptr;
    RirizEntry* m_home = nullptr;
    std::unique_ptr<OmDBClipboardQt> m_clipboard;
};

TEST_F(CreateEntryTest, CreateGoesStraightToTheEditorOfTheNewEntry)
{
    // Queued before create() runs, since the editor opens from within that call or the events
    // after it.
    answer_dialog<RirizEntryQt>(OmErrC_ok, [&](RirizEntryQt& ed) {
        EXPECT_EQ(ed.get_entry().get_parent(), m_home);
        ed.get_details()->titleform_modified("Title", "Fresh");
    });
    const int r = CreateEntryQt::create(*m_project, RirizQtData::instance(), *m_display,
                                        *m_clipboard, 'T', m_home->get_id(), slot(), nullptr);
    // This code only says that the creation went through; the editor's own outcome reaches the
    // recorder through the slot.
    EXPECT_EQ(r, OmErrC_okFinished);
    ASSERT_TRUE(wait_until([this] { return !m_recorder.m_results.empty(); }));
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_ok});
    ASSERT_EQ(m_home->get_nchildren(), 1);
    EXPECT_EQ(m_home->get_child_no(0)->get_summary(), "Fresh");
    EXPECT_EQ(m_home->get_child_no(0)->get_specid(), m_spec->get_id());

    // Cancel in the editor: the new entry goes again.
    m_recorder.m_results.clear();
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [](RirizEntryQt&) {});
    CreateEntryQt::create(*m_project, RirizQtData::instance(), *m_display, *m_clipboard, 'T',
                          m_home->get_id(), slot(), nullptr);
    // Without the clear above, the result of the first create would end this wait at once.
    ASSERT_TRUE(wait_until([this] { return !m_recorder.m_results.empty(); }));
    EXPECT_EQ(m_recorder.m_results, std::vector<int>{OmErrC_okCancel});
    // Still the one child, "Fresh": the second was added for the editor and removed by Cancel.
    EXPECT_EQ(m_home->get_nchildren(), 1);
}

TEST_F(CreateEntryTest, CutEntriesPastedAsAreNeverDeletedByCancel)
{
    RirizEntry* a = add_entry(nullptr, 'T', "Original A");
    RirizEntry* b = add_entry(nullptr, 'T', "Original B");
    a->set_specid(m_spec->get_id());
    b->set_specid(m_spec->get_id());
    m_project->complete_operation("Add");
    // Kept as ids because a and b would dangle if a Cancel did delete the entries.
    const int idA = a->get_id();
    const int idB = b->get_id();
    ASSERT_EQ(m_clipboard->cut_objects(ids_of({a, b}), false), OmErrC_ok) << last_error();
    // Edit both, cancelling each editor.
    answer_message(OmMessageBox::C_Yes);
    // One queued answer for each of the two cut entries.
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [](RirizEntryQt&) {});
    answer_dialog<RirizEntryQt>(OmErrC_okCancel, [](RirizEntryQt&) {});
    const int r = CreateEntryQt::paste_as(*m_project, RirizQtData::instance(), *m_display,
                                          *m_clipboard, m_home->get_id(), slot(), nullptr);
    EXPECT_FALSE(isomerr(r)) << last_error();
    ASSERT_TRUE(wait_until([this] { return !m_recorder.m_results.empty(); }));
    EXPECT_NE(m_project->get_entry_id(idA), nullptr);
    EXPECT_NE(m_project->get_entry_id(idB), nullptr);
}

TEST_F(CreateEntryTest, CopiesWithTimeSpentAskToRemoveIt)
{
    RirizEntry* a = add_entry(nullptr, 'T', "Worked");
    a->set_specid(m_spec->get_id());
    // One session from 09:00 to 10:00 is what makes the later paste ask its question.
    a->edit_spent().edit_session().add(
        OmDateSlot(local(2027, 3, 1, 9, 0, 0), local(2027, 3, 1, 10, 0, 0)), m_ann->get_id());
    m_project->complete_operation("Add");
    ASSERT_EQ(m_clipboard->copy_objects(ids_of({a})), OmErrC_ok) << last_error();
    answer_message(OmMessageBox::C_Yes);
    EXPECT_EQ(CreateEntryQt::paste(*m_project, RirizQtData::instance(), *m_display, *m_clipboard,
                                   m_home->get_id(), nullptr),
              OmErrC_okFinished);
    // paste() is given no slot, so the recorder stays empty; the wait watches for the pasted
    // child, the question and its used-up answer instead.
    ASSERT_TRUE(wait_until([this] {
        return m_home->get_nchildren() == 1 && !messages().empty() &&
               OmWidgetMgrQt::pending_answers() == 0;
    }));
    QApplication::processEvents();
    EXPECT_EQ(messages().back(), "Do you want to remove spent time for these entries?");
    // Yes strips the session from the copy only: 0 sessions there, still 1 on the original.
    EXPECT_EQ(m_home->get_child_no(0)->get_spent().get_session().size(), 0);
    EXPECT_EQ(a->get_spent().get_session().size(), 1);
}

} // namespace
