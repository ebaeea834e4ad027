// Named date-set groups: sets by name in order of first use.
#include "datesettestutil.h"

#include "LibDate/dateset/omdatesetgroup.h"

using namespace omsettest;

namespace
{

class GroupTest : public SetFixture
{
};

TEST_F(GroupTest, SetsByNameInOrderOfFirstUse)
{
    OmDateSetGroup g;
    EXPECT_EQ(g.get_end(), OmDate::C_Blank);
    // The last argument true queues the slot in the named set, creating the set on first use. The
    // set can be looked up at once but stays empty until the group's finish_bulk_add.
    EXPECT_EQ(g.add(hs(9, 12), 1, "Office", true), OmErrC_ok);
    g.add(hs(13, 17), 1, "Office", true);
    g.add(hs(10, 11), 2, "Travel", true);
    EXPECT_EQ(g.get_ndatesets(), 2);
    EXPECT_EQ(g.get_dateset("Office")->size(), 0); // queued only
    g.finish_bulk_add();
    EXPECT_EQ(text(*g.get_dateset("Office")), "9:00-12:00#1 13:00-17:00#1");
    EXPECT_EQ(g.get_dateset_by_index(1), g.get_dateset("Travel"));
    EXPECT_EQ(g.get_dateset_name_by_index(1), "Travel");
    // An index past the end gives an empty name and a null set, and names are matched with their
    // case.
    EXPECT_EQ(g.get_dateset_name_by_index(2), "");
    EXPECT_EQ(g.get_dateset("office"), nullptr);
    EXPECT_EQ(g.get_dateset_by_index(-1), nullptr);
    EXPECT_EQ(g.get_dateset_by_index(2), nullptr);
    EXPECT_EQ(g.get_end(), h(17));
    // Not the earliest start in the group: Office begins at 9:00, Travel at 10:00.
    EXPECT_EQ(g.get_start(), h(10));

    // Without an id or a name the cut applies to both sets.
    g.subtract(hs(10.5, 14));
    EXPECT_EQ(text(*g.get_dateset("Office")), "9:00-10:30#1 14:00-17:00#1");
    EXPECT_EQ(text(*g.get_dateset("Travel")), "10:00-10:30#2");

    OmDateSet combined;
    g.get_combined(combined);
    EXPECT_EQ(text(combined), "9:00-10:30#1 10:00-10:30#2 14:00-17:00#1");

    OmDateSetGroup copy(g);
    EXPECT_EQ(copy, g);
    EXPECT_EQ(copy.get_dateset_name_by_index(0), "Office");
    // The copy has sets of its own, so changing one group leaves the other alone.
    EXPECT_NE(copy.get_dateset("Office"), g.get_dateset("Office"));
}

TEST_F(GroupTest, EqualityIgnoresNames)
{
    OmDateSetGroup a;
    OmDateSetGroup b;
    a.add(hs(9, 10), 1, "A", false);
    b.add(hs(9, 10), 1, "B", false);
    EXPECT_EQ(a, b);
    b.add(hs(11, 12), 1, "B", false);
    EXPECT_NE(a, b);
    a.set_defaults();
    EXPECT_EQ(a.get_ndatesets(), 0);
}

} // namespace
