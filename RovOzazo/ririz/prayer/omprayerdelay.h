// The pray-through window's delay before a prayer counts as prayed.
#pragma once

// The longest delay the window's timer can wait, in seconds (its
// milliseconds fit an int). A delay from a file is held to 0 up to it, so
// the window always goes on.
constexpr int C_MaxPrayerDelay = 2147483;

inline int om_clamp_prayer_delay(int seconds)
{
    return seconds < 0 ? 0 : (seconds > C_MaxPrayerDelay ? C_MaxPrayerDelay : seconds);
}
