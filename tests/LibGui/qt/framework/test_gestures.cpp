// Swipes recognised from touches (synthesised with QTest and fed by hand),
// quick taps on the date layer's settable clock, and the touch edit popup.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/testdialogs.h"
#include "common/omtestutil.h"

#include "LibGui/qt/framework/omgesturehandlerqt.h"
#include "LibGui/qt/framework/omswipegesture.h"
#include "LibGui/qt/framework/omswipegesturerecognizer.h"
#include "LibGui/qt/widgets/omplatformmenuqt.h"

#include "LibDate/date/omdateutils.h"

#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace guitest;

namespace
{

// Swipes are tested at three levels: points passed straight to the recogniser's update(), touch
// events sent through Qt to a visible page, and finished gestures handed to handle_swipe(). Tap
// tests replace the global clock of OmDateUtils, so the fixture has to put it back.
class GestureTest : public GuiFixture
{
protected:
    void TearDown() override
    {
        // The clock set by a test may be a lambda that refers to a local variable of the test
        // body, which is gone by now. It is replaced before the base class tears down, so that
        // nothing there can call it.
        OmDateUtils::set_clock(OmDateUtils::Clock());
        GuiFixture::TearDown();
    }
};

using R = QGestureRecognizer;

// A touch that starts at the origin and moves through the points.
struct Move {
    // Offsets from the start of the touch, not from the previous point: {60, 0} followed by {-10,
    // 0} ends 10 left of the start.
    int dx, dy;
};

// Plays the part of Qt's gesture manager: once a move has triggered the gesture, the next update
// is told that it is already running. A cancel ends the sequence, and without moves the result
// stays Ignore.
void swipe(OmSwipeGesture& g, std::initializer_list<Move> moves, R::Result* last = nullptr)
{
    // Marks the touch as begun; update() cancels a gesture whose phase was left at its default.
    g.m_phase = 1;
    const QPoint start(200, 200);
    R::Result r = R::Ignore;
    for (const Move& m : moves) {
        r = OmSwipeGestureRecognizer::update(g, start, start + QPoint(m.dx, m.dy), 1, 10,
                                             r == R::TriggerGesture ? Qt::GestureUpdated
                                                                    : Qt::NoGesture);
        if (r == R::CancelGesture) {
            break;
        }
    }
    if (last != nullptr) {
        *last = r;
    }
}

// A page that listens for swipes to the right.
class SwipePage : public OmWidgetQt
{
public:
    SwipePage()
    {
        // Qt delivers a gesture type just to widgets that have grabbed it.
        grabGesture(static_cast<Qt::GestureType>(OmSwipeGesture::C_OmSwipeGestureID));
        connect(this, &OmWidgetQt::swipe_right, [this] { ++m_rights; });
        connect(this, &OmWidgetQt::swipe_down, [this] { ++m_downs; });
    }
    // Counts signals, so a swipe reported once per move would show up as more than 1.
    int m_rights = 0;
    int m_downs = 0;
};

} // namespace

TEST_F(GestureTest, RecogniserDirections)
{
    struct Case {
        const char* note;
        std::initializer_list<Move> moves;
        R::Result result;
        // As the cases show, 1 is left and 2 is right, while the vertical field uses 3 for up and
        // 4 for down; 0 means no direction.
        int horizontal;
        int vertical;
    };
    // A direction needs more than 50 pixels along one axis. 40 right and 40 down is about 57
    // pixels of travel, yet neither axis gets there. If both axes pass with equal lengths,
    // vertical wins and the horizontal field stays 0. In the last case the first move triggers
    // with 2; the second, just 10 left of the start, turns the field to 1 and cancels, so the
    // limit of 50 does not delay a reversal.
    const Case cases[] = {
        {"50 right is no decision", {{50, 0}}, R::MayBeGesture, 0, 0},
        {"51 right", {{51, 0}}, R::TriggerGesture, 2, 0},
        {"60 right 20 down is horizontal", {{60, 20}}, R::TriggerGesture, 2, 0},
        {"60 right 60 down counts as vertical", {{60, 60}}, R::TriggerGesture, 0, 4},
        {"40 right 40 down is no decision", {{40, 40}}, R::MayBeGesture, 0, 0},
        {"left", {{-70, 5}}, R::TriggerGesture, 1, 0},
        {"up", {{3, -80}}, R::TriggerGesture, 0, 3},
        {"right then back left cancels", {{60, 0}, {-10, 0}}, R::CancelGesture, 1, 0},
    };
    for (const Case& c : cases) {
        R::Result r;
        // A fresh gesture per case, since update() leaves its directions in the object.
        OmSwipeGesture g;
        swipe(g, c.moves, &r);
        EXPECT_EQ(r, c.result) << c.note;
        EXPECT_EQ(g.m_horizontal, c.horizontal) << c.note;
        EXPECT_EQ(g.m_vertical, c.vertical) << c.note;
    }
    // Not begun, or a second finger: cancelled.
    OmSwipeGesture idle;
    // The move of 89 pixels to the right would be long enough for a swipe; the phase is what rules
    // it out.
    EXPECT_EQ(
        OmSwipeGestureRecognizer::update(idle, QPoint(1, 1), QPoint(90, 1), 1, 1, Qt::NoGesture),
        R::CancelGesture);
    OmSwipeGesture two;
    // With the phase set as for a begun touch, the cancel below is due to the finger count of 2.
    two.m_phase = 1;
    EXPECT_EQ(
        OmSwipeGestureRecognizer::update(two, QPoint(1, 1), QPoint(90, 1), 2, 1, Qt::NoGesture),
        R::CancelGesture);
}

TEST_F(GestureTest, SwipeSynthesisedWithTouches)
{
    SwipePage page;
    page.resize(400, 300);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page, omtest::C_EventWaitMs));
    QTouchDevice* device = QTest::createTouchDevice();
    // Each statement sends one touch event, because the temporary sequence object commits when it
    // is destroyed at the end of the line. The point id stays 0 throughout, which makes these
    // events one finger.
    QTest::touchEvent(&page, device).press(0, QPoint(50, 100), &page);
    QTest::touchEvent(&page, device).move(0, QPoint(90, 105), &page);
    // The move before this one is 40 pixels from the press and decides nothing; this one is 130
    // away and passes the limit. The downward drift of 10 is too small to matter.
    QTest::touchEvent(&page, device).move(0, QPoint(180, 110), &page);
    QTest::touchEvent(&page, device).move(0, QPoint(260, 112), &page);
    QTest::touchEvent(&page, device).release(0, QPoint(260, 112), &page);
    // Delivers whatever is still queued before the counters are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(page.m_rights, 1);
    EXPECT_EQ(page.m_downs, 0);

    QTest::touchEvent(&page, device).press(0, QPoint(200, 20), &page);
    // 100 down against 2 across, so this is vertical. The count of right swipes must stay at 1
    // from the first touch.
    QTest::touchEvent(&page, device).move(0, QPoint(202, 120), &page);
    QTest::touchEvent(&page, device).move(0, QPoint(203, 220), &page);
    QTest::touchEvent(&page, device).release(0, QPoint(203, 220), &page);
    QCoreApplication::processEvents();
    EXPECT_EQ(page.m_downs, 1);
    EXPECT_EQ(page.m_rights, 1);
}

TEST_F(GestureTest, SwipesGoToTheNearestHandler)
{
    TestDialog dialog;
    dialog.set_delete_close(false);
    auto* page = new TestPage(&dialog);
    // The spy is itself a connection, so the dialog has a receiver for swipe_left from here on.
    QSignalSpy left(&dialog, &OmDialogQt::swipe_left);
    OmSwipeGesture g;
    g.m_horizontal = 1;
    // The page has no receiver: the dialog around it takes the swipe.
    EXPECT_TRUE(page->handle_swipe(g));
    EXPECT_EQ(left.count(), 1);
    // A page with a receiver emits its own signal and leaves the event open.
    int own = 0;
    QObject::connect(page, &OmWidgetQt::swipe_left, [&own] { ++own; });
    // Same gesture, other route: the new connection makes the page emit its own signal, and the
    // dialog's count stays at 1.
    EXPECT_FALSE(page->handle_swipe(g));
    EXPECT_EQ(own, 1);
    EXPECT_EQ(left.count(), 1);
    OmSwipeGesture none;
    // Without a direction there is nothing to emit, and the result is false.
    EXPECT_FALSE(page->handle_swipe(none));
    // A dialog whose class claimed swipe_right is not closed by it.
    dialog.show_dialog();
    int claimed = 0;
    QObject::connect(&dialog, &OmDialogQt::swipe_right, [&claimed] { ++claimed; });
    OmSwipeGesture right;
    right.m_horizontal = 2;
    dialog.handle_swipe(right);
    EXPECT_EQ(claimed, 1);
}

TEST_F(GestureTest, QuickTapsOnTheClock)
{
    // A little before a midnight, in microseconds since 1970.
    std::int64_t now = 19000LL * 86400 * 1000000 - 2501 * 1000;
    // The lambda captures by reference, so adding to the variable moves the time that the handler
    // sees.
    OmDateUtils::set_clock([&now] { return now; });
    OmGestureHandlerQt handler(false, nullptr);
    struct Step {
        int after_ms;
        // The value expected from register_tap(): true if more than 500 ms have passed since the
        // previous tap, whether or not that tap returned true itself.
        bool quick;
    };
    // The first tap never is quick; one within 500 ms of the previous never
    // is. The last step crosses midnight, which changes nothing.
    const Step steps[] = {{0, false},   {400, false}, {600, true},
                          {500, false}, {501, true},  {1100, true}};
    // The taps fall at 0, 400, 1000, 1500, 2001 and 3101 ms. The clock starts 2501 ms before
    // midnight, so the last one lies 600 ms after it. A gap of exactly 500 still gives false, 501
    // gives true.
    for (const Step& s : steps) {
        now += s.after_ms * 1000LL;
        EXPECT_EQ(handler.register_tap(), s.quick) << s.after_ms;
    }
    // A tap-and-hold counts as the previous gesture too.
    now += 1000 * 1000;
    // The tap below comes 300 ms after this hold but 1300 ms after the last tap, so it would
    // return true if holds were not recorded.
    handler.register_hold();
    now += 300 * 1000;
    EXPECT_FALSE(handler.register_tap());
    // Events that are no gestures are left alone.
    QEvent other(QEvent::MouseButtonPress);
    EXPECT_FALSE(handler.handle_event(&other, QPoint(), true, false));
}

TEST_F(GestureTest, PlatformMenuButtons)
{
    QWidget window;
    window.resize(600, 300);
    struct Case {
        bool editable;
        bool selected;
        std::vector<std::string> shown;
    };
    // Copy needs a selection, Paste needs an editable field and Cut needs both; Select All is
    // offered in each case.
    const Case cases[] = {
        {false, true, {"Copy", "Select All"}},
        {false, false, {"Select All"}},
        {true, true, {"Cut", "Copy", "Select All", "Paste"}},
        {true, false, {"Select All", "Paste"}},
    };
    for (const Case& c : cases) {
        OmPlatformMenuQt menu(c.editable, &window);
        EXPECT_EQ(menu.show_at(QPoint(10, 10), c.selected), OmErrC_ok);
        std::vector<std::string> shown;
        const Ui_OmPlatformMenuQt& f = menu.form();
        // The order of this list decides the order of the collected texts, so it has to match the
        // expected vectors.
        for (QPushButton* b : {f.cutButton, f.copyButton, f.selectAllButton, f.pasteButton}) {
            // isVisibleTo() asks whether the button would show if the menu did, so the result does
            // not depend on the parent window, which is not shown here.
            if (b->isVisibleTo(&menu)) {
                shown.push_back(b->text().toStdString());
            }
        }
        EXPECT_EQ(shown, c.shown) << c.editable << c.selected;
        EXPECT_TRUE(menu.windowFlags() & Qt::Popup);
        menu.hide();
    }
}

TEST_F(GestureTest, PlatformMenuPlacementAndSelectAll)
{
    QWidget window;
    window.setGeometry(0, 0, 600, 300);
    OmPlatformMenuQt menu(true, &window);
    menu.show_at(QPoint(590, 40), false);
    // The menu does not fit to the right of x 590 and is moved left until it ends at the window's
    // edge. QRect::right() is left + width - 1, here 599, so a menu 200 wide would stand at x 399.
    // The requested y is kept.
    EXPECT_EQ(menu.x() + menu.width(), window.geometry().right());
    EXPECT_EQ(menu.y(), 40);
    QSignalSpy all(&menu, &OmPlatformMenuQt::select_all_selected);
    QSignalSpy copy(&menu, &OmPlatformMenuQt::copy_selected);
    // Select All keeps the menu open and changes its buttons: with text now selected Cut and Copy
    // appear, and Select All itself goes away.
    menu.form().selectAllButton->click();
    EXPECT_EQ(all.count(), 1);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_TRUE(menu.form().copyButton->isVisibleTo(&menu));
    EXPECT_TRUE(menu.form().cutButton->isVisibleTo(&menu));
    EXPECT_FALSE(menu.form().selectAllButton->isVisibleTo(&menu));
    // Copy, in contrast, emits its signal and closes the menu.
    menu.form().copyButton->click();
    EXPECT_EQ(copy.count(), 1);
    EXPECT_FALSE(menu.isVisible());
}

TEST(AnimatedPanels, Rectangles)
{
    // Built from two corners that both belong to the rectangle: 400 to 799 is 400 wide, 0 to 599
    // is 600 high.
    const QRect target(QPoint(400, 0), QPoint(799, 599));
    // A panel that opens to the left starts one full width to the right of its target, 400 + 400 =
    // 800. One that opens downwards starts one height above it, at -600.
    EXPECT_EQ(OmAnimatedQt::open_start(target, OmAnimatedQt::E_Left),
              QRect(QPoint(800, 0), QPoint(1199, 599)));
    EXPECT_EQ(OmAnimatedQt::open_start(target, OmAnimatedQt::E_Down),
              QRect(QPoint(400, -600), QPoint(799, -1)));
    // Hiding moves one edge and stretches the panel: the left edge goes from 400 to 2 while the
    // right edge stays at 799.
    EXPECT_EQ(OmAnimatedQt::hide_end(target, OmAnimatedQt::E_Left),
              QRect(QPoint(2, 0), QPoint(799, 599)));
    const QRect closed = OmAnimatedQt::close_end(target, OmAnimatedQt::E_Right);
    // Closing shifts the whole panel instead. It moves by 398, its width less 2, and keeps its
    // size.
    EXPECT_EQ(closed.left(), 798);
    EXPECT_EQ(closed.size(), QSize(400, 600));
}

TEST_F(GestureTest, PanelModesAndJumps)
{
    // Modes are kept on a stack shared by pages and dialogs. Each new panel takes the one pushed
    // last, and E_All applies when none is left. The order of construction below therefore
    // matters, and a mode that nobody takes would go to a later panel.
    OmAnimatedQt::push_mode(OmAnimatedQt::E_None);
    OmAnimatedQt::push_mode(OmAnimatedQt::E_Opening);
    TestPage first;
    TestPage second;
    TestPage third;
    EXPECT_EQ(first.get_animate(), OmAnimatedQt::E_Opening);
    EXPECT_EQ(second.get_animate(), OmAnimatedQt::E_None);
    EXPECT_EQ(third.get_animate(), OmAnimatedQt::E_All);
    EXPECT_FALSE(third.get_fullscreen() || third.get_replace() || third.get_autoclose() ||
                 third.is_closing());
    EXPECT_EQ(third.get_state(), OmAnimatedQt::E_Closed);
    // A dialog takes one pushed mode too, not two.
    OmAnimatedQt::push_mode(OmAnimatedQt::E_Closing);
    OmAnimatedQt::push_mode(OmAnimatedQt::E_None);
    TestDialog d1;
    TestDialog d2;
    EXPECT_EQ(d1.get_animate(), OmAnimatedQt::E_None);
    EXPECT_EQ(d2.get_animate(), OmAnimatedQt::E_Closing);

    // Mode 1 slides out by jumping: at the end at once, finished() soon after.
    first.setGeometry(QRect(QPoint(400, 0), QPoint(799, 599)));
    // The spy has to be connected before the slide starts, or it could miss the signal.
    QSignalSpy done(first.get_animation(), &QAbstractAnimation::finished);
    first.slide_hide(OmAnimatedQt::E_Left);
    EXPECT_EQ(first.geometry(), QRect(QPoint(2, 0), QPoint(799, 599)));
    // Having reached the end position does not hide the page: it stays visible in state E_Hiding
    // after the animation has finished, and hide_complete() makes it E_Hidden.
    EXPECT_TRUE(first.isVisible());
    EXPECT_TRUE(done.wait(omtest::C_EventWaitMs));
    EXPECT_EQ(first.get_state(), OmAnimatedQt::E_Hiding);
    first.hide_complete();
    EXPECT_EQ(first.get_state(), OmAnimatedQt::E_Hidden);
    // Mode 3 animates over 250 ms.
    third.setGeometry(0, 0, 100, 100);
    third.slide_to(QRect(50, 0, 100, 100));
    // This page found the stack empty and has mode E_All, so the slide is a timed one. The
    // duration is read without waiting for the end.
    EXPECT_EQ(third.get_animation()->duration(), OmAnimatedQt::C_Duration);
}
