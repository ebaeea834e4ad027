// The calculated picture of one day: the energy balance, one row per target
// (so far, limits, what remains), the day's records grouped by meal and by
// exercise session, and the day's measurements. Never stored; the manager
// rebuilds it at every recalculation.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omdate.h"
#include "LibGui/base/omtableentry.h"
#include "omdcalpagegroup.h"
#include "omdmeasurement.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDCalTarget;
class ZaZorad;

class OmDCalPage
{
public:
    OmDCalPage();
    // Copies own copies of the groups and the measurements, so a copy never
    // points into the database it was taken from.
    OmDCalPage(const OmDCalPage& other);
    OmDCalPage& operator=(const OmDCalPage& other);
    virtual ~OmDCalPage();

    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    const OmDate& get_date() const { return m_date; }
    void set_date(const OmDate& date) { m_date = date; }
    const OmPtrArray<OmDCalPageGroup>& get_groups(bool food) const
    {
        return food ? m_food : m_exercise;
    }
    // Rebuilds the page for its date; the targets' running figures must be
    // those of this date.
    int update(const ZaZorad& ririz);
    OmDate m_date;
    double m_exerciseEnergy = 0.0;
    double m_measuredEnergy = 0.0;
    double m_activeEnergy = 0.0;
    double m_restingEnergy = 0.0;
    double m_bmrEnergy = 0.0;
    double m_totalEnergy = 0.0;
    std::vector<std::string> m_heading;
    std::vector<OmTableEntry> m_total;
    std::vector<std::string> m_activeText;
    std::vector<std::string> m_restingText;
    std::vector<std::string> m_minimum;
    std::vector<std::string> m_maximum;
    std::vector<OmTableEntry> m_remaining;
    OmPtrArray<OmDCalPageGroup> m_food{true};
    std::vector<double> m_foodTotal;
    std::vector<std::string> m_foodTotalText;
    OmPtrArray<OmDCalPageGroup> m_exercise{true};
    std::vector<double> m_exerciseTotal;
    std::vector<std::string> m_exerciseTotalText;
    OmPtrArray<const OmDMeasurement> m_measurement{true};

private:
    void copy_from(const OmDCalPage& other);
    // Empties the headings, texts, groups and totals of the last build.
    void clear_lists();
    void update_target(const ZaZorad& ririz, const OmDCalTarget& target);
    int create_record_group(const ZaZorad& ririz, const OmPtrArray<OmDCalTarget>& targets,
                            bool food, bool exercise);
};

std::ostream& operator<<(std::ostream& os, const OmDCalPage& page);
