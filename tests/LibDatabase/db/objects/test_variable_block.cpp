// The data block of a variable specification: a variable holds it inside
// itself until another specification shares it; a shared block lives as long
// as anyone shares it.
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDatabase/db/objects/omvarspec.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

OmVarSpec* plain_block(const char* tag, const char* spec)
{
    return new OmVarSpec(tag, spec, false, false, false, false, false, OmVarSpec::E_None, "");
}

TEST(VarSpecBlock, SharedBlockOutlivesTheSpecThatHeldItFirst)
{
    std::unique_ptr<OmVarSpec> a(plain_block("a", "x"));
    OmVarSpec b;
    b.link(*a);
    const OmVariable v(*a, "value", true);
    EXPECT_EQ(a->get_reference_count(), 3);
    a.reset();
    EXPECT_EQ(b.get_tag(), "a");
    EXPECT_EQ(v.get_spec(), "x");
    EXPECT_EQ(v.get_value(), "value");
    EXPECT_EQ(v.get_reference_count(), 2);
    b.set_spec("y");
    EXPECT_EQ(v.get_spec(), "y");
}

TEST(VarSpecBlock, AVariableLinkedToKeepsItsBlockShared)
{
    // A variable holds its block inside itself until another links to it.
    auto a = std::make_unique<OmVariable>("a", "value", true);
    a->set_spec("x");
    OmVarSpec b;
    b.link(*a);
    const OmVariable v(*a, "other", false);
    EXPECT_TRUE(b.is_linked_to(*a));
    EXPECT_TRUE(v.is_linked_to(*a));
    EXPECT_EQ(a->get_reference_count(), 3);
    a->set_spec("changed");
    EXPECT_EQ(b.get_spec(), "changed");
    a.reset();
    EXPECT_EQ(b.get_tag(), "a");
    EXPECT_EQ(v.get_spec(), "changed");
    EXPECT_EQ(v.get_reference_count(), 2);
    // Linking to it again changes nothing.
    OmVarSpec c;
    c.link(b);
    c.link(v);
    EXPECT_EQ(v.get_reference_count(), 3);
}

TEST(VarSpecBlock, AVariableLeavesItsOwnBlockForAShared)
{
    std::unique_ptr<OmVarSpec> spec(plain_block("s", "text"));
    OmVariable v("v", "1", true);
    v.link(*spec);
    EXPECT_EQ(v.get_tag(), "s");
    EXPECT_EQ(spec->get_reference_count(), 2);
    spec.reset();
    EXPECT_EQ(v.get_spec(), "text");
    EXPECT_EQ(v.get_reference_count(), 1);
    const OmVariable copy(v);
    EXPECT_FALSE(copy.is_linked_to(v));
    EXPECT_EQ(copy.get_spec(), "text");
}

TEST(VarSpecBlock, LeavingASharedBlock)
{
    std::unique_ptr<OmVarSpec> a(plain_block("a", "x"));
    std::unique_ptr<OmVarSpec> c(plain_block("c", "z"));
    OmVarSpec b;
    b.link(*a);
    b.link(*c);
    EXPECT_EQ(b.get_spec(), "z");
    EXPECT_EQ(a->get_reference_count(), 1);
    EXPECT_EQ(c->get_reference_count(), 2);
    c.reset();
    EXPECT_EQ(b.get_tag(), "c");
    EXPECT_EQ(b.get_reference_count(), 1);
    a->set_spec("changed");
    EXPECT_EQ(b.get_spec(), "z");
}

TEST(VarSpecBlock, CopiesAndAssignmentsNeverShare)
{
    std::unique_ptr<OmVarSpec> a(plain_block("a", "x"));
    const OmVarSpec copy(*a);
    EXPECT_FALSE(copy.is_linked_to(*a));
    EXPECT_EQ(copy.get_spec(), "x");
    OmVarSpec linked;
    linked.link(*a);
    // Assignment writes into the block held, so every sharer sees it.
    OmVarSpec other;
    other = copy;
    EXPECT_FALSE(other.is_linked_to(copy));
    const std::unique_ptr<OmVarSpec> q(plain_block("q", "w"));
    linked = *q;
    EXPECT_EQ(a->get_tag(), "q");
    a.reset();
    EXPECT_EQ(linked.get_tag(), "q");
}

TEST(VarSpecBlock, AssignmentKeepsWhereEachBlockLives)
{
    // Into a specification's own block: it stays one that others share and
    // whose edits are counted.
    const OmVariable v("v", "1", true);
    OmVarSpec spec;
    spec = v;
    EXPECT_EQ(spec.get_tag(), "v");
    const auto before = OmVarSpec::edit_count();
    spec.set_isderived(true);
    EXPECT_NE(OmVarSpec::edit_count(), before);
    OmVarSpec linked;
    linked.link(spec);
    EXPECT_TRUE(linked.is_linked_to(spec));
    EXPECT_EQ(spec.get_reference_count(), 2);

    // Into the block inside a variable: it stays inside, so a specification
    // that links to the variable takes a copy that outlives it.
    OmVarSpec kept;
    {
        auto w = std::make_unique<OmVariable>("w", "2", true);
        static_cast<OmVarSpec&>(*w) = spec;
        EXPECT_EQ(w->get_tag(), "v");
        EXPECT_EQ(w->get_value(), "2");
        kept.link(*w);
        EXPECT_EQ(w->get_reference_count(), 2);
    }
    EXPECT_EQ(kept.get_tag(), "v");
    EXPECT_TRUE(kept.isderived());
    EXPECT_EQ(kept.get_reference_count(), 1);
}

} // namespace
