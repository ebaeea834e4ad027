// Per-column and per-row cell processor of a table: runs on every cell the
// table stores through set_entry. The base changes nothing.
#pragma once

#include <iosfwd>

class OmTableEntry;

class OmDataHandler
{
public:
    OmDataHandler() = default;
    OmDataHandler(const OmDataHandler& other) = default;
    OmDataHandler& operator=(const OmDataHandler& other) = default;
    virtual ~OmDataHandler() = default;

    // Handlers have no state of their own in the base.
    bool operator==(const OmDataHandler&) const { return true; }
    bool operator!=(const OmDataHandler& other) const { return !(*this == other); }

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    // May change any field of the stored cell and keep state of its own.
    virtual void process(OmTableEntry& entry);
};

std::ostream& operator<<(std::ostream& os, const OmDataHandler& handler);
