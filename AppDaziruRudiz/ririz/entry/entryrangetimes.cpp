/*
 * The constructor does all the work in passes whose order matters: it lists the entries with
 * parents ahead of children, stores each entry's own spent and planned time, adds these up from
 * the bottom, and then works out the needed time from the finished sums. The current time is read
 * once, so every entry is measured against the same moment. After that, find only looks up the
 * stored rows.
 */
#include "entryrangetimes.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateutils.h"
#include "ririzentry.h"

#include <vector>

EntryRangeTimes::EntryRangeTimes(const Zizev& ririz, const OmDateSlot& range, int resource)
{
    const OmDate now = OmDateUtils::now();
    const OmDateSlot toNow(range.m_start, now, true);
    // Each entry's own share, then its descendants' added children first:
    // a work list in pre-order, summed up in reverse.
    std::vector<const RirizEntry*> order;
    for (int i = 0; i < ririz.get_nentries(); ++i) {
        if (const RirizEntry* e = ririz.get_entry_index(i)) {
            order.push_back(e);
        }
    }
    // The list grows while it is walked, so it is indexed: push_back may move the storage and
    // would break an iterator. Each child lands behind its parent.
    for (std::size_t i = 0; i < order.size(); ++i) {
        for (int c = 0; c < order[i]->get_nchildren(); ++c) {
            if (const RirizEntry* child = order[i]->get_child_no(c)) {
                order.push_back(child);
            }
        }
    }
    std::unordered_map<int, OmDuration> plannedToNow;
    m_rows.reserve(order.size());
    for (const RirizEntry* e : order) {
        Row& row = m_rows[e->get_id()];
        row.spent = e->get_spent(range, resource, true);
        row.planned = e->get_planned_time(range, resource, true, true, true);
        if (!(now < range.m_start)) {
            plannedToNow[e->get_id()] = e->get_planned_time(toNow, resource, true, true, true);
        }
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const RirizEntry* e = *it;
        Row& row = m_rows[e->get_id()];
        if (const RirizEntry* parent = e->get_parent_entry()) {
            Row& up = m_rows[parent->get_id()];
            up.spent += row.spent;
            up.planned += row.planned;
            if (!(now < range.m_start)) {
                plannedToNow[parent->get_id()] += plannedToNow[e->get_id()];
            }
        }
    }
    // The need of each entry from its sums, as get_range_time works it out.
    for (const RirizEntry* e : order) {
        Row& row = m_rows[e->get_id()];
        row.needed = row.planned;
        row.alert = e->get_alert_state();
        const OmDate& due = e->get_due().get_due_calc();
        const bool repeating = e->get_repeat().is_repeating();
        // A repeating entry that is not due after the range's start keeps its planned time as its
        // need and gets alert 0.
        if (repeating && !(range.m_start < due)) {
            row.alert = 0;
        } else if (due <= range.m_end) {
            OmDuration need = e->get_due().get_remaining_calc();
            if (e->get_due().get_startafter_calc() > now && repeating) {
                need = e->get_due().get_duration_calc();
            }
            row.needed = now < range.m_start ? need : need - plannedToNow[e->get_id()];
        }
        // Planned time is the floor. With now inside the range, 10 h remaining and 4 h planned up
        // to now leave 6 h; if 8 h are planned over the whole range, needed becomes 8 h.
        if (row.needed < row.planned) {
            row.needed = row.planned;
        }
    }
}

const EntryRangeTimes::Row* EntryRangeTimes::find(int id) const
{
    const auto it = m_rows.find(id);
    return it == m_rows.end() ? nullptr : &it->second;
}
