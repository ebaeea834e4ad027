/*
 * Wraps a paragraph as a table cell. Copy construction and clone carry the cell's own formatting,
 * while assignment and comparison deal with the content alone.
 */
#include "ommarkuptablecell.h"

#include "LibCore/omdump.h"

#include <ostream>

OmMarkupTableCell::OmMarkupTableCell() : OmMarkupElement(true) {}

OmMarkupTableCell::OmMarkupTableCell(const OmMarkupTableCell& other)
    : OmMarkupElement(other), m_paragraph(other.m_paragraph)
{
}

OmMarkupTableCell& OmMarkupTableCell::operator=(const OmMarkupTableCell& other)
{
    // Table code that needs the colours as well must construct a new cell from the source.
    m_paragraph = other.m_paragraph;
    return *this;
}

OmMarkupTableCell::~OmMarkupTableCell() = default;

// A copy must stay a cell, with its content, wherever it is held.
OmMarkupElement* OmMarkupTableCell::clone() const
{
    return new OmMarkupTableCell(*this);
}

bool OmMarkupTableCell::operator==(const OmMarkupTableCell& other) const
{
    // The paragraph's own formatting and levels are part of this comparison.
    return m_paragraph == other.m_paragraph;
}

std::ostream& OmMarkupTableCell::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMarkupTableCell", os, indent);
    d.write_heading("m_paragraph");
    m_paragraph.dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmMarkupTableCell& cell)
{
    return cell.dump(os, 0);
}
