// Helpers of the calendar and scheduler tests: a project with a "Work" time
// type, calendars set up with the defaults, and the slots of a date set.
#pragma once

#include "AppDaziruRudiz/ririz/plannertest.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalentry.h"
#include "AppDaziruRudiz/ririz/schedule/workdaylist.h"
#include "LibDate/dateset/omdatesetgroup.h"

#include <vector>

// The literal rule for the exception that decides a day: scan in list
// order, a later candidate replaces the taken one only when it starts
// strictly later.
inline const ResourceCalEntry* scan_exceptions(const ResourceCalendar& c, const OmDateSlot& window,
                                               int weekday)
{
    const ResourceCalEntry* taken = nullptr;
    for (int i = 0; i < c.get_nentries(); ++i) {
        const ResourceCalEntry* e = c.get_entry_by_index(i);
        if (!OmDateSlot::intersects(e->get_date(), window) || !e->get_day_applic(weekday)) {
            continue;
        }
        if (taken == nullptr || e->get_date().m_start > taken->get_date().m_start) {
            taken = e;
        }
    }
    return taken;
}

class CalendarFixture : public PlannerFixture
{
protected:
    void SetUp() override
    {
        PlannerFixture::SetUp();
        project = open_project();
        work = add_timetype(*project, "Work");
        ASSERT_EQ(defaults.setup_defaults(true, false, *work), OmErrC_ok);
    }
    void TearDown() override
    {
        project.reset();
        PlannerFixture::TearDown();
    }
    static std::vector<OmDateSlot> slots_of(const OmDateSet* set)
    {
        std::vector<OmDateSlot> out;
        for (int i = 0; set != nullptr && i < set->size(); ++i) {
            out.push_back((*set)[i].m_date);
        }
        return out;
    }
    static OmDateSlot hours_of(int y, int m, int d, int from, int to)
    {
        return OmDateSlot(pdate(y, m, d, from), pdate(y, m, d, to));
    }
    // An exception from the start of the first to the end of the last day.
    static ResourceCalEntry* exception(const OmDate& first, const OmDate& last, int daytype)
    {
        auto* e = new ResourceCalEntry;
        e->set_date(OmDateSlot(first, last + OmDuration(86399)));
        e->set_daytype(daytype);
        return e;
    }
    std::vector<OmDateSlot> allocate(const ResourceCalendar& own, const OmDate& from,
                                     const OmDate& to, WorkDayList* list = nullptr)
    {
        OmDateSetGroup group;
        WorkDayList days;
        EXPECT_EQ(own.allocate_times(from, to, 7, group, list != nullptr ? *list : days, defaults,
                                     *project),
                  OmErrC_ok)
            << last_raised().text;
        return slots_of(group.get_dateset("Work"));
    }

    std::unique_ptr<Zizev> project;
    TimeType* work = nullptr;
    ResourceCalendar defaults;
};
