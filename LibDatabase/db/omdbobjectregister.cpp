#include "omdbobjectregister.h"

#include "LibObject/object/omobjectindex.h"
#include "omdbindex.h"
#include "omdbnote.h"
#include "omdbobject.h"
#include "omdbscript.h"
#include "omdbtransaction.h"

void om_dbobject_register_classes()
{
    omclassindex()->add_library("LibDatabase/dbobject", [](OmObjectIndex& index) {
        index.add<OmDBObject>("OmDBObject");
        index.add<OmDBNote>("OmDBNote");
        index.add<OmDBScript>("OmDBScript");
        index.add<OmDBTransaction>("OmDBTransaction");
        index.add<OmDBIndex>("OmDBIndex");
    });
}
