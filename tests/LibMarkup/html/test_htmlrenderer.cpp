/*
 * Checks the HTML renderer by building small markup pages in memory, rendering them to a string
 * and comparing the text. Fragment tests go through a helper that cuts off the fixed page frame,
 * while tests of titles, page colours and refused values search the whole page. The tables pair a
 * builder function with the expected text, so a new case is usually one more row. The last tests
 * cover a step that fails midway, an error rendered as a page, and the difference between
 * streaming a renderer and dumping it.
 */
#include "../markup/markuptestutil.h"

#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkupimage.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkupreference.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptextelement.h"

#include <functional>
#include <sstream>

namespace
{

using HtmlRenderer = MarkupTest;

// The frame of a page that has neither a title nor colours. A builder that sets one of these
// changes the frame, so it cannot be used with body_html.
const char* const C_Head = "<html lang=\"en\">\n<head>\n<title></title>\n</head>\n<body>\n";
const char* const C_Tail = "</body>\n</html>\n";

// The HTML between the body tags of a page built by the function.
std::string body_html(const std::function<void(OmMarkupPage&)>& build)
{
    OmMarkupPage page;
    build(page);
    const std::string html = OmHtmlRenderer::to_string(page);
    const std::string head = C_Head;
    const std::string tail = C_Tail;
    // The order of the tests matters: the size is checked before the tail is compared, so the
    // subtraction cannot wrap below zero on a short string, and head and tail cannot overlap.
    if (html.compare(0, head.size(), head) != 0 || html.size() < head.size() + tail.size() ||
        html.compare(html.size() - tail.size(), tail.size(), tail) != 0) {
        // A fatal assertion cannot be used in a function that returns a value, so the odd page is
        // handed back as text; it then fails the caller's comparison and is printed there.
        return "unexpected frame: " + html;
    }
    return html.substr(head.size(), html.size() - head.size() - tail.size());
}

// Wraps one element in a paragraph; header level 0 makes it body text.
OmMarkupParagraph* paragraph(OmMarkupElement* element, int header = 0)
{
    auto* p = new OmMarkupParagraph();
    p->set_header_level(header);
    p->add_element(element);
    return p;
}

OmMarkupTextElement* text(const std::string& t)
{
    return new OmMarkupTextElement(t, false);
}

TEST_F(HtmlRenderer, EmptyPageIsSevenLines)
{
    OmMarkupPage page;
    EXPECT_EQ(OmHtmlRenderer::to_string(page), std::string(C_Head) + C_Tail);
}

TEST_F(HtmlRenderer, PageAttributes)
{
    // A colour that does not pass the check is left out together with its attribute: #FFFFF has
    // five digits, and the white value carries a quote. With both refused the body tag is bare.
    const struct {
        const char* background;
        const char* foreground;
        const char* body;
    } cases[] = {
        {"#FFFFFF", "#000000", "<body bgcolor=\"#FFFFFF\" text=\"#000000\">"},
        {"", "#0000FF", "<body text=\"#0000FF\">"},
        {"navy", "", "<body bgcolor=\"navy\">"},
        {"#FFFFF", "white\" onload=\"x", "<body>"},
    };
    for (const auto& c : cases) {
        OmMarkupPage page;
        page.set_background(c.background);
        page.set_foreground(c.foreground);
        // Bold and an anchor on the page itself must leave no trace. The search below proves it by
        // wanting the closing body tag directly after the opening one.
        page.set_bold(true);
        page.set_anchor("http://example.com");
        const std::string html = OmHtmlRenderer::to_string(page);
        EXPECT_NE(html.find(std::string("\n") + c.body + "\n</body>"), std::string::npos) << html;
    }
}

TEST_F(HtmlRenderer, ExactFragments)
{
    // The comparison is exact, down to blanks and line ends. Levels 1 to 7 give heading tags, even
    // though HTML defines six, and the levels just outside, 8 and -1, fall back to a paragraph.
    const struct {
        const char* note;
        std::function<void(OmMarkupPage&)> build;
        const char* html;
    } cases[] = {
        {"heading 2", [](OmMarkupPage& p) { p.append(new OmMarkupParagraph("Title", 2, 0)); },
         "<h2>Title</h2>\n"},
        {"heading 7", [](OmMarkupPage& p) { p.append(new OmMarkupParagraph("x", 7, 0)); },
         "<h7>x</h7>\n"},
        {"level 8 is body text",
         [](OmMarkupPage& p) { p.append(new OmMarkupParagraph("x", 8, 0)); }, "<p>x</p>\n"},
        {"level -1 is body text",
         [](OmMarkupPage& p) { p.append(new OmMarkupParagraph("x", -1, 0)); }, "<p>x</p>\n"},
        {"indent 2", [](OmMarkupPage& p) { p.append(new OmMarkupParagraph("x", 0, 2)); },
         "<p><UL><UL>x</UL></UL></p>\n"},
        {"formatting order",
         [](OmMarkupPage& p) {
             // The nesting is fixed and does not follow the order of these calls: link outside,
             // then font, bold and italics. The two blanks after the font tag name are part of the
             // expected output.
             OmMarkupTextElement* t = text("x");
             t->set_bold(true);
             t->set_italics(true);
             t->set_anchor("https://example.com/a?b=1&c=2");
             t->set_foreground("#FF0000");
             p.append(paragraph(t));
         },
         "<p><a href=\"https://example.com/a?b=1&amp;c=2\"><font  color=\"#FF0000\"><b><i>x</i></b>"
         "</font></a></p>\n"},
        {"both colours on a paragraph",
         [](OmMarkupPage& p) {
             // A paragraph's colours go inside its heading and indent tags, and one font element
             // carries both of them.
             auto* para = new OmMarkupParagraph("x", 1, 1);
             para->set_foreground("#112233");
             para->set_background("#445566");
             p.append(para);
         },
         "<h1><UL><font  color=\"#112233\" bgcolor=\"#445566\">x</font></UL></h1>\n"},
        {"escaping", [](OmMarkupPage& p) { p.append(new OmMarkupParagraph("a<b>&c\n", 0, 0)); },
         "<p>a&lt;b&gt;&amp;c<br></p>\n"},
        {"preformatted",
         [](OmMarkupPage& p) { p.append(paragraph(new OmMarkupTextElement("a\n b", true))); },
         "<p><pre>a<br> b</pre></p>\n"},
        {"image in resources",
         [](OmMarkupPage& p) { p.append(paragraph(new OmMarkupImage(":images/16/Edit.png"))); },
         "<p><img src=\"qrc:images/16/Edit.png\">\n</p>\n"},
        {"image by path",
         [](OmMarkupPage& p) { p.append(paragraph(new OmMarkupImage(":/images/32/Gold.png"))); },
         "<p><img src=\":/images/32/Gold.png\">\n</p>\n"},
        {"image without name", [](OmMarkupPage& p) { p.append(paragraph(new OmMarkupImage(""))); },
         "<p></p>\n"},
        {"nested paragraph is not rendered",
         [](OmMarkupPage& p) { p.append(paragraph(new OmMarkupParagraph("inner", 0, 0), 3)); },
         "<h3></h3>\n"},
        {"text directly on the page",
         [](OmMarkupPage& p) {
             // Loose text gets no paragraph tags and no line end, so the paragraph after it
             // continues on the same line.
             p.append(text("loose"));
             p.append(new OmMarkupParagraph("after", 0, 0));
         },
         "loose<p>after</p>\n"},
        {"other kinds write nothing",
         [](OmMarkupPage& p) {
             // These kinds have no output of their own at page level; they are skipped and the
             // page frame stays whole.
             p.append(new OmMarkupReference());
             p.append(new OmMarkupPage());
             p.append(new OmMarkupTableCell());
         },
         ""},
        {"table without titles",
         [](OmMarkupPage& p) {
             auto* t = new OmMarkupTable();
             t->set_cell("a", 0, 0);
             t->set_cell("b", 1, 0)->set_background("#00FF00");
             t->set_cell("c", 0, 1)->set_foreground("#0000FF");
             // In a cell the text colour goes into a style attribute and the background into
             // bgcolor, unlike the font element used for text and paragraphs.
             OmMarkupTableCell* both = t->set_cell("d", 1, 1);
             both->set_foreground("#010101");
             both->set_background("#020202");
             p.append(t);
         },
         "<table border cellpadding=5>\n"
         "<tr>\n<td><p>a</p>\n</td>\n<td  bgcolor=\"#00FF00\"><p>b</p>\n</td>\n</tr>\n"
         "<tr>\n<td  style=\"color:#0000FF\"><p>c</p>\n</td>\n"
         "<td  style=\"color:#010101\" bgcolor=\"#020202\"><p>d</p>\n</td>\n</tr>\n"
         "</table>\n"},
        {"table with one title writes every title cell",
         [](OmMarkupPage& p) {
             // A single cell in column 1 makes the table two columns wide, so column 0 is filled
             // with an empty cell. The title row follows the same width, with an empty heading
             // over column 1, and the title's background is not written.
             auto* t = new OmMarkupTable();
             t->set_cell("a", 1, 0);
             t->set_title("T", 0)->set_background("#00FF00");
             p.append(t);
         },
         "<table border cellpadding=5>\n"
         "<tr>\n<th><p>T</p>\n</th>\n<th><p></p>\n</th>\n</tr>\n"
         "<tr>\n<td><p></p>\n</td>\n<td><p>a</p>\n</td>\n</tr>\n"
         "</table>\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(body_html(c.build), c.html) << c.note;
    }
}

TEST_F(HtmlRenderer, EscapeCharacterHonouredOnlyInRawText)
{
    const std::string marked = "a\x1b<b\x1b>&c";
    // In raw text the escape character lets the character after it through unescaped and vanishes
    // itself: "\x1b<" gives a bare bracket, while the & without a mark is still escaped. In other
    // text it vanishes and the next character is escaped as usual. At the end of the text, or
    // doubled, it leaves nothing.
    const struct {
        std::string text;
        bool raw;
        const char* html;
    } cases[] = {
        {marked, true, "a<b>&amp;c"}, {marked, false, "a&lt;b&gt;&amp;c"},
        {"end\x1b", true, "end"},     {"end\x1b", false, "end"},
        {"\x1b\x1b", true, ""},       {"q\"'", false, "q&quot;&#39;"},
        {"\x1b\"", true, "\""},       {"tab\tcr\r\xc3\xa9", false, "tab\tcr\r\xc3\xa9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OmHtmlRenderer::escape_characters(c.text, c.raw), c.html) << c.text;
        // The same text goes through the whole page walk as well, to show that the raw flag of the
        // element reaches the escaping. The element is appended once, as body_html calls its
        // builder once.
        OmMarkupTextElement* t = text(c.text);
        t->set_raw_html(c.raw);
        EXPECT_EQ(body_html([t](OmMarkupPage& p) { p.append(t); }), c.html) << c.text;
    }
}

TEST_F(HtmlRenderer, HostileValuesAreEscapedOrDropped)
{
    // Both strings are plain substring searches over the whole page. Where the expected text
    // starts with a line end and x, it ties x to the body tag before it and the closing tag after
    // it, so nothing at all was written around the text.
    const struct {
        const char* note;
        std::function<void(OmMarkupPage&)> build;
        const char* expected;  // must appear
        const char* forbidden; // must not appear
    } cases[] = {
        {"title", [](OmMarkupPage& p) { p.set_title("</title><script>alert(1)</script>\x1b<"); },
         "<title>&lt;/title&gt;&lt;script&gt;alert(1)&lt;/script&gt;&lt;</title>", "<script"},
        {"script anchor",
         [](OmMarkupPage& p) {
             // A refused link costs the text nothing: the anchor tag is dropped and x is still
             // written.
             OmMarkupTextElement* t = text("x");
             t->set_anchor("javascript:alert(1)");
             p.append(t);
         },
         "\nx</body>", "<a"},
        {"anchor scheme with blank",
         [](OmMarkupPage& p) {
             // The leading blank must not hide the scheme from the check.
             OmMarkupTextElement* t = text("x");
             t->set_anchor(" javascript:alert(1)");
             p.append(t);
         },
         "\nx</body>", "<a"},
        {"anchor with control character",
         [](OmMarkupPage& p) {
             OmMarkupTextElement* t = text("x");
             t->set_anchor("http://a\n.example");
             p.append(t);
         },
         "\nx</body>", "<a"},
        {"file anchor",
         [](OmMarkupPage& p) {
             OmMarkupTextElement* t = text("x");
             t->set_anchor("file:///etc/passwd");
             p.append(t);
         },
         "\nx</body>", "<a"},
        {"relative anchor",
         [](OmMarkupPage& p) {
             OmMarkupTextElement* t = text("x");
             t->set_anchor("page.html");
             p.append(t);
         },
         "\nx</body>", "<a"},
        {"relative path anchor",
         [](OmMarkupPage& p) {
             OmMarkupTextElement* t = text("x");
             t->set_anchor("12/../../etc/passwd");
             p.append(t);
         },
         "\nx</body>", "<a"},
        {"internal command anchor",
         [](OmMarkupPage& p) {
             // Some anchors without a scheme are accepted as internal commands: a name with a
             // value, as here, several words, or numbers between slashes. The cases around them
             // mark the border, such as a step up with two dots.
             OmMarkupTextElement* t = text("x");
             t->set_anchor("Day=01/03/24");
             p.append(t);
         },
         "<a href=\"Day=01/03/24\">x</a>", "javascript"},
        {"toggle anchor",
         [](OmMarkupPage& p) {
             OmMarkupTextElement* t = text("x");
             t->set_anchor("Show All Links");
             p.append(t);
         },
         "<a href=\"Show All Links\">x</a>", "javascript"},
        {"word path anchor",
         [](OmMarkupPage& p) {
             OmMarkupTextElement* t = text("x");
             t->set_anchor("Show ../Details");
             p.append(t);
         },
         "\nx</body>", "<a"},
        {"single word anchor",
         [](OmMarkupPage& p) {
             // A browser would take a lone word as a relative address, so it is refused, whereas
             // the several words of the toggle anchor pass.
             OmMarkupTextElement* t = text("x");
             t->set_anchor("index");
             p.append(t);
         },
         "\nx</body>", "<a"},
        {"internal id anchor",
         [](OmMarkupPage& p) {
             OmMarkupTextElement* t = text("x");
             t->set_anchor("12/-1/-1/");
             p.append(t);
         },
         "<a href=\"12/-1/-1/\">x</a>", "javascript"},
        {"anchor breaking out",
         [](OmMarkupPage& p) {
             // The scheme is accepted, so the link is kept and its quotes are escaped; the whole
             // value then stays inside the href attribute.
             OmMarkupTextElement* t = text("x");
             t->set_anchor("http://e.com/\" onclick=\"alert(1)");
             p.append(t);
         },
         "<a href=\"http://e.com/&quot; onclick=&quot;alert(1)\">x</a>", "\" onclick"},
        {"own scheme and mail",
         [](OmMarkupPage& p) {
             // Schemes are compared without regard to case, and the link is written with the
             // spelling it came with.
             OmMarkupTextElement* t = text("x");
             t->set_anchor("RadaruDidizar://open?id=1");
             p.append(t);
             t = text("y");
             t->set_anchor("MAILTO:a@b.example");
             p.append(t);
         },
         "<a href=\"RadaruDidizar://open?id=1\">x</a><a href=\"MAILTO:a@b.example\">y</a>",
         "<font"},
        {"colour breaking out",
         [](OmMarkupPage& p) {
             OmMarkupTextElement* t = text("x");
             // The first value has a quote after a valid name, the second has six places but G is
             // not a hex digit. With both refused no font tag is written, not even an empty one.
             t->set_foreground("red\" onmouseover=\"alert(1)");
             t->set_background("#12345G");
             p.append(t);
         },
         "\nx</body>", "<font"},
        {"one bad colour of two",
         [](OmMarkupPage& p) {
             OmMarkupTextElement* t = text("x");
             // Colours are judged one by one, so the good one survives the bad one. Yellow matches
             // a known name despite its capital and is written as given.
             t->set_foreground("expression(alert(1))");
             t->set_background("Yellow");
             p.append(t);
         },
         "<font  bgcolor=\"Yellow\">x</font>", "expression"},
        {"cell colour breaking out",
         [](OmMarkupPage& p) {
             auto* t = new OmMarkupTable();
             // A cell's text colour lands in a style attribute, where a semicolon would begin a
             // further property. The value is refused as a whole instead of being cut at the
             // semicolon.
             t->set_cell("x", 0, 0)->set_foreground("#000000;background:url(x)");
             p.append(t);
         },
         "<td><p>x</p>", "url("},
        {"image source breaking out",
         [](OmMarkupPage& p) { p.append(new OmMarkupImage("x.png\" onerror=\"alert(1)<")); },
         "<img src=\"x.png&quot; onerror=&quot;alert(1)&lt;\">", "\" onerror"},
        {"image source with escape character",
         [](OmMarkupPage& p) { p.append(new OmMarkupImage(":images/\x1b\"x.png")); }, "</body>",
         "<img"},
        {"script image",
         [](OmMarkupPage& p) { p.append(new OmMarkupImage("javascript:alert(1)")); }, "</body>",
         "<img"},
        {"data image", [](OmMarkupPage& p) { p.append(new OmMarkupImage("DATA:text/html,<b>")); },
         "</body>", "<img"},
        {"script image after spaces",
         [](OmMarkupPage& p) { p.append(new OmMarkupImage("  javascript:alert(1)")); }, "</body>",
         "<img"},
        {"file image", [](OmMarkupPage& p) { p.append(new OmMarkupImage("file:///etc/passwd")); },
         "</body>", "<img"},
        {"web image",
         [](OmMarkupPage& p) { p.append(new OmMarkupImage("https://e.example/a.png")); },
         "<img src=\"https://e.example/a.png\">", "javascript"},
        {"image by relative path",
         [](OmMarkupPage& p) { p.append(new OmMarkupImage("pics/a:b.png")); },
         "<img src=\"pics/a:b.png\">", "javascript"},
        {"control characters in text",
         [](OmMarkupPage& p) {
             // The literal is split because a hex escape takes in all the hex digits that follow
             // it; joined up, the letters b and c would become part of the numbers. Tab and
             // carriage return are kept, and the line feed turns into a br tag.
             p.append(text("a\x01"
                           "b\x7f"
                           "c\td\r\ne\x1f"));
         },
         "\nabc\td\r<br>e</body>", "\x01"},
        {"control characters in raw text",
         [](OmMarkupPage& p) {
             // Marking a control character with the escape character does not bring it through,
             // even in raw text. The tags here carry no mark, so they are escaped as well.
             OmMarkupTextElement* t = text("<b>\x1b\x02x\x1b\x7f</b>");
             t->set_raw_html(true);
             p.append(t);
         },
         "&lt;b&gt;x&lt;/b&gt;", "\x02"},
        {"control characters in the title",
         [](OmMarkupPage& p) { p.set_title("t\x02i\x0bt\x7fle"); }, "<title>title</title>", "\x0b"},
        {"user text with escape character",
         [](OmMarkupPage& p) { p.add_paragraphs("\x1b<script>alert(1)\x1b</script>"); },
         "<p>&lt;script&gt;alert(1)&lt;/script&gt;</p>", "<script"},
    };
    for (const auto& c : cases) {
        OmMarkupPage page;
        c.build(page);
        const std::string html = OmHtmlRenderer::to_string(page);
        EXPECT_NE(html.find(c.expected), std::string::npos) << c.note << "\n" << html;
        EXPECT_EQ(html.find(c.forbidden), std::string::npos) << c.note << "\n" << html;
    }
}

TEST_F(HtmlRenderer, CheckedColoursAndLinks)
{
    // The same value goes through both checks, which answer with an empty string when they refuse
    // it. Three-digit colours are refused, names must match in full (reddish is not red), and so
    // must schemes (httpx is not http). The own scheme needs no slashes.
    const struct {
        const char* value;
        bool colour;
        bool link;
    } cases[] = {
        {"#A0b1C2", true, false},
        {"#FFF", false, false},
        {"#FFFFFFF", false, false},
        {"red", true, false},
        {"RED", true, false},
        {"reddish", false, false},
        {"", false, false},
        {"http://x", false, true},
        {"https://x/y?z=1", false, true},
        {"mailto:a@b", false, true},
        {"radarudidizar:cmd", false, true},
        {"httpx://x", false, false},
        {"data:text/html,x", false, false},
        {"vbscript:x", false, false},
        {"java\tscript:x", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(OmHtmlRenderer::checked_colour(c.value).empty(), !c.colour) << c.value;
        EXPECT_EQ(OmHtmlRenderer::checked_link(c.value).empty(), !c.link) << c.value;
    }
}

// Fails its image step, to show how the walk stops.
class FailingRenderer : public OmHtmlRenderer
{
public:
    using OmHtmlRenderer::OmHtmlRenderer;
    // Only this step is replaced; the rest of the walk is the base renderer's and has to pass the
    // error on from several levels up.
    int render_image(const OmMarkupImage&, std::ostream&) const override
    {
        return omerror(OmErrC_InvalidValue, OMLOC, "Image refused.");
    }
};

TEST_F(HtmlRenderer, FailingStepStopsTheWalk)
{
    OmMarkupPage page;
    page.append(new OmMarkupParagraph("before", 0, 0));
    auto* table = new OmMarkupTable();
    table->set_cell("cell", 0, 0);
    // The image sits in the second cell of the row, so the failure comes with a table, a row and a
    // cell still open and the first cell already written.
    table->set_cell("", 1, 0)->m_paragraph.add_element(new OmMarkupImage("x.png"));
    page.append(table);
    page.append(new OmMarkupParagraph("after", 0, 0));

    std::ostringstream out;
    FailingRenderer renderer(page);
    const int value = renderer.render(out);
    EXPECT_TRUE(isomerr(value));
    EXPECT_EQ(last_error_code(), static_cast<int>(OmErrC_InvalidValue));
    const std::string html = out.str();
    EXPECT_NE(html.find("<p>before</p>"), std::string::npos);
    EXPECT_NE(html.find("<p>cell</p>"), std::string::npos);
    // What was written before the failure stays in the stream, and the walk ends at once, without
    // closing the open tags. The output is therefore incomplete HTML, and a caller has to look at
    // the return value.
    EXPECT_EQ(html.find("</table>"), std::string::npos);
    EXPECT_EQ(html.find("after"), std::string::npos);
    EXPECT_EQ(html.find("</body>"), std::string::npos);
}

TEST_F(HtmlRenderer, ErrorRendersAsAPage)
{
    OmErrDetails error;
    error.set_details("Disk <full>", OmErrAsp_User);
    OmMarkupPage none;
    OmHtmlRenderer renderer(none);
    std::ostringstream out;
    // The page given to the constructor plays no part in the output: the error's text becomes a
    // complete page with its own frame, escaped like other text.
    EXPECT_EQ(renderer.handle_error(error, out), OmErrC_ok);
    EXPECT_EQ(out.str(), std::string(C_Head) + "<p>Disk &lt;full&gt;</p>\n" + C_Tail);
}

TEST_F(HtmlRenderer, StreamFormsRenderOrDump)
{
    OmMarkupPage page;
    page.set_title("T");
    OmHtmlRenderer html(page);
    std::ostringstream rendered;
    // Streaming a renderer writes the finished HTML, the same as to_string.
    rendered << html;
    EXPECT_EQ(rendered.str(), OmHtmlRenderer::to_string(page));

    std::ostringstream dumped;
    // The dump describes the object instead: its class name first, then its base class and the
    // page it holds.
    html.dump(dumped, 0);
    EXPECT_EQ(dumped.str().rfind("OmHtmlRenderer\n", 0), 0u) << dumped.str();
    EXPECT_NE(dumped.str().find("OmMarkupRenderer"), std::string::npos);
    EXPECT_NE(dumped.str().find("OmMarkupPage"), std::string::npos);
}

} // namespace
