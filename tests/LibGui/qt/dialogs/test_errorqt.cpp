// The error report dialog: title and icon by severity, the details pane and
// the report page, and what OK, Send, Copy, Escape and the close control do
// (mail link captured, application quit counted).
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"
#include "common/omtestutil.h"

#include "LibGui/qt/widgets/omfieldutil.h"

#include "LibComms/email/omemailhooks.h"
#include "LibCore/param/omparam.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/dialogs/omerrorqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "LibGui/qt/widgets/omtexteditqt.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>

using guitest::GuiFixture;

static void init_images()
{
    om_editors_resources();
}

namespace
{

// The dialog's widgets, found by their names in its form.
struct ErrorForm {
    // Uses EXPECT and not ASSERT because a function that returns a value cannot use ASSERT. A
    // missing widget is reported by name and comes back as null.
    template <class T> static T* child(const QObject& dialog, const char* name)
    {
        T* found = dialog.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The strings must match the object names in the dialog's form. The pointers are borrowed from
    // the dialog, so an ErrorForm must not be used after its dialog is deleted.
    explicit ErrorForm(const QObject& d)
        : appLabel(child<QLabel>(d, "appLabel")), stack(child<QStackedWidget>(d, "stack")),
          mainPage(child<QWidget>(d, "mainPage")), iconLabel(child<QLabel>(d, "iconLabel")),
          errorField(child<OmLabelQt>(d, "errorField")),
          detailsField(child<OmTextBrowserQt>(d, "detailsField")),
          reportButton(child<QPushButton>(d, "reportButton")),
          detailsButton(child<QPushButton>(d, "detailsButton")),
          okButton(child<QPushButton>(d, "okButton")), reportPage(child<QWidget>(d, "reportPage")),
          reportField(child<OmTextEditQt>(d, "reportField")),
          sendButton(child<QPushButton>(d, "sendButton")),
          copyButton(child<QPushButton>(d, "copyButton")),
          reportCancelButton(child<QPushButton>(d, "reportCancelButton"))
    {
    }
    QLabel* appLabel;
    QStackedWidget* stack;
    QWidget* mainPage;
    QLabel* iconLabel;
    OmLabelQt* errorField;
    OmTextBrowserQt* detailsField;
    QPushButton* reportButton;
    QPushButton* detailsButton;
    QPushButton* okButton;
    QWidget* reportPage;
    OmTextEditQt* reportField;
    QPushButton* sendButton;
    QPushButton* copyButton;
    QPushButton* reportCancelButton;
};

// The identity the report goes out with.
class IdentityApp : public OmApplicationQt
{
public:
    // The base is constructed before any member of this class, so the argument list passed to it
    // has to be static. Several of these texts come back in the expected reports: "Planner" and
    // "2.1" in the subject, "P-77" in the tag line and the support address as the recipient.
    IdentityApp()
        : OmApplicationQt(1, s_argv, guitest::qtapp(), "Planner", "Planner", ".pl", "2.1", "P-77",
                          "01-Jan-2027", "Tests", "OmTest", "example.org", "(c)", "Tests",
                          ":/LibGui/images/32/Help.png", "support@example.org", "", "")
    {
        install_hooks();
    }
    int load_file(const std::string&) override { return OmErrC_ok; }
    // Registers the same mode, with its single value, for both the command line and the parameter
    // file.
    int parameters(OmParam&, OmParamCmdLine& cmdline, OmParamFile& paramfile) override
    {
        OmParamOptionGroup group("DB", "Options.");
        OmParamValueGroup mode("", "Run");
        mode.add_option_group(group);
        mode.add_value(OmParamValue("file", "The file.", m_file, false));
        cmdline.add_value_group(mode);
        paramfile.add_value_group(mode);
        return OmErrC_ok;
    }
    std::string m_file;
    static char s_arg0[];
    static char* s_argv[];
};
// A writable array rather than a literal, since argv has the type char**. The list below ends with
// a null pointer, as argv does by convention, and the count of 1 passed to the base leaves that
// null out.
char IdentityApp::s_arg0[] = "guitest";
char* IdentityApp::s_argv[] = {s_arg0, nullptr};

class ErrorDialogTest : public GuiFixture
{
protected:
    // The order matters: the base fixture is set up first, then its own application object is
    // dropped before IdentityApp is made, so the two do not exist side by side. The hooks go in
    // last.
    void SetUp() override
    {
        GuiFixture::SetUp();
        init_images();
        m_app.reset();
        m_identity = std::make_unique<IdentityApp>();
        ASSERT_EQ(m_identity->OmApplicationQt::setup_parameters(), OmErrC_ok);
        // Stands in for opening the mail program: the link is recorded first and then m_mailWorks
        // is returned, so a failed attempt is recorded too.
        om_email_hooks().open_url = [this](const QUrl& url) {
            m_urls.push_back(url);
            return m_mailWorks;
        };
        // Counts quit requests instead of ending the test process.
        OmErrorQt::set_quit_hook([this] { ++m_quits; });
    }
    // Undoes SetUp in reverse. Both hooks capture this fixture, so they are removed before it goes
    // away, and the identity is released before the base fixture is torn down.
    void TearDown() override
    {
        OmErrorQt::set_quit_hook(nullptr);
        om_reset_email_hooks();
        m_identity.reset();
        GuiFixture::TearDown();
    }

    // Builds the report used by most tests. The user text holds &, = and #, which would cut a mail
    // link short if left unescaped, and a tag that would vanish if the label took it for markup.
    static OmErrDetails record(int severity)
    {
        OmErrDetails r;
        r.set_severity(severity);
        r.set_details("Could not open a&b=c#d <b>file</b>", OmErrAsp_User);
        r.set_details("open() failed: 2", OmErrAsp_System);
        r.set_location("omfile.cpp:12");
        r.append_extra("file", "/tmp/x");
        return r;
    }

    // Runs the dialog as start does, acting on it once it is shown.
    void run(const OmErrDetails& r, int threshold, std::function<void(OmErrorQt&)> act)
    {
        OmWidgetMgrQt::Answer a;
        a.result = OmErrC_okCancel;
        // The cast is unchecked: the dialog that takes this answer must be an OmErrorQt. The act
        // runs inside start, so callers may capture their locals by reference.
        a.act = [act](OmDialogQt& d) { act(static_cast<OmErrorQt&>(d)); };
        OmWidgetMgrQt::script(a);
        EXPECT_EQ(OmErrorQt::start(r, threshold, nullptr), OmErrC_ok);
        // Queued quits run now.
        QCoreApplication::processEvents();
        // Deletes the closed dialog now, since processEvents alone does not carry out a pending
        // deleteLater. Once run returns, a QPointer to the dialog can be checked for null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Undoes the percent-encoding, so tests compare plain text. Keys are matched exactly,
    // including upper and lower case.
    static std::string query_item(const QUrl& url, const char* key)
    {
        return QUrlQuery(url).queryItemValue(key, QUrl::FullyDecoded).toStdString();
    }

    std::unique_ptr<IdentityApp> m_identity;
    std::vector<QUrl> m_urls;
    // Set to false before run to make the mail hook report a failure.
    bool m_mailWorks = true;
    int m_quits = 0;
};

TEST_F(ErrorDialogTest, TitleAndTextsBySeverity)
{
    struct Case {
        int severity;
        std::string title;
    };
    // Severities 1 and 2 share a title although the threshold of 2 separates them, so the title
    // does not depend on the threshold.
    const std::vector<Case> cases = {
        {1, "Warning"}, {2, "Warning"}, {3, "Error"}, {4, "Fatal Error"}};
    for (const Case& c : cases) {
        OmErrorQt dialog(record(c.severity), 2, nullptr);
        dialog.update_display();
        EXPECT_EQ(dialog.windowTitle().toStdString(), c.title) << c.severity;
        EXPECT_FALSE(ErrorForm(dialog).iconLabel->pixmap(Qt::ReturnByValue).isNull());
        // Data text is shown as typed, never as markup.
        EXPECT_EQ(ErrorForm(dialog).errorField->textFormat(), Qt::PlainText);
        EXPECT_EQ(ErrorForm(dialog).errorField->text().toStdString(),
                  "Could not open a&b=c#d <b>file</b>");
        // The pane begins with two line breaks and holds only the system text and the location.
        // The user text is left to errorField, and the extra "file" entry is not shown here.
        EXPECT_EQ(ErrorForm(dialog).detailsField->get_text(),
                  "\n\nDetails: open() failed: 2\n\nLocation: omfile.cpp:12");
        EXPECT_EQ(ErrorForm(dialog).appLabel->text().toStdString(), "Planner");
    }
}

TEST_F(ErrorDialogTest, DetailsToggleAndNoteKeptAcrossPages)
{
    OmErrorQt dialog(record(3), 2, nullptr);
    dialog.show();
    const ErrorForm ui(dialog);
    // isHidden tells whether the widget itself was hidden, whatever the state of its parents, so
    // it follows the toggle alone.
    EXPECT_TRUE(ui.detailsField->isHidden());
    QTest::mouseClick(ui.detailsButton, Qt::LeftButton);
    EXPECT_FALSE(ui.detailsField->isHidden());
    QTest::mouseClick(ui.detailsButton, Qt::LeftButton);
    EXPECT_TRUE(ui.detailsField->isHidden());

    QTest::mouseClick(ui.reportButton, Qt::LeftButton);
    EXPECT_EQ(ui.stack->currentWidget(), ui.reportPage);
    QTest::keyClicks(ui.reportField, "I was saving");
    QTest::mouseClick(ui.reportCancelButton, Qt::LeftButton);
    EXPECT_EQ(ui.stack->currentWidget(), ui.mainPage);
    QTest::mouseClick(ui.reportButton, Qt::LeftButton);
    // Cancel only turns back to the main page; the typed note must survive until the report page
    // is opened again.
    EXPECT_EQ(ui.reportField->get_text(), "I was saving");
}

TEST_F(ErrorDialogTest, OutcomesQuitOnlyAtTheThreshold)
{
    enum Act { Ok, Enter, Send, Escape, CloseControl };
    struct Case {
        int severity;
        Act act;
        int quits;
        size_t mails;
        const char* note;
    };
    // The threshold is 2 in each case. Severity 1 is below it, so OK only closes, while severity 2
    // reaches it and OK quits once. Escape and the close control do not quit even at severity 4.
    const std::vector<Case> cases = {
        {1, Ok, 0, 0, "a user warning only closes"},
        {2, Ok, 1, 0, "a warning at the threshold quits after OK"},
        {3, Ok, 1, 0, "an error quits after OK"},
        {1, Enter, 0, 0, "Enter is OK: a user warning only closes"},
        {2, Enter, 1, 0, "Enter is OK: a warning at the threshold quits"},
        {1, Send, 0, 1, "a user warning's report is mailed, no quit"},
        {2, Send, 1, 1, "a warning's report is mailed, then quit"},
        {4, Escape, 0, 0, "Escape never quits"},
        {4, CloseControl, 0, 0, "the close control never quits"},
    };
    for (const Case& c : cases) {
        // The loop runs within one test, so SetUp does not clear these between cases.
        m_urls.clear();
        m_quits = 0;
        // A QPointer turns null when its object is destroyed, which lets the check after run see
        // the deletion without owning the dialog.
        QPointer<OmErrorQt> seen;
        run(record(c.severity), 2, [&](OmErrorQt& d) {
            seen = &d;
            const ErrorForm ui(d);
            switch (c.act) {
            case Ok:
                QTest::mouseClick(ui.okButton, Qt::LeftButton);
                break;
            case Enter:
                // As the dialog comes up, a key press lands on its focus.
                ASSERT_TRUE(QTest::qWaitForWindowActive(&d)) << c.note;
                ASSERT_NE(QApplication::focusWidget(), nullptr) << c.note;
                // The key goes to whichever widget has the focus, not to okButton, so this also
                // checks where the focus starts. If it started on the report button, the page
                // check below would fail.
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
                EXPECT_EQ(ui.stack->currentWidget(), ui.mainPage) << c.note;
                break;
            case Send:
                QTest::mouseClick(ui.reportButton, Qt::LeftButton);
                QTest::mouseClick(ui.sendButton, Qt::LeftButton);
                break;
            case Escape:
                QTest::keyClick(&d, Qt::Key_Escape);
                break;
            case CloseControl:
                d.close();
                break;
            }
            // Checked while the dialog still exists, since it is deleted only after act returns.
            // Being hidden counts as well as being marked as closing.
            EXPECT_TRUE(d.is_closing() || !d.isVisible()) << c.note;
        });
        // Read only after run, which processes the queued quits; inside act the count could still
        // be too low.
        EXPECT_EQ(m_quits, c.quits) << c.note;
        EXPECT_EQ(m_urls.size(), c.mails) << c.note;
        EXPECT_TRUE(seen.isNull()) << c.note << ": deleted when closed";
    }
}

TEST_F(ErrorDialogTest, MailLinkCarriesTheWholeReport)
{
    // The fixed start of the body for record(3), with the parts in the order they must appear.
    const std::string head = "Tag P-77 W\nOS: " + OmWindow::platform_name() +
                             "\n-- Reported Details\nCould not open a&b=c#d <b>file</b>"
                             "\n-- System Details\nopen() failed: 2"
                             "\n-- Location\nomfile.cpp:12\n";
    for (const std::string note : {"", "I was saving\nthe plan"}) {
        m_urls.clear();
        std::string extra;
        run(record(3), 2, [&](OmErrorQt& d) {
            // What follows the head is taken from the dialog itself, before a note is typed,
            // because its text is not spelled out here. substr throws if the body is shorter than
            // the head.
            extra = d.report_body().substr(head.size());
            QTest::mouseClick(ErrorForm(d).reportButton, Qt::LeftButton);
            ErrorForm(d).reportField->set_text(note);
            QTest::mouseClick(ErrorForm(d).sendButton, Qt::LeftButton);
        });
        ASSERT_EQ(m_urls.size(), 1u);
        const QUrl& url = m_urls[0];
        EXPECT_EQ(url.scheme().toStdString(), "mailto");
        EXPECT_EQ(url.path().toStdString(), "support@example.org");
        EXPECT_EQ(query_item(url, "Subject"), "Planner-2.1 Error Report");
        // Ampersands and hashes in the error text stay inside the body.
        const std::string body = query_item(url, "body");
        // An empty note adds nothing, not even its heading. Otherwise the body ends with
        // "--Information", a line break and the note, whose own line break must survive the link.
        const std::string expect = head + extra + (note.empty() ? "" : "--Information\n" + note);
        EXPECT_EQ(body, expect);
        EXPECT_EQ(body.rfind("--Information") == std::string::npos, note.empty());
        EXPECT_FALSE(QUrlQuery(url).hasQueryItem("cc"));
    }
}

TEST_F(ErrorDialogTest, FailedMailKeepsTheReportToCopy)
{
    // Must be set before run, because the mail hook reads it when Send is clicked.
    m_mailWorks = false;
    run(record(3), 2, [&](OmErrorQt& d) {
        const ErrorForm ui(d);
        QTest::mouseClick(ui.reportButton, Qt::LeftButton);
        // The copy button stays out of sight until a mail has failed, so this has to be checked
        // before the click on Send.
        EXPECT_TRUE(ui.copyButton->isHidden());
        QTest::mouseClick(ui.sendButton, Qt::LeftButton);
        // Not counted as sent: still open, nothing quits, the copy is offered.
        EXPECT_FALSE(d.is_closing());
        EXPECT_FALSE(ui.copyButton->isHidden());
        // The failure is shown in this dialog and must not leave an error set in the shared error
        // object as well.
        EXPECT_FALSE(get_omerror()->is_error());
        guitest::save_screenshot(d, "errorqt_failed");
        QTest::mouseClick(ui.copyButton, Qt::LeftButton);
        EXPECT_TRUE(d.is_closing());
    });
    // The failed attempt was recorded as well. The single quit comes from Copy, which ends the
    // dialog as a sent report would: severity 3 is over the threshold of 2.
    EXPECT_EQ(m_urls.size(), 1u);
    EXPECT_EQ(m_quits, 1);
    const std::string copied = QApplication::clipboard()->text().toStdString();
    // With a start position of 0, rfind can match only at the very beginning, so this is a prefix
    // test. The copied text needs its own To and Subject lines because there is no link to carry
    // them.
    EXPECT_EQ(
        copied.rfind("To: support@example.org\nSubject: Planner-2.1 Error Report\n\nTag P-77", 0),
        0u);
}

// Text selected in the details pane does not take the first key of the
// note typed on the report page.
TEST_F(ErrorDialogTest, NoteKeepsItsFirstLetterAfterASelection)
{
    OmErrorQt dialog(record(3), 2, nullptr);
    dialog.update_display();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, omtest::C_EventWaitMs));
    const ErrorForm ui(dialog);
    QTest::mouseClick(ui.detailsButton, Qt::LeftButton);
    const std::string details = ui.detailsField->get_text();
    ASSERT_FALSE(details.empty());
    ui.detailsField->selectAll();
    // Without a real selection the rest of the test would prove nothing.
    ASSERT_TRUE(ui.detailsField->textCursor().hasSelection());
    QTest::mouseClick(ui.reportButton, Qt::LeftButton);
    ui.reportField->setFocus();
    QTest::keyClicks(ui.reportField, "note");
    EXPECT_EQ(ui.reportField->toPlainText().toStdString(), "note");
    // The typed keys must not have reached the details pane either.
    EXPECT_EQ(ui.detailsField->get_text(), details);
}

// Details shows the whole details text, however long the message above it:
// the pane shared the box's height with the message and showed a few lines,
// most of them the blank lines its text begins with. The box stays on the
// screen, and hiding the details again gives it back its height.
TEST_F(ErrorDialogTest, DetailsShowWholeBelowALongMessage)
{
    // Long enough to wrap over several lines, which makes the message and the pane compete for
    // height.
    const std::string path = "/home/sam/Projects/Customers/Northwind Trading Company/2027 budget "
                             "and delivery plan for the warehouse/Warehouse extension.omp";
    struct Case {
        const char* note;
        std::string message;
        std::string system;
        std::string location;
    };
    const Case cases[] = {
        {"a short message", "The file could not be saved.", "write() failed: 28", "omfile.cpp:12"},
        {"a message naming a long path",
         "Could not replace " + path +
             ": it is not a regular file. The work is kept; save it "
             "under another name or in another folder.",
         "Could not replace " + path + ": it is not a regular file.",
         "omdatabasesave.cpp:71, omdbmanagerqtfile.cpp:229, omdbmanagerqt.cpp:310"},
    };
    const QRect room = QApplication::primaryScreen()->availableGeometry();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        OmErrDetails r;
        r.set_severity(3);
        r.set_details(c.message, OmErrAsp_User);
        r.set_details(c.system, OmErrAsp_System);
        r.set_location(c.location);
        // The threshold of 5 is above the severity of 3.
        OmErrorQt dialog(r, 5, nullptr);
        dialog.update_display();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog, omtest::C_EventWaitMs));
        const ErrorForm ui(dialog);
        // Taken before the details open; the last check of the loop compares with it.
        const int before = dialog.height();
        QTest::mouseClick(ui.detailsButton, Qt::LeftButton);
        ASSERT_FALSE(ui.detailsField->isHidden());
        // Every line of the details shows: the pane has nothing to scroll.
        EXPECT_TRUE(omtest::wait_until([&] {
            // The layout may need several rounds of events to settle, so the scroll range is
            // polled. A maximum of 0 means the whole text fits.
            QApplication::processEvents();
            return ui.detailsField->verticalScrollBar()->maximum() == 0;
        })) << "the pane scrolls over "
            << ui.detailsField->verticalScrollBar()->maximum() << " pixels";
        // The message, the pane and the buttons each have their own room.
        const auto top = [&](const QWidget* w) { return w->mapTo(&dialog, QPoint(0, 0)).y(); };
        // Positions are mapped to the dialog because each widget's own coordinates are relative to
        // its parent. Each widget has to start at or below the bottom edge of the one above it.
        EXPECT_GE(top(ui.detailsField), top(ui.errorField) + ui.errorField->height());
        EXPECT_GE(top(ui.okButton), top(ui.detailsField) + ui.detailsField->height());
        // heightForWidth gives the height the wrapped message needs at its present width, so a
        // smaller label would cut off lines.
        EXPECT_GE(ui.errorField->height(), ui.errorField->heightForWidth(ui.errorField->width()));
        // frameGeometry includes the title bar and borders, and the available area leaves out
        // space the desktop reserves, such as a taskbar.
        EXPECT_LE(dialog.frameGeometry().bottom(), room.bottom());
        EXPECT_GE(dialog.frameGeometry().top(), room.top());
        QTest::mouseClick(ui.detailsButton, Qt::LeftButton);
        ASSERT_TRUE(ui.detailsField->isHidden());
        EXPECT_TRUE(omtest::wait_until([&] {
            // Shrinking back also takes a few rounds of events, so the height is polled rather
            // than read once.
            QApplication::processEvents();
            return dialog.height() == before;
        })) << dialog.height()
            << " pixels high, " << before << " before";
    }
}

TEST_F(ErrorDialogTest, Screenshots)
{
    // Saves two pictures of the same dialog: the main page with its details open, then the report
    // page.
    OmErrorQt dialog(record(3), 2, nullptr);
    dialog.update_display();
    dialog.show();
    QTest::mouseClick(ErrorForm(dialog).detailsButton, Qt::LeftButton);
    guitest::save_screenshot(dialog, "errorqt_main");
    QTest::mouseClick(ErrorForm(dialog).reportButton, Qt::LeftButton);
    guitest::save_screenshot(dialog, "errorqt_report");
}

} // namespace
