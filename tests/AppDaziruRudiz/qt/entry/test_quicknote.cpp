// The quick note window: the title search (short notes only, plain text
// matched without regard to case, never as a pattern), and what each action
// does with the note and the clipboard.
#include "entrydlgfixture.h"

#include "AppDaziruRudiz/qt/main/ririzjotqt.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/qt/omdbclipboardqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QCheckBox>
#include <QClipboard>

namespace
{

using entrydlgtest::EntryDlgFixture;
using entrydlgtest::NoteReceiver;

class QuickNoteTest : public EntryDlgFixture
{
protected:
    void SetUp() override
    {
        EntryDlgFixture::SetUp();
        qRegisterMetaType<OmId>("OmId");
        m_clipboard = std::make_unique<OmDBClipboardQt>(*m_project);
    }
    void TearDown() override
    {
        m_clipboard.reset();
        EntryDlgFixture::TearDown();
    }
    int note(const std::string& text)
    {
        EXPECT_EQ(m_project->add_note(text), OmErrC_ok) << last_error();
        return m_project->get_note_no(m_project->get_nnotes() - 1)->get_id();
    }
    int run(int id)
    {
        return RirizJotQt::start(*m_project, RirizQtData::instance(), *m_display, *m_clipboard, id,
                                 OmSlotQt(&m_receiver, "1create(OmId)"),
                                 OmSlotQt(&m_receiver, "1go(OmId)"), nullptr);
    }
    std::unique_ptr<OmDBClipboardQt> m_clipboard;
    NoteReceiver m_receiver;
};

TEST_F(QuickNoteTest, ShortNotesFindTitlesThatContainThem)
{
    add_entry(nullptr, 'T', "Call the plumber");
    add_entry(nullptr, 'T', "Plumber (backup)");
    add_entry(nullptr, 'T', "Unrelated");
    struct Case {
        std::string text;
        int rows; // -1: the list is hidden
    };
    const Case cases[] = {
        {"PLUMBER", 2}, {"  plumber\n", 2},         {"(backup)", 1},
        {".*", -1},     {std::string(29, 'x'), -1}, {"", 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const int id = note(c.text);
        int rows = 0;
        answer_dialog<RirizJotQt>(OmErrC_okCancel, [&](RirizJotQt& d) {
            rows = d.findList->isHidden() ? -1 : d.findList->topLevelItemCount();
            if (c.text == "PLUMBER") {
                shoot(d, "quick_note");
            }
        });
        EXPECT_EQ(run(id), OmErrC_ok);
        // The empty note lists every entry: the three tasks and nothing else.
        EXPECT_EQ(rows, c.text.empty() ? 3 : c.rows);
        EXPECT_FALSE(gone(m_project->get_note_id(id)));
    }
}

TEST_F(QuickNoteTest, ActionsCopyTheTextAndDealWithTheNote)
{
    RirizEntry* home = add_entry(nullptr, 'T', "Home");
    home->set_bookmark(true);
    RirizEntry* report = add_entry(nullptr, 'T', "Report draft");
    // Go to an entry, not kept: the note goes with the undo label.
    int id = note("report");
    QApplication::clipboard()->clear();
    answer_dialog<RirizJotQt>(OmErrC_okCancel, [&](RirizJotQt& d) {
        d.findList->m_selected.clear();
        d.findList->m_selected.add(report->get_id(), -1, -1);
        d.find_selected();
    });
    run(id);
    EXPECT_EQ(m_receiver.m_gone, std::vector<int>{report->get_id()});
    EXPECT_TRUE(gone(m_project->get_note_id(id)));
    EXPECT_EQ(m_project->get_undo_operation(), "Finished with note.");
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), "report");
    // New entry: the note becomes the active note and stays.
    id = note("buy milk");
    answer_dialog<RirizJotQt>(OmErrC_okCancel, [&](RirizJotQt& d) {
        ASSERT_EQ(d.newList->topLevelItemCount(), 1);
        d.newList->m_selected.clear();
        d.newList->m_selected.add(home->get_id(), -1, -1);
        d.create_selected();
    });
    run(id);
    EXPECT_EQ(m_receiver.m_created, std::vector<int>{home->get_id()});
    EXPECT_FALSE(gone(m_project->get_note_id(id)));
    EXPECT_TRUE(m_project->is_active_note(-1));
    // Delete with the box ticked still deletes; Close leaves the note.
    id = note("scratch");
    answer_dialog<RirizJotQt>(OmErrC_okCancel, [&](RirizJotQt& d) {
        d.keepCheck->setChecked(true);
        d.delete_pressed();
    });
    run(id);
    EXPECT_TRUE(gone(m_project->get_note_id(id)));
    id = note("left alone");
    QApplication::clipboard()->clear();
    answer_dialog<RirizJotQt>(OmErrC_okCancel, [](RirizJotQt&) {});
    run(id);
    EXPECT_FALSE(gone(m_project->get_note_id(id)));
    EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
    EXPECT_TRUE(isomwarn(run(987654)));
}

} // namespace
