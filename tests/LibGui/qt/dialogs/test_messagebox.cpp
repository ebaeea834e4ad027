// The message box: option keys, the escape answer, the completion signals,
// the details toggle, synchronous answers from keys and the window frame, and
// the templates that deliver the answer queued to a member slot.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"

#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/dialogs/ommessageboxmqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "common/omtestutil.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

using namespace guitest;

namespace
{

// The cases build a box directly or open one through the static calls, then read the answer from
// get_result, a return value, a signal spy or a Receiver. A static call runs the box before it
// returns, so a case first hands on_next_modal an action that presses a key, clicks or closes the
// box, with test mode off. Answers meant for a slot are queued, so Receiver is checked after
// processEvents. The last cases measure the laid-out box and need it exposed first.
class MessageBoxTest : public GuiFixture
{
};

// Each slot appends what it got, so a case can check the order and number of calls as well as the
// values. Deriving from QObject ties queued calls to the receiver's life, which
// ReceiverGoneBeforeDelivery depends on.
class Receiver : public QObject
{
public:
    void answer(std::string result) { m_answers.push_back(result); }
    // Both vectors grow in the same call, so an answer and its id stand at the same index while no
    // other slot of the receiver is used.
    void answer_id(std::string result, OmId id)
    {
        m_answers.push_back(result);
        m_ids.push_back(id);
    }
    void answer_list(std::string result, OmIdList ids)
    {
        m_answers.push_back(result);
        m_lists.push_back(ids);
    }
    void answer_key(std::string result, std::string key)
    {
        m_answers.push_back(result);
        m_keys.push_back(key);
    }
    // There is no argument to store, so a counter shows whether the slot ran once, twice or not at
    // all.
    void told() { ++m_told; }
    std::vector<std::string> m_answers;
    std::vector<OmId> m_ids;
    std::vector<OmIdList> m_lists;
    std::vector<std::string> m_keys;
    int m_told = 0;
};

// The options vector must hold four entries, because o[0] to o[3] are read without a size check;
// unused places are passed as "". The box has no parent, so the caller owns it. The key "k" is the
// one SignalsByIdCount expects back.
OmMessageBoxQt* make_box(const std::vector<std::string>& o, const OmIdList& ids = OmIdList())
{
    return new OmMessageBoxQt(ids, "k", "Title", "Message", "Details text", o[0], o[1], o[2], o[3],
                              QIcon(), nullptr);
}

} // namespace

// The parts stand in a fixed order: label, Default, Escape, Tooltip, Shortcut. A false flag or an
// empty text adds nothing, not even its "#", so "Plain" comes back unchanged.
TEST_F(MessageBoxTest, ConstructKey)
{
    EXPECT_EQ(OmMessageBoxQt::construct_key("Go", false, false, "", "g"), "Go#Shortcut:g");
    EXPECT_EQ(OmMessageBoxQt::construct_key("Ok", true, true, "Tip", "o"),
              "Ok#Default#Escape#Tooltip:Tip#Shortcut:o");
    EXPECT_EQ(OmMessageBoxQt::construct_key("Plain", false, false, "", ""), "Plain");
}

// Splits one key per row and checks the button, its group and the escape answer it leaves behind.
TEST_F(MessageBoxTest, SetupButtonTable)
{
    struct Case {
        std::string key;
        std::string label;
        bool is_default;
        std::string tip;
        QKeySequence shortcut;
        bool hidden;
        std::string escape; // escape answer after applying to an empty one
    };
    // The escape answer is the whole key, not the label: "Merge#Tooltip:Join both" is stored with
    // its tooltip part. A default button leaves an empty escape answer empty, while a plain one
    // such as "Odd#Whatever" fills it. An empty label hides the group even when a flag follows, as
    // in "#Default".
    const Case cases[] = {
        {"Yes#Default#Shortcut:y", "Yes", true, "", QKeySequence("y"), false, ""},
        // The later part decides the shortcut; the key is still the escape answer.
        {"No#Escape#Shortcut:n", "No", false, "", QKeySequence("n"), false, "No#Escape#Shortcut:n"},
        {"Cancel#Escape", "Cancel", false, "", QKeySequence(Qt::Key_Escape), false,
         "Cancel#Escape"},
        {"Merge#Tooltip:Join both", "Merge", false, "Join both", QKeySequence(), false,
         "Merge#Tooltip:Join both"},
        {"Odd#Whatever", "Odd", false, "", QKeySequence(), false, "Odd#Whatever"},
        {"", "", false, "", QKeySequence(), true, ""},
        {"#Default", "", false, "", QKeySequence(), true, ""},
    };
    for (const Case& c : cases) {
        // A new group for each row keeps the hidden state of one row from reaching the next. It is
        // the button's parent and deletes it at the end of the pass.
        QWidget group;
        auto* b = new QPushButton(&group);
        // A top-level widget that was never shown already counts as hidden. Showing it first means
        // that a hidden group is the work of setup_button.
        group.show();
        // Starts empty in each pass, because what setup_button writes depends on what is already
        // there.
        std::string escape;
        EXPECT_EQ(OmMessageBoxQt::setup_button(b, &group, c.key, escape), OmErrC_ok);
        EXPECT_EQ(group.isHidden(), c.hidden) << c.key;
        if (!c.hidden) {
            EXPECT_EQ(b->text().toStdString(), c.label) << c.key;
            EXPECT_EQ(b->isDefault(), c.is_default) << c.key;
            EXPECT_EQ(b->toolTip().toStdString(), c.tip) << c.key;
            EXPECT_EQ(b->shortcut(), c.shortcut) << c.key;
        }
        EXPECT_EQ(escape, c.escape) << c.key;
    }
}

// Reads get_result before the box is shown or touched, so the value is the one the constructor
// chose from the four options.
TEST_F(MessageBoxTest, EscapeAnswerTable)
{
    struct Case {
        std::vector<std::string> options;
        std::string escape;
    };
    // Of two keys marked #Escape the later wins: "A", "B#Escape", "C#Escape" gives "C#Escape".
    // Without a mark, "A#Default" beside "B" gives "B". A single Ok is its own escape answer, and
    // four empty options give an empty one.
    const Case cases[] = {
        {{OmMessageBox::C_Yes, OmMessageBox::C_No, "", ""}, OmMessageBox::C_No},
        {{OmMessageBox::C_Ok, "", "", ""}, OmMessageBox::C_Ok},
        {{"", "A#Default", "B", ""}, "B"},
        {{"Merge", "Replace", "Open", OmMessageBox::C_Cancel}, OmMessageBox::C_Cancel},
        {{"A", "B#Escape", "C#Escape", ""}, "C#Escape"},
        {{"", "", "", ""}, ""},
    };
    for (const Case& c : cases) {
        std::unique_ptr<OmMessageBoxQt> box(make_box(c.options));
        EXPECT_EQ(box->get_result(), c.escape) << c.options[0] << "," << c.options[1];
    }
}

TEST_F(MessageBoxTest, ButtonsRightToLeftAndHidden)
{
    std::unique_ptr<OmMessageBoxQt> box(new OmMessageBoxQt(
        OmIdList(), "", "Delete", "Delete the task \"Plan the kitchen\"?", "", OmMessageBox::C_Yes,
        OmMessageBox::C_No, "", "", OmMessageBoxQt::question_icon(), nullptr));
    box->show();
    // The layout must have placed the buttons before their x positions are compared. Both
    // positions are mapped into the box, because a button's own x counts from its direct parent.
    QApplication::processEvents();
    ASSERT_TRUE(box->get_button(1)->isVisible());
    ASSERT_TRUE(box->get_button(2)->isVisible());
    EXPECT_FALSE(box->get_button(3)->isVisible());
    EXPECT_FALSE(box->get_button(4)->isVisible());
    // "No" stands left of "Yes".
    EXPECT_LT(box->get_button(2)->mapTo(box.get(), QPoint()).x(),
              box->get_button(1)->mapTo(box.get(), QPoint()).x());
    save_screenshot(*box, "messagebox_yesno");
}

// The message field shows every line of a message; one or two lines keep
// the field's usual height.
TEST_F(MessageBoxTest, EveryLineOfTheMessageShows)
{
    // One and two lines test the upper limit on the height, the larger counts test that the field
    // grows.
    for (int lines : {1, 2, 3, 5, 8}) {
        SCOPED_TRACE(lines);
        std::string message = "Line 1 of a message that a load left for the user.";
        for (int n = 2; n <= lines; ++n) {
            message += "\nLine " + std::to_string(n) + " of it.";
        }
        std::unique_ptr<OmMessageBoxQt> box(
            new OmMessageBoxQt(OmIdList(), "", "Temp Files", message, "", OmMessageBox::C_Ok, "",
                               "", "", OmMessageBoxQt::information_icon(), nullptr));
        box->show();
        // The field has its final height only once the window is on show and laid out.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.get()));
        // The label is found by its object name, so renaming it in the form makes this null.
        auto* field = box->findChild<QLabel*>("messageField");
        ASSERT_NE(field, nullptr);
        // The least height that holds the text: with a line spacing of 15 pixels, five lines need
        // 75.
        const int needed = field->fontMetrics().lineSpacing() * lines;
        EXPECT_GE(field->contentsRect().height(), needed) << "cut off";
        if (lines <= 2) {
            EXPECT_LE(field->height(), 60);
        }
        if (lines == 5) {
            save_screenshot(*box, "messagebox_five_lines");
        }
    }
}

// The list and key signals come once for any number of ids, while the single-id signal comes only
// when there is exactly one.
TEST_F(MessageBoxTest, SignalsByIdCount)
{
    struct Case {
        OmIdList ids;
        int id_signals;
    };
    OmIdList one;
    one.add(OmId(7, 1, 0));
    // Starts as a copy of the first list, so it ends with the ids 7 and 8.
    OmIdList two = one;
    two.add(OmId(8, 1, 0));
    const Case cases[] = {{OmIdList(), 0}, {one, 1}, {two, 0}};
    for (const Case& c : cases) {
        std::unique_ptr<OmMessageBoxQt> box(make_box({"Go", "", "", ""}, c.ids));
        // A spy records only what is emitted after it is made, so all three stand before the
        // click.
        QSignalSpy id(box.get(), &OmMessageBoxQt::sig_complete_id);
        QSignalSpy list(box.get(), &OmMessageBoxQt::sig_complete_idlist);
        QSignalSpy key(box.get(), &OmMessageBoxQt::sig_complete_key);
        box->show();
        // The box was opened with show, which does not block, and the signals are emitted during
        // the click. No event processing is needed before the counts are read.
        box->get_button(1)->click();
        EXPECT_EQ(id.count(), c.id_signals);
        EXPECT_EQ(list.count(), 1);
        // Stops the case here when nothing was recorded, because key[0] is read next.
        ASSERT_EQ(key.count(), 1);
        EXPECT_EQ(key[0][0].value<std::string>(), "Go");
        EXPECT_EQ(key[0][1].value<std::string>(), "k");
        EXPECT_FALSE(box->isVisible());
    }
}

TEST_F(MessageBoxTest, DetailsTogglesAndBecomesTheAnswer)
{
    OmWidgetMgrQt::set_test_mode(false);
    std::unique_ptr<OmMessageBoxQt> box(make_box({"Ok#Default", OmMessageBox::C_Details, "", ""}));
    QSignalSpy key(box.get(), &OmMessageBoxQt::sig_complete_key);
    box->show();
    QTextBrowser* details = box->get_details_field();
    EXPECT_TRUE(details->isHidden());
    // Details is an option like the others, but its click opens the text field and leaves the box
    // up.
    box->get_button(2)->click();
    EXPECT_FALSE(details->isHidden());
    EXPECT_EQ(details->minimumHeight(), 200);
    EXPECT_EQ(details->maximumHeight(), 300);
    EXPECT_GE(box->width(), 473) << "the details are not squeezed into a short message's width";
    EXPECT_TRUE(box->isVisible());
    QApplication::processEvents();
    save_screenshot(*box, "messagebox_details");
    // The second click takes the text away again. After both clicks the key signal must still be
    // silent, since neither of them completes the box.
    box->get_button(2)->click();
    EXPECT_TRUE(details->isHidden());
    EXPECT_EQ(key.count(), 0);
    // Closing from the frame now answers "Details".
    box->close();
    EXPECT_EQ(box->get_result(), "Details");
}

// This form of start takes no receiver: it returns the chosen key once the box has closed.
TEST_F(MessageBoxTest, SynchronousAnswersFromKeysAndFrame)
{
    // In test mode a box is answered from the script or closed unanswered. Here the real keys and
    // clicks must decide, so the mode is off.
    OmWidgetMgrQt::set_test_mode(false);
    struct Case {
        std::function<void(QWidget*)> act;
        std::vector<std::string> options;
        std::string answer;
        const char* note;
    };
    const std::vector<std::string> yesno = {OmMessageBox::C_Yes, OmMessageBox::C_No, "", ""};
    // Return takes the first option and y and n take their own, while Escape and the window frame
    // both give the escape answer, here No. With four empty options there is no such answer, and
    // closing returns an empty string.
    const Case cases[] = {
        {[](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, yesno, OmMessageBox::C_Yes,
         "Enter"},
        {[](QWidget* w) { QTest::keyClick(w, Qt::Key_Y); }, yesno, OmMessageBox::C_Yes, "y"},
        {[](QWidget* w) { QTest::keyClick(w, Qt::Key_N); }, yesno, OmMessageBox::C_No, "n"},
        {[](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, yesno, OmMessageBox::C_No,
         "Escape"},
        {[](QWidget* w) { w->close(); }, yesno, OmMessageBox::C_No, "frame"},
        {[](QWidget* w) { w->findChild<QPushButton*>("button2")->click(); }, yesno,
         OmMessageBox::C_No, "click No"},
        {[](QWidget* w) { w->close(); }, {"", "", "", ""}, "", "no options"},
        {[](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); },
         {"Merge", "Replace", "Open", OmMessageBox::C_Cancel},
         OmMessageBox::C_Cancel,
         "Escape on Cancel"},
    };
    for (const Case& c : cases) {
        // Must come before start, which does not return until the box is closed; an action set
        // afterwards would find no box.
        on_next_modal(c.act);
        EXPECT_EQ(OmMessageBoxQt::start("Q", "Question?", "", c.options[0], c.options[1],
                                        c.options[2], c.options[3], QIcon(), nullptr),
                  c.answer)
            << c.note;
    }
}

// Follows the answer from the closed box through the event queue to the member slot, one question
// after another on the same receiver.
TEST_F(MessageBoxTest, TemplateAnswersArriveQueued)
{
    OmWidgetMgrQt::set_test_mode(false);
    Receiver r;
    // The key byte for byte, after the box has closed.
    on_next_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_N); });
    OmMessageBoxQt::question(&r, &Receiver::answer, "Delete", "Delete it?", OmMessageBox::C_Yes,
                             OmMessageBox::C_No, nullptr);
    // The question has returned and the box is gone, yet the slot has not run. This would fail if
    // the template called the slot directly.
    EXPECT_TRUE(r.m_answers.empty());
    QApplication::processEvents();
    EXPECT_EQ(r.m_answers, std::vector<std::string>{OmMessageBox::C_No});

    // Escape on a Yes/No question answers No.
    r.m_answers.clear();
    // The action serves the next box only, so each question in this case sets its own.
    on_next_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    OmMessageBoxQt::question(&r, &Receiver::answer, "Delete", "Delete it?", OmMessageBox::C_Yes,
                             OmMessageBox::C_No, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(r.m_answers, std::vector<std::string>{OmMessageBox::C_No});

    // Closed from the frame: nothing, ever.
    r.m_answers.clear();
    // Here the two forms differ: start without a receiver returns No when the frame closes the
    // box, while the template calls no slot at all.
    on_next_modal([](QWidget* w) { w->close(); });
    OmMessageBoxQt::question(&r, &Receiver::answer, "Delete", "Delete it?", OmMessageBox::C_Yes,
                             OmMessageBox::C_No, nullptr);
    // Gives a queued call its chance to arrive. Without this the empty list would prove nothing,
    // as the answer could still be waiting.
    QApplication::processEvents();
    EXPECT_TRUE(r.m_answers.empty());

    // Three options.
    on_next_modal([](QWidget* w) { w->findChild<QPushButton*>("button3")->click(); });
    // The options fill the buttons in order, so "button3" is Cancel.
    OmMessageBoxQt::question(&r, &Receiver::answer, "Save", "Save?", OmMessageBox::C_Save,
                             "Discard", OmMessageBox::C_Cancel, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(r.m_answers, std::vector<std::string>{OmMessageBox::C_Cancel});
}

// Checks that the extra argument, an id, a list or a key, reaches the slot unchanged beside the
// answer.
TEST_F(MessageBoxTest, TemplateIdsAndLists)
{
    OmWidgetMgrQt::set_test_mode(false);
    Receiver r;
    // Two questions in a row: each answer carries its own id.
    on_next_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Y); });
    OmMessageBoxQt::question(OmId(5, 1, 0), &r, &Receiver::answer_id, "Delete", "Delete 5?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, nullptr);
    // The second box opens before the case has processed any events itself, so this also checks
    // that the first answer does not pick up the second id.
    on_next_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Y); });
    OmMessageBoxQt::question(OmId(6, 1, 0), &r, &Receiver::answer_id, "Delete", "Delete 6?",
                             OmMessageBox::C_Yes, OmMessageBox::C_No, nullptr);
    QApplication::processEvents();
    ASSERT_EQ(r.m_ids.size(), 2u);
    EXPECT_EQ(r.m_ids[0], OmId(5, 1, 0));
    EXPECT_EQ(r.m_ids[1], OmId(6, 1, 0));

    // Lists: empty and one-id lists each call the slot once.
    OmIdList one;
    one.add(OmId(9, 1, 0));
    for (const OmIdList& list : {OmIdList(), one}) {
        // Only the lists are cleared, so a size of 1 counts this pass alone. The answers keep
        // growing, which is why the last check on them looks at back().
        r.m_lists.clear();
        on_next_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
        OmMessageBoxQt::question(list, &r, &Receiver::answer_list, "Merge", "Merge?",
                                 OmMessageBox::C_Yes, OmMessageBox::C_No, nullptr);
        QApplication::processEvents();
        ASSERT_EQ(r.m_lists.size(), 1u);
        EXPECT_EQ(r.m_lists[0], list);
    }

    // The key form hands the caller's key back.
    on_next_modal([](QWidget* w) { w->findChild<QPushButton*>("button2")->click(); });
    // The third option is empty and Cancel stands fourth, so a gap between options is allowed.
    // "button2" is Dismiss, and its whole key comes back, shortcut part included.
    OmMessageBoxQt::start(std::string("row 3"), &r, &Receiver::answer_key, "Notification",
                          "Message", "", "Go#Shortcut:g", "Dismiss#Shortcut:d", "",
                          OmMessageBox::C_Cancel, QIcon(), nullptr);
    QApplication::processEvents();
    EXPECT_EQ(r.m_keys, std::vector<std::string>{"row 3"});
    EXPECT_EQ(r.m_answers.back(), "Dismiss#Shortcut:d");

    // information<Slot> calls a slot without arguments.
    on_next_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); });
    OmMessageBoxQt::information(&r, &Receiver::told, "Done", "All done.", nullptr);
    QApplication::processEvents();
    EXPECT_EQ(r.m_told, 1);
}

// Covers the time between the closing of the box and the delivery of its answer.
TEST_F(MessageBoxTest, ReceiverGoneBeforeDelivery)
{
    OmWidgetMgrQt::set_test_mode(false);
    // Made on the heap so that it can be deleted while the call is still queued.
    auto* r = new Receiver();
    on_next_modal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Y); });
    OmMessageBoxQt::question(r, &Receiver::answer, "Q", "Q?", OmMessageBox::C_Yes,
                             OmMessageBox::C_No, nullptr);
    // The answer is already posted at this point. Qt removes the events posted to a QObject when
    // the object is destroyed.
    delete r;
    // The queued call is dropped with the receiver: no crash.
    QApplication::processEvents();
    // There is no value left to check: reaching this line is the result.
    SUCCEED();
}

// Leaves test mode as the fixture set it, so no on_next_modal action is needed to end the boxes.
TEST_F(MessageBoxTest, ScriptedAnswersInTestMode)
{
    Receiver r;
    OmWidgetMgrQt::Answer a;
    a.kind = OmWidgetMgrQt::E_ModalMessage;
    // The script names the button by its label, while the slot receives the full option key.
    a.text = "No";
    // One scripted answer serves one box. The first question uses it up, and the second finds
    // none.
    OmWidgetMgrQt::script(a);
    OmMessageBoxQt::question(&r, &Receiver::answer, "Q", "Q?", OmMessageBox::C_Yes,
                             OmMessageBox::C_No, nullptr);
    EXPECT_TRUE(r.m_answers.empty());
    QApplication::processEvents();
    EXPECT_EQ(r.m_answers, std::vector<std::string>{OmMessageBox::C_No});
    // Unscripted: closed without an answer.
    OmMessageBoxQt::question(&r, &Receiver::answer, "Q", "Q?", OmMessageBox::C_Yes,
                             OmMessageBox::C_No, nullptr);
    QApplication::processEvents();
    // Still the one answer from the first question. The second added no call and shows up in
    // unscripted_count instead.
    EXPECT_EQ(r.m_answers.size(), 1u);
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 1);
}

TEST_F(MessageBoxTest, PageActsOnClickAndCloses)
{
    // A raw pointer without a parent: the page deletes itself after its answer, so the case must
    // not delete it.
    auto* page = new OmMessageBoxMQt(OmIdList(), "key", "Message", "", OmMessageBox::C_Yes,
                                     OmMessageBox::C_No, "", "", QIcon(), nullptr);
    // Becomes null when the page is destroyed, so it can be tested without touching a dead object.
    QPointer<OmMessageBoxMQt> guard(page);
    QSignalSpy key(page, &OmMessageBoxMQt::sig_complete_key);
    page->show();
    EXPECT_FALSE(page->get_button(3)->isVisible());
    // Before any click the result is already the escape answer, as in the dialog form of the box.
    EXPECT_EQ(page->get_result(), OmMessageBox::C_No);
    page->get_button(1)->click();
    ASSERT_EQ(key.count(), 1);
    EXPECT_EQ(key[0][0].value<std::string>(), OmMessageBox::C_Yes);
    // A deferred delete waits for control to return to an outer event loop, which a test body does
    // not give it. Sending that event type explicitly carries it out now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

TEST_F(MessageBoxTest, InformationShowsOneDefaultOk)
{
    OmWidgetMgrQt::set_test_mode(false);
    // The checks sit in the action, which would not run if no box opened. The flag turns that
    // silent pass into a failure.
    bool checked = false;
    on_next_modal([&checked](QWidget* w) {
        auto* box = qobject_cast<OmMessageBoxQt*>(w);
        // A failed ASSERT leaves only the lambda, not the test. The flag then stays false.
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->get_button(1)->text(), "Ok");
        EXPECT_TRUE(box->get_button(1)->isDefault());
        for (int n = 2; n <= 4; ++n) {
            EXPECT_FALSE(box->get_button(n)->isVisible()) << n;
        }
        EXPECT_TRUE(box->get_details_field()->isHidden());
        checked = true;
        // Comes last because it closes the box, and button visibility can only be checked while
        // the box is up.
        QTest::keyClick(w, Qt::Key_Return);
    });
    OmMessageBoxQt::information("Saved", "The project was saved.", nullptr);
    EXPECT_TRUE(checked);
}

// A message too wide for the screen wraps at the screen's width, and one of
// many lines makes the box grow to show them all: nothing is cut off at the
// screen's edge or under the buttons. A short message keeps its one line.
TEST_F(MessageBoxTest, LongMessagesWrapAtTheScreen)
{
    const std::string folder = "/home/sam/Projects/Customers/Northwind Trading Company/2027 "
                               "budget and delivery plan for the warehouse extension/";
    const std::string kept = folder + "warehouse-extension-delivery-plan.omp.journal-kept-"
                                      "20270328-013000";
    struct Case {
        const char* note;
        std::string message;
        bool wraps;
    };
    // The wrap flag depends on the width alone: seven short lines need height but no wrapping, so
    // that row expects false.
    const Case cases[] = {
        {"short", "The project was saved.", false},
        {"a kept journal's name",
         "The session file of " + folder +
             "warehouse-extension-delivery-plan.omp could not be replayed; it was kept as " + kept +
             ".",
         true},
        {"one long name without spaces", kept + kept, true},
        {"many lines", "One.\nTwo.\nThree.\nFour.\nFive.\nSix.\nSeven.", false},
    };
    // The available area leaves out what the desktop keeps for itself, such as a task bar.
    const QRect screen = QApplication::primaryScreen()->availableGeometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        OmMessageBoxQt box(OmIdList(), "", "Partial Save", c.message, "", OmMessageBox::C_Ok, "",
                           "", "", OmMessageBoxQt::information_icon(), nullptr);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, omtest::C_EventWaitMs));
        QApplication::processEvents();
        QLabel* text = box.get_message_field();
        EXPECT_EQ(text->wordWrap(), c.wraps);
        // The frame is measured, not just the contents, so the title bar and borders must fit on
        // the screen too.
        EXPECT_LE(box.frameGeometry().width(), screen.width());
        EXPECT_LE(box.frameGeometry().height(), screen.height());
        EXPECT_LE(text->geometry().right(), box.width());
        // Every line of the text has room in the label.
        const int needed =
            text->wordWrap() ? text->heightForWidth(text->width()) : text->sizeHint().height();
        // A wrapped label needs the height that belongs to its actual width; an unwrapped one
        // needs its size hint. Using the hint for both would compare against a different width.
        EXPECT_GE(text->height(), needed);
        // Words keep their letters; break chances are all that is added.
        EXPECT_EQ(text->text().remove(QChar(0x200b)).toStdString(), c.message);
        // The button row stays below the text.
        EXPECT_GE(box.get_button(1)->mapTo(&box, QPoint(0, 0)).y(),
                  text->mapTo(&box, QPoint(0, text->height())).y());
    }
}

// A message longer than a line wraps where a reader's line ends, not at the
// screen's edge: no line of the box runs past about 80 characters, and
// every line still shows. A short question keeps its one line. The test
// screen is small; a small font gives it the room of a large one.
TEST_F(MessageBoxTest, LongMessagesWrapAtAReadersLine)
{
    const QFont before = QApplication::font();
    // The font belongs to the whole application. The destructor puts it back even when an ASSERT
    // ends the test early, so later cases do not run with the small one.
    struct Restore {
        QFont font;
        ~Restore() { QApplication::setFont(font); }
    } restore{before};
    QFont small = before;
    small.setPointSize(5);
    // Must come before the boxes are made, so that they are measured and laid out with the small
    // font.
    QApplication::setFont(small);
    const std::string folder =
        "/home/sam/projects/2027/clients/northwind-traders/quarterly-planning/working-copies/";
    const std::string file = folder + "Northwind Quarterly Plan.omp";
    struct Case {
        const char* note;
        std::string message;
        bool wraps;
    };
    const Case cases[] = {
        {"a paragraph",
         "This project has no stored queries yet.\n\nTo make one, choose DB Schema in the Tools "
         "menu, press Add and then Query. Each query you store is listed here, and the menu bar "
         "then shows a Query menu that lists them too.",
         true},
        {"a note of four lines naming files",
         file + ".new was left by a save that was stopped.\n" + file +
             " opened without it.\nThe copy was kept as " + file +
             ".new.kept.\nIt replaces the copy an earlier stopped save left.",
         true},
        {"a question", "Are you sure you want to delete \"Look around the planner\"?", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        OmMessageBoxQt box(OmIdList(), "", "Temp Files", c.message, "", OmMessageBox::C_Ok, "", "",
                           "", OmMessageBoxQt::information_icon(), nullptr);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box, omtest::C_EventWaitMs));
        QApplication::processEvents();
        QLabel* text = box.get_message_field();
        EXPECT_EQ(text->wordWrap(), c.wraps);
        // The limit follows the font: with an average character width of 4 pixels the label may be
        // 320 pixels wide.
        EXPECT_LE(text->width(), text->fontMetrics().averageCharWidth() * 80)
            << "lines as wide as " << text->width() << " pixels";
        const int needed =
            text->wordWrap() ? text->heightForWidth(text->width()) : text->sizeHint().height();
        EXPECT_GE(text->height(), needed) << "lines cut off";
        // The zero-width spaces are taken out before comparing, so the label may add places to
        // break but may not lose or change a character.
        EXPECT_EQ(text->text().remove(QChar(0x200b)).toStdString(), c.message);
    }
}
