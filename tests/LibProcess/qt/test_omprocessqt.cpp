// The process dialog, offscreen: when it closes or stays, what it shows of
// progress and output, hiding, questions through the choice box, input,
// cancel, and the plain-text information box. Screens are grabbed to PNG
// files in the temporary folder (omprocessqt_*.png) for a look.
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibProcess/qt/omprocessqt.h"
#include "LibProcess/qt/omprocessqthooks.h"
#include "common/omtestutil.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

namespace
{

// The dialog's widgets, found by their names in its form.
struct ProcessForm {
    // Looks a widget up by type and object name; a missing or differently typed one is reported by
    // name before a test goes on to use it.
    template <class T> static T* child(const QObject& dialog, const char* name)
    {
        T* found = dialog.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The pointers belong to the dialog, so a form can be built on the spot for one access and
    // stays valid as long as the dialog lives.
    explicit ProcessForm(const QObject& d)
        : elapsedTime(child<QLabel>(d, "elapsedTime")),
          logField(child<QTextBrowser>(d, "logField")),
          inputField(child<QLineEdit>(d, "inputField")),
          progressBar(child<QProgressBar>(d, "progressBar")),
          hideButton(child<QPushButton>(d, "hideButton")),
          cancelButton(child<QPushButton>(d, "cancelButton"))
    {
    }
    QLabel* elapsedTime;
    QTextBrowser* logField;
    QLineEdit* inputField;
    QProgressBar* progressBar;
    QPushButton* hideButton;
    QPushButton* cancelButton;
};

// Makes these members callable from the tests, so output, elapsed time and the final status can be
// supplied directly, without a child or a wait.
class TestDialog : public OmProcessQt
{
public:
    using OmProcessQt::OmProcessQt;
    using OmProcessQt::on_complete;
    using OmProcessQt::on_progress_changed;
    using OmProcessQt::take_output;
};

// Counts the runner's C_ProcessFinished.
class FinishCounter : public OmObject
{
public:
    explicit FinishCounter(OmProcess& p)
    {
        connect_signal(&p, OmProcess::C_ProcessFinished, &FinishCounter::on_finished);
    }
    int on_finished(OmObject*)
    {
        ++m_count;
        return OmErrC_ok;
    }
    int m_count = 0;
};

class ProcessDialogTest : public ::testing::Test
{
protected:
    // Errors are returned as codes during a test rather than thrown. The hooks replace the message
    // box, the choice box and the window geometry by records in the fixture, so no test waits for
    // a user.
    void SetUp() override
    {
        OmError* e = get_omerror();
        e->clear_all();
        e->set_stream(nullptr, 5);
        e->set_action(OmErrAct_Return, 3);
        OmProcessQtHooks& h = om_process_qt_hooks();
        h.information = [this](const std::string& title, const std::string& text, QWidget*) {
            m_messages.push_back(title + "|" + text);
        };
        h.select = [this](const std::string& title, const std::string& text,
                          const std::vector<std::string>& options, QWidget*,
                          std::function<void(const std::string&)> answer) {
            m_asked.push_back(title + "|" + text);
            m_options = options;
            // With an empty m_answer the question is recorded and left unanswered.
            if (!m_answer.empty()) {
                // Answered later, as a real choice box would.
                QTimer::singleShot(0, [answer, a = m_answer] { answer(a); });
            }
        };
        h.restore_geometry = [this](QWidget&) { ++m_restores; };
        h.store_geometry = [this](const QWidget&) { ++m_stores; };
    }
    void TearDown() override
    {
        // The hooks capture this fixture, so they are reset before it is destroyed.
        om_reset_process_qt_hooks();
        OmDateUtils::set_clock(nullptr);
        OmError* e = get_omerror();
        e->clear_all();
        e->set_stream(&std::cerr, 5);
        e->set_stream(nullptr, 0);
        e->set_action(OmErrAct_Throw, 3);
    }

    // Keeps events flowing until the condition holds or the time limit is reached. The condition
    // is tested once more at the end, so the result says whether it was met and not merely that
    // time ran out.
    static bool wait_until(const std::function<bool()>& done)
    {
        QElapsedTimer t;
        t.start();
        while (!done() && t.elapsed() < omtest::C_EventWaitMs) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        return done();
    }
    // Presses the button once the condition holds, from inside a modal run.
    static void press_when(QPushButton* button, std::function<bool()> ready)
    {
        // A blocking run does not return to the test, so the press has to come from a timer served
        // by the event loop inside run. As a child of the button the timer cannot outlive it.
        auto* timer = new QTimer(button);
        QObject::connect(timer, &QTimer::timeout, button, [timer, button, ready] {
            if (ready()) {
                // Stopped before the click, so that events handled during the click cannot fire it
                // again, and deleted later because this code runs inside its own signal.
                timer->stop();
                timer->deleteLater();
                button->click();
            }
        });
        timer->start(20);
    }
    static void grab(QWidget& w, const char* name)
    {
        w.grab().save(QDir::temp().filePath(QString("omprocessqt_%1.png").arg(name)));
    }

    std::vector<std::string> m_messages;
    std::vector<std::string> m_asked;
    std::vector<std::string> m_options;
    std::string m_answer;
    int m_restores = 0;
    int m_stores = 0;
};

// All twelve combinations follow one rule: cancelled closes, failed stays, and finished closes
// unless the dialog was asked to stay open. Staying returns OmErrC_okNotFinished, which holds back
// the finished signal, and turns the Cancel button into Close. An embedded dialog emits
// processClosed where one on its own hides itself.
TEST_F(ProcessDialogTest, CloseOrStayMatrix)
{
    const OmProcess::E_ProcessStatus statuses[] = {OmProcess::E_Finished, OmProcess::E_Failed,
                                                   OmProcess::E_Cancelled};
    for (const auto status : statuses) {
        for (const auto closeType : {OmProcess::E_CloseDefault, OmProcess::E_CloseStayOpen}) {
            for (const bool embedded : {false, true}) {
                const std::string note = "status " + std::to_string(status) + " close " +
                                         std::to_string(closeType) +
                                         (embedded ? " embedded" : " alone");
                TestDialog d(closeType, embedded);
                int closed = 0;
                int states = 0;
                QObject::connect(&d, &OmProcessQt::processClosed, [&] { ++closed; });
                QObject::connect(&d, &OmProcessQt::processState, [&] { ++states; });
                if (!embedded) {
                    d.show();
                }
                const bool closes =
                    status == OmProcess::E_Cancelled ||
                    (status == OmProcess::E_Finished && closeType != OmProcess::E_CloseStayOpen);
                EXPECT_EQ(d.on_complete(status), closes ? OmErrC_ok : OmErrC_okNotFinished) << note;
                EXPECT_EQ(states, 1) << note;
                EXPECT_EQ(closed, closes && embedded ? 1 : 0) << note;
                if (!embedded) {
                    EXPECT_EQ(d.isVisible(), !closes) << note;
                }
                EXPECT_EQ(ProcessForm(d).cancelButton->text(), closes ? "&Cancel" : "Close")
                    << note;
            }
        }
    }
}

TEST_F(ProcessDialogTest, ProgressAndElapsedTime)
{
    TestDialog d;
    d.on_progress_changed(37.9, OmDuration(0), "too early");
    EXPECT_FALSE(d.isVisible()) << "nothing is shown before a second has passed";

    // The fraction is cut off and not rounded, so 37.9 shows as 37. The markup in the text has to
    // come out as literal characters.
    d.on_progress_changed(37.9, OmDuration(3725),
                          "Copying <b>files</b> & <a href=\"x\">more</a>\n");
    ASSERT_TRUE(d.isVisible());
    EXPECT_EQ(m_restores, 1);
    EXPECT_TRUE(ProcessForm(d).progressBar->isVisibleTo(&d));
    EXPECT_EQ(ProcessForm(d).progressBar->value(), 37);
    EXPECT_EQ(ProcessForm(d).elapsedTime->text().toStdString(),
              "Elapsed Time: " + OmDuration(3725).to_string(true));
    EXPECT_EQ(ProcessForm(d).logField->toPlainText().toStdString(),
              "Copying <b>files</b> & <a href=\"x\">more</a>\n")
        << "child output is plain text";
    grab(d, "progress");

    d.on_progress_changed(0, OmDuration(4), "done\n");
    EXPECT_FALSE(ProcessForm(d).progressBar->isVisibleTo(&d)) << "progress 0 hides the bar";
}

TEST_F(ProcessDialogTest, OutputFieldTakesOnlyWhatIsNewAndFollowsTheLastLine)
{
    TestDialog d;
    d.add_keyword("File");
    d.take_output("one\nFil");
    d.on_progress_changed(0, OmDuration(1), d.get_parsed_output());
    EXPECT_EQ(ProcessForm(d).logField->toPlainText(), "one\nFil");
    // The parsed text changes from one, Fil to one, two, thr. The field cannot just append,
    // because the Fil it already shows turned out to be the start of File: a.txt and has to be
    // taken back first.
    d.take_output("e: a.txt\ntwo\nthr");
    d.on_progress_changed(0, OmDuration(2), d.get_parsed_output());
    EXPECT_EQ(ProcessForm(d).logField->toPlainText(), "one\ntwo\nthr")
        << "the unfinished line became a keyword line and left the field";
    d.take_output("ee\n");
    d.on_progress_changed(0, OmDuration(3), d.get_parsed_output());
    EXPECT_EQ(ProcessForm(d).logField->toPlainText(), "one\ntwo\nthree\n");
    EXPECT_EQ(d.get_keyword_result("File", 0), "a.txt");
}

TEST_F(ProcessDialogTest, ScrolledUpViewStaysUntilBackAtTheEnd)
{
    TestDialog d;
    std::string text;
    // 200 lines make the text taller than the field; without a scroll range, position 10 below
    // would mean nothing.
    for (int i = 0; i < 200; ++i) {
        text += "line " + std::to_string(i) + "\n";
    }
    d.take_output(text);
    d.on_progress_changed(0, OmDuration(1), d.get_parsed_output());
    QScrollBar* bar = ProcessForm(d).logField->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_EQ(bar->value(), bar->maximum());

    // setSliderDown emits the pressed and released signals of a real drag, which setValue alone
    // does not. After it new text must leave the view at 10, and moving back to the end makes the
    // field follow again.
    bar->setSliderDown(true); // the user takes the slider
    bar->setSliderDown(false);
    bar->setValue(10);
    d.take_output("more\n");
    d.on_progress_changed(0, OmDuration(2), d.get_parsed_output());
    EXPECT_EQ(bar->value(), 10);

    bar->setValue(bar->maximum());
    d.take_output("and more\n");
    d.on_progress_changed(0, OmDuration(3), d.get_parsed_output());
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST_F(ProcessDialogTest, HiddenAndMaximiseTime)
{
    TestDialog hidden;
    hidden.set_hidden(true);
    hidden.on_progress_changed(10, OmDuration(20), "x");
    EXPECT_FALSE(hidden.isVisible());

    TestDialog later;
    // With a limit of 5, an elapsed time of 3 keeps the dialog away and 6 shows it.
    later.set_maximise_time(5);
    later.on_progress_changed(10, OmDuration(3), "x");
    EXPECT_FALSE(later.isVisible());
    later.on_progress_changed(10, OmDuration(6), "x");
    EXPECT_TRUE(later.isVisible());

    QWidget host;
    TestDialog embedded(OmProcess::E_CloseDefault, true, &host);
    embedded.setWindowFlags(Qt::Widget);
    host.show();
    embedded.show();
    embedded.on_progress_changed(10, OmDuration(2), "x");
    EXPECT_FALSE(ProcessForm(embedded).hideButton->isVisibleTo(&embedded));
    // The single restore comes from the second dialog, when it appeared; neither the hidden nor
    // the embedded one adds to it.
    EXPECT_EQ(m_restores, 1) << "an embedded dialog keeps its host's geometry";
}

TEST_F(ProcessDialogTest, BlockingSuccessClosesByItself)
{
    OmProcessQt d;
    FinishCounter finished(d);
    // The child has to outlast the first second, in which nothing is shown; that is why it sleeps,
    // and why the geometry is restored and stored once each.
    ASSERT_EQ(d.run("/bin/sh", {"-c", "echo 'Progress: 50'; sleep 1.2; echo done"}), OmErrC_ok);
    EXPECT_EQ(d.get_status(), OmProcess::E_Finished);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(finished.m_count, 1);
    EXPECT_EQ(m_restores, 1);
    EXPECT_EQ(m_stores, 1);
    EXPECT_TRUE(m_messages.empty());
}

TEST_F(ProcessDialogTest, BlockingFailureStaysUntilClosed)
{
    OmProcessQt d;
    FinishCounter finished(d);
    // Set up before run, which stays inside its event loop after the child failed until Close is
    // pressed. The condition also demands that no finished signal has been sent yet, so the count
    // of 1 below comes from the press.
    press_when(ProcessForm(d).cancelButton, [&] {
        if (d.get_status() == OmProcess::E_Failed && finished.m_count == 0) {
            grab(d, "failed");
            return true;
        }
        return false;
    });
    ASSERT_EQ(d.run("/bin/sh", {"-c", "echo 'Progress: 20'; echo 'partial output';"
                                      "echo 'Error: <b>disk</b> full'; sleep 1.2; exit 1"}),
              OmErrC_ok);
    EXPECT_EQ(d.get_status(), OmProcess::E_Failed);
    EXPECT_EQ(m_messages, std::vector<std::string>{"Process Error|<b>disk</b> full"});
    EXPECT_EQ(finished.m_count, 1) << "announced when Close was pressed";
    EXPECT_FALSE(d.isVisible());
    EXPECT_TRUE(ProcessForm(d).logField->toPlainText().contains("partial output"));
}

// The dialog's window icon and the icons it gives the program's process
// list, running and failed, come from its own resources.
TEST_F(ProcessDialogTest, IconsAreFoundInTheResources)
{
    OmProcessQt d;
    EXPECT_FALSE(d.windowIcon().isNull());
    // An icon made from a file name loads its picture on demand, so a pixmap that is not null is
    // the proof that the resource exists.
    EXPECT_FALSE(d.windowIcon().pixmap(128, 128).isNull());
    EXPECT_FALSE(d.get_icon().pixmap(16, 16).isNull()) << "running";
    EXPECT_FALSE(QIcon(":images/16/Alert.png").pixmap(16, 16).isNull()) << "failed";
}

TEST_F(ProcessDialogTest, QuestionGoesThroughTheChoiceBox)
{
    // Set before run, since the select hook answers from a zero timer while run is still inside
    // its event loop and the child waits in read.
    m_answer = "blue";
    OmProcessQt d;
    ASSERT_EQ(d.run("/bin/sh", {"-c", "echo 'Prompt: Which?'; echo 'Option: red';"
                                      "echo 'Option: blue'; echo 'DoPrompt:'; read a;"
                                      "echo \"got $a\"; sleep 1.2"}),
              OmErrC_ok);
    EXPECT_EQ(m_asked, std::vector<std::string>{"Process|Which?"});
    EXPECT_EQ(m_options, (std::vector<std::string>{"red", "blue"}));
    EXPECT_EQ(d.get_parsed_output(), "got blue\n");
    EXPECT_EQ(d.get_status(), OmProcess::E_Finished);
}

TEST_F(ProcessDialogTest, InputLineCancelAndHide)
{
    QWidget parent;
    auto* d = new OmProcessQt(OmProcess::E_CloseDefault, false, &parent);
    FinishCounter finished(*d);
    ASSERT_EQ(
        d->run("/bin/sh", {"-c", "read a; echo \"got $a\"; sleep 30"}, OmProcess::E_NonBlocking),
        OmErrC_ok);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d, omtest::C_EventWaitMs));
    // The accented letter shows that the text makes the way to the child and back in one encoding;
    // the return key sends the line and empties the field.
    ProcessForm(*d).inputField->setText("héllo");
    QTest::keyClick(ProcessForm(*d).inputField, Qt::Key_Return);
    EXPECT_TRUE(ProcessForm(*d).inputField->text().isEmpty());
    ASSERT_TRUE(wait_until([&] { return d->get_parsed_output() == "got héllo\n"; }));

    // Hiding detaches the dialog from its parent, so that it can be minimised as a window of its
    // own while the command runs. The parent then no longer deletes it, hence the delete at the
    // end.
    ProcessForm(*d).hideButton->click();
    EXPECT_EQ(d->parentWidget(), nullptr);
    EXPECT_TRUE(d->isMinimized());
    EXPECT_EQ(d->get_status(), OmProcess::E_Running) << "the command goes on";

    ProcessForm(*d).cancelButton->click();
    EXPECT_EQ(d->get_status(), OmProcess::E_Cancelled);
    EXPECT_EQ(finished.m_count, 1);
    EXPECT_FALSE(d->isVisible());
    delete d;
}

TEST_F(ProcessDialogTest, EmbeddedDialogTellsItsHost)
{
    TestDialog d(OmProcess::E_CloseDefault, true);
    int closed = 0;
    QObject::connect(&d, &OmProcessQt::processClosed, [&] { ++closed; });
    ASSERT_EQ(d.run("/bin/sh", {"-c", "exit 0"}, OmProcess::E_NonBlocking), OmErrC_ok);
    ASSERT_TRUE(wait_until([&] { return d.get_status() != OmProcess::E_Running; }));
    // The host learns of the end through processClosed, and no geometry is stored because the
    // window belongs to the host.
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(m_stores, 0);
}

TEST_F(ProcessDialogTest, PlainInformationBox)
{
    om_process_plain_information("Process Error", "<b>not bold</b>", nullptr);
    QMessageBox* box = nullptr;
    // Without a parent the box is a window of its own, and the call returns while it is still
    // open, so it is found by object name among the top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == "OmProcessInformation") {
            box = qobject_cast<QMessageBox*>(w);
        }
    }
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->text(), "<b>not bold</b>");
    EXPECT_FALSE(box->isModal());
    grab(*box, "information");
    box->close();
}

} // namespace
