#include "timerequestset.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/dateset/omdatesetgroup.h"
#include "cpuclock.h"
#include "requestorder.h"
#include "resource.h"
#include "timeallocator.h"
#include "timerequest.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <ostream>

namespace
{
using List = std::vector<TimeRequest*>;

void least_urgent_first(List& list)
{
    om_sort_by_key(
        list, [](const TimeRequest& r) { return TimeRequest::priority_key(r); },
        [](const double& a, const double& b) { return TimeRequest::compare_priority_keys(a, b); });
}

// Sorted and then reversed, so that equal priorities keep their order.
void most_urgent_first(List& list)
{
    least_urgent_first(list);
    std::reverse(list.begin(), list.end());
}

// The requests in the order least_urgent_first gives them, sorted once:
// priorities stay as they are through the loop, and a list taken from the
// requests in their order and sorted by priority alone is this order with
// the others left out. A priority that is not a number orders with nothing,
// so then each list is sorted on its own.
class Ranking
{
public:
    explicit Ranking(const List& requests) : m_requests(requests), m_ranked(requests)
    {
        m_valid = std::none_of(requests.begin(), requests.end(),
                               [](const TimeRequest* r) { return std::isnan(r->get_priority()); });
        if (m_valid) {
            least_urgent_first(m_ranked);
        }
    }
    template <class P> List least_urgent(P pred) const { return picked(pred, false); }
    template <class P> List most_urgent(P pred) const { return picked(pred, true); }

private:
    template <class P> List picked(P pred, bool mostFirst) const
    {
        List list;
        const List& from = m_valid ? m_ranked : m_requests;
        list.reserve(from.size());
        std::copy_if(from.begin(), from.end(), std::back_inserter(list), pred);
        if (!m_valid) {
            mostFirst ? most_urgent_first(list) : least_urgent_first(list);
        } else if (mostFirst) {
            // The least urgent order backwards, as most_urgent_first gives it.
            std::reverse(list.begin(), list.end());
        }
        return list;
    }

    const List& m_requests;
    List m_ranked;
    bool m_valid = false;
};

bool qualifies(const TimeRequest& r)
{
    return r.get_duration() > 0 && r.get_planned_start().is_ok();
}

// Whether the free time within the slot is more than the amount, as the
// total of the free time there would tell; the walk stops once it is. The
// free pieces lie in order and apart, so the first one to look at is found
// by halving. Work without a due date of its own has the whole window to
// look through, where the total took most of the loop's time.
bool more_free_than(const OmDateSet& free, const OmDateSlot& range, const OmDuration& amount)
{
    if (!range.is_ok()) {
        return free.query_range(range, -1) > amount;
    }
    int lo = 0;
    int hi = free.size();
    while (lo < hi) {
        const int mid = lo + (hi - lo) / 2;
        if (free[mid].m_date.m_end < range.m_start) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    OmDuration total;
    for (int i = lo; i < free.size(); ++i) {
        const OmDateSlot& piece = free[i].m_date;
        if (piece.m_start > range.m_end) {
            break;
        }
        OmDateSlot shared;
        if (OmDateSlot::intersection(range, piece, shared)) {
            total += shared.m_end - shared.m_start;
            if (total > amount) {
                return true;
            }
        }
    }
    return false;
}

// What a set's has_range answers without a search: false when the set is
// empty, when the range starts after the first entry's end and at or after
// the set's end, or when it lies wholly before the earliest start or after
// the latest end of the entries (in whatever order they are).
struct HeldSpan {
    bool empty = true;
    OmDate first_end;
    OmDate end;
    OmDateSlot extent;

    void take(const OmDateSet& held)
    {
        empty = held.size() == 0;
        if (!empty) {
            first_end = held[0].m_date.m_end;
            end = held.end();
            extent = held.extent();
        }
    }
    bool misses(const OmDateSlot& range) const
    {
        return range.is_ok() && (empty || (range.m_start > first_end && range.m_start >= end) ||
                                 range.m_end < extent.m_start || range.m_start > extent.m_end);
    }
};

// The time the exchanges may claim: all working time, less the time of
// work that cannot move forward. Copied only once something is taken out.
class Claimable
{
public:
    explicit Claimable(const OmDateSet& all) : m_all(all) {}
    const OmDateSet& get() const { return m_copied ? m_own : m_all; }
    void take_out(const OmDateSet& held)
    {
        if (!m_copied) {
            m_own = m_all;
            m_copied = true;
        }
        m_own.subtract(held);
    }

private:
    const OmDateSet& m_all;
    OmDateSet m_own;
    bool m_copied = false;
};
} // namespace

void TimeRequestSetStats::add(const TimeRequestSetStats& other)
{
    allocations += other.allocations;
    returns += other.returns;
    swaps += other.swaps;
    overdue_pairs += other.overdue_pairs;
    exchange_tests += other.exchange_tests;
    work_slots = std::max(work_slots, other.work_slots);
    free_fragments = std::max(free_fragments, other.free_fragments);
    for (std::size_t i = 0; i < std::size(step_seconds); ++i) {
        step_seconds[i] += other.step_seconds[i];
    }
}

TimeRequestSet::TimeRequestSet(const Resource& resource, const std::string& timetype,
                               const std::vector<TimeRequest*>& requests, const OmDate& start,
                               const OmDateSlot& range)
    : m_resource(resource.get_id()), m_timeType(timetype), m_start(start), m_range(range)
{
    if (const OmDateSet* time = resource.get_avail_time().get_dateset(timetype)) {
        m_pastTime = *time;
        m_currentTime = *time;
        m_currentTime.subtract(OmDateSlot(time->start(), start, true), -1);
        m_currentTotals = WorkTimeTotals(m_currentTime);
    }
    for (TimeRequest* r : requests) {
        if (r != nullptr && r->get_resource() == m_resource && r->get_time_type() == m_timeType &&
            r->get_entry_type() == 'T') {
            m_requests.push_back(r);
            r->set_set(this);
        }
    }
}

TimeRequestSet::TimeRequestSet(const TimeRequestSet& other) : m_start(other.m_start)
{
    *this = other;
}

TimeRequestSet& TimeRequestSet::operator=(const TimeRequestSet& other) = default;

TimeRequestSet::~TimeRequestSet() = default;

bool TimeRequestSet::operator==(const TimeRequestSet& other) const
{
    if (m_resource != other.m_resource || m_timeType != other.m_timeType ||
        m_pastTime != other.m_pastTime || m_currentTime != other.m_currentTime ||
        m_start != other.m_start || m_range != other.m_range ||
        m_requests.size() != other.m_requests.size()) {
        return false;
    }
    for (std::size_t i = 0; i < m_requests.size(); ++i) {
        if (!(*m_requests[i] == *other.m_requests[i])) {
            return false;
        }
    }
    return true;
}

namespace
{
// What the steps of one assignment loop share: the set's requests ranked,
// the free time they take from and give back to, the slots and dates the
// steps measure by, and the stop test.
struct Pass {
    const List& requests;
    const Ranking& ranking;
    OmDateSet& free;
    TimeRequestSetStats& st;
    OmDateSlot past;
    OmDateSlot future;
    OmDate start;
    OmDate range_start;
    OmDate end_of_today;
    // Work placed again after the loop neither takes time from others for
    // being overdue, nor is tidied or exchanged: where the loop leaves it
    // is of no account, and moving it would move repeating work for it.
    bool placed_after = false;
    const std::function<bool()>& stop;
    bool stopped = false;
    int unasked = 0;

    bool moves(const TimeRequest* r) const { return !placed_after || r->get_repeating(); }
    bool stopping()
    {
        stopped = stopped || (stop && stop());
        return stopped;
    }
    // The steps that go through every request ask once per C_AskEvery of
    // them: an answer takes the owner's lock, and a few requests more before
    // a stopped loop ends change nothing that is kept.
    bool stopping_now()
    {
        constexpr int C_AskEvery = 32;
        if (++unasked < C_AskEvery) {
            return false;
        }
        unasked = 0;
        return stopping();
    }
    void note_fragments()
    {
        st.free_fragments = std::max<std::int64_t>(st.free_fragments, free.size());
    }
};

// 2. The ideal plan, backward from the due dates over the whole range:
// repeating work first, then work that may start only after today, then
// the rest, least urgent first.
int plan_ideal(Pass& p)
{
    CpuClock clock(p.st.step_seconds[2]);
    for (TimeRequest* r : p.requests) {
        OM_PROPAGATE(r->update());
    }
    const List ideal = p.ranking.least_urgent(
        [](const TimeRequest* r) { return r->get_duration() > 0 && r->get_due().is_ok(); });
    const auto place = [&p](TimeRequest* r) -> int {
        ++p.st.allocations;
        OM_PROPAGATE(r->allocate(p.free, OmDate::C_Blank, r->get_due()));
        r->record_planned_start(p.range_start, false, false);
        return OmErrC_ok;
    };
    for (TimeRequest* r : ideal) {
        if (r->get_repeating()) {
            OM_PROPAGATE(place(r));
        }
    }
    if (p.stopping()) {
        return OmErrC_ok;
    }
    for (TimeRequest* r : ideal) {
        if (!r->get_isallocated() && r->get_start().is_ok() && r->get_start() > p.end_of_today) {
            OM_PROPAGATE(place(r));
        }
    }
    if (p.stopping()) {
        return OmErrC_ok;
    }
    for (TimeRequest* r : ideal) {
        if (!r->get_isallocated()) {
            OM_PROPAGATE(place(r));
        }
    }
    return OmErrC_ok;
}

// 4. Repeating requests forward in the order of their ideal starts.
int place_repeating_forward(Pass& p)
{
    CpuClock clock(p.st.step_seconds[4]);
    // Only the repeating ones are sorted: the sort is stable, and the keys
    // (the planned starts every one that qualifies has) are real dates and
    // so ordered strictly, so they come in the order they take in the sort
    // of all that qualify.
    List list;
    for (TimeRequest* r : p.requests) {
        if (qualifies(*r) && r->get_repeating()) {
            list.push_back(r);
        }
    }
    // On the starts as numbers where every one has one: the same order (a
    // blank key is the largest number), without a date comparison per step
    // of the sort.
    std::vector<std::pair<std::uint64_t, TimeRequest*>> numbered;
    numbered.reserve(list.size());
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        std::uint64_t key = 0;
        if (!TimeAllocator::date_order_key(TimeRequest::ideal_key(**it), key)) {
            numbered.clear();
            break;
        }
        numbered.emplace_back(key, *it);
    }
    if (numbered.size() == list.size()) {
        std::stable_sort(numbered.begin(), numbered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (std::size_t i = 0; i < numbered.size(); ++i) {
            list[i] = numbered[i].second;
        }
    } else {
        om_sort_by_key(
            list, [](const TimeRequest& r) { return TimeRequest::ideal_key(r); },
            [](const OmDate& a, const OmDate& b) { return TimeRequest::compare_date_keys(a, b); });
    }
    for (TimeRequest* r : list) {
        ++p.st.allocations;
        OM_PROPAGATE(r->allocate(p.free, r->get_start(), OmDate::C_Blank));
    }
    return OmErrC_ok;
}

// 5. Repeating requests pulled toward their due dates, least urgent first.
int pull_repeating_to_dues(Pass& p)
{
    CpuClock clock(p.st.step_seconds[5]);
    const List list = p.ranking.least_urgent(
        [](const TimeRequest* r) { return qualifies(*r) && r->get_isallocated(); });
    for (TimeRequest* r : list) {
        OmDateSlot d = r->get_due_range(p.future);
        if (r->get_allocated().size() > 0 && r->get_allocated().end() > d.m_start) {
            d.m_start = r->get_allocated().end();
        }
        if (p.free.has_range(r->get_due_range(d), -1)) {
            ++p.st.returns;
            OM_PROPAGATE(r->return_time(p.free, p.past));
            ++p.st.allocations;
            OM_PROPAGATE(r->allocate(p.free, r->get_start(), r->get_due()));
        }
        if (p.stopping_now()) {
            return OmErrC_ok;
        }
    }
    return OmErrC_ok;
}

// 6. The requests not yet placed, most urgent first: backward from the due
// date where the window has room, else forward from the start-after date.
int place_unplaced(Pass& p)
{
    CpuClock clock(p.st.step_seconds[6]);
    const List list = p.ranking.most_urgent(
        [](const TimeRequest* r) { return qualifies(*r) && !r->get_isallocated(); });
    for (TimeRequest* r : list) {
        const OmDateSlot range = r->get_due_range(p.future);
        ++p.st.allocations;
        if (more_free_than(p.free, range, r->get_duration())) {
            OM_PROPAGATE(r->allocate(p.free, OmDate::C_Blank, r->get_due()));
        } else {
            OM_PROPAGATE(r->allocate(p.free, r->get_start(), OmDate::C_Blank));
        }
        if (p.stopping_now()) {
            return OmErrC_ok;
        }
    }
    return OmErrC_ok;
}

// 7. Overdue work takes time from the others; planned starts then only
// move earlier.
int take_for_overdue(Pass& p)
{
    CpuClock clock(p.st.step_seconds[7]);
    const List overdue = p.ranking.most_urgent(
        [&p](const TimeRequest* r) { return qualifies(*r) && r->is_overdue() && p.moves(r); });
    const List others = p.ranking.most_urgent(
        [](const TimeRequest* r) { return qualifies(*r) && !r->is_overdue(); });
    // Every overdue request asks every other one; the others' time changes
    // only in an exchange, so what rules most of them out (no time, or all
    // of it before the range) is kept until then.
    std::vector<HeldSpan> spans(others.size());
    for (std::size_t i = 0; i < others.size(); ++i) {
        spans[i].take(others[i]->get_allocated());
    }
    const OmDate& blank = OmDate::C_Blank;
    for (TimeRequest* o : overdue) {
        const OmDateSlot window(p.start, o->get_due(), true);
        const OmDateSlot range = o->get_due_range(p.future);
        if (p.free.query_range(window, -1) == 0) {
            continue;
        }
        for (std::size_t i = 0; i < others.size(); ++i) {
            TimeRequest* k = others[i];
            ++p.st.overdue_pairs;
            if (spans[i].misses(range) || !k->get_allocated().has_range(range, -1)) {
                continue;
            }
            p.st.returns += 3;
            p.st.allocations += 4;
            OM_PROPAGATE(k->return_time(p.free, p.past));
            OM_PROPAGATE(o->return_time(p.free, p.past));
            OM_PROPAGATE(k->allocate(p.free, k->get_start(), o->get_start()));
            OM_PROPAGATE(k->allocate(p.free, k->get_start(), k->get_due()));
            OM_PROPAGATE(o->allocate(p.free, o->get_start(), o->get_due()));
            OM_PROPAGATE(k->return_time(p.free, p.past));
            OM_PROPAGATE(k->allocate(p.free, blank, k->get_due()));
            spans[i].take(k->get_allocated());
            if (!o->is_overdue()) {
                break;
            }
            if (p.stopping()) {
                return OmErrC_ok;
            }
        }
        if (p.stopping()) {
            return OmErrC_ok;
        }
    }
    for (TimeRequest* r : p.requests) {
        if (r->get_duration() > 0 && r->get_isallocated()) {
            r->record_planned_start(p.range_start, true, false);
        }
    }
    return OmErrC_ok;
}

// 8. Tidy: work moves to the earliest free time where time has opened.
int tidy(Pass& p)
{
    CpuClock clock(p.st.step_seconds[8]);
    const List list = p.ranking.most_urgent([](const TimeRequest*) { return true; });
    for (TimeRequest* t : list) {
        if (!t->get_isallocated()) {
            ++p.st.allocations;
            OM_PROPAGATE(t->allocate(p.free, t->get_start(), OmDate::C_Blank));
        } else if (p.moves(t)) {
            OmDateSlot range = t->get_due_range(p.future);
            const OmDateSet& held = t->get_allocated();
            const OmDate first = held.start();
            if (first < range.m_end) {
                range.m_end = first.is_ok() ? first : range.m_start;
            }
            if (p.free.has_range(range, -1)) {
                ++p.st.returns;
                OM_PROPAGATE(t->return_time(p.free, p.past));
                ++p.st.allocations;
                OM_PROPAGATE(t->allocate(p.free, t->get_start(), OmDate::C_Blank));
            }
        }
        if (p.stopping_now()) {
            return OmErrC_ok;
        }
    }
    return OmErrC_ok;
}

// The requests near the present that the exchanges look at: time held
// before the window's end, or due by then; most urgent first.
List near_list(const Pass& p, const OmDate& window_end)
{
    return p.ranking.most_urgent([&window_end, &p](const TimeRequest* r) {
        const OmDateSet& held = r->get_allocated();
        return p.moves(r) && ((held.size() > 0 && held.start() < window_end) ||
                              (r->get_due().is_ok() && r->get_due() <= window_end));
    });
}

// 9. The three-week exchange for overdue work.
int exchange_overdue(Pass& p, const OmDateSet& current)
{
    CpuClock clock(p.st.step_seconds[9]);
    const List list = near_list(p, OmDateUtils::end_day(p.start) + OmDuration(21 * 86400LL));
    Claimable claimable(current);
    const int n = static_cast<int>(list.size());
    for (int i = 0; n >= 2 && i < n - 1; ++i) {
        TimeRequest* a = list[static_cast<std::size_t>(i)];
        if (!a->is_overdue()) {
            continue;
        }
        if (a->can_move_forward(claimable.get())) {
            for (int j = n - 1; j >= 0; --j) {
                if (j == i) {
                    continue;
                }
                TimeRequest* b = list[static_cast<std::size_t>(j)];
                ++p.st.exchange_tests;
                if (b->get_allocated().start() < a->get_due() &&
                    b->can_move_back(claimable.get())) {
                    ++p.st.swaps;
                    OM_PROPAGATE(a->swap(*b, p.future));
                }
            }
        } else {
            claimable.take_out(a->get_allocated());
        }
        if (p.stopping()) {
            return OmErrC_ok;
        }
    }
    return OmErrC_ok;
}

// 10. The one-week exchange by priority.
int exchange_by_priority(Pass& p, const OmDateSet& current)
{
    CpuClock clock(p.st.step_seconds[10]);
    const List list = near_list(p, OmDateUtils::end_day(p.start) + OmDuration(7 * 86400LL));
    Claimable claimable(current);
    const int n = static_cast<int>(list.size());
    // The list runs from the highest priority down and exchanges keep
    // priorities, so a request of equal priority never passes the test
    // below: each starts at the first one of lower priority.
    std::vector<int> lower(static_cast<std::size_t>(n), n);
    for (int i = n - 2; i >= 0; --i) {
        const auto k = static_cast<std::size_t>(i);
        lower[k] = list[k]->get_priority() > list[k + 1]->get_priority() ? i + 1 : lower[k + 1];
    }
    for (int i = 0; n >= 2 && i < n - 1; ++i) {
        TimeRequest* a = list[static_cast<std::size_t>(i)];
        if (a->can_move_forward(claimable.get())) {
            for (int j = lower[static_cast<std::size_t>(i)]; j < n; ++j) {
                TimeRequest* b = list[static_cast<std::size_t>(j)];
                ++p.st.exchange_tests;
                if (a->get_priority() > b->get_priority() && b->can_move_back(claimable.get())) {
                    ++p.st.swaps;
                    OM_PROPAGATE(a->swap(*b, p.future));
                }
            }
        } else {
            claimable.take_out(a->get_allocated());
        }
        if (p.stopping()) {
            return OmErrC_ok;
        }
    }
    return OmErrC_ok;
}
} // namespace

int TimeRequestSet::assign(const std::function<bool()>& stop)
{
    TimeRequestSetStats& st = m_stats;
    m_endOfToday = OmDateUtils::end_day(OmDateUtils::now());

    // 1. Preparation.
    st.work_slots = m_currentTime.size();
    if (m_requests.empty()) {
        // Most resources work in few of the time types: with nothing to
        // place, the steps below would only copy the working time about.
        // The free time is what step 3 leaves, and the counts are theirs.
        m_free = m_currentTime;
        st.free_fragments = std::max<std::int64_t>(m_pastTime.size(), m_currentTime.size());
        return OmErrC_ok;
    }
    m_free = m_pastTime;
    for (TimeRequest* r : m_requests) {
        r->cull_mandatory(m_currentTime);
    }
    const Ranking ranking(m_requests);
    Pass p{m_requests,
           ranking,
           m_free,
           st,
           OmDateSlot(m_range.m_start, m_start, true),
           OmDateSlot(m_start, m_range.m_end, true),
           m_start,
           m_range.m_start,
           m_endOfToday,
           m_placedAfter,
           stop};

    // 2. The ideal plan.
    OM_PROPAGATE(plan_ideal(p));
    if (p.stopped) {
        return OmErrC_ok;
    }
    p.note_fragments();

    // 3. Reset to the time from the current minute on.
    m_free = m_currentTime;
    for (TimeRequest* r : m_requests) {
        r->set_isallocated(false);
    }
    if (p.stopping()) {
        return OmErrC_ok;
    }

    // 4 to 10, each step with the stop test after it.
    const auto steps = {place_repeating_forward, pull_repeating_to_dues, place_unplaced,
                        take_for_overdue, tidy};
    for (int (*step)(Pass&) : steps) {
        OM_PROPAGATE(step(p));
        if (p.stopped || p.stopping()) {
            return OmErrC_ok;
        }
        p.note_fragments();
    }
    OM_PROPAGATE(exchange_overdue(p, m_currentTime));
    if (p.stopped) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(exchange_by_priority(p, m_currentTime));
    if (p.stopped) {
        return OmErrC_ok;
    }
    p.note_fragments();

    // 11. The final record of planned starts and overruns.
    for (TimeRequest* r : m_requests) {
        r->keep_ideal_start();
        if (r->get_duration() > 0 && r->get_isallocated()) {
            r->record_planned_start(m_range.m_start, false, true);
            r->record_pretime(m_range.m_end, m_currentTime, m_endOfToday, &m_currentTotals);
        }
    }
    return OmErrC_ok;
}

void TimeRequestSet::record_final(TimeRequest& r) const
{
    // As the loop's final record: the ideal start from the backward
    // placement stays unless the work now starts later and is on time.
    r.restore_ideal_start();
    r.record_planned_start(m_range.m_start, false, true);
    r.record_pretime(m_range.m_end, m_currentTime, m_endOfToday, &m_currentTotals);
}

int TimeRequestSet::place_after(TimeRequest& r, const OmDate& after, int source)
{
    const OmDateSlot past(m_range.m_start, m_start, true);
    OM_PROPAGATE(r.return_time(m_free, past));
    r.set_start(after, source);
    OM_PROPAGATE(r.allocate(m_free, after, OmDate::C_Blank));
    record_final(r);
    return OmErrC_ok;
}

int TimeRequestSet::place_rest(TimeRequest& r, const OmDate& from)
{
    OM_PROPAGATE(r.allocate(m_free, from, OmDate::C_Blank));
    record_final(r);
    return OmErrC_ok;
}

OmDuration TimeRequestSet::free_between(const OmDate& from, const OmDate& to) const
{
    return m_free.query_range(OmDateSlot(from, to, true), -1);
}

int TimeRequestSet::pull_to(TimeRequest& r, const OmDate& from, const OmDate& start, int source)
{
    const OmDateSlot past(m_range.m_start, m_start, true);
    OM_PROPAGATE(r.return_time(m_free, past));
    r.set_start(start, source);
    OM_PROPAGATE(r.allocate(m_free, from, OmDate::C_Blank));
    record_final(r);
    return OmErrC_ok;
}

int TimeRequestSet::take_held(TimeRequest& r, OmDateSet& out)
{
    OM_PROPAGATE(r.take_held(out));
    return OmErrC_ok;
}

void TimeRequestSet::give_back(OmDateSet& held)
{
    held.subtract(OmDateSlot(m_range.m_start, m_start, true), -1);
    m_free.add_return(held);
}

int TimeRequestSet::place_slots(TimeRequest& r, OmDateSet& time, const OmDate& start, int source)
{
    r.set_start(start, source);
    OM_PROPAGATE(r.hold_instead(time));
    record_final(r);
    return OmErrC_ok;
}

int TimeRequestSet::withdraw(TimeRequest& r)
{
    const OmDateSlot past(m_range.m_start, m_start, true);
    OM_PROPAGATE(r.return_time(m_free, past));
    r.set_isallocated(false);
    r.record_planned_start(m_range.m_start, false, false);
    return OmErrC_ok;
}

std::ostream& TimeRequestSet::dump(std::ostream& os, int indent) const
{
    OmDump d("TimeRequestSet", os, indent);
    d.add("m_resource", m_resource);
    d.add("m_timeType", m_timeType);
    d.write_heading("m_pastTime");
    m_pastTime.dump(os, indent + 1);
    d.write_heading("m_currentTime");
    m_currentTime.dump(os, indent + 1);
    d.add("m_start", m_start);
    d.add("m_range", m_range);
    for (std::size_t i = 0; i < m_requests.size(); ++i) {
        d.add("m_requests", m_requests[i]->get_id(), static_cast<int>(i));
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const TimeRequestSet& set)
{
    return set.dump(os, 0);
}
