/*
 * Makes the stored object classes known to the class index under their names, and sets up the
 * notification hooks and native functions before that. The set-up runs on the first call only,
 * while the class library is handed to the index on every call.
 */
#include "omdbobjectregister.h"

#include "LibObject/object/omobjectindex.h"
#include "omdbindex.h"
#include "omdbnatives.h"
#include "omdbnote.h"
#include "omdbnotifyhooks.h"
#include "omdbobject.h"
#include "omdbscript.h"
#include "omdbtransaction.h"

void om_dbobject_register_classes()
{
    // Once only: a program or test may install its own afterwards.
    static const bool hooks =
        (OmDBNotifyHooks::install_standard(), OmDBNatives::register_all(), true);
    (void)hooks;
    // The name strings must match those the classes register for themselves.
    omclassindex()->add_library("LibDatabase/dbobject", [](OmObjectIndex& index) {
        index.add<OmDBObject>("OmDBObject");
        index.add<OmDBNote>("OmDBNote");
        index.add<OmDBScript>("OmDBScript");
        index.add<OmDBTransaction>("OmDBTransaction");
        index.add<OmDBIndex>("OmDBIndex");
    });
}
