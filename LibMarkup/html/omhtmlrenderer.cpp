/*
 * Turns a markup page into HTML by supplying the output steps that the base renderer calls while
 * it walks the page. Each step reads one element, tests its colours, links and image source with
 * the free functions at the top, and writes tags and escaped text straight to the stream. Tables
 * hand their cells back to the base walk, so a cell can hold whatever a paragraph can. The class
 * has no fields of its own, so a closing step works out its tags again from the element, which
 * must not change between opening and closing.
 */
#include "omhtmlrenderer.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/asciichar.h"
#include "LibMarkup/markup/ommarkupimage.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptextelement.h"

#include <ostream>
#include <sstream>

const char* const OmHtmlRenderer::C_AppScheme = "radarudidizar";

namespace
{

const char C_Escape = 27;

// Ends a line and flushes, so finished lines have left the stream's buffer even when a later step
// fails.
std::ostream& line_end(std::ostream& out)
{
    return out << '\n' << std::flush;
}

// start_paragraph and end_paragraph both ask this, so a level outside the range gives a plain
// paragraph at both ends.
bool is_heading(int level)
{
    return level >= 1 && level <= 7;
}

// Appends the entity of a byte that must not appear bare in HTML; false for
// any other byte.
bool append_entity(std::string& out, char c)
{
    switch (c) {
    case '&':
        out += "&amp;";
        return true;
    case '<':
        out += "&lt;";
        return true;
    case '>':
        out += "&gt;";
        return true;
    case '"':
        out += "&quot;";
        return true;
    case '\'':
        out += "&#39;";
        return true;
    // The byte is not appended here; the caller has to write it when false comes back.
    default:
        return false;
    }
}

// Control bytes other than TAB, LF and CR have no place in a page: they are
// dropped from everything written.
bool is_dropped_control(char c)
{
    // The cast keeps bytes from 0x80 up, such as those of UTF-8 letters, from comparing as
    // negative numbers below 0x20 and being dropped where char is signed.
    const auto u = static_cast<unsigned char>(c);
    return (u < 0x20 && c != '\t' && c != '\n' && c != '\r') || u == 0x7f;
}

// Compares ASCII letters without regard to case. The loop stops at the end of the shorter string
// and the last test asks that both have ended, so "http" does not match "https".
bool equal_nocase(const std::string& a, const char* b)
{
    std::size_t i = 0;
    for (; i < a.size() && b[i] != '\0'; ++i) {
        if (om_ascii_tolower(a[i]) != om_ascii_tolower(b[i])) {
            return false;
        }
    }
    return i == a.size() && b[i] == '\0';
}

// Accepts only forms without quotes, ampersands or angle brackets, which is why the callers write
// an accepted colour into an attribute unescaped. "#1A2b3C" passes, while "#fff" has four
// characters, falls through to the names and fails. An empty string fails too.
bool is_safe_colour(const std::string& colour)
{
    if (colour.size() == 7 && colour[0] == '#') {
        for (std::size_t i = 1; i < 7; ++i) {
            if (!om_ascii_is_xdigit(colour[i])) {
                return false;
            }
        }
        return true;
    }
    static const char* const names[] = {"black",  "silver",  "gray",  "white", "maroon", "red",
                                        "purple", "fuchsia", "green", "lime",  "olive",  "yellow",
                                        "navy",   "blue",    "teal",  "aqua"};
    for (const char* name : names) {
        if (equal_nocase(colour, name)) {
            return true;
        }
    }
    return false;
}

// Stricter than is_dropped_control: TAB, LF and CR count as well. Browsers remove these from
// inside a URL, so a scheme split by one would be read differently there than by the checks here.
bool has_control(const std::string& text)
{
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) {
            return true;
        }
    }
    return false;
}

// The whole string has to match one entry, ignoring case; a leading blank or an empty scheme
// matches none.
bool is_allowed_scheme(const std::string& scheme)
{
    for (const char* allowed : {"http", "https", "mailto", OmHtmlRenderer::C_AppScheme}) {
        if (equal_nocase(scheme, allowed)) {
            return true;
        }
    }
    return false;
}

// A page's toggle command: two or more capitalised words of letters with
// single blanks between them ("Show Details", "Show All Links").
bool is_toggle_words(const std::string& link)
{
    // For "Show Details" the outer loop runs once per word: it needs a capital, skips the letters
    // after it, then steps over one blank. It ends with words at 2.
    int words = 0;
    std::size_t i = 0;
    while (i < link.size()) {
        // A second blank in a row fails here, because the character after a blank has to be a
        // capital.
        if (!om_ascii_is_upper(link[i])) {
            return false;
        }
        ++words;
        ++i;
        while (i < link.size() && (om_ascii_is_upper(link[i]) || om_ascii_is_lower(link[i]))) {
            ++i;
        }
        if (i < link.size()) {
            // A blank as the last character is refused, as is anything but a blank after a word.
            if (link[i] != ' ' || i + 1 == link.size()) {
                return false;
            }
            ++i;
        }
    }
    // One capitalised word alone, such as "Show", is not taken for a command.
    return words >= 2;
}

// The program's own anchors, which its views handle themselves and never
// pass on: "Tag=value" commands, toggle commands and bare entry ids ("12",
// "12/-1/-1/"). Relative paths ("page.html", "../x") are none of these.
bool is_internal_anchor(const std::string& link)
{
    std::size_t i = 0;
    while (i < link.size() && (om_ascii_is_upper(link[i]) || om_ascii_is_lower(link[i]))) {
        ++i;
    }
    // Leading letters leave two forms. "Tag=value" has '=' right after its letters and passes
    // whatever the value is; "page.html" has '.' there and then fails as toggle words because of
    // its small first letter.
    if (i > 0) {
        return (i < link.size() && link[i] == '=') || is_toggle_words(link);
    }
    // Without leading letters only an id is possible, and it must start with a digit: "-1/12" and
    // "../x" stop here.
    if (link.empty() || !om_ascii_is_digit(link[0])) {
        return false;
    }
    for (const char c : link) {
        if (!om_ascii_is_digit(c) && c != '-' && c != '/' && c != ':') {
            return false;
        }
    }
    return true;
}

// Decides whether a link may be written: first by an allowed scheme, then by the form of the
// program's own anchors.
bool is_safe_link(const std::string& link)
{
    // Comes first because an allowed scheme returns true at once, without looking at the rest of
    // the link.
    if (has_control(link)) {
        return false;
    }
    // Everything before the first colon is taken as the scheme. An unknown one is not refused yet,
    // since an id such as "12:3" also holds a colon and is accepted as an internal anchor.
    const std::size_t colon = link.find(':');
    if (colon != std::string::npos && is_allowed_scheme(link.substr(0, colon))) {
        return true;
    }
    return is_internal_anchor(link);
}

// The scheme of a URL: letters first, then letters, digits, "+", "-" or
// ".", up to a colon. Empty for a path (a Qt resource path starts with a
// colon).
std::string url_scheme(const std::string& url)
{
    std::size_t i = 0;
    while (i < url.size() && (om_ascii_is_upper(url[i]) || om_ascii_is_lower(url[i]) ||
                              (i > 0 && (om_ascii_is_digit(url[i]) || url[i] == '+' ||
                                         url[i] == '-' || url[i] == '.')))) {
        ++i;
    }
    // Without a colon right after the scheme characters there is no scheme: "qrc:/a.png" gives
    // "qrc", while "images/a.png" stops at the slash and ":/a.png" at its first character, and
    // both give an empty string.
    return i > 0 && i < url.size() && url[i] == ':' ? url.substr(0, i) : std::string();
}

// Image sources: file and resource paths, the resource scheme and the
// schemes links may use. Browsers drop leading spaces before the scheme, so
// the scheme is read after them.
bool is_safe_image(const std::string& source)
{
    if (has_control(source)) {
        return false;
    }
    // A source of blanks only has no first non-blank; npos must not reach substr, which would
    // throw.
    const std::size_t start = source.find_first_not_of(' ');
    const std::string scheme =
        start == std::string::npos ? std::string() : url_scheme(source.substr(start));
    // No scheme means a path, which is let through. A scheme outside the list, such as "data", is
    // refused.
    return scheme.empty() || equal_nocase(scheme, "qrc") || is_allowed_scheme(scheme);
}

// The formatting as it will be written: unsafe colours and links are left
// out, so the opening and the closing tags always agree.
struct Formatting {
    // The three pointers refer to strings inside the element and are null when nothing is to be
    // written. A Formatting must therefore not outlive its element or be used after the element's
    // formatting changes.
    const std::string* foreground;
    const std::string* background;
    const std::string* anchor;
    bool bold;
    bool italics;

    explicit Formatting(const OmMarkupElement& e)
        : foreground(safe_or_null(e.get_foreground(), is_safe_colour)),
          background(safe_or_null(e.get_background(), is_safe_colour)),
          anchor(safe_or_null(e.get_anchor(), is_safe_link)), bold(e.get_bold()),
          italics(e.get_italics())
    {
    }
    bool has_font() const { return foreground != nullptr || background != nullptr; }

    // Returns the address of the argument, so it may only be given a string that lives on, as the
    // element's getters provide by returning references to their fields.
    static const std::string* safe_or_null(const std::string& value,
                                           bool (*safe)(const std::string&))
    {
        return !value.empty() && safe(value) ? &value : nullptr;
    }
};

} // namespace

OmHtmlRenderer::OmHtmlRenderer(const OmMarkupPage& page) : OmMarkupRenderer(page) {}

// The copy refers to the same page as the other renderer; the page itself is not copied.
OmHtmlRenderer::OmHtmlRenderer(const OmHtmlRenderer& other) : OmMarkupRenderer(other) {}

OmHtmlRenderer& OmHtmlRenderer::operator=(const OmHtmlRenderer& other)
{
    OmMarkupRenderer::operator=(other);
    return *this;
}

OmHtmlRenderer::~OmHtmlRenderer() = default;

std::ostream& OmHtmlRenderer::dump(std::ostream& os, int indent) const
{
    OmDump d("OmHtmlRenderer", os, indent);
    d.write_heading("Base Class");
    OmMarkupRenderer::dump(os, indent + 1);
    return os;
}

// Renders into a string stream and returns its text. The result code of render is not passed on,
// so a caller who needs it should call render with a stream.
std::string OmHtmlRenderer::to_string(const OmMarkupPage& page)
{
    std::ostringstream out;
    OmHtmlRenderer renderer(page);
    renderer.render(out);
    return out.str();
}

std::string OmHtmlRenderer::escape_characters(const std::string& text, bool raw)
{
    std::string out;
    // Reserves an eighth more than the input for entities and line breaks; this only saves
    // reallocations, and the string still grows when needed.
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // Must come before the control test, which would drop the escape character as well and so
        // lose its effect on the next byte. In raw text, escape followed by "<b" gives "<b";
        // otherwise it gives "&lt;b".
        if (c == C_Escape) {
            // Takes one byte per escape character, so each markup byte needs its own. An escape at
            // the end of the text, or before a dropped control, has no effect; that control then
            // meets the next round of the loop. An escaped line end stays a plain line end instead
            // of "<br>".
            if (raw && i + 1 < text.size() && !is_dropped_control(text[i + 1])) {
                out += text[++i];
            }
            continue;
        }
        if (is_dropped_control(c)) {
            continue;
        }
        if (c == '\n') {
            out += "<br>";
        } else if (!append_entity(out, c)) {
            out += c;
        }
    }
    return out;
}

// Unlike escape_characters it leaves a line end as it is, because a tag such as "<br>" has no
// meaning inside an attribute or a title.
std::string OmHtmlRenderer::escape_attribute(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (!is_dropped_control(c) && !append_entity(out, c)) {
            out += c;
        }
    }
    return out;
}

std::string OmHtmlRenderer::checked_colour(const std::string& colour)
{
    return is_safe_colour(colour) ? colour : std::string();
}

std::string OmHtmlRenderer::checked_link(const std::string& link)
{
    return is_safe_link(link) ? link : std::string();
}

// Opens link, font, bold and italics in that order, and close_formatting closes them in reverse. A
// new tag has to be added to both at mirrored places, or the HTML nests wrongly.
int OmHtmlRenderer::open_formatting(const OmMarkupElement& element, std::ostream& out) const
{
    const Formatting f(element);
    if (f.anchor != nullptr) {
        out << "<a href=\"" << escape_attribute(*f.anchor) << "\">";
    }
    if (f.has_font()) {
        out << "<font ";
        if (f.foreground != nullptr) {
            out << " color=\"" << *f.foreground << '"';
        }
        if (f.background != nullptr) {
            out << " bgcolor=\"" << *f.background << '"';
        }
        out << '>';
    }
    if (f.bold) {
        out << "<b>";
    }
    if (f.italics) {
        out << "<i>";
    }
    return OmErrC_ok;
}

int OmHtmlRenderer::close_formatting(const OmMarkupElement& element, std::ostream& out) const
{
    // Built by the same tests as in open_formatting, so a link or colour that was left out there
    // gets no closing tag here.
    const Formatting f(element);
    if (f.italics) {
        out << "</i>";
    }
    if (f.bold) {
        out << "</b>";
    }
    if (f.has_font()) {
        out << "</font>";
    }
    if (f.anchor != nullptr) {
        out << "</a>";
    }
    return OmErrC_ok;
}

int OmHtmlRenderer::start_page(const OmMarkupPage& page, std::ostream& out) const
{
    out << "<html lang=\"en\">";
    line_end(out);
    out << "<head>";
    line_end(out);
    // The title is plain text in HTML, so it takes the attribute escaping, which adds no tags.
    out << "<title>" << escape_attribute(page.get_title()) << "</title>";
    line_end(out);
    out << "</head>";
    line_end(out);
    out << "<body";
    // A colour that fails the check comes back empty and its attribute is left out, so the
    // browser's own colour applies.
    const std::string background = checked_colour(page.get_background());
    if (!background.empty()) {
        out << " bgcolor=\"" << background << '"';
    }
    const std::string foreground = checked_colour(page.get_foreground());
    if (!foreground.empty()) {
        out << " text=\"" << foreground << '"';
    }
    out << '>';
    line_end(out);
    return OmErrC_ok;
}

int OmHtmlRenderer::end_page(const OmMarkupPage&, std::ostream& out) const
{
    out << "</body>";
    line_end(out);
    out << "</html>";
    line_end(out);
    return OmErrC_ok;
}

// Writes the block tag, then one list tag per indent step, then the formatting. Level 2 with
// indent 1 gives "<h2><UL>", which end_paragraph closes as "</UL></h2>". An indent of zero or less
// adds no list.
int OmHtmlRenderer::start_paragraph(const OmMarkupParagraph& paragraph, std::ostream& out) const
{
    const int level = paragraph.get_header_level();
    if (is_heading(level)) {
        out << "<h" << level << '>';
    } else {
        out << "<p>";
    }
    for (int i = 0; i < paragraph.get_indent(); ++i) {
        out << "<UL>";
    }
    return open_formatting(paragraph, out);
}

int OmHtmlRenderer::end_paragraph(const OmMarkupParagraph& paragraph, std::ostream& out) const
{
    // The formatting was opened last, so it is closed first, before the lists and the block.
    close_formatting(paragraph, out);
    for (int i = 0; i < paragraph.get_indent(); ++i) {
        out << "</UL>";
    }
    const int level = paragraph.get_header_level();
    if (is_heading(level)) {
        out << "</h" << level << '>';
    } else {
        out << "</p>";
    }
    line_end(out);
    return OmErrC_ok;
}

// The preformatted tag encloses the formatting tags. Only a text whose raw flag is set may pass
// markup through with escape characters.
int OmHtmlRenderer::render_base_text(const OmMarkupTextElement& text, std::ostream& out) const
{
    if (text.get_preformatted()) {
        out << "<pre>";
    }
    open_formatting(text, out);
    out << escape_characters(text.get_text(), text.get_raw_html());
    close_formatting(text, out);
    if (text.get_preformatted()) {
        out << "</pre>";
    }
    return OmErrC_ok;
}

int OmHtmlRenderer::render_image(const OmMarkupImage& image, std::ostream& out) const
{
    std::string source = image.get_image();
    // A source that starts with ":image" gets the resource scheme in front: ":image/a.png" becomes
    // "qrc:image/a.png". A source shorter than six characters simply compares unequal. This
    // precedes the check, so the check sees the source as it will be written.
    if (source.compare(0, 6, ":image") == 0) {
        source.insert(0, "qrc");
    }
    // A refused or empty source writes nothing and still counts as success, so the rest of the
    // page goes on.
    if (source.empty() || !is_safe_image(source)) {
        return OmErrC_ok;
    }
    out << "<img src=\"" << escape_attribute(source) << "\">";
    line_end(out);
    return OmErrC_ok;
}

// Writes an optional title row and then the cells row by row. Each cell's paragraph goes through
// handle_paragraph and so back to the virtual steps of this class, which also lets a table stand
// inside a cell.
int OmHtmlRenderer::render_table(const OmMarkupTable& table, std::ostream& out) const
{
    out << "<table border cellpadding=5>";
    line_end(out);
    const int columns = table.get_ncolumns();
    if (table.has_titles()) {
        out << "<tr>";
        line_end(out);
        for (int c = 0; c < columns; ++c) {
            out << "<th>";
            // An error here returns at once and leaves the row and table tags open in the output.
            OM_PROPAGATE(handle_paragraph(table.get_title(c).m_paragraph, out));
            out << "</th>";
            line_end(out);
        }
        out << "</tr>";
        line_end(out);
    }
    for (int r = 0; r < table.get_nrows(); ++r) {
        out << "<tr>";
        line_end(out);
        for (int c = 0; c < columns; ++c) {
            // The column comes first in get_cell, then the row.
            const OmMarkupTableCell& cell = table.get_cell(c, r);
            const Formatting f(cell);
            // The cell's colours go on the cell tag so that they cover the whole cell; the
            // paragraph inside brings its own formatting. The text colour is written as a style
            // because a table cell has no HTML attribute for it.
            if (f.has_font()) {
                out << "<td ";
                if (f.foreground != nullptr) {
                    out << " style=\"color:" << *f.foreground << '"';
                }
                if (f.background != nullptr) {
                    out << " bgcolor=\"" << *f.background << '"';
                }
                out << '>';
            } else {
                out << "<td>";
            }
            OM_PROPAGATE(handle_paragraph(cell.m_paragraph, out));
            out << "</td>";
            line_end(out);
        }
        out << "</tr>";
        line_end(out);
    }
    out << "</table>";
    line_end(out);
    return OmErrC_ok;
}

// Chosen by the static type: the same object streamed through an OmMarkupRenderer reference prints
// the dump instead of HTML. The result of render is not reported.
std::ostream& operator<<(std::ostream& os, const OmHtmlRenderer& renderer)
{
    renderer.render(os);
    return os;
}
