// Writes a markup page as HTML for the toolkit's text browsers and for
// e-mails. Every text and attribute is escaped; colours and links that are
// not of a safe form are left out.
#pragma once

#include "ommarkuprenderer.h"

#include <string>

class OmHtmlRenderer : public OmMarkupRenderer
{
public:
    // The program's own URL scheme, allowed in links beside http, https and mailto.
    static const char* const C_AppScheme;

    explicit OmHtmlRenderer(const OmMarkupPage& page);
    OmHtmlRenderer(const OmHtmlRenderer& other);
    OmHtmlRenderer& operator=(const OmHtmlRenderer& other);
    ~OmHtmlRenderer() override;

    std::ostream& dump(std::ostream& os, int indent) const override;

    int start_page(const OmMarkupPage& page, std::ostream& out) const override;
    int end_page(const OmMarkupPage& page, std::ostream& out) const override;
    int start_paragraph(const OmMarkupParagraph& paragraph, std::ostream& out) const override;
    int end_paragraph(const OmMarkupParagraph& paragraph, std::ostream& out) const override;
    int render_base_text(const OmMarkupTextElement& text, std::ostream& out) const override;
    int render_table(const OmMarkupTable& table, std::ostream& out) const override;
    int render_image(const OmMarkupImage& image, std::ostream& out) const override;

    int open_formatting(const OmMarkupElement& element, std::ostream& out) const;
    int close_formatting(const OmMarkupElement& element, std::ostream& out) const;

    // The page as HTML; a failing step leaves what was written before it.
    static std::string to_string(const OmMarkupPage& page);

    // Text content: a line end becomes "<br>"; & < > " ' become entities.
    // The escape character (code 27) passes the next byte through unescaped
    // only in raw text, which program code marks; elsewhere it is dropped.
    static std::string escape_characters(const std::string& text, bool raw = false);
    // Attribute values and the title: & < > " ' become entities and the
    // escape character is dropped.
    static std::string escape_attribute(const std::string& text);
    // The colour when it is "#" and six hexadecimal digits or a basic colour
    // name; otherwise empty, so nothing is written for it.
    static std::string checked_colour(const std::string& colour);
    // The link when its scheme is http, https, mailto or the program's own
    // and it holds no control characters; otherwise empty.
    static std::string checked_link(const std::string& link);
};

// Writes the page as HTML (not the dump).
std::ostream& operator<<(std::ostream& os, const OmHtmlRenderer& renderer);
