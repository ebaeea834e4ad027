// What the allocator's steps share: the block its requests are made in, and
// the helpers that hand dates along the links and walk the project's
// entries. Private to the files of the steps.
#pragma once

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibDate/date/omdate.h"
#include "LibDate/dateset/omdateset.h"
#include "timeallocator.h"
#include "timerequest.h"
#include "timerequestset.h"

#include <memory>
#include <queue>
#include <unordered_map>
#include <utility>
#include <vector>

#include <sys/mman.h>

struct TimeAllocator::Blocks {
    static constexpr std::size_t C_PerBlock = 1024;
    struct alignas(TimeRequest) Place {
        unsigned char bytes[sizeof(TimeRequest)];
    };
    static constexpr std::size_t C_BlockBytes = C_PerBlock * sizeof(Place);
    struct Release {
        bool mapped = false;
        void operator()(Place* block) const
        {
            if (mapped) {
                munmap(block, C_BlockBytes);
            } else {
                delete[] block;
            }
        }
    };
    std::vector<std::unique_ptr<Place[], Release>> blocks;
    std::size_t used = C_PerBlock; // in the last block
    // A background pass's requests are mapped apart from the heap: they go
    // back to the system when the pass ends, where in the heap, made while
    // the live project and its copy are both there, they would raise its
    // high-water mark for good.
    bool mapped = false;

    void* take()
    {
        if (used == C_PerBlock) {
            void* room = mapped ? mmap(nullptr, C_BlockBytes, PROT_READ | PROT_WRITE,
                                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                : MAP_FAILED;
            if (room != MAP_FAILED) {
                blocks.emplace_back(static_cast<Place*>(room), Release{true});
            } else {
                blocks.emplace_back(new Place[C_PerBlock], Release{false});
            }
            used = 0;
        }
        return &blocks.back()[used++];
    }
};

namespace allocator_steps
{

// The project's entries in tree order, parents before their children.
template <class F> void visit_entries(const Zizev& ririz, F visit)
{
    // Depth first without recursion: a deep tree cannot exhaust the stack.
    std::vector<RirizEntry*> work;
    for (int i = ririz.get_nentries() - 1; i >= 0; --i) {
        if (RirizEntry* e = ririz.get_entry_index(i)) {
            work.push_back(e);
        }
    }
    while (!work.empty()) {
        RirizEntry* e = work.back();
        work.pop_back();
        visit(*e);
        for (int c = e->get_nchildren() - 1; c >= 0; --c) {
            if (RirizEntry* child = e->get_child_no(c)) {
                work.push_back(child);
            }
        }
    }
}

// A date handed along the links and the entry it came from.
struct Handed {
    OmDate date;
    int source = -1;
};

// Keeps the earlier (or, later, the later) of two dates handed on; the one
// held wins a tie.
inline void keep(Handed& held, const Handed& other, bool later)
{
    if (!other.date.is_ok()) {
        return;
    }
    if (!held.date.is_ok() || (later ? other.date > held.date : other.date < held.date)) {
        held = other;
    }
}

// The latest planned end of what a request waits for and whose it is, and
// whether some of it is not finished (the last such entry in waits_for).
struct Awaited {
    OmDate after;
    int source = -1;
    bool waits = false;
    int waits_for = -1;
};

// What the requests of the ids in depends wait for; entry_of gives a
// request's entry id.
template <class Depends, class EntryOf>
Awaited awaited_from(const Depends& depends, const std::vector<OmDate>& ends,
                     const std::vector<char>& unfinished, const EntryOf& entry_of)
{
    Awaited w;
    for (int p : depends) {
        const auto q = static_cast<std::size_t>(p);
        if (unfinished[q] != 0) {
            w.waits = true;
            w.waits_for = entry_of(q);
        } else if (ends[q].is_ok() && (!w.after.is_ok() || ends[q] > w.after)) {
            w.after = ends[q];
            w.source = entry_of(q);
        }
    }
    return w;
}

template <class Owned>
Awaited awaited_by(const TimeRequest& r, const std::vector<OmDate>& ends,
                   const std::vector<char>& unfinished, const Owned& owned)
{
    return awaited_from(r.get_depend(), ends, unfinished,
                        [&owned](std::size_t q) { return owned[q]->get_entry_id(); });
}

// The ids a request waits for, held apart from it.
struct IdRange {
    const int* first = nullptr;
    const int* last = nullptr;
    const int* begin() const { return first; }
    const int* end() const { return last; }
};

// What is not placed by these steps (an appointment, work without a set or
// without length) hands on what it waits for, so a chain through it holds
// as if linked past it. False for work they place.
inline bool hands_on(const TimeRequest& r, const OmDate& after, bool waits, std::size_t id,
                     std::vector<OmDate>& ends, std::vector<char>& unfinished)
{
    if (r.get_entry_type() == 'A') {
        ends[id] = after.is_ok() && after > r.get_due() ? after : r.get_due();
    } else if (r.get_set() == nullptr || r.get_duration() == 0) {
        ends[id] = after;
    } else {
        return false;
    }
    unfinished[id] = waits ? 1 : 0;
    return true;
}

// Keeps the earliest time freed in each set.
inline void note_freed_in(std::unordered_map<const TimeRequestSet*, OmDate>& freed,
                          const TimeRequestSet* set, const OmDate& from)
{
    const auto at = freed.emplace(set, from).first;
    if (from < at->second) {
        at->second = from;
    }
}

// Where work may start: its own handed start, or the end of what it waits
// for when that is later, with the entry each came from.
inline std::pair<OmDate, int> start_after_awaited(const std::pair<OmDate, int>& own,
                                                  const Awaited& w)
{
    if (w.after.is_ok() && (!own.first.is_ok() || w.after > own.first)) {
        return {w.after, w.source};
    }
    return own;
}

// Hands out the requests taking part one at a time, each once all it waits
// for among them has had its turn; among those ready, the one `later_turn`
// puts before the others. Those on a circle never come.
template <class LaterTurn> class LinkTurns
{
public:
    LinkTurns(const std::vector<TimeRequest*>& members, const std::vector<char>& taking,
              LaterTurn later_turn)
        : m_taking(taking), m_waiting(taking.size(), 0), m_ready(later_turn)
    {
        for (TimeRequest* r : members) {
            int waits = 0;
            for (int p : r->get_depend()) {
                waits += m_taking[static_cast<std::size_t>(p)] != 0 ? 1 : 0;
            }
            m_waiting[static_cast<std::size_t>(r->get_id())] = waits;
            if (waits == 0) {
                m_ready.push(r);
            }
        }
    }
    // The next request, or null when none is ready.
    template <class Owned> TimeRequest* next(const Owned& owned)
    {
        if (m_ready.empty()) {
            return nullptr;
        }
        TimeRequest* r = m_ready.top();
        m_ready.pop();
        for (int s : r->get_rdepend()) {
            const auto q = static_cast<std::size_t>(s);
            if (m_taking[q] != 0 && --m_waiting[q] == 0) {
                m_ready.push(owned[q].get());
            }
        }
        return r;
    }

private:
    const std::vector<char>& m_taking;
    std::vector<int> m_waiting;
    std::priority_queue<TimeRequest*, std::vector<TimeRequest*>, LaterTurn> m_ready;
};

} // namespace allocator_steps
