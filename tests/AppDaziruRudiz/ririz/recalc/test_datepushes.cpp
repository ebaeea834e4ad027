// The pass's start-after and due pushes worked out at once, in dependency
// order, against the pushes made entry by entry as the step made them (the
// walk is kept here as it was): on random projects with chains, diamonds,
// fans, circles, complete entries inside chains, appointments, repeating
// entries, a summary with children, removed entries, completion changed
// since the calculation, lists given as they are, and many equal dates.
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entrystatedigest.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/randomlinks.h"
#include "AppDaziruRudiz/ririz/recalc/entrydatepushes.h"
#include "AppDaziruRudiz/ririz/recalc/entrypass.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateslot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <unordered_set>
#include <vector>

namespace
{
using Ids = std::vector<int>;

// --- The pushes entry by entry, as the step made them -----------------------------

bool old_upgrade_one(RirizEntry& entry, const OmDate& date, int source, bool later)
{
    if (date.is_blank()) {
        return false;
    }
    OmCalcPair<OmDate>& pair = later ? entry.start_pair() : entry.due_pair();
    if (!pair.calc.is_blank() && !(later ? date > pair.calc : date < pair.calc)) {
        return false;
    }
    if (entry.get_repeat().is_repeating()) {
        const OmDate& other = later ? entry.due_pair().orig : entry.start_pair().orig;
        if (!other.is_blank() && (later ? date > other : date < other)) {
            return false;
        }
    }
    pair.calc = date;
    pair.id = source;
    return true;
}

void old_upgrade(RirizEntry& self, const OmDate& date, Zizev& ririz, int source, bool later)
{
    if (!old_upgrade_one(self, date, source, later)) {
        return;
    }
    const auto pushed = [later](const RirizEntry& entry, OmDate& out) {
        const EntryDepend& depend = entry.get_depend();
        if (!depend.has_full_depends() || entry.is_complete()) {
            return false;
        }
        OmDuration work = entry.get_due().get_push_remaining();
        if (entry.get_entrytype() == 'A') {
            const OmDateSlot& slot = entry.time_pair().orig;
            work = slot.m_end - slot.m_start;
        }
        out = later ? entry.start_pair().calc + work : entry.due_pair().calc - work;
        return true;
    };
    struct Frame {
        RirizEntry* entry;
        OmDate date;
        Ids next;
        std::size_t index;
    };
    const auto next_of = [later](const RirizEntry& entry) {
        return later ? entry.get_depend().get_depends_this()
                     : entry.get_depend().get_full_depends();
    };
    std::unordered_set<int> on_way{self.get_id()};
    std::vector<Frame> stack;
    OmDate first;
    if (pushed(self, first)) {
        stack.push_back({&self, first, next_of(self), 0});
    }
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.index >= top.next.size()) {
            on_way.erase(top.entry->get_id());
            stack.pop_back();
            continue;
        }
        RirizEntry* entry = ririz.get_entry_id(top.next[top.index++]);
        if (entry == nullptr || on_way.count(entry->get_id()) > 0) {
            continue;
        }
        if (!old_upgrade_one(*entry, top.date, source, later)) {
            continue;
        }
        OmDate on;
        if (pushed(*entry, on)) {
            on_way.insert(entry->get_id());
            stack.push_back({entry, on, next_of(*entry), 0});
        }
    }
}

void old_phase(Zizev& ririz, const std::vector<RirizEntry*>& childrenFirst)
{
    for (RirizEntry* self : childrenFirst) {
        if (self->get_nchildren() > 0 || self->is_complete()) {
            continue;
        }
        const bool appointment =
            self->get_entrytype() == 'A' && self->get_derived_entrytype() == 'A';
        const OmDateSlot& own = self->time_pair().orig;
        const OmDate& start = self->start_pair().calc;
        const Ids after = start.is_blank() ? Ids() : self->get_depend().get_depends_this();
        if (!after.empty() && !start.is_blank()) {
            const OmDate pushed = appointment ? start + (own.m_end - own.m_start)
                                              : start + self->get_due().get_push_remaining();
            const int source = self->start_pair().id;
            for (int id : after) {
                RirizEntry* e = ririz.get_entry_id(id);
                if (e != nullptr && !e->is_complete()) {
                    old_upgrade(*e, pushed, ririz, source, true);
                }
            }
        }
        const OmDate& due = self->due_pair().calc;
        const Ids before = due.is_blank() ? Ids() : self->get_depend().get_full_depends();
        if (!before.empty() && !due.is_blank()) {
            const OmDate pushed = appointment ? due - (own.m_end - own.m_start)
                                              : due - self->get_due().get_push_remaining();
            const int source = self->due_pair().id;
            for (int id : before) {
                RirizEntry* e = ririz.get_entry_id(id);
                if (e != nullptr && !e->is_complete()) {
                    old_upgrade(*e, pushed, ririz, source, false);
                }
            }
        }
    }
}

// --- Random projects -------------------------------------------------------------------

// What happens between the calculation and the passes.
enum Variant { E_AsCalculated, E_Removed, E_CompletedSince, E_Given, E_Variants };

struct DateProject {
    std::unique_ptr<Zizev> project;
    std::vector<RirizEntry*> all;
    // Neither repeating entries nor few distinct dates, and as calculated.
    bool plain = false;
    // Repeating entries, whose own dates limit the pushes, but many
    // distinct dates, and as calculated.
    bool limited = false;
};

class DatePushTest : public PlannerFixture
{
protected:
    // The same project for the same seed.
    static DateProject date_project(unsigned seed)
    {
        std::mt19937 random(seed);
        const auto pick = [&random](int n) {
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        DateProject r{open_project(), {}};
        Zizev& p = *r.project;
        const int n = 6 + pick(60);
        // Few distinct dates and works of nothing make equal dates common.
        const int spread = pick(2) == 0 ? 3 : 400;
        // Some projects repeat entries, whose own dates limit the pushes.
        const bool repeats = seed % 3 == 0;
        const OmDate base = pdate(2027, 1, 4);
        const auto at = [&](int h) { return base + hours(h); };
        RirizEntry* summary = nullptr;
        for (int i = 0; i < n; ++i) {
            const std::string title = "e" + std::to_string(i);
            const int kind = pick(10);
            RirizEntry* e = nullptr;
            if (kind == 0) {
                e = add_entry(p, nullptr, 'A', title);
                const OmDate from = at(pick(spread));
                e->edit_etime().set_orig_date(OmDateSlot(from, from + hours(pick(3))));
                if (repeats && pick(4) == 0) {
                    e->edit_repeat().set_type(OmDateRepeat::Repeat_Days);
                    e->edit_repeat().set_interval(7);
                }
            } else if (kind == 1 && summary == nullptr) {
                summary = add_entry(p, nullptr, 'T', title);
                e = summary;
            } else {
                e = add_entry(p, summary != nullptr && pick(3) == 0 ? summary : nullptr, 'T',
                              title);
                e->edit_due().set_duration_orig(hours(pick(3)));
                if (pick(10) < 6) {
                    e->edit_due().set_startafter_orig(at(pick(spread)));
                }
                if (pick(10) < 5) {
                    e->edit_due().set_due_orig(at(spread + pick(spread)));
                }
                if (pick(7) == 0) {
                    e->edit_due().set_completion_orig(100);
                } else if (repeats && pick(8) == 0) {
                    e->edit_repeat().set_type(OmDateRepeat::Repeat_Days);
                    e->edit_repeat().set_interval(7);
                }
            }
            r.all.push_back(e);
        }
        static const LinkShape C_Shapes[] = {E_LinkChain,      E_LinkChainForward, E_LinkTree,
                                             E_LinkChainSkips, E_LinkFanOut,       E_LinkFanIn,
                                             E_LinkScattered};
        link_in_shape(r.all, C_Shapes[seed % 7], pick);
        // As a full pass has it: the dependencies worked out on a project
        // that has been through a pass.
        const int cycle = Zizev::get_pass_number();
        EXPECT_EQ(p.recalculate_entries(), OmErrC_ok);
        Zizev::set_pass_number(cycle);
        EXPECT_EQ(p.calculate_dependencies(), OmErrC_ok);
        std::vector<RirizEntry*> leaves;
        for (RirizEntry* e : r.all) {
            if (e->get_nchildren() == 0) {
                leaves.push_back(e);
            }
        }
        const Variant variant = static_cast<Variant>((seed / 7) % E_Variants);
        r.plain = !repeats && spread > 3 && variant == E_AsCalculated;
        r.limited = repeats && spread > 3 && variant == E_AsCalculated;
        switch (variant) {
        case E_Removed: {
            RirizEntry* gone =
                leaves[static_cast<std::size_t>(pick(static_cast<int>(leaves.size())))];
            r.all.erase(std::find(r.all.begin(), r.all.end(), gone));
            EXPECT_EQ(p.delete_object(gone->get_id(), ""), OmErrC_ok);
            break;
        }
        case E_CompletedSince:
            leaves[static_cast<std::size_t>(pick(static_cast<int>(leaves.size())))]
                ->edit_due()
                .set_completion_orig(100);
            break;
        case E_Given: {
            give_whole_lists(r.all);
            // An id that names nothing (any more).
            r.all[static_cast<std::size_t>(pick(n))]->edit_depend().edit_depends_this().push_back(
                900000);
            break;
        }
        default:
            break;
        }
        return r;
    }

    // One pass by its phases, the date pushes either worked out at once
    // (settled: the directions done so) or entry by entry as before.
    static void run_pass(Zizev& p, int cycle, bool old, const std::function<void()>& afterDates,
                         bool* settled = nullptr)
    {
        EntryPass flat(p);
        for (int phase = 0; phase < RirizEntry::C_RecalculatePhases; ++phase) {
            std::optional<EntryTime::PassPushes> ends;
            if (phase == 4) {
                ends.emplace(p, flat.laid_out(p));
            }
            if (phase == 2) {
                if (old) {
                    old_phase(p, flat.children_first());
                } else {
                    EntryDatePushes pushes(p, flat.laid_out(p));
                    if (settled != nullptr) {
                        settled[0] = pushes.settled(false);
                        settled[1] = pushes.settled(true);
                    }
                    if (!pushes.settled(false) || !pushes.settled(true)) {
                        flat.run(phase, p, cycle);
                    }
                }
                afterDates();
                continue;
            }
            flat.run(phase, p, cycle);
        }
    }

    // Every entry's dates and their sources, and its end.
    struct Dates {
        OmDate start;
        int startSource;
        OmDate due;
        int dueSource;
        OmDate end;
    };
    static std::vector<Dates> dates_of(const DateProject& r)
    {
        std::vector<Dates> out;
        for (const RirizEntry* e : r.all) {
            out.push_back({e->start_pair().calc, e->start_pair().id, e->due_pair().calc,
                           e->due_pair().id, e->time_pair().calc.m_end});
        }
        return out;
    }
    static void expect_same(const std::vector<Dates>& got, const std::vector<Dates>& want,
                            unsigned seed, const char* when)
    {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            const Dates& g = got[i];
            const Dates& w = want[i];
            EXPECT_TRUE(g.start == w.start) << "seed " << seed << " " << when << " entry " << i
                                            << " start " << g.start << " want " << w.start;
            EXPECT_EQ(g.startSource, w.startSource)
                << "seed " << seed << " " << when << " entry " << i << " start source";
            EXPECT_TRUE(g.due == w.due) << "seed " << seed << " " << when << " entry " << i
                                        << " due " << g.due << " want " << w.due;
            EXPECT_EQ(g.dueSource, w.dueSource)
                << "seed " << seed << " " << when << " entry " << i << " due source";
            EXPECT_TRUE(g.end == w.end)
                << "seed " << seed << " " << when << " entry " << i << " end";
        }
    }
};

TEST_F(DatePushTest, DatesAndSourcesAsPushedEntryByEntry)
{
    // Two twins of each project: one through the pass's phases with the
    // pushes worked out at once, then through the pass itself; the other
    // through the same phases with the pushes made entry by entry. Every
    // entry's start-after and due dates and their sources agree after the
    // pushes and after each whole pass.
    int settledBoth = 0;
    int plainRounds = 0;
    int limitedSettled = 0;
    int limitedRounds = 0;
    int fellBack = 0;
    int directions = 0;
    for (unsigned seed = 1; seed <= 420; ++seed) {
        DateProject planned = date_project(seed);
        DateProject stepped = date_project(seed);
        const int cycle = Zizev::get_pass_number();
        bool settled[2] = {false, false};
        std::vector<Dates> plannedPushes, steppedPushes;
        run_pass(
            *planned.project, cycle, false, [&] { plannedPushes = dates_of(planned); }, settled);
        run_pass(*stepped.project, cycle, true, [&] { steppedPushes = dates_of(stepped); });
        expect_same(plannedPushes, steppedPushes, seed, "after the pushes");
        expect_same(dates_of(planned), dates_of(stepped), seed, "after a pass");
        // Nothing else differs either, in any part.
        EXPECT_EQ(EntryStateDigest::of(*planned.project, EntryStateDigest::E_WithoutStamps),
                  EntryStateDigest::of(*stepped.project, EntryStateDigest::E_WithoutStamps))
            << "seed " << seed;
        if (planned.plain) {
            ++plainRounds;
            settledBoth += settled[0] && settled[1] ? 1 : 0;
        }
        if (planned.limited) {
            ++limitedRounds;
            limitedSettled += settled[0] && settled[1] ? 1 : 0;
        }
        fellBack += settled[0] && settled[1] ? 0 : 1;
        directions += (settled[0] ? 1 : 0) + (settled[1] ? 1 : 0);
        // A second pass: the project's own against the old pushes.
        Zizev::set_pass_number(cycle + 1);
        ASSERT_EQ(planned.project->recalculate_entries(), OmErrC_ok);
        run_pass(*stepped.project, cycle + 1, true, [] {});
        expect_same(dates_of(planned), dates_of(stepped), seed, "after the second pass");
        Zizev::set_pass_number(cycle + 2);
    }
    // Projects as calculated, without repeating entries or few dates, are
    // worked out at once but for a rare tie; the others often go the old
    // way, as they should.
    EXPECT_GE(settledBoth * 10, plainRounds * 7) << settledBoth << " of " << plainRounds;
    // So are those whose repeating entries limit the pushes, those whose
    // outcome depends on the order of the pushes included.
    EXPECT_GE(limitedSettled * 10, limitedRounds * 7) << limitedSettled << " of " << limitedRounds;
    EXPECT_GT(directions, 200);
    EXPECT_GT(fellBack, 100);
}

// A weekly task between two others: its start-after is pushed past now,
// so each pass counts its occurrence done. What it pushes on by is its own
// hour on every pass, from the first on a fresh project as on any later one.
TEST_F(DatePushTest, ARepeatingLinkPushesOnTheSameOnEveryPass)
{
    std::unique_ptr<Zizev> p = open_project();
    RirizEntry* first = add_entry(*p, nullptr, 'T', "First");
    first->edit_due().set_duration_orig(hours(8));
    first->edit_due().set_startafter_orig(pdate(2027, 1, 20, 9));
    RirizEntry* weekly = add_entry(*p, nullptr, 'T', "Weekly");
    weekly->edit_due().set_duration_orig(hours(1));
    weekly->edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    weekly->edit_repeat().set_interval(7);
    weekly->edit_depend().add_depend(first->get_id());
    RirizEntry* last = add_entry(*p, nullptr, 'T', "Last");
    last->edit_due().set_duration_orig(hours(4));
    last->edit_due().set_due_orig(pdate(2027, 1, 6, 17));
    last->edit_depend().add_depend(weekly->get_id());
    ASSERT_EQ(p->calculate_dependencies(), OmErrC_ok);
    for (int pass = 1; pass <= 3; ++pass) {
        SCOPED_TRACE(pass);
        bool settled[2] = {false, false};
        run_pass(
            *p, Zizev::get_pass_number(), false, [] {}, settled);
        EXPECT_TRUE(weekly->start_pair().calc == pdate(2027, 1, 20, 17));
        EXPECT_TRUE(last->start_pair().calc == pdate(2027, 1, 20, 18));
        EXPECT_TRUE(weekly->due_pair().calc == pdate(2027, 1, 6, 13));
        EXPECT_TRUE(first->due_pair().calc == pdate(2027, 1, 6, 12));
    }
}

TEST_F(DatePushTest, ADatedChainSettlesAtOnce)
{
    // A chain of tasks of an hour, each allowed to start at the same time,
    // and a chain of appointments: each task starts an hour after the one
    // before, the first task's date the source of all; the last one's due
    // date is pushed back along the chain. Both worked out at once.
    std::unique_ptr<Zizev> p = open_project();
    const OmDate start = pdate(2027, 1, 4);
    const OmDate due = pdate(2027, 3, 1);
    std::vector<RirizEntry*> chain;
    for (int i = 0; i < 400; ++i) {
        RirizEntry* t = add_entry(*p, nullptr, 'T', "t" + std::to_string(i));
        t->edit_due().set_duration_orig(hours(1));
        t->edit_due().set_startafter_orig(start);
        if (!chain.empty()) {
            t->edit_depend().add_depend(chain.back()->get_id());
        }
        chain.push_back(t);
    }
    chain.back()->edit_due().set_due_orig(due);
    RirizEntry* previous = nullptr;
    std::vector<RirizEntry*> meetings;
    for (int i = 0; i < 20; ++i) {
        RirizEntry* a = add_entry(*p, nullptr, 'A', "m" + std::to_string(i));
        const OmDate at = start + hours(24.0 * 7 * i + 14);
        a->edit_etime().set_orig_date(OmDateSlot(at, at + hours(1)));
        if (previous != nullptr) {
            a->edit_depend().add_depend(previous->get_id());
        }
        previous = a;
        meetings.push_back(a);
    }
    ASSERT_EQ(p->calculate_dependencies(), OmErrC_ok);
    bool settled[2] = {false, false};
    run_pass(
        *p, Zizev::get_pass_number(), false, [] {}, settled);
    EXPECT_TRUE(settled[0]);
    EXPECT_TRUE(settled[1]);
    for (std::size_t i = 0; i < chain.size(); ++i) {
        const double n = static_cast<double>(i);
        EXPECT_TRUE(chain[i]->start_pair().calc == start + hours(n)) << i;
        EXPECT_EQ(chain[i]->start_pair().id, chain[0]->get_id()) << i;
        EXPECT_TRUE(chain[i]->due_pair().calc == due - hours(static_cast<double>(399 - i))) << i;
        EXPECT_EQ(chain[i]->due_pair().id, chain.back()->get_id()) << i;
    }
    // Each meeting starts later than the one before ends: nothing moves.
    for (RirizEntry* a : meetings) {
        EXPECT_TRUE(a->start_pair().calc == a->time_pair().orig.m_start);
        EXPECT_EQ(a->start_pair().id, a->get_id());
    }
}
} // namespace
