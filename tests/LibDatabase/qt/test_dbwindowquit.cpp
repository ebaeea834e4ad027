// A quit the user calls off part-way: the windows left open stay usable,
// and the next quit records the windows open at that time.
#include "dbwindowfixture.h"

#include <fstream>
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
    EXPECT_TRUE(omtest::wait_until([] { return OmWidgetMgrQt::test_log().size() >= 1; }));
    QApplication::processEvents();
    EXPECT_FALSE(second.is_db_loaded());
    ASSERT_TRUE(first.is_db_loaded()) << "the cancelled window keeps its file";
    EXPECT_EQ(omparam()->get_system_value("NumLastFiles"), "2");

    // Two more files open beside it; this quit records all three.
    TestWindow& third = started(project("c.gt"));
    TestWindow& fourth = started(project("d.gt"));
    ASSERT_TRUE(third.is_db_loaded());
    ASSERT_TRUE(fourth.is_db_loaded());
    script_message("Save");
    EXPECT_EQ(first.user_quit(false), OmErrC_okCancel);
    EXPECT_TRUE(omtest::wait_until([&] { return !first.isVisible(); }));
    EXPECT_FALSE(first.is_db_loaded());
    EXPECT_EQ(omparam()->get_system_value("NumLastFiles"), "3");
}
