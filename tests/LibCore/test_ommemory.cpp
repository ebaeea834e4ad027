#include "LibCore/ommemory.h"
#include "tests/common/omchildrun.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cstddef>
#include <fstream>
#include <memory>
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

// Run by the tests below in a child process: asks for large pages, then
// reports what the (possibly restarted) process runs with and hands on.
TEST(DISABLED_LargePagesChild, Run)
{
    om_use_large_pages();
    omtest::report_to_parent("restarted", om_runs_on_large_pages() ? "yes" : "no");
    omtest::report_to_parent("tunables", omtest::env_value("GLIBC_TUNABLES"));
    omtest::report_to_parent("marker", omtest::env_value("OM_TEST_MARKER"));
    std::ifstream comm("/proc/self/comm");
    std::string name;
    std::getline(comm, name);
    omtest::report_to_parent("name", name);
}

TEST(LargePages, TheProgramStartsAgainOnceWithItsArgumentsAndSettings)
{
    // Environment: the kernel may have transparent huge pages switched off.
    if (!system_has_large_pages()) {
        GTEST_SKIP() << "no large pages on request here";
    }
    struct Case {
        const char* given;
        const char* restarted;
    };
    const Case cases[] = {
        {"", "yes"},
        {"glibc.malloc.tcache_count=7", "yes"},
        // The user's own choice stands: no second start.
        {"glibc.malloc.hugetlb=0", "no"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const omtest::ChildResult r =
            omtest::run_test_child("DISABLED_LargePagesChild.Run",
                                   {{"GLIBC_TUNABLES", c.given}, {"OM_TEST_MARKER", "kept"}});
        ASSERT_TRUE(r.finished);
        EXPECT_FALSE(r.crashed);
        // One report each: the test filter reached the restarted process
        // and the first start did not run the test itself.
        EXPECT_EQ(r.count("marker", "kept"), 1);
        EXPECT_EQ(r.last("restarted"), c.restarted);
        // Process lists show the program's own name.
        EXPECT_EQ(r.last("name"), "test_LibCore");
        // Whatever happened, what programs started from here see is the
        // user's own setting.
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
