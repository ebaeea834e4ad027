// Base of the context that travels with a question to the action manager;
// the application derives its own with the selection, the user and the like.
#pragma once

#include <iosfwd>

class OmActionParam
{
public:
    OmActionParam() = default;
    OmActionParam(const OmActionParam& other) = default;
    OmActionParam& operator=(const OmActionParam& other) = default;
    virtual ~OmActionParam() = default;

    void set_defaults(bool) {}
    bool operator==(const OmActionParam&) const { return true; }
    bool operator!=(const OmActionParam& other) const { return !(*this == other); }

    virtual std::ostream& dump(std::ostream& os, int indent) const;
};

std::ostream& operator<<(std::ostream& os, const OmActionParam& param);
