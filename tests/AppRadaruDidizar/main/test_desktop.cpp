// The desktop knows the program: the registration that scripts/run.sh does
// for the user makes the program's launcher the handler of its links and
// its project files, and an install puts the program, the launcher, the
// project file type and the icon in place, with the desktop's databases
// brought up to date so a project file has its type at once.
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <sys/types.h>
#include <thread>

namespace
{

#if defined(OM_SOURCE_DIR) && defined(OM_BUILD_DIR)

struct Outcome {
    int code = -1;
    std::string out;
    std::string err;
};

class DesktopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* tool : {"xdg-mime", "update-desktop-database", "update-mime-database"}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                GTEST_SKIP() << tool << " is not installed";
            }
        }
        // A desktop of its own: the user's data and settings in the
        // temporary folder, no system launchers, no desktop session that
        // xdg-mime would ask instead of the freedesktop files.
        m_env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID", "KDE_SESSION_VERSION"}) {
            m_env.remove(name);
        }
        m_env.insert("HOME", path("home"));
        m_env.insert("XDG_DATA_HOME", path("data"));
        m_env.insert("XDG_CONFIG_HOME", path("config"));
        m_env.insert("XDG_DATA_DIRS", path("system"));
        m_env.insert("XDG_CONFIG_DIRS", path("system-config"));
    }

    QString path(const char* rel) const { return m_dir.filePath(rel); }

    Outcome run(const QString& program, const QStringList& args) const
    {
        QProcess p;
        p.setProcessEnvironment(m_env);
        p.start(program, args);
        Outcome r;
        if (!p.waitForFinished(120000)) {
            p.kill();
            p.waitForFinished();
            return r;
        }
        r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput()).trimmed().toStdString();
        r.err = QString::fromUtf8(p.readAllStandardError()).toStdString();
        return r;
    }

    Outcome register_desktop() const
    {
        return run("bash", {QStringLiteral(OM_SOURCE_DIR "/scripts/register_desktop.sh"),
                            QStringLiteral(OM_BUILD_DIR "/share")});
    }

    // Opens `target` as a desktop without a session does: the generic
    // xdg-open, which finds the type through the shared file types, the
    // handler through the user's defaults and runs the first word of its
    // Exec. Returns whether `program` was started with the target; the
    // started program is ended here, by its id.
    bool generic_open_runs(const QString& target, const QString& program)
    {
        QProcessEnvironment env = m_env;
        // xdg-open opens by type only with a display; the program draws
        // offscreen.
        env.insert("DISPLAY", ":99");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess open;
        open.setProcessEnvironment(env);
        open.start("xdg-open", {target});
        if (!open.waitForStarted(60000)) {
            return false;
        }
        const QStringList wanted{program, target};
        qint64 started = -1;
        QElapsedTimer clock;
        clock.start();
        while (started < 0 && clock.elapsed() < 60000 && open.state() != QProcess::NotRunning) {
            started = process_with(wanted);
            if (started < 0) {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                open.waitForFinished(0);
            }
        }
        if (started > 0) {
            ::kill(static_cast<pid_t>(started), SIGKILL);
        }
        if (!open.waitForFinished(60000)) {
            open.kill();
            open.waitForFinished();
        }
        return started > 0;
    }

    // The id of a running process whose command line is exactly `args`.
    static qint64 process_with(const QStringList& args)
    {
        for (const QString& entry : QDir("/proc").entryList(QDir::Dirs)) {
            bool number = false;
            const qint64 pid = entry.toLongLong(&number);
            if (!number) {
                continue;
            }
            QFile cmdline("/proc/" + entry + "/cmdline");
            if (!cmdline.open(QIODevice::ReadOnly)) {
                continue;
            }
            QByteArray raw = cmdline.readAll();
            if (raw.endsWith('\0')) {
                raw.chop(1);
            }
            QStringList words;
            for (const QByteArray& w : raw.split('\0')) {
                words << QString::fromLocal8Bit(w);
            }
            if (words == args) {
                return pid;
            }
        }
        return -1;
    }

    // A project file for the desktop to open.
    QString project_file() const
    {
        const QString file = path("Plan.omp");
        QFile::remove(file);
        QFile::copy(QStringLiteral(OM_SOURCE_DIR "/tests/data/db/minimal.omp"), file);
        return file;
    }

    static std::string text_of(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll().toStdString() : std::string();
    }

    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};

TEST_F(DesktopTest, RegistrationMakesTheProgramTheHandlerOfItsLinksAndFiles)
{
    // Before: nobody handles the program's links.
    EXPECT_EQ(run("xdg-mime", {"query", "default", "x-scheme-handler/radarudidizar"}).out, "");

    const Outcome first = register_desktop();
    ASSERT_EQ(first.code, 0) << first.err;
    for (const char* type :
         {"x-scheme-handler/radarudidizar", "application/x-radarudidizar-project"}) {
        const Outcome q = run("xdg-mime", {"query", "default", type});
        EXPECT_EQ(q.code, 0) << q.err;
        EXPECT_EQ(q.out, "radarudidizar.desktop") << type;
    }
    // The launcher runs the program that was built, with the link or file.
    const std::string launcher = text_of(path("data/applications/radarudidizar.desktop"));
    // The path needs no quotes, and has none: the generic xdg-open reads none.
    EXPECT_NE(launcher.find("Exec=" OM_APP_BINARY " %u\n"), std::string::npos) << launcher;
    EXPECT_NE(launcher.find("x-scheme-handler/radarudidizar;"), std::string::npos) << launcher;
    EXPECT_TRUE(QFileInfo::exists(path("data/icons/hicolor/256x256/apps/radarudidizar.png")));
    // The project file's type, known by its extension.
    EXPECT_NE(text_of(path("data/mime/globs2")).find("application/x-radarudidizar-project:*.omp"),
              std::string::npos);
    if (!QStandardPaths::findExecutable("desktop-file-validate").isEmpty()) {
        const Outcome v =
            run("desktop-file-validate", {path("data/applications/radarudidizar.desktop")});
        EXPECT_EQ(v.code, 0) << v.out << v.err;
    }

    // Without a desktop session the project file is known by its type and
    // opened with the built program.
    if (QStandardPaths::findExecutable("mimetype").isEmpty()) {
        ADD_FAILURE() << "mimetype is missing: the generic xdg-open takes project files as text";
    } else {
        const QString file = project_file();
        const Outcome type = run("xdg-mime", {"query", "filetype", file});
        EXPECT_EQ(type.out, "application/x-radarudidizar-project") << type.err;
        EXPECT_TRUE(generic_open_runs(file, QStringLiteral(OM_APP_BINARY)));
    }
    EXPECT_TRUE(generic_open_runs("radarudidizar://note/Hello", QStringLiteral(OM_APP_BINARY)));

    // A second start finds everything in place and changes nothing.
    const QDateTime before = QFileInfo(path("data/applications/mimeinfo.cache")).lastModified();
    const Outcome second = register_desktop();
    EXPECT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.out, "");
    EXPECT_EQ(QFileInfo(path("data/applications/mimeinfo.cache")).lastModified(), before);

    // A launcher removed by the user is put back.
    ASSERT_TRUE(QFile::remove(path("data/applications/radarudidizar.desktop")));
    EXPECT_EQ(register_desktop().code, 0);
    EXPECT_TRUE(QFileInfo::exists(path("data/applications/radarudidizar.desktop")));
}

TEST_F(DesktopTest, InstallPutsTheProgramAndTheDesktopFilesInPlace)
{
    const QString prefix = path("prefix");
    const Outcome install =
        run("cmake", {"--install", QStringLiteral(OM_BUILD_DIR), "--prefix", prefix});
    ASSERT_EQ(install.code, 0) << install.out << install.err;
    const QFileInfo program(prefix + "/bin/radarudidizar");
    EXPECT_TRUE(program.isExecutable());
    EXPECT_TRUE(QFileInfo(prefix + "/bin/omterm.sh").isExecutable());
    // The manual opens on its front page beside the program.
    EXPECT_TRUE(QFileInfo::exists(prefix + "/Resources/Doc/RadaruDidizar.html"));
    EXPECT_TRUE(QFileInfo::exists(prefix + "/share/mime/packages/radarudidizar.xml"));
    EXPECT_TRUE(QFileInfo::exists(prefix + "/share/icons/hicolor/256x256/apps/radarudidizar.png"));
    const std::string launcher = text_of(prefix + "/share/applications/radarudidizar.desktop");
    EXPECT_NE(launcher.find("Exec=radarudidizar %u\n"), std::string::npos) << launcher;

    // The installed files are what a desktop reads, with nothing run after
    // the install: with the prefix as the system's data folder, a project
    // file has its type at once and the program handles its links.
    m_env.insert("XDG_DATA_DIRS", prefix + "/share");
    EXPECT_TRUE(QFileInfo::exists(prefix + "/share/mime/mime.cache"));
    EXPECT_NE(
        text_of(prefix + "/share/mime/globs2").find("application/x-radarudidizar-project:*.omp"),
        std::string::npos);
    EXPECT_EQ(run("xdg-mime", {"query", "default", "x-scheme-handler/radarudidizar"}).out,
              "radarudidizar.desktop");
    EXPECT_EQ(run("xdg-mime", {"query", "default", "application/x-radarudidizar-project"}).out,
              "radarudidizar.desktop");
    if (!QStandardPaths::findExecutable("mimetype").isEmpty()) {
        EXPECT_EQ(run("xdg-mime", {"query", "filetype", project_file()}).out,
                  "application/x-radarudidizar-project");
    }

    // The generic xdg-open finds the installed program on the path, for a
    // project file and for a link.
    m_env.insert("PATH", prefix + "/bin:" + m_env.value("PATH"));
    const QString installed = prefix + "/bin/radarudidizar";
    if (QStandardPaths::findExecutable("mimetype").isEmpty()) {
        ADD_FAILURE() << "mimetype is missing: the generic xdg-open takes project files as text";
    } else {
        EXPECT_TRUE(generic_open_runs(project_file(), installed));
    }
    EXPECT_TRUE(generic_open_runs("radarudidizar://note/Hello", installed));
}

// A staged install is a package's: the databases are built by the
// package's set-up on the system it goes to, never into the stage.
TEST_F(DesktopTest, StagedInstallLeavesTheDatabasesToThePackage)
{
    const QString stage = path("stage");
    m_env.insert("DESTDIR", stage);
    const Outcome install =
        run("cmake", {"--install", QStringLiteral(OM_BUILD_DIR), "--prefix", "/usr"});
    ASSERT_EQ(install.code, 0) << install.out << install.err;
    EXPECT_TRUE(QFileInfo::exists(stage + "/usr/share/mime/packages/radarudidizar.xml"));
    EXPECT_FALSE(QFileInfo::exists(stage + "/usr/share/mime/mime.cache"));
    EXPECT_FALSE(QFileInfo::exists(stage + "/usr/share/applications/mimeinfo.cache"));
}

#endif

} // namespace
