/*
 * Turns an error value into the exit code of the Qt event loop.
 */
#include "omerrorbase.h"
#include "omerror.h"

#include "LibCore/omdump.h"

#include <QCoreApplication>

int OmErrorBase::on_error(int value)
{
    const int code = value >= 0 ? value : omerrorvalue();
    // Returns at once; the loop ends when control is back in it.
    QCoreApplication::exit(code);
    return code;
}

std::ostream& OmErrorBase::dump(std::ostream& os, int indent) const
{
    OmDump d("OmErrorBase", os, indent);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmErrorBase& base)
{
    return base.dump(os, 0);
}
