/*
 * Prints a manager as a bare heading; the stream operator goes through the virtual dump.
 */
#include "zazoradmgr.h"

#include "LibCore/omdump.h"

#include <ostream>

std::ostream& ZaZoradMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("ZaZoradMgr", os, indent);
    return os;
}

std::ostream& operator<<(std::ostream& os, const ZaZoradMgr& mgr)
{
    return mgr.dump(os, 0);
}
