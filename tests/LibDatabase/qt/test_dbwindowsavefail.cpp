// An autosave the disk will not take (full): the window's own, in steps
// while the user is idle, and the one as the program goes to the
// background. The failure is shown in the system's words; OK leaves the
// program open with the work, and no torn copy keeps the disk's room.
#include "dbwindowfixture.h"

#include "LibCore/fileutils/fileutils.h"
#include "common/omerrorbox.h"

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

        // Room again: the next autosave saves the work.
        w.interact_timer().stop();
        advance(60);
        ASSERT_EQ(w.do_periodic_update(), OmErrC_ok) << last_error();
        ASSERT_TRUE(omtest::wait_until([&w] { return !w.needs_save(); })) << reports_text();
        OmDatabase again("Zizev");
        ASSERT_EQ(again.read(file, true, false), OmErrC_ok) << last_error();
        EXPECT_EQ(again.get_nnotes(), 1);
        again.unload();
    }
}

} // namespace
