// The calorie block of a ririz: the containers of targets, meals, inputs,
// records and measurements, and the calorie settings of the ririz's record.
#pragma once

#include "LibDatabase/db/objects/omdbcontainer.h"
#include "omdcaltarget.h"
#include "omdinput.h"
#include "omdmeal.h"
#include "omdmeasurement.h"
#include "omdrecord.h"

#include <iosfwd>
#include <string>

class ZaZorad;

class OmCalData
{
public:
    OmCalData();
    OmCalData(const OmCalData& other);
    OmCalData& operator=(const OmCalData&) { return *this; }
    virtual ~OmCalData() = default;

    bool operator==(const OmCalData&) const { return true; }
    void set_defaults(bool) {}
    virtual std::ostream& dump(std::ostream& os, int indent) const;
    // The calorie module adds its settings and user details here.
    virtual int serialise(ZaZorad&, std::istream*, std::ostream*, const std::string&, int)
    {
        return OmErrC_ok;
    }

    OmDBContainer<OmDCalTarget> m_targets;
    OmDBContainer<OmDMeal> m_meals;
    OmDBContainer<OmDInput> m_inputs;
    OmDBContainer<OmDRecord> m_records;
    OmDBContainer<OmDMeasurement> m_measurements;
};

std::ostream& operator<<(std::ostream& os, const OmCalData& data);
