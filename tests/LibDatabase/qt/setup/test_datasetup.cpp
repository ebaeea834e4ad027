// The data set-up wizard: when it opens, which choices it offers, how its
// pages lead to each other, and a new file made from an empty home folder.
#include "LibDatabase/qt/omdbloadqt.h"
#include "LibDatabase/qt/setup/omdatasetupqt.h"
#include "setupfixture.h"

#include "LibGui/qt/widgets/omlabelqt.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>

using namespace dbwindowtest;
using setuptest::SetupFixture;

namespace
{
// A window of an application that can take over another one's data.
class ImportWindow : public TestWindow
{
public:
    using TestWindow::TestWindow;
    // This answer alone makes the wizard offer its import button. The plain TestWindow in the same
    // test shows the button missing.
    bool load_other_apps() const override { return true; }
};
} // namespace

TEST_F(SetupFixture, FullSetUpOpensOnlyWithoutData)
{
    TestWindow& w = make_window();
    const std::string def = OmDBManager::get_default_filename("GuiTest");

    // A recent file, even one that has gone, means there is data.
    ASSERT_EQ(omapplication().add_recent(temp_path("gone.gt"), 0), OmErrC_ok);
    EXPECT_EQ(OmDataSetupQt::start(w, OmDataSetupQt::E_Full, &w), OmErrC_ok);
    EXPECT_FALSE(asked("OmDataSetupQt"));
    // The entry has to go, or the next check would pass because of the recent list and not because
    // of the default file.
    clear_recent();

    // A default file is recorded and nothing opens.
    ASSERT_EQ(om_copy_file(project(), def, true, true), OmErrC_ok);
    EXPECT_EQ(OmDataSetupQt::start(w, OmDataSetupQt::E_Full, &w), OmErrC_ok);
    EXPECT_FALSE(asked("OmDataSetupQt"));
    ASSERT_FALSE(omapplication().get_recent_files().empty());
    EXPECT_EQ(omapplication().get_recent_files()[0], def);

    // The cloud modes open whatever there is.
    EXPECT_EQ(OmDataSetupQt::start(w, OmDataSetupQt::E_GoogleDrive, &w), OmErrC_ok);
    EXPECT_TRUE(asked("OmDataSetupQt"));
}

TEST_F(SetupFixture, OffersWhatThePlatformAndWindowHave)
{
    TestWindow& w = make_window();
    auto plain = shown(w, OmDataSetupQt::E_Full);
    EXPECT_EQ(plain->windowTitle().toStdString(), "Database Load");
    EXPECT_EQ(plain->welcomeLabel->text().toStdString(), "Welcome to GuiTest");
    EXPECT_FALSE(plain->initImportButton->isVisibleTo(plain.get())) << "the window offers none";
    EXPECT_TRUE(plain->initNewButton->isVisibleTo(plain.get()));
    EXPECT_TRUE(plain->initCloudButton->isVisibleTo(plain.get()));
    // isHidden() looks at the button's own state, so it gives an answer even while the page that
    // holds the button is not the current one. isVisibleTo() also counts the pages in between.
    EXPECT_TRUE(plain->iCloudButton->isHidden());
    EXPECT_FALSE(plain->cloudShareButton->isHidden());
    EXPECT_FALSE(plain->googleButton->isHidden());
    grab(*plain, "datasetup_intro");

    OmDatabase& db = make_db();
    // The window uses db by reference, and the wizard works on the window. Declared in this order,
    // the wizard goes first and the window after it.
    ImportWindow other(db);
    auto wizard = shown(other, OmDataSetupQt::E_Full);
    ASSERT_TRUE(wizard->initImportButton->isVisibleTo(wizard.get()));
    wizard->initImportButton->click();
    EXPECT_EQ(page(*wizard), wizard->otherPage);
    // The first pass sees the page as the click left it, the second after update_display() has run
    // on it. Both must agree, so a refresh may not bring back a hidden button or alter the text.
    for (int refresh = 0; refresh < 2; ++refresh) {
        EXPECT_FALSE(wizard->platewellButton->isVisibleTo(wizard.get()));
        EXPECT_FALSE(wizard->financeButton->isVisibleTo(wizard.get()));
        EXPECT_FALSE(wizard->prayerButton->isVisibleTo(wizard.get()));
        EXPECT_TRUE(wizard->projectButton->isVisibleTo(wizard.get()));
        EXPECT_EQ(wizard->projectButton->text().toStdString(), "    Orvane Project");
        EXPECT_FALSE(wizard->projectButton->icon().isNull());
        wizard->update_display();
    }
    grab(*wizard, "datasetup_other");
    wizard->projectButton->click();
    EXPECT_EQ(page(*wizard), wizard->otherMacPage);
    // The steps page serves whichever program was chosen, so its text has to be filled in from the
    // button that was pressed.
    EXPECT_EQ(wizard->openAppLabel_2->text().toStdString(), "Open the Orvane Project app");
    grab(*wizard, "datasetup_steps");
    wizard->otherMacBack->click();
    EXPECT_EQ(page(*wizard), wizard->otherPage);
    wizard->backOtherButton->click();
    EXPECT_EQ(page(*wizard), wizard->introPage);
}

TEST_F(SetupFixture, PagesLeadToEachOther)
{
    TestWindow& w = make_window();
    auto wizard = shown(w, OmDataSetupQt::E_Full);
    struct Step {
        QPushButton* OmDataSetupQt::*button;
        QWidget* OmDataSetupQt::*page;
    };
    const Step steps[] = {
        {&OmDataSetupQt::initCloudButton, &OmDataSetupQt::cloudPage1},
        {&OmDataSetupQt::cloudBackButton1, &OmDataSetupQt::introPage},
        {&OmDataSetupQt::initCloudButton, &OmDataSetupQt::cloudPage1},
        {&OmDataSetupQt::cloudNextButton1, &OmDataSetupQt::cloudPage2},
        {&OmDataSetupQt::cloudBackButton2, &OmDataSetupQt::cloudPage1},
        {&OmDataSetupQt::cloudNextButton1, &OmDataSetupQt::cloudPage2},
    };
    // The steps form one walk, not separate cases: each button is pressed on the page the step
    // before has reached. A new step has to start where its neighbour ends.
    for (const Step& s : steps) {
        (wizard.get()->*s.button)->click();
        EXPECT_EQ(page(*wizard), wizard.get()->*s.page)
            << (wizard.get()->*s.button)->objectName().toStdString();
    }
    wizard->go_cloud1();
    grab(*wizard, "datasetup_cloud1");
    EXPECT_NE(wizard->cloudLabel1->text().indexOf("color:#fd8008"), -1);
    wizard->go_cloud2();
    grab(*wizard, "datasetup_cloud2");
}

TEST_F(SetupFixture, EscapeOnAnyPageCancels)
{
    TestWindow& w = make_window();
    for (int n = 0; n < 3; ++n) {
        auto wizard = shown(w, OmDataSetupQt::E_Full);
        // The pages belong to this round's wizard, so the array is filled again for each one.
        // Setting the page directly saves the walk to it.
        QWidget* pages[] = {wizard->introPage, wizard->cloudPage2, wizard->otherMacPage};
        wizard->stackedWidget->setCurrentWidget(pages[n]);
        QSignalSpy ended(wizard.get(), &OmDialogQt::finished_closing);
        // QDialog answers the Escape key with reject(), so calling it takes the same way out.
        wizard->reject();
        ASSERT_EQ(ended.count(), 1);
        EXPECT_EQ(ended[0][0].toInt(), OmErrC_okCancel);
    }
}

TEST_F(SetupFixture, StartModesTakeTheirFirstStep)
{
    TestWindow& w = make_window();
    // The iCloud hook does nothing here: the intro stays.
    auto icloud = shown(w, OmDataSetupQt::E_ICloud);
    // The first step of a start mode runs later, from the event loop. Checking the page before the
    // flag is set would prove nothing about that step.
    ASSERT_TRUE(omtest::wait_until([&] { return m_started; }));
    EXPECT_EQ(page(*icloud), icloud->introPage);
    EXPECT_FALSE(icloud->isHidden());

    // The shared folder starts with its notice; dismissed, the intro stays.
    m_started = false;
    // No answer is queued for the notice, so it counts as dismissed and the chooser is not
    // reached.
    auto share = shown(w, OmDataSetupQt::E_CloudShare);
    ASSERT_TRUE(omtest::wait_until([&] { return m_started; }));
    EXPECT_TRUE(message_shown("Please select the file in your cloud share directory"));
    EXPECT_EQ(page(*share), share->introPage);
}

// The shorter side counts, held between 10 and 256: 100x5 gives 5 and is raised to 10, 300x280
// gives 280 and is cut to 256, 120x80 stays at 80, and an empty 0x0 gives 10.
TEST_F(SetupFixture, LogoSideStaysBetweenTenAnd256)
{
    const struct {
        int w, h, side;
    } cases[] = {{100, 5, 10}, {300, 280, 256}, {120, 80, 80}, {0, 0, 10}};
    for (const auto& c : cases) {
        EXPECT_EQ(OmDataSetupQt::icon_side(c.w, c.h), c.side) << c.w << "x" << c.h;
    }
}

TEST_F(SetupFixture, FirstRunFromAnEmptyHomeCreatesAndLoadsTheDefaultFile)
{
    OmDataSetupQt::install();
    const std::string def = OmDBManager::get_default_filename("GuiTest");
    ASSERT_FALSE(om_file_exists(def));
    OmWidgetMgrQt::Answer create;
    // The action runs on the wizard once it is open, in place of a user. The cast to a reference
    // throws if some other dialog takes the answer, so a wrong dialog does not go unnoticed.
    create.act = [](OmDialogQt& d) {
        auto& wizard = dynamic_cast<OmDataSetupQt&>(d);
        EXPECT_EQ(wizard.stackedWidget->currentWidget(), wizard.introPage);
        wizard.initNewButton->click();
    };
    OmWidgetMgrQt::script(create);
    TestWindow& w = make_window();
    ASSERT_EQ(w.start("", false, 60000, 300000, "GuiTest", 0), OmErrC_ok);
    // The window is settled first and the load awaited after it. The result is kept in a variable
    // so that the hook can be removed before anything ends the test.
    const bool ended = settled(w) && omtest::wait_until([&] { return w.is_db_loaded(); });
    // The hook is global. It is cleared before the ASSERT, since a failing ASSERT leaves the test
    // at once and would hand the hook on to later tests.
    OmDBLoadQt::set_setup_hook(nullptr);
    ASSERT_TRUE(ended) << reports_text() << last_error();
    EXPECT_TRUE(asked("OmDataSetupQt"));
    EXPECT_EQ(w.get_dbname(), def);
    EXPECT_TRUE(om_file_exists(def));
    ASSERT_FALSE(omapplication().get_recent_files().empty());
    EXPECT_EQ(omapplication().get_recent_files()[0], def);
}

TEST_F(SetupFixture, FirstRunCancelledLoadsNothing)
{
    OmDataSetupQt::install();
    OmWidgetMgrQt::Answer cancel;
    // Only a result is scripted, without an action, so the wizard ends as cancelled and no button
    // is pressed.
    cancel.result = OmErrC_okCancel;
    OmWidgetMgrQt::script(cancel);
    TestWindow& w = make_window();
    ASSERT_EQ(w.start("", false, 60000, 300000, "GuiTest", 0), OmErrC_ok);
    const bool ended = settled(w);
    OmDBLoadQt::set_setup_hook(nullptr);
    ASSERT_TRUE(ended);
    EXPECT_FALSE(w.is_db_loaded());
    // Cancelling must not leave an empty default file behind, because a default file found at the
    // next start would keep the set-up from opening.
    EXPECT_FALSE(om_file_exists(OmDBManager::get_default_filename("GuiTest")));
}
