// Quit from the File menu while the disk will not take the save of the
// unload: the program asks again, naming the failure, instead of ending on
// the error's OK. Save Again saves and ends it; Quit Without Saving ends it
// and leaves the changes in the session journal, which brings them back at
// the next start; Cancel keeps the program open with them.
#include "commandsfixture.h"

#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdbfileio.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "common/omerrorbox.h"
#include "common/omuserevents.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace
{

const char* const C_Note = "bought the tickets";

class FailedQuitTest : public CommandsFixture
{
protected:
    void TearDown() override
    {
        OmDBFileIO::clear_fault();
        CommandsFixture::TearDown();
    }

    // The program on a project with one unsaved note.
    RirizMainQt* started(const std::string& file, bool autosave)
    {
        start_app({file});
        omparam()->set_system_value(OmDBManager::C_AutoSave, autosave ? "1" : "0");
        RirizMainQt* w = ProgramFixture::open();
        if (w == nullptr) {
            return nullptr;
        }
        EXPECT_EQ(project(*w).add_note(C_Note), OmErrC_ok);
        om_messagebox_test_messages().clear();
        return w;
    }

    static void quit(RirizMainQt& w)
    {
        auto* menu = w.findChild<QMenu*>("menuFile");
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(omtest::menu_pick(w.menuBar(), menu, w.findChild<QAction*>("actionQuit")));
    }

    // The notes the file opens with as the next start opens it, its
    // journal replayed.
    static int reopened_notes(const std::string& file)
    {
        Zizev p;
        EXPECT_EQ(p.load(file, false, "", true, true, false), OmErrC_ok) << error_text();
        const int n = p.get_nnotes();
        p.set_filename("");
        return n;
    }

    // The question asked when the save failed, "" when none was.
    static std::string failure_asked(const std::string& file)
    {
        for (const std::string& m : om_messagebox_test_messages()) {
            if (m.find(file + " was not saved.") != std::string::npos) {
                return m;
            }
        }
        return std::string();
    }

    omtest::ProgramEnds m_ends;
};

// The disk full at each counted step of the unload's save in turn, once:
// asked, Save Again finds room and the program ends with the note saved.
TEST_F(FailedQuitTest, SaveAgainAfterAFailureAtEachStepSavesAndEnds)
{
    // The steps of the unload's save, counted on a quit that does not fail.
    int steps = 0;
    {
        const std::string file = project_file("Count.omp");
        RirizMainQt* w = started(file, true);
        ASSERT_NE(w, nullptr);
        OmDBFileIO::reset_steps();
        quit(*w);
        ASSERT_TRUE(omtest::wait_until([] { return gone(0); })) << asked();
        steps = OmDBFileIO::steps();
        EXPECT_EQ(saved_notes(file), 1);
        close_all();
        m_app.reset();
    }
    ASSERT_GE(steps, 8);
    for (int step = 1; step <= steps; ++step) {
        for (const bool autosave : {true, false}) {
            SCOPED_TRACE("step " + std::to_string(step) + (autosave ? ", autosave" : ", asked"));
            const std::string file = project_file(
                ("Again" + std::to_string(step) + (autosave ? "a" : "q") + ".omp").c_str());
            RirizMainQt* w = started(file, autosave);
            ASSERT_NE(w, nullptr);
            if (!autosave) {
                script(OmWidgetMgrQt::E_ModalMessage, 0, "Save");
            }
            script(OmWidgetMgrQt::E_ModalMessage, 0, "Save Again");
            OmDBFileIO::reset_steps();
            OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, step);
            quit(*w);
            ASSERT_TRUE(omtest::wait_until([] { return gone(0); })) << asked();
            OmDBFileIO::clear_fault();
            const std::string told = failure_asked(file);
            if (!told.empty()) {
                EXPECT_NE(told.find("No space left on device"), std::string::npos) << told;
            }
            EXPECT_EQ(saved_notes(file), 1);
            EXPECT_FALSE(Zizev().has_partial(file)) << "the journal goes with a good save";
            EXPECT_FALSE(om_file_exists(file + ".new"));
            EXPECT_FALSE(om_file_exists(file + ".old"));
            EXPECT_FALSE(m_ends.asked()) << "an error box ended the program";
            close_all();
            m_app.reset();
        }
    }
}

// A dying disk: every save fails. Cancel keeps the program open with the
// note; Quit Without Saving ends it, the file as it was, and the next start
// brings the note back from the journal.
TEST_F(FailedQuitTest, ADyingDiskLetsTheUserGoAndKeepsTheChangesForTheNextStart)
{
    for (const bool autosave : {true, false}) {
        SCOPED_TRACE(autosave ? "autosave" : "asked");
        const std::string file = project_file(autosave ? "Dying.omp" : "DyingAsked.omp");
        RirizMainQt* w = started(file, autosave);
        ASSERT_NE(w, nullptr);
        const int before = saved_notes(file);
        if (!autosave) {
            script(OmWidgetMgrQt::E_ModalMessage, 0, "Save");
        }
        script(OmWidgetMgrQt::E_ModalMessage, 0, "Save Again");
        script(OmWidgetMgrQt::E_ModalMessage, 0, "Cancel");
        OmDBFileIO::set_fault(OmDBFileIO::E_FaultDying, 1);
        quit(*w);
        // Asked twice (Save Again failed too), then the questions are over.
        ASSERT_TRUE(omtest::wait_until([w, &file] {
            return OmWidgetMgrQt::pending_answers() == 0 && !failure_asked(file).empty() &&
                   w->findChild<QObject*>("OmDBUnloadQt") == nullptr;
        })) << asked();
        EXPECT_EQ(window_count(), 1);
        EXPECT_TRUE(w->is_db_loaded());
        EXPECT_TRUE(w->needs_save());
        const std::string told = failure_asked(file);
        EXPECT_NE(told.find("Input/output error"), std::string::npos) << told;
        EXPECT_NE(told.find("Quit Without Saving ends the program and leaves the changes in its "
                            "session file, which brings them back when " +
                            file + " is next opened."),
                  std::string::npos)
            << told;

        if (!autosave) {
            script(OmWidgetMgrQt::E_ModalMessage, 0, "Save");
        }
        script(OmWidgetMgrQt::E_ModalMessage, 0, "Quit Without Saving");
        quit(*w);
        ASSERT_TRUE(omtest::wait_until([] { return gone(0); })) << asked();
        OmDBFileIO::clear_fault();
        EXPECT_FALSE(m_ends.asked()) << "an error box ended the program";
        EXPECT_EQ(saved_notes(file), before);
        EXPECT_EQ(reopened_notes(file), before + 1);
        close_all();
        m_app.reset();
    }
}

} // namespace
