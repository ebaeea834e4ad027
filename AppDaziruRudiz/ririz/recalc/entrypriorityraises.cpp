#include "entrypriorityraises.h"

#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entryidplaces.h"
#include "AppDaziruRudiz/ririz/entry/entrypriority.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace
{
constexpr int C_NoMember = INT_MIN;
constexpr double C_Never = -std::numeric_limits<double>::infinity();
} // namespace

struct EntryPriorityRaises::Plan : EntryIdPlaces {
    Zizev* project = nullptr;
    Plan* outer = nullptr;
    bool settled = false;
    bool banded = false;
    bool ran = false;

    // What a raise reads and writes of each entry, by place in the phase's
    // order (parents first).
    std::vector<int> ids;
    std::vector<double> calc;
    std::vector<int> source;
    std::vector<double> order;
    std::vector<double> entered;
    std::vector<char> task;     // a task or an appointment
    std::vector<char> complete; // as it is now
    // Open when the links were taken: on the lists of those reaching it.
    std::vector<char> member;
    std::vector<int> parent;
    // The children in order: kids[firstKid[k]] up to kids[firstKid[k + 1]].
    std::vector<int> firstKid, kids;
    // The links taken over, walked for an entry's full list; a list given
    // as it is instead, for an entry without links.
    std::vector<int> firstLink, links;
    std::vector<int> firstGiven, given;
    // The highest id of a member among an entry and all it reaches over
    // the links, or C_NoMember.
    std::vector<int> top;
    // Below the guard (priority plus offset) of every entry of an entry's
    // full list since its last raise tried them all.
    std::vector<double> floor;

    // One raise in progress: a parent handing its priority down, or a
    // leaf trying what it waits for.
    struct Item {
        int key;
        int node;
        bool single; // the entry alone, else it and all it reaches
        bool operator<(const Item& other) const { return key < other.key; }
    };
    struct Frame {
        int node = 0;
        bool list = false;
        bool addOrder = false;
        int id = 0;
        double value = 0.0;
        int at = 0;
        unsigned mark = 0;
        int pending = -1;
        bool pendingRaised = false;
    };
    std::vector<Frame> frames;
    // A heap of what is left to try, for each depth of frames.
    std::vector<std::vector<Item>> heaps;
    std::vector<unsigned> expandedMark, emittedMark;
    unsigned mark = 0;

    bool build(Zizev& ririz, const std::vector<RirizEntry*>& parentsFirst);
    bool acyclic();
    void choose_mode();
    bool attempt(int k, double p, int src, bool addOrder);
    void drain();
    void expand(int w, std::size_t depth, unsigned frameMark);
    void wave(int k);
    void parents_finals(std::vector<double>& finals);
    void run_banded();
    void write_back();
};

namespace
{
thread_local EntryPriorityRaises::Plan* t_raises = nullptr;
} // namespace

bool EntryPriorityRaises::Plan::build(Zizev& ririz, const std::vector<RirizEntry*>& parentsFirst)
{
    project = &ririz;
    entries = parentsFirst;
    const std::size_t n = entries.size();
    ids.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
        ids[k] = entries[k]->get_id();
    }
    if (!place_all(ids)) {
        return false;
    }
    calc.resize(n);
    source.resize(n);
    order.resize(n);
    entered.resize(n);
    task.resize(n);
    complete.resize(n);
    member.resize(n);
    parent.assign(n, -1);
    firstKid.assign(1, 0);
    firstLink.assign(1, 0);
    firstGiven.assign(1, 0);
    kids.clear();
    links.clear();
    given.clear();
    // An id that names nothing is skipped, as the walks skip it; one that
    // names an entry outside the tree leaves the raises to the steps.
    const auto places_of = [&](const std::vector<int>& from, std::vector<int>& to) {
        for (int id : from) {
            const int at = index_of(id);
            if (at >= 0) {
                to.push_back(at);
            } else if (ririz.get_entry_id(id) != nullptr) {
                return false;
            }
        }
        return true;
    };
    for (std::size_t k = 0; k < n; ++k) {
        const RirizEntry& e = *entries[k];
        const OmCalcPair<double>& pair = e.priority_pair();
        calc[k] = pair.calc;
        source[k] = pair.id;
        entered[k] = pair.orig;
        order[k] = e.get_priority().get_priorityorder();
        // The guards compare with the offset added: one below zero, or a
        // value that is not a number, would break what the raises here
        // rely on (an entry tried with a value stays at or above it).
        if (!(order[k] >= 0.0) || !std::isfinite(order[k]) || std::isnan(calc[k]) ||
            std::isnan(entered[k])) {
            return false;
        }
        const char type = e.get_entrytype();
        task[k] = type == 'T' || type == 'A' ? 1 : 0;
        complete[k] = e.is_complete() ? 1 : 0;
        const EntryDepend& d = e.get_depend();
        member[k] = d.was_complete() ? 0 : 1;
        for (int c = 0; c < e.get_nchildren(); ++c) {
            const RirizEntry* child = e.get_child_no(c);
            const int at = child != nullptr ? index_of(child->get_id()) : -1;
            if (at < 0) {
                return false;
            }
            kids.push_back(at);
            parent[static_cast<std::size_t>(at)] = static_cast<int>(k);
        }
        firstKid.push_back(static_cast<int>(kids.size()));
        const std::vector<int>& over = d.get_taken_over();
        if (!places_of(over, links) ||
            (over.empty() && d.has_full_depends() && !places_of(d.get_full_depends(), given))) {
            return false;
        }
        firstLink.push_back(static_cast<int>(links.size()));
        firstGiven.push_back(static_cast<int>(given.size()));
    }
    return acyclic();
}

bool EntryPriorityRaises::Plan::acyclic()
{
    // A raise goes from a parent to its children and from a leaf to what it
    // waits for, which its links reach. Without a circle among these, no
    // raise comes back to an entry it came from; the highest member each
    // entry reaches is worked out on the way, after all it reaches.
    const std::size_t n = entries.size();
    top.assign(n, C_NoMember);
    std::vector<char> state(n, 0); // 0 unseen, 1 on the way, 2 done
    struct Step {
        int node;
        int edge;
    };
    std::vector<Step> work;
    for (std::size_t root = 0; root < n; ++root) {
        if (state[root] != 0) {
            continue;
        }
        work.push_back({static_cast<int>(root), 0});
        state[root] = 1;
        while (!work.empty()) {
            Step& s = work.back();
            const auto k = static_cast<std::size_t>(s.node);
            const int nLinks = firstLink[k + 1] - firstLink[k];
            const int nKids = firstKid[k + 1] - firstKid[k];
            const int nGiven = firstGiven[k + 1] - firstGiven[k];
            if (s.edge < nLinks + nKids + nGiven) {
                const int e = s.edge++;
                int next = 0;
                if (e < nLinks) {
                    next = links[static_cast<std::size_t>(firstLink[k] + e)];
                } else if (e < nLinks + nKids) {
                    next = kids[static_cast<std::size_t>(firstKid[k] + e - nLinks)];
                } else {
                    next = given[static_cast<std::size_t>(firstGiven[k] + e - nLinks - nKids)];
                }
                const auto m = static_cast<std::size_t>(next);
                if (state[m] == 1) {
                    return false;
                }
                if (state[m] == 0) {
                    state[m] = 1;
                    work.push_back({next, 0});
                }
                continue;
            }
            int best = member[k] != 0 ? ids[k] : C_NoMember;
            for (int j = firstLink[k]; j < firstLink[k + 1]; ++j) {
                best = std::max(best,
                                top[static_cast<std::size_t>(links[static_cast<std::size_t>(j)])]);
            }
            top[k] = best;
            state[k] = 2;
            work.pop_back();
        }
    }
    floor.assign(n, C_Never);
    expandedMark.assign(n, 0u);
    emittedMark.assign(n, 0u);
    return true;
}

void EntryPriorityRaises::Plan::choose_mode()
{
    // The raises may be made by bands of priority, highest first, when each
    // entry's turn starts from its entered priority: every priority is
    // still the reset one, no link leads to a parent (which would be
    // raised before its children's turns) and no list is given as it is
    // (the bound below counts on full lists).
    banded = true;
    for (std::size_t k = 0; k < entries.size() && banded; ++k) {
        if (calc[k] != EntryPriority::C_PriorityReset || firstGiven[k + 1] != firstGiven[k]) {
            banded = false;
        }
    }
    for (int to : links) {
        const auto k = static_cast<std::size_t>(to);
        if (firstKid[k + 1] != firstKid[k]) {
            banded = false;
            break;
        }
    }
}

bool EntryPriorityRaises::Plan::attempt(int k, double p, int src, bool addOrder)
{
    const auto at = static_cast<std::size_t>(k);
    if (!(p > calc[at] + order[at]) || complete[at] != 0) {
        return false;
    }
    calc[at] = p;
    source[at] = src;
    Frame f;
    f.node = k;
    f.addOrder = addOrder;
    if (firstKid[at + 1] != firstKid[at]) {
        f.id = src < 0 ? ids[at] : src;
        f.at = firstKid[at + 1] - firstKid[at] - 1; // the last child first
        frames.push_back(f);
        return true;
    }
    const bool hasLinks = firstLink[at + 1] != firstLink[at];
    const bool hasGiven = firstGiven[at + 1] != firstGiven[at];
    if (!hasLinks && !hasGiven) {
        return true;
    }
    f.list = true;
    f.value = calc[at] + EntryPriority::C_PriorityStep;
    if (addOrder) {
        f.value += order[at];
    }
    f.id = (addOrder || src < 0) ? ids[at] : src;
    f.addOrder = false;
    f.mark = ++mark;
    if (mark == 0) {
        std::fill(expandedMark.begin(), expandedMark.end(), 0u);
        std::fill(emittedMark.begin(), emittedMark.end(), 0u);
        f.mark = mark = 1;
    }
    const std::size_t depth = frames.size();
    if (heaps.size() <= depth) {
        heaps.resize(depth + 1);
    }
    heaps[depth].clear();
    if (hasLinks) {
        f.at = -1;
        expand(k, depth, f.mark);
    } else {
        f.at = firstGiven[at + 1] - firstGiven[at] - 1; // from the last to the first
    }
    frames.push_back(f);
    return true;
}

void EntryPriorityRaises::Plan::expand(int w, std::size_t depth, unsigned frameMark)
{
    const auto at = static_cast<std::size_t>(w);
    std::vector<Item>& heap = heaps[depth];
    for (int j = firstLink[at]; j < firstLink[at + 1]; ++j) {
        const int s = links[static_cast<std::size_t>(j)];
        const auto sat = static_cast<std::size_t>(s);
        if (top[sat] != C_NoMember && expandedMark[sat] != frameMark) {
            heap.push_back({top[sat], s, false});
            std::push_heap(heap.begin(), heap.end());
        }
    }
}

void EntryPriorityRaises::Plan::drain()
{
    // The full list is tried from its highest id down, as from the last of
    // the ascending list to the first. An entry and all its links reach
    // are taken as one, until the highest of them is next: so an entry the
    // try has raised, or one that stays above the value with all it
    // reaches, is never walked past. Trying an entry again in the same
    // list changes nothing, since its guard is at or above the value by
    // then.
    while (!frames.empty()) {
        const std::size_t depth = frames.size() - 1;
        Frame& f = frames.back();
        const auto node = static_cast<std::size_t>(f.node);
        if (!f.list) {
            if (f.at < 0) {
                frames.pop_back();
                continue;
            }
            const int child = kids[static_cast<std::size_t>(firstKid[node] + f.at--)];
            const int id = f.id;
            const bool addOrder = f.addOrder;
            attempt(child, calc[node], id, addOrder);
            continue;
        }
        if (firstLink[node + 1] == firstLink[node]) {
            if (f.at < 0) {
                floor[node] = std::max(floor[node], f.value);
                frames.pop_back();
                continue;
            }
            const int z = given[static_cast<std::size_t>(firstGiven[node] + f.at--)];
            const double value = f.value;
            const int id = f.id;
            attempt(z, value, id, false);
            continue;
        }
        if (f.pending >= 0) {
            const int w = f.pending;
            const auto wat = static_cast<std::size_t>(w);
            f.pending = -1;
            // A leaf raised has tried all it reaches at a value above this
            // one; otherwise what it reaches is tried in its turn.
            const bool covered =
                f.pendingRaised ? firstKid[wat + 1] == firstKid[wat] : floor[wat] >= f.value;
            if (!covered) {
                expand(w, depth, f.mark);
            }
            continue;
        }
        std::vector<Item>& heap = heaps[depth];
        if (heap.empty()) {
            floor[node] = std::max(floor[node], f.value);
            frames.pop_back();
            continue;
        }
        std::pop_heap(heap.begin(), heap.end());
        const Item item = heap.back();
        heap.pop_back();
        const int w = item.node;
        const auto wat = static_cast<std::size_t>(w);
        const double value = f.value;
        const int id = f.id;
        const unsigned frameMark = f.mark;
        if (item.single) {
            if (emittedMark[wat] != frameMark) {
                emittedMark[wat] = frameMark;
                attempt(w, value, id, false);
            }
            continue;
        }
        if (expandedMark[wat] == frameMark) {
            continue;
        }
        expandedMark[wat] = frameMark;
        const bool isMember = member[wat] != 0;
        const bool fails = !isMember || complete[wat] != 0 || !(value > calc[wat] + order[wat]);
        if (fails && floor[wat] >= value) {
            continue; // it and all it reaches stay at or above the value
        }
        if (isMember && top[wat] == ids[wat] && emittedMark[wat] != frameMark) {
            // The highest of its set: tried now, what it reaches after.
            emittedMark[wat] = frameMark;
            f.pending = w;
            f.pendingRaised = false;
            const bool raised = attempt(w, value, id, false);
            frames[depth].pendingRaised = raised;
            continue;
        }
        expand(w, depth, frameMark);
        if (isMember && emittedMark[wat] != frameMark) {
            heap.push_back({ids[wat], w, true});
            std::push_heap(heap.begin(), heap.end());
        }
    }
}

void EntryPriorityRaises::Plan::wave(int k)
{
    // An entry's turn: its base priority (from the state the turns before
    // left), raised as the entry's step raises it.
    const auto at = static_cast<std::size_t>(k);
    double base = EntryPriority::C_PriorityNonTask;
    int src = source[at];
    if (task[at] != 0) {
        src = ids[at];
        if (complete[at] != 0) {
            base = EntryPriority::C_PriorityComplete;
        } else {
            base = entered[at];
            const int up = parent[at];
            if (up >= 0 && calc[static_cast<std::size_t>(up)] > base) {
                base = calc[static_cast<std::size_t>(up)];
                src = ids[static_cast<std::size_t>(up)];
            }
        }
    }
    attempt(k, base, src, true);
    drain();
}

void EntryPriorityRaises::Plan::parents_finals(std::vector<double>& finals)
{
    // A parent is raised only by its own turn and by its ancestors handing
    // theirs down, all before its children's turns (no link leads to a
    // parent here): what it ends with is what its children's turns start
    // from. The tree's part of the raises alone gives it.
    const std::size_t n = entries.size();
    const std::vector<double> calcWas = calc;
    const std::vector<int> sourceWas = source;
    struct Down {
        int node;
        int at;
        int id;
    };
    std::vector<Down> work;
    const auto raise = [&](int k, double p, int src) {
        const auto at = static_cast<std::size_t>(k);
        if (firstKid[at + 1] == firstKid[at] || !(p > calc[at] + order[at]) || complete[at] != 0) {
            return;
        }
        calc[at] = p;
        source[at] = src;
        work.push_back({k, firstKid[at + 1] - firstKid[at] - 1, src < 0 ? ids[at] : src});
    };
    for (std::size_t k = 0; k < n; ++k) {
        if (firstKid[k + 1] == firstKid[k]) {
            continue;
        }
        double p = EntryPriority::C_PriorityNonTask;
        int src = source[k];
        if (task[k] != 0) {
            src = ids[k];
            p = complete[k] != 0 ? EntryPriority::C_PriorityComplete : entered[k];
            const int up = parent[k];
            if (complete[k] == 0 && up >= 0 && calc[static_cast<std::size_t>(up)] > p) {
                p = calc[static_cast<std::size_t>(up)];
                src = ids[static_cast<std::size_t>(up)];
            }
        }
        raise(static_cast<int>(k), p, src);
        while (!work.empty()) {
            Down& d = work.back();
            if (d.at < 0) {
                work.pop_back();
                continue;
            }
            const auto from = static_cast<std::size_t>(d.node);
            const int child = kids[static_cast<std::size_t>(firstKid[from] + d.at--)];
            const int id = d.id;
            raise(child, calc[from], id);
        }
    }
    finals = calc;
    calc = calcWas;
    source = sourceWas;
}

void EntryPriorityRaises::Plan::run_banded()
{
    // Every raise of a turn lies between its base and its base plus one
    // offset and one step a link. Where the bases of two groups of turns lie
    // further apart than that spread, the offsets a guard adds, and what
    // the tree's levels can lose to offsets on the way down, every raise of
    // the higher group beats whatever the lower left, and none of the
    // lower beats what the higher left; what the lower raised before the
    // higher came is all overridden by it, and nothing of it leads out of
    // there. So the groups are made highest first, each in the phase's
    // order, and a lower one stops where it meets the higher.
    const std::size_t n = entries.size();
    std::vector<int> depth(n, 0);
    int deepest = 0;
    double widest = 0.0;
    for (std::size_t i = n; i-- > 0;) {
        const int up = parent[i];
        depth[i] = up >= 0 ? depth[static_cast<std::size_t>(up)] + 1 : 0;
        deepest = std::max(deepest, depth[i]);
        widest = std::max(widest, order[i]);
    }
    // Each turn's base: the entered priority, or the parent's when that is
    // higher.
    std::vector<double> finals;
    parents_finals(finals);
    std::vector<double> base(n, EntryPriority::C_PriorityReset);
    std::vector<int> baseSource(ids);
    std::vector<std::pair<double, int>> turns;
    double largest = 1.0;
    for (std::size_t k = 0; k < n; ++k) {
        if (task[k] == 0 || complete[k] != 0) {
            continue;
        }
        base[k] = entered[k];
        const int up = parent[k];
        if (up >= 0 && finals[static_cast<std::size_t>(up)] > base[k]) {
            base[k] = finals[static_cast<std::size_t>(up)];
            baseSource[k] = ids[static_cast<std::size_t>(up)];
        }
        // A turn from at or below the reset raises nothing.
        if (base[k] > EntryPriority::C_PriorityReset) {
            turns.emplace_back(base[k], static_cast<int>(k));
            largest = std::max(largest, std::fabs(base[k]) + 1.0);
        }
    }
    const double count = static_cast<double>(n) + 2.0;
    const double gap = widest * (deepest + 3) + count * EntryPriority::C_PriorityStep * 1.000001 +
                       count * largest * 1e-15 + 1e-9;
    std::sort(turns.begin(), turns.end(),
              [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
                  return a.first > b.first || (a.first == b.first && a.second < b.second);
              });
    std::vector<int> band;
    for (std::size_t i = 0; i < turns.size();) {
        std::size_t j = i + 1;
        while (j < turns.size() && turns[j - 1].first - turns[j].first <= gap) {
            ++j;
        }
        band.clear();
        for (std::size_t t = i; t < j; ++t) {
            band.push_back(turns[t].second);
        }
        std::sort(band.begin(), band.end());
        for (int k : band) {
            const auto at = static_cast<std::size_t>(k);
            attempt(k, base[at], baseSource[at], true);
            drain();
        }
        i = j;
    }
}

void EntryPriorityRaises::Plan::write_back()
{
    for (std::size_t k = 0; k < entries.size(); ++k) {
        OmCalcPair<double>& pair = entries[k]->priority_pair();
        pair.calc = calc[k];
        pair.id = source[k];
    }
}

EntryPriorityRaises::EntryPriorityRaises(Zizev& ririz, const std::vector<RirizEntry*>& parentsFirst)
    : m_plan(std::make_unique<Plan>())
{
    m_plan->settled = m_plan->build(ririz, parentsFirst);
    if (m_plan->settled) {
        m_plan->choose_mode();
        m_plan->outer = t_raises;
        t_raises = m_plan.get();
    }
}

EntryPriorityRaises::~EntryPriorityRaises()
{
    if (m_plan->settled) {
        t_raises = m_plan->outer;
    }
}

bool EntryPriorityRaises::settled() const
{
    return m_plan->settled;
}

bool EntryPriorityRaises::banded() const
{
    return m_plan->settled && m_plan->banded;
}

void EntryPriorityRaises::run()
{
    Plan& p = *m_plan;
    if (!p.settled || p.ran) {
        return;
    }
    p.ran = true;
    if (p.banded) {
        p.run_banded();
    } else {
        for (std::size_t k = 0; k < p.entries.size(); ++k) {
            p.wave(static_cast<int>(k));
        }
    }
    p.write_back();
}

bool EntryPriorityRaises::takes_over(const Zizev& ririz)
{
    for (const Plan* p = t_raises; p != nullptr; p = p->outer) {
        if (p->project == &ririz) {
            return !p->ran;
        }
    }
    return false;
}
