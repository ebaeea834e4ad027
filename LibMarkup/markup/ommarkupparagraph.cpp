/*
 * Holds an ordered run of owned elements together with a heading level and an indent level.
 * Elements enter through the text constructor, add_element or insert_element, and copying clones
 * them, so a copy can outlive its source. The raw text gathered here is also what a table sorts
 * its rows by.
 */
#include "ommarkupparagraph.h"

#include "LibCore/omdump.h"
#include "ommarkuptextelement.h"

#include <memory>
#include <ostream>

OmMarkupParagraph::OmMarkupParagraph() : OmMarkupElement(true)
{
    // Passing false keeps the formatting that the base constructor has just set; only content and
    // levels are cleared.
    set_defaults(false);
}

OmMarkupParagraph::OmMarkupParagraph(const std::string& text, int header_level, int indent)
    : OmMarkupElement(true)
{
    set_defaults(false);
    m_element.push_back(new OmMarkupTextElement(text, false));
    m_headerLevel = header_level;
    m_indentLevel = indent;
}

OmMarkupParagraph::OmMarkupParagraph(const OmMarkupParagraph& other) : OmMarkupElement(false)
{
    set_defaults(false);
    *this = other;
}

OmMarkupParagraph& OmMarkupParagraph::operator=(const OmMarkupParagraph& other)
{
    if (this == &other) {
        return *this;
    }
    // The source may sit inside this paragraph, so it is copied in full
    // before the old content goes.
    OmMarkupElement::operator=(other);
    m_headerLevel = other.m_headerLevel;
    m_indentLevel = other.m_indentLevel;
    // The clones gather in a local list and move over in one step after the old elements are gone.
    // Clearing first would destroy the source when it is nested in this paragraph.
    OmPtrArray<OmMarkupElement> copies(true);
    copies.reserve(other.m_element.size());
    for (const OmMarkupElement* e : other.m_element) {
        copies.push_back(e->clone());
    }
    m_element.clear();
    m_element.take_all(copies);
    return *this;
}

OmMarkupParagraph::~OmMarkupParagraph() = default;

OmMarkupElement* OmMarkupParagraph::clone() const
{
    return new OmMarkupParagraph(*this);
}

std::string OmMarkupParagraph::get_raw_text() const
{
    std::string text;
    for (const OmMarkupElement* e : m_element) {
        // The pieces are joined in order with nothing between them, so "ab" and "cd" give "abcd".
        // A paragraph without elements gives an empty string.
        text += e->get_raw_text();
    }
    return text;
}

bool OmMarkupParagraph::operator==(const OmMarkupParagraph& other) const
{
    if (!OmMarkupElement::operator==(other) || m_headerLevel != other.m_headerLevel ||
        m_indentLevel != other.m_indentLevel || m_element.size() != other.m_element.size()) {
        return false;
    }
    // The sizes are known to be equal here, so one index serves both lists. The same elements in
    // another order are compared pairwise and not matched up.
    for (int i = 0; i < m_element.size(); ++i) {
        const OmMarkupElement& a = *m_element[i];
        const OmMarkupElement& b = *other.m_element[i];
        if (!(a == b)) {
            return false;
        }
    }
    return true;
}

void OmMarkupParagraph::set_defaults(bool all)
{
    if (all) {
        OmMarkupElement::set_defaults(true);
    }
    m_element.clear();
    m_headerLevel = 0;
    m_indentLevel = 0;
}

int OmMarkupParagraph::add_element(OmMarkupElement* element)
{
    // Ownership passes to this method at the call: the guard deletes the element if the list
    // refuses it, and lets go once the list holds it.
    std::unique_ptr<OmMarkupElement> guard(element);
    OM_PROPAGATE(m_element.push_back(element));
    guard.release();
    return OmErrC_ok;
}

int OmMarkupParagraph::insert_element(OmMarkupElement* element, int index)
{
    std::unique_ptr<OmMarkupElement> guard(element);
    // The index goes to the list as given, without the clamping that a page does on insert, so a
    // position past the end is an error here.
    OM_PROPAGATE(m_element.insert(index, element));
    guard.release();
    return OmErrC_ok;
}

OmMarkupElement* OmMarkupParagraph::get_element_by_index(int index) const
{
    if (index < 0 || index >= m_element.size()) {
        return nullptr;
    }
    return m_element[index];
}

std::ostream& OmMarkupParagraph::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMarkupParagraph", os, indent);
    for (int i = 0; i < m_element.size(); ++i) {
        d.write_heading("m_element", i);
        m_element[i]->dump(os, indent + 1);
    }
    d.add("m_headerLevel", m_headerLevel);
    d.add("m_indentLevel", m_indentLevel);
    d.write_heading("Base Class");
    OmMarkupElement::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmMarkupParagraph& paragraph)
{
    return paragraph.dump(os, 0);
}
