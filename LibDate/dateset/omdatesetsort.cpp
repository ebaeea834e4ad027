#include "omdatesetsort.h"

#include "omdatesetkey.h"

#include <algorithm>
#include <cstdint>

int omdateset_date_cmp(const OmDate& a, const OmDate& b)
{
    const bool ao = a.is_ok();
    const bool bo = b.is_ok();
    if (!ao || !bo) {
        return ao == bo ? 0 : (ao ? -1 : 1);
    }
    return om_date_instant_cmp(a, b);
}

namespace
{

bool entry_before(const OmDateSetEntry* a, const OmDateSetEntry* b)
{
    int c = omdateset_date_cmp(a->m_date.m_start, b->m_date.m_start);
    if (c != 0) {
        return c < 0;
    }
    c = omdateset_date_cmp(a->m_date.m_end, b->m_date.m_end);
    if (c != 0) {
        return c < 0;
    }
    return a->m_id < b->m_id;
}

bool start_before(const OmDateSetEntry* a, const OmDateSetEntry* b)
{
    return omdateset_date_cmp(a->m_date.m_start, b->m_date.m_start) < 0;
}

} // namespace

namespace
{

// The fields entry_before compares, copied out of the entries so that the
// sort walks one array instead of following a pointer per comparison (large
// shuffled sets otherwise spend their time waiting for memory). A date that
// is not ok has only its flag set, so all of them compare equal.
struct DateKey {
    std::uint64_t high; // not-ok flag, year
    std::uint64_t low;  // day, second
    std::uint32_t micro;
};

std::uint32_t biased(int value)
{
    return static_cast<std::uint32_t>(value) ^ 0x80000000u;
}

DateKey date_key(const OmDate& d)
{
    if (!d.is_ok()) {
        return {std::uint64_t(1) << 32, 0, 0};
    }
    return {biased(d.get_year()),
            (std::uint64_t(biased(d.get_day_of_year())) << 32) | biased(d.get_second_of_day()),
            biased(d.get_microsecond())};
}

int key_cmp(const DateKey& a, const DateKey& b)
{
    if (a.high != b.high) {
        return a.high < b.high ? -1 : 1;
    }
    if (a.low != b.low) {
        return a.low < b.low ? -1 : 1;
    }
    if (a.micro != b.micro) {
        return a.micro < b.micro ? -1 : 1;
    }
    return 0;
}

struct EntryKey {
    DateKey start;
    DateKey end;
    int id;
    std::uint32_t position;
};

// entry_before, then the later position first: the order a stable sort of
// the reversed list gives, as a strict total order.
bool key_before(const EntryKey& a, const EntryKey& b)
{
    int c = key_cmp(a.start, b.start);
    if (c != 0) {
        return c < 0;
    }
    c = key_cmp(a.end, b.end);
    if (c != 0) {
        return c < 0;
    }
    if (a.id != b.id) {
        return a.id < b.id;
    }
    return a.position > b.position;
}

struct Ranked {
    std::uint64_t rank;
    std::uint32_t position;
};

// Stable least-significant-digit radix sort on the rank: linear in the
// count, where a comparison sort of a large set costs more per entry the
// larger the set.
void radix_sort_ranked(std::vector<Ranked>& items)
{
    const int C_Bits = 11;
    const std::size_t C_Buckets = std::size_t(1) << C_Bits;
    const int C_Passes = (64 + C_Bits - 1) / C_Bits;
    std::vector<std::uint32_t> counts(C_Passes * C_Buckets, 0);
    for (const Ranked& r : items) {
        for (int p = 0; p < C_Passes; ++p) {
            ++counts[static_cast<std::size_t>(p) * C_Buckets +
                     ((r.rank >> (p * C_Bits)) & (C_Buckets - 1))];
        }
    }
    std::vector<Ranked> other(items.size());
    for (int p = 0; p < C_Passes; ++p) {
        std::uint32_t* count = &counts[static_cast<std::size_t>(p) * C_Buckets];
        // A digit that every rank shares moves nothing.
        const std::uint64_t digit = (items.front().rank >> (p * C_Bits)) & (C_Buckets - 1);
        if (count[digit] == items.size()) {
            continue;
        }
        std::uint32_t sum = 0;
        for (std::size_t b = 0; b < C_Buckets; ++b) {
            const std::uint32_t c = count[b];
            count[b] = sum;
            sum += c;
        }
        for (const Ranked& r : items) {
            other[count[(r.rank >> (p * C_Bits)) & (C_Buckets - 1)]++] = r;
        }
        items.swap(other);
    }
}

// The keys' order through a radix sort on the starts, then a sort of each run
// of equal starts by the whole key; false when a start has no rank.
bool rank_order(const std::vector<const OmDateSetEntry*>& entries,
                const std::vector<EntryKey>& keys, std::vector<std::size_t>& order)
{
    std::vector<Ranked> items(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!omdateset_rank(entries[i]->m_date.m_start, items[i].rank)) {
            return false;
        }
        items[i].position = static_cast<std::uint32_t>(i);
    }
    radix_sort_ranked(items);
    const auto before = [&keys](const Ranked& a, const Ranked& b) {
        return key_before(keys[a.position], keys[b.position]);
    };
    order.clear();
    order.reserve(items.size());
    for (std::size_t i = 0; i < items.size();) {
        std::size_t j = i + 1;
        while (j < items.size() && items[j].rank == items[i].rank) {
            ++j;
        }
        if (j - i > 1) {
            std::sort(items.begin() + static_cast<long>(i), items.begin() + static_cast<long>(j),
                      before);
        }
        for (; i < j; ++i) {
            order.push_back(items[i].position);
        }
    }
    return true;
}

} // namespace

std::vector<std::size_t> omdateset_sort_order(const std::vector<const OmDateSetEntry*>& entries)
{
    std::vector<EntryKey> keys;
    keys.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const OmDateSlot& s = entries[i]->m_date;
        keys.push_back({date_key(s.m_start), date_key(s.m_end), entries[i]->m_id,
                        static_cast<std::uint32_t>(i)});
    }
    std::vector<std::size_t> order;
    const std::size_t C_RadixFrom = 512;
    if (std::is_sorted(keys.begin(), keys.end(), key_before)) {
        // Already in order.
    } else if (keys.size() >= C_RadixFrom && rank_order(entries, keys, order)) {
        return order;
    } else {
        std::sort(keys.begin(), keys.end(), key_before);
    }
    order.reserve(keys.size());
    for (const EntryKey& k : keys) {
        order.push_back(k.position);
    }
    return order;
}

void omdateset_sort(std::vector<OmDateSetEntry*>& entries)
{
    const std::vector<std::size_t> order =
        omdateset_sort_order(std::vector<const OmDateSetEntry*>(entries.begin(), entries.end()));
    std::vector<OmDateSetEntry*> sorted;
    sorted.reserve(entries.size());
    for (const std::size_t i : order) {
        sorted.push_back(entries[i]);
    }
    entries.swap(sorted);
}

void omdateset_reorder(std::vector<OmDateSetEntry*>& entries)
{
    if (!std::is_sorted(entries.begin(), entries.end(), entry_before)) {
        std::stable_sort(entries.begin(), entries.end(), entry_before);
    }
}

void omdateset_sort_by_start(std::vector<OmDateSetEntry*>& entries)
{
    if (!std::is_sorted(entries.begin(), entries.end(), start_before)) {
        std::stable_sort(entries.begin(), entries.end(), start_before);
    }
}
