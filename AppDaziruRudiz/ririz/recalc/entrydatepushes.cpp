#include "entrydatepushes.h"

#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryidplaces.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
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
    return entry.progress_pair().calc.get_remaining();
}

OmDuration passed_work(const RirizEntry& entry)
{
    if (entry.get_entrytype() == 'A') {
        const OmDateSlot& slot = entry.time_pair().orig;
        return slot.m_end - slot.m_start;
    }
    return entry.progress_pair().calc.get_remaining();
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
    // The links by index, both ways: first[i]..first[i + 1] in next.
    std::vector<int> firstBy, nextBy;     // taken by: who waits for it
    std::vector<int> firstOver, nextOver; // taken over: what it waits for
    // What the pushes read of each linked entry, gathered once.
    struct Node {
        OmDate date[2];      // due, start-after (calculated)
        int source[2];       // their sources
        bool closed = false; // complete when the links were taken
        bool hasFull = false;
    };
    std::vector<Node> nodes;
    std::vector<char> known;

    bool build(Zizev& ririz, const std::vector<RirizEntry*>* given);
    // Whether the linked entry may take part; its record gathered.
    bool take(std::size_t at);
    bool settle(bool later);
};

namespace
{
thread_local EntryDatePushes::Plan* t_datePlan = nullptr;
constexpr int C_FlatIds = 1 << 22;
} // namespace

bool EntryDatePushes::Plan::build(Zizev& ririz, const std::vector<RirizEntry*>* given)
{
    if (given != nullptr) {
        entries = *given;
    } else {
        entries = EntryPass(ririz).parents_first();
    }
    const std::size_t n = entries.size();
    std::vector<int> ids(n);
    // Where each entry's links begin, one place past the last for the end.
    firstBy.resize(n + 1);
    firstOver.resize(n + 1);
    // The entries lie apart in memory: each is asked for a few steps
    // ahead, then its links' part, then the lists of links. Each is read
    // once; the links are kept by id and turned into places after.
    const auto ask = [&](std::size_t k, int stage) {
        if (k >= n) {
            return;
        }
        const RirizEntry* e = entries[k];
        if (stage == 0) {
            om_prefetch_lines(e, 2);
        } else if (stage == 1) {
            om_prefetch(&e->get_depend());
        } else {
            const EntryDepend& d = e->get_depend();
            om_prefetch(d.get_taken_by().data());
            om_prefetch(d.get_taken_over().data());
        }
    };
    for (std::size_t i = 0; i < n; ++i) {
        ask(i + 6 * C_ReadAhead, 0);
        ask(i + 4 * C_ReadAhead, 1);
        ask(i + 2 * C_ReadAhead, 2);
        firstBy[i] = static_cast<int>(nextBy.size());
        firstOver[i] = static_cast<int>(nextOver.size());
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
        if (!take(i)) {
            return false;
        }
        nextBy.insert(nextBy.end(), by.begin(), by.end());
        nextOver.insert(nextOver.end(), over.begin(), over.end());
    }
    firstBy[n] = static_cast<int>(nextBy.size());
    firstOver[n] = static_cast<int>(nextOver.size());
    if (nextBy.empty() && nextOver.empty()) {
        return true; // no links: nothing pushes beyond itself
    }
    for (std::size_t i = 0; i < n; ++i) {
        const int id = ids[i];
        if (id >= 0 && id < C_FlatIds) {
            if (static_cast<std::size_t>(id) >= slot.size()) {
                slot.resize(std::max(static_cast<std::size_t>(id) + 1, slot.size() * 2), 0);
            }
            int& at = slot[static_cast<std::size_t>(id)];
            if (at != 0) {
                return false;
            }
            at = static_cast<int>(i) + 1;
        } else if (!far.emplace(id, static_cast<int>(i)).second) {
            return false;
        }
    }
    // The links' ids to places; an id that names nothing is dropped, as the
    // walks skip it.
    for (int way = 0; way < 2; ++way) {
        std::vector<int>& first = way == 0 ? firstBy : firstOver;
        std::vector<int>& next = way == 0 ? nextBy : nextOver;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const auto from = static_cast<std::size_t>(first[i]);
            const auto to = static_cast<std::size_t>(first[i + 1]);
            first[i] = static_cast<int>(kept);
            for (std::size_t j = from; j < to; ++j) {
                const int at = index_of(next[j]);
                if (at >= 0) {
                    next[kept++] = at;
                } else if (ririz.get_entry_id(next[j]) != nullptr) {
                    return false; // an entry outside the tree
                }
            }
        }
        first[n] = static_cast<int>(kept);
        next.resize(kept);
    }
    // An entry linked to without links of its own.
    for (const std::vector<int>* next : {&nextBy, &nextOver}) {
        for (int at : *next) {
            if (known[static_cast<std::size_t>(at)] == 0 && !take(static_cast<std::size_t>(at))) {
                return false;
            }
        }
    }
    return true;
}

bool EntryDatePushes::Plan::take(std::size_t at)
{
    const RirizEntry& e = *entries[at];
    const EntryDepend& d = e.get_depend();
    // The order-free form holds on links between leaves, with the
    // completion the calculation saw; anything else goes the old way.
    if (e.get_nchildren() > 0 || e.is_complete() != d.was_complete()) {
        return false;
    }
    if (nodes.empty()) {
        nodes.resize(entries.size());
        known.assign(entries.size(), 0);
    }
    Node& node = nodes[at];
    known[at] = 1;
    node.closed = d.was_complete();
    if (node.closed) {
        return true;
    }
    node.hasFull = d.has_full_depends();
    node.date[0] = e.due_pair().calc;
    node.date[1] = e.start_pair().calc;
    node.source[0] = e.due_pair().id;
    node.source[1] = e.start_pair().id;
    return true;
}

bool EntryDatePushes::Plan::settle(bool later)
{
    const std::vector<int>& first = later ? firstBy : firstOver;
    const std::vector<int>& next = later ? nextBy : nextOver;
    if (next.empty()) {
        return true; // no links: nothing pushes beyond itself
    }
    const std::size_t n = entries.size();
    const int way = later ? 1 : 0;
    // Only what the pushes reach takes part: each open entry with a date and
    // links, and all it reaches over them.
    std::vector<char> reached(n, 0);
    std::vector<int> part;
    for (std::size_t i = 0; i < n; ++i) {
        if (first[i] < first[i + 1] && known[i] != 0 && !nodes[i].closed &&
            !nodes[i].date[way].is_blank()) {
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
    const auto arrive = [&](std::size_t to, const Arrival& push) {
        Arrival& a = arrival[to];
        if (!a.any || beyond(push.date, a.date, later)) {
            a = push;
        } else if (push.date == a.date) {
            for (int s = 0; s < push.nsources; ++s) {
                add_source(a, push.source[s]);
            }
        }
    };
    struct Raised {
        std::size_t at;
        OmDate date;
        int source;
    };
    std::vector<Raised> raised;
    for (int index : order) {
        const auto i = static_cast<std::size_t>(index);
        const bool pushes = first[i] < first[i + 1];
        const Arrival& in = arrival[i];
        if (!in.any && !pushes) {
            continue;
        }
        const Node& e = nodes[i];
        Arrival out;
        if (e.closed) {
            // Walked through, never moved: what reaches it goes on as it is.
            out = in;
        } else {
            OmDate date = e.date[way];
            int source = e.source[way];
            bool moved = false;
            const RirizEntry& entry = *entries[i];
            if (in.any && (date.is_blank() || beyond(in.date, date, later))) {
                if (entry.get_repeat().is_repeating()) {
                    const OmDate& limit = later ? entry.due_pair().orig : entry.start_pair().orig;
                    if (!limit.is_blank() && beyond(in.date, limit, later)) {
                        return false;
                    }
                }
                if (in.nsources != 1 || (pushes && !e.hasFull)) {
                    return false;
                }
                date = in.date;
                source = in.source[0];
                moved = true;
                raised.push_back({i, date, source});
            }
            if (pushes && !date.is_blank()) {
                const OmDuration work = step_work(entry);
                if (!date.is_ok() || work < OmDuration() || (moved && passed_work(entry) != work)) {
                    return false;
                }
                out.date = later ? date + work : date - work;
                if (!out.date.is_ok()) {
                    return false;
                }
                out.any = true;
                add_source(out, source);
                // A push of no work passes the dates that reached it on
                // unchanged, so theirs arrive together with its own.
                if (work == OmDuration() && in.any && in.date == date) {
                    for (int s = 0; s < in.nsources; ++s) {
                        add_source(out, in.source[s]);
                    }
                }
            }
        }
        if (!out.any) {
            continue;
        }
        for (int j = first[i]; j < first[i + 1]; ++j) {
            arrive(static_cast<std::size_t>(next[static_cast<std::size_t>(j)]), out);
        }
    }
    for (const Raised& r : raised) {
        RirizEntry& e = *entries[r.at];
        OmCalcPair<OmDate>& pair = later ? e.start_pair() : e.due_pair();
        pair.calc = r.date;
        pair.id = r.source;
    }
    return true;
}

EntryDatePushes::EntryDatePushes(Zizev& ririz) : m_plan(std::make_unique<Plan>())
{
    m_plan->project = &ririz;
    if (m_plan->build(ririz, nullptr)) {
        m_plan->settled[1] = m_plan->settle(true);
        m_plan->settled[0] = m_plan->settle(false);
    }
    m_plan->outer = t_datePlan;
    t_datePlan = m_plan.get();
}

EntryDatePushes::EntryDatePushes(Zizev& ririz, const std::vector<RirizEntry*>& entries)
    : m_plan(std::make_unique<Plan>())
{
    m_plan->project = &ririz;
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
