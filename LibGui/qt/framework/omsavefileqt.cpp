/*
 * Saves exported bytes through one of two routes, chosen by what already stands at the path, and
 * wraps that in the steps of a CSV export. The chooser opened by ask_export_csv answers later
 * through the receiver's slot, where finish_export can run a writer such as write_export on the
 * chosen name.
 */
#include "omsavefileqt.h"
#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "omslotqt.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/error/omerrorcodes.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool OmSaveFileQt::write(const std::string& path, const std::string& bytes)
{
    const QString name = QString::fromUtf8(path.c_str());
    const qint64 size = static_cast<qint64>(bytes.size());
    // QFileInfo follows links: a link to a device is written in place too.
    const QFileInfo info(name);
    // A path where nothing exists yet skips this branch and is created through QSaveFile.
    if (info.exists() && !info.isFile()) {
        if (info.isDir()) {
            return false;
        }
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly)) {
            return false;
        }
        // A short write or a failed flush is recorded before close(), and error() is then asked
        // about the close itself.
        const bool written = file.write(bytes.data(), size) == size && file.flush();
        file.close();
        return written && file.error() == QFileDevice::NoError;
    }
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    if (file.write(bytes.data(), size) != size) {
        file.cancelWriting();
        return false;
    }
    // The target changes only here, when the temporary file is renamed over it.
    return file.commit();
}

int OmSaveFileQt::ask_export_csv(QObject* receiver, QWidget* window)
{
    const std::string start = omapplication().get_documents_dir() + "/untitled.csv";
    // The leading 1 is the code Qt's SLOT macro puts before a slot signature.
    OM_PROPAGATE(OmFileSelectQt::get_save_file("Export CSV File", start, "*.csv", false,
                                               OmSlotQt(receiver, "1confirm_export_csv( string )"),
                                               window));
    return OmErrC_ok;
}

int OmSaveFileQt::write_export(const std::string& path, const std::string& bytes)
{
    // A full disk or a failed close is not a finished export, and an
    // earlier file of that name is kept whole.
    if (!write(path, bytes)) {
        return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not write to %s", path.c_str());
    }
    return OmErrC_ok;
}

void OmSaveFileQt::finish_export(const std::string& path,
                                 const std::function<int(const std::string&)>& writer)
{
    if (path.empty()) {
        return;
    }
    int v = writer(path);
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        v = omerrorvalue();
    }
    omhandle_error(v, 2);
}
