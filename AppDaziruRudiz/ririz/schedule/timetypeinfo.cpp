/*
 * Measures the time of one type a resource has within a slot, by merging its free time with the
 * planned slots of the list 1 entries.
 */
#include "timetypeinfo.h"

#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibDate/dateset/omdateset.h"
#include "LibDate/dateset/omdatesetgroup.h"
#include "resource.h"
#include "timetype.h"

OmDuration TimeTypeInfo::available(const Zizev& ririz, const OmDateSlot& slot, int resource) const
{
    const Resource* person = ririz.get_resource_by_id(resource);
    if (person == nullptr || m_timeType == nullptr) {
        return OmDuration();
    }
    const OmDateSet* free = person->get_avail_time().get_dateset(m_timeType->get_name());
    if (free == nullptr) {
        return OmDuration();
    }
    // A copy, because the planned slots are added to it: 09:00 to 12:00 free plus 13:00 to 15:00
    // planned gives 5 hours for that day.
    OmDateSet time(*free);
    for (int i = 0; i < m_list1.size(); ++i) {
        OmDateSet own;
        if (m_list1[i]->get_plan().get_planned().query_range(slot, own)) {
            time.add(own);
        }
    }
    return time.query_range(slot, -1);
}
