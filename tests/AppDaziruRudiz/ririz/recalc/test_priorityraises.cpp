// The fourth phase's priority raises made at once, against the rule written
// out as it reads (each entry's turn in the phase's order: its base
// priority, raised down the tree and back along its full list, recursively):
// every entry's calculated priority and source the same, on random projects
// with chains whose priorities rise, fall, go up and down, stay equal or
// lie closer than the offsets and steps of a raise,
// trees of summary entries, links through complete entries, appointments
// and notes, and the lists as a calculation leaves them, given whole,
// after a completion, after a leaf became a parent and after a removal.
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entrypriority.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/randomlinks.h"
#include "AppDaziruRudiz/ririz/recalc/entrypass.h"
#include "AppDaziruRudiz/ririz/recalc/entrypriorityraises.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace
{
// --- The rule as written ---------------------------------------------------------------

void rule_raise(RirizEntry& e, double p, Zizev& ririz, int sourceId, bool addOrder)
{
    OmCalcPair<double>& pair = e.priority_pair();
    const double order = e.get_priority().get_priorityorder();
    if (!(p > pair.calc + order) || e.is_complete()) {
        return;
    }
    pair.calc = p;
    pair.id = sourceId;
    if (e.get_nchildren() > 0) {
        const int id = sourceId < 0 ? e.get_id() : sourceId;
        for (int c = e.get_nchildren() - 1; c >= 0; --c) {
            rule_raise(*e.get_child_no(c), pair.calc, ririz, id, addOrder);
        }
        return;
    }
    const std::vector<int> full = e.get_depend().get_full_depends();
    if (full.empty()) {
        return;
    }
    double value = pair.calc + EntryPriority::C_PriorityStep;
    if (addOrder) {
        value += order;
    }
    const int id = (addOrder || sourceId < 0) ? e.get_id() : sourceId;
    for (auto it = full.rbegin(); it != full.rend(); ++it) {
        RirizEntry* waited = ririz.get_entry_id(*it);
        if (waited != nullptr && !waited->is_complete()) {
            rule_raise(*waited, value, ririz, id, false);
        }
    }
}

void rule_turn(RirizEntry& e, Zizev& ririz)
{
    int sourceId = e.priority_pair().id;
    double base = EntryPriority::C_PriorityNonTask;
    const char type = e.get_entrytype();
    if (type == 'T' || type == 'A') {
        sourceId = e.get_id();
        if (e.is_complete()) {
            base = EntryPriority::C_PriorityComplete;
        } else {
            base = e.priority_pair().orig;
            const RirizEntry* parent = e.get_parent_entry();
            if (parent != nullptr && parent->priority_pair().calc > base) {
                base = parent->priority_pair().calc;
                sourceId = parent->get_id();
            }
        }
    }
    rule_raise(e, base, ririz, sourceId, true);
}

// --- Random projects -------------------------------------------------------------------

enum ChainPriorities {
    E_Rising,
    E_Falling,
    E_Mixed,
    E_Equal,
    E_Few,
    E_Close, // apart by less than the offsets and the steps of a chain
    E_Spread,
    E_ChainPriorityKinds
};
enum RaiseVariant {
    E_RaiseAsCalculated,
    E_RaiseGiven,          // whole lists handed over, no links
    E_RaiseCompletedSince, // a task completed after the calculation
    E_RaiseParentLinked,   // a task waited for got a child after the calculation
    E_RaiseRemoved,        // a task removed after the calculation
    E_RaiseVariants
};

struct RaiseProject {
    std::unique_ptr<Zizev> project;
    std::vector<RirizEntry*> all;
    RaiseVariant variant = E_RaiseAsCalculated;
};

struct PriorityPair {
    double calc;
    int id;
};

class PriorityRaiseTest : public PlannerFixture
{
protected:
    static RaiseProject raise_project(unsigned seed)
    {
        std::mt19937 random(seed);
        const auto pick = [&random](int n) {
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        RaiseProject r{open_project(), {}, E_RaiseAsCalculated};
        Zizev& p = *r.project;
        // Mostly small projects; every ninth a long chain. Filler entries
        // take the object count past a hundred and a thousand, which sets
        // the offsets' step against the raise's own step.
        const bool longChain = seed % 9 == 0;
        const int n = longChain ? 150 + pick(150) : 6 + pick(60);
        const int filler = seed % 5 == 1 ? 120 : (seed % 11 == 2 ? 1100 : 0);
        const ChainPriorities kind = static_cast<ChainPriorities>(seed % E_ChainPriorityKinds);
        const auto priority_of = [&](int i) {
            switch (kind) {
            case E_Rising:
                return 1.0 + i;
            case E_Falling:
                return static_cast<double>(n - i);
            case E_Mixed:
                return 1.0 + (i * 37) % 100;
            case E_Equal:
                return 50.0;
            case E_Few:
                return 300.0 + 200.0 * pick(4);
            case E_Close:
                return 50.0 + 0.00007 * pick(40) + (pick(3) == 0 ? 0.01 * pick(5) : 0.0);
            default:
                return pick(7) == 0 ? -5.0 * pick(3) : pick(2000) / 8.0;
            }
        };
        std::vector<RirizEntry*> summaries;
        for (int i = 0; i < n; ++i) {
            const std::string title = "e" + std::to_string(i);
            const int roll = pick(20);
            RirizEntry* under = nullptr;
            if (!summaries.empty() && pick(3) == 0) {
                under =
                    summaries[static_cast<std::size_t>(pick(static_cast<int>(summaries.size())))];
            }
            RirizEntry* e = nullptr;
            if (roll == 0 && summaries.size() < 6) {
                // A summary entry, maybe inside another, some with a
                // priority of their own.
                e = add_entry(p, under, 'T', title);
                summaries.push_back(e);
            } else if (roll == 1) {
                e = add_entry(p, under, 'A', title);
                const OmDate at = pdate(2027, 1, 5) + hours(pick(100));
                e->edit_etime().set_orig_date(OmDateSlot(at, at + hours(1)));
            } else if (roll == 2 && under != nullptr) {
                e = add_entry(p, under, 'J', title);
            } else {
                e = add_entry(p, under, 'T', title);
                e->edit_due().set_duration_orig(hours(1 + pick(3)));
                if (pick(9) == 0) {
                    e->edit_due().set_completion_orig(100);
                }
            }
            if (pick(6) != 0 || kind != E_Spread) {
                e->edit_priority().set_priority(priority_of(i));
            }
            r.all.push_back(e);
        }
        for (int i = 0; i < filler; ++i) {
            add_entry(p, nullptr, 'J', "note " + std::to_string(i));
        }
        static const LinkShape C_Shapes[] = {E_LinkChain,      E_LinkChainForward, E_LinkTree,
                                             E_LinkChainSkips, E_LinkFanOut,       E_LinkFanIn,
                                             E_LinkScattered};
        const LinkShape shape = longChain ? (seed % 2 == 0 ? E_LinkChain : E_LinkChainForward)
                                          : C_Shapes[(seed / E_ChainPriorityKinds) % 7];
        link_in_shape(r.all, shape, pick);
        const int cycle = Zizev::get_pass_number();
        EXPECT_EQ(p.recalculate_entries(), OmErrC_ok);
        Zizev::set_pass_number(cycle);
        EXPECT_EQ(p.calculate_dependencies(), OmErrC_ok);
        std::vector<RirizEntry*> waitedFor;
        for (RirizEntry* e : r.all) {
            if (e->get_nchildren() == 0 && !e->is_complete() &&
                e->get_depend().has_depends_this()) {
                waitedFor.push_back(e);
            }
        }
        r.variant = static_cast<RaiseVariant>((seed / 3) % E_RaiseVariants);
        if (waitedFor.empty() && r.variant != E_RaiseGiven) {
            r.variant = E_RaiseAsCalculated;
        }
        RirizEntry* one =
            waitedFor.empty()
                ? nullptr
                : waitedFor[static_cast<std::size_t>(pick(static_cast<int>(waitedFor.size())))];
        switch (r.variant) {
        case E_RaiseGiven:
            give_whole_lists(r.all);
            break;
        case E_RaiseCompletedSince:
            one->edit_due().set_completion_orig(100);
            break;
        case E_RaiseParentLinked: {
            RirizEntry* child = add_entry(p, one, 'T', "new child");
            child->edit_priority().set_priority(priority_of(pick(n)));
            r.all.push_back(child);
            break;
        }
        case E_RaiseRemoved:
            r.all.erase(std::find(r.all.begin(), r.all.end(), one));
            EXPECT_EQ(p.delete_object(one->get_id(), ""), OmErrC_ok);
            break;
        default:
            break;
        }
        return r;
    }

    static std::vector<PriorityPair> raised_of(const std::vector<RirizEntry*>& entries)
    {
        std::vector<PriorityPair> out;
        for (const RirizEntry* e : entries) {
            out.push_back({e->priority_pair().calc, e->priority_pair().id});
        }
        return out;
    }
    static void set_raised(const std::vector<RirizEntry*>& entries,
                           const std::vector<PriorityPair>& to)
    {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            entries[i]->priority_pair().calc = to[i].calc;
            entries[i]->priority_pair().id = to[i].id;
        }
    }
    static void expect_same(const std::vector<PriorityPair>& got,
                            const std::vector<PriorityPair>& want,
                            const std::vector<RirizEntry*>& entries, unsigned seed,
                            const char* what)
    {
        ASSERT_EQ(got.size(), want.size());
        int wrong = 0;
        for (std::size_t i = 0; i < want.size() && wrong < 5; ++i) {
            if (got[i].calc != want[i].calc || got[i].id != want[i].id) {
                ++wrong;
                ADD_FAILURE() << "seed " << seed << " " << what << ": entry "
                              << entries[i]->get_id() << " has " << got[i].calc << " from "
                              << got[i].id << ", the rule gives " << want[i].calc << " from "
                              << want[i].id;
            }
        }
    }
};

TEST_F(PriorityRaiseTest, PrioritiesAndSourcesAsTheRuleGivesThem)
{
    // Each project through the first phases; then the fourth phase's
    // raises three ways from the same state: made at once, by the rule
    // written out, and by the entries' own steps.
    int banded = 0;
    int inOrder = 0;
    int calculated = 0;
    for (unsigned seed = 1; seed <= 360; ++seed) {
        RaiseProject r = raise_project(seed);
        Zizev& p = *r.project;
        EntryPass flat(p);
        const int cycle = Zizev::get_pass_number();
        for (int phase = 0; phase < 4; ++phase) {
            flat.run(phase, p, cycle);
        }
        flat.resolve_waits(p);
        flat.priority_order(p);
        const std::vector<RirizEntry*> entries = flat.laid_out(p);
        const std::vector<PriorityPair> before = raised_of(entries);

        bool settled = false;
        {
            EntryPriorityRaises raises(p);
            flat.run(4, p, cycle);
            raises.run();
            settled = raises.settled();
            banded += raises.banded() ? 1 : 0;
            inOrder += settled && !raises.banded() ? 1 : 0;
            if (r.variant == E_RaiseAsCalculated) {
                ++calculated;
                EXPECT_TRUE(raises.banded()) << "seed " << seed;
            }
        }
        EXPECT_TRUE(settled) << "seed " << seed;
        const std::vector<PriorityPair> atOnce = raised_of(entries);

        set_raised(entries, before);
        for (RirizEntry* e : entries) {
            rule_turn(*e, p);
        }
        const std::vector<PriorityPair> rule = raised_of(entries);
        expect_same(atOnce, rule, entries, seed, "at once");

        set_raised(entries, before);
        flat.run(4, p, cycle);
        expect_same(raised_of(entries), rule, entries, seed, "entry by entry");
        Zizev::set_pass_number(cycle + 1);
    }
    // Both ways of making them are taken, the banded one for every
    // project as its calculation left it.
    EXPECT_GT(banded, 150) << banded;
    EXPECT_GT(inOrder, 80) << inOrder;
    EXPECT_GT(calculated, 60) << calculated;
}

TEST_F(PriorityRaiseTest, ACircleOfGivenListsIsLeftToTheSteps)
{
    // Lists handed over with a circle: no order of raises is the rule's
    // (it would never end); the steps, which stop where a raise comes back
    // to an entry on its own trail, make them.
    std::unique_ptr<Zizev> p = open_project();
    RirizEntry* a = add_entry(*p, nullptr, 'T', "a");
    RirizEntry* b = add_entry(*p, nullptr, 'T', "b");
    a->edit_priority().set_priority(5);
    b->edit_priority().set_priority(7);
    a->edit_depend().edit_full_depends() = {b->get_id()};
    b->edit_depend().edit_full_depends() = {a->get_id()};
    EntryPass flat(*p);
    const int cycle = Zizev::get_pass_number();
    for (int phase = 0; phase < 4; ++phase) {
        flat.run(phase, *p, cycle);
    }
    {
        EntryPriorityRaises raises(*p);
        flat.run(4, *p, cycle);
        raises.run();
        EXPECT_FALSE(raises.settled());
    }
    // b's turn raised a above it; the raise ended where it came back to b.
    EXPECT_GT(a->get_priority().get_calc_priority(), 7.0);
    EXPECT_EQ(b->get_priority().get_calc_priority(), 7.0);
    Zizev::set_pass_number(cycle + 1);
}

TEST_F(PriorityRaiseTest, ALongRisingChainIsRaisedByBands)
{
    // Two thousand tasks, each waiting for the one before, each a step
    // above it: the last one's priority, less a step a link, stands on
    // every task before it, with the last one as its source.
    std::unique_ptr<Zizev> p = open_project();
    std::vector<RirizEntry*> chain;
    for (int i = 0; i < 2000; ++i) {
        RirizEntry* t = add_entry(*p, nullptr, 'T', "t" + std::to_string(i));
        t->edit_due().set_duration_orig(hours(2));
        t->edit_priority().set_priority(1.0 + i);
        if (!chain.empty()) {
            t->edit_depend().add_depend(chain.back()->get_id());
        }
        chain.push_back(t);
    }
    ASSERT_EQ(p->calculate_dependencies(), OmErrC_ok);
    EntryPass flat(*p);
    const int cycle = Zizev::get_pass_number();
    for (int phase = 0; phase < 4; ++phase) {
        flat.run(phase, *p, cycle);
    }
    flat.resolve_waits(*p);
    flat.priority_order(*p);
    {
        EntryPriorityRaises raises(*p);
        flat.run(4, *p, cycle);
        raises.run();
        ASSERT_TRUE(raises.banded());
    }
    const RirizEntry& last = *chain.back();
    const double from = last.get_priority().get_calc_priority() + EntryPriority::C_PriorityStep +
                        last.get_priority().get_priorityorder();
    EXPECT_EQ(last.get_priority().get_calc_priority(), 2000.0);
    EXPECT_EQ(chain[1998]->get_priority().get_calc_priority(), from);
    for (int i = 0; i < 1999; ++i) {
        EXPECT_EQ(chain[static_cast<std::size_t>(i)]->get_priority().get_source_id(), last.get_id())
            << i;
        EXPECT_GT(chain[static_cast<std::size_t>(i)]->get_priority().get_calc_priority(), 2000.0)
            << i;
    }
    Zizev::set_pass_number(cycle + 1);
}
} // namespace
