// The process-wide locale: date and time patterns, first day of the week,
// clock style, default and local zones, working hours, day and month names,
// number separators, currency, coordinate style and altitude unit. Reached
// through omlocale(); its first values come from the system locale, the
// user's choices from ten "System" settings.
#pragma once

#include "LibCore/omsingleton.h"

#include <atomic>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

class OmIdString;

class OmLocale : public OmSingleton<OmLocale>
{
public:
    struct OmDateFormatOption {
        std::string m_optionLabel;
        std::string m_optionFormat;
        std::string m_optionShortFormat;
        int m_optionStyle = 0;
    };

    OmLocale();
    OmLocale(const OmLocale& other);
    OmLocale& operator=(const OmLocale& other);
    ~OmLocale() override;

    bool operator==(const OmLocale& other) const;
    bool operator!=(const OmLocale& other) const { return !(*this == other); }

    // Everything from the system locale and the C library; saves nothing.
    void set_defaults();
    void set_locale_names();
    static void fill_options();
    static const std::vector<OmDateFormatOption>& get_options();
    // The day-format option for a system short date pattern in Qt's letters
    // ("M/d/yy" gives 4).
    static int day_option_for(const std::string& qt_pattern);

    int get_date_style() const { return m_dateStyle; }
    int get_firstday() const { return m_firstDay.load(); }
    void set_firstday(int day);
    bool is_24hour_clock() const { return m_24hourClock; }
    void set_24hour_clock(bool on);
    bool get_defaultlocale() const { return m_defaultLocale; }
    void set_defaultlocale(bool on)
    {
        m_defaultLocale = on;
        changed();
    }

    const std::string& date_format() const { return m_dateFormat; }
    void set_date_format(const std::string& format);
    const std::string& day_format(bool short_form) const
    {
        return short_form ? m_dayFormatShort : m_dayFormat;
    }
    const std::string& time_format(bool short_form) const
    {
        return short_form ? m_timeFormatShort : m_timeFormat;
    }
    void set_day_format(int number);
    int get_format_number() const;

    int get_timezone() const { return m_timeZone.load(); }
    void set_timezone(int code);
    int get_local_timezone() const { return m_localTimeZone.load(); }
    void set_local_timezone(int code)
    {
        m_localTimeZone.store(code);
        changed();
    }
    // The zone code of the computer's local time now, from the C library.
    static int system_local_timezone();

    double get_workhours() const { return m_workhours.load(); }
    void set_workhours(double hours)
    {
        m_workhours.store(hours);
        changed();
    }

    const std::string& get_currency() const { return m_currency; }
    void set_currency(const std::string& text)
    {
        m_currency = text;
        changed();
    }
    const std::string& get_groupsep() const { return m_groupSep; }
    void set_groupsep(const std::string& text)
    {
        m_groupSep = text;
        changed();
    }
    const std::string& get_decimal() const { return m_decimal; }
    void set_decimal(const std::string& text)
    {
        m_decimal = text;
        changed();
    }
    int get_latlonformat() const { return m_latLonFormat; }
    void set_latlonformat(int format)
    {
        m_latLonFormat = format;
        changed();
    }
    int get_altunits() const { return m_altUnits; }
    void set_altunits(int units)
    {
        m_altUnits = units;
        changed();
    }

    // Names: English ones while the default-locale flag is set, else the
    // system's. Numbers outside the lists give "".
    std::string weekday_name(int number, bool short_form) const;
    std::string month_name(int number, bool short_form) const;
    int weekday_number(const std::string& text) const;
    int month_number(const std::string& text) const;
    std::string clean_date_string(const std::string& text) const;
    std::string get_ordinal(int number, bool relative) const;

    // The zone texts of the settings page: "Local Time" and every half-hour
    // offset from +12 to -12 hours with its daylight-saving twin.
    OmIdString get_timezones() const;
    std::string get_timezone_str() const;
    void set_timezone_str(const std::string& text);

    // Number and currency text. A pattern holds exactly one conversion of the
    // value's type; any other pattern is replaced by the default one.
    std::string to_string(long value, const std::string& pattern) const;
    std::string to_string(double value, const std::string& pattern) const;
    std::string to_currency(double value, const std::string& pattern,
                            const std::string& symbol) const;
    std::string clean_number(const std::string& text) const;
    double to_double(const std::string& text) const;
    long to_long(const std::string& text) const;
    int to_int(const std::string& text) const;

    // The settings store: the parameter code installs the "System" value
    // reader and writer; until then values read as empty and writes are
    // dropped.
    using SettingReader = std::function<std::string(const std::string& tag)>;
    using SettingWriter = std::function<void(const std::string& tag, const std::string& value)>;
    static void set_settings_store(SettingReader reader, SettingWriter writer);
    int read_config();
    int write_config() const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Moves whenever any locale changes, so a screen that drew its texts at
    // the same count draws them alike.
    static long generation();

    static const char* const C_SysFirstDay;
    static const char* const C_SysDayFormat;
    static const char* const C_SysIs24Hours;
    static const char* const C_SysDefaultLocale;
    static const char* const C_SysTimezone;
    static const char* const C_SysCurrency;
    static const char* const C_SysGroupSep;
    static const char* const C_SysDecimal;
    static const char* const C_SysLatLonFormat;
    static const char* const C_SysAltUnits;
    static const char* const C_Currency;
    static const char* const C_LocalName;
    static const char* const C_Space;

private:
    void copy_from(const OmLocale& other);
    static void changed();

    int m_dateStyle = 0;
    std::atomic<int> m_firstDay{0};
    bool m_24hourClock = true;
    std::string m_dateFormat;
    std::string m_dayFormat;
    std::string m_dayFormatShort;
    std::string m_timeFormat;
    std::string m_timeFormatShort;
    std::atomic<int> m_timeZone{0};
    std::atomic<int> m_localTimeZone{0};
    std::atomic<double> m_workhours{24.0};
    bool m_defaultLocale = true;
    std::vector<std::string> m_weekdayShort;
    std::vector<std::string> m_weekdayLong;
    std::vector<std::string> m_weekdayDShort;
    std::vector<std::string> m_weekdayDLong;
    std::vector<std::string> m_monthShort;
    std::vector<std::string> m_monthLong;
    std::vector<std::string> m_monthDShort;
    std::vector<std::string> m_monthDLong;
    std::string m_currency;
    std::string m_groupSep;
    std::string m_decimal;
    int m_latLonFormat = 4;
    int m_altUnits = 300;
};

std::ostream& operator<<(std::ostream& os, const OmLocale& locale);

// The process-wide locale, created with the system's defaults and the
// stored settings on first use.
OmLocale* omlocale();

// Texts of the separators as stored: one blank is "#SPACE".
std::string toConfig(const std::string& text);
std::string fromConfig(const std::string& text);
