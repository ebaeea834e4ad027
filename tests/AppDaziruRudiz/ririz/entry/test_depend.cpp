// Dependencies of a project entry: the edits and what they mark, the title
// search with its keywords over a small tree, the list queries and ids.
#include "AppDaziruRudiz/ririz/plannertest.h"

namespace
{

// Each test runs on a tree built afresh by SetUp. The titles Build and Design occur twice on
// purpose: the tests compare ids, not titles, so a result tells which of two equal titles the
// search reached.
class DependTest : public PlannerFixture
{
protected:
    // Project
    //   Alpha (A)
    //     Design, Build, Test
    //       Build (a second, deeper one)
    //   Beta (B)
    //     Design
    //   Release
    void SetUp() override
    {
        // This override hides the base version, so the call must be written out, and it comes
        // before open_project so that the base fixture is ready when the project is opened.
        PlannerFixture::SetUp();
        project = open_project();
        // The order of these calls is part of the expectations. A search for "Design" from Release
        // matches in two subtrees, and Alpha's is the answer because Alpha was added before Beta.
        alpha = add_entry(*project, nullptr, 'O', "Alpha");
        design = add_entry(*project, alpha, 'T', "Design");
        build = add_entry(*project, alpha, 'T', "Build");
        test = add_entry(*project, alpha, 'T', "Test");
        deep = add_entry(*project, test, 'T', "Build");
        beta = add_entry(*project, nullptr, 'O', "Beta");
        beta_design = add_entry(*project, beta, 'T', "Design");
        release = add_entry(*project, nullptr, 'T', "Release");
    }

public:
    // The fields are public because the case table writes pointers such as &DependTest::design. A
    // test body belongs to a class derived from this one, and C++ does not let it name a protected
    // member of the base in that form.
    std::unique_ptr<Zizev> project;
    RirizEntry* alpha = nullptr;
    RirizEntry* design = nullptr;
    RirizEntry* build = nullptr;
    RirizEntry* test = nullptr;
    RirizEntry* deep = nullptr;
    RirizEntry* beta = nullptr;
    RirizEntry* beta_design = nullptr;
    RirizEntry* release = nullptr;
};

TEST_F(DependTest, TitlesResolveByTheSearchOrder)
{
    struct Case {
        // A pointer to a fixture field, read through this->*, so a row can name its entry and a
        // null in the expected column can stand for no match.
        RirizEntry* DependTest::*from;
        std::string title;
        // Passed on as the last argument of find_title. It must agree with the title:
        // "Build[BLOCK]" gives -1 with false and Build with true, and a plain "Build" with true
        // gives -1.
        bool blocks;
        RirizEntry* DependTest::*expected; // nullptr: -1
        const char* note;
    };
    const std::string id_of_test = "[ID=" + std::to_string(test->get_id()) + "]";
    // Ids exist only after SetUp has run, so the keyword is put together here. From Release,
    // "Design" alone finds Alpha's; with Beta's id added, the search starts among Beta's children
    // and finds the one there.
    const std::string id_of_beta = "[ID=" + std::to_string(beta->get_id()) + "]";
    // Two rows traced: from the deeper Build, whose level holds no other entry, "Design" is found
    // one level up, beside Test. From Design, "[PARTIAL]" leaves an empty text that fits any
    // title, and Build is the first entry met that is not Design itself.
    const Case cases[] = {
        {&DependTest::test, "Design", false, &DependTest::design, "a sibling first"},
        {&DependTest::deep, "Design", false, &DependTest::design, "then the ancestors' siblings"},
        {&DependTest::release, "Beta", false, &DependTest::beta, "top level"},
        {&DependTest::release, "Design", false, &DependTest::design,
         "subtrees only on the second walk, in order"},
        {&DependTest::design, "  Build \t", false, &DependTest::build, "trimmed ends"},
        {&DependTest::design, "Bui", false, nullptr, "exact without [PARTIAL]"},
        {&DependTest::design, "[PARTIAL]ui", false, &DependTest::build, "partial"},
        {&DependTest::design, "[LEVEL]Beta", false, nullptr, "[LEVEL] stays on the level"},
        {&DependTest::design, "[LEVEL]Test", false, &DependTest::test, "on the level"},
        {&DependTest::design, "Alpha", false, nullptr, "never an ancestor"},
        {&DependTest::test, "Build", false, &DependTest::build, "never its own subtree first"},
        {&DependTest::alpha, "Test", false, nullptr, "without an id no own subtree"},
        {&DependTest::release, "Design" + id_of_beta, false, &DependTest::beta_design,
         "the id starts the search"},
        {&DependTest::design, "[ID=]Build", false, &DependTest::build, "an empty id: own parent"},
        {&DependTest::design, "[ID=99999]Beta", false, &DependTest::beta,
         "an id of no entry: the top level"},
        {&DependTest::design, "Build[BLOCK]", false, nullptr, "a block title is not a dependency"},
        {&DependTest::design, "Build[BLOCK]", true, &DependTest::build, "resolved as a block"},
        {&DependTest::design, "Build", true, nullptr, "a plain title is no block"},
        {&DependTest::design, "[PARTIAL]", false, &DependTest::build,
         "only keywords: the first met"},
        {&DependTest::design, "[ID=5", false, nullptr, "an id without its end stays in the text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.note) + ": " + c.title);
        const RirizEntry& from = *(this->*c.from);
        // The null check has to come first, since reading through a null member pointer is
        // undefined.
        const int expected = c.expected != nullptr ? (this->*c.expected)->get_id() : -1;
        EXPECT_EQ(EntryDepend::find_title(c.title, *project, from, c.blocks), expected);
    }
    // Alpha is asked for "Test" in the table too, without an id, and gets -1. Naming its own id
    // moves the start of the search down to its children, where Test is.
    const std::string own = "[ID=" + std::to_string(alpha->get_id()) + "]Test";
    EXPECT_EQ(EntryDepend::find_title(own, *project, *alpha, false), test->get_id())
        << "its own id searches its children";
}

TEST_F(DependTest, EditsMarkTheEntryAndKeepEachOnce)
{
    EntryDepend& d = release->edit_depend();
    // The tests judge marking by the stamp alone: it is read before an edit and has to be higher
    // afterwards.
    long before = stamp_of(*release);
    d.add_depend(design->get_id());
    d.add_depend(design->get_id());
    EXPECT_EQ(d.get_ndepends(), 1);
    EXPECT_GT(stamp_of(*release), before);
    // Read afresh, because the earlier value is already below the present stamp and would let the
    // next check pass even if add_title marked nothing.
    before = stamp_of(*release);
    d.add_title("Design");
    d.add_title("Design");
    EXPECT_EQ(d.get_ntitles(), 1);
    EXPECT_GT(stamp_of(*release), before) << "an equal title still marks";
    // One id and one title are stored here, so index 1 is just past the end. Out of range gives -1
    // for an id and an empty string for a title.
    EXPECT_EQ(d.get_depend_no(-1), -1);
    EXPECT_EQ(d.get_depend_no(1), -1);
    EXPECT_EQ(d.get_title_no(3), "");

    d.add_block(build->get_id(), *project);
    // A block is kept on the other side: release blocking build is stored as release's id among
    // build's dependencies, which is why add_block and remove_block need the project to reach the
    // other entry.
    EXPECT_EQ(build->get_depend().get_depend_ids(), std::vector<int>{release->get_id()});
    before = stamp_of(*release);
    d.add_block(424242, *project);
    EXPECT_GT(stamp_of(*release), before) << "no such entry, still marked";
    d.remove_block(build->get_id(), *project);
    EXPECT_EQ(build->get_depend().get_ndepends(), 0);

    d.add_depend(beta->get_id());
    d.add_depend(424242);
    // Stored by now are Design, Beta and an id without an entry. No resolved list was filled, so
    // asking for it with true still lists the stored ids, and 99 leaves them in stored order.
    const auto listed = d.get_depends(*project, true, 99);
    ASSERT_EQ(listed.size(), 2u) << "ids of no entry are left out";
    EXPECT_EQ(listed[0].second, "Design");
    EXPECT_EQ(listed[1].second, "Beta");
    // The new id takes the old one's place at index 0. Removal goes by id, not by index, and
    // closes the gap, so Beta moves from index 1 to 0.
    d.remap_id(design->get_id(), 777);
    EXPECT_EQ(d.get_depend_no(0), 777);
    d.remove_depend(777);
    EXPECT_EQ(d.get_depend_no(0), beta->get_id());
}

TEST_F(DependTest, DerivedTypeAndDependencyTakers)
{
    struct Case {
        char type;
        std::vector<char> children;
        char derived;
    };
    // An 'O' parent takes the type its children share and stays 'O' when they differ or there are
    // none. The 'J' parent keeps its type although both its children are 'T'.
    const Case cases[] = {
        {'O', {'T', 'T'}, 'T'}, {'O', {'T', 'A'}, 'O'}, {'O', {}, 'O'},
        {'J', {'T', 'T'}, 'J'}, {'O', {'A'}, 'A'},
    };
    for (const Case& c : cases) {
        RirizEntry* parent = add_entry(*project, nullptr, c.type, "Parent");
        for (char child : c.children) {
            // Children are updated before their parent, because the parent's result depends on
            // theirs.
            add_entry(*project, parent, child, "Child")->update_derived_type();
        }
        parent->update_derived_type();
        EXPECT_EQ(parent->get_derived_entrytype(), c.derived) << c.type;
        // The derived type decides, not the entered one: an 'O' parent with two 'T' children takes
        // dependencies, and one without children does not.
        EXPECT_EQ(parent->has_depend(), c.derived == 'T' || c.derived == 'A');
    }
    for (char type : {'J', 'P', 'L', 'D'}) {
        RirizEntry e;
        e.set_entrytype(type);
        EXPECT_FALSE(e.has_depend()) << type;
    }
    RirizEntry same;
    same.set_entrytype('O');
    // Read after the first set_entrytype, so that the comparison covers the second call alone.
    const long before = stamp_of(same);
    same.set_entrytype('O');
    EXPECT_EQ(stamp_of(same), before) << "the same type changes nothing";
}

} // namespace

namespace
{

TEST_F(DependTest, TheProjectsIdListsAndTheResolvedLists)
{
    // The project's own id as the start: the top level.
    const std::string top = "[ID=" + std::to_string(project->get_id()) + "]Beta";
    EXPECT_EQ(EntryDepend::find_title(top, *project, *design, false), beta->get_id());
    // Partial and level together: "uil" on design's level is Build.
    EXPECT_EQ(EntryDepend::find_title("[LEVEL][PARTIAL]uil", *project, *design, false),
              build->get_id());
    // The search climbs past its own level: the first match among an
    // ancestor's siblings, never the entry itself.
    EXPECT_EQ(EntryDepend::find_title("Build", *project, *deep, false), build->get_id());

    EntryDepend& d = release->edit_depend();
    d.add_title("Design");
    d.add_title("Build");
    // Removal is by text, and "Build" moves up to index 0.
    d.remove_title("Design");
    ASSERT_EQ(d.get_ntitles(), 1);
    EXPECT_EQ(d.get_title_no(0), "Build");

    long before = stamp_of(*release);
    d.set_preventothers(true);
    EXPECT_GT(stamp_of(*release), before);
    before = stamp_of(*release);
    d.set_preventdepend(true);
    EXPECT_GT(stamp_of(*release), before);

    // Resolved lists win when they hold anything; a real order sorts them.
    d.add_depend(beta->get_id());
    // Entered as Test, Alpha so that the sorted answer differs from the order given. The stored
    // list holds Beta instead, so the two calls below also show which list was used.
    d.edit_base_depend() = {test->get_id(), alpha->get_id()};
    const auto resolved = d.get_depends(*project, true, RirizEntry::E_SortAlphabetical);
    ASSERT_EQ(resolved.size(), 2u);
    EXPECT_EQ(resolved[0].second, "Alpha");
    EXPECT_EQ(resolved[1].second, "Test");
    const auto stored = d.get_depends(*project, false, 7);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].first, beta->get_id());
    // This is the stored block list; edit_base_block, left empty here, is the resolved one. The
    // unknown id stands in the middle to show that the others keep their order when it drops out.
    d.edit_id_block() = {design->get_id(), 424242, build->get_id()};
    const auto blocks = d.get_blocks(*project, true, 7);
    ASSERT_EQ(blocks.size(), 2u) << "empty resolved blocks list the stored ones";
    EXPECT_EQ(blocks[0].first, design->get_id());
    EXPECT_EQ(blocks[1].first, build->get_id());

    // Taking the lists of a recalculated copy keeps the stored fields.
    EntryDepend other;
    // Each list gets a number of its own, so a list copied into the wrong place would show. The
    // leaf nodes differ on the two sides, 7 here and 8 in d, and d must still hold 8 after upload.
    other.edit_full_depends() = {1, 2};
    other.edit_depends_this() = {3};
    other.edit_base_depend() = {4};
    other.edit_base_block() = {5};
    other.edit_id_block() = {6};
    other.edit_leaf_nodes() = {7};
    d.edit_leaf_nodes() = {8};
    d.set_activedepends(1);
    ASSERT_EQ(d.upload(other), OmErrC_ok);
    EXPECT_EQ(d.get_full_depends(), (std::vector<int>{1, 2}));
    EXPECT_EQ(d.get_depends_this(), std::vector<int>{3});
    EXPECT_EQ(d.get_leaf_nodes(), std::vector<int>{8});
    EXPECT_EQ(d.get_activedepends(), 1);
    EXPECT_EQ(d.get_ndepends(), 1);
    EXPECT_TRUE(d.get_preventothers());
}

} // namespace
