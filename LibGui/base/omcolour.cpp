#include "omcolour.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/format.h"

#include <ostream>

OmColour::OmColour(double red, double green, double blue, double opacity)
{
    set_rgb(red, green, blue, opacity);
}

void OmColour::set_defaults()
{
    set_rgb(0.0, 0.0, 0.0, 100.0);
}

void OmColour::set_rgb(double red, double green, double blue, double opacity)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_opacity = opacity;
}

bool OmColour::operator==(const OmColour& other) const
{
    return m_red == other.m_red && m_green == other.m_green && m_blue == other.m_blue &&
           m_opacity == other.m_opacity;
}

std::string OmColour::to_string() const
{
    const auto channel = [](double value) { return static_cast<int>(value * 255.0 / 100.0); };
    return om_sprintf("#%02X%02X%02X", channel(m_red), channel(m_green), channel(m_blue));
}

OmColour OmColour::get_foreground(const OmColour& background)
{
    OmColour result(0.0, 0.0, 0.0, 100.0);
    if (background.m_green > 75.0) {
        return result;
    }
    if (background.m_red + background.m_green + background.m_blue < 150.0) {
        result.set_rgb(100.0, 100.0, 100.0, 100.0);
    }
    return result;
}

std::ostream& OmColour::dump(std::ostream& os, int indent) const
{
    OmDump d("OmColour", os, indent);
    d.add("m_red", m_red);
    d.add("m_green", m_green);
    d.add("m_blue", m_blue);
    d.add("m_opacity", m_opacity);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmColour& colour)
{
    return colour.dump(os, 0);
}
