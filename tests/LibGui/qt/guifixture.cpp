/*
 * Builds the surroundings the window tests run in: one toolkit application for the whole run, and
 * for each test a fresh TestApp, its own temporary folders and an error object that returns
 * instead of throwing. SetUp redirects the temporary folders before it creates the application,
 * and TearDown destroys the application before it checks that nothing was left there. TestApp
 * records loads and runs instead of doing real work, and tests can replace its parameter setup and
 * its run with their own functions. Free helpers wait for panel slides, delete open dialogs and
 * click tree rows.
 */
#include "guifixture.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibCore/param/omparam.h"
#include "LibGui/qt/framework/omanimatedqt.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "common/omtestutil.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTest>

#include <iostream>

// The tests run inside the framework's own toolkit application.
QApplication* omtest_make_gui_app(int& argc, char** argv)
{
    // QApplication keeps references to argc and argv, so the caller's variables must outlive it.
    // qtapp() relies on the object being of this type.
    return new OmQtApp(argc, argv);
}

namespace guitest
{

namespace
{
// These have static lifetime because each TestApp passes them to its base class. The list ends
// with a null pointer, as argv must.
int g_argc = 1;
char g_arg0[] = "guitest";
char* g_argv[] = {g_arg0, nullptr};
} // namespace

OmQtApp& qtapp()
{
    // The cast is unchecked: the application must exist and come from omtest_make_gui_app.
    return *static_cast<OmQtApp*>(QCoreApplication::instance());
}

bool wait_for_slides()
{
    const auto still = [] {
        for (QWidget* widget : QApplication::allWidgets()) {
            const auto* panel = dynamic_cast<const OmAnimatedQt*>(widget);
            if (panel != nullptr &&
                panel->get_animation()->state() != QAbstractAnimation::Stopped) {
                return false;
            }
        }
        return true;
    };
    // A finished slide may queue the next one: still only counts once the
    // events it left have run and no new slide started.
    for (int round = 0; round < 10; ++round) {
        // The time limit applies to each round, so ten rounds can take ten times as long before
        // the function gives up.
        if (!QTest::qWaitFor(still, omtest::C_EventWaitMs)) {
            return false;
        }
        QCoreApplication::processEvents();
        if (still()) {
            return true;
        }
    }
    return false;
}

void close_dialogs()
{
    // The dialogs are collected before any is deleted. Deleting one may also destroy another that
    // it owns; the guarded pointer then turns null, and deleting null does nothing.
    std::vector<QPointer<OmDialogQt>> open;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* d = qobject_cast<OmDialogQt*>(w)) {
            open.emplace_back(d);
        }
    }
    for (const QPointer<OmDialogQt>& d : open) {
        delete d.data();
    }
}

void press_row(QTreeWidget* tree, QTreeWidgetItem* item)
{
    // The row must be in view first, because its rectangle is in viewport coordinates and a click
    // outside the viewport would miss it.
    tree->scrollToItem(item);
    const QPoint at = tree->visualItemRect(item).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

TestApp::TestApp()
    : OmApplicationQt(g_argc, g_argv, qtapp(), "GuiTest", "Gui Test", ".gt", "1.0", "GuiTest-1",
                      "01-Jan-2027", "Window framework tests", "OmTest", "example.org", "(c)",
                      "Tests", "", "", "", "")
{
    // TearDown undoes this with om_reset_screen_hooks, after the application is gone.
    install_hooks();
}

int TestApp::load_file(const std::string& file)
{
    m_loaded.push_back(file);
    return OmErrC_ok;
}

int TestApp::setup_parameters()
{
    return m_params ? m_params() : OmApplicationQt::setup_parameters();
}

int TestApp::parameters(OmParam&, OmParamCmdLine& cmdline, OmParamFile& paramfile)
{
    OmParamOptionGroup group("DB", "Options.");
    OmParamValueGroup mode("", "Run");
    mode.add_option_group(group);
    mode.add_value(OmParamValue("file", "The file.", m_file, false));
    // The same group goes to the command line and the parameter file, so m_file can be set from
    // either.
    cmdline.add_value_group(mode);
    paramfile.add_value_group(mode);
    return OmErrC_ok;
}

int TestApp::run()
{
    ++m_runs;
    return m_run ? m_run() : OmErrC_ok;
}

void GuiFixture::watch_system_temp()
{
    // Two folders: this one stands in for the system's temporary folder and must end empty, while
    // m_tempDir holds the files a test makes on purpose.
    m_systemTemp = std::make_unique<QTemporaryDir>(omtest::home_dir() + "/systemtemp-XXXXXX");
    ASSERT_TRUE(m_systemTemp->isValid());
    m_tempDir = std::make_unique<QTemporaryDir>(omtest::home_dir() + "/testtemp-XXXXXX");
    ASSERT_TRUE(m_tempDir->isValid());
    const QByteArray watched = QFile::encodeName(m_systemTemp->path());
    // QDir::tempPath() follows TMPDIR, the test framework's TempDir() TEST_TMPDIR.
    for (const char* name : {"TMPDIR", "TEST_TMPDIR"}) {
        // An unset variable is saved as a null array, unlike one set to an empty text.
        // check_system_temp needs the difference to unset the one and restore the other.
        m_savedEnv.emplace_back(name, qgetenv(name));
        qputenv(name, watched);
    }
}

void GuiFixture::check_system_temp()
{
    for (const auto& saved : m_savedEnv) {
        if (saved.second.isNull()) {
            qunsetenv(saved.first);
        } else {
            qputenv(saved.first, saved.second);
        }
    }
    m_savedEnv.clear();
    if (m_systemTemp) {
        // Hidden and system entries are listed too, so that dot files, sockets and broken links
        // also count as left behind.
        const QStringList left =
            QDir(m_systemTemp->path())
                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
        EXPECT_TRUE(left.isEmpty())
            << "left in the system's temporary folder: " << left.join(", ").toStdString();
    }
    m_systemTemp.reset();
    m_tempDir.reset();
}

std::string GuiFixture::temp_path(const std::string& name) const
{
    return QDir(temp_dir()).filePath(QString::fromStdString(name)).toStdString();
}

QString GuiFixture::temp_dir() const
{
    return m_tempDir ? m_tempDir->path() : QString();
}

void GuiFixture::SetUp()
{
    watch_system_temp();
    m_app = std::make_unique<TestApp>();
    OmError* error = get_omerror();
    error->clear_all();
    // Errors come back as return codes, so tests can compare them; TearDown puts throwing back.
    error->set_action(OmErrAct_Return, 3);
    error->set_stream(nullptr, 5);
    // A parameter object with the user configuration file of the temporary home.
    ASSERT_EQ(m_app->OmApplicationQt::setup_parameters(), OmErrC_ok);
    OmErrorQt::clear_reports();
    OmWidgetMgrQt::set_test_mode(true);
}

void GuiFixture::TearDown()
{
    OmWidgetMgrQt::set_test_mode(false);
    OmError* error = get_omerror();
    error->clear_all();
    error->set_action(OmErrAct_Throw, 3);
    error->set_stream(&std::cerr, 5);
    error->set_stream(nullptr, 0);
    // The application goes before the folder check, so files it removes on destruction are not
    // reported and files it leaves are.
    m_app.reset();
    om_reset_screen_hooks();
    check_system_temp();
}

std::string GuiFixture::last_error()
{
    const OmErrDetails* r = get_omerror()->error_details();
    return r ? r->get_details(OmErrAsp_System) : std::string();
}

} // namespace guitest
