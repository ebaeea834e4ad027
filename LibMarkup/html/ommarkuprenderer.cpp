/*
 * Walks a page in order and turns it into a sequence of virtual calls: page start, each paragraph
 * with its elements, page end. The steps here do nothing, so a derived renderer overrides those it
 * has output for and inherits the walk. A result passes up through every level, and the first
 * failing step ends the whole walk. The walk changes no field; its output goes to the stream that
 * is handed down.
 */
#include "ommarkuprenderer.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibMarkup/markup/ommarkupimage.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptextelement.h"

#include <ostream>

OmMarkupRenderer::OmMarkupRenderer(const OmMarkupPage& page) : m_page(page) {}

// Binds to the same page object, so that page must outlive the copy too.
OmMarkupRenderer::OmMarkupRenderer(const OmMarkupRenderer& other) : m_page(other.m_page) {}

OmMarkupRenderer& OmMarkupRenderer::operator=(const OmMarkupRenderer&)
{
    return *this;
}

OmMarkupRenderer::~OmMarkupRenderer() = default;

std::ostream& OmMarkupRenderer::dump(std::ostream& os, int indent) const
{
    OmDump d("OmMarkupRenderer", os, indent);
    d.write_heading("m_page");
    m_page.dump(os, indent + 1);
    return os;
}

int OmMarkupRenderer::start_page(const OmMarkupPage&, std::ostream&) const
{
    return OmErrC_ok;
}

int OmMarkupRenderer::end_page(const OmMarkupPage&, std::ostream&) const
{
    return OmErrC_ok;
}

int OmMarkupRenderer::start_paragraph(const OmMarkupParagraph&, std::ostream&) const
{
    return OmErrC_ok;
}

int OmMarkupRenderer::end_paragraph(const OmMarkupParagraph&, std::ostream&) const
{
    return OmErrC_ok;
}

int OmMarkupRenderer::render_base_text(const OmMarkupTextElement&, std::ostream&) const
{
    return OmErrC_ok;
}

int OmMarkupRenderer::render_table(const OmMarkupTable&, std::ostream&) const
{
    return OmErrC_ok;
}

int OmMarkupRenderer::render_reference(const OmMarkupReference&, std::ostream&) const
{
    return OmErrC_ok;
}

int OmMarkupRenderer::render_image(const OmMarkupImage&, std::ostream&) const
{
    return OmErrC_ok;
}

// Builds a temporary page with the error text as its one paragraph and renders that instead of
// m_page. It writes a complete page with its own start and end, so calling it after a partly
// written page puts a second page into the same stream.
int OmMarkupRenderer::handle_error(const OmErrDetails& error, std::ostream& out) const
{
    OmMarkupPage page(true);
    page.append(new OmMarkupParagraph(error.get_details(OmErrAsp_User), 0, 0));
    return render(page, out);
}

int OmMarkupRenderer::render(std::ostream& out) const
{
    return render(m_page, out);
}

int OmMarkupRenderer::render(const OmMarkupPage& page, std::ostream& out) const
{
    // Later steps rely on the page being open, so a failure here writes no element and no page
    // end.
    OM_PROPAGATE(start_page(page, out));
    for (int i = 0; i < page.get_nelements(); ++i) {
        const OmMarkupElement* element = page.get_element_by_index(i);
        if (element == nullptr) {
            continue;
        }
        // Paragraphs are picked out here because handle_element has no case for them and would
        // write nothing. Texts, images and tables may also stand directly on the page.
        if (const auto* paragraph = dynamic_cast<const OmMarkupParagraph*>(element)) {
            OM_PROPAGATE(handle_paragraph(*paragraph, out));
        } else {
            OM_PROPAGATE(handle_element(*element, out));
        }
    }
    OM_PROPAGATE(end_page(page, out));
    return OmErrC_ok;
}

// Also called by table output for titles and cells, so it must work without regard to where the
// paragraph stands.
int OmMarkupRenderer::handle_paragraph(const OmMarkupParagraph& paragraph, std::ostream& out) const
{
    OM_PROPAGATE(start_paragraph(paragraph, out));
    for (int i = 0; i < paragraph.get_nelements(); ++i) {
        const OmMarkupElement* element = paragraph.get_element_by_index(i);
        if (element != nullptr) {
            OM_PROPAGATE(handle_element(*element, out));
        }
    }
    // Reached only when every element succeeded; after a failure the paragraph is left without its
    // closing step.
    OM_PROPAGATE(end_paragraph(paragraph, out));
    return OmErrC_ok;
}

int OmMarkupRenderer::handle_element(const OmMarkupElement& element, std::ostream& out) const
{
    // The first matching type wins. A new kind of element needs a branch here and a virtual step
    // to go with it.
    if (const auto* text = dynamic_cast<const OmMarkupTextElement*>(&element)) {
        OM_PROPAGATE(render_base_text(*text, out));
    } else if (const auto* image = dynamic_cast<const OmMarkupImage*>(&element)) {
        OM_PROPAGATE(render_image(*image, out));
    } else if (const auto* table = dynamic_cast<const OmMarkupTable*>(&element)) {
        OM_PROPAGATE(render_table(*table, out));
    }
    return OmErrC_ok;
}

std::ostream& operator<<(std::ostream& os, const OmMarkupRenderer& renderer)
{
    return renderer.dump(os, 0);
}
