// The calendar report of the time one resource recorded as spent over the
// period a calendar view shows, one row per entry with time in it.
#pragma once

#include "LibDate/calendar/omcalendarreporter.h"

#include <string>

class Zizev;

class SpentReport : public OmCalendarReporter
{
public:
    SpentReport(Zizev& ririz, int resource, const std::string& title, const std::string& image);
    SpentReport(const SpentReport& other) = default;
    // The project and resource stay the target's own.
    SpentReport& operator=(const SpentReport& other);
    ~SpentReport() override = default;
    bool operator==(const SpentReport& other) const
    {
        return OmCalendarReporter::operator==(other);
    }
    std::ostream& dump(std::ostream& os, int indent) const override;
    OmMarkupTable* generate_report(const OmDateSlot& range, int level) const override;

private:
    Zizev& m_ririz;
    int m_resource;
};
