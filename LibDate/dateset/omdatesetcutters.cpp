/*
 * Subtracts a fixed group of slots from date set entries, one entry at a time. The constructor
 * merges the cutters of each id with those that apply to every id, so cut has to walk just one
 * sorted list per entry. cut gets that list from runs_for, finds the first run that ends after the
 * entry's start, and splits the entry from there on. Both methods remember where the last call
 * ended up, through pointers into lists that stay unchanged after construction.
 */
#include "omdatesetcutters.h"

#include "omdatesetsort.h"

#include <algorithm>
#include <cstddef>

namespace
{

bool slot_start_before(const OmDateSlot& a, const OmDateSlot& b)
{
    return omdateset_date_cmp(a.m_start, b.m_start) < 0;
}

// Sorted, disjoint runs; touching spans join.
std::vector<OmDateSlot> merge_runs(std::vector<OmDateSlot> spans)
{
    std::stable_sort(spans.begin(), spans.end(), slot_start_before);
    std::vector<OmDateSlot> runs;
    for (const OmDateSlot& s : spans) {
        if (!runs.empty() && !(s.m_start > runs.back().m_end)) {
            // A span inside the run must not shorten it: 09-10 after 08-12 leaves 08-12.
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
    m_all = merge_runs(all);
    // With 09-10 for id 3 and 10-12 for every id, id 3 gets the single run 09-12 and the other ids
    // use 10-12 from m_all.
    for (auto& entry : by_id) {
        std::vector<OmDateSlot> joined = entry.second;
        joined.insert(joined.end(), all.begin(), all.end());
        m_byId.emplace(entry.first, merge_runs(std::move(joined)));
    }
}

const std::vector<OmDateSlot>& OmDateSetCutters::runs_for(int id)
{
    // The null check is needed because m_lastId starts at 0, which an entry may really have.
    if (m_lastRuns == nullptr || id != m_lastId) {
        const auto it = m_byId.find(id);
        m_lastId = id;
        m_lastRuns = it == m_byId.end() ? &m_all : &it->second;
    }
    return *m_lastRuns;
}

void OmDateSetCutters::cut(OmDateSetEntry* entry, std::vector<OmDateSetEntry*>& out)
{
    const std::vector<OmDateSlot>& runs = runs_for(entry->m_id);
    OmDateSlot cur = entry->m_date;
    // The runs are disjoint and sorted, so their ends rise too.
    const auto before = [&cur](const OmDateSlot& r) { return !(r.m_end > cur.m_start); };
    auto it = runs.begin();
    // The saved place holds only for the same list and a start no earlier than the last one;
    // otherwise runs that matter could be skipped.
    if (&runs == m_cursorRuns && cur.m_start.is_ok() && m_cursorStart.is_ok() &&
        !(cur.m_start < m_cursorStart)) {
        // A few steps on from there, or halving the rest.
        it += static_cast<std::ptrdiff_t>(m_cursorFirst);
        for (int step = 0; it != runs.end() && before(*it); ++step, ++it) {
            if (step == 4) {
                it = std::partition_point(it, runs.end(), before);
                break;
            }
        }
    } else {
        it = std::partition_point(runs.begin(), runs.end(), before);
    }
    m_cursorRuns = &runs;
    m_cursorFirst = static_cast<std::size_t>(it - runs.begin());
    m_cursorStart = cur.m_start;
    bool cut_any = false;
    bool covered = false;
    std::vector<OmDateSlot> pieces;
    // Cutting 10-11 and 15-18 out of 08-17 first keeps 08-10 and goes on with 11-17, then keeps
    // 11-15 and stops as covered.
    for (; it != runs.end() && it->m_start < cur.m_end; ++it) {
        if (!(cur.m_start < it->m_end) || !(cur.m_end > it->m_start)) {
            continue;
        }
        cut_any = true;
        if (it->m_start > cur.m_start) {
            pieces.emplace_back(cur.m_start, it->m_start);
        }
        if (it->m_end < cur.m_end) {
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
    if (pieces.empty()) {
        entry->m_date = OmDateSlot(cur.m_start);
        out.push_back(entry);
        return;
    }
    // The entry object lives on as the first piece. Further pieces are new objects, and the holder
    // of out has to delete them.
    entry->m_date = pieces[0];
    out.push_back(entry);
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        out.push_back(new OmDateSetEntry(pieces[i], entry->m_id));
    }
}
