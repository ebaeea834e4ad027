// The calorie block of a ririz: the containers of targets, meals, items,
// records and measurements, the user's details, the tracker settings and
// weight goal, the table of value kinds and the calorie settings kept in
// the ririz's record. The manager reads and changes the members directly.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDate/date/omdate.h"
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
    OmPtrArray<OmDCalValue> m_value{true};
    std::string m_external;
};

std::ostream& operator<<(std::ostream& os, const OmCalData& data);
