// The texts of the entry list columns.
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "LibCore/textstr/number.h"
#include "LibDate/date/omlocale.h"
#include "ririzdisplay.h"

#include <cfloat>
#include <cmath>

namespace
{
// Indexed by column number. The order must match the cases of get_column_value and the slots of
// get_column_values, or titles stand over the wrong texts.
const char* const C_Titles[RirizDisplay::C_ColumnCount] = {
    "Title", "Start", "End", "Completion", "Duration", "Spent", "Remain", "Priority", "Due"};

// A number as the locale writes it; without a locale, the plain form.
std::string locale_number(double value, const std::string& pattern)
{
    if (const OmLocale* locale = OmLocale::get_instance()) {
        return locale->to_string(value, pattern);
    }
    return om_double_to_string(value, pattern, DBL_MAX);
}

std::string day_text(const OmDate& date)
{
    return date.to_string("%E");
}

// The kinds of entry found in the entry's subtree, the entry included;
// each asked for only when a column needs it.
class Kinds
{
public:
    // Keeps a reference to the entry and remembers answers, so an object is meant for one short
    // piece of work; it would not notice a child added later.
    explicit Kinds(const RirizEntry& entry) : m_entry(entry) {}
    bool task() const { return get(0, 'T'); }
    bool appointment() const { return get(1, 'A'); }
    bool journal() const { return get(2, 'J'); }
    // Task, appointment or journal work: the entry or something below it.
    bool work() const { return task() || appointment() || journal(); }

private:
    bool get(int index, char type) const
    {
        // 0 means not asked yet, 1 found and 2 not found. The separate code for "not found" keeps
        // a negative answer from being looked up again.
        if (m_known[index] == 0) {
            m_known[index] = m_entry.has_entrytype_child(type) ? 1 : 2;
        }
        return m_known[index] == 1;
    }
    const RirizEntry& m_entry;
    // Mutable so that the const questions can fill it; the slots are those passed to get: 0 task,
    // 1 appointment, 2 journal.
    mutable char m_known[3] = {0, 0, 0};
};

std::string completion_text(const RirizEntry& entry, const Kinds& kinds)
{
    if (!kinds.work()) {
        return std::string();
    }
    // The doubled percent sign in the pattern prints one, so 40 becomes "40.0%" in the plain form.
    std::string text = locale_number(entry.get_due().get_total_completion(), "%.1f%%");
    // The plus marks open work that is planned: "40.0%+". A complete entry never carries it.
    if (entry.get_plan().is_planned() && !entry.is_complete()) {
        text += "+";
    }
    return text;
}

// Tasks are tested before appointments, so an entry whose subtree holds both follows the task
// rules.
std::string priority_text(const RirizEntry& entry, const Kinds& kinds)
{
    const double calc = entry.get_priority().get_calc_priority();
    const double own = entry.get_priority().get_priority();
    if (kinds.task()) {
        // Written as a negated test so that a NaN also gives an empty text, as zero and negative
        // values do.
        if (!(calc > 0)) {
            return std::string();
        }
        // Parentheses tell the user the calculation moved the entered value.
        if (std::fabs(own - calc) < 0.5) {
            return om_double_to_string(calc, "%.0f", DBL_MAX);
        }
        return "(" + locale_number(calc, "%.0f") + ")";
    }
    if (kinds.appointment()) {
        return calc > 0 ? locale_number(calc, "%.0f") : std::string();
    }
    return std::string();
}

std::string due_text(const RirizEntry& entry, const Kinds& kinds)
{
    if (kinds.task()) {
        return day_text(entry.get_due().get_due_calc());
    }
    if (kinds.appointment()) {
        // An appointment shows the start of its original date here, while the Start column shows
        // the calculated one.
        return day_text(entry.get_etime().get_orig_date().m_start);
    }
    return std::string();
}
} // namespace

std::string RirizDisplay::get_column_title(int column)
{
    // Column 9 is already out of range; it gives an empty title, just as get_column_value gives an
    // empty text.
    if (column < 0 || column >= C_ColumnCount) {
        return std::string();
    }
    return C_Titles[column];
}

std::string RirizDisplay::get_column_value(int column, const RirizEntry& entry)
{
    switch (column) {
    case 0:
        return get_title_column(entry);
    case 1:
        return get_start_column(entry);
    case 2:
        return get_end_column(entry);
    case 3:
        return get_completion_column(entry);
    case 4:
        return get_duration_column(entry);
    case 5:
        return get_spent_column(entry);
    case 6:
        return get_remain_column(entry);
    case 7:
        return get_priority_column(entry);
    case 8:
        return get_due_column(entry);
    default:
        return std::string();
    }
}

std::string RirizDisplay::get_title_column(const RirizEntry& entry)
{
    return entry.get_summary();
}

std::string RirizDisplay::get_start_column(const RirizEntry& entry)
{
    return day_text(entry.get_etime().get_calc_date().m_start);
}

std::string RirizDisplay::get_end_column(const RirizEntry& entry)
{
    return day_text(entry.get_etime().get_calc_date().m_end);
}

std::string RirizDisplay::get_completion_column(const RirizEntry& entry)
{
    // The temporary Kinds lives until the call has returned, which is long enough because the text
    // is returned by value.
    return completion_text(entry, Kinds(entry));
}

std::string RirizDisplay::get_duration_column(const RirizEntry& entry)
{
    // An entry with no work in its subtree gets an empty cell rather than a zero duration.
    return Kinds(entry).work() ? entry.get_due().get_total_duration().to_string(true)
                               : std::string();
}

std::string RirizDisplay::get_spent_column(const RirizEntry& entry)
{
    return Kinds(entry).work() ? entry.get_spent().get_time_spent().to_string(true) : std::string();
}

std::string RirizDisplay::get_remain_column(const RirizEntry& entry)
{
    return Kinds(entry).work() ? entry.get_due().get_total_remaining().to_string(true)
                               : std::string();
}

std::string RirizDisplay::get_priority_column(const RirizEntry& entry)
{
    return priority_text(entry, Kinds(entry));
}

std::string RirizDisplay::get_due_column(const RirizEntry& entry)
{
    return due_text(entry, Kinds(entry));
}

// Has to give the same texts as get_column_value for each column, so a change to a single column
// function belongs here too. The array reference fixes the length at compile time, so a caller
// cannot pass too few strings.
void RirizDisplay::get_column_values(const RirizEntry& entry, std::string (&values)[C_ColumnCount])
{
    // One Kinds serves all the columns; whatever work() has already asked is not looked up again
    // by the priority and due texts.
    const Kinds kinds(entry);
    const bool work = kinds.work();
    values[0] = get_title_column(entry);
    values[1] = get_start_column(entry);
    values[2] = get_end_column(entry);
    values[3] = completion_text(entry, kinds);
    values[4] = work ? entry.get_due().get_total_duration().to_string(true) : std::string();
    values[5] = work ? entry.get_spent().get_time_spent().to_string(true) : std::string();
    values[6] = work ? entry.get_due().get_total_remaining().to_string(true) : std::string();
    values[7] = priority_text(entry, kinds);
    values[8] = due_text(entry, kinds);
}
