/*
 * Orders lists of prayers by score, by last prayer or by last review. Each sort first reads the
 * scores into Ranked entries, orders those, and writes the pointers back into the caller's vector,
 * so no score is worked out again during comparisons. One OmPrayerDay serves the whole sort, which
 * keeps the scores comparable. Lists whose review dates are only partly set have no consistent
 * order and go through a fixed insertion procedure instead.
 */
#include "omprayersort.h"

namespace omprayer
{
namespace
{
bool same_time(const OmDate& a, const OmDate& b)
{
    return !(a < b) && !(b < a);
}

// OmPtrArray::sort itself (binary insertion from the end), for a comparison
// that is no strict order: only the described steps give its result.
// compare(a, b) is true when a belongs after b.
template <class T, class Compare> void binary_insertion(std::vector<T>& items, Compare compare)
{
    // The index is signed so that lists of 0 or 1 entries skip the loop: n - 2 is then negative.
    const int n = static_cast<int>(items.size());
    for (int i = n - 2; i >= 0; --i) {
        T x = items[static_cast<std::size_t>(i)];
        int low = i + 1;
        int high = n;
        int place = -1;
        for (;;) {
            // Everything behind i is already in order, and the search finds the last entry that x
            // has to pass. With numbers rising, {3, 1, 2} leaves 1 in place, then 3 passes 2 at
            // index 2, giving {1, 2, 3}. Ties count as passed, so two equal entries swap places.
            const int mid = (low + high) / 2;
            if (compare(items[static_cast<std::size_t>(mid)], x)) {
                if (low >= mid) {
                    break;
                }
                high = mid;
            } else {
                if (high - mid <= 1) {
                    place = mid;
                    break;
                }
                low = mid;
            }
        }
        // No entry goes before x, so it stays where it is.
        if (place < 0) {
            continue;
        }
        for (int k = i; k < place; ++k) {
            items[static_cast<std::size_t>(k)] = items[static_cast<std::size_t>(k + 1)];
        }
        items[static_cast<std::size_t>(place)] = x;
    }
}

void unrank(const std::vector<Ranked>& items, std::vector<OmDPrayer*>& prayers)
{
    // Relies on items having been built from this same vector, so both have one size.
    for (std::size_t i = 0; i < items.size(); ++i) {
        prayers[i] = items[i].prayer;
    }
}
} // namespace

std::vector<Ranked> ranked(const std::vector<OmDPrayer*>& prayers, const OmPrayerDay& day,
                           bool with_rscore)
{
    std::vector<Ranked> items(prayers.size());
    for (std::size_t i = 0; i < prayers.size(); ++i) {
        items[i].prayer = prayers[i];
        items[i].score = rank_value(prayers[i]->get_score(day));
        // Without the flag rscore is not set here; select_type fills it in later, once its
        // selections are made.
        if (with_rscore) {
            items[i].rscore = rank_value(prayers[i]->get_review_score(day));
        }
    }
    return items;
}

void sort_score(std::vector<OmDPrayer*>& prayers, const OmPrayerDay& day)
{
    std::vector<Ranked> items = ranked(prayers, day, false);
    sort_by_score(items);
    unrank(items, prayers);
}

void sort_time(std::vector<OmDPrayer*>& prayers, const OmPrayerDay& day)
{
    std::vector<Ranked> items = ranked(prayers, day, false);
    // compare_time(a, b): a was prayed earlier (never counts as earliest),
    // or at the same time with the lower score.
    insertion_order(items, [](const Ranked& a, const Ranked& b) {
        // The test is turned round from compare_time: true means that a goes before b. Last
        // prayers of Monday, never and Wednesday come out as Wednesday, Monday, never.
        const OmDate& da = a.prayer->get_lastprayer();
        const OmDate& db = b.prayer->get_lastprayer();
        const bool a_dated = da.is_ok();
        const bool b_dated = db.is_ok();
        if (a_dated != b_dated) {
            return a_dated;
        }
        if (!a_dated || same_time(da, db)) {
            return a.score > b.score;
        }
        return db < da;
    });
    unrank(items, prayers);
}

void sort_review(std::vector<OmDPrayer*>& prayers, const OmPrayerDay& day)
{
    std::vector<Ranked> items = ranked(prayers, day, false);
    std::size_t reviewed = 0;
    for (const Ranked& item : items) {
        reviewed += item.prayer->get_lastreview().is_ok() ? 1 : 0;
    }
    // Without any review date only the scores count; an empty list ends here too.
    if (reviewed == 0) {
        sort_by_score(items);
    } else if (reviewed == items.size()) {
        // compare_review(a, b): a reviewed later, or at the same time with
        // the lower score.
        insertion_order(items, [](const Ranked& a, const Ranked& b) {
            const OmDate& ra = a.prayer->get_lastreview();
            const OmDate& rb = b.prayer->get_lastreview();
            if (!same_time(ra, rb)) {
                return ra < rb;
            }
            return a.score > b.score;
        });
    } else {
        // With some dates missing the order can run in a circle. Take A reviewed in January with
        // score 1, B never reviewed with 5, and C reviewed in February with 9: A goes before C by
        // date, C before B and B before A by score. The input order then matters: A, B, C gives C,
        // B, A, but C, B, A gives B, A, C. std::sort must not be used here, as it requires a
        // strict order.
        binary_insertion(items, [](const Ranked& a, const Ranked& b) {
            const OmDate& ra = a.prayer->get_lastreview();
            const OmDate& rb = b.prayer->get_lastreview();
            if (ra.is_ok() && rb.is_ok() && !same_time(ra, rb)) {
                return rb < ra;
            }
            return b.score > a.score;
        });
    }
    unrank(items, prayers);
}
} // namespace omprayer
