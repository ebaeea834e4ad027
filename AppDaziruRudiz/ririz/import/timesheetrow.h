// One entry's row of a timesheet: the time collected per day and the time
// as the user edited it.
#pragma once

#include "LibDate/date/omduration.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>
#include <vector>

class TimesheetRow : public OmObject
{
public:
    TimesheetRow(const OmId& id, int ndays);
    ~TimesheetRow() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    // True when a's title sorts after b's: the row order.
    static bool compare(const TimesheetRow& a, const TimesheetRow& b);

    OmId m_id;
    std::string m_title;
    std::vector<OmDuration> m_value;
    std::vector<OmDuration> m_updated;
    // Per day, the time of the entry's children within the cell: a parent's
    // cell shows it, and submitting keeps it where it is.
    std::vector<OmDuration> m_children;
};

std::ostream& operator<<(std::ostream& os, const TimesheetRow& row);
