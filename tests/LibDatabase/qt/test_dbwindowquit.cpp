// A quit the user calls off part-way: the windows left open stay usable,
// and the next quit records the windows open at that time.
#include "dbwindowfixture.h"

#include "LibGui/qt/framework/omapplicationqt.h"

#include <QApplication>
#include <string>

using namespace dbwindowtest;

TEST_F(DbWindowFixture, ACancelledQuitDoesNotKeepTheOldCount)
{
    TestWindow& first = started(project("a.gt"));
    TestWindow& second = started(project("b.gt"));
    ASSERT_EQ(first.get_db().set_autosave(false), OmErrC_ok);
    change(first.get_db(), "kept note");
    // The last window goes first; the first asks, and the user cancels.
    script_message("Cancel");
    EXPECT_EQ(first.user_quit(false), OmErrC_okCancel);
    // The answer and the wizard's signals arrive queued.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    EXPECT_FALSE(second.is_db_loaded());
    ASSERT_TRUE(first.is_db_loaded()) << "the cancelled window keeps its file";
    EXPECT_EQ(omparam()->get_system_value("NumLastFiles"), "2");

    // Two more files open beside it; this quit records the windows there
    // are now, not the count of the cancelled one.
    TestWindow& third = started(project("c.gt"));
    TestWindow& fourth = started(project("d.gt"));
    ASSERT_TRUE(third.is_db_loaded());
    ASSERT_TRUE(fourth.is_db_loaded());
    const int open = omapplicationqt()->get_nwindows();
    ASSERT_GT(open, 2);
    script_message("Save");
    EXPECT_EQ(first.user_quit(false), OmErrC_okCancel);
    EXPECT_TRUE(omtest::wait_until([&] { return !first.isVisible(); }));
    EXPECT_FALSE(first.is_db_loaded());
    EXPECT_EQ(omparam()->get_system_value("NumLastFiles"), std::to_string(open));
}
