#include "omactionparam.h"

#include "LibCore/omdump.h"

#include <ostream>

std::ostream& OmActionParam::dump(std::ostream& os, int indent) const
{
    OmDump d("OmActionParam", os, indent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmActionParam& param)
{
    return param.dump(os, 0);
}
