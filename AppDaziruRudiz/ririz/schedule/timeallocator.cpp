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

#include <sys/mman.h>

namespace
{

// The project's entries in tree order, parents before their children.
template <class F> void visit_entries(const Zizev& ririz, F visit)
{
    // Depth first without recursion: a deep tree cannot exhaust the stack.
    std::vector<RirizEntry*> work;
    for (int i = ririz.get_nentries() - 1; i >= 0; --i) {
        if (RirizEntry* e = ririz.get_entry_index(i)) {
            work.push_back(e);
        }
    }
    while (!work.empty()) {
        RirizEntry* e = work.back();
        work.pop_back();
        visit(*e);
        for (int c = e->get_nchildren() - 1; c >= 0; --c) {
            if (RirizEntry* child = e->get_child_no(c)) {
                work.push_back(child);
            }
        }
    }
}

void mix(std::uint64_t& h, std::int64_t value)
{
    for (int i = 0; i < 8; ++i) {
        h ^= static_cast<std::uint64_t>(value >> (8 * i)) & 0xffU;
        h *= 1099511628211ULL;
    }
}

void mix_date(std::uint64_t& h, const OmDate& date)
{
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
    request->~TimeRequest();
}

struct TimeAllocator::Blocks {
    static constexpr std::size_t C_PerBlock = 1024;
    struct alignas(TimeRequest) Place {
        unsigned char bytes[sizeof(TimeRequest)];
    };
    static constexpr std::size_t C_BlockBytes = C_PerBlock * sizeof(Place);
    struct Release {
        bool mapped = false;
        void operator()(Place* block) const
        {
            if (mapped) {
                munmap(block, C_BlockBytes);
            } else {
                delete[] block;
            }
        }
    };
    std::vector<std::unique_ptr<Place[], Release>> blocks;
    std::size_t used = C_PerBlock; // in the last block
    // A background pass's requests are mapped apart from the heap: they go
    // back to the system when the pass ends, where in the heap, made while
    // the live project and its copy are both there, they would raise its
    // high-water mark for good.
    bool mapped = false;

    void* take()
    {
        if (used == C_PerBlock) {
            void* room = mapped ? mmap(nullptr, C_BlockBytes, PROT_READ | PROT_WRITE,
                                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0)
                                : MAP_FAILED;
            if (room != MAP_FAILED) {
                blocks.emplace_back(static_cast<Place*>(room), Release{true});
            } else {
                blocks.emplace_back(new Place[C_PerBlock], Release{false});
            }
            used = 0;
        }
        return &blocks.back()[used++];
    }
};

TimeRequest* TimeAllocator::make_request(int id)
{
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

TimeAllocator::TimeAllocator(const TimeAllocator& other) : TimeAllocator()
{
    *this = other;
}

TimeAllocator& TimeAllocator::operator=(const TimeAllocator& other)
{
    if (this != &other) {
        set_defaults(true);
        m_owned.resize(other.m_owned.size());
        for (std::size_t i = 0; i < other.m_owned.size(); ++i) {
            if (other.m_owned[i]) {
                m_owned[i].reset(copy_request(*other.m_owned[i]));
                m_owned[i]->set_set(nullptr);
            }
        }
        for (const TimeRequest* r : other.m_request) {
            m_request.push_back(get_request_by_id(r->get_id()));
        }
    }
    return *this;
}

TimeAllocator::~TimeAllocator() = default;

bool TimeAllocator::operator==(const TimeAllocator& other) const
{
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
    m_requestSets.clear();
    m_request.clear();
    m_listPosition.clear();
    m_owned.clear();
    m_blocks = std::make_unique<Blocks>();
}

TimeRequest* TimeAllocator::get_request_by_id(int id) const
{
    if (id < 0 || id >= static_cast<int>(m_owned.size())) {
        return nullptr;
    }
    return m_owned[static_cast<std::size_t>(id)].get();
}

const OmDateSet& TimeAllocator::get_dateset(const TimeRequest& request) const
{
    return request.get_set() != nullptr ? request.get_set()->get_current_time() : m_unsetTime;
}

// --- start ---------------------------------------------------------------------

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
                const std::vector<TimeRequest*>& lists =
                    mine != own.end() ? mine->second[first_of[t]] : none;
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

int TimeAllocator::create_requests(Zizev& ririz, RirizEntry& top, const OmDate& end)
{
    // Depth first through the tree with a work list, children in order.
    std::vector<RirizEntry*> work{&top};
    while (!work.empty()) {
        RirizEntry& entry = *work.back();
        work.pop_back();
        entry.clear_predicted(false);
        if (entry.get_nchildren() > 0) {
            for (int c = entry.get_nchildren() - 1; c >= 0; --c) {
                if (RirizEntry* child = entry.get_child_no(c)) {
                    work.push_back(child);
                }
            }
            continue;
        }
        const char type = entry.get_entrytype();
        if (!((type == 'T' && !entry.is_complete()) || type == 'A')) {
            continue;
        }
        OM_PROPAGATE(entry.edit_erepeat().generate_slots(true, m_range));
        const OmDateRepeat& rule = entry.get_repeat();
        const bool mandatory = !(rule.days_between() < 1.0 && rule.get_workday().first != 0);
        const std::vector<OmDateSlot>& occurrences = rule.get_slots();
        for (std::size_t i = 0; i < occurrences.size(); ++i) {
            const int id = static_cast<int>(m_owned.size());
            m_owned.emplace_back(make_request(id));
            TimeRequest* request = m_owned.back().get();
            const int r =
                request->initialise(ririz, entry, static_cast<int>(i), occurrences[i], mandatory);
            if (isomwarn(r)) {
                m_owned.pop_back();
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
    if (date.is_blank()) {
        key = ~std::uint64_t{0};
        return true;
    }
    const int year = date.get_year();
    const int day = date.get_day_of_year();
    const int second = date.get_second_of_day();
    const int micro = date.get_microsecond();
    if (!date.is_ok() || year < 0 || year >= 100000 || day < 0 || day >= (1 << 9) || second < 0 ||
        second >= (1 << 17) || micro < 0 || micro >= (1 << 20)) {
        return false;
    }
    key = static_cast<std::uint64_t>(year) << 46 | static_cast<std::uint64_t>(day) << 37 |
          static_cast<std::uint64_t>(second) << 20 | static_cast<std::uint64_t>(micro);
    return true;
}

int TimeAllocator::assign_dependencies(Zizev& ririz)
{
    // The list is sorted on copies of the keys, and each request's id is
    // noted beside its place: the work below then reads these blocks in
    // order instead of fetching requests from all over memory.
    const std::size_t n = m_request.size();
    struct Keyed {
        OmDate key;
        TimeRequest* request;
        int id;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(n);
    if (m_listPosition.size() == n && n == m_owned.size()) {
        // The keys are read in the order the requests were made and put
        // in the list's order by the places the last sort noted.
        keyed.resize(n);
        for (const auto& owned : m_owned) {
            const TimeRequest& r = *owned;
            const auto at =
                n - 1 -
                static_cast<std::size_t>(m_listPosition[static_cast<std::size_t>(r.get_id())]);
            keyed[at] = {TimeRequest::end_key(r), owned.get(), r.get_id()};
        }
    } else {
        for (auto it = m_request.rbegin(); it != m_request.rend(); ++it) {
            const TimeRequest& r = **it;
            keyed.push_back({TimeRequest::end_key(r), *it, r.get_id()});
        }
    }
    // Sorted on numbers where every key has one: the same order, without a
    // call per comparison.
    std::vector<std::uint64_t> order(n);
    bool numbered = true;
    for (std::size_t i = 0; i < n && numbered; ++i) {
        numbered = date_order_key(keyed[i].key, order[i]);
    }
    if (numbered) {
        std::vector<std::pair<std::uint64_t, std::size_t>> by(n);
        for (std::size_t i = 0; i < n; ++i) {
            by[i] = {order[i], i};
        }
        std::sort(by.begin(), by.end()); // the places break ties, as a stable sort
        std::vector<Keyed> sorted;
        sorted.reserve(n);
        for (const auto& b : by) {
            sorted.push_back(keyed[b.second]);
        }
        keyed.swap(sorted);
    } else {
        std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
            return TimeRequest::compare_date_keys(b.key, a.key) != 0;
        });
    }
    std::vector<int> id_at(n);
    for (std::size_t i = 0; i < n; ++i) {
        m_request[i] = keyed[i].request;
        id_at[i] = keyed[i].id;
    }
    keyed = std::vector<Keyed>();

    // Each entry with requests gets a number, in the order its requests
    // were made (the order they lie in memory), and the positions of its
    // requests in this order lie together in one block, ascending, so that
    // "the nearest before, else the first after" needs no scan of the list.
    std::unordered_map<int, int> slot_of_entry;
    std::vector<int> entry_of_slot;
    std::vector<int> slot_of_id(m_owned.size(), 0);
    {
        int last_entry = 0;
        int last_slot = -1;
        for (const auto& owned : m_owned) {
            const int e = owned->get_entry_id();
            if (last_slot < 0 || e != last_entry) {
                const auto made =
                    slot_of_entry.emplace(e, static_cast<int>(entry_of_slot.size())).first;
                if (made->second == static_cast<int>(entry_of_slot.size())) {
                    entry_of_slot.push_back(e);
                }
                last_entry = e;
                last_slot = made->second;
            }
            slot_of_id[static_cast<std::size_t>(owned->get_id())] = last_slot;
        }
    }
    const std::size_t entry_count = entry_of_slot.size();
    std::vector<int> slot_at(n);
    std::vector<int> first_position(entry_count + 1, 0);
    for (std::size_t i = 0; i < n; ++i) {
        slot_at[i] = slot_of_id[static_cast<std::size_t>(id_at[i])];
        ++first_position[static_cast<std::size_t>(slot_at[i]) + 1];
    }
    for (std::size_t k = 0; k < entry_count; ++k) {
        first_position[k + 1] += first_position[k];
    }
    std::vector<int> positions(n);
    {
        std::vector<int> fill(first_position.begin(), first_position.end() - 1);
        for (std::size_t i = 0; i < n; ++i) {
            positions[static_cast<std::size_t>(fill[static_cast<std::size_t>(slot_at[i])]++)] =
                static_cast<int>(i);
        }
    }
    struct Range {
        const int* begin;
        const int* end;
        std::size_t size() const { return static_cast<std::size_t>(end - begin); }
    };
    const auto positions_of = [&](int slot) {
        const auto k = static_cast<std::size_t>(slot);
        return Range{positions.data() + first_position[k],
                     positions.data() + first_position[k + 1]};
    };
    const auto slot_of = [&slot_of_entry](int entry) {
        const auto found = slot_of_entry.find(entry);
        return found != slot_of_entry.end() ? found->second : -1;
    };
    // Each request links to the requests of the nearest entries its entry
    // waits for: the open entries with requests reached over the links the
    // dependency calculation took, passing through complete entries and
    // those without requests. What lies further back follows along the
    // links, so a chain costs a link per step instead of one per pair. An
    // entry none of whose requests the request can follow (all come after
    // it and start at or after its due date) is passed through, as the
    // entries behind it are still waited for. An entry whose list was given
    // as it is links to that whole list. Worked out once per entry.
    std::vector<std::vector<int>> nearest(entry_count);
    std::vector<char> takes_over(entry_count, 0);
    {
        std::vector<int> todo;
        std::unordered_set<int> seen;
        for (std::size_t k = 0; k < entry_count; ++k) {
            const int id = entry_of_slot[k];
            std::vector<int>& out = nearest[k];
            const RirizEntry* entry = ririz.get_entry_id(id);
            if (entry == nullptr) {
                continue;
            }
            const EntryDepend& own = entry->get_depend();
            if (own.get_taken_over().empty()) {
                if (own.has_full_depends()) {
                    out = own.get_full_depends();
                }
                continue;
            }
            takes_over[k] = 1;
            seen.clear();
            seen.insert(id);
            todo.assign(own.get_taken_over().begin(), own.get_taken_over().end());
            while (!todo.empty()) {
                const int at = todo.back();
                todo.pop_back();
                if (!seen.insert(at).second) {
                    continue;
                }
                const RirizEntry* next = ririz.get_entry_id(at);
                if (next == nullptr) {
                    continue;
                }
                const EntryDepend& d = next->get_depend();
                if (!d.was_complete() && slot_of(at) >= 0) {
                    out.push_back(at);
                    continue;
                }
                todo.insert(todo.end(), d.get_taken_over().begin(), d.get_taken_over().end());
            }
            std::sort(out.begin(), out.end());
        }
    }
    // The request an entry's requests offer to the request at a position:
    // the nearest before it, else the first after it that starts before
    // its due date; or none.
    const auto choose = [this](const Range& at, std::size_t i) -> TimeRequest* {
        const auto before = std::lower_bound(at.begin, at.end, static_cast<int>(i));
        if (before != at.begin) {
            return m_request[static_cast<std::size_t>(*(before - 1))];
        }
        const TimeRequest& r = *m_request[i];
        for (auto it = std::upper_bound(at.begin, at.end, static_cast<int>(i)); it != at.end;
             ++it) {
            TimeRequest* q = m_request[static_cast<std::size_t>(*it)];
            if (!q->get_start().is_ok() || !r.get_due().is_ok() || q->get_start() < r.get_due()) {
                return q;
            }
        }
        return nullptr;
    };
    // A request reaches over a link all that the linked request reaches,
    // save what that one could not link to (or links to a request of its
    // own choosing, for entries with several): those it looks at itself.
    // Each request is linked after the ones it links to, with a work list.
    std::vector<std::size_t> position(m_owned.size(), 0);
    m_listPosition.assign(m_owned.size(), 0);
    for (std::size_t i = 0; i < n; ++i) {
        position[static_cast<std::size_t>(id_at[i])] = i;
        m_listPosition[static_cast<std::size_t>(id_at[i])] = static_cast<int>(i);
    }
    enum { E_New, E_Linking, E_Linked };
    std::vector<char> state(m_owned.size(), E_New);
    std::vector<std::vector<int>> unreached(m_owned.size());
    struct Frame {
        std::size_t at = 0;
        bool links = false;
        std::vector<int> work;
        std::unordered_set<int> met;
        int waits = -1; // the linked request being linked first
    };
    // The frames above the depth are kept for their work lists' room: a
    // fresh list per request cost an allocation each.
    std::vector<Frame> stack;
    std::size_t depth = 0;
    const auto open = [&](std::size_t i) {
        state[static_cast<std::size_t>(id_at[i])] = E_Linking;
        const auto k = static_cast<std::size_t>(slot_at[i]);
        if (depth == stack.size()) {
            stack.emplace_back();
        }
        Frame& f = stack[depth++];
        f.at = i;
        f.links = takes_over[k] != 0;
        const std::vector<int>& first = nearest[k];
        f.work.assign(first.rbegin(), first.rend());
        if (!f.met.empty()) {
            std::unordered_set<int>().swap(f.met);
        }
        f.waits = -1;
    };
    for (std::size_t start = 0; start < n; ++start) {
        if (state[static_cast<std::size_t>(id_at[start])] != E_New) {
            continue;
        }
        open(start);
        while (depth > 0) {
            Frame& f = stack[depth - 1];
            TimeRequest& r = *m_request[f.at];
            const auto own = static_cast<std::size_t>(id_at[f.at]);
            if (f.waits >= 0) {
                const std::vector<int>& more = unreached[static_cast<std::size_t>(f.waits)];
                f.work.insert(f.work.end(), more.rbegin(), more.rend());
                f.waits = -1;
            }
            if (f.work.empty()) {
                state[own] = E_Linked;
                --depth;
                continue;
            }
            const int d = f.work.back();
            f.work.pop_back();
            if (f.links && !f.met.insert(d).second) {
                continue;
            }
            const int found = slot_of(d);
            if (found < 0) {
                continue;
            }
            const Range at = positions_of(found);
            if (f.links && at.size() > 1) {
                unreached[own].push_back(d);
            }
            TimeRequest* p = choose(at, f.at);
            if (p == nullptr) {
                if (f.links) {
                    unreached[own].push_back(d);
                    const std::vector<int>& beyond = nearest[static_cast<std::size_t>(found)];
                    f.work.insert(f.work.end(), beyond.rbegin(), beyond.rend());
                }
                continue;
            }
            r.add_depend(p->get_id());
            p->add_rdepend(r.get_id());
            ++m_stats.links;
            if (!f.links) {
                continue;
            }
            const auto linked = static_cast<std::size_t>(p->get_id());
            if (state[linked] == E_Linked) {
                const std::vector<int>& more = unreached[linked];
                f.work.insert(f.work.end(), more.rbegin(), more.rend());
            } else if (state[linked] == E_New) {
                f.waits = p->get_id();
                open(position[linked]);
            }
            // A request still being linked lies on a circle, reported below.
        }
    }
    return report_cycles(ririz);
}

int TimeAllocator::report_cycles(const Zizev& ririz) const
{
    // Requests left after taking away, again and again, those with no
    // predecessor left lie on or behind a cycle.
    const std::size_t n = m_owned.size();
    std::vector<int> waiting(n, 0);
    std::vector<int> ready;
    for (std::size_t i = 0; i < n; ++i) {
        waiting[i] = static_cast<int>(m_owned[i]->get_depend().size());
        if (waiting[i] == 0) {
            ready.push_back(static_cast<int>(i));
        }
    }
    std::size_t done = 0;
    while (!ready.empty()) {
        const int id = ready.back();
        ready.pop_back();
        ++done;
        for (int s : m_owned[static_cast<std::size_t>(id)]->get_rdepend()) {
            if (--waiting[static_cast<std::size_t>(s)] == 0) {
                ready.push_back(s);
            }
        }
    }
    if (done == n) {
        return OmErrC_ok;
    }
    // Walk back along unfinished predecessors until a request repeats.
    int at = -1;
    for (std::size_t i = 0; i < n && at < 0; ++i) {
        if (waiting[i] > 0) {
            at = static_cast<int>(i);
        }
    }
    std::vector<int> seen(n, -1);
    std::vector<int> path;
    while (seen[static_cast<std::size_t>(at)] < 0) {
        seen[static_cast<std::size_t>(at)] = static_cast<int>(path.size());
        path.push_back(at);
        for (int p : m_owned[static_cast<std::size_t>(at)]->get_depend()) {
            if (waiting[static_cast<std::size_t>(p)] > 0) {
                at = p;
                break;
            }
        }
    }
    std::string names;
    for (std::size_t k = static_cast<std::size_t>(seen[static_cast<std::size_t>(at)]);
         k < path.size(); ++k) {
        const int entry_id = m_owned[static_cast<std::size_t>(path[k])]->get_entry_id();
        const RirizEntry* entry = ririz.get_entry_id(entry_id);
        names = (entry != nullptr ? entry->get_summary() : std::to_string(entry_id)) +
                (names.empty() ? "" : " -> ") + names;
    }
    return omwarnuser(OmErrC_InvalidValue, OMLOC,
                      "The tasks depend on each other in a circle (%s); the plan was not "
                      "calculated.",
                      names.c_str());
}

// --- allocate ------------------------------------------------------------------

namespace
{
// A date handed along the links and the entry it came from.
struct Handed {
    OmDate date;
    int source = -1;
};

// Keeps the earlier (or, later, the later) of two dates handed on; the one
// held wins a tie.
void keep(Handed& held, const Handed& other, bool later)
{
    if (!other.date.is_ok()) {
        return;
    }
    if (!held.date.is_ok() || (later ? other.date > held.date : other.date < held.date)) {
        held = other;
    }
}

// The latest planned end of what a request waits for and whose it is, and
// whether some of it is not finished (the last such entry in waits_for).
struct Awaited {
    OmDate after;
    int source = -1;
    bool waits = false;
    int waits_for = -1;
};

// What the requests of the ids in depends wait for; entry_of gives a
// request's entry id.
template <class Depends, class EntryOf>
Awaited awaited_from(const Depends& depends, const std::vector<OmDate>& ends,
                     const std::vector<char>& unfinished, const EntryOf& entry_of)
{
    Awaited w;
    for (int p : depends) {
        const auto q = static_cast<std::size_t>(p);
        if (unfinished[q] != 0) {
            w.waits = true;
            w.waits_for = entry_of(q);
        } else if (ends[q].is_ok() && (!w.after.is_ok() || ends[q] > w.after)) {
            w.after = ends[q];
            w.source = entry_of(q);
        }
    }
    return w;
}

template <class Owned>
Awaited awaited_by(const TimeRequest& r, const std::vector<OmDate>& ends,
                   const std::vector<char>& unfinished, const Owned& owned)
{
    return awaited_from(r.get_depend(), ends, unfinished,
                        [&owned](std::size_t q) { return owned[q]->get_entry_id(); });
}

// The ids a request waits for, held apart from it.
struct IdRange {
    const int* first = nullptr;
    const int* last = nullptr;
    const int* begin() const { return first; }
    const int* end() const { return last; }
};

// What is not placed by these steps (an appointment, work without a set or
// without length) hands on what it waits for, so a chain through it holds
// as if linked past it. False for work they place.
bool hands_on(const TimeRequest& r, const OmDate& after, bool waits, std::size_t id,
              std::vector<OmDate>& ends, std::vector<char>& unfinished)
{
    if (r.get_entry_type() == 'A') {
        ends[id] = after.is_ok() && after > r.get_due() ? after : r.get_due();
    } else if (r.get_set() == nullptr || r.get_duration() == 0) {
        ends[id] = after;
    } else {
        return false;
    }
    unfinished[id] = waits ? 1 : 0;
    return true;
}

// Keeps the earliest time freed in each set.
void note_freed_in(std::unordered_map<const TimeRequestSet*, OmDate>& freed,
                   const TimeRequestSet* set, const OmDate& from)
{
    const auto at = freed.emplace(set, from).first;
    if (from < at->second) {
        at->second = from;
    }
}

// Where work may start: its own handed start, or the end of what it waits
// for when that is later, with the entry each came from.
std::pair<OmDate, int> start_after_awaited(const std::pair<OmDate, int>& own, const Awaited& w)
{
    if (w.after.is_ok() && (!own.first.is_ok() || w.after > own.first)) {
        return {w.after, w.source};
    }
    return own;
}
} // namespace

std::vector<TimeRequest*> TimeAllocator::linked_order() const
{
    // Only requests with a link take part: a date handed along the links
    // never reaches one without, nor does its placement bound another.
    // Those with nothing to wait for come first, in the order they were
    // made (the order they lie in memory), then each as the last it waits
    // for is taken. Any order in which every request comes after those it
    // waits for hands on the same dates. Any left over lie on a circle
    // (reported when linked) and come last, in the run's order.
    const std::size_t n = m_owned.size();
    std::vector<int> waiting(n, 0);
    std::vector<TimeRequest*> order;
    std::size_t linked = 0;
    for (const auto& owned : m_owned) {
        TimeRequest* r = owned.get();
        if (r->get_depend().empty() && r->get_rdepend().empty()) {
            continue;
        }
        ++linked;
        waiting[static_cast<std::size_t>(r->get_id())] = static_cast<int>(r->get_depend().size());
        if (r->get_depend().empty()) {
            order.push_back(r);
        }
    }
    for (std::size_t at = 0; at < order.size(); ++at) {
        for (int s : order[at]->get_rdepend()) {
            if (--waiting[static_cast<std::size_t>(s)] == 0) {
                order.push_back(get_request_by_id(s));
            }
        }
    }
    if (order.size() < linked) {
        for (TimeRequest* r : m_request) {
            if (waiting[static_cast<std::size_t>(r->get_id())] > 0) {
                order.push_back(r);
            }
        }
    }
    return order;
}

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

int TimeAllocator::keep_dependencies(Zizev& ririz)
{
    // Each set placed its own requests, and a successor's start-after came
    // from when its predecessor could finish on its own, not from where it
    // landed. In the order of the links, with every predecessor settled
    // first, a successor that starts too early is placed again from the
    // latest end of what it waits for. Moving work later frees time and
    // takes only free time, so no request settled before is disturbed.
    ririz.edit_checker().clear_error(OmErrC_WaitsBeyondPlan);
    const std::size_t n = m_owned.size();
    std::vector<OmDate> ends(n);
    std::vector<char> unfinished(n, 0);
    std::map<int, int> blocked_by; // entry id -> entry id it waits for
    // Among the requests whose predecessors are all settled, the one placed
    // earliest goes first (then the lower id): the order then follows from
    // what waits for what, not from which links were drawn, so links to
    // the nearest entries and links to all of them give the same plan.
    // A request without links is never placed again nor bounds another,
    // and leaving it out changes the turn of none of the others: only the
    // linked ones are gathered, in the order they were made.
    std::vector<OmDate> first(n);
    std::vector<int> waiting(n, 0);
    std::vector<TimeRequest*> linked;
    for (const auto& owned : m_owned) {
        TimeRequest* r = owned.get();
        if (r->get_depend().empty() && r->get_rdepend().empty()) {
            continue;
        }
        linked.push_back(r);
        const auto id = static_cast<std::size_t>(r->get_id());
        first[id] = r->get_allocated().size() > 0 ? r->get_allocated().start() : OmDate::C_Blank;
        waiting[id] = static_cast<int>(r->get_depend().size());
    }
    // The starts as numbers where all have one, for a cheaper comparison.
    std::vector<std::uint64_t> first_key(n, 0);
    bool numbered = true;
    for (const TimeRequest* r : linked) {
        const auto id = static_cast<std::size_t>(r->get_id());
        if (!date_order_key(first[id], first_key[id])) {
            numbered = false;
            break;
        }
    }
    const auto after_in_turn = [&first, &first_key, numbered](int a, int b) {
        const auto x = static_cast<std::size_t>(a);
        const auto y = static_cast<std::size_t>(b);
        if (numbered) {
            return first_key[y] < first_key[x] || (first_key[x] == first_key[y] && a > b);
        }
        if (first[y] < first[x]) {
            return true;
        }
        return !(first[x] < first[y]) && a > b;
    };
    std::priority_queue<int, std::vector<int>, decltype(after_in_turn)> ready(after_in_turn);
    for (TimeRequest* r : linked) {
        if (waiting[static_cast<std::size_t>(r->get_id())] == 0) {
            ready.push(r->get_id());
        }
    }
    std::vector<TimeRequest*> order;
    order.reserve(linked.size());
    std::vector<int> waited(n, -1); // withdrawn: the entry it waits for
    while (!ready.empty()) {
        TimeRequest* r = m_owned[static_cast<std::size_t>(ready.top())].get();
        ready.pop();
        order.push_back(r);
        for (int s : r->get_rdepend()) {
            if (--waiting[static_cast<std::size_t>(s)] == 0) {
                ready.push(s);
            }
        }
    }
    // Requests on a circle (reported when linked) come last as they are.
    if (order.size() < linked.size()) {
        for (TimeRequest* r : m_request) {
            if (waiting[static_cast<std::size_t>(r->get_id())] > 0) {
                order.push_back(r);
            }
        }
    }
    for (TimeRequest* request : order) {
        TimeRequest& r = *request;
        const auto id = static_cast<std::size_t>(r.get_id());
        const Awaited w = awaited_by(r, ends, unfinished, m_owned);
        if (hands_on(r, w.after, w.waits_for >= 0, id, ends, unfinished)) {
            continue;
        }
        TimeRequestSet* set = r.get_set();
        if (w.waits_for >= 0) {
            OM_PROPAGATE(set->withdraw(r));
            unfinished[id] = 1;
            waited[id] = w.waits_for;
            continue;
        }
        OmDate after = w.after;
        int source = w.source;
        const OmDateSet& held = r.get_allocated();
        if (after.is_ok() && held.size() > 0 && held.start() < after) {
            if (r.get_start().is_ok() && r.get_start() > after) {
                after = r.get_start();
                source = r.get_start_source();
            }
            OM_PROPAGATE(set->place_after(r, after, source));
            ++m_stats.moved;
        }
        if (r.get_remaining() > 0) {
            unfinished[id] = 1; // not all of its work fits in the window
        } else if (held.size() > 0) {
            ends[id] = held.end();
        }
        if (stopping()) {
            return OmErrC_ok;
        }
    }
    OM_PROPAGATE(fill_short(ends, unfinished, waited));
    OM_PROPAGATE(pull_earlier());
    // What is reported as waiting is read off the plan as it now stands:
    // work left without time because something it waits for is not done.
    std::fill(ends.begin(), ends.end(), OmDate());
    std::fill(unfinished.begin(), unfinished.end(), 0);
    for (TimeRequest* r : order) {
        const auto id = static_cast<std::size_t>(r->get_id());
        const Awaited w = awaited_by(*r, ends, unfinished, m_owned);
        if (hands_on(*r, w.after, w.waits_for >= 0, id, ends, unfinished)) {
            continue;
        }
        const OmDateSet& held = r->get_allocated();
        if (held.size() == 0 && w.waits_for >= 0) {
            blocked_by.emplace(r->get_entry_id(), w.waits_for);
            ++m_stats.unplaced;
        }
        unfinished[id] = r->get_remaining() > 0 || held.size() == 0 ? 1 : 0;
        ends[id] = held.size() > 0 ? held.end() : OmDate();
    }
    for (const auto& b : blocked_by) {
        RirizEntry* entry = ririz.get_entry_id(b.first);
        const RirizEntry* other = ririz.get_entry_id(b.second);
        if (entry == nullptr) {
            continue;
        }
        const std::string name = other != nullptr ? other->get_summary() : std::to_string(b.second);
        ririz.edit_checker().record_error(
            *entry, OmErrC_WaitsBeyondPlan, "Not Planned",
            om_sprintf("This is not planned: it waits for %s (ID %d), whose work does not "
                       "finish within the look-ahead window.",
                       name.c_str(), b.second));
    }
    if (!blocked_by.empty()) {
        omlog(OMLOC,
              "%d tasks are not planned: they wait for work that does not finish in "
              "the look-ahead window",
              static_cast<int>(blocked_by.size()));
    }
    return OmErrC_ok;
}

void TimeAllocator::note_list_positions()
{
    // Noted by the sorts; made here when the list was put together otherwise.
    if (m_listPosition.size() == m_owned.size()) {
        return;
    }
    m_listPosition.assign(m_owned.size(), 0);
    for (std::size_t i = 0; i < m_request.size(); ++i) {
        m_listPosition[static_cast<std::size_t>(m_request[i]->get_id())] = static_cast<int>(i);
    }
}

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

int TimeAllocator::place_in_turn(const std::vector<TimeRequest*>& order, std::vector<char>& placed,
                                 std::unordered_map<const TimeRequestSet*, OmDate>& freed)
{
    // The loops place each set on its own, blind to when what a request
    // waits for on other people ends, and work with a due date as late as
    // its due allows: a chain across people waits at each link behind work
    // of a lower priority placed first, and late placements run into the
    // window's end. Every request but repeating work is placed again here,
    // one after another: those it waits for first, then the higher
    // priority before the lower (among equal ones, the longest chain of
    // work still waiting on it, then the run's order), each in the earliest
    // time free from the earliest it can start. Repeating work keeps the
    // loops' place, and moves after what it waits for only where that now
    // ends later.
    const std::size_t n = m_owned.size();
    const auto floating = [](const TimeRequest& r) {
        return r.get_entry_type() == 'T' && r.get_set() != nullptr && r.get_duration() > 0 &&
               !r.get_repeating();
    };
    if (std::none_of(order.begin(), order.end(),
                     [&floating](const TimeRequest* r) { return floating(*r); })) {
        return OmErrC_ok;
    }
    // The work along the longest chain from each request on.
    std::vector<double> chain(n, 0.0);
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const TimeRequest& r = **it;
        double longest = 0.0;
        for (int s : r.get_rdepend()) {
            longest = std::max(longest, chain[static_cast<std::size_t>(s)]);
        }
        chain[static_cast<std::size_t>(r.get_id())] =
            longest + static_cast<double>(r.get_duration().get_as_seconds());
    }
    for (TimeRequest* r : order) {
        if (floating(*r) && r->get_allocated().size() > 0) {
            OM_PROPAGATE(r->get_set()->lift(*r));
        }
    }
    struct Turn {
        double priority;
        double chain;
        int position;
        int id;
    };
    const auto later_turn = [](const Turn& a, const Turn& b) {
        if (a.priority != b.priority) {
            return a.priority < b.priority;
        }
        if (a.chain != b.chain) {
            return a.chain < b.chain;
        }
        return a.position > b.position;
    };
    const auto turn_of = [&](const TimeRequest& r) {
        const auto id = static_cast<std::size_t>(r.get_id());
        return Turn{r.get_priority(), chain[id], m_listPosition[id], r.get_id()};
    };
    std::vector<int> waiting(n, 0);
    std::vector<Turn> first;
    for (const TimeRequest* r : order) {
        const auto id = static_cast<std::size_t>(r->get_id());
        waiting[id] = static_cast<int>(r->get_depend().size());
        if (waiting[id] == 0) {
            first.push_back(turn_of(*r));
        }
    }
    std::priority_queue<Turn, std::vector<Turn>, decltype(later_turn)> ready(later_turn,
                                                                             std::move(first));
    std::vector<OmDate> ends(n);
    std::vector<char> unfinished(n, 0);
    const auto note_freed = [&freed](const TimeRequestSet* set, const OmDate& from) {
        note_freed_in(freed, set, from);
    };
    while (!ready.empty()) {
        TimeRequest& r = *m_owned[static_cast<std::size_t>(ready.top().id)];
        ready.pop();
        for (int s : r.get_rdepend()) {
            if (--waiting[static_cast<std::size_t>(s)] == 0) {
                ready.push(turn_of(*m_owned[static_cast<std::size_t>(s)]));
            }
        }
        const auto id = static_cast<std::size_t>(r.get_id());
        const Awaited w = awaited_by(r, ends, unfinished, m_owned);
        if (hands_on(r, w.after, w.waits, id, ends, unfinished)) {
            continue;
        }
        TimeRequestSet* set = r.get_set();
        const OmDateSet& held = r.get_allocated();
        if (w.waits) {
            if (held.size() > 0) {
                note_freed(set, held.start());
            }
            if (held.size() > 0 || floating(r)) {
                OM_PROPAGATE(set->withdraw(r));
            }
            unfinished[id] = 1;
            continue;
        }
        const OmDate& after = w.after;
        const auto [start, from_source] = start_after_awaited(m_handedStart[id], w);
        if (floating(r)) {
            const OmDate from = start.is_ok() && start > m_start ? start : m_start;
            OM_PROPAGATE(set->pull_to(r, from, start, from_source));
            placed[id] = 1;
        } else if (held.size() > 0 && after.is_ok() && held.start() < after) {
            note_freed(set, held.start());
            OM_PROPAGATE(set->pull_to(r, after, start, from_source));
        }
        if (r.get_remaining() > 0 || held.size() == 0) {
            unfinished[id] = 1;
            continue;
        }
        ends[id] = held.end();
    }
    return OmErrC_ok;
}

int TimeAllocator::pull_earlier()
{
    // The loops place each set on its own, and keeping the dependencies
    // and filling short work move and withdraw work: time is left free
    // before work that could use it, while its person sits idle. Each
    // request, after all it waits for, on any resource, is pulled into the
    // earliest time left free from the earliest it can start: its own
    // start-after date as the links handed it on, and the end of what it
    // waits for as placed. Among those whose predecessors are settled the
    // most urgent goes first, as in the loops, so it has the first claim
    // on time both could use. Work only ever moves earlier and never past
    // the end of what it waits for, so no link breaks; time one request
    // frees can open time for one taken before it, so the rounds go on
    // until none moves.
    note_list_positions();
    const std::size_t n = m_owned.size();
    if (m_handedStart.size() != n) {
        return OmErrC_ok;
    }
    // The order is the same in every round: worked out once, on copies of
    // the keys.
    struct Turn {
        double priority;
        int position;
        int id;
    };
    const auto later_turn = [](const Turn& a, const Turn& b) {
        if (a.priority != b.priority) {
            return a.priority < b.priority;
        }
        return a.position > b.position;
    };
    const auto turn_of = [this](const TimeRequest& r) {
        return Turn{r.get_priority(), m_listPosition[static_cast<std::size_t>(r.get_id())],
                    r.get_id()};
    };
    std::vector<TimeRequest*> order;
    order.reserve(n);
    {
        std::vector<int> waiting(n, 0);
        std::vector<Turn> first;
        first.reserve(n);
        for (const auto& owned : m_owned) {
            const TimeRequest& r = *owned;
            // Repeating work stays where the loops put it: without links it
            // is nothing to any other request either.
            if (r.get_repeating() && r.get_depend().empty() && r.get_rdepend().empty()) {
                continue;
            }
            const auto id = static_cast<std::size_t>(r.get_id());
            waiting[id] = static_cast<int>(r.get_depend().size());
            if (waiting[id] == 0) {
                first.push_back(turn_of(r));
            }
        }
        std::priority_queue<Turn, std::vector<Turn>, decltype(later_turn)> ready(later_turn,
                                                                                 std::move(first));
        while (!ready.empty()) {
            TimeRequest* r = m_owned[static_cast<std::size_t>(ready.top().id)].get();
            ready.pop();
            order.push_back(r);
            for (int s : r->get_rdepend()) {
                if (--waiting[static_cast<std::size_t>(s)] == 0) {
                    ready.push(turn_of(*m_owned[static_cast<std::size_t>(s)]));
                }
            }
        }
        // Requests on a circle (reported when linked) stay as they are.
    }
    // What was just placed from its earliest start has no earlier time to
    // take unless time was given back before it since.
    std::vector<char> placed(n, 0);
    std::unordered_map<const TimeRequestSet*, OmDate> freed;
    OM_PROPAGATE(place_in_turn(order, placed, freed));
    // Less than a quarter hour free is no room worth moving work for.
    const OmDuration least(15 * 60);
    std::vector<OmDate> ends(n);
    std::vector<OmDate> last_ends(n);
    std::vector<char> unfinished(n, 0);
    std::vector<char> changed(n, 1);
    // After the first round a request is looked at again only where time
    // was freed in its set before it, or what it waits for moved.
    std::unordered_map<const TimeRequestSet*, OmDate> freeing;
    const auto freed_before = [&freed, &freeing](const TimeRequestSet* set, const OmDate& when) {
        for (const auto* map : {&freed, &freeing}) {
            const auto at = map->find(set);
            if (at != map->end() && at->second < when) {
                return true;
            }
        }
        return false;
    };
    const auto note_freed = [&freeing](const TimeRequestSet* set, const OmDate& from) {
        note_freed_in(freeing, set, from);
    };
    // The rounds walk every request again and again in the order of the
    // links, far from the order the requests lie in memory: what a round
    // reads of each is gathered here, in that order, and the placement
    // noted again whenever one moves.
    struct Node {
        TimeRequest* request;
        TimeRequestSet* set;
        int id;
        bool placed_here; // not an appointment nor work without a set or length
        bool repeating;
        bool open;  // work left short, or no time held
        bool holds; // any time
        std::size_t depends_from;
        std::size_t depends_to;
        std::pair<OmDate, int> handed;
        OmDate held_start;
        OmDate held_end;
    };
    const auto note_held = [](Node& node) {
        const TimeRequest& r = *node.request;
        const OmDateSet& held = r.get_allocated();
        node.holds = held.size() > 0;
        node.open = r.get_remaining() > 0 || !node.holds;
        node.held_start = held.size() > 0 ? held.start() : OmDate();
        node.held_end = held.size() > 0 ? held.end() : OmDate();
    };
    std::vector<Node> nodes;
    nodes.reserve(order.size());
    std::vector<int> depends;
    std::vector<int> entry_of(n, -1);
    for (const auto& owned : m_owned) {
        entry_of[static_cast<std::size_t>(owned->get_id())] = owned->get_entry_id();
    }
    for (TimeRequest* request : order) {
        const TimeRequest& r = *request;
        const auto id = static_cast<std::size_t>(r.get_id());
        Node node{request,
                  r.get_set(),
                  r.get_id(),
                  r.get_entry_type() != 'A' && r.get_set() != nullptr && !(r.get_duration() == 0),
                  r.get_repeating(),
                  false,
                  false,
                  depends.size(),
                  0,
                  m_handedStart[id],
                  OmDate(),
                  OmDate()};
        depends.insert(depends.end(), r.get_depend().begin(), r.get_depend().end());
        node.depends_to = depends.size();
        note_held(node);
        nodes.push_back(node);
    }
    const auto entry_id = [&entry_of](std::size_t q) { return entry_of[q]; };
    // The ends as placed: a request that moves in the first round is then
    // seen to have moved by those after it, placed just now or not.
    for (const Node& node : nodes) {
        if (node.placed_here && !node.open) {
            ends[static_cast<std::size_t>(node.id)] = node.held_end;
        }
    }
    constexpr int C_MostRounds = 50;
    for (int round = 0; round < C_MostRounds; ++round) {
        std::int64_t moved = 0;
        std::swap(ends, last_ends);
        std::fill(ends.begin(), ends.end(), OmDate());
        std::fill(unfinished.begin(), unfinished.end(), 0);
        for (Node& node : nodes) {
            const auto id = static_cast<std::size_t>(node.id);
            const IdRange waits_on{depends.data() + node.depends_from,
                                   depends.data() + node.depends_to};
            bool moved_before = round == 0 && placed[id] == 0;
            for (int p : waits_on) {
                const auto q = static_cast<std::size_t>(p);
                moved_before = moved_before || changed[q] != 0;
            }
            const Awaited w = awaited_from(waits_on, ends, unfinished, entry_id);
            // Whether its end moved since the last round, for those after it.
            struct Settle {
                const std::vector<OmDate>& ends;
                const std::vector<OmDate>& last;
                std::vector<char>& changed;
                std::size_t id;
                ~Settle() { changed[id] = ends[id] == last[id] ? 0 : 1; }
            } settle{ends, last_ends, changed, id};
            if (!node.placed_here &&
                hands_on(*node.request, w.after, w.waits, id, ends, unfinished)) {
                continue;
            }
            TimeRequestSet* set = node.set;
            if (w.waits) {
                unfinished[id] = 1;
                continue;
            }
            const auto [start, from_source] = start_after_awaited(node.handed, w);
            const OmDate from = start.is_ok() && start > m_start ? start : m_start;
            if (node.open) {
                // Short, or withdrawn while what it waits for was short: it
                // takes what is free from its earliest start on.
                if ((moved_before || freed_before(set, m_range.m_end)) &&
                    set->free_between(from, m_range.m_end) >= least) {
                    if (node.holds) {
                        note_freed(set, node.held_start);
                    }
                    OM_PROPAGATE(set->pull_to(*node.request, from, start, from_source));
                    note_held(node);
                    ++moved;
                }
                if (node.open) {
                    unfinished[id] = 1;
                    continue;
                }
            } else if (!node.repeating && (moved_before || freed_before(set, node.held_end))) {
                // Time free before its first piece or between its pieces:
                // begun work does not wait while its person is idle either.
                const OmDate first = node.held_start;
                TimeRequest& r = *node.request;
                if (node.held_end > from && set->free_between(from, node.held_end) >= least) {
                    note_freed(set, first);
                    OM_PROPAGATE(set->pull_to(r, from, start, from_source));
                    note_held(node);
                    ++moved;
                } else if (start.is_ok() && r.get_start().is_ok() && r.get_start() > start) {
                    // Placed where it was, but free to start once what it
                    // waits for ends where it now ends.
                    r.set_start(start, from_source);
                }
            }
            ends[id] = node.held_end;
        }
        if (stopping()) {
            return OmErrC_ok;
        }
        if (moved == 0) {
            break;
        }
        freed = std::move(freeing);
        freeing.clear();
        m_stats.pulled += moved;
        ++m_stats.pull_rounds;
    }
    return OmErrC_ok;
}

int TimeAllocator::allocate(Zizev& ririz)
{
    {
        CpuClock clock(m_stats.upgrade_seconds);
        OM_PROPAGATE(upgrade_times());
    }
    if (stopping()) {
        return OmErrC_ok;
    }
    m_handedStart.resize(m_owned.size());
    for (const auto& owned : m_owned) {
        owned->set_isallocated(false);
        m_handedStart[static_cast<std::size_t>(owned->get_id())] = {owned->get_start(),
                                                                    owned->get_start_source()};
    }
    {
        CpuClock clock(m_stats.assign_seconds);
        for (const auto& set : m_requestSets) {
            const int r = set->assign(m_stop);
            m_stats.steps.add(set->get_stats());
            OM_PROPAGATE(r);
            if (stopping()) {
                return OmErrC_ok;
            }
        }
    }
    CpuClock keep(m_stats.keep_seconds);
    OM_PROPAGATE(keep_dependencies(ririz));
    return OmErrC_ok;
}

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
                    last = -1;
                }
            }
            entry_of[i] = last;
            if (last >= 0) {
                ++first[static_cast<std::size_t>(last) + 1];
            }
        }
    }
    for (std::size_t k = 1; k < first.size(); ++k) {
        first[k] += first[k - 1];
    }
    std::vector<const TimeRequest*> grouped(first.back());
    {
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
    if (!isomwarn(r) && !allocator.stopping()) {
        r = allocator.allocate(ririz);
    }
    if (!isomwarn(r) && !allocator.stopping()) {
        r = allocator.complete(ririz);
    }
    if (stats != nullptr) {
        *stats = allocator.get_stats();
    }
    return r;
}

// --- Available time of the project -------------------------------------------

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

std::uint64_t TimeAllocator::digest(const Zizev& ririz)
{
    std::uint64_t h = 1469598103934665603ULL;
    visit_entries(ririz, [&h](const RirizEntry& e) {
        const EntryPlan& plan = e.get_plan();
        mix(h, e.get_id());
        const OmDateSet& predicted = plan.get_predicted();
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
        d.write_heading("m_request", static_cast<int>(i));
        m_request[i]->dump(os, indent + 1);
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const TimeAllocator& allocator)
{
    return allocator.dump(os, 0);
}
