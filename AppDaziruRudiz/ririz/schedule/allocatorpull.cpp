// The pull: work moves into time left free before it, round after round.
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

int TimeAllocator::pull_earlier()
{
    // The loops place each set on its own, and keeping the dependencies
    // and filling short work move and withdraw work: time is left free
    // before work that could use it, while its person sits idle. Each
    // request, after all it waits for, on any resource, is pulled into the
    // earliest time left free from the earliest it can start: its own
    // start-after date as the links handed it on, and the end of what it
    // waits for as placed. Among those whose predecessors are settled the
    // most urgent goes first, as in the loops, so it has the first claim
    // on time both could use. Work only ever moves earlier and never past
    // the end of what it waits for, so no link breaks; time one request
    // frees can open time for one taken before it, so the rounds go on
    // until none moves.
    note_list_positions();
    const std::size_t n = m_owned.size();
    if (m_handedStart.size() != n) {
        return OmErrC_ok;
    }
    // The order is the same in every round: worked out once, on copies of
    // the keys.
    struct Turn {
        double priority;
        int position;
        int id;
    };
    const auto later_turn = [](const Turn& a, const Turn& b) {
        if (a.priority != b.priority) {
            return a.priority < b.priority;
        }
        return a.position > b.position;
    };
    const auto turn_of = [this](const TimeRequest& r) {
        return Turn{r.get_priority(), m_listPosition[static_cast<std::size_t>(r.get_id())],
                    r.get_id()};
    };
    std::vector<TimeRequest*> order;
    order.reserve(n);
    {
        std::vector<int> waiting(n, 0);
        std::vector<Turn> first;
        first.reserve(n);
        for (const auto& owned : m_owned) {
            const TimeRequest& r = *owned;
            // Repeating work stays where the loops put it: without links it
            // is nothing to any other request either.
            if (r.get_repeating() && r.get_depend().empty() && r.get_rdepend().empty()) {
                continue;
            }
            const auto id = static_cast<std::size_t>(r.get_id());
            waiting[id] = static_cast<int>(r.get_depend().size());
            if (waiting[id] == 0) {
                first.push_back(turn_of(r));
            }
        }
        std::priority_queue<Turn, std::vector<Turn>, decltype(later_turn)> ready(later_turn,
                                                                                 std::move(first));
        while (!ready.empty()) {
            TimeRequest* r = m_owned[static_cast<std::size_t>(ready.top().id)].get();
            ready.pop();
            order.push_back(r);
            for (int s : r->get_rdepend()) {
                if (--waiting[static_cast<std::size_t>(s)] == 0) {
                    ready.push(turn_of(*m_owned[static_cast<std::size_t>(s)]));
                }
            }
        }
        // Requests on a circle (reported when linked) stay as they are.
    }
    // What was just placed from its earliest start has no earlier time to
    // take unless time was given back before it since.
    std::vector<char> placed(n, 0);
    std::unordered_map<const TimeRequestSet*, OmDate> freed;
    bool gave_back = false;
    OM_PROPAGATE(place_in_time(order, placed, freed, gave_back));
    // Repeating work that had to follow its links gave back the time it
    // held. Where the pull below moves work into it, the placement in time
    // order runs once more with that time free, so it goes to the most
    // urgent work, the holds and exchanges kept, not to whatever the pull
    // reaches first; the pull then takes only what that leaves. Work that
    // only starts earlier since what it waits for ends earlier takes time
    // no one had: the pull alone moves it.
    for (int pass = 0;; ++pass) {
        std::int64_t pulled = 0;
        OM_PROPAGATE(pull_rounds(order, placed, freed, pulled));
        if (stopping() || pass > 0 || pulled == 0 || !gave_back) {
            return OmErrC_ok;
        }
        freed.clear();
        std::fill(placed.begin(), placed.end(), 0);
        OM_PROPAGATE(place_in_time(order, placed, freed, gave_back));
    }
}

int TimeAllocator::pull_rounds(const std::vector<TimeRequest*>& order,
                               const std::vector<char>& placed,
                               std::unordered_map<const TimeRequestSet*, OmDate>& freed,
                               std::int64_t& pulled)
{
    const std::size_t n = m_owned.size();
    if (freed.empty()) {
        // The placement in time order leaves no one idle while work waits:
        // only time that repeating work gave up by moving after what it
        // waits for can be taken earlier.
        return OmErrC_ok;
    }
    // Less than a quarter hour free is no room worth moving work for.
    const OmDuration least(15 * 60);
    std::vector<OmDate> ends(n);
    std::vector<OmDate> last_ends(n);
    std::vector<char> unfinished(n, 0);
    std::vector<char> changed(n, 1);
    // After the first round a request is looked at again only where time
    // was freed in its set before it, or what it waits for moved.
    std::unordered_map<const TimeRequestSet*, OmDate> freeing;
    const auto freed_before = [&freed, &freeing](const TimeRequestSet* set, const OmDate& when) {
        for (const auto* map : {&freed, &freeing}) {
            const auto at = map->find(set);
            if (at != map->end() && at->second < when) {
                return true;
            }
        }
        return false;
    };
    const auto note_freed = [&freeing](const TimeRequestSet* set, const OmDate& from) {
        note_freed_in(freeing, set, from);
    };
    // The rounds walk every request again and again in the order of the
    // links, far from the order the requests lie in memory: what a round
    // reads of each is gathered here, in that order, and the placement
    // noted again whenever one moves.
    struct Node {
        TimeRequest* request;
        TimeRequestSet* set;
        int id;
        bool placed_here; // not an appointment nor work without a set or length
        bool repeating;
        bool open;  // work left short, or no time held
        bool holds; // any time
        std::size_t depends_from;
        std::size_t depends_to;
        std::pair<OmDate, int> handed;
        OmDate held_start;
        OmDate held_end;
    };
    const auto note_held = [](Node& node) {
        const TimeRequest& r = *node.request;
        const OmDateSet& held = r.get_allocated();
        node.holds = held.size() > 0;
        node.open = r.get_remaining() > 0 || !node.holds;
        node.held_start = held.size() > 0 ? held.start() : OmDate();
        node.held_end = held.size() > 0 ? held.end() : OmDate();
    };
    std::vector<Node> nodes;
    nodes.reserve(order.size());
    std::vector<int> depends;
    std::vector<int> entry_of(n, -1);
    for (const auto& owned : m_owned) {
        entry_of[static_cast<std::size_t>(owned->get_id())] = owned->get_entry_id();
    }
    for (TimeRequest* request : order) {
        const TimeRequest& r = *request;
        const auto id = static_cast<std::size_t>(r.get_id());
        Node node{request,
                  r.get_set(),
                  r.get_id(),
                  r.get_entry_type() != 'A' && r.get_set() != nullptr && !(r.get_duration() == 0),
                  r.get_repeating(),
                  false,
                  false,
                  depends.size(),
                  0,
                  m_handedStart[id],
                  OmDate(),
                  OmDate()};
        depends.insert(depends.end(), r.get_depend().begin(), r.get_depend().end());
        node.depends_to = depends.size();
        note_held(node);
        nodes.push_back(node);
    }
    const auto entry_id = [&entry_of](std::size_t q) { return entry_of[q]; };
    // The ends as placed: a request that moves in the first round is then
    // seen to have moved by those after it, placed just now or not.
    for (const Node& node : nodes) {
        if (node.placed_here && !node.open) {
            ends[static_cast<std::size_t>(node.id)] = node.held_end;
        }
    }
    constexpr int C_MostRounds = 50;
    for (int round = 0; round < C_MostRounds; ++round) {
        std::int64_t moved = 0;
        std::swap(ends, last_ends);
        std::fill(ends.begin(), ends.end(), OmDate());
        std::fill(unfinished.begin(), unfinished.end(), 0);
        for (Node& node : nodes) {
            const auto id = static_cast<std::size_t>(node.id);
            const IdRange waits_on{depends.data() + node.depends_from,
                                   depends.data() + node.depends_to};
            bool moved_before = round == 0 && placed[id] == 0;
            for (int p : waits_on) {
                const auto q = static_cast<std::size_t>(p);
                moved_before = moved_before || changed[q] != 0;
            }
            const Awaited w = awaited_from(waits_on, ends, unfinished, entry_id);
            // Whether its end moved since the last round, for those after it.
            struct Settle {
                const std::vector<OmDate>& ends;
                const std::vector<OmDate>& last;
                std::vector<char>& changed;
                std::size_t id;
                ~Settle() { changed[id] = ends[id] == last[id] ? 0 : 1; }
            } settle{ends, last_ends, changed, id};
            if (!node.placed_here &&
                hands_on(*node.request, w.after, w.waits, id, ends, unfinished)) {
                continue;
            }
            TimeRequestSet* set = node.set;
            if (w.waits) {
                unfinished[id] = 1;
                continue;
            }
            const auto [start, from_source] = start_after_awaited(node.handed, w);
            const OmDate from = start.is_ok() && start > m_start ? start : m_start;
            if (node.open) {
                // Short, or withdrawn while what it waits for was short: it
                // takes what is free from its earliest start on.
                if ((moved_before || freed_before(set, m_range.m_end)) &&
                    set->free_between(from, m_range.m_end) >= least) {
                    if (node.holds) {
                        note_freed(set, node.held_start);
                    }
                    OM_PROPAGATE(set->pull_to(*node.request, from, start, from_source));
                    note_held(node);
                    ++moved;
                }
                if (node.open) {
                    unfinished[id] = 1;
                    continue;
                }
            } else if (!node.repeating && (moved_before || freed_before(set, node.held_end))) {
                // Time free before its first piece or between its pieces:
                // begun work does not wait while its person is idle either.
                const OmDate first = node.held_start;
                TimeRequest& r = *node.request;
                if (node.held_end > from && set->free_between(from, node.held_end) >= least) {
                    note_freed(set, first);
                    OM_PROPAGATE(set->pull_to(r, from, start, from_source));
                    note_held(node);
                    ++moved;
                } else if (start.is_ok() && r.get_start().is_ok() && r.get_start() > start) {
                    // Placed where it was, but free to start once what it
                    // waits for ends where it now ends.
                    r.set_start(start, from_source);
                }
            }
            ends[id] = node.held_end;
        }
        if (stopping()) {
            return OmErrC_ok;
        }
        if (moved == 0) {
            break;
        }
        freed = std::move(freeing);
        freeing.clear();
        m_stats.pulled += moved;
        pulled += moved;
        ++m_stats.pull_rounds;
    }
    return OmErrC_ok;
}
