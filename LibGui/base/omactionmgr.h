// The application's command runner as the window framework sees it: whether
// a command, named by its action tag, can run on an object in a context, and
// running a command given as texts. The base knows no command.
#pragma once

#include <iosfwd>
#include <string>

class OmActionParam;
class OmId;

class OmActionMgr
{
public:
    OmActionMgr() = default;
    OmActionMgr(const OmActionMgr& other) = default;
    OmActionMgr& operator=(const OmActionMgr& other) = default;
    virtual ~OmActionMgr() = default;

    void set_defaults(bool) {}
    bool operator==(const OmActionMgr&) const { return true; }
    bool operator!=(const OmActionMgr& other) const { return !(*this == other); }

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    // When false, reason may say why, for the user. The base answers false
    // with "Nothing derived from OmActionMgr".
    virtual bool is_available(const std::string& tag, const OmId& id, const OmActionParam& param,
                              std::string& reason) const;
    // The five parameters mean what the derived manager makes of them. The
    // base does nothing.
    virtual int run_command(const std::string& tag, const OmId& id, const std::string& p1,
                            const std::string& p2, const std::string& p3, const std::string& p4,
                            const std::string& p5);
};

std::ostream& operator<<(std::ostream& os, const OmActionMgr& manager);
