// The clock as the steps of a pass read it. Each question still reads the
// clock, as each step did, but while a pass clock lives on this thread the
// date of the second last read is kept: the steps of a pass ask many times
// a second, and each answer would otherwise be made again.
#pragma once

#include "LibDate/date/omdate.h"

#include <cstdint>
#include <optional>

class EntryPassClock
{
public:
    EntryPassClock();
    ~EntryPassClock();
    EntryPassClock(const EntryPassClock&) = delete;
    EntryPassClock& operator=(const EntryPassClock&) = delete;

    // What OmDateUtils::now() answers.
    static OmDate now();

private:
    const EntryPassClock* m_previous;
    mutable OmDate m_now;
    mutable std::int64_t m_second = 0;
    mutable int m_zone = 0;
    mutable bool m_read = false;
};

// The pass clock for a step that needs the date only on some of its paths:
// read at the first question, the same answer after.
class EntryLazyNow
{
public:
    const OmDate& get()
    {
        if (!m_now) {
            m_now = EntryPassClock::now();
        }
        return *m_now;
    }

private:
    std::optional<OmDate> m_now;
};
