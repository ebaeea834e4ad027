// Dated values, each with the id of the object it belongs to, kept in date
// order on request. Finance transactions carry one.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <vector>

// A dated value with an id, and the series that holds such points in a vector. A point made
// without arguments has a blank date, the value 0 and the empty id, which is also what C_Empty
// stands for. The series sorts with compare_date, and only in complete or in an add_point that
// asks for it; its iterators give the points as they currently stand.
class OmTimeSeriesPoint
{
public:
    OmTimeSeriesPoint() = default;
    OmTimeSeriesPoint(const OmDate& date, double value, const OmId& id)
        : m_date(date), m_value(value), m_id(id)
    {
    }
    OmTimeSeriesPoint(const OmTimeSeriesPoint& other) = default;
    OmTimeSeriesPoint& operator=(const OmTimeSeriesPoint& other) = default;
    virtual ~OmTimeSeriesPoint() = default;

    // Values are compared exactly, so sums that differ only by rounding are unequal, and a point
    // whose value is NaN does not even equal itself.
    bool operator==(const OmTimeSeriesPoint& other) const
    {
        return m_date == other.m_date && m_value == other.m_value && m_id == other.m_id;
    }
    bool operator!=(const OmTimeSeriesPoint& other) const { return !(*this == other); }

    void set_defaults(bool full = true) { *this = OmTimeSeriesPoint(); }
    // Looks at the date alone. Points of equal date are equivalent here though operator== may tell
    // them apart, so a stable sort is what keeps them in the order they were added.
    static bool compare_date(const OmTimeSeriesPoint& a, const OmTimeSeriesPoint& b)
    {
        return a.m_date < b.m_date;
    }

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    static const OmTimeSeriesPoint C_Empty;

    OmDate m_date = OmDate(OmDate::E_InitBlank);
    double m_value = 0.0;
    OmId m_id = OmId::C_Empty;
};

std::ostream& operator<<(std::ostream& os, const OmTimeSeriesPoint& point);

class OmTimeSeries
{
public:
    using Points = std::vector<OmTimeSeriesPoint>;

    OmTimeSeries() = default;
    OmTimeSeries(const OmTimeSeries& other) = default;
    OmTimeSeries& operator=(const OmTimeSeries& other) = default;
    virtual ~OmTimeSeries() = default;

    // Compares position by position: the same points in another order make the series unequal.
    bool operator==(const OmTimeSeries& other) const { return m_point == other.m_point; }
    bool operator!=(const OmTimeSeries& other) const { return !(*this == other); }

    void set_defaults(bool full = true) { m_point.clear(); }
    void clear() { m_point.clear(); }

    int add_point(const OmDate& date, double value, const OmId& id, bool sort);
    int complete();
    int size() const { return static_cast<int>(m_point.size()); }
    // C_Empty for an index out of range.
    const OmTimeSeriesPoint& operator[](int index) const;

    // These iterators allow changes to m_date, which do not sort the series again; call complete
    // afterwards if the order matters.
    Points::iterator begin() { return m_point.begin(); }
    Points::iterator end() { return m_point.end(); }
    Points::const_iterator begin() const { return m_point.begin(); }
    Points::const_iterator end() const { return m_point.end(); }
    Points::const_iterator cbegin() const { return m_point.cbegin(); }
    Points::const_iterator cend() const { return m_point.cend(); }
    Points::reverse_iterator rbegin() { return m_point.rbegin(); }
    Points::reverse_iterator rend() { return m_point.rend(); }
    Points::const_reverse_iterator rbegin() const { return m_point.rbegin(); }
    Points::const_reverse_iterator rend() const { return m_point.rend(); }
    Points::const_reverse_iterator crbegin() const { return m_point.crbegin(); }
    Points::const_reverse_iterator crend() const { return m_point.crend(); }

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    Points m_point;
};

std::ostream& operator<<(std::ostream& os, const OmTimeSeries& series);
