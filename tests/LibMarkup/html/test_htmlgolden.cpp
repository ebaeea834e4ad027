// Golden HTML of whole pages. After a deliberate change of the output,
// regenerate the files under tests/data/markup/ with
//     OM_REGENERATE_GOLDEN=1 build/tests/test_LibMarkup_html --gtest_filter='HtmlGolden.*'
// and review the difference before committing it.
#include "../markup/markuptestutil.h"

#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkupimage.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptextelement.h"
#include "tests/common/omtestutil.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace
{

using HtmlGolden = MarkupTest;

// The false marks the text as not preformatted, so it is written without a pre element.
OmMarkupTextElement* run(const std::string& text, bool bold = false, bool italics = false)
{
    auto* t = new OmMarkupTextElement(text, false);
    t->set_bold(bold);
    t->set_italics(italics);
    return t;
}

// A detail page as display code builds one: headings, list items, coloured
// and linked runs, images and a table sorted by its second column.
void build_report(OmMarkupPage& page)
{
    page.set_title("Plan report: Garden & House");
    page.set_background("#FFFFFF");
    page.set_foreground("#000000");
    page.append(new OmMarkupParagraph("Plan report", 1, 0));

    auto* intro = new OmMarkupParagraph();
    intro->add_element(new OmMarkupImage(":images/16/Edit.png"));
    intro->add_element(run("Status: "));
    // The pointer is kept so that the colour can be set on this one run; its neighbours in the
    // paragraph stay plain.
    OmMarkupTextElement* late = run("late", true);
    late->set_foreground("#C00000");
    intro->add_element(late);
    intro->add_element(run(", see "));
    OmMarkupTextElement* link = run("the task", false, true);
    link->set_anchor("radarudidizar://select?id=12");
    intro->add_element(link);
    intro->add_element(run(" or "));
    OmMarkupTextElement* web = run("the site");
    web->set_anchor("https://example.com/help?a=1&b=2");
    web->set_background("#FFFF00");
    intro->add_element(web);
    intro->add_element(run("."));
    page.append(intro);

    page.append(new OmMarkupParagraph("Tasks", 2, 0));
    page.append(new OmMarkupParagraph("Dig the beds", 0, 1));
    // The two numbers are the heading level and the indent, so 0 and 1 make body text indented by
    // one step. The less-than sign has to come out escaped.
    page.append(new OmMarkupParagraph("Order seeds < 20 kg", 0, 1));
    page.append(new OmMarkupParagraph("Water daily\nin July", 0, 2));

    auto* table = new OmMarkupTable();
    table->set_title("Task", 0);
    table->set_title("Due", 1);
    table->set_title("Hours", 2);
    const char* rows[][3] = {{"Paint fence", "2027-05-10", "6"},
                             {"Dig beds", "2027-03-01", "12"},
                             {"Order seeds", "2027-02-15", "1"},
                             {"Fix gate", "2027-03-01", "3"}};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The cell call takes the column before the row, the reverse of the array's index
            // order.
            table->set_cell(rows[r][c], c, r);
        }
    }
    // Setting the same text again is a way to get at the cell for colouring. Rows 0 and 1 are the
    // positions before the sort below, so these lines have to stay ahead of it.
    table->set_cell("Paint fence", 0, 0)->set_background("#FFC0C0");
    table->set_cell("12", 2, 1)->set_foreground("#0000FF");
    // Dates written year first sort correctly as text. Two rows share 2027-03-01, so the golden
    // file also fixes the order in which equal keys come out.
    table->sort(1);
    page.append(table);

    page.append(new OmMarkupParagraph("Notes", 3, 0));
    // This text and the image after it sit directly on the page, without a paragraph around them.
    page.append(new OmMarkupTextElement("  code\n  block", true));
    page.append(new OmMarkupImage(":/images/32/Gold.png"));
    page.add_paragraphs("First note\nSecond note");
}

// Hostile texts from users, files and shared copies.
void build_hostile(OmMarkupPage& page)
{
    page.set_title("\"><script>alert('t')</script>");
    page.set_background("#FFFFFF\" onload=\"alert(1)");
    auto* p = new OmMarkupParagraph();
    // The escape character before the last tag lets a character through in raw text alone. This
    // run is not raw, so the tag must still come out escaped.
    OmMarkupTextElement* t = run("<b>bold?</b> & \"quoted\" 'single'\x1b<i>");
    t->set_anchor("javascript:alert(document.cookie)");
    t->set_foreground("red;x:expression(1)");
    p->add_element(t);
    OmMarkupTextElement* l = run("mail");
    // The mailto scheme is an accepted one, so here it is the escaping of the quotes and brackets
    // that counts, not a refusal of the link.
    l->set_anchor("mailto:a@b.example?subject=\"x\"><script>");
    p->add_element(l);
    p->add_element(new OmMarkupImage("x\" onerror=\"alert(1)"));
    page.append(p);
    auto* table = new OmMarkupTable();
    table->set_title("<th>", 0);
    table->set_cell("</td></tr></table><script>", 0, 0)->set_background("#00FF00\" x=\"");
    page.append(table);
}

// Binary mode keeps line ends as they are, so the comparison is byte for byte. A file that cannot
// be opened gives an empty string, which then fails against the rendered page.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(HtmlGolden, Pages)
{
    const struct {
        const char* file;
        void (*build)(OmMarkupPage&);
    } cases[] = {
        {"markup/report_page.html", &build_report},
        {"markup/hostile_page.html", &build_hostile},
    };
    // Being set is what counts, not the value: OM_REGENERATE_GOLDEN=0 also rewrites the files.
    const bool regenerate = std::getenv("OM_REGENERATE_GOLDEN") != nullptr;
    for (const auto& c : cases) {
        OmMarkupPage page;
        c.build(page);
        const std::string html = OmHtmlRenderer::to_string(page);
        const std::string path = omtest::data_path(c.file).toStdString();
        if (regenerate) {
            // The stream is a temporary that closes at the end of this statement, so the file is
            // complete before it is read back. The comparison still runs when regenerating and
            // shows up a failed write.
            std::ofstream(path, std::ios::binary) << html;
        }
        EXPECT_EQ(html, read_file(path)) << c.file;
    }
}

} // namespace
