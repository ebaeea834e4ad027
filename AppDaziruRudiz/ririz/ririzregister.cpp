/*
 * Registers the planner's classes by name in the object index, as one library, after
 * om_ririz_register_classes has run.
 */
#include "ririzregister.h"

#include "LibObject/object/omobjectindex.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "daytype.h"
#include "daytypeentry.h"
#include "importtasks.h"
#include "journalcheck.h"
#include "resource.h"
#include "resourcecalendar.h"
#include "resourcecalentry.h"
#include "ririzentry.h"
#include "ririzimport.h"
#include "ririzquery.h"
#include "timetype.h"
#include "zizev.h"

void om_planner_register_classes()
{
    om_ririz_register_classes();
    // The lambda captures nothing, so it stays valid whenever the index runs it.
    omclassindex()->add_library("AppDaziruRudiz/ririz", [](OmObjectIndex& index) {
        index.add<RirizEntry>("RirizEntry");
        index.add<JournalCheck>("JournalCheck");
        // The same string goes to register_objectname and om_create_object in the Resource class,
        // so a rename must change all three places together.
        index.add<Resource>("Resource");
        index.add<TimeType>("TimeType");
        index.add<Zizev>("Zizev");
        index.add<RirizQuery>("RirizQuery");
        index.add<DayTypeEntry>("DayTypeEntry");
        index.add<DayType>("DayType");
        index.add<ResourceCalEntry>("ResourceCalEntry");
        index.add<ResourceCalendar>("ResourceCalendar");
        index.add<ImportTasks>("ImportTasks");
        index.add<RirizImport>("RirizImport");
    });
}
