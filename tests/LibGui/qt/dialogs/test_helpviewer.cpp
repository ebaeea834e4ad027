// The help viewer: page names to paths, navigation with back, forward and
// home, the title line, link handling (manual pages here, web links through
// the URL checks, nothing else), and the search through the linked pages.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"
#include "common/omtestutil.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/help/omhelp.h"
#include "LibGui/qt/dialogs/omhelpviewerqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QUrl>

using guitest::GuiFixture;

namespace
{

class HelpViewerTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        // Each test has a folder of its own, as the tests run side by side.
        m_dir = m_tmp.path() + "/helpdocs";
        QDir().mkpath(m_dir);
        write("GuiTest.html",
              "<html><head><title>Index</title></head><body>\n"
              "<a href=\"p1.html\">One</a> and <a href=\"p2.html\">Two</a>\n"
              "<a href=\"https://example.org/x\">Web</a> <a HREF=\"p3.html\">Upper</a>\n"
              "<a href=\"file:///etc/hostname\">Elsewhere</a>\n"
              "</body></html>\n");
        write("p1.html", "<html><head><title>First</title></head><body>alpha beta alpha"
                         "</body></html>");
        write("p2.html", "<html><body>gamma here</body></html>");
        om_screen_hooks().open_url = [this](const std::string& url) {
            m_opened.push_back(url);
            return true;
        };
        m_viewer = new OmHelpViewerQt();
        m_viewer->setAttribute(Qt::WA_DeleteOnClose);
        ASSERT_EQ(m_viewer->start(path("GuiTest.html"), path("GuiTest.html")), OmErrC_ok);
    }
    void TearDown() override
    {
        delete m_viewer.data();
        GuiFixture::TearDown();
    }
    void write(const char* name, const char* text)
    {
        QFile f(m_dir + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    std::string path(const char* name) const { return (m_dir + "/" + name).toStdString(); }
    std::string shown() const
    {
        return QUrl(m_viewer->textBrowser->source()).fileName().toStdString();
    }
    std::string title() const { return m_viewer->titleLabel->text().toStdString(); }

    QTemporaryDir m_tmp;
    QString m_dir;
    QPointer<OmHelpViewerQt> m_viewer;
    std::vector<std::string> m_opened;
};

TEST_F(HelpViewerTest, PageNames)
{
    const std::string doc = omapplication().get_doc_dir();
    EXPECT_EQ(omhelp()->expand_section(""), omhelp()->get_home());
    EXPECT_EQ(omhelp()->get_home(), om_clean_pathname(doc + "/GuiTest.html", true));
    EXPECT_EQ(omhelp()->expand_section("ririz_people.html"),
              om_clean_pathname(doc + "/ririz_people.html", true));
}

TEST_F(HelpViewerTest, NavigationAndTitles)
{
    EXPECT_EQ(shown(), "GuiTest.html");
    EXPECT_EQ(title(), "GuiTest User Manual: Index");
    EXPECT_FALSE(m_viewer->m_homeButton->isEnabled()) << "on the home page";
    EXPECT_FALSE(m_viewer->m_backButton->isEnabled());

    m_viewer->link_clicked(QUrl("p1.html"));
    EXPECT_EQ(shown(), "p1.html");
    EXPECT_EQ(title(), "GuiTest User Manual: First");
    EXPECT_TRUE(m_viewer->m_homeButton->isEnabled());
    EXPECT_TRUE(m_viewer->m_backButton->isEnabled());
    m_viewer->link_clicked(QUrl("p2.html"));
    EXPECT_EQ(title(), "GuiTest User Manual") << "a page without a title";
    m_viewer->back_pressed();
    EXPECT_EQ(shown(), "p1.html");
    EXPECT_TRUE(m_viewer->m_forwardButton->isEnabled());
    m_viewer->forward_pressed();
    EXPECT_EQ(shown(), "p2.html");
    m_viewer->home_pressed();
    EXPECT_EQ(shown(), "GuiTest.html");

    // Web links go through the URL checks; other schemes are not opened here.
    m_viewer->link_clicked(QUrl("https://example.org/x"));
    m_viewer->link_clicked(QUrl("radarudidizar://delete/1"));
    EXPECT_EQ(m_opened,
              (std::vector<std::string>{"https://example.org/x", "radarudidizar://delete/1"}));
    EXPECT_EQ(shown(), "GuiTest.html") << "neither replaced the page";
    guitest::save_screenshot(*m_viewer, "helpviewer");
}

// A page that the manual does not include says so, under its own title,
// and the viewer goes on as with any page: back returns, home is offered.
TEST_F(HelpViewerTest, APageNotIncludedSaysSo)
{
    m_viewer->link_clicked(QUrl("absent_page.html"));
    EXPECT_EQ(shown(), "absent_page.html");
    EXPECT_EQ(title(), "GuiTest User Manual: Page not included");
    const std::string text = m_viewer->textBrowser->toPlainText().toStdString();
    EXPECT_NE(text.find("The page \"absent_page.html\" of the GuiTest user manual is not "
                        "included with this copy of GuiTest."),
              std::string::npos)
        << text;
    EXPECT_TRUE(m_viewer->m_homeButton->isEnabled());
    guitest::save_screenshot(*m_viewer, "helpviewer_missing");
    m_viewer->back_pressed();
    EXPECT_EQ(title(), "GuiTest User Manual: Index");

    // The manual's home page itself, when it is not installed.
    auto* second = new OmHelpViewerQt();
    second->setAttribute(Qt::WA_DeleteOnClose);
    ASSERT_EQ(second->start(path("Missing.html"), path("Missing.html")), OmErrC_ok);
    EXPECT_EQ(second->titleLabel->text().toStdString(), "GuiTest User Manual: Page not included");
    EXPECT_NE(second->textBrowser->toPlainText().toStdString().find("\"Missing.html\""),
              std::string::npos);
    delete second;
}

TEST_F(HelpViewerTest, SearchWalksTheLinkedPages)
{
    m_viewer->next_pressed();
    EXPECT_TRUE(m_viewer->get_search_list().empty()) << "an empty search collects nothing";

    m_viewer->search_pressed();
    m_viewer->m_searchField->setText("alpha");
    m_viewer->next_pressed();
    EXPECT_EQ(m_viewer->get_search_list(),
              (std::vector<std::string>{path("GuiTest.html"), "p1.html", "p2.html",
                                        "https://example.org/x", "file:///etc/hostname"}));
    EXPECT_EQ(shown(), "p1.html");
    const int first = m_viewer->textBrowser->textCursor().selectionStart();
    m_viewer->next_pressed();
    EXPECT_EQ(shown(), "p1.html");
    EXPECT_GT(m_viewer->textBrowser->textCursor().selectionStart(), first) << "the next match";

    // A text found nowhere ends on the page the search started from.
    m_viewer->home_pressed();
    m_viewer->m_searchField->setText("nowhere at all");
    m_viewer->next_pressed();
    EXPECT_FALSE(m_viewer->textBrowser->textCursor().hasSelection());
    EXPECT_EQ(shown(), "GuiTest.html");
    EXPECT_TRUE(m_opened.empty()) << "the search never opens web links";
}

// Typed as a user types: Return in the search field searches and keeps the
// manual open; Down, Find Next's shortcut, goes on while the field has focus.
TEST_F(HelpViewerTest, ReturnAndDownInTheSearchFieldFindNext)
{
    m_viewer->show();
    QApplication::setActiveWindow(m_viewer);
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_viewer));
    QTest::keyClick(m_viewer, Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(omtest::wait_until([&] { return m_viewer->searchBox->isVisible(); }));
    ASSERT_TRUE(m_viewer->m_searchField->hasFocus());
    QTest::keyClicks(m_viewer->m_searchField, "alpha");
    QTest::keyClick(m_viewer->m_searchField, Qt::Key_Return);
    EXPECT_TRUE(m_viewer->isVisible()) << "Return closed the manual";
    EXPECT_EQ(shown(), "p1.html");
    const int first = m_viewer->textBrowser->textCursor().selectionStart();
    // A button's shortcut clicks it as the button shows being pressed, a
    // moment later.
    QTest::keyClick(m_viewer->m_searchField, Qt::Key_Down);
    EXPECT_TRUE(omtest::wait_until([&] {
        return m_viewer->textBrowser->textCursor().selectionStart() > first;
    })) << "Down found no more";
    EXPECT_TRUE(m_viewer->m_searchField->hasFocus());
    EXPECT_EQ(m_viewer->m_searchField->text().toStdString(), "alpha");
    QTest::keyClick(m_viewer->m_searchField, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(m_viewer->isVisible()) << "the keypad's Enter closed the manual";
    EXPECT_EQ(shown(), "p1.html") << "no match after the second: back where it started";
}

} // namespace
