#include "omschemaregister.h"

#include "LibObject/object/omobjectindex.h"
#include "omobjectspecchild.h"
#include "omvariable.h"
#include "omvarspec.h"

void om_schema_register_classes()
{
    omclassindex()->add_library("LibDatabase/schema", [](OmObjectIndex& index) {
        index.add<OmVarSpec>("OmVarSpec");
        index.add<OmObjectSpecChild>("OmObjectSpecChild");
        index.add<OmVariable>("OmVariable");
    });
}
