// One meal or exercise session on the day page: its name cell, its records
// and its total of each target (element k belongs to sorted target k).
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibGui/base/omtableentry.h"
#include "omdcalpageentry.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDCalTarget;
class OmDMeal;
class OmDateSlot;
class ZaZorad;

class OmDCalPageGroup
{
public:
    OmDCalPageGroup();
    OmDCalPageGroup(const OmDCalPageGroup& other);
    OmDCalPageGroup& operator=(const OmDCalPageGroup& other);
    // The group of a meal on the day of the slot, without its records.
    OmDCalPageGroup(const OmDMeal& meal, const ZaZorad& ririz, const OmDateSlot& slot);
    virtual ~OmDCalPageGroup();

    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;
    int populate_records(const ZaZorad& ririz, const OmDateSlot& slot,
                         const OmPtrArray<OmDCalTarget>& targets);

    int m_id = -1;
    OmTableEntry m_name;
    bool m_food = true;
    bool m_missing = false;
    std::vector<double> m_total;
    std::vector<std::string> m_totalText;
    OmPtrArray<OmDCalPageEntry> m_entry{true};
};

std::ostream& operator<<(std::ostream& os, const OmDCalPageGroup& group);
