// The placement in time order: all work but repeating work is placed again,
// walking forward through each person's free time at once (allocatorwalk).
// At every moment a person does the most urgent work that is ready, except
// in time that dated work holds before a due it can meet (allocatorholds);
// the holds are kept as late as those dues allow and shrink as the dated
// work gets done earlier, so time a hold does not need goes to the most
// urgent work at that moment, and work late anyway takes no time a due that
// can be met needs.
#include "timeallocator.h"

#include "LibCore/error/omerror.h"
#include "LibDate/dateset/omdatesetentry.h"
#include "allocatorline.h"
#include "allocatorsteps.h"
#include "allocatorwalk.h"
#include "timerequest.h"
#include "timerequestset.h"

#include <algorithm>

using namespace allocator_steps;

int TimeAllocator::place_in_time(const std::vector<TimeRequest*>& order, std::vector<char>& placed,
                                 std::unordered_map<const TimeRequestSet*, OmDate>& freed,
                                 bool& gave_back)
{
    gave_back = false;
    const std::size_t n = m_owned.size();
    const auto floating = [](const TimeRequest& r) {
        return r.get_entry_type() == 'T' && r.get_set() != nullptr && r.get_duration() > 0 &&
               !r.get_repeating();
    };
    if (std::none_of(order.begin(), order.end(),
                     [&floating](const TimeRequest* r) { return floating(*r); })) {
        return OmErrC_ok;
    }
    // The work along the longest chain from each request on: among equal
    // priorities the longer chain goes first.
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
    // A lane for every set with work taking part: its free time and the
    // time of the work placed again, which lets it go.
    Lanes lanes;
    lanes.lane_of.assign(n, -1);
    {
        std::unordered_map<const TimeRequestSet*, int> lane_by_set;
        std::vector<std::vector<OmDateSetEntry>> time;
        for (TimeRequest* r : order) {
            TimeRequestSet* set = r->get_set();
            if (r->get_entry_type() != 'T' || set == nullptr || r->get_duration() == 0) {
                continue;
            }
            const auto made = lane_by_set.emplace(set, static_cast<int>(lanes.sets.size()));
            if (made.second) {
                lanes.sets.push_back(set);
                time.emplace_back();
                const OmDateSet& free = set->get_free();
                for (int i = 0; i < free.size(); ++i) {
                    time.back().push_back(free[i]);
                }
            }
            const int k = made.first->second;
            lanes.lane_of[static_cast<std::size_t>(r->get_id())] = k;
            const OmDateSet& held = r->get_allocated();
            if (floating(*r) && held.size() > 0) {
                std::vector<OmDateSetEntry>& into = time[static_cast<std::size_t>(k)];
                for (int i = 0; i < held.size(); ++i) {
                    into.push_back(held[i]);
                }
                r->set_isallocated(false);
            }
        }
        lanes.lines.resize(lanes.sets.size());
        for (std::size_t k = 0; k < lanes.sets.size(); ++k) {
            std::vector<OmDateSetEntry>& parts = time[k];
            // By start: as numbers where each has one. Starts never repeat
            // (the pieces lie apart), so the order is the one of the dates.
            std::vector<std::pair<std::uint64_t, std::size_t>> starts(parts.size());
            bool numbered = true;
            for (std::size_t i = 0; i < parts.size() && numbered; ++i) {
                numbered = date_order_key(parts[i].m_date.m_start, starts[i].first);
                starts[i].second = i;
            }
            if (numbered) {
                std::sort(starts.begin(), starts.end());
                std::vector<OmDateSetEntry> sorted;
                sorted.reserve(parts.size());
                for (const auto& at : starts) {
                    sorted.push_back(parts[at.second]);
                }
                parts.swap(sorted);
            } else {
                std::sort(parts.begin(), parts.end(),
                          [](const OmDateSetEntry& a, const OmDateSetEntry& b) {
                              return a.m_date.m_start < b.m_date.m_start;
                          });
            }
            lanes.lines[k].build(parts);
        }
    }
    // Repeating work that must follow its links gives its time to its
    // person once it begins with what it waits for not done (see the
    // walk). Which will is not known yet: the holds count all such time as
    // free, so that no due is given up for want of time the walk then has;
    // what cannot be met after all is given up as the walk goes.
    DueHolds holds;
    {
        Lanes hold_lanes;
        const Lanes* seen = &lanes;
        for (TimeRequest* r : order) {
            const int k = lanes.lane_of[static_cast<std::size_t>(r->get_id())];
            const OmDateSet& held = r->get_allocated();
            if (k < 0 || !r->get_repeating() || r->get_depend().empty() || held.size() == 0 ||
                r->get_remaining() > 0) {
                continue;
            }
            if (seen == &lanes) {
                hold_lanes.lines = lanes.lines;
                hold_lanes.lane_of = lanes.lane_of;
                hold_lanes.sets = lanes.sets;
                seen = &hold_lanes;
            }
            hold_lanes.lines[static_cast<std::size_t>(k)].insert(held);
        }
        OM_PROPAGATE(hold_dues(order, *seen, holds));
    }
    if (stopping()) {
        return OmErrC_ok;
    }
    std::vector<TimeRequest*> by_id(n);
    for (const auto& owned : m_owned) {
        by_id[static_cast<std::size_t>(owned->get_id())] = owned.get();
    }
    TimeWalk walk(by_id, m_handedStart, m_enteredPriority, chain, m_listPosition, m_start, lanes,
                  holds);
    bool stopped = false;
    walk.run(order, m_stop, stopped);
    if (stopped) {
        return OmErrC_ok;
    }

    // The walk's pieces become the requests' time, and what they leave of
    // each line the free time; repeating work that had to follow its links
    // gives its old time back after.
    std::vector<std::pair<TimeRequest*, OmDateSet>> moved;
    std::vector<std::vector<LineSpan>> taken(lanes.sets.size());
    std::vector<OmDateSetEntry> parts;
    for (TimeRequest* request : order) {
        TimeRequest& r = *request;
        const int id = r.get_id();
        if (!walk.placed_here(id)) {
            continue;
        }
        TimeRequestSet& set = *r.get_set();
        if (walk.vacated(id)) {
            // Its old time went into the line: free unless the walk gave it out.
            OmDateSet old;
            OM_PROPAGATE(set.take_held(r, old));
        } else if (r.get_repeating()) {
            moved.emplace_back(&r, OmDateSet());
            OM_PROPAGATE(set.take_held(r, moved.back().second));
        }
        if (walk.never_ready(id)) {
            OM_PROPAGATE(set.withdraw(r));
            continue;
        }
        const auto k = static_cast<std::size_t>(lanes.lane_of[static_cast<std::size_t>(id)]);
        const std::vector<LineSpan>& pieces = walk.pieces(id);
        taken[k].insert(taken[k].end(), pieces.begin(), pieces.end());
        parts.clear();
        lanes.lines[k].slots_of(pieces, parts);
        OmDateSet placed_time;
        for (const OmDateSetEntry& e : parts) {
            if (!placed_time.append_after(e.m_date, e.m_id)) {
                placed_time.safe_add(e.m_date, e.m_id, placed_time.size(), false);
            }
        }
        OM_PROPAGATE(set.place_slots(r, placed_time, walk.start(id).first, walk.start(id).second));
        placed[static_cast<std::size_t>(id)] = 1;
    }
    for (std::size_t k = 0; k < lanes.sets.size(); ++k) {
        const std::vector<LineSpan> left = uncovered(taken[k], lanes.lines[k].length());
        parts.clear();
        lanes.lines[k].slots_of(left, parts);
        OmDateSet free;
        for (const OmDateSetEntry& e : parts) {
            if (!free.append_after(e.m_date, e.m_id)) {
                free.safe_add(e.m_date, e.m_id, free.size(), false);
            }
        }
        lanes.sets[k]->set_free(free);
    }
    // Work the exchanges ended earlier lets what waits for it start
    // earlier: the pull after may move that into time left free.
    for (std::size_t k = 0; k < lanes.sets.size(); ++k) {
        const OmDate& earlier = walk.earlier_ends()[k];
        if (earlier.is_ok()) {
            note_freed_in(freed, lanes.sets[k], earlier);
        }
    }
    for (auto& m : moved) {
        TimeRequestSet& set = *m.first->get_set();
        if (m.second.size() > 0) {
            note_freed_in(freed, &set, m.second.start());
            gave_back = true;
        }
        set.give_back(m.second);
    }
    return OmErrC_ok;
}
