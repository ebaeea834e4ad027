// Helpers of the date set's own source files: strict orderings for sorting
// entries, lengths in microseconds, and the per-id index of slots to cut.
#pragma once

#include "omdatesetentry.h"

#include <cstdint>
#include <map>
#include <vector>

class OmDuration;

// The length in microseconds; C_OmDateSetTooLong (with the sign of the
// length) when it does not fit.
const std::int64_t C_OmDateSetTooLong = INT64_MAX;
std::int64_t omdateset_length_us(const OmDateSlot& slot);
OmDuration omdateset_duration_us(std::int64_t micro);

// Ascending set order (the reverse of compare_omdatesetentry); entries that
// order alike end in the reverse of their earlier order, as the binary
// insertion that builds a sorted tail leaves them. Blank and invalid dates
// count as equal to each other and later than every real date, so the
// comparison handed to the sort is a strict weak order.
void omdateset_sort(std::vector<OmDateSetEntry*>& entries);
// Stable sort by start only (entries of equal start keep their order).
void omdateset_sort_by_start(std::vector<OmDateSetEntry*>& entries);

// The slots to cut, merged per id into sorted, disjoint runs. Cutters with a
// negative id cut the entries of every id.
class OmDateSetCutters
{
public:
    explicit OmDateSetCutters(const std::vector<OmDateSetEntry>& cutters);
    // Cuts the runs that apply out of the entry and appends what remains to
    // out: the entry itself (changed in place) and any further pieces. An
    // entry covered whole stays as the empty slot where its time ended.
    void cut(OmDateSetEntry* entry, std::vector<OmDateSetEntry*>& out);

private:
    const std::vector<OmDateSlot>& runs_for(int id);

    std::vector<OmDateSlot> m_all;
    std::map<int, std::vector<OmDateSlot>> m_byId;
    std::map<int, std::vector<OmDateSlot>> m_merged;
};
