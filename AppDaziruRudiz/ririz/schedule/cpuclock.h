// Adds the processor time of the calling thread spent in a scope to a
// total: the scheduler's phase and step figures. On a shared machine the
// wall clock would also count other programs' turns.
#pragma once

#include <time.h>

class CpuClock
{
public:
    explicit CpuClock(double& total) : m_total(total), m_begin(now()) {}
    ~CpuClock() { m_total += now() - m_begin; }
    CpuClock(const CpuClock&) = delete;
    CpuClock& operator=(const CpuClock&) = delete;

    static double now()
    {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
    }

private:
    double& m_total;
    double m_begin;
};
