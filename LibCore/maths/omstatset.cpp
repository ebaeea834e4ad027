/*
 * Holds values with their counts in the order they were first added, and each statistic scans that
 * list afresh. Nothing is sorted or cached, so additions and queries can be mixed freely.
 */
#include "omstatset.h"

#include "LibCore/omdump.h"

#include <limits>
#include <ostream>

void OmStatSet::add(double value, int count)
{
    for (auto& entry : m_entry) {
        if (entry.first == value) {
            entry.second += count;
            return;
        }
    }
    m_entry.emplace_back(value, count);
}

double OmStatSet::mode() const
{
    double best = 0.0;
    int best_count = 0;
    for (const auto& entry : m_entry) {
        // The strict comparison lets the earlier value win a tie: 5 x 2, 7 x 3, 9 x 3 gives 7.
        if (entry.second > best_count) {
            best = entry.first;
            best_count = entry.second;
        }
    }
    return best;
}

double OmStatSet::get_minimum() const
{
    double result = std::numeric_limits<double>::max();
    for (const auto& entry : m_entry) {
        if (entry.first < result) {
            result = entry.first;
        }
    }
    return result;
}

double OmStatSet::get_maximum() const
{
    if (m_entry.empty()) {
        return std::numeric_limits<double>::min();
    }
    // Starts from a real sample, because numeric_limits<double>::min() is positive and would beat
    // a set of negative values.
    double result = m_entry.front().first;
    for (const auto& entry : m_entry) {
        if (entry.first > result) {
            result = entry.first;
        }
    }
    return result;
}

double OmStatSet::get_average() const
{
    double sum = 0.0;
    int counts = 0;
    for (const auto& entry : m_entry) {
        sum += entry.second * entry.first;
        counts += entry.second;
    }
    // 2 x 3 and 5 x 1 give 11 / 4 = 2.75. The test avoids dividing by zero, and an empty set gives
    // 0.
    return counts == 0 ? sum : sum / counts;
}

// Equal values share a rank: with 10 x 2 and 20 x 1, rank_low(20) is 3 and rank_low(10) is 1.
int OmStatSet::rank_low(double value) const
{
    int rank = 1;
    for (const auto& entry : m_entry) {
        if (entry.first < value) {
            rank += entry.second;
        }
    }
    return rank;
}

int OmStatSet::rank_high(double value) const
{
    int rank = 1;
    for (const auto& entry : m_entry) {
        if (entry.first > value) {
            rank += entry.second;
        }
    }
    return rank;
}

std::ostream& OmStatSet::dump(std::ostream& os, int indent) const
{
    OmDump d("OmStatSet", os, indent);
    for (std::size_t i = 0; i < m_entry.size(); ++i) {
        std::ostringstream s;
        s << m_entry[i].first << " x " << m_entry[i].second;
        d.add_entry("m_entry", s.str(), static_cast<int>(i));
    }
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmStatSet& set)
{
    return set.dump(os, 0);
}
