/*
 * Converts dates and colours field by field. Dates are broken down into OmDateDetails in their
 * original zone, and the way back fills such a record and lets get_date assemble it. Months and
 * days count from 0 there and from 1 in Qt, so both directions shift them by one. Colours pass
 * between whole percentages and 0..255, and no function keeps state.
 */
#include "omqtutils.h"

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/omcolour.h"

QDate OmQtUtils::to_qdate(const OmDate& date)
{
    const OmDateDetails d(date, OmDate::C_OriginalTime);
    // The first of March is held as m_month 2 and m_dayMonth 0, which become 3 and 1 here.
    return QDate(d.m_year, d.m_month + 1, d.m_dayMonth + 1);
}

QDateTime OmQtUtils::to_qdatetime(const OmDate& date)
{
    const OmDateDetails d(date, OmDate::C_OriginalTime);
    const QDate day(d.m_year, d.m_month + 1, d.m_dayMonth + 1);
    const QTime time(d.m_hour, d.m_minute, d.m_second, 0);
    return QDateTime(day, time, Qt::OffsetFromUTC,
                     OmDateUtils::zone_to_seconds(d.m_timeZone, true));
}

OmDate OmQtUtils::from_qdate(const QDate& day)
{
    OmDateDetails d;
    d.m_year = day.year();
    d.m_month = day.month() - 1;
    d.m_dayMonth = day.day() - 1;
    return d.get_date(OmDate::C_OriginalTime);
}

OmDate OmQtUtils::from_qdate(const QDate& day, const OmDate& base)
{
    // Starting from base keeps its hour, minute, second and zone, because only the three day
    // fields are overwritten below.
    OmDateDetails d(base, OmDate::C_OriginalTime);
    d.m_year = day.year();
    d.m_month = day.month() - 1;
    d.m_dayMonth = day.day() - 1;
    return d.get_date(OmDate::C_OriginalTime);
}

OmDate OmQtUtils::from_qdatetime(const QDateTime& t)
{
    const QDate day = t.date();
    const QTime time = t.time();
    OmDateDetails d;
    d.m_year = day.year();
    d.m_month = day.month() - 1;
    d.m_dayMonth = day.day() - 1;
    d.m_hour = time.hour();
    d.m_minute = time.minute();
    d.m_second = time.second();
    d.m_micro = 0;
    switch (t.timeSpec()) {
    case Qt::LocalTime:
        d.m_timeZone = OmDate::C_LocalTime;
        break;
    case Qt::OffsetFromUTC:
    case Qt::TimeZone:
        // A named zone's wall clock is read with that zone's offset at this
        // instant; labelling it GMT would move the instant by the offset.
        d.m_timeZone = OmDateUtils::seconds_to_zone(t.offsetFromUtc(), false, false);
        break;
    // Of Qt's time specifications only UTC is left for this branch.
    default:
        d.m_timeZone = OmDate::C_GMT;
        break;
    }
    return d.get_date(OmDate::C_OriginalTime);
}

QColor OmQtUtils::to_qcolor(const OmColour& colour)
{
    // Truncation makes the round trip lossy: 50 percent becomes 127, and 127 * 100 / 255 comes
    // back as 49.
    const int r = static_cast<int>(colour.get_red() * 255 / 100);
    const int g = static_cast<int>(colour.get_green() * 255 / 100);
    const int b = static_cast<int>(colour.get_blue() * 255 / 100);
    const int a = static_cast<int>(colour.get_opacity() * 255 / 100);
    for (int v : {r, g, b, a}) {
        if (v < 0 || v > 255) {
            return QColor();
        }
    }
    return QColor(r, g, b, a);
}

OmColour OmQtUtils::to_omcolour(const QColor& c)
{
    return OmColour(c.red() * 100 / 255, c.green() * 100 / 255, c.blue() * 100 / 255,
                    c.alpha() * 100 / 255);
}

QColor OmQtUtils::get_foreground(const QColor& background)
{
    // The background goes through whole percentages first, so nearby shades can get the same
    // answer.
    return to_qcolor(OmColour::get_foreground(to_omcolour(background)));
}
