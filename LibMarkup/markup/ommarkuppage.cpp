/*
 * Fills, copies, compares and dumps a page that owns its title and an ordered body of elements. A
 * page starts empty or as a copy, and append, insert and add_paragraphs then extend the body;
 * copying clones each element, so two pages do not share one. Templates come from the settings
 * singleton, which builds a page of its own while it is being constructed, so the constructors
 * here must not ask it for the template.
 */
#include "ommarkuppage.h"

#include "LibCore/omdump.h"
#include "ommarkupparagraph.h"
#include "ommarkupsettings.h"

#include <memory>
#include <ostream>

OmMarkupPage::OmMarkupPage(bool use_base) : OmMarkupElement(use_base)
{
    set_defaults(false, false);
}

OmMarkupPage::OmMarkupPage(const OmMarkupPage& other) : OmMarkupElement(false)
{
    set_defaults(false, false);
    *this = other;
}

OmMarkupPage& OmMarkupPage::operator=(const OmMarkupPage& other)
{
    if (this == &other) {
        return *this;
    }
    // The source may sit inside this page's body, so it is copied in full
    // before the old body goes.
    OmMarkupElement::operator=(other);
    m_title = other.m_title;
    OmPtrArray<OmMarkupElement> copies(true);
    copies.reserve(other.m_body.size());
    for (const OmMarkupElement* e : other.m_body) {
        copies.push_back(e->clone());
    }
    m_body.clear();
    m_body.take_all(copies);
    return *this;
}

OmMarkupPage::~OmMarkupPage() = default;

OmMarkupElement* OmMarkupPage::clone() const
{
    return new OmMarkupPage(*this);
}

bool OmMarkupPage::operator==(const OmMarkupPage& other) const
{
    if (!OmMarkupElement::operator==(other) || m_title != other.m_title ||
        m_body.size() != other.m_body.size()) {
        return false;
    }
    for (int i = 0; i < m_body.size(); ++i) {
        const OmMarkupElement& a = *m_body[i];
        const OmMarkupElement& b = *other.m_body[i];
        if (!(a == b)) {
            return false;
        }
    }
    return true;
}

void OmMarkupPage::set_defaults(bool use_template, bool reset_base)
{
    if (reset_base) {
        OmMarkupElement::set_defaults(true);
    }
    m_title.clear();
    m_body.clear();
    // The template is assigned as a whole: formatting, title and body. When a template is current,
    // it therefore also overrides what reset_base has just restored.
    if (use_template) {
        ommarkupsettings()->default_page(*this);
    }
}

int OmMarkupPage::append(OmMarkupElement* element)
{
    // The guard owns the element until the body has accepted it, so an early return deletes a
    // refused one. Releasing sooner would leak it, and not releasing would delete an element the
    // body holds.
    std::unique_ptr<OmMarkupElement> guard(element);
    OM_PROPAGATE(m_body.push_back(element));
    guard.release();
    return OmErrC_ok;
}

int OmMarkupPage::insert(int index, OmMarkupElement* element)
{
    // With three elements, -2 becomes 0 and 7 becomes 3.
    if (index < 0) {
        index = 0;
    } else if (index > m_body.size()) {
        index = m_body.size();
    }
    std::unique_ptr<OmMarkupElement> guard(element);
    OM_PROPAGATE(m_body.insert(index, element));
    guard.release();
    return OmErrC_ok;
}

int OmMarkupPage::add_paragraphs(const std::string& text)
{
    std::string::size_type pos = 0;
    // For "a\n\nb\n" the starts are 0, 2 and 3, giving "a", an empty paragraph and "b"; the next
    // start, 5, equals the size and ends the loop.
    while (pos < text.size()) {
        std::string::size_type end = text.find('\n', pos);
        if (end == std::string::npos) {
            end = text.size();
        }
        m_body.push_back(new OmMarkupParagraph(text.substr(pos, end - pos), 0, 0));
        pos = end + 1;
    }
    return OmErrC_ok;
}

OmMarkupElement* OmMarkupPage::get_element_by_index(int index) const
{
    if (index < 0 || index >= m_body.size()) {
        return nullptr;
    }
    return m_body[index];
}

std::ostream& OmMarkupPage::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMarkupPage", os, indent);
    d.add_entry("m_title", m_title);
    for (int i = 0; i < m_body.size(); ++i) {
        d.write_heading("m_body", i);
        m_body[i]->dump(os, indent + 1);
    }
    d.write_heading("Base Class");
    OmMarkupElement::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmMarkupPage& page)
{
    return page.dump(os, 0);
}
