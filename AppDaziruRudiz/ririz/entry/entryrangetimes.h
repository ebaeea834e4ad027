// The range time queries of a whole page in one walk over the project: for
// every entry, the time spent, planned and needed in a range, each with its
// descendants. Answers the same as RirizEntry::get_spent, get_planned_time
// and get_range_time asked entry by entry, without walking each subtree
// once per row.
#pragma once

#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omduration.h"

#include <unordered_map>

class RirizEntry;
class Zizev;

class EntryRangeTimes
{
public:
    struct Row {
        OmDuration spent;
        OmDuration planned;
        OmDuration needed;
        int alert = 0;
    };

    EntryRangeTimes(const Zizev& ririz, const OmDateSlot& range, int resource);
    // Null for an id that names no entry of the project.
    const Row* find(int id) const;

private:
    std::unordered_map<int, Row> m_rows;
};
