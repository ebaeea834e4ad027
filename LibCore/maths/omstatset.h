// Weighted samples (value and count) with minimum, maximum, weighted
// average, mode and ranks; the input history screen uses it.
#pragma once

#include <iosfwd>
#include <utility>
#include <vector>

class OmStatSet
{
public:
    OmStatSet() = default;
    OmStatSet(const OmStatSet& other) = default;
    OmStatSet& operator=(const OmStatSet& other) = default;
    virtual ~OmStatSet() = default;

    // Keeps the samples.
    void set_defaults(bool all = true) {}
    bool operator==(const OmStatSet& other) const { return m_entry == other.m_entry; }
    bool operator!=(const OmStatSet& other) const { return !(*this == other); }

    // Adds to the count of an equal value (compared exactly) or appends it.
    void add(double value, int count);
    // The first value with the largest positive count; 0 when none.
    double mode() const;
    // Counts are not considered; without samples the largest finite double
    // and the smallest positive normal double.
    double get_minimum() const;
    double get_maximum() const;
    double get_average() const;
    // 1 plus the counts of the values strictly below (above) the value.
    int rank_low(double value) const;
    int rank_high(double value) const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    std::vector<std::pair<double, int>> m_entry;
};

std::ostream& operator<<(std::ostream& os, const OmStatSet& set);
