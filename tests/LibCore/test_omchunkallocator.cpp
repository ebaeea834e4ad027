#include "LibCore/omchunkallocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace
{

struct Pair {
    std::uint64_t key;
    const void* value;
};

// Vectors grown one value at a time pass through every size class and on
// to the general allocator; each keeps what was put in it.
TEST(OmChunkAllocatorTest, GrowingVectorsKeepTheirValuesInEverySizeClass)
{
    for (const int n : {1, 2, 3, 4, 5, 8, 9, 16, 17, 100}) {
        std::vector<Pair, OmChunkAllocator<Pair>> values;
        std::vector<std::uint32_t, OmChunkAllocator<std::uint32_t>> small;
        for (int i = 0; i < n; ++i) {
            values.push_back({static_cast<std::uint64_t>(i) * 977, &values});
            small.push_back(static_cast<std::uint32_t>(i) * 31);
        }
        std::vector<Pair, OmChunkAllocator<Pair>> copy(values);
        values.shrink_to_fit();
        for (int i = 0; i < n; ++i) {
            const auto k = static_cast<std::size_t>(i);
            ASSERT_EQ(values[k].key, static_cast<std::uint64_t>(i) * 977) << n;
            ASSERT_EQ(copy[k].key, values[k].key) << n;
            ASSERT_EQ(small[k], static_cast<std::uint32_t>(i) * 31) << n;
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&values[k]) % alignof(Pair), 0u);
        }
    }
}

} // namespace
