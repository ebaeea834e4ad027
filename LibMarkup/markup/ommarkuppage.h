// A markup page: a title and an ordered body of paragraphs, texts, images
// and tables. Built by display code, rendered, then dropped; it has no
// stored form.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "ommarkupelement.h"

class OmMarkupPage : public OmMarkupElement
{
public:
    // With use_base the formatting starts from the current base style; the
    // page template is applied only by set_defaults(true, ...).
    explicit OmMarkupPage(bool use_base = true);
    OmMarkupPage(const OmMarkupPage& other);
    // Replaces the content: the body held before is deleted.
    OmMarkupPage& operator=(const OmMarkupPage& other);
    ~OmMarkupPage() override;

    OmMarkupElement* clone() const override;
    std::ostream& dump(std::ostream& os, int indent) const override;

    bool operator==(const OmMarkupPage& other) const;
    bool operator!=(const OmMarkupPage& other) const { return !(*this == other); }

    void set_defaults(bool use_template, bool reset_base = false);

    const std::string& get_title() const { return m_title; }
    void set_title(const std::string& title) { m_title = title; }

    // Both take the element; a null element is refused with an error.
    int append(OmMarkupElement* element);
    // An index below 0 inserts first, one at or beyond the count appends.
    int insert(int index, OmMarkupElement* element);
    // One paragraph per line of the text; a final line end adds none.
    int add_paragraphs(const std::string& text);

    int get_nelements() const { return m_body.size(); }
    // Null for an index outside the body.
    OmMarkupElement* get_element_by_index(int index) const;

private:
    std::string m_title;
    OmPtrArray<OmMarkupElement> m_body{true};
};

std::ostream& operator<<(std::ostream& os, const OmMarkupPage& page);
