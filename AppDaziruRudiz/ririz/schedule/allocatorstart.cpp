// The allocator's start: the requests made, the working time allotted, the
// requests sorted and linked, and a request set for every resource and time
// type.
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

int TimeAllocator::start(Zizev& ririz)
{
    m_blocks->mapped = ririz.is_background_copy();
    m_range = ririz.get_settings().get_lookahead_date(false);
    OmDateDetails soon(OmDateUtils::now(), OmDate::C_OriginalTime);
    soon.m_second += 90;
    soon.recalculate();
    soon.m_second = 0;
    soon.m_micro = 0;
    m_start = soon.get_date(OmDate::C_OriginalTime);
    OmDateRepeat::set_global_range(OmDateSlot(OmDateUtils::now(), m_range.m_end, true), 10000);

    {
        CpuClock clock(m_stats.create_seconds);
        for (int i = 0; i < ririz.get_nentries(); ++i) {
            if (RirizEntry* entry = ririz.get_entry_index(i)) {
                OM_PROPAGATE(create_requests(ririz, *entry, m_range.m_end));
            }
            if (stopping()) {
                return OmErrC_ok;
            }
        }
    }
    m_stats.requests = static_cast<std::int64_t>(m_request.size());

    const ResourceCalendar* calendar = m_calendar;
    if (calendar == nullptr) {
        m_ownCalendar = std::make_unique<ResourceCalendar>();
        TimeType none;
        const TimeType* work = ririz.get_timetype_by_name(TimeType::C_Work);
        OM_PROPAGATE(m_ownCalendar->setup_defaults(true, ririz.get_settings().has_multi_user(),
                                                   work != nullptr ? *work : none));
        calendar = m_ownCalendar.get();
    }
    {
        CpuClock clock(m_stats.avail_seconds);
        OM_PROPAGATE(allocate_project_times(ririz, *calendar, m_range.m_start, m_range.m_end));
    }
    if (stopping()) {
        return OmErrC_ok;
    }
    {
        CpuClock clock(m_stats.sort_seconds);
        // Sorted on copies of the priorities, the ids beside them, so that
        // the places are known by id without fetching the requests again.
        struct Keyed {
            double key;
            TimeRequest* request;
            int id;
        };
        std::vector<Keyed> keyed;
        keyed.reserve(m_request.size());
        for (auto it = m_request.rbegin(); it != m_request.rend(); ++it) {
            keyed.push_back({TimeRequest::priority_key(**it), *it, (*it)->get_id()});
        }
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            return TimeRequest::compare_priority_keys(b.key, a.key) != 0;
        });
        m_listPosition.assign(m_owned.size(), 0);
        for (std::size_t i = 0; i < keyed.size(); ++i) {
            m_request[i] = keyed[i].request;
            m_listPosition[static_cast<std::size_t>(keyed[i].id)] = static_cast<int>(i);
        }
    }
    {
        CpuClock clock(m_stats.depend_seconds);
        OM_PROPAGATE(assign_dependencies(ririz));
    }
    if (stopping()) {
        return OmErrC_ok;
    }
    {
        CpuClock clock(m_stats.sets_seconds);
        // Each set's requests, in the run's order, gathered in one pass:
        // handing every set the whole list made the sets cost resources
        // times requests.
        // The lists are kept by resource and the first type of each name;
        // a name is looked up only where it differs from the request
        // before, instead of compared in a map for every request.
        const auto ntypes = static_cast<std::size_t>(std::max(ririz.get_ntimetypes(), 0));
        std::vector<std::string> names(ntypes);
        std::unordered_map<std::string, std::size_t> type_of_name;
        std::vector<std::size_t> first_of(ntypes); // the first type of each one's name
        for (std::size_t t = 0; t < ntypes; ++t) {
            const TimeType* type = ririz.get_timetype_by_index(static_cast<int>(t));
            names[t] = type != nullptr ? type->get_name() : std::string();
            first_of[t] = type_of_name.emplace(names[t], t).first->second;
        }
        std::unordered_map<int, std::vector<std::vector<TimeRequest*>>> own;
        const std::string* last_name = nullptr;
        std::size_t last_type = ntypes;
        for (TimeRequest* q : m_request) {
            if (q->get_entry_type() != 'T') {
                continue;
            }
            const std::string& name = q->get_time_type();
            if (last_name == nullptr || name != *last_name) {
                const auto found = type_of_name.find(name);
                last_type = found != type_of_name.end() ? found->second : ntypes;
                last_name = &name;
            }
            if (last_type == ntypes) {
                continue;
            }
            auto& lists = own[q->get_resource()];
            if (lists.empty()) {
                lists.resize(ntypes);
            }
            lists[last_type].push_back(q);
        }
        const std::vector<TimeRequest*> none;
        for (int r = 0; r < ririz.get_nresources(); ++r) {
            const Resource* resource = ririz.get_resource_by_index(r);
            if (resource == nullptr) {
                continue;
            }
            if (stopping()) {
                return OmErrC_ok;
            }
            const auto mine = own.find(resource->get_id());
            for (std::size_t t = 0; t < ntypes; ++t) {
                // Types of one name share the resource's time of that name:
                // the first of them places the work, so no request is in two
                // sets, placed twice over the same time.
                const std::vector<TimeRequest*>& lists =
                    mine != own.end() && first_of[t] == t ? mine->second[t] : none;
                m_requestSets.push_back(
                    std::make_unique<TimeRequestSet>(*resource, names[t], lists, m_start, m_range));
                m_stats.largest_set = std::max<std::int64_t>(
                    m_stats.largest_set,
                    static_cast<std::int64_t>(m_requestSets.back()->get_requests().size()));
            }
        }
    }
    m_stats.sets = static_cast<std::int64_t>(m_requestSets.size());
    return OmErrC_ok;
}
