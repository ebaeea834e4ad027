// Program entry of the planner.
#include "appproject.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdebug.h"
#include "LibCore/ommemory.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    om_keep_freed_memory();
    QCoreApplication app(argc, argv);
    int value = OmErrC_ok;
    {
        AppProject project(argc, argv);
        try {
            value = project.start();
        } catch (const OmErrDetails&) {
            value = omerrorvalue();
        }
        if (isomwarn(value)) {
            omsysinfo_append(OMLOC);
            value = omerrorvalue();
        }
        // The final value is handled like that of any user action: the
        // handlers run, the user is told unless a handler already was, and
        // the records are cleared.
        omhandle_error(value, 3);
    }
    OmDebug::release();
    // A failed start-up ends with a non-zero status.
    return isomwarn(value) ? 1 : 0;
}
