// The project's own settings page: shown as stored, and OK writes back
// only what the user changed, never a rounded or empty number of hours.
#include "commandsfixture.h"

#include "AppDaziruRudiz/qt/entry/propertiesqt.h"
#include "AppDaziruRudiz/ririz/project/ririzsettings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace
{

class PropertiesTest : public CommandsFixture
{
protected:
    void SetUp() override
    {
        CommandsFixture::SetUp();
        om_planner_register_classes();
        Zizev::set_app_mode(Zizev::E_ModeProject);
        m_project = std::make_unique<Zizev>();
        ASSERT_EQ(m_project->load("", false, "", false, false, false), OmErrC_ok) << error_text();
    }
    void TearDown() override
    {
        m_project->unload();
        m_project.reset();
        CommandsFixture::TearDown();
    }
    std::unique_ptr<Zizev> m_project;
};

TEST_F(PropertiesTest, ShownAsStoredAndWrittenOnlyWhenChanged)
{
    RirizSettings& settings = m_project->edit_settings();
    PropertiesQt page(nullptr);
    ASSERT_EQ(page.initialise(m_project.get()), OmErrC_ok);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    EXPECT_EQ(page.lookaheadField->text(), "");
    EXPECT_EQ(page.workHoursField->text(), "24.0");
    page.resize(362, 300);
    shoot(page, "properties");

    // Untouched: nothing written, so nothing to save.
    settings.set_workhours(7.25);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    EXPECT_EQ(page.workHoursField->text(), "7.25") << "shown without rounding";
    EXPECT_EQ(page.read_form(), OmErrC_ok);
    EXPECT_DOUBLE_EQ(settings.get_workhours(), 7.25);

    struct Case {
        const char* typed;
        bool accepted;
        double stored;
    };
    const Case cases[] = {
        {"7.5", true, 7.5}, {"7.5h", true, 7.5}, {"8", true, 8.0},
        {"24", true, 24.0}, {"", false, 7.25},   {"abc", false, 7.25},
        {"0", false, 7.25}, {"-3", false, 7.25}, {"25", false, 7.25},
    };
    for (const Case& c : cases) {
        settings.set_workhours(7.25);
        ASSERT_EQ(page.update_display(), OmErrC_ok);
        page.workHoursField->setText(c.typed);
        get_omerror()->clear_all();
        const int r = page.read_form();
        EXPECT_EQ(!isomwarn(r), c.accepted) << c.typed;
        EXPECT_DOUBLE_EQ(settings.get_workhours(), c.stored) << c.typed;
    }

    // The boxes and the look-ahead go through.
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    page.lookaheadField->setText("3 months");
    page.multiCheck->setChecked(!page.multiCheck->isChecked());
    const bool multi = page.multiCheck->isChecked();
    page.journalCheck->setChecked(false);
    EXPECT_EQ(page.read_form(), OmErrC_ok);
    EXPECT_EQ(settings.get_lookahead(), "3 months");
    EXPECT_EQ(settings.has_feature(Zizev::C_FeatureMultiUser), multi);
    EXPECT_FALSE(settings.has_feature(Zizev::C_FeatureJournal));
}

TEST_F(PropertiesTest, LookaheadThatIsNoPeriodAheadIsRefused)
{
    // A negative period would give a window with no end, and a text the
    // date reader cannot read would plan nothing: both are refused with a
    // message naming the text, and the stored look-ahead stays.
    RirizSettings& settings = m_project->edit_settings();
    PropertiesQt page(nullptr);
    ASSERT_EQ(page.initialise(m_project.get()), OmErrC_ok);
    struct Case {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        {"3 months", true}, {"1 year", true},    {"2 weeks", true},
        {"", true},         {"-3 weeks", false}, {"banana", false},
        {"12 mths", false}, {"0 days", false},   {"40 years", false},
    };
    for (const Case& c : cases) {
        settings.set_lookahead("6 months");
        ASSERT_EQ(page.update_display(), OmErrC_ok);
        page.lookaheadField->setText(c.typed);
        get_omerror()->clear_all();
        const int r = page.read_form();
        EXPECT_EQ(!isomwarn(r), c.accepted) << c.typed;
        EXPECT_EQ(settings.get_lookahead(), c.accepted ? c.typed : "6 months") << c.typed;
        if (!c.accepted) {
            EXPECT_NE(error_text().find(std::string("\"") + c.typed + "\""), std::string::npos)
                << error_text();
        }
    }
}

} // namespace
