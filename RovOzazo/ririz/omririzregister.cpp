/*
 * Ties the class names found in stored files to the C++ classes that are made for them. The
 * database layer's classes are registered first, then those of this layer as one library. Several
 * classes appear under two names, so that records written under either can be read. For such a
 * pair the order of the two lines is part of the file format: the later one decides the name that
 * is written, so sorting or swapping them changes what new files contain.
 */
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
    // The database classes come first, so callers need only this one function to have both layers
    // registered.
    om_database_register_classes();
    // The function passed in captures nothing, so it does not depend on local state of this call,
    // whenever the index runs it.
    omclassindex()->add_library("RovOzazo/ririz", [](OmObjectIndex& index) {
        index.add<OmDEntry>("OmDEntry", "an organiser entry");
        index.add<OmDEvent>("OmDEvent", "an event");
        // Older files name these classes by their first names; the last
        // name is the one written.
        index.add<OmDJournal>("PrayerUpdate", "a journal entry");
        index.add<OmDJournal>("OmDJournal", "a journal entry");
        // Both lines name the same class and give the same description. Dropping the first would
        // leave records that carry the older name without a class to load them into.
        index.add<OmDPerson>("PrayerPerson", "a person");
        index.add<OmDPerson>("OmDPerson", "a person");
        index.add<OmDGroup>("PrayerGroup", "a group of people");
        index.add<OmDGroup>("OmDGroup", "a group of people");
        index.add<OmDPrayerSchedule>("PrayerSchedule", "a prayer schedule");
        index.add<OmDPrayerSchedule>("OmDPrayerSchedule", "a prayer schedule");
        index.add<OmDPrayer>("Prayer", "a prayer");
        index.add<OmDPrayer>("OmDPrayer", "a prayer");
        index.add<OmDPrayerType>("PrayerType", "a prayer type");
        index.add<OmDPrayerType>("OmDPrayerType", "a prayer type");
        index.add<OmDPrayerShortcut>("PrayerShortcut", "a prayer shortcut");
        index.add<OmDPrayerShortcut>("OmDPrayerShortcut", "a prayer shortcut");
        index.add<OmDAccount>("Account", "a finance account");
        index.add<OmDAccount>("OmDAccount", "a finance account");
        index.add<OmDBudget>("Budget", "a finance budget");
        index.add<OmDBudget>("OmDBudget", "a finance budget");
        index.add<OmDTransaction>("Transaction", "a finance transaction");
        index.add<OmDTransaction>("OmDTransaction", "a finance transaction");
        // A class with a single line has just one name, which serves for reading and writing
        // alike; renaming it needs a second line placed after this one, with the old name kept.
        index.add<OmFinanceQuery>("OmFinanceQuery", "a finance search");
        // The calorie classes register two names each; the last is written.
        index.add<OmDCalTarget>("Target", "a calorie target");
        index.add<OmDCalTarget>("OmDCalTarget", "a calorie target");
        index.add<OmDMeal>("Meal", "a calorie meal");
        index.add<OmDMeal>("OmDMeal", "a calorie meal");
        index.add<OmDInput>("Input", "a calorie food or exercise item");
        index.add<OmDInput>("OmDInput", "a calorie food or exercise item");
        // An amount of an item and a part of a recipe are classes of their own, apart from the
        // item itself, so each needs its own pair of names.
        index.add<OmDInputTarget>("InputTarget", "an amount of a calorie food or exercise item");
        index.add<OmDInputTarget>("OmDInputTarget", "an amount of a calorie food or exercise item");
        index.add<OmDInputLink>("InputLink", "a part of a calorie recipe or session");
        index.add<OmDInputLink>("OmDInputLink", "a part of a calorie recipe or session");
        index.add<OmDRecord>("OmDRecord", "a calorie food or exercise record");
        index.add<OmDRecord>("Record", "a calorie food or exercise record");
        index.add<OmDMeasurement>("Measurement", "a body measurement");
        index.add<OmDMeasurement>("OmDMeasurement", "a body measurement");
        index.add<OmDTracker>("Tracker", "a calorie tracker");
        index.add<OmDTracker>("OmDTracker", "a calorie tracker");
        index.add<OmDWeightGoal>("WeightGoal", "a weight goal");
        index.add<OmDWeightGoal>("OmDWeightGoal", "a weight goal");
        index.add<OmDCalFast>("OmDCalFast", "a calorie fast");
        index.add<OmDCalAchievement>("OmDCalAchievement", "a calorie achievement");
        // The ririz is a stored class too: its own record holds settings such as the default
        // contact-URL template.
        index.add<ZaZorad>("ZaZorad", "the organiser's own settings");
    });
}
