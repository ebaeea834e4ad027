/*
 * Answers how much working time lies between two moments with two binary searches and one
 * subtraction. The constructor copies the slots into parallel arrays of starts and ends and builds
 * running totals. between() searches those arrays, has share() clip the slots at the two ends and
 * takes what lies between them from the totals. Unless m_ordered is true and the range is valid,
 * it asks the set itself.
 */
#include "worktimetotals.h"

#include "LibDate/date/omdateslot.h"
#include "LibDate/dateset/omdateset.h"

#include <algorithm>

WorkTimeTotals::WorkTimeTotals(const OmDateSet& time)
{
    m_ordered = true;
    const int n = time.size();
    m_starts.reserve(static_cast<std::size_t>(n));
    m_ends.reserve(static_cast<std::size_t>(n));
    m_before.reserve(static_cast<std::size_t>(n) + 1);
    // The leading entry stands for no slots, so m_before[i] is the total of slots 0 to i - 1.
    m_before.emplace_back();
    for (int i = 0; i < n; ++i) {
        const OmDateSlot& slot = time[i].m_date;
        // Slots that only touch are accepted. After a refusal the arrays stay partly filled, so
        // they may be read only while m_ordered is true.
        if (!slot.is_ok() || slot.m_end < slot.m_start || (i > 0 && slot.m_start < m_ends.back())) {
            m_ordered = false;
            return;
        }
        m_starts.push_back(slot.m_start);
        m_ends.push_back(slot.m_end);
        m_before.push_back(m_before.back() + (slot.m_end - slot.m_start));
    }
}

OmDuration WorkTimeTotals::share(int index, const OmDate& from, const OmDate& to) const
{
    const auto i = static_cast<std::size_t>(index);
    OmDateSlot shared;
    if (OmDateSlot::intersection(OmDateSlot(from, to, true), OmDateSlot(m_starts[i], m_ends[i]),
                                 shared)) {
        return shared.m_end - shared.m_start;
    }
    return OmDuration();
}

OmDuration WorkTimeTotals::between(const OmDateSet& time, const OmDate& from,
                                   const OmDate& to) const
{
    const OmDateSlot range(from, to, true);
    if (!m_ordered || !range.is_ok()) {
        return time.query_range(range, -1);
    }
    // The slots that meet the range lie together: those after the first
    // and before the last lie wholly inside it.
    const auto first = std::partition_point(
        m_ends.begin(), m_ends.end(), [&range](const OmDate& e) { return e < range.m_start; });
    const auto past = std::partition_point(
        m_starts.begin(), m_starts.end(), [&range](const OmDate& s) { return !(s > range.m_end); });
    const int lo = static_cast<int>(first - m_ends.begin());
    const int hi = static_cast<int>(past - m_starts.begin());
    if (lo >= hi) {
        return OmDuration();
    }
    OmDuration total = share(lo, range.m_start, range.m_end);
    // When a single slot meets the range, lo and hi - 1 are the same slot, which must not count
    // twice.
    if (hi - 1 > lo) {
        total += share(hi - 1, range.m_start, range.m_end);
    }
    // With lo = 1 and hi = 5, slots 1 and 4 are clipped above and m_before[4] - m_before[2] adds
    // slots 2 and 3.
    if (hi - 1 > lo + 1) {
        total +=
            m_before[static_cast<std::size_t>(hi - 1)] - m_before[static_cast<std::size_t>(lo + 1)];
    }
    return total;
}
