/*
 * Registers a Qt resource at most once, even with concurrent callers.
 */
#include "omdateimages.h"

#include <QtGlobal>

#include <mutex>

void om_date_images()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(date_images); });
}
