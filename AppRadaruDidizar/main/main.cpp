// Program entry of the planner.
#include "appproject.h"

#include "LibCore/error/omerror.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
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
            // start() has already shown the failure; a failed start-up
            // ends with a non-zero status.
            get_omerror()->clear_all();
            return 1;
        }
    }
    return 0;
}
