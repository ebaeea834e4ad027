// The widget manager: scripted answers for each kind of modal, columns by
// window width, embedding and closing panels, autoclose chains and clicks
// swallowed during a slide; and the main window's status panel.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/testdialogs.h"
#include "common/omtestutil.h"

#include "LibCore/omidstring.h"
#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/dialogs/omselectboxqt.h"
#include "LibGui/qt/framework/omappstatusqt.h"
#include "LibGui/qt/framework/omslotqt.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <utility>

using namespace guitest;

namespace
{

// Helpers for the panel tests. Windows are sized in millimetres because the number of columns goes
// by physical width, and slides are waited out before positions are checked.
class WidgetMgrTest : public GuiFixture
{
protected:
    // A window as wide as the given millimetres on this screen.
    static int pixels_for_mm(double mm)
    {
        // The hidden probe gives the screen's scale. If 1000 pixels measure 265 mm, 200 mm gives
        // 754.7, cut to 754, plus 1 is 755. The added pixel makes up for the cut, so a window does
        // not fall just short of a column limit.
        QWidget probe;
        probe.resize(1000, 100);
        return static_cast<int>(mm * 1000.0 / probe.widthMM()) + 1;
    }

    // A failed ASSERT returns only from the helper it stands in, not from the test. Callers that
    // must stop on failure wrap the call in ASSERT_NO_FATAL_FAILURE.
    static void wait_slides() { ASSERT_TRUE(wait_for_slides()); }

    // Shows a window two columns wide.
    static void show_two_columns(ManagedWindow& window)
    {
        // 200 mm lies between the limits for two columns (160) and three (240), so rounding in the
        // screen's scale does not change the count.
        window.resize(pixels_for_mm(200), 400);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
    }

    // Embeds dialog A from the window and B from A, each slide finished, so
    // the base page has slid out.
    static std::pair<TestDialog*, TestDialog*> open_two_deep(ManagedWindow& window)
    {
        auto* a = new TestDialog(&window, "A");
        OmWidgetMgrQt::embed(*a, false, false);
        wait_slides();
        // A is the parent, so B goes on top of it. A dialog opened from the window instead would
        // close A first, as ThreeDeepThenOpenFromTheBase shows.
        auto* b = new TestDialog(a, "B");
        OmWidgetMgrQt::embed(*b, false, false);
        wait_slides();
        return {a, b};
    }
};

} // namespace

TEST_F(WidgetMgrTest, ScriptedAnswersForEachKind)
{
    Caller caller;
    // Message boxes.
    OmWidgetMgrQt::Answer yes;
    yes.kind = OmWidgetMgrQt::E_ModalMessage;
    yes.result = 1;
    // Scripted answers queue up and are used in order: the first question below gets 1 and returns
    // true, the second gets 0 and returns false.
    OmWidgetMgrQt::script(yes);
    OmWidgetMgrQt::Answer no = yes;
    no.result = 0;
    OmWidgetMgrQt::script(no);
    EXPECT_TRUE(OmMessageBoxQt::question(nullptr, "Delete?", "Delete the task?"));
    EXPECT_FALSE(OmMessageBoxQt::question(nullptr, "Delete?", "Delete the task?"));
    OmWidgetMgrQt::Answer info;
    info.kind = OmWidgetMgrQt::E_ModalMessage;
    OmWidgetMgrQt::script(info);
    EXPECT_EQ(OmMessageBoxQt::information(nullptr, "Saved", "Saved."), OmErrC_ok);

    // File choosers: the choice reaches the caller's slot as text.
    OmWidgetMgrQt::Answer file;
    file.kind = OmWidgetMgrQt::E_ModalFile;
    file.text = "/home/u/plan.omp";
    OmWidgetMgrQt::script(file);
    // The leading 1 is what Qt's SLOT macro puts before a slot's signature; SIGNAL puts a 2. The
    // text is checked straight after the call, so a scripted choice must reach the slot without an
    // event loop.
    EXPECT_EQ(OmFileSelectQt::get_open_file("Open", "/home/u", "*.omp", false, false,
                                            OmSlotQt(&caller, "1confirm_filename(std::string)"),
                                            nullptr),
              OmErrC_ok);
    EXPECT_EQ(caller.m_texts, std::vector<std::string>{"/home/u/plan.omp"});

    // Select boxes: the chosen id travels as its own value.
    OmIdString choices;
    // The id is far from any row number and differs from the preselected id 2, so passing on a row
    // or the old choice would fail the check.
    choices.add(OmId(100001, -1, -1), "Big id");
    choices.add(OmId(2, -1, -1), "Small id");
    OmWidgetMgrQt::Answer pick;
    pick.kind = OmWidgetMgrQt::E_ModalSelect;
    pick.result = 100001;
    OmWidgetMgrQt::script(pick);
    EXPECT_EQ(OmSelectBoxQt::start("Resource", choices, 2, OmSlotQt(&caller, "1choice_made(int)"),
                                   nullptr),
              OmErrC_ok);
    EXPECT_EQ(caller.m_ids, std::vector<int>{100001});

    // Unscripted choosers send nothing and are logged.
    OmFileSelectQt::get_open_file("Open", "/", "", true, false,
                                  OmSlotQt(&caller, "1confirm_filename(std::string)"), nullptr);
    EXPECT_EQ(caller.m_texts.size(), 1u);
    // Only the last file chooser had no answer left. The earlier dialogs each used up one, which
    // is why no answers are pending at the end.
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 1);
    // Each entry is the kind's number and the title: 1 for messages, 2 for files, 3 for
    // selections. Scripted and unscripted dialogs are logged alike, in call order.
    const std::vector<std::string> log = {"1:Delete?", "1:Delete?",  "1:Saved",
                                          "2:Open",    "3:Resource", "2:Open"};
    EXPECT_EQ(OmWidgetMgrQt::test_log(), log);
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

TEST_F(WidgetMgrTest, ColumnsByWidth)
{
    struct Case {
        double mm;
        int max;
        int cols;
    };
    // The results fit one column for each whole 80 mm, held between 1 and the given maximum: 159.9
    // gives 1, 160 gives 2, 300 gives 3 but only 2 when the maximum is 2, and 10 still gives 1.
    const Case cases[] = {{150, 3, 1}, {159.9, 3, 1}, {160, 3, 2}, {240, 3, 3},
                          {300, 3, 3}, {300, 2, 2},   {10, 3, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(OmWidgetMgrQt::columns_for_mm(c.mm, c.max), c.cols) << c.mm;
    }
}

TEST_F(WidgetMgrTest, EmbeddingTwoColumnsAndClosing)
{
    ManagedWindow window;
    ASSERT_NO_FATAL_FAILURE(show_two_columns(window));
    // The base page counts as a panel, so the count is 1 before a dialog is embedded.
    ASSERT_EQ(window.m_mgr->count(), 1);
    ASSERT_EQ(window.m_mgr->available_columns(), 2);
    EXPECT_EQ(window.get_widgetmgr(), window.m_mgr);

    Caller caller;
    auto* dialog = new TestDialog(&window, "First");
    OmSlotQt(&caller, "1edit_completed(int)").connect(dialog, "2finished_closing(int)");
    ASSERT_EQ(OmWidgetMgrQt::embed(*dialog, false, false), OmErrC_ok);
    // The dialog is counted as soon as embed returns, while its position is checked only after the
    // slide.
    EXPECT_EQ(window.m_mgr->count(), 2);
    wait_slides();
    const QRect area = window.m_mgr->geometry();
    EXPECT_EQ(window.m_page->geometry().left(), area.x());
    // The right column starts halfway across the area: at a width of 755 that is 377, and the
    // tolerance of 1 allows for rounding an odd width.
    EXPECT_NEAR(dialog->geometry().left(), area.x() + area.width() / 2, 1);
    // Both panels are visible, but only the top one takes input, so the page cannot be changed
    // under an open dialog.
    EXPECT_FALSE(window.m_page->isEnabled());
    EXPECT_TRUE(dialog->isEnabled());
    EXPECT_EQ(dialog->get_state(), OmAnimatedQt::E_Open);
    ASSERT_FALSE(window.m_enabled.empty());
    EXPECT_EQ(window.m_enabled.back(), std::make_pair(false, false));
    EXPECT_EQ(window.m_mgr->get_parent_of(dialog), window.m_page);

    // The dialog ends: it slides out, then answers its caller.
    QSignalSpy finished(dialog, &OmDialogQt::finished_closing);
    // Closing only starts here. The signal has not been sent when dialog_done returns and arrives
    // later through the event loop, so code that needs the result must wait for it.
    dialog->dialog_done(OmErrC_ok, false);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(finished.wait(omtest::C_EventWaitMs));
    EXPECT_EQ(caller.m_results, std::vector<int>{OmErrC_ok});
    // The panel has already left the count when its finishing signal arrives.
    EXPECT_EQ(window.m_mgr->count(), 1);
    // The signal may come before the remaining panels have settled, so the page is checked after
    // the last slide.
    wait_slides();
    EXPECT_TRUE(window.m_page->isEnabled());
    EXPECT_EQ(window.m_enabled.back(), std::make_pair(true, true));
}

TEST_F(WidgetMgrTest, ThreeDeepThenOpenFromTheBase)
{
    ManagedWindow window;
    ASSERT_NO_FATAL_FAILURE(show_two_columns(window));
    auto [a, b] = open_two_deep(window);
    // Two columns: the base page slid out and is hidden.
    EXPECT_EQ(window.m_mgr->count(), 3);
    EXPECT_FALSE(window.m_page->isVisible());
    // A page that slid out is hidden, not removed: it still counts as one of the three panels.
    EXPECT_EQ(window.m_page->get_state(), OmAnimatedQt::E_Hidden);
    EXPECT_FALSE(a->isEnabled());
    EXPECT_TRUE(b->isEnabled());

    // A dialog opened from the base page closes both (each through its
    // Cancel handler) before it slides in.
    QPointer<TestDialog> ga(a), gb(b);
    auto* c = new TestDialog(&window, "C");
    ASSERT_EQ(OmWidgetMgrQt::embed(*c, false, false), OmErrC_ok);
    // The count is 2 at once, the base page and C, so A and B left the manager inside embed and
    // not after their slides.
    EXPECT_EQ(window.m_mgr->count(), 2);
    EXPECT_EQ(window.m_mgr->get_last_dialog(), c);
    wait_slides();
    // Dialogs due for deferred deletion stay alive until that event is delivered. Sending it here
    // lets the guarded pointers show whether both are really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ga.isNull());
    EXPECT_TRUE(gb.isNull());
    EXPECT_TRUE(window.m_page->isVisible());
    // The base page is back in the left column, the new dialog on the right.
    EXPECT_LT(window.m_page->x(), c->x());
    EXPECT_EQ(window.m_page->x(), 0);
}

TEST_F(WidgetMgrTest, BasePageComesBackOnTheLeft)
{
    ManagedWindow window;
    ASSERT_NO_FATAL_FAILURE(show_two_columns(window));
    auto [a, b] = open_two_deep(window);
    // Makes sure the page was away first; otherwise the checks after closing would pass without
    // any return.
    ASSERT_FALSE(window.m_page->isVisible());
    // Closing the top dialog brings the base page back, sliding rightwards,
    // into the left column.
    b->dialog_done(OmErrC_ok, false);
    wait_slides();
    // Applies a pending layout now, so that the positions read below are the final ones.
    window.m_mgr->layout()->activate();
    EXPECT_TRUE(window.m_page->isVisible());
    EXPECT_EQ(window.m_page->x(), 0);
    EXPECT_LT(window.m_page->x(), a->x());
    // A is still open above the page, so the page returns to view without taking input.
    EXPECT_FALSE(window.m_page->isEnabled());
    EXPECT_TRUE(a->isEnabled());
}

TEST_F(WidgetMgrTest, FullScreenAndNarrowWindows)
{
    ManagedWindow window;
    // 300 mm is room for three columns, so only the full-screen flag given to embed can be what
    // hides the base page.
    window.resize(pixels_for_mm(300), 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
    auto* full = new TestDialog(&window, "Full");
    OmWidgetMgrQt::embed(*full, true, false);
    wait_slides();
    EXPECT_EQ(full->geometry().left(), window.m_mgr->geometry().x());
    EXPECT_FALSE(window.m_page->isVisible());
    full->dialog_done(OmErrC_ok, true);
    wait_slides();

    ManagedWindow narrow;
    // 150 mm is one column, so even a dialog embedded without the full-screen flag leaves no room
    // for the page beside it.
    narrow.resize(pixels_for_mm(150), 400);
    narrow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&narrow, omtest::C_EventWaitMs));
    EXPECT_EQ(narrow.m_mgr->available_columns(), 1);
    auto* d = new TestDialog(&narrow, "Covering");
    OmWidgetMgrQt::embed(*d, false, false);
    wait_slides();
    EXPECT_FALSE(narrow.m_page->isVisible());
    EXPECT_GE(d->width(), narrow.m_mgr->width()); // it covers the whole area
}

TEST_F(WidgetMgrTest, AutocloseChain)
{
    ManagedWindow window;
    // With three columns the page, A and B all fit, so no panel has to slide out to make room.
    window.resize(pixels_for_mm(300), 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
    auto* a = new TestDialog(&window, "A");
    OmWidgetMgrQt::embed(*a, false, false);
    wait_slides();
    a->set_autoclose(true);
    auto* b = new TestDialog(a, "B");
    OmWidgetMgrQt::embed(*b, false, false);
    wait_slides();
    // The spy is set before B closes, and the count is read before waiting: had A finished
    // already, waiting for a further signal would time out.
    QSignalSpy a_done(a, &OmDialogQt::finished_closing);
    b->dialog_done(OmErrC_ok, true);
    // The panel below, marked to close with the one above, goes too.
    EXPECT_TRUE(a_done.count() == 1 || a_done.wait(omtest::C_EventWaitMs));
    wait_slides();
    EXPECT_EQ(window.m_mgr->count(), 1);
    // The request is one-shot.
    OmWidgetMgrQt::push_autoclose();
    EXPECT_TRUE(OmWidgetMgrQt::pop_autoclose());
    EXPECT_FALSE(OmWidgetMgrQt::pop_autoclose());
}

TEST_F(WidgetMgrTest, ClicksSwallowedDuringASlide)
{
    ManagedWindow window;
    ASSERT_NO_FATAL_FAILURE(show_two_columns(window));
    auto* button = new QPushButton("Press", window.m_page);
    button->show();
    QSignalSpy clicked(button, &QPushButton::clicked);
    auto* d = new TestDialog(&window, "Sliding");
    OmWidgetMgrQt::embed(*d, false, false);
    // Makes sure the first click really falls within the slide; with the animation over, the test
    // would prove nothing.
    ASSERT_EQ(d->get_animation()->state(), QAbstractAnimation::Running);
    button->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 0);
    wait_slides();
    button->setEnabled(true);
    // The page stays disabled under the open dialog, and a child of a disabled widget takes no
    // clicks, so it is enabled by hand for the second click.
    window.m_page->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(WidgetMgrTest, UpdateAllAndMainWindowCoalescing)
{
    ManagedWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
    const int page_before = window.m_page->m_updates;
    EXPECT_EQ(window.m_mgr->update_all_display(), OmErrC_ok);
    EXPECT_EQ(window.m_page->m_updates, page_before + 1);
    const int before = window.m_updates;
    // Events are processed after each mark and still no update runs, so the update is delayed
    // rather than merely queued. The three marks then end in one update.
    for (int i = 0; i < 3; ++i) {
        window.mark_update_display();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(window.m_updates, before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.m_updates != before; }, omtest::C_EventWaitMs));
    EXPECT_EQ(window.m_updates, before + 1);
}

TEST_F(WidgetMgrTest, StatusPanelFollowsTheForegroundStatus)
{
    ManagedWindow window;
    window.resize(800, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
    EXPECT_EQ(window.get_status_panel(), nullptr);
    m_app->push_status("Saving the project", 0.0, true, 0);
    OmAppStatusQt* panel = window.get_status_panel();
    ASSERT_NE(panel, nullptr);
    // The panel covers the whole window, not just a strip of it.
    EXPECT_EQ(panel->geometry(), QRect(0, 0, 800, 500));
    const QLineEdit* line = panel->form().appStatus;
    EXPECT_EQ(line->text(), "Saving the project");
    const int advance = QFontMetrics(line->font()).horizontalAdvance("Saving the project");
    // The field is as wide as its text plus 10, at most the window's 800 less 40, which is 760.
    EXPECT_EQ(line->maximumWidth(), std::min(advance + 10, 760));
    // A very long text is cut to the window less 40.
    m_app->push_status(std::string(400, 'W'), 0.0, true, 0);
    EXPECT_EQ(window.get_status_panel()->form().appStatus->maximumWidth(), 760);
    // The statuses are taken off in reverse order, each by its own text. The panel goes when the
    // last one is removed.
    m_app->pop_status(std::string(400, 'W'), true);
    m_app->pop_status("Saving the project", true);
    EXPECT_EQ(window.get_status_panel(), nullptr);
}
