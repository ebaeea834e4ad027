// URL scheme commands: splitting, the checks on scheme, command word and
// origin, holding a URL until a database has loaded, and command-line links.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"

#include "LibGui/qt/widgets/omtextbrowserqt.h"
#include "common/omuserevents.h"

#include <QDesktopServices>
#include <QFileOpenEvent>
#include <QLabel>
#include <QPushButton>

using namespace guitest;

namespace
{

class UrlTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        m_app->setup_url_handler("guitest");
        for (const char* word : {"note", "open", ""}) {
            m_app->add_url_command(word, false);
        }
        m_app->add_url_command("Delete", true);
    }

    void script_question(bool yes)
    {
        OmWidgetMgrQt::Answer a;
        a.kind = OmWidgetMgrQt::E_ModalMessage;
        a.result = yes ? 1 : 0;
        OmWidgetMgrQt::script(a);
    }
};

} // namespace

TEST(UrlSplit, Table)
{
    struct Case {
        const char* text;
        bool ok;
        const char* command;
        const char* argument;
    };
    const Case cases[] = {
        {"guitest://note/Buy milk", true, "note", "Buy milk"},
        {"guitest://open?file=a.omp", true, "open", "file=a.omp"},
        {"guitest://open/a/b?x=1&x=2", true, "open", "a/b?x=1&x=2"},
        {"guitest://note", false, "", ""},
        {"guitest:///x", true, "", "x"},
        {"no scheme here", false, "", ""},
        {"guitest://note/Caf\xc3\xa9", true, "note", "Caf\xc3\xa9"},
    };
    for (const Case& c : cases) {
        std::string command;
        std::string argument;
        EXPECT_EQ(OmApplicationQt::split_url(c.text, command, argument), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(command, c.command) << c.text;
            EXPECT_EQ(argument, c.argument) << c.text;
        }
    }
}

TEST_F(UrlTest, AcceptedRefusedConfirmed)
{
    FakeWindow window;
    struct Case {
        const char* url;
        bool external;
        int question;     // -1 none asked, 0 answered no, 1 yes
        const char* call; // expected url_called text, "" for none
    };
    const Case cases[] = {
        {"guitest://note/Buy%20milk", false, -1, "note|Buy milk"},
        // The toolkit reads the command as a host name, in lower case.
        {"GuiTest://Note/x", false, -1, "note|x"},
        {"guitest://open?file=a.omp", false, -1, "open|file=a.omp"},
        {"guitest:///x", true, -1, "|x"},
        {"guitest://note/Caf%C3%A9", false, -1, "note|Caf\xc3\xa9"},
        // Refused: another scheme, an unknown word, no separator.
        {"http://note/x", false, -1, ""},
        {"otherapp://note/x", true, -1, ""},
        {"guitest://format/disk", false, -1, ""},
        {"guitest://note", false, -1, ""},
        // A destructive command from a click inside the program runs at once;
        // from outside it needs the user's yes.
        {"guitest://delete/3", false, -1, "delete|3"},
        {"guitest://delete/3", true, 1, "delete|3"},
        {"guitest://delete/3", true, 0, ""},
    };
    for (const Case& c : cases) {
        window.m_calls.clear();
        if (c.question >= 0) {
            script_question(c.question == 1);
        }
        const std::size_t asked = OmWidgetMgrQt::test_log().size();
        const QUrl url(QString::fromUtf8(c.url));
        if (c.external) {
            m_app->url_external(url);
        } else {
            if (url.scheme().compare("guitest", Qt::CaseInsensitive) == 0) {
                QDesktopServices::openUrl(url); // through the registered handler
            } else {
                m_app->url_scheme(url); // a stray URL reaching the slot itself
            }
        }
        const std::string got = window.m_calls.empty() ? "" : window.m_calls[0];
        EXPECT_EQ(got, c.call) << c.url;
        EXPECT_LE(window.m_calls.size(), 1u) << c.url;
        EXPECT_EQ(OmWidgetMgrQt::test_log().size() - asked, c.question >= 0 ? 1u : 0u) << c.url;
        EXPECT_TRUE(m_app->get_pending_url().empty()) << c.url;
    }
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

// A link of the program's scheme inside shown text (a note, a report, a
// file from elsewhere) is no click on the program's own controls: its
// destructive commands need the user's yes, as those from outside do.
TEST_F(UrlTest, LinksInShownTextAreConfirmedLikeOutsideOnes)
{
    FakeWindow window;
    OmTextBrowserQt browser;
    browser.set_html_text("<p>Shared note: <a href=\"guitest://delete/3\">tidy up</a> or "
                          "<a href=\"guitest://note/x\">add a note</a> "
                          "<a href=\"guitest://format/disk\">clean</a></p>");
    browser.resize(400, 200);
    browser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&browser));
    struct Case {
        const char* url;
        int question;     // -1 none asked, 0 answered no, 1 yes
        const char* call; // expected url_called text, "" for none
    };
    const Case cases[] = {
        {"guitest://delete/3", 0, ""},
        {"guitest://delete/3", 1, "delete|3"},
        {"guitest://note/x", -1, "note|x"},
        {"guitest://format/disk", -1, ""},
    };
    for (const Case& c : cases) {
        window.m_calls.clear();
        if (c.question >= 0) {
            script_question(c.question == 1);
        }
        const std::size_t asked = OmWidgetMgrQt::test_log().size();
        ASSERT_TRUE(omtest::click_link(&browser, QString::fromUtf8(c.url))) << c.url;
        const std::string got = window.m_calls.empty() ? "" : window.m_calls[0];
        EXPECT_EQ(got, c.call) << c.url;
        EXPECT_EQ(OmWidgetMgrQt::test_log().size() - asked, c.question >= 0 ? 1u : 0u) << c.url;
    }
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
}

TEST_F(UrlTest, TagsFromTheQuery)
{
    FakeWindow window;
    m_app->url_scheme(QUrl("guitest://open/a/b?x=1&x=2&y=two%20words"));
    ASSERT_EQ(window.m_tags.size(), 1u);
    EXPECT_EQ(window.m_tags[0].get_string("x", "-"), "2");
    EXPECT_EQ(window.m_tags[0].get_string("y", "-"), "two words");
    EXPECT_EQ(window.m_calls[0], "open|a/b?x=1&x=2&y=two words");
}

TEST_F(UrlTest, HeldUntilLoadedAndReadBackAsUtf8)
{
    FakeWindow window(false);
    m_app->url_scheme(QUrl(QString::fromUtf8("guitest://note/first")));
    m_app->url_scheme(QUrl(QString::fromUtf8("guitest://note/Caf\xc3\xa9")));
    EXPECT_TRUE(window.m_calls.empty());
    EXPECT_EQ(m_app->get_pending_url(), "guitest://note/Caf\xc3\xa9");
    window.m_loaded = true;
    EXPECT_EQ(window.replay_pending_url(), OmErrC_ok);
    ASSERT_EQ(window.m_calls.size(), 1u);
    EXPECT_EQ(window.m_calls[0], "note|Caf\xc3\xa9");
    EXPECT_TRUE(m_app->get_pending_url().empty());
    // Nothing left to replay.
    window.replay_pending_url();
    EXPECT_EQ(window.m_calls.size(), 1u);
}

TEST_F(UrlTest, NoWindowHoldsTheUrl)
{
    m_app->url_scheme(QUrl("guitest://note/x"));
    EXPECT_EQ(m_app->get_pending_url(), "guitest://note/x");
    // A foreign scheme is never held.
    m_app->url_scheme(QUrl("http://example.org/"));
    EXPECT_EQ(m_app->get_pending_url(), "guitest://note/x");
}

TEST_F(UrlTest, CommandLineLinks)
{
    struct Case {
        const char* arg;
        bool held;
        const char* file; // what is opened as the file
    };
    const Case cases[] = {
        {"GuiTest://delete/x", true, ""},
        {"guitest://note/x", true, ""},
        {"/home/u/a.omp", false, "/home/u/a.omp"},
        {"/home/u/GuiTest://x", false, "/home/u/GuiTest://x"},
        // A launcher's link to a local file opens the file.
        {"file:///home/u/My%20Plan.omp", false, "/home/u/My Plan.omp"},
        {"FILE://localhost/home/u/a.omp", false, "/home/u/a.omp"},
        {"file://server/share/a.omp", false, "file://server/share/a.omp"},
    };
    for (const Case& c : cases) {
        m_app->set_defaults(false);
        std::string file = c.arg;
        EXPECT_EQ(m_app->check_file_url(file), OmErrC_ok);
        EXPECT_EQ(file, c.file) << c.arg;
        EXPECT_EQ(m_app->get_pending_url(), c.held ? c.arg : "") << c.arg;
    }
    // A held command-line link counts as coming from outside: a destructive
    // command asks first.
    FakeWindow window;
    m_app->set_defaults(false);
    std::string file = "guitest://delete/7";
    m_app->check_file_url(file);
    script_question(false);
    m_app->handle_pending_url();
    EXPECT_TRUE(window.m_calls.empty());
    file = "guitest://delete/7";
    m_app->check_file_url(file);
    script_question(true);
    m_app->handle_pending_url();
    ASSERT_EQ(window.m_calls.size(), 1u);
    EXPECT_EQ(window.m_calls[0], "delete|7");
}

TEST_F(UrlTest, FileOpenEventWithUrlIsExternal)
{
    FakeWindow window;
    QFileOpenEvent e(QUrl("guitest://delete/1"));
    script_question(false);
    EXPECT_TRUE(QCoreApplication::sendEvent(&qtapp(), &e));
    EXPECT_TRUE(window.m_calls.empty());
    QFileOpenEvent plain(QUrl("guitest://note/hello"));
    EXPECT_TRUE(QCoreApplication::sendEvent(&qtapp(), &plain));
    ASSERT_EQ(window.m_calls.size(), 1u);
    EXPECT_EQ(window.m_calls[0], "note|hello");
}
