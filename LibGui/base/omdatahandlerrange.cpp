#include "omdatahandlerrange.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/base/omtableentry.h"

#include <ostream>

OmDataHandlerRange::OmDataHandlerRange(double minimum, double maximum)
{
    set_defaults();
    m_minimum = minimum;
    m_maximum = maximum;
}

bool OmDataHandlerRange::operator==(const OmDataHandlerRange& other) const
{
    return OmDataHandler::operator==(other) && m_minimum == other.m_minimum &&
           m_maximum == other.m_maximum && m_recordedMin == other.m_recordedMin &&
           m_recordedMax == other.m_recordedMax;
}

void OmDataHandlerRange::set_defaults()
{
    m_minimum = C_NoRange;
    m_maximum = C_NoRange;
    m_recordedMin = 1e11;
    m_recordedMax = -1e11;
}

void OmDataHandlerRange::process(OmTableEntry& entry)
{
    const std::string& text = entry.get_text();
    if (text.empty()) {
        return;
    }
    const char first = text[0];
    if (!(first >= '0' && first <= '9') && first != '-') {
        return;
    }
    const double value = omlocale()->to_double(text);
    if (m_minimum != C_NoRange && value < m_minimum) {
        entry.set_colour(OmColour(80.0, 80.0, 100.0, 100.0));
    } else if (m_maximum != C_NoRange && value > m_maximum) {
        entry.set_colour(OmColour(100.0, 80.0, 80.0, 100.0));
    } else {
        entry.set_colour(OmColour(80.0, 100.0, 80.0, 100.0));
    }
    if (value > m_recordedMax) {
        m_recordedMax = value;
    }
    if (value < m_recordedMin) {
        m_recordedMin = value;
    }
}

std::ostream& OmDataHandlerRange::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDataHandlerRange", os, indent);
    d.add("m_minimum", m_minimum);
    d.add("m_maximum", m_maximum);
    d.add("m_recordedMin", m_recordedMin);
    d.add("m_recordedMax", m_recordedMax);
    d.write_heading("Base Class");
    OmDataHandler::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDataHandlerRange& handler)
{
    return handler.dump(os, 0);
}
