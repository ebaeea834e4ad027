// Guide panels: a counted guide shows five times, or until "Ok, Got It";
// an uncounted one always shows, without a button; answers are cached per
// panel and per guide.
#include "LibGui/qt/guifixture.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/param/omparam.h"
#include "LibGui/qt/dialogs/omguideformqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QVBoxLayout>

using guitest::GuiFixture;

namespace
{

const char* const C_Page = "guide_main.html";

class GuideTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        set("");
        omparam()->set_system_value("Guide.other.html", "");
        // The tests' program is named without a folder, so the manual's
        // folder follows the working folder: each test has its own, with
        // the one page.
        ASSERT_TRUE(m_tmp.isValid());
        QDir().mkpath(m_tmp.path() + "/work");
        m_oldDir = QDir::currentPath();
        QDir::setCurrent(m_tmp.path() + "/work");
        m_doc = QString::fromStdString(omapplication().get_doc_dir());
        QDir().mkpath(m_doc);
        QFile page(m_doc + "/" + C_Page);
        ASSERT_TRUE(page.open(QIODevice::WriteOnly));
        page.write("<html><body><p>Pick a day.</p></body></html>");
    }
    void TearDown() override
    {
        QDir::setCurrent(m_oldDir);
        GuiFixture::TearDown();
    }
    static void set(const std::string& value)
    {
        omparam()->set_system_value("Guide.guide_main.html", value);
    }
    static std::string value() { return omparam()->get_system_value("Guide.guide_main.html"); }
    static OmButtonQt* button(OmGuideFormQt& g) { return g.buttonBox->findChild<OmButtonQt*>(); }
    QTemporaryDir m_tmp;
    QString m_oldDir;
    QString m_doc;
};

TEST_F(GuideTest, CountedShowings)
{
    struct Case {
        const char* before;
        bool shown;
        const char* after;
    };
    const Case cases[] = {{"", true, "1"},      {"1", true, "2"},          {"3", true, "4"},
                          {"4", true, "Close"}, {"Close", false, "Close"}, {"odd", true, "odd"}};
    for (const Case& c : cases) {
        set(c.before);
        QWidget window;
        auto* guide = new OmGuideFormQt(&window);
        window.show();
        EXPECT_EQ(guide->is_shown(C_Page), !c.shown) << c.before;
        ASSERT_EQ(guide->initialise(C_Page, true), OmErrC_ok);
        EXPECT_EQ(guide->isVisible(), c.shown) << c.before;
        EXPECT_EQ(value(), c.after) << c.before;
        ASSERT_NE(button(*guide), nullptr) << "the button is set up even when hidden";
        EXPECT_EQ(button(*guide)->text().toStdString(), "Ok, Got It");
        EXPECT_NE(guide->get_url().find("guide_main.html"), std::string::npos);
    }
    // The fifth showing closed it for panels built later, not for this one.
    set("4");
    OmGuideFormQt guide;
    EXPECT_FALSE(guide.is_shown(C_Page));
    guide.initialise(C_Page, true);
    EXPECT_FALSE(guide.is_shown(C_Page)) << "cached in the panel";
    OmGuideFormQt later;
    EXPECT_TRUE(later.is_shown(C_Page));
}

TEST_F(GuideTest, UncountedAndClosing)
{
    set("Close");
    QWidget window;
    auto* guide = new OmGuideFormQt(&window);
    window.show();
    ASSERT_EQ(guide->initialise(C_Page, false), OmErrC_ok);
    EXPECT_TRUE(guide->isVisible());
    EXPECT_FALSE(guide->buttonBox->isVisible());
    EXPECT_EQ(value(), "Close");

    set("");
    QSignalSpy closed(guide, &OmGuideFormQt::guide_closed);
    guide->initialise(C_Page, true);
    ASSERT_NE(button(*guide), nullptr);
    button(*guide)->click();
    EXPECT_EQ(value(), "Close");
    EXPECT_FALSE(guide->isVisible());
    EXPECT_EQ(closed.count(), 1);
    set("");
    EXPECT_TRUE(guide->is_shown(C_Page)) << "answered from the panel, not the settings";
    EXPECT_FALSE(guide->is_shown("other.html")) << "another guide reads its own setting";
}

// A guide whose page is not there leaves no empty band: the panel stays
// hidden even when its window shows it, and the showing is not counted.
TEST_F(GuideTest, AMissingPageHidesThePanel)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* guide = new OmGuideFormQt(&window);
    layout->addWidget(guide);
    window.resize(400, 300);
    window.show();
    for (bool counted : {true, false}) {
        guide->show();
        ASSERT_EQ(guide->initialise("other.html", counted), OmErrC_ok);
        EXPECT_FALSE(guide->has_page());
        EXPECT_FALSE(guide->isVisible()) << counted;
        guide->show();
        EXPECT_FALSE(guide->isVisible()) << "shown by its window after the look-up";
        EXPECT_EQ(omparam()->get_system_value("Guide.other.html"), "") << counted;
    }
    // The page found again: the panel shows once more.
    guide->show();
    ASSERT_EQ(guide->initialise(C_Page, false), OmErrC_ok);
    EXPECT_TRUE(guide->has_page());
    EXPECT_TRUE(guide->isVisible());
    EXPECT_NE(guide->guideText->toPlainText().indexOf("Pick a day."), -1);
}

} // namespace
