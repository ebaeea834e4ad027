// The dependencies: requests linked along the entries' dependencies, cycles
// reported, the linked order, and after the sets' loops each request kept
// after the work it waits for.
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

int TimeAllocator::assign_dependencies(Zizev& ririz)
{
    // The list is sorted on copies of the keys, and each request's id is
    // noted beside its place: the work below then reads these blocks in
    // order instead of fetching requests from all over memory.
    const std::size_t n = m_request.size();
    struct Keyed {
        OmDate key;
        TimeRequest* request;
        int id;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(n);
    if (m_listPosition.size() == n && n == m_owned.size()) {
        // The keys are read in the order the requests were made and put
        // in the list's order by the places the last sort noted.
        keyed.resize(n);
        for (const auto& owned : m_owned) {
            const TimeRequest& r = *owned;
            const auto at =
                n - 1 -
                static_cast<std::size_t>(m_listPosition[static_cast<std::size_t>(r.get_id())]);
            keyed[at] = {TimeRequest::end_key(r), owned.get(), r.get_id()};
        }
    } else {
        for (auto it = m_request.rbegin(); it != m_request.rend(); ++it) {
            const TimeRequest& r = **it;
            keyed.push_back({TimeRequest::end_key(r), *it, r.get_id()});
        }
    }
    // Sorted on numbers where every key has one: the same order, without a
    // call per comparison.
    std::vector<std::uint64_t> order(n);
    bool numbered = true;
    for (std::size_t i = 0; i < n && numbered; ++i) {
        numbered = date_order_key(keyed[i].key, order[i]);
    }
    if (numbered) {
        std::vector<std::pair<std::uint64_t, std::size_t>> by(n);
        for (std::size_t i = 0; i < n; ++i) {
            by[i] = {order[i], i};
        }
        std::sort(by.begin(), by.end()); // the places break ties, as a stable sort
        std::vector<Keyed> sorted;
        sorted.reserve(n);
        for (const auto& b : by) {
            sorted.push_back(keyed[b.second]);
        }
        keyed.swap(sorted);
    } else {
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            return TimeRequest::compare_date_keys(b.key, a.key) != 0;
        });
    }
    std::vector<int> id_at(n);
    for (std::size_t i = 0; i < n; ++i) {
        m_request[i] = keyed[i].request;
        id_at[i] = keyed[i].id;
    }
    keyed = std::vector<Keyed>();

    // Each entry with requests gets a number, in the order its requests
    // were made (the order they lie in memory), and the positions of its
    // requests in this order lie together in one block, ascending, so that
    // "the nearest before, else the first after" needs no scan of the list.
    std::unordered_map<int, int> slot_of_entry;
    std::vector<int> entry_of_slot;
    std::vector<int> slot_of_id(m_owned.size(), 0);
    {
        int last_entry = 0;
        int last_slot = -1;
        for (const auto& owned : m_owned) {
            const int e = owned->get_entry_id();
            if (last_slot < 0 || e != last_entry) {
                const auto made =
                    slot_of_entry.emplace(e, static_cast<int>(entry_of_slot.size())).first;
                if (made->second == static_cast<int>(entry_of_slot.size())) {
                    entry_of_slot.push_back(e);
                }
                last_entry = e;
                last_slot = made->second;
            }
            slot_of_id[static_cast<std::size_t>(owned->get_id())] = last_slot;
        }
    }
    const std::size_t entry_count = entry_of_slot.size();
    std::vector<int> slot_at(n);
    std::vector<int> first_position(entry_count + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        slot_at[i] = slot_of_id[static_cast<std::size_t>(id_at[i])];
        ++first_position[static_cast<std::size_t>(slot_at[i]) + 1];
    }
    for (std::size_t k = 0; k < entry_count; ++k) {
        first_position[k + 1] += first_position[k];
    }
    std::vector<int> positions(n);
    {
        std::vector<int> fill(first_position.begin(), first_position.end() - 1);
        for (std::size_t i = 0; i < n; ++i) {
            positions[static_cast<std::size_t>(fill[static_cast<std::size_t>(slot_at[i])]++)] =
                static_cast<int>(i);
        }
    }
    struct Range {
        const int* begin;
        const int* end;
        std::size_t size() const { return static_cast<std::size_t>(end - begin); }
    };
    const auto positions_of = [&](int slot) {
        const auto k = static_cast<std::size_t>(slot);
        return Range{positions.data() + first_position[k],
                     positions.data() + first_position[k + 1]};
    };
    const auto slot_of = [&slot_of_entry](int entry) {
        const auto found = slot_of_entry.find(entry);
        return found != slot_of_entry.end() ? found->second : -1;
    };
    // Each request links to the requests of the nearest entries its entry
    // waits for: the open entries with requests reached over the links the
    // dependency calculation took, passing through complete entries and
    // those without requests. What lies further back follows along the
    // links, so a chain costs a link per step instead of one per pair. An
    // entry none of whose requests the request can follow (all come after
    // it and start at or after its due date) is passed through, as the
    // entries behind it are still waited for. An entry whose list was given
    // as it is links to that whole list. Worked out once per entry.
    std::vector<std::vector<int>> nearest(entry_count);
    std::vector<char> takes_over(entry_count, 0);
    {
        std::vector<int> todo;
        std::unordered_set<int> seen;
        for (std::size_t k = 0; k < entry_count; ++k) {
            const int id = entry_of_slot[k];
            std::vector<int>& out = nearest[k];
            const RirizEntry* entry = ririz.get_entry_id(id);
            if (entry == nullptr) {
                continue;
            }
            const EntryDepend& own = entry->get_depend();
            if (own.get_taken_over().empty()) {
                if (own.has_full_depends()) {
                    out = own.get_full_depends();
                }
                continue;
            }
            takes_over[k] = 1;
            seen.clear();
            seen.insert(id);
            todo.assign(own.get_taken_over().begin(), own.get_taken_over().end());
            while (!todo.empty()) {
                const int at = todo.back();
                todo.pop_back();
                if (!seen.insert(at).second) {
                    continue;
                }
                const RirizEntry* next = ririz.get_entry_id(at);
                if (next == nullptr) {
                    continue;
                }
                const EntryDepend& d = next->get_depend();
                if (!d.was_complete() && slot_of(at) >= 0) {
                    out.push_back(at);
                    continue;
                }
                todo.insert(todo.end(), d.get_taken_over().begin(), d.get_taken_over().end());
            }
            std::sort(out.begin(), out.end());
        }
    }
    // The request an entry's requests offer to the request at a position:
    // the nearest before it, else the first after it that starts before
    // its due date; or none.
    const auto choose = [this](const Range& at, std::size_t i) -> TimeRequest* {
        const auto before = std::lower_bound(at.begin, at.end, static_cast<int>(i));
        if (before != at.begin) {
            return m_request[static_cast<std::size_t>(*(before - 1))];
        }
        const TimeRequest& r = *m_request[i];
        for (auto it = std::upper_bound(at.begin, at.end, static_cast<int>(i)); it != at.end;
             ++it) {
            TimeRequest* q = m_request[static_cast<std::size_t>(*it)];
            if (!q->get_start().is_ok() || !r.get_due().is_ok() || q->get_start() < r.get_due()) {
                return q;
            }
        }
        return nullptr;
    };
    // A request reaches over a link all that the linked request reaches,
    // save what that one could not link to (or links to a request of its
    // own choosing, for entries with several): those it looks at itself.
    // Each request is linked after the ones it links to, with a work list.
    std::vector<std::size_t> position(m_owned.size(), 0);
    m_listPosition.assign(m_owned.size(), 0);
    for (std::size_t i = 0; i < n; ++i) {
        position[static_cast<std::size_t>(id_at[i])] = i;
        m_listPosition[static_cast<std::size_t>(id_at[i])] = static_cast<int>(i);
    }
    enum { E_New, E_Linking, E_Linked };
    std::vector<char> state(m_owned.size(), E_New);
    std::vector<std::vector<int>> unreached(m_owned.size());
    struct Frame {
        std::size_t at = 0;
        bool links = false;
        std::vector<int> work;
        std::unordered_set<int> met;
        int waits = -1; // the linked request being linked first
    };
    // The frames above the depth are kept for their work lists' room: a
    // fresh list per request cost an allocation each.
    std::vector<Frame> stack;
    std::size_t depth = 0;
    const auto open = [&](std::size_t i) {
        state[static_cast<std::size_t>(id_at[i])] = E_Linking;
        const auto k = static_cast<std::size_t>(slot_at[i]);
        if (depth == stack.size()) {
            stack.emplace_back();
        }
        Frame& f = stack[depth++];
        f.at = i;
        f.links = takes_over[k] != 0;
        const std::vector<int>& first = nearest[k];
        f.work.assign(first.rbegin(), first.rend());
        if (!f.met.empty()) {
            std::unordered_set<int>().swap(f.met);
        }
        f.waits = -1;
    };
    for (std::size_t start = 0; start < n; ++start) {
        if (state[static_cast<std::size_t>(id_at[start])] != E_New) {
            continue;
        }
        open(start);
        while (depth > 0) {
            Frame& f = stack[depth - 1];
            TimeRequest& r = *m_request[f.at];
            const auto own = static_cast<std::size_t>(id_at[f.at]);
            if (f.waits >= 0) {
                const std::vector<int>& more = unreached[static_cast<std::size_t>(f.waits)];
                f.work.insert(f.work.end(), more.rbegin(), more.rend());
                f.waits = -1;
            }
            if (f.work.empty()) {
                state[own] = E_Linked;
                --depth;
                continue;
            }
            const int d = f.work.back();
            f.work.pop_back();
            if (f.links && !f.met.insert(d).second) {
                continue;
            }
            const int found = slot_of(d);
            if (found < 0) {
                continue;
            }
            const Range at = positions_of(found);
            if (f.links && at.size() > 1) {
                unreached[own].push_back(d);
            }
            TimeRequest* p = choose(at, f.at);
            if (p == nullptr) {
                if (f.links) {
                    unreached[own].push_back(d);
                    const std::vector<int>& beyond = nearest[static_cast<std::size_t>(found)];
                    f.work.insert(f.work.end(), beyond.rbegin(), beyond.rend());
                }
                continue;
            }
            r.add_depend(p->get_id());
            p->add_rdepend(r.get_id());
            ++m_stats.links;
            if (!f.links) {
                continue;
            }
            const auto linked = static_cast<std::size_t>(p->get_id());
            if (state[linked] == E_Linked) {
                const std::vector<int>& more = unreached[linked];
                f.work.insert(f.work.end(), more.rbegin(), more.rend());
            } else if (state[linked] == E_New) {
                f.waits = p->get_id();
                open(position[linked]);
            }
            // A request still being linked lies on a circle, reported below.
        }
    }
    return report_cycles(ririz);
}

int TimeAllocator::report_cycles(const Zizev& ririz) const
{
    // Requests left after taking away, again and again, those with no
    // predecessor left lie on or behind a cycle.
    const std::size_t n = m_owned.size();
    std::vector<int> waiting(n, 0);
    std::vector<int> ready;
    for (std::size_t i = 0; i < n; ++i) {
        waiting[i] = static_cast<int>(m_owned[i]->get_depend().size());
        if (waiting[i] == 0) {
            ready.push_back(static_cast<int>(i));
        }
    }
    std::size_t done = 0;
    while (!ready.empty()) {
        const int id = ready.back();
        ready.pop_back();
        ++done;
        for (int s : m_owned[static_cast<std::size_t>(id)]->get_rdepend()) {
            if (--waiting[static_cast<std::size_t>(s)] == 0) {
                ready.push_back(s);
            }
        }
    }
    if (done == n) {
        return OmErrC_ok;
    }
    // Walk back along unfinished predecessors until a request repeats.
    int at = -1;
    for (std::size_t i = 0; i < n && at < 0; ++i) {
        if (waiting[i] > 0) {
            at = static_cast<int>(i);
        }
    }
    std::vector<int> seen(n, -1);
    std::vector<int> path;
    while (seen[static_cast<std::size_t>(at)] < 0) {
        seen[static_cast<std::size_t>(at)] = static_cast<int>(path.size());
        path.push_back(at);
        for (int p : m_owned[static_cast<std::size_t>(at)]->get_depend()) {
            if (waiting[static_cast<std::size_t>(p)] > 0) {
                at = p;
                break;
            }
        }
    }
    std::string names;
    for (std::size_t k = static_cast<std::size_t>(seen[static_cast<std::size_t>(at)]);
         k < path.size(); ++k) {
        const int entry_id = m_owned[static_cast<std::size_t>(path[k])]->get_entry_id();
        const RirizEntry* entry = ririz.get_entry_id(entry_id);
        names = (entry != nullptr ? entry->get_summary() : std::to_string(entry_id)) +
                (names.empty() ? "" : " -> ") + names;
    }
    return omwarnuser(OmErrC_InvalidValue, OMLOC,
                      "The tasks depend on each other in a circle (%s); the plan was not "
                      "calculated.",
                      names.c_str());
}

std::vector<TimeRequest*> TimeAllocator::linked_order() const
{
    // Only requests with a link take part: a date handed along the links
    // never reaches one without, nor does its placement bound another.
    // Those with nothing to wait for come first, in the order they were
    // made (the order they lie in memory), then each as the last it waits
    // for is taken. Any order in which every request comes after those it
    // waits for hands on the same dates. Any left over lie on a circle
    // (reported when linked) and come last, in the run's order.
    const std::size_t n = m_owned.size();
    std::vector<int> waiting(n, 0);
    std::vector<TimeRequest*> order;
    std::size_t linked = 0;
    for (const auto& owned : m_owned) {
        TimeRequest* r = owned.get();
        if (r->get_depend().empty() && r->get_rdepend().empty()) {
            continue;
        }
        ++linked;
        waiting[static_cast<std::size_t>(r->get_id())] = static_cast<int>(r->get_depend().size());
        if (r->get_depend().empty()) {
            order.push_back(r);
        }
    }
    for (std::size_t at = 0; at < order.size(); ++at) {
        for (int s : order[at]->get_rdepend()) {
            if (--waiting[static_cast<std::size_t>(s)] == 0) {
                order.push_back(get_request_by_id(s));
            }
        }
    }
    if (order.size() < linked) {
        for (TimeRequest* r : m_request) {
            if (waiting[static_cast<std::size_t>(r->get_id())] > 0) {
                order.push_back(r);
            }
        }
    }
    return order;
}

int TimeAllocator::keep_dependencies(Zizev& ririz)
{
    // Each set placed its own requests, and a successor's start-after came
    // from when its predecessor could finish on its own, not from where it
    // landed. In the order of the links, with every predecessor settled
    // first, a successor that starts too early is placed again from the
    // latest end of what it waits for. Moving work later frees time and
    // takes only free time, so no request settled before is disturbed.
    ririz.edit_checker().clear_error(OmErrC_WaitsBeyondPlan);
    const std::size_t n = m_owned.size();
    std::vector<OmDate> ends(n);
    std::vector<char> unfinished(n, 0);
    std::map<int, int> blocked_by; // entry id -> entry id it waits for
    // Among the requests whose predecessors are all settled, the one placed
    // earliest goes first (then the lower id): the order then follows from
    // what waits for what, not from which links were drawn, so links to
    // the nearest entries and links to all of them give the same plan.
    // A request without links is never placed again nor bounds another,
    // and leaving it out changes the turn of none of the others: only the
    // linked ones are gathered, in the order they were made.
    std::vector<OmDate> first(n);
    std::vector<int> waiting(n, 0);
    std::vector<TimeRequest*> linked;
    for (const auto& owned : m_owned) {
        TimeRequest* r = owned.get();
        if (r->get_depend().empty() && r->get_rdepend().empty()) {
            continue;
        }
        linked.push_back(r);
        const auto id = static_cast<std::size_t>(r->get_id());
        first[id] = r->get_allocated().size() > 0 ? r->get_allocated().start() : OmDate::C_Blank;
        waiting[id] = static_cast<int>(r->get_depend().size());
    }
    // The starts as numbers where all have one, for a cheaper comparison.
    std::vector<std::uint64_t> first_key(n, 0);
    bool numbered = true;
    for (const TimeRequest* r : linked) {
        const auto id = static_cast<std::size_t>(r->get_id());
        if (!date_order_key(first[id], first_key[id])) {
            numbered = false;
            break;
        }
    }
    const auto after_in_turn = [&first, &first_key, numbered](int a, int b) {
        const auto x = static_cast<std::size_t>(a);
        const auto y = static_cast<std::size_t>(b);
        if (numbered) {
            return first_key[y] < first_key[x] || (first_key[x] == first_key[y] && a > b);
        }
        if (first[y] < first[x]) {
            return true;
        }
        return !(first[x] < first[y]) && a > b;
    };
    std::priority_queue<int, std::vector<int>, decltype(after_in_turn)> ready(after_in_turn);
    for (TimeRequest* r : linked) {
        if (waiting[static_cast<std::size_t>(r->get_id())] == 0) {
            ready.push(r->get_id());
        }
    }
    std::vector<TimeRequest*> order;
    order.reserve(linked.size());
    std::vector<int> waited(n, -1); // withdrawn: the entry it waits for
    while (!ready.empty()) {
        TimeRequest* r = m_owned[static_cast<std::size_t>(ready.top())].get();
        ready.pop();
        order.push_back(r);
        for (int s : r->get_rdepend()) {
            if (--waiting[static_cast<std::size_t>(s)] == 0) {
                ready.push(s);
            }
        }
    }
    // Requests on a circle (reported when linked) come last as they are.
    if (order.size() < linked.size()) {
        for (TimeRequest* r : m_request) {
            if (waiting[static_cast<std::size_t>(r->get_id())] > 0) {
                order.push_back(r);
            }
        }
    }
    for (TimeRequest* request : order) {
        TimeRequest& r = *request;
        const auto id = static_cast<std::size_t>(r.get_id());
        const Awaited w = awaited_by(r, ends, unfinished, m_owned);
        if (hands_on(r, w.after, w.waits_for >= 0, id, ends, unfinished)) {
            continue;
        }
        TimeRequestSet* set = r.get_set();
        if (w.waits_for >= 0) {
            OM_PROPAGATE(set->withdraw(r));
            unfinished[id] = 1;
            waited[id] = w.waits_for;
            continue;
        }
        OmDate after = w.after;
        int source = w.source;
        const OmDateSet& held = r.get_allocated();
        if (after.is_ok() && held.size() > 0 && held.start() < after) {
            if (r.get_start().is_ok() && r.get_start() > after) {
                after = r.get_start();
                source = r.get_start_source();
            }
            OM_PROPAGATE(set->place_after(r, after, source));
            ++m_stats.moved;
        }
        if (r.get_remaining() > 0) {
            unfinished[id] = 1; // not all of its work fits in the window
        } else if (held.size() > 0) {
            ends[id] = held.end();
        }
        if (stopping()) {
            return OmErrC_ok;
        }
    }
    OM_PROPAGATE(fill_short(ends, unfinished, waited));
    OM_PROPAGATE(pull_earlier());
    // What is reported as waiting is read off the plan as it now stands:
    // work left without time because something it waits for is not done.
    std::fill(ends.begin(), ends.end(), OmDate());
    std::fill(unfinished.begin(), unfinished.end(), 0);
    for (TimeRequest* r : order) {
        const auto id = static_cast<std::size_t>(r->get_id());
        const Awaited w = awaited_by(*r, ends, unfinished, m_owned);
        if (hands_on(*r, w.after, w.waits_for >= 0, id, ends, unfinished)) {
            continue;
        }
        const OmDateSet& held = r->get_allocated();
        if (held.size() == 0 && w.waits_for >= 0) {
            blocked_by.emplace(r->get_entry_id(), w.waits_for);
            ++m_stats.unplaced;
        }
        unfinished[id] = r->get_remaining() > 0 || held.size() == 0 ? 1 : 0;
        ends[id] = held.size() > 0 ? held.end() : OmDate();
    }
    for (const auto& b : blocked_by) {
        RirizEntry* entry = ririz.get_entry_id(b.first);
        const RirizEntry* other = ririz.get_entry_id(b.second);
        if (entry == nullptr) {
            continue;
        }
        const std::string name = other != nullptr ? other->get_summary() : std::to_string(b.second);
        ririz.edit_checker().record_error(
            *entry, OmErrC_WaitsBeyondPlan, "Not Planned",
            om_sprintf("This is not planned: it waits for %s (ID %d), whose work does not "
                       "finish within the look-ahead window.",
                       name.c_str(), b.second));
    }
    if (!blocked_by.empty()) {
        omlog(OMLOC,
              "%d tasks are not planned: they wait for work that does not finish in "
              "the look-ahead window",
              static_cast<int>(blocked_by.size()));
    }
    return OmErrC_ok;
}

void TimeAllocator::note_list_positions()
{
    // Noted by the sorts; made here when the list was put together otherwise.
    if (m_listPosition.size() == m_owned.size()) {
        return;
    }
    m_listPosition.assign(m_owned.size(), 0);
    for (std::size_t i = 0; i < m_request.size(); ++i) {
        m_listPosition[static_cast<std::size_t>(m_request[i]->get_id())] = static_cast<int>(i);
    }
}
