#include "ririzregister.h"

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/import/importtasks.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/daytypeentry.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalentry.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibObject/object/omobjectindex.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "journalcheck.h"
#include "ririzimport.h"
#include "ririzquery.h"
#include "zizev.h"

void om_planner_register_classes()
{
    om_ririz_register_classes();
    omclassindex()->add_library("AppDaziruRudiz/ririz", [](OmObjectIndex& index) {
        index.add<RirizEntry>("RirizEntry");
        index.add<JournalCheck>("JournalCheck");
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
