#include "omririzregister.h"

#include "LibDatabase/db/engine/omdatabaseregister.h"
#include "LibObject/object/omobjectindex.h"
#include "cal/omdcalachievement.h"
#include "cal/omdcalfast.h"
#include "cal/omdcaltarget.h"
#include "cal/omdinput.h"
#include "cal/omdinputlink.h"
#include "cal/omdinputtarget.h"
#include "cal/omdmeal.h"
#include "cal/omdmeasurement.h"
#include "cal/omdrecord.h"
#include "cal/omdtracker.h"
#include "cal/omdweightgoal.h"
#include "finance/omdaccount.h"
#include "finance/omdbudget.h"
#include "finance/omdtransaction.h"
#include "finance/omfinancequery.h"
#include "omdentry.h"
#include "omdevent.h"
#include "omdgroup.h"
#include "omdjournal.h"
#include "omdperson.h"
#include "prayer/omdprayer.h"
#include "prayer/omdprayerschedule.h"
#include "prayer/omdprayershortcut.h"
#include "prayer/omdprayertype.h"
#include "zazorad.h"

void om_ririz_register_classes()
{
    om_database_register_classes();
    omclassindex()->add_library("RovOzazo/ririz", [](OmObjectIndex& index) {
        index.add<OmDEntry>("OmDEntry");
        index.add<OmDEvent>("OmDEvent");
        // Older files name these classes by their first names; the last
        // name is the one written.
        index.add<OmDJournal>("PrayerUpdate");
        index.add<OmDJournal>("OmDJournal");
        index.add<OmDPerson>("PrayerPerson");
        index.add<OmDPerson>("OmDPerson");
        index.add<OmDGroup>("PrayerGroup");
        index.add<OmDGroup>("OmDGroup");
        index.add<OmDPrayerSchedule>("PrayerSchedule");
        index.add<OmDPrayerSchedule>("OmDPrayerSchedule");
        index.add<OmDPrayer>("Prayer");
        index.add<OmDPrayer>("OmDPrayer");
        index.add<OmDPrayerType>("PrayerType");
        index.add<OmDPrayerType>("OmDPrayerType");
        index.add<OmDPrayerShortcut>("PrayerShortcut");
        index.add<OmDPrayerShortcut>("OmDPrayerShortcut");
        index.add<OmDAccount>("Account");
        index.add<OmDAccount>("OmDAccount");
        index.add<OmDBudget>("Budget");
        index.add<OmDBudget>("OmDBudget");
        index.add<OmDTransaction>("Transaction");
        index.add<OmDTransaction>("OmDTransaction");
        index.add<OmFinanceQuery>("OmFinanceQuery");
        // The calorie classes register two names each; the last is written.
        index.add<OmDCalTarget>("Target");
        index.add<OmDCalTarget>("OmDCalTarget");
        index.add<OmDMeal>("Meal");
        index.add<OmDMeal>("OmDMeal");
        index.add<OmDInput>("Input");
        index.add<OmDInput>("OmDInput");
        index.add<OmDInputTarget>("InputTarget");
        index.add<OmDInputTarget>("OmDInputTarget");
        index.add<OmDInputLink>("InputLink");
        index.add<OmDInputLink>("OmDInputLink");
        index.add<OmDRecord>("OmDRecord");
        index.add<OmDRecord>("Record");
        index.add<OmDMeasurement>("Measurement");
        index.add<OmDMeasurement>("OmDMeasurement");
        index.add<OmDTracker>("Tracker");
        index.add<OmDTracker>("OmDTracker");
        index.add<OmDWeightGoal>("WeightGoal");
        index.add<OmDWeightGoal>("OmDWeightGoal");
        index.add<OmDCalFast>("OmDCalFast");
        index.add<OmDCalAchievement>("OmDCalAchievement");
        index.add<ZaZorad>("ZaZorad");
    });
}
