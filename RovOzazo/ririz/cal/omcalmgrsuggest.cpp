// The manager's ratings of items against the targets, the suggestions for
// a target and the likely quantity of a new record.
#include "LibCore/maths/omrecentset.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omcaldata.h"
#include "omcalmgr.h"

#include <algorithm>
#include <utility>
#include <vector>

// Condenses each target into one RatingLimits row and hands the whole set to every item, so the
// period figures in the targets must be up to date before this runs.
int OmCalMgr::rate_input()
{
    std::vector<OmDInput::RatingLimits> limits;
    for (const OmDCalTarget* target : m_data.m_targets.get_objects()) {
        const double pmin = target->m_periodMinimum;
        double pmax = target->m_periodMaximum;
        const double sofar = target->m_periodTotal;
        const double proj = target->m_periodProjected;
        double share = 0.0;
        // The marker is replaced by 0 before any arithmetic, which also sends this target to the
        // fallback for large below.
        if (pmax == OmDCalTarget::C_AlreadyOver) {
            pmax = 0.0;
        } else {
            share = 0.3 * pmax;
        }
        const double small = pmin > 0.0 ? 0.05 * pmin : 0.0;
        // Shrinks the large threshold when the projection overshoots. With a maximum of 2000 and a
        // projection of 2500 the scale is 0.8, so large falls from 600 to 480.
        const double scale = proj > pmax && pmax > 0.0 ? pmax / proj : 1.0;
        double large = scale * share;
        if (pmax <= 0.0) {
            large = 0.3 * target->get_maximum();
        }
        limits.push_back({target->get_id(), pmin, small, pmax, large, sofar});
    }
    // One walk over each item's entries instead of a lookup per target:
    // the entries of thousands of items do not stay in the cache.
    for (OmDInput* item : m_data.m_inputs.get_objects()) {
        item->compute_ratings(limits);
    }
    return OmErrC_ok;
}

// Scores the items that pass the filter and returns at most m_suggestCount of them, best first; a
// count of 0 or less gives an empty list. The pointers refer to the manager's own items.
OmPtrArray<const OmDInput> OmCalMgr::top_suggestions(const OmDCalTarget& target) const
{
    OmPtrArray<const OmDInput> result(false);
    std::vector<std::pair<const OmDInput*, double>> scored;
    const int id = target.get_id();
    for (const OmDInput* item : m_data.m_inputs.get_objects()) {
        if (item->get_id() == m_data.m_dayInput || item->get_id() == m_data.m_dailyInput ||
            !target.is_relevant(item->is_food(), !item->is_food(), std::string()) ||
            item->get_rating(-1) < 1 || item->get_rating(id) < 1) {
            continue;
        }
        // The base keeps favourites in front while recent ratings stay far below a million: with a
        // recent rating of 40, a favourite rated 3 scores 2000040 and another item 1000040.
        const double base = item->get_favourite() ? 2000000.0 : 1000000.0;
        double score = 0.0;
        if (item->get_rating(id) == 3) {
            score = base + item->recent_rating();
        } else if (item->uses_repeats()) {
            score = base + 0.1 * item->recent_rating();
        } else {
            // No base is added here, so such an item is ordered by its plain value for the target
            // and normally falls behind the other two groups.
            score = item->get_input_target(id);
        }
        scored.emplace_back(item, score);
    }
    const std::size_t n =
        m_data.m_suggestCount > 0
            ? std::min(scored.size(), static_cast<std::size_t>(m_data.m_suggestCount))
            : 0;
    // Only the best n are wanted; their order among equal scores is free.
    std::partial_sort(scored.begin(), scored.begin() + static_cast<long>(n), scored.end(),
                      [](const auto& a, const auto& b) { return a.second > b.second; });
    for (std::size_t i = 0; i < n; ++i) {
        result += scored[i].first;
    }
    return result;
}

// Feeds the quantities of earlier records of this item in this meal, with their dates, into a
// sequence that yields the estimate. A record also matches through the id of its one-off.
double OmCalMgr::get_likely_quantity(int item, int meal, int exclude) const
{
    OmSequenceSet<double> sequence;
    for (const OmDRecord* record : m_data.m_records.get_objects()) {
        // The excluded id lets new_record leave out the record it has just made, whose quantity is
        // still a placeholder of 1.
        if (record->get_meal() != meal || record->get_id() == exclude) {
            continue;
        }
        const OmDInput* one_off = record->get_one_off();
        if (record->get_input() != item && (one_off == nullptr || one_off->get_id() != item)) {
            continue;
        }
        const OmDate& date = record->get_time().m_start;
        const double q = record->get_quantity();
        sequence.m_entry += new OmSequenceSetEntry<double>(q, date);
        sequence.m_recent.add_value_date(q, date);
    }
    return sequence.calculate(1.0);
}
