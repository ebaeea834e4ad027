#include "omdateset.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omprefetch.h"
#include "LibObject/object/omsrlvalue.h"
#include "omdatesetcutters.h"
#include "omdatesetkey.h"
#include "omdatesetlength.h"
#include "omdatesetsort.h"

#include <algorithm>
#include <map>
#include <ostream>
#include <utility>

// Member by member: every rule and entry part copies sets, mostly empty
// ones, and a default set made only to be overwritten cost as much again.
OmDateSet::OmDateSet(const OmDateSet& other)
    : OmObject(other), m_slot(other.m_slot), m_bulkSlot(other.m_bulkSlot),
      m_keepDuration(other.m_keepDuration), m_order(other.m_order), m_maxLength(other.m_maxLength),
      m_endsSorted(other.m_endsSorted)
{
}

OmDateSet& OmDateSet::operator=(const OmDateSet& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_slot = other.m_slot;
        m_bulkSlot = other.m_bulkSlot;
        m_keepDuration = other.m_keepDuration;
        m_order = other.m_order;
        m_maxLength = other.m_maxLength;
        m_endsSorted = other.m_endsSorted;
    }
    return *this;
}

bool OmDateSet::operator==(const OmDateSet& other) const
{
    if (size() != other.size() || m_bulkSlot != other.m_bulkSlot ||
        m_keepDuration != other.m_keepDuration) {
        return false;
    }
    for (int i = 0; i < size(); ++i) {
        if (m_slot.at(i) != other.m_slot.at(i)) {
            return false;
        }
    }
    return true;
}

void OmDateSet::swap_slots(OmDateSet& other) noexcept
{
    m_slot.swap(other.m_slot);
    m_bulkSlot.swap(other.m_bulkSlot);
    std::swap(m_keepDuration, other.m_keepDuration);
    std::swap(m_order, other.m_order);
    std::swap(m_maxLength, other.m_maxLength);
    std::swap(m_endsSorted, other.m_endsSorted);
}

void OmDateSet::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    register_omobject();
    clear();
    m_bulkSlot.clear();
    m_keepDuration = false;
}

void OmDateSet::clear()
{
    m_slot.clear();
    m_order = E_OrderSorted;
    m_maxLength = 0;
    m_endsSorted = true;
}

OmDateSetEntry& OmDateSet::operator[](int index)
{
    // The caller may change the entry: what the fast searches knew is void.
    order_forget();
    m_slot.forget_search_tree();
    return m_slot.at(index);
}

OmDateSlot OmDateSet::extent() const
{
    OmDateSlot span = m_slot.at(0).m_date;
    if (m_order == E_OrderSorted && m_endsSorted) {
        // Starts and ends ascend: the first start is the earliest, and the
        // first of the ends equal to the last one is the end the walk keeps.
        int k = size() - 1;
        const OmDate& last = m_slot.at(k).m_date.m_end;
        while (k > 0 && om_date_instant_cmp(m_slot.at(k - 1).m_date.m_end, last) == 0) {
            --k;
        }
        span.m_end = m_slot.at(k).m_date.m_end;
        return span;
    }
    for (int i = 1; i < size(); ++i) {
        const OmDateSlot& s = m_slot.at(i).m_date;
        if (s.m_start < span.m_start) {
            span.m_start = s.m_start;
        }
        if (s.m_end > span.m_end) {
            span.m_end = s.m_end;
        }
    }
    return span;
}

OmDuration OmDateSet::duration() const
{
    // Whole seconds that do not run backwards add up in a plain count to
    // the same fields as the durations' sums, which borrow and carry
    // (microseconds and reversed slots can leave other fields).
    constexpr std::int64_t C_Plain = std::int64_t(1) << 50;
    std::int64_t seconds = 0;
    // The scheduler asks a request's set again after steps that left it as
    // it was.
    if (m_slot.kept_seconds(seconds)) {
        return OmDuration(0, seconds, 0);
    }
    bool plain = true;
    m_slot.visit([&seconds, &plain](const OmDateSetEntry& e) {
        const OmDateSlot& s = e.m_date;
        if (s.m_start.get_microsecond() != 0 || s.m_end.get_microsecond() != 0) {
            plain = false;
            return false;
        }
        const std::int64_t length = omdateset_length_us(s);
        if (length < 0 || length >= C_Plain || seconds >= C_Plain) {
            plain = false;
            return false;
        }
        seconds += length / 1000000;
        return true;
    });
    if (plain) {
        m_slot.keep_seconds(seconds);
        return OmDuration(0, seconds, 0);
    }
    OmDuration total;
    m_slot.visit([&total](const OmDateSetEntry& e) {
        total += e.m_date.m_end - e.m_date.m_start;
        return true;
    });
    return total;
}

// ---------------------------------------------------------------------------
// What the fast searches know about the order

namespace
{

// a < b for dates that are both ok.
inline bool earlier(const OmDate& a, const OmDate& b)
{
    return om_date_instant_cmp(a, b) < 0;
}

// What the ordered bisection needs of an entry beyond the start order: an
// end not before its start or the end before it, with a key (end_keyed).
inline bool ends_in_order(const OmDateSlot* prev, const OmDateSlot& s, bool end_keyed)
{
    return end_keyed && !earlier(s.m_end, s.m_start) &&
           (prev == nullptr || !earlier(s.m_end, prev->m_end));
}

} // namespace

bool OmDateSet::order_recompute(bool set_order) const
{
    m_order = E_OrderSorted;
    m_maxLength = 0;
    m_endsSorted = true;
    bool in_set_order = true;
    const OmDateSetEntry* before = nullptr;
    const OmDateSlot* prev = nullptr;
    m_slot.visit_keying([&](const OmDateSetEntry& e, bool end_keyed) {
        const OmDateSlot& s = e.m_date;
        if (!s.is_ok()) {
            m_order = E_OrderUnsorted;
            in_set_order = false; // not looked at further
            return false;
        }
        if (set_order && before != nullptr) {
            // The set order of omdateset_reorder, for real dates.
            const int c = om_date_instant_cmp(s.m_start, prev->m_start);
            const int ce = c == 0 ? om_date_instant_cmp(s.m_end, prev->m_end) : 0;
            if (c < 0 || (c == 0 && (ce < 0 || (ce == 0 && e.m_id < before->m_id)))) {
                in_set_order = false;
            }
        }
        const std::int64_t length = omdateset_length_us(s);
        if (length == C_OmDateSetTooLong ||
            (prev != nullptr && earlier(s.m_start, prev->m_start))) {
            m_order = E_OrderUnsorted;
            in_set_order = false;
            return false;
        }
        m_maxLength = std::max(m_maxLength, length);
        if (m_endsSorted && !ends_in_order(prev, s, end_keyed)) {
            m_endsSorted = false;
        }
        prev = &s;
        before = &e;
        return true;
    });
    return !set_order || in_set_order;
}

bool OmDateSet::order_sorted() const
{
    if (m_order == E_OrderUnknown) {
        order_recompute();
    }
    return m_order == E_OrderSorted;
}

void OmDateSet::order_entry_changed(int index)
{
    // The list's copies of the slot are void whatever the order.
    m_slot.entry_changed(index);
    order_entry_placed(index);
}

void OmDateSet::order_entry_placed(int index)
{
    if (m_order != E_OrderSorted) {
        return;
    }
    // The list keyed the end as it took the entry in or was told of the
    // change.
    order_slot_placed(m_slot.at(index).m_date, m_slot.end_key_at(index) != UINT64_MAX,
                      index > 0 ? &m_slot.at(index - 1).m_date : nullptr,
                      index + 1 < size() ? &m_slot.at(index + 1).m_date : nullptr);
}

void OmDateSet::order_slot_placed(const OmDateSlot& s, bool end_keyed, const OmDateSlot* prev,
                                  const OmDateSlot* next)
{
    if (m_order != E_OrderSorted) {
        return;
    }
    const std::int64_t length = omdateset_length_us(s);
    if (!s.is_ok() || length == C_OmDateSetTooLong ||
        (prev != nullptr && prev->m_start > s.m_start) ||
        (next != nullptr && s.m_start > next->m_start)) {
        m_order = E_OrderUnsorted;
        return;
    }
    m_maxLength = std::max(m_maxLength, length);
    if (!m_endsSorted) {
        return;
    }
    if (!end_keyed || earlier(s.m_end, s.m_start) ||
        (prev != nullptr && earlier(s.m_end, prev->m_end)) ||
        (next != nullptr && earlier(next->m_end, s.m_end))) {
        m_endsSorted = false;
    }
}

template <class P> int OmDateSet::partition_from(int from, P pred) const
{
    const int n = size();
    int k = from;
    while (k < n && k < from + 2 && pred(k)) {
        ++k;
    }
    if (k == from + 2 && k < n && pred(k)) {
        int lo = k + 1;
        int hi = n;
        while (lo < hi) {
            const int mid = lo + (hi - lo) / 2;
            if (pred(mid)) {
                lo = mid + 1;
            } else {
                hi = mid;
            }
        }
        return lo;
    }
    return k;
}

int OmDateSet::first_start_after(const OmDate& date, bool inclusive) const
{
    std::uint64_t key;
    if (m_endsSorted && omdateset_key(date, key)) {
        // Entries that end before the date start before it.
        const int from = m_slot.count_ends_before(key);
        if (m_slot.has_copies()) {
            // The ranks order as the dates.
            const OmDateSetEndIndex& c = m_slot.copies();
            if (inclusive) {
                return partition_from(from, [&](int k) { return c.start_rank(k) < key; });
            }
            return partition_from(from, [&](int k) { return !(c.start_rank(k) > key); });
        }
        if (inclusive) {
            return partition_from(from, [&](int k) { return m_slot.at(k).m_date.m_start < date; });
        }
        return partition_from(from, [&](int k) { return !(m_slot.at(k).m_date.m_start > date); });
    }
    if (inclusive) {
        return m_slot.partition_point(
            [&](const OmDateSetEntry& e) { return e.m_date.m_start < date; });
    }
    return m_slot.partition_point(
        [&](const OmDateSetEntry& e) { return !(e.m_date.m_start > date); });
}

int OmDateSet::first_end_after(const OmDate& date) const
{
    std::uint64_t key;
    if (m_endsSorted && omdateset_key(date, key)) {
        // Every entry before the first that does not end before the date
        // ends before it too.
        return m_slot.count_ends_before(key);
    }
    // No entry is longer than m_maxLength, so an entry that ends after the
    // date starts at or after the date less that length. Dates stop at the
    // first year the stored text holds, so the bound may land on an entry's
    // start: the search includes it, and callers test the ends themselves.
    const OmDate bound = date - omdateset_duration_us(m_maxLength);
    return first_start_after(bound, true);
}

void OmDateSet::insert_entry(int index, OmDateSetEntry* entry)
{
    // The list keys the new entry as it takes it in.
    m_slot.insert(index, entry);
    order_entry_placed(std::min(index, size() - 1));
}

void OmDateSet::remove_entry(int index)
{
    m_slot.remove(index);
}

// ---------------------------------------------------------------------------
// Adding

void OmDateSet::add(const OmDateSlot& slot, int id)
{
    auto* entry = new OmDateSetEntry(slot, id);
    int index = 0;
    while (index < size() && !compare_omdatesetentry(m_slot.at(index), *entry)) {
        ++index;
    }
    insert_entry(index, entry);
    cleanup(false);
}

void OmDateSet::add(const OmDateSet& other)
{
    if (m_slot.empty()) {
        *this = other;
        return;
    }
    // The copies go in one by one, each from the position of the previous
    // one onward; entries before that position are never looked at again, so
    // the list is rebuilt in one pass with the unsettled part kept apart.
    std::vector<OmDateSetEntry*> original = m_slot.release();
    std::vector<OmDateSetEntry*> done;
    std::vector<OmDateSetEntry*> window; // copies at and after the scan position
    done.reserve(original.size() + static_cast<std::size_t>(other.size()));
    std::size_t next = 0; // first original entry not yet passed
    bool appending = false;
    std::vector<OmDateSetEntry*> appended;
    for (int i = 0; i < other.size(); ++i) {
        auto* copy = new OmDateSetEntry(other.m_slot.at(i));
        if (appending) {
            appended.push_back(copy);
            continue;
        }
        std::size_t w = 0;
        while (w < window.size() && !compare_omdatesetentry(*window[w], *copy)) {
            ++w;
        }
        if (w < window.size()) {
            done.insert(done.end(), window.begin(), window.begin() + static_cast<long>(w));
            window.erase(window.begin(), window.begin() + static_cast<long>(w));
            window.insert(window.begin(), copy);
            continue;
        }
        std::size_t k = next;
        while (k < original.size() && !compare_omdatesetentry(*original[k], *copy)) {
            ++k;
        }
        done.insert(done.end(), window.begin(), window.end());
        window.clear();
        done.insert(done.end(), original.begin() + static_cast<long>(next),
                    original.begin() + static_cast<long>(k));
        next = k;
        if (k < original.size()) {
            window.push_back(copy);
        } else {
            appending = true;
            appended.push_back(copy);
        }
    }
    done.insert(done.end(), window.begin(), window.end());
    done.insert(done.end(), original.begin() + static_cast<long>(next), original.end());
    done.insert(done.end(), appended.begin(), appended.end());
    m_slot.assign(std::move(done));
    order_forget();
    cleanup(false);
}

void OmDateSet::add_return(OmDateSet& other)
{
    if (m_slot.empty()) {
        *this = other;
    } else {
        int hint = 0;
        for (int i = 0; i < other.size(); ++i) {
            const OmDateSetEntry& e = other.m_slot.at(i);
            hint = safe_add(e.m_date, e.m_id, hint, true);
        }
    }
    other.clear();
}

void OmDateSet::bulk_add(const OmDateSlot& slot, int id)
{
    m_bulkSlot.emplace_back(slot, id);
}

int OmDateSet::finish_bulk_add()
{
    if (m_bulkSlot.empty()) {
        return OmErrC_ok;
    }
    // Sorted before the new entries are made, so they are made in set order
    // and the merge walks them in the order they lie in memory.
    std::vector<OmDateSetEntry*> existing = m_slot.release();
    std::vector<const OmDateSetEntry*> sources(existing.begin(), existing.end());
    sources.reserve(existing.size() + m_bulkSlot.size());
    for (const OmDateSetEntry& e : m_bulkSlot) {
        sources.push_back(&e);
    }
    std::vector<OmDateSetEntry*> all;
    all.reserve(sources.size());
    if (sources.size() < 2) {
        // A single entry is kept as it is, as cleanup keeps it.
        all = std::move(existing);
        for (const OmDateSetEntry& e : m_bulkSlot) {
            all.push_back(new OmDateSetEntry(e));
        }
        m_bulkSlot.clear();
        m_slot.assign(std::move(all));
        order_forget();
        return OmErrC_ok;
    }
    const std::vector<std::size_t> order = omdateset_sort_order(sources);
    for (std::size_t k = 0; k < order.size(); ++k) {
        // The entries are read in an order unrelated to where they lie:
        // asking for them a few steps ahead keeps memory busy instead of
        // waiting for each in turn.
        if (k + C_ReadAhead < order.size()) {
            const OmDateSetEntry* ahead = sources[order[k + C_ReadAhead]];
            om_prefetch_ends(ahead, ahead + 1);
        }
        const std::size_t i = order[k];
        if (i < existing.size()) {
            if (existing[i]->is_empty()) {
                delete existing[i];
            } else {
                all.push_back(existing[i]);
            }
        } else if (!sources[i]->is_empty()) {
            all.push_back(new OmDateSetEntry(*sources[i]));
        }
    }
    m_bulkSlot.clear();
    finish_cleanup(all, true);
    return OmErrC_ok;
}

int OmDateSet::erase(int index)
{
    if (index >= 0 && index < size()) {
        remove_entry(index);
    }
    return OmErrC_ok;
}

// ---------------------------------------------------------------------------
// Cleanup

namespace
{

// Deletes the entries of no length, keeping the others in order.
void drop_empty(std::vector<OmDateSetEntry*>& entries)
{
    std::size_t kept = 0;
    for (OmDateSetEntry* e : entries) {
        if (e->is_empty()) {
            delete e;
        } else {
            entries[kept++] = e;
        }
    }
    entries.resize(kept);
}

} // namespace

void OmDateSet::cleanup(bool sort)
{
    if (size() < 2) {
        return;
    }
    if (!sort && nothing_to_merge()) {
        // What the rebuild below leaves: the same entries in the same
        // order, the order learnt again. A request's few pieces mostly
        // stand apart.
        order_recompute(false);
        return;
    }
    std::vector<OmDateSetEntry*> entries = m_slot.release();
    drop_empty(entries);
    if (sort && entries.size() >= 2) {
        omdateset_sort(entries);
    }
    finish_cleanup(entries, sort);
}

void OmDateSet::finish_cleanup(std::vector<OmDateSetEntry*>& entries, bool sorted)
{
    merge_passes(entries);
    m_slot.assign(std::move(entries));
    // Learnt here rather than by the first search after: a free set is built
    // once and searched per request. The same walk tells whether merging
    // left sorted entries out of set order.
    if (!order_recompute(sorted)) {
        std::vector<OmDateSetEntry*> all = m_slot.release();
        omdateset_reorder(all);
        m_slot.assign(std::move(all));
        order_recompute(false);
    }
}

namespace
{

// Next live position at or after p among entries where removed ones are
// null; path compression keeps repeated look-ups over removed runs cheap.
class LiveIndex
{
public:
    explicit LiveIndex(const std::vector<OmDateSetEntry*>& entries)
        : m_entries(entries), m_next(entries.size())
    {
        for (std::size_t i = 0; i < m_next.size(); ++i) {
            m_next[i] = i + 1;
        }
    }
    std::size_t find(std::size_t p)
    {
        const std::size_t n = m_entries.size();
        std::size_t r = p;
        while (r < n && m_entries[r] == nullptr) {
            r = m_next[r];
        }
        while (p < r && p < n && m_entries[p] == nullptr) {
            const std::size_t t = m_next[p];
            m_next[p] = r;
            p = t;
        }
        return r;
    }

private:
    const std::vector<OmDateSetEntry*>& m_entries;
    std::vector<std::size_t> m_next;
};

} // namespace

bool OmDateSet::nothing_to_merge() const
{
    // The tests of merge_passes' first pass, which stops the passes when it
    // joins nothing; inline, as it is asked for every pair of neighbours.
    const auto joins = [](const OmDateSlot& a, const OmDateSlot& b) __attribute__((always_inline))
    {
        return !(a.m_start > b.m_end || a.m_end < b.m_start);
    };
    // One walk over the blocks for the neighbours (an empty entry anywhere
    // answers as well); the entries further on are looked up only past a
    // neighbour of another id.
    const int n = size();
    const OmDateSetEntry* a = nullptr;
    int i = -1; // the index of a
    bool none = true;
    m_slot.visit([&](const OmDateSetEntry& b) __attribute__((always_inline)) {
        if (b.is_empty()) {
            none = false;
            return false;
        }
        if (a != nullptr) {
            if (b.m_id == a->m_id) {
                if (joins(a->m_date, b.m_date)) {
                    none = false;
                    return false;
                }
            } else {
                for (int k = i + 2; k < n && !(m_slot.at(k).m_date.m_start > a->m_date.m_end);
                     ++k) {
                    const OmDateSetEntry& c = m_slot.at(k);
                    if (c.m_id == a->m_id && joins(a->m_date, c.m_date)) {
                        none = false;
                        return false;
                    }
                }
            }
        }
        a = &b;
        ++i;
        return true;
    });
    return none;
}

void OmDateSet::merge_passes(std::vector<OmDateSetEntry*>& entries) const
{
    bool changed = true;
    while (changed && entries.size() >= 2) {
        changed = false;
        LiveIndex live(entries);
        const std::size_t n = entries.size();
        for (std::size_t i = n - 1; i-- > 0;) {
            OmDateSetEntry* a = entries[i];
            const std::size_t j = live.find(i + 1);
            if (j >= n) {
                continue;
            }
            if (entries[j]->m_id == a->m_id) {
                if (OmDateSlot::merge(a->m_date, entries[j]->m_date, m_keepDuration)) {
                    delete entries[j];
                    entries[j] = nullptr;
                    changed = true;
                }
                continue;
            }
            std::size_t k = live.find(j + 1);
            while (k < n && !(entries[k]->m_date.m_start > a->m_date.m_end)) {
                if (entries[k]->m_id == a->m_id &&
                    OmDateSlot::merge(a->m_date, entries[k]->m_date, m_keepDuration)) {
                    delete entries[k];
                    entries[k] = nullptr;
                    changed = true;
                    // The entry that moves into this place waits for the next pass.
                    k = live.find(k + 1);
                    if (k >= n) {
                        break;
                    }
                }
                k = live.find(k + 1);
            }
        }
        entries.erase(std::remove(entries.begin(), entries.end(), nullptr), entries.end());
    }
}

// ---------------------------------------------------------------------------
// Subtracting

void OmDateSet::subtract(const OmDateSlot& slot, int id)
{
    if (m_slot.empty()) {
        return;
    }
    // The test cut starts with, before a list of cutters is made: a
    // request's time is mostly cut by a past it does not reach.
    const OmDateSlot span = extent();
    if (misses(OmDateSlot(slot.m_start, slot.m_end), span)) {
        return;
    }
    if (id < 0 && cut_head(slot)) {
        return;
    }
    std::vector<OmDateSetEntry> cutters;
    cutters.emplace_back(slot, id);
    cut(cutters, span);
}

bool OmDateSet::cut_head(const OmDateSlot& slot)
{
    const int n = size();
    if (n < 2 || !slot.m_start.is_ok() || !slot.m_end.is_ok() || !(slot.m_start < slot.m_end) ||
        !order_sorted() || !m_endsSorted || m_slot.at(0).m_date.m_start < slot.m_start) {
        return false;
    }
    // Starts and ends ascend: the entries that end by the slot's end are the
    // first ones, the others that start before it follow them.
    const OmDate& end = slot.m_end;
    int covered = 0;
    int reached = 0;
    int index = 0;
    bool plain = true;
    m_slot.visit([&](const OmDateSetEntry& e) {
        if (e.is_empty()) {
            // Dropped wherever it is; left to the whole cut.
            plain = false;
            return false;
        }
        ++index;
        if (!(e.m_date.m_start < end)) {
            return true;
        }
        reached = index;
        if (!(end < e.m_date.m_end)) {
            covered = index;
        }
        return true;
    });
    if (!plain || reached == 0) {
        return false;
    }
    std::vector<OmDateSetEntry*> entries = m_slot.release();
    for (int i = covered; i < reached; ++i) {
        OmDateSetEntry& e = *entries[static_cast<std::size_t>(i)];
        e.m_date = OmDateSlot(end, e.m_date.m_end);
    }
    for (int i = 0; i < covered; ++i) {
        delete entries[static_cast<std::size_t>(i)];
    }
    entries.erase(entries.begin(), entries.begin() + covered);
    m_slot.assign(std::move(entries));
    // As cut goes on from the entries it left.
    if (size() < 2) {
        order_recompute(false);
        return true;
    }
    order_forget();
    cleanup(false);
    return true;
}

void OmDateSet::subtract(const OmDateSet& other)
{
    std::vector<OmDateSetEntry> cutters;
    cutters.reserve(static_cast<std::size_t>(other.size()));
    for (int i = 0; i < other.size(); ++i) {
        cutters.push_back(other.m_slot.at(i));
    }
    cut(cutters);
}

void OmDateSet::cut(const std::vector<OmDateSetEntry>& cutters)
{
    if (m_slot.empty() || cutters.empty()) {
        return;
    }
    // Busy time must never stay free: every entry that meets a cutter is cut,
    // whatever its place, so the early exit looks at the earliest start and
    // the latest end of all entries, not at the first and the last entry.
    cut(cutters, extent());
}

void OmDateSet::cut(const std::vector<OmDateSetEntry>& cutters, const OmDateSlot& span)
{
    OmDate cut_start = cutters[0].m_date.m_start;
    OmDate cut_end = cutters[0].m_date.m_end;
    for (const OmDateSetEntry& c : cutters) {
        if (c.m_date.m_start < cut_start) {
            cut_start = c.m_date.m_start;
        }
        if (c.m_date.m_end > cut_end) {
            cut_end = c.m_date.m_end;
        }
    }
    if (misses(OmDateSlot(cut_start, cut_end), span)) {
        return;
    }

    OmDateSetCutters index(cutters);
    const bool was_sorted = order_sorted();
    std::vector<OmDateSetEntry*> original = m_slot.release();
    std::vector<OmDateSetEntry*> result;
    result.reserve(original.size() + cutters.size());
    for (OmDateSetEntry* e : original) {
        index.cut(e, result);
    }
    if (result.size() < 2) {
        // Kept as cleanup keeps a single entry, even an emptied one.
        m_slot.assign(std::move(result));
        order_forget();
        return;
    }
    // Cleanup's first step, dropping what was cut away whole, done here:
    // the pieces of a merged set seldom meet, and then it has nothing to
    // rebuild.
    drop_empty(result);
    if (was_sorted) {
        omdateset_sort_by_start(result);
    }
    m_slot.assign(std::move(result));
    if (size() < 2) {
        // What the cleanup of the entries before dropping learnt.
        order_recompute(false);
        return;
    }
    order_forget();
    cleanup(false);
}

// ---------------------------------------------------------------------------
// Range queries

OmDuration OmDateSet::query_range(const OmDateSlot& range, int id) const
{
    OmDuration total;
    const bool all = !range.is_ok();
    int first = 0;
    const bool fast = !all && order_sorted();
    if (fast) {
        first = first_end_after(range.m_start);
    }
    for (int i = first; i < size(); ++i) {
        const OmDateSetEntry& e = m_slot.at(i);
        if (fast && e.m_date.m_start > range.m_end) {
            break;
        }
        if (id >= 0 && e.m_id != id) {
            continue;
        }
        if (all) {
            total += e.m_date.m_end - e.m_date.m_start;
            continue;
        }
        if (range.m_start > e.m_date.m_end || range.m_end < e.m_date.m_start) {
            continue;
        }
        OmDateSlot r;
        if (OmDateSlot::intersection(range, e.m_date, r)) {
            total += r.m_end - r.m_start;
        }
    }
    return total;
}

bool OmDateSet::query_range(const OmDateSlot& range, OmDateSet& out) const
{
    bool met = false;
    int first = 0;
    const bool fast = range.m_start.is_ok() && order_sorted();
    if (fast) {
        first = first_end_after(range.m_start);
    }
    for (int i = first; i < size(); ++i) {
        const OmDateSetEntry& e = m_slot.at(i);
        if (fast && e.m_date.m_start > range.m_end) {
            break;
        }
        if (range.m_start > e.m_date.m_end || range.m_end < e.m_date.m_start) {
            continue;
        }
        met = true;
        OmDateSlot r;
        OmDateSlot::intersection(range, e.m_date, r);
        out.safe_add(r, e.m_id, i - 1, true);
    }
    return met;
}

bool OmDateSet::has_range(const OmDateSlot& range, int id) const
{
    if (!range.is_ok()) {
        for (int i = 0; i < size(); ++i) {
            if (id < 0 || m_slot.at(i).m_id == id) {
                return true;
            }
        }
        return false;
    }
    const int n = size();
    if (n == 0) {
        return false;
    }
    // Where the order is known, the search starts at the first entry that
    // could reach the range, and ends at the first that starts after it;
    // otherwise every entry is asked. Most sets asked are a request's few
    // pieces, so a range from before the first entry's end starts at it.
    const bool fast = order_sorted();
    int first = 0;
    if (fast && range.m_start > m_slot.at(0).m_date.m_end) {
        first = first_end_after(range.m_start);
    }
    for (int i = first; i < n; ++i) {
        const OmDateSetEntry& e = m_slot.at(i);
        if (fast && e.m_date.m_start > range.m_end) {
            break; // sorted by start: no later entry meets the range
        }
        if ((id < 0 || e.m_id == id) && !(range.m_start > e.m_date.m_end) &&
            !(range.m_end < e.m_date.m_start)) {
            return true;
        }
    }
    return false;
}

bool OmDateSet::match(const OmDate& date) const
{
    int first = 0;
    if (date.is_ok() && order_sorted()) {
        first = first_end_after(date);
    }
    for (int i = first; i < size(); ++i) {
        const OmDateSlot& s = m_slot.at(i).m_date;
        if (s.m_start > date) {
            return false;
        }
        if (s.within(date)) {
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------
// Position searches

int OmDateSet::safe_find(const OmDate& d, int i, bool bisect) const
{
    return position(d, i, bisect, false);
}

int OmDateSet::safe_rfind(const OmDate& d, int i, bool bisect) const
{
    return position(d, i, bisect, true);
}

namespace
{

// The bisection of position for entries in any order; slot(k) is the slot
// of entry k.
template <class S> int bisect_any(const OmDate& d, int i, int n, bool backward, S slot)
{
    int lo = i + 1;
    int hi = n - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (!(d > slot(mid).m_end)) {
            // The first such entry: the date is past the one before,
            // beyond its start (forward) or at or beyond its end
            // (backward).
            const OmDateSlot& before = slot(mid - 1);
            if (backward ? d >= before.m_end : d > before.m_start) {
                return mid;
            }
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return i + 1;
}

} // namespace

int OmDateSet::position(const OmDate& d, int i, bool bisect, bool backward) const
{
    const int n = size();
    if (n == 0) {
        return 0;
    }
    i = std::max(0, std::min(i, n - 1));
    // The hint answers when the date is not past its end (forward) or its
    // start (backward).
    const OmDateSlot& hint = m_slot.at(i).m_date;
    if (!(d > (backward ? hint.m_start : hint.m_end))) {
        return i;
    }
    if (d >= end()) {
        return n;
    }
    std::uint64_t key;
    if (bisect && m_order == E_OrderSorted && m_endsSorted && omdateset_key(d, key)) {
        return bisect_ordered(d, key, i, backward);
    }
    if (bisect) {
        // Sets out of order are searched too: one block (most sets) is
        // indexed directly.
        if (const OmDateSetEntryList::Item* items = m_slot.single_block()) {
            return bisect_any(d, i, n, backward, [items](int k) -> const OmDateSlot& {
                return items[k].entry->m_date;
            });
        }
        return bisect_any(d, i, n, backward,
                          [this](int k) -> const OmDateSlot& { return m_slot.at(k).m_date; });
    }
    for (int k = i + 1; k < n; ++k) {
        if (!(m_slot.at(k).m_date.m_end < d)) {
            return k;
        }
    }
    return i;
}

int OmDateSet::bisect_ordered(const OmDate& d, std::uint64_t key, int i, bool backward) const
{
    // Every test of the bisection compares an index with the point where the
    // ends, or the starts (forward) or ends (backward) of the entries before,
    // pass the date. With both ascending those points are found once, and
    // the steps, and so the result, are those of the plain bisection.
    const int n = size();
    const int ends_before = m_slot.count_ends_before(key);
    // Entries before ends_before pass both tests of the entry before the
    // middle.
    int passing;
    if (m_slot.has_copies()) {
        const OmDateSetEndIndex& c = m_slot.copies();
        passing = partition_from(ends_before, [&](int k) {
            return backward ? !(c.end_rank(k) > key) : c.start_rank(k) < key;
        });
    } else {
        passing = partition_from(ends_before, [&](int k) {
            const OmDateSlot& s = m_slot.at(k).m_date;
            return backward ? !(s.m_end > d) : s.m_start < d;
        });
    }
    int lo = i + 1;
    int hi = n - 1;
    while (lo <= hi) {
        const int mid = lo + (hi - lo) / 2;
        if (mid >= ends_before) {
            if (mid - 1 < passing) {
                return mid;
            }
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    return i + 1;
}

int OmDateSet::safe_add(const OmDateSlot& slot, int id, int hint, bool bisect)
{
    const int start = hint < 0 ? 0 : std::min(hint, size() - 1);
    int p = std::min(safe_find(slot.m_start, start, bisect), size());
    // The slot is joined in place to a neighbour of its id that it meets,
    // with the same result as putting it in at p and taking the merged
    // entries out again. The order is learnt from the entry that takes the
    // slot in: a slot that starts where the entry at p ends is found at p,
    // and joined to it leaves the set in order, though put in at p alone it
    // would not be.
    OmDateSlot joined = slot;
    OmDateSetEntry* holder = nullptr; // the entry that took the slot in
    if (p < size()) {
        OmDateSetEntry& next = m_slot.at(p);
        if (next.m_id == id && OmDateSlot::merge(joined, next.m_date, m_keepDuration)) {
            next.m_date = joined;
            order_entry_changed(p);
            holder = &next;
        }
    }
    if (p > 0) {
        OmDateSetEntry& prev = m_slot.at(p - 1);
        if (prev.m_id == id &&
            OmDateSlot::merge(prev.m_date, holder != nullptr ? holder->m_date : joined,
                              m_keepDuration)) {
            if (holder != nullptr) {
                remove_entry(p);
            }
            order_entry_changed(p - 1);
            return p - 1;
        }
    }
    if (holder == nullptr) {
        std::uint64_t key;
        order_slot_placed(slot, omdateset_key(slot.m_end, key),
                          p > 0 ? &m_slot.at(p - 1).m_date : nullptr,
                          p < size() ? &m_slot.at(p).m_date : nullptr);
        m_slot.insert(p, new OmDateSetEntry(slot, id), key);
    }
    return p;
}

bool OmDateSet::append_after(const OmDateSlot& slot, int id)
{
    const int n = size();
    const OmDateSlot* last = n > 0 ? &m_slot.back().m_date : nullptr;
    // Past the first and the last end safe_add finds the end of the set,
    // and there is no entry after to join nor one before that meets it.
    if (last != nullptr &&
        !(slot.m_start > m_slot.at(0).m_date.m_end && slot.m_start > last->m_end)) {
        return false;
    }
    std::uint64_t key;
    order_slot_placed(slot, omdateset_key(slot.m_end, key), last, nullptr);
    m_slot.insert(n, new OmDateSetEntry(slot, id), key);
    return true;
}

bool OmDateSet::prepend_before(const OmDateSlot& slot, int id)
{
    if (size() == 0) {
        return false;
    }
    // safe_add finds the first entry, which a slot ending before its start
    // does not meet.
    const OmDateSlot& first = m_slot.at(0).m_date;
    if (slot.m_start > first.m_end || !(slot.m_end < first.m_start)) {
        return false;
    }
    std::uint64_t key;
    order_slot_placed(slot, omdateset_key(slot.m_end, key), nullptr, &first);
    m_slot.insert(0, new OmDateSetEntry(slot, id), key);
    return true;
}

// ---------------------------------------------------------------------------
// Stored form

void OmDateSet::register_omobject()
{
    register_objectname<OmDateSet>("OmDateSet");
}

int OmDateSet::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDateSet>(out, from, "OmDateSet");
}

int OmDateSet::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    if (in != nullptr) {
        OmPtrArray<OmDateSetEntry> lines(true);
        OmSrlValueArray<OmDateSetEntry> binder(lines);
        OM_PROPAGATE(serialise_value(in, nullptr, tag, "s", binder));
        std::vector<OmDateSetEntry*> entries;
        entries.reserve(static_cast<std::size_t>(lines.size()));
        // A line without two real dates holds no time, and a slot written
        // end first is the same time in order: what is kept is what the
        // next write gives back.
        for (int i = 0; i < lines.size(); ++i) {
            const OmDateSetEntry& line = *lines[i];
            if (!line.m_date.is_ok()) {
                continue;
            }
            OmDateSetEntry* entry = new OmDateSetEntry(line);
            entry->m_date.set_start_end(line.m_date.m_start, line.m_date.m_end, true);
            entries.push_back(entry);
        }
        m_slot.assign(std::move(entries));
        order_forget();
        cleanup(true);
    }
    if (out != nullptr) {
        OmPtrArray<OmDateSetEntry> lines(false); // borrows the entries
        lines.reserve(size());
        for (int i = 0; i < size(); ++i) {
            lines.push_back(&m_slot.at(i));
        }
        OmSrlValueArray<OmDateSetEntry> binder(lines);
        OM_PROPAGATE(serialise_value(nullptr, out, tag, "s", binder));
    }
    OM_PROPAGATE(OmObject::serialise(in, out, "OmObject", version));
    return OmErrC_ok;
}

// ---------------------------------------------------------------------------

std::ostream& OmDateSet::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDateSet", os, indent);
    for (int i = 0; i < size(); ++i) {
        d.write_heading("m_slot", i);
        m_slot.at(i).dump(d.get_stream(), d.get_indent() + 1);
    }
    for (std::size_t i = 0; i < m_bulkSlot.size(); ++i) {
        d.write_heading("m_bulkSlot", static_cast<int>(i));
        m_bulkSlot[i].dump(d.get_stream(), d.get_indent() + 1);
    }
    d.add("m_keepDuration", m_keepDuration ? 1 : 0);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDateSet& set)
{
    return set.dump(os, 0);
}
