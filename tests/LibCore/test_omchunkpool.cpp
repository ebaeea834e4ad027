#include "LibCore/omchunkpool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace
{

// Each test uses a piece size of its own, so that the counts of one do not
// depend on another.

TEST(OmChunkPoolTest, PiecesInUseAreDistinctAndKeepWhatIsWrittenInThem)
{
    using Pool = OmChunkPool<24>;
    std::vector<void*> pieces;
    // Across several lists and slabs, with some given back and taken again.
    for (int round = 0; round < 3; ++round) {
        for (int i = 0; i < 1500; ++i) {
            pieces.push_back(Pool::take());
            std::memset(pieces.back(), 0, 24);
        }
        for (int i = 0; i < 700; ++i) {
            Pool::give(pieces.back());
            pieces.pop_back();
        }
    }
    std::set<void*> distinct(pieces.begin(), pieces.end());
    EXPECT_EQ(distinct.size(), pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto mark = static_cast<std::uint32_t>(i * 2654435761u);
        for (int w = 0; w < 6; ++w) {
            std::memcpy(static_cast<char*>(pieces[i]) + 4 * w, &mark, 4);
        }
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const auto mark = static_cast<std::uint32_t>(i * 2654435761u);
        for (int w = 0; w < 6; ++w) {
            std::uint32_t seen = 0;
            std::memcpy(&seen, static_cast<char*>(pieces[i]) + 4 * w, 4);
            ASSERT_EQ(seen, mark) << "piece " << i;
        }
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pieces[i]) % 8, 0u);
    }
    for (void* p : pieces) {
        Pool::give(p);
    }
}

// As the background copy does: a thread makes the values, another drops
// them, round after round. The pieces the dropping thread gathers must come
// back to the making thread, or the store grows every round.
TEST(OmChunkPoolTest, PiecesMadeOnOneThreadAndDroppedOnAnotherAreReused)
{
    using Pool = OmChunkPool<32>;
    if (!Pool::C_On) {
        GTEST_SKIP() << "the store is off under the sanitizers";
    }
    std::size_t after_first = 0;
    for (int round = 0; round < 40; ++round) {
        std::vector<void*> made;
        std::thread maker([&made] {
            for (int i = 0; i < 5000; ++i) {
                made.push_back(Pool::take());
            }
        });
        maker.join();
        for (void* p : made) {
            Pool::give(p);
        }
        if (round == 0) {
            after_first = Pool::held();
        }
    }
    // One round's pieces, and the lists the threads keep for themselves.
    EXPECT_LE(Pool::held(), after_first + 4 * omchunkpool_detail::C_Batch);
}

TEST(OmChunkPoolTest, AThreadThatEndsHandsItsFreePiecesBack)
{
    using Pool = OmChunkPool<40>;
    if (!Pool::C_On) {
        GTEST_SKIP() << "the store is off under the sanitizers";
    }
    const int n = 3 * omchunkpool_detail::C_Batch;
    // A thread that takes n pieces, gives them back and ends.
    const auto round = [n] {
        std::thread t([n] {
            std::vector<void*> made;
            for (int i = 0; i < n; ++i) {
                made.push_back(Pool::take());
            }
            for (void* p : made) {
                Pool::give(p);
            }
        });
        t.join();
    };
    round();
    const std::size_t held = Pool::held();
    round();
    EXPECT_EQ(Pool::held(), held);
}

} // namespace
