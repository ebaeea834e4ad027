// Guide panels: a counted guide shows five times, or until "Ok, Got It";
// an uncounted one always shows, without a button; answers are cached per
// panel and per guide.
#include "LibGui/qt/guifixture.h"

#include "LibCore/param/omparam.h"
#include "LibGui/qt/dialogs/omguideformqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/ombuttonqt.h"

#include <QSignalSpy>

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
    }
    static void set(const std::string& value)
    {
        omparam()->set_system_value("Guide.guide_main.html", value);
    }
    static std::string value() { return omparam()->get_system_value("Guide.guide_main.html"); }
    static OmButtonQt* button(OmGuideFormQt& g) { return g.buttonBox->findChild<OmButtonQt*>(); }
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

} // namespace
