// Sorting of request lists in O(n log n) into exactly the order that the
// pointer array's insertion sort gives with the same ordering test:
// ascending, and elements that compare equal in the reverse of their
// earlier order. Reversing first and then sorting stably gives that order
// for any test that is a strict weak order, which the request tests are.
#pragma once

#include <algorithm>
#include <vector>

template <class T> void om_sort_as_ptrarray(std::vector<T*>& list, int (*after)(const T&, const T&))
{
    std::reverse(list.begin(), list.end());
    std::stable_sort(list.begin(), list.end(),
                     [after](const T* a, const T* b) { return after(*b, *a) != 0; });
}
