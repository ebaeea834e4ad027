// The data block of a variable specification: held inside the object until
// another specification shares it, and kept alive by whoever still shares it.
#include "LibDatabase/db/omvariable.h"
#include "LibDatabase/db/omvarspec.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

OmVarSpec* plain(const char* tag, const char* spec)
{
    return new OmVarSpec(tag, spec, false, false, false, false, false, OmVarSpec::E_None, "");
}

TEST(VarSpecBlock, SharedBlockOutlivesTheSpecThatHeldItFirst)
{
    std::unique_ptr<OmVarSpec> a(plain("a", "x"));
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

TEST(VarSpecBlock, LeavingASharedBlock)
{
    std::unique_ptr<OmVarSpec> a(plain("a", "x"));
    std::unique_ptr<OmVarSpec> c(plain("c", "z"));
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
    std::unique_ptr<OmVarSpec> a(plain("a", "x"));
    const OmVarSpec copy(*a);
    EXPECT_FALSE(copy.is_linked_to(*a));
    EXPECT_EQ(copy.get_spec(), "x");
    OmVarSpec linked;
    linked.link(*a);
    // Assignment writes into the block held, so every sharer sees it.
    OmVarSpec other;
    other = copy;
    EXPECT_FALSE(other.is_linked_to(copy));
    const std::unique_ptr<OmVarSpec> q(plain("q", "w"));
    linked = *q;
    EXPECT_EQ(a->get_tag(), "q");
    a.reset();
    EXPECT_EQ(linked.get_tag(), "q");
}

} // namespace
