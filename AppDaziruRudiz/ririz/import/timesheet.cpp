/*
 * Builds an editable grid of one resource's spent time, with a row per entry and a column per day,
 * and writes the edits back as sessions. set_date lays out the days and set_user picks the
 * resource; both drop the rows, so execute has to run afterwards to collect them again. Edits go
 * into m_updated while m_value keeps the collected figures, and the difference between the two
 * drives has_changed, submit and discard. Day index i means the same day in m_day, m_avail and the
 * vectors of a row.
 */
#include "timesheet.h"

#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entryspent.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/fixedtimesindex.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"

#include <algorithm>
#include <memory>
#include <ostream>

namespace
{

// The reach around the sheet in which entries are looked at: a margin, where
// an hour of a clock change makes no difference.
constexpr std::int64_t C_Day = 24 * 3600;

// Tells a usable date from an unset one: a date can pass is_ok and still be zero, so both tests
// are needed.
bool real(const OmDate& date)
{
    return date.is_ok() && !date.is_zero();
}

} // namespace

const std::string Timesheet::C_Operation = "Timesheet";

// A negative ndays gives empty vectors instead of wrapping to a huge size. m_updated and
// m_children copy m_value, which works because m_value is declared before them in the class.
TimesheetRow::TimesheetRow(const OmId& id, int ndays)
    : m_id(id), m_value(static_cast<std::size_t>(std::max(ndays, 0)), OmDuration(0)),
      m_updated(m_value), m_children(m_value)
{
}

TimesheetRow::~TimesheetRow() = default;

bool TimesheetRow::compare(const TimesheetRow& a, const TimesheetRow& b)
{
    return a.m_title.compare(b.m_title) > 0;
}

std::ostream& TimesheetRow::dump(std::ostream& os, int indent) const
{
    OmDump d("TimesheetRow", os, indent);
    d.add("m_id", m_id);
    for (const OmDuration& v : m_value) {
        d.add("m_value", v);
    }
    for (const OmDuration& v : m_updated) {
        d.add("m_updated", v);
    }
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const TimesheetRow& row)
{
    return row.dump(os, 0);
}

Timesheet::Timesheet() : m_row(true)
{
    // The order matters: set_defaults empties the day list and initialise then fills it with the
    // current week.
    set_defaults(false);
    initialise();
}

Timesheet::~Timesheet() = default;

void Timesheet::set_defaults(bool base)
{
    if (base) {
        OmObject::set_defaults(true);
    }
    m_user = -1;
    m_startDate = OmDate();
    m_days = 7;
    m_day.clear();
    m_avail.clear();
    m_row.clear();
}

void Timesheet::initialise()
{
    OmDateDetails d(OmDateUtils::now(), OmDate::C_OriginalTime);
    // Days to step back to reach the first day of the week. Adding 7 keeps the result from going
    // negative: weekday 0 with first day 1 gives (0 - 1 + 7) % 7 = 6, not -1.
    const int back = (d.m_dayWeek - omlocale()->get_firstday() + 7) % 7;
    // This can fall below 1 early in a month, so recalculate has to run before the date is read.
    d.m_dayMonth -= back;
    d.recalculate();
    set_date(d.get_date(OmDate::C_OriginalTime), 7);
}

// Replaces the days with ndays calendar days from date, each running from 00:00:00 to 23:59:59.
// With ndays of zero or less the sheet has no days. The time of day in date affects only
// m_startDate, not the slots.
int Timesheet::set_date(const OmDate& date, int ndays)
{
    m_day.clear();
    m_row.clear();
    m_startDate = date;
    OmDateDetails first(date, OmDate::C_OriginalTime);
    first.m_hour = first.m_minute = first.m_second = first.m_micro = 0;
    first.m_timeZone = OmDate::C_DefaultTime;
    OmDateDetails last = first;
    last.m_hour = 23;
    last.m_minute = 59;
    last.m_second = 59;
    first.recalculate();
    last.recalculate();
    for (int i = 0; i < ndays; ++i) {
        m_day.emplace_back(first.get_date(OmDate::C_OriginalTime),
                           last.get_date(OmDate::C_OriginalTime));
        // Steps by calendar day rather than by 24 hours, so a day with a clock change still starts
        // at midnight and ends at 23:59:59.
        ++first.m_dayMonth;
        ++last.m_dayMonth;
        first.recalculate();
        last.recalculate();
    }
    return OmErrC_ok;
}

void Timesheet::set_user(int resource)
{
    m_user = resource;
    // The rows hold the previous resource's time and must not be submitted under the new one.
    m_row.clear();
}

// Collects the rows in one pass over the project's objects. An entry gets a row either because it
// is open work of the resource near the sheet's days, or because the resource has time booked on
// it in those days. Edits not yet submitted are lost.
int Timesheet::execute(const Zizev& ririz)
{
    OmDateSlot range{OmDate(), OmDate()};
    if (!m_day.empty()) {
        range = OmDateSlot(m_day.front().m_start, m_day.back().m_end, true);
    }
    m_row.clear();
    m_avail.clear();
    const int ndays = get_ndays();
    for (const OmDateSlot& day : m_day) {
        m_avail.push_back(ririz.get_avail_time(day, m_user));
    }
    std::vector<std::unique_ptr<TimesheetRow>> rows;
    // Sized once: growing it would copy the pointers again at every step.
    rows.reserve(static_cast<std::size_t>(ririz.get_nobjects()));
    const OmDuration ahead(28 * C_Day);
    const OmDuration behind(14 * C_Day);
    // One pair of day buffers for the whole walk: most entries get no row.
    std::vector<OmDuration> spent(static_cast<std::size_t>(ndays), OmDuration(0));
    std::vector<OmDuration> children(spent);
    for (int o = 0; o < ririz.get_nobjects(); ++o) {
        auto* entry = dynamic_cast<RirizEntry*>(ririz.get_object_by_index(o));
        if (entry == nullptr || entry->get_obj_state() == OmDBObject::E_StateDeleted) {
            continue;
        }
        bool shown = false;
        const char type = entry->get_entrytype();
        const bool parent = entry->get_nchildren() > 0;
        // Only leaves assigned to the resource qualify without booked time. Parents, other types
        // and other people's entries can still get a row through the sessions further down.
        if ((type == 'T' || type == 'A') && !parent &&
            entry->get_props().get_resource_calc() == m_user) {
            bool consider = true;
            if (entry->is_complete()) {
                const OmDateSlot& calc = entry->get_etime().get_calc_date();
                // Completed work stays listed while its calculated end is later than 14 days
                // before the sheet starts, or while it still has predicted time.
                consider = (calc.is_ok() && calc.m_end > range.m_start - behind) ||
                           entry->get_plan().get_predicted().size() > 0;
            }
            if (consider && type == 'T') {
                const OmDate& after = entry->get_due().get_startafter_calc();
                // A task that may not start until 28 days or more after the sheet's end is left
                // out: 10 days after is shown, 30 days is not. A repeating task is the exception,
                // shown if its repeat range has no start or starts before the sheet ends.
                if (real(after) && !(after < range.m_end + ahead)) {
                    const OmDateRepeat& repeat = entry->get_repeat();
                    shown = repeat.is_repeating() && (!real(repeat.get_range_start()) ||
                                                      repeat.get_range_start() < range.m_end);
                } else {
                    shown = true;
                }
            } else if (consider && type == 'A') {
                shown = entry->get_etime().get_calc_date().m_start < range.m_end + ahead;
            }
        }
        const OmDateSet& sessions = entry->get_spent().get_session();
        // Compares the whole extent of the sessions with the sheet first, so the per-day sums
        // below run only for entries that can have time here.
        const bool booked = sessions.size() > 0 && !(range.m_end < sessions.start()) &&
                            !(range.m_start > sessions.end());
        if (booked) {
            for (int i = 0; i < ndays; ++i) {
                spent[i] = entry->get_spent(m_day[i], m_user, false);
                if (spent[i].get_seconds() > 0) {
                    shown = true;
                }
                if (parent) {
                    const OmDuration own = entry->get_spent(m_day[i], m_user, true);
                    // The flag true leaves out the children's time, so the difference is theirs: a
                    // cell of 5 hours with 2 of the parent's own keeps 3 here. submit takes this
                    // off again.
                    children[i] = OmDuration(spent[i].get_seconds() - own.get_seconds());
                }
            }
        }
        if (shown) {
            auto row = std::make_unique<TimesheetRow>(entry->get_ids(-1), ndays);
            row->m_title = entry->get_summary();
            if (booked) {
                row->m_value = spent;
                row->m_updated = spent;
                row->m_children = children;
            }
            rows.push_back(std::move(row));
        }
        if (booked) {
            // children is written only for parents, so without this reset a booked leaf would take
            // over the figures of the parent before it.
            std::fill(spent.begin(), spent.end(), OmDuration(0));
            std::fill(children.begin(), children.end(), OmDuration(0));
        }
    }
    // Ascending by title, equal titles in the reverse of their collection
    // order, in n log n: reversed first, then a stable sort.
    std::reverse(rows.begin(), rows.end());
    std::stable_sort(
        rows.begin(), rows.end(),
        [](const std::unique_ptr<TimesheetRow>& a, const std::unique_ptr<TimesheetRow>& b) {
            // compare answers "sorts after", so the arguments are swapped to get "sorts before".
            // Equal titles give false both ways, which stable_sort relies on to keep their order.
            return TimesheetRow::compare(*b, *a);
        });
    m_row.reserve(static_cast<int>(rows.size()));
    for (std::unique_ptr<TimesheetRow>& row : rows) {
        // Ownership passes from the unique_ptr to m_row here.
        m_row.push_back(row.release());
    }
    return OmErrC_ok;
}

bool Timesheet::has_changed() const
{
    for (const TimesheetRow* row : m_row) {
        // The vectors are public and may differ in length, so only days present in both are
        // compared.
        for (std::size_t i = 0; i < row->m_value.size() && i < row->m_updated.size(); ++i) {
            if (row->m_updated[i] != row->m_value[i]) {
                return true;
            }
        }
    }
    return false;
}

// Works in two passes: first the old time of all changed cells is taken out, then the new time is
// booked. Moving 3 hours from one entry to another on a full day needs this, as the old booking
// would otherwise still occupy the day. The rows are not altered, so has_changed stays true until
// execute or discard.
int Timesheet::submit(Zizev& ririz)
{
    const auto changed = [](const TimesheetRow& row, int i) {
        return static_cast<std::size_t>(i) < row.m_value.size() &&
               static_cast<std::size_t>(i) < row.m_updated.size() &&
               row.m_updated[i] != row.m_value[i];
    };
    const int ndays = get_ndays();
    // The sessions as they were, to put back when an addition fails.
    std::vector<std::pair<RirizEntry*, OmDateSet>> before;
    for (const TimesheetRow* row : m_row) {
        RirizEntry* entry = ririz.get_entry_id(row->m_id.m_id);
        if (entry == nullptr) {
            continue;
        }
        bool saved = false;
        for (int i = 0; i < ndays; ++i) {
            if (changed(*row, i)) {
                // One copy per row, taken before its first cut; a later copy would already lack
                // the days removed.
                if (!saved) {
                    before.emplace_back(entry, entry->get_spent().get_session());
                    saved = true;
                }
                entry->edit_spent().edit_session().subtract(m_day[i], m_user);
            }
        }
    }
    // Each booking finds the project's other fixed times here rather than
    // walking every entry.
    const FixedTimesIndex fixedTimes(ririz);
    for (const TimesheetRow* row : m_row) {
        RirizEntry* entry = ririz.get_entry_id(row->m_id.m_id);
        if (entry == nullptr) {
            continue;
        }
        for (int i = 0; i < ndays; ++i) {
            if (!changed(*row, i)) {
                continue;
            }
            // The children keep their own time: the parent takes the rest.
            const std::int64_t kids = static_cast<std::size_t>(i) < row->m_children.size()
                                          ? row->m_children[i].get_seconds()
                                          : 0;
            const std::int64_t own =
                std::max<std::int64_t>(row->m_updated[i].get_seconds() - kids, 0);
            const int r =
                entry->edit_spent().add_session(m_day[i].m_start, OmDuration(own), m_user);
            if (isomwarn(r)) {
                // Puts back the sessions of all changed entries, including those whose new time
                // was already booked, so a failure leaves no half-submitted sheet.
                for (auto& saved : before) {
                    saved.first->edit_spent().edit_session() = saved.second;
                }
                omsysinfo_append(OMLOC);
                return r;
            }
        }
    }
    // One step of the journal and the undo list.
    OM_PROPAGATE(ririz.complete_operation(C_Operation));
    return OmErrC_ok;
}

int Timesheet::discard()
{
    for (TimesheetRow* row : m_row) {
        row->m_updated = row->m_value;
    }
    return OmErrC_ok;
}

// Null when i is out of range. The pointer goes into m_day and is invalid after the next set_date.
const OmDateSlot* Timesheet::get_day_no(int i) const
{
    return i >= 0 && i < get_ndays() ? &m_day[static_cast<std::size_t>(i)] : nullptr;
}

// Zero when i is out of range, and also before execute has filled m_avail.
OmDuration Timesheet::get_avail(int i) const
{
    return i >= 0 && static_cast<std::size_t>(i) < m_avail.size()
               ? m_avail[static_cast<std::size_t>(i)]
               : OmDuration(0);
}

// Null when i is out of range. The sheet keeps ownership, so the pointer must not be held across
// execute, set_date or set_user.
TimesheetRow* Timesheet::get_row_no(int i)
{
    return i >= 0 && i < m_row.size() ? m_row[i] : nullptr;
}

const TimesheetRow* Timesheet::get_row_no(int i) const
{
    return i >= 0 && i < m_row.size() ? m_row[i] : nullptr;
}

std::ostream& Timesheet::dump(std::ostream& os, int indent) const
{
    OmDump d("Timesheet", os, indent);
    d.add("m_user", m_user);
    d.add("m_startDate", m_startDate);
    d.add("m_days", m_days);
    for (const OmDateSlot& day : m_day) {
        d.add("m_day", day);
    }
    for (const OmDuration& v : m_avail) {
        d.add("m_avail", v);
    }
    for (const TimesheetRow* row : m_row) {
        d.write_heading("m_row");
        row->dump(os, indent + 1);
    }
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const Timesheet& sheet)
{
    return sheet.dump(os, 0);
}
