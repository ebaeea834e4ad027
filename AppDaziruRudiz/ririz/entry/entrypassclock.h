// The clock as the steps of a pass read it: while a pass clock lives on
// this thread, every step asks it instead of the date layer, which reads
// the clock once. Each entry is then worked out as of the same second, and
// a pass does not pay for a reading (and its date) per entry and step.
#pragma once

#include "LibDate/date/omdate.h"

class EntryPassClock
{
public:
    EntryPassClock();
    ~EntryPassClock();
    EntryPassClock(const EntryPassClock&) = delete;
    EntryPassClock& operator=(const EntryPassClock&) = delete;

    // The pass's reading, taken at the first question; without a pass
    // clock on this thread, the clock's.
    static OmDate now();

private:
    const EntryPassClock* m_previous;
    mutable OmDate m_now;
    mutable bool m_read = false;
};
