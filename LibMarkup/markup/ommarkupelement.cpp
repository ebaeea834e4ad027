/*
 * Holds the formatting shared by the markup elements, with its reset, comparison, copy and dump. A
 * new element is first cleared and then, if asked, styled by the shared markup settings, so a
 * later change of those settings does not by itself alter it.
 */
#include "ommarkupelement.h"

#include "LibCore/omdump.h"
#include "ommarkupsettings.h"

#include <ostream>

OmMarkupElement::OmMarkupElement(bool use_base)
{
    set_defaults(use_base);
}

OmMarkupElement::OmMarkupElement(const OmMarkupElement& other) = default;

OmMarkupElement& OmMarkupElement::operator=(const OmMarkupElement& other) = default;

OmMarkupElement::~OmMarkupElement() = default;

// A derived class has to override this; otherwise the copy is a plain OmMarkupElement with the
// formatting alone.
OmMarkupElement* OmMarkupElement::clone() const
{
    return new OmMarkupElement(*this);
}

// The formatting has no text of its own, so the answer here is empty.
std::string OmMarkupElement::get_raw_text() const
{
    return std::string();
}

bool OmMarkupElement::operator==(const OmMarkupElement& other) const
{
    return m_foregroundColour == other.m_foregroundColour &&
           m_backgroundColour == other.m_backgroundColour && m_bold == other.m_bold &&
           m_italics == other.m_italics && m_anchor == other.m_anchor;
}

void OmMarkupElement::set_defaults(bool use_base, bool)
{
    m_foregroundColour.clear();
    m_backgroundColour.clear();
    m_bold = false;
    m_italics = false;
    m_anchor.clear();
    // The clearing comes first so that nothing of the old formatting remains where the base style
    // sets no value.
    if (use_base) {
        ommarkupsettings()->default_base(*this);
    }
}

std::ostream& OmMarkupElement::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMarkupElement", os, indent);
    d.add_entry("m_foregroundColour", m_foregroundColour);
    d.add_entry("m_backgroundColour", m_backgroundColour);
    d.add("m_bold", m_bold);
    d.add("m_italics", m_italics);
    d.add_entry("m_anchor", m_anchor);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmMarkupElement& element)
{
    return element.dump(os, 0);
}
