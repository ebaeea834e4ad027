// Test entry: runs every test with its own HOME and XDG folders, so no test
// reads or writes the real user's configuration, cache or data.
#include "omtestutil.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <thread>

#ifdef OM_TEST_GUI
#include <QApplication>

// A test program that needs its own application class (the toolkit
// application of the framework) defines this; others get a QApplication.
QApplication* omtest_make_gui_app(int& argc, char** argv) __attribute__((weak));
#endif

namespace
{
QString g_home;
constexpr const char* C_ParentHomeVar = "OM_TEST_PARENT_HOME";

#ifdef OM_TEST_GUI
// What a test's windows leave to the event loop (a closed dialog waiting to
// be deleted, a window's activation still queued) runs at the test's end:
// the next test of the program would start with that window active, or
// find it as the modal window it waits for.
class WindowsGoWithTheTest : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};
#endif
} // namespace

namespace omtest
{

QString home_dir()
{
    return g_home;
}

QString data_path(const char* name)
{
#ifdef OM_TEST_DATA
    return QString::fromUtf8(OM_TEST_DATA) + "/" + QString::fromUtf8(name);
#else
    return QString::fromUtf8(name);
#endif
}

std::string read_data(const char* name)
{
    QFile file(data_path(name));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::string();
    }
    return file.readAll().toStdString();
}

std::string copy_data(const char* name, const QString& folder, const std::string& as)
{
    const QString from = data_path(name);
    const QString base = as.empty() ? QFileInfo(from).fileName() : QString::fromStdString(as);
    const QString to = QDir(folder).filePath(base);
    QDir().mkpath(QFileInfo(to).path());
    QFile::remove(to);
    if (!QFile::copy(from, to)) {
        ADD_FAILURE() << "could not copy the fixture " << from.toStdString() << " to "
                      << to.toStdString();
        return std::string();
    }
    // Files in the source tree may be read-only; the copy is the test's own.
    QFile::setPermissions(to, QFile::permissions(to) | QFileDevice::WriteOwner);
    return to.toStdString();
}

bool wait_until(const std::function<bool()>& condition, int timeout_ms)
{
    const QDeadlineTimer deadline(timeout_ms);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return condition();
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The pause between two looks at a condition another thread makes
        // true; the wait itself ends on the condition, not on a time.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

ScopedCommaLocale::ScopedCommaLocale(int category)
    : m_category(category), m_saved(setlocale(category, nullptr))
{
    m_ok = setlocale(category, "de_DE.UTF-8") != nullptr;
    if (m_ok) {
        return;
    }
    QTemporaryDir dir;
    if (dir.isValid() && QProcess::execute("localedef", {"-i", "de_DE", "-f", "UTF-8",
                                                         dir.filePath("de_DE.UTF-8")}) >= 0) {
        setenv("LOCPATH", QFile::encodeName(dir.path()).constData(), 1);
        m_ok = setlocale(category, "de_DE.UTF-8") != nullptr;
        unsetenv("LOCPATH");
    }
}

ScopedCommaLocale::~ScopedCommaLocale()
{
    setlocale(m_category, m_saved.c_str());
}

} // namespace omtest

int main(int argc, char** argv)
{
    // A test program started by a test (a crash run, a death test) may end
    // without unwinding: its home lies inside its parent's, which takes it
    // away, so no run leaves folders behind in the temporary folder.
    const QString parent = qEnvironmentVariable(C_ParentHomeVar);
    QTemporaryDir home(!parent.isEmpty() && QFileInfo(parent).isDir()
                           ? parent + "/child-XXXXXX"
                           : QDir::tempPath() + "/qt_temp-XXXXXX");
    g_home = home.path();
    const QByteArray h = QFile::encodeName(g_home);
    setenv(C_ParentHomeVar, h.constData(), 1);
    setenv("HOME", h.constData(), 1);
    for (const char* sub : {"config", "cache", "data"}) {
        QDir(g_home).mkpath(sub);
    }
    setenv("XDG_CONFIG_HOME", (h + "/config").constData(), 1);
    setenv("XDG_CACHE_HOME", (h + "/cache").constData(), 1);
    setenv("XDG_DATA_HOME", (h + "/data").constData(), 1);
    // The zone the tests run in: UTC unless OM_TEST_TZ names another (CTest
    // sets TZ itself, so a run of the whole suite in another zone goes
    // through OM_TEST_TZ: OM_TEST_TZ=Europe/Berlin ctest). Fixtures written
    // for UTC hold it unless OM_TEST_UTC_HOLD=off (omdatetest::UtcHold).
    if (const char* zone = getenv("OM_TEST_TZ"); zone != nullptr && *zone != '\0') {
        setenv("TZ", zone, 1);
        // Programs a test starts take the zone the test has then (TZ), as
        // they would without this setting.
        unsetenv("OM_TEST_TZ");
    } else if (!getenv("TZ")) {
        setenv("TZ", "UTC", 1);
    }
    tzset();
    setlocale(LC_ALL, "C");

    ::testing::InitGoogleTest(&argc, argv);
#ifdef OM_TEST_GUI
    if (!getenv("QT_QPA_PLATFORM")) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    std::unique_ptr<QApplication> app(omtest_make_gui_app != nullptr
                                          ? omtest_make_gui_app(argc, argv)
                                          : new QApplication(argc, argv));
#else
    QCoreApplication app(argc, argv);
#endif
    QCoreApplication::setOrganizationName("OmTest");
    QCoreApplication::setApplicationName("omtest");
    // The program's own folder, where CTest runs it too: test programs are
    // named without a folder and find the manual's pages beside it
    // (../Resources/Doc), whatever folder they were started from.
    QDir::setCurrent(QCoreApplication::applicationDirPath());
#ifdef OM_TEST_GUI
    ::testing::UnitTest::GetInstance()->listeners().Append(new WindowsGoWithTheTest);
#endif
    return RUN_ALL_TESTS();
}
