// The data file and cloud pages of the preferences and the cloud button.
#include "dbwindowfixture.h"

#include "LibComms/cloud/omlocalservice.h"
#include "LibComms/web/omfakedrive.h"
#include "LibComms/web/omgoogleservice.h"
#include "LibComms/web/omtokenstore.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omexternaldb.h"
#include "LibDatabase/qt/omcloudbuttonqt.h"
#include "LibDatabase/qt/omcloudsettingsformqt.h"
#include "LibDatabase/qt/omdbloadqt.h"
#include "LibDatabase/qt/omdbsettingsformqt.h"
#include "LibDate/date/omduration.h"
#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "LibGui/qt/dialogs/omsettingsqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/ombuttonboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtextbrowserqt.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>

#include <fstream>
#include <functional>
#include <memory>

using namespace dbwindowtest;

// Sets values through one page and reads them back through a second one, so what the second shows
// must have travelled through the database and not through widget state.
TEST_F(DbWindowFixture, DataFilePageReadsBack)
{
    // Inside the data folder the page shows the file name alone.
    const std::string file = omapplication().get_data_dir() + "/kept.gt";
    // The copy has to be in the data folder before the window opens it, because the page shortens
    // the name by where the open file lies: "<data folder>/kept.gt" shows as "kept.gt".
    ASSERT_EQ(om_copy_file(project("kept.gt"), file, true, true), OmErrC_ok);
    TestWindow& w = started(file);
    OmDatabase& db = w.get_db();
    OmDBSettingsFormQt page(nullptr);
    ASSERT_EQ(page.initialise(db), OmErrC_ok);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    EXPECT_EQ(page.filenameField->toPlainText().toStdString(), "kept.gt");
    // Choosing the session radio records a session as soon as it is toggled, so filling in the
    // page must not set that off.
    EXPECT_TRUE(omapplication().get_session().empty()) << "showing changes no session";
    EXPECT_TRUE(page.lastFilesRadio->isChecked());

    page.backupsField->setText("7");
    page.autosaveCheckbox->setChecked(false);
    page.noteField->setText("mailto:me@example.com?body=$<Note>");
    // Unlike the radios, these three fields reach the database only when read_form runs.
    ASSERT_EQ(page.read_form(), OmErrC_ok) << last_error();
    EXPECT_EQ(db.get_backup_count(), 7);
    EXPECT_FALSE(db.get_autosave());
    EXPECT_EQ(db.get_noteurl(), "mailto:me@example.com?body=$<Note>");
    EXPECT_TRUE(db.needs_save()) << "the notes URL is saved with the file";

    // A count that is not a number keeps the one there was.
    page.backupsField->setText("seven");
    // Bad input gives a warning, not an error: read_form reports it and leaves the count at the 7
    // set above.
    EXPECT_TRUE(isomwarn(page.read_form()));
    EXPECT_EQ(db.get_backup_count(), 7);
    get_omerror()->clear_all();

    // Nobody types into this page, so the 7 and the clear box can come only from its own
    // initialise and update_display.
    OmDBSettingsFormQt again(nullptr);
    ASSERT_EQ(again.initialise(db), OmErrC_ok);
    ASSERT_EQ(again.update_display(), OmErrC_ok);
    EXPECT_EQ(again.backupsField->text().toStdString(), "7");
    EXPECT_FALSE(again.autosaveCheckbox->isChecked());
    w.do_unload();
}

// The counterpart of the data folder case: for a file outside that folder the name alone would not
// tell the user which file is open, so the full path is expected.
TEST_F(DbWindowFixture, DataFilePageElsewhereShowsTheWholePath)
{
    const std::string file = project();
    TestWindow& w = started(file);
    OmDBSettingsFormQt page(nullptr);
    ASSERT_EQ(page.initialise(w.get_db()), OmErrC_ok);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    EXPECT_EQ(page.filenameField->toPlainText().toStdString(), file);
}

// The radio buttons act when they are toggled: no read_form is called here, yet the session is
// recorded and later emptied.
TEST_F(DbWindowFixture, SessionRadioRecordsTheOpenFiles)
{
    const std::string a = project("a.gt");
    const std::string b = project("b.gt");
    TestWindow& first = started(a);
    started(b);
    OmDBSettingsFormQt page(nullptr);
    ASSERT_EQ(page.initialise(first.get_db()), OmErrC_ok);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    page.sessionRadio->setChecked(true);
    // The vectors are compared element by element, so the order counts too: a was opened first and
    // must come first.
    EXPECT_EQ(omapplication().get_session(), (std::vector<std::string>{a, b}))
        << "the first window's file first";
    OmDBSettingsFormQt shown(nullptr);
    ASSERT_EQ(shown.initialise(first.get_db()), OmErrC_ok);
    ASSERT_EQ(shown.update_display(), OmErrC_ok);
    EXPECT_TRUE(shown.sessionRadio->isChecked());
    // Checking this radio unchecks the session one and empties the stored value.
    page.lastFilesRadio->setChecked(true);
    EXPECT_EQ(omparam()->get_system_value(OmApplication::C_LastSession), "");
    // This page was filled while the session was still recorded. A second update_display must read
    // the stored value again and not keep the radio it showed before.
    ASSERT_EQ(shown.update_display(), OmErrC_ok);
    EXPECT_TRUE(shown.lastFilesRadio->isChecked()) << "the session is forgotten";
}

// Runs the same button twice, once answered with Cancel and once with Ok. The answer is scripted
// before each press, so that it is waiting when the question comes up.
TEST_F(DbWindowFixture, CleanFileAsksAndPurgesOnlyThisSave)
{
    const std::string file = project();
    TestWindow& w = started(file);
    OmDatabase& db = w.get_db();
    OmDBSettingsFormQt page(nullptr);
    ASSERT_EQ(page.initialise(db), OmErrC_ok);
    // The unsaved change is the witness for both halves: needs_save stays true after Cancel and
    // turns false after Ok.
    change(db);
    script_message("Cancel");
    page.clean_pressed();
    EXPECT_TRUE(omtest::wait_until([] { return OmWidgetMgrQt::pending_answers() == 0; }));
    // The answer being used up does not mean that its consequences have run. Pending events are
    // handled first, so a save wrongly started by Cancel would have its chance to show before the
    // check.
    QApplication::processEvents();
    EXPECT_TRUE(db.needs_save()) << "Cancel saves nothing";

    script_message("Ok");
    page.clean_pressed();
    EXPECT_TRUE(omtest::wait_until([&] { return !db.needs_save(); })) << last_error();
    // Purging is meant for the one save that the button starts. If the flag stayed set, every
    // later save of this database would purge as well.
    EXPECT_FALSE(db.get_purge_unhandled()) << "later saves keep their lines";
    EXPECT_TRUE(asked("Clean Database"));
}

TEST_F(DbWindowFixture, SettingsDialogShowsTheFileAndCloudPages)
{
    const std::string file = project();
    TestWindow& w = started(file);
    OmSettingsQt settings(&w);
    ASSERT_EQ(OmDBSettingsFormQt::add_settings(settings, w.get_db(), w, true), OmErrC_ok);
    // The tabs and both pages are looked up by type among the dialog's descendants, so
    // add_settings must have parented them into the dialog for the test to find them.
    auto* tabs = settings.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    auto* file_page = settings.findChild<OmDBSettingsFormQt*>();
    auto* cloud_page = settings.findChild<OmCloudSettingsFormQt*>();
    ASSERT_NE(file_page, nullptr);
    ASSERT_NE(cloud_page, nullptr);
    EXPECT_FALSE(tabs->tabIcon(tabs->indexOf(file_page)).isNull()) << "the file page's icon";
    EXPECT_FALSE(tabs->tabIcon(tabs->indexOf(cloud_page)).isNull()) << "the cloud page's icon";
    ASSERT_EQ(settings.update_display(), OmErrC_ok);
    // A fixed size keeps the two pictures the same size, and each page is made current before its
    // grab because a tab widget shows one page at a time.
    settings.resize(420, 520);
    settings.show();
    tabs->setCurrentWidget(file_page);
    grab(settings, "settings_file_page");
    tabs->setCurrentWidget(cloud_page);
    grab(settings, "settings_cloud_page");
}

// --- Cloud page and button ----------------------------------------------------------

namespace
{
// Gives each test a shared folder of its own for the local service and, when a test calls
// google_on, a Google service that talks to a FakeDrive. Both services are reached through static
// state that outlives a test, which is why TearDown has to put the Google one back.
class CloudFixture : public DbWindowFixture
{
protected:
    // The folder is made before the service is pointed at it, so the service starts on an
    // existing, empty share.
    void SetUp() override
    {
        DbWindowFixture::SetUp();
        m_share = temp_dir().toStdString() + "/share";
        ASSERT_EQ(om_create_dir(m_share, true), OmErrC_ok);
        OmLocalService::set_syncdir(m_share);
    }
    void TearDown() override
    {
        // The instance is shared by all tests in the process. Dropping the sign-in and giving an
        // empty client identity makes the service unavailable again, which the tests that do not
        // call google_on count on.
        OmGoogleService* google = OmGoogleService::instance();
        google->authorise(false);
        google->initialise(temp_dir().toStdString() + "/gdrive", "", "");
        // The callback set by google_on captures this fixture, so it has to be replaced before the
        // fixture is destroyed, or a later call would write to a dead m_browsed.
        OmGoogleService::set_browser([](const QUrl&) {});
        DbWindowFixture::TearDown();
    }
    // The Google Drive service talks to the loopback drive, with a client
    // identity, so its row is shown.
    void google_on(FakeDrive& drive)
    {
        // The drive belongs to the test and must be declared there before this call. Only its
        // address is kept in the settings, so it has to live as long as the test makes requests.
        OmGoogleService* google = OmGoogleService::instance();
        // All three host settings get the same base address, so the one FakeDrive answers sign-in,
        // token and file requests alike.
        for (const char* tag : {OmGoogleService::C_AuthHostTag, OmGoogleService::C_TokenHostTag,
                                OmGoogleService::C_RestHostTag}) {
            omparam()->set_system_value(tag, drive.base().toStdString());
        }
        // An expiry left in the settings by an earlier sign-in must not count for this test. A
        // test that wants a valid token writes its own expiry after calling google_on.
        omparam()->set_system_value(OmGoogleService::C_AuthExpiresTag, "");
        auto store = std::make_unique<OmMemoryTokenStore>();
        // The plain pointer is taken before the move, because afterwards store is null. The
        // service owns the object from then on.
        m_tokens = store.get();
        google->set_token_store(std::move(store));
        const std::string mirror = temp_dir().toStdString() + "/gdrive";
        om_create_dir(mirror, true);
        google->initialise(mirror, "client-1", "secret-1");
        // Addresses are recorded instead of opened, so a test can check where the user would have
        // been sent.
        OmGoogleService::set_browser([this](const QUrl& url) { m_browsed.push_back(url); });
    }
    std::string m_share;
    // Not owned: it points into the store held by the Google service and is null until google_on
    // has run.
    OmMemoryTokenStore* m_tokens = nullptr;
    std::vector<QUrl> m_browsed;
};
} // namespace

// The page is never shown, so isVisible would be false for every widget and prove nothing.
// isVisibleTo tells whether a widget would appear once its parent does, which separates the hidden
// Google row from the share row.
TEST_F(CloudFixture, NoLinksHideTheButtonAndLeaveTheBoxesClear)
{
    TestWindow& w = started(project());
    OmCloudButtonQt button(&w, &w);
    EXPECT_FALSE(button.isVisibleTo(&w));
    EXPECT_EQ(button.size(), QSize(28, 28));
    OmCloudSettingsFormQt page(nullptr);
    ASSERT_EQ(page.initialise(w.get_db(), w), OmErrC_ok);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    EXPECT_FALSE(page.googleGroup->isVisibleTo(&page)) << "no client identity";
    EXPECT_TRUE(page.cloudShareGroup->isVisibleTo(&page));
    EXPECT_FALSE(page.shareCheck->isChecked());
    EXPECT_TRUE(page.cloudAutoCheck->isChecked());
    // The share is still empty, and choosing among files needs at least two.
    EXPECT_FALSE(page.shareBrowse->isEnabled());
    EXPECT_EQ(w.get_db().get_nexternals(), 0) << "showing adds no link";
}

// The check box works at once: checking adds the link to the database and unchecking removes it,
// with no read_form in between.
TEST_F(CloudFixture, CheckingCloudShareLinksAndUncheckingRemoves)
{
    const std::string file = project();
    TestWindow& w = started(file);
    OmDatabase& db = w.get_db();
    OmCloudSettingsFormQt page(nullptr);
    ASSERT_EQ(page.initialise(db, w), OmErrC_ok);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    // This has to come before the share box is checked, because the new link takes its manual flag
    // from the box at that moment: Automatic Save off gives manual true.
    page.cloudAutoCheck->setChecked(false);
    page.shareCheck->setChecked(true);
    const OmExternalDB* link = db.get_external_type(OmCloudSettingsFormQt::C_CloudShare);
    ASSERT_NE(link, nullptr) << reports_text() << last_error();
    EXPECT_EQ(link->get_name(), "plan.gt") << "named after the file without its folder";
    EXPECT_TRUE(link->get_manual()) << "Automatic Save was off";

    OmCloudButtonQt button(&w, &w);
    EXPECT_TRUE(button.isVisibleTo(&w));

    // With no link the automatic box starts checked, so finding it clear on a fresh page shows
    // that the flag was read from the link.
    OmCloudSettingsFormQt shown(nullptr);
    ASSERT_EQ(shown.initialise(db, w), OmErrC_ok);
    ASSERT_EQ(shown.update_display(), OmErrC_ok);
    EXPECT_TRUE(shown.shareCheck->isChecked());
    EXPECT_FALSE(shown.cloudAutoCheck->isChecked()) << "the link's own flag";

    // The link pointer fetched above must not be used after this, since the link is no longer in
    // the database.
    page.shareCheck->setChecked(false);
    EXPECT_EQ(db.get_external_type(OmCloudSettingsFormQt::C_CloudShare), nullptr)
        << "removed at once, before OK";
    button.update_state();
    EXPECT_FALSE(button.isVisibleTo(&w));
}

// Without the cloud drive's client identity the Google row is not shown: a
// link to the drive that the file carries (made on a machine that has one)
// is no business of this page. Ticking Cloud Share, then Ok, keeps it.
TEST_F(CloudFixture, AHiddenGoogleRowKeepsTheFilesDriveLink)
{
    TestWindow& w = started(project());
    OmDatabase& db = w.get_db();
    OmExternalDB* link = nullptr;
    // The link is added straight to the database, because the page offers no way to make one while
    // its Google row is hidden.
    ASSERT_EQ(db.add_external(OmCloudSettingsFormQt::C_GDrive, "plan.gt", 2, link), OmErrC_ok)
        << last_error();
    ASSERT_FALSE(OmGoogleService::instance()->is_available()) << "the default build";
    OmSettingsQt settings(&w);
    ASSERT_EQ(OmDBSettingsFormQt::add_settings(settings, db, w, true), OmErrC_ok);
    auto* page = settings.findChild<OmCloudSettingsFormQt*>();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(settings.update_display(), OmErrC_ok);
    // Here the dialog is really shown and the cloud page made current, since the test sends mouse
    // clicks and checks isVisible, which is false for a page on a tab that is not in front.
    settings.show();
    settings.findChild<QTabWidget*>()->setCurrentWidget(page);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&settings));
    EXPECT_FALSE(page->googleGroup->isVisible());
    ASSERT_TRUE(page->shareCheck->isVisible());

    QTest::mouseClick(page->shareCheck, Qt::LeftButton);
    EXPECT_TRUE(page->shareCheck->isChecked());
    EXPECT_NE(db.get_external_type(OmCloudSettingsFormQt::C_CloudShare), nullptr) << last_error();
    EXPECT_NE(db.get_external_type(OmCloudSettingsFormQt::C_GDrive), nullptr)
        << "the tick of another row leaves the drive's link";

    ASSERT_NE(settings.buttonBox->get_ok(), nullptr);
    // Ok reads the whole form and is the second moment at which the link could be lost: treating
    // the hidden row's box as an answer from the user could remove it.
    QTest::mouseClick(settings.buttonBox->get_ok(), Qt::LeftButton);
    const OmExternalDB* kept = db.get_external_type(OmCloudSettingsFormQt::C_GDrive);
    ASSERT_NE(kept, nullptr) << "Ok leaves the drive's link";
    EXPECT_EQ(kept->get_name(), "plan.gt");
    EXPECT_NE(db.get_external_type(OmCloudSettingsFormQt::C_CloudShare), nullptr);
}

// Pressing the button only starts the sign-in. The recorded browser never sends an answer back, so
// the test stops halfway and checks that nothing is granted yet.
TEST_F(CloudFixture, GoogleSignInOpensTheRecordedBrowser)
{
    FakeDrive drive;
    google_on(drive);
    TestWindow& w = started(project());
    OmCloudSettingsFormQt page(nullptr);
    ASSERT_EQ(page.initialise(w.get_db(), w), OmErrC_ok);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    ASSERT_TRUE(page.googleGroup->isVisibleTo(&page));
    EXPECT_EQ(page.googleInit->text().toStdString(), "Sign In");
    EXPECT_FALSE(page.googleBrowse->isEnabled());
    // The box is usable with either a sign-in or an existing link; a file that already has a drive
    // link gets an enabled box even when signed out.
    EXPECT_FALSE(page.googleCheck->isEnabled()) << "no link and no sign-in";
    page.googleInit->click();
    // This must stop the test on failure, because the next line reads element 0.
    ASSERT_EQ(m_browsed.size(), 1u) << reports_text();
    EXPECT_EQ(m_browsed[0].path().toStdString(), "/o/oauth2/auth");
    EXPECT_FALSE(OmGoogleService::instance()->is_authorised()) << "until the browser returns";
    // The system settings must hold no token. When there is one, it is kept in the token store, as
    // the sign-out test does through m_tokens.
    EXPECT_EQ(omparam()->get_system_value(OmGoogleService::C_AuthTokenTag), "");
}

TEST_F(CloudFixture, GoogleSignOutClearsTheTokensAndTheLink)
{
    FakeDrive drive;
    google_on(drive);
    TestWindow& w = started(project());
    OmDatabase& db = w.get_db();
    // A token together with an expiry in the future lets sign_in succeed without a browser. Both
    // must be written after google_on, which installs a new store and empties the expiry.
    m_tokens->write(OmGoogleService::C_AuthTokenTag, "tok-0");
    const OmDate later = OmDateUtils::now() + OmDuration(3600);
    omparam()->set_system_value(OmGoogleService::C_AuthExpiresTag, later.to_string("%D %T"));
    ASSERT_EQ(OmGoogleService::instance()->sign_in(), OmErrC_ok);
    ASSERT_TRUE(OmGoogleService::instance()->is_authorised());
    OmExternalDB* link = nullptr;
    ASSERT_EQ(db.add_external(OmCloudSettingsFormQt::C_GDrive, "plan.gt", 2, link), OmErrC_ok)
        << last_error();
    OmCloudSettingsFormQt page(nullptr);
    ASSERT_EQ(page.initialise(db, w), OmErrC_ok);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    EXPECT_EQ(page.googleInit->text().toStdString(), "Sign Out");
    EXPECT_TRUE(page.googleCheck->isChecked());
    // The button does what its label says, so this click signs out. It must clear three things
    // together: the authorisation, the stored token and the file's drive link, after which the
    // label turns back to "Sign In".
    page.googleInit->click();
    EXPECT_FALSE(OmGoogleService::instance()->is_authorised());
    EXPECT_EQ(m_tokens->read(OmGoogleService::C_AuthTokenTag), "");
    EXPECT_EQ(db.get_external_type(OmCloudSettingsFormQt::C_GDrive), nullptr);
    EXPECT_EQ(page.googleInit->text().toStdString(), "Sign In");
}

// "Select File" needs two or more files in the shared folder.
TEST_F(CloudFixture, SelectFileNeedsTwoSharedFiles)
{
    TestWindow& w = started(project());
    // A second service object plays another machine using the same folder. Its host is overridden
    // before the index name is asked for, so the name comes from a service that already counts as
    // "elsewhere".
    OmLocalService other;
    other.override_host("elsewhere");
    other.set_index_file(other.index_file_name());
    for (const char* name : {"one.gt", "two.gt"}) {
        ASSERT_EQ(other.send(name, "text\n"), OmErrC_ok);
        // Another host's index written within the second of the last read
        // looks unchanged: the next write is a little later.
        const QString index = QString::fromStdString(other.index_file_name());
        QFile touched(index);
        // The file must be open for setFileTime to work, and ReadWrite keeps its content, where
        // WriteOnly alone would empty the index.
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        // The times differ by round as well: the index is dated 5 seconds ahead after one.gt and
        // 10 after two.gt, so the second write looks newer even if both rounds run within the same
        // second.
        const QDateTime later =
            QDateTime::currentDateTime().addSecs(std::string(name) == "one.gt" ? 5 : 10);
        ASSERT_TRUE(touched.setFileTime(later, QFileDevice::FileModificationTime));
        touched.close();
        // A new page in each round takes its button state from the listing of that moment: one
        // file leaves the button disabled, two enable it.
        OmCloudSettingsFormQt page(nullptr);
        ASSERT_EQ(page.initialise(w.get_db(), w), OmErrC_ok);
        ASSERT_EQ(page.update_display(), OmErrC_ok);
        std::string listed;
        for (const std::string& f : OmLocalService::instance()->file_list()) {
            listed += f + " ";
        }
        EXPECT_EQ(page.shareBrowse->isEnabled(), std::string(name) == "two.gt")
            << name << ": " << listed;
    }
}

// Two links, one manual: "Automatic Save" shows the later row's flag, and
// OK gives both links the flag shown.
TEST_F(CloudFixture, AutomaticSaveShowsTheLaterLinkAndOkAppliesItToBoth)
{
    FakeDrive drive;
    google_on(drive);
    TestWindow& w = started(project());
    OmDatabase& db = w.get_db();
    OmExternalDB* google = nullptr;
    OmExternalDB* share = nullptr;
    ASSERT_EQ(db.add_external(OmCloudSettingsFormQt::C_GDrive, "plan.gt", 2, google), OmErrC_ok);
    ASSERT_EQ(db.add_external(OmCloudSettingsFormQt::C_CloudShare, "plan.gt", 2, share), OmErrC_ok);
    // Traced for the first round: google gets manual false and share true, the page shows
    // Automatic Save off, and read_form makes both manual. The second round starts by setting the
    // flags apart again, and must end with both false.
    for (bool shareManual : {true, false}) {
        SCOPED_TRACE(shareManual ? "share manual" : "google manual");
        google->set_manual(!shareManual);
        share->set_manual(shareManual);
        OmCloudSettingsFormQt page(nullptr);
        ASSERT_EQ(page.initialise(db, w), OmErrC_ok);
        ASSERT_EQ(page.update_display(), OmErrC_ok);
        // Not signed in: the Google box is checked and enabled, its
        // "Select File" is not.
        EXPECT_TRUE(page.googleCheck->isChecked());
        // The existing link keeps the box enabled without a sign-in, so the user can still remove
        // it.
        EXPECT_TRUE(page.googleCheck->isEnabled());
        EXPECT_FALSE(page.googleBrowse->isEnabled());
        EXPECT_EQ(page.googleInit->text().toStdString(), "Sign In");
        EXPECT_TRUE(page.shareCheck->isChecked());
        EXPECT_EQ(page.cloudAutoCheck->isChecked(), !shareManual);
        ASSERT_EQ(page.read_form(), OmErrC_ok);
        EXPECT_EQ(db.get_external_type(OmCloudSettingsFormQt::C_GDrive)->get_manual(), shareManual);
        EXPECT_EQ(db.get_external_type(OmCloudSettingsFormQt::C_CloudShare)->get_manual(),
                  shareManual);
    }
}

// The cloud button: a link whose service is not available shows the
// unavailable image and a press only says so; an idle link shows in sync
// after a push and push-needed after a change.
TEST_F(CloudFixture, CloudButtonFollowsTheLinksState)
{
    // Without a client identity the Google Drive service is not available.
    TestWindow& w = started(project());
    OmDatabase& db = w.get_db();
    OmExternalDB* link = nullptr;
    ASSERT_EQ(db.add_external(OmCloudSettingsFormQt::C_GDrive, "plan.gt", 2, link), OmErrC_ok);
    ASSERT_EQ(db.get_cloud_state(), 1);
    OmCloudButtonQt button(&w, &w);
    EXPECT_TRUE(button.isVisibleTo(&w));
    EXPECT_EQ(button.get_shown(), OmCloudButtonQt::E_Off);
    // The unsaved change makes the refusal visible: had the press saved anything, needs_save would
    // be false afterwards.
    change(db, "kept for later");
    // Emptied so that the comparison below, which is for the whole list, allows exactly one
    // message from this press.
    om_messagebox_test_messages().clear();
    button.click();
    EXPECT_EQ(om_messagebox_test_messages(),
              std::vector<std::string>{"Cloud service not available."});
    EXPECT_TRUE(asked("Push to Cloud"));
    EXPECT_TRUE(db.needs_save()) << "nothing was saved or pushed";

    // The drive link goes first, so that the share link is the only one left and the button's
    // state can come from it alone.
    ASSERT_EQ(db.remove_external(OmCloudSettingsFormQt::C_GDrive), OmErrC_ok);
    ASSERT_EQ(db.add_external(OmCloudSettingsFormQt::C_CloudShare, "plan.gt", 2, link), OmErrC_ok);
    // The new link may need some event handling before it reaches this state, so the test waits
    // for it before pressing.
    ASSERT_TRUE(omtest::wait_until([&] { return db.get_cloud_state() == 4; }))
        << db.get_cloud_state();
    // One press both saves the file and pushes it. The checks follow without a wait, so both must
    // be done when click returns.
    button.click();
    EXPECT_FALSE(db.needs_save());
    EXPECT_FALSE(db.needs_push());
    EXPECT_EQ(button.get_shown(), OmCloudButtonQt::E_InSync);
    change(db, "not pushed yet");
    button.update_state();
    // The image is compared with what needs_push says, and the next check requires needs_push to
    // be true. Together they demand the push image.
    EXPECT_EQ(button.get_shown(),
              db.needs_push() ? OmCloudButtonQt::E_Push : OmCloudButtonQt::E_InSync);
    EXPECT_TRUE(db.needs_push()) << "a change waits for its push";
}

// "Select File" opens the set-up wizard in its service's mode over the
// page; "Info" shows the last merges, and closing copies them.
TEST_F(CloudFixture, SelectFileOpensTheWizardAndInfoShowsTheMerges)
{
    FakeDrive drive;
    google_on(drive);
    TestWindow& w = started(project());
    OmDatabase& db = w.get_db();
    OmExternalDB* link = nullptr;
    ASSERT_EQ(db.add_external(OmCloudSettingsFormQt::C_CloudShare, "plan.gt", 2, link), OmErrC_ok);
    OmCloudSettingsFormQt page(nullptr);
    ASSERT_EQ(page.initialise(db, w), OmErrC_ok);
    ASSERT_EQ(page.update_display(), OmErrC_ok);
    std::vector<int> modes;
    std::vector<QWidget*> parents;
    // The hook stands in for the wizard and records each call. It captures locals by reference, so
    // it must be taken out again before they go out of scope.
    OmDBLoadQt::set_setup_hook(
        [&](OmDBManagerQt& window, int mode, QWidget* parent, const OmSlotQt&) {
            EXPECT_EQ(&window, &w);
            modes.push_back(mode);
            parents.push_back(parent);
            return OmErrC_ok;
        });
    for (QPushButton* browse : {page.googleBrowse, page.shareBrowse}) {
        // Neither button need be enabled here, as there is no sign-in and the share has not been
        // filled, and click does nothing on a disabled button.
        browse->setEnabled(true);
        browse->click();
    }
    OmDBLoadQt::set_setup_hook(nullptr);
    // The modes follow the order of the loop: 2 from the Google button, then 3 from the share
    // button.
    EXPECT_EQ(modes, (std::vector<int>{2, 3}));
    EXPECT_EQ(parents, (std::vector<QWidget*>{&page, &page})) << "the page is its own dialog";

    std::string title;
    std::string text;
    OmWidgetMgrQt::Answer answer;
    answer.kind = OmWidgetMgrQt::E_ModalDialog;
    answer.result = OmErrC_ok;
    // Runs on the open dialog while the press of Info is still in progress, so title and text are
    // filled when that click returns. A failing ASSERT in here leaves only this function, not the
    // test.
    answer.act = [&](OmDialogQt& dialog) {
        title = dialog.windowTitle().toStdString();
        auto* field = dialog.findChild<OmTextBrowserQt*>();
        ASSERT_NE(field, nullptr);
        text = field->toPlainText().toStdString();
        // Closed by its one button, as the user closes it.
        QPushButton* close = nullptr;
        for (QPushButton* b : dialog.findChildren<QPushButton*>()) {
            // Buttons the dialog holds but does not show are passed over, so the one pressed is
            // one the user could reach.
            if (b->text() == "Close" && b->isVisibleTo(&dialog)) {
                close = b;
            }
        }
        ASSERT_NE(close, nullptr);
        close->click();
    };
    OmWidgetMgrQt::script(answer);
    // Emptied first, so that any text found at the end must have been put there by closing the
    // dialog.
    QApplication::clipboard()->clear();
    page.infoButton->click();
    EXPECT_EQ(OmWidgetMgrQt::pending_answers(), 0);
    EXPECT_EQ(title, "Cloud Merge Information");
    EXPECT_EQ(text, db.get_merge_details());
    // Equality alone would also hold for two empty texts; finding the linked file's name shows
    // that there was something to display.
    EXPECT_NE(text.find("plan.gt"), std::string::npos) << text;
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), text) << "closing copies";
}

namespace
{
// A database that says whether it holds anything of the user's yet.
class UserDataDatabase : public OmDatabase
{
public:
    explicit UserDataDatabase(bool has) : OmDatabase("Zizev"), m_has(has) {}
    // The answer is fixed by the constructor and has nothing to do with the content, so a case
    // needs no real notes or tasks to count as having user data.
    bool has_user_data() const override { return m_has; }
    bool m_has;
};
} // namespace

// A service that lists files already: an empty database takes the copy
// (its own write stamp given up first), one with data merges and keeps it;
// an empty service always merges.
TEST_F(CloudFixture, TheAddModeFollowsTheServicesFilesAndTheUsersData)
{
    // The write stamp tells which way was taken: it is gone only when the service has files and
    // the user has no data. In the other two cases the database merges and stays as it was.
    const struct {
        const char* name;
        bool filesThere, userData;
        bool stampKept;
    } cases[] = {
        {"files, empty database", true, false, false},
        {"files, user data", true, true, true},
        {"no files, empty database", false, false, true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case (the share's path with 1, 2 or 3 added) keeps the files sent
        // in one case out of the next one's listing.
        const std::string share = m_share + std::to_string(++n);
        ASSERT_EQ(om_create_dir(share, true), OmErrC_ok);
        OmLocalService::set_syncdir(share);
        // A service of its own, whose listing is of this folder only.
        OmLocalService service;
        // The page reaches the service through instance(), so the local object has to take its
        // place before the page is made.
        OmLocalService* const before = OmLocalService::exchange_instance(&service);
        // Used as a scope guard: the deleter deletes nothing and only puts the former instance
        // back, also when an ASSERT leaves early. It needs a non-null pointer, or it would not be
        // called. Being declared after service, it runs before service is destroyed.
        const std::unique_ptr<void, std::function<void(void*)>> restore(
            &service, [before](void*) { OmLocalService::exchange_instance(before); });
        if (c.filesThere) {
            OmLocalService other;
            other.override_host("elsewhere");
            other.set_index_file(other.index_file_name());
            ASSERT_EQ(other.send("other.gt", "text\n"), OmErrC_ok);
        }
        // Confirms the case's premise before the page acts on it, so a wrong listing is not
        // mistaken for a wrong choice of mode.
        ASSERT_EQ(OmLocalService::instance()->file_list().empty(), !c.filesThere);
        // The database must be of the special type, so the window is built by hand. The fixture's
        // vectors own both objects, and the references taken from them stay good when the vectors
        // grow, because the elements are pointers.
        m_dbs.push_back(std::make_unique<UserDataDatabase>(c.userData));
        OmDatabase& db = *m_dbs.back();
        m_windows.push_back(std::make_unique<TestWindow>(db));
        TestWindow& w = *m_windows.back();
        const std::string file = project(std::string("mode") + std::to_string(n) + ".gt");
        ASSERT_EQ(w.start(file, false, 60000, 300000, "GuiTest", 0), OmErrC_ok) << last_error();
        ASSERT_TRUE(settled(w));
        // Saving puts the write stamp on the database. Without one to begin with, an empty host at
        // the end would not show that it was given up.
        ASSERT_EQ(db.save(true, false, false), OmErrC_ok) << last_error();
        ASSERT_FALSE(db.get_write_host().empty());
        OmCloudSettingsFormQt page(nullptr);
        ASSERT_EQ(page.initialise(db, w), OmErrC_ok);
        ASSERT_EQ(page.update_display(), OmErrC_ok);
        page.shareCheck->setChecked(true);
        ASSERT_NE(db.get_external_type(OmCloudSettingsFormQt::C_CloudShare), nullptr)
            << reports_text();
        EXPECT_EQ(!db.get_write_host().empty(), c.stampKept);
        // The window outlives this round but the service does not, so the project with its link is
        // unloaded while the service still exists.
        w.do_unload();
    }
}

// A Google Drive link before its first listing shows the initialising
// image.
TEST_F(CloudFixture, CloudButtonShowsInitialisingBeforeTheFirstListing)
{
    FakeDrive drive;
    google_on(drive);
    TestWindow& w = started(project());
    OmDatabase& db = w.get_db();
    OmExternalDB* link = nullptr;
    ASSERT_EQ(db.add_external(OmCloudSettingsFormQt::C_GDrive, "plan.gt", 2, link), OmErrC_ok);
    OmCloudButtonQt button(&w, &w);
    // Nothing between adding the link and these checks waits for the drive, so its listing has not
    // come in. The button takes the right image in its constructor, without a call to
    // update_state.
    EXPECT_EQ(db.get_cloud_state(), 0);
    EXPECT_EQ(button.get_shown(), OmCloudButtonQt::E_Init);
    grab(button, "cloud_button_init");
}
