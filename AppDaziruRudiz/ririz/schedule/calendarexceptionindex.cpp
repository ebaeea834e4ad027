/*
 * Answers which exception decides a day by keeping, for each weekday, the exceptions already
 * begun, ordered from the latest start. The constructor sorts them by start; winner then moves
 * m_next forward and drops those that have ended, so an index serves a single forward pass.
 */
#include "calendarexceptionindex.h"

#include "resourcecalentry.h"

#include <algorithm>

bool CalendarExceptionIndex::Later::operator()(const Item& a, const Item& b) const
{
    const OmDate& sa = a.entry->get_date().m_start;
    const OmDate& sb = b.entry->get_date().m_start;
    if (sa > sb) {
        return true;
    }
    if (sb > sa) {
        return false;
    }
    // The list position also keeps exceptions with equal starts apart; without it the set would
    // take them for duplicates and drop one.
    return a.index < b.index;
}

CalendarExceptionIndex::CalendarExceptionIndex(const OmPtrArray<ResourceCalEntry>& entries)
{
    for (int i = 0; i < entries.size(); ++i) {
        const ResourceCalEntry* e = entries[i];
        if (e == nullptr) {
            continue;
        }
        if (e->get_date().is_ok()) {
            m_pending.push_back({e, i});
        } else {
            m_odd.push_back({e, i});
        }
    }
    std::stable_sort(m_pending.begin(), m_pending.end(), [](const Item& a, const Item& b) {
        return a.entry->get_date().m_start < b.entry->get_date().m_start;
    });
}

const ResourceCalEntry* CalendarExceptionIndex::winner(const OmDateSlot& window, int weekday)
{
    m_touched = 0;
    // Admit every exception that starts before the window ends.
    while (m_next < m_pending.size() &&
           m_pending[m_next].entry->get_date().m_start < window.m_end) {
        const Item& item = m_pending[m_next++];
        for (int w = 0; w < 7; ++w) {
            if (item.entry->get_day_applic(w)) {
                m_active[w].insert(item);
            }
        }
    }
    const Item* best = nullptr;
    if (weekday >= 0 && weekday < 7) {
        auto& active = m_active[weekday];
        // The latest start comes first, so the first hit wins. With one exception from 1 to 31
        // March and another from 10 to 12 March, the second decides the 11th; on a later day it is
        // erased and the first decides again.
        for (auto it = active.begin(); it != active.end();) {
            ++m_touched;
            const OmDateSlot& slot = it->entry->get_date();
            if (OmDateSlot::intersects(slot, window)) {
                best = &*it;
                break;
            }
            if (slot.m_end <= window.m_start) {
                it = active.erase(it); // ended: no later window reaches it
            } else {
                ++it;
            }
        }
    }
    for (const Item& item : m_odd) {
        ++m_touched;
        if (!OmDateSlot::intersects(item.entry->get_date(), window) ||
            !item.entry->get_day_applic(weekday)) {
            continue;
        }
        // These cannot be placed by date beforehand, so each is weighed against the best found so
        // far.
        if (best == nullptr || Later()(item, *best)) {
            best = &item;
        }
    }
    return best != nullptr ? best->entry : nullptr;
}
