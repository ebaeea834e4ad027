/*
 * Gives the class index the database, spec, external database and query classes under their names,
 * after the object and schema registration functions have run. The names are added in a callback
 * handed over together with a library name.
 */
#include "omdatabaseregister.h"

#include "LibObject/object/omobjectindex.h"
#include "omdatabase.h"
#include "omdbobjectregister.h"
#include "omexternaldb.h"
#include "omexternaldbmerge.h"
#include "omobjectspec.h"
#include "omquery.h"
#include "omquerycond.h"
#include "omqueryconddate.h"
#include "omquerycondid.h"
#include "omquerycondnum.h"
#include "omquerycondregex.h"
#include "omquerycondspec.h"
#include "omquerycondtext.h"
#include "omqueryfield.h"
#include "omqueryid.h"
#include "omqueryprompt.h"
#include "omschemaregister.h"

void om_database_register_classes()
{
    // These two make their own registrations; a class added to the list below needs its header
    // included above as well.
    om_dbobject_register_classes();
    om_schema_register_classes();
    // The lambda captures nothing and works on the index passed to it, so it depends on no local
    // state of this function.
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
