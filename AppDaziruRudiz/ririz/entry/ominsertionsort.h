// The binary insertion sort of the pointer arrays, worked from the last
// element to the first, with the same bisection probes, so that it gives
// exactly the same order for any comparison, also one that is not a strict
// weak order. The sorted tail is kept in blocks, so an insertion moves a
// block's worth of elements rather than the whole tail: the sort takes
// O(n log n) comparisons and about O(n sqrt n) cheap steps, not O(n^2)
// element moves.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

// Where x goes in a sorted run of `size` elements read through `at`: the
// bisection's probes, the same for every caller.
template <class T, class At, class Compare>
int om_insertion_place(int size, At at, const T& x, Compare compare)
{
    int low = 0;
    int high = size;
    for (;;) {
        const int mid = (low + high) / 2;
        if (compare(at(mid), x) != 0) {
            if (low >= mid) {
                return 0;
            }
            high = mid;
        } else {
            if (high - mid <= 1) {
                return mid + 1;
            }
            low = mid;
        }
    }
}

// Short lists, most of them a parent's children: the sorted tail is the end
// of the list itself, with the same probes and no memory asked for.
template <class T, class Compare> void om_insertion_sort_short(T* items, int n, Compare compare)
{
    for (int i = n - 2; i >= 0; --i) {
        const T x = items[i];
        T* tail = items + i + 1;
        const int size = n - 1 - i;
        const int place = om_insertion_place(
            size, [tail](int k) -> const T& { return tail[k]; }, x, compare);
        std::copy(tail, tail + place, tail - 1);
        tail[place - 1] = x;
    }
}

template <class T, class Compare> void om_insertion_sort(std::vector<T>& items, Compare compare)
{
    const int n = static_cast<int>(items.size());
    if (n < 2) {
        return;
    }
    if (n <= 64) {
        om_insertion_sort_short(items.data(), n, compare);
        return;
    }
    const std::size_t blockSize =
        std::max<std::size_t>(32, static_cast<std::size_t>(std::sqrt(static_cast<double>(n))));

    // The sorted tail: blocks in order, and the position of each block's
    // first element within the tail.
    std::vector<std::vector<T>> blocks;
    std::vector<int> starts;
    blocks.push_back({items[static_cast<std::size_t>(n - 1)]});
    starts.push_back(0);
    int size = 1;

    auto locate = [&](int pos) {
        const auto it = std::upper_bound(starts.begin(), starts.end(), pos);
        return static_cast<std::size_t>(it - starts.begin()) - 1;
    };
    auto at = [&](int pos) -> const T& {
        const std::size_t b = locate(pos);
        return blocks[b][static_cast<std::size_t>(pos - starts[b])];
    };
    auto insert = [&](int pos, const T& x) {
        std::size_t b = pos >= size ? blocks.size() - 1 : locate(pos);
        std::vector<T>& block = blocks[b];
        block.insert(block.begin() + (pos - starts[b]), x);
        for (std::size_t j = b + 1; j < starts.size(); ++j) {
            ++starts[j];
        }
        ++size;
        if (block.size() >= 2 * blockSize) {
            std::vector<T> tail(block.begin() + static_cast<std::ptrdiff_t>(blockSize),
                                block.end());
            block.resize(blockSize);
            const int tailStart = starts[b] + static_cast<int>(blockSize);
            blocks.insert(blocks.begin() + static_cast<std::ptrdiff_t>(b + 1), std::move(tail));
            starts.insert(starts.begin() + static_cast<std::ptrdiff_t>(b + 1), tailStart);
        }
    };

    for (int i = n - 2; i >= 0; --i) {
        const T x = items[static_cast<std::size_t>(i)];
        // Positions within the sorted tail; the probes are those of the
        // array sort over the whole array, shifted by i + 1.
        const int place = om_insertion_place(size, at, x, compare);
        insert(place, x);
    }
    std::size_t k = 0;
    for (const std::vector<T>& block : blocks) {
        for (const T& x : block) {
            items[k++] = x;
        }
    }
}
