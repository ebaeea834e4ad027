#include "entryorder.h"

#include "LibCore/ptrarray/omptrarray.h"
#include "ominsertionsort.h"
#include "ririzentry.h"

#include <cmath>
#include <cstddef>
#include <vector>

EntrySortKey EntrySortKey::of(const RirizEntry& entry, bool withSummary)
{
    return with_active(entry, entry.is_active(), withSummary);
}

namespace
{
// The key with or without the two order numbers and the first plan time,
// which only some orders compare. The priority and dates come from the
// entry's own pairs, as the priority, due and time parts answer them.
EntrySortKey take_key(const RirizEntry& entry, bool active, bool withSummary, bool withOrders)
{
    EntrySortKey k;
    if (withSummary) {
        k.summary = entry.get_summary();
    }
    k.type = entry.get_entrytype();
    k.derived = entry.get_derived_entrytype();
    k.complete = entry.is_complete();
    k.active = active;
    k.priority = entry.priority_pair().calc;
    if (withOrders) {
        k.maxChildPriority = entry.get_priority().get_maxchildpriority();
        k.displayOrder = entry.get_priority().get_displayorder();
        k.planStart = entry.first_plan_time();
    }
    k.id = entry.get_id();
    const OmDateSlot& slot = entry.time_pair().calc;
    k.start = slot.m_start;
    k.end = slot.m_end;
    k.startAfter = entry.start_pair().calc;
    k.due = entry.due_pair().calc;
    return k;
}
} // namespace

EntrySortKey EntrySortKey::with_active(const RirizEntry& entry, bool active, bool withSummary)
{
    return take_key(entry, active, withSummary, true);
}

namespace EntryOrder
{
namespace
{
// Position of a derived type in the application order; -1 for the rest.
int application_rank(char type)
{
    switch (type) {
    case 'A':
        return 0;
    case 'T':
        return 1;
    case 'D':
        return 2;
    case 'P':
        return 3;
    case 'L':
        return 4;
    case 'J':
        return 5;
    default:
        return -1;
    }
}

int compare_tasks(const EntrySortKey& a, const EntrySortKey& b)
{
    if (a.priority > b.priority) {
        return 0;
    }
    if (!(a.priority == b.priority)) {
        return 1;
    }
    if (b.complete) {
        // Later completions come first.
        return a.end < b.end ? 1 : 0;
    }
    if (b.active) {
        if (a.due == b.due) {
            return a.id > b.id ? 1 : 0;
        }
        return a.due < b.due ? 0 : 1;
    }
    return a.startAfter > b.startAfter ? 1 : 0;
}
} // namespace

int type_priority(char type)
{
    switch (type) {
    case 'P':
        return 1;
    case 'D':
        return 2;
    case 'L':
        return 3;
    case 'O':
        return 4;
    case 'T':
        return 5;
    case 'A':
        return 6;
    case 'Y':
        return 7;
    case 'N':
        return 8;
    case 'J':
        return 9;
    case 'R':
        return 10;
    case 'M':
        return 11;
    default:
        return 12;
    }
}

int compare_alphabetical(const EntrySortKey& a, const EntrySortKey& b)
{
    // std::string compares bytes as unsigned values, the shorter text first.
    return a.summary.compare(b.summary) >= 0 ? 1 : 0;
}

int compare_type(const EntrySortKey& a, const EntrySortKey& b)
{
    if (a.type == b.type) {
        return compare_alphabetical(a, b);
    }
    return type_priority(a.derived) >= type_priority(b.derived) ? 1 : 0;
}

int compare_application(const EntrySortKey& a, const EntrySortKey& b)
{
    if (a.derived != b.derived) {
        const int ra = application_rank(a.derived);
        const int rb = application_rank(b.derived);
        if (ra >= 0 && (rb < 0 || ra < rb)) {
            return 0;
        }
        return rb >= 0 ? 1 : 0;
    }
    switch (a.derived) {
    case 'A':
        if (a.complete != b.complete) {
            return a.complete ? 1 : 0;
        }
        return a.start < b.start ? 0 : 1;
    case 'T':
        return compare_tasks(a, b);
    case 'J':
        // Newest notes first.
        return a.start < b.start ? 1 : 0;
    default:
        return a.summary.compare(b.summary) > 0 ? 1 : 0;
    }
}

int compare_start_date(const EntrySortKey& a, const EntrySortKey& b)
{
    if (a.start == b.start) {
        return compare_application(a, b);
    }
    return a.start > b.start ? 1 : 0;
}

int compare_due_date(const EntrySortKey& a, const EntrySortKey& b)
{
    if (a.due == b.due) {
        return compare_application(a, b);
    }
    return a.due > b.due ? 1 : 0;
}

int compare_display_order(const EntrySortKey& a, const EntrySortKey& b)
{
    if (a.displayOrder == b.displayOrder) {
        return compare_application(a, b);
    }
    return a.displayOrder > b.displayOrder ? 1 : 0;
}

int compare_priority(const EntrySortKey& a, const EntrySortKey& b)
{
    if (a.priority == b.priority) {
        return compare_display_order(a, b);
    }
    return a.priority < b.priority ? 1 : 0;
}

int compare_child_priority(const EntrySortKey& a, const EntrySortKey& b)
{
    if (std::fabs(a.maxChildPriority - b.maxChildPriority) < 1e-8) {
        return a.id >= b.id ? 1 : 0;
    }
    return a.maxChildPriority <= b.maxChildPriority ? 1 : 0;
}

int compare_plan(const EntrySortKey& a, const EntrySortKey& b)
{
    if (a.priority > EntryPriority::C_PriorityUrgent ||
        b.priority > EntryPriority::C_PriorityUrgent || !a.planStart.is_ok() ||
        !b.planStart.is_ok()) {
        return compare_priority(a, b);
    }
    return a.planStart < b.planStart ? 0 : 1;
}

#define OM_ENTRY_COMPARE(name)                                                                     \
    int name(const RirizEntry& a, const RirizEntry& b)                                             \
    {                                                                                              \
        return name(EntrySortKey::of(a), EntrySortKey::of(b));                                     \
    }
OM_ENTRY_COMPARE(compare_alphabetical)
OM_ENTRY_COMPARE(compare_type)
OM_ENTRY_COMPARE(compare_application)
OM_ENTRY_COMPARE(compare_start_date)
OM_ENTRY_COMPARE(compare_due_date)
OM_ENTRY_COMPARE(compare_display_order)
OM_ENTRY_COMPARE(compare_priority)
OM_ENTRY_COMPARE(compare_child_priority)
OM_ENTRY_COMPARE(compare_plan)
#undef OM_ENTRY_COMPARE

KeyCompare compare_of(int order)
{
    switch (order) {
    case RirizEntry::E_SortApplication:
        return &compare_application;
    case RirizEntry::E_SortAlphabetical:
        return &compare_alphabetical;
    case RirizEntry::E_SortStart:
        return &compare_start_date;
    case RirizEntry::E_SortDisplay:
        return &compare_display_order;
    case RirizEntry::E_SortDue:
        return &compare_due_date;
    case RirizEntry::E_SortPriority:
        return &compare_priority;
    case RirizEntry::E_SortChildPriority:
        return &compare_child_priority;
    default:
        return nullptr;
    }
}

namespace
{
// Taking the comparison as a parameter picks the key version of the name.
bool same(KeyCompare compare, KeyCompare other)
{
    return compare == other;
}

// The keys the comparison reads. The order by child priority, taken for
// every parent in every pass, reads two numbers; the summary is copied only
// where a comparison can reach it. The active state is asked only where a
// key holds it.
template <class Active>
EntrySortKey key_with(const RirizEntry& entry, KeyCompare compare, Active active)
{
    if (same(compare, &compare_child_priority)) {
        EntrySortKey k;
        k.maxChildPriority = entry.get_priority().get_maxchildpriority();
        k.id = entry.get_id();
        return k;
    }
    if (same(compare, &compare_alphabetical) || same(compare, &compare_type)) {
        return EntrySortKey::with_active(entry, active());
    }
    // These three compare neither order number nor the first plan time.
    const bool dated = same(compare, &compare_application) || same(compare, &compare_start_date) ||
                       same(compare, &compare_due_date);
    const bool known = dated || same(compare, &compare_display_order) ||
                       same(compare, &compare_priority) || same(compare, &compare_plan);
    const char derived = entry.get_derived_entrytype();
    // These orders compare summaries only between entries of one derived
    // type other than appointments, tasks and notes.
    const bool summary = !known || (derived != 'A' && derived != 'T' && derived != 'J');
    return take_key(entry, active(), summary, !dated);
}

EntrySortKey key_for(const RirizEntry& entry, KeyCompare compare)
{
    return key_with(entry, compare, [&entry] { return entry.is_active(); });
}
} // namespace

bool reads_display_order(KeyCompare compare)
{
    return same(compare, &compare_display_order) || same(compare, &compare_priority) ||
           same(compare, &compare_plan);
}

EntrySortKey key_of(const RirizEntry& entry, KeyCompare compare, bool active)
{
    return key_with(entry, compare, [active] { return active; });
}

void sort(OmPtrArray<RirizEntry>& list, KeyCompare compare)
{
    const int n = list.size();
    if (n < 2 || compare == nullptr) {
        return;
    }
    std::vector<EntrySortKey> keys;
    keys.reserve(static_cast<std::size_t>(n));
    std::vector<int> order;
    order.reserve(static_cast<std::size_t>(n));
    std::vector<RirizEntry*> entries(list.begin(), list.end());
    for (RirizEntry* e : entries) {
        if (e == nullptr) {
            return; // an array with holes is not an entry list
        }
    }
    for (int i = 0; i < n; ++i) {
        keys.push_back(key_for(*entries[static_cast<std::size_t>(i)], compare));
        order.push_back(i);
    }
    om_insertion_sort(order, [&](int x, int y) {
        return compare(keys[static_cast<std::size_t>(x)], keys[static_cast<std::size_t>(y)]);
    });
    // Put the same pointers back in the new order; nothing is deleted.
    OmPtrArray<RirizEntry> held(false);
    held.take_all(list);
    list.reserve(n);
    for (int i : order) {
        list.push_back(entries[static_cast<std::size_t>(i)]);
    }
}
} // namespace EntryOrder
