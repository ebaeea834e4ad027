// The window tests run inside the framework's own toolkit application, as the
// program does: the program's application object keeps itself in it, and a
// plain one has no room for that.
#include "LibGui/qt/framework/omqtapp.h"

QApplication* omtest_make_gui_app(int& argc, char** argv)
{
    return new OmQtApp(argc, argv);
}
