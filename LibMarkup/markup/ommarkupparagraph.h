// A paragraph of markup: runs of text, images and tables in order, shown as
// body text, as a heading (levels 1 to 7) or indented as a list.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "ommarkupelement.h"

class OmMarkupParagraph : public OmMarkupElement
{
public:
    OmMarkupParagraph();
    // One text element holding the text.
    OmMarkupParagraph(const std::string& text, int header_level, int indent);
    OmMarkupParagraph(const OmMarkupParagraph& other);
    // Replaces the content: the elements held before are deleted.
    OmMarkupParagraph& operator=(const OmMarkupParagraph& other);
    ~OmMarkupParagraph() override;

    OmMarkupElement* clone() const override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    std::string get_raw_text() const override;

    bool operator==(const OmMarkupParagraph& other) const;
    bool operator!=(const OmMarkupParagraph& other) const { return !(*this == other); }

    void set_defaults(bool all);

    // Both take the element. A null element, or a position outside 0 to the
    // element count, is refused with an error and the element is deleted.
    int add_element(OmMarkupElement* element);
    int insert_element(OmMarkupElement* element, int index);

    int get_nelements() const { return m_element.size(); }
    // Null for an index outside the paragraph.
    OmMarkupElement* get_element_by_index(int index) const;

    int get_header_level() const { return m_headerLevel; }
    void set_header_level(int level) { m_headerLevel = level; }
    int get_indent() const { return m_indentLevel; }

private:
    OmPtrArray<OmMarkupElement> m_element{true};
    int m_headerLevel = 0;
    int m_indentLevel = 0;
};

std::ostream& operator<<(std::ostream& os, const OmMarkupParagraph& paragraph);
