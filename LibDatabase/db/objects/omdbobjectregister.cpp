/*
 * Registers the native functions for scripts on the first call, then hands the class index a
 * callback that adds the stored classes, each under its name with a short description.
 */
#include "omdbobjectregister.h"

#include "LibDatabase/db/engine/omdbindex.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/db/engine/omdbtransaction.h"
#include "LibObject/object/omobjectindex.h"
#include "omdbnatives.h"
#include "omdbobject.h"
#include "omdbscript.h"

void om_dbobject_register_classes()
{
    // Once only: a program or test may install its own natives afterwards.
    static const bool natives = (OmDBNatives::register_all(), true);
    (void)natives;
    // Unlike the natives above, this is reached on each call, under the same library name.
    omclassindex()->add_library("LibDatabase/dbobject", [](OmObjectIndex& index) {
        index.add<OmDBObject>("OmDBObject", "a stored record");
        index.add<OmDBNote>("OmDBNote", "a quick note");
        index.add<OmDBScript>("OmDBScript", "a script");
        index.add<OmDBTransaction>("OmDBTransaction", "an unfinished edit");
        index.add<OmDBIndex>("OmDBIndex", "an entry of the file's index");
    });
}
