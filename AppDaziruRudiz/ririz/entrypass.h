// The project's entries laid out flat for one run of the six phases: each
// phase walks an array in the order its recursion would take (parents first
// or children first) instead of chasing every entry's child list, and asks
// for the entries a few steps ahead while it works on one, so that the
// waits for their memory overlap.
#pragma once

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

    // Parents before their children, and children before their parents.
    const std::vector<RirizEntry*>& parents_first() const { return m_parentsFirst; }
    const std::vector<RirizEntry*>& children_first() const { return m_childrenFirst; }

private:
    void lay_out(const Zizev& ririz);

    std::vector<RirizEntry*> m_parentsFirst;
    std::vector<RirizEntry*> m_childrenFirst;
    // Where each top-level entry's subtree begins in both lists, and the end
    // of the last one: a subtree takes the same places in either order.
    std::vector<int> m_tops;
    long m_structure = 0;
};
