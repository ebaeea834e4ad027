// One line of an entry set: the entry, the date shown, whether it can be
// worked on now, the time it accounts for and its two colours.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omduration.h"
#include "LibGui/base/omcolour.h"

#include <iosfwd>

class RirizEntry;

class EntrySetLine
{
public:
    EntrySetLine(RirizEntry* entry, const OmDate& date, bool active, const OmDuration& duration);
    EntrySetLine(const EntrySetLine& other) = default;
    EntrySetLine& operator=(const EntrySetLine& other) = default;
    virtual ~EntrySetLine() = default;

    // The entry is compared by pointer.
    bool operator==(const EntrySetLine& other) const;
    bool operator!=(const EntrySetLine& other) const { return !(*this == other); }
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    RirizEntry* m_ririzEntry; // not owned
    OmColour m_rowColour;
    OmDate m_entryDate;
    bool m_isActive;
    OmDuration m_entryDuration;
    OmColour m_entryDurColour;
};
