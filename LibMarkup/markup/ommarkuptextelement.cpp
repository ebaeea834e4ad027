/*
 * Holds one run of text with two flags that go with it through copying and comparison. A new
 * element is never raw HTML: the constructor takes only the text and the preformatted flag, and
 * set_raw_html must be called afterwards.
 */
#include "ommarkuptextelement.h"

#include "LibCore/omdump.h"

#include <ostream>

OmMarkupTextElement::OmMarkupTextElement(const std::string& text, bool preformatted)
    : OmMarkupElement(true)
{
    // The defaults come first because they clear the text and both flags; run later, they would
    // wipe the arguments.
    set_defaults(false);
    m_text = text;
    m_preformatted = preformatted;
}

OmMarkupTextElement::OmMarkupTextElement(const OmMarkupTextElement& other) : OmMarkupElement(false)
{
    set_defaults(false);
    *this = other;
}

OmMarkupTextElement& OmMarkupTextElement::operator=(const OmMarkupTextElement& other)
{
    OmMarkupElement::operator=(other);
    m_text = other.m_text;
    m_preformatted = other.m_preformatted;
    m_rawHtml = other.m_rawHtml;
    return *this;
}

OmMarkupTextElement::~OmMarkupTextElement() = default;

OmMarkupElement* OmMarkupTextElement::clone() const
{
    return new OmMarkupTextElement(*this);
}

std::string OmMarkupTextElement::get_raw_text() const
{
    // The text is returned as stored, whatever the two flags say; "raw" here has nothing to do
    // with the raw HTML flag.
    return m_text;
}

bool OmMarkupTextElement::operator==(const OmMarkupTextElement& other) const
{
    return OmMarkupElement::operator==(other) && m_text == other.m_text &&
           m_preformatted == other.m_preformatted && m_rawHtml == other.m_rawHtml;
}

void OmMarkupTextElement::set_defaults(bool all)
{
    if (all) {
        // Only with true is the inherited formatting reset; the text and flags are cleared either
        // way.
        OmMarkupElement::set_defaults(true);
    }
    m_text.clear();
    m_preformatted = false;
    m_rawHtml = false;
}

std::ostream& OmMarkupTextElement::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMarkupTextElement", os, indent);
    d.add_entry("m_text", m_text);
    d.add("m_preformatted", m_preformatted);
    d.write_heading("Base Class");
    OmMarkupElement::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmMarkupTextElement& element)
{
    return element.dump(os, 0);
}
