// The prayer module orders its lists as the pointer array's binary insertion
// sort does (OmPtrArray::sort): an element goes before another when the
// comparison, called with the other first, says so, and elements that compare
// equal end in the reverse of their earlier order. For a comparison that is a
// strict weak order on values taken once per element, a stable sort of the
// reversed list gives exactly that order in O(n log n); these helpers do so
// with keys taken before sorting, so every comparison of one sort sees the
// same clock.
#pragma once

#include "omdprayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace omprayer
{
// A prayer with the values its orders compare.
struct Ranked {
    OmDPrayer* prayer = nullptr;
    double score = 0.0;
    double rscore = 0.0;
};

// A score that is no number (only a damaged urgency gives one) ranks last,
// so the orders stay strict.
inline double rank_value(double value)
{
    return std::isnan(value) ? -std::numeric_limits<double>::infinity() : value;
}

// The order of OmPtrArray::sort with a comparison compare(a, b) equal to
// before(b, a), for a before that is a strict weak order.
template <class T, class Before> void insertion_order(std::vector<T>& items, Before before)
{
    std::reverse(items.begin(), items.end());
    std::stable_sort(items.begin(), items.end(), before);
}

// The highest first: OmDPrayer::compare_score, or compare_rscore on rscore.
inline void sort_by_score(std::vector<Ranked>& items)
{
    insertion_order(items, [](const Ranked& a, const Ranked& b) { return a.score > b.score; });
}

inline void sort_by_rscore(std::vector<Ranked>& items)
{
    insertion_order(items, [](const Ranked& a, const Ranked& b) { return a.rscore > b.rscore; });
}

// Fills the scores (and review scores) of the prayers for the day.
std::vector<Ranked> ranked(const std::vector<OmDPrayer*>& prayers, const OmPrayerDay& day,
                           bool with_rscore);

// The list in the orders of the prayer's comparisons, as OmPtrArray::sort
// gives them, all measured at one moment.
void sort_score(std::vector<OmDPrayer*>& prayers, const OmPrayerDay& day);
void sort_time(std::vector<OmDPrayer*>& prayers, const OmPrayerDay& day);
// compare_review is no strict order when some prayers have a last review and
// others not: such a list is sorted by the insertion itself.
void sort_review(std::vector<OmDPrayer*>& prayers, const OmPrayerDay& day);
} // namespace omprayer
