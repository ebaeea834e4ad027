/*
 * A static once_flag lets repeated or concurrent calls register the resource once.
 */
#include "omschemaimages.h"

#include <QtGlobal>

#include <mutex>

void om_schema_images()
{
    static std::once_flag once;
    std::call_once(once, [] { Q_INIT_RESOURCE(omschema_images); });
}
