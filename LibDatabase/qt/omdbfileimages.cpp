#include "omdbfileimages.h"

#include <QtGlobal>

#include <mutex>

void om_dbfile_images()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(omdbfile_images); });
}
