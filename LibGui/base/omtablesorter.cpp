#include "omtablesorter.h"

#include "LibGui/base/omtablecolumn.h"

#include <algorithm>
#include <array>
#include <string>

namespace
{
// A row's key with its slot, as the sort moves it.
struct Key {
    std::uint64_t word[2];
    std::uint32_t slot;
};

// The key as sixteen byte digits, least significant first: the second word,
// then the first. A digit is given by its word and its shift.
const int C_Digits = 16;

struct Digit {
    int word;
    int shift;
};

inline unsigned digit(const Key& key, Digit d)
{
    return static_cast<unsigned>((key.word[d.word] >> d.shift) & 0xff);
}

inline bool key_less(const Key& a, const Key& b)
{
    if (a.word[0] != b.word[0]) {
        return a.word[0] < b.word[0];
    }
    return a.word[1] < b.word[1];
}

inline bool key_equal(const Key& a, const Key& b)
{
    return a.word[0] == b.word[0] && a.word[1] == b.word[1];
}

// Below this many rows a comparison sort is cheaper than counting passes.
const std::size_t C_RadixRows = 64;

// A stable least-significant-digit radix sort over the digits that are not
// the same in every key; each pass keeps the order of the one before.
void radix_sort(std::vector<Key>& keys, std::vector<Key>& spare)
{
    const std::size_t n = keys.size();
    std::uint64_t differ[2] = {0, 0};
    for (const Key& key : keys) {
        differ[0] |= key.word[0] ^ keys[0].word[0];
        differ[1] |= key.word[1] ^ keys[0].word[1];
    }
    std::array<Digit, C_Digits> passes;
    int npasses = 0;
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

void OmTableSorter::sort(OmTableColumn& cells, std::vector<std::uint32_t>& order)
{
    const std::size_t n = order.size();
    if (n < 2) {
        return;
    }
    // The keys lie packed by slot, so gathering them in the present order
    // reads a small array rather than the cells.
    const std::vector<OmTableColumn::Key>& stored = cells.keys();
    std::vector<Key> keys(n);
    for (std::size_t r = 0; r < n; ++r) {
        const std::uint32_t slot = order[r];
        const OmTableColumn::Key& key = stored[slot];
        keys[r] = Key{{key.word[0], key.word[1]}, slot};
    }
    if (n < C_RadixRows) {
        std::stable_sort(keys.begin(), keys.end(), key_less);
    } else {
        std::vector<Key> spare;
        radix_sort(keys, spare);
    }
    // Texts longer than the key that agree on all of it lie next to each
    // other, still in their old order: their remaining bytes settle them.
    const std::size_t from = OmTableColumn::C_KeyBytes;
    const auto text_less = [&cells](const Key& a, const Key& b) {
        return cells[a.slot].get_text().compare(from, std::string::npos, cells[b.slot].get_text(),
                                                from, std::string::npos) < 0;
    };
    for (std::size_t i = 0; i < n;) {
        std::size_t j = i + 1;
        if (OmTableColumn::key_is_partial(OmTableColumn::Key{{keys[i].word[0], keys[i].word[1]}})) {
            while (j < n && key_equal(keys[j], keys[i])) {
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
