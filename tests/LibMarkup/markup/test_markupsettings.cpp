/*
 * Checks the store of named base styles and page templates that markup objects draw on. An entry
 * is added under a name and has no effect until use_base or use_page makes it current; a style
 * then reaches newly built elements, a template only pages that are reset. Some tests change the
 * global settings, which the fixture restores around each test, and others work on local settings
 * objects.
 */
#include "markuptestutil.h"

#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptablecell.h"
#include "LibMarkup/markup/ommarkuptextelement.h"

#include <memory>
#include <sstream>

namespace
{

using MarkupSettings = MarkupTest;

// Returns a new element that add_base takes over. It is built with false so that the current base
// style does not mix into it.
OmMarkupElement* styled(const std::string& foreground, bool bold = false)
{
    auto* e = new OmMarkupElement(false);
    e->set_foreground(foreground);
    e->set_bold(bold);
    return e;
}

TEST_F(MarkupSettings, FreshSettingsHoldTheBuiltInEntries)
{
    OmMarkupSettings* s = ommarkupsettings();
    EXPECT_EQ(OmMarkupSettings::cSystem, "SystemDefault");
    EXPECT_EQ(s->get_nbase(), 1);
    EXPECT_EQ(s->get_npage(), 1);
    EXPECT_EQ(s->use_base("SystemDefault"), 0);
    EXPECT_EQ(s->use_page("SystemDefault"), 0);
    const OmMarkupTextElement t("x");
    // The cast to the base class limits the comparison to the formatting, leaving out what the
    // text element adds.
    EXPECT_EQ(static_cast<const OmMarkupElement&>(t), OmMarkupElement(false));
}

TEST_F(MarkupSettings, NewElementsTakeTheCurrentStyle)
{
    OmMarkupSettings* s = ommarkupsettings();
    // Created before the switch to "Heading", it must stay uncoloured: a style is applied at
    // construction and later switches do not reach existing elements.
    const OmMarkupTextElement before("before");
    EXPECT_EQ(s->add_base(styled("#FF0000", true), "Heading"), OmErrC_ok);
    // Adding does not change the current style.
    EXPECT_EQ(OmMarkupTextElement("x").get_foreground(), "");
    EXPECT_EQ(s->use_base("Heading"), 0);

    const OmMarkupTextElement after("after");
    EXPECT_EQ(after.get_foreground(), "#FF0000");
    EXPECT_TRUE(after.get_bold());
    EXPECT_EQ(before.get_foreground(), "");

    // Every constructor that uses the base style sees it, the empty ones do not.
    EXPECT_EQ(OmMarkupParagraph().get_foreground(), "#FF0000");
    const OmMarkupParagraph p("t", 0, 0);
    EXPECT_EQ(p.get_element_by_index(0)->get_foreground(), "#FF0000");
    EXPECT_EQ(OmMarkupTableCell().m_paragraph.get_foreground(), "#FF0000");
    EXPECT_EQ(OmMarkupPage(true).get_foreground(), "#FF0000");
    EXPECT_EQ(OmMarkupPage(false).get_foreground(), "");
    EXPECT_EQ(OmMarkupElement(false).get_foreground(), "");

    // A failed choice falls back to the built-in style.
    EXPECT_EQ(s->use_base("heading"), 10);
    EXPECT_EQ(OmMarkupTextElement("x").get_foreground(), "");
}

TEST_F(MarkupSettings, ReusedNameNamesTheNewStyle)
{
    OmMarkupSettings* s = ommarkupsettings();
    s->add_base(styled("#111111"), "A");
    s->add_base(styled("#222222"), "A");
    // The built-in entry plus two additions: a reused name adds an entry and does not overwrite
    // the old one.
    EXPECT_EQ(s->get_nbase(), 3);
    s->use_base("A");
    EXPECT_EQ(OmMarkupTextElement("x").get_foreground(), "#222222");

    OmMarkupSettings other;
    other.add_base(styled("#222222"), "A");
    EXPECT_NE(*s, other); // the unreachable first style still counts
    OmMarkupSettings copy(*s);
    EXPECT_EQ(copy, *s);
}

TEST_F(MarkupSettings, CopyMakesTheFirstEntriesCurrent)
{
    OmMarkupSettings source;
    source.add_base(styled("#333333"), "S");
    source.use_base("S");
    auto* page = new OmMarkupPage(false);
    page->set_title("Template");
    source.add_page(page, "P");
    source.use_page("P");

    OmMarkupSettings copy(source);
    // They are equal although "S" is current in the source and the built-in style in the copy, so
    // the current choice is not compared.
    EXPECT_EQ(copy, source);
    OmMarkupElement e(false);
    copy.default_base(e);
    EXPECT_EQ(e.get_foreground(), "");
    OmMarkupPage p(false);
    copy.default_page(p);
    EXPECT_EQ(p.get_title(), "");
    // Names are carried over.
    EXPECT_EQ(copy.use_base("S"), 0);
    // default_base writes the current style into an existing element, which turns e from
    // uncoloured to "#333333".
    copy.default_base(e);
    EXPECT_EQ(e.get_foreground(), "#333333");
}

TEST_F(MarkupSettings, PageTemplateAppliesOnlyThroughReset)
{
    OmMarkupSettings* s = ommarkupsettings();
    auto* tpl = new OmMarkupPage(false);
    tpl->set_title("Report");
    tpl->set_background("#FFFFFF");
    tpl->add_paragraphs("Header line");
    s->add_page(tpl, "Report");
    EXPECT_EQ(s->use_page("Report"), 0);

    // A new page ignores the current template; only set_defaults(true) below brings in its title,
    // background and paragraphs, replacing "old".
    OmMarkupPage page;
    EXPECT_EQ(page.get_title(), "");
    EXPECT_EQ(page.get_nelements(), 0);
    page.add_paragraphs("old");
    page.set_defaults(true);
    EXPECT_EQ(page.get_title(), "Report");
    EXPECT_EQ(page.get_background(), "#FFFFFF");
    ASSERT_EQ(page.get_nelements(), 1);
    EXPECT_EQ(page.get_element_by_index(0)->get_raw_text(), "Header line");
    // A clone: the template keeps its own.
    EXPECT_NE(page.get_element_by_index(0), tpl->get_element_by_index(0));

    // An unknown name makes the built-in template current, so the next reset empties the page.
    EXPECT_EQ(s->use_page("missing"), 10);
    page.set_defaults(true);
    EXPECT_EQ(page.get_title(), "");
    EXPECT_EQ(page.get_nelements(), 0);
}

TEST_F(MarkupSettings, NullEntriesAreRefused)
{
    OmMarkupSettings* s = ommarkupsettings();
    EXPECT_TRUE(isomerr(s->add_base(nullptr, "X")));
    EXPECT_EQ(last_error_text(), "Assertion Failed: nentry != nullptr");
    EXPECT_TRUE(isomerr(s->add_page(nullptr, "X")));
    EXPECT_EQ(s->get_nbase(), 1);
    EXPECT_EQ(s->get_npage(), 1);
    // A refused entry must not leave its name behind, or "X" would be found here.
    EXPECT_EQ(s->use_base("X"), 10);
}

TEST_F(MarkupSettings, SetDefaultsRestoresTheBuiltInState)
{
    OmMarkupSettings* s = ommarkupsettings();
    s->add_base(styled("#444444"), "B");
    s->use_base("B");
    s->set_defaults();
    EXPECT_EQ(s->get_nbase(), 1);
    EXPECT_EQ(OmMarkupTextElement("x").get_foreground(), "");
    // Comparing with a newly built object covers the page entries as well, not just the base
    // styles counted above.
    EXPECT_EQ(*s, OmMarkupSettings());
}

// The settings object is local, so the global one is untouched. The '=' in the expected parts ties
// each style to its name.
TEST_F(MarkupSettings, DumpListsStylesByName)
{
    OmMarkupSettings s;
    s.add_base(styled("#555555"), "Named");
    std::ostringstream out;
    out << s;
    const std::string dump = out.str();
    for (const char* part : {"OmMarkupSettings", "_base", "SystemDefault=", "Named=", "#555555",
                             "_current_base", "_page", "_current_page"}) {
        EXPECT_NE(dump.find(part), std::string::npos) << part << "\n" << dump;
    }
}

} // namespace
