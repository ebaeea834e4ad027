// Bookings with the fixed times kept in an index give the sessions the walk
// over the whole project gives: the same random project is booked twice,
// once with the index open, while sessions are cleared, plans added,
// leaves become parents and entries are deleted between the bookings.
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/project/fixedtimesindex.h"
#include "LibDate/dateset/omdateset.h"

#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <random>
#include <vector>

namespace
{

// Books random sessions on two equal projects, one with a FixedTimesIndex open and one without,
// and demands the same sessions and free time from both. make builds a project from a seed, step
// changes it by the numbers it draws, and expect_same compares two projects by position and
// through remove_fixed. The twins stay comparable only while both generators give the same
// numbers, so step has to run equally often on each. The other tests use a single project, asking
// it with an index open and again once it is closed.
class FixedTimesTest : public PlannerFixture
{
protected:
    // Entry i of one twin answers to entry i of the other. A deleted entry therefore leaves a null
    // behind instead of closing the gap.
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
        // The latest start is 335 hours after 4 January, which is 17 January 23:00, and with ten
        // hours the slot ends on 18 January at 09:00. That keeps the slots inside the window
        // expect_same looks at, 3 to 20 January.
        const OmDate start = pdate(2027, 1, 4) + hours(random() % (14 * 24));
        return OmDateSlot(start, start + hours(1 + random() % 10));
    }
    // One step of the run, the same on both twins for the same numbers.
    static void step(Twin& t, std::mt19937& random)
    {
        // All the numbers are drawn before anything is decided, even when the entry turns out to
        // be gone. Each call so takes the same amount from the generator whichever branch runs,
        // and the twins stay in step.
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
            // The pointer is dropped from the list before the delete, as the entry may not outlive
            // it; e still serves to give the id. Setting null rather than erasing keeps the list
            // size, on which the next draws depend. An entry with children does not come here but
            // is booked below.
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
            // An even number books from midnight, an odd one from the hour drawn. With a slot from
            // 14:00 to 17:00, 4 asks for three hours from 00:00 of that day and 5 asks for three
            // hours at 14:00.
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
                // Each set starts as the whole window for the resource, and remove_fixed takes the
                // occupied times out, so what is left is the free time. An occupied time that one
                // side overlooks shows up here even while the sessions booked so far agree.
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
        // Opened after the twins are built, so the index has to take in the times already there,
        // and declared after them, so it is destroyed before the project it was opened on.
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
        // The inner index does not take the outer one's place while both are open, and its end
        // does not close the outer: open_for gives the outer one inside the block and after it.
        EXPECT_EQ(FixedTimesIndex::open_for(*project), &*outer);
    }
    EXPECT_EQ(FixedTimesIndex::open_for(*project), &*outer);
    outer.reset();
    EXPECT_EQ(FixedTimesIndex::open_for(*project), nullptr);
}

// Entries that come into the project, or change their id, while an index
// is open and already filled: the index must count their times as the walk
// does. Each case gets ready before the index is filled (building times on
// a detached entry, a copy, a deletion to undo) and then attaches.
TEST_F(FixedTimesTest, EntriesAttachedWhileOpenCountAsInTheWalk)
{
    using Attach = std::function<void()>;
    struct Case {
        const char* name;
        std::function<Attach(Zizev&, RirizEntry& a, RirizEntry& c, int ann)> prepare;
    };
    const auto built = [](int ann) {
        auto* e = new RirizEntry;
        e->set_entrytype('T');
        e->set_summary("Built");
        e->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 7, 8), pdate(2027, 1, 7, 11)),
                                           ann);
        e->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 8, 13), pdate(2027, 1, 8, 17)),
                                          ann);
        return e;
    };
    const Case cases[] = {
        {"a new entry with times built outside",
         [&](Zizev& p, RirizEntry&, RirizEntry&, int ann) -> Attach {
             RirizEntry* e = built(ann);
             return [&p, e] {
                 ASSERT_EQ(p.add_object(e, &p, ZaZorad::C_EntryTag, "", -1, "Add", -1), OmErrC_ok)
                     << last_raised().text;
             };
         }},
        {"a pasted copy",
         [](Zizev& p, RirizEntry& a, RirizEntry&, int) -> Attach {
             OmDBObject* copy = nullptr;
             EXPECT_EQ(p.copy_object_tree(a.get_id(), copy), OmErrC_ok);
             return [&p, copy] {
                 ASSERT_NE(copy, nullptr);
                 ASSERT_EQ(p.add_object(copy, &p, ZaZorad::C_EntryTag, "", -1, "Paste", -1),
                           OmErrC_ok)
                     << last_raised().text;
             };
         }},
        {"an entry given a new id",
         [](Zizev& p, RirizEntry& a, RirizEntry&, int) -> Attach {
             return [&p, &a] {
                 ASSERT_EQ(p.change_id(a, p.allocate_id()), OmErrC_ok) << last_raised().text;
             };
         }},
        {"an entry deleted (kept in the store, marked, until saved)",
         [](Zizev& p, RirizEntry& a, RirizEntry&, int) -> Attach {
             return [&p, &a] {
                 ASSERT_EQ(p.delete_object(a.get_id(), "Delete"), OmErrC_ok) << last_raised().text;
             };
         }},
        {"a deleted entry brought back by undo",
         [](Zizev& p, RirizEntry& a, RirizEntry&, int) -> Attach {
             EXPECT_EQ(p.delete_object(a.get_id(), "Delete"), OmErrC_ok) << last_raised().text;
             return [&p] { ASSERT_EQ(p.undo(), OmErrC_ok) << last_raised().text; };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        Zizev project;
        ASSERT_EQ(project.create(dir.filePath("Plan.omp").toStdString(), false), OmErrC_ok);
        const int ann = add_resource(project, "Ann")->get_id();
        const int own = project.get_resource_by_index(0)->get_id();
        RirizEntry* a = add_entry(project, nullptr, 'T', "Worked");
        RirizEntry* b = add_entry(project, nullptr, 'T', "Planned");
        RirizEntry* other = add_entry(project, nullptr, 'T', "Empty");
        a->edit_spent().edit_session().add(OmDateSlot(pdate(2027, 1, 5, 9), pdate(2027, 1, 5, 12)),
                                           ann);
        b->edit_plan().edit_planned().add(OmDateSlot(pdate(2027, 1, 6, 10), pdate(2027, 1, 6, 14)),
                                          ann);
        ASSERT_EQ(project.complete_operation("Add"), OmErrC_ok);
        const Attach attach = c.prepare(project, *a, *other, ann);

        const OmDateSlot weeks(pdate(2027, 1, 3), pdate(2027, 1, 20));
        // Goes by the index while one is open for the project and by the walk otherwise, so the
        // same call serves both sides of the comparison. It checks with EXPECT because ASSERT can
        // only be used where nothing is returned.
        const auto free_time = [&](int resource, bool spent) {
            OmDateSet set;
            set.add(weeks, resource);
            EXPECT_EQ(project.remove_fixed(set, weeks, resource, spent), OmErrC_ok);
            return set;
        };
        std::vector<OmDateSet> indexed;
        {
            const FixedTimesIndex index(project);
            // The result is dropped on purpose: the call fills the index before attach changes the
            // project. Without it the index would first be filled with the change already in
            // place, and a change to a filled index would go untested.
            free_time(ann, true);
            attach();
            for (int resource : {-1, ann, own}) {
                for (bool spent : {true, false}) {
                    indexed.push_back(free_time(resource, spent));
                }
            }
        }
        // The index is closed by now. The loops run in the same order as those that filled the
        // list, so k pairs each answer with its question: 0 and 1 are all resources with and
        // without sessions, 2 and 3 Ann, 4 and 5 the project's first resource.
        std::size_t k = 0;
        for (int resource : {-1, ann, own}) {
            for (bool spent : {true, false}) {
                EXPECT_EQ(indexed[k++], free_time(resource, spent))
                    << "resource " << resource << " spent " << spent;
            }
        }
    }
}

} // namespace
