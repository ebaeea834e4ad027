#include "omcalmgr.h"

#include "LibCore/omdump.h"

#include <ostream>

std::ostream& OmCalMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCalMgr", os, indent);
    d.write_heading("Base Class");
    return ZaZoradMgr::dump(os, indent + 1);
}
