/*
 * Collects the points of a series while keeping the range they span, and works out the ticks of
 * the y axis from that range. Points and explicit calls of extend both widen the range; get_y_axis
 * then picks a step and writes its labels through value_to_string, by the series' value type.
 */
#include "omgraphsource.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omlocale.h"

#include <cmath>
#include <ostream>

void OmGraphSource::set_defaults(bool)
{
    m_extents.set_defaults();
    m_point.clear();
    m_valueType = E_Number;
}

bool OmGraphSource::operator==(const OmGraphSource& other) const
{
    return m_extents == other.m_extents && m_point == other.m_point &&
           m_valueType == other.m_valueType;
}

void OmGraphSource::add_point(double x, double y, const std::string& label,
                              const std::string& tool_tip, const std::string& x_label)
{
    m_point.push_back(new OmGraphPoint(x, y, label, tool_tip, x_label));
    m_extents.extend(x, y);
}

void OmGraphSource::extend(double x, double y)
{
    m_extents.extend(x, y);
}

const OmGraphPoint* OmGraphSource::get_point(int index) const
{
    // An index outside the series gives null, so callers can probe without asking for the count
    // first.
    if (index < 0 || index >= m_point.size()) {
        return nullptr;
    }
    return m_point[index];
}

std::string OmGraphSource::value_to_string(double value, int type)
{
    if (type == E_Number) {
        // Catches ticks that rounding leaves just beside zero, which "%g" would write as something
        // like 1e-17.
        if (std::fabs(value) < 1e-8) {
            return "0";
        }
        return omlocale()->to_string(value, "%g");
    }
    if (type == E_Money) {
        return omlocale()->to_currency(value, std::string(), std::string());
    }
    return std::string();
}

std::vector<std::pair<double, std::string>> OmGraphSource::get_y_axis(int max_ticks,
                                                                      int label_every) const
{
    std::vector<std::pair<double, std::string>> ticks;
    const double height = m_extents.get_height();
    // A range that is not finite gives no ticks, since no usable step could be found for it.
    if (max_ticks <= 0 || !std::isfinite(height) || !std::isfinite(m_extents.get_ymin())) {
        return ticks;
    }
    double step = 0.0001;
    bool twice = true;
    // The factors 2 and 5 alternate, so the step runs 0.0001, 0.0002, 0.001, 0.002 and so on. For
    // a range of 5..98 and max_ticks 10 it stops at 10, as 93 / 2 is still above 10 and 93 / 10 is
    // not.
    while (height / step > max_ticks) {
        step *= twice ? 2.0 : 5.0;
        twice = !twice;
    }
    // The first multiple strictly above the bottom: 5 gives 10, and a bottom of 20 gives 30. The
    // range 5..98 thus gets ticks 10 to 90, and label_every 2 labels 20, 40, 60 and 80.
    const double first = std::floor(m_extents.get_ymin() / step + 1.0) * step;
    // Ticks are counted rather than summed: a step below the spacing of the
    // values (a range far from zero) would otherwise never reach the top.
    const int limit = max_ticks + 2;
    for (int i = 0; i < limit; ++i) {
        const double value = first + i * step;
        if (!(value < m_extents.get_ymax())) {
            break;
        }
        std::string label;
        // Ticks are multiples of the step; rounding keeps 2 x 10 from
        // reading as 1.999...
        const double multiple = std::round(value / step);
        if (label_every > 0 && std::fmod(multiple, static_cast<double>(label_every)) == 0.0) {
            label = value_to_string(value, m_valueType);
        }
        ticks.emplace_back(value, label);
    }
    return ticks;
}

std::ostream& OmGraphSource::dump(std::ostream& os, int indent) const
{
    OmDump d("OmGraphSource", os, indent);
    d.add("m_valueType", static_cast<int>(m_valueType));
    d.write_heading("m_extents");
    m_extents.dump(os, indent + 1);
    for (int i = 0; i < m_point.size(); ++i) {
        d.write_heading("m_point", i);
        m_point[i]->dump(os, indent + 1);
    }
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmGraphSource& source)
{
    return source.dump(os, 0);
}
