/*
 * Builds each CSV line straight into the caller's string, keeping texts that repeat so they are
 * formatted once. The constructor splits the locale's day format into pieces and reads the month
 * names; append_line then writes nine quoted fields in a fixed order. Dates go through a table of
 * recent day texts, completions and priorities through maps keyed by the number's bits. As the
 * format and the kept texts stay for the writer's life, a writer is good for one run under one
 * locale.
 */
#include "columntextwriter.h"

#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entrypriority.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"

#include <cmath>
#include <cstring>

namespace
{
std::uint64_t bits_of(double value)
{
    // Copying the bytes gives a key that compares exactly: values that differ in the last bit get
    // their own text, and so do 0.0 and -0.0.
    std::uint64_t b = 0;
    std::memcpy(&b, &value, sizeof b);
    return b;
}

// A number at least two digits wide, as om_put_padded writes it; most are
// 0 to 99 and take no division loop.
char* put_two(char* out, long long value)
{
    if (value < 0 || value > 99) {
        return om_put_padded(out, value, 2);
    }
    // A value of 7 gives the digits 0 and 7. No terminating zero is written; the caller goes on
    // from the returned place.
    out[0] = static_cast<char>('0' + value / 10);
    out[1] = static_cast<char>('0' + value % 10);
    return out + 2;
}

// OmDuration::to_string(true), written at out; at most 41 bytes.
char* put_duration(char* out, const OmDuration& d)
{
    const std::int64_t seconds = d.get_seconds();
    // Days are folded into the hours, so the hours can pass 23. One day and 7384 seconds gives 24
    // + 2 hours, 3 minutes and 4 seconds: 26:03:04.
    out = put_two(out, static_cast<long long>(24 * d.get_days() + seconds / 3600));
    *out++ = ':';
    out = put_two(out, (seconds % 3600) / 60);
    *out++ = ':';
    out = put_two(out, seconds % 60);
    if (d.get_micro() != 0) {
        *out++ = '.';
        out = om_put_padded(out, d.get_micro(), 6);
    }
    return out;
}
} // namespace

ColumnTextWriter::ColumnTextWriter() : m_dayTexts(std::size_t{1} << C_DayTextBits)
{
    // The day text is the date's "%E" form: the locale's day format with
    // its codes replaced. Formats of plain text and the day, month and year
    // codes are written here; any other keeps the date's own formatting.
    const OmLocale* locale = omlocale();
    const std::string& format = locale->day_format(false);
    m_dayFast = true;
    // A run of plain characters is gathered into one piece with code 0, and each code gets a piece
    // of its own. "%d.%m.%Y" becomes d, ".", m, ".", Y.
    for (std::size_t i = 0; i < format.size() && m_dayFast; ++i) {
        if (format[i] != '%') {
            if (m_dayPieces.empty() || m_dayPieces.back().code != 0) {
                m_dayPieces.push_back({0, std::string()});
            }
            m_dayPieces.back().text += format[i];
            continue;
        }
        const char code = i + 1 < format.size() ? format[i + 1] : 0;
        // strchr also finds the terminating zero of its list, so a lone % at the end of the
        // format, read as code 0, has to be ruled out separately.
        m_dayFast = std::strchr("dmyYbB", code) != nullptr && code != 0;
        m_dayPieces.push_back({code, std::string()});
        ++i;
    }
    for (int m = 0; m < 12 && m_dayFast; ++m) {
        m_monthShort[m] = locale->month_name(m, true);
        m_monthLong[m] = locale->month_name(m, false);
        // A name holding a code would be replaced again by the date's
        // formatting.
        m_dayFast = m_monthShort[m].find('%') == std::string::npos &&
                    m_monthLong[m].find('%') == std::string::npos;
    }
}

void ColumnTextWriter::close_field(std::string& out, std::size_t start) const
{
    // The field's text was written from start, after its opening quote; a
    // quote inside (only a title or a locale's name can hold one) is
    // doubled.
    if (out.find('"', start) != std::string::npos) {
        // The tail is copied first because it is rewritten in place, longer than before. A field
        // holding a"b becomes a""b, and the closing quote follows.
        const std::string text = out.substr(start);
        out.resize(start);
        for (const char c : text) {
            out += c;
            if (c == '"') {
                out += '"';
            }
        }
    }
    out += '"';
}

void ColumnTextWriter::append_day(std::string& out, const OmDate& date)
{
    // A date that is not ok leaves the field empty; the caller still closes its quotes.
    if (!date.is_ok()) {
        return;
    }
    if (!m_dayFast) {
        out += date.to_string("%E");
        return;
    }
    const DateKey key{date.get_year(), date.get_day_of_year(), date.get_second_of_day(),
                      date.get_microsecond(), date.get_timezone()};
    // The hash only picks a slot: the top C_DayTextBits bits of the product give an index from 0
    // to 1023, which fits the table made in the constructor. Different dates may share a slot, so
    // the whole key is compared before a text is reused, and a newer date simply replaces the
    // older one.
    std::uint64_t hash =
        static_cast<std::uint32_t>(key.year) * 367u + static_cast<std::uint32_t>(key.day);
    hash = hash * 86413u + static_cast<std::uint32_t>(key.second);
    hash = (hash * 1000003u + static_cast<std::uint32_t>(key.micro)) * 31u +
           static_cast<std::uint32_t>(key.zone);
    DayText& memo = m_dayTexts[(hash * 0x9E3779B97F4A7C15ull) >> (64 - C_DayTextBits)];
    if (memo.used && memo.date == key) {
        out += memo.text;
        return;
    }
    const std::size_t start = out.size();
    const OmDateDetails dd(date, OmDate::C_OriginalTime);
    for (const Piece& piece : m_dayPieces) {
        switch (piece.code) {
        case 0:
            out += piece.text;
            break;
        case 'd':
            // Day and month count from zero in the details, hence the added 1; the month name
            // tables are indexed with the month as it is.
            om_append_padded(out, dd.m_dayMonth + 1, 2);
            break;
        case 'm':
            om_append_padded(out, dd.m_month + 1, 2);
            break;
        case 'y':
            // The remainder of a negative year is negative in C++, so 100 is added and the
            // remainder taken again: -5 gives 95, and 2024 still gives 24.
            om_append_padded(out, ((dd.m_year % 100) + 100) % 100, 2);
            break;
        case 'Y':
            om_append_padded(out, dd.m_year, 4);
            break;
        case 'b':
            out += m_monthShort[dd.m_month];
            break;
        case 'B':
            out += m_monthLong[dd.m_month];
            break;
        default:
            break;
        }
    }
    memo.used = true;
    memo.date = key;
    // Copied from the line before close_field runs, so the kept text has its quotes undoubled and
    // they are doubled afresh at each use.
    memo.text.assign(out, start, std::string::npos);
}

void ColumnTextWriter::append_completion(std::string& out, const RirizEntry& entry, bool work)
{
    if (!work) {
        return;
    }
    const double value = entry.get_due().get_total_completion();
    // The plus depends on the entry and not on the number, so it stays out of the kept text and is
    // put back for each entry. This condition must agree with the one RirizDisplay uses for its
    // plus, or pop_back would cut off a character of the number.
    const bool more = entry.get_plan().is_planned() && !entry.is_complete();
    // The text of a value is the column's own, made once.
    std::string& text = m_completion[bits_of(value)];
    // An empty text means the value has not been met before, as the map creates an empty string on
    // first access.
    if (text.empty()) {
        text = RirizDisplay::get_completion_column(entry);
        if (more) {
            text.pop_back();
        }
    }
    out += text;
    if (more) {
        out += '+';
    }
}

void ColumnTextWriter::append_priority(std::string& out, const RirizEntry& entry, bool task,
                                       bool appointment)
{
    const double calc = entry.get_priority().get_calc_priority();
    // Written as a negated comparison so that a NaN also leaves the field empty, as zero and
    // negative values do.
    if (!(calc > 0) || (!task && !appointment)) {
        return;
    }
    // The three forms: a task's own value, a task's moved value in
    // parentheses, an appointment's value.
    const bool exact = task && std::fabs(entry.get_priority().get_priority() - calc) < 0.5;
    auto& cache = exact ? m_priority : m_priorityLocale;
    std::string& text = cache[bits_of(calc)];
    if (text.empty()) {
        text = RirizDisplay::get_priority_column(entry);
        if (task && !exact) {
            // Kept without the parentheses, so an appointment's value of the
            // same number shares it.
            text = text.substr(1, text.size() - 2);
        }
    }
    if (task && !exact) {
        out += '(';
        out += text;
        out += ')';
    } else {
        out += text;
    }
}

void ColumnTextWriter::append_line(std::string& out, const RirizEntry& entry, unsigned kinds,
                                   int dots)
{
    // A subtree can hold several kinds at once. Tasks take precedence over appointments in the
    // last two columns, and any kind at all, notes included, fills the completion and duration
    // columns.
    const bool isTask = (kinds & C_KindTask) != 0;
    const bool isAppointment = (kinds & C_KindAppointment) != 0;
    const bool work = kinds != 0;

    out += '"';
    // Taken after the opening quote, so close_field does not see that quote as part of the text
    // and double it.
    std::size_t start = out.size();
    if (dots > 0) {
        out.append(static_cast<std::size_t>(dots), '.');
    }
    out += entry.get_summary();
    close_field(out, start);

    out += ",\"";
    start = out.size();
    append_day(out, entry.get_etime().get_calc_date().m_start);
    close_field(out, start);

    out += ",\"";
    start = out.size();
    append_day(out, entry.get_etime().get_calc_date().m_end);
    close_field(out, start);

    out += ",\"";
    start = out.size();
    append_completion(out, entry, work);
    close_field(out, start);

    // The three duration fields, written in one piece.
    char fields[3 * 48];
    // Each field takes at most 41 bytes of duration plus a comma and two quotes, 44 in all, within
    // its share of 48. Longer duration texts would need a larger buffer, as put_field checks no
    // bound.
    char* end = fields;
    const auto put_field = [&end](const OmDuration& d) {
        *end++ = ',';
        *end++ = '"';
        end = put_duration(end, d);
        *end++ = '"';
    };
    if (work) {
        put_field(entry.get_due().get_total_duration());
        put_field(entry.get_spent().get_time_spent());
        put_field(entry.get_due().get_total_remaining());
        // These fields skip close_field because a duration text never holds a quote.
        out.append(fields, static_cast<std::size_t>(end - fields));
    } else {
        // Three empty fields keep the later columns in their places.
        out += ",\"\",\"\",\"\"";
    }

    out += ",\"";
    start = out.size();
    append_priority(out, entry, isTask, !isTask && isAppointment);
    close_field(out, start);

    out += ",\"";
    start = out.size();
    // A task shows its calculated due date, an appointment the start as entered, and other entries
    // an empty field.
    if (isTask) {
        append_day(out, entry.get_due().get_due_calc());
    } else if (isAppointment) {
        append_day(out, entry.get_etime().get_orig_date().m_start);
    }
    close_field(out, start);
    out += '\n';
}
