/*
 * Decodes the text as UTF-8, narrows it to Latin-1 and hashes those bytes.
 */
#include "omcrytpo.h"

#include <QCryptographicHash>
#include <QString>

std::string OmCrytpo::md5hash(const std::string& text)
{
    const QByteArray bytes = QString::fromUtf8(text.c_str()).toLatin1();
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString();
}
