// A fixed set of working time with running totals over its slots, so that
// the time it holds between two moments costs a search instead of a walk.
// The request sets ask it for every overdue request they place.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omduration.h"

#include <vector>

class OmDateSet;

class WorkTimeTotals
{
public:
    WorkTimeTotals() = default;
    explicit WorkTimeTotals(const OmDateSet& time);

    // The same as time.query_range(OmDateSlot(from, to, true), -1), time
    // being the set these totals were made from, unchanged since.
    OmDuration between(const OmDateSet& time, const OmDate& from, const OmDate& to) const;

private:
    // The slot's share of the range [from, to], as query_range takes it.
    OmDuration share(int index, const OmDate& from, const OmDate& to) const;

    // Whether the slots lie in order, each ending before the next starts:
    // otherwise (or made from nothing) every query walks the set.
    bool m_ordered = false;
    std::vector<OmDate> m_starts;
    std::vector<OmDate> m_ends;
    std::vector<OmDuration> m_before; // the total of the slots before each, and of all
};
