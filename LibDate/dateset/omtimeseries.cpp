/*
 * Collects dated values and puts them in date order when asked. add_point appends and either sorts
 * at once or leaves that to a later complete, so until then indexing and iteration follow the
 * order of adding.
 */
#include "omtimeseries.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <algorithm>
#include <ostream>
#include <sstream>

const OmTimeSeriesPoint OmTimeSeriesPoint::C_Empty;

std::ostream& OmTimeSeriesPoint::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTimeSeriesPoint", os, indent);
    d.add_entry("m_date", m_date.to_string(""));
    d.add("m_value", m_value);
    d.add("m_id", m_id);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmTimeSeriesPoint& point)
{
    return point.dump(os, 0);
}

// For many points, pass false for sort and call complete once at the end; otherwise the whole
// series is sorted again for each point.
int OmTimeSeries::add_point(const OmDate& date, double value, const OmId& id, bool sort)
{
    m_point.emplace_back(date, value, id);
    if (sort) {
        complete();
    }
    return OmErrC_ok;
}

int OmTimeSeries::complete()
{
    // The date order is a strict weak order (dates that are not ok are all
    // equivalent and last), so a library sort is safe here.
    std::stable_sort(m_point.begin(), m_point.end(), OmTimeSeriesPoint::compare_date);
    return OmErrC_ok;
}

// The reference points into the vector, so a later add_point or complete can invalidate it or
// change what it shows.
const OmTimeSeriesPoint& OmTimeSeries::operator[](int index) const
{
    if (index < 0 || index >= size()) {
        return OmTimeSeriesPoint::C_Empty;
    }
    return m_point[static_cast<std::size_t>(index)];
}

std::ostream& OmTimeSeries::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTimeSeries", os, indent);
    for (const OmTimeSeriesPoint& p : m_point) {
        std::ostringstream s;
        p.dump(s, 0);
        d.add_entry("m_point", s.str());
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmTimeSeries& series)
{
    return series.dump(os, 0);
}
