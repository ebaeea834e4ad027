/*
 * Tells the shared class index which database classes exist, pairing each C++ type with a name and
 * a short description in words. The object and schema classes come in through their own
 * registration functions, and the classes listed here then go in as one library under a single
 * label.
 */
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

// One call covers this library's list and the two it builds on, so a caller need not call those
// separately.
void om_database_register_classes()
{
    om_dbobject_register_classes();
    om_schema_register_classes();
    // The function passed in captures nothing and works only on the index it is given, so it does
    // not depend on this call still being active when it runs.
    omclassindex()->add_library("LibDatabase/database", [](OmObjectIndex& index) {
        // The type and its quoted name are given separately, and the compiler does not check one
        // against the other: a line copied for a new class still builds with the old name in it.
        index.add<OmDatabase>("OmDatabase", "the file's own settings");
        index.add<OmObjectSpec>("OmObjectSpec", "an object spec");
        index.add<OmQuery>("OmQuery", "a stored query");
        index.add<OmExternalDB>("OmExternalDB", "a link to a shared copy");
        index.add<OmExternalDBMerge>("OmExternalDBMerge", "a merge with a shared copy");
        // The condition classes share one description, so only the name tells them apart.
        index.add<OmQueryCond>("OmQueryCond", "a condition of a stored query");
        index.add<OmQueryCondDate>("OmQueryCondDate", "a condition of a stored query");
        index.add<OmQueryCondNum>("OmQueryCondNum", "a condition of a stored query");
        index.add<OmQueryCondId>("OmQueryCondId", "a condition of a stored query");
        index.add<OmQueryCondRegex>("OmQueryCondRegex", "a condition of a stored query");
        index.add<OmQueryCondSpec>("OmQueryCondSpec", "a condition of a stored query");
        index.add<OmQueryCondText>("OmQueryCondText", "a condition of a stored query");
        index.add<OmQueryField>("OmQueryField", "a column of a stored query");
        index.add<OmQueryId>("OmQueryId", "an entry of a stored query");
        index.add<OmQueryPrompt>("OmQueryPrompt", "a question of a stored query");
    });
}
