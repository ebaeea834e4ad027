#include "entrydatepushes.h"

#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryidplaces.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/entry/ririzentryimpl.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omprefetch.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateslot.h"
#include "entrypass.h"

#include <algorithm>
#include <unordered_map>

namespace
{
// The work an entry pushes on by: an appointment's slot, else what is left.
// Its own turn asks whether it is an appointment through and through; a
// push passed on asks only its own type.
OmDuration step_work(const RirizEntry& entry)
{
    if (entry.get_entrytype() == 'A' && entry.get_derived_entrytype() == 'A') {
        const OmDateSlot& slot = entry.time_pair().orig;
        return slot.m_end - slot.m_start;
    }
    return entry.get_due().get_push_remaining();
}

OmDuration passed_work(const RirizEntry& entry)
{
    if (entry.get_entrytype() == 'A') {
        const OmDateSlot& slot = entry.time_pair().orig;
        return slot.m_end - slot.m_start;
    }
    return entry.get_due().get_push_remaining();
}

bool beyond(const OmDate& a, const OmDate& b, bool later)
{
    return later ? a > b : a < b;
}
} // namespace

struct EntryDatePushes::Plan : EntryIdPlaces {
    Zizev* project = nullptr;
    Plan* outer = nullptr;
    bool settled[2] = {false, false}; // due, start-after
    // The entries that have links or are linked to, as nodes numbered from
    // 0: what the pushes read of each, gathered once.
    struct Node {
        int place = 0; // in entries
        int id = 0;
        OmDate date[2];      // due, start-after (calculated)
        int source[2];       // their sources
        bool closed = false; // complete when the links were taken
        bool hasFull = false;
        // A repeating entry's dates never cross its own other date: the
        // limit of each direction, where there is one.
        bool limited[2] = {false, false};
        OmDate limit[2];
        // What it pushes on by, in its own turn and passed on.
        OmDuration stepWork;
        OmDuration passedWork;
    };
    std::vector<Node> nodes;
    std::vector<int> nodeAt; // by place; -1 for an entry without a node
    // The links by node, both ways: first[k]..first[k + 1] in next.
    std::vector<int> firstBy, nextBy;     // taken by: who waits for it
    std::vector<int> firstOver, nextOver; // taken over: what it waits for
    // The links the other way (who reaches each node), made when needed.
    std::vector<int> backFirst[2], backNext[2];
    // Scratch of the build and of exact().
    std::vector<int> ids;
    std::vector<int> linkIds[2];
    std::vector<unsigned> member;
    std::vector<int> memberAt;
    unsigned mark = 0;

    bool build(Zizev& ririz, const std::vector<RirizEntry*>* given);
    // The node of the linked entry at a place, made once; -1 when the entry
    // may not take part.
    int take(std::size_t at);
    bool settle(bool later);
    // The date and source the pushes entry by entry leave at node r; false
    // where they cannot be told.
    bool exact(std::size_t r, bool later, OmDate& date, int& source);
};

namespace
{
thread_local EntryDatePushes::Plan* t_datePlan = nullptr;
// The plan of the last pass on this thread, kept with its tables.
thread_local std::unique_ptr<EntryDatePushes::Plan> t_spareDatePlan;
} // namespace

// Inlined at its call: on its own the compiler takes a read-ahead for a
// function without effects and may drop the call.
__attribute__((always_inline)) inline void EntryDatePushes::ask_for_node(const RirizEntry& entry)
{
    const RirizEntry::Impl& d = *entry.impl;
    om_prefetch(&d.children);
    om_prefetch(&d.entryType);
    om_prefetch(&d.repeat);
    om_prefetch(reinterpret_cast<const char*>(&d.repeat) + C_CacheLine / 2);
    om_prefetch(&entry.time_pair().orig);
    om_prefetch_span(&entry.start_pair(),
                     static_cast<std::size_t>(reinterpret_cast<const char*>(&entry.due_pair() + 1) -
                                              reinterpret_cast<const char*>(&entry.start_pair())));
    om_prefetch_span(&entry.progress_pair(), sizeof(entry.progress_pair()));
}

bool EntryDatePushes::Plan::build(Zizev& ririz, const std::vector<RirizEntry*>* given)
{
    if (given != nullptr) {
        entries = *given;
    } else {
        entries = EntryPass(ririz).parents_first();
    }
    const std::size_t n = entries.size();
    // A plan kept from an earlier pass has its tables filled again.
    nodes.clear();
    nodeAt.assign(n, -1);
    firstBy.clear();
    firstOver.clear();
    linkIds[0].clear();
    linkIds[1].clear();
    backFirst[0].clear();
    backFirst[1].clear();
    std::fill(slot.begin(), slot.end(), 0);
    far.clear();
    ids.resize(n);
    // The entries lie apart in memory: each is asked for a few steps
    // ahead (its id and its pointer to its parts), then its links' part,
    // then the lists of links. Each is read once; the links are kept by id
    // and turned into nodes after.
    const auto ask = [&](std::size_t k, int stage) __attribute__((always_inline))
    {
        if (k >= n) {
            return;
        }
        const RirizEntry* e = entries[k];
        if (stage == 0) {
            om_prefetch(reinterpret_cast<const char*>(e) + C_CacheLine);
            om_prefetch(reinterpret_cast<const char*>(e) + sizeof(RirizEntry) - 1);
        } else if (stage == 1) {
            const EntryDepend& d = e->get_depend();
            om_prefetch_span(&d, reinterpret_cast<const char*>(&d.get_taken_by() + 1) -
                                     reinterpret_cast<const char*>(&d) + sizeof(std::vector<int>));
        } else {
            const EntryDepend& d = e->get_depend();
            if (!d.get_taken_by().empty() || !d.get_taken_over().empty()) {
                om_prefetch(d.get_taken_by().data());
                om_prefetch(d.get_taken_over().data());
                ask_for_node(*e);
            }
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        ask(i + 6 * C_ReadAhead, 0);
        ask(i + 4 * C_ReadAhead, 1);
        ask(i + 2 * C_ReadAhead, 2);
        ids[i] = entries[i]->get_id();
        const EntryDepend& d = entries[i]->get_depend();
        // Without links of its own an entry answers with the lists it was
        // given, if any: those are not walked, so the old way takes them
        // (as it takes a mark of a list left without its links).
        const std::vector<int>& by = d.get_taken_by();
        const std::vector<int>& over = d.get_taken_over();
        if ((by.empty() && d.has_depends_this()) || (over.empty() && d.has_full_depends())) {
            return false;
        }
        if (by.empty() && over.empty()) {
            continue;
        }
        if (take(i) < 0) {
            return false;
        }
        firstBy.push_back(static_cast<int>(linkIds[0].size()));
        firstOver.push_back(static_cast<int>(linkIds[1].size()));
        linkIds[0].insert(linkIds[0].end(), by.begin(), by.end());
        linkIds[1].insert(linkIds[1].end(), over.begin(), over.end());
    }
    if (linkIds[0].empty() && linkIds[1].empty()) {
        return true; // no links: nothing pushes beyond itself
    }
    if (!place_all(ids)) {
        return false;
    }
    // The links' ids to nodes, the entries linked to without links of their
    // own made nodes on the way; an id that names nothing is dropped, as
    // the walks skip it.
    const std::size_t linked = nodes.size();
    for (int way = 0; way < 2; ++way) {
        std::vector<int>& first = way == 0 ? firstBy : firstOver;
        std::vector<int>& next = way == 0 ? nextBy : nextOver;
        const std::vector<int>& given = linkIds[way];
        next.clear();
        first.push_back(static_cast<int>(given.size()));
        for (std::size_t k = 0; k < linked; ++k) {
            const auto from = static_cast<std::size_t>(first[k]);
            const auto to = static_cast<std::size_t>(first[k + 1]);
            first[k] = static_cast<int>(next.size());
            for (std::size_t j = from; j < to; ++j) {
                const int at = index_of(given[j]);
                if (at >= 0) {
                    const int node = take(static_cast<std::size_t>(at));
                    if (node < 0) {
                        return false;
                    }
                    next.push_back(node);
                } else if (ririz.get_entry_id(given[j]) != nullptr) {
                    return false; // an entry outside the tree
                }
            }
        }
        first[linked] = static_cast<int>(next.size());
    }
    // The nodes made for entries linked to have no links of their own.
    firstBy.resize(nodes.size() + 1, firstBy[linked]);
    firstOver.resize(nodes.size() + 1, firstOver[linked]);
    return true;
}

int EntryDatePushes::Plan::take(std::size_t at)
{
    if (nodeAt[at] >= 0) {
        return nodeAt[at];
    }
    const RirizEntry& e = *entries[at];
    const EntryDepend& d = e.get_depend();
    // The order-free form holds on links between leaves, with the
    // completion the calculation saw; anything else goes the old way.
    if (e.get_nchildren() > 0 || e.is_complete() != d.was_complete()) {
        return -1;
    }
    const int k = static_cast<int>(nodes.size());
    nodeAt[at] = k;
    nodes.emplace_back();
    Node& node = nodes.back();
    node.place = static_cast<int>(at);
    node.id = e.get_id();
    node.closed = d.was_complete();
    if (node.closed) {
        return k;
    }
    node.hasFull = d.has_full_depends();
    node.date[0] = e.due_pair().calc;
    node.date[1] = e.start_pair().calc;
    node.source[0] = e.due_pair().id;
    node.source[1] = e.start_pair().id;
    if (e.get_repeat().is_repeating()) {
        node.limit[0] = e.start_pair().orig;
        node.limit[1] = e.due_pair().orig;
        node.limited[0] = !node.limit[0].is_blank();
        node.limited[1] = !node.limit[1].is_blank();
    }
    node.stepWork = step_work(e);
    node.passedWork = passed_work(e);
    return k;
}

bool EntryDatePushes::Plan::exact(std::size_t r, bool later, OmDate& date, int& source)
{
    // The pushes that reach r come from the entries that reach it over the
    // links; nothing outside them leads back in. The pushes among them are
    // made here as the step makes them (each open leaf in its turn, in the
    // order of the pass, pushing to all it reaches, and on from each entry
    // it moves), so they come in the same order and leave the same dates.
    const std::vector<int>& first = later ? firstBy : firstOver;
    const std::vector<int>& next = later ? nextBy : nextOver;
    const std::size_t n = nodes.size();
    const int way = later ? 1 : 0;
    std::vector<int>& bfirst = backFirst[way];
    std::vector<int>& bnext = backNext[way];
    if (bfirst.empty()) {
        bfirst.assign(n + 1, 0);
        for (const int to : next) {
            ++bfirst[static_cast<std::size_t>(to) + 1];
        }
        for (std::size_t i = 0; i < n; ++i) {
            bfirst[i + 1] += bfirst[i];
        }
        bnext.resize(next.size());
        std::vector<int> fill(bfirst.begin(), bfirst.end() - 1);
        for (std::size_t i = 0; i < n; ++i) {
            for (int j = first[i]; j < first[i + 1]; ++j) {
                const auto to = static_cast<std::size_t>(next[static_cast<std::size_t>(j)]);
                bnext[static_cast<std::size_t>(fill[to]++)] = static_cast<int>(i);
            }
        }
    }
    if (member.size() < n) {
        member.assign(n, 0);
        memberAt.assign(n, -1);
    }
    if (++mark == 0) {
        std::fill(member.begin(), member.end(), 0u);
        mark = 1;
    }
    // r and all that reach it, then in the order of their turns: the pass
    // gives a turn to leaves only, and leaves keep their order in either
    // walk of the tree.
    std::vector<int> members{static_cast<int>(r)};
    member[r] = mark;
    for (std::size_t k = 0; k < members.size(); ++k) {
        const auto x = static_cast<std::size_t>(members[k]);
        for (int j = bfirst[x]; j < bfirst[x + 1]; ++j) {
            const auto y = static_cast<std::size_t>(bnext[static_cast<std::size_t>(j)]);
            if (member[y] != mark) {
                member[y] = mark;
                members.push_back(static_cast<int>(y));
            }
        }
    }
    std::sort(members.begin(), members.end(), [this](int a, int b) {
        return nodes[static_cast<std::size_t>(a)].place < nodes[static_cast<std::size_t>(b)].place;
    });
    const std::size_t m = members.size();
    for (std::size_t k = 0; k < m; ++k) {
        memberAt[static_cast<std::size_t>(members[k])] = static_cast<int>(k);
    }
    const auto node_of = [&](std::size_t k) -> const Node& {
        return nodes[static_cast<std::size_t>(members[k])];
    };
    std::vector<OmDate> at(m);
    std::vector<int> from(m);
    for (std::size_t k = 0; k < m; ++k) {
        at[k] = node_of(k).date[way];
        from[k] = node_of(k).source[way];
    }
    // What each one pushes to: the open entries it reaches, through any,
    // by ascending id, as its waiting (or waited-for) list reads.
    std::vector<std::vector<int>> reach(m);
    std::vector<char> listed(m, 0);
    const auto reach_of = [&](std::size_t k) -> const std::vector<int>& {
        if (listed[k] != 0) {
            return reach[k];
        }
        listed[k] = 1;
        std::vector<char> seen(m, 0);
        seen[k] = 1;
        std::vector<std::size_t> todo{k};
        std::vector<int>& out = reach[k];
        while (!todo.empty()) {
            const auto x = static_cast<std::size_t>(members[todo.back()]);
            todo.pop_back();
            for (int j = first[x]; j < first[x + 1]; ++j) {
                const auto y = static_cast<std::size_t>(next[static_cast<std::size_t>(j)]);
                if (member[y] != mark) {
                    continue; // reaches no further into r's
                }
                const auto q = static_cast<std::size_t>(memberAt[y]);
                if (seen[q] != 0) {
                    continue;
                }
                seen[q] = 1;
                todo.push_back(q);
                if (!nodes[y].closed) {
                    out.push_back(static_cast<int>(q));
                }
            }
        }
        std::sort(out.begin(), out.end(), [&](int a, int b) {
            return node_of(static_cast<std::size_t>(a)).id <
                   node_of(static_cast<std::size_t>(b)).id;
        });
        return out;
    };
    const auto take_one = [&](std::size_t q, const OmDate& value, int by) {
        if (value.is_blank()) {
            return false;
        }
        if (!at[q].is_blank() && !beyond(value, at[q], later)) {
            return false;
        }
        const Node& node = node_of(q);
        if (node.limited[way] && beyond(value, node.limit[way], later)) {
            return false;
        }
        at[q] = value;
        from[q] = by;
        return true;
    };
    // The date an entry it moved pushes on, when it does.
    const auto passes_on = [&](std::size_t q, OmDate& out) {
        const Node& node = node_of(q);
        if (!node.hasFull || node.closed) {
            return false;
        }
        out = later ? at[q] + node.passedWork : at[q] - node.passedWork;
        return true;
    };
    struct Frame {
        std::size_t q;
        OmDate date;
        std::size_t index;
    };
    std::vector<Frame> stack;
    std::vector<char> onWay(m, 0);
    const auto push = [&](std::size_t q, const OmDate& value, int by) {
        if (!take_one(q, value, by)) {
            return;
        }
        OmDate on;
        if (!passes_on(q, on)) {
            return;
        }
        onWay[q] = 1;
        stack.push_back({q, on, 0});
        while (!stack.empty()) {
            Frame& top = stack.back();
            const std::vector<int>& list = reach_of(top.q);
            if (top.index >= list.size()) {
                onWay[top.q] = 0;
                stack.pop_back();
                continue;
            }
            const auto y = static_cast<std::size_t>(list[top.index++]);
            const OmDate value = top.date;
            if (onWay[y] != 0 || !take_one(y, value, by)) {
                continue;
            }
            if (passes_on(y, on)) {
                onWay[y] = 1;
                stack.push_back({y, on, 0});
            }
        }
        onWay[q] = 0;
    };
    for (std::size_t k = 0; k < m; ++k) {
        if (node_of(k).closed || at[k].is_blank()) {
            continue;
        }
        const OmDuration& work = node_of(k).stepWork;
        const OmDate value = later ? at[k] + work : at[k] - work;
        const int by = from[k];
        // The list is read before the first push, as the step reads it.
        const std::vector<int> list = reach_of(k);
        for (const int q : list) {
            push(static_cast<std::size_t>(q), value, by);
        }
    }
    const auto own = static_cast<std::size_t>(memberAt[r]);
    date = at[own];
    source = from[own];
    return true;
}

bool EntryDatePushes::Plan::settle(bool later)
{
    const std::vector<int>& first = later ? firstBy : firstOver;
    const std::vector<int>& next = later ? nextBy : nextOver;
    if (next.empty()) {
        return true; // no links: nothing pushes beyond itself
    }
    const std::size_t n = nodes.size();
    const int way = later ? 1 : 0;
    // Only what the pushes reach takes part: each open entry with a date and
    // links, and all it reaches over them.
    std::vector<char> reached(n, 0);
    std::vector<int> part;
    for (std::size_t i = 0; i < n; ++i) {
        if (first[i] < first[i + 1] && !nodes[i].closed && !nodes[i].date[way].is_blank()) {
            reached[i] = 1;
            part.push_back(static_cast<int>(i));
        }
    }
    for (std::size_t k = 0; k < part.size(); ++k) {
        const auto i = static_cast<std::size_t>(part[k]);
        for (int j = first[i]; j < first[i + 1]; ++j) {
            const auto to = static_cast<std::size_t>(next[static_cast<std::size_t>(j)]);
            if (reached[to] == 0) {
                reached[to] = 1;
                part.push_back(static_cast<int>(to));
            }
        }
    }
    // Dependency order among them; one left over lies on a circle.
    std::vector<int> waits(n, 0);
    for (int i : part) {
        for (int j = first[static_cast<std::size_t>(i)]; j < first[static_cast<std::size_t>(i) + 1];
             ++j) {
            ++waits[static_cast<std::size_t>(next[static_cast<std::size_t>(j)])];
        }
    }
    std::vector<int> order;
    order.reserve(part.size());
    for (int i : part) {
        if (waits[static_cast<std::size_t>(i)] == 0) {
            order.push_back(i);
        }
    }
    for (std::size_t k = 0; k < order.size(); ++k) {
        const auto i = static_cast<std::size_t>(order[k]);
        for (int j = first[i]; j < first[i + 1]; ++j) {
            const auto to = static_cast<std::size_t>(next[static_cast<std::size_t>(j)]);
            if (--waits[to] == 0) {
                order.push_back(static_cast<int>(to));
            }
        }
    }
    if (order.size() != part.size()) {
        return false;
    }
    // The furthest date pushed to each entry and the sources of the pushes
    // that bring it (two different ones: which came first depends on the
    // order, so the old walk decides).
    struct Arrival {
        OmDate date;
        int source[2] = {0, 0};
        int nsources = 0;
        bool any = false;
    };
    std::vector<Arrival> arrival(n);
    // The nearest date any push that reaches an entry can bring: a date
    // only moves one way, so an entry pushes no nearer than its date at the
    // start (or, without one, than the nearest push that reaches it) and
    // its work on. An entry that may only take pushes up to a limit takes
    // none when even this one lies beyond it.
    struct Nearest {
        OmDate date;
        bool any = false;
    };
    std::vector<Nearest> nearest(n);
    const auto nearer = [later](Nearest& a, const Nearest& b) {
        if (b.any && (!a.any || beyond(a.date, b.date, later))) {
            a = b;
        }
    };
    const auto add_source = [](Arrival& a, int source) {
        for (int s = 0; s < a.nsources; ++s) {
            if (a.source[s] == source) {
                return;
            }
        }
        if (a.nsources < 2) {
            a.source[a.nsources++] = source;
        }
    };
    const auto merge = [&add_source, later](Arrival& a, const Arrival& push) {
        if (!a.any || beyond(push.date, a.date, later)) {
            a = push;
        } else if (push.date == a.date) {
            for (int s = 0; s < push.nsources; ++s) {
                add_source(a, push.source[s]);
            }
        }
    };
    const auto arrive = [&](std::size_t to, const Arrival& push) { merge(arrival[to], push); };
    struct Raised {
        std::size_t at;
        OmDate date;
        int source;
    };
    std::vector<Raised> raised;
    for (int index : order) {
        const auto i = static_cast<std::size_t>(index);
        const Node& e = nodes[i];
        // A due date goes back to what an entry waits for only while it
        // waits for an open one: beyond its links lie complete entries only
        // when it has none, and those the pushes walk through unchanged.
        const bool pushes = first[i] < first[i + 1] && (later || e.closed || e.hasFull);
        const Arrival& in = arrival[i];
        if (!in.any && !pushes) {
            continue;
        }
        Arrival out;
        Nearest near = nearest[i];
        if (e.closed) {
            // Walked through, never moved: what reaches it goes on as it is.
            out = in;
        } else {
            OmDate date = e.date[way];
            int source = e.source[way];
            bool moved = false;
            bool refused = false;
            if (in.any && (date.is_blank() || beyond(in.date, date, later)) && e.limited[way] &&
                beyond(in.date, e.limit[way], later)) {
                // A repeating entry's dates never cross its own other date.
                // Each push that reaches it is taken or not by that limit:
                // when all lie beyond it, it takes none; else the one it
                // takes last depends on the order, which exact() follows.
                refused = true;
                if (!near.any || !beyond(near.date, e.limit[way], later)) {
                    OmDate taken;
                    int by = 0;
                    if (!exact(i, later, taken, by)) {
                        return false;
                    }
                    if (!(taken == date) || by != source) {
                        if (pushes && !e.hasFull) {
                            return false;
                        }
                        date = taken;
                        source = by;
                        moved = true;
                        raised.push_back({i, date, source});
                    }
                }
            }
            if (refused) {
                // Each that pushes to it pushes to all beyond it as well.
                out = in;
            } else if (in.any && (date.is_blank() || beyond(in.date, date, later))) {
                if (pushes && !e.hasFull) {
                    return false;
                }
                int by = in.source[0];
                if (in.nsources != 1) {
                    // Equal dates pushed from different sources: the first
                    // to come in the steps' order moves the entry.
                    OmDate taken;
                    if (!exact(i, later, taken, by) || !(taken == in.date)) {
                        return false;
                    }
                }
                date = in.date;
                source = by;
                moved = true;
                raised.push_back({i, date, source});
            }
            if (pushes && !date.is_blank()) {
                const OmDuration& work = e.stepWork;
                if (!date.is_ok() || work < OmDuration() || (moved && e.passedWork != work)) {
                    return false;
                }
                Arrival own;
                own.date = later ? date + work : date - work;
                if (!own.date.is_ok()) {
                    return false;
                }
                own.any = true;
                add_source(own, source);
                // A push of no work passes the dates that reached it on
                // unchanged, so theirs arrive together with its own.
                if (work == OmDuration() && in.any && in.date == date) {
                    for (int s = 0; s < in.nsources; ++s) {
                        add_source(own, in.source[s]);
                    }
                }
                merge(out, own);
                // The nearest it pushes: from its date at the start, or from
                // the nearest push that can reach it.
                const Nearest from =
                    e.date[way].is_blank() ? nearest[i] : Nearest{e.date[way], true};
                if (from.any) {
                    const OmDate soonest = later ? from.date + work : from.date - work;
                    if (!soonest.is_ok()) {
                        return false;
                    }
                    nearer(near, Nearest{soonest, true});
                }
            }
        }
        for (int j = first[i]; j < first[i + 1]; ++j) {
            const auto to = static_cast<std::size_t>(next[static_cast<std::size_t>(j)]);
            nearer(nearest[to], near);
            if (out.any) {
                arrive(to, out);
            }
        }
    }
    for (const Raised& r : raised) {
        RirizEntry& e = *entries[static_cast<std::size_t>(nodes[r.at].place)];
        OmCalcPair<OmDate>& pair = later ? e.start_pair() : e.due_pair();
        pair.calc = r.date;
        pair.id = r.source;
    }
    return true;
}

namespace
{
std::unique_ptr<EntryDatePushes::Plan> fresh_date_plan()
{
    if (t_spareDatePlan != nullptr) {
        return std::move(t_spareDatePlan);
    }
    return std::make_unique<EntryDatePushes::Plan>();
}
} // namespace

EntryDatePushes::EntryDatePushes(Zizev& ririz) : m_plan(fresh_date_plan())
{
    m_plan->project = &ririz;
    m_plan->settled[0] = m_plan->settled[1] = false;
    if (m_plan->build(ririz, nullptr)) {
        m_plan->settled[1] = m_plan->settle(true);
        m_plan->settled[0] = m_plan->settle(false);
    }
    m_plan->outer = t_datePlan;
    t_datePlan = m_plan.get();
}

EntryDatePushes::EntryDatePushes(Zizev& ririz, const std::vector<RirizEntry*>& entries)
    : m_plan(fresh_date_plan())
{
    m_plan->project = &ririz;
    m_plan->settled[0] = m_plan->settled[1] = false;
    if (m_plan->build(ririz, &entries)) {
        m_plan->settled[1] = m_plan->settle(true);
        m_plan->settled[0] = m_plan->settle(false);
    }
    m_plan->outer = t_datePlan;
    t_datePlan = m_plan.get();
}

EntryDatePushes::~EntryDatePushes()
{
    t_datePlan = m_plan->outer;
    m_plan->project = nullptr;
    m_plan->outer = nullptr;
    if (t_spareDatePlan == nullptr) {
        t_spareDatePlan = std::move(m_plan);
    }
}

bool EntryDatePushes::settled(bool later) const
{
    return m_plan->settled[later ? 1 : 0];
}

int EntryDatePushes::push_dates(RirizEntry& entry, Zizev& ririz)
{
    RirizEntry* self = &entry;
    if (self->get_nchildren() > 0 || self->is_complete()) {
        return OmErrC_ok;
    }
    const EntryDue& own = self->get_due();
    const Plan* plan = t_datePlan;
    while (plan != nullptr && plan->project != &ririz) {
        plan = plan->outer;
    }
    if (plan != nullptr && plan->find(self->get_id()) != self) {
        plan = nullptr;
    }
    const EntryDepend& depend = self->get_depend();
    const OmDate& start = own.get_startafter_calc();
    if (!start.is_blank() && (plan == nullptr || !plan->settled[1])) {
        const std::vector<int> after = depend.get_depends_this();
        const OmDate pushed = start + step_work(*self);
        const int source = own.get_startafter_id();
        for (int id : after) {
            RirizEntry* e = ririz.get_entry_id(id);
            if (e != nullptr && !e->is_complete()) {
                e->edit_due().upgrade_start_after(pushed, true, ririz, source);
            }
        }
    }
    const OmDate& due = own.get_due_calc();
    if (!due.is_blank() && (plan == nullptr || !plan->settled[0])) {
        const std::vector<int> before = depend.get_full_depends();
        const OmDate pushed = due - step_work(*self);
        const int source = own.get_due_id();
        for (int id : before) {
            RirizEntry* e = ririz.get_entry_id(id);
            if (e != nullptr && !e->is_complete()) {
                e->edit_due().upgrade_due(pushed, true, ririz, source);
            }
        }
    }
    return OmErrC_ok;
}
