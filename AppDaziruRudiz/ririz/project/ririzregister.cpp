/*
 * Hands the class index one entry for each stored class of the planner: the C++ type, the name it
 * is known by, and a short description for people. The classes of the layer below are registered
 * first, by a separate call, and this library's block follows under its own path.
 */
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
        index.add<RirizEntry>("RirizEntry", "a project entry");
        index.add<JournalCheck>("JournalCheck", "a journal check");
        index.add<Resource>("Resource", "a person who does the work");
        index.add<TimeType>("TimeType", "a time type");
        // Zizev::register_omobject and Zizev::create_omobject use this same string, so a new name
        // has to be changed in all three places together.
        index.add<Zizev>("Zizev", "the project's own settings");
        index.add<RirizQuery>("RirizQuery", "a stored query");
        index.add<DayTypeEntry>("DayTypeEntry", "a part of a day type");
        index.add<DayType>("DayType", "a day type");
        index.add<ResourceCalEntry>("ResourceCalEntry", "an entry of a work calendar");
        index.add<ResourceCalendar>("ResourceCalendar", "a work calendar");
        index.add<ImportTasks>("ImportTasks", "a stored task import");
        index.add<RirizImport>("RirizImport", "the stored imports");
    });
}
