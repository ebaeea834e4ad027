/*
 * Decides whether a project file's scripts may act, from a system setting whose name is a digest
 * of the file's path and whose value is the path. trusted() reads that record first and asks the
 * user only when it is absent, then stores a yes through trust(). withdraw() clears the record
 * through forget(). Every route starts with full_path(), so different spellings of one existing
 * file share a record.
 */
#include "appscripttrust.h"

#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/engine/omdatabase.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QThread>

const char* const AppScriptTrust::C_SettingPrefix = "ScriptTrust";

bool AppScriptTrust::gui_thread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // With no application object the answer is false, so callers neither ask nor write settings.
    return app != nullptr && QThread::currentThread() == app->thread();
}

std::string AppScriptTrust::full_path(const std::string& file)
{
    if (file.empty()) {
        return std::string();
    }
    const QFileInfo info(QString::fromUtf8(file.c_str()));
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so the absolute path stands in
    // and symlinks stay unresolved.
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toUtf8().toStdString();
}

std::string AppScriptTrust::setting_tag(const std::string& file)
{
    // A digest of the whole path in UTF-8: any path gives a plain tag, and
    // two paths never share one.
    const QByteArray digest = QCryptographicHash::hash(QByteArray::fromStdString(full_path(file)),
                                                       QCryptographicHash::Sha256);
    // Callers here pass a path that is already full; resolving it again gives the same tag as long
    // as the file system is unchanged.
    return C_SettingPrefix + digest.toHex().toStdString();
}

bool AppScriptTrust::is_trusted(const std::string& file)
{
    const std::string path = full_path(file);
    // The setting holds the path itself, so a record is for this file only.
    return !path.empty() && omparam()->get_system_value(setting_tag(path)) == path;
}

int AppScriptTrust::trust(const std::string& file)
{
    const std::string path = full_path(file);
    if (path.empty()) {
        return omreport_user(OmErrC_InvalidValue, OmErrSev_Warning, OMLOC,
                             "A project without a file cannot be trusted.");
    }
    OM_PROPAGATE(omparam()->set_system_value(setting_tag(path), path));
    return OmErrC_ok;
}

int AppScriptTrust::forget(const std::string& file)
{
    const std::string path = full_path(file);
    if (path.empty() || !omparam()->is_system_value_set(setting_tag(path))) {
        return OmErrC_ok;
    }
    // The record is overwritten with an empty value, which can never equal the non-empty path
    // is_trusted() compares it with.
    OM_PROPAGATE(omparam()->set_system_value(setting_tag(path), std::string()));
    return OmErrC_ok;
}

bool AppScriptTrust::trusted(const OmDatabase& database)
{
    const std::string path = full_path(database.get_filename());
    if (path.empty()) {
        return false;
    }
    if (is_trusted(path)) {
        return true;
    }
    // A remembered yes works from any thread, but the question below needs a dialog, so other
    // threads get a no without a refusal being recorded.
    if (!gui_thread()) {
        return false;
    }
    // Three lines: the message box shows no more.
    const std::string text = "The scripts of this file want to open addresses or run window "
                             "actions:\n" +
                             path + "\nTrust the scripts of this file?";
    if (!om_screen_hooks().question("Trust Scripts", text)) {
        // Not asked again while this file stays open.
        database.refuse_trust();
        return false;
    }
    // A yes holds for this call even when it could not be remembered.
    get_omerror()->handle_last_warning(trust(path));
    return true;
}

void AppScriptTrust::withdraw(const OmDatabase& database)
{
    const std::string path = full_path(database.get_filename());
    if (path.empty()) {
        return;
    }
    if (gui_thread()) {
        get_omerror()->handle_last_warning(forget(path));
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr) {
        // The path is captured by value because the call runs later from the event loop, when the
        // database may be gone.
        QMetaObject::invokeMethod(
            app, [path] { get_omerror()->handle_last_warning(forget(path)); },
            Qt::QueuedConnection);
    }
}
