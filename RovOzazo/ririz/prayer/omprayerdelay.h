// The pray-through window's delay before a prayer counts as prayed.
#pragma once

// The longest delay the window's timer can wait, in seconds (its
// milliseconds fit an int). The stored delay is kept as set or read; the
// window holds it to 0 up to this when it starts its timer, so a negative
// or huge delay never stops the timer.
constexpr int C_MaxPrayerDelay = 2147483;

inline int om_clamp_prayer_delay(int seconds)
{
    return seconds < 0 ? 0 : (seconds > C_MaxPrayerDelay ? C_MaxPrayerDelay : seconds);
}
