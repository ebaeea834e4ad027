/*
 * Picks between two ways of writing by what the path leads to, and reports success only when all
 * bytes went through. A path that does not exist yet takes the QSaveFile way.
 */
#include "omsavefileqt.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

bool OmSaveFileQt::write(const std::string& path, const std::string& bytes)
{
    const QString name = QString::fromUtf8(path.c_str());
    const qint64 size = static_cast<qint64>(bytes.size());
    // QFileInfo follows links: a link to a device is written in place too.
    const QFileInfo info(name);
    if (info.exists() && !info.isFile()) {
        if (info.isDir()) {
            return false;
        }
        QFile file(name);
        if (!file.open(QIODevice::WriteOnly)) {
            return false;
        }
        // QFile buffers, so a full device may only show up at the flush.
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
    return file.commit();
}
