// The dependency calculation over a project: full and reverse lists on
// chains, diamonds, summaries and completed entries, the prevent flags,
// block titles, circles reported once to the checker, and a long chain
// walked without deep recursion; and the answers on random graphs against a
// plain closure built here; and the time pushes over the links taken
// against pushes over the whole lists.
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/entry/ririzerrors.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/randomlinks.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDatabase/db/engine/omdbcheckitem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <vector>

namespace
{
using IdList = std::vector<int>;

class DependCalcTest : public PlannerFixture
{
protected:
    void SetUp() override
    {
        PlannerFixture::SetUp();
        project = open_project();
    }
    RirizEntry* task(const std::string& title, RirizEntry* parent = nullptr)
    {
        return add_entry(*project, parent, 'T', title);
    }
    static void on(RirizEntry& e, const RirizEntry& predecessor)
    {
        e.edit_depend().add_depend(predecessor.get_id());
    }
    static IdList full(const RirizEntry& e) { return e.get_depend().get_full_depends(); }
    static IdList waiting(const RirizEntry& e) { return e.get_depend().get_depends_this(); }
    // (entry id, message) of every circular finding.
    std::vector<std::pair<int, std::string>> circles() const
    {
        std::vector<std::pair<int, std::string>> out;
        const OmDBChecker& checker = project->get_checker();
        for (int i = 0; i < checker.get_nitems(); ++i) {
            const OmDBCheckItem* item = checker.get_item_by_index(i);
            if (item->get_error_code() == OmErrC_CircularDependancy) {
                EXPECT_EQ(item->get_short_message(), "Circular Dependancy");
                out.emplace_back(item->get_id(), item->get_message());
            }
        }
        return out;
    }
    std::unique_ptr<Zizev> project;
};

TEST_F(DependCalcTest, ChainAndDiamond)
{
    // Chain a <- b <- c; diamond d <- (e, f) <- g.
    RirizEntry* a = task("a");
    RirizEntry* b = task("b");
    RirizEntry* c = task("c");
    on(*b, *a);
    on(*c, *b);
    RirizEntry* d = task("d");
    RirizEntry* e = task("e");
    RirizEntry* f = task("f");
    RirizEntry* g = task("g");
    on(*e, *d);
    on(*f, *d);
    on(*g, *e);
    on(*g, *f);
    ASSERT_EQ(project->calculate_dependencies(), OmErrC_ok);
    EXPECT_EQ(full(*a), IdList{});
    EXPECT_EQ(full(*b), (IdList{a->get_id()}));
    EXPECT_EQ(full(*c), (IdList{a->get_id(), b->get_id()}));
    EXPECT_EQ(waiting(*a), (IdList{b->get_id(), c->get_id()}));
    EXPECT_EQ(full(*g), (IdList{d->get_id(), e->get_id(), f->get_id()}));
    EXPECT_EQ(waiting(*d), (IdList{e->get_id(), f->get_id(), g->get_id()}));
    EXPECT_TRUE(circles().empty());

    // Running it again without edits gives the same lists.
    const IdList before = full(*g);
    ASSERT_EQ(project->calculate_dependencies(), OmErrC_ok);
    EXPECT_EQ(full(*g), before);
}

TEST_F(DependCalcTest, CirclesAreReportedAndLeftOut)
{
    // Two tasks naming each other: each finds the other in step 5.
    RirizEntry* x = task("x");
    RirizEntry* y = task("y");
    on(*x, *y);
    on(*y, *x);
    ASSERT_EQ(project->calculate_dependencies(), OmErrC_ok);
    EXPECT_EQ(full(*x), IdList{});
    EXPECT_EQ(full(*y), IdList{});
    const auto found = circles();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].first, x->get_id());
    EXPECT_EQ(found[0].second, "This depends on y (ID " + std::to_string(y->get_id()) +
                                   "), which depends back on this.");
    EXPECT_EQ(found[1].first, y->get_id());

    // The user removes the circle: the next calculation leaves no finding.
    x->edit_depend().remove_depend(y->get_id());
    ASSERT_EQ(project->calculate_dependencies(), OmErrC_ok);
    EXPECT_TRUE(circles().empty());
    EXPECT_EQ(full(*x), IdList{});
    EXPECT_EQ(full(*y), (IdList{x->get_id()}));
}

TEST_F(DependCalcTest, CircleOfThreeFoundOnceFromTheFirst)
{
    // A on B, B on C, C on A, with A met first.
    RirizEntry* a = task("A");
    RirizEntry* b = task("B");
    RirizEntry* c = task("C");
    on(*a, *b);
    on(*b, *c);
    on(*c, *a);
    ASSERT_EQ(project->calculate_dependencies(), OmErrC_ok);
    const auto found = circles();
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].first, c->get_id());
    EXPECT_NE(found[0].second.find("This depends on A "), std::string::npos);
    EXPECT_EQ(full(*a), (IdList{b->get_id(), c->get_id()}));
    EXPECT_EQ(full(*b), (IdList{c->get_id()}));
    EXPECT_EQ(full(*c), IdList{});
}

TEST_F(DependCalcTest, CompletedSummaryAndPreventFlags)
{
    // A completed middle entry is left out, what it waits for is kept.
    RirizEntry* open = task("open");
    RirizEntry* done = task("done");
    RirizEntry* last = task("last");
    on(*done, *open);
    on(*last, *done);
    done->edit_due().set_completion_orig(100);

    // A dependency on a summary entry is one on each of its leaves.
    RirizEntry* summary = task("summary");
    RirizEntry* l1 = task("l1", summary);
    RirizEntry* l2 = task("l2", summary);
    RirizEntry* l3 = task("l3", summary);
    RirizEntry* onSummary = task("on summary");
    on(*onSummary, *summary);

    // Hidden leaves give nothing; a blocked entry and its children take none.
    RirizEntry* hidden = task("hidden");
    RirizEntry* hiddenLeaf = task("hidden leaf", hidden);
    hidden->edit_depend().set_preventothers(true);
    RirizEntry* onHidden = task("on hidden");
    on(*onHidden, *hidden);
    RirizEntry* blocked = task("blocked");
    RirizEntry* blockedChild = task("blocked child", blocked);
    on(*blocked, *open);
    blocked->edit_depend().set_preventdepend(true);

    ASSERT_EQ(project->calculate_dependencies(), OmErrC_ok);
    EXPECT_EQ(full(*last), (IdList{open->get_id()}));
    EXPECT_EQ(waiting(*open), (IdList{last->get_id()}));
    EXPECT_EQ(full(*onSummary), (IdList{l1->get_id(), l2->get_id(), l3->get_id()}));
    EXPECT_EQ(full(*onHidden), IdList{});
    EXPECT_EQ(full(*blockedChild), IdList{});
    EXPECT_EQ(full(*hiddenLeaf), IdList{});
    // A completed entry is not among those waiting.
    EXPECT_EQ(waiting(*open).size(), 1u);
}

TEST_F(DependCalcTest, ChildrenInheritAndBlockTitles)
{
    RirizEntry* first = task("first");
    RirizEntry* parent = task("parent");
    RirizEntry* own = task("own");
    RirizEntry* child = task("child", parent);
    on(*parent, *first);
    on(*child, *own);
    // A block title on B names A: A waits for B.
    RirizEntry* a = task("Alpha");
    RirizEntry* b = task("Beta");
    b->edit_depend().add_title("Alpha" + EntryDepend::C_TitleBlock);
    ASSERT_EQ(project->calculate_dependencies(), OmErrC_ok);
    EXPECT_EQ(full(*child), (IdList{first->get_id(), own->get_id()}));
    EXPECT_EQ(full(*parent), IdList{});
    EXPECT_EQ(full(*a), (IdList{b->get_id()}));
}

TEST_F(DependCalcTest, LongChainWithoutDeepRecursion)
{
    // Each task waits for the one made before it; the walk of the closure
    // must not recurse once per link.
    const int n = 3000;
    std::vector<RirizEntry*> chain;
    for (int i = 0; i < n; ++i) {
        chain.push_back(task("t" + std::to_string(i)));
        if (i > 0) {
            on(*chain.back(), *chain[static_cast<std::size_t>(i - 1)]);
        }
    }
    ASSERT_EQ(project->calculate_dependencies(), OmErrC_ok);
    EXPECT_EQ(full(*chain.back()).size(), static_cast<std::size_t>(n - 1));
    EXPECT_EQ(waiting(*chain.front()).size(), static_cast<std::size_t>(n - 1));
    // The active-dependency walk of phase 4 is iterative too.
    chain.back()->upgrade_active_depend(*project);
    EXPECT_EQ(chain.back()->get_depend().get_activedepends(), 1);
}

TEST_F(DependCalcTest, RemovedEntryKeepsTheChainBehindIt)
{
    // a <- b <- c: b leaves the project before the next calculation; c
    // still waits for a, and a is still waited for by c.
    RirizEntry* a = task("a");
    RirizEntry* b = task("b");
    RirizEntry* c = task("c");
    on(*b, *a);
    on(*c, *b);
    ASSERT_EQ(project->calculate_dependencies(), OmErrC_ok);
    const int removed = b->get_id();
    ASSERT_EQ(project->delete_object(removed, ""), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(full(*c), (IdList{a->get_id()}));
    EXPECT_EQ(waiting(*a), (IdList{c->get_id()}));
}

// The rule as written, on plain sets: what each task waits for, found by a
// descent that remembers each task once expanded and leaves out what would
// close a circle on the way, and who waits for whom.
struct PlainClosure {
    std::map<int, std::set<int>> full;
    std::map<int, std::set<int>> waiting;
    std::vector<std::pair<int, int>> circles; // (entry, the other)

    PlainClosure(const std::vector<int>& order, const std::map<int, std::set<int>>& on,
                 const std::set<int>& complete)
    {
        // Two tasks naming each other are each a circle before the descent.
        std::map<int, std::vector<int>> taken;
        for (int e : order) {
            for (int d : on.at(e)) {
                if (on.at(d).count(e) > 0) {
                    circles.emplace_back(e, d);
                } else {
                    taken[e].push_back(d);
                }
            }
        }
        std::set<int> expanded;
        std::vector<int> path;
        std::function<void(int)> expand = [&](int e) {
            if (expanded.count(e) > 0) {
                return;
            }
            path.push_back(e);
            for (int x : taken[e]) {
                if (std::find(path.begin(), path.end(), x) != path.end()) {
                    circles.emplace_back(e, x);
                    continue;
                }
                if (complete.count(x) == 0) {
                    full[e].insert(x);
                }
                expand(x);
                full[e].insert(full[x].begin(), full[x].end());
            }
            if (complete.count(e) == 0) {
                for (int w : full[e]) {
                    waiting[w].insert(e);
                }
            }
            expanded.insert(e);
            path.pop_back();
        };
        for (int e : order) {
            expand(e);
        }
    }
};

TEST_F(DependCalcTest, RandomGraphsAnswerAsThePlainClosure)
{
    // Chains both ways, diamonds, circles, fans in and out and loose random
    // links, with some tasks complete; every entry's lists, the circles and
    // the active-dependency answer agree with the plain rule.
    enum Shape { E_ChainUp, E_ChainDown, E_Diamonds, E_Circles, E_FanIn, E_FanOut, E_Random };
    std::mt19937 random(40);
    for (int round = 0; round < 70; ++round) {
        const Shape shape = static_cast<Shape>(round % 7);
        project = open_project();
        const int n = 5 + static_cast<int>(random() % 40);
        std::vector<RirizEntry*> tasks;
        for (int i = 0; i < n; ++i) {
            tasks.push_back(task("t" + std::to_string(i)));
        }
        const auto link = [&](int from, int to) {
            if (from != to) {
                on(*tasks[static_cast<std::size_t>(from)], *tasks[static_cast<std::size_t>(to)]);
            }
        };
        const auto any = [&] { return static_cast<int>(random() % static_cast<unsigned>(n)); };
        for (int i = 1; i < n; ++i) {
            switch (shape) {
            case E_ChainUp:
                link(i, i - 1);
                break;
            case E_ChainDown:
                link(i - 1, i);
                break;
            case E_Diamonds:
                link(i, (i - 1) / 2);
                link(i, std::max(0, (i - 2) / 2));
                break;
            case E_Circles:
                link(i, i - 1);
                if (i % 5 == 0) {
                    link(i - 4, i);
                }
                break;
            case E_FanIn:
                link(0, i);
                link(i, any());
                break;
            case E_FanOut:
                link(i, 0);
                link(any(), i);
                break;
            case E_Random:
                link(any(), any());
                link(any(), any());
                break;
            }
        }
        std::set<int> complete;
        for (RirizEntry* t : tasks) {
            if (random() % 6 == 0) {
                t->edit_due().set_completion_orig(100);
                complete.insert(t->get_id());
            }
        }
        std::vector<int> order;
        std::map<int, std::set<int>> named;
        for (RirizEntry* t : tasks) {
            order.push_back(t->get_id());
            const IdList& ids = t->get_depend().get_depend_ids();
            named[t->get_id()] = std::set<int>(ids.begin(), ids.end());
        }
        const PlainClosure plain(order, named, complete);

        ASSERT_EQ(project->calculate_dependencies(), OmErrC_ok);
        for (RirizEntry* t : tasks) {
            const std::set<int>& f =
                plain.full.count(t->get_id()) > 0 ? plain.full.at(t->get_id()) : std::set<int>();
            const std::set<int>& w = plain.waiting.count(t->get_id()) > 0
                                         ? plain.waiting.at(t->get_id())
                                         : std::set<int>();
            EXPECT_EQ(full(*t), IdList(f.begin(), f.end())) << "round " << round;
            EXPECT_EQ(waiting(*t), IdList(w.begin(), w.end())) << "round " << round;
        }
        std::vector<std::pair<int, std::string>> expected;
        for (const auto& [e, other] : plain.circles) {
            expected.emplace_back(e, "This depends on " +
                                         project->get_entry_id(other)->get_summary() + " (ID " +
                                         std::to_string(other) + "), which depends back on this.");
        }
        auto found = circles();
        std::sort(found.begin(), found.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(found, expected) << "round " << round;

        // Whether an entry waits for an active one: anything it waits for
        // being active, or waiting for an active one itself.
        for (RirizEntry* t : tasks) {
            t->edit_depend().set_activedepends(-1);
        }
        for (RirizEntry* t : tasks) {
            t->upgrade_active_depend(*project);
            bool active = false;
            for (int id : full(*t)) {
                active = active || project->get_entry_id(id)->is_active();
            }
            EXPECT_EQ(t->get_depend().get_activedepends() > 0, active) << "round " << round;
        }
    }
}

// One random project, the same for the same seed: tasks (some under a
// summary, some complete, most with an end), appointments, and links in one
// of the random graphs' shapes; its dependencies worked out. With whole,
// each entry's lists are then given as they are, without the links taken.
struct PushProject {
    std::unique_ptr<Zizev> project;
    std::vector<RirizEntry*> all;
};

class PushTest : public PlannerFixture
{
protected:
    static PushProject push_project(unsigned seed, bool whole)
    {
        std::mt19937 random(seed);
        const auto pick = [&random](int n) {
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        PushProject r{open_project(), {}};
        Zizev& p = *r.project;
        const int n = 6 + pick(60);
        const int spread = pick(2) == 0 ? 4 : 2000;
        RirizEntry* summary = nullptr;
        for (int i = 0; i < n; ++i) {
            const std::string title = "e" + std::to_string(i);
            const int kind = pick(10);
            RirizEntry* e = nullptr;
            if (kind == 0) {
                e = add_entry(p, nullptr, 'A', title);
            } else if (kind == 1 && summary == nullptr) {
                summary = add_entry(p, nullptr, 'T', title);
                e = summary;
            } else {
                e = add_entry(p, summary != nullptr && pick(3) == 0 ? summary : nullptr, 'T',
                              title);
                if (pick(7) == 0) {
                    e->edit_due().set_completion_orig(100);
                }
            }
            if (pick(5) > 0) {
                e->time_pair().calc.m_end = pdate(2027, 1, 1) + OmDuration(3600LL * pick(spread));
            }
            r.all.push_back(e);
        }
        static const LinkShape C_Shapes[] = {E_LinkChain,      E_LinkChainForward, E_LinkTree,
                                             E_LinkChainSkips, E_LinkFanOut,       E_LinkScattered};
        link_in_shape(r.all, C_Shapes[seed % 6], pick);
        EXPECT_EQ(p.calculate_dependencies(), OmErrC_ok);
        if (whole) {
            give_whole_lists(r.all);
        }
        return r;
    }
};

std::vector<RirizEntry*> tree_order(Zizev& project)
{
    std::vector<RirizEntry*> order;
    std::vector<RirizEntry*> stack;
    for (int i = project.get_nentries(); i-- > 0;) {
        stack.push_back(project.get_entry_index(i));
    }
    while (!stack.empty()) {
        RirizEntry* e = stack.back();
        stack.pop_back();
        order.push_back(e);
        for (int c = e->get_nchildren(); c-- > 0;) {
            stack.push_back(e->get_child_no(c));
        }
    }
    return order;
}

TEST_F(PushTest, PushesOverTheLinksTakenEndAsPushesOverTheWholeLists)
{
    // Each entry in the tree's order pushes its end on to what waits for it
    // (phase 4's time upgrade): over the links the calculation took, in the
    // pass's planned form and pushed in full, every entry ends at the date
    // that pushing in full along the whole lists leaves. Few distinct ends
    // (spread 4) make ties common; circles, complete entries, appointments
    // and a summary take part.
    for (unsigned seed = 1; seed <= 90; ++seed) {
        PushProject reference = push_project(seed, true);
        PushProject planned = push_project(seed, false);
        PushProject full = push_project(seed, false);
        for (PushProject* x : {&reference, &full}) {
            for (RirizEntry* e : tree_order(*x->project)) {
                const OmDate end = e->time_pair().calc.m_end;
                ASSERT_EQ(e->edit_etime().upgrade_date(end, *x->project, e->get_id(), true),
                          OmErrC_ok);
            }
        }
        {
            EntryTime::PassPushes pass(*planned.project);
            for (RirizEntry* e : tree_order(*planned.project)) {
                ASSERT_EQ(e->edit_etime().push_end(*planned.project), OmErrC_ok);
            }
        }
        for (std::size_t i = 0; i < reference.all.size(); ++i) {
            const OmDate& want = reference.all[i]->time_pair().calc.m_end;
            EXPECT_TRUE(planned.all[i]->time_pair().calc.m_end == want)
                << "seed " << seed << " entry " << i;
            EXPECT_TRUE(full.all[i]->time_pair().calc.m_end == want)
                << "seed " << seed << " entry " << i;
            // Over the links, an end's source is the entry next to it on
            // the way the date came, where the whole lists name the first
            // entry whose list held it: the planned pass leaves the sources
            // that pushing in full over the links leaves.
            EXPECT_EQ(planned.all[i]->time_pair().id, full.all[i]->time_pair().id)
                << "seed " << seed << " entry " << i;
        }
    }
}
} // namespace
