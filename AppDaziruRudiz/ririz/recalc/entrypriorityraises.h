// The fourth phase of a pass sets each entry's initial priority and raises
// it down the tree and back along everything the entry waits for, entry by
// entry. On a chain whose priorities rise along it every link raises the
// whole rest of the chain again, and each raise walked the full list of
// what an entry waits for: the cube of the chain. While an
// EntryPriorityRaises of the project lives on this thread, the entries'
// own steps note their turns and it makes all the raises once the phase
// has run, with the same priorities and sources as the steps: a raise
// tries only the entries it can still raise, and work whose priority a
// higher one always overrides, wherever it reaches, is made after that
// higher one and stops where it meets it. Where the order could matter
// otherwise (a circle of raises, offsets below zero) the steps raise entry
// by entry as before.
#pragma once

#include <memory>

class RirizEntry;
class Zizev;

class EntryPriorityRaises
{
public:
    explicit EntryPriorityRaises(Zizev& ririz);
    ~EntryPriorityRaises();
    EntryPriorityRaises(const EntryPriorityRaises&) = delete;
    EntryPriorityRaises& operator=(const EntryPriorityRaises&) = delete;

    // Makes the raises of the turns noted, once the phase's steps have run:
    // at once, or (where the order could matter) turn by turn as the steps
    // make them.
    void run();
    // A phase run over several turns: between two of them the plan steps
    // aside, and the turns on this thread raise at once.
    void hold();
    void resume();
    // Once run: whether they were made at once, and whether with the
    // priorities banded (the turns of a higher band first) rather than in
    // the phase's order.
    bool settled() const;
    bool banded() const;

    // An entry's turn in the phase while a plan of the project lives on
    // this thread: noted for the plan (true), its raise left to run().
    static bool take(RirizEntry& entry, const Zizev& ririz);

    struct Plan;

private:
    std::unique_ptr<Plan> m_plan;
    bool m_held = false;
};
