// The walk of the placement in time order: forward through every set's line
// at once, moment by moment, each person doing the most urgent work that is
// ready, except when the dated work that can meet its due has no time left
// to spare: then the person does that work, the one due first. It decides
// only where each request's work lies on its line; the placement turns that
// into time. Private to the allocator's steps.
#pragma once

#include "allocatorline.h"

#include <cstdint>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

class TimeRequest;

namespace allocator_steps
{

class TimeWalk
{
public:
    // All by request id: the requests, the start-after dates handed along
    // the links, the priorities entered, the work along the longest chain
    // from each, and its place in the run's order.
    TimeWalk(const std::vector<TimeRequest*>& requests,
             const std::vector<std::pair<OmDate, int>>& handed, const std::vector<double>& entered,
             const std::vector<double>& chain, const std::vector<int>& position,
             const OmDate& start, Lanes& lanes, DueHolds& holds);

    // Walks the requests of the order (each after all it waits for among
    // them) until no one has work left; stops early, with `stopped` set,
    // when the stop test says so.
    void run(const std::vector<TimeRequest*>& order, const std::function<bool()>& stopping,
             bool& stopped);

    // After the walk: whether the request's work was placed on its line
    // (repeating work too, that had to follow its links), whether it never
    // became ready, its pieces, and its start-after date with its source.
    bool placed_here(int id) const { return work(id).kind == E_Placed; }
    bool never_ready(int id) const { return work(id).waiting > 0; }
    // Repeating work whose time came before the end of what it waits for:
    // that time went back into its person's line when it began.
    bool vacated(int id) const { return work(id).vacated; }
    const std::vector<LineSpan>& pieces(int id) const { return work(id).pieces; }
    const std::pair<OmDate, int>& start(int id) const { return work(id).start; }
    // After the exchanges: by lane, the earliest end they moved earlier of
    // work that other work of that lane waits for (not set where none):
    // what waits there may start earlier now, into time left free.
    const std::vector<OmDate>& earlier_ends() const { return m_earlierEnd; }

private:
    enum Kind : char {
        E_Outside, // not taking part: repeating work without links
        E_Placed,  // placed here, from its earliest start
        E_Fixed,   // repeating work, where the loops put it unless it must follow its links
        E_Dates,   // an appointment: ends at its own end or after what it waits for
        E_Through, // work without a set or length: ends when what it waits for ends
    };
    // At one moment what ends goes first, then repeating work whose time
    // begins gives it up if what it waits for is not done, then what
    // becomes ready, then the people choose their work.
    enum EventKind : char { E_Ends = 0, E_Vacate = 1, E_Ready = 2, E_Choose = 3 };
    // Small, for the queue: its date is kept apart, by `seq`.
    struct Event {
        std::uint64_t rank = 0; // of the date, when every event's date has one
        std::uint32_t seq = 0;
        int who = 0;      // request or lane
        int version = -1; // a lane's own turn, or -1 when asked from outside
        EventKind kind = E_Choose;
    };
    struct EventAfter {
        const bool* ranked;
        const std::vector<OmDate>* dates;
        bool operator()(const Event& a, const Event& b) const;
    };
    // Most urgent first: the higher priority the work runs at (its own, or
    // the highest of what waits for it); among equal ones work late anyway
    // (its due missed whatever comes first) before work with time to
    // spare, the earliest limit first, then the priority with what waiting
    // work hands back, the longer chain of work waiting on it, the run's
    // order. Late work is kept out of the time a due that can be met needs,
    // and of nothing else.
    struct Turn {
        double raised;
        bool late;
        Micros limit; // of late work, on its line
        double priority;
        double chain;
        int position;
        int id;
    };
    struct TurnAfter {
        bool operator()(const Turn& a, const Turn& b) const;
    };
    // What the time the dated work of a lane still needs leaves to spare
    // from a place on: the least of each limit less the work due by it.
    struct Spare {
        Micros slack = 0;   // may be below zero: some due cannot be met
        Micros limit = 0;   // the latest limit with the least to spare
        std::size_t at = 0; // and the place of that limit's work in the list
    };
    // A hold in the order the holds placed it: where it began, the request
    // and which of its holds it is.
    struct Held {
        Micros from;
        int id;
        int hold;
    };
    static bool later_held(const Held& a, const Held& b);
    // One person's time of one kind while the walk goes on.
    struct Lane {
        Micros at = 0;     // placed up to here
        int running = -1;  // the request at work since `at`
        Micros run_to = 0; // where its turn ends
        int version = 0;
        bool asked = false; // a turn asked for at `asked_at`
        OmDate asked_at;
        std::priority_queue<Turn, std::vector<Turn>, TurnAfter> ready;
        // Requests holding time here, not yet done, earliest limit first (of
        // equal limits, the one held first); those that stopped holding are
        // dropped when it is next read.
        std::vector<int> dated;
        // The same in the order the holds placed them, the latest first,
        // each with the hold it was put in for; those no longer holding
        // (or holding again since) are dropped when it is next read.
        std::vector<Held> packed;
        bool packed_stale = false;
        bool in_order = true;
        bool thinned = false; // some of it stopped holding
        int listings = 0;
        // Ready work with a due that holds no time: it holds time once the
        // others leave it room. `eased` counts the times they may have.
        std::vector<int> hopeful;
        int eased = 0;
        // Held work whose predecessors are still to be done: what they
        // may take as their due follows where it could start at the latest.
        int waiting_dated = 0;
        // Counts the changes to the dated work (its list, limits, work
        // left): what is worked out from it is kept until the next one.
        int changes = 0;
        int measured = -1;
        int handed = -1;
        Micros least = 0;           // see measure, less the place it stands
        std::vector<Micros> before; // the same
    };
    struct Work {
        Kind kind = E_Outside;
        bool ready = false;
        bool done = false;
        bool holding = false; // holds time before a due it can meet
        bool vacated = false; // see vacated()
        int waiting = 0;
        Micros left = 0;
        int listed = -1;    // the lane's listing of its dated work that took it in
        int listed_at = -1; // and where in that list
        int tried = -1;     // the lane's `eased` when it last found no room
        Micros limit_at = 0;
        Micros held_from = 0;    // where its hold began, for the order of equal limits
        int holds = 0;           // the holds it took up
        Micros latest_from = -1; // the latest start handed back for it
        OmDate ready_at;
        OmDate end;
        std::pair<OmDate, int> start;
        std::vector<LineSpan> pieces;
    };

    const Work& work(int id) const { return m_work[static_cast<std::size_t>(id)]; }
    Work& work(int id) { return m_work[static_cast<std::size_t>(id)]; }
    int lane_of(int id) const { return m_lanes.lane_of[static_cast<std::size_t>(id)]; }
    Lane& lane(int k) { return m_lane[static_cast<std::size_t>(k)]; }
    const WorkLine& line(int k) const { return m_lanes.lines[static_cast<std::size_t>(k)]; }

    void push(const OmDate& at, EventKind kind, int who, int version);
    void sort_known(std::size_t from);
    bool next_event(Event& e);
    void ask(int k);
    void start_holding(int id, const OmDate& bound);
    void stop_holding(int id);
    void finish(int id, const OmDate& end);
    // Dated work that can no longer meet its due holds nothing.
    void give_up(int id);
    void release(TimeRequest& r);
    // Repeating work whose time begins now while what it waits for is not
    // done must follow its links: its time goes to its person's line.
    void vacate(int id);
    void became_ready(int id);
    // Ready work with a due of its own that holds no time for it.
    bool late_anyway(int id) const;
    void raise_all(const std::vector<TimeRequest*>& order);
    Turn turn_of(int id, bool late) const;
    void push_ready(int id);
    OmDate due_to_meet(int id) const;
    bool admit(int id);
    bool admit_hopeful(int k);
    void hear();
    // The lane's dated work, earliest limit first, read once through.
    const std::vector<int>& dated_of(int k);
    Spare spare(int k, Micros from, int extra = -1, Micros extra_limit = 0);
    // Gives up what cannot meet its due until the rest can.
    void settle(int k, Micros from);
    // What waits for dated work may hold later where that work could now
    // start later: each start handed back follows, and a bound moves later
    // with it (never earlier).
    OmDate passed_on(int id) const;
    void hand_back(int k);
    void handed_changed(int id);
    void advance(int k);
    // The least time to spare from where the lane stands, noting for each
    // dated work the least before its own limit (see before).
    Micros measure(int k);
    Micros before(int k, std::size_t i) const;
    int most_urgent_ready(int k);
    void choose(int k);
    // After the walk (allocatorwalkswap): work that waited takes the time
    // of lower work, and work that can meet its due the time of work late
    // anyway, where the other can go after it.
    // One lane's work for them, most urgent first: where each may start,
    // its due (or none), its length, and where lower work begins.
    struct ExchangeLane {
        int lane = -1;
        std::vector<int> ids;
        std::vector<Micros> ready;
        std::vector<Micros> due;
        std::vector<Micros> own; // its own due alone, none pushed back to it
        std::vector<Micros> length;
        std::vector<std::size_t> lower;
        std::vector<std::size_t> same; // where the work of its priority begins
        std::vector<Micros> limit;     // its due, or the latest start handed back
        std::vector<Micros> first;     // where its work begins and ends
        std::vector<Micros> last;
        LineFree free{0}; // the lane's time no work holds
        void note(std::size_t i, const std::vector<LineSpan>& pieces)
        {
            first[i] = pieces.front().from;
            last[i] = pieces.back().to;
        }
    };
    void exchange(const std::vector<TimeRequest*>& order);
    void note_limits(const std::vector<TimeRequest*>& order);
    bool take_from_lower(std::size_t i, ExchangeLane& x);
    bool take_from_late(std::size_t i, ExchangeLane& x);
    bool take_from_late_by(std::size_t i, ExchangeLane& x, Micros due_at);
    bool take_free(std::size_t i, ExchangeLane& x);
    void try_again_around(int id);
    bool keeps_what_waits(int id, const OmDate& end) const;
    Micros ready_place(int id) const;
    void refresh_waiting(ExchangeLane& x, int id);
    void give_and_take(int a, int b, const std::vector<LineSpan>& to_a,
                       const std::vector<LineSpan>& to_b);
    void ends_moved(int id);

    const std::vector<TimeRequest*>& m_requests;
    const std::vector<std::pair<OmDate, int>>& m_handed;
    const std::vector<double>& m_entered;
    const std::vector<double>& m_chain;
    const std::vector<int>& m_position;
    OmDate m_start;
    Lanes& m_lanes; // a line takes in the time repeating work gives up
    DueHolds& m_holds;
    std::vector<Work> m_work;
    std::vector<Lane> m_lane;
    bool m_ranked = true;            // every event's date as a number
    std::vector<OmDate> m_eventDate; // by seq
    std::priority_queue<Event, std::vector<Event>, EventAfter> m_events{
        EventAfter{&m_ranked, &m_eventDate}};
    // What is known before the walk starts (most of the events: work
    // becoming ready, appointments ending) waits in order apart from the
    // queue, which then holds only what the walk adds.
    bool m_starting = true;
    std::vector<Event> m_known;
    std::size_t m_nextKnown = 0;
    OmDate m_now;
    std::vector<int> m_finished;     // done, their successors still to hear of it
    std::vector<OmDate> m_handedNow; // by id, the start handed back now
    std::vector<int> m_handedChanged;
    std::vector<double> m_raised;      // by id: the priority it runs at (raise_all)
    std::vector<char> m_exchangeAgain; // by lane: tried again next round
    std::vector<int> m_exchangeIndex;  // by id: its place in its lane's list
    std::vector<char> m_awaitedMoved;  // by id: what it waits for moved since
    std::vector<OmDate> m_limit;       // by id: its due, or the latest start handed back
    std::vector<OmDate> m_earlierEnd;  // by lane: see earlier_ends()
};

} // namespace allocator_steps
