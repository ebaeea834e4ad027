#include "omtablesorter.h"

#include "LibGui/base/omtablecolumn.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

namespace
{
// The first sixteen bytes of a text, zero-padded and read big-endian, and its
// length capped one past them: where two heads differ they order as the whole
// texts do, and equal heads of texts no longer than the head order by length.
// Only texts that agree on all of it need their whole bytes compared.
const std::size_t C_Head = 16;

struct Key {
    std::uint64_t head[2];
    std::uint32_t slot;
    std::uint32_t size;
};

// The key as seventeen byte digits, least significant first: the capped
// length, then the second head word, then the first. A digit is given by the
// word it is in (2: the length) and its shift.
const int C_Digits = 17;

struct Digit {
    int word;
    int shift;
};

inline unsigned digit(const Key& key, Digit d)
{
    const std::uint64_t word = d.word == 2 ? key.size : key.head[d.word];
    return static_cast<unsigned>((word >> d.shift) & 0xff);
}

inline bool head_less(const Key& a, const Key& b)
{
    if (a.head[0] != b.head[0]) {
        return a.head[0] < b.head[0];
    }
    if (a.head[1] != b.head[1]) {
        return a.head[1] < b.head[1];
    }
    return a.size < b.size;
}

inline std::uint64_t load64(const char* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return __builtin_bswap64(word);
}

inline std::uint64_t load32(const char* bytes)
{
    std::uint32_t word;
    std::memcpy(&word, bytes, sizeof(word));
    return __builtin_bswap32(word);
}

// Up to eight bytes, big-endian and zero-padded, read with whole-word loads
// that overlap rather than byte by byte.
inline std::uint64_t head_word(const char* bytes, std::size_t size)
{
    if (size >= 8) {
        return load64(bytes);
    }
    if (size >= 4) {
        return load32(bytes) << 32 | load32(bytes + size - 4) << (8 * (8 - size));
    }
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < size; ++i) {
        word |= std::uint64_t(static_cast<unsigned char>(bytes[i])) << (8 * (7 - i));
    }
    return word;
}

Key make_key(const std::string& text, std::uint32_t slot)
{
    Key key;
    const char* bytes = text.data();
    const std::size_t size = text.size();
    key.head[0] = head_word(bytes, size);
    if (size >= C_Head) {
        key.head[1] = load64(bytes + 8);
    } else if (size > 8) {
        // The last eight bytes, less those already in the first word.
        key.head[1] = load64(bytes + size - 8) << (8 * (C_Head - size));
    } else {
        key.head[1] = 0;
    }
    key.slot = slot;
    key.size = static_cast<std::uint32_t>(std::min(size, C_Head + 1));
    return key;
}

// Below this many rows a comparison sort is cheaper than counting passes.
const std::size_t C_RadixRows = 64;

// A stable least-significant-digit radix sort over the digits that are not
// the same in every key; each pass keeps the order of the one before.
void radix_sort(std::vector<Key>& keys, std::vector<Key>& spare)
{
    const std::size_t n = keys.size();
    std::uint64_t differ[2] = {0, 0};
    std::uint32_t size_differ = 0;
    for (const Key& key : keys) {
        differ[0] |= key.head[0] ^ keys[0].head[0];
        differ[1] |= key.head[1] ^ keys[0].head[1];
        size_differ |= key.size ^ keys[0].size;
    }
    std::array<Digit, C_Digits> passes;
    int npasses = 0;
    if (size_differ != 0) {
        passes[static_cast<std::size_t>(npasses++)] = Digit{2, 0};
    }
    for (int word = 1; word >= 0; --word) {
        for (int shift = 0; shift < 64; shift += 8) {
            if (((differ[word] >> shift) & 0xff) != 0) {
                passes[static_cast<std::size_t>(npasses++)] = Digit{word, shift};
            }
        }
    }
    if (npasses == 0) {
        return;
    }
    // One reading pass counts every digit that will be sorted on.
    std::vector<std::uint32_t> counts(static_cast<std::size_t>(npasses) * 256, 0);
    for (const Key& key : keys) {
        for (int p = 0; p < npasses; ++p) {
            ++counts[static_cast<std::size_t>(p) * 256 + digit(key, passes[p])];
        }
    }
    spare.resize(n);
    for (int p = 0; p < npasses; ++p) {
        std::uint32_t* start = &counts[static_cast<std::size_t>(p) * 256];
        std::uint32_t sum = 0;
        for (int b = 0; b < 256; ++b) {
            const std::uint32_t c = start[b];
            start[b] = sum;
            sum += c;
        }
        const Digit d = passes[p];
        for (const Key& key : keys) {
            spare[start[digit(key, d)]++] = key;
        }
        keys.swap(spare);
    }
}
} // namespace

void OmTableSorter::sort(const OmTableColumn& cells, std::vector<std::uint32_t>& order)
{
    const std::size_t n = order.size();
    if (n < 2) {
        return;
    }
    // The cells are read in slot order, through memory in sequence, and
    // each key is put at its row's place in the present order.
    std::vector<std::uint32_t> place(n);
    for (std::size_t r = 0; r < n; ++r) {
        place[order[r]] = static_cast<std::uint32_t>(r);
    }
    std::vector<Key> keys(n);
    for (std::size_t slot = 0; slot < n; ++slot) {
        keys[place[slot]] = make_key(cells[slot].get_text(), static_cast<std::uint32_t>(slot));
    }
    if (n < C_RadixRows) {
        std::stable_sort(keys.begin(), keys.end(), head_less);
    } else {
        std::vector<Key> spare;
        radix_sort(keys, spare);
    }
    // Texts longer than the head that agree on all of it lie next to each
    // other, still in their old order: their whole bytes settle them.
    const auto text_less = [&cells](const Key& a, const Key& b) {
        return cells[a.slot].get_text().compare(C_Head, std::string::npos, cells[b.slot].get_text(),
                                                C_Head, std::string::npos) < 0;
    };
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        if (keys[i].size > C_Head) {
            while (j < n && keys[j].size > C_Head && keys[j].head[0] == keys[i].head[0] &&
                   keys[j].head[1] == keys[i].head[1]) {
                ++j;
            }
            if (j - i > 1) {
                std::stable_sort(keys.begin() + static_cast<std::ptrdiff_t>(i),
                                 keys.begin() + static_cast<std::ptrdiff_t>(j), text_less);
            }
        }
        i = j;
    }
    for (std::size_t r = 0; r < n; ++r) {
        order[r] = keys[r].slot;
    }
}
