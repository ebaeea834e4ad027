// The calorie block of a ririz: the containers of targets, meals, items,
// records and measurements, the user's details, the tracker settings and
// weight goal, the table of value kinds and the calorie settings kept in
// the ririz's record. The manager reads and changes the members directly.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDate/date/omdate.h"
#include "omdcalachievement.h"
#include "omdcalfast.h"
#include "omdcalpage.h"
#include "omdcaltarget.h"
#include "omdcalvalue.h"
#include "omdinput.h"
#include "omdmeal.h"
#include "omdmeasurement.h"
#include "omdrecord.h"
#include "omdtracker.h"
#include "omdweightgoal.h"

#include <iosfwd>
#include <string>

class ZaZorad;

class OmCalData
{
public:
    OmCalData();
    OmCalData(const OmCalData& other);
    OmCalData& operator=(const OmCalData& other);
    virtual ~OmCalData();

    bool operator==(const OmCalData& other) const;
    bool operator!=(const OmCalData& other) const { return !(*this == other); }
    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;
    virtual int serialise(ZaZorad& ririz, std::istream* in, std::ostream* out,
                          const std::string& tag, int version);

    // Appends the value kinds, with the metric or the other default units.
    void setup_values(bool metric);

    OmDBContainer<OmDCalTarget> m_targets;
    OmDBContainer<OmDMeal> m_meals;
    OmDBContainer<OmDInput> m_inputs;
    OmDBContainer<OmDRecord> m_records;
    OmDBContainer<OmDMeasurement> m_measurements;
    bool m_metric = true;
    std::string m_name;
    bool m_male = true;
    OmDate m_birthDate;
    OmDate m_pregnantDue;
    int m_activity = 0;
    int m_bmrMethod = 0;
    OmDTracker m_tracker;
    OmDWeightGoal m_goal;
    OmDCalFast m_fast;
    OmPtrArray<OmDCalValue> m_value{true};
    OmPtrArray<OmDCalAchievement> m_achievements{true};
    bool m_setUp = false;
    int m_dailyMeal = -1;
    int m_dailyInput = -1;
    int m_dayMeal = -1;
    int m_dayInput = -1;
    int m_zeroFood = -1;
    OmDCalPage m_day;
    int m_homeDays = 7;
    int m_mainHome = -1;
    bool m_targetGoals = true;
    int m_suggestCount = 1;
    std::string m_external;

    // The category of the built-in exercises whose energy comes from METs.
    static const std::string C_AutoExercise;
};

std::ostream& operator<<(std::ostream& os, const OmCalData& data);
