// One record on the day page: its item text, quantity and the value it
// gives each target of the page (element k belongs to sorted target k).
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "LibCore/ptrarray/omptrarray.h"

class OmDCalTarget;
class OmDRecord;
class ZaZorad;

class OmDCalPageEntry
{
public:
    OmDCalPageEntry();
    OmDCalPageEntry(const OmDCalPageEntry& other) = default;
    OmDCalPageEntry& operator=(const OmDCalPageEntry& other) = default;
    // The row of a record against the page's targets.
    OmDCalPageEntry(const ZaZorad& ririz, const OmDRecord& record, bool food,
                    const OmPtrArray<OmDCalTarget>& targets);
    virtual ~OmDCalPageEntry();

    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    int m_id = -1;
    std::string m_name;
    std::string m_quantity;
    bool m_planned = false;
    bool m_soon = false;
    std::vector<double> m_total;
    std::vector<std::string> m_value;
};

std::ostream& operator<<(std::ostream& os, const OmDCalPageEntry& entry);
