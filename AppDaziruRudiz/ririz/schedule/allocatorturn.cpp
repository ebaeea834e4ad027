// The placement in turn: every request but repeating work placed again, in
// the order of the links and priorities, around the time held before dues.
#include "timeallocator.h"

#include "AppDaziruRudiz/ririz/entry/entryappointments.h"
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entryrepeat.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/entry/ririzerrors.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/format.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/dateset/omdatesetgroup.h"
#include "LibDate/dateset/omdatesetkey.h"
#include "allocatorsteps.h"
#include "availtimecache.h"
#include "cpuclock.h"
#include "requestorder.h"
#include "resource.h"
#include "resourcecalendar.h"
#include "timerequest.h"
#include "timerequestset.h"
#include "timetype.h"

#include <algorithm>
#include <map>
#include <new>
#include <ostream>
#include <queue>
#include <unordered_map>
#include <unordered_set>

using namespace allocator_steps;

int TimeAllocator::place_in_turn(const std::vector<TimeRequest*>& order, std::vector<char>& placed,
                                 std::unordered_map<const TimeRequestSet*, OmDate>& freed)
{
    // The loops place each set on its own, blind to when what a request
    // waits for on other people ends, and work with a due date as late as
    // its due allows: a chain across people waits at each link behind work
    // of a lower priority placed first, and late placements run into the
    // window's end. Every request but repeating work is placed again here,
    // one after another: those it waits for first, then the higher
    // priority before the lower (among equal ones, the longest chain of
    // work still waiting on it, then the run's order), each in the earliest
    // time free from the earliest it can start. Time held before a due
    // (see hold_dues) is not free to the others: work of a higher priority
    // goes around it, and the held request, at its own turn, moves to the
    // earliest time then free. Repeating work keeps the loops' place, and
    // moves after what it waits for only where that now ends later.
    const std::size_t n = m_owned.size();
    const auto floating = [](const TimeRequest& r) {
        return r.get_entry_type() == 'T' && r.get_set() != nullptr && r.get_duration() > 0 &&
               !r.get_repeating();
    };
    if (std::none_of(order.begin(), order.end(),
                     [&floating](const TimeRequest* r) { return floating(*r); })) {
        return OmErrC_ok;
    }
    // The work along the longest chain from each request on.
    std::vector<double> chain(n, 0.0);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const TimeRequest& r = **it;
        double longest = 0.0;
        for (int s : r.get_rdepend()) {
            longest = std::max(longest, chain[static_cast<std::size_t>(s)]);
        }
        chain[static_cast<std::size_t>(r.get_id())] =
            longest + static_cast<double>(r.get_duration().get_as_seconds());
    }
    for (TimeRequest* r : order) {
        if (floating(*r) && r->get_allocated().size() > 0) {
            OM_PROPAGATE(r->get_set()->lift(*r));
        }
    }
    std::vector<char> held(n, 0);
    std::vector<OmDate> bounds(n);
    OM_PROPAGATE(hold_dues(order, held, bounds));
    struct Turn {
        double priority;
        double chain;
        int position;
        int id;
    };
    const auto later_turn = [](const Turn& a, const Turn& b) {
        if (a.priority != b.priority) {
            return a.priority < b.priority;
        }
        if (a.chain != b.chain) {
            return a.chain < b.chain;
        }
        return a.position > b.position;
    };
    const auto turn_of = [&](const TimeRequest& r) {
        const auto id = static_cast<std::size_t>(r.get_id());
        return Turn{r.get_priority(), chain[id], m_listPosition[id], r.get_id()};
    };
    std::vector<int> waiting(n, 0);
    std::vector<Turn> first;
    for (const TimeRequest* r : order) {
        const auto id = static_cast<std::size_t>(r->get_id());
        waiting[id] = static_cast<int>(r->get_depend().size());
        if (waiting[id] == 0) {
            first.push_back(turn_of(*r));
        }
    }
    std::priority_queue<Turn, std::vector<Turn>, decltype(later_turn)> ready(later_turn,
                                                                             std::move(first));
    std::vector<OmDate> ends(n);
    std::vector<char> unfinished(n, 0);
    const auto note_freed = [&freed](const TimeRequestSet* set, const OmDate& from) {
        note_freed_in(freed, set, from);
    };
    const auto place = [&](TimeRequest& r) -> int {
        const auto id = static_cast<std::size_t>(r.get_id());
        const Awaited w = awaited_by(r, ends, unfinished, m_owned);
        if (hands_on(r, w.after, w.waits, id, ends, unfinished)) {
            return OmErrC_ok;
        }
        TimeRequestSet* set = r.get_set();
        const OmDateSet& held_time = r.get_allocated();
        if (w.waits) {
            if (held_time.size() > 0) {
                note_freed(set, held_time.start());
            }
            if (held_time.size() > 0 || floating(r)) {
                OM_PROPAGATE(set->withdraw(r));
            }
            unfinished[id] = 1;
            return OmErrC_ok;
        }
        const OmDate& after = w.after;
        const auto [start, from_source] = start_after_awaited(m_handedStart[id], w);
        if (floating(r)) {
            const OmDate from = start.is_ok() && start > m_start ? start : m_start;
            if (held[id] != 0 && held_time.size() > 0 && !(held_time.start() < from) &&
                (!set->has_free(from, held_time.end()) ||
                 (r.get_due_entered().is_ok() && !(r.get_due_entered() < held_time.end()) &&
                  bounds[id].is_ok() && bounds[id] < held_time.end()))) {
                // Nothing free before the end of its hold, or held late for
                // what waits for it yet in time for its own due: moving
                // earlier would not bring that work in time, and would take
                // what others need before their dues. It stays there.
                set->keep_at(r, start, from_source);
            } else {
                if (held[id] != 0 && held_time.size() > 0) {
                    note_freed(set, held_time.start());
                }
                OM_PROPAGATE(set->pull_to(r, from, start, from_source));
            }
            placed[id] = 1;
        } else if (held_time.size() > 0 && after.is_ok() && held_time.start() < after) {
            note_freed(set, held_time.start());
            OM_PROPAGATE(set->pull_to(r, after, start, from_source));
        }
        if (r.get_remaining() > 0 || held_time.size() == 0) {
            unfinished[id] = 1;
            return OmErrC_ok;
        }
        ends[id] = held_time.end();
        return OmErrC_ok;
    };
    // A held request all of whose predecessors are placed is held again
    // after them where its hold starts too early, before others take the
    // time it then needs.
    const auto hold_after = [&](TimeRequest& s) -> int {
        const auto id = static_cast<std::size_t>(s.get_id());
        const OmDateSet& held_time = s.get_allocated();
        if (held[id] == 0 || held_time.size() == 0) {
            return OmErrC_ok;
        }
        const Awaited w = awaited_by(s, ends, unfinished, m_owned);
        if (w.waits) {
            return OmErrC_ok;
        }
        const OmDate start = start_after_awaited(m_handedStart[id], w).first;
        const OmDate from = start.is_ok() && start > m_start ? start : m_start;
        if (held_time.start() < from) {
            note_freed(s.get_set(), held_time.start());
            OM_PROPAGATE(s.get_set()->hold_after(s, from, bounds[id]));
        }
        return OmErrC_ok;
    };
    std::vector<int> released;
    while (!ready.empty()) {
        TimeRequest& r = *m_owned[static_cast<std::size_t>(ready.top().id)];
        ready.pop();
        released.clear();
        for (int s : r.get_rdepend()) {
            if (--waiting[static_cast<std::size_t>(s)] == 0) {
                ready.push(turn_of(*m_owned[static_cast<std::size_t>(s)]));
                released.push_back(s);
            }
        }
        OM_PROPAGATE(place(r));
        for (int s : released) {
            OM_PROPAGATE(hold_after(*m_owned[static_cast<std::size_t>(s)]));
        }
    }
    return give_way_to_dues(order, ends, unfinished, freed);
}

int TimeAllocator::give_way_to_dues(const std::vector<TimeRequest*>& order,
                                    std::vector<OmDate>& ends, const std::vector<char>& unfinished,
                                    std::unordered_map<const TimeRequestSet*, OmDate>& freed)
{
    // Work that still misses its own due, while work of its person placed
    // in the time before that due could go after it and still meet its own
    // due and what waits for it, changes places with that work: the late
    // work takes the earliest time free from where it may start, and the
    // other the earliest time left after. Worked out on a copy of the free
    // time first, so a change that would break a due or a link is never
    // made.
    const auto floating = [](const TimeRequest& r) {
        return r.get_entry_type() == 'T' && r.get_set() != nullptr && r.get_duration() > 0 &&
               !r.get_repeating();
    };
    const auto in_full = [&](const TimeRequest& r) {
        return floating(r) && unfinished[static_cast<std::size_t>(r.get_id())] == 0 &&
               r.get_remaining() == 0 && r.get_allocated().size() > 0;
    };
    std::vector<TimeRequest*> late;
    for (TimeRequest* r : order) {
        if (in_full(*r) && r->get_due_entered().is_ok() &&
            r->get_allocated().end() > r->get_due_entered()) {
            late.push_back(r);
        }
    }
    if (late.empty()) {
        return OmErrC_ok;
    }
    std::stable_sort(late.begin(), late.end(), [](const TimeRequest* a, const TimeRequest* b) {
        return a->get_due_entered() < b->get_due_entered();
    });
    const auto earliest = [&](const TimeRequest& r) {
        const Awaited w = awaited_by(r, ends, unfinished, m_owned);
        const auto start =
            start_after_awaited(m_handedStart[static_cast<std::size_t>(r.get_id())], w);
        const OmDate from = start.first.is_ok() && start.first > m_start ? start.first : m_start;
        return std::make_pair(from, start);
    };
    // The latest the work may end where it moves: its own due or the range
    // end, and the start of all that waits for it; none when something
    // waiting for it is not placed by these steps.
    const auto limit_of = [&](const TimeRequest& w, OmDate& limit) {
        limit = w.get_due_entered().is_ok() ? w.get_due_entered() : m_range.m_end;
        for (int s : w.get_rdepend()) {
            const TimeRequest& q = *m_owned[static_cast<std::size_t>(s)];
            if (q.get_entry_type() != 'T' || q.get_set() == nullptr || q.get_duration() == 0) {
                return false;
            }
            if (q.get_allocated().size() > 0 && q.get_allocated().start() < limit) {
                limit = q.get_allocated().start();
            }
        }
        return true;
    };
    // Each late request may look at every other of its person, millions of
    // tests at 10k tasks; only an exchange changes what the first of them
    // read, so that is kept per request, with its dates as ranks when they
    // have them, and taken again for the two that change places. The ranked
    // ones are also kept by start, so a late request reads only those held
    // in its window; it still tries them in the person's order.
    struct Held {
        int id = 0;
        bool full = false;
        bool ranked = false;
        std::uint64_t start = 0;
        std::uint64_t end = 0;
    };
    struct Person {
        std::vector<Held> held; // in the person's order
        bool sorted = false;
        std::vector<int> by_start;        // ranked ones, by start
        std::vector<std::uint64_t> reach; // the latest end up to each of them
        std::vector<int> unranked;        // the others placed in full
    };
    const auto take_held = [&](const TimeRequest& r, Held& h) {
        h.id = r.get_id();
        h.full = in_full(r);
        h.ranked = h.full && omdateset_key(r.get_allocated().start(), h.start) &&
                   omdateset_key(r.get_allocated().end(), h.end);
    };
    const auto sort_person = [](Person& p) {
        p.by_start.clear();
        p.unranked.clear();
        for (std::size_t i = 0; i < p.held.size(); ++i) {
            const Held& h = p.held[i];
            if (h.ranked) {
                p.by_start.push_back(static_cast<int>(i));
            } else if (h.full) {
                p.unranked.push_back(static_cast<int>(i));
            }
        }
        std::sort(p.by_start.begin(), p.by_start.end(), [&p](int x, int y) {
            const std::uint64_t a = p.held[static_cast<std::size_t>(x)].start;
            const std::uint64_t b = p.held[static_cast<std::size_t>(y)].start;
            return a < b || (a == b && x < y);
        });
        p.reach.resize(p.by_start.size());
        std::uint64_t latest = 0;
        for (std::size_t k = 0; k < p.by_start.size(); ++k) {
            latest = std::max(latest, p.held[static_cast<std::size_t>(p.by_start[k])].end);
            p.reach[k] = latest;
        }
        p.sorted = true;
    };
    std::unordered_map<const TimeRequestSet*, Person> people;
    // Where each request is in its person's list.
    std::vector<int> place_of(m_owned.size(), -1);
    std::vector<int> tried;
    for (TimeRequest* d : late) {
        TimeRequestSet* set = d->get_set();
        Person& person = people[set];
        std::vector<Held>& held = person.held;
        if (held.empty()) {
            const auto& requests = set->get_requests();
            held.resize(requests.size());
            for (std::size_t i = 0; i < requests.size(); ++i) {
                take_held(*requests[i], held[i]);
                place_of[static_cast<std::size_t>(requests[i]->get_id())] = static_cast<int>(i);
            }
        }
        const OmDate& due = d->get_due_entered();
        const auto [from, start] = earliest(*d);
        OmDate d_end = d->get_allocated().end();
        std::uint64_t due_rank = 0;
        std::uint64_t from_rank = 0;
        const bool ranked = omdateset_key(due, due_rank) && omdateset_key(from, from_rank);
        bool still_late = d_end > due && from < due;
        if (!still_late) {
            continue;
        }
        // Those that may hold time between where the late one may start and
        // its due, in the person's order.
        tried.clear();
        if (ranked) {
            if (!person.sorted) {
                sort_person(person);
            }
            const auto& by_start = person.by_start;
            const auto first_after =
                std::partition_point(by_start.begin(), by_start.end(), [&](int i) {
                    return held[static_cast<std::size_t>(i)].start < due_rank;
                });
            for (auto k = static_cast<std::size_t>(first_after - by_start.begin()); k > 0; --k) {
                if (person.reach[k - 1] <= from_rank) {
                    break;
                }
                const int i = by_start[k - 1];
                if (from_rank < held[static_cast<std::size_t>(i)].end) {
                    tried.push_back(i);
                }
            }
            tried.insert(tried.end(), person.unranked.begin(), person.unranked.end());
            std::sort(tried.begin(), tried.end());
        } else {
            for (std::size_t i = 0; i < held.size(); ++i) {
                if (held[i].full) {
                    tried.push_back(static_cast<int>(i));
                }
            }
        }
        const int d_id = d->get_id();
        for (std::size_t t = 0; t < tried.size() && still_late; ++t) {
            const auto i = static_cast<std::size_t>(tried[t]);
            const Held& h = held[i];
            if (h.id == d_id) {
                continue;
            }
            TimeRequest* w = set->get_requests()[i];
            OmDate limit;
            const OmDateSet& w_held = w->get_allocated();
            const bool before_due =
                (ranked && h.ranked) || (w_held.start() < due && from < w_held.end());
            if (!before_due || !w_held.has_range(OmDateSlot(from, due, true), -1) ||
                !limit_of(*w, limit) || limit < d_end) {
                // Nothing before the due, or it cannot go after the late
                // work: it would take the late one's later time, past its
                // limit.
                continue;
            }
            const auto [w_from, w_start] = earliest(*w);
            // Only the free time from where either may start to a day past
            // the limit can matter; the rest of the person's time is left
            // uncopied.
            OmDateSet free;
            set->get_free().query_range(
                OmDateSlot(w_from < from ? w_from : from, limit + OmDuration(86400), true), free);
            OmDateSet back(d->get_allocated());
            free.add_return(back);
            back = w->get_allocated();
            free.add_return(back);
            OmDateSet d_taken;
            OmDateSet w_taken;
            if (free.allocate(d_taken, d->get_duration(), from, OmDate(), false) <
                    d->get_duration() ||
                !(d_taken.end() < d_end) ||
                free.allocate(w_taken, w->get_duration(), w_from, OmDate(), false) <
                    w->get_duration() ||
                w_taken.end() > limit) {
                continue;
            }
            note_freed_in(freed, set,
                          std::min(d->get_allocated().start(), w->get_allocated().start()));
            OM_PROPAGATE(set->lift(*w));
            OM_PROPAGATE(set->pull_to(*d, from, start.first, start.second));
            OM_PROPAGATE(set->pull_to(*w, w_from, w_start.first, w_start.second));
            d_end = d->get_allocated().end();
            ends[static_cast<std::size_t>(d->get_id())] = d_end;
            ends[static_cast<std::size_t>(w->get_id())] = w->get_allocated().end();
            // Only these two changed: the rest of this list stands, and the
            // order by start is taken again for the next late one.
            take_held(
                *d,
                held[static_cast<std::size_t>(place_of[static_cast<std::size_t>(d->get_id())])]);
            take_held(*w, held[i]);
            person.sorted = false;
            still_late = d_end > due && from < due;
        }
    }
    return OmErrC_ok;
}
