// The holds before dues: before the placement in time order, which dated
// requests can meet their due (their own, or the latest start handed back
// by what waits for them), and by when each must end. The placement then
// keeps for each of them the time it needs before that bound, as late as
// the bound allows, and gives every other moment to the most urgent work.
//
// What is handed back along the links is the same however the links were
// drawn (to the nearest entries or to all of them): work that hands back
// no start of its own (late anyway, not placed, or without a set) hands on
// what was handed to it, as a link past it would.
#include "timeallocator.h"

#include "LibCore/error/omerror.h"
#include "allocatorline.h"
#include "allocatorsteps.h"
#include "timerequest.h"
#include "timerequestset.h"

#include <algorithm>

using namespace allocator_steps;

namespace
{
// What the holds work out for one request taking part.
struct Dated {
    std::vector<LineSpan> taken; // of its lane's line, in the probe
    OmDate after;                // the latest end of what it waits for, in the probe
    OmDate end;                  // of the probe
    int turn = -1;               // in the probe
    bool open = false;           // not placed in full in the probe
    bool late = false;           // misses its own due even placed earliest due first
};

bool earlier(const OmDate& a, const OmDate& b)
{
    return a.is_ok() && (!b.is_ok() || a < b);
}

const OmDate& earliest_of(const OmDate& a, const OmDate& b)
{
    return earlier(b, a) ? b : a;
}

// A date as a number of the same order, none (blank or not set) last;
// false for a date without one.
bool order_rank(const OmDate& date, std::uint64_t& rank)
{
    if (!date.is_ok()) {
        rank = ~std::uint64_t{0};
        return true;
    }
    return TimeAllocator::date_order_key(date, rank);
}
} // namespace

int TimeAllocator::hold_dues(const std::vector<TimeRequest*>& order, const Lanes& lanes,
                             DueHolds& holds)
{
    const std::size_t n = m_owned.size();
    holds.member.assign(n, 0);
    holds.meetable.assign(n, 0);
    holds.bound.assign(n, OmDate());
    holds.handed.assign(n, OmDate());
    holds.hands_own.assign(n, 0);
    const auto lane_of = [&lanes](const TimeRequest& r) {
        return lanes.lane_of[static_cast<std::size_t>(r.get_id())];
    };
    const auto line_of = [&lanes, &lane_of](const TimeRequest& r) -> const WorkLine& {
        return lanes.lines[static_cast<std::size_t>(lane_of(r))];
    };
    const auto floating = [&lane_of](const TimeRequest& r) {
        return r.get_entry_type() == 'T' && r.get_set() != nullptr && r.get_duration() > 0 &&
               !r.get_repeating() && lane_of(r) >= 0;
    };
    const auto handed_from = [this](const TimeRequest& r, const OmDate& after) {
        const OmDate& own = m_handedStart[static_cast<std::size_t>(r.get_id())].first;
        OmDate from = own.is_ok() && own > m_start ? own : m_start;
        if (after.is_ok() && after > from) {
            from = after;
        }
        return from;
    };
    // The earliest a request could end alone, after the earliest start the
    // links handed it.
    std::vector<OmDate> earliest_end(n);
    for (TimeRequest* r : order) {
        if (floating(*r)) {
            const WorkLine& line = line_of(*r);
            earliest_end[static_cast<std::size_t>(r->get_id())] =
                line.end_of(line.at(handed_from(*r, OmDate())) + micros_of(r->get_duration()));
        }
    }

    std::vector<char> late_anyway(n, 0);
    std::vector<OmDate> ends_before(n); // of work late anyway, from the first round
    // The latest start each request hands back to what it waits for, from
    // the end of each chain back: `limit_of(r, passed)` is the limit it
    // goes by, and `by_limit(r, limit)` whether floating work hands back
    // the latest start for it rather than what was handed to it.
    const auto hand_back = [&](std::vector<OmDate>& hand, const auto& limit_of,
                               const auto& by_limit) {
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const TimeRequest& r = **it;
            const auto id = static_cast<std::size_t>(r.get_id());
            OmDate passed;
            for (int s : r.get_rdepend()) {
                passed = earliest_of(passed, hand[static_cast<std::size_t>(s)]);
            }
            const OmDate limit = limit_of(r, passed);
            if (r.get_entry_type() == 'A') {
                hand[id] = earliest_of(r.get_start(), passed);
            } else if (floating(r)) {
                hand[id] = passed;
                if (limit.is_ok() && by_limit(r, limit)) {
                    const WorkLine& line = line_of(r);
                    hand[id] = line.start_of(
                        std::max<Micros>(0, line.at(limit) - micros_of(r.get_duration())));
                }
            } else if (r.get_set() != nullptr && r.get_duration() > 0 &&
                       r.get_allocated().size() > 0) {
                hand[id] = earliest_of(r.get_allocated().start(), passed);
            } else {
                hand[id] = passed;
            }
        }
    };
    // Work that cannot end alone by the latest start its own due, or what
    // waits for it, hands back is late anyway, though what waits may be
    // late anyway too: its own due then takes no time another due needs.
    {
        std::vector<OmDate> hand(n);
        hand_back(
            hand,
            [](const TimeRequest& r, const OmDate& passed) {
                return earliest_of(r.get_due_entered(), passed);
            },
            [&](const TimeRequest& r, const OmDate& limit) {
                const auto id = static_cast<std::size_t>(r.get_id());
                if (limit < earliest_end[id]) {
                    late_anyway[id] = 1;
                    ends_before[id] = earliest_end[id];
                }
                return true;
            });
    }
    std::vector<OmDate> key(n);     // the due the probe goes by
    std::vector<OmDate> handing(n); // the latest start handed back to what it waits for
    std::vector<TimeRequest*> members;
    std::vector<int> index_of(n, -1);
    std::vector<Dated> info;
    std::vector<LineFree> free;
    std::vector<std::size_t> taken_order; // members by turn, in the last probe
    note_list_positions();
    // What takes no time here (an appointment, repeating work) goes as soon
    // as it is ready: what waits for it then waits only for the work before
    // it, however the links were drawn.
    // The dues as numbers where every one has one, for a cheaper turn.
    std::vector<std::uint64_t> key_rank(n, 0);
    std::vector<int> turn_rank(n, 0);
    bool ranked = true;
    const auto later_turn = [this, &floating, &key, &key_rank, &ranked](const TimeRequest* a,
                                                                        const TimeRequest* b) {
        const bool fa = floating(*a);
        const bool fb = floating(*b);
        if (fa != fb) {
            return fa;
        }
        const auto ia = static_cast<std::size_t>(a->get_id());
        const auto ib = static_cast<std::size_t>(b->get_id());
        if (ranked) {
            if (key_rank[ia] != key_rank[ib]) {
                return key_rank[ib] < key_rank[ia];
            }
        } else if (key[ia] != key[ib]) {
            return earlier(key[ib], key[ia]);
        }
        if (a->get_priority() != b->get_priority()) {
            return a->get_priority() < b->get_priority();
        }
        return m_listPosition[static_cast<std::size_t>(a->get_id())] >
               m_listPosition[static_cast<std::size_t>(b->get_id())];
    };
    // 1. The probe: earliest due first, each after all it waits for, in
    // the earliest time free, to learn which dues can be met and where each
    // would end. Work that misses its own due even so takes no time in the
    // round after: a due that cannot be met is no reason to take the time
    // another due needs.
    for (int round = 0; round < 2; ++round) {
        // The dues along the links, from the end of each chain back. Work
        // that could not end by the latest start handed to it even alone
        // (behind a repeat whose first due is today, say) hands that on
        // instead of one of its own: it is no reason to go first.
        hand_back(
            handing,
            [&](const TimeRequest& r, const OmDate& passed) {
                const auto id = static_cast<std::size_t>(r.get_id());
                key[id] =
                    earliest_of(late_anyway[id] != 0 ? OmDate() : r.get_due_entered(), passed);
                return key[id];
            },
            [&](const TimeRequest& r, const OmDate& limit) {
                return !(limit < earliest_end[static_cast<std::size_t>(r.get_id())]);
            });
        ranked = true;
        for (TimeRequest* r : order) {
            const auto id = static_cast<std::size_t>(r->get_id());
            ranked = ranked && order_rank(key[id], key_rank[id]);
        }
        members.clear();
        std::fill(index_of.begin(), index_of.end(), -1);
        std::vector<char> dated(n, 0);
        bool any = false;
        for (TimeRequest* r : order) {
            const auto id = static_cast<std::size_t>(r->get_id());
            if (key[id].is_ok() || late_anyway[id] != 0 || r->get_entry_type() == 'A') {
                dated[id] = 1;
                index_of[id] = static_cast<int>(members.size());
                members.push_back(r);
                any = any || (floating(*r) && late_anyway[id] == 0);
            }
        }
        if (!any) {
            return OmErrC_ok;
        }
        info.assign(members.size(), Dated());
        free.clear();
        for (const WorkLine& line : lanes.lines) {
            free.emplace_back(line.length());
        }
        // The turn as one number, so that the turns compare numbers.
        if (ranked) {
            // Sorted on copies of the keys: what takes no time first, then
            // the earlier due, the higher priority, the earlier place.
            struct Keyed {
                bool floats;
                std::uint64_t due;
                double priority;
                int position;
                int id;
            };
            std::vector<Keyed> keyed;
            keyed.reserve(members.size());
            for (const TimeRequest* r : members) {
                const auto id = static_cast<std::size_t>(r->get_id());
                keyed.push_back({floating(*r), key_rank[id], r->get_priority(), m_listPosition[id],
                                 r->get_id()});
            }
            std::sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
                if (a.floats != b.floats) {
                    return !a.floats;
                }
                if (a.due != b.due) {
                    return a.due < b.due;
                }
                if (a.priority != b.priority) {
                    return a.priority > b.priority;
                }
                return a.position < b.position;
            });
            for (std::size_t i = 0; i < keyed.size(); ++i) {
                turn_rank[static_cast<std::size_t>(keyed[i].id)] = static_cast<int>(i);
            }
        } else {
            std::vector<TimeRequest*> ranked_members(members);
            std::sort(ranked_members.begin(), ranked_members.end(),
                      [&later_turn](const TimeRequest* a, const TimeRequest* b) {
                          return later_turn(b, a);
                      });
            for (std::size_t i = 0; i < ranked_members.size(); ++i) {
                turn_rank[static_cast<std::size_t>(ranked_members[i]->get_id())] =
                    static_cast<int>(i);
            }
        }
        const auto later_rank = [&turn_rank](const TimeRequest* a, const TimeRequest* b) {
            return turn_rank[static_cast<std::size_t>(a->get_id())] >
                   turn_rank[static_cast<std::size_t>(b->get_id())];
        };
        LinkTurns<decltype(later_rank)> turns(members, dated, later_rank);
        int turn = 0;
        taken_order.clear();
        bool found_late = false;
        while (TimeRequest* taken = turns.next(m_owned)) {
            const TimeRequest& r = *taken;
            const auto id = static_cast<std::size_t>(r.get_id());
            Dated& d = info[static_cast<std::size_t>(index_of[id])];
            d.turn = turn++;
            taken_order.push_back(static_cast<std::size_t>(index_of[id]));
            for (int p : r.get_depend()) {
                const int k = index_of[static_cast<std::size_t>(p)];
                if (k < 0) {
                    continue;
                }
                const Dated& q = info[static_cast<std::size_t>(k)];
                d.open = d.open || q.open;
                if (q.end.is_ok() && (!d.after.is_ok() || q.end > d.after)) {
                    d.after = q.end;
                }
            }
            if (late_anyway[id] != 0) {
                d.end = ends_before[id];
                d.late = true;
                continue;
            }
            if (d.open) {
                continue;
            }
            if (r.get_entry_type() == 'A') {
                d.end = d.after.is_ok() && d.after > r.get_due() ? d.after : r.get_due();
            } else if (floating(r)) {
                const auto lane = static_cast<std::size_t>(lane_of(r));
                const WorkLine& line = lanes.lines[lane];
                const Micros need = micros_of(r.get_duration());
                if (free[lane].take_forward(line.at(handed_from(r, d.after)), need, d.taken) <
                    need) {
                    free[lane].give_back(d.taken);
                    d.taken.clear();
                    d.open = true;
                } else {
                    d.end = line.end_of(d.taken.back().to);
                    if (r.get_due_entered().is_ok() && d.end > r.get_due_entered()) {
                        free[lane].give_back(d.taken);
                        d.taken.clear();
                        d.late = true;
                        late_anyway[id] = 1;
                        ends_before[id] = d.end;
                        found_late = true;
                    }
                }
            } else if (r.get_set() != nullptr && r.get_duration() > 0) {
                // Repeating work stays where the loops put it.
                const OmDateSet& placed = r.get_allocated();
                d.open = r.get_remaining() > 0 || placed.size() == 0;
                d.end = !d.open && earlier(d.after, placed.end()) ? placed.end() : d.after;
            } else {
                d.end = d.after;
            }
        }
        for (Dated& d : info) {
            d.open = d.open || d.turn < 0; // on a circle
        }
        if (!found_late) {
            break;
        }
    }

    // 2. Latest end first (so each comes after all that wait for it), each
    // moves as late as its bound allows: its own due, or the earliest start
    // of what waits for it, held or fixed, handed back along the links. A
    // start that lies before the end of what the fixed work waits for is
    // not handed back: that work is late anyway.
    std::vector<std::size_t> by_end(members.size());
    for (std::size_t k = 0; k < by_end.size(); ++k) {
        by_end[k] = k;
    }
    std::vector<std::uint64_t> end_rank(members.size(), 0);
    bool ends_ranked = true;
    for (std::size_t k = 0; k < members.size() && ends_ranked; ++k) {
        ends_ranked = info[k].open || order_rank(info[k].end, end_rank[k]);
    }
    if (ends_ranked) {
        // On copies of the keys, in one block: what may end anywhere first,
        // then the latest end, then the later turn.
        struct EndKey {
            std::uint64_t placed; // 0 for work that may end anywhere
            std::uint64_t earlier_end;
            int earlier_turn;
            std::size_t at;
        };
        std::vector<EndKey> keys;
        keys.reserve(members.size());
        for (std::size_t k = 0; k < members.size(); ++k) {
            const Dated& d = info[k];
            keys.push_back({d.open ? 0U : 1U, d.open ? 0 : ~end_rank[k], -d.turn, k});
        }
        std::sort(keys.begin(), keys.end(), [](const EndKey& a, const EndKey& b) {
            if (a.placed != b.placed) {
                return a.placed < b.placed;
            }
            if (a.earlier_end != b.earlier_end) {
                return a.earlier_end < b.earlier_end;
            }
            if (a.earlier_turn != b.earlier_turn) {
                return a.earlier_turn < b.earlier_turn;
            }
            return a.at < b.at;
        });
        for (std::size_t k = 0; k < keys.size(); ++k) {
            by_end[k] = keys[k].at;
        }
    } else {
        std::sort(by_end.begin(), by_end.end(),
                  [&info, &end_rank, ends_ranked](std::size_t a, std::size_t b) {
                      const Dated& x = info[a];
                      const Dated& y = info[b];
                      if (x.open != y.open) {
                          return x.open;
                      }
                      if (!x.open) {
                          if (ends_ranked) {
                              if (end_rank[a] != end_rank[b]) {
                                  return end_rank[b] < end_rank[a];
                              }
                          } else if (x.end != y.end) {
                              return y.end < x.end;
                          }
                      }
                      return x.turn > y.turn;
                  });
    }
    // Work after what may end anywhere (work late anyway, or not placed in
    // full) holds nothing: it could not be sure to be ready in its hold.
    // Once ready it may take a hold after all (see the walk).
    std::vector<char> unsure(members.size(), 0);
    {
        // In the order of the turns: what is on a circle (no turn) first,
        // then as the probe took them.
        std::vector<std::size_t> by_turn;
        by_turn.reserve(members.size());
        for (std::size_t k = 0; k < members.size(); ++k) {
            if (info[k].turn < 0) {
                by_turn.push_back(k);
            }
        }
        by_turn.insert(by_turn.end(), taken_order.begin(), taken_order.end());
        for (std::size_t k : by_turn) {
            for (int p : members[k]->get_depend()) {
                const int q = index_of[static_cast<std::size_t>(p)];
                if (q < 0) {
                    continue;
                }
                const auto j = static_cast<std::size_t>(q);
                const TimeRequest& pr = *members[j];
                const bool sure = !info[j].open && !info[j].late &&
                                  (floating(pr) || pr.get_entry_type() == 'A' ||
                                   pr.get_set() != nullptr || pr.get_duration() == 0);
                unsure[k] = unsure[k] || !sure || unsure[j];
            }
        }
    }
    std::vector<OmDate> handed(members.size());
    for (std::size_t k : by_end) {
        TimeRequest& r = *members[k];
        Dated& d = info[k];
        const auto id = static_cast<std::size_t>(r.get_id());
        holds.member[id] = 1;
        OmDate passed;
        for (int s : r.get_rdepend()) {
            const int q = index_of[static_cast<std::size_t>(s)];
            if (q >= 0) {
                passed = earliest_of(passed, handed[static_cast<std::size_t>(q)]);
            }
        }
        handed[k] = passed;
        const auto fixed_start = [&d](const OmDate& start) {
            return !d.open && !(d.after.is_ok() && d.after > start);
        };
        holds.handed[id] = passed;
        if (r.get_entry_type() == 'A') {
            if (fixed_start(r.get_start())) {
                handed[k] = earliest_of(r.get_start(), passed);
                holds.handed[id] = handed[k];
                holds.hands_own[id] = 1;
            }
            continue;
        }
        if (!floating(r)) {
            if (r.get_set() != nullptr && r.get_allocated().size() > 0 &&
                fixed_start(r.get_allocated().start())) {
                handed[k] = earliest_of(r.get_allocated().start(), passed);
                holds.handed[id] = handed[k];
                holds.hands_own[id] = 1;
            }
            continue;
        }
        if (d.open || d.late) {
            continue;
        }
        if (unsure[k] != 0) {
            free[static_cast<std::size_t>(lane_of(r))].give_back(d.taken);
            d.taken.clear();
            continue;
        }
        const auto lane = static_cast<std::size_t>(lane_of(r));
        const WorkLine& line = lanes.lines[lane];
        const OmDate bound = earliest_of(r.get_due_entered(), passed);
        if (!bound.is_ok()) {
            // Bound by nothing after all: placed by its priority alone.
            free[lane].give_back(d.taken);
            d.taken.clear();
            continue;
        }
        const Micros first = d.taken.front().from;
        free[lane].give_back(d.taken);
        d.taken.clear();
        const Micros need = micros_of(r.get_duration());
        if (!free[lane].take_backward(first, line.at(bound), need, d.taken)) {
            free[lane].take_forward(first, need, d.taken);
        }
        handed[k] = line.start_of(d.taken.front().from);
        holds.handed[id] = handed[k];
        holds.hands_own[id] = 1;
        holds.meetable[id] = 1;
        holds.bound[id] = bound;
    }
    return OmErrC_ok;
}
