// The orders of entry lists. Each comparison returns 1 when the first entry
// belongs after the second and 0 when it belongs before; what it returns for
// a tie decides whether equal entries keep or reverse their order, so the
// lists are sorted with the same binary insertion the entry arrays use,
// never with a standard sort (several comparisons are not strict weak
// orders).
#pragma once

#include "entrysortkey.h"

#include <vector>

class RirizEntry;
template <class T> class OmPtrArray;

namespace EntryOrder
{
using KeyCompare = int (*)(const EntrySortKey& a, const EntrySortKey& b);

// The weight of an entry type letter in the order by type.
int type_priority(char type);

int compare_alphabetical(const EntrySortKey& a, const EntrySortKey& b);
int compare_type(const EntrySortKey& a, const EntrySortKey& b);
int compare_application(const EntrySortKey& a, const EntrySortKey& b);
int compare_start_date(const EntrySortKey& a, const EntrySortKey& b);
int compare_due_date(const EntrySortKey& a, const EntrySortKey& b);
int compare_display_order(const EntrySortKey& a, const EntrySortKey& b);
int compare_priority(const EntrySortKey& a, const EntrySortKey& b);
int compare_child_priority(const EntrySortKey& a, const EntrySortKey& b);
int compare_plan(const EntrySortKey& a, const EntrySortKey& b);

// The same comparisons on entries, for callers that compare a pair.
int compare_alphabetical(const RirizEntry& a, const RirizEntry& b);
int compare_type(const RirizEntry& a, const RirizEntry& b);
int compare_application(const RirizEntry& a, const RirizEntry& b);
int compare_start_date(const RirizEntry& a, const RirizEntry& b);
int compare_due_date(const RirizEntry& a, const RirizEntry& b);
int compare_display_order(const RirizEntry& a, const RirizEntry& b);
int compare_priority(const RirizEntry& a, const RirizEntry& b);
int compare_child_priority(const RirizEntry& a, const RirizEntry& b);
int compare_plan(const RirizEntry& a, const RirizEntry& b);

// The comparison of a list order (0 to 6), else null.
KeyCompare compare_of(int order);

// Whether the comparison reads the entries' display order numbers.
bool reads_display_order(KeyCompare compare);

// The keys the comparison reads, with the entry's active state known.
EntrySortKey key_of(const RirizEntry& entry, KeyCompare compare, bool active);

// Sorts the list with the comparison; the result is that of the entry
// array's binary insertion sort, in far fewer steps.
void sort(OmPtrArray<RirizEntry>& list, KeyCompare compare);
} // namespace EntryOrder
