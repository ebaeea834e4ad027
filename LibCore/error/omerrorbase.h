// Mix-in through which a service built on the event loop ends that loop with
// an error value.
#pragma once

#include <iosfwd>

class OmErrorBase
{
public:
    OmErrorBase() = default;
    virtual ~OmErrorBase() = default;

    // Ends the event loop with the value, or with the current error value
    // when the value is negative; returns the code used.
    int on_error(int value);

    virtual std::ostream& dump(std::ostream& os, int indent) const;
};

std::ostream& operator<<(std::ostream& os, const OmErrorBase& base);
