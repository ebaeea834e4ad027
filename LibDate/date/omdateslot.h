// A time slot: a start and an end date.
#pragma once

#include "omdate.h"

class OmDateSlot
{
public:
    OmDateSlot() { set_blank(); }
    OmDateSlot(const OmDate& start, const OmDate& end) : m_start(start), m_end(end) {}

    void set_blank()
    {
        m_start.set_blank();
        m_end.set_blank();
    }

    OmDate m_start;
    OmDate m_end;
};
