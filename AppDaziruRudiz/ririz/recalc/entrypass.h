// The project's entries laid out flat for one run of the six phases: each
// phase walks an array in the order its recursion would take (parents first
// or children first) instead of chasing every entry's child list, and asks
// for the entries a few steps ahead while it works on one, so that the
// waits for their memory overlap.
#pragma once

#include "AppDaziruRudiz/ririz/entry/entrysortkey.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"

#include <vector>

class RirizEntry;
class Zizev;

class EntryPass
{
public:
    explicit EntryPass(const Zizev& ririz);

    // One phase over every entry, as each top-level entry's recursion would
    // run it. A step that fails ends its top-level entry's phase where the
    // recursion would have stopped; the other top-level entries go on.
    void run(int phase, Zizev& ririz, int cycle);
    // The same over the subtrees of the top-level entries from firstTop up
    // to endTop: over ranges that follow one another, what the whole leaves.
    void run(int phase, Zizev& ririz, int cycle, int firstTop, int endTop);
    // Phases 0 and 1, leaving what run(0) and then run(1) leave.
    void run_first_phases(Zizev& ririz, int cycle);
    // The same over the subtrees of the top-level entries from firstTop up
    // to endTop: over ranges that follow one another, what the whole leaves.
    void run_first_phases(Zizev& ririz, int cycle, int firstTop, int endTop);
    // How many top-level entries the lay-out holds.
    int top_count() const { return static_cast<int>(m_tops.size()) - 1; }
    // The first top-level entry of the second half of the entries: the
    // subtrees before it hold fewer than half of them, with it at least half.
    int middle_top() const;

    // Parents before their children, and children before their parents.
    const std::vector<RirizEntry*>& parents_first() const { return m_parentsFirst; }
    const std::vector<RirizEntry*>& children_first() const { return m_childrenFirst; }

    // Parents first, laid out again first should the tree have changed.
    const std::vector<RirizEntry*>& laid_out(const Zizev& ririz)
    {
        follow(ririz);
        return m_parentsFirst;
    }

    // The project's two orders over the laid-out tree, numbered as each
    // top-level entry's reset and push would number them.
    void priority_order(Zizev& ririz);
    // Whether each entry is held by a dependency, as the fourth phase
    // works it out, parents first.
    void resolve_waits(Zizev& ririz);
    void display_order(Zizev& ririz, int sortOrder);

    // The lay-out of the project's current pass on this thread, while one
    // lives; else null. A pass lays the tree out once for its orders and
    // its phases.
    static EntryPass* current(const Zizev& ririz);
    class Scope
    {
    public:
        explicit Scope(EntryPass& pass);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        EntryPass* m_previous;
    };

private:
    // One phase over the subtrees of the top-level entries from firstTop
    // up to endTop; false when a stopping background copy ended it.
    bool walk(int phase, int firstTop, int endTop, Zizev& ririz, int cycle);
    void lay_out(const Zizev& ririz);
    void follow(const Zizev& ririz);
    // Each entry's active state (by parents-first place), children first;
    // without `waits`, as if no dependency held any entry.
    void work_out_active(bool waits);
    // Asks for what the active state reads of the entries ahead of the
    // k-th children first.
    void ask_for_state(std::size_t k) const;
    // The offset of each entry active in `active` (by place), numbered as
    // each top-level entry's push numbers them, from the highest priority
    // of each; 0 for the others.
    void number_priority_order(double step, const std::vector<char>& active,
                               const std::vector<double>& highest, std::vector<double>& order);

    std::vector<RirizEntry*> m_parentsFirst;
    std::vector<RirizEntry*> m_childrenFirst;
    // Each entry's parts by parents-first place: the orders reach them
    // without a visit to the entry.
    std::vector<RirizEntry::Impl*> m_impl;
    // Where each top-level entry's subtree begins in both lists, and the end
    // of the last one: a subtree takes the same places in either order.
    std::vector<int> m_tops;
    // Each entry's children by parents-first place: those of the entry at
    // place i are m_kids[m_firstKid[i]] up to m_kids[m_firstKid[i + 1]].
    std::vector<int> m_firstKid;
    std::vector<int> m_kids;
    // The children-first list by parents-first place.
    std::vector<int> m_postPlace;
    const Zizev* m_ririz = nullptr;
    long m_structure = 0;
    EntryPass* m_outer = nullptr;
    // Scratch of the orders, kept for the next use.
    std::vector<char> m_active;
    std::vector<int> m_ids;
    std::vector<double> m_highest;
    // The priority order's first numbering, with no entry held.
    std::vector<char> m_activeOpen;
    std::vector<double> m_highestOpen;
    std::vector<double> m_orderOpen;
    std::vector<double> m_order;
    std::vector<EntrySortKey> m_keys;
    std::vector<int> m_numbers;
    std::vector<int> m_sorted;
};
