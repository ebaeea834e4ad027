#include "omdatabaseregister.h"

#include "LibDatabase/db/objects/omdbobjectregister.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omschemaregister.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDatabase/db/query/omquerycond.h"
#include "LibDatabase/db/query/omqueryconddate.h"
#include "LibDatabase/db/query/omquerycondid.h"
#include "LibDatabase/db/query/omquerycondnum.h"
#include "LibDatabase/db/query/omquerycondregex.h"
#include "LibDatabase/db/query/omquerycondspec.h"
#include "LibDatabase/db/query/omquerycondtext.h"
#include "LibDatabase/db/query/omqueryfield.h"
#include "LibDatabase/db/query/omqueryid.h"
#include "LibDatabase/db/query/omqueryprompt.h"
#include "LibObject/object/omobjectindex.h"
#include "omdatabase.h"
#include "omexternaldb.h"
#include "omexternaldbmerge.h"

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
        index.add<OmQueryCond>("OmQueryCond");
        index.add<OmQueryCondDate>("OmQueryCondDate");
        index.add<OmQueryCondNum>("OmQueryCondNum");
        index.add<OmQueryCondId>("OmQueryCondId");
        index.add<OmQueryCondRegex>("OmQueryCondRegex");
        index.add<OmQueryCondSpec>("OmQueryCondSpec");
        index.add<OmQueryCondText>("OmQueryCondText");
        index.add<OmQueryField>("OmQueryField");
        index.add<OmQueryId>("OmQueryId");
        index.add<OmQueryPrompt>("OmQueryPrompt");
    });
}
