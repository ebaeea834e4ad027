// The pass's second phase has every open leaf push its start-after date on
// to the entries waiting for it and its due date back to those it waits
// for, each entry so moved pushing on in turn. On a chain that is a walk of
// the rest of the chain per link. Without circles the dates come out the
// same in any order (a date only moves one way, by a work that is never
// negative), so while an EntryDatePushes of the project lives on this
// thread every entry's final dates are worked out at once, in dependency
// order over the links the calculation took, and the steps skip what is
// done. A repeating entry's own limit makes the order matter for that entry
// alone: its date is found by making the pushes over what reaches it in the
// steps' order. Where the order could matter otherwise (a circle, equal
// dates pushed from different sources, lists given as they are, completion
// changed since the calculation) that direction is left to the steps,
// pushing entry by entry.
#pragma once

#include <memory>
#include <vector>

class RirizEntry;
class Zizev;

class EntryDatePushes
{
public:
    explicit EntryDatePushes(Zizev& ririz);
    // With the tree already laid out, as the pass has it.
    EntryDatePushes(Zizev& ririz, const std::vector<RirizEntry*>& entries);
    ~EntryDatePushes();
    EntryDatePushes(const EntryDatePushes&) = delete;
    EntryDatePushes& operator=(const EntryDatePushes&) = delete;
    // Whether the start-after (later) or the due pushes were worked out.
    bool settled(bool later) const;

    // An entry's turn in the second phase: an open leaf's dates pushed on.
    static int push_dates(RirizEntry& entry, Zizev& ririz);

    struct Plan;

private:
    // Asks for the lines of an entry with links that the plan reads.
    static inline void ask_for_node(const RirizEntry& entry);

    std::unique_ptr<Plan> m_plan;
};
