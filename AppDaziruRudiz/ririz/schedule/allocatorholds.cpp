// The due holds: before the placement in turn, the time each dated request
// needs before its due is held for it, as late as that due (its own, or one
// handed back along the links) allows, so that work placed by priority goes
// around it instead of taking it.
#include "timeallocator.h"

#include "LibCore/error/omerror.h"
#include "allocatorsteps.h"
#include "timerequest.h"
#include "timerequestset.h"

#include <algorithm>
#include <unordered_map>

using namespace allocator_steps;

namespace
{
// What the holds work out for one request taking part.
struct Dated {
    OmDateSet taken;   // the probe's, then the hold's
    OmDate end;        // of the probe
    OmDate bound;      // what it must end by: its own due, or one handed back
    int turn = -1;     // in the probe
    bool open = false; // not all its work found room in the probe
    bool late = false; // ends after its bound even placed earliest
};

bool earlier(const OmDate& a, const OmDate& b)
{
    return a.is_ok() && (!b.is_ok() || a < b);
}
} // namespace

int TimeAllocator::hold_dues(const std::vector<TimeRequest*>& order, std::vector<char>& held,
                             std::vector<OmDate>& bounds)
{
    const std::size_t n = m_owned.size();
    const auto floating = [](const TimeRequest& r) {
        return r.get_entry_type() == 'T' && r.get_set() != nullptr && r.get_duration() > 0 &&
               !r.get_repeating();
    };
    // Dated: a task with a due of its own, an appointment, or anything that
    // work of either waits for. What is dated waits only for dated work.
    std::vector<char> dated(n, 0);
    bool any = false;
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const TimeRequest& r = **it;
        char d = r.get_entry_type() == 'A' || r.get_due_entered().is_ok();
        for (int s : r.get_rdepend()) {
            d = d || dated[static_cast<std::size_t>(s)] != 0;
        }
        dated[static_cast<std::size_t>(r.get_id())] = d;
        any = any || (d != 0 && floating(r));
    }
    if (!any) {
        return OmErrC_ok;
    }
    std::vector<TimeRequest*> members;
    for (TimeRequest* r : order) {
        if (dated[static_cast<std::size_t>(r->get_id())] != 0) {
            members.push_back(r);
        }
    }
    std::vector<int> index_of(n, -1);
    std::vector<Dated> info(members.size());
    for (std::size_t k = 0; k < members.size(); ++k) {
        index_of[static_cast<std::size_t>(members[k]->get_id())] = static_cast<int>(k);
    }
    // Each set's free time to work the holds out in; the set takes it back
    // at the end.
    std::unordered_map<TimeRequestSet*, OmDateSet> scratch;
    const auto scratch_of = [&scratch](TimeRequestSet* set) -> OmDateSet& {
        auto at = scratch.find(set);
        if (at == scratch.end()) {
            at = scratch.emplace(set, set->get_free()).first;
        }
        return at->second;
    };
    const auto handed_from = [this](const TimeRequest& r, const OmDate& after) {
        const OmDate& own = m_handedStart[static_cast<std::size_t>(r.get_id())].first;
        OmDate from = own.is_ok() && own > m_start ? own : m_start;
        if (after.is_ok() && after > from) {
            from = after;
        }
        return from;
    };

    // 1. The probe: earliest due first, each after all it waits for, in
    // the earliest time free, to learn where each would end.
    note_list_positions();
    {
        // What takes no time here (an appointment, repeating work) goes as
        // soon as it is ready: what waits for it then waits only for the
        // work before it, however the links were drawn.
        const auto later_turn = [this, &floating](const TimeRequest* a, const TimeRequest* b) {
            const bool fa = floating(*a);
            const bool fb = floating(*b);
            if (fa != fb) {
                return fa;
            }
            if (a->get_due() != b->get_due()) {
                return earlier(b->get_due(), a->get_due());
            }
            if (a->get_priority() != b->get_priority()) {
                return a->get_priority() < b->get_priority();
            }
            return m_listPosition[static_cast<std::size_t>(a->get_id())] >
                   m_listPosition[static_cast<std::size_t>(b->get_id())];
        };
        LinkTurns<decltype(later_turn)> turns(members, dated, later_turn);
        int turn = 0;
        while (TimeRequest* taken = turns.next(m_owned)) {
            const TimeRequest& r = *taken;
            Dated& d =
                info[static_cast<std::size_t>(index_of[static_cast<std::size_t>(r.get_id())])];
            d.turn = turn++;
            OmDate after;
            for (int p : r.get_depend()) {
                const int k = index_of[static_cast<std::size_t>(p)];
                if (k < 0) {
                    continue;
                }
                const Dated& q = info[static_cast<std::size_t>(k)];
                d.open = d.open || q.open;
                if (q.end.is_ok() && (!after.is_ok() || q.end > after)) {
                    after = q.end;
                }
            }
            if (d.open) {
                continue;
            }
            if (r.get_entry_type() == 'A') {
                d.end = after.is_ok() && after > r.get_due() ? after : r.get_due();
            } else if (floating(r)) {
                OmDateSet& free = scratch_of(r.get_set());
                const OmDuration moved = free.allocate(d.taken, r.get_duration(),
                                                       handed_from(r, after), OmDate(), false);
                if (moved < r.get_duration()) {
                    free.add_return(d.taken);
                    d.open = true;
                } else {
                    d.end = d.taken.end();
                }
            } else if (r.get_set() != nullptr && r.get_duration() > 0) {
                // Repeating work stays where the loops put it.
                const OmDateSet& placed = r.get_allocated();
                d.open = r.get_remaining() > 0 || placed.size() == 0;
                d.end = !d.open && earlier(after, placed.end()) ? placed.end() : after;
            } else {
                d.end = after;
            }
        }
        for (Dated& d : info) {
            d.open = d.open || d.turn < 0; // on a circle
        }
    }

    // 2. Latest end first (so each comes after all that wait for it), each
    // moves as late as its bound allows: its own due, or the earliest start
    // of what waits for it, held or fixed, handed back along the links.
    std::vector<std::size_t> by_end(members.size());
    for (std::size_t k = 0; k < by_end.size(); ++k) {
        by_end[k] = k;
    }
    std::sort(by_end.begin(), by_end.end(), [&info](std::size_t a, std::size_t b) {
        const Dated& x = info[a];
        const Dated& y = info[b];
        if (x.open != y.open) {
            return x.open;
        }
        if (!x.open && x.end != y.end) {
            return y.end < x.end;
        }
        return x.turn > y.turn;
    });
    std::vector<OmDate> handed(members.size()); // the start handed back to what it waits for
    for (std::size_t k : by_end) {
        TimeRequest& r = *members[k];
        Dated& d = info[k];
        OmDate bound = r.get_due_entered();
        for (int s : r.get_rdepend()) {
            const int q = index_of[static_cast<std::size_t>(s)];
            if (q >= 0 && earlier(handed[static_cast<std::size_t>(q)], bound)) {
                bound = handed[static_cast<std::size_t>(q)];
            }
        }
        d.bound = bound;
        handed[k] = bound;
        if (r.get_entry_type() == 'A') {
            if (earlier(r.get_start(), bound)) {
                handed[k] = r.get_start();
            }
            continue;
        }
        if (d.open || !floating(r)) {
            if (!d.open && r.get_set() != nullptr && r.get_allocated().size() > 0 &&
                earlier(r.get_allocated().start(), bound)) {
                handed[k] = r.get_allocated().start();
            }
            continue;
        }
        if (!bound.is_ok()) {
            // Bound by nothing after all: placed in turn like undated work.
            scratch_of(r.get_set()).add_return(d.taken);
            d.open = true;
            continue;
        }
        if (d.end > bound) {
            // Late anyway: it keeps the probe's time.
            d.late = true;
            if (earlier(d.taken.start(), bound)) {
                handed[k] = d.taken.start();
            }
            continue;
        }
        OmDateSet& free = scratch_of(r.get_set());
        const OmDateSet probe(d.taken);
        const OmDate first = probe.start();
        free.add_return(d.taken);
        const OmDuration moved = free.allocate(d.taken, r.get_duration(), first, bound, true);
        if (moved < r.get_duration()) {
            free.add_return(d.taken);
            free.subtract(probe);
            d.taken = probe;
        }
        handed[k] = d.taken.start();
    }

    // 3. What is late anyway is pulled to the earliest time left, earliest
    // due first, each after all it waits for. A due handed back by work
    // that is late itself is no reason to go first: the request's own due
    // decides where it has one.
    std::vector<char> late(n, 0);
    std::vector<OmDate> late_key(n);
    std::vector<TimeRequest*> late_ones;
    for (std::size_t k = 0; k < members.size(); ++k) {
        if (info[k].late) {
            TimeRequest& r = *members[k];
            const auto id = static_cast<std::size_t>(r.get_id());
            late[id] = 1;
            late_key[id] = r.get_due_entered().is_ok() ? r.get_due_entered() : info[k].bound;
            late_ones.push_back(&r);
        }
    }
    const auto later_pull = [this, &late_key](const TimeRequest* a, const TimeRequest* b) {
        const OmDate& x = late_key[static_cast<std::size_t>(a->get_id())];
        const OmDate& y = late_key[static_cast<std::size_t>(b->get_id())];
        if (x != y) {
            return earlier(y, x);
        }
        if (a->get_priority() != b->get_priority()) {
            return a->get_priority() < b->get_priority();
        }
        return m_listPosition[static_cast<std::size_t>(a->get_id())] >
               m_listPosition[static_cast<std::size_t>(b->get_id())];
    };
    LinkTurns<decltype(later_pull)> pulls(late_ones, late, later_pull);
    std::vector<std::size_t> by_turn;
    while (TimeRequest* r = pulls.next(m_owned)) {
        by_turn.push_back(
            static_cast<std::size_t>(index_of[static_cast<std::size_t>(r->get_id())]));
    }
    const auto pull_late = [&]() {
        // Each gives its probe's time back first: one pulled earlier may take
        // what one pulled later held, as its earlier due asks.
        for (std::size_t k : by_turn) {
            Dated& d = info[k];
            if (d.open) {
                continue;
            }
            scratch_of(members[k]->get_set()).add_return(d.taken);
        }
        for (std::size_t k : by_turn) {
            TimeRequest& r = *members[k];
            Dated& d = info[k];
            if (d.open) {
                continue;
            }
            OmDate after;
            for (int p : r.get_depend()) {
                const int q = index_of[static_cast<std::size_t>(p)];
                if (q < 0) {
                    continue;
                }
                const Dated& e = info[static_cast<std::size_t>(q)];
                const OmDate end =
                    floating(*members[static_cast<std::size_t>(q)]) ? e.taken.end() : e.end;
                if (end.is_ok() && (!after.is_ok() || end > after)) {
                    after = end;
                }
            }
            OmDateSet& free = scratch_of(r.get_set());
            const OmDuration moved =
                free.allocate(d.taken, r.get_duration(), handed_from(r, after), OmDate(), false);
            if (moved < r.get_duration()) {
                // No room left for all of it: placed in turn like undated work.
                free.add_return(d.taken);
                d.open = true;
            }
        }
    };
    pull_late();

    // 4. Work held before the start of late work hands it back again where
    // that work was pulled later than its probe: each held before a bound
    // that is now later moves as late as the new bound allows, so that
    // work late anyway finds the time its due needs.
    if (!by_turn.empty()) {
        // The late work lets its time go while the rest holds again; it is
        // pulled again after, and hands back where it starts now.
        std::vector<OmDate> late_start(members.size());
        for (std::size_t k : by_turn) {
            Dated& d = info[k];
            if (!d.open && d.taken.size() > 0) {
                late_start[k] = d.taken.start();
                scratch_of(members[k]->get_set()).add_return(d.taken);
            }
        }
        std::vector<OmDate> handed_now(members.size());
        for (std::size_t k : by_end) {
            TimeRequest& r = *members[k];
            Dated& d = info[k];
            OmDate after_it; // the earliest start handed back by what waits for it
            for (int s : r.get_rdepend()) {
                const int q = index_of[static_cast<std::size_t>(s)];
                if (q >= 0 && earlier(handed_now[static_cast<std::size_t>(q)], after_it)) {
                    after_it = handed_now[static_cast<std::size_t>(q)];
                }
            }
            const OmDate bound =
                earlier(r.get_due_entered(), after_it) ? r.get_due_entered() : after_it;
            if (d.late && !d.open) {
                // Where it started, not its due: what it waits for need not
                // end before a due it misses anyway.
                handed_now[k] = earlier(after_it, late_start[k]) ? after_it : late_start[k];
                continue;
            }
            const bool held_here = !d.open && floating(r) && d.taken.size() > 0;
            if (!held_here) {
                // As in the second step, from the bound now.
                handed_now[k] = bound;
                if (r.get_entry_type() == 'A') {
                    if (earlier(r.get_start(), bound)) {
                        handed_now[k] = r.get_start();
                    }
                } else if (!d.open && r.get_set() != nullptr && r.get_allocated().size() > 0 &&
                           earlier(r.get_allocated().start(), bound)) {
                    handed_now[k] = r.get_allocated().start();
                }
                continue;
            }
            if (!d.late && bound.is_ok() && d.bound.is_ok() && d.bound < bound) {
                OmDateSet& free = scratch_of(r.get_set());
                const OmDateSet before(d.taken);
                const OmDate first = before.start();
                free.add_return(d.taken);
                const OmDuration moved =
                    free.allocate(d.taken, r.get_duration(), first, bound, true);
                if (moved < r.get_duration()) {
                    free.add_return(d.taken);
                    free.subtract(before);
                    d.taken = before;
                } else {
                    d.bound = bound;
                }
            }
            handed_now[k] = earlier(bound, d.taken.start()) ? bound : d.taken.start();
        }
    }
    // The late work takes the time left, earliest due first again.
    if (!by_turn.empty()) {
        pull_late();
    }

    // The sets take the time left as their free time, and each request
    // taking part holds its own.
    for (auto& s : scratch) {
        s.first->take_free(s.second);
    }
    for (std::size_t k = 0; k < members.size(); ++k) {
        TimeRequest& r = *members[k];
        Dated& d = info[k];
        if (d.open || !floating(r) || d.taken.size() == 0) {
            continue;
        }
        OM_PROPAGATE(r.get_set()->hold(r, d.taken));
        const auto id = static_cast<std::size_t>(r.get_id());
        held[id] = 1;
        bounds[id] = d.bound;
    }
    return OmErrC_ok;
}
