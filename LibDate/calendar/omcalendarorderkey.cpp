#include "omcalendarorderkey.h"

#include "LibCore/omprefetch.h"

#include <algorithm>
#include <limits>

namespace
{
// Room for n items in memory kept from sort to sort (the sorted keys and
// the caller's keys trade places at each sort): past its size the
// memory grows by half, so calendars a little larger each time do not get
// new memory (touched for the first time) on every sort.
template <class V> void make_room(V& v, std::size_t n)
{
    if (v.capacity() < n) {
        v.reserve(std::max(n, v.capacity() + v.capacity() / 2));
    }
}

// Below this many keys a comparison sort is cheaper than counting passes.
const std::size_t C_RadixKeys = 64;

using Packed = OmCalendarOrderKey::Packed;

// Bits needed for values from 0 to `top`.
int width(std::uint64_t top)
{
    int bits = 0;
    while (bits < 64 && (top >> bits) != 0) {
        ++bits;
    }
    return bits;
}

// Each key as one number in the same order: the lead above the instant, the
// instant counted in microseconds from the first year present, blank and
// invalid starts one past the last instant. False when they do not fit.
bool pack(const std::vector<OmCalendarOrderKey>& keys, std::vector<Packed>& out)
{
    // The keys' days are those of the UTC fields: a day of seconds.
    const std::int64_t C_DayMicros = 86400LL * 1000000LL;
    std::int64_t lead_min = std::numeric_limits<std::int64_t>::max();
    std::int64_t lead_max = std::numeric_limits<std::int64_t>::min();
    std::int64_t year_min = lead_min;
    std::int64_t year_max = lead_max;
    for (const OmCalendarOrderKey& key : keys) {
        lead_min = std::min<std::int64_t>(lead_min, key.m_lead);
        lead_max = std::max<std::int64_t>(lead_max, key.m_lead);
        if (key.m_unset != 0) {
            continue;
        }
        if (key.m_day < 0 || key.m_day > 366 || key.m_second < 0 || key.m_second >= 86400 ||
            key.m_micro < 0 || key.m_micro >= 1000000) {
            return false;
        }
        year_min = std::min<std::int64_t>(year_min, key.m_year);
        year_max = std::max<std::int64_t>(year_max, key.m_year);
    }
    if (year_min > year_max) {
        year_min = year_max = 0;
    }
    // 367 day numbers a year, so a day never runs into the next year.
    if (year_max - year_min >= 100000) {
        return false;
    }
    const std::uint64_t unset = static_cast<std::uint64_t>(year_max - year_min + 1) * 367 *
                                static_cast<std::uint64_t>(C_DayMicros);
    const int instant_bits = width(unset);
    const int lead_bits = width(static_cast<std::uint64_t>(lead_max - lead_min));
    if (instant_bits + lead_bits > 64) {
        return false;
    }
    out.resize(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const OmCalendarOrderKey& key = keys[i];
        std::uint64_t instant = unset;
        if (key.m_unset == 0) {
            const auto days = static_cast<std::uint64_t>((key.m_year - year_min) * 367 + key.m_day);
            instant = days * static_cast<std::uint64_t>(C_DayMicros) +
                      static_cast<std::uint64_t>(key.m_second) * 1000000u +
                      static_cast<std::uint64_t>(key.m_micro);
        }
        const auto lead = static_cast<std::uint64_t>(key.m_lead - lead_min);
        out[i].key = lead_bits == 0 ? instant : (lead << instant_bits) | instant;
        out[i].index = static_cast<std::uint32_t>(i);
    }
    return true;
}

// A stable least-significant-byte radix sort over the bytes that differ
// between the keys.
void radix_sort(std::vector<Packed>& items, std::vector<Packed>& spare)
{
    std::uint64_t differ = 0;
    for (const Packed& item : items) {
        differ |= item.key ^ items[0].key;
    }
    spare.resize(items.size());
    std::uint32_t counts[256];
    for (int shift = 0; shift < 64; shift += 8) {
        if (((differ >> shift) & 0xff) == 0) {
            continue;
        }
        std::fill(counts, counts + 256, 0u);
        for (const Packed& item : items) {
            ++counts[(item.key >> shift) & 0xff];
        }
        std::uint32_t sum = 0;
        for (std::uint32_t& count : counts) {
            const std::uint32_t c = count;
            count = sum;
            sum += c;
        }
        for (const Packed& item : items) {
            spare[counts[(item.key >> shift) & 0xff]++] = item;
        }
        items.swap(spare);
    }
}
} // namespace

void OmCalendarOrderKey::sort(std::vector<OmCalendarOrderKey>& keys)
{
    Space space;
    sort(keys, space);
}

void OmCalendarOrderKey::sort(std::vector<OmCalendarOrderKey>& keys, Space& space)
{
    if (keys.size() < C_RadixKeys || !pack(keys, space.packed)) {
        std::stable_sort(keys.begin(), keys.end());
        return;
    }
    radix_sort(space.packed, space.spare);
    std::vector<OmCalendarOrderKey>& sorted = space.sorted;
    sorted.clear();
    make_room(sorted, keys.size());
    // The keys are read in their new order, far apart: ask a few ahead.
    const std::vector<Packed>& order = space.packed;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i + C_ReadAhead < order.size()) {
            om_prefetch(&keys[order[i + C_ReadAhead].index]);
        }
        sorted.push_back(keys[order[i].index]);
    }
    keys.swap(sorted);
}
