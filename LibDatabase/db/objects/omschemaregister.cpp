/*
 * Gives the class index a callback under one library name; the callback adds three classes, each
 * with a name string and a short description.
 */
#include "omschemaregister.h"

#include "LibObject/object/omobjectindex.h"
#include "omobjectspecchild.h"
#include "omvariable.h"
#include "omvarspec.h"

void om_schema_register_classes()
{
    omclassindex()->add_library("LibDatabase/schema", [](OmObjectIndex& index) {
        index.add<OmVarSpec>("OmVarSpec", "a field of an object spec");
        index.add<OmObjectSpecChild>("OmObjectSpecChild", "a part of an object spec");
        index.add<OmVariable>("OmVariable", "a field's value");
    });
}
