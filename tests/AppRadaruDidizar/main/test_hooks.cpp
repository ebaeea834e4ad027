// The planner's application object installs every hook through which the
// lower layers reach its screens, and restores the display-free defaults when
// it ends. Each hook is compared with its default, so a missing installation
// names itself; then the program's own hooks are tried one by one.
#include "AppRadaruDidizar/main/appproject.h"
#include "AppRadaruDidizar/main/appscripttrust.h"

#include "LibComms/cloud/omcloudservice.h"
#include "LibComms/email/omemailhooks.h"
#include "LibComms/web/omgoogleservice.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorhooks.h"
#include "LibCore/help/omhelp.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibGui/base/omnotifyscheme.h"
#include "LibGui/qt/dialogs/omselectboxqt.h"
#include "LibGui/qt/framework/omformitemqt.h"
#include "LibGui/qt/framework/omqtapp.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "LibProcess/qt/omprocessqthooks.h"
#include "RovOzazo/ririz/omcommandconfirm.h"
#include "tests/common/omerrorfixture.h"
#include "tests/common/omtestutil.h"

#include <QDesktopServices>
#include <QDir>
#include <QLabel>
#include <QPixmap>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{

int g_argc = 1;
char g_arg0[] = "apptest";
char* g_argv[] = {g_arg0, nullptr};

OmQtApp& qtapp()
{
    return *static_cast<OmQtApp*>(QCoreApplication::instance());
}

// Whether a hook holds something other than its default: a function of
// another type, or another function of the same plain-function type.
template <class R, class... A>
bool differs(const std::function<R(A...)>& now, const std::function<R(A...)>& standard)
{
    if (!now) {
        return false;
    }
    if (!standard || now.target_type() != standard.target_type()) {
        return true;
    }
    using Plain = R (*)(A...);
    const Plain* a = now.template target<Plain>();
    const Plain* b = standard.template target<Plain>();
    return a != nullptr && b != nullptr && *a != *b;
}

struct Defaults {
    OmErrorHooks errors;
    OmScreenHooks screen;
    OmEmailHooks email;
    OmProcessQtHooks process;
    OmDBNativeHooks natives;
};

Defaults defaults()
{
    om_reset_error_hooks();
    om_reset_screen_hooks();
    om_reset_email_hooks();
    om_reset_process_qt_hooks();
    om_reset_dbnative_hooks();
    return {om_error_hooks(), om_screen_hooks(), om_email_hooks(), om_process_qt_hooks(),
            om_dbnative_hooks()};
}

struct Hook {
    const char* name;
    std::function<bool(const Defaults&)> installed;
};

// Every hook of the lower layers. The window actions scripts may call
// (allowed_actions, confirmed_actions) are empty sets until the planner's
// windows offer actions, which is also their default, so they are not here.
const std::vector<Hook>& hooks()
{
    static const std::vector<Hook> table = {
        {"error report dialog",
         [](const Defaults& d) {
             return differs(om_error_hooks().error_dialog, d.errors.error_dialog);
         }},
        {"active window name",
         [](const Defaults& d) {
             return differs(om_error_hooks().active_window, d.errors.active_window);
         }},
        {"question box",
         [](const Defaults& d) { return differs(om_screen_hooks().question, d.screen.question); }},
        {"URL opening",
         [](const Defaults& d) { return differs(om_screen_hooks().open_url, d.screen.open_url); }},
        {"help page",
         [](const Defaults& d) {
             return differs(om_screen_hooks().show_help, d.screen.show_help);
         }},
        {"help viewer", [](const Defaults&) { return OmHelp::has_viewer(); }},
        {"mail link opening",
         [](const Defaults& d) { return differs(om_email_hooks().open_url, d.email.open_url); }},
        {"tray messages", [](const Defaults&) { return OmNotifyScheme::has_tray_messages_hook(); }},
        {"form date chooser", [](const Defaults&) { return OmFormItemQt::has_date_chooser(); }},
        {"form location chooser",
         [](const Defaults&) { return OmFormItemQt::has_location_chooser(); }},
        {"process message box",
         [](const Defaults& d) {
             return differs(om_process_qt_hooks().information, d.process.information);
         }},
        {"process choice box",
         [](const Defaults& d) { return differs(om_process_qt_hooks().select, d.process.select); }},
        {"process geometry restored",
         [](const Defaults& d) {
             return differs(om_process_qt_hooks().restore_geometry, d.process.restore_geometry);
         }},
        {"process geometry stored",
         [](const Defaults& d) {
             return differs(om_process_qt_hooks().store_geometry, d.process.store_geometry);
         }},
        {"script text prompt",
         [](const Defaults& d) {
             return differs(om_dbnative_hooks().prompt_text, d.natives.prompt_text);
         }},
        {"script choice prompt",
         [](const Defaults& d) {
             return differs(om_dbnative_hooks().prompt_choice, d.natives.prompt_choice);
         }},
        {"script trust",
         [](const Defaults& d) { return differs(om_dbnative_hooks().trusted, d.natives.trusted); }},
        {"script trust withdrawn",
         [](const Defaults& d) {
             return differs(om_dbnative_hooks().withdraw_trust, d.natives.withdraw_trust);
         }},
        {"script GUI thread",
         [](const Defaults& d) {
             return differs(om_dbnative_hooks().gui_thread, d.natives.gui_thread);
         }},
        {"stored command confirmation",
         [](const Defaults&) { return OmCommandConfirm::is_installed(); }},
        {"cloud sign-in browser", [](const Defaults&) { return OmGoogleService::has_browser(); }},
    };
    return table;
}

// Records the links handed to the desktop.
class UrlRecorder : public QObject
{
    Q_OBJECT
public Q_SLOTS:
    void handle(const QUrl& url) { m_urls.push_back(url.toString().toStdString()); }

public:
    std::vector<std::string> m_urls;
};

class AppHooksTest : public OmErrorFixture
{
protected:
    void TearDown() override
    {
        OmWidgetMgrQt::set_test_mode(false);
        m_app.reset();
        OmErrorFixture::TearDown();
    }

    // The program's application object with a user configuration file in
    // the temporary home, and dialogs that take scripted answers.
    void start_app()
    {
        m_app = std::make_unique<AppProject>(g_argc, g_argv, qtapp());
        ASSERT_EQ(m_app->setup_parameters(), OmErrC_ok);
        OmWidgetMgrQt::set_test_mode(true);
    }

    static void script(OmWidgetMgrQt::E_Modal kind, int result, const std::string& text = "",
                       std::function<void(OmDialogQt&)> act = nullptr)
    {
        OmWidgetMgrQt::Answer a;
        a.kind = kind;
        a.result = result;
        a.text = text;
        a.act = std::move(act);
        OmWidgetMgrQt::script(a);
    }

    std::unique_ptr<AppProject> m_app;
};

// A database that only carries a file name.
class NamedDatabase : public OmDatabase
{
public:
    explicit NamedDatabase(const std::string& file) { set_filename(file); }
};

} // namespace

TEST_F(AppHooksTest, EveryHookInstalledAtStartAndRestoredAtEnd)
{
    const Defaults d = defaults();
    for (const Hook& h : hooks()) {
        EXPECT_FALSE(h.installed(d)) << h.name << ": installed before the program started";
    }
    {
        AppProject app(g_argc, g_argv, qtapp());
        for (const Hook& h : hooks()) {
            EXPECT_TRUE(h.installed(d)) << h.name << ": not installed";
        }
    }
    for (const Hook& h : hooks()) {
        EXPECT_FALSE(h.installed(d)) << h.name << ": still installed after the program ended";
    }
}

// The program's logo, shown by the About, error, notification and feedback
// dialogs, is one of its resources.
TEST_F(AppHooksTest, TheLogoIsInTheResources)
{
    start_app();
    const QPixmap logo(QString::fromUtf8(omapplication().get_logo().c_str()));
    EXPECT_FALSE(logo.isNull()) << omapplication().get_logo();
}

TEST_F(AppHooksTest, ProcessChoiceBoxAnswersWithTheChosenOption)
{
    start_app();
    const std::vector<std::string> options = {"Yes", "No", "All"};
    struct Case {
        bool pick;
        std::vector<std::string> answers;
    };
    for (const Case& c : {Case{true, {"All"}}, Case{false, {}}}) {
        script(OmWidgetMgrQt::E_ModalDialog, OmErrC_okCancel, "", [&c](OmDialogQt& d) {
            auto& box = dynamic_cast<OmSelectBoxQt&>(d);
            EXPECT_EQ(box.windowTitle(), "Process");
            EXPECT_EQ(box.titleLabel->text(), "Overwrite out.txt?");
            if (c.pick) {
                // A click on the last row, as a user makes it.
                QTreeWidgetItem* item = box.selectList->topLevelItem(2);
                ASSERT_NE(item, nullptr);
                box.selectList->scrollToItem(item);
                QTest::mouseClick(box.selectList->viewport(), Qt::LeftButton, Qt::NoModifier,
                                  box.selectList->visualItemRect(item).center());
            }
        });
        std::vector<std::string> answers;
        om_process_qt_hooks().select("Process", "Overwrite out.txt?", options, nullptr,
                                     [&answers](const std::string& a) { answers.push_back(a); });
        EXPECT_EQ(answers, c.answers) << (c.pick ? "picked" : "dismissed");
    }
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
}

TEST_F(AppHooksTest, ScriptPromptsAnswerOnlyWhenConfirmed)
{
    start_app();
    const OmDBNativeHooks& natives = om_dbnative_hooks();
    struct Case {
        bool scripted;
        int result;
        std::string text;
        bool ok;
    };
    const Case cases[] = {
        {true, OmErrC_ok, "typed", true},
        {true, OmErrC_okCancel, "ignored", false},
        {false, 0, "", false}, // nothing scripted: cancelled, never blocks
    };
    for (const Case& c : cases) {
        for (int kind = 0; kind < 2; ++kind) {
            if (c.scripted) {
                script(OmWidgetMgrQt::E_ModalSelect, c.result, c.text);
            }
            bool ok = !c.ok;
            const std::string answer =
                kind == 0 ? natives.prompt_text("Script", "Name", "old", ok)
                          : natives.prompt_choice("Script", "Pick", {"a", "b"}, 1, true, ok);
            EXPECT_EQ(ok, c.ok) << c.text << " kind " << kind;
            EXPECT_EQ(answer, c.ok ? c.text : "") << c.text << " kind " << kind;
        }
    }
    EXPECT_TRUE(natives.gui_thread());
    bool elsewhere = true;
    std::thread([&elsewhere, &natives] { elsewhere = natives.gui_thread(); }).join();
    EXPECT_FALSE(elsewhere);
}

TEST_F(AppHooksTest, ScriptTrustIsAskedOnceAndRememberedPerFile)
{
    start_app();
    const QString home = omtest::home_dir();
    const std::string plain = (home + "/plan.omp").toStdString();
    // Same length and the same Latin-1 shape ("?" for each letter): a digest
    // of the Latin-1 text would give both files one trust record.
    const std::string first =
        (home + QString::fromUtf8("/\xd0\xbf\xd0\xbb\xd0\xb0\xd0\xbd.omp")).toStdString(); // план
    const std::string second =
        (home + QString::fromUtf8("/\xd0\xb4\xd0\xb5\xd0\xbb\xd0\xbe.omp")).toStdString(); // дело
    const std::string odd = (home + "/a=b c.omp").toStdString();
    NamedDatabase db(plain);
    const OmDBNativeHooks& natives = om_dbnative_hooks();

    // Refused: not trusted, nothing remembered.
    script(OmWidgetMgrQt::E_ModalMessage, 0);
    EXPECT_FALSE(natives.trusted(db));
    EXPECT_FALSE(AppScriptTrust::is_trusted(plain));
    // Off the application thread the user is never asked.
    const std::size_t asked = OmWidgetMgrQt::test_log().size();
    bool elsewhere = true;
    std::thread([&] { elsewhere = natives.trusted(db); }).join();
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), asked);
    // Agreed: trusted and remembered, so the next time nobody is asked.
    script(OmWidgetMgrQt::E_ModalMessage, 1);
    EXPECT_TRUE(natives.trusted(db));
    EXPECT_TRUE(AppScriptTrust::is_trusted(plain));
    EXPECT_EQ(omparam()->get_system_value(AppScriptTrust::setting_tag(plain)),
              AppScriptTrust::full_path(plain));
    EXPECT_TRUE(natives.trusted(db));
    EXPECT_EQ(OmWidgetMgrQt::test_log().size(), asked + 1);
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
    // The same file reached through another spelling of its path.
    EXPECT_TRUE(AppScriptTrust::is_trusted((home + "/./plan.omp").toStdString()));

    // Trust is per file.
    ASSERT_EQ(AppScriptTrust::trust(first), OmErrC_ok);
    EXPECT_TRUE(AppScriptTrust::is_trusted(first));
    EXPECT_FALSE(AppScriptTrust::is_trusted(second));
    ASSERT_EQ(AppScriptTrust::trust(odd), OmErrC_ok);
    EXPECT_TRUE(AppScriptTrust::is_trusted(odd));
    // A file without a name is never trusted.
    NamedDatabase unnamed("");
    EXPECT_FALSE(natives.trusted(unnamed));
    EXPECT_TRUE(isomwarn(AppScriptTrust::trust("")));
    get_omerror()->clear_all();

    // A pull or import withdraws the trust: the user is asked again.
    natives.withdraw_trust(db);
    EXPECT_FALSE(AppScriptTrust::is_trusted(plain));
    EXPECT_TRUE(AppScriptTrust::is_trusted(first));
    // Withdrawn from another thread, it is forgotten on the application's.
    std::thread([&natives, first] { natives.withdraw_trust(NamedDatabase(first)); }).join();
    EXPECT_TRUE(AppScriptTrust::is_trusted(first));
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(AppScriptTrust::is_trusted(first));

    // The records live in the configuration file.
    const std::string config = omparam()->get_user_config()->get_name();
    QFile file(QString::fromStdString(config));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << config;
    EXPECT_TRUE(file.readAll().contains(AppScriptTrust::setting_tag(odd).c_str()));
}

TEST_F(AppHooksTest, StoredCommandsRunOnlyWhenTheUserAgrees)
{
    start_app();
    script(OmWidgetMgrQt::E_ModalMessage, 1);
    EXPECT_TRUE(OmCommandConfirm::confirm("Backup", "make backup"));
    script(OmWidgetMgrQt::E_ModalMessage, 0);
    EXPECT_FALSE(OmCommandConfirm::confirm("Backup", "make backup"));
    // Off the application thread nobody can be asked: refused.
    bool elsewhere = true;
    std::thread([&elsewhere] { elsewhere = OmCommandConfirm::confirm("Backup", "ls"); }).join();
    EXPECT_FALSE(elsewhere);
    EXPECT_EQ(OmWidgetMgrQt::unscripted_count(), 0);
}

TEST_F(AppHooksTest, CloudSignInOpensTheBrowserAndWatchersStopAtExit)
{
    UrlRecorder rec;
    QDesktopServices::setUrlHandler("https", &rec, "handle");
    QDesktopServices::setUrlHandler("file", &rec, "handle");
    start_app();
    // The sign-in page goes to the desktop through the program's link check.
    OmGoogleService::open_in_browser(QUrl("https://accounts.example.org/auth?code_challenge=x"));
    OmGoogleService::open_in_browser(QUrl("file:///etc/passwd"));
    EXPECT_EQ(rec.m_urls,
              std::vector<std::string>{"https://accounts.example.org/auth?code_challenge=x"});

    // A watcher still running when the program ends is stopped with it.
    OmCloudService watcher;
    ASSERT_EQ(watcher.start(), OmErrC_ok);
    EXPECT_TRUE(watcher.is_running());
    m_app.reset();
    EXPECT_FALSE(watcher.is_running());
    QDesktopServices::unsetUrlHandler("https");
    QDesktopServices::unsetUrlHandler("file");
}

#include "test_hooks.moc"
