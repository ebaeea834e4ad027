/*
 * Orders entries for sorting, measures slots, and cuts slots out of entries. The cutter index is
 * built once from all cutters: each id's slots are joined with those for every id and merged into
 * sorted runs. Cutting an entry then needs one lookup and a single forward walk over the runs,
 * which works only because they are sorted and do not touch.
 */
#include "omdatesetorder.h"

#include "LibDate/date/omduration.h"

#include <algorithm>
#include <cstdint>

namespace
{

// -1, 0, 1; dates that are not ok are equal to each other and later than
// every real date.
int date_cmp(const OmDate& a, const OmDate& b)
{
    const bool ao = a.is_ok();
    const bool bo = b.is_ok();
    if (!ao || !bo) {
        return ao == bo ? 0 : (ao ? -1 : 1);
    }
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool entry_before(const OmDateSetEntry* a, const OmDateSetEntry* b)
{
    int c = date_cmp(a->m_date.m_start, b->m_date.m_start);
    if (c != 0) {
        return c < 0;
    }
    c = date_cmp(a->m_date.m_end, b->m_date.m_end);
    if (c != 0) {
        return c < 0;
    }
    return a->m_id < b->m_id;
}

bool start_before(const OmDateSetEntry* a, const OmDateSetEntry* b)
{
    return date_cmp(a->m_date.m_start, b->m_date.m_start) < 0;
}

bool slot_start_before(const OmDateSlot& a, const OmDateSlot& b)
{
    return date_cmp(a.m_start, b.m_start) < 0;
}

// Sorted, disjoint runs; touching slots join.
std::vector<OmDateSlot> merge_runs(std::vector<OmDateSlot> slots)
{
    std::stable_sort(slots.begin(), slots.end(), slot_start_before);
    std::vector<OmDateSlot> runs;
    for (const OmDateSlot& s : slots) {
        if (!runs.empty() && !(s.m_start > runs.back().m_end)) {
            // A slot that lies inside the run must not shorten it: after 8-12, the slot 9-10
            // changes nothing.
            if (s.m_end > runs.back().m_end) {
                runs.back().m_end = s.m_end;
            }
        } else {
            runs.push_back(s);
        }
    }
    return runs;
}

} // namespace

std::int64_t omdateset_length_us(const OmDateSlot& slot)
{
    const OmDuration d = slot.m_end - slot.m_start;
    // A damaged stored slot can span far more than microseconds can count.
    const std::int64_t max_days = INT64_MAX / 1000000 / 86400 - 1;
    // The limit is 106751990 days, one below what 64 bits can hold, so the part of a day added
    // below still fits.
    if (d.get_days() > max_days || d.get_days() < -max_days) {
        return d.get_days() > 0 ? C_OmDateSetTooLong : -C_OmDateSetTooLong;
    }
    return (d.get_days() * 86400 + d.get_seconds()) * 1000000 + d.get_micro();
}

// Division truncates toward zero, so both parts keep the sign: -1500000 gives -1 second and
// -500000 microseconds.
OmDuration omdateset_duration_us(std::int64_t micro)
{
    return OmDuration(0, micro / 1000000, static_cast<int>(micro % 1000000));
}

void omdateset_sort(std::vector<OmDateSetEntry*>& entries)
{
    // The stable sort keeps ties as it finds them, so turning the list round first is what
    // reverses them: equal entries x, y end as y, x.
    std::reverse(entries.begin(), entries.end());
    std::stable_sort(entries.begin(), entries.end(), entry_before);
}

void omdateset_sort_by_start(std::vector<OmDateSetEntry*>& entries)
{
    if (!std::is_sorted(entries.begin(), entries.end(), start_before)) {
        std::stable_sort(entries.begin(), entries.end(), start_before);
    }
}

OmDateSetCutters::OmDateSetCutters(const std::vector<OmDateSetEntry>& cutters)
{
    std::map<int, std::vector<OmDateSlot>> by_id;
    std::vector<OmDateSlot> all;
    for (const OmDateSetEntry& c : cutters) {
        // A slot of no length (or reversed) leaves nothing cut once the
        // pieces it splits are merged again.
        if (!(c.m_date.m_start < c.m_date.m_end)) {
            continue;
        }
        if (c.m_id < 0) {
            all.push_back(c.m_date);
        } else {
            by_id[c.m_id].push_back(c.m_date);
        }
    }
    // Passes a copy, as the loop below still joins these slots to those of each id.
    m_all = merge_runs(all);
    for (auto& entry : by_id) {
        std::vector<OmDateSlot> joined = entry.second;
        joined.insert(joined.end(), all.begin(), all.end());
        m_byId.emplace(entry.first, merge_runs(std::move(joined)));
    }
}

// An id without cutters of its own has no map entry and gets the runs that cut every id.
const std::vector<OmDateSlot>& OmDateSetCutters::runs_for(int id)
{
    const auto it = m_byId.find(id);
    return it == m_byId.end() ? m_all : it->second;
}

// An entry 8-17 with runs 10-11 and 12-13 leaves 8-10, 11-12 and 13-17. The entry itself takes the
// first piece; the others are new entries with its id, handed to the caller through out.
void OmDateSetCutters::cut(OmDateSetEntry* entry, std::vector<OmDateSetEntry*>& out)
{
    const std::vector<OmDateSlot>& runs = runs_for(entry->m_id);
    OmDateSlot cur = entry->m_date;
    // The runs are disjoint and sorted, so their ends rise too.
    auto it = std::partition_point(runs.begin(), runs.end(),
                                   [&](const OmDateSlot& r) { return !(r.m_end > cur.m_start); });
    bool cut_any = false;
    bool covered = false;
    std::vector<OmDateSlot> pieces;
    for (; it != runs.end() && it->m_start < cur.m_end; ++it) {
        if (!(cur.m_start < it->m_end) || !(cur.m_end > it->m_start)) {
            continue;
        }
        cut_any = true;
        if (it->m_start > cur.m_start) {
            pieces.emplace_back(cur.m_start, it->m_start);
        }
        if (it->m_end < cur.m_end) {
            // What lies before the run is settled, so only the rest goes on to the next run.
            cur = OmDateSlot(it->m_end, cur.m_end);
        } else {
            covered = true;
            break;
        }
    }
    if (!cut_any) {
        out.push_back(entry);
        return;
    }
    if (!covered) {
        pieces.push_back(cur);
    }
    // No piece means a single run covered the entry, so cur still begins at the entry's own start.
    if (pieces.empty()) {
        entry->m_date = OmDateSlot(cur.m_start);
        out.push_back(entry);
        return;
    }
    entry->m_date = pieces[0];
    out.push_back(entry);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        out.push_back(new OmDateSetEntry(pieces[i], entry->m_id));
    }
}
