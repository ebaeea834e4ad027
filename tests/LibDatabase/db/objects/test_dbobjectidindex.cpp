// The id index of the object store, checked against a plain map through
// sequences of filing and taking out that make long probe runs: ids in
// sequence, ids that share their low bits, negative ids, ids far beyond the
// count of objects, and renumbered objects.
#include "LibDatabase/db/objects/omdbobjectidindex.h"

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <random>
#include <vector>

namespace
{

// Stand-ins for objects: only their addresses are filed.
OmDBObject* object_at(std::vector<char>& pool, int n)
{
    return reinterpret_cast<OmDBObject*>(&pool[static_cast<std::size_t>(n)]);
}

void expect_same(const OmDBObjectIdIndex& index, const std::map<int, OmDBObject*>& reference,
                 const std::vector<int>& probes)
{
    EXPECT_EQ(index.size(), static_cast<int>(reference.size()));
    for (int id : probes) {
        const auto it = reference.find(id);
        EXPECT_EQ(index.get(id), it == reference.end() ? nullptr : it->second) << "id " << id;
    }
}

struct IdPattern {
    const char* name;
    int (*id_of)(int n);
};

const IdPattern C_Patterns[] = {
    {"in sequence", [](int n) { return n; }},
    {"sharing low bits", [](int n) { return n * 4096; }},
    {"sharing low and middle bits", [](int n) { return n << 20; }},
    {"negative", [](int n) { return -1 - n * 7; }},
    {"scattered", [](int n) { return static_cast<int>((n * 2654435761u) >> 3); }},
    // Ids too far up for the array at first, reached by it as it grows.
    {"far ones reached later", [](int n) { return n % 2 == 0 ? n / 2 : 2000 + n * 2; }},
    {"near and far mixed", [](int n) { return n % 5 == 0 ? 1 << 30 | n : n; }},
};

TEST(DBObjectIdIndex, FilesTakesOutAndFindsLikeAMap)
{
    std::vector<char> pool(4000);
    for (const IdPattern& pattern : C_Patterns) {
        SCOPED_TRACE(pattern.name);
        OmDBObjectIdIndex index;
        std::map<int, OmDBObject*> reference;
        std::vector<int> probes;
        std::mt19937 random(7);
        for (int n = 0; n < 3000; ++n) {
            const int id = pattern.id_of(n);
            probes.push_back(id);
            index.set(id, object_at(pool, n));
            reference[id] = object_at(pool, n);
            // Take out one filed id in three, so holes open inside runs.
            if (random() % 3 == 0) {
                const int victim = probes[random() % probes.size()];
                EXPECT_EQ(index.erase(victim), reference.erase(victim) == 1);
            }
        }
        expect_same(index, reference, probes);
        // Filing again under a known id replaces the object.
        const int again = probes.front();
        index.set(again, object_at(pool, 3999));
        reference[again] = object_at(pool, 3999);
        expect_same(index, reference, probes);
        // Empty it in another order than it was filled.
        for (auto it = probes.rbegin(); it != probes.rend(); ++it) {
            EXPECT_EQ(index.erase(*it), reference.erase(*it) == 1);
        }
        expect_same(index, reference, probes);
    }
}

TEST(DBObjectIdIndex, TakesOutAnObjectUnderWhateverIdItWasFiled)
{
    std::vector<char> pool(8);
    OmDBObjectIdIndex index;
    index.set(5, object_at(pool, 1));
    index.set(21, object_at(pool, 2));
    EXPECT_TRUE(index.erase_object(object_at(pool, 2)));
    EXPECT_FALSE(index.erase_object(object_at(pool, 2)));
    EXPECT_EQ(index.get(21), nullptr);
    EXPECT_EQ(index.get(5), object_at(pool, 1));
    EXPECT_EQ(index.get(-1), nullptr);
}

TEST(DBObjectIdIndex, ReservedRoomKeepsWhatWasFiled)
{
    std::vector<char> pool(8);
    OmDBObjectIdIndex index;
    index.set(3, object_at(pool, 3));
    index.reserve(100000);
    EXPECT_EQ(index.get(3), object_at(pool, 3));
    index.clear();
    EXPECT_EQ(index.get(3), nullptr);
    EXPECT_EQ(index.size(), 0);
}

} // namespace

// Ids in sequence fill one long run of the table. A look-up of an id that is
// not there must not walk that run: a load asks for absent ids (no spec, a
// parent not read yet) once per object, which made loading quadratic.
TEST(DBObjectIdIndex, AbsentIdsAreAnsweredWithoutWalkingARun)
{
    constexpr int C_Count = 200000;
    std::vector<char> pool(C_Count);
    OmDBObjectIdIndex index;
    index.reserve(C_Count);
    for (int n = 0; n < C_Count; ++n) {
        index.set(n, object_at(pool, n));
    }
    const auto start = std::chrono::steady_clock::now();
    int found = 0;
    for (int n = 1; n <= C_Count; ++n) {
        found += index.get(-n) != nullptr ? 1 : 0;
        found += index.get(C_Count + n * 7) != nullptr ? 1 : 0;
    }
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(found, 0);
    // Short probes take a few milliseconds; walking the run takes seconds.
    EXPECT_LT(std::chrono::duration_cast<std::chrono::milliseconds>(took).count(), 1000);
}
