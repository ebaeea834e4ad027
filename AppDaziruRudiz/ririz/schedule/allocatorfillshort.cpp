// Fill-short: work left short gets the time still free once all it waits
// for is done.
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

int TimeAllocator::fill_short(std::vector<OmDate>& ends, std::vector<char>& unfinished,
                              std::vector<int>& waited)
{
    // Work left short gets the time still free once all it waits for is
    // done: moving and withdrawing work above frees time no request was
    // offered, and the loop's own last moves can leave work short while
    // time after its start-after date lies free. The requests take it
    // most urgent first, as the loop takes them (equal priorities in the
    // run's order), each from its earliest start on; work withdrawn
    // because what it waited for was short follows once that is done.
    note_list_positions();
    const auto later_turn = [this](const TimeRequest* a, const TimeRequest* b) {
        if (a->get_priority() != b->get_priority()) {
            return a->get_priority() < b->get_priority();
        }
        return m_listPosition[static_cast<std::size_t>(a->get_id())] >
               m_listPosition[static_cast<std::size_t>(b->get_id())];
    };
    std::priority_queue<TimeRequest*, std::vector<TimeRequest*>, decltype(later_turn)> ready(
        later_turn);
    const auto placed_here = [](const TimeRequest& r) {
        return r.get_entry_type() == 'T' && r.get_set() != nullptr && r.get_duration() > 0;
    };
    const auto waits = [&unfinished](const TimeRequest& r) {
        for (int p : r.get_depend()) {
            if (unfinished[static_cast<std::size_t>(p)] != 0) {
                return true;
            }
        }
        return false;
    };
    for (const auto& owned : m_owned) {
        const TimeRequest& r = *owned;
        if (placed_here(r) && r.get_remaining() > 0 && !waits(r)) {
            ready.push(owned.get());
        }
    }
    if (ready.empty()) {
        return OmErrC_ok;
    }
    // A request done at last lets those waiting on it go: through an
    // appointment or work placed elsewhere, as the pass above hands on.
    std::vector<int> done;
    const auto release = [&](const TimeRequest& finished) {
        done.assign(finished.get_rdepend().begin(), finished.get_rdepend().end());
        while (!done.empty()) {
            TimeRequest& s = *m_owned[static_cast<std::size_t>(done.back())];
            done.pop_back();
            const auto id = static_cast<std::size_t>(s.get_id());
            if (unfinished[id] == 0 || waits(s)) {
                continue;
            }
            if (placed_here(s)) {
                if (s.get_remaining() > 0) {
                    ready.push(&s);
                }
                continue;
            }
            OmDate after;
            for (int p : s.get_depend()) {
                const OmDate& end = ends[static_cast<std::size_t>(p)];
                if (end.is_ok() && (!after.is_ok() || end > after)) {
                    after = end;
                }
            }
            ends[id] = s.get_entry_type() == 'A' && !(after.is_ok() && after > s.get_due())
                           ? s.get_due()
                           : after;
            unfinished[id] = 0;
            done.insert(done.end(), s.get_rdepend().begin(), s.get_rdepend().end());
        }
    };
    while (!ready.empty()) {
        TimeRequest& r = *ready.top();
        ready.pop();
        const auto id = static_cast<std::size_t>(r.get_id());
        OmDate after;
        int source = -1;
        for (int p : r.get_depend()) {
            const OmDate& end = ends[static_cast<std::size_t>(p)];
            if (end.is_ok() && (!after.is_ok() || end > after)) {
                after = end;
                source = m_owned[static_cast<std::size_t>(p)]->get_entry_id();
            }
        }
        TimeRequestSet& set = *r.get_set();
        if (r.get_allocated().size() == 0 && after.is_ok() &&
            (!r.get_start().is_ok() || r.get_start() < after)) {
            OM_PROPAGATE(set.place_after(r, after, source));
        } else {
            const OmDate from = after.is_ok() && (!r.get_start().is_ok() || r.get_start() < after)
                                    ? after
                                    : r.get_start();
            OM_PROPAGATE(set.place_rest(r, from));
        }
        ++m_stats.filled;
        if (r.get_remaining() > 0) {
            continue;
        }
        waited[id] = -1;
        unfinished[id] = 0;
        ends[id] = r.get_allocated().end();
        release(r);
        if (stopping()) {
            return OmErrC_ok;
        }
    }
    return OmErrC_ok;
}
