/*
 * Prints the class name, indented four spaces per level, and answers every progress step with "go
 * on", so derived classes override only what they need.
 */
#include "omprogressbase.h"

#include "LibCore/error/omerrorcodes.h"

#include <ostream>
#include <string>

std::ostream& OmProgressBase::dump(std::ostream& os, int indent) const
{
    os << std::string(static_cast<std::size_t>(indent > 0 ? indent * 4 : 0), ' ')
       << "OmProgressBase\n";
    return os;
}

int OmProgressBase::update_progress(int, int, int, bool)
{
    return OmErrC_ok;
}

std::ostream& operator<<(std::ostream& os, const OmProgressBase& progress)
{
    return progress.dump(os, 0);
}
