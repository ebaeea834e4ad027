// A save the disk will not take (full) is shown in the system's words, and
// OK on that error leaves the program open with the work in it: the user
// frees room or chooses another place and saves again.
#include "commandsfixture.h"

#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdbfileio.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibGui/qt/dialogs/omerrorqt.h"
#include "common/omerrorbox.h"
#include "common/omuserevents.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

namespace
{

class SaveFailureTest : public CommandsFixture
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        OmErrorQt::clear_reports();
    }
    void TearDown() override
    {
        OmDBFileIO::clear_fault();
        CommandsFixture::TearDown();
    }

    static void press_save(RirizMainQt& w)
    {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
        QWidget* at = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : &w;
        QTest::keySequence(at, QKeySequence(QStringLiteral("Ctrl+S")));
    }

    static void save_as(RirizMainQt& w, const std::string& name)
    {
        script(OmWidgetMgrQt::E_ModalFile, 0, name);
        auto* menu = w.findChild<QMenu*>("menuFile");
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(omtest::menu_pick(w.menuBar(), menu, w.findChild<QAction*>("actionSaveAs")));
    }

    // The failure shown, whose text names the full disk.
    static void expect_told(std::size_t before)
    {
        ASSERT_GT(OmErrorQt::reports().size(), before) << omtest::asked();
        EXPECT_NE(OmErrorQt::reports().back().find("No space left on device"), std::string::npos)
            << OmErrorQt::reports().back();
    }

    omtest::ProgramEnds m_ends;
};

TEST_F(SaveFailureTest, OkOnAFailedSaveKeepsTheProgramAndTheWork)
{
    const std::string file = project_file();
    start_app({file});
    // No autosave saves the work in between: the user's own save is all.
    omparam()->set_system_value(OmDBManager::C_AutoSave, "0");
    RirizMainQt* w = ProgramFixture::open();
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(project(*w).add_note("bought the tickets"), OmErrC_ok);
    OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, 1);
    omtest::confirm_error_box();
    press_save(*w);
    OmDBFileIO::clear_fault();
    expect_told(0);
    EXPECT_FALSE(m_ends.asked()) << "OK ended the program";
    EXPECT_EQ(window_count(), 1);
    EXPECT_TRUE(w->needs_save());
    EXPECT_FALSE(om_file_exists(file + ".new")) << "the torn copy stays on the full disk";

    // Room again: the same key saves the work.
    press_save(*w);
    ASSERT_TRUE(omtest::wait_until([w] { return !w->needs_save(); })) << asked();
    Zizev saved;
    ASSERT_EQ(saved.read(file, true, false), OmErrC_ok) << error_text();
    EXPECT_EQ(saved.get_nnotes(), 1);
    saved.unload();
}

TEST_F(SaveFailureTest, OkOnAFailedSaveAsKeepsTheProgramToSaveElsewhere)
{
    const std::string file = project_file();
    RirizMainQt* w = open(file);
    ASSERT_NE(w, nullptr);
    Zizev& p = project(*w);
    ASSERT_EQ(p.add_note("bought the tickets"), OmErrC_ok);
    const std::string full = m_dir.filePath("Full.omp").toStdString();
    OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, 1);
    omtest::confirm_error_box();
    save_as(*w, full);
    OmDBFileIO::clear_fault();
    expect_told(0);
    EXPECT_FALSE(m_ends.asked()) << "OK ended the program";
    EXPECT_EQ(window_count(), 1);
    EXPECT_EQ(p.get_filename(), file);

    // Another place takes it, with the work.
    const std::string elsewhere = m_dir.filePath("Elsewhere.omp").toStdString();
    save_as(*w, elsewhere);
    ASSERT_TRUE(omtest::wait_until([&] { return p.get_filename() == elsewhere; })) << asked();
    Zizev saved;
    ASSERT_EQ(saved.read(elsewhere, true, false), OmErrC_ok) << error_text();
    EXPECT_EQ(saved.get_nnotes(), 1);
    saved.unload();
}

} // namespace
