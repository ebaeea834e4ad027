// The "Sync from another device" branch: waiting for the shared file list
// and for the data, the copy handed to the window, Back, and downloads that
// fail without touching the user's own file. The shared folder lives in the
// test's folder; the cloud drive is the loopback stand-in.
#include "LibComms/cloud/omgcloudservice.h"
#include "LibComms/web/omfakedrive.h"
#include "LibComms/web/omgoogleservice.h"
#include "LibComms/web/omtokenstore.h"
#include "LibGui/base/ommessagebox.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "common/omtestutil.h"
#include "setupfixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTcpServer>

using namespace dbwindowtest;
using setuptest::SetupFixture;

namespace
{
// Drives the real wizard over a shared folder: a test queues the answers, lets to_waitlist() bring
// the wizard to its wait, and then either runs the event loop or calls the wizard's steps itself.
// DriveSetupFixture builds on it for the cloud drive.
class CloudSetupFixture : public SetupFixture
{
protected:
    // The wizard on the shared-folder path up to the file-list wait: the
    // notice answered Ok and the transfer file chosen in the shared folder.
    std::unique_ptr<OmDataSetupQt> to_waitlist(OmDBManagerQt& w, OmDataSetupQt::E_StartMode mode)
    {
        auto wizard = shown(w, mode);
        // Both answers are queued before cloud_share() asks for them, the notice's first and the
        // chooser's second. With nothing queued a box counts as closed, and the wizard stays where
        // it was.
        script_message(OmMessageBox::C_Ok);
        script_file(m_share + "/transfer.gt");
        wizard->cloud_share();
        // The service is set only after the folder has been chosen, so a non-null pointer marks
        // the start of the wait. EXPECT is used because a gtest ASSERT returns without a value and
        // cannot stand in a function that returns the wizard.
        EXPECT_TRUE(omtest::wait_until([&] { return wizard->get_service() != nullptr; }))
            << reports_text();
        return wizard;
    }
    std::string project_text() const { return read_all(project("source.gt")); }
};
} // namespace

TEST_F(CloudSetupFixture, OneSharedFileIsDownloadedAndOpened)
{
    const std::string text = project_text();
    // The other device lists the file under a path. The wizard keeps only the last part, so
    // "a/b/plan.gt" is expected below as "plan.gt", directly in the data folder.
    other_device_writes("a/b/plan.gt", text);
    TestWindow& w = make_window();
    auto wizard = to_waitlist(w, OmDataSetupQt::E_Full);
    EXPECT_EQ(QDir::cleanPath(QString::fromStdString(OmLocalService::get_syncdir())),
              QString::fromStdString(m_share))
        << "the transfer file's folder";
    // A QSignalSpy counts only what is emitted after it is made, so it has to exist before the
    // next wait lets the event loop finish the download.
    QSignalSpy ended(wizard.get(), &OmDialogQt::finished_closing);
    // The wait goes straight to the download: no list to choose from.
    ASSERT_TRUE(omtest::wait_until([&] { return ended.count() == 1; })) << reports_text();
    // The first index is the emission and the second its argument: this is the result code of the
    // one and only closing.
    EXPECT_EQ(ended[0][0].toInt(), OmErrC_okCreate);
    EXPECT_EQ(wizard->get_filename(), "plan.gt");
    ASSERT_TRUE(settled(w));
    const std::string local = omapplication().get_data_dir() + "/plan.gt";
    EXPECT_TRUE(w.is_db_loaded()) << last_error();
    EXPECT_EQ(w.get_dbname(), local);
    EXPECT_EQ(read_all(local), text);
    EXPECT_FALSE(om_file_exists(omapplication().get_scratch_dir() + "/plan.gt"))
        << "the scratch copy goes";
}

TEST_F(CloudSetupFixture, SeveralSharedFilesAreListedToChooseFrom)
{
    other_device_writes("first.gt", project_text());
    other_device_writes("second.gt", project_text());
    TestWindow& w = make_window();
    auto wizard = to_waitlist(w, OmDataSetupQt::E_Full);
    // The page is read without a further wait, so the list has to be up by the time the service is
    // set. It is an ASSERT because the rows read below would not exist on another page.
    ASSERT_EQ(page(*wizard), wizard->fileListPage);
    ASSERT_EQ(wizard->fileList->topLevelItemCount(), 2);
    for (int n = 0; n < 2; ++n) {
        QTreeWidgetItem* row = wizard->fileList->topLevelItem(n);
        EXPECT_EQ(row->text(0).toStdString(), n == 0 ? "first.gt" : "second.gt");
        // The row's place in the list is its id: the first row has OmId(0, -1, -1) and the second
        // OmId(1, -1, -1). A change in the order of the rows has to keep text and id together.
        EXPECT_EQ(wizard->fileList->get_item_id(row), OmId(n, -1, -1));
    }
    grab(*wizard, "datasetup_filelist");
    guitest::press_row(wizard->fileList, wizard->fileList->topLevelItem(1));
    // The spy is made after the press, which holds as long as the wizard ends later from the event
    // loop and not inside the press itself.
    QSignalSpy ended(wizard.get(), &OmDialogQt::finished_closing);
    ASSERT_TRUE(omtest::wait_until([&] { return ended.count() == 1; })) << reports_text();
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(w.get_dbname(), omapplication().get_data_dir() + "/second.gt") << last_error();
}

TEST_F(CloudSetupFixture, WaitingTextsGrowAndStartAgain)
{
    TestWindow& w = make_window();
    auto wizard = to_waitlist(w, OmDataSetupQt::E_Full);
    ASSERT_EQ(page(*wizard), wizard->waitListPage) << "nothing shared yet";
    grab(*wizard, "datasetup_waitlist");
    // The first poll has run; eleven more give twelve dots, the next none.
    const std::string base = OmDataSetupQt::C_ListWaitText;
    // The polls are called directly, without waiting in between, so the count does not hang on
    // timing. One dot is there from the first poll, eleven calls bring it to twelve, and the
    // thirteenth poll in all drops back to the bare text.
    for (int n = 1; n < 12; ++n) {
        wizard->go_waitlist();
    }
    EXPECT_EQ(wizard->cloudWaitLabel4->text().toStdString(), base + std::string(12, '.'));
    wizard->go_waitlist();
    EXPECT_EQ(wizard->cloudWaitLabel4->text().toStdString(), base);
}

TEST_F(CloudSetupFixture, DownloadWaitDotsGrowUntilTheDataArrives)
{
    // Writing the file properly first is what gets it into the index. Taking only the data away
    // afterwards leaves a listed file that cannot be fetched yet.
    other_device_writes("plan.gt", project_text());
    // The share's index lists the file, but its data has not arrived yet.
    const QDir share(QString::fromStdString(m_share));
    for (const QString& name : share.entryList(QDir::Files)) {
        // The name is matched by a part of it, so a stored name that carries more than "plan.gt"
        // is found too. entryList() has returned a finished list, so removing files inside the
        // loop does not disturb it.
        if (name.contains("plan.gt")) {
            ASSERT_TRUE(QFile::remove(share.filePath(name)));
        }
    }
    TestWindow& w = make_window();
    auto wizard = to_waitlist(w, OmDataSetupQt::E_Full);
    ASSERT_TRUE(omtest::wait_until([&] { return page(*wizard) == wizard->cloudPage3; }));
    grab(*wizard, "datasetup_downloadwait");
    const std::string base = OmDataSetupQt::C_DownloadWaitText;
    // The wait may have added dots by itself before this point. Setting the bare text gives the
    // count below a known start.
    wizard->cloudWaitLabel->setText(QString::fromStdString(base));
    // Dots are added up to the longest text, then it starts again.
    const std::size_t room = OmDataSetupQt::C_MaxWaitLength - base.size();
    ASSERT_GT(room, 0u);
    // With a base text of 30 characters and a limit of 40, for example, room would be 10: ten
    // calls give ten dots, and the eleventh call starts again from the bare text.
    for (std::size_t n = 1; n <= room; ++n) {
        wizard->refresh_wait();
    }
    EXPECT_EQ(wizard->cloudWaitLabel->text().toStdString(), base + std::string(room, '.'));
    wizard->refresh_wait();
    EXPECT_EQ(wizard->cloudWaitLabel->text().toStdString(), base);

    QSignalSpy ended(wizard.get(), &OmDialogQt::finished_closing);
    // The wizard is still waiting for the same file, so writing it again, now with its data left
    // in place, has to end the wait without any click.
    other_device_writes("plan.gt", project_text());
    ASSERT_TRUE(omtest::wait_until([&] { return ended.count() == 1; })) << reports_text();
    EXPECT_EQ(ended[0][0].toInt(), OmErrC_okCreate);
}

TEST_F(CloudSetupFixture, BackStopsTheWaitAndNoPollFollows)
{
    TestWindow& w = make_window();
    auto wizard = to_waitlist(w, OmDataSetupQt::E_Full);
    ASSERT_EQ(page(*wizard), wizard->waitListPage);
    wizard->cloudBackButton4->click();
    // In the full set-up Back has a page to return to. In a start mode that opens directly on the
    // cloud step the same button ends the wizard, as BackInACloudModeEndsTheWizard shows.
    EXPECT_EQ(page(*wizard), wizard->cloudPage2);
    EXPECT_TRUE(wizard->get_filename().empty());
    // The label is remembered because each poll changes its dots: the same text after the pause
    // below shows that no poll ran unseen.
    const QString dots = wizard->cloudWaitLabel4->text();
    // A file arriving now is not taken: the wait has ended.
    other_device_writes("plan.gt", project_text());
    QSignalSpy ended(wizard.get(), &OmDialogQt::finished_closing);
    // This wait is meant to run out. It keeps the event loop turning for 2500 ms, so that a poll
    // left over from before Back would get its chance to fire and move the page.
    EXPECT_FALSE(omtest::wait_until([&] { return page(*wizard) != wizard->cloudPage2; }, 2500));
    EXPECT_EQ(wizard->cloudWaitLabel4->text(), dots);
    EXPECT_EQ(ended.count(), 0);

    // A new wait started by the user runs at once.
    script_message(OmMessageBox::C_Ok);
    script_file(m_share + "/transfer.gt");
    wizard->cloudShareButton->click();
    // The spy from before the pause is used again. It stood at zero, so a count of one belongs to
    // the new wait, which finds the file that the ended wait left alone.
    ASSERT_TRUE(omtest::wait_until([&] { return ended.count() == 1; })) << reports_text();
    EXPECT_EQ(ended[0][0].toInt(), OmErrC_okCreate);
}

TEST_F(CloudSetupFixture, BackInACloudModeEndsTheWizard)
{
    TestWindow& w = make_window();
    // The wizard stands on the wait page in each round, yet all three Back buttons are tried.
    // click() needs a button to be enabled, not visible, so those on the other pages can be
    // pressed as well.
    for (QPushButton* OmDataSetupQt::*back :
         {&OmDataSetupQt::cloudBackButton4, &OmDataSetupQt::cloudBackButton3,
          &OmDataSetupQt::fileListBack}) {
        // The flag is still set from the wizard of the round before. It is cleared so that the new
        // wizard starts as if it were the first.
        m_started = false;
        script_message(OmMessageBox::C_Ok);
        script_file(m_share + "/transfer.gt");
        auto wizard = shown(w, OmDataSetupQt::E_CloudShare);
        ASSERT_TRUE(omtest::wait_until([&] { return page(*wizard) == wizard->waitListPage; }))
            << "the start mode's own first step";
        QSignalSpy ended(wizard.get(), &OmDialogQt::finished_closing);
        (wizard.get()->*back)->click();
        // Nothing is waited for between the click and this check: Back has to close the wizard
        // within the click.
        ASSERT_EQ(ended.count(), 1);
        EXPECT_EQ(ended[0][0].toInt(), OmErrC_okCancel);
    }
}

TEST_F(CloudSetupFixture, DismissedNoticeOrChooserLeavesTheWizardWhereItWas)
{
    TestWindow& w = make_window();
    auto wizard = shown(w, OmDataSetupQt::E_Full);
    wizard->go_cloud2();
    wizard->cloud_share(); // no answer: the box was closed
    // Any step the wizard has put off to the event loop gets its turn here, before the page is
    // checked.
    QApplication::processEvents();
    EXPECT_EQ(page(*wizard), wizard->cloudPage2);
    script_message(OmMessageBox::C_Ok);
    wizard->cloud_share(); // the chooser is cancelled
    // Again a wait that should run out: 300 ms in which a cancelled chooser must not lead on to
    // the file list.
    EXPECT_FALSE(omtest::wait_until([&] { return page(*wizard) != wizard->cloudPage2; }, 300));
    EXPECT_EQ(wizard->get_service(), nullptr);
}

TEST_F(CloudSetupFixture, FailedDownloadsLeaveTheLocalFileAlone)
{
    // The user's own file of the same name, which a failed download must
    // neither replace nor move aside.
    const std::string local = omapplication().get_data_dir() + "/plan.gt";
    const std::string mine = project_text();
    write_all(local, mine);
    const std::string scratch = omapplication().get_scratch_dir();
    // Each case is one way to fail: the name the share lists, the data behind it, and the words
    // for the test's messages. The first has a good name with bad data, the second good data with
    // a name of the wrong kind.
    struct Case {
        const char* listed;
        std::string data;
        const char* why;
    };
    const Case cases[] = {
        {"plan.gt", "not a data file at all\n", "the data is no data file"},
        {"plan.sh", project_text(), "not this application's file"},
    };
    for (const Case& c : cases) {
        // With the same share, the second case would still meet the plan.gt of the first beside
        // its own file.
        new_share();
        other_device_writes(c.listed, c.data);
        TestWindow& w = make_window();
        auto wizard = to_waitlist(w, OmDataSetupQt::E_Full);
        QSignalSpy ended(wizard.get(), &OmDialogQt::finished_closing);
        // A failed download takes the wizard back to the page where the user can start again,
        // instead of closing it.
        EXPECT_TRUE(omtest::wait_until([&] { return page(*wizard) == wizard->cloudPage2; }))
            << c.why << page(*wizard)->objectName().toStdString();
        EXPECT_EQ(ended.count(), 0) << c.why << ": never shown as success";
        EXPECT_FALSE(OmErrorQt::reports().empty()) << c.why << ": reported";
        EXPECT_EQ(read_all(local), mine) << c.why;
        EXPECT_FALSE(om_file_exists(local + ".cloudBack")) << c.why;
        EXPECT_FALSE(w.is_db_loaded()) << c.why;
        EXPECT_FALSE(om_file_exists(scratch + "/plan.sh")) << c.why;
        // The reports have to go before the next case. Otherwise the check for a report would be
        // met by the first case's error, even if the second reported nothing.
        OmErrorQt::clear_reports();
        get_omerror()->clear_all();
    }
}

TEST_F(CloudSetupFixture, AHandOverThatFailsKeepsTheDownloadedCopy)
{
    const std::string text = project_text();
    other_device_writes("plan.gt", text);
    TestWindow& w = make_window();
    // The window cannot take the copy: where it would go, a link points
    // into a folder that does not exist.
    const std::string local = omapplication().get_data_dir() + "/plan.gt";
    // A link can be made only in a folder that exists, so the data folder is created first.
    // QFile::link() also refuses a name already in use, hence the removal that follows.
    ASSERT_EQ(om_create_dir(omapplication().get_data_dir(), true), OmErrC_ok);
    QFile::remove(QString::fromStdString(local));
    ASSERT_TRUE(QFile::link(temp_dir() + "/missing/plan.gt", QString::fromStdString(local)));
    auto wizard = to_waitlist(w, OmDataSetupQt::E_Full);
    QSignalSpy ended(wizard.get(), &OmDialogQt::finished_closing);
    EXPECT_TRUE(omtest::wait_until([&] { return page(*wizard) == wizard->cloudPage2; }))
        << page(*wizard)->objectName().toStdString();
    EXPECT_EQ(ended.count(), 0) << "never shown as success";
    EXPECT_FALSE(w.is_db_loaded());
    const std::string kept = omapplication().get_scratch_dir() + "/plan.gt";
    EXPECT_EQ(read_all(kept), text) << "the service gives its data once: the copy stays";
    // The user has to be told the full path of the kept copy, since the wizard will not be able to
    // fetch the data a second time.
    EXPECT_NE(reports_text().find(kept), std::string::npos) << reports_text();
    EXPECT_FALSE(om_file_exists(local + ".cloudBack"));
    // This removes the link itself. It points nowhere, so there is no file behind it to lose.
    QFile::remove(QString::fromStdString(local));
    OmErrorQt::clear_reports();
    get_omerror()->clear_all();
}

// usable_name() takes the part after the last slash and accepts it when it ends in .gt, has
// something before the ending and holds no control character. So "a/b/Data.gt" gives "Data.gt",
// while "dir/" leaves an empty name and is refused.
TEST_F(CloudSetupFixture, UsableNames)
{
    const struct {
        const char* listed;
        const char* name;
        bool ok;
    } cases[] = {{"plan.gt", "plan.gt", true}, {"a/b/Data.gt", "Data.gt", true},
                 {"..", "..", false},          {"", "", false},
                 {"dir/", "", false},          {"plan.txt", "plan.txt", false},
                 {".gt", ".gt", false},        {"tab\there.gt", "tab\there.gt", false}};
    for (const auto& c : cases) {
        std::string name;
        EXPECT_EQ(OmDataSetupQt::usable_name(c.listed, name), c.ok) << c.listed;
        // The name handed back is compared for accepted entries alone, so callers should use it
        // only after a true result.
        if (c.ok) {
            EXPECT_EQ(name, c.name);
        }
    }
}

// --- The cloud drive -----------------------------------------------------------------

namespace
{
// The drive service is one shared instance that outlives the test. SetUp() points it at the
// loopback drive, and TearDown() has to take back what refers to this fixture.
class DriveSetupFixture : public CloudSetupFixture
{
protected:
    void SetUp() override
    {
        CloudSetupFixture::SetUp();
        OmGoogleService* google = OmGoogleService::instance();
        for (const char* tag : {OmGoogleService::C_AuthHostTag, OmGoogleService::C_TokenHostTag,
                                OmGoogleService::C_RestHostTag}) {
            omparam()->set_system_value(tag, m_drive.base().toStdString());
        }
        omparam()->set_system_value(OmGoogleService::C_AuthExpiresTag, "");
        auto store = std::make_unique<OmMemoryTokenStore>();
        // The plain pointer is taken before the move, because the unique_ptr is empty afterwards.
        // The service then owns the store, and m_tokens may be used only while the service keeps
        // it.
        m_tokens = store.get();
        google->set_token_store(std::move(store));
        google->initialise(OmGCloudService::google_dir(), "client-1", "secret-1");
        QTcpServer probe;
        // Port 0 lets the system pick a free port. The probe closes when SetUp() returns, which
        // leaves the number free for the sign-in's redirect.
        probe.listen(QHostAddress(QHostAddress::LocalHost), 0);
        google->set_redirect_port(probe.serverPort());
        // Sign-in addresses are recorded instead of opened. The lambda holds a pointer to this
        // fixture, so it must not stay installed after the test.
        OmGoogleService::set_browser([this](const QUrl& url) { m_browsed.push_back(url); });
    }
    void TearDown() override
    {
        OmGoogleService* google = OmGoogleService::instance();
        google->authorise(false);
        google->initialise(temp_dir().toStdString() + "/gdrive", "", "");
        // Replaces the recorder, whose captured fixture is about to be destroyed, with one that
        // ignores the address.
        OmGoogleService::set_browser([](const QUrl&) {});
        CloudSetupFixture::TearDown();
    }
    FakeDrive m_drive;
    OmMemoryTokenStore* m_tokens = nullptr;
    std::vector<QUrl> m_browsed;
};
} // namespace

TEST_F(DriveSetupFixture, DriveSignsInThroughTheBrowserAndWaitsForTheMirror)
{
    // A token from an earlier sign-in is planted before the wizard starts, so the empty value read
    // later shows that the start removed it.
    m_tokens->write(OmGoogleService::C_AuthTokenTag, "tok-stale");
    TestWindow& w = make_window();
    auto wizard = shown(w, OmDataSetupQt::E_GoogleDrive);
    ASSERT_TRUE(omtest::wait_until([&] { return page(*wizard) == wizard->waitListPage; }))
        << reports_text() << last_error();
    ASSERT_EQ(m_browsed.size(), 1u) << "the sign-in opened the recorded browser";
    EXPECT_EQ(m_browsed[0].path().toStdString(), "/o/oauth2/auth");
    EXPECT_EQ(m_tokens->read(OmGoogleService::C_AuthTokenTag), "") << "stale token dropped";
    EXPECT_EQ(wizard->get_service(), OmGCloudService::instance());
    for (const QUrl& url : m_browsed) {
        EXPECT_FALSE(url.toString().contains("secret-1")) << "the client secret stays out";
    }
    EXPECT_TRUE(OmErrorQt::reports().empty()) << reports_text();

    // The drive's sync brings another device's copy into the mirror.
    OmGCloudService other;
    other.override_host("otherhost");
    other.set_index_file(other.index_file_name());
    ASSERT_EQ(other.send("plan.gt", project_text()), OmErrC_ok) << last_error();
    QSignalSpy ended(wizard.get(), &OmDialogQt::finished_closing);
    ASSERT_TRUE(omtest::wait_until([&] { return ended.count() == 1; })) << reports_text();
    EXPECT_EQ(ended[0][0].toInt(), OmErrC_okCreate);
    ASSERT_TRUE(settled(w));
    EXPECT_EQ(w.get_dbname(), omapplication().get_data_dir() + "/plan.gt") << last_error();
}
