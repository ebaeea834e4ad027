// A set's free time as one line of working time, for the placement in time
// order and the holds before dues: a moment of the set is the free working
// time before it, in microseconds, so that where work goes is worked out on
// plain numbers and turned back into dates only once it is placed. Private
// to the allocator's steps.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omduration.h"

#include <cstdint>
#include <utility>
#include <vector>

class OmDateSet;
class OmDateSetEntry;
class TimeRequestSet;

namespace allocator_steps
{

using Micros = std::int64_t;

inline Micros micros_of(const OmDuration& d)
{
    return (d.get_days() * 86400 + d.get_seconds()) * 1000000 + d.get_micro();
}

inline OmDuration duration_of(Micros m)
{
    return OmDuration(0, m / 1000000, static_cast<int>(m % 1000000));
}

// A span of the line, from its first moment to the one after its last.
struct LineSpan {
    Micros from = 0;
    Micros to = 0;
};

class WorkLine
{
public:
    // The free time of a set, in order and apart.
    void build(const OmDateSet& free);
    // The same from slots in order of start, which may touch but not
    // overlap.
    void build(const std::vector<OmDateSetEntry>& slots);
    // The time of spans of the line (in order and apart), as the slots of
    // the set's time they cover, appended.
    void slots_of(const std::vector<LineSpan>& spans, std::vector<OmDateSetEntry>& out) const;
    // Takes in more time, apart from what it holds.
    void insert(const OmDateSet& more);

    Micros length() const { return m_length; }
    // The free time before the date.
    Micros at(const OmDate& date) const;
    // The date at which work that starts at the place begins, and the one
    // at which work that ends there ends: between two pieces of free time
    // the first is the start of the later piece, the second the end of the
    // earlier one.
    OmDate start_of(Micros place) const;
    OmDate end_of(Micros place) const;

private:
    struct Piece {
        OmDate start;
        OmDate end;
        Micros before = 0; // free time before the piece
        Micros after = 0;  // and up to its end
        int id = -1;       // of the slot it came from
    };
    void add_piece(const OmDate& start, const OmDate& end, int id);
    void rebuild_with(const OmDateSet& more);
    void finish();
    std::vector<Piece> m_pieces;
    // The ends as numbers of the same order, where every date has one: the
    // searches then compare numbers.
    std::vector<std::uint64_t> m_endRank;
    Micros m_length = 0;
};

// The parts of a line still free, in order and apart: what the holds take
// their time from while they are worked out.
class LineFree
{
public:
    explicit LineFree(Micros length);
    // The free parts as given, in order and apart.
    explicit LineFree(std::vector<LineSpan> free) : m_free(std::move(free)) {}

    // Takes up to the amount, earliest first from the place on; the pieces
    // taken are appended, and the amount taken returned.
    Micros take_forward(Micros from, Micros amount, std::vector<LineSpan>& taken);
    // Takes the amount latest first within the span, all of it or nothing.
    bool take_backward(Micros from, Micros to, Micros amount, std::vector<LineSpan>& taken);
    void give_back(const std::vector<LineSpan>& pieces);
    // The free time within [from, to).
    Micros free_within(Micros from, Micros to) const;

private:
    std::vector<LineSpan> m_free;
};

// The parts of a line of the given length that none of the spans covers,
// in order; the spans are put in order of their start.
std::vector<LineSpan> uncovered(std::vector<LineSpan>& spans, Micros length);

// The lines of the sets whose work the placement in time order places, and
// the lane of each request (by id; -1 for one placed by none of them).
struct Lanes {
    std::vector<TimeRequestSet*> sets;
    std::vector<WorkLine> lines;
    std::vector<int> lane_of;
};

// What the holds before dues give each request (by id): whether it holds
// time before a due it can meet, and that due (its own, or the latest start
// handed back by what waits for it).
struct DueHolds {
    std::vector<char> member; // dated, as the holds were worked out
    std::vector<char> meetable;
    std::vector<OmDate> bound;
    // The start each hands back to what it waits for, and whether that is
    // a start of its own (fixed work's, or held work's) or only what was
    // handed to it.
    std::vector<OmDate> handed;
    std::vector<char> hands_own;
};

} // namespace allocator_steps
