// The walk of the placement in time order. Events come in the order of
// time: work that ends, work that becomes ready (its start-after date, or
// the end of the last thing it waits for), and each person's next choice.
// A person's choice holds until the next event that concerns them, so work
// that becomes ready takes over from less urgent work at that moment.
#include "allocatorwalk.h"

#include "allocatorsteps.h"
#include "timerequest.h"

#include <algorithm>

namespace allocator_steps
{

bool TimeWalk::EventAfter::operator()(const Event& a, const Event& b) const
{
    if (a.at < b.at) {
        return false;
    }
    if (b.at < a.at) {
        return true;
    }
    if (a.kind != b.kind) {
        return a.kind > b.kind;
    }
    return a.seq > b.seq;
}

bool TimeWalk::TurnAfter::operator()(const Turn& a, const Turn& b) const
{
    if (a.priority != b.priority) {
        return a.priority < b.priority;
    }
    if (a.chain != b.chain) {
        return a.chain < b.chain;
    }
    return a.position > b.position;
}

TimeWalk::TimeWalk(const std::vector<TimeRequest*>& requests,
                   const std::vector<std::pair<OmDate, int>>& handed,
                   const std::vector<double>& chain, const std::vector<int>& position,
                   const OmDate& start, const Lanes& lanes, DueHolds& holds)
    : m_requests(requests), m_handed(handed), m_chain(chain), m_position(position), m_start(start),
      m_lanes(lanes), m_holds(holds), m_work(requests.size()), m_lane(lanes.lines.size()),
      m_now(start), m_estimate(requests.size()), m_startEstimate(requests.size()),
      m_handedNow(holds.handed)
{
}

void TimeWalk::push(const OmDate& at, EventKind kind, int who, int version)
{
    m_events.push(Event{at, kind, who, version, m_seq++});
}

void TimeWalk::ask(int k)
{
    Lane& l = lane(k);
    if (!l.asked || l.asked_at != m_now) {
        l.asked = true;
        l.asked_at = m_now;
        push(m_now, E_Choose, k, -1);
    }
}

void TimeWalk::add_dated(int id, const OmDate& bound)
{
    Work& w = work(id);
    Lane& l = lane(lane_of(id));
    w.dated_at = static_cast<int>(l.dated.size());
    l.dated.push_back(id);
    m_holds.meetable[static_cast<std::size_t>(id)] = 1;
    m_holds.bound[static_cast<std::size_t>(id)] = bound;
    l.repack = true;
}

void TimeWalk::drop_dated(int id, bool repack)
{
    Work& w = work(id);
    if (w.dated_at < 0) {
        return;
    }
    Lane& l = lane(lane_of(id));
    const int last = l.dated.back();
    l.dated[static_cast<std::size_t>(w.dated_at)] = last;
    work(last).dated_at = w.dated_at;
    l.dated.pop_back();
    w.dated_at = -1;
    l.repack = l.repack || repack;
}

void TimeWalk::finish(int id, const OmDate& end)
{
    Work& w = work(id);
    w.done = true;
    w.end = end;
    drop_dated(id, false);
    m_finished.push_back(id);
    estimate_changed(id);
}

void TimeWalk::give_up(int id)
{
    const auto key = static_cast<std::size_t>(id);
    m_holds.meetable[key] = 0;
    drop_dated(id, true);
    if (m_holds.member[key] != 0) {
        m_estimate[key] = estimate_from_links(id);
        estimate_changed(id);
        m_holds.hands_own[key] = 0;
        const OmDate passed = passed_on(id);
        if (passed != m_handedNow[key]) {
            m_handedNow[key] = passed;
            handed_changed(id);
        }
    }
}

void TimeWalk::release(TimeRequest& r)
{
    const int id = r.get_id();
    Work& w = work(id);
    Awaited a;
    for (int p : r.get_depend()) {
        const Work& q = work(p);
        if (q.end.is_ok() && (!a.after.is_ok() || q.end > a.after)) {
            a.after = q.end;
            a.source = m_requests[static_cast<std::size_t>(p)]->get_entry_id();
        }
    }
    switch (w.kind) {
    case E_Dates: {
        OmDate end = r.get_due();
        if (a.after.is_ok() && (!end.is_ok() || a.after > end)) {
            end = a.after;
        }
        if (end.is_ok() && end > m_now) {
            push(end, E_Ends, id, -1);
        } else {
            finish(id, end);
        }
        return;
    }
    case E_Through:
        finish(id, a.after);
        return;
    case E_Fixed: {
        const OmDateSet& held = r.get_allocated();
        if (held.size() == 0 || r.get_remaining() > 0) {
            return; // never ends: what waits for it is not placed
        }
        if (!a.after.is_ok() || !(held.start() < a.after)) {
            if (held.end() > m_now) {
                push(held.end(), E_Ends, id, -1);
            } else {
                finish(id, held.end());
            }
            return;
        }
        // It starts before what it waits for ends: placed here after it.
        w.kind = E_Placed;
        w.left = micros_of(r.get_duration());
        break;
    }
    default:
        break;
    }
    w.start = start_after_awaited(m_handed[static_cast<std::size_t>(id)], a);
    const OmDate from = w.start.first.is_ok() && w.start.first > m_start ? w.start.first : m_start;
    w.ready_at = from > m_now ? from : m_now;
    if (from > m_now) {
        push(from, E_Ready, id, -1);
    } else {
        became_ready(id);
    }
}

void TimeWalk::became_ready(int id)
{
    Work& w = work(id);
    const TimeRequest& r = *m_requests[static_cast<std::size_t>(id)];
    const auto key = static_cast<std::size_t>(id);
    w.ready = true;
    const int k = lane_of(id);
    lane(k).ready.push(Turn{r.get_priority(), m_chain[key], m_position[key], id});
    if (w.dated_at >= 0) {
        lane(k).repack = true;
    } else if (!admit(id) && !r.get_repeating() && due_to_meet(id).is_ok() &&
               due_to_meet(id) > m_now) {
        lane(k).hopeful.push_back(id);
    }
    ask(k);
}

OmDate TimeWalk::due_to_meet(int id) const
{
    // Its own due, or the latest start of what waits for it as now held.
    OmDate due = m_requests[static_cast<std::size_t>(id)]->get_due_entered();
    const OmDate passed = passed_on(id);
    if (passed.is_ok() && (!due.is_ok() || passed < due)) {
        due = passed;
    }
    return due;
}

bool TimeWalk::admit(int id)
{
    // Work found late anyway before the walk may meet its own due after all,
    // now that it is ready and the holds are those of the work still to do:
    // it holds time when that leaves every other hold its time.
    Work& w = work(id);
    const TimeRequest& r = *m_requests[static_cast<std::size_t>(id)];
    const OmDate due = due_to_meet(id);
    if (w.kind != E_Placed || r.get_repeating() || !due.is_ok() || !(due > m_now)) {
        return false;
    }
    const int k = lane_of(id);
    Lane& l = lane(k);
    const Micros floor = std::max(l.at, line(k).at(m_now));
    if (l.repack) {
        pack(k, floor);
    }
    items_of(k, m_items);
    m_items.push_back({id, line(k).at(w.ready_at), line(k).at(due), w.left});
    m_failed.clear();
    pack_latest(m_items, floor, m_trial, m_failed);
    if (!m_failed.empty()) {
        w.tried = l.packs;
        return false;
    }
    add_dated(id, due);
    l.holds.swap(m_trial);
    l.next_hold = 0;
    l.repack = false;
    m_holds.member[static_cast<std::size_t>(id)] = 1;
    m_estimate[static_cast<std::size_t>(id)] = estimate_from_links(id);
    estimate_changed(id);
    note_hold_starts(k);
    return true;
}

bool TimeWalk::admit_hopeful(int k)
{
    // Ready dated work that found no room earlier tries again where the
    // holds have changed since, before more urgent work that could go later
    // takes the time its due needs.
    Lane& l = lane(k);
    bool admitted = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < l.hopeful.size(); ++i) {
        const int id = l.hopeful[i];
        const Work& w = work(id);
        const OmDate due = due_to_meet(id);
        if (w.done || w.dated_at >= 0 || !due.is_ok() || !(due > m_now)) {
            continue;
        }
        if (!admitted && w.tried != l.packs && admit(id)) {
            admitted = true;
            continue;
        }
        l.hopeful[kept++] = id;
    }
    l.hopeful.resize(kept);
    return admitted;
}

void TimeWalk::hear()
{
    while (!m_finished.empty()) {
        const int id = m_finished.back();
        m_finished.pop_back();
        for (int s : m_requests[static_cast<std::size_t>(id)]->get_rdepend()) {
            Work& w = work(s);
            if (w.kind == E_Outside) {
                continue;
            }
            if (--w.waiting == 0) {
                release(*m_requests[static_cast<std::size_t>(s)]);
            }
        }
    }
}

OmDate TimeWalk::own_estimate(int id) const
{
    const Work& w = work(id);
    const TimeRequest& r = *m_requests[static_cast<std::size_t>(id)];
    if (w.kind == E_Placed) {
        return m_holds.meetable[static_cast<std::size_t>(id)] != 0
                   ? m_holds.bound[static_cast<std::size_t>(id)]
                   : m_holds.probe_end[static_cast<std::size_t>(id)];
    }
    if (w.kind == E_Dates) {
        return r.get_due();
    }
    if (w.kind == E_Fixed && r.get_allocated().size() > 0) {
        return r.get_allocated().end();
    }
    return OmDate();
}

OmDate TimeWalk::estimate_of(int id) const
{
    const Work& w = work(id);
    return w.done ? w.end : m_estimate[static_cast<std::size_t>(id)];
}

OmDate TimeWalk::estimate_from_links(int id) const
{
    OmDate end = own_estimate(id);
    for (int p : m_requests[static_cast<std::size_t>(id)]->get_depend()) {
        const OmDate e = estimate_of(p);
        if (e.is_ok() && (!end.is_ok() || e > end)) {
            end = e;
        }
    }
    return end;
}

OmDate TimeWalk::expected_start(const TimeRequest& r) const
{
    OmDate from = m_handed[static_cast<std::size_t>(r.get_id())].first;
    for (int p : r.get_depend()) {
        const OmDate e = estimate_of(p);
        if (e.is_ok() && (!from.is_ok() || e > from)) {
            from = e;
        }
    }
    return from;
}

void TimeWalk::estimate_changed(int id)
{
    // Along the dated work after it, as far as the estimates change; the
    // holds of work whose start moves are worked out again.
    m_changed.assign(1, id);
    while (!m_changed.empty()) {
        const int at = m_changed.back();
        m_changed.pop_back();
        for (int s : m_requests[static_cast<std::size_t>(at)]->get_rdepend()) {
            const auto q = static_cast<std::size_t>(s);
            const Work& w = work(s);
            if (m_holds.member[q] == 0 || w.done) {
                continue;
            }
            if (w.dated_at >= 0 && !w.ready) {
                const OmDate from = expected_start(*m_requests[q]);
                if (from != m_startEstimate[q]) {
                    m_startEstimate[q] = from;
                    lane(lane_of(s)).repack = true;
                    ask(lane_of(s));
                }
            }
            const OmDate e = estimate_from_links(s);
            if (e != m_estimate[q]) {
                m_estimate[q] = e;
                m_changed.push_back(s);
            }
        }
    }
}

void TimeWalk::items_of(int k, std::vector<PackItem>& items) const
{
    items.clear();
    const WorkLine& ln = line(k);
    for (int id : m_lane[static_cast<std::size_t>(k)].dated) {
        const Work& w = work(id);
        const OmDate& from = w.ready ? w.ready_at : m_startEstimate[static_cast<std::size_t>(id)];
        items.push_back(
            {id, ln.at(from), ln.at(m_holds.bound[static_cast<std::size_t>(id)]), w.left});
    }
}

void TimeWalk::pack(int k, Micros floor)
{
    Lane& l = lane(k);
    for (;;) {
        items_of(k, m_items);
        m_failed.clear();
        pack_latest(m_items, floor, l.holds, m_failed);
        if (m_failed.empty()) {
            break;
        }
        // Work that can no longer meet its due holds nothing.
        for (int id : m_failed) {
            give_up(id);
        }
    }
    l.next_hold = 0;
    l.repack = false;
    ++l.packs;
    note_hold_starts(k);
}

OmDate TimeWalk::passed_on(int id) const
{
    OmDate passed;
    for (int s : m_requests[static_cast<std::size_t>(id)]->get_rdepend()) {
        const auto q = static_cast<std::size_t>(s);
        const OmDate& h = m_handedNow[q];
        if (m_holds.member[q] != 0 && h.is_ok() && (!passed.is_ok() || h < passed)) {
            passed = h;
        }
    }
    return passed;
}

void TimeWalk::note_hold_starts(int k)
{
    const Lane& l = m_lane[static_cast<std::size_t>(k)];
    for (const PackPiece& piece : l.holds) {
        const auto q = static_cast<std::size_t>(piece.id);
        const Work& w = work(piece.id);
        if (w.ready || w.done || m_holds.meetable[q] == 0) {
            continue;
        }
        const OmDate start = line(k).start_of(piece.from);
        if (m_handedNow[q].is_ok() && !(start > m_handedNow[q])) {
            continue; // its first piece was seen, or it holds no later than handed
        }
        m_handedNow[q] = start;
        handed_changed(piece.id);
    }
}

void TimeWalk::handed_changed(int id)
{
    m_handedChanged.assign(1, id);
    while (!m_handedChanged.empty()) {
        const int at = m_handedChanged.back();
        m_handedChanged.pop_back();
        for (int p : m_requests[static_cast<std::size_t>(at)]->get_depend()) {
            const auto q = static_cast<std::size_t>(p);
            const Work& w = work(p);
            if (m_holds.member[q] == 0 || w.done) {
                continue;
            }
            const TimeRequest& r = *m_requests[q];
            const OmDate passed = passed_on(p);
            if (w.dated_at >= 0) {
                OmDate bound = r.get_due_entered();
                if (passed.is_ok() && (!bound.is_ok() || passed < bound)) {
                    bound = passed;
                }
                if (bound.is_ok() && bound > m_holds.bound[q]) {
                    m_holds.bound[q] = bound;
                    lane(lane_of(p)).repack = true;
                    ask(lane_of(p));
                    m_estimate[q] = estimate_from_links(p);
                    estimate_changed(p);
                }
                continue;
            }
            OmDate handed = passed;
            if (m_holds.hands_own[q] != 0) {
                const OmDate own = w.kind == E_Dates ? r.get_start() : r.get_allocated().start();
                if (own.is_ok() && (!handed.is_ok() || own < handed)) {
                    handed = own;
                }
            }
            if (handed != m_handedNow[q]) {
                m_handedNow[q] = handed;
                m_handedChanged.push_back(p);
            }
        }
    }
}

void TimeWalk::advance(int k)
{
    // The work at work is placed up to now, and done when its turn ended
    // with its work.
    Lane& l = lane(k);
    const WorkLine& ln = line(k);
    const Micros to = ln.at(m_now);
    if (l.running >= 0) {
        Work& w = work(l.running);
        const Micros stop = std::min(to, l.run_to);
        if (stop > l.at) {
            if (!w.pieces.empty() && w.pieces.back().to == l.at) {
                w.pieces.back().to = stop;
            } else {
                w.pieces.push_back({l.at, stop});
            }
            w.left -= stop - l.at;
            l.at = stop;
            if (w.dated_at >= 0 && !l.in_hold) {
                l.repack = true; // done earlier than held: its hold shrinks
            }
        }
        if (w.left == 0) {
            finish(l.running, ln.end_of(l.at));
        }
        l.running = -1;
    } else if (l.next_hold < l.holds.size() && l.holds[l.next_hold].from < to) {
        // Held time passed while nobody could work: the holds are worked
        // out again from here.
        l.repack = true;
    }
    l.at = std::max(l.at, to);
}

void TimeWalk::choose(int k)
{
    Lane& l = lane(k);
    const WorkLine& ln = line(k);
    l.asked = false;
    ++l.version;
    while (l.at < ln.length()) {
        if (l.repack) {
            pack(k, l.at);
        }
        while (l.next_hold < l.holds.size() && l.holds[l.next_hold].to <= l.at) {
            ++l.next_hold;
        }
        const bool held = l.next_hold < l.holds.size() && l.holds[l.next_hold].from <= l.at;
        int pick = -1;
        Micros until = ln.length();
        if (held) {
            pick = l.holds[l.next_hold].id;
            until = l.holds[l.next_hold].to;
            if (!work(pick).ready) {
                // Held for work that is not ready: it cannot meet its due.
                give_up(pick);
                continue;
            }
        } else {
            if (!l.hopeful.empty() && admit_hopeful(k)) {
                continue;
            }
            while (!l.ready.empty() && work(l.ready.top().id).done) {
                l.ready.pop();
            }
            if (l.ready.empty()) {
                return;
            }
            pick = l.ready.top().id;
            if (l.next_hold < l.holds.size()) {
                until = l.holds[l.next_hold].from;
            }
        }
        const Work& w = work(pick);
        l.running = pick;
        l.in_hold = held;
        l.run_to = std::min(l.at + w.left, until);
        push(ln.end_of(l.run_to), l.run_to == l.at + w.left ? E_Ends : E_Choose, k, l.version);
        return;
    }
}

void TimeWalk::run(const std::vector<TimeRequest*>& order, const std::function<bool()>& stopping,
                   bool& stopped)
{
    stopped = false;
    for (TimeRequest* r : order) {
        const int id = r->get_id();
        Work& w = work(id);
        w.waiting = static_cast<int>(r->get_depend().size());
        if (r->get_entry_type() == 'A') {
            w.kind = E_Dates;
        } else if (lane_of(id) < 0) {
            w.kind = E_Through;
        } else if (r->get_repeating()) {
            w.kind = E_Fixed;
        } else {
            w.kind = E_Placed;
            w.left = micros_of(r->get_duration());
            if (m_holds.meetable[static_cast<std::size_t>(id)] != 0) {
                add_dated(id, m_holds.bound[static_cast<std::size_t>(id)]);
            }
        }
    }
    for (TimeRequest* r : order) {
        const auto id = static_cast<std::size_t>(r->get_id());
        if (m_holds.member[id] != 0) {
            m_estimate[id] = estimate_from_links(r->get_id());
            m_startEstimate[id] = expected_start(*r);
        }
    }
    for (TimeRequest* r : order) {
        if (work(r->get_id()).waiting == 0) {
            release(*r);
        }
    }
    hear();
    std::int64_t steps = 0;
    while (!m_events.empty()) {
        const Event e = m_events.top();
        m_events.pop();
        m_now = e.at;
        if ((++steps & 1023) == 0 && stopping && stopping()) {
            stopped = true;
            return;
        }
        if (e.version >= 0) {
            // A lane's own turn ends; one overtaken by a newer choice is
            // left.
            if (e.version != lane(e.who).version) {
                continue;
            }
            advance(e.who);
            if (e.kind == E_Ends) {
                // What waits for the work done hears of it before anyone
                // chooses again at this moment.
                hear();
                ask(e.who);
            } else {
                choose(e.who);
            }
        } else if (e.kind == E_Ends) {
            finish(e.who, m_now);
            hear();
        } else if (e.kind == E_Ready) {
            became_ready(e.who);
        } else {
            Lane& l = lane(e.who);
            if (!l.asked || l.asked_at != m_now) {
                continue;
            }
            advance(e.who);
            hear();
            choose(e.who);
        }
    }
}

} // namespace allocator_steps
