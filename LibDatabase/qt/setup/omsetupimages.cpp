#include "omsetupimages.h"
#include "LibDatabase/qt/omdbfileimages.h"

#include <QtGlobal>

#include <mutex>

void om_setup_images()
{
    // The cloud and note icons come from the file screens' set.
    om_dbfile_images();
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(omsetup_images); });
}
