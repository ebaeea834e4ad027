// The walk of the placement in time order. Events come in the order of
// time: work that ends, work that becomes ready (its start-after date, or
// the end of the last thing it waits for), and each person's next choice.
// A person's choice holds until the next event that concerns them, so work
// that becomes ready takes over from less urgent work at that moment.
//
// The dated work of a lane that can meet its due (its own, or the latest
// start handed back by what waits for it) holds time only as late as those
// dues allow: from a place on, each limit less all the work due by it is
// the time to spare, and while some is to spare the person does the most
// urgent work. When none is, the work due first goes, so time a due does
// not need goes to the most urgent work, and every due that can be met is.
#include "allocatorwalk.h"

#include "allocatorsteps.h"
#include "timeallocator.h"
#include "timerequest.h"

#include <algorithm>
#include <limits>

namespace allocator_steps
{

bool TimeWalk::EventAfter::operator()(const Event& a, const Event& b) const
{
    if (*ranked) {
        if (a.rank != b.rank) {
            return a.rank > b.rank;
        }
    } else {
        const OmDate& x = (*dates)[a.seq];
        const OmDate& y = (*dates)[b.seq];
        if (x < y) {
            return false;
        }
        if (y < x) {
            return true;
        }
    }
    if (a.kind != b.kind) {
        return a.kind > b.kind;
    }
    return a.seq > b.seq;
}

bool TimeWalk::TurnAfter::operator()(const Turn& a, const Turn& b) const
{
    if (a.raised != b.raised) {
        return a.raised < b.raised;
    }
    if (a.late != b.late) {
        return b.late;
    }
    if (a.late && a.limit != b.limit) {
        return a.limit > b.limit;
    }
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
                   const std::vector<double>& entered, const std::vector<double>& chain,
                   const std::vector<int>& position, const OmDate& start, Lanes& lanes,
                   DueHolds& holds)
    : m_requests(requests), m_handed(handed), m_entered(entered), m_chain(chain),
      m_position(position), m_start(start), m_lanes(lanes), m_holds(holds), m_work(requests.size()),
      m_lane(lanes.lines.size()), m_now(start), m_handedNow(holds.handed), m_raised(entered)
{
}

bool TimeWalk::later_held(const Held& a, const Held& b)
{
    return a.from != b.from ? a.from > b.from : a.id > b.id;
}

void TimeWalk::push(const OmDate& at, EventKind kind, int who, int version)
{
    std::uint64_t rank = 0;
    if (m_ranked && !TimeAllocator::date_order_key(at, rank)) {
        // A date without a number: the events compare their dates from now
        // on, which orders those already queued the same.
        m_ranked = false;
        std::vector<Event> queued;
        while (!m_events.empty()) {
            queued.push_back(m_events.top());
            m_events.pop();
        }
        for (const Event& e : queued) {
            m_events.push(e);
        }
        if (!m_starting) {
            sort_known(m_nextKnown);
        }
    }
    const auto seq = static_cast<std::uint32_t>(m_eventDate.size());
    m_eventDate.push_back(at);
    if (m_starting) {
        m_known.push_back(Event{rank, seq, who, version, kind});
    } else {
        m_events.push(Event{rank, seq, who, version, kind});
    }
}

void TimeWalk::sort_known(std::size_t from)
{
    const EventAfter after{&m_ranked, &m_eventDate};
    std::sort(m_known.begin() + static_cast<std::ptrdiff_t>(from), m_known.end(),
              [&after](const Event& a, const Event& b) { return after(b, a); });
}

bool TimeWalk::next_event(Event& e)
{
    const bool known = m_nextKnown < m_known.size();
    if (!known && m_events.empty()) {
        return false;
    }
    if (known && (m_events.empty() ||
                  EventAfter{&m_ranked, &m_eventDate}(m_events.top(), m_known[m_nextKnown]))) {
        e = m_known[m_nextKnown++];
        return true;
    }
    e = m_events.top();
    m_events.pop();
    return true;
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

void TimeWalk::start_holding(int id, const OmDate& bound)
{
    Work& w = work(id);
    Lane& l = lane(lane_of(id));
    w.holding = true;
    w.limit_at = line(lane_of(id)).at(bound);
    // Where the holds put it, or where it stands once it holds in the walk:
    // work due by one limit is handed back in that order, so what cannot
    // start before the others' time is not counted as done before them.
    const OmDate& held = m_holds.handed[static_cast<std::size_t>(id)];
    w.held_from = m_holds.meetable[static_cast<std::size_t>(id)] != 0 && held.is_ok()
                      ? line(lane_of(id)).at(held)
                      : std::max(l.at, line(lane_of(id)).at(m_now));
    const Held h{w.held_from, id, ++w.holds};
    if (m_starting) {
        l.packed.push_back(h); // put in order once all have come
    } else {
        l.packed.insert(std::upper_bound(l.packed.begin(), l.packed.end(), h, later_held), h);
    }
    l.dated.push_back(id);
    l.in_order = false;
    ++l.changes;
    l.waiting_dated += w.waiting > 0 ? 1 : 0;
    m_holds.meetable[static_cast<std::size_t>(id)] = 1;
    m_holds.bound[static_cast<std::size_t>(id)] = bound;
}

void TimeWalk::stop_holding(int id)
{
    Work& w = work(id);
    if (!w.holding) {
        return;
    }
    Lane& l = lane(lane_of(id));
    w.holding = false;
    l.thinned = true;
    l.packed_stale = true;
    ++l.changes;
    l.waiting_dated -= w.waiting > 0 ? 1 : 0;
    ++l.eased;
}

void TimeWalk::finish(int id, const OmDate& end)
{
    Work& w = work(id);
    w.done = true;
    w.end = end;
    stop_holding(id);
    m_finished.push_back(id);
}

void TimeWalk::give_up(int id)
{
    const auto key = static_cast<std::size_t>(id);
    m_holds.meetable[key] = 0;
    stop_holding(id);
    if (m_holds.member[key] != 0) {
        // It hands on what was handed to it, as work late anyway does.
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

void TimeWalk::vacate(int id)
{
    Work& w = work(id);
    if (w.kind != E_Fixed || w.waiting == 0) {
        return; // what it waits for is done: it keeps its time
    }
    const TimeRequest& r = *m_requests[static_cast<std::size_t>(id)];
    const int k = lane_of(id);
    Lane& l = lane(k);
    advance(k);
    // All of its time lies from now on, so nothing placed moves; what is
    // kept as a place on the line from here is read again.
    m_lanes.lines[static_cast<std::size_t>(k)].insert(r.get_allocated());
    for (int d : l.dated) {
        Work& x = work(d);
        if (x.holding) {
            x.limit_at = line(k).at(m_holds.bound[static_cast<std::size_t>(d)]);
        }
        x.latest_from = -1;
    }
    w.kind = E_Placed;
    w.vacated = true;
    w.left = micros_of(r.get_duration());
    l.in_order = false;
    ++l.changes;
    ++l.eased;
    ask(k);
}

void TimeWalk::became_ready(int id)
{
    Work& w = work(id);
    const TimeRequest& r = *m_requests[static_cast<std::size_t>(id)];
    w.ready = true;
    const int k = lane_of(id);
    Lane& l = lane(k);
    push_ready(id);
    if (!w.holding && !r.get_repeating()) {
        // Whether it may hold time after all is seen when its person next
        // chooses, with the work done up to then counted.
        const OmDate due = due_to_meet(id);
        if (due.is_ok() && due > m_now) {
            l.hopeful.push_back(id);
        }
    }
    ask(k);
}

void TimeWalk::push_ready(int id)
{
    lane(lane_of(id)).ready.push(turn_of(id, late_anyway(id)));
}

TimeWalk::Turn TimeWalk::turn_of(int id, bool late) const
{
    const auto key = static_cast<std::size_t>(id);
    // Late work of one priority goes earliest limit first.
    const Micros limit = late ? line(lane_of(id)).at(m_limit[key]) : 0;
    return Turn{m_raised[key],   late, limit, m_requests[key]->get_priority(), m_chain[key],
                m_position[key], id};
}

void TimeWalk::raise_all(const std::vector<TimeRequest*>& order)
{
    // Work runs at the highest priority of all that waits for it, its own
    // included: the higher work needs it done first. From the last of each
    // chain back; an appointment hands on what waits for it, nothing of
    // its own.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const TimeRequest& r = **it;
        const auto id = static_cast<std::size_t>(r.get_id());
        double raised =
            r.get_entry_type() == 'T' ? m_entered[id] : std::numeric_limits<double>::lowest();
        for (int s : r.get_rdepend()) {
            raised = std::max(raised, m_raised[static_cast<std::size_t>(s)]);
        }
        m_raised[id] = raised;
    }
}

bool TimeWalk::late_anyway(int id) const
{
    // Its limit (its due, or the latest start what waits for it needs) is
    // one it holds no time for, or held only for a later due of its own.
    const auto key = static_cast<std::size_t>(id);
    const OmDate& limit = m_limit[key];
    return limit.is_ok() && (!work(id).holding || m_holds.bound[key] > limit);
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
    // Work found late anyway before the walk may meet its due after all,
    // now that it is ready and the others hold what they still need: it
    // holds time when that leaves the others their time.
    Work& w = work(id);
    const TimeRequest& r = *m_requests[static_cast<std::size_t>(id)];
    const OmDate due = due_to_meet(id);
    if (w.kind != E_Placed || w.done || r.get_repeating() || !due.is_ok() || !(due > m_now)) {
        return false;
    }
    const int k = lane_of(id);
    Lane& l = lane(k);
    const Micros from = l.at;
    settle(k, from);
    if (spare(k, from, id, line(k).at(due)).slack < 0) {
        w.tried = l.eased;
        return false;
    }
    start_holding(id, due);
    m_holds.member[static_cast<std::size_t>(id)] = 1;
    return true;
}

bool TimeWalk::admit_hopeful(int k)
{
    // Ready dated work that found no room earlier tries again where the
    // others may have left some since, before more urgent work that could
    // go later takes the time its due needs.
    Lane& l = lane(k);
    bool admitted = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < l.hopeful.size(); ++i) {
        const int id = l.hopeful[i];
        const Work& w = work(id);
        const OmDate due = due_to_meet(id);
        if (w.done || w.holding || !due.is_ok() || !(due > m_now)) {
            continue;
        }
        if (!admitted && w.tried != l.eased && admit(id)) {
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
                if (w.holding) {
                    --lane(lane_of(s)).waiting_dated;
                }
                release(*m_requests[static_cast<std::size_t>(s)]);
            }
        }
    }
}

const std::vector<int>& TimeWalk::dated_of(int k)
{
    // What stopped holding, or was listed twice, is dropped, and the list
    // is put in order when something changed it.
    Lane& l = lane(k);
    if (l.in_order && !l.thinned) {
        return l.dated;
    }
    l.thinned = false;
    const int listing = ++l.listings;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < l.dated.size(); ++i) {
        const int id = l.dated[i];
        Work& w = work(id);
        if (!w.holding || w.listed == listing) {
            continue;
        }
        w.listed = listing;
        l.dated[kept++] = id;
    }
    l.dated.resize(kept);
    if (!l.in_order) {
        std::sort(l.dated.begin(), l.dated.end(), [this](int a, int b) {
            const Work& wa = work(a);
            const Work& wb = work(b);
            if (wa.limit_at != wb.limit_at) {
                return wa.limit_at < wb.limit_at;
            }
            return wa.held_from != wb.held_from ? wa.held_from < wb.held_from : a < b;
        });
        l.in_order = true;
    }
    return l.dated;
}

TimeWalk::Spare TimeWalk::spare(int k, Micros from, int extra, Micros extra_limit)
{
    Spare s;
    s.slack = std::numeric_limits<Micros>::max();
    Micros due_by = 0;
    bool extra_in = extra < 0;
    const std::vector<int>& dated = dated_of(k);
    const auto take = [&](Micros limit, Micros need, std::size_t at) {
        due_by += need;
        const Micros left = limit - due_by - from;
        if (left <= s.slack) {
            s.slack = left;
            s.limit = limit;
            s.at = at;
        }
    };
    for (std::size_t i = 0; i < dated.size(); ++i) {
        const Work& w = work(dated[i]);
        if (!extra_in && extra_limit < w.limit_at) {
            take(extra_limit, work(extra).left, i);
            extra_in = true;
        }
        take(w.limit_at, w.left, i + 1);
    }
    if (!extra_in) {
        take(extra_limit, work(extra).left, dated.size());
    }
    return s;
}

void TimeWalk::settle(int k, Micros from)
{
    for (;;) {
        const Spare s = spare(k, from);
        if (s.slack >= 0) {
            return;
        }
        // Too much is due by that limit: what is not ready yet gives up
        // first, then the least urgent (by the priority it runs at), then
        // the longest.
        const std::vector<int>& dated = dated_of(k);
        int victim = -1;
        for (std::size_t i = 0; i < s.at && i < dated.size(); ++i) {
            const int id = dated[i];
            if (victim < 0) {
                victim = id;
                continue;
            }
            const Work& a = work(id);
            const Work& b = work(victim);
            const TimeRequest& ra = *m_requests[static_cast<std::size_t>(id)];
            const TimeRequest& rb = *m_requests[static_cast<std::size_t>(victim)];
            if (a.ready != b.ready) {
                victim = a.ready ? victim : id;
            } else if (m_raised[static_cast<std::size_t>(id)] !=
                       m_raised[static_cast<std::size_t>(victim)]) {
                victim = m_raised[static_cast<std::size_t>(id)] <
                                 m_raised[static_cast<std::size_t>(victim)]
                             ? id
                             : victim;
            } else if (ra.get_priority() != rb.get_priority()) {
                victim = ra.get_priority() < rb.get_priority() ? id : victim;
            } else if (a.left != b.left) {
                victim = a.left > b.left ? id : victim;
            } else {
                victim = id; // the later limit
            }
        }
        if (victim < 0) {
            return;
        }
        give_up(victim);
    }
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

void TimeWalk::hand_back(int k)
{
    // The latest each could start, all of it placed as late as the limits
    // allow, in the order the holds placed it, the latest first; handed back
    // to what it waits for where that is later than before. Taken in the
    // order of the limits alone, work that cannot start before another's
    // time (it waits for work elsewhere that ends then) would be counted as
    // done before it, and what the other waits for would get a bound later
    // than both can keep.
    Lane& l = lane(k);
    if (l.handed == l.changes) {
        return; // as it was the last time
    }
    l.handed = l.changes;
    if (l.packed_stale) {
        l.packed_stale = false;
        l.packed.erase(std::remove_if(l.packed.begin(), l.packed.end(),
                                      [this](const Held& h) {
                                          const Work& w = work(h.id);
                                          return !w.holding || w.holds != h.hold;
                                      }),
                       l.packed.end());
    }
    Micros top = std::numeric_limits<Micros>::max();
    // Only what still waits hands anything back: the walk stops after the
    // last of it.
    int left_waiting = l.waiting_dated;
    for (auto it = l.packed.begin(); it != l.packed.end() && left_waiting > 0; ++it) {
        const int id = it->id;
        Work& w = work(id);
        top = std::min(top, w.limit_at) - w.left;
        if (w.waiting == 0) {
            continue;
        }
        --left_waiting;
        if (top <= w.latest_from) {
            continue;
        }
        w.latest_from = top;
        const auto q = static_cast<std::size_t>(id);
        const OmDate start = line(k).start_of(std::max<Micros>(top, 0));
        if (!m_handedNow[q].is_ok() || start > m_handedNow[q]) {
            m_handedNow[q] = start;
            handed_changed(id);
        }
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
            Work& w = work(p);
            if (m_holds.member[q] == 0 || w.done) {
                continue;
            }
            const TimeRequest& r = *m_requests[q];
            const OmDate passed = passed_on(p);
            if (w.holding) {
                OmDate bound = r.get_due_entered();
                if (passed.is_ok() && (!bound.is_ok() || passed < bound)) {
                    bound = passed;
                }
                if (bound.is_ok() && bound > m_holds.bound[q]) {
                    Lane& l = lane(lane_of(p));
                    m_holds.bound[q] = bound;
                    w.limit_at = line(lane_of(p)).at(bound);
                    l.in_order = false;
                    ++l.eased;
                    ++l.changes;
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
            l.eased += w.holding ? 1 : 0;
            l.changes += w.holding ? 1 : 0;
        }
        if (w.left == 0) {
            finish(l.running, ln.end_of(l.at));
        }
        l.running = -1;
    }
    l.at = std::max(l.at, to);
}

Micros TimeWalk::measure(int k)
{
    // The least to spare over the limits before each one's own, and over
    // all of them, from the start of the line: the place the lane stands
    // is taken off as they are read.
    Lane& l = lane(k);
    const std::vector<int>& dated = dated_of(k);
    if (l.measured != l.changes) {
        l.measured = l.changes;
        l.before.resize(dated.size());
        Micros due_by = 0;
        Micros least = std::numeric_limits<Micros>::max();
        Micros least_before = least;
        for (std::size_t i = 0; i < dated.size(); ++i) {
            Work& w = work(dated[i]);
            if (i > 0 && w.limit_at != work(dated[i - 1]).limit_at) {
                least_before = least;
            }
            l.before[i] = least_before;
            w.listed_at = static_cast<int>(i);
            due_by += w.left;
            least = std::min(least, w.limit_at - due_by);
        }
        l.least = least;
    }
    return l.least == std::numeric_limits<Micros>::max() ? l.least : l.least - l.at;
}

Micros TimeWalk::before(int k, std::size_t i) const
{
    const Lane& l = m_lane[static_cast<std::size_t>(k)];
    const Micros b = l.before[i];
    return b == std::numeric_limits<Micros>::max() ? b : b - l.at;
}

int TimeWalk::most_urgent_ready(int k)
{
    // The top of the ready work, once what is done, or there again since,
    // is out of the way.
    Lane& l = lane(k);
    while (!l.ready.empty()) {
        const Turn top = l.ready.top();
        if (work(top.id).done) {
            l.ready.pop();
            continue;
        }
        if (top.late != late_anyway(top.id)) {
            // Work that took up or gave up its hold since it came takes its
            // place again.
            l.ready.pop();
            push_ready(top.id);
            continue;
        }
        return top.id;
    }
    return -1;
}

void TimeWalk::choose(int k)
{
    // The most urgent ready work goes, for as long as what it takes leaves
    // every limit it does not count for the time the work due by then
    // needs: the work due by an earlier limit than its own, or all dated
    // work when it has none. So lower dated work goes first only where the
    // higher would make it miss its due.
    Lane& l = lane(k);
    const WorkLine& ln = line(k);
    l.asked = false;
    ++l.version;
    while (l.at < ln.length()) {
        if (l.waiting_dated > 0) {
            hand_back(k);
        }
        const Micros least = measure(k);
        if (least < 0) {
            settle(k, l.at);
            continue;
        }
        if (least > 0 && !l.hopeful.empty() && admit_hopeful(k)) {
            continue;
        }
        int pick = -1;
        Micros allowed = 0;
        if (least > 0) {
            pick = most_urgent_ready(k);
            if (pick < 0) {
                return; // nothing ready
            }
            const Work& w = work(pick);
            allowed = w.holding ? before(k, static_cast<std::size_t>(w.listed_at)) : least;
        } else {
            // Nothing to spare: only dated work due by an earlier limit
            // than the one with nothing to spare may go, the most urgent of
            // it that is ready. What is due by then and not ready cannot
            // meet its due.
            const std::vector<int>& dated = dated_of(k);
            int late = -1;
            Turn best{};
            const TurnAfter after;
            for (std::size_t i = 0; i < dated.size() && before(k, i) > 0; ++i) {
                const int id = dated[i];
                const Work& w = work(id);
                if (!w.ready) {
                    late = late < 0 ? id : late;
                    continue;
                }
                const Turn turn = turn_of(id, false);
                if (pick < 0 || after(best, turn)) {
                    pick = id;
                    best = turn;
                    allowed = before(k, i);
                }
            }
            if (pick < 0) {
                if (late < 0) {
                    return;
                }
                give_up(late);
                continue;
            }
        }
        const Work& w = work(pick);
        l.running = pick;
        l.run_to = l.at + std::min(w.left, allowed);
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
            const OmDateSet& held = r->get_allocated();
            if (!r->get_depend().empty() && held.size() > 0 && r->get_remaining() == 0) {
                push(held.start(), E_Vacate, id, -1);
            }
        } else {
            w.kind = E_Placed;
            w.left = micros_of(r->get_duration());
            if (m_holds.meetable[static_cast<std::size_t>(id)] != 0) {
                start_holding(id, m_holds.bound[static_cast<std::size_t>(id)]);
            }
        }
    }
    for (Lane& l : m_lane) {
        std::sort(l.packed.begin(), l.packed.end(), later_held);
    }
    note_limits(order);
    raise_all(order);
    for (TimeRequest* r : order) {
        if (work(r->get_id()).waiting == 0) {
            release(*r);
        }
    }
    hear();
    m_starting = false;
    sort_known(0);
    std::int64_t steps = 0;
    Event e;
    while (next_event(e)) {
        m_now = m_eventDate[e.seq];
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
        } else if (e.kind == E_Vacate) {
            vacate(e.who);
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
    exchange(order);
}

} // namespace allocator_steps
