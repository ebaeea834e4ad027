// The current time.
#pragma once

class OmDate;

class OmDateUtils
{
public:
    // The current date and time, to the second.
    static OmDate now();
    // The same with microseconds.
    static OmDate unow();
};
