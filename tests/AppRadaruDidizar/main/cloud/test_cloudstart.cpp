// The program starts its cloud services before its first window: the drive
// gets the client the user's settings name (none is built in), the share
// watchers run, and a project kept on the drive is listed there once it
// has loaded; an unlinked project sends nothing. The drive is a loopback
// stand-in; nothing leaves the machine.
#include "AppRadaruDidizar/main/appproject.h"

#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "LibComms/cloud/omgcloudservice.h"
#include "LibComms/cloud/omlocalservice.h"
#include "LibComms/web/omgoogleservice.h"
#include "LibComms/web/omtokenstore.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/engine/omexternaldb.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibDatabase/qt/omcloudsettingsformqt.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibGui/qt/framework/omqtapp.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "tests/LibComms/web/omfakedrive.h"
#include "tests/common/omtestutil.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace
{

// Blanked before and after each test, because these settings live in the process-wide parameters
// and outlast a fixture. A test that writes another service setting should add its tag here, or
// the value carries over to the next test. The access token is not among them: it goes into the
// token store.
const char* const C_Tags[] = {OmGoogleService::C_ClientIdTag, OmGoogleService::C_ClientSecretTag,
                              OmGoogleService::C_AuthHostTag, OmGoogleService::C_TokenHostTag,
                              OmGoogleService::C_RestHostTag, OmGoogleService::C_AuthExpiresTag,
                              OmGoogleService::C_LastSyncTag};

// Each test gets a new fixture, but the services, parameters and error object it sets up are
// shared by the whole process. So TearDown has to undo what SetUp and the test body change in
// them.
class CloudStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Errors come back as return codes during a test, with no output stream, so the
        // expectations can compare codes and print error_text() themselves. TearDown goes back to
        // throwing and to std::cerr.
        OmError* error = get_omerror();
        error->clear_all();
        error->set_action(OmErrAct_Return, 3);
        error->set_stream(nullptr, 5);
        ASSERT_TRUE(m_dir.isValid());
        // An argv as main() gets it: a pointer into the buffer of m_arg0, then the closing null.
        // The strings and the array are members so that they outlive the application object.
        m_argv = {m_arg0.data(), nullptr};
        // The cast holds only because the test binary creates its application as an OmQtApp; with
        // a plain QApplication it would be undefined behaviour.
        m_app = std::make_unique<AppProject>(m_argc, m_argv.data(),
                                             *static_cast<OmQtApp*>(QCoreApplication::instance()));
        ASSERT_EQ(m_app->setup_parameters(), OmErrC_ok);
        omparam()->set_system_value(OmApplication::C_LastDBFile, "");
        omparam()->set_system_value(OmApplication::C_NumLastFiles, "");
        omparam()->set_system_value(OmApplication::C_LastSession, "");
        m_app->load_recent();
        for (const char* tag : C_Tags) {
            omparam()->set_system_value(tag, "");
        }
        // Must follow the loop above, which blanks these three tags too; in the other order the
        // loopback address would be wiped again.
        for (const char* tag : {OmGoogleService::C_AuthHostTag, OmGoogleService::C_TokenHostTag,
                                OmGoogleService::C_RestHostTag}) {
            omparam()->set_system_value(tag, m_drive.base().toStdString());
        }
        auto store = std::make_unique<OmMemoryTokenStore>();
        // Taken before the move, which leaves `store` null. The service owns the store from then
        // on, and this pointer is for use only until TearDown hands over another one.
        m_tokens = store.get();
        OmGoogleService::instance()->set_token_store(std::move(store));
        OmWidgetMgrQt::set_test_mode(true);
    }
    void TearDown() override
    {
        // A QPointer turns null when the window is destroyed, which is how the wait below notices
        // the deletion. It is null from the start if the test got no window.
        QPointer<RirizMainQt> w = m_app->get_main_window();
        if (!w.isNull()) {
            // A file kept on the drive asks before closing unpushed; these
            // tests only look at the start.
            EXPECT_EQ(w->do_unload(), OmErrC_ok);
            EXPECT_TRUE(w->close());
            omtest::wait_until([&] {
                // A deferred delete is normally carried out when control returns to the event loop
                // that was running; a test body never gets back there, so the events are sent by
                // hand.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return w.isNull();
            });
        }
        OmGoogleService::instance()->stop();
        m_app.reset();
        for (const char* tag : C_Tags) {
            omparam()->set_system_value(tag, "");
        }
        // An empty store, so that a token written by signed_in() does not reach the next test.
        OmGoogleService::instance()->set_token_store(std::make_unique<OmMemoryTokenStore>());
        OmWidgetMgrQt::set_test_mode(false);
        OmError* error = get_omerror();
        error->clear_all();
        error->set_action(OmErrAct_Throw, 3);
        error->set_stream(&std::cerr, 5);
    }

    static std::string error_text()
    {
        const OmErrDetails* r = get_omerror()->error_details();
        return r ? r->get_details(OmErrAsp_System) : std::string();
    }

    // A saved project with one resource; on the drive when `linked`.
    std::string project_file(bool linked)
    {
        // The classes are registered and the mode is set before the Zizev is created, so the file
        // is made as a project.
        om_planner_register_classes();
        Zizev::set_app_mode(Zizev::E_ModeProject);
        const std::string file = m_dir.filePath("Plan.omp").toStdString();
        Zizev p;
        EXPECT_EQ(p.create(file, false), OmErrC_ok) << error_text();
        auto* r = new Resource;
        r->set_username("ann");
        EXPECT_EQ(p.add_object(r, &p, ZaZorad::C_ResourceTag, "", -1, std::string(), -1),
                  OmErrC_ok);
        if (linked) {
            // The link is added before the save below, so it is part of the file the program later
            // opens; only the path leaves this function.
            OmExternalDB* link = nullptr;
            EXPECT_EQ(p.add_external(OmCloudSettingsFormQt::C_GDrive, "Plan.omp", 2, link),
                      OmErrC_ok)
                << error_text();
        }
        p.edit_settings().set_issetup(true);
        EXPECT_EQ(p.save(true, true, false), OmErrC_ok) << error_text();
        EXPECT_EQ(p.unload(), OmErrC_ok);
        return file;
    }

    // Returns null when the program made no window. The checks here do not stop the test, so
    // callers assert on the pointer. A completed load does not mean the drive has been asked yet:
    // requests may still wait for the event loop.
    RirizMainQt* run_with(const std::string& file)
    {
        m_app->load_file(file);
        EXPECT_EQ(m_app->run(), OmErrC_ok) << error_text();
        RirizMainQt* w = m_app->get_main_window();
        if (w != nullptr) {
            EXPECT_TRUE(omtest::wait_until([&] { return w->is_load_complete(); })) << error_text();
        }
        return w;
    }

    // A drive token the user got earlier, still valid.
    void signed_in()
    {
        // The token goes to the store and its expiry to the parameters; sign_in() comes after
        // both. The tests set the client id and secret before calling this. A failed assertion
        // here leaves only this helper, and the test body carries on.
        m_tokens->write(OmGoogleService::C_AuthTokenTag, "tok-0");
        const OmDate later = OmDateUtils::now() + OmDuration(3600);
        omparam()->set_system_value(OmGoogleService::C_AuthExpiresTag, later.to_string("%D %T"));
        ASSERT_EQ(OmGoogleService::instance()->sign_in(), OmErrC_ok) << error_text();
    }

    // Members are destroyed in reverse order, so the folder, the drive and the argv data declared
    // here outlast m_app.
    QTemporaryDir m_dir;
    FakeDrive m_drive;
    OmMemoryTokenStore* m_tokens = nullptr;
    std::string m_arg0 = "apptest";
    std::vector<char*> m_argv;
    int m_argc = 1;
    std::unique_ptr<AppProject> m_app;
};

TEST_F(CloudStartTest, WithoutAClientTheDriveStaysOffAndTheSharesAreWatched)
{
    RirizMainQt* w = run_with(project_file(true));
    ASSERT_NE(w, nullptr);
    // Only a build given a client has one without the user's settings.
    const bool built = *AppProject::C_CloudClientId != 0 && *AppProject::C_CloudClientSecret != 0;
    // `built` needs both constants: an id with an empty secret gives false, and the drive is then
    // expected to be off.
    EXPECT_EQ(OmGoogleService::instance()->is_available(), built);
    EXPECT_TRUE(OmGCloudService::instance()->is_running());
    EXPECT_TRUE(OmLocalService::instance()->is_running());
    // Lets work that is already queued run, so a request about to be sent would show up in the
    // check below.
    QCoreApplication::processEvents();
    if (!built) {
        EXPECT_TRUE(m_drive.requests.empty());
    }
}

TEST_F(CloudStartTest, TheUsersClientListsALinkedProjectOnTheDrive)
{
    omparam()->set_system_value(OmGoogleService::C_ClientIdTag, "client-1");
    omparam()->set_system_value(OmGoogleService::C_ClientSecretTag, "secret-1");
    signed_in();
    RirizMainQt* w = run_with(project_file(true));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(OmGoogleService::instance()->is_available());
    // The listing is sent after the load, and the loopback drive needs the event loop to turn, so
    // this polls instead of checking once. On failure the number of requests seen is printed.
    EXPECT_TRUE(
        omtest::wait_until([&] { return !m_drive.find("GET /drive/v2/files").empty(); }, 10000))
        << m_drive.requests.size();
    for (const FakeRequest& r : m_drive.requests) {
        // The token travels in its header only, never in an address.
        EXPECT_EQ(r.target.indexOf("tok-0"), -1) << r.target.toStdString();
    }
}

// Same client and token as in the test above; only the link is left out, so the link alone
// accounts for the difference.
TEST_F(CloudStartTest, AnUnlinkedProjectSendsNothingToTheDrive)
{
    omparam()->set_system_value(OmGoogleService::C_ClientIdTag, "client-1");
    omparam()->set_system_value(OmGoogleService::C_ClientSecretTag, "secret-1");
    signed_in();
    RirizMainQt* w = run_with(project_file(false));
    ASSERT_NE(w, nullptr);
    // Shows that the drive is on, so the missing listing is not merely the result of a disabled
    // service.
    EXPECT_TRUE(OmGoogleService::instance()->is_available());
    // There is no event to wait for when nothing should happen, so a few passes give a queued
    // listing the chance to go out.
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(m_drive.find("GET /drive/v2/files").empty());
}

} // namespace
