#include "omdatahandler.h"

#include "LibCore/omdump.h"

#include <ostream>

std::ostream& OmDataHandler::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDataHandler", os, indent);
    return d.write();
}

void OmDataHandler::process(OmTableEntry&) {}

std::ostream& operator<<(std::ostream& os, const OmDataHandler& handler)
{
    return handler.dump(os, 0);
}
