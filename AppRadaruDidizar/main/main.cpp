// Program entry of the planner: the toolkit application first, then the
// planner's application object, then the event loop with its start-up steps.
#include "appproject.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdebug.h"
#include "LibCore/ommemory.h"
#include "LibDatabase/qt/setup/omdatasetupqt.h"
#include "LibGui/qt/framework/omqtapp.h"

#include <QtGlobal>

#include <cstring>

namespace
{
// The toolkit's own switch: the user chose where the windows go.
bool platform_chosen(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) {
            return true;
        }
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    // Without a display the standard switches (help, version...) must still
    // print and end: the toolkit then runs on its offscreen platform, and a
    // plain start says there is no display and ends.
    const bool no_screen =
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") && !platform_chosen(argc, argv);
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
    return isomwarn(value) || qtapp.start_refused() ? 1 : 0;
}
