#include "omdateutils.h"
#include "omdate.h"

#include <chrono>

OmDate OmDateUtils::unow()
{
    using namespace std::chrono;
    const auto us = duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
    return OmDate::from_time_t(us / 1000000, static_cast<int>(us % 1000000));
}

OmDate OmDateUtils::now()
{
    const OmDate u = unow();
    return OmDate::from_time_t(u.get_time_t(), 0);
}
