// Program entry of the planner: the toolkit application first, then the
// planner's application object, then the event loop with its start-up steps.
#include "appproject.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdebug.h"
#include "LibCore/ommemory.h"
#include "LibDatabase/qt/setup/omdatasetupqt.h"
#include "LibGui/qt/framework/omqtapp.h"

#include <QtGlobal>

int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    // Without a display the standard switches (help, version...) must still
    // print and end: the toolkit then runs on its offscreen platform.
    const bool no_screen = qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
                           qEnvironmentVariableIsEmpty("DISPLAY") &&
                           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (no_screen) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    OmQtApp qtapp(argc, argv);
    qtapp.set_no_screen(no_screen);
    int value = OmErrC_ok;
    {
        AppProject project(argc, argv, qtapp);
        // A first run without data asks how to set it up.
        OmDataSetupQt::install();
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
