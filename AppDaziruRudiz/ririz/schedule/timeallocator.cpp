// The allocator itself: its requests' storage, the run (allocate, complete)
// and the plan's digest. The steps live in files named for them:
// allocatorstart, allocatorrequests, allocatordeps, allocatorupgrade,
// allocatorfillshort, allocatorholds, allocatorplace (with allocatorwalk and
// allocatorline), allocatorpull and allocatoravail.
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

// Folds a number into the hash one byte at a time, lowest first, with the xor before the multiply
// as in FNV-1a. All eight bytes go in whatever the value: 258 gives 2, then 1, then six zeros.
// Shifting rather than reading memory keeps the result independent of the machine's byte order.
void mix(std::uint64_t& h, std::int64_t value)
{
    for (int i = 0; i < 8; ++i) {
        h ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xffU;
        h *= 1099511628211ULL;
    }
}

void mix_date(std::uint64_t& h, const OmDate& date)
{
    // A date without a usable time goes in as one marker, and blank and invalid get different
    // ones, so a change from one to the other changes the digest.
    if (!date.is_ok()) {
        mix(h, date.is_blank() ? -1 : -2);
        return;
    }
    mix(h, date.get_time_t());
    mix(h, date.get_microsecond());
}
} // namespace

void TimeRequestRelease::operator()(TimeRequest* request) const
{
    // Runs the destructor only. The request lies inside a larger block, so deleting it would hand
    // the heap an address it never gave out.
    request->~TimeRequest();
}

TimeRequest* TimeAllocator::make_request(int id)
{
    // The request is built in place in the block's storage. The result has to go into m_owned,
    // whose deleter is what later ends it.
    return new (m_blocks->take()) TimeRequest(id);
}

TimeRequest* TimeAllocator::copy_request(const TimeRequest& other)
{
    return new (m_blocks->take()) TimeRequest(other);
}

TimeAllocator::TimeAllocator() : m_blocks(std::make_unique<Blocks>())
{
    set_defaults(false);
}

// The default constructor runs first, so the assignment finds a valid block store to clear and
// fill.
TimeAllocator::TimeAllocator(const TimeAllocator& other) : TimeAllocator()
{
    *this = other;
}

TimeAllocator& TimeAllocator::operator=(const TimeAllocator& other)
{
    if (this != &other) {
        // Clearing first ends the old requests and gives fresh blocks for the copies.
        set_defaults(true);
        m_enteredPriority = other.m_enteredPriority;
        // The places are kept one to one, since a request's id is its index here; an empty place
        // stays empty.
        m_owned.resize(other.m_owned.size());
        for (std::size_t i = 0; i < other.m_owned.size(); ++i) {
            if (other.m_owned[i]) {
                m_owned[i].reset(copy_request(*other.m_owned[i]));
                // The copy still points at the set of the other allocator, which may go before
                // this one does. Sets are not copied, so get_dateset gives m_unsetTime for these
                // requests.
                m_owned[i]->set_set(nullptr);
            }
        }
        for (const TimeRequest* r : other.m_request) {
            // The run's order is rebuilt by id so that it points at this allocator's copies and
            // not at the other's requests.
            m_request.push_back(get_request_by_id(r->get_id()));
        }
    }
    return *this;
}

// Members are destroyed in reverse order of declaration: m_owned is declared after m_blocks, so
// the requests end while their storage still exists. Changing that order in the class would break
// this.
TimeAllocator::~TimeAllocator() = default;

bool TimeAllocator::operator==(const TimeAllocator& other) const
{
    // Requests are compared place by place in the run's order, so the same requests in another
    // order are unequal. Sets, window and statistics do not count.
    if (m_request.size() != other.m_request.size()) {
        return false;
    }
    for (std::size_t i = 0; i < m_request.size(); ++i) {
        if (!(*m_request[i] == *other.m_request[i])) {
            return false;
        }
    }
    return true;
}

void TimeAllocator::set_defaults(bool)
{
    // The order matters at the end: m_owned must be emptied before m_blocks is replaced, because
    // the destructors still work on the old blocks. The calendar, the stop test, the window and
    // the statistics are left as they are.
    m_enteredPriority.clear();
    m_requestSets.clear();
    m_request.clear();
    m_listPosition.clear();
    m_owned.clear();
    m_blocks = std::make_unique<Blocks>();
}

TimeRequest* TimeAllocator::get_request_by_id(int id) const
{
    // The id is used directly as an index, so anything outside the list gives null.
    if (id < 0 || id >= static_cast<int>(m_owned.size())) {
        return nullptr;
    }
    return m_owned[static_cast<std::size_t>(id)].get();
}

const OmDateSet& TimeAllocator::get_dateset(const TimeRequest& request) const
{
    // A request without a set gets a reference to a member, so the reference stays valid as long
    // as the allocator.
    return request.get_set() != nullptr ? request.get_set()->get_current_time() : m_unsetTime;
}

int TimeAllocator::allocate(Zizev& ririz)
{
    {
        CpuClock clock(m_stats.upgrade_seconds);
        OM_PROPAGATE(upgrade_times());
    }
    // A stop returns the same code as success; the caller has to ask stopping() to tell them
    // apart.
    if (stopping()) {
        return OmErrC_ok;
    }
    m_handedStart.resize(m_owned.size());
    // Each request drops the time it held and needs its whole duration again. Its start is noted
    // here, after upgrade_times has handed dates along the links and before a placement can move
    // it; noted later, the handed-down date would be lost.
    for (const auto& owned : m_owned) {
        owned->set_isallocated(false);
        m_handedStart[static_cast<std::size_t>(owned->get_id())] = {owned->get_start(),
                                                                    owned->get_start_source()};
    }
    {
        CpuClock clock(m_stats.assign_seconds);
        for (const auto& set : m_requestSets) {
            set->set_placed_after(true);
            const int r = set->assign(m_stop);
            // The result is kept until the set's statistics are added, so a set that fails is
            // counted too.
            m_stats.steps.add(set->get_stats());
            OM_PROPAGATE(r);
            if (stopping()) {
                return OmErrC_ok;
            }
        }
    }
    CpuClock keep(m_stats.keep_seconds);
    // This needs all sets placed, since work in one set may wait for work in another.
    OM_PROPAGATE(keep_dependencies(ririz));
    return OmErrC_ok;
}

// Hands the placed requests back to their entries with a counting sort: count the requests of each
// entry, turn the counts into block starts, drop each request into its block, then order each
// block by list position.
int TimeAllocator::complete(Zizev& ririz)
{
    CpuClock clock(m_stats.complete_seconds);
    // Each entry's requests, in list order, go in as one merge. Entries
    // take their results independently of each other, so they are visited
    // in the order their requests were made, which is the order both lie
    // in memory; only within an entry does the list order count.
    note_list_positions();
    // Each entry's requests lie together in one block of a single list:
    // an entry's requests are made one after another, so its place is
    // looked up only where the entry changes, and no entry needs a list of
    // its own.
    std::vector<RirizEntry*> entries;
    std::vector<int> entry_of(m_owned.size(), -1); // by place in m_owned
    std::vector<std::size_t> first{0};             // each entry's block, then the end
    {
        std::unordered_map<int, int> at;
        int last_id = 0;
        int last = -1;
        bool any = false;
        for (std::size_t i = 0; i < m_owned.size(); ++i) {
            const int id = m_owned[i]->get_entry_id();
            // The flag is needed for the first request, whose entry id could equal the starting
            // value of last_id.
            if (!any || id != last_id) {
                any = true;
                last_id = id;
                const auto found = at.find(id);
                if (found != at.end()) {
                    last = found->second;
                } else if (RirizEntry* entry = ririz.get_entry_id(id)) {
                    last = static_cast<int>(entries.size());
                    at.emplace(id, last);
                    entries.push_back(entry);
                    first.push_back(0);
                } else {
                    // A request whose entry the project does not find stays at -1 and is left out
                    // of the counts and the blocks alike.
                    last = -1;
                }
            }
            entry_of[i] = last;
            if (last >= 0) {
                // Counted one place further on, so that the sums below turn counts into starts.
                // Requests of entries A, A, B, A give 0, 3, 1.
                ++first[static_cast<std::size_t>(last) + 1];
            }
        }
    }
    // Running sums: 0, 3, 1 becomes 0, 3, 4, so A has places 0 to 2 and B has place 3.
    for (std::size_t k = 1; k < first.size(); ++k) {
        first[k] += first[k - 1];
    }
    std::vector<const TimeRequest*> grouped(first.back());
    {
        // The next free place in each block; the last number is the end of the list and no entry's
        // start, so it is dropped.
        std::vector<std::size_t> fill(first.begin(), first.end() - 1);
        for (std::size_t i = 0; i < m_owned.size(); ++i) {
            if (entry_of[i] >= 0) {
                grouped[fill[static_cast<std::size_t>(entry_of[i])]++] = m_owned[i].get();
            }
        }
    }
    std::vector<EntryPlan::PredictedPart> parts;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const auto begin = grouped.begin() + static_cast<std::ptrdiff_t>(first[k]);
        const auto end = grouped.begin() + static_cast<std::ptrdiff_t>(first[k + 1]);
        if (end - begin > 1) {
            std::sort(begin, end, [this](const TimeRequest* a, const TimeRequest* b) {
                return m_listPosition[static_cast<std::size_t>(a->get_id())] <
                       m_listPosition[static_cast<std::size_t>(b->get_id())];
            });
        }
        parts.clear();
        for (auto it = begin; it != end; ++it) {
            const TimeRequest* r = *it;
            // The part points at the request's own slots instead of copying them, so the requests
            // must outlive the call to add_predicted.
            parts.push_back({r->get_planned_start(), r->get_must_start(), &r->get_allocated(),
                             r->get_start(), r->get_start_source(), r->get_due(),
                             r->get_due_source(), r->get_pretime()});
        }
        entries[k]->edit_plan().add_predicted(parts);
    }
    return OmErrC_ok;
}

int TimeAllocator::run(Zizev& ririz, const ResourceCalendar* calendar, std::function<bool()> stop,
                       TimeAllocatorStats* stats)
{
    TimeAllocator allocator;
    allocator.set_default_calendar(calendar);
    allocator.set_stop_test(std::move(stop));
    // A stopped run ends at once: its work has been superseded, and writing
    // half a plan back would only delay the run that replaces it.
    int r = allocator.start(ririz);
    // The stop test is asked again before each phase, since a phase that was stopped also returns
    // without an error.
    if (!isomwarn(r) && !allocator.stopping()) {
        r = allocator.allocate(ririz);
    }
    if (!isomwarn(r) && !allocator.stopping()) {
        r = allocator.complete(ririz);
    }
    // Filled after an error or a stop as well, with whatever the phases had gathered by then.
    if (stats != nullptr) {
        *stats = allocator.get_stats();
    }
    return r;
}

std::uint64_t TimeAllocator::digest(const Zizev& ririz)
{
    std::uint64_t h = 1469598103934665603ULL;
    visit_entries(ririz, [&h](const RirizEntry& e) {
        const EntryPlan& plan = e.get_plan();
        mix(h, e.get_id());
        const OmDateSet& predicted = plan.get_predicted();
        // The count goes in ahead of the slots, so the dates that follow cannot be taken for
        // further slots.
        mix(h, predicted.size());
        for (int i = 0; i < predicted.size(); ++i) {
            mix_date(h, predicted[i].m_date.m_start);
            mix_date(h, predicted[i].m_date.m_end);
        }
        mix_date(h, plan.get_plannedstart());
        mix_date(h, plan.get_muststart());
    });
    return h;
}

std::ostream& TimeAllocator::dump(std::ostream& os, int indent) const
{
    OmDump d("TimeAllocator", os, indent);
    for (std::size_t i = 0; i < m_request.size(); ++i) {
        // The number shown is the place in the run's order, not the request's id.
        d.write_heading("m_request", static_cast<int>(i));
        m_request[i]->dump(os, indent + 1);
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const TimeAllocator& allocator)
{
    return allocator.dump(os, 0);
}
