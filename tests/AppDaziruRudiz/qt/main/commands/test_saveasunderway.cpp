// Save As given from the File menu while the idle save in steps is under
// way: the save under the old name stops there, and a Save As that fails
// leaves the project under the name it has, with a journal that the old
// file's next opening replays.
#include "commandsfixture.h"

#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdbfileio.h"
#include "LibGui/qt/dialogs/omerrorqt.h"
#include "common/omuserevents.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace
{

class SaveAsUnderWayTest : public CommandsFixture
{
protected:
    // The idle autosave as the window runs it: begun, then stepped until its
    // file is written (its write, flush and close, on the worker) and only
    // the step that puts it in place is left.
    static void save_in_steps_under_way(OmDatabase& db)
    {
        OmDBFileIO::reset_steps();
        ASSERT_EQ(db.begin_save(true, false, false), OmErrC_ok) << error_text();
        ASSERT_TRUE(db.save_under_way());
        bool done = false;
        ASSERT_EQ(db.save_step(1000.0, done), OmErrC_ok) << error_text();
        ASSERT_FALSE(done);
        ASSERT_TRUE(omtest::wait_until([] { return OmDBFileIO::steps() >= 3; }));
    }
    // The window's later turns: the steps go on to their end.
    static void window_turns(OmDatabase& db)
    {
        for (bool done = !db.save_under_way(); !done;) {
            ASSERT_EQ(db.save_step(15.0, done), OmErrC_ok) << error_text();
        }
    }
    static void save_as(RirizMainQt& w, const std::string& name)
    {
        script(OmWidgetMgrQt::E_ModalFile, 0, name);
        auto* menu = w.findChild<QMenu*>("menuFile");
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(omtest::menu_pick(w.menuBar(), menu, w.findChild<QAction*>("actionSaveAs")));
    }
};

TEST_F(SaveAsUnderWayTest, AFailedSaveAsKeepsTheNameAndStopsTheSaveUnderWay)
{
    const std::string file = project_file();
    RirizMainQt* w = open(file);
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    ASSERT_EQ(p.add_note("bought the tickets"), OmErrC_ok);
    save_in_steps_under_way(p);
    // The disk fills up as the file is copied to its new name.
    const std::string copy = m_dir.filePath("Copy.omp").toStdString();
    const std::string title = w->windowTitle().toStdString();
    const std::size_t reports = OmErrorQt::reports().size();
    OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, 1);
    save_as(*w, copy);
    OmDBFileIO::clear_fault();
    ASSERT_GT(OmErrorQt::reports().size(), reports) << "the failure is shown";
    EXPECT_NE(OmErrorQt::reports().back().find(copy), std::string::npos)
        << OmErrorQt::reports().back();
    EXPECT_EQ(p.get_filename(), file);
    EXPECT_EQ(w->windowTitle().toStdString(), title);
    EXPECT_EQ(w->get_lockfile().get_filename(), file);
    EXPECT_FALSE(om_file_exists(copy));
    EXPECT_FALSE(p.save_under_way()) << "the save under the old name stopped";
    window_turns(p);
    ASSERT_EQ(p.add_note("called the bank"), OmErrC_ok);
    // Killed here: the old file's next opening replays its journal.
    const std::string kept = OmDatabase::partial_name(file) + ".stale";
    Zizev again;
    ASSERT_EQ(again.load(file, false, "", true, true, false), OmErrC_ok) << error_text();
    EXPECT_EQ(again.get_nnotes(), 2);
    EXPECT_FALSE(om_file_exists(kept));
    again.set_filename("");

    // A Save As that succeeds ends under the new name, with the work.
    save_in_steps_under_way(p);
    save_as(*w, copy);
    ASSERT_TRUE(omtest::wait_until([&] { return p.get_filename() == copy; })) << asked();
    EXPECT_EQ(w->get_lockfile().get_filename(), copy);
    EXPECT_FALSE(p.save_under_way());
    EXPECT_FALSE(om_file_exists(file + ".new"));
    Zizev saved;
    ASSERT_EQ(saved.read(copy, true, false), OmErrC_ok) << error_text();
    EXPECT_EQ(saved.get_nnotes(), 2);
    saved.unload();
}

// Whatever step of a Save As fails on a full disk, the project is under
// the name of the file that opens with all its work, and the window's lock
// and title name that file.
TEST_F(SaveAsUnderWayTest, AtWhicheverStepASaveAsFailsTheWindowNamesTheFileWithTheWork)
{
    int steps = 0;
    {
        const std::string file = project_file("Clean.omp");
        RirizMainQt* w = open(file);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(project(*w).add_note("bought the tickets"), OmErrC_ok);
        OmDBFileIO::reset_steps();
        save_as(*w, m_dir.filePath("CleanCopy.omp").toStdString());
        steps = OmDBFileIO::steps();
        close_all();
        m_app.reset();
    }
    ASSERT_GE(steps, 5);
    bool stayed = false;
    bool moved = false;
    for (int step = 1; step <= steps; ++step) {
        SCOPED_TRACE(step);
        const std::string file = project_file(("Plan" + std::to_string(step) + ".omp").c_str());
        const std::string copy = m_dir.filePath(QString("Copy%1.omp").arg(step)).toStdString();
        RirizMainQt* w = open(file);
        ASSERT_NE(w, nullptr);
        Zizev& p = project(*w);
        ASSERT_EQ(p.add_note("bought the tickets"), OmErrC_ok);
        OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, step);
        save_as(*w, copy);
        OmDBFileIO::clear_fault();
        const std::string name = p.get_filename();
        ASSERT_TRUE(name == file || name == copy) << name;
        stayed = stayed || name == file;
        moved = moved || name == copy;
        EXPECT_EQ(w->get_lockfile().get_filename(), name);
        EXPECT_NE(w->windowTitle().indexOf(QString::fromStdString(name)), -1)
            << w->windowTitle().toStdString();
        // Killed now: the name opens with the note, from its file and journal.
        Zizev again;
        ASSERT_EQ(again.load(name, false, "", true, true, false), OmErrC_ok) << error_text();
        EXPECT_EQ(again.get_nnotes(), 1);
        again.set_filename("");
        close_all();
        m_app.reset();
    }
    EXPECT_TRUE(stayed && moved) << "failures before and after the work moved";
}

} // namespace
