// Everything a pass leaves in a project's entries, as text and as a digest:
// every member of the entry and of each of its parts, the base entry's
// pairs with their sources, the object's alerts and notices, and the
// checker's findings. Two builds, or two ways of running a pass, leave the
// same state exactly when they give the same digest (bench_recalc
// --state-digest, and the pass tests).
#pragma once

#include <cstdint>
#include <iosfwd>

class RirizEntry;
class Zizev;

class EntryStateDigest
{
public:
    // Change stamps are drawn from one counter for the whole process: two
    // projects built one after the other compare without them.
    enum E_Stamps { E_WithStamps, E_WithoutStamps };

    // One line of the entry's own state (its children by id, not their
    // state).
    static void write(std::ostream& os, const RirizEntry& entry, E_Stamps stamps = E_WithStamps);
    // Every entry, parents first, then the project's findings and roll-ups.
    static void write(std::ostream& os, const Zizev& project, E_Stamps stamps = E_WithStamps);
    static std::uint64_t of(const Zizev& project, E_Stamps stamps = E_WithStamps);
};
