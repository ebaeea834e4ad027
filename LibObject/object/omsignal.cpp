#include "omsignal.h"

#include "LibCore/omdump.h"

OmSignal::~OmSignal() = default;

std::ostream& OmSignal::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSignal", os, indent);
    return os;
}

std::ostream& OmSignalVoid::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSignalVoid", os, indent);
    return os;
}

std::ostream& OmSignalInt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSignalInt", os, indent);
    return os;
}

std::ostream& OmSignalObject::dump(std::ostream& os, int indent) const
{
    OmDump d("OmSignalObject", os, indent);
    return os;
}
