/*
 * Gathers entries into titled groups for display, each with a running total and colours that show
 * how it stands against a budget. add() turns one entry into a line with its date, duration and
 * alert colour; add_set() nests a finished group and adds its total to this one. A group is copied
 * when nested, so its lines have to be added before that. A negative total stands for none, and
 * both methods keep to this.
 */
#include "entryset.h"

#include "LibCore/omdump.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "entrydue.h"
#include "entryplan.h"
#include "entrytime.h"
#include "ririzdisplay.h"
#include "ririzentry.h"

#include <ostream>

namespace
{
const OmColour C_White(100, 100, 100, 100);
} // namespace

EntrySetLine::EntrySetLine(RirizEntry* entry, const OmDate& date, bool active,
                           const OmDuration& duration)
    : m_ririzEntry(entry), m_rowColour(C_White), m_entryDate(date), m_isActive(active),
      m_entryDuration(duration), m_entryDurColour(C_White)
{
}

bool EntrySetLine::operator==(const EntrySetLine& other) const
{
    return m_ririzEntry == other.m_ririzEntry && m_rowColour == other.m_rowColour &&
           m_entryDate == other.m_entryDate && m_isActive == other.m_isActive &&
           m_entryDuration == other.m_entryDuration && m_entryDurColour == other.m_entryDurColour;
}

std::ostream& EntrySetLine::dump(std::ostream& os, int indent) const
{
    OmDump d("EntrySetLine", os, indent);
    return d.write();
}

EntrySet::EntrySet() : m_durColour(C_White) {}

bool EntrySet::operator==(const EntrySet& other) const
{
    return m_title == other.m_title && m_durColour == other.m_durColour &&
           m_entry == other.m_entry && m_subSet == other.m_subSet && m_duration == other.m_duration;
}

std::ostream& EntrySet::dump(std::ostream& os, int indent) const
{
    OmDump d("EntrySet", os, indent);
    d.add("m_title", m_title);
    d.add("m_durColour", m_durColour.to_string());
    d.write();
    for (std::size_t i = 0; i < m_entry.size(); ++i) {
        d.write_heading("m_entry", static_cast<int>(i));
        m_entry[i].dump(os, indent + 1);
    }
    for (std::size_t i = 0; i < m_subSet.size(); ++i) {
        d.write_heading("m_subSet", static_cast<int>(i));
        m_subSet[i].dump(os, indent + 1);
    }
    // A second OmDump places the total after the nested lists, as d has been written by then.
    OmDump total("", os, indent);
    total.add("m_duration", m_duration.to_string(true));
    return total.write();
}

// With a usable range, the duration is the entry's time inside it, and a repeating entry may show
// a later occurrence in place of its own date. Otherwise the calculated remaining time and date
// are used as they are.
void EntrySet::add(RirizEntry* entry, const OmDateSlot& range, const OmDuration& budget,
                   bool use_budget)
{
    if (entry == nullptr) {
        return;
    }
    int alert = entry->get_alert_state();
    OmDuration duration = entry->get_due().get_remaining_calc();
    OmDate date = entry->get_entrytype() == 'A' ? entry->get_etime().get_calc_date().m_start
                                                : entry->get_due().get_due_calc();
    bool active = entry->is_active();
    if (range.is_ok()) {
        const int resource = entry->get_props().get_resource_calc();
        duration = entry->get_range_time(range, resource, alert);
        const OmDate now = OmDateUtils::now();
        const std::vector<OmDateSlot>& occurrences = entry->get_repeat().get_slots();
        if (entry->get_repeat().is_repeating() && range.m_end > now && !occurrences.empty()) {
            const bool appointment = entry->get_entrytype() == 'A';
            for (std::size_t k = 0; k < occurrences.size(); ++k) {
                const OmDateSlot& s = occurrences[k];
                // Appointments count by their start, which must lie in the range; other entries by
                // their end, which need only come after the range begins. Neither may fall before
                // the entry's own date. The first match is used and the search ends.
                const bool found = appointment ? range.within(s.m_start) && s.m_start >= date
                                               : s.m_end > range.m_start && s.m_end >= date;
                if (!found) {
                    continue;
                }
                date = appointment ? s.m_start : s.m_end;
                // Only the first occurrence can be active; a later one is shown as inactive.
                if (k > 0) {
                    active = false;
                }
                if (!appointment && date.is_ok() && !(date > range.m_end)) {
                    // Every occurrence before this one has to be done as well: with 1 hour
                    // remaining, 2 hours per occurrence and k = 2, 5 hours are needed.
                    const OmDuration needed =
                        entry->get_due().get_remaining_calc() +
                        entry->get_due().get_duration_calc() * static_cast<double>(k);
                    // Planned time counts from the start of today, not of the range, because work
                    // done before the range also goes towards the need.
                    const OmDateSlot upto(OmDateUtils::start_day(now), range.m_end);
                    // Only an entry without an alert is raised to 2; an existing alert is kept.
                    if (entry->get_planned_time(upto, resource, true, true, true) < needed &&
                        alert == 0) {
                        alert = 2;
                    }
                }
                break;
            }
        }
    }
    m_entry.emplace_back(entry, date, active, duration);
    EntrySetLine& line = m_entry.back();
    m_duration += duration;
    if (use_budget) {
        // The line that takes the total past the budget is coloured, while those added before it
        // keep their colour.
        if (m_duration > budget) {
            line.m_entryDurColour = RirizDisplay::C_ColourLate;
        }
    } else {
        // Marks the group as having no total, which add_set checks before adding it to an outer
        // group.
        m_duration = OmDuration(-1);
    }
    line.m_rowColour = RirizDisplay::get_colour(alert);
}

void EntrySet::add_set(const EntrySet& set, const OmDuration& budget, bool add_duration)
{
    m_subSet.push_back(set);
    // A negative total means the subset shows none; it adds nothing.
    if (add_duration && !(set.m_duration < OmDuration())) {
        m_duration += set.m_duration;
    }
    // A negative budget means there is none to compare with, so the colours stay as they were.
    if (budget < OmDuration()) {
        return;
    }
    // The copy in m_subSet is coloured, not the caller's set. For a budget of 3600, a total above
    // 3600 is overdue, one below 3300 is available, and 3300 to 3600 inclusive is borderline.
    if (m_duration > budget) {
        m_subSet.back().m_durColour = RirizDisplay::C_ColourOverdue;
        m_durColour = RirizDisplay::C_ColourOverdue;
    } else if (m_duration < budget - OmDuration(300)) {
        m_durColour = RirizDisplay::C_ColourAvailable;
    } else {
        m_durColour = RirizDisplay::C_ColourBorderline;
    }
}
