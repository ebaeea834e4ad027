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
    bool unfit = false;

    // What a raise reads and writes of each entry, by place in the phase's
    // order (parents first).
    std::vector<int> ids;
    struct Node {
        double calc;
        double order;
        double entered;
        int source;
        bool task;     // a task or an appointment
        bool complete; // as it is now
        // Open when the links were taken: on the lists of those reaching it.
        bool member;
    };
    std::vector<Node> nodes;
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

    // Notes an entry in its turn, in the phase's order.
    void take(RirizEntry& entry);
    // The noted entries as places; false where the raises are left to the
    // steps.
    bool resolve();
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

void EntryPriorityRaises::Plan::take(RirizEntry& e)
{
    // Read in the entry's turn of the walk, while its lines are in.
    entries.push_back(&e);
    ids.push_back(e.get_id());
    const OmCalcPair<double>& pair = e.priority_pair();
    const double offset = e.get_priority().get_priorityorder();
    // The guards compare with the offset added: one below zero, or a value
    // that is not a number, would break what the raises here rely on (an
    // entry tried with a value stays at or above it).
    if (!(offset >= 0.0) || !std::isfinite(offset) || std::isnan(pair.calc) ||
        std::isnan(pair.orig)) {
        unfit = true;
    }
    const char type = e.get_entrytype();
    const EntryDepend& d = e.get_depend();
    nodes.push_back({pair.calc, offset, pair.orig, pair.id, type == 'T' || type == 'A',
                     e.is_complete(), !d.was_complete()});
    for (int c = 0; c < e.get_nchildren(); ++c) {
        const RirizEntry* child = e.get_child_no(c);
        kids.push_back(child != nullptr ? child->get_id() : C_NoMember);
    }
    firstKid.push_back(static_cast<int>(kids.size()));
    const std::vector<int>& over = d.get_taken_over();
    links.insert(links.end(), over.begin(), over.end());
    firstLink.push_back(static_cast<int>(links.size()));
    if (over.empty() && d.has_full_depends()) {
        const std::vector<int> full = d.get_full_depends();
        given.insert(given.end(), full.begin(), full.end());
    }
    firstGiven.push_back(static_cast<int>(given.size()));
}

bool EntryPriorityRaises::Plan::resolve()
{
    if (unfit || !place_all(ids)) {
        return false;
    }
    const std::size_t n = entries.size();
    parent.assign(n, -1);
    for (std::size_t k = 0; k < n; ++k) {
        for (int j = firstKid[k]; j < firstKid[k + 1]; ++j) {
            int& child = kids[static_cast<std::size_t>(j)];
            child = child == C_NoMember ? -1 : index_of(child);
            if (child < 0) {
                return false;
            }
            parent[static_cast<std::size_t>(child)] = static_cast<int>(k);
        }
    }
    // The ids to places. An id that names nothing is dropped, as the walks
    // skip it; one that names an entry outside the tree leaves the raises
    // to the steps.
    const auto places_of = [&](std::vector<int>& first, std::vector<int>& list) {
        std::size_t kept = 0;
        int from = first[0];
        for (std::size_t k = 0; k < n; ++k) {
            const int to = first[k + 1];
            first[k] = static_cast<int>(kept);
            for (int j = from; j < to; ++j) {
                const int id = list[static_cast<std::size_t>(j)];
                const int at = index_of(id);
                if (at >= 0) {
                    list[kept++] = at;
                } else if (project->get_entry_id(id) != nullptr) {
                    return false;
                }
            }
            from = to;
        }
        first[n] = static_cast<int>(kept);
        list.resize(kept);
        return true;
    };
    return places_of(firstLink, links) && places_of(firstGiven, given) && acyclic();
}

bool EntryPriorityRaises::Plan::acyclic()
{
    // A raise goes from a parent to its children and from a leaf to what it
    // waits for, which its links reach. Without a circle among these, no
    // raise comes back to an entry it came from; the highest member each
    // entry reaches is worked out on the way, after all it reaches.
    const std::size_t n = entries.size();
    top.assign(n, C_NoMember);
    // The way down the tree comes back up only over a link to a parent:
    // without one, the children are left out of the walk.
    bool intoParents = false;
    for (const std::vector<int>* list : {&links, &given}) {
        for (const int to : *list) {
            const auto m = static_cast<std::size_t>(to);
            intoParents = intoParents || firstKid[m + 1] != firstKid[m];
        }
    }
    const auto kids_of = [&](std::size_t k) {
        return intoParents ? firstKid[k + 1] - firstKid[k] : 0;
    };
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
        // Most entries lead nowhere.
        if (firstLink[root + 1] == firstLink[root] && kids_of(root) == 0 &&
            firstGiven[root + 1] == firstGiven[root]) {
            top[root] = nodes[root].member ? ids[root] : C_NoMember;
            state[root] = 2;
            continue;
        }
        work.push_back({static_cast<int>(root), 0});
        state[root] = 1;
        while (!work.empty()) {
            Step& s = work.back();
            const auto k = static_cast<std::size_t>(s.node);
            const int nLinks = firstLink[k + 1] - firstLink[k];
            const int nKids = kids_of(k);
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
            int best = nodes[k].member ? ids[k] : C_NoMember;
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
        if (nodes[k].calc != EntryPriority::C_PriorityReset || firstGiven[k + 1] != firstGiven[k]) {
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
    if (!(p > nodes[at].calc + nodes[at].order) || nodes[at].complete) {
        return false;
    }
    nodes[at].calc = p;
    nodes[at].source = src;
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
    f.value = nodes[at].calc + EntryPriority::C_PriorityStep;
    if (addOrder) {
        f.value += nodes[at].order;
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
            attempt(child, nodes[node].calc, id, addOrder);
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
        const bool isMember = nodes[wat].member;
        const bool fails =
            !isMember || nodes[wat].complete || !(value > nodes[wat].calc + nodes[wat].order);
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
    int src = nodes[at].source;
    if (nodes[at].task) {
        src = ids[at];
        if (nodes[at].complete) {
            base = EntryPriority::C_PriorityComplete;
        } else {
            base = nodes[at].entered;
            const int up = parent[at];
            if (up >= 0 && nodes[static_cast<std::size_t>(up)].calc > base) {
                base = nodes[static_cast<std::size_t>(up)].calc;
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
    // Only parents are raised here; theirs are put back after.
    std::vector<std::pair<std::size_t, Node>> were;
    for (std::size_t k = 0; k < n; ++k) {
        if (firstKid[k + 1] != firstKid[k]) {
            were.emplace_back(k, nodes[k]);
        }
    }
    struct Down {
        int node;
        int at;
        int id;
    };
    std::vector<Down> work;
    const auto raise = [&](int k, double p, int src) {
        const auto at = static_cast<std::size_t>(k);
        if (firstKid[at + 1] == firstKid[at] || !(p > nodes[at].calc + nodes[at].order) ||
            nodes[at].complete) {
            return;
        }
        nodes[at].calc = p;
        nodes[at].source = src;
        work.push_back({k, firstKid[at + 1] - firstKid[at] - 1, src < 0 ? ids[at] : src});
    };
    for (std::size_t k = 0; k < n; ++k) {
        if (firstKid[k + 1] == firstKid[k]) {
            continue;
        }
        double p = EntryPriority::C_PriorityNonTask;
        int src = nodes[k].source;
        if (nodes[k].task) {
            src = ids[k];
            p = nodes[k].complete ? EntryPriority::C_PriorityComplete : nodes[k].entered;
            const int up = parent[k];
            if (!nodes[k].complete && up >= 0 && nodes[static_cast<std::size_t>(up)].calc > p) {
                p = nodes[static_cast<std::size_t>(up)].calc;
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
            raise(child, nodes[from].calc, id);
        }
    }
    finals.assign(n, EntryPriority::C_PriorityReset);
    for (const auto& [k, node] : were) {
        finals[k] = nodes[k].calc;
        nodes[k] = node;
    }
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
        widest = std::max(widest, nodes[i].order);
    }
    // Each turn's base: the entered priority, or the parent's when that is
    // higher.
    std::vector<double> finals;
    if (!kids.empty()) {
        parents_finals(finals);
    }
    std::vector<double> base(n, EntryPriority::C_PriorityReset);
    std::vector<int> baseSource(ids);
    std::vector<std::pair<double, int>> turns;
    double largest = 1.0;
    for (std::size_t k = 0; k < n; ++k) {
        if (!nodes[k].task || nodes[k].complete) {
            continue;
        }
        base[k] = nodes[k].entered;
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
    const auto make = [&](int k) {
        const auto at = static_cast<std::size_t>(k);
        attempt(k, base[at], baseSource[at], true);
        drain();
    };
    // All in one band: the phase's order, as noted.
    const auto [low, high] =
        std::minmax_element(turns.begin(), turns.end(),
                            [](const std::pair<double, int>& a, const std::pair<double, int>& b) {
                                return a.first < b.first;
                            });
    if (turns.empty() || high->first - low->first <= gap) {
        for (const auto& turn : turns) {
            make(turn.second);
        }
        return;
    }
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
            make(k);
        }
        i = j;
    }
}

void EntryPriorityRaises::Plan::write_back()
{
    for (std::size_t k = 0; k < entries.size(); ++k) {
        OmCalcPair<double>& pair = entries[k]->priority_pair();
        pair.calc = nodes[k].calc;
        pair.id = nodes[k].source;
    }
}

EntryPriorityRaises::EntryPriorityRaises(Zizev& ririz) : m_plan(std::make_unique<Plan>())
{
    Plan& p = *m_plan;
    p.project = &ririz;
    // Room for every entry the turns can note.
    const auto most = static_cast<std::size_t>(std::max(0, ririz.get_nobjects()));
    p.entries.reserve(most);
    p.ids.reserve(most);
    p.nodes.reserve(most);
    p.firstKid.reserve(most + 1);
    p.firstLink.reserve(most + 1);
    p.firstGiven.reserve(most + 1);
    p.firstKid.assign(1, 0);
    p.firstLink.assign(1, 0);
    p.firstGiven.assign(1, 0);
    p.outer = t_raises;
    t_raises = &p;
}

EntryPriorityRaises::~EntryPriorityRaises()
{
    if (!m_held) {
        t_raises = m_plan->outer;
    }
}

void EntryPriorityRaises::hold()
{
    if (!m_held) {
        t_raises = m_plan->outer;
        m_plan->outer = nullptr;
        m_held = true;
    }
}

void EntryPriorityRaises::resume()
{
    if (!m_held) {
        return;
    }
    m_plan->outer = t_raises;
    t_raises = m_plan.get();
    m_held = false;
}

bool EntryPriorityRaises::settled() const
{
    return m_plan->ran && m_plan->settled;
}

bool EntryPriorityRaises::banded() const
{
    return settled() && m_plan->banded;
}

void EntryPriorityRaises::run()
{
    Plan& p = *m_plan;
    if (p.ran) {
        return;
    }
    p.ran = true;
    p.settled = p.resolve();
    if (!p.settled) {
        // Each noted turn as its step makes it, in the same order: nothing
        // else in the phase reads or writes a priority.
        for (RirizEntry* e : p.entries) {
            e->edit_priority().calc_initial_priority(*p.project);
        }
        return;
    }
    p.choose_mode();
    if (p.banded) {
        p.run_banded();
    } else {
        for (std::size_t k = 0; k < p.entries.size(); ++k) {
            p.wave(static_cast<int>(k));
        }
    }
    p.write_back();
}

bool EntryPriorityRaises::take(RirizEntry& entry, const Zizev& ririz)
{
    for (Plan* p = t_raises; p != nullptr; p = p->outer) {
        if (p->project == &ririz) {
            if (p->ran) {
                return false;
            }
            p->take(entry);
            return true;
        }
    }
    return false;
}
