// Bookings with the fixed times kept in an index give the sessions the walk
// over the whole project gives: the same random project is booked twice,
// once with the index open, while sessions are cleared, plans added,
// leaves become parents and entries are deleted between the bookings.
#include "AppDaziruRudiz/ririz/fixedtimesindex.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "LibDate/dateset/omdateset.h"

#include <optional>
#include <random>
#include <vector>

namespace
{

class FixedTimesTest : public PlannerFixture
{
protected:
    struct Twin {
        std::unique_ptr<Zizev> project;
        std::vector<RirizEntry*> entries;
        std::vector<int> resources;
    };

    static Twin make(unsigned seed)
    {
        Twin t{open_project(), {}, {}};
        std::mt19937 random(seed);
        t.resources.push_back(t.project->get_resource_by_index(0)->get_id());
        t.resources.push_back(add_resource(*t.project, "Ann")->get_id());
        t.resources.push_back(add_resource(*t.project, "Bo")->get_id());
        for (int i = 0; i < 60; ++i) {
            RirizEntry* parent =
                i > 5 && random() % 4 == 0 ? t.entries[random() % t.entries.size()] : nullptr;
            t.entries.push_back(add_entry(*t.project, parent, 'T', "Task"));
        }
        for (RirizEntry* e : t.entries) {
            for (int k = static_cast<int>(random() % 4); k > 0; --k) {
                e->edit_spent().edit_session().add(slot(random), pick(t.resources, random));
            }
            if (random() % 3 == 0) {
                e->edit_plan().edit_planned().add(slot(random), pick(t.resources, random));
            }
        }
        return t;
    }
    static int pick(const std::vector<int>& from, std::mt19937& random)
    {
        return from[random() % from.size()];
    }
    // Whole hours within two weeks, one to ten hours long.
    static OmDateSlot slot(std::mt19937& random)
    {
        const OmDate start = pdate(2027, 1, 4) + hours(random() % (14 * 24));
        return OmDateSlot(start, start + hours(1 + random() % 10));
    }
    // One step of the run, the same on both twins for the same numbers.
    static void step(Twin& t, std::mt19937& random)
    {
        const unsigned what = random() % 20;
        RirizEntry* e = t.entries[random() % t.entries.size()];
        const int resource = pick(t.resources, random);
        const OmDateSlot s = slot(random);
        if (e == nullptr) {
            return;
        }
        if (what == 0) {
            e->edit_spent().edit_session().clear();
        } else if (what == 1) {
            e->edit_plan().edit_planned().add(s, resource);
        } else if (what == 2) {
            t.entries.push_back(add_entry(*t.project, e, 'T', "Child"));
        } else if (what == 3 && e->get_nchildren() == 0) {
            for (RirizEntry*& other : t.entries) {
                if (other == e) {
                    other = nullptr;
                }
            }
            ASSERT_EQ(t.project->delete_object(e->get_id(), "Delete"), OmErrC_ok);
        } else {
            // A whole-day booking (the one that looks for free time) or a
            // booking at a time of day.
            const OmDate day = OmDateUtils::start_day(s.m_start);
            const OmDate at = what % 2 == 0 ? day : s.m_start;
            ASSERT_EQ(e->edit_spent().add_session(at, s.m_end - s.m_start, resource), OmErrC_ok);
        }
    }
    static void expect_same(const Twin& a, const Twin& b, const std::string& where)
    {
        ASSERT_EQ(a.entries.size(), b.entries.size());
        for (std::size_t i = 0; i < a.entries.size(); ++i) {
            ASSERT_EQ(a.entries[i] == nullptr, b.entries[i] == nullptr);
            if (a.entries[i] != nullptr) {
                ASSERT_EQ(a.entries[i]->get_spent().get_session(),
                          b.entries[i]->get_spent().get_session())
                    << where << " entry " << i;
            }
        }
        // Free time as both see it, for each resource and for all, with
        // and without sessions.
        for (int resource : {-1, a.resources[0], a.resources[1], a.resources[2]}) {
            for (bool spent : {true, false}) {
                OmDateSet fa;
                OmDateSet fb;
                const OmDateSlot weeks(pdate(2027, 1, 3), pdate(2027, 1, 20));
                fa.add(weeks, resource);
                fb.add(weeks, resource);
                ASSERT_EQ(a.project->remove_fixed(fa, weeks, resource, spent), OmErrC_ok);
                ASSERT_EQ(b.project->remove_fixed(fb, weeks, resource, spent), OmErrC_ok);
                ASSERT_EQ(fa, fb) << where << " resource " << resource << " spent " << spent;
            }
        }
    }
};

TEST_F(FixedTimesTest, BookingsMatchTheWalkOverRandomProjects)
{
    for (unsigned seed = 1; seed <= 10; ++seed) {
        SCOPED_TRACE(seed);
        Twin indexed = make(seed);
        Twin plain = make(seed);
        std::mt19937 ra(seed * 31);
        std::mt19937 rb(seed * 31);
        const FixedTimesIndex index(*indexed.project);
        EXPECT_EQ(FixedTimesIndex::open_for(*indexed.project), &index);
        EXPECT_EQ(FixedTimesIndex::open_for(*plain.project), nullptr);
        for (int k = 0; k < 150; ++k) {
            step(indexed, ra);
            step(plain, rb);
            if (k % 10 == 0) {
                expect_same(indexed, plain, "step " + std::to_string(k));
            }
        }
        expect_same(indexed, plain, "end");
    }
}

TEST_F(FixedTimesTest, NestedIndexesShareAndClosingEndsThem)
{
    auto project = open_project();
    std::optional<FixedTimesIndex> outer(std::in_place, *project);
    {
        const FixedTimesIndex inner(*project);
        EXPECT_EQ(FixedTimesIndex::open_for(*project), &*outer);
    }
    EXPECT_EQ(FixedTimesIndex::open_for(*project), &*outer);
    outer.reset();
    EXPECT_EQ(FixedTimesIndex::open_for(*project), nullptr);
}

} // namespace
