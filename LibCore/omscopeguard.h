// Re-entrancy guard: holds a flag true for its own lifetime, so a function can
// refuse a nested call of itself.
#pragma once

#include <iosfwd>

class OmScopeGuard
{
public:
    explicit OmScopeGuard(bool& flag) : m_flag(flag) { m_flag = true; }
    virtual ~OmScopeGuard() { m_flag = false; }
    OmScopeGuard(const OmScopeGuard&) = delete;
    OmScopeGuard& operator=(const OmScopeGuard&) = delete;

    void set_defaults(bool) {}
    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    bool& m_flag;
};

std::ostream& operator<<(std::ostream& os, const OmScopeGuard& guard);
