// The list of an object's containers keeps its order and contents as it
// moves from the object itself to the heap.
#include "LibDatabase/db/objects/omdbcontainerbase.h"
#include "LibDatabase/db/objects/omdbobjectcontainerlist.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

TEST(DBObjectContainerList, KeepsOrderWhileGrowing)
{
    std::vector<std::unique_ptr<OmDBContainerBase>> containers;
    for (int n = 0; n < 9; ++n) {
        containers.push_back(std::make_unique<OmDBContainerBase>("C" + std::to_string(n)));
    }
    for (std::size_t count = 0; count <= containers.size(); ++count) {
        SCOPED_TRACE(count);
        OmDBObjectContainerList list;
        for (std::size_t i = 0; i < count; ++i) {
            list.push_back(containers[i].get());
        }
        ASSERT_EQ(list.size(), static_cast<int>(count));
        std::size_t i = 0;
        for (OmDBContainerBase* c : list) {
            EXPECT_EQ(c, containers[i].get());
            EXPECT_EQ(list[static_cast<int>(i)], c);
            ++i;
        }
        EXPECT_EQ(i, count);
    }
}
