// One cell (or column title) of a markup table: its content is a paragraph;
// of its own formatting the renderer uses the two colours.
#pragma once

#include "ommarkupparagraph.h"

class OmMarkupTableCell : public OmMarkupElement
{
public:
    OmMarkupTableCell();
    // Copies the colours and the content.
    OmMarkupTableCell(const OmMarkupTableCell& other);
    // Copies the content only; the cell keeps its own colours.
    OmMarkupTableCell& operator=(const OmMarkupTableCell& other);
    ~OmMarkupTableCell() override;

    OmMarkupElement* clone() const override;
    std::ostream& dump(std::ostream& os, int indent) const override;

    // Compares the content only.
    bool operator==(const OmMarkupTableCell& other) const;
    bool operator!=(const OmMarkupTableCell& other) const { return !(*this == other); }

    void set_defaults(bool) {}

    bool has_data() const { return m_paragraph.get_nelements() > 0; }

    OmMarkupParagraph m_paragraph;
};

std::ostream& operator<<(std::ostream& os, const OmMarkupTableCell& cell);
