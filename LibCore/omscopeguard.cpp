/*
 * Gives the guard its dump and stream output; the flag it holds is not listed.
 */
#include "omscopeguard.h"
#include "omdump.h"

#include <ostream>

std::ostream& OmScopeGuard::dump(std::ostream& os, int indent) const
{
    OmDump d("OmScopeGuard", os, indent);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmScopeGuard& guard)
{
    return guard.dump(os, 0);
}
