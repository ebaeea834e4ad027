// The project's available time: every resource's working time over the
// window, less appointments and fixed plans.
#include "timeallocator.h"

#include "AppDaziruRudiz/ririz/entry/entryappointments.h"
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entryrepeat.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/entry/ririzerrors.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/recalc/recalculatemgr.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/textstr/format.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/dateset/omdatesetgroup.h"
#include "allocatorsteps.h"
#include "availtimecache.h"
#include "cpuclock.h"
#include "requestorder.h"
#include "resource.h"
#include "resourcecalendar.h"
#include "timerequest.h"
#include "timerequestset.h"
#include "timetype.h"

#include <algorithm>
#include <map>
#include <new>
#include <ostream>
#include <queue>
#include <unordered_map>
#include <unordered_set>

using namespace allocator_steps;

namespace
{

// Whether any of the given slots meets (overlaps or touches) a slot of the
// plans. Plans of several ids may overlap one another, so the set's own
// searches, which assume its order, are not used.
bool meets_any(const std::vector<std::pair<OmDateSlot, std::string>>& given, const OmDateSet& plans)
{
    if (given.empty() || plans.size() == 0) {
        return false;
    }
    std::vector<OmDateSlot> sorted;
    sorted.reserve(static_cast<std::size_t>(plans.size()));
    for (int i = 0; i < plans.size(); ++i) {
        sorted.push_back(plans[i].m_date);
    }
    std::sort(sorted.begin(), sorted.end(),
              [](const OmDateSlot& a, const OmDateSlot& b) { return a.m_start < b.m_start; });
    // The latest end among the slots up to each one, in start order.
    std::vector<OmDate> reach;
    reach.reserve(sorted.size());
    for (const OmDateSlot& s : sorted) {
        reach.push_back(reach.empty() || reach.back() < s.m_end ? s.m_end : reach.back());
    }
    for (const auto& one : given) {
        const OmDateSlot& t = one.first;
        const auto after =
            std::upper_bound(sorted.begin(), sorted.end(), t.m_end,
                             [](const OmDate& d, const OmDateSlot& s) { return d < s.m_start; });
        if (after != sorted.begin() &&
            !(reach[static_cast<std::size_t>(after - sorted.begin()) - 1] < t.m_start)) {
            return true;
        }
    }
    return false;
}

} // namespace

int TimeAllocator::allocate_project_times(Zizev& ririz, const ResourceCalendar& defaults,
                                          const OmDate& start, const OmDate& end)
{
    // What the entries take out of the working time, noted exactly (each
    // record's kind, resource, time type and count, then its slots' ids;
    // the slots themselves beside), so an allocation whose every input is
    // as the last one left it is seen to be done already.
    constexpr int C_Appointment = 1;
    constexpr int C_Planned = 2;
    constexpr int C_Owners = 3;
    std::vector<int> inputs;
    // Without the several-users feature the project's time is the first
    // resource's; another resource gets time only when some entry names it,
    // so that work given to it is still planned.
    const bool everyone = ririz.get_settings().has_multi_user();
    std::unordered_set<int> named;
    std::vector<OmDateSlot> taken;
    std::vector<const OmDateSet*> plannedSets;
    std::vector<OmDateSlot> occurrences;
    int failed = OmErrC_ok;
    AvailTimeCache& cache = ririz.get_recalcmgr().get_avail_cache();
    cache.begin_appointments(ririz);
    visit_entries(ririz, [&](const RirizEntry& e) {
        const char type = e.get_entrytype();
        if (!everyone && (type == 'A' || type == 'T')) {
            named.insert(e.get_props().get_resource_calc());
        }
        if (type == 'A') {
            const int timetype = e.get_props().get_timetype_calc();
            if (timetype == TimeType::C_FreeTimeTypeId) {
                return;
            }
            const OmDateSet& fixed = e.get_plan().get_planned();
            const bool own = fixed.size() == 0;
            occurrences.clear();
            if (own) {
                // Every occurrence in the window: a weekly meeting is busy
                // every week, not only on its first date.
                const int r = cache.appointment_slots(e, OmDateSlot(start, end, true), occurrences);
                if (isomwarn(r) && !isomwarn(failed)) {
                    failed = r;
                }
            }
            inputs.insert(inputs.end(),
                          {C_Appointment, e.get_props().get_resource_calc(), timetype,
                           own ? static_cast<int>(occurrences.size()) : fixed.size()});
            taken.insert(taken.end(), occurrences.begin(), occurrences.end());
            for (int i = 0; i < fixed.size(); ++i) {
                taken.push_back(fixed[i].m_date);
            }
        } else if (type == 'T') {
            const OmDateSet& fixed = e.get_plan().get_planned();
            if (fixed.size() > 0) {
                inputs.insert(inputs.end(),
                              {C_Planned, e.get_props().get_resource_calc(), 0, fixed.size()});
                for (int i = 0; i < fixed.size(); ++i) {
                    inputs.push_back(fixed[i].m_id);
                    taken.push_back(fixed[i].m_date);
                }
                plannedSets.push_back(&fixed);
            }
        }
    });
    cache.end_appointments();
    OM_PROPAGATE(failed);
    std::vector<int> owners(named.begin(), named.end());
    std::sort(owners.begin(), owners.end());
    inputs.insert(inputs.end(), {C_Owners, everyone ? 1 : 0, 0, static_cast<int>(owners.size())});
    inputs.insert(inputs.end(), owners.begin(), owners.end());
    if (cache.settled(defaults, ririz, start, end, inputs, taken)) {
        return OmErrC_ok;
    }
    cache.unsettle();

    struct Busy {
        OmDateSet appointments;
        std::vector<std::pair<OmDateSlot, std::string>> typed;
        OmDateSet planned;
    };
    std::map<int, Busy> busy;
    {
        std::size_t next = 0;
        std::size_t slot = 0;
        std::size_t planned = 0;
        while (next < inputs.size()) {
            const int kind = inputs[next];
            const int resource = inputs[next + 1];
            const int timetype = inputs[next + 2];
            const auto count = static_cast<std::size_t>(inputs[next + 3]);
            next += 4;
            if (kind == C_Owners) {
                next += count;
                continue;
            }
            if (kind == C_Planned) {
                busy[resource].planned.add(*plannedSets[planned++]);
                next += count;
                slot += count;
                continue;
            }
            const TimeType* real = timetype == TimeType::C_BlockingTimeTypeId
                                       ? nullptr
                                       : ririz.get_timetype_by_id(timetype);
            Busy& b = busy[resource];
            for (std::size_t i = 0; i < count; ++i) {
                const OmDateSlot& out = taken[slot++];
                if (!out.is_ok()) {
                    continue;
                }
                // Queued and merged once below: added one at a time, each
                // occurrence cost a walk over the set (the union is the same).
                b.appointments.bulk_add(out, -1);
                if (real != nullptr) {
                    b.typed.emplace_back(out, real->get_name());
                }
            }
        }
        for (auto& b : busy) {
            OM_PROPAGATE(b.second.appointments.finish_bulk_add());
        }
    }
    // The calendars' share is kept from the last allocation: only days
    // that are new, or whose calendars changed, are worked out.
    {
        cache.begin(defaults, ririz, start, end);
        struct Finish {
            AvailTimeCache& cache;
            ~Finish() { cache.finish(); }
        } finish{cache};
        for (int r = 0; r < ririz.get_nresources(); ++r) {
            Resource* resource = ririz.get_resource_by_index(r);
            if (resource == nullptr) {
                continue;
            }
            if (!everyone && r > 0 && named.count(resource->get_id()) == 0) {
                resource->edit_avail_time() = OmDateSetGroup();
                continue;
            }
            const auto found = busy.find(resource->get_id());
            if (found == busy.end()) {
                OM_PROPAGATE(cache.allocate(*resource));
                continue;
            }
            const Busy& b = found->second;
            // The fixed plans are taken out after the appointments' typed
            // time is given back; when none of that time meets a plan, the
            // order makes no difference and the kept days take them too.
            bool plannedTaken = false;
            OM_PROPAGATE(cache.allocate(*resource, &b.appointments,
                                        meets_any(b.typed, b.planned) ? nullptr : &b.planned,
                                        &plannedTaken));
            OmDateSetGroup& group = resource->edit_avail_time();
            for (const auto& typed : b.typed) {
                OM_PROPAGATE(group.add(typed.first, resource->get_id(), typed.second, true));
            }
            OM_PROPAGATE(group.finish_bulk_add());
            if (!plannedTaken) {
                OM_PROPAGATE(group.subtract(b.planned));
            }
        }
    }
    cache.note_settled(ririz, std::move(inputs), std::move(taken));
    return OmErrC_ok;
}
