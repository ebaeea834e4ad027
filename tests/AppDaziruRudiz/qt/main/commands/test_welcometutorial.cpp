// The greeting's Tutorial button, with the greeting run modally as the
// program runs it: the tutorial opens beside the greeting, which stays and
// waits for the name and Start; the tutorial takes the user's clicks in the
// meantime and stays open, under the window below, once the greeting goes.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/main/welcomeqt.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/help/omhelp.h"
#include "LibGui/qt/dialogs/omhelpviewerqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <functional>

namespace
{

class WelcomeTutorialTest : public CommandsFixture
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        // The manual's viewer, as the program's application object installs it.
        m_savedHelp = om_screen_hooks().show_help;
        OmHelpViewerQt::install();
        om_planner_register_classes();
        Zizev::set_app_mode(Zizev::E_ModeProject);
        ASSERT_EQ(m_project.load("", false, "", false, false, false), OmErrC_ok);
        auto* owner = new Resource;
        owner->set_username("Default");
        ASSERT_EQ(m_project.add_object(owner, &m_project, ZaZorad::C_ResourceTag, "", -1,
                                       std::string(), -1),
                  OmErrC_ok);
    }
    void TearDown() override
    {
        m_project.unload();
        OmHelp::set_viewer(nullptr);
        om_screen_hooks().show_help = m_savedHelp;
        CommandsFixture::TearDown();
    }
    // A click as the window system delivers it, to the widget's window: a
    // window that a modal one blocks never gets it.
    static void click(QWidget* w)
    {
        QWidget* top = w->window();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                          w->mapTo(top, w->rect().center()));
    }
    static QPushButton* button(QWidget& in, const QString& text_or_tip)
    {
        for (QPushButton* b : in.findChildren<QPushButton*>()) {
            if (b->isVisible() &&
                (b->text() == text_or_tip || b->toolTip().startsWith(text_or_tip))) {
                return b;
            }
        }
        return nullptr;
    }
    static std::vector<OmHelpViewerQt*> manuals(QObject& of)
    {
        std::vector<OmHelpViewerQt*> out;
        for (OmHelpViewerQt* v : of.findChildren<OmHelpViewerQt*>()) {
            if (v->isVisible()) {
                out.push_back(v);
            }
        }
        return out;
    }

    Zizev m_project;
    std::function<void(const std::string&)> m_savedHelp;
};

TEST_F(WelcomeTutorialTest, TheTutorialOpensBesideTheGreetingWhichStaysUntilStart)
{
    OmWidgetMgrQt::set_test_mode(false);
    QWidget window;
    window.resize(900, 600);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    bool done = false;
    QTimer::singleShot(0, [&] {
        auto* welcome = qobject_cast<WelcomeQt*>(QApplication::activeModalWidget());
        ASSERT_NE(welcome, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(welcome));
        QPushButton* tutorial = button(*welcome->buttonBox, "Tutorial");
        ASSERT_NE(tutorial, nullptr);
        click(tutorial);
        ASSERT_TRUE(QTest::qWaitFor([&] { return manuals(*welcome).size() == 1; }));
        OmHelpViewerQt* manual = manuals(*welcome).front();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(manual));
        EXPECT_TRUE(welcome->isVisible()) << "the greeting stays";
        EXPECT_EQ(QApplication::activeModalWidget(), welcome);
        EXPECT_EQ(QUrl(manual->textBrowser->source()).fileName().toStdString(),
                  "project_intro.html");
        // The manual takes a click while the greeting waits for Start.
        QPushButton* search = button(*manual, "Search in the user manual.");
        ASSERT_NE(search, nullptr);
        click(search);
        EXPECT_TRUE(manual->searchBox->isVisible()) << "the manual is blocked";
        // Pressed again, the same manual comes to the front.
        click(tutorial);
        EXPECT_EQ(manuals(*welcome).size(), 1u);
        // The name, then Start.
        QTest::keyClicks(welcome->nameField, "Ann Smith");
        click(button(*welcome->buttonBox, "Start"));
        done = true;
    });
    EXPECT_EQ(WelcomeQt::start(m_project, &window), OmErrC_ok);
    ASSERT_TRUE(done);
    EXPECT_EQ(m_project.get_resource_by_index(0)->get_username(), "Ann Smith");
    // The tutorial stays open for the rest of the first steps.
    const std::vector<OmHelpViewerQt*> left = manuals(window);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front()->parentWidget(), &window);
    shoot(*left.front(), "welcome_tutorial_left_open");
    delete left.front();
}

} // namespace
