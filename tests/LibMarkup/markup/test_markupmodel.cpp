/*
 * Builds pages, paragraphs, tables, cells and elements by hand, changes them, and compares the
 * result with expected texts, counts, addresses and error codes. The tests share one fixture, so a
 * refused call returns a code that isomerr recognises and leaves a record to read, unless the test
 * turns throwing back on. The error object and the markup settings are global, so a test that adds
 * a style or changes the error action relies on the fixture to undo it. Containers receive raw
 * pointers from new and own them from that call on, even when they refuse them; elements that
 * count their destructions make this visible.
 */
#include "markuptestutil.h"

#include "LibMarkup/markup/ommarkupimage.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptextelement.h"

#include <sstream>
#include <vector>

namespace
{

// Counts its own destructions, to see what a container deleted.
struct CountedElement : OmMarkupElement {
    // The counter is only borrowed, so the int must be declared before the container that holds
    // the element: locals die in reverse order, and the destructor still writes to it.
    explicit CountedElement(int* deaths) : OmMarkupElement(true), m_deaths(deaths) {}
    ~CountedElement() override { ++*m_deaths; }
    int* m_deaths;
};

// A null pointer becomes visible text, so a missing element shows up in the compared string
// instead of crashing the test.
std::string text_of(const OmMarkupElement* element)
{
    return element == nullptr ? "<null>" : element->get_raw_text();
}

// Reads from the top row down and adds one entry per row, so comparing the result also checks the
// number of rows.
std::vector<std::string> column_texts(const OmMarkupTable& table, int column)
{
    std::vector<std::string> out;
    for (int r = 0; r < table.get_nrows(); ++r) {
        out.push_back(table.get_cell(column, r).m_paragraph.get_raw_text());
    }
    return out;
}

using MarkupModel = MarkupTest;

// A line feed ends a line rather than separating two, so "a\n" gives one paragraph and "\n" gives
// one empty one, while "a\n\nb" keeps the empty line in the middle. Nothing is trimmed: blanks
// stay, and so does the carriage return before a line feed.
TEST_F(MarkupModel, AddParagraphsSplitsAtLineFeeds)
{
    const struct {
        const char* text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a\n", {"a"}},
        {"\n", {""}},
        {"a\n\nb", {"a", "", "b"}},
        {"a\r\nb", {"a\r", "b"}},
        {" a \n b", {" a ", " b"}},
    };
    for (const auto& c : cases) {
        OmMarkupPage page;
        EXPECT_EQ(page.add_paragraphs(c.text), OmErrC_ok);
        // This must stop the test on a mismatch, because the loop below runs to the page's count
        // and would read past the end of c.lines if the page held more.
        ASSERT_EQ(page.get_nelements(), static_cast<int>(c.lines.size())) << c.text;
        for (int i = 0; i < page.get_nelements(); ++i) {
            const auto* p = dynamic_cast<const OmMarkupParagraph*>(page.get_element_by_index(i));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(p->get_raw_text(), c.lines[static_cast<std::size_t>(i)]) << c.text;
            EXPECT_EQ(p->get_header_level(), 0);
            EXPECT_EQ(p->get_indent(), 0);
        }
    }
}

// Indexes are column first, then row, both from 0, so a cell at (2, 3) needs 3 columns and 4 rows.
TEST_F(MarkupModel, SetCellGrowsTableAndTitlesCount)
{
    OmMarkupTable table;
    OmMarkupTableCell* cell = table.set_cell("x", 2, 3);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(table.get_ncolumns(), 3);
    EXPECT_EQ(table.get_nrows(), 4);
    EXPECT_EQ(&table.get_cell(2, 3), cell);
    EXPECT_EQ(cell->m_paragraph.get_raw_text(), "x");
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Skips the one filled cell; the other 11 of the 12 were created only by the growth
            // and must report no data.
            if (r != 3 || c != 2) {
                EXPECT_FALSE(table.get_cell(c, r).has_data()) << c << "," << r;
            }
        }
    }
    EXPECT_FALSE(table.has_titles());
    // An empty title is enough to make the table count as having titles.
    table.set_title("", 0);
    EXPECT_TRUE(table.has_titles());

    // A wider title grows every row.
    table.set_title("T", 4);
    EXPECT_EQ(table.get_ncolumns(), 5);
    EXPECT_FALSE(table.get_cell(4, 0).has_data());
    // Lookups outside the table share one blank cell, so two different addresses prove that row 0
    // really got a column 4 and is not just answered with the blank.
    EXPECT_NE(&table.get_cell(4, 0), &table.get_cell(9, 0));
}

// The element count matters here: if the second call added to the paragraph instead of replacing
// it, there would be two elements.
TEST_F(MarkupModel, SetCellTwiceReplacesContent)
{
    OmMarkupTable table;
    table.set_cell("first", 0, 0);
    table.set_cell("second", 0, 0);
    EXPECT_EQ(table.get_cell(0, 0).m_paragraph.get_nelements(), 1);
    EXPECT_EQ(table.get_cell(0, 0).m_paragraph.get_raw_text(), "second");
}

TEST_F(MarkupModel, SetCellGivesTheParagraphANewOneWouldBe)
{
    // Whatever the cell or title held before, it ends as a new paragraph of
    // the text in the current base style, and its own colours stay.
    auto* style = new OmMarkupElement(false);
    // The test does not delete the style, since add_base takes it over.
    style->set_foreground("#00FF00");
    style->set_italics(true);
    ASSERT_EQ(ommarkupsettings()->add_base(style, "Green"), OmErrC_ok);
    OmMarkupTable table;
    table.set_cell("old", 1, 1)->set_background("#FFC0C0");
    table.set_title("old title", 1);
    // get_cell returns a const reference, so the cast is needed to alter the stored paragraph in
    // place. It is legal because the table itself is not const.
    OmMarkupParagraph& p = const_cast<OmMarkupParagraph&>(table.get_cell(1, 1).m_paragraph);
    p.set_header_level(3);
    p.set_bold(true);
    p.add_element(new OmMarkupTextElement(" more", true));
    // The style is switched only after the old content exists, so green text below can come only
    // from the second round of set_cell and set_title.
    ASSERT_EQ(ommarkupsettings()->use_base("Green"), 0);

    table.set_cell("new", 1, 1);
    table.set_title("new title", 1);
    // The expected paragraph is built while "Green" is current and so picks up the same style.
    // Paragraph equality ignores the text, which is why the cell's raw text is checked separately.
    EXPECT_EQ(table.get_cell(1, 1).m_paragraph, OmMarkupParagraph("new", 0, 0));
    EXPECT_EQ(table.get_title(1).m_paragraph, OmMarkupParagraph("new title", 0, 0));
    EXPECT_EQ(table.get_cell(1, 1).m_paragraph.get_element_by_index(0)->get_foreground(),
              "#00FF00");
    EXPECT_EQ(table.get_cell(1, 1).m_paragraph.get_nelements(), 1);
    EXPECT_EQ(table.get_cell(1, 1).m_paragraph.get_raw_text(), "new");
    // The background belongs to the cell and not to its paragraph, so replacing the text leaves it
    // alone.
    EXPECT_EQ(table.get_cell(1, 1).get_background(), "#FFC0C0");
}

// The table has 3 columns and 1 row, so column 3 and row 1 are the first indexes outside.
// Comparing addresses shows that cells and titles share the same blank object.
TEST_F(MarkupModel, LookupsOutsideGiveTheBlankCell)
{
    OmMarkupTable table;
    table.set_cell("a", 2, 0);
    const OmMarkupTableCell& blank = table.get_cell(5, 0);
    EXPECT_FALSE(blank.has_data());
    EXPECT_EQ(&table.get_cell(0, -1), &blank);
    EXPECT_EQ(&table.get_cell(0, 1), &blank);
    EXPECT_EQ(&table.get_title(-1), &blank);
    EXPECT_EQ(&table.get_title(3), &blank);

    const OmMarkupTable before(table);
    // Writing differs from looking up: a negative index gives a null pointer instead of the blank
    // cell, so a caller that chains a setter onto the result must know its indexes are not
    // negative.
    EXPECT_EQ(table.set_cell("z", -1, 0), nullptr);
    EXPECT_EQ(table.set_cell("z", 0, -1), nullptr);
    EXPECT_EQ(table.set_title("z", -1), nullptr);
    EXPECT_EQ(table, before);
    EXPECT_EQ(table.get_ncolumns(), 3);
    EXPECT_EQ(table.get_nrows(), 1);
}

// Keys are compared as bytes, not as numbers or words: "10" comes before "9" because '1' is less
// than '9', and "B" comes before "b". The byte 0xC3 is 195 unsigned and goes last; as a signed
// char it would be -61 and go before the letters.
TEST_F(MarkupModel, SortComparesBytesUnsigned)
{
    OmMarkupTable table;
    const char* keys[] = {"b", "10", "", "9", "B", "\xc3\xa9", "~"};
    for (int r = 0; r < 7; ++r) {
        table.set_cell(keys[r], 1, r);
        // Column 0 records the row's starting position. The empty key started in row 2, so "2"
        // must lead that column after the sort.
        table.set_cell(std::to_string(r), 0, r);
    }
    table.set_title("Key", 1);
    EXPECT_EQ(table.sort(1), OmErrC_ok);
    EXPECT_EQ(column_texts(table, 1),
              (std::vector<std::string>{"", "10", "9", "B", "b", "~", "\xc3\xa9"}));
    // Whole rows move; titles stay.
    EXPECT_EQ(column_texts(table, 0),
              (std::vector<std::string>{"2", "1", "3", "4", "0", "6", "5"}));
    EXPECT_EQ(table.get_title(1).m_paragraph.get_raw_text(), "Key");
}

// Rows with equal keys come out in the opposite order, so rows 0, 1, 2 end as 2, 1, 0. A change to
// an ordinary stable sort would break this.
TEST_F(MarkupModel, SortPutsEqualKeysInReverseOrder)
{
    // Library sorts often handle short and long ranges differently, so an order seen with 3 rows
    // alone would say little about 40.
    for (const int rows : {3, 40}) {
        OmMarkupTable table;
        std::vector<std::string> expected;
        for (int r = 0; r < rows; ++r) {
            table.set_cell("same", 0, r);
            table.set_cell(std::to_string(r), 1, r);
            // Inserting at the front builds the reversed list, "2", "1", "0" for three rows.
            expected.insert(expected.begin(), std::to_string(r));
        }
        table.sort(0);
        EXPECT_EQ(column_texts(table, 1), expected) << rows << " rows";
    }
}

// The columns run from 0 to 2, so 3 is the first one outside. Sorting by such a column is not an
// error; it returns OmErrC_ok and leaves the table as it was.
TEST_F(MarkupModel, SortOutsideTheColumnsChangesNothing)
{
    OmMarkupTable table;
    table.set_cell("c", 0, 0);
    table.set_cell("a", 0, 1);
    table.set_cell("b", 2, 2);
    const OmMarkupTable before(table);
    for (const int column : {3, -1, 99}) {
        EXPECT_EQ(table.sort(column), OmErrC_ok);
        EXPECT_EQ(table, before) << column;
    }
    // Here the column is valid but there are no rows to move.
    OmMarkupTable empty;
    empty.set_columns(2);
    EXPECT_EQ(empty.sort(0), OmErrC_ok);
    EXPECT_EQ(empty.get_nrows(), 0);
}

// A request below the current size, even a negative one, is ignored, so the table stays at 3
// columns and 2 rows.
TEST_F(MarkupModel, SetRowsAndColumnsOnlyGrow)
{
    OmMarkupTable table;
    table.set_columns(3);
    table.set_rows(2);
    table.set_columns(1);
    table.set_rows(1);
    table.set_columns(-4);
    table.set_rows(-4);
    EXPECT_EQ(table.get_ncolumns(), 3);
    EXPECT_EQ(table.get_nrows(), 2);
}

// Texts are joined without a separator. A nested paragraph adds its own text, while the image adds
// nothing, not even its path.
TEST_F(MarkupModel, RawTextJoinsTextsOnly)
{
    OmMarkupParagraph p;
    p.add_element(new OmMarkupTextElement("one"));
    p.add_element(new OmMarkupImage(":/images/x.png"));
    p.add_element(new OmMarkupTable());
    p.add_element(new OmMarkupParagraph("nested", 0, 0));
    p.add_element(new OmMarkupTextElement("two"));
    EXPECT_EQ(p.get_raw_text(), "onenestedtwo");

    OmMarkupPage page;
    page.append(new OmMarkupTextElement("text"));
    // A page does not pass on the text of its elements; to get it, ask them one by one.
    EXPECT_EQ(page.get_raw_text(), "");
}

// Insertion clamps, so -3 means the front and 99 the end: "bc" becomes "abc", then "abcd", and "x"
// at 2 gives "abxcd". Lookup does not clamp and returns null outside 0 to 4.
TEST_F(MarkupModel, PageInsertClampsTheIndex)
{
    OmMarkupPage page;
    page.append(new OmMarkupTextElement("b"));
    page.append(new OmMarkupTextElement("c"));
    EXPECT_EQ(page.insert(-3, new OmMarkupTextElement("a")), OmErrC_ok);
    EXPECT_EQ(page.insert(99, new OmMarkupTextElement("d")), OmErrC_ok);
    EXPECT_EQ(page.insert(2, new OmMarkupTextElement("x")), OmErrC_ok);
    std::string order;
    for (int i = 0; i < page.get_nelements(); ++i) {
        order += text_of(page.get_element_by_index(i));
    }
    EXPECT_EQ(order, "abxcd");
    EXPECT_EQ(page.get_element_by_index(5), nullptr);
    EXPECT_EQ(page.get_element_by_index(-1), nullptr);
}

// Unlike a page, a paragraph refuses a bad index. With one element, 0 and 1 are valid positions
// and 2 is the first bad one.
TEST_F(MarkupModel, RefusedInsertsReportAndDoNotLeak)
{
    int deaths = 0;
    OmMarkupParagraph p;
    p.add_element(new OmMarkupTextElement("a"));

    const struct {
        int index;
        int count;
    } bad[] = {{-1, 1}, {2, 1}, {7, 1}};
    for (const auto& c : bad) {
        get_omerror()->clear_all();
        // The refused element is already deleted when the call returns, so the caller must neither
        // use nor delete it.
        EXPECT_TRUE(isomerr(p.insert_element(new CountedElement(&deaths), c.index)));
        EXPECT_EQ(last_error_code(), static_cast<int>(OmErrC_ArrayBounds));
        EXPECT_EQ(last_error_text(),
                  om_sprintf("Element %d out of bounds (%d items)", c.index, c.count));
        EXPECT_EQ(p.get_nelements(), 1);
    }
    EXPECT_EQ(deaths, 3);

    const struct {
        const char* note;
        // Lambdas without captures convert to plain function pointers, which lets calls on two
        // different classes share one table.
        int (*call)(OmMarkupParagraph&, OmMarkupPage&);
    } nulls[] = {
        {"add_element", [](OmMarkupParagraph& p, OmMarkupPage&) { return p.add_element(nullptr); }},
        {"insert_element",
         [](OmMarkupParagraph& p, OmMarkupPage&) { return p.insert_element(nullptr, 0); }},
        {"append", [](OmMarkupParagraph&, OmMarkupPage& g) { return g.append(nullptr); }},
        {"insert", [](OmMarkupParagraph&, OmMarkupPage& g) { return g.insert(0, nullptr); }},
    };
    for (const auto& c : nulls) {
        get_omerror()->clear_all();
        OmMarkupPage page;
        EXPECT_TRUE(isomerr(c.call(p, page))) << c.note;
        EXPECT_EQ(last_error_code(), static_cast<int>(OmErrC_Assert)) << c.note;
        // The message spells out the failed condition, including the name nentry, and is the same
        // for all four calls.
        EXPECT_EQ(last_error_text(), "Assertion Failed: nentry != nullptr") << c.note;
        EXPECT_EQ(page.get_nelements(), 0);
    }
    EXPECT_EQ(p.get_nelements(), 1);

    // Valid positions run from 0 to the count.
    p.insert_element(new OmMarkupTextElement("0"), 0);
    // The insert before this one raised the count to 2, so index 2 equals the count and appends.
    p.insert_element(new OmMarkupTextElement("2"), 2);
    EXPECT_EQ(p.get_raw_text(), "0a2");
}

// When the error is thrown, the element must be deleted before the exception leaves
// insert_element, because the caller kept no pointer to it.
TEST_F(MarkupModel, RefusedInsertUnderThrowingDefaultDoesNotLeak)
{
    get_omerror()->set_action(OmErrAct_Throw, 3);
    int deaths = 0;
    OmMarkupParagraph p;
    EXPECT_THROW(p.insert_element(new CountedElement(&deaths), 3), OmErrDetails);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(p.get_nelements(), 0);
}

// One element dies through the nested paragraph and one directly with the page, which gives 2. The
// third goes when set_defaults(true) empties a paragraph that lives on.
TEST_F(MarkupModel, ContainersDeleteWhatTheyHold)
{
    int deaths = 0;
    {
        OmMarkupPage page;
        auto* p = new OmMarkupParagraph();
        p->add_element(new CountedElement(&deaths));
        page.append(p);
        page.append(new CountedElement(&deaths));
    }
    EXPECT_EQ(deaths, 2);
    OmMarkupParagraph p;
    p.add_element(new CountedElement(&deaths));
    p.set_defaults(true);
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(p.get_nelements(), 0);
}

TEST_F(MarkupModel, CopiesAreIndependent)
{
    auto page = std::make_unique<OmMarkupPage>();
    page->set_title("T");
    page->append(new OmMarkupParagraph("source", 2, 1));
    OmMarkupTable* table = new OmMarkupTable();
    table->set_cell("cell", 1, 1)->set_background("#FF0000");
    page->append(table);

    OmMarkupPage copy(*page);
    EXPECT_EQ(copy, *page);
    auto* cp = dynamic_cast<OmMarkupParagraph*>(copy.get_element_by_index(0));
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->get_header_level(), 2);
    EXPECT_EQ(cp->get_indent(), 1);
    auto* ct = dynamic_cast<OmMarkupTable*>(copy.get_element_by_index(1));
    ASSERT_NE(ct, nullptr);
    EXPECT_EQ(ct->get_cell(1, 1).get_background(), "#FF0000");
    EXPECT_EQ(*ct, *table);

    // Changing the header level and adding an element on the copy must not show in the source,
    // which a copy of mere pointers would allow.
    cp->set_header_level(3);
    cp->add_element(new OmMarkupTextElement("more"));
    auto* sp = dynamic_cast<OmMarkupParagraph*>(page->get_element_by_index(0));
    EXPECT_EQ(sp->get_header_level(), 2);
    EXPECT_EQ(sp->get_raw_text(), "source");

    {
        // Destroying this copy at once must leave the source's elements alive; with shared
        // elements, sp would dangle afterwards.
        OmMarkupPage second(*page);
    }
    EXPECT_EQ(sp->get_raw_text(), "source");

    // The copy outlives its source.
    page.reset();
    // From here on sp and table point into the deleted page and must not be used. cp belongs to
    // the copy and still has "source" and the added "more".
    EXPECT_EQ(cp->get_raw_text(), "sourcemore");
}

TEST_F(MarkupModel, AssignmentReplacesContent)
{
    OmMarkupParagraph target("old", 1, 0);
    target.add_element(new OmMarkupTextElement("older"));
    const OmMarkupParagraph source("new", 0, 2);
    target = source;
    EXPECT_EQ(target.get_raw_text(), "new");
    EXPECT_EQ(target.get_nelements(), 1);
    EXPECT_EQ(target.get_indent(), 2);

    OmMarkupPage page;
    page.add_paragraphs("a\nb");
    OmMarkupPage other;
    other.add_paragraphs("c");
    page = other;
    EXPECT_EQ(page.get_nelements(), 1);

    // A source held inside the target is copied before the old content goes.
    OmMarkupParagraph outer("x", 0, 0);
    outer.add_element(new OmMarkupParagraph("inner", 4, 0));
    outer = *static_cast<OmMarkupParagraph*>(outer.get_element_by_index(1));
    EXPECT_EQ(outer.get_raw_text(), "inner");
    EXPECT_EQ(outer.get_header_level(), 4);
    // Self-assignment must keep the content; clearing the target first would leave nothing to copy
    // from.
    outer = outer;
    EXPECT_EQ(outer.get_raw_text(), "inner");
}

TEST_F(MarkupModel, EqualityRules)
{
    // Paragraphs compare their elements' formatting, not their kind or text.
    OmMarkupParagraph a("one", 0, 0);
    OmMarkupParagraph b;
    b.add_element(new OmMarkupImage("two"));
    // One holds a text and the other an image, yet they are equal because each has a single
    // element with the same formatting.
    EXPECT_EQ(a, b);
    b.get_element_by_index(0)->set_bold(true);
    EXPECT_NE(a, b);

    // Cells compare their paragraphs, not their colours.
    OmMarkupTableCell c1;
    OmMarkupTableCell c2;
    c2.set_background("#00FF00");
    EXPECT_EQ(c1, c2);
    c2.m_paragraph = OmMarkupParagraph("x", 0, 0);
    EXPECT_NE(c1, c2);

    // Cell assignment copies the content only; its copy keeps the colours.
    c1 = c2;
    // c1 had no background before the assignment and still has none, although c2 is green.
    EXPECT_EQ(c1.get_background(), "");
    OmMarkupTableCell c3(c2);
    EXPECT_EQ(c3.get_background(), "#00FF00");

    EXPECT_NE(OmMarkupTextElement("a", false), OmMarkupTextElement("a", true));
    // The constructor's flag is not part of the comparison, and with the built-in style current
    // both values give the same formatting.
    EXPECT_EQ(OmMarkupElement(true), OmMarkupElement(false));
}

TEST_F(MarkupModel, CloneKeepsTheClass)
{
    OmMarkupTableCell cell;
    cell.m_paragraph = OmMarkupParagraph("c", 0, 0);
    cell.set_foreground("#010203");
    // The caller owns a clone, so it goes straight into a unique_ptr. The cast below would give
    // null if only the base part had been copied.
    std::unique_ptr<OmMarkupElement> copy(cell.clone());
    auto* as_cell = dynamic_cast<OmMarkupTableCell*>(copy.get());
    ASSERT_NE(as_cell, nullptr);
    EXPECT_EQ(as_cell->m_paragraph.get_raw_text(), "c");
    EXPECT_EQ(as_cell->get_foreground(), "#010203");

    OmMarkupTextElement text("t", true);
    std::unique_ptr<OmMarkupElement> t(text.clone());
    EXPECT_EQ(*dynamic_cast<OmMarkupTextElement*>(t.get()), text);
}

// With false, only the element's own fields are reset, here the text and the preformatted flag;
// with true, the inherited formatting goes too. An image keeps its path even then.
TEST_F(MarkupModel, ResetsFollowTheirFlags)
{
    OmMarkupTextElement t("x", true);
    t.set_bold(true);
    t.set_defaults(false);
    EXPECT_TRUE(t.get_bold());
    EXPECT_EQ(t.get_text(), "");
    EXPECT_FALSE(t.get_preformatted());
    t.set_defaults(true);
    EXPECT_FALSE(t.get_bold());

    OmMarkupImage image("i.png");
    image.set_italics(true);
    image.set_defaults(true);
    EXPECT_FALSE(image.get_italics());
    EXPECT_EQ(image.get_image(), "i.png");
}

// Only the presence of these names is checked, so order and layout of the dump may change freely.
TEST_F(MarkupModel, DumpNamesClassesAndFields)
{
    OmMarkupPage page;
    page.set_title("Title");
    page.append(new OmMarkupParagraph("hello", 1, 0));
    std::ostringstream s;
    s << page;
    const std::string dump = s.str();
    for (const char* part :
         {"OmMarkupPage", "title", "body[0]", "OmMarkupParagraph", "OmMarkupTextElement", "hello",
          "headerLevel", "Base Class", "OmMarkupElement", "foregroundColour"}) {
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
    }
}

} // namespace
