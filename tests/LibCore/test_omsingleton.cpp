/*
 * Checks that OmSingleton hands out one instance per type, that OmScopeGuard clears its flag, and
 * that om_sprintf keeps long results whole. The instance outlives a single call, so the steps of
 * the singleton test build on each other.
 */
#include "LibCore/omscopeguard.h"
#include "LibCore/omsingleton.h"
#include "LibCore/textstr/format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

namespace
{

struct Plain : OmSingleton<Plain> {
};

// Installs itself, unowned, like the application object does.
struct SelfInstalling : OmSingleton<SelfInstalling> {
    SelfInstalling() { install(this, false); }
};

} // namespace

TEST(Singleton, AccessorReturnsOneInstanceAndReleaseForgetsIt)
{
    Plain* a = Plain::get_or_create([] { return new Plain(); });
    EXPECT_EQ(Plain::get_or_create([] { return new Plain(); }), a);
    Plain::release();
    EXPECT_EQ(Plain::get_instance(), nullptr);

    SelfInstalling own;
    // own registered itself while it was constructed, so the accessor returns it and the object
    // lives on the stack.
    EXPECT_EQ(SelfInstalling::get_or_create([] { return new SelfInstalling(); }), &own);
    SelfInstalling::release(); // unowned: forgotten, not deleted
    EXPECT_EQ(SelfInstalling::get_instance(), nullptr);
}

TEST(ScopeGuard, ClearsTheFlagOnEveryWayOut)
{
    bool flag = true;
    {
        OmScopeGuard guard(flag);
        EXPECT_TRUE(flag);
    }
    EXPECT_FALSE(flag) << "an earlier true is not restored";
    try {
        OmScopeGuard guard(flag);
        // Unwinding destroys guard before the handler is entered.
        throw std::runtime_error("x");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(flag);
    std::ostringstream os;
    os << OmScopeGuard(flag);
    EXPECT_EQ(os.str(), "OmScopeGuard\n");
}

TEST(Sprintf, FirstBufferBoundary)
{
    // One below, at and one above 8192 characters, where the terminating NUL decides what fits.
    for (std::size_t n : {8191u, 8192u, 8193u}) {
        const std::string s(n, 'y');
        EXPECT_EQ(om_sprintf("%s", s.c_str()), s) << n;
    }
}
