/*
 * Holds the regional settings used for dates and numbers (names, formats, separators, zone) and
 * uses them to turn numbers, names and zones into text and back. omlocale() makes the shared
 * instance on first use: the constructor fills it from Qt's system locale, then read_config lays
 * the stored settings over that. Settings travel through the functions given to
 * set_settings_store, so these must be in place before the first omlocale() call to count in that
 * load. Changing values through the methods here raises one counter shared by all instances. The
 * day format and the clock style are parts of the full date format, so changing either rebuilds it
 * and drops a custom one.
 */
#include "omlocale.h"
#include "omdate.h"
#include "omdatetextutil.h"
#include "omdateutils.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/textstr/asciichar.h"
#include "LibCore/textstr/numbertext.h"

#include <QLocale>

#include <cfloat>
#include <charconv>
#include <cstdint>
#include <ctime>
#include <mutex>
#include <ostream>
#include <utility>

// Keys under which read_config and write_config keep the settings; changing a text here orphans
// values that are already stored.
const char* const OmLocale::C_SysFirstDay = "DateFirstDay";
const char* const OmLocale::C_SysDayFormat = "DateDayFormat";
const char* const OmLocale::C_SysIs24Hours = "DateIs24Hours";
const char* const OmLocale::C_SysDefaultLocale = "DateDefaultLocale";
const char* const OmLocale::C_SysTimezone = "DateTimezone";
const char* const OmLocale::C_SysCurrency = "LocaleCurrency";
const char* const OmLocale::C_SysGroupSep = "LocaleGroupSep";
const char* const OmLocale::C_SysDecimal = "LocaleDecimal";
const char* const OmLocale::C_SysLatLonFormat = "LatLonFormat";
const char* const OmLocale::C_SysAltUnits = "AltUnits";
// Marker inside a number pattern that asks to_string for a currency amount; it is cut out before
// the pattern is used.
const char* const OmLocale::C_Currency = "$$$$";
const char* const OmLocale::C_LocalName = "Local Time";
const char* const OmLocale::C_Space = "#SPACE";

namespace
{

// The functions that load and save settings by key. The mutex guards replacing and copying them,
// not the calls made through them.
struct SettingsStore {
    std::mutex mutex;
    OmLocale::SettingReader reader;
    OmLocale::SettingWriter writer;
};

// A function-local static is built on first use, so the store also works when a locale is needed
// during static initialisation.
SettingsStore& settings_store()
{
    static SettingsStore store;
    return store;
}

// Gives empty text when no reader is set, which the callers treat as "not stored".
std::string get_system_value(const std::string& tag)
{
    SettingsStore& st = settings_store();
    OmLocale::SettingReader reader;
    {
        // The reader is copied under the lock and called after it is released. Called inside, a
        // reader that came back to this store would block on the mutex, which is not recursive.
        std::lock_guard<std::mutex> lock(st.mutex);
        reader = st.reader;
    }
    return reader ? reader(tag) : std::string();
}

void set_system_value(const std::string& tag, const std::string& value)
{
    SettingsStore& st = settings_store();
    OmLocale::SettingWriter writer;
    {
        std::lock_guard<std::mutex> lock(st.mutex);
        writer = st.writer;
    }
    // Without a writer the value is dropped silently; write_config still returns OmErrC_ok.
    if (writer) {
        writer(tag, value);
    }
}

std::string to_utf8(const QString& s)
{
    return s.toUtf8().toStdString();
}

// Every occurrence of from replaced by to, scanning left to right and going
// on after each inserted text; unchanged when from is empty or equal to to.
std::string replace_all(const std::string& text, const std::string& from, const std::string& to)
{
    if (from.empty() || from == to) {
        return text;
    }
    std::string s = text;
    std::string::size_type pos = s.find(from);
    while (pos != std::string::npos) {
        s.replace(pos, from.size(), to);
        pos = s.find(from, pos + to.size());
    }
    return s;
}

std::string upper(const std::string& s)
{
    std::string u(s);
    for (char& c : u) {
        c = om_ascii_toupper(c);
    }
    return u;
}

// The only name that begins with the text, ignoring case; -1 when none or
// more than one does.
int find_prefix(const std::string& text, const std::vector<std::string>& names)
{
    const std::string t = upper(text);
    int found = -1;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (upper(names[i]).compare(0, t.size(), t) == 0) {
            // A second match makes the text ambiguous: among the English months "Ju" fits June and
            // July and gives -1, while "Jun" gives 5.
            if (found >= 0) {
                return -1;
            }
            found = static_cast<int>(i);
        }
    }
    return found;
}

// Integer and boolean reading of a stored setting: empty keeps the value.
int setting_int(const std::string& text, int current)
{
    if (text.empty()) {
        return current;
    }
    return static_cast<int>(om_read_integer(text, INT64_MIN, INT64_MAX));
}

bool setting_bool(const std::string& text, bool current)
{
    if (text.empty()) {
        return current;
    }
    return om_read_integer(text, INT64_MIN, INT64_MAX) != 0;
}

// Checks that a printf pattern holds exactly one conversion of the wanted
// kind (besides "%%"), with plain flags and at most two-digit width and
// precision, and rewrites its length modifier for the argument actually
// passed ("ll" for integers, none for doubles). Returns false for anything
// else, so no stored or typed pattern can read arguments that are not there.
bool safe_pattern(const std::string& pattern, bool integer, std::string& out)
{
    out.clear();
    int conversions = 0;
    // Traced for a double, "%5.1lf" becomes "%5.1f"; for an integer, "%ld" becomes "%lld". "%s"
    // fails on its letter and "%*d" on its star, which would take a second argument.
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i + 1 < pattern.size() && pattern[i + 1] == '%') {
            out += "%%";
            ++i;
            continue;
        }
        std::string spec = "%";
        std::size_t j = i + 1;
        // A leading 0 is taken as a flag here, so "%012d" has the flag 0 and the two-digit width
        // 12.
        while (j < pattern.size() && std::string("-+ #0").find(pattern[j]) != std::string::npos) {
            spec += pattern[j++];
        }
        int digits = 0;
        while (j < pattern.size() && om_ascii_is_digit(pattern[j])) {
            spec += pattern[j++];
            ++digits;
        }
        if (digits > 2) {
            return false;
        }
        if (j < pattern.size() && pattern[j] == '.') {
            spec += pattern[j++];
            digits = 0;
            while (j < pattern.size() && om_ascii_is_digit(pattern[j])) {
                spec += pattern[j++];
                ++digits;
            }
            if (digits > 2) {
                return false;
            }
        }
        // Length modifiers are dropped and replaced by the right one.
        while (j < pattern.size() && (pattern[j] == 'l' || pattern[j] == 'h')) {
            ++j;
        }
        // The pattern ended in the middle of a conversion, as in "%" or "%5".
        if (j >= pattern.size()) {
            return false;
        }
        const char conv = pattern[j];
        const std::string kinds = integer ? "diuxXo" : "fFeEgG";
        if (kinds.find(conv) == std::string::npos) {
            return false;
        }
        spec += integer ? std::string("ll") + conv : std::string(1, conv);
        out += spec;
        ++conversions;
        // Continues at the conversion letter; the loop's own step then moves past it.
        i = j;
    }
    // The count matters as much as the kind: with none the value would not appear, and a second
    // one would read an argument that is not passed.
    return conversions == 1;
}

} // namespace

namespace
{
// One counter for all OmLocale objects, so a change to a copy counts too. The local static makes
// it ready for a locale built during static initialisation.
std::atomic<long>& locale_generation()
{
    static std::atomic<long> count{0};
    return count;
}
} // namespace

// A caller that keeps something derived from the locale can save this number and compare it later;
// a different number means the locale may have changed. It can also rise when the values end up
// the same.
long OmLocale::generation()
{
    return locale_generation().load();
}

void OmLocale::changed()
{
    ++locale_generation();
}

OmLocale::OmLocale()
{
    set_defaults();
}

// The singleton base starts fresh instead of being copied; the settings themselves come from
// copy_from.
OmLocale::OmLocale(const OmLocale& other) : OmSingleton<OmLocale>()
{
    copy_from(other);
}

OmLocale& OmLocale::operator=(const OmLocale& other)
{
    if (this != &other) {
        copy_from(other);
    }
    return *this;
}

OmLocale::~OmLocale() = default;

// Copies member by member, so a new setting must be added here by hand or copies lose it; the
// comparison below needs the same care.
void OmLocale::copy_from(const OmLocale& o)
{
    changed();
    m_dateStyle = o.m_dateStyle;
    m_firstDay.store(o.get_firstday());
    m_24hourClock = o.m_24hourClock;
    m_dateFormat = o.m_dateFormat;
    m_dayFormat = o.m_dayFormat;
    m_dayFormatShort = o.m_dayFormatShort;
    m_timeFormat = o.m_timeFormat;
    m_timeFormatShort = o.m_timeFormatShort;
    m_timeZone.store(o.get_timezone());
    m_localTimeZone.store(o.get_local_timezone());
    m_workhours.store(o.get_workhours());
    m_defaultLocale = o.m_defaultLocale;
    m_weekdayShort = o.m_weekdayShort;
    m_weekdayLong = o.m_weekdayLong;
    m_weekdayDShort = o.m_weekdayDShort;
    m_weekdayDLong = o.m_weekdayDLong;
    m_monthShort = o.m_monthShort;
    m_monthLong = o.m_monthLong;
    m_monthDShort = o.m_monthDShort;
    m_monthDLong = o.m_monthDLong;
    m_currency = o.m_currency;
    m_groupSep = o.m_groupSep;
    m_decimal = o.m_decimal;
    m_latLonFormat = o.m_latLonFormat;
    m_altUnits = o.m_altUnits;
}

// The fixed English name lists are left out, since set_locale_names gives them the same contents
// in each object.
bool OmLocale::operator==(const OmLocale& o) const
{
    return m_dateStyle == o.m_dateStyle && get_firstday() == o.get_firstday() &&
           m_24hourClock == o.m_24hourClock && m_dateFormat == o.m_dateFormat &&
           m_dayFormat == o.m_dayFormat && m_dayFormatShort == o.m_dayFormatShort &&
           m_timeFormat == o.m_timeFormat && m_timeFormatShort == o.m_timeFormatShort &&
           get_timezone() == o.get_timezone() && get_local_timezone() == o.get_local_timezone() &&
           get_workhours() == o.get_workhours() && m_defaultLocale == o.m_defaultLocale &&
           m_weekdayShort == o.m_weekdayShort && m_weekdayLong == o.m_weekdayLong &&
           m_monthShort == o.m_monthShort && m_monthLong == o.m_monthLong &&
           m_currency == o.m_currency && m_groupSep == o.m_groupSep && m_decimal == o.m_decimal &&
           m_latLonFormat == o.m_latLonFormat && m_altUnits == o.m_altUnits;
}

// The position of a row is the option number that day_option_for returns and set_day_format takes,
// so rows must keep their places. The last value is the date style: 0 for month first, 1 for day
// first, 2 for year first. The format texts must stay distinct, because get_format_number finds a
// row by them.
const std::vector<OmLocale::OmDateFormatOption>& OmLocale::get_options()
{
    // Built once on first use (thread-safe) and never changed.
    static const std::vector<OmDateFormatOption> options = {
        {"dd/mm/yy", "%d/%m/%y", "%d/%m", 1},      {"dd/mmm/yyyy", "%d/%b/%Y", "%d/%b", 1},
        {"dd-mm-yy", "%d-%m-%y", "%d-%m", 1},      {"dd-mmm-yyyy", "%d-%b-%Y", "%d-%b", 1},
        {"mm/dd/yy", "%m/%d/%y", "%m/%d", 0},      {"mm-dd-yy", "%m-%d-%y", "%m-%d", 0},
        {"mmm dd, yyyy", "%b %d, %Y", "%b %d", 0}, {"yyyy-mm-dd", "%Y-%m-%d", "%m-%d", 2},
        {"yyyy-mmm-dd", "%Y-%b-%d", "%b-%d", 2},   {"yyyy/mm/dd", "%Y/%m/%d", "%m-%d", 2},
        {"yyyy/mmm/dd", "%Y/%b/%d", "%b-%d", 2},
    };
    return options;
}

void OmLocale::fill_options()
{
    get_options();
}

// The offset is the one in force at this moment, daylight time included, so the result goes out of
// date when the clocks change.
int OmLocale::system_local_timezone()
{
    const std::time_t t = static_cast<std::time_t>(OmDateUtils::clock_microseconds() / 1000000);
    std::tm tm{};
    localtime_r(&t, &tm);
    return OmDateUtils::seconds_to_zone(tm.tm_gmtoff, OmDateUtils::local_is_dst(), true);
}

// Picks the row of get_options nearest to a Qt date pattern by the order of its parts, its slash
// and its year length. "M/d/yy" becomes "%m/%d/%y", with month at 0, day at 3 and year at 6, and
// gives option 4. "dd/MM/yyyy" gives option 1, and "yyyy-MM-dd" gives option 7.
int OmLocale::day_option_for(const std::string& qt_pattern)
{
    std::string f = qt_pattern;
    // Longer runs go first, or "MMMM" would be taken as two "MM". The day is written as "%D" until
    // the last step, because the rule for a single "d" would otherwise hit the letter in a
    // finished "%d".
    for (const auto& r : std::vector<std::pair<const char*, const char*>>{{"yyyy", "%Y"},
                                                                          {"MMMM", "%B"},
                                                                          {"dddd", "%A"},
                                                                          {"MMM", "%b"},
                                                                          {"ddd", "%a"},
                                                                          {"yy", "%y"},
                                                                          {"MM", "%m"},
                                                                          {"dd", "%D"},
                                                                          {"M", "%m"},
                                                                          {"d", "%D"},
                                                                          {"%D", "%d"}}) {
        f = replace_all(f, r.first, r.second);
    }
    auto pos = [&f](const char* code) -> long {
        const auto p = f.find(code);
        return p == std::string::npos ? -1 : static_cast<long>(p);
    };
    // A missing year or month counts as position 0, while a missing day stays -1. An empty pattern
    // therefore has year and month both at 0 and gives option 7.
    const long year = pos("%y") >= 0 ? pos("%y") : (pos("%Y") >= 0 ? pos("%Y") : 0);
    const long month = pos("%b") >= 0 ? pos("%b") : (pos("%m") >= 0 ? pos("%m") : 0);
    const long day = pos("%d");
    const bool long_year = pos("%Y") >= 0;
    const bool slash = f.find('/') != std::string::npos;
    int option = 0;
    // Year first is tested before the rest, so past this point the year follows the month and the
    // comparison with the day separates month first from day first.
    if (year <= month) {
        option = slash ? 9 : 7;
    } else if (month < day) {
        option = long_year ? 6 : (slash ? 4 : 5);
    } else if (!long_year) {
        option = slash ? 0 : 2;
    } else {
        option = slash ? 1 : 3;
    }
    return option;
}

// Resets to the values of the system locale, but with English names switched on and 24 working
// hours a day. Stored settings are not read here.
void OmLocale::set_defaults()
{
    changed();
    fill_options();
    const QLocale sys;
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0 and leaves the
    // other days alone.
    set_firstday(static_cast<int>(sys.firstDayOfWeek()) % 7);

    set_day_format(day_option_for(to_utf8(sys.dateFormat(QLocale::ShortFormat))));

    const QString tf = sys.timeFormat(QLocale::ShortFormat);
    // Qt marks a 12-hour pattern with an "A" or "a" for the AM/PM text, as in "h:mm AP"; without
    // either letter the clock is a 24-hour one.
    set_24hour_clock(!tf.contains('A') && !tf.contains('a'));

    m_localTimeZone.store(system_local_timezone());
    m_defaultLocale = true;
    m_workhours.store(24.0);
    m_timeZone.store(OmDate::C_LocalTime);
    set_locale_names();
    m_currency = to_utf8(sys.currencySymbol(QLocale::CurrencySymbol));
    m_groupSep = to_utf8(QString(sys.groupSeparator()));
    m_decimal = to_utf8(QString(sys.decimalPoint()));
    m_latLonFormat = 4;
    m_altUnits = sys.measurementSystem() == QLocale::MetricSystem ? 300 : 310;
}

// Fills the local and the English name lists. Both start with Sunday and January at 0, so one
// index names the same day or month in each.
void OmLocale::set_locale_names()
{
    changed();
    const QLocale sys;
    m_weekdayShort.clear();
    m_weekdayLong.clear();
    for (int i = 0; i < 7; ++i) {
        // Qt's day numbers run from 1 for Monday to 7 for Sunday, so index 0 has to ask for day 7.
        const int d = i == 0 ? 7 : i;
        m_weekdayShort.push_back(to_utf8(sys.dayName(d, QLocale::ShortFormat)));
        m_weekdayLong.push_back(to_utf8(sys.dayName(d, QLocale::LongFormat)));
    }
    m_weekdayDShort = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    m_weekdayDLong = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    m_monthShort.clear();
    m_monthLong.clear();
    for (int m = 1; m <= 12; ++m) {
        m_monthShort.push_back(to_utf8(sys.monthName(m, QLocale::ShortFormat)));
        m_monthLong.push_back(to_utf8(sys.monthName(m, QLocale::LongFormat)));
    }
    m_monthDShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    m_monthDLong = {"January", "February", "March",     "April",   "May",      "June",
                    "July",    "August",   "September", "October", "November", "December"};
}

void OmLocale::set_firstday(int day)
{
    changed();
    // Week arithmetic expects 0 to 6; a stored value outside is brought in.
    m_firstDay.store(day < 0 ? 0 : (day > 6 ? 6 : day));
}

// The time formats must be set before the full date format is rebuilt from them in the last step.
void OmLocale::set_24hour_clock(bool on)
{
    changed();
    m_24hourClock = on;
    if (on) {
        m_timeFormat = "%H:%M:%S %z";
        m_timeFormatShort = "%H:%M %z";
    } else {
        m_timeFormat = "%I:%M:%S %p %z";
        m_timeFormatShort = "%I:%M %p %z";
    }
    set_date_format(std::string());
}

// Empty text asks for the built format: with day option 0 and the 24-hour clock it is "%a %d/%m/%y
// %H:%M:%S %z". A custom format lasts until the next call of set_day_format or set_24hour_clock,
// so it has to be set after them.
void OmLocale::set_date_format(const std::string& format)
{
    changed();
    if (format.empty()) {
        m_dateFormat = "%a " + m_dayFormat + " " + m_timeFormat;
    } else {
        m_dateFormat = format;
    }
}

// A number outside the table selects row 0. Style, format and short format are taken from one row
// so that they agree.
void OmLocale::set_day_format(int number)
{
    changed();
    const auto& options = get_options();
    const OmDateFormatOption& o =
        options[number >= 0 && number < static_cast<int>(options.size()) ? number : 0];
    m_dateStyle = o.m_optionStyle;
    m_dayFormat = o.m_optionFormat;
    m_dayFormatShort = o.m_optionShortFormat;
    set_date_format(std::string());
}

// Gives 0 when the current day format is not in the table, which looks the same as a match with
// the first row.
int OmLocale::get_format_number() const
{
    const auto& options = get_options();
    for (std::size_t i = 0; i < options.size(); ++i) {
        if (options[i].m_optionFormat == m_dayFormat) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Both request codes are kept as local time. Any other code outside the zone range is ignored and
// the previous zone stays.
void OmLocale::set_timezone(int code)
{
    changed();
    if (code == OmDate::C_LocalTime || code == OmDate::C_DefaultTime) {
        m_timeZone.store(OmDate::C_LocalTime);
    } else if (code >= OmDate::C_ZoneMin && code <= OmDate::C_ZoneMax) {
        m_timeZone.store(code);
    }
}

// Takes 0 for Sunday to 6 for Saturday; other numbers give empty text. m_defaultLocale chooses the
// English names over those of the system.
std::string OmLocale::weekday_name(int number, bool short_form) const
{
    if (number < 0 || number > 6) {
        return std::string();
    }
    const auto& list = m_defaultLocale ? (short_form ? m_weekdayDShort : m_weekdayDLong)
                                       : (short_form ? m_weekdayShort : m_weekdayLong);
    return number < static_cast<int>(list.size()) ? list[number] : std::string();
}

// Months count from 0, so 11 is December and 12 gives empty text.
std::string OmLocale::month_name(int number, bool short_form) const
{
    if (number < 0 || number > 11) {
        return std::string();
    }
    const auto& list = m_defaultLocale ? (short_form ? m_monthDShort : m_monthDLong)
                                       : (short_form ? m_monthShort : m_monthLong);
    return number < static_cast<int>(list.size()) ? list[number] : std::string();
}

// Gives 0 for Sunday to 6, or -1 when the text fits no day or more than one: in English "T" fits
// Tuesday and Thursday.
int OmLocale::weekday_number(const std::string& text) const
{
    if (m_defaultLocale) {
        // The long list is enough here, since the English short names are the beginnings of the
        // long ones.
        return find_prefix(text, m_weekdayDLong);
    }
    // A list in which the text is ambiguous counts as no match, and the next list is tried.
    for (const auto* list : {&m_weekdayLong, &m_weekdayShort, &m_weekdayDShort}) {
        const int i = find_prefix(text, *list);
        if (i >= 0) {
            return i;
        }
    }
    return -1;
}

int OmLocale::month_number(const std::string& text) const
{
    if (m_defaultLocale) {
        return find_prefix(text, m_monthDLong);
    }
    // The English names come last, so a local name wins when both fit.
    for (const auto* list : {&m_monthLong, &m_monthShort, &m_monthDLong}) {
        const int i = find_prefix(text, *list);
        if (i >= 0) {
            return i;
        }
    }
    return -1;
}

std::string OmLocale::clean_date_string(const std::string& text) const
{
    std::string s = text;
    // One index pairs a local name with its English short form, an order that set_locale_names
    // sets up. The size checks keep short or empty lists from being read past their end.
    for (std::size_t i = 0; i < 7 && i < m_weekdayShort.size() && i < m_weekdayLong.size(); ++i) {
        s = replace_all(s, m_weekdayShort[i], m_weekdayDShort[i]);
        s = replace_all(s, m_weekdayLong[i], m_weekdayDShort[i]);
    }
    for (std::size_t i = 0; i < 12 && i < m_monthShort.size() && i < m_monthLong.size(); ++i) {
        s = replace_all(s, m_monthShort[i], m_monthDShort[i]);
        s = replace_all(s, m_monthLong[i], m_monthDShort[i]);
    }
    return s;
}

// With relative set, negative numbers count back from the end: -1 gives "last" and -2 gives "2nd
// last". Without it the sign stays, so -2 gives "-2nd".
std::string OmLocale::get_ordinal(int number, bool relative) const
{
    const long a = number < 0 ? -static_cast<long>(number) : number;
    std::string suffix = "th";
    // The numbers 10 to 19 keep "th" whatever their last digit: 12 gives "12th", while 22 gives
    // "22nd".
    if (!(a >= 10 && a <= 19)) {
        switch (a % 10) {
        case 1:
            suffix = "st";
            break;
        case 2:
            suffix = "nd";
            break;
        case 3:
            suffix = "rd";
            break;
        default:
            break;
        }
    }
    if (!relative || number >= 0) {
        return om_sprintf("%d", number) + suffix;
    }
    if (number == -1) {
        return "last";
    }
    return om_sprintf("%ld", a) + suffix + " last";
}

// Local time comes first, then the offsets from +12 to -12 hours in half-hour steps, each without
// and with the daylight flag: 49 offsets make 98 entries after the first. The id of an entry holds
// the zone code that set_timezone takes.
OmIdString OmLocale::get_timezones() const
{
    OmIdString list;
    list.add(OmId(OmDate::C_LocalTime, -1, -1), C_LocalName);
    const OmDate now = OmDateUtils::now();
    for (int offset = 43200; offset >= -43200; offset -= 1800) {
        for (const bool dst : {false, true}) {
            const int code = OmDateUtils::seconds_to_zone(offset, dst, false);
            OmDate d(now);
            // The same moment is moved into each zone just so that "%Z" prints that zone's name.
            d.set_timezone(code);
            list.add(OmId(code, -1, -1), d.to_string("%Z"));
        }
    }
    return list;
}

// Accepts the local time name in any letter case, or zone text that the date reader understands.
void OmLocale::set_timezone_str(const std::string& text)
{
    if (upper(text) == upper(C_LocalName)) {
        set_timezone(OmDate::C_LocalTime);
        return;
    }
    // The zone text is read as part of a date, of which nothing but the zone is used afterwards.
    const OmDate d = OmDateUtils::read_date("NODST " + text, nullptr, nullptr);
    // A text the date language cannot read leaves the setting alone instead
    // of turning it into GMT.
    if (d.is_ok()) {
        set_timezone(d.get_timezone());
    }
}

// A zone equal to the computer's own is named as local time too, even when it was chosen by its
// code.
std::string OmLocale::get_timezone_str() const
{
    const int zone = get_timezone();
    if (zone != get_local_timezone() && zone != OmDate::C_LocalTime) {
        return OmDateUtils::now().to_string("%Z");
    }
    return C_LocalName;
}

namespace
{

// Inserts the group separator in front of every third digit counted back
// from the last digit at or before k, while the byte before is a digit.
std::string group_digits(std::string s, std::size_t k, const std::string& sep)
{
    // Kept signed so that the walk back can pass the start of the text; a text without digits ends
    // at -1 and is returned as it is.
    long idx = static_cast<long>(k);
    while (idx >= 0 && (idx >= static_cast<long>(s.size()) ||
                        !om_ascii_is_digit(s[static_cast<std::size_t>(idx)]))) {
        --idx;
    }
    if (idx < 0 || sep.empty()) {
        return s;
    }
    // Going from right to left keeps the positions still to come valid after an insertion. For
    // "1234567" the last digit is at 6: a comma goes in at 4, then at 1, giving "1,234,567". In
    // "-123" position 1 has the sign before it and gets none.
    for (long g = idx - 2; g > 0; g -= 3) {
        if (om_ascii_is_digit(s[static_cast<std::size_t>(g - 1)])) {
            s.insert(static_cast<std::size_t>(g), sep);
        }
    }
    return s;
}

} // namespace

// An empty or refused pattern falls back to a plain number. Grouping starts from the last digit of
// the text, so words after the number do no harm: "%d items" can give "1,234 items".
std::string OmLocale::to_string(long value, const std::string& pattern) const
{
    std::string format;
    if (pattern.empty() || !safe_pattern(pattern, true, format)) {
        format = "%lld";
    }
    const std::string s = om_c_sprintf(format.c_str(), static_cast<long long>(value));
    return group_digits(s, s.size(), m_groupSep);
}

std::string OmLocale::to_string(double value, const std::string& pattern) const
{
    // Cutting the marker out first is what ends the recursion, because to_currency calls this
    // method again with the rest. For 1234.5 and "$$$$%.2f" it leaves "%.2f", and the currency
    // symbol goes in front of the number.
    if (pattern.find(C_Currency) != std::string::npos) {
        return to_currency(value, replace_all(pattern, C_Currency, ""), std::string());
    }
    // DBL_MAX prints as nothing instead of its 309 digits; as a currency amount it leaves the
    // symbol alone.
    if (value == DBL_MAX) {
        return std::string();
    }
    std::string s;
    if (pattern == "%g") {
        // The general form fills whole lists of values; the standard's
        // general form with precision 6 is printf's "%g" in the C locale,
        // character for character, without printf's cost.
        char text[32];
        // Six significant digits with sign, point and exponent, as in "-1.23457e+308", stay well
        // within the 32 bytes.
        const std::to_chars_result r =
            std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
        s.assign(text, r.ptr);
    } else {
        std::string format;
        if (pattern.empty() || !safe_pattern(pattern, false, format)) {
            format = "%f";
        }
        s = om_c_sprintf(format.c_str(), value);
    }
    const auto dot = s.find('.');
    // The place of the point is taken before it is replaced, so grouping covers the whole part and
    // leaves the decimals alone: "1234.5678" becomes "1,234.5678".
    const std::size_t k = dot == std::string::npos ? s.size() : dot;
    if (dot != std::string::npos) {
        s = replace_all(s, ".", m_decimal);
    }
    return group_digits(std::move(s), k, m_groupSep);
}

// An empty symbol means the locale's own, and an empty pattern means two decimals. The symbol
// stands before the sign, so -5 with "$" gives "$-5.00".
std::string OmLocale::to_currency(double value, const std::string& pattern,
                                  const std::string& symbol) const
{
    std::string result = symbol.empty() ? m_currency : symbol;
    result += to_string(value, pattern.empty() ? std::string("%.2f") : pattern);
    return result;
}

// The group separator has to go before the decimal mark becomes a point. With "." for groups and
// "," for decimals, "1.234,5" becomes "1234,5" and then "1234.5"; the other way round the new
// point would be removed as well.
std::string OmLocale::clean_number(const std::string& text) const
{
    std::string s = replace_all(text, m_currency, "");
    s = replace_all(s, " ", "");
    s = replace_all(s, m_groupSep, "");
    s = replace_all(s, m_decimal, ".");
    return s;
}

// Text with nothing left after cleaning, such as a currency symbol alone, gives 0.
double OmLocale::to_double(const std::string& text) const
{
    const std::string s = clean_number(text);
    return s.empty() ? 0.0 : om_read_double(s);
}

long OmLocale::to_long(const std::string& text) const
{
    const std::string s = clean_number(text);
    return s.empty() ? 0 : static_cast<long>(om_read_integer(s, INT64_MIN, INT64_MAX));
}

int OmLocale::to_int(const std::string& text) const
{
    const std::string s = clean_number(text);
    return s.empty() ? 0 : static_cast<int>(om_read_integer(s, INT64_MIN, INT64_MAX));
}

// Replaces both functions together under the lock. Nothing is read again here: a locale that
// already exists keeps its values until read_config is called.
void OmLocale::set_settings_store(SettingReader reader, SettingWriter writer)
{
    SettingsStore& st = settings_store();
    std::lock_guard<std::mutex> lock(st.mutex);
    st.reader = std::move(reader);
    st.writer = std::move(writer);
}

// Lays the stored settings over the current ones. An empty setting keeps what is there, so without
// a reader the system defaults remain.
int OmLocale::read_config()
{
    changed();
    set_firstday(setting_int(get_system_value(C_SysFirstDay), get_firstday()));

    const std::string day = get_system_value(C_SysDayFormat);
    if (!day.empty()) {
        m_dayFormat = day;
    }
    // Finds the row of the stored format and applies it whole, which brings style and short format
    // in line: "%Y-%m-%d" is row 7 and sets style 2 and "%m-%d". A text that is not in the table
    // is replaced by row 0.
    set_day_format(get_format_number());

    set_24hour_clock(setting_bool(get_system_value(C_SysIs24Hours), m_24hourClock));
    m_defaultLocale = setting_bool(get_system_value(C_SysDefaultLocale), m_defaultLocale);
    // Through the setter's checks: a stored request code or out-of-range
    // value must not reach zone resolution.
    set_timezone(setting_int(get_system_value(C_SysTimezone), get_timezone()));

    const std::string currency = get_system_value(C_SysCurrency);
    if (!currency.empty()) {
        m_currency = currency;
    }
    const std::string group = fromConfig(get_system_value(C_SysGroupSep));
    if (!group.empty()) {
        m_groupSep = group;
    }
    const std::string decimal = fromConfig(get_system_value(C_SysDecimal));
    if (!decimal.empty()) {
        m_decimal = decimal;
    }
    // With equal marks clean_number would strip the decimal mark as a group separator and read
    // "1.5" as 15, so both go back to the plain pair.
    if (m_groupSep == m_decimal) {
        m_groupSep = ",";
        m_decimal = ".";
    }
    m_latLonFormat = setting_int(get_system_value(C_SysLatLonFormat), m_latLonFormat);
    m_altUnits = setting_int(get_system_value(C_SysAltUnits), m_altUnits);
    return OmErrC_ok;
}

// Saves the day format as its text, not its row number. Working hours and a custom full date
// format are not saved.
int OmLocale::write_config() const
{
    set_system_value(C_SysFirstDay, om_sprintf("%d", get_firstday()));
    set_system_value(C_SysDayFormat, m_dayFormat);
    set_system_value(C_SysIs24Hours, m_24hourClock ? "1" : "0");
    set_system_value(C_SysDefaultLocale, m_defaultLocale ? "1" : "0");
    set_system_value(C_SysTimezone, om_sprintf("%d", get_timezone()));
    set_system_value(C_SysCurrency, m_currency);
    // The separators go through toConfig, and read_config undoes it with fromConfig; the two must
    // be changed together.
    set_system_value(C_SysGroupSep, toConfig(m_groupSep));
    set_system_value(C_SysDecimal, toConfig(m_decimal));
    set_system_value(C_SysLatLonFormat, om_sprintf("%d", m_latLonFormat));
    set_system_value(C_SysAltUnits, om_sprintf("%d", m_altUnits));
    return OmErrC_ok;
}

std::ostream& OmLocale::dump(std::ostream& os, int indent) const
{
    OmDump d("OmLocale", os, indent);
    d.add("m_dateStyle", m_dateStyle);
    d.add("m_firstDay", get_firstday());
    d.add("m_24hourClock", m_24hourClock);
    d.add_entry("m_dateFormat", m_dateFormat);
    d.add_entry("m_dayFormat", m_dayFormat);
    d.add_entry("m_timeFormat", m_timeFormat);
    d.add("m_timeZone", get_timezone());
    d.add("m_localTimeZone", get_local_timezone());
    d.add("m_defaultLocale", m_defaultLocale);
    for (std::size_t i = 0; i < m_weekdayDShort.size(); ++i) {
        d.add_entry("m_weekdayDShort", m_weekdayDShort[i], static_cast<int>(i));
    }
    for (std::size_t i = 0; i < m_weekdayDLong.size(); ++i) {
        d.add_entry("m_weekdayDLong", m_weekdayDLong[i], static_cast<int>(i));
    }
    d.add_entry("m_currency", m_currency);
    d.add_entry("m_groupSep", m_groupSep);
    d.add_entry("m_decimal", m_decimal);
    d.add("m_latLonFormat", m_latLonFormat);
    d.add("m_altUnits", m_altUnits);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmLocale& locale)
{
    return locale.dump(os, 0);
}

// Returns the shared locale, creating it on the first call. Later calls find the instance without
// taking the lock.
OmLocale* omlocale()
{
    if (OmLocale* locale = OmLocale::get_instance()) {
        return locale;
    }
    std::lock_guard<std::recursive_mutex> lock(OmLocale::mutex());
    // Checked again under the lock, since another thread may have created the instance while this
    // one waited.
    if (OmLocale* locale = OmLocale::get_instance()) {
        return locale;
    }
    // Installed before the settings are read, so date code reached while
    // reading them (an error record's time stamp) finds this instance
    // instead of creating another.
    auto* locale = new OmLocale();
    OmLocale::install(locale, true);
    locale->read_config();
    return locale;
}

// A separator that is a single space is stored as a visible marker; other text, including longer
// runs of spaces, is stored unchanged.
std::string toConfig(const std::string& text)
{
    return text == " " ? std::string(OmLocale::C_Space) : text;
}

std::string fromConfig(const std::string& text)
{
    return text == OmLocale::C_Space ? std::string(" ") : text;
}
