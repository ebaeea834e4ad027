// After the walk, exchanges between two pieces of work of one person. The
// walk decides moment by moment and keeps time for dated work that is not
// ready yet; when that work later gives up its hold, or needed less, lower
// work may have had time that higher work waiting then could have used.
// Such an exchange keeps every limit and every start of what waits, and
// takes no time from anyone else: the two give each other time.
#include "allocatorsteps.h"
#include "allocatorwalk.h"
#include "timerequest.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace allocator_steps
{

namespace
{
// The time of the spans within [from, to).
Micros exchange_within(const std::vector<LineSpan>& spans, Micros from, Micros to)
{
    Micros held = 0;
    for (const LineSpan& s : spans) {
        held += std::max<Micros>(0, std::min(s.to, to) - std::max(s.from, from));
    }
    return held;
}

// Takes up to `amount` of the spans' time within [from, to) out of them,
// latest first or earliest first, into `out` in order.
void exchange_cut(std::vector<LineSpan>& spans, Micros from, Micros to, Micros amount, bool latest,
                  std::vector<LineSpan>& out)
{
    out.clear();
    std::vector<LineSpan> kept;
    const std::size_t n = spans.size();
    for (std::size_t i = 0; i < n; ++i) {
        const LineSpan& s = spans[latest ? n - 1 - i : i];
        const Micros a = std::max(s.from, from);
        const Micros b = std::min(s.to, to);
        if (amount == 0 || b <= a) {
            kept.push_back(s);
            continue;
        }
        const Micros cut_from = latest ? std::max(a, b - amount) : a;
        const Micros cut_to = latest ? b : std::min(b, a + amount);
        amount -= cut_to - cut_from;
        out.push_back({cut_from, cut_to});
        if (s.from < cut_from) {
            kept.push_back({s.from, cut_from});
        }
        if (cut_to < s.to) {
            kept.push_back({cut_to, s.to});
        }
    }
    const auto by_start = [](const LineSpan& x, const LineSpan& y) { return x.from < y.from; };
    std::sort(kept.begin(), kept.end(), by_start);
    std::sort(out.begin(), out.end(), by_start);
    spans.swap(kept);
}

// Puts the spans of `add` into `spans`, in order, joining those that touch.
void exchange_merge(std::vector<LineSpan>& spans, const std::vector<LineSpan>& add)
{
    std::vector<LineSpan> all;
    all.reserve(spans.size() + add.size());
    std::merge(spans.begin(), spans.end(), add.begin(), add.end(), std::back_inserter(all),
               [](const LineSpan& a, const LineSpan& b) { return a.from < b.from; });
    spans.clear();
    for (const LineSpan& s : all) {
        if (!spans.empty() && spans.back().to == s.from) {
            spans.back().to = s.to;
        } else {
            spans.push_back(s);
        }
    }
}
} // namespace

bool TimeWalk::keeps_what_waits(int id, const OmDate& end) const
{
    for (int s : m_requests[static_cast<std::size_t>(id)]->get_rdepend()) {
        const Work& w = work(s);
        const TimeRequest& r = *m_requests[static_cast<std::size_t>(s)];
        switch (w.kind) {
        case E_Outside:
            break;
        // What has no time at all is not held up by it.
        case E_Placed:
            if (!w.pieces.empty() && line(lane_of(s)).start_of(w.pieces.front().from) < end) {
                return false;
            }
            break;
        case E_Fixed:
            if (r.get_allocated().size() > 0 && r.get_allocated().start() < end) {
                return false;
            }
            break;
        case E_Dates:
            if (!r.get_start().is_ok() || r.get_start() < end) {
                return false;
            }
            break;
        default:
            return false;
        }
    }
    return true;
}

void TimeWalk::ends_moved(int id)
{
    // The start-after dates of what waits for it follow its new end.
    Work& moved = work(id);
    const OmDate was = moved.end;
    moved.end = line(lane_of(id)).end_of(moved.pieces.back().to);
    for (int s : m_requests[static_cast<std::size_t>(id)]->get_rdepend()) {
        m_awaitedMoved[static_cast<std::size_t>(s)] = 1;
        Work& w = work(s);
        if (w.kind != E_Placed) {
            continue;
        }
        if (moved.end < was && lane_of(s) >= 0) {
            OmDate& earliest = m_earlierEnd[static_cast<std::size_t>(lane_of(s))];
            if (!earliest.is_ok() || moved.end < earliest) {
                earliest = moved.end;
            }
        }
        Awaited a;
        for (int p : m_requests[static_cast<std::size_t>(s)]->get_depend()) {
            const Work& q = work(p);
            if (q.end.is_ok() && (!a.after.is_ok() || q.end > a.after)) {
                a.after = q.end;
                a.source = m_requests[static_cast<std::size_t>(p)]->get_entry_id();
            }
        }
        w.start = start_after_awaited(m_handed[static_cast<std::size_t>(s)], a);
    }
}

void TimeWalk::give_and_take(int a, int b, const std::vector<LineSpan>& to_a,
                             const std::vector<LineSpan>& to_b)
{
    exchange_merge(work(a).pieces, to_a);
    exchange_merge(work(b).pieces, to_b);
    ends_moved(a);
    ends_moved(b);
    try_again_around(a);
    try_again_around(b);
}

void TimeWalk::try_again_around(int id)
{
    // Its person, and those of what waits for it (it may start elsewhere
    // now) and of what it waits for (it may go later now), are tried again.
    m_exchangeAgain[static_cast<std::size_t>(lane_of(id))] = 1;
    const TimeRequest& r = *m_requests[static_cast<std::size_t>(id)];
    for (const auto* links : {&r.get_rdepend(), &r.get_depend()}) {
        for (int s : *links) {
            if (lane_of(s) >= 0) {
                m_exchangeAgain[static_cast<std::size_t>(lane_of(s))] = 1;
            }
        }
    }
}

bool TimeWalk::take_free(std::size_t i, ExchangeLane& x)
{
    // Work that may start before time its person has free, now that what
    // it waits for ends earlier, moves into the earliest of it: nobody is
    // idle while it waits. Less than a quarter hour is no room.
    constexpr Micros C_Least = 15LL * 60 * 1000000;
    if (x.free.free_within(x.ready[i], x.last[i]) < C_Least) {
        return false;
    }
    const int id = x.ids[i];
    Work& w = work(id);
    x.free.give_back(w.pieces);
    std::vector<LineSpan> moved;
    if (x.free.take_forward(x.ready[i], x.length[i], moved) < x.length[i]) {
        fprintf(stderr, "SHORT id %d ready %lld len %lld pieces %zu first %lld last %lld\n",
                m_requests[id]->get_entry_id(), (long long)x.ready[i], (long long)x.length[i],
                w.pieces.size(), (long long)x.first[i], (long long)x.last[i]);
    }
    w.pieces.swap(moved);
    x.note(i, w.pieces);
    ends_moved(id);
    try_again_around(id);
    refresh_waiting(x, id);
    return true;
}

bool TimeWalk::take_from_lower(std::size_t i, ExchangeLane& x)
{
    // Work of a lower priority that ran while t was ready and not done goes
    // after it: from where both may work to where t ends, t takes the first
    // of their time and the other the rest, where it then still ends by its
    // due and before all that waits for it starts. t ends earlier. Work
    // late anyway takes the time of work of its own priority with time to
    // spare too, which then still keeps its limit.
    const int t = x.ids[i];
    Work& tw = work(t);
    const Micros ready = x.ready[i];
    bool changed = false;
    std::vector<LineSpan> own;
    std::vector<LineSpan> other;
    const bool late = x.last[i] > x.limit[i];
    for (std::size_t j = late ? x.same[i] : x.lower[i]; j < x.ids.size(); ++j) {
        const Micros ends = x.last[i];
        if (ends - ready <= x.length[i]) {
            break; // it waited for nothing
        }
        const bool same = j < x.lower[i];
        if (j == i || (same && x.last[j] > x.limit[j]) || x.first[j] >= ends ||
            x.last[j] <= ready) {
            continue;
        }
        const int w = x.ids[j];
        Work& ww = work(w);
        const Micros from = std::max(ready, x.ready[j]);
        if (x.last[j] <= from) {
            continue;
        }
        const Micros moved_end = std::max(x.last[j], ends);
        // What waits for it keeps its start, so only its own due bounds it,
        // where it meets that: a due missed anyway claims no time.
        if (moved_end > (same ? x.limit[j] : x.due[j]) && (same || x.last[j] <= x.due[j])) {
            continue;
        }
        const Micros held = exchange_within(ww.pieces, from, ends);
        if (held == 0 || !keeps_what_waits(w, line(lane_of(t)).end_of(moved_end))) {
            continue;
        }
        const Micros mine = exchange_within(tw.pieces, from, ends);
        exchange_cut(ww.pieces, from, ends, held, true, other);
        exchange_cut(tw.pieces, from, ends, mine, true, own);
        exchange_merge(own, other);
        // The first of it to t, the rest to the other.
        exchange_cut(own, 0, std::numeric_limits<Micros>::max(), held, true, other);
        give_and_take(t, w, own, other);
        refresh_waiting(x, t);
        refresh_waiting(x, w);
        x.note(i, tw.pieces);
        x.note(j, ww.pieces);
        changed = true;
    }
    return changed;
}

bool TimeWalk::take_from_late(std::size_t i, ExchangeLane& x)
{
    // Where the due pushed back to it cannot be met so, its own later due
    // may still be: what waits for it is late either way.
    if (take_from_late_by(i, x, x.due[i])) {
        return true;
    }
    return x.own[i] > x.due[i] && x.last[i] > x.own[i] && take_from_late_by(i, x, x.own[i]);
}

bool TimeWalk::take_from_late_by(std::size_t i, ExchangeLane& x, Micros due_at)
{
    // Work that misses its due while other work ran before that due
    // takes that time, where that is enough to meet it and the other can
    // go after it: work late anyway, or work that then still ends by its
    // own due, and before all that waits for it starts. The late work
    // first, then the least urgent; they take d's time after the due.
    const Micros ends = x.last[i];
    if (ends <= due_at) {
        return false; // on time, or without a due
    }
    const int d = x.ids[i];
    const Micros ready = x.ready[i];
    if (ready >= due_at) {
        return false; // a due it could not meet
    }
    Work& dw = work(d);
    const WorkLine& ln = line(lane_of(d));
    // Whether it misses a due of its own, not only one pushed back to it
    // from work after it: only for that may other work miss its own.
    const bool own_late = ends > x.own[i];
    Micros late = exchange_within(dw.pieces, due_at, ends);
    const OmDate end = ln.end_of(ends);
    Micros movable = 0;
    std::vector<std::pair<bool, std::size_t>> givers; // on time, and where
    for (std::size_t j = x.ids.size(); j-- > 0;) {
        const int w = x.ids[j];
        const Work& ww = work(w);
        if (j == i || x.first[j] >= due_at || x.last[j] <= ready) {
            continue;
        }
        const bool on_time = std::max(x.last[j], ends) <= x.due[j];
        if (!on_time &&
            ((!own_late && x.last[j] <= x.due[j]) || (x.last[j] <= x.own[j] && ends > x.own[j]))) {
            continue; // a due that cannot be met makes no due met now late
        }
        if (!on_time) {
            // Late anyway against the start what waits for it needs, even
            // where that one is late anyway itself and hands nothing back.
            const OmDate limit = due_to_meet(w);
            const OmDate& handed = m_limit[static_cast<std::size_t>(w)];
            if ((!limit.is_ok() || !(ww.end > limit)) && (!handed.is_ok() || !(ww.end > handed))) {
                continue; // it would miss a due it meets now
            }
        }
        const Micros held = exchange_within(ww.pieces, ready, due_at);
        const OmDate moved_end = ww.end > end ? ww.end : end;
        if (held == 0 || !keeps_what_waits(w, moved_end)) {
            continue;
        }
        movable += held;
        givers.emplace_back(on_time, j);
    }
    if (late == 0 || movable < late) {
        return false;
    }
    std::stable_sort(givers.begin(), givers.end(),
                     [](const auto& a, const auto& b) { return !a.first && b.first; });
    std::vector<LineSpan> given;
    std::vector<LineSpan> taken;
    for (const auto& giver : givers) {
        const std::size_t j = giver.second;
        const int w = x.ids[j];
        Work& ww = work(w);
        const Micros amount = std::min(late, exchange_within(ww.pieces, ready, due_at));
        exchange_cut(ww.pieces, ready, due_at, amount, true, taken);
        exchange_cut(dw.pieces, due_at, std::numeric_limits<Micros>::max(), amount, true, given);
        give_and_take(d, w, taken, given);
        refresh_waiting(x, d);
        refresh_waiting(x, w);
        x.note(i, dw.pieces);
        x.note(j, ww.pieces);
        late -= amount;
        if (late == 0) {
            break;
        }
    }
    return true;
}

void TimeWalk::note_limits(const std::vector<TimeRequest*>& order)
{
    // The limit each piece of work must end by as the project hands it
    // back, whether or not what waits for it can keep its own: its due,
    // or the latest start of what waits for it on that one's line.
    // Repeating work hands on only what is handed to it, not a limit of
    // its own: each of its occurrences has a window of its own, and one
    // that comes too early goes after it. So the limits are the same
    // however the links were drawn.
    m_limit.assign(m_work.size(), OmDate());
    std::vector<OmDate> handed(m_work.size());
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const TimeRequest& r = **it;
        const auto id = static_cast<std::size_t>(r.get_id());
        OmDate passed;
        for (int s : r.get_rdepend()) {
            const auto q = static_cast<std::size_t>(s);
            const TimeRequest& next = *m_requests[q];
            OmDate from = next.get_repeating() ? handed[q] : m_limit[q];
            if (!from.is_ok()) {
                continue;
            }
            if (!next.get_repeating() && work(s).kind == E_Placed && lane_of(s) >= 0) {
                const WorkLine& ln = line(lane_of(s));
                const Micros length = micros_of(next.get_duration());
                from = ln.end_of(std::max<Micros>(0, ln.at(from) - length));
            }
            if (!passed.is_ok() || from < passed) {
                passed = from;
            }
        }
        handed[id] = passed;
        const OmDate& own = r.get_due_entered();
        m_limit[id] = own.is_ok() && (!passed.is_ok() || own < passed) ? own : passed;
    }
}

void TimeWalk::exchange(const std::vector<TimeRequest*>& order)
{
    note_limits(order);
    m_earlierEnd.assign(m_lane.size(), OmDate());
    std::vector<std::vector<int>> by_lane(m_lane.size());
    for (std::size_t i = 0; i < m_work.size(); ++i) {
        const Work& w = m_work[i];
        if (w.kind == E_Placed && w.done && !w.pieces.empty() && !m_requests[i]->get_repeating()) {
            by_lane[static_cast<std::size_t>(lane_of(static_cast<int>(i)))].push_back(
                static_cast<int>(i));
        }
    }
    std::vector<ExchangeLane> lanes;
    m_exchangeIndex.assign(m_work.size(), -1);
    m_awaitedMoved.assign(m_work.size(), 0);
    // Each lane's time that no work holds: the line less the work placed
    // on it, repeating work that had to follow its links included.
    std::vector<std::vector<LineSpan>> held(m_lane.size());
    for (std::size_t i = 0; i < m_work.size(); ++i) {
        const Work& w = m_work[i];
        if (w.kind == E_Placed && !w.pieces.empty()) {
            auto& into = held[static_cast<std::size_t>(lane_of(static_cast<int>(i)))];
            into.insert(into.end(), w.pieces.begin(), w.pieces.end());
        }
    }
    for (std::size_t k = 0; k < by_lane.size(); ++k) {
        if (by_lane[k].empty()) {
            continue;
        }
        lanes.emplace_back();
        ExchangeLane& x = lanes.back();
        x.lane = static_cast<int>(k);
        x.ids.swap(by_lane[k]);
        x.free = LineFree(uncovered(held[k], line(static_cast<int>(k)).length()));
        // The most urgent first, so it has the first claim.
        std::sort(x.ids.begin(), x.ids.end(), [this](int a, int b) {
            const double pa = m_raised[static_cast<std::size_t>(a)];
            const double pb = m_raised[static_cast<std::size_t>(b)];
            if (pa != pb) {
                return pa > pb;
            }
            return m_position[static_cast<std::size_t>(a)] <
                   m_position[static_cast<std::size_t>(b)];
        });
        const WorkLine& ln = line(static_cast<int>(k));
        const std::size_t n = x.ids.size();
        x.ready.resize(n);
        x.due.resize(n);
        x.own.resize(n);
        x.length.resize(n);
        x.lower.resize(n);
        x.same.resize(n);
        x.limit.resize(n);
        x.first.resize(n);
        x.last.resize(n);
        for (std::size_t i = 0; i < n; ++i) {
            x.note(i, m_work[static_cast<std::size_t>(x.ids[i])].pieces);
            m_exchangeIndex[static_cast<std::size_t>(x.ids[i])] = static_cast<int>(i);
            const auto id = static_cast<std::size_t>(x.ids[i]);
            const TimeRequest& r = *m_requests[id];
            x.ready[i] = ready_place(x.ids[i]);
            x.due[i] = r.get_due_entered().is_ok() ? ln.at(r.get_due_entered())
                                                   : std::numeric_limits<Micros>::max();
            const OmDate& own = r.get_due_own();
            x.own[i] = !own.is_ok()                 ? std::numeric_limits<Micros>::max()
                       : own == r.get_due_entered() ? x.due[i]
                                                    : ln.at(own);
            x.length[i] = micros_of(r.get_duration());
            x.limit[i] =
                m_limit[id].is_ok() ? ln.at(m_limit[id]) : std::numeric_limits<Micros>::max();
        }
        // Where the work of a lower priority than each begins.
        for (std::size_t i = n; i-- > 0;) {
            x.lower[i] = i + 1 == n || m_raised[static_cast<std::size_t>(x.ids[i])] !=
                                           m_raised[static_cast<std::size_t>(x.ids[i + 1])]
                             ? i + 1
                             : x.lower[i + 1];
        }
        for (std::size_t i = 0; i < n; ++i) {
            x.same[i] = i == 0 || m_raised[static_cast<std::size_t>(x.ids[i])] !=
                                      m_raised[static_cast<std::size_t>(x.ids[i - 1])]
                            ? i
                            : x.same[i - 1];
        }
    }
    // A few rounds over all people: time one exchange moves may open
    // another, for this person or for one whose work waits for it. Time
    // late work takes may land in the window of higher work, which the
    // next round then gives back to it.
    std::vector<char> again(m_lane.size(), 1);
    bool changed = true;
    for (int round = 0; changed && round < 8; ++round) {
        changed = false;
        m_exchangeAgain.assign(m_lane.size(), 0);
        for (ExchangeLane& x : lanes) {
            if (again[static_cast<std::size_t>(x.lane)] == 0) {
                continue; // nothing of it, nor of what it waits for, moved
            }
            // Work that waits for work that moved may start elsewhere now.
            for (std::size_t i = 0; i < x.ids.size(); ++i) {
                const auto id = static_cast<std::size_t>(x.ids[i]);
                if (m_awaitedMoved[id] != 0) {
                    m_awaitedMoved[id] = 0;
                    x.ready[i] = ready_place(x.ids[i]);
                }
            }
            for (std::size_t i = 0; i < x.ids.size(); ++i) {
                changed = take_free(i, x) || changed;
                changed = take_from_late(i, x) || changed;
                changed = take_from_lower(i, x) || changed;
            }
        }
        again.swap(m_exchangeAgain);
    }
}

void TimeWalk::refresh_waiting(ExchangeLane& x, int id)
{
    // What waits for work that moved may start elsewhere now: on this
    // person at once, on others when their turn comes again.
    for (int s : m_requests[static_cast<std::size_t>(id)]->get_rdepend()) {
        const int at = m_exchangeIndex[static_cast<std::size_t>(s)];
        if (at >= 0 && lane_of(s) == x.lane) {
            x.ready[static_cast<std::size_t>(at)] = ready_place(s);
        }
    }
}

Micros TimeWalk::ready_place(int id) const
{
    // Where it may start as the work it waits for now lies: the ends of
    // that work move with the exchanges.
    OmDate from = m_start;
    const OmDate& own = m_handed[static_cast<std::size_t>(id)].first;
    if (own.is_ok() && own > from) {
        from = own;
    }
    for (int p : m_requests[static_cast<std::size_t>(id)]->get_depend()) {
        const Work& q = work(p);
        if (q.end.is_ok() && q.end > from) {
            from = q.end;
        }
    }
    return line(lane_of(id)).at(from);
}

} // namespace allocator_steps
