// Sorting of request lists in O(n log n) into exactly the order that the
// pointer array's insertion sort gives with the same ordering test:
// ascending, and elements that compare equal in the reverse of their
// earlier order. Reversing first and then sorting stably gives that order
// for any test that is a strict weak order, which the request tests are.
#pragma once

#include <algorithm>
#include <type_traits>
#include <utility>
#include <vector>

template <class T> void om_sort_as_ptrarray(std::vector<T*>& list, int (*after)(const T&, const T&))
{
    std::reverse(list.begin(), list.end());
    std::stable_sort(list.begin(), list.end(),
                     [after](const T* a, const T* b) { return after(*b, *a) != 0; });
}

// The same order for a test that reads one key of each element: the keys
// are copied once into one block and the comparisons read the copies, so
// sorting a long list whose elements lie all over memory does not fetch
// each element again at every comparison. The key and the test are taken
// as they come, so that a lambda given here is inlined into the sort.
template <class T, class KeyOf, class After>
void om_sort_by_key(std::vector<T*>& list, KeyOf key_of, After after)
{
    using K = std::decay_t<decltype(key_of(std::declval<const T&>()))>;
    std::vector<std::pair<K, T*>> keyed;
    keyed.reserve(list.size());
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        keyed.emplace_back(key_of(**it), *it);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
                     [&after](const std::pair<K, T*>& a, const std::pair<K, T*>& b) {
                         return after(b.first, a.first) != 0;
                     });
    for (std::size_t i = 0; i < keyed.size(); ++i) {
        list[i] = keyed[i].second;
    }
}
