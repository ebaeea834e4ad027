#include "LibCore/ommemory.h"
#include "tests/common/omchildrun.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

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

} // namespace
