// What the entry orders look at, taken from an entry once. A sort reads an
// entry's keys many times (some of them walk the entry's subtree), so the
// keys are gathered once per entry before the sort starts.
#pragma once

#include "LibDate/date/omdate.h"

#include <string>

class RirizEntry;

struct EntrySortKey {
    std::string summary;
    char type = 'O';
    char derived = 'O';
    bool complete = false;
    bool active = false;
    double priority = 0.0;
    double maxChildPriority = 0.0;
    int displayOrder = 0;
    int id = 0;
    OmDate start;      // start of the calculated time slot
    OmDate end;        // end of the calculated time slot
    OmDate startAfter; // calculated start-after
    OmDate due;        // calculated due date
    OmDate planStart;  // first planned time

    // Without the summary for orders that never compare it.
    static EntrySortKey of(const RirizEntry& entry, bool withSummary = true);
    // The same with the entry's active state already worked out.
    static EntrySortKey with_active(const RirizEntry& entry, bool active, bool withSummary = true);
};
