#include "LibCore/ommemory.h"
#include "tests/common/omchildrun.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{

bool system_has_large_pages()
{
    std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
    std::string modes;
    std::getline(in, modes);
    return modes.find("[never]") == std::string::npos && !modes.empty();
}

// The kernel's flags of the mapping that holds the address, as
// /proc/self/smaps lists them ("" when no mapping holds it).
std::string mapping_flags(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream maps("/proc/self/smaps");
    std::string line;
    bool inside = false;
    while (std::getline(maps, line)) {
        unsigned long long from = 0;
        unsigned long long to = 0;
        char dash = 0;
        std::istringstream words(line);
        if (words >> std::hex >> from >> dash >> to && dash == '-' &&
            line.find(':') > line.find(' ')) {
            inside = from <= at && at < to;
        } else if (inside && line.rfind("VmFlags:", 0) == 0) {
            return line.substr(8);
        }
    }
    return "";
}

// Run by the tests below in a child process: asks for large pages, then
// reports whether a large block taken afterwards lies in memory the kernel
// gives large pages, and what the process runs with.
TEST(DISABLED_LargePagesChild, Run)
{
    om_use_large_pages();
    const std::size_t C_Block = std::size_t(64) << 20;
    std::unique_ptr<char[]> block(new char[C_Block]);
    block[0] = 1;
    block[C_Block - 1] = 1;
    const std::string flags = mapping_flags(block.get() + C_Block / 2);
    omtest::report_to_parent("mapped", flags.empty() ? "no" : "yes");
    omtest::report_to_parent("large", flags.find(" hg") != std::string::npos ? "yes" : "no");
    omtest::report_to_parent("reported", om_runs_on_large_pages() ? "yes" : "no");
    omtest::report_to_parent("tunables", omtest::env_value("GLIBC_TUNABLES"));
    omtest::report_to_parent("marker", omtest::env_value("OM_TEST_MARKER"));
}

TEST(LargePages, TheHeapLiesOnLargePagesUnlessTheUserChoseOtherwise)
{
    // Environment: the kernel may have transparent huge pages switched off.
    if (!system_has_large_pages()) {
        GTEST_SKIP() << "no large pages on request here";
    }
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the checkers' allocators keep their own heaps";
#endif
    struct Case {
        const char* given;
        const char* large;
    };
    const Case cases[] = {
        {"", "yes"},
        {"glibc.malloc.tcache_count=7", "yes"},
        // The user's own choice stands.
        {"glibc.malloc.hugetlb=0", "no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const omtest::ChildResult r =
            omtest::run_test_child("DISABLED_LargePagesChild.Run",
                                   {{"GLIBC_TUNABLES", c.given}, {"OM_TEST_MARKER", "kept"}});
        ASSERT_TRUE(r.finished);
        EXPECT_FALSE(r.crashed);
        // One report each: the program ran once, without starting again.
        EXPECT_EQ(r.count("marker", "kept"), 1);
        EXPECT_EQ(r.last("mapped"), "yes");
        EXPECT_EQ(r.last("large"), c.large);
        EXPECT_EQ(r.last("reported"), c.large);
        // What programs started from here see is the user's own setting.
        EXPECT_EQ(r.last("tunables"), c.given);
    }
}

// Many small blocks, as a loaded project is made of: 64 MiB in all.
std::vector<std::unique_ptr<char[]>> project_sized_blocks()
{
    const std::size_t C_Block = 1024;
    std::vector<std::unique_ptr<char[]>> blocks(64 * 1024);
    for (auto& b : blocks) {
        b.reset(new char[C_Block]);
        // Touched, so the pages are really taken.
        b[0] = 1;
        b[C_Block - 1] = 1;
    }
    return blocks;
}

std::string heap_mib()
{
    return std::to_string(mallinfo2().arena >> 20);
}

// Run by the test below in a child process, whose heap settings are its
// own: a second thread builds and frees a project's worth of blocks, then
// the first thread builds the same.
TEST(DISABLED_FreedMemoryChild, Run)
{
    om_keep_freed_memory();
    omtest::report_to_parent("start", heap_mib());
    std::thread other([] { project_sized_blocks(); });
    other.join();
    omtest::report_to_parent("freed", heap_mib());
    const auto kept = project_sized_blocks();
    omtest::report_to_parent("again", heap_mib());
}

TEST(FreedMemory, WhatOneThreadFreedServesAnother)
{
    // The recalculation thread frees its copy of a project and the window's
    // thread loads the next file, or the other way round: the process must
    // not hold a heap for each.
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address checker's allocator keeps its own heaps";
#endif
    const omtest::ChildResult r = omtest::run_test_child("DISABLED_FreedMemoryChild.Run", {});
    ASSERT_TRUE(r.finished);
    EXPECT_FALSE(r.crashed);
    const int start = r.last_int("start", -1);
    const int freed = r.last_int("freed", -1);
    const int again = r.last_int("again", -1);
    ASSERT_GE(start, 0);
    // The other thread's blocks were kept for reuse, not handed back...
    EXPECT_GE(freed - start, 64);
    // ...and served the first thread's.
    EXPECT_LE(again - freed, 8);
}

} // namespace
