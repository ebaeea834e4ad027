// One run of the six phases over the project's entries laid out flat.
#include "entrypass.h"
#include "AppDaziruRudiz/ririz/entry/entrypassclock.h"

#include "AppDaziruRudiz/ririz/entry/entryorder.h"
#include "AppDaziruRudiz/ririz/entry/ominsertionsort.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/entry/ririzentryimpl.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omprefetch.h"
#include "LibDate/date/omdateutils.h"
#include "recalculatemgr.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace
{
// The phases whose own steps come before the children's.
bool own_steps_first(int phase)
{
    return phase == 1 || phase == 4;
}
} // namespace

namespace
{
thread_local EntryPass* t_current = nullptr;
} // namespace

EntryPass::EntryPass(const Zizev& ririz)
{
    lay_out(ririz);
}

EntryPass* EntryPass::current(const Zizev& ririz)
{
    for (EntryPass* p = t_current; p != nullptr; p = p->m_outer) {
        if (p->m_ririz == &ririz) {
            return p;
        }
    }
    return nullptr;
}

EntryPass::Scope::Scope(EntryPass& pass) : m_previous(t_current)
{
    pass.m_outer = t_current;
    t_current = &pass;
}

EntryPass::Scope::~Scope()
{
    t_current = m_previous;
}

void EntryPass::follow(const Zizev& ririz)
{
    if (&ririz != m_ririz || ririz.get_last_structure_change() != m_structure) {
        lay_out(ririz);
    }
}

void EntryPass::lay_out(const Zizev& ririz)
{
    m_ririz = &ririz;
    m_structure = ririz.get_last_structure_change();
    m_parentsFirst.clear();
    m_childrenFirst.clear();
    m_impl.clear();
    m_tops.clear();
    // Parents first from one work list, without recursion however deep the
    // tree; each entry's parent place is noted on the way, and the child
    // lists and children-first order follow from those places.
    std::vector<int> parent;
    std::vector<std::pair<RirizEntry*, int>> work;
    for (int i = 0; i < ririz.get_nentries(); ++i) {
        RirizEntry* top = ririz.get_entry_index(i);
        if (top == nullptr) {
            continue;
        }
        m_tops.push_back(static_cast<int>(m_parentsFirst.size()));
        work.emplace_back(top, -1);
        while (!work.empty()) {
            const std::pair<RirizEntry*, int> item = work.back();
            work.pop_back();
            const int place = static_cast<int>(m_parentsFirst.size());
            m_parentsFirst.push_back(item.first);
            m_impl.push_back(item.first->impl.get());
            parent.push_back(item.second);
            const RirizEntry::Impl& d = *item.first->impl;
            // Each entry is one wait for its pointer to its parts and one
            // for its child list: the children's pointers are asked for as
            // they are stacked, and the child list of the entry after next
            // while this one is laid out.
            for (int c = d.children.size() - 1; c >= 0; --c) {
                if (RirizEntry* child = d.children.get(c)) {
                    om_prefetch(&child->impl);
                    work.emplace_back(child, place);
                }
            }
            if (work.size() >= 2) {
                om_prefetch(&work[work.size() - 2].first->impl->children);
            }
        }
    }
    m_tops.push_back(static_cast<int>(m_parentsFirst.size()));
    const int n = static_cast<int>(m_parentsFirst.size());
    // Children lists: each parent's in container order, which is the order
    // of their places.
    m_firstKid.assign(static_cast<std::size_t>(n) + 1, 0);
    for (int i = 0; i < n; ++i) {
        if (parent[static_cast<std::size_t>(i)] >= 0) {
            ++m_firstKid[static_cast<std::size_t>(parent[static_cast<std::size_t>(i)]) + 1];
        }
    }
    for (int i = 0; i < n; ++i) {
        m_firstKid[static_cast<std::size_t>(i) + 1] += m_firstKid[static_cast<std::size_t>(i)];
    }
    m_kids.assign(static_cast<std::size_t>(m_firstKid[static_cast<std::size_t>(n)]), 0);
    {
        std::vector<int> fill(m_firstKid.begin(), m_firstKid.end() - 1);
        for (int i = 0; i < n; ++i) {
            const int up = parent[static_cast<std::size_t>(i)];
            if (up >= 0) {
                m_kids[static_cast<std::size_t>(fill[static_cast<std::size_t>(up)]++)] = i;
            }
        }
    }
    // Children first: per top-level entry, the reverse of a parents-first
    // walk that takes the children from the last.
    m_postPlace.clear();
    m_postPlace.reserve(static_cast<std::size_t>(n));
    std::vector<int> places;
    for (std::size_t t = 0; t + 1 < m_tops.size(); ++t) {
        const std::size_t begin = m_postPlace.size();
        places.push_back(m_tops[t]);
        while (!places.empty()) {
            const int i = places.back();
            places.pop_back();
            m_postPlace.push_back(i);
            for (int k = m_firstKid[static_cast<std::size_t>(i)];
                 k < m_firstKid[static_cast<std::size_t>(i) + 1]; ++k) {
                places.push_back(m_kids[static_cast<std::size_t>(k)]);
            }
        }
        std::reverse(m_postPlace.begin() + static_cast<std::ptrdiff_t>(begin), m_postPlace.end());
    }
    m_childrenFirst.reserve(static_cast<std::size_t>(n));
    for (const int i : m_postPlace) {
        m_childrenFirst.push_back(m_parentsFirst[static_cast<std::size_t>(i)]);
    }
}

void EntryPass::work_out_active(bool waits)
{
    // As RirizEntry::is_active answers each: open (not complete, no active
    // dependency) and, for a leaf, started; for a parent, with an active
    // child. Children first, so each parent reads its children's answers.
    // Without `waits`, an entry held by a dependency counts as open.
    const OmDate now = EntryPassClock::now();
    const std::size_t n = m_parentsFirst.size();
    m_active.assign(n, 0);
    m_ids.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        ask_for_state(k);
        const int i = m_postPlace[k];
        const RirizEntry& e = *m_childrenFirst[k];
        const RirizEntry::Impl& d = *m_impl[static_cast<std::size_t>(i)];
        m_ids[static_cast<std::size_t>(i)] = e.get_id();
        if (e.is_complete() || (waits && d.depend.get_activedepends() > 0)) {
            continue;
        }
        bool active = false;
        if (d.children.size() == 0) {
            const OmDate& start = e.start_pair().calc;
            active = start.is_blank() || now >= start;
        } else {
            for (int j = m_firstKid[static_cast<std::size_t>(i)];
                 j < m_firstKid[static_cast<std::size_t>(i) + 1] && !active; ++j) {
                active =
                    m_active[static_cast<std::size_t>(m_kids[static_cast<std::size_t>(j)])] != 0;
            }
        }
        m_active[static_cast<std::size_t>(i)] = active ? 1 : 0;
    }
}

void EntryPass::ask_for_state(std::size_t k) const
{
    // The entries' lines with the completion, the start and the priority
    // two steps ahead; the parts' lines with the child list and the
    // dependency state one step ahead.
    const std::size_t n = m_childrenFirst.size();
    if (k + 2 * C_ReadAhead < n) {
        const RirizEntry* far = m_childrenFirst[k + 2 * C_ReadAhead];
        om_prefetch(reinterpret_cast<const char*>(far) + C_CacheLine);
        om_prefetch(&far->start_pair().calc);
        om_prefetch(&far->priority_pair());
        om_prefetch(&far->progress_pair().orig);
    }
    if (k + C_ReadAhead < n) {
        const RirizEntry::Impl* near =
            m_impl[static_cast<std::size_t>(m_postPlace[k + C_ReadAhead])];
        om_prefetch(&near->children);
        om_prefetch(&near->depend);
    }
}

namespace
{
// Sorts a run of places with the comparison of their keys, as the entry
// lists' sort would sort those entries.
template <class Compare> void sort_places(int* places, int n, Compare compare)
{
    if (n < 2) {
        return;
    }
    if (n <= 64) {
        om_insertion_sort_short(places, n, compare);
        return;
    }
    std::vector<int> run(places, places + n);
    om_insertion_sort(run, compare);
    std::copy(run.begin(), run.end(), places);
}
} // namespace

void EntryPass::priority_order(Zizev& ririz)
{
    follow(ririz);
    double count = static_cast<double>(ririz.get_nobjects());
    double step = 0.1;
    while (count > 1.0) {
        count /= 10.0;
        step /= 10.0;
    }
    // An entry held by a dependency keeps the offset it had. So that the
    // offsets follow from the project alone, and not from whichever pass
    // came before, "had" is the offset of a first numbering in which no
    // entry is held yet, as in a project just read; the second numbering,
    // with the holds, is the one kept for every entry that is active. Both
    // are worked out from one walk over the entries, children first, and
    // the offsets written in one walk after.
    const OmDate nowOpen = EntryPassClock::now();
    const OmDate nowHeld = EntryPassClock::now();
    const std::size_t n = m_parentsFirst.size();
    std::vector<char>& open = m_activeOpen;
    open.assign(n, 0);
    m_active.assign(n, 0);
    m_ids.resize(n);
    m_highestOpen.assign(n, 0.0);
    m_highest.assign(n, 0.0);
    for (std::size_t k = 0; k < n; ++k) {
        ask_for_state(k);
        const auto i = static_cast<std::size_t>(m_postPlace[k]);
        const RirizEntry& e = *m_childrenFirst[k];
        const RirizEntry::Impl& d = *m_impl[i];
        m_ids[i] = e.get_id();
        if (e.is_complete()) {
            continue;
        }
        const bool held = d.depend.get_activedepends() > 0;
        bool first = false;
        bool second = false;
        if (d.children.size() == 0) {
            const OmDate& start = e.start_pair().calc;
            first = start.is_blank() || nowOpen >= start;
            second = !held && (start.is_blank() || nowHeld >= start);
        } else {
            for (int j = m_firstKid[i]; j < m_firstKid[i + 1] && !(first && second); ++j) {
                const auto kid = static_cast<std::size_t>(m_kids[static_cast<std::size_t>(j)]);
                first = first || open[kid] != 0;
                second = second || m_active[kid] != 0;
            }
            second = second && !held;
        }
        open[i] = first ? 1 : 0;
        m_active[i] = second ? 1 : 0;
        // The highest entered priority among the entry and its active
        // descendants, in each numbering.
        const double own = e.priority_pair().orig;
        const auto highest = [&](const std::vector<char>& active, std::vector<double>& out) {
            double best = own;
            for (int j = m_firstKid[i]; j < m_firstKid[i + 1]; ++j) {
                const auto kid = static_cast<std::size_t>(m_kids[static_cast<std::size_t>(j)]);
                if (active[kid] != 0 && out[kid] > best) {
                    best = out[kid];
                }
            }
            out[i] = best;
        };
        if (first) {
            highest(open, m_highestOpen);
        }
        if (second) {
            highest(m_active, m_highest);
        }
    }
    number_priority_order(step, open, m_highestOpen, m_orderOpen);
    number_priority_order(step, m_active, m_highest, m_order);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + C_ReadAhead < n) {
            om_prefetch(&m_impl[i + C_ReadAhead]->priority);
        }
        EntryPriority& part = m_impl[i]->priority;
        if (m_active[i] != 0) {
            part.m_priorityOrder = m_order[i];
            part.m_maxChildPriority = m_highest[i];
        } else {
            part.m_priorityOrder = open[i] != 0 ? m_orderOpen[i] : 0.0;
            part.m_maxChildPriority = 0.0;
        }
    }
}

void EntryPass::resolve_waits(Zizev& ririz)
{
    follow(ririz);
    for (RirizEntry* e : m_parentsFirst) {
        e->upgrade_active_depend(ririz);
    }
}

void EntryPass::number_priority_order(double step, const std::vector<char>& active,
                                      const std::vector<double>& highest,
                                      std::vector<double>& order)
{
    order.assign(m_parentsFirst.size(), 0.0);
    // The order by child priority reads each entry's highest priority and
    // id; both are gathered once, by place.
    const auto compare = [this, &highest](int a, int b) {
        const double mx = highest[static_cast<std::size_t>(a)];
        const double my = highest[static_cast<std::size_t>(b)];
        if (std::fabs(mx - my) < 1e-8) {
            return m_ids[static_cast<std::size_t>(a)] >= m_ids[static_cast<std::size_t>(b)] ? 1 : 0;
        }
        return mx <= my ? 1 : 0;
    };
    std::vector<int> tops(m_tops.begin(), m_tops.end() - 1);
    sort_places(tops.data(), static_cast<int>(tops.size()), compare);
    // Every entry's children in that order, walked from the last to the
    // first; an active entry takes its offset after its children.
    struct Frame {
        int place;
        int begin;
        int at;
    };
    std::vector<Frame> frames;
    double next = 0.0;
    for (auto t = tops.rbegin(); t != tops.rend(); ++t) {
        m_sorted.clear();
        const auto open = [&](int i) {
            const int begin = static_cast<int>(m_sorted.size());
            m_sorted.insert(m_sorted.end(),
                            m_kids.begin() + m_firstKid[static_cast<std::size_t>(i)],
                            m_kids.begin() + m_firstKid[static_cast<std::size_t>(i) + 1]);
            const int end = static_cast<int>(m_sorted.size());
            sort_places(m_sorted.data() + begin, end - begin, compare);
            frames.push_back({i, begin, end});
        };
        open(*t);
        while (!frames.empty()) {
            Frame& f = frames.back();
            if (f.at > f.begin) {
                --f.at;
                open(m_sorted[static_cast<std::size_t>(f.at)]);
                continue;
            }
            if (active[static_cast<std::size_t>(f.place)] != 0) {
                order[static_cast<std::size_t>(f.place)] = next;
                next += step;
            }
            m_sorted.resize(static_cast<std::size_t>(f.begin));
            frames.pop_back();
        }
    }
}

void EntryPass::display_order(Zizev& ririz, int sortOrder)
{
    follow(ririz);
    work_out_active(true);
    const EntryOrder::KeyCompare compare = EntryOrder::compare_of(sortOrder);
    const std::size_t n = m_parentsFirst.size();
    // Every number is 0 while the keys are taken, as after the reset;
    // nothing else a key reads changes while the entries are numbered. The
    // walk below numbers every entry, so the reset shows only to the orders
    // that compare those numbers.
    const std::size_t reset = EntryOrder::reads_display_order(compare) ? n : 0;
    for (std::size_t i = 0; i < reset; ++i) {
        if (i + C_ReadAhead < n) {
            om_prefetch(&m_impl[i + C_ReadAhead]->priority);
        }
        m_impl[i]->priority.m_displayOrder = 0;
    }
    // The keys of a run of places, from the key of place first on: each
    // top-level entry's subtree takes consecutive places, and its keys are
    // taken in one walk in the entries' order with the memory asked for
    // ahead.
    const auto take_keys = [&](const int* places, int count) {
        m_keys.resize(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            if (k + C_ReadAhead < count) {
                const auto at = static_cast<std::size_t>(places[k + C_ReadAhead]);
                const RirizEntry* ahead = m_parentsFirst[at];
                const RirizEntry::Impl* d = m_impl[at];
                om_prefetch(ahead);
                om_prefetch(&d->entryType);
                om_prefetch(&d->priority);
                om_prefetch(&d->planStart);
                om_prefetch_span(
                    &ahead->m_time,
                    static_cast<std::size_t>(reinterpret_cast<const char*>(&ahead->m_person) -
                                             reinterpret_cast<const char*>(&ahead->m_time)));
            }
            const std::size_t at = static_cast<std::size_t>(places[k]);
            m_keys[static_cast<std::size_t>(k)] =
                EntryOrder::key_of(*m_parentsFirst[at], compare, m_active[at] != 0);
        }
    };
    // Sorts a run of places in the list order, with the keys counted from
    // place first; an order without a comparison keeps the run as it is.
    int first = 0;
    const auto sort_run = [&](int* places, int count) {
        if (compare == nullptr) {
            return;
        }
        sort_places(places, count, [&](int a, int b) {
            return compare(m_keys[static_cast<std::size_t>(a - first)],
                           m_keys[static_cast<std::size_t>(b - first)]);
        });
    };
    // The top-level entries by the rank of each in the list, whose keys
    // are taken first.
    const int ntops = static_cast<int>(m_tops.size()) - 1;
    std::vector<int> ranks(static_cast<std::size_t>(ntops));
    std::vector<int> topPlaces(m_tops.begin(), m_tops.end() - 1);
    for (int t = 0; t < ntops; ++t) {
        ranks[static_cast<std::size_t>(t)] = t;
    }
    if (compare != nullptr && ntops >= 2) {
        take_keys(topPlaces.data(), ntops);
        sort_places(ranks.data(), ntops, [&](int a, int b) {
            return compare(m_keys[static_cast<std::size_t>(a)],
                           m_keys[static_cast<std::size_t>(b)]);
        });
    }
    // Depth first, each entry numbered before its children in their order.
    struct Frame {
        int start;
        int begin;
        int end;
    };
    std::vector<Frame> frames;
    std::vector<int> subtree;
    int counter = 0;
    // The numbers by place, written after in the entries' order: the walk
    // meets the entries in the list order, far apart in memory.
    m_numbers.assign(n, 0);
    for (const int t : ranks) {
        const int top = m_tops[static_cast<std::size_t>(t)];
        const int last = m_tops[static_cast<std::size_t>(t) + 1];
        if (compare != nullptr && last - top > 1) {
            subtree.resize(static_cast<std::size_t>(last - top));
            for (int k = 0; k < last - top; ++k) {
                subtree[static_cast<std::size_t>(k)] = top + k;
            }
            take_keys(subtree.data(), last - top);
            first = top;
        }
        m_sorted.assign(1, top);
        frames.push_back({0, 0, 1});
        while (!frames.empty()) {
            Frame& f = frames.back();
            if (f.begin == f.end) {
                m_sorted.resize(static_cast<std::size_t>(f.start));
                frames.pop_back();
                continue;
            }
            const int i = m_sorted[static_cast<std::size_t>(f.begin++)];
            m_numbers[static_cast<std::size_t>(i)] = counter++;
            const int begin = static_cast<int>(m_sorted.size());
            m_sorted.insert(m_sorted.end(),
                            m_kids.begin() + m_firstKid[static_cast<std::size_t>(i)],
                            m_kids.begin() + m_firstKid[static_cast<std::size_t>(i) + 1]);
            const int end = static_cast<int>(m_sorted.size());
            sort_run(m_sorted.data() + begin, end - begin);
            frames.push_back({begin, begin, end});
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (i + C_ReadAhead < n) {
            om_prefetch(&m_impl[i + C_ReadAhead]->priority);
        }
        m_impl[i]->priority.m_displayOrder = m_numbers[i];
    }
}

void EntryPass::run(int phase, Zizev& ririz, int cycle)
{
    // The steps add and remove no entries; should one ever do, the lists
    // follow before the next phase.
    follow(ririz);
    walk(phase, 0, static_cast<int>(m_tops.size()) - 1, ririz, cycle);
}

int EntryPass::middle_top() const
{
    // m_tops[t] is where subtree t begins, and the last its end: the
    // subtree boundary nearest to the middle of the entries.
    if (m_tops.size() < 2) {
        return 0;
    }
    const int middle = m_tops.back() / 2;
    const auto at = std::lower_bound(m_tops.begin(), m_tops.end(), middle);
    int t = static_cast<int>(at - m_tops.begin());
    if (t > 0 && middle - m_tops[static_cast<std::size_t>(t) - 1] <
                     m_tops[static_cast<std::size_t>(t)] - middle) {
        --t;
    }
    return std::min(t, top_count());
}

void EntryPass::run(int phase, Zizev& ririz, int cycle, int firstTop, int endTop)
{
    follow(ririz);
    endTop = std::min(endTop, top_count());
    if (firstTop < endTop) {
        walk(phase, firstTop, endTop, ririz, cycle);
    }
}

void EntryPass::run_first_phases(Zizev& ririz, int cycle)
{
    // Phase 0 reads and writes only the entry and its children, and phase 1
    // only the entry and its parent: both stay within one top-level
    // entry's subtree. Running the two over one subtree after the other
    // leaves what the two phases over all leave, and the second finds the
    // subtree's memory still in the cache.
    follow(ririz);
    run_first_phases(ririz, cycle, 0, top_count());
}

void EntryPass::run_first_phases(Zizev& ririz, int cycle, int firstTop, int endTop)
{
    follow(ririz);
    endTop = std::min(endTop, top_count());
    for (int t = firstTop; t < endTop; ++t) {
        // A background copy whose live project stops is dropped: both
        // phases end at the next top-level entry.
        if (t > firstTop && ririz.get_recalcmgr().is_parent_stopping()) {
            return;
        }
        walk(0, t, t + 1, ririz, cycle);
        walk(1, t, t + 1, ririz, cycle);
    }
}

bool EntryPass::walk(int phase, int firstTop, int endTop, Zizev& ririz, int cycle)
{
    const std::vector<RirizEntry*>& order =
        own_steps_first(phase) ? m_parentsFirst : m_childrenFirst;
    const int n = m_tops[static_cast<std::size_t>(endTop)];
    const int begin = m_tops[static_cast<std::size_t>(firstTop)];
    // Two steps of read-ahead: first the entry with its pointer to its
    // parts, then, once that is in, the parts' lines this phase uses.
    // Past the last subtree of this walk the read-ahead goes on into the
    // next subtree in the order of the walk that comes next there: the
    // first two phases walk each subtree in turn, phase 0 first.
    const int horizon = static_cast<int>(order.size());
    const auto entry_at = [&](int k) {
        return k < n ? order[static_cast<std::size_t>(k)]
                     : m_childrenFirst[static_cast<std::size_t>(k)];
    };
    // Inlined at their calls: on their own the compiler takes these for
    // functions without effects (a read-ahead changes nothing it can see)
    // and may drop the calls.
    const auto ask_entry = [&](int k) __attribute__((always_inline))
    {
        if (k < horizon) {
            const RirizEntry* e = entry_at(k);
            om_prefetch(e);
            om_prefetch(&e->impl);
        }
    };
    const auto ask_parts = [&](int k) __attribute__((always_inline))
    {
        if (k < horizon) {
            const RirizEntry* e = entry_at(k);
            const RirizEntry::Impl* d = e->impl.get();
            // Every phase reads the child list (its count lies past the
            // container's own fields), the flags, the type and the
            // completion; then the parts its own steps use, and the entry's
            // own dates and numbers that those parts keep in it.
            om_prefetch_span(
                &d->children,
                static_cast<std::size_t>(reinterpret_cast<const char*>(&d->lastRecalculate + 1) -
                                         reinterpret_cast<const char*>(&d->children)));
            om_prefetch_span(
                &e->m_duration,
                static_cast<std::size_t>(reinterpret_cast<const char*>(&e->m_duration.orig + 1) -
                                         reinterpret_cast<const char*>(&e->m_duration)));
            // The base entry's pairs, from the time slot to the time type.
            const auto pairs = [](const void* from, const void* to) {
                om_prefetch_span(from, static_cast<std::size_t>(static_cast<const char*>(to) -
                                                                static_cast<const char*>(from)));
            };
            // The plan's flags, dates and ends of its predictions, up to the
            // count of its fixed plans.
            const auto plan_lines = [](const EntryPlan& plan) {
                const char* from = reinterpret_cast<const char*>(&plan);
                const char* to = reinterpret_cast<const char*>(&plan.m_planned) + C_CacheLine;
                om_prefetch_span(from, static_cast<std::size_t>(to - from));
            };
            // The dependency state and the lists the walks follow.
            const auto depend_lines = [](const EntryDepend& depend) {
                const char* from = reinterpret_cast<const char*>(&depend);
                const char* to = reinterpret_cast<const char*>(&depend.m_dependTitle);
                om_prefetch_span(from, static_cast<std::size_t>(to - from));
            };
            switch (k < n ? phase : 0) {
            case 0:
                om_prefetch(&d->repeat);
                break;
            case 1:
                om_prefetch_lines(&d->due, 2);
                om_prefetch(&d->oldRepeat);
                om_prefetch_lines(&d->repeat, 2);
                om_prefetch_span(&d->command.get(), sizeof(EntryCommand));
                om_prefetch(&d->priority);
                om_prefetch(&d->depend);
                om_prefetch(&d->props);
                om_prefetch_span(&e->m_tags, sizeof(e->m_tags) + sizeof(e->m_rTags));
                pairs(&e->m_start, &e->m_duration);
                om_prefetch_span(&e->m_person, sizeof(e->m_person) + sizeof(e->m_timeType));
                break;
            case 2:
                om_prefetch_lines(&d->due, 2);
                depend_lines(d->depend);
                pairs(&e->m_time, &e->m_priority);
                break;
            case 3:
                om_prefetch_lines(&d->due, 2);
                // Every rule is checked, and the capabilities at its end set.
                om_prefetch_span(&d->repeat, sizeof(d->repeat));
                om_prefetch_lines(&d->spent.get(), 2);
                om_prefetch(&d->spent.get().get_time_spent());
                om_prefetch(&d->time);
                plan_lines(d->plan);
                pairs(&e->m_time, &e->m_person);
                break;
            case 4:
                depend_lines(d->depend);
                om_prefetch(&d->time);
                om_prefetch(&d->priority);
                om_prefetch_lines(&d->due, 2);
                pairs(&e->m_time, &e->m_duration);
                break;
            case 5:
                plan_lines(d->plan);
                om_prefetch_lines(&d->repeat, 2);
                om_prefetch(&d->spent.get().get_current_session());
                om_prefetch(&d->depend);
                om_prefetch(&d->priority);
                om_prefetch(&d->props);
                om_prefetch(&d->baseline.get());
                om_prefetch(&d->planStart);
                om_prefetch_span(&e->m_tags, sizeof(e->m_tags));
                pairs(&e->m_time, &e->m_ackTime);
                break;
            default:
                break;
            }
        }
    };
    // Third, once the child list is in, a parent's list of children.
    const auto ask_children = [&](int k) __attribute__((always_inline))
    {
        if (k < horizon) {
            const std::vector<RirizEntry*>& kids = entry_at(k)->impl->children.get_objects();
            if (!kids.empty()) {
                om_prefetch(kids.data());
            }
        }
    };
    for (int k = begin; k < begin + C_ReadAhead * 2 && k < n; ++k) {
        ask_entry(k);
    }
    for (int k = begin; k < begin + C_ReadAhead && k < n; ++k) {
        ask_parts(k);
    }
    for (int k = begin; k < begin + C_ReadAhead / 2 && k < n; ++k) {
        ask_children(k);
    }
    std::size_t top = static_cast<std::size_t>(firstTop);
    int i = begin;
    while (i < n) {
        ask_entry(i + C_ReadAhead * 2);
        ask_parts(i + C_ReadAhead);
        ask_children(i + C_ReadAhead / 2);
        RirizEntry* e = order[static_cast<std::size_t>(i)];
        if (m_tops[top + 1] <= i) {
            while (m_tops[top + 1] <= i) {
                ++top;
            }
            // A background copy whose live project stops is dropped: its
            // phase ends at the next top-level entry.
            if (ririz.get_recalcmgr().is_parent_stopping()) {
                return false;
            }
        }
        if (isomwarn(e->recalculate_own(phase, ririz, cycle))) {
            // The recursion returns through every level up to the top-level
            // entry: what is left of that subtree in this phase, ancestors
            // included, does not run.
            omsysinfo_append(OMLOC);
            i = m_tops[top + 1];
            continue;
        }
        ++i;
    }
    return true;
}
