// Program entry of the planner: the toolkit application first, then the
// planner's application object, then the event loop with its start-up steps.
#include "appproject.h"

#include "LibCore/error/omerror.h"
#include "LibGui/qt/omqtapp.h"

#include <QtGlobal>

int main(int argc, char** argv)
{
    // Without a display the standard switches (help, version...) must still
    // print and end: the toolkit then runs on its offscreen platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    OmQtApp qtapp(argc, argv);
    int value = OmErrC_ok;
    {
        AppProject project(argc, argv, qtapp);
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
