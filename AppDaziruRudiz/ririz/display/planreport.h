// The calendar report of the time planned or predicted for one resource
// over the period a calendar view shows: the resource's working hours, then
// one row per entry with time in the period.
#pragma once

#include "LibDate/calendar/omcalendarreporter.h"

#include <string>

class RirizEntry;
class Zizev;

class PlanReport : public OmCalendarReporter
{
public:
    PlanReport(Zizev& ririz, int resource, const std::string& title, const std::string& image);
    PlanReport(const PlanReport& other) = default;
    // The project and resource stay the target's own.
    PlanReport& operator=(const PlanReport& other);
    ~PlanReport() override = default;
    bool operator==(const PlanReport& other) const { return OmCalendarReporter::operator==(other); }
    std::ostream& dump(std::ostream& os, int indent) const override;
    // level below 1: none; 1: leaf entries; 2 or more: the entry tree.
    OmMarkupTable* generate_report(const OmDateSlot& range, int level) const override;

private:
    Zizev& m_ririz;
    int m_resource;
};
