#include "omactionmgr.h"

#include "LibCore/error/omerrorcodes.h"
#include "LibCore/omdump.h"

#include <ostream>

std::ostream& OmActionMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("OmActionMgr", os, indent);
    return d.write();
}

bool OmActionMgr::is_available(const std::string&, const OmId&, const OmActionParam&,
                               std::string& reason) const
{
    reason = "Nothing derived from OmActionMgr";
    return false;
}

int OmActionMgr::run_command(const std::string&, const OmId&, const std::string&,
                             const std::string&, const std::string&, const std::string&,
                             const std::string&)
{
    return OmErrC_ok;
}

std::ostream& operator<<(std::ostream& os, const OmActionMgr& manager)
{
    return manager.dump(os, 0);
}
