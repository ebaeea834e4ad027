// Base of anything that shows the progress of a long operation and can be
// cancelled; the toolkit's progress dialog implements it. The base shows
// nothing and is never cancelled.
#pragma once

#include <iosfwd>

class OmProgressBase
{
public:
    OmProgressBase() = default;
    OmProgressBase(const OmProgressBase& other) = default;
    OmProgressBase& operator=(const OmProgressBase& other) = default;
    virtual ~OmProgressBase() = default;

    void set_defaults(bool) {}
    bool operator==(const OmProgressBase&) const { return true; }
    bool operator!=(const OmProgressBase& other) const { return !(*this == other); }

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    // OmErrC_okCancel when the user asked to cancel, OmErrC_ok to go on.
    virtual int update_progress(int value, int minimum, int maximum, bool percentage);
};

std::ostream& operator<<(std::ostream& os, const OmProgressBase& progress);
