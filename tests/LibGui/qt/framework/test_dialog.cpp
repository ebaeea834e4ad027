// The dialog life cycle: modal runs, Escape, the close button, Ctrl+Return,
// coalesced updates, closing with the current input, embedded slides, the
// page container and the window look-ups.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"
#include "LibGui/qt/testdialogs.h"
#include "common/omtestutil.h"

#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetcontainerqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace guitest;

namespace
{

class DialogTest : public GuiFixture
{
};

// A main window whose own refresh refreshes every panel of its manager, as
// the database windows do.
class RefreshingWindow : public ManagedWindow
{
public:
    // Closes the circle that PlainPageRefreshEndsInItsContainer tests: a panel's base refresh asks
    // its window, and the window asks all panels again. The count shows how often the window was
    // reached.
    int update_display() override
    {
        ++m_updates;
        return m_mgr->update_all_display();
    }
};

// A dialog whose display cannot be filled.
class FailingDialog : public TestDialog
{
public:
    // Opening a dialog fills its display first, so this warning makes the opening itself fail.
    int update_display() override { return omwarning(OmErrC_InvalidValue, OMLOC, "No data"); }
};

} // namespace

TEST_F(DialogTest, EscapeOnAModalDialog)
{
    // The real modal loop: the test mode is off and Escape is typed.
    OmWidgetMgrQt::set_test_mode(false);
    Caller caller;
    // Created on the heap because the dialog deletes itself when it closes; the QPointer below
    // turns null when that has happened.
    auto* dialog = new TestDialog();
    ASSERT_EQ(OmSlotQt(&caller, "1edit_completed(int)")
                  .connect(dialog, "2finished_closing( int )", Qt::AutoConnection),
              OmErrC_ok);
    QSignalSpy closed(dialog, &OmDialogQt::closed_dialog);
    QPointer<TestDialog> guard(dialog);
    // Has to be set up before exec_dialog, which does not return until the dialog has closed.
    guitest::on_next_modal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    const int result = OmWidgetMgrQt::exec_dialog(*dialog);
    EXPECT_EQ(result, OmErrC_okCancel);
    EXPECT_EQ(caller.m_results, std::vector<int>{OmErrC_okCancel});
    // One Escape emits closed_dialog twice, while finished_closing reached the caller once. Work
    // that must happen once per run belongs on finished_closing.
    EXPECT_EQ(closed.count(), 2);
    // The deletion is only posted when the dialog closes. Outside an event loop it has to be
    // delivered by hand before the pointer can be checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()); // deleted when it closed
}

TEST_F(DialogTest, CloseButtonAndKeys)
{
    TestDialog dialog;
    // The dialog lives on the stack, so it must not delete itself on closing.
    dialog.set_delete_close(false);
    dialog.handle_delete_close();
    QSignalSpy reject(&dialog, &OmDialogQt::reject_dialog);
    QSignalSpy accept(&dialog, &OmDialogQt::accept_dialog);
    auto* def = new QPushButton("Default", &dialog);
    // The toolkit presses the default button for a plain Return. Its clicks therefore tell the
    // toolkit's own handling apart from accept_dialog.
    def->setDefault(true);
    ASSERT_EQ(dialog.show_dialog(), OmErrC_ok);
    QSignalSpy pressed(def, &QPushButton::clicked);

    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int accepts;
        int presses;
    };
    // Only Control alone with Return or Enter accepts the dialog. With Shift or the keypad bit
    // added the key goes on to the toolkit, which presses the default button for the keypad's
    // Enter and does nothing for Ctrl+Shift+Return.
    const Case cases[] = {
        {Qt::Key_Return, Qt::ControlModifier, 1, 0},
        {Qt::Key_Enter, Qt::ControlModifier, 1, 0},
        // Goes to the toolkit dialog, which presses nothing for it.
        {Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier, 0, 0},
        {Qt::Key_Return, Qt::NoModifier, 0, 1},
        {Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier, 0, 1},
    };
    for (const Case& c : cases) {
        accept.clear();
        pressed.clear();
        // An accepted key may have closed the dialog, and the next key needs a visible one.
        dialog.show();
        QTest::keyClick(&dialog, c.key, c.mods);
        EXPECT_EQ(accept.count(), c.accepts) << c.key << " " << c.mods;
        EXPECT_EQ(pressed.count(), c.presses) << c.key << " " << c.mods;
    }
    // The window's close button asks the class to cancel, once.
    TestDialog other;
    other.set_delete_close(false);
    other.handle_delete_close();
    QSignalSpy rejected(&other, &OmDialogQt::reject_dialog);
    other.show_dialog();
    other.close();
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(other.get_result(), OmErrC_okCancel);
}

TEST_F(DialogTest, UpdatesAreCoalesced)
{
    TestDialog dialog;
    dialog.set_delete_close(false);
    dialog.show_dialog();
    // Taken after the opening, which itself updates the display, so only the marks below are
    // counted.
    const int before = dialog.m_updates;
    // Each mark restarts the 100 ms count; events between the marks run.
    for (int i = 0; i < 3; ++i) {
        dialog.mark_update_display();
        QCoreApplication::processEvents();
    }
    // Three marks and no refresh yet, because each one started the waiting time anew. Once it runs
    // out, a single refresh serves all three.
    EXPECT_EQ(dialog.m_updates, before);
    EXPECT_TRUE(dialog.is_update_pending());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !dialog.is_update_pending(); }, omtest::C_EventWaitMs));
    EXPECT_EQ(dialog.m_updates, before + 1);
    // Opening runs update_display twice: before and inside open_complete.
    TestDialog fresh;
    fresh.set_delete_close(false);
    fresh.show_dialog();
    EXPECT_EQ(fresh.m_updates, 2);
}

TEST_F(DialogTest, CloseDialogStaysOpenWhenTheReadFails)
{
    TestDialog dialog;
    dialog.set_delete_close(false);
    dialog.show_dialog();
    // Makes reading the input fail. close_dialog must then return the warning and leave the dialog
    // open, so that the user's input is not lost.
    dialog.m_failRead = true;
    EXPECT_TRUE(isomwarn(dialog.close_dialog()));
    EXPECT_TRUE(dialog.isVisible());
    get_omerror()->clear_all();
    dialog.m_failRead = false;
    EXPECT_EQ(dialog.close_dialog(), OmErrC_ok);
    EXPECT_FALSE(dialog.isVisible());
    // The rejection that follows reached the Cancel handler.
    EXPECT_EQ(dialog.m_rejects, 1);
}

TEST_F(DialogTest, ScriptedModalRuns)
{
    Caller caller;
    struct Case {
        int result;
        const char* text;
        int expect;
        const char* value;
    };
    // The text is set in both cases, but only OK reads it into m_value; after Cancel the value is
    // still empty.
    const Case cases[] = {
        {OmErrC_ok, "typed", OmErrC_ok, "typed"},
        {OmErrC_okCancel, "ignored", OmErrC_okCancel, ""},
    };
    for (const Case& c : cases) {
        auto* dialog = new TestDialog();
        OmSlotQt(&caller, "1edit_completed(int)").connect(dialog, "2finished_closing(int)");
        std::string seen;
        OmWidgetMgrQt::Answer a;
        a.result = c.result;
        // Runs on the opened dialog before the result is applied, which is why the OK case can
        // read the text set here.
        a.act = [&c](OmDialogQt& d) { static_cast<TestDialog&>(d).m_edit->setText(c.text); };
        OmWidgetMgrQt::script(a);
        QPointer<TestDialog> guard(dialog);
        EXPECT_EQ(OmWidgetMgrQt::exec_dialog(*dialog), c.expect);
        // The dialog must outlive exec_dialog until its posted deletion is delivered, since
        // callers read its values after the run, as the next line does.
        ASSERT_FALSE(guard.isNull());
        EXPECT_EQ(dialog->m_value, c.value);
        EXPECT_EQ(caller.m_results.back(), c.expect);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull());
    }
    // A dialog nobody scripted is cancelled and logged.
    auto* stray = new TestDialog(nullptr, "StrayDialog");
    EXPECT_EQ(OmWidgetMgrQt::exec_dialog(*stray), OmErrC_okCancel);
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 1);
    EXPECT_EQ(OmWidgetMgrQt::test_log().back(), "0:StrayDialog");
    // A dialog that refuses OK stays open, as for a user.
    auto* refusing = new TestDialog(nullptr, "Refusing");
    refusing->m_failRead = true;
    OmWidgetMgrQt::Answer ok;
    OmWidgetMgrQt::script(ok);
    // The scripted OK fails on reading the input, so the run is reported as cancelled while the
    // dialog is still visible. It never closed, so it did not delete itself and the test has to.
    EXPECT_EQ(OmWidgetMgrQt::exec_dialog(*refusing), OmErrC_okCancel);
    EXPECT_TRUE(refusing->isVisible());
    get_omerror()->clear_all();
    delete refusing;
}

TEST_F(DialogTest, ContainerOkCancelAndButtons)
{
    struct Case {
        const char* note;
        int read; // 0 ok, 1 user warning, 2 warning
        bool cancel;
        bool closed;
        int result;
    };
    // A user warning is reported but does not hold the container open, while an ordinary warning
    // does. The 0 in that third row is not compared, because no finished_closing is emitted then.
    const Case cases[] = {
        {"ok", 0, false, true, OmErrC_ok},
        {"user warning is shown and still closes", 1, false, true, OmErrC_ok},
        {"warning keeps it open", 2, false, false, 0},
        {"cancel", 0, true, true, OmErrC_okCancel},
    };
    for (const Case& c : cases) {
        OmErrorQt::clear_reports();
        auto* page = new TestPage();
        // The warnings are raised right here and the page later returns their code. Only the
        // chosen branch of the conditional runs, so a case records no more than its own error.
        page->m_readResult =
            c.read == 0 ? OmErrC_ok
                        : (c.read == 1 ? omwarnuser(OmErrC_InvalidValue, OMLOC, "Check this")
                                       : omwarning(OmErrC_InvalidValue, OMLOC, "Wrong"));
        auto* container = new OmWidgetContainerQt();
        // Keeps the container alive after it closes, so that it can be checked and then deleted at
        // the end of the case.
        container->set_delete_close(false);
        container->set_widget("Page", page, false);
        page->set_container(true, container);
        QSignalSpy finished(container, &OmDialogQt::finished_closing);
        container->show_dialog();
        if (c.cancel) {
            container->cancel_pressed();
        } else {
            container->ok_pressed();
        }
        EXPECT_EQ(finished.count(), c.closed ? 1 : 0) << c.note;
        if (c.closed) {
            EXPECT_EQ(finished.at(0).at(0).toInt(), c.result) << c.note;
        }
        // The page's own validate_display (false) is not asked.
        EXPECT_EQ(page->m_reads, c.cancel ? 0 : 1) << c.note;
        // Either warning is reported exactly once, including the one that keeps the container
        // open.
        EXPECT_EQ(OmErrorQt::reports().size(), c.read == 0 ? 0u : 1u) << c.note;
        get_omerror()->clear_all();
        delete container;
    }
    // Help button only for a page with a manual page; hidden rows on request.
    auto* plain = new TestPage();
    OmWidgetContainerQt a;
    a.set_widget("Plain", plain, false);
    EXPECT_EQ(a.form().buttonBox->get_help(), nullptr);
    // The container was never shown, so isVisible would be false for everything in it. isVisibleTo
    // tells whether the row would appear if the container did.
    EXPECT_FALSE(a.form().mButtonBox->isVisibleTo(&a));
    EXPECT_TRUE(a.form().buttonBox->isVisibleTo(&a));
    auto* helped = new TestPage();
    helped->set_manual("ririz_summaryview.html", "The summary.");
    OmWidgetContainerQt b;
    b.set_widget("Helped", helped, true);
    ASSERT_NE(b.form().buttonBox->get_help(), nullptr);
    EXPECT_EQ(b.get_manual(), "ririz_summaryview.html");
    // The flag passed to set_widget hides the row, but the help button still exists in it.
    EXPECT_FALSE(b.form().buttonBox->isVisibleTo(&b));
    EXPECT_EQ(b.windowTitle(), "Helped");
    // The page's mark goes to the container's timer.
    TestPage outside;
    // A page without a container is its own window. Once a container is set, get_window gives that
    // container, and marks for an update go there.
    EXPECT_EQ(outside.get_window(), &outside);
    outside.set_container(true, &a);
    EXPECT_EQ(outside.get_window(), &a);
    helped->set_container(true, &b);
    EXPECT_EQ(helped->get_window(), &b);
    helped->mark_update_display();
    EXPECT_TRUE(b.is_update_pending());
}

// A page that keeps the base refresh asks the window that shows it; the
// container that hosts it asks the page back, and a main window may refresh
// its panels, so each refresh must still come to an end.
TEST_F(DialogTest, PlainPageRefreshEndsInItsContainer)
{
    auto* page = new OmWidgetQt();
    OmWidgetContainerQt container;
    container.set_delete_close(false);
    container.set_widget("Plain", page, false);
    page->set_container(true, &container);
    // Container and page each pass a refresh on to the other, so without a stop these calls would
    // recurse until the stack ran out. Returning at all is the main result.
    EXPECT_EQ(container.update_display(), OmErrC_ok);
    EXPECT_EQ(page->update_display(), OmErrC_ok);
    EXPECT_EQ(container.show_dialog(), OmErrC_ok) << "opening refreshes the page too";
    container.dialog_done(OmErrC_okCancel, true);

    RefreshingWindow window;
    window.resize(900, 400);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
    auto* hosted = new OmWidgetQt(&window);
    ASSERT_EQ(OmWidgetContainerQt::start("Hosted", hosted, true, false, false), OmErrC_ok);
    // The hosted page slides in, and the checks wait until the movement is over.
    ASSERT_TRUE(wait_for_slides());
    ASSERT_NE(hosted->get_container(), nullptr);
    EXPECT_EQ(window.update_display(), OmErrC_ok);
    EXPECT_EQ(hosted->update_display(), OmErrC_ok);
    // One refresh came from the window itself and at least one from the hosted page asking its
    // window. The bound is a minimum because opening the page may add more.
    EXPECT_GE(window.m_updates, 2);
}

// A dialog whose opening fails is deleted, as it would be when it closes.
TEST_F(DialogTest, DialogThatFailsToOpenIsDeleted)
{
    struct Case {
        const char* note;
        bool scripted;
        bool modal;
    };
    const Case cases[] = {
        {"modal run", false, true},
        {"scripted modal run", true, true},
        {"shown", false, false},
    };
    for (const Case& c : cases) {
        // With the test mode off the first and last case take the real path. The modal one cannot
        // hang, because the opening fails before there is a dialog to wait for.
        OmWidgetMgrQt::set_test_mode(c.scripted);
        auto* dialog = new FailingDialog();
        QPointer<FailingDialog> guard(dialog);
        const int result =
            c.modal ? OmWidgetMgrQt::exec_dialog(*dialog) : OmWidgetMgrQt::show_dialog(*dialog);
        EXPECT_TRUE(isomwarn(result)) << c.note;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(guard.isNull()) << c.note;
        // Does nothing when the dialog is gone, as expected, and frees it when the check above has
        // failed.
        delete guard.data();
        get_omerror()->clear_all();
    }
    // A dialog its owner keeps (no delete on close) is left to the owner.
    FailingDialog kept;
    // This dialog is on the stack; deleting it after the failed opening would destroy it twice.
    kept.set_delete_close(false);
    EXPECT_TRUE(isomwarn(OmWidgetMgrQt::show_dialog(kept)));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(kept.isVisible());
    get_omerror()->clear_all();
}

TEST_F(DialogTest, PageMarksItsWindow)
{
    ManagedWindow window;
    EXPECT_FALSE(window.is_update_pending());
    window.m_page->mark_update_display();
    EXPECT_TRUE(window.is_update_pending());
    TestDialog dialog;
    // The page is merely a child of the dialog and has no container set, so its mark must find the
    // window through the parents.
    auto* inner = new TestPage(&dialog);
    inner->mark_update_display();
    EXPECT_TRUE(dialog.is_update_pending());
    TestPage alone;
    alone.mark_update_display(); // nothing to mark, nothing happens
}

TEST_F(DialogTest, Lookups)
{
    ManagedWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, omtest::C_EventWaitMs));
    EXPECT_EQ(OmWindowQt::parent_main_window(window.m_page), &window);
    EXPECT_EQ(OmWindowQt::parent_dialog(window.m_page), nullptr);
    EXPECT_EQ(OmWindowQt::get_widgetmgr_of(window.m_page), window.m_mgr);

    auto* embedded = new TestDialog(&window);
    ASSERT_EQ(OmWidgetMgrQt::embed(*embedded, false, false), OmErrC_ok);
    auto* inside = new QWidget(embedded);
    // A dialog counts as its own parent dialog, and widgets inside it find the same one.
    EXPECT_EQ(OmWindowQt::parent_dialog(embedded), embedded);
    EXPECT_EQ(OmWindowQt::parent_dialog(inside), embedded);
    EXPECT_EQ(OmWindowQt::get_widgetmgr_of(inside), window.m_mgr);
    // While a dialog is embedded, a page of the main window gets that dialog as its parent window,
    // not the main window.
    EXPECT_EQ(OmWindowQt::parent_window(window.m_page), embedded);
    EXPECT_TRUE(OmWindowQt::is_embedded(window.m_page));

    // A dialog with a window of its own has the main window as parent but was not embedded, so the
    // search from inside it finds no manager.
    TestDialog own(&window);
    auto* in_own = new QWidget(&own);
    EXPECT_EQ(OmWindowQt::get_widgetmgr_of(in_own), nullptr);
    QWidget loose;
    EXPECT_EQ(OmWindowQt::parent_dialog(&loose), nullptr);
    EXPECT_EQ(OmWindowQt::parent_main_window(&loose), nullptr);
    EXPECT_EQ(OmWindowQt::get_widgetmgr_of(&loose), nullptr);
    // The look-ups accept null and give null back; a widget without a parent is its own window.
    EXPECT_EQ(OmWindowQt::get_widgetmgr_of(nullptr), nullptr);
    EXPECT_EQ(OmWindowQt::parent_window(nullptr), nullptr);
    EXPECT_EQ(OmWindowQt::parent_window(&loose), &loose);
}
