/*
 * Resets, compares, exports and prints a table cell made of a text, an id, a colour and a unit.
 * Equality and the dump take in all four, while CSV export writes the text alone.
 */
#include "omtableentry.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/format.h"

#include <ostream>

OmTableEntry::OmTableEntry(const std::string& text, const OmId& id, const OmColour& colour,
                           int unit)
    : m_text(text), m_id(id), m_colour(colour), m_unit(unit)
{
}

void OmTableEntry::set_defaults(bool)
{
    m_text.clear();
    m_id.set_defaults();
    m_colour.set_defaults();
    m_unit = -1;
}

// Differs from a cell after set_defaults in its colour, so the two compare unequal.
OmTableEntry OmTableEntry::blank()
{
    return OmTableEntry(std::string(), OmId(), OmColour(100.0, 100.0, 100.0, 100.0), -1);
}

bool OmTableEntry::operator==(const OmTableEntry& other) const
{
    return m_text == other.m_text && m_id == other.m_id && m_colour == other.m_colour &&
           m_unit == other.m_unit;
}

int OmTableEntry::export_csv(std::ostream& os) const
{
    // Only the field goes out: no comma and no line end follow it here.
    os << om_csv_out(m_text);
    return OmErrC_ok;
}

std::ostream& OmTableEntry::dump(std::ostream& os, int indent) const
{
    OmDump d("OmTableEntry", os, indent);
    d.add("m_text", m_text);
    d.add("m_id", m_id.to_string());
    d.add("m_colour", m_colour.to_string());
    d.add("m_unit", m_unit);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmTableEntry& entry)
{
    return entry.dump(os, 0);
}
