// Windows that reopen together from their stored place: each one after the
// first moves aside, so no window hides another.
#include "dbwindowfixture.h"

#include <set>
#include <utility>

using namespace dbwindowtest;

TEST_F(DbWindowFixture, WindowsOpenedTogetherDoNotCoverEachOther)
{
    // One stored place for every window of this kind, as a restart finds it.
    for (const auto& [key, value] :
         std::vector<std::pair<std::string, std::string>>{{"TestWindow.x", "100"},
                                                          {"TestWindow.y", "80"},
                                                          {"TestWindow.width", "500"},
                                                          {"TestWindow.height", "400"},
                                                          {"TestWindow.max", "0"}}) {
        ASSERT_EQ(omparam()->set_system_value(key, value), OmErrC_ok);
    }
    TestWindow& first = started(project("a.gt"));
    TestWindow& second = started(project("b.gt"));
    TestWindow& third = started(project("c.gt"));
    // On a desktop the window manager frames the windows in its own time:
    // their places are read once it has done so.
    std::set<std::pair<int, int>> places;
    const auto read_places = [&] {
        places.clear();
        for (TestWindow* w : {&first, &second, &third}) {
            places.insert({w->pos().x(), w->pos().y()});
        }
        return places.size() == 3 && first.pos() == QPoint(100, 80);
    };
    omtest::wait_until(read_places);
    EXPECT_EQ(first.pos(), QPoint(100, 80)) << "the first takes the stored place";
    for (TestWindow* w : {&first, &second, &third}) {
        EXPECT_EQ(w->size(), QSize(500, 400));
    }
    EXPECT_EQ(places.size(), 3u) << "each window at a place of its own";
    // The steps go down and to the right, so each title bar stays in view.
    EXPECT_GT(second.pos().x(), first.pos().x());
    EXPECT_GT(second.pos().y(), first.pos().y());
}
