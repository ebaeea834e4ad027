// The fourth phase of a pass sets each entry's initial priority and raises
// it down the tree and back along everything the entry waits for, entry by
// entry. On a chain whose priorities rise along it every link raises the
// whole rest of the chain again, and each raise walked the full list of
// what an entry waits for: the cube of the chain. While an
// EntryPriorityRaises of the project lives on this thread, the entries'
// own steps leave their raises to it and it makes them all once the phase
// has run, with the same priorities and sources as the steps: a raise
// tries only the entries it can still raise, and work whose priority a
// higher one always overrides, wherever it reaches, is made after that
// higher one and stops where it meets it. Where the order could matter
// otherwise (a circle of raises, offsets below zero) the steps raise entry
// by entry as before.
#pragma once

#include <memory>
#include <vector>

class RirizEntry;
class Zizev;

class EntryPriorityRaises
{
public:
    // parentsFirst: the tree laid out as the phase walks it.
    EntryPriorityRaises(Zizev& ririz, const std::vector<RirizEntry*>& parentsFirst);
    ~EntryPriorityRaises();
    EntryPriorityRaises(const EntryPriorityRaises&) = delete;
    EntryPriorityRaises& operator=(const EntryPriorityRaises&) = delete;

    // Whether the raises are made here rather than by each entry's step.
    bool settled() const;
    // Whether they were made with the priorities banded (the work of a
    // higher band first); false when made in the phase's order.
    bool banded() const;
    // Makes the raises, once the phase's steps have run.
    void run();

    // Whether the entry's own step leaves its raise to a live plan.
    static bool takes_over(const Zizev& ririz);

    struct Plan;

private:
    std::unique_ptr<Plan> m_plan;
};
