// What the computer's zone rules say about the daylight-saving flag of local
// time, to the second: at an instant, and at a wall-clock time of a day. On
// the day of a change the hours before it keep the old time, so the flag of
// the day at noon does not describe them.
#pragma once

#include <cstdint>

class OmDate;

class OmLocalClock
{
public:
    // Where a wall-clock time of a day falls.
    enum E_Wall {
        E_Plain,  // shown once
        E_Gap,    // skipped when the clocks went forward
        E_Overlap // shown twice when the clocks went back
    };

    // The flag in force at the instant of the date.
    static bool dst_at(const OmDate& date);
    // The flag of a wall-clock time (second of day, 0 to 86399) of a day
    // (month and day from 0). A time in a gap takes the flag before the
    // change, so it names the moment that far after the change's start; a
    // time shown twice takes its first showing.
    static bool dst_at_wall(int year, int month, int day, int second, E_Wall* where = nullptr);
    // True when the clocks skip some wall-clock time of the day, so that
    // later times of the day can name earlier moments.
    static bool has_gap(int year, int month, int day);

    // Forgets what was learnt; called when the computer's zone may have changed.
    static void reset();
};
