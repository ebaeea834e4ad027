// A date taken apart into calendar fields in one zone, with derived day of
// year, weekday and week numbers. Calendar arithmetic changes the fields,
// recalculate folds them back into range and get_date rebuilds the date.
#pragma once

#include <iosfwd>

class OmDate;

class OmDateDetails
{
public:
    OmDateDetails();
    OmDateDetails(const OmDateDetails& other) = default;
    OmDateDetails(const OmDate& date, int zone);
    OmDateDetails& operator=(const OmDateDetails& other) = default;
    ~OmDateDetails() = default;

    bool operator==(const OmDateDetails& other) const;
    bool operator!=(const OmDateDetails& other) const { return !(*this == other); }

    void set_defaults();
    void set_date(const OmDate& date, int zone);
    OmDate get_date(int zone);
    void recalculate();
    // recalculate without the local zone's flag, for fields whose zone is
    // not read.
    void recalculate_calendar();
    void add_seconds(int seconds);
    // The occurrence number (0 first ... 4 fifth, 5 last) of a weekday in a month.
    void set_weekdayno(int weekday, int number, int month, int year);
    // The weekday in the same week as the given day.
    void set_weekday(int weekday, int day, int month, int year);
    // Month and day of month for a day of m_year; does not recalculate.
    void set_dayyear(int day);

    // Monday to Friday, from the stored m_dayWeek.
    static bool is_workday(const OmDateDetails& details);

    std::ostream& dump(std::ostream& os, int indent) const;

    int m_year = 0;
    int m_weekYear = 0;
    int m_dayYear = 0;
    int m_month = 0;
    int m_weekMonth = 0;
    int m_dayMonth = 0;
    int m_dayWeek = 0;
    int m_hour = 0;
    int m_minute = 0;
    int m_second = 0;
    int m_micro = 0;
    int m_timeZone = 0;
    bool m_isDST = false;
};

std::ostream& operator<<(std::ostream& os, const OmDateDetails& details);
