// The last session reopened at start-up, and an unload that waits for a
// cloud transfer.
#include "dbwindowfixture.h"

#include "LibDatabase/qt/omdbunloadqt.h"
#include "LibGui/base/ommessagebox.h"

#include <QDir>
#include <QSignalSpy>

using namespace dbwindowtest;

namespace
{
// A window of an application that opens one window per file; the windows
// it would open are recorded.
class SessionWindow : public TestWindow
{
public:
    using TestWindow::TestWindow;
    bool multiple_windows() const override { return true; }
    int new_window(const std::string& file, bool, OmDBManagerQt*& window) const override
    {
        m_opened.push_back(file);
        window = nullptr;
        return OmErrC_ok;
    }
    mutable std::vector<std::string> m_opened;
};
} // namespace

TEST_F(DbWindowFixture, LastSessionReopensTheOtherFiles)
{
    const std::string a = project("plan.gt");
    QDir().mkpath(temp_dir() + "/other");
    // Another file of the same name, in another folder, is another file.
    const std::string b = project("other/plan.gt");
    const std::string c = project("c.gt");
    OmApplication& app = omapplication();
    for (const std::string& f : {c, b, a}) {
        ASSERT_EQ(app.add_recent(f, -1), OmErrC_ok);
    }
    app.record_open_windows(3, false);
    ASSERT_EQ(app.load_recent(), OmErrC_ok);
    OmDatabase& db = make_db();
    SessionWindow w(db);
    ASSERT_EQ(w.start(a, false, 60000, 300000, "GuiTest", 0), OmErrC_ok) << last_error();
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(w.m_opened, (std::vector<std::string>{b, c}));
    w.do_unload();
}

TEST_F(DbWindowFixture, UnloadWaitsForATransferOnlyNotForAPush)
{
    TestWindow& w = started(project());
    ASSERT_EQ(w.get_db().set_autosave(false), OmErrC_ok);
    change(w.get_db(), "discarded");
    // Discarded changes leave the database wanting a push it may never get:
    // an unload that waits for transfers goes on all the same.
    auto* wizard = new OmDBUnloadQt(w.get_db(), w, true);
    QSignalSpy complete(wizard, &OmDBUnloadQt::unload_complete);
    script_message(OmDBUnloadQt::C_Discard);
    wizard->step1();
    EXPECT_TRUE(omtest::wait_until([&] { return !w.is_db_loaded(); }));
    EXPECT_FALSE(w.get_lockfile().is_locked());
    EXPECT_EQ(complete.count(), 1);
    w.get_db().set_autosave(true);
}

TEST_F(DbWindowFixture, SecondCloseWhileAskingAsksNothingMore)
{
    TestWindow& w = started(project());
    ASSERT_EQ(w.get_db().set_autosave(false), OmErrC_ok);
    change(w.get_db(), "asked once");
    script_message(OmMessageBox::C_Cancel);
    EXPECT_FALSE(w.close());
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(omtest::wait_until([] { return OmWidgetMgrQt::pending_answers() == 0; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(OmWidgetMgrQt::test_log(), (std::vector<std::string>{"1:Save"}));
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
    EXPECT_TRUE(w.needs_save());
    w.get_db().set_autosave(true);
}
