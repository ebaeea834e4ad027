// Start-up steps of the toolkit application, file-open events, the window
// list and the screen hooks it installs.
#include "LibGui/qt/guifixture.h"

#include "LibComms/email/omemailhooks.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerrorhooks.h"
#include "LibCore/param/omparam.h"
#include "LibGui/base/omnotifyscheme.h"
#include "LibObject/object/omid.h"
#include "common/omchildrun.h"

#include <QElapsedTimer>
#include <QFileOpenEvent>
#include <QImage>
#include <QMetaType>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

using namespace guitest;

namespace
{

class StartupTest : public GuiFixture
{
};

// Ends the event loop a little after the start-up timer, for runs that
// leave the loop running; stopped when the run ended by itself.
class QuitLater
{
public:
    QuitLater()
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, [] { QCoreApplication::exit(0); });
        m_timer.start(400);
    }

private:
    QTimer m_timer;
};

} // namespace

TEST_F(StartupTest, StepsAsATable)
{
    struct Case {
        const char* note;
        int params;  // 0 ok, 1 shutdown, 2 warning, 3 a fault in the command line
        int run;     // 0 ok, 2 warning
        bool ok;     // start() answers OmErrC_ok
        int runs;    // times run() was called
        int reports; // error reports shown
        bool screen; // a screen to show them on
    };
    const Case cases[] = {
        {"all well", 0, 0, true, 1, 0, true},
        {"help or version switch", 1, 0, true, 0, 0, true},
        {"parameters fail", 2, 0, false, 0, 1, true},
        {"a bad option: also shown, not only printed", 3, 0, false, 0, 1, true},
        {"a bad option without a screen: printed only", 3, 0, false, 0, 0, false},
        {"parameters fail without a screen", 2, 0, false, 0, 0, false},
        {"run fails, loop keeps running", 0, 2, true, 1, 1, true},
    };
    for (const Case& c : cases) {
        OmErrorQt::clear_reports();
        m_app->m_runs = 0;
        qtapp().set_no_screen(!c.screen);
        m_app->m_params = [&c] {
            if (c.params == 1) {
                return static_cast<int>(OmErrC_okShutdown);
            }
            if (c.params == 2) {
                return omwarning(OmErrC_InvalidValue, OMLOC, "Bad parameters");
            }
            if (c.params == 3) {
                return omwarnuser(OmParam::OmErrC_ParamInvalid, OMLOC, "Invalid option -x");
            }
            return static_cast<int>(OmErrC_ok);
        };
        m_app->m_run = [&c] {
            if (c.run == 2) {
                return omwarning(OmErrC_InvalidValue, OMLOC, "Run failed");
            }
            return static_cast<int>(OmErrC_ok);
        };
        int v = 0;
        {
            QuitLater quit;
            v = m_app->start();
        }
        EXPECT_EQ(v == OmErrC_ok, c.ok) << c.note;
        if (!c.ok) {
            EXPECT_TRUE(isomwarn(v)) << c.note;
        }
        EXPECT_EQ(m_app->m_runs, c.runs) << c.note;
        EXPECT_EQ(static_cast<int>(OmErrorQt::reports().size()), c.reports) << c.note;
        get_omerror()->clear_all();
    }
    qtapp().set_no_screen(false);
}

TEST_F(StartupTest, NothingRunsBeforeTheTimer)
{
    m_app->m_params = [] { return static_cast<int>(OmErrC_ok); };
    EXPECT_EQ(m_app->m_runs, 0);
    // Start-up runs from a precise timer of 100 ms: a timer due earlier
    // finds nothing run yet, and the run comes no sooner than that.
    int runs_early = -1;
    QTimer::singleShot(50, Qt::PreciseTimer, [&] { runs_early = m_app->m_runs; });
    QElapsedTimer clock;
    clock.start();
    qint64 ran_at = -1;
    m_app->m_run = [&] {
        ran_at = clock.elapsed();
        QCoreApplication::exit(0);
        return static_cast<int>(OmErrC_ok);
    };
    EXPECT_EQ(m_app->start(), OmErrC_ok);
    EXPECT_EQ(m_app->m_runs, 1);
    EXPECT_EQ(runs_early, 0);
    EXPECT_GE(ran_at, 100);
}

TEST_F(StartupTest, FileOpenEvents)
{
    // A file name reaches load_file as UTF-8.
    QFileOpenEvent file(QString::fromUtf8("/home/u/Caf\xc3\xa9.omp"));
    EXPECT_TRUE(QCoreApplication::sendEvent(&qtapp(), &file));
    ASSERT_EQ(m_app->m_loaded.size(), 1u);
    EXPECT_EQ(m_app->m_loaded[0], "/home/u/Caf\xc3\xa9.omp");

    // With no application pointer the event is consumed and ignored.
    qtapp().set_app(nullptr);
    QFileOpenEvent early(QString("/tmp/x.omp"));
    EXPECT_TRUE(QCoreApplication::sendEvent(&qtapp(), &early));
    qtapp().set_app(m_app.get());
    EXPECT_EQ(m_app->m_loaded.size(), 1u);

    // Neither file nor URL: consumed, nothing happens.
    QFileOpenEvent empty{QUrl()};
    EXPECT_TRUE(QCoreApplication::sendEvent(&qtapp(), &empty));
    EXPECT_EQ(m_app->m_loaded.size(), 1u);
    EXPECT_TRUE(m_app->get_pending_url().empty());
}

TEST_F(StartupTest, WindowList)
{
    FakeWindow first;
    FakeWindow second;
    first.set_id(7);
    second.set_id(9);
    const auto* db = reinterpret_cast<const OmDatabase*>(&second);
    second.m_db = db;
    EXPECT_EQ(m_app->get_nwindows(), 2);
    EXPECT_EQ(m_app->primary_window(), &first);
    EXPECT_EQ(m_app->get_window_no(-1), nullptr);
    EXPECT_EQ(m_app->get_window_no(2), nullptr);
    EXPECT_EQ(m_app->get_window_id(9), &second);
    EXPECT_EQ(m_app->get_window_id(8), nullptr);
    EXPECT_EQ(m_app->get_window_db(*db), &second);
    EXPECT_EQ(m_app->get_window_db(*reinterpret_cast<const OmDatabase*>(&first)), nullptr);
    m_app->remove_window(&first);
    EXPECT_EQ(m_app->primary_window(), &second);
    m_app->add_window(&first);
}

TEST_F(StartupTest, StatusPushWithoutWindowsOnlyChangesTheStack)
{
    m_app->push_status("Loading", 10.0, true, 0);
    EXPECT_EQ(m_app->foreground_status(), "Loading");
    m_app->pop_status("Loading", true);
    EXPECT_EQ(m_app->foreground_status(), "");
}

TEST_F(StartupTest, AccessorAndMetaTypes)
{
    EXPECT_TRUE(has_omapplicationqt());
    EXPECT_EQ(omapplicationqt(), m_app.get());
    for (const char* name : {"OmId", "OmIdList", "OmDate", "OmDateSlot", "string"}) {
        EXPECT_NE(QMetaType::type(name), 0) << name;
    }
    // The framework's images are registered.
    for (const char* image : {":/LibGui/images/32/Help.png", ":/LibGui/images/32/Expand.png"}) {
        EXPECT_FALSE(QImage(image).isNull()) << image;
    }
}

TEST_F(StartupTest, HooksInstalledAndRestored)
{
    QWidget w;
    w.setObjectName("ActiveOne");
    w.show();
    QApplication::setActiveWindow(&w);
    EXPECT_EQ(om_error_hooks().active_window(), "ActiveOne");

    omwarning(OmErrC_InvalidValue, OMLOC, "Shown to the user");
    EXPECT_EQ(omhandle_error(omerrorvalue(), 2), 2);
    ASSERT_EQ(OmErrorQt::reports().size(), 1u);

    // Questions are answered through the widget manager's script.
    OmWidgetMgrQt::Answer yes;
    yes.kind = OmWidgetMgrQt::E_ModalMessage;
    yes.result = 1;
    OmWidgetMgrQt::script(yes);
    EXPECT_TRUE(om_screen_hooks().question("Title", "Sure?"));
    EXPECT_FALSE(om_screen_hooks().question("Title", "Sure?")); // unscripted: No
    // Only the schemes a feature needs are opened.
    EXPECT_FALSE(om_screen_hooks().open_url("file:///etc/passwd"));
    EXPECT_FALSE(om_screen_hooks().open_url("javascript:alert(1)"));
    // Mail goes to the desktop only as a mailto link.
    EXPECT_FALSE(om_email_hooks().open_url(QUrl("https://example.org/")));
    // The tray question is asked of the toolkit now.
    EXPECT_EQ(OmNotifyScheme::tray_supports_messages(), QSystemTrayIcon::supportsMessages());

    m_app.reset();
    get_omerror()->set_action(OmErrAct_Return, 3);
    get_omerror()->set_stream(nullptr, 5);
    EXPECT_EQ(om_error_hooks().active_window(), "");
    EXPECT_FALSE(om_screen_hooks().question("Title", "Sure?"));
    EXPECT_FALSE(has_omapplicationqt());
    EXPECT_EQ(omapplicationqt(), nullptr);
    EXPECT_NE(last_error().find("Missing OmApplicationQt"), std::string::npos);
}

TEST_F(StartupTest, ExceptionsStopAtTheEventLoop)
{
    // An error of severity 3 thrown in a slot is handled and shown; the loop
    // goes on instead of ending the program.
    get_omerror()->set_action(OmErrAct_Throw, 3);
    QTimer::singleShot(0, [] { omerror(OmErrC_InvalidValue, OMLOC, "Thrown in a slot"); });
    bool after = false;
    QTimer::singleShot(20, [&after] {
        after = true;
        QCoreApplication::exit(0);
    });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(after);
    ASSERT_EQ(OmErrorQt::reports().size(), 1u);
    EXPECT_FALSE(get_omerror()->is_error());
    get_omerror()->set_action(OmErrAct_Return, 3);
}

// Run by the test below in a child process, whose toolkit application was
// made by the test program's entry: reports the variable as its programs
// would inherit it.
TEST(DISABLED_GlChoiceChild, Run)
{
    omtest::report_to_parent("gl", omtest::env_value("QT_XCB_GL_INTEGRATION"));
}

TEST(GlChoice, TheToolkitsChoiceIsNotHandedOnAndTheUsersStands)
{
    // The application object tells the X platform to ready no OpenGL while
    // the toolkit starts; programs started from here must not inherit that.
    for (const char* given : {"", "xcb_egl"}) {
        SCOPED_TRACE(given);
        const omtest::ChildResult r = omtest::run_test_child("DISABLED_GlChoiceChild.Run",
                                                             {{"QT_XCB_GL_INTEGRATION", given}});
        ASSERT_TRUE(r.finished);
        EXPECT_FALSE(r.crashed);
        EXPECT_EQ(r.count("gl", given), 1);
    }
}
