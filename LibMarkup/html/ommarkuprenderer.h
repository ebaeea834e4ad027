// Walks a markup page and hands each piece to a virtual output operation;
// a concrete renderer (the HTML one) writes the output format.
#pragma once

#include <iosfwd>

class OmErrDetails;
class OmMarkupElement;
class OmMarkupImage;
class OmMarkupPage;
class OmMarkupParagraph;
class OmMarkupReference;
class OmMarkupTable;
class OmMarkupTextElement;

class OmMarkupRenderer
{
public:
    // The page is not owned and must outlive the renderer.
    explicit OmMarkupRenderer(const OmMarkupPage& page);
    OmMarkupRenderer(const OmMarkupRenderer& other);
    // The page reference cannot change: assignment keeps it.
    OmMarkupRenderer& operator=(const OmMarkupRenderer& other);
    virtual ~OmMarkupRenderer();

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // The output operations write nothing here and succeed.
    virtual int start_page(const OmMarkupPage& page, std::ostream& out) const;
    virtual int end_page(const OmMarkupPage& page, std::ostream& out) const;
    virtual int start_paragraph(const OmMarkupParagraph& paragraph, std::ostream& out) const;
    virtual int end_paragraph(const OmMarkupParagraph& paragraph, std::ostream& out) const;
    virtual int render_base_text(const OmMarkupTextElement& text, std::ostream& out) const;
    virtual int render_table(const OmMarkupTable& table, std::ostream& out) const;
    virtual int render_reference(const OmMarkupReference& reference, std::ostream& out) const;
    virtual int render_image(const OmMarkupImage& image, std::ostream& out) const;
    // Renders the error's text for the user as a page of its own.
    virtual int handle_error(const OmErrDetails& error, std::ostream& out) const;

    bool operator==(const OmMarkupRenderer&) const { return true; }
    void set_defaults(bool) {}

    int render(std::ostream& out) const;
    // Stops at the first step that gives a warning or worse and returns it
    // with this location added; what was written stays written.
    int render(const OmMarkupPage& page, std::ostream& out) const;
    int handle_paragraph(const OmMarkupParagraph& paragraph, std::ostream& out) const;
    // Texts, images and tables are rendered; other kinds write nothing.
    int handle_element(const OmMarkupElement& element, std::ostream& out) const;

protected:
    const OmMarkupPage& m_page;
};

std::ostream& operator<<(std::ostream& os, const OmMarkupRenderer& renderer);
