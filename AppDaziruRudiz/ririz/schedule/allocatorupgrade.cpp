// The upgrade: due dates handed back and start-after dates handed on along
// the links.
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

int TimeAllocator::upgrade_times()
{
    // Each request on its own, so in the order they were made, and the
    // must-starts set by set, so that one set's working time is walked
    // while it is at hand.
    std::unordered_map<const OmDateSet*, std::vector<TimeRequest*>> by_time;
    for (const auto& owned : m_owned) {
        TimeRequest* r = owned.get();
        r->set_isallocated(false);
        if (r->get_duration() > 0 && r->get_due().is_ok()) {
            by_time[&get_dateset(*r)].push_back(r);
        }
    }
    for (const auto& group : by_time) {
        for (TimeRequest* r : group.second) {
            r->set_must_start(group.first->time_before(r->get_due(), r->get_duration()));
        }
    }
    // Due dates move back along the links and starts forward, each request
    // settled once in the order of the links: a request takes the earliest
    // must-start of all that wait for it, directly or not (an appointment
    // hands on its own start, but lets an earlier date from beyond it
    // through), and the latest finish of all it waits for. Walking the
    // links from every request instead would settle a chain again for
    // every later link.
    const std::vector<TimeRequest*> order = linked_order();
    std::vector<Handed> onward(m_owned.size());
    const OmDate now = OmDateUtils::now();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        TimeRequest& r = **it;
        Handed in;
        for (int s : r.get_rdepend()) {
            ++m_stats.upgrade_steps;
            keep(in, onward[static_cast<std::size_t>(s)], false);
        }
        Handed& out = onward[static_cast<std::size_t>(r.get_id())];
        if (r.get_entry_type() == 'A') {
            out = {r.get_start(), r.get_entry_id()};
        } else {
            if (in.date.is_ok() && (!r.get_due().is_ok() || r.get_due() > in.date)) {
                r.set_due(in.date, in.source);
                r.set_must_start(get_dateset(r).time_before(in.date, r.get_duration()));
            }
            if (r.get_due().is_ok()) {
                out = {r.get_must_start(), r.get_entry_id()};
            }
        }
        keep(out, in, false);
        if (stopping()) {
            return OmErrC_ok;
        }
    }
    std::fill(onward.begin(), onward.end(), Handed());
    for (TimeRequest* request : order) {
        TimeRequest& r = *request;
        Handed in;
        for (int p : r.get_depend()) {
            ++m_stats.upgrade_steps;
            keep(in, onward[static_cast<std::size_t>(p)], true);
        }
        Handed& out = onward[static_cast<std::size_t>(r.get_id())];
        if (r.get_entry_type() == 'A') {
            out = {r.get_due(), r.get_entry_id()};
        } else {
            if (in.date.is_ok() && (!r.get_start().is_ok() || r.get_start() < in.date)) {
                r.set_start(in.date, in.source);
            }
            const OmDate base =
                (!r.get_start().is_ok() || r.get_start() < now) ? now : r.get_start();
            out = {get_dateset(r).time_after(base, r.get_duration()), r.get_entry_id()};
        }
        keep(out, in, true);
        if (stopping()) {
            return OmErrC_ok;
        }
    }
    m_stats.deepest_upgrade = m_request.empty() ? 0 : 1;
    return OmErrC_ok;
}
