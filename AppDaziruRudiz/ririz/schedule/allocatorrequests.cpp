// The requests of the project's entries, one per occurrence, and the order
// of dates as numbers for the sorts.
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
#include <limits>
#include <map>
#include <new>
#include <ostream>
#include <queue>
#include <unordered_map>
#include <unordered_set>

using namespace allocator_steps;

// Turns one entry and all below it into time requests, and packs dates into integers whose order
// is that of the dates. The walk carries the highest priority down to the leaves, and only leaves
// yield requests, one for each slot their repeat rule generates within m_range. Each request is
// owned by m_owned, its priority stands at the same index in m_enteredPriority, and m_request
// lists the pointers that are sorted later. m_range must therefore be set before the walk.
int TimeAllocator::create_requests(Zizev& ririz, RirizEntry& top, const OmDate& end)
{
    // Depth first through the tree with a work list, children in order,
    // each with the highest priority entered on a parent above it.
    double above = std::numeric_limits<double>::lowest();
    for (const RirizEntry* up = ririz.get_entry_id(top.get_parent_id()); up != nullptr;
         up = ririz.get_entry_id(up->get_parent_id())) {
        above = std::max(above, up->get_priority().get_priority());
    }
    std::vector<std::pair<RirizEntry*, double>> work{{&top, above}};
    while (!work.empty()) {
        RirizEntry& entry = *work.back().first;
        const double parents = work.back().second;
        work.pop_back();
        // Done before the tests below, so parents and finished tasks lose their old prediction
        // too, though they get no request.
        entry.clear_predicted(false);
        // A parent can raise a priority but not lower it: 5 above and 3 here gives 5.
        const double entered = std::max(parents, entry.get_priority().get_priority());
        if (entry.get_nchildren() > 0) {
            // Pushed last to first, since the list is taken from its back: child 0 comes out next.
            for (int c = entry.get_nchildren() - 1; c >= 0; --c) {
                if (RirizEntry* child = entry.get_child_no(c)) {
                    work.emplace_back(child, entered);
                }
            }
            continue;
        }
        const char type = entry.get_entrytype();
        // A finished task asks for no time, while an appointment does whether complete or not.
        if (!((type == 'T' && !entry.is_complete()) || type == 'A')) {
            continue;
        }
        OM_PROPAGATE(entry.edit_erepeat().generate_slots(true, m_range));
        const OmDateRepeat& rule = entry.get_repeat();
        // False only for a rule of less than a day between occurrences that also has a nonzero
        // workday start.
        const bool mandatory = !(rule.days_between() < 1.0 && rule.get_workday().first != 0);
        const std::vector<OmDateSlot>& occurrences = rule.get_slots();
        for (std::size_t i = 0; i < occurrences.size(); ++i) {
            // The id is the index in both m_owned and m_enteredPriority, which must grow and
            // shrink together.
            const int id = static_cast<int>(m_owned.size());
            m_enteredPriority.push_back(entered);
            m_owned.emplace_back(make_request(id));
            TimeRequest* request = m_owned.back().get();
            const int r =
                request->initialise(ririz, entry, static_cast<int>(i), occurrences[i], mandatory);
            // Undone before the result is passed on, so the next request takes this id and no gap
            // is left.
            if (isomwarn(r)) {
                m_owned.pop_back();
                m_enteredPriority.pop_back();
            }
            OM_PROPAGATE(r);
            m_request.push_back(request);
        }
    }
    (void)end;
    return OmErrC_ok;
}

bool TimeAllocator::date_order_key(const OmDate& date, std::uint64_t& key)
{
    // A blank date sorts after every other: real keys stay below 2^63, as a year under 100000 fits
    // in 17 bits above bit 46.
    if (date.is_blank()) {
        key = ~std::uint64_t{0};
        return true;
    }
    const int year = date.get_year();
    const int day = date.get_day_of_year();
    const int second = date.get_second_of_day();
    const int micro = date.get_microsecond();
    // Each part must fit its bits, or it would spill into the next and break the order; on false,
    // key is left as it was.
    if (!date.is_ok() || year < 0 || year >= 100000 || day < 0 || day >= (1 << 9) || second < 0 ||
        second >= (1 << 17) || micro < 0 || micro >= (1 << 20)) {
        return false;
    }
    key = static_cast<std::uint64_t>(year) << 46 | static_cast<std::uint64_t>(day) << 37 |
          static_cast<std::uint64_t>(second) << 20 | static_cast<std::uint64_t>(micro);
    return true;
}
