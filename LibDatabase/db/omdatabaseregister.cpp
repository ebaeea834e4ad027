#include "omdatabaseregister.h"

#include "LibObject/object/omobjectindex.h"
#include "omdatabase.h"
#include "omdbobjectregister.h"
#include "omexternaldb.h"
#include "omexternaldbmerge.h"
#include "omobjectspec.h"
#include "omquery.h"
#include "omschemaregister.h"

void om_database_register_classes()
{
    om_dbobject_register_classes();
    om_schema_register_classes();
    omclassindex()->add_library("LibDatabase/database", [](OmObjectIndex& index) {
        index.add<OmDatabase>("OmDatabase");
        index.add<OmObjectSpec>("OmObjectSpec");
        index.add<OmQuery>("OmQuery");
        index.add<OmExternalDB>("OmExternalDB");
        index.add<OmExternalDBMerge>("OmExternalDBMerge");
    });
}
