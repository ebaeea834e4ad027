/*
 * Collects dated values and turns them into the x/y points of the base graph source, x being the
 * time since the earliest date. The values must all be added before complete runs, since only then
 * is the earliest date settled. complete sorts, optionally merges and sums them, and widens empty
 * ranges; it works once until set_defaults clears the source.
 */
#include "omtimegraphsource.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omduration.h"

#include <algorithm>
#include <ostream>
#include <vector>

void OmTimeGraphSource::set_defaults(bool full)
{
    // Blank dates let the next added point set both ends of the range again.
    m_minDate.set_blank();
    m_maxDate.set_blank();
    m_data.clear();
    m_completed = false;
    if (full) {
        OmGraphSource::set_defaults(true);
    }
}

bool OmTimeGraphSource::operator==(const OmTimeGraphSource& other) const
{
    return OmGraphSource::operator==(other) && m_minDate == other.m_minDate &&
           m_maxDate == other.m_maxDate && m_data == other.m_data;
}

void OmTimeGraphSource::add(const OmDate& date, double value, const std::string& label,
                            const std::string& tool_tip, const std::string& x_label)
{
    m_data.push_back(new OmTimeGraphPoint(date, value, label, tool_tip, x_label));
    extend_date(date);
    // The x of this point is not known yet, so 0, the place of the earliest date, stands in;
    // complete adds the far end.
    OmGraphSource::extend(0.0, value);
}

void OmTimeGraphSource::extend_date(const OmDate& date)
{
    if (!m_minDate.is_ok() || date < m_minDate) {
        m_minDate = date;
    }
    if (!m_maxDate.is_ok() || date > m_maxDate) {
        m_maxDate = date;
    }
}

double OmTimeGraphSource::date_to_x(const OmDate& date) const
{
    return (date - m_minDate).get_as_dseconds();
}

// Indexes follow the order of adding until complete has sorted the points by date; merged-away
// points still count.
const OmTimeGraphPoint* OmTimeGraphSource::get_data(int index) const
{
    if (index < 0 || index >= m_data.size()) {
        return nullptr;
    }
    return m_data[index];
}

int OmTimeGraphSource::complete(bool merge, bool cumulative)
{
    if (m_completed) {
        return OmErrC_ok;
    }
    // Set before any work, because a second run would merge the values and add the points again.
    m_completed = true;
    OmGraphSource::extend(0.0, m_extents.get_ymin());
    OmGraphSource::extend((m_maxDate - m_minDate).get_as_dseconds(), m_extents.get_ymax());

    // By date, values of one date in the reverse of their adding: the order
    // a binary insertion from the back gives, in n log n.
    const int n = m_data.size();
    if (n >= 2) {
        std::vector<int> order(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            // Starting from the last index makes the stable sort reverse equal dates: A on day 2,
            // B on day 1 and C on day 2 start as C, B, A and end as B, C, A.
            order[static_cast<std::size_t>(i)] = n - 1 - i;
        }
        std::stable_sort(order.begin(), order.end(),
                         [this](int a, int b) { return m_data[a]->m_date < m_data[b]->m_date; });
        std::vector<OmTimeGraphPoint*> sorted;
        sorted.reserve(order.size());
        for (int i : order) {
            sorted.push_back(m_data[i]);
        }
        // Taking from the back keeps the remaining indexes valid; the same point objects then go
        // back in sorted order.
        for (int i = n - 1; i >= 0; --i) {
            m_data.take(i);
        }
        for (OmTimeGraphPoint* p : sorted) {
            m_data.push_back(p);
        }
    }

    if (merge) {
        // Each run of one date piles up in its last point: 2, 3, 5 become 2, 5, 10 with the first
        // two ignored. As that point was added first, the joined labels read in the order of
        // adding.
        for (int i = 1; i < n; ++i) {
            OmTimeGraphPoint* prev = m_data[i - 1];
            OmTimeGraphPoint* cur = m_data[i];
            if (cur->m_date == prev->m_date) {
                cur->m_value += prev->m_value;
                cur->m_label += "\n" + prev->m_label;
                cur->m_toolTip += "\n" + prev->m_toolTip;
                prev->m_ignore = true;
            }
        }
    }

    double sum = 0.0;
    for (const OmTimeGraphPoint* p : m_data) {
        // Its value is already in the point that took it over, so counting it would double the
        // sum.
        if (p->m_ignore) {
            continue;
        }
        sum += p->m_value;
        add_point(date_to_x(p->m_date), cumulative ? sum : p->m_value, p->m_label, p->m_toolTip,
                  p->m_xLabel);
    }

    // A flat graph gets some height: all values 0 give the range 0 to 1, all values -5 give -5.5
    // to 0.
    if (m_extents.get_height() == 0.0) {
        OmGraphSource::extend(m_extents.get_xmin(), 0.0);
        if (m_extents.get_ymin() == 0.0) {
            OmGraphSource::extend(m_extents.get_xmin(), 1.0);
        } else {
            OmGraphSource::extend(m_extents.get_xmin(), 1.1 * m_extents.get_ymin());
        }
    }
    if (m_extents.get_width() == 0.0) {
        // Kept in a variable because the first extend moves the minimum that the second would
        // otherwise read.
        const double x = m_extents.get_xmin();
        OmGraphSource::extend(x - 1.0, m_extents.get_ymin());
        OmGraphSource::extend(x + 1.0, m_extents.get_ymax());
    }
    return OmErrC_ok;
}

std::ostream& OmTimeGraphSource::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTimeGraphSource", os, indent);
    d.add("m_minDate", m_minDate);
    d.add("m_maxDate", m_maxDate);
    for (int i = 0; i < m_data.size(); ++i) {
        d.write_heading("m_data", i);
        m_data[i]->dump(os, indent + 1);
    }
    d.write_heading("Base Class");
    OmGraphSource::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmTimeGraphSource& source)
{
    return source.dump(os, 0);
}
