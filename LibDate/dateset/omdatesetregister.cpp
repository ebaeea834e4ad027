/*
 * Hands the class registry a callback that adds OmDateSet under its stored name.
 */
#include "omdatesetregister.h"

#include "LibObject/object/omobjectindex.h"
#include "omdateset.h"

void om_register_dateset_classes()
{
    omclassindex()->add_library("LibDate/dateset",
                                [](OmObjectIndex& index) { index.add<OmDateSet>("OmDateSet"); });
}
