#include "entryset.h"

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "LibCore/omdump.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "ririzdisplay.h"

#include <ostream>

namespace
{
// A total this close under its budget is shown as borderline.
const OmDuration C_BorderlineMargin(300);
} // namespace

EntrySet::EntrySet() : m_duration(0), m_durColour(RirizDisplay::C_ColourNormal) {}

bool EntrySet::operator==(const EntrySet& other) const
{
    return m_title == other.m_title && m_durColour == other.m_durColour &&
           m_entry == other.m_entry && m_subSet == other.m_subSet && m_duration == other.m_duration;
}

std::ostream& EntrySet::dump(std::ostream& os, int indent) const
{
    OmDump d("EntrySet", os, indent);
    d.add("m_title", m_title);
    d.add("m_durColour", m_durColour);
    d.write();
    for (std::size_t i = 0; i < m_entry.size(); ++i) {
        d.write_heading("m_entry", static_cast<int>(i));
        m_entry[i].dump(os, indent + 1);
    }
    for (std::size_t i = 0; i < m_subSet.size(); ++i) {
        d.write_heading("m_subSet", static_cast<int>(i));
        m_subSet[i].dump(os, indent + 1);
    }
    d.write_heading("m_duration");
    m_duration.dump(os, indent + 1);
    return os;
}

void EntrySet::add(RirizEntry* entry, const OmDateSlot& range, const OmDuration& budget,
                   bool useBudget)
{
    const bool appointment = entry->get_entrytype() == 'A';
    int alert = entry->get_alert_state();
    OmDuration duration = entry->get_due().get_remaining_calc();
    OmDate date =
        appointment ? entry->get_etime().get_calc_date().m_start : entry->get_due().get_due_calc();
    bool active = entry->is_active();

    if (range.is_ok()) {
        const int resource = entry->get_props().get_resource_calc();
        duration = entry->get_range_time(range, resource, alert);
        const OmDateRepeat& rule = entry->get_repeat();
        const OmDate now = OmDateUtils::now();
        const std::vector<OmDateSlot>& occurrences = rule.get_slots();
        if (rule.is_repeating() && range.m_end > now && !occurrences.empty()) {
            for (std::size_t k = 0; k < occurrences.size(); ++k) {
                const OmDateSlot& occurrence = occurrences[k];
                bool found = false;
                if (appointment) {
                    found = occurrence.m_start >= range.m_start &&
                            occurrence.m_start <= range.m_end && occurrence.m_start >= date;
                    if (found) {
                        date = occurrence.m_start;
                    }
                } else {
                    found = occurrence.m_end > range.m_start && occurrence.m_end >= date;
                    if (found) {
                        date = occurrence.m_end;
                    }
                }
                if (!found) {
                    continue;
                }
                if (k > 0) {
                    active = false;
                }
                if (!appointment && date.is_ok() && date <= range.m_end) {
                    // Each earlier occurrence still to do adds its own work.
                    const OmDuration needed =
                        entry->get_due().get_remaining_calc() +
                        entry->get_due().get_duration_calc() * static_cast<double>(k);
                    const OmDateSlot untilEnd(OmDateUtils::day_slot(now).m_start, range.m_end);
                    const OmDuration planned =
                        entry->get_planned_time(untilEnd, resource, true, true, true);
                    if (planned < needed && alert == 0) {
                        alert = 2;
                    }
                }
                break;
            }
        }
    }

    m_entry.emplace_back(entry, date, active, duration);
    EntrySetLine& line = m_entry.back();
    m_duration += line.m_entryDuration;
    if (useBudget) {
        if (m_duration > budget) {
            line.m_entryDurColour = RirizDisplay::C_ColourLate;
        }
    } else {
        m_duration = OmDuration(-1);
    }
    line.m_rowColour = RirizDisplay::get_colour(alert);
}

void EntrySet::add_set(const EntrySet& set, const OmDuration& budget, bool addDuration)
{
    m_subSet.push_back(set);
    // A negative total means the subset shows none; it adds nothing.
    if (addDuration && !(set.m_duration < OmDuration())) {
        m_duration += set.m_duration;
    }
    if (budget < 0) {
        return;
    }
    if (m_duration > budget) {
        m_subSet.back().m_durColour = RirizDisplay::C_ColourOverdue;
        m_durColour = RirizDisplay::C_ColourOverdue;
    } else if (m_duration < budget - C_BorderlineMargin) {
        m_durColour = RirizDisplay::C_ColourAvailable;
    } else {
        m_durColour = RirizDisplay::C_ColourBorderline;
    }
}
