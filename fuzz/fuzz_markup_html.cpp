// Markup to HTML: a page built from the input (titles, paragraphs, styled
// text, images, links, tables) is rendered. User text must never become
// markup: every tag and attribute in the output is one the renderer writes,
// attribute values are quoted and links use an allowed scheme. Rendering
// the same page again gives the same text.
#include "fuzzsupport.h"

#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkupimage.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptablecell.h"
#include "LibMarkup/markup/ommarkuptextelement.h"

#include <cctype>
#include <set>
#include <sstream>
#include <vector>

namespace
{

// Pieces of the input between bytes of value 1.
std::vector<std::string> pieces(const std::string& text)
{
    // Starting with one empty piece keeps back() valid from the first character on. Empty input
    // therefore gives one empty piece, and two separators in a row give an empty piece between
    // them.
    std::vector<std::string> out(1);
    for (char c : text) {
        if (c == '\x01') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Splits "a\x02b\x02c" into at most n fields, the last ones empty.
std::vector<std::string> fields(const std::string& text, std::size_t n)
{
    std::vector<std::string> out(1);
    for (char c : text) {
        // Once n fields exist, a further separator is ordinary text of the last field: with n = 2,
        // "a\x02b\x02c" gives "a" and "b\x02c".
        if (c == '\x02' && out.size() < n) {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    // Pads with empty fields, so callers may index up to n - 1 without checking what the input
    // held.
    out.resize(n);
    return out;
}

// Needs at least three fields in f. Only bits 0 and 1 are read here; build uses the higher ones
// for other things.
void style(OmMarkupElement& e, unsigned char bits, const std::vector<std::string>& f)
{
    e.set_bold((bits & 1) != 0);
    e.set_italics((bits & 2) != 0);
    e.set_foreground(f[0]);
    e.set_background(f[1]);
    e.set_anchor(f[2]);
}

// Each piece is a kind byte, a flag byte and the rest. The open paragraph and the open table are
// kept from piece to piece, so what a piece does depends on those before it. Text does not close
// the table: later cells still go to it, wherever it stands on the page.
void build(OmMarkupPage& page, const std::string& input)
{
    OmMarkupParagraph* para = nullptr;
    OmMarkupTable* table = nullptr;
    for (const std::string& piece : pieces(input)) {
        // A piece without its flag byte is dropped. With exactly two bytes the rest is empty,
        // which substr(2) allows.
        if (piece.size() < 2) {
            continue;
        }
        const char kind = piece[0];
        const unsigned char bits = static_cast<unsigned char>(piece[1]);
        const std::string rest = piece.substr(2);
        // Where char is signed, a byte from 0x80 up gives a remainder of zero or below. For
        // example 0xFF is -1, matches no case and lands in default.
        switch (kind % 8) {
        case 0:
            page.set_title(rest);
            break;
        case 1:
            page.add_paragraphs(rest);
            // Later text or images must open a paragraph of their own, after the ones just added,
            // instead of growing an earlier one.
            para = nullptr;
            break;
        case 2: {
            const std::vector<std::string> f = fields(rest, 4);
            auto* text = new OmMarkupTextElement(f[3], (bits & 4) != 0);
            style(*text, bits, f);
            if (para == nullptr) {
                para = new OmMarkupParagraph();
                // The top three bits give a level from 0 to 7, so 0xE4 gives 7. Only the element
                // that opens the paragraph decides it; an image that opens one sets no level.
                para->set_header_level(bits >> 5);
                page.append(para);
            }
            para->add_element(text);
            break;
        }
        case 3: {
            const std::vector<std::string> f = fields(rest, 4);
            auto* image = new OmMarkupImage(f[3]);
            style(*image, bits, f);
            if (para == nullptr) {
                para = new OmMarkupParagraph();
                page.append(para);
            }
            para->add_element(image);
            break;
        }
        case 4:
            para = nullptr;
            table = nullptr;
            break;
        case 5:
        case 6: {
            if (table == nullptr) {
                table = new OmMarkupTable();
                page.append(table);
            }
            // Bits 0 to 2 are the column and bits 3 to 6 the row; the top bit is ignored. Flags
            // 0x5A give column 2, row 11.
            const int column = bits & 7;
            const int row = (bits >> 3) & 15;
            const std::vector<std::string> f = fields(rest, 3);
            OmMarkupTableCell* cell =
                kind % 8 == 5 ? table->set_cell(f[2], column, row) : table->set_title(f[2], column);
            if (cell != nullptr) {
                cell->set_foreground(f[0]);
                cell->set_background(f[1]);
            }
            break;
        }
        default:
            if (table != nullptr) {
                // The column can be any from 0 to 7, whether or not a cell was ever set in it.
                table->sort(bits & 7);
            }
            break;
        }
    }
}

// Tries the schemes first, without regard to case, and then the shapes of the program's own
// anchors. A value such as "ftp:x" fits neither: the word starts in lower case and holds a colon.
bool allowed_link(const std::string& value)
{
    static const char* const schemes[] = {"http:", "https:", "mailto:"};
    std::string lower;
    for (char c : value) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    for (const char* s : schemes) {
        if (lower.rfind(s, 0) == 0) {
            return true;
        }
    }
    const std::string app = std::string(OmHtmlRenderer::C_AppScheme);
    // The app scheme is compared with the lowered value, so it matches only if the constant itself
    // is in lower case. The empty test also guards value[0] here and value.back() further down.
    if (lower.rfind(app, 0) == 0 || value.empty() || value[0] == '#') {
        return true;
    }
    // The program's own anchors: "Tag=value", capitalised words with single
    // blanks ("Show All Links"), or an id of digits, '-', '/', ':'.
    const std::size_t tag =
        value.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // Zero means the value does not start with a letter, npos that it is letters throughout.
    // "Tag=value" gives 3, the place of the equals sign.
    if (tag != 0) {
        if (tag != std::string::npos && value[tag] == '=') {
            return true;
        }
        std::istringstream words(value);
        std::string word;
        int n = 0;
        while (std::getline(words, word, ' ')) {
            if (word.empty() || !std::isupper(static_cast<unsigned char>(word[0])) ||
                word.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ") !=
                    std::string::npos) {
                return false;
            }
            ++n;
        }
        // getline returns no empty word after a final blank, so "Show All " counts two good words
        // and only the test of the last character refuses it. A single word is refused by the
        // count.
        return n >= 2 && value.back() != ' ';
    }
    return std::isdigit(static_cast<unsigned char>(value[0])) &&
           value.find_first_not_of("0123456789-/:") == std::string::npos;
}

// Image sources: paths (no scheme before a colon, after leading spaces), the
// resource scheme, or a scheme links may use.
bool allowed_image(const std::string& value)
{
    std::size_t i = value.find_first_not_of(' ');
    if (i == std::string::npos) {
        return true;
    }
    const std::size_t start = i;
    // A scheme starts with a letter; digits, '+', '-' and '.' count only after it.
    while (i < value.size() &&
           (std::isalpha(static_cast<unsigned char>(value[i])) ||
            (i > start && (std::isdigit(static_cast<unsigned char>(value[i])) || value[i] == '+' ||
                           value[i] == '-' || value[i] == '.')))) {
        ++i;
    }
    // In "a/b:c" the scan stops at the slash, so the colon belongs to a path and no scheme is
    // present.
    if (i == start || i >= value.size() || value[i] != ':') {
        return true;
    }
    const std::string scheme = value.substr(start, i - start + 1);
    std::string lower;
    for (char c : scheme) {
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // The scheme text includes its colon: "  http:x" has start 2 and i 6, which gives "http:". The
    // leading spaces are cut off, as allowed_link would not match a scheme behind them.
    return lower == "qrc:" || allowed_link(value.substr(start));
}

// Walks the HTML: text holds no markup characters, tags and attributes are
// the renderer's own, values are quoted and hold no quote or angle bracket.
void check_html(const std::string& input, const std::string& html)
{
    // The renderer writes headings up to level 7, as the model allows.
    static const std::set<std::string> tags = {
        "html",  "head", "title", "body", "p",  "br", "b",  "i",  "font", "a",  "img", "pre",
        "table", "tr",   "td",    "th",   "h1", "h2", "h3", "h4", "h5",   "h6", "h7",  "UL"};
    static const std::set<std::string> attributes = {"lang",  "href",    "src",    "name",
                                                     "color", "bgcolor", "border", "cellpadding",
                                                     "id",    "alt",     "style"};
    std::size_t i = 0;
    while (i < html.size()) {
        const char c = html[i];
        // Tags are consumed whole below, so a '>' or quote met here stands in text. The renderer
        // has to write both as entities.
        if (c == '>' || c == '"') {
            omfuzz::fail("html: a markup character in text", input,
                         html.substr(i > 40 ? i - 40 : 0, 80));
        }
        if (c != '<') {
            ++i;
            continue;
        }
        ++i;
        // A closing tag takes the same path as an opening one, so its name must be in the set too.
        if (i < html.size() && html[i] == '/') {
            ++i;
        }
        std::string name;
        while (i < html.size() && std::isalnum(static_cast<unsigned char>(html[i]))) {
            name += html[i++];
        }
        // The lookup is case-sensitive. A '<' followed by neither a letter nor a digit leaves the
        // name empty, which is refused as well.
        if (tags.count(name) == 0) {
            omfuzz::fail("html: a tag the renderer does not write", input, name);
        }
        for (;;) {
            while (i < html.size() && html[i] == ' ') {
                ++i;
            }
            if (i >= html.size()) {
                omfuzz::fail("html: an unclosed tag", input, name);
            }
            if (html[i] == '>') {
                ++i;
                break;
            }
            std::string attr;
            while (i < html.size() &&
                   (std::isalnum(static_cast<unsigned char>(html[i])) || html[i] == '-')) {
                attr += html[i++];
            }
            // An empty name is not in the set either, so the slash in "<br/>" is reported here.
            if (attributes.count(attr) == 0) {
                omfuzz::fail("html: an attribute the renderer does not write", input,
                             attr + " in " + name);
            }
            // An attribute without an equals sign is accepted by its name alone.
            if (i < html.size() && html[i] == '=') {
                ++i;
                std::string value;
                if (i < html.size() && html[i] == '"') {
                    ++i;
                    while (i < html.size() && html[i] != '"') {
                        if (html[i] == '<' || html[i] == '>') {
                            omfuzz::fail("html: an angle bracket in an attribute", input, value);
                        }
                        value += html[i++];
                    }
                    if (i >= html.size()) {
                        omfuzz::fail("html: an unclosed attribute value", input, value);
                    }
                    ++i;
                } else {
                    // An unquoted value may hold letters and digits only, as in border=1. With
                    // color=#fff the value stays empty and the '#' is then refused as an attribute
                    // name.
                    while (i < html.size() && std::isalnum(static_cast<unsigned char>(html[i]))) {
                        value += html[i++];
                    }
                }
                // The value is judged as it stands in the HTML; entities are not decoded first.
                if (attr == "href" && !allowed_link(value)) {
                    omfuzz::fail("html: a link with a scheme not allowed", input, value);
                }
                if (attr == "src" && !allowed_image(value)) {
                    omfuzz::fail("html: an image with a scheme not allowed", input, value);
                }
                // The only style written is a checked text colour.
                if (attr == "style" && value.rfind("color:", 0) != 0) {
                    omfuzz::fail("html: a style the renderer does not write", input, value);
                }
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), true);
    (void)ready;
    if (size > 16384) {
        return 0;
    }
    const std::string input = omfuzz::text_of(data, size);
    OmMarkupPage page(false);
    build(page, input);
    const std::string html = OmHtmlRenderer::to_string(page);
    check_html(input, html);
    // The second rendering uses a copy, so the comparison also shows whether copying a page keeps
    // all that the renderer writes.
    const OmMarkupPage copy(page);
    omfuzz::same_or_abort("markup html", input, html, OmHtmlRenderer::to_string(copy));
    // Errors raised while building or rendering must not carry over into the next input, which
    // runs in the same process.
    omfuzz::clear_errors();
    return 0;
}
