// A run of days of one resource's time per entry and day, with the
// resource's available time per day. Never stored: it is collected from the
// project, edited by the timesheet window and submitted back as work
// sessions.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omduration.h"
#include "LibObject/object/omobject.h"
#include "timesheetrow.h"

#include <iosfwd>
#include <string>
#include <vector>

class Zizev;

class Timesheet : public OmObject
{
public:
    Timesheet();
    ~Timesheet() override;
    Timesheet(const Timesheet&) = delete;
    Timesheet& operator=(const Timesheet&) = delete;

    void set_defaults(bool base);
    // The current week from the locale's first day.
    void initialise();
    int set_date(const OmDate& date, int ndays);
    void set_user(int resource);
    int execute(const Zizev& ririz);
    bool has_changed() const;
    // Changed cells become the resource's sessions on the entry and day. A
    // parent row's cell holds its children's time too: only the part above
    // that goes to the parent itself, so nothing is counted twice.
    int submit(Zizev& ririz);
    int discard();

    int get_user() const { return m_user; }
    const OmDate& get_date() const { return m_startDate; }
    int get_ndays() const { return static_cast<int>(m_day.size()); }
    const OmDateSlot* get_day_no(int i) const;
    OmDuration get_avail(int i) const;
    int get_nrows() const { return m_row.size(); }
    TimesheetRow* get_row_no(int i);
    const TimesheetRow* get_row_no(int i) const;

    std::ostream& dump(std::ostream& os, int indent) const override;

    // The operation a submission completes.
    static const std::string C_Operation;

private:
    int m_user = -1;
    OmDate m_startDate;
    int m_days = 7;
    std::vector<OmDateSlot> m_day;
    std::vector<OmDuration> m_avail;
    OmPtrArray<TimesheetRow> m_row;
};

std::ostream& operator<<(std::ostream& os, const Timesheet& sheet);
