// Results of embedded expressions kept by position, with the engine's time
// limit and UTF-8 texts.
#include "LibDatabase/db/objects/omdbscriptcache.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(SpecExpressionCache, ResultsByPosition)
{
    OmDBScriptCache cache;
    EXPECT_EQ(cache.evaluate("", 5), "");
    EXPECT_EQ(cache.size(), 6);

    const long before = OmDBScriptCache::get_evaluation_count();
    EXPECT_EQ(cache.evaluate("$=(2+3)", 0), "5");
    EXPECT_EQ(cache.evaluate("$=(2+3)", 0), "5");
    EXPECT_EQ(cache.evaluate("$=(2+3)", 1), "5");
    EXPECT_EQ(OmDBScriptCache::get_evaluation_count() - before, 2);

    EXPECT_EQ(cache.evaluate("$=(2*3)", 0), "6");
    EXPECT_EQ(cache.evaluate("$=('a'+'b')", 0), "ab");
}

TEST(SpecExpressionCache, FailuresGiveTheExpressionBack)
{
    OmDBScriptCache cache;
    const long before = OmDBScriptCache::get_evaluation_count();
    EXPECT_EQ(cache.evaluate("$=(2+)", 0), "$=(2+)");
    EXPECT_EQ(cache.evaluate("$=(2+)", 0), "$=(2+)");
    EXPECT_EQ(cache.evaluate("$=(nothing.here)", 1), "$=(nothing.here)");
    EXPECT_EQ(OmDBScriptCache::get_evaluation_count() - before, 2);
}

TEST(SpecExpressionCache, TextsAreUtf8)
{
    OmDBScriptCache cache;
    EXPECT_EQ(cache.evaluate("$=('caf\xc3\xa9')", 0), "caf\xc3\xa9");
    EXPECT_EQ(cache.evaluate("$=('\xc3\xa9'.length)", 1), "1");
}

TEST(SpecExpressionCache, EndlessLoopsStopAtTheTimeLimit)
{
    const int saved = OmDBScriptCache::get_time_limit();
    OmDBScriptCache::set_time_limit(200);
    OmDBScriptCache cache;
    for (const char* loop :
         {"$=((function(){for(;;);})())", "$=((function(){var i=0; while(true){i++;}})())",
          "$=((function f(){ try { for(;;){} } catch(e) { f(); } })())"}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(cache.evaluate(loop, 0), loop);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        EXPECT_LT(ms, 5000) << loop;
    }
    OmDBScriptCache::set_time_limit(saved);
}

TEST(SpecExpressionCache, NoStateIsCarriedOver)
{
    OmDBScriptCache cache;
    EXPECT_EQ(cache.evaluate("$=((function(){ x = 4; return x; })())", 0), "4");
    EXPECT_EQ(cache.evaluate("$=(typeof x)", 1), "undefined");
    EXPECT_EQ(cache.evaluate("$=(typeof OmGet)", 2), "undefined");
    // Changes to the built-in objects do not reach the next evaluation.
    const char* const pairs[][2] = {
        {"$=(Array.prototype.extra = 1)", "$=(typeof [].extra)"},
        {"$=(Object.prototype.extra = 1)", "$=(typeof {}.extra)"},
        {"$=(Math.extra = 1)", "$=(typeof Math.extra)"},
        {"$=(String.prototype.trim = null)", "$=(typeof ''.trim)"},
        {"$=(Math = 5)", "$=(typeof Math)"},
        {"$=(Object.getPrototypeOf(this).extra = 1)", "$=(typeof extra)"},
        {"$=(/(a)/.exec('a'), RegExp.$1)", "$=(RegExp.$1)"},
        {"$=(Object.defineProperty(Array.prototype, 'hidden', {value: 1}), 1)",
         "$=(typeof [].hidden)"},
    };
    int position = 3;
    for (const auto& p : pairs) {
        cache.evaluate(p[0], position++);
        const std::string after = cache.evaluate(p[1], position++);
        EXPECT_TRUE(after == "undefined" || after == "function" || after == "object" ||
                    after.empty())
            << p[0] << " then " << p[1] << " gave " << after;
        EXPECT_NE(after, "number") << p[0];
    }
    EXPECT_EQ(cache.evaluate("$=(typeof Math)", position++), "object");
    EXPECT_EQ(cache.evaluate("$=(typeof ''.trim)", position++), "function");
    EXPECT_EQ(cache.evaluate("$=(RegExp.$1)", position++), "");
}

TEST(SpecExpressionCache, Equality)
{
    OmDBScriptCache a, b;
    a.evaluate("$=(1)", 0);
    b.evaluate("$=(1)", 0);
    EXPECT_EQ(a, b);
    b.evaluate("", 1);
    EXPECT_NE(a, b);
    OmDBScriptCache copy(b);
    EXPECT_EQ(copy, b);
    copy.set_defaults(true);
    EXPECT_EQ(copy.size(), 0);
}
