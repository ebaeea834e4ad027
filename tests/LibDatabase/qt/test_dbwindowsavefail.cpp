// An autosave the disk will not take (full): the window's own, in steps
// while the user is idle, and the one as the program goes to the
// background. The failure is shown in the system's words; OK leaves the
// program open with the work, no torn copy keeps the disk's room, and the
// next autosave waits a while instead of showing the failure at every pass.
#include "dbwindowfixture.h"

#include "LibCore/fileutils/fileutils.h"
#include "common/omerrorbox.h"

#include <QEventLoop>
#include <QTimer>

using namespace dbwindowtest;

namespace
{

class DbWindowSaveFailTest : public DbWindowFixture
{
protected:
    omtest::ProgramEnds m_ends;
};

TEST_F(DbWindowSaveFailTest, OkOnAFailedAutosaveKeepsTheProgramAndTheWork)
{
    struct Case {
        const char* name;
        bool idle; // else the program goes to the background
    };
    const Case cases[] = {{"idle", true}, {"background", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = project(std::string(c.name) + ".gt");
        TestWindow& w = started(file);
        ASSERT_TRUE(w.get_db().get_autosave());
        change(w.get_db(), "bought the tickets");
        OmErrorQt::clear_reports();
        omtest::confirm_error_box();
        OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, 1);
        if (c.idle) {
            w.interact_timer().stop();
            advance(60);
            ASSERT_EQ(w.do_periodic_update(), OmErrC_ok) << last_error();
        } else {
            w.app_state_changed(Qt::ApplicationInactive);
        }
        ASSERT_TRUE(omtest::wait_until([] { return !OmErrorQt::reports().empty(); }))
            << omtest::asked();
        OmDBFileIO::clear_fault();
        EXPECT_NE(OmErrorQt::reports().back().find("No space left on device"), std::string::npos)
            << reports_text();
        EXPECT_FALSE(m_ends.asked()) << "OK ended the program";
        EXPECT_FALSE(om_file_exists(file + ".new")) << "the torn copy stays on the full disk";

        // The next passes do not show it again at once: the user has time to
        // free room or save elsewhere.
        const std::size_t shown = OmErrorQt::reports().size();
        OmDBFileIO::set_fault(OmDBFileIO::E_FaultDying, 1);
        for (int pass = 0; pass < 3; ++pass) {
            w.interact_timer().stop();
            advance(60);
            ASSERT_EQ(w.do_periodic_update(), OmErrC_ok) << last_error();
            ASSERT_TRUE(omtest::wait_until([&w] { return !w.get_db().save_under_way(); }));
        }
        OmDBFileIO::clear_fault();
        EXPECT_EQ(OmErrorQt::reports().size(), shown) << reports_text();
        EXPECT_TRUE(w.needs_save());

        // Room again: the next autosave after the wait saves the work.
        w.interact_timer().stop();
        advance(OmDBManagerQt::C_AutosaveRetry);
        ASSERT_EQ(w.do_periodic_update(), OmErrC_ok) << last_error();
        ASSERT_TRUE(omtest::wait_until([&w] { return !w.needs_save(); })) << reports_text();
        OmDatabase again("Zizev");
        ASSERT_EQ(again.read(file, true, false), OmErrC_ok) << last_error();
        EXPECT_EQ(again.get_nnotes(), 1);
        again.unload();
    }
}

// The box waits for the user while the window's timers run on: the pass
// that comes meanwhile finds the error under handling, and does not take
// the record on show for one of its own that ends the program.
TEST_F(DbWindowSaveFailTest, APassWhileTheBoxIsOnShowLeavesTheProgramRunning)
{
    // A Quit of an earlier test told the loops to end, as it ends the
    // program: a loop run and ended here forgets it, as at a new start.
    QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    const std::string file = project();
    TestWindow& w = started(file);
    change(w.get_db(), "bought the tickets");
    OmErrorQt::clear_reports();
    int loop = 0;
    omtest::answer_dialog<OmErrorQt>(OmErrC_ok, [&w, &loop](OmErrorQt& box) {
        // The user leaves the box a while: the window's next tick comes.
        bool ticked = false;
        QObject::connect(
            &w.frequent_timer(), &QTimer::timeout, &box, [&ticked] { ticked = true; },
            Qt::QueuedConnection);
        w.interact_timer().start(0);
        ASSERT_TRUE(omtest::wait_until([&ticked] { return ticked; }));
        // Told to end, the program would run no event loop any more.
        QEventLoop probe;
        QTimer::singleShot(0, &probe, [&probe] { probe.exit(1); });
        loop = probe.exec();
        QTest::mouseClick(box.findChild<QPushButton*>("okButton"), Qt::LeftButton);
    });
    OmDBFileIO::set_fault(OmDBFileIO::E_FaultError, 1);
    w.interact_timer().stop();
    advance(60);
    ASSERT_EQ(w.do_periodic_update(), OmErrC_ok) << last_error();
    ASSERT_TRUE(omtest::wait_until([] { return !OmErrorQt::reports().empty(); }))
        << omtest::asked();
    OmDBFileIO::clear_fault();
    EXPECT_EQ(loop, 1) << "the program was told to end";
    EXPECT_FALSE(m_ends.asked());
}

} // namespace
