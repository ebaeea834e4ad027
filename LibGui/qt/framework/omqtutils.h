// Conversions between the system's own date and colour values and the
// toolkit's, shared by every screen.
#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <string>

class OmDate;
class OmColour;

class OmQtUtils
{
public:
    // The date's day as broken down in its own zone.
    static QDate to_qdate(const OmDate& date);
    // Wall-clock fields of the date's own zone, with that zone's offset
    // (daylight saving included) as a fixed offset from UTC.
    static QDateTime to_qdatetime(const OmDate& date);
    // Midnight of the day in the locale's zone.
    static OmDate from_qdate(const QDate& day);
    // The day with the time of day and zone of base.
    static OmDate from_qdate(const QDate& day, const OmDate& base);
    // The same instant as the toolkit's date and time, whatever its time
    // specification; seconds are kept, milliseconds dropped.
    static OmDate from_qdatetime(const QDateTime& t);

    // Percent channels scaled to 0..255 and truncated; a channel outside
    // 0..100 gives an invalid colour, never a clamped one.
    static QColor to_qcolor(const OmColour& colour);
    // Each channel to a whole percentage (remainder dropped).
    static OmColour to_omcolour(const QColor& c);
    // Black or white text for the background.
    static QColor get_foreground(const QColor& background);
};

// The text as the toolkit's, read as UTF-8 up to its first NUL.
inline QString om_qs(const std::string& text)
{
    return QString::fromUtf8(text.c_str());
}
