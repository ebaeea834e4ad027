#include "entrytime.h"

#include "LibCore/omprefetch.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/recalc/entrypass.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omlocale.h"
#include "entryidplaces.h"
#include "ririzentry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <ostream>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace
{
const OmDateSlot& blank_slot()
{
    return OmDateSlot::C_Blank;
}

// The ids one push has reached. Every entry of a project asks once per pass
// and the dependants lists are transitive, so on a long chain most of each
// list has been reached by the time it is read: ids up to a bound are marked
// in flat tables kept per thread (cleared by a new mark number), with a link
// from each marked id to the next id that may be unmarked, so a run of
// reached ids is passed over at once. Other ids are kept in a set.
class PushMarks
{
public:
    static constexpr int C_Flat = 1 << 22;

    PushMarks()
    {
        Tables& t = tables();
        if (++t.mark == 0) {
            std::fill(t.stamp.begin(), t.stamp.end(), 0u);
            t.mark = 1;
        }
        m_mark = t.mark;
    }
    bool has(int id) const
    {
        if (id >= 0 && id < C_Flat) {
            const Tables& t = tables();
            return static_cast<std::size_t>(id) < t.stamp.size() && t.stamp[id] == m_mark;
        }
        return m_far.count(id) > 0;
    }
    void add(int id)
    {
        if (id >= 0 && id < C_Flat) {
            Tables& t = tables();
            if (static_cast<std::size_t>(id) >= t.stamp.size()) {
                const std::size_t size =
                    std::max<std::size_t>(static_cast<std::size_t>(id) + 1, t.stamp.size() * 2);
                t.stamp.resize(size, 0u);
                t.next.resize(size, 0);
            }
            t.stamp[id] = m_mark;
            t.next[id] = id + 1;
            return;
        }
        m_far.insert(id);
    }
    // The first id from a marked flat id on that is not marked (it may lie
    // past the flat bound, where nothing is known).
    int next_unmarked(int id) const
    {
        Tables& t = tables();
        int at = id;
        while (at < C_Flat && has(at)) {
            at = t.next[at];
        }
        // Shorten the links walked, so the next walk takes one step.
        while (id < C_Flat && has(id) && t.next[id] != at) {
            const int n = t.next[id];
            t.next[id] = at;
            id = n;
        }
        return at;
    }
    // Where to go on in an ascending list after the reached id just read
    // at index - 1: past the run of reached ids that follows it.
    std::size_t skip_reached(int id, const std::vector<int>& list, std::size_t index) const
    {
        if (id < 0 || id >= C_Flat) {
            return index;
        }
        const int next = next_unmarked(id);
        return static_cast<std::size_t>(
            std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(index), list.end(), next) -
            list.begin());
    }

private:
    struct Tables {
        std::vector<unsigned> stamp;
        std::vector<int> next;
        unsigned mark = 0;
    };
    static Tables& tables()
    {
        thread_local Tables t;
        return t;
    }
    unsigned m_mark = 0;
    std::unordered_set<int> m_far;
};

// One step of a push on one entry: true when it passes the date on. A task
// takes a later end, with the entry it came from as its source.
bool push_step(RirizEntry& entry, const OmDate& date, int from, bool forced, bool& moved)
{
    moved = false;
    if (!date.is_ok() || entry.is_complete()) {
        return false;
    }
    OmCalcPair<OmDateSlot>& pair = entry.time_pair();
    const OmDate& end = pair.calc.m_end;
    if (date > end || !end.is_ok()) {
        if (entry.get_entrytype() == 'T') {
            pair.calc.m_end = date;
            pair.id = from;
            moved = true;
        }
        return true;
    }
    return forced;
}

// The entries a push goes on to from an entry: those waiting for it. Where
// the dependency calculation kept its links, only the nearest open ones
// (passing through entries complete when it ran); the rest lie beyond them
// and are reached through them with the same date, which a long chain
// would otherwise hand on along a list per entry that grows with the chain.
// A list given as it is is read as it stands.
std::vector<int> waiting_of(const RirizEntry& entry)
{
    const EntryDepend& d = entry.get_depend();
    if (d.get_taken_by().empty()) {
        return d.get_depends_this();
    }
    std::vector<int> out;
    const Zizev* ririz = entry.get_ririz();
    if (d.was_complete() || ririz == nullptr) {
        return out;
    }
    std::vector<int> todo(d.get_taken_by().begin(), d.get_taken_by().end());
    std::vector<int> through;
    while (!todo.empty()) {
        const int id = todo.back();
        todo.pop_back();
        const RirizEntry* next = ririz->get_entry_id(id);
        if (next == nullptr || !next->get_depend().was_complete()) {
            out.push_back(id);
            continue;
        }
        if (std::find(through.begin(), through.end(), id) == through.end()) {
            through.push_back(id);
            const std::vector<int>& beyond = next->get_depend().get_taken_by();
            todo.insert(todo.end(), beyond.begin(), beyond.end());
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

// The push follows the order of the recursion it stands for: the entries
// that come next are those waiting for this one, then the parent. The date
// is the same all along, so an entry that passed it on once has nothing new
// to pass on, an entry still on the way of the push is a circle, and one
// that refused it refuses it again (its end and state do not change within
// the push): each is done once met, and ids already met are skipped before
// they are looked up. Find looks an id up; an entry Pass accepts is passed
// over once met; Moved hears of each moved end and ends the walk by
// returning true; Beyond tells an entry whose waiting list Pass would pass
// over whole (reading the list then changes nothing).
template <class Find, class Pass, class Moved, class Beyond>
void push_walk(RirizEntry& root, const OmDate& date, int source, bool force, Find find, Pass pass,
               Moved moved, Beyond beyond)
{
    struct Frame {
        RirizEntry* entry;
        std::vector<int> depends; // empty for a complete entry
        std::size_t index;        // one past the list is the parent
    };
    const auto frame_of = [&beyond](RirizEntry& entry) {
        return Frame{&entry,
                     entry.is_complete() || beyond(entry) ? std::vector<int>() : waiting_of(entry),
                     0};
    };
    bool changed = false;
    if (!push_step(root, date, source, force, changed) || (changed && moved(root))) {
        return;
    }
    PushMarks done;
    done.add(root.get_id());
    std::vector<Frame> stack;
    stack.push_back(frame_of(root));
    while (!stack.empty()) {
        Frame& top = stack.back();
        const std::size_t n = top.depends.size();
        if (top.index > n) {
            stack.pop_back();
            continue;
        }
        RirizEntry* entry = nullptr;
        if (top.index < n) {
            const std::vector<int>& list = top.depends;
            const int id = list[top.index++];
            if (done.has(id)) {
                // A task reached again already ends at the date: only its
                // source would change, and the first push's source stands.
                top.index = done.skip_reached(id, list, top.index);
                continue;
            }
            entry = find(id);
        } else {
            ++top.index;
            entry = top.entry->edit_parent_entry();
            if (entry != nullptr && done.has(entry->get_id())) {
                continue;
            }
        }
        if (entry == nullptr) {
            continue;
        }
        done.add(entry->get_id());
        if (pass(*entry)) {
            continue;
        }
        const int from = top.entry->get_id();
        if (!push_step(*entry, date, from, false, changed)) {
            continue;
        }
        if (changed && moved(*entry)) {
            return;
        }
        stack.push_back(frame_of(*entry));
    }
}
} // namespace

const OmDateSlot& EntryTime::get_orig_date() const
{
    return m_owner != nullptr ? m_owner->time_pair().orig : blank_slot();
}

const OmDateSlot& EntryTime::get_calc_date() const
{
    return m_owner != nullptr ? m_owner->time_pair().calc : blank_slot();
}

int EntryTime::get_end_id() const
{
    return m_owner != nullptr ? m_owner->time_pair().id : -1;
}

void EntryTime::confirm_orig_date(const OmDateSlot& slot)
{
    if (m_owner == nullptr) {
        return;
    }
    const OmCalcPair<OmDateSlot> was = m_owner->time_pair();
    set_orig_date(slot);
    if (m_owner->time_pair().orig == was.orig) {
        m_owner->time_pair().calc = was.calc;
    }
}

void EntryTime::set_orig_date(const OmDateSlot& slot)
{
    if (m_owner == nullptr) {
        return;
    }
    OmCalcPair<OmDateSlot>& pair = m_owner->time_pair();
    const bool differs = pair.orig != slot;
    pair.orig.m_start = slot.m_start;
    pair.orig.m_end = slot.m_end;
    if (pair.orig.m_end.is_blank()) {
        pair.orig.m_end = pair.orig.m_start;
    }
    pair.calc = pair.orig;
    if (differs) {
        if (m_ownerObject != nullptr) {
            m_ownerObject->mark_changed(OM_CHANGELOC, true);
        }
        m_owner->clear_predicted(true);
    }
}

void EntryTime::set_calc_date(const OmDateSlot& slot)
{
    if (m_owner != nullptr) {
        m_owner->time_pair().calc.m_start = slot.m_start;
        m_owner->time_pair().calc.m_end = slot.m_end;
    }
}

std::string EntryTime::get_start_text() const
{
    const OmDateSlot& orig = get_orig_date();
    if (orig.m_start.is_blank() && m_owner != nullptr) {
        const RirizEntry* parent = m_owner->get_parent_entry();
        if (parent != nullptr) {
            const OmDate& start = parent->get_etime().get_orig_date().m_start;
            if (start.get_timezone() != omlocale()->get_local_timezone()) {
                return start.to_string(" %z");
            }
        }
    }
    return orig.m_start.to_string(std::string());
}

std::string EntryTime::get_end_text() const
{
    const OmDateSlot& orig = get_orig_date();
    if (orig.m_end.is_blank()) {
        return orig.m_start.to_string("%E %z ");
    }
    return orig.m_end.to_string(std::string());
}

int EntryTime::recalculate_date()
{
    if (m_owner == nullptr) {
        return OmErrC_ok;
    }
    RirizEntry& entry = *m_owner;
    OmCalcPair<OmDateSlot>& pair = entry.time_pair();
    pair.calc = pair.orig;
    const OmDateSet& sessions = entry.get_spent().get_session();
    // The ends of the predictions as the plan keeps them beside its flags.
    const EntryPlan& plan = entry.get_plan();
    const OmDateSet& predicted = plan.get_predicted();
    const bool appointment = entry.get_entrytype() == 'A';
    if (entry.get_nchildren() == 0) {
        if (sessions.size() > 0 && !appointment) {
            pair.calc.m_start = sessions.start();
            if (entry.is_complete()) {
                pair.calc.m_end = sessions.end();
            } else if (predicted.size() > 0) {
                pair.calc.m_end = plan.predicted_end();
            } else {
                pair.calc.m_end = sessions.end();
            }
            return OmErrC_ok;
        }
        if (entry.get_entrytype() == 'T') {
            if (predicted.size() == 0) {
                pair.calc = OmDateSlot::C_Blank;
            } else {
                pair.calc.m_start = plan.predicted_start();
                pair.calc.m_end = plan.predicted_end();
                const OmDateSet& planned = plan.get_planned();
                if (planned.size() > 0) {
                    if (planned.start() < pair.calc.m_start) {
                        pair.calc.m_start = planned.start();
                    }
                    if (planned.end() > pair.calc.m_end) {
                        pair.calc.m_end = planned.end();
                    }
                }
            }
            pair.id = entry.get_id();
        }
        return OmErrC_ok;
    }
    const RirizEntry* first = entry.get_child_no(0);
    OmDateSlot running = first != nullptr ? first->get_etime().get_calc_date() : OmDateSlot();
    for (int c = 1, nkids = entry.get_nchildren(); c < nkids; ++c) {
        const RirizEntry* child = entry.get_child_no(c);
        if (child == nullptr) {
            continue;
        }
        const OmDateSlot& slot = child->get_etime().get_calc_date();
        if ((!slot.m_start.is_blank() && slot.m_start < running.m_start) ||
            running.m_start.is_blank()) {
            running = OmDateSlot(slot.m_start, running.m_end, true);
        }
        if ((!slot.m_end.is_blank() && slot.m_end > running.m_end) || running.m_end.is_blank()) {
            running = OmDateSlot(running.m_start, slot.m_end, true);
        }
    }
    pair.calc = running;
    if (sessions.size() > 0 && !appointment) {
        const OmDate start = sessions.start();
        const OmDate end = sessions.end();
        if (start < pair.calc.m_start || pair.calc.m_start.is_blank()) {
            pair.calc.m_start = start;
        }
        if (end > pair.calc.m_end || pair.calc.m_end.is_blank()) {
            pair.calc.m_end = end.is_ok() ? end : pair.calc.m_start;
        }
    }
    return OmErrC_ok;
}

int EntryTime::upgrade_date(const OmDate& date, Zizev& ririz, int source, bool force)
{
    if (m_owner == nullptr) {
        return OmErrC_ok;
    }
    push_walk(
        *m_owner, date, source, force, [&ririz](int id) { return ririz.get_entry_id(id); },
        [](const RirizEntry&) { return false; }, [](const RirizEntry&) { return false; },
        [](const RirizEntry&) { return false; });
    return OmErrC_ok;
}

struct EntryTime::PassPushes::Plan : EntryIdPlaces {
    Zizev* project = nullptr;
    Plan* outer = nullptr;
    bool usable = false;
    std::vector<int> parent;  // index, or -1
    std::vector<OmDate> last; // the end the pushes leave at each entry reached
    std::vector<char> reached;
    // Entries walked through (complete when the dependencies were worked
    // out, or reached without a turn of their own): what lies beyond them
    // was reached then.
    std::vector<char> passed;
    // Tasks still short of each such end: one count for each end (ends
    // that compare equal share it), in the order of the ends.
    std::vector<std::pair<OmDate, int>> open;
    // What the walks read of each entry, gathered in one pass over them.
    std::vector<int> ids;
    std::vector<char> complete;
    std::vector<OmDate> ends; // calculated ends
    // Whether anything waits for the entry (a link taken or a list given):
    // a walk reaching one that nothing waits for goes on to its parent only.
    std::vector<char> waited;
    // Scratch of the build: each entry's parent's id where it has a parent,
    // the open entries with a real end, and the packed sort keys.
    std::vector<int> parentIds;
    std::vector<char> hasParent;
    std::vector<std::size_t> origins;
    std::vector<std::int64_t> packed;

    // The last end of an entry the plan knows, or null.
    const OmDate* last_of(const RirizEntry& entry) const
    {
        const int at = index_of(entry.get_id());
        return at >= 0 && reached[static_cast<std::size_t>(at)] != 0
                   ? &last[static_cast<std::size_t>(at)]
                   : nullptr;
    }
    // The count of tasks short of the end, or null.
    int* open_count(const OmDate& end)
    {
        const auto at = std::lower_bound(
            open.begin(), open.end(), end,
            [](const std::pair<OmDate, int>& x, const OmDate& d) { return x.first < d; });
        return at != open.end() && !(end < at->first) ? &at->second : nullptr;
    }
    bool build(Zizev& ririz, const std::vector<RirizEntry*>* parentsFirst);
    void reach_from(std::size_t origin, PushMarks& marks);
};

namespace
{
thread_local EntryTime::PassPushes::Plan* t_plan = nullptr;
// Years the packed sort key holds: 46 bits go to the rest of the date.
constexpr std::int64_t C_PackedYears = std::int64_t(1) << 16;
} // namespace

bool EntryTime::PassPushes::Plan::build(Zizev& ririz, const std::vector<RirizEntry*>* parentsFirst)
{
    if (parentsFirst != nullptr) {
        entries = *parentsFirst;
    } else {
        entries = EntryPass(ririz).parents_first();
    }
    // The entries lie apart in memory: what the walks read of each (its id,
    // its parent's, its state, end and whether anything waits for it) is
    // gathered in one loop over them in their order, asking for the entry a
    // few steps ahead while it works on one. The sort compares the ends many
    // times, and the walks reach the entries in the order of their ends.
    const std::size_t n = entries.size();
    int highest = 0;
    // A plan kept from an earlier pass has its tables filled again.
    ids.resize(n);
    parentIds.assign(n, 0);
    hasParent.assign(n, 0);
    origins.clear();
    far.clear();
    open.clear();
    passed.assign(n, 0);
    complete.assign(n, 0);
    ends.assign(n, OmDate());
    waited.assign(n, 0);
    for (std::size_t i = 0; i < n; ++i) {
        if (i + 2 * C_ReadAhead < n) {
            // The first line holds the id, the last the pointer to the parts.
            const RirizEntry* far = entries[i + 2 * C_ReadAhead];
            om_prefetch(far);
            om_prefetch(reinterpret_cast<const char*>(far) + sizeof(RirizEntry) - 1);
        }
        if (i + C_ReadAhead < n) {
            const RirizEntry* near = entries[i + C_ReadAhead];
            om_prefetch(&near->progress_pair());
            om_prefetch_span(&near->time_pair(), sizeof(near->time_pair()));
            // The dependants list lies just after the links taken.
            const EntryDepend& d = near->get_depend();
            om_prefetch_ends(&d.get_taken_over(),
                             reinterpret_cast<const char*>(&d.get_taken_by() + 1) +
                                 sizeof(std::vector<int>));
        }
        const RirizEntry& e = *entries[i];
        ids[i] = e.get_id();
        highest = std::max(highest, ids[i]);
        if (const RirizEntry* up = e.edit_parent_entry()) {
            parentIds[i] = up->get_id();
            hasParent[i] = 1;
        }
        complete[i] = e.is_complete() ? 1 : 0;
        ends[i] = e.time_pair().calc.m_end;
        const EntryDepend& d = e.get_depend();
        waited[i] = !d.get_taken_by().empty() || d.has_depends_this() ? 1 : 0;
        if (complete[i] == 0 && ends[i].is_ok()) {
            origins.push_back(i);
        }
    }
    // Every entry a look-up can find must be one of the tree's: an entry
    // outside it has no turn of its own, and the ends worked out here count
    // on each entry pushing its own.
    std::size_t known = 0;
    const int objects = ririz.get_nobjects();
    for (int i = 1; i < objects; ++i) {
        if (i + C_ReadAhead < objects) {
            om_prefetch(ririz.get_object_by_index(i + C_ReadAhead));
        }
        OmDBObject* object = ririz.get_object_by_index(i);
        if (object != nullptr && (typeid(*object) == typeid(RirizEntry) ||
                                  dynamic_cast<RirizEntry*>(object) != nullptr)) {
            ++known;
        }
    }
    if (known != n) {
        return false;
    }
    const std::size_t bound = n * 4 + 4096;
    slot.assign(std::min(static_cast<std::size_t>(highest) + 1, bound), 0);
    for (std::size_t i = 0; i < n; ++i) {
        const int id = ids[i];
        if (index_of(id) >= 0 || ririz.get_entry_id(id) != entries[i]) {
            return false;
        }
        if (id >= 0 && static_cast<std::size_t>(id) < slot.size()) {
            slot[static_cast<std::size_t>(id)] = static_cast<int>(i) + 1;
        } else {
            far.emplace(id, static_cast<int>(i));
        }
    }
    parent.assign(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        if (hasParent[i] != 0) {
            parent[i] = index_of(parentIds[i]);
            if (parent[i] < 0) {
                return false;
            }
        }
    }

    // Each open entry pushes its own end in its turn and passes on any later
    // one that reaches it, so an entry is finally left with the latest end
    // among the entries it can be reached from. Worked out latest first:
    // an entry reached once has its last end, and what lies beyond it too.
    last.assign(n, OmDate());
    reached.assign(n, 0);
    // Every origin's end is a real date, and two real dates compare by their
    // UTC fields alone: the sort compares those fields, gathered once, and
    // so makes the very moves the dates' own comparison would.
    // Within the usual ranges the four fields pack into one number that
    // orders as they do.
    packed.resize(entries.size());
    bool packs = true;
    for (const std::size_t i : origins) {
        const OmDate& end = ends[i];
        const std::int64_t year = end.get_year();
        const std::int64_t day = end.get_day_of_year();
        const std::int64_t second = end.get_second_of_day();
        const std::int64_t micro = end.get_microsecond();
        if (year <= -C_PackedYears || year >= C_PackedYears || day < 0 || day >= 512 ||
            second < 0 || second >= 131072 || micro < 0 || micro >= 1048576) {
            packs = false;
            break;
        }
        packed[i] = ((year * 512 + day) * 131072 + second) * 1048576 + micro;
    }
    if (packs) {
        std::sort(origins.begin(), origins.end(),
                  [this](std::size_t a, std::size_t b) { return packed[b] < packed[a]; });
    } else {
        std::vector<std::array<int, 4>> instants(entries.size());
        for (const std::size_t i : origins) {
            const OmDate& end = ends[i];
            instants[i] = {end.get_year(), end.get_day_of_year(), end.get_second_of_day(),
                           end.get_microsecond()};
        }
        std::sort(origins.begin(), origins.end(),
                  [&instants](std::size_t a, std::size_t b) { return instants[b] < instants[a]; });
    }
    // One set of marks for all origins: the ids reached are then passed
    // over by runs, whichever origin reached them.
    PushMarks marks;
    // The origins come in the order of their ends, far apart in memory: the
    // dependency part of one that others wait for is asked for a few
    // origins ahead, its entry's line with the pointer to it before that.
    const std::size_t norigins = origins.size();
    for (std::size_t k = 0; k < norigins; ++k) {
        if (k + 2 * C_ReadAhead < norigins && waited[origins[k + 2 * C_ReadAhead]] != 0) {
            om_prefetch(reinterpret_cast<const char*>(entries[origins[k + 2 * C_ReadAhead]]) +
                        sizeof(RirizEntry) - 1);
        }
        if (k + C_ReadAhead < norigins && waited[origins[k + C_ReadAhead]] != 0) {
            const EntryDepend& d = entries[origins[k + C_ReadAhead]]->get_depend();
            om_prefetch_ends(&d.get_taken_by(), &d.get_taken_by() + 1);
        }
        const std::size_t origin = origins[k];
        if (reached[origin] == 0) {
            reach_from(origin, marks);
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const OmDate& end = ends[i];
        if (reached[i] != 0 && complete[i] == 0 && (!end.is_ok() || last[i] > end) &&
            entries[i]->get_entrytype() == 'T') {
            open.emplace_back(last[i], 1);
        }
    }
    // Counted by the end, as a map by the end would count them.
    std::sort(open.begin(), open.end(),
              [](const std::pair<OmDate, int>& a, const std::pair<OmDate, int>& b) {
                  return a.first < b.first;
              });
    std::size_t kept = 0;
    for (std::size_t i = 0; i < open.size(); ++i) {
        if (kept > 0 && !(open[kept - 1].first < open[i].first)) {
            ++open[kept - 1].second;
        } else {
            open[kept++] = open[i];
        }
    }
    open.resize(kept);
    return true;
}

void EntryTime::PassPushes::Plan::reach_from(std::size_t origin, PushMarks& marks)
{
    const OmDate value = ends[origin];
    // An entry's waiting list is everything reached over the links the
    // dependency calculation took, so the walk follows those links (a list
    // given as it is is read as before). The reached entries are the same
    // whatever the order, as the end passed on is the same all along.
    // A list given is read where it lies; the links left to follow are
    // kept on one shared list, each frame's above those of the frames
    // under it (only the top frame takes or adds links).
    static const std::vector<int> C_None;
    struct Frame {
        std::size_t index;
        const std::vector<int>* given; // the list given, or none
        std::size_t base;              // where the frame's links begin
        bool links;
        std::size_t at; // one past the list is the parent
    };
    // A pass walks from many origins: the work lists are kept for the next.
    thread_local std::vector<Frame> t_stack;
    thread_local std::vector<int> t_links;
    std::vector<Frame>& stack = t_stack;
    std::vector<int>& links = t_links;
    stack.clear();
    links.clear();
    const auto reach = [&](std::size_t index) {
        reached[index] = 1;
        last[index] = value;
        marks.add(ids[index]);
        if (complete[index] != 0) {
            return false;
        }
        if (waited[index] == 0) {
            stack.push_back({index, &C_None, links.size(), false, 0});
            return true;
        }
        EntryDepend& d = entries[index]->edit_depend();
        if (d.get_taken_by().empty()) {
            // Without links taken the waiting list is the one given.
            stack.push_back({index, &d.edit_depends_this(), links.size(), false, 0});
        } else {
            stack.push_back({index, &C_None, links.size(), true, 0});
            if (!d.was_complete()) {
                links.insert(links.end(), d.get_taken_by().begin(), d.get_taken_by().end());
            }
        }
        return true;
    };
    reach(origin);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.links) {
            if (links.size() > top.base) {
                const int index = index_of(links.back());
                links.pop_back();
                if (index < 0 || passed[static_cast<std::size_t>(index)] != 0) {
                    continue;
                }
                const auto at = static_cast<std::size_t>(index);
                const RirizEntry& e = *entries[at];
                bool through = e.get_depend().was_complete();
                if (!through) {
                    if (marks.has(e.get_id())) {
                        // Reached with a turn of its own: its walk reaches
                        // what lies beyond.
                        through = e.is_complete();
                    } else if (reached[at] == 0) {
                        through = !reach(at);
                    }
                }
                if (through) {
                    // No frame was added: the links beyond go to this one.
                    passed[at] = 1;
                    const std::vector<int>& beyond = e.get_depend().get_taken_by();
                    links.insert(links.end(), beyond.begin(), beyond.end());
                }
                continue;
            }
            top.at = 0;
            top.links = false;
        }
        const std::vector<int>& list = *top.given;
        const std::size_t n = list.size();
        if (top.at > n) {
            stack.pop_back();
            continue;
        }
        if (top.at == n) {
            ++top.at;
            const int up = parent[top.index];
            if (up >= 0 && reached[static_cast<std::size_t>(up)] == 0) {
                reach(static_cast<std::size_t>(up));
            }
            continue;
        }
        const int id = list[top.at++];
        if (marks.has(id)) {
            top.at = marks.skip_reached(id, list, top.at);
            continue;
        }
        const int index = index_of(id);
        // An entry reached from an earlier origin already has a later end.
        if (index >= 0 && reached[static_cast<std::size_t>(index)] == 0) {
            reach(static_cast<std::size_t>(index));
        }
    }
}

namespace
{
// The plan of the last pass on this thread, kept with its tables: the next
// pass fills them again without asking for their memory anew.
thread_local std::unique_ptr<EntryTime::PassPushes::Plan> t_spare;

std::unique_ptr<EntryTime::PassPushes::Plan> fresh_plan()
{
    if (t_spare != nullptr) {
        return std::move(t_spare);
    }
    return std::make_unique<EntryTime::PassPushes::Plan>();
}
} // namespace

EntryTime::PassPushes::PassPushes(Zizev& ririz) : m_plan(fresh_plan())
{
    m_plan->project = &ririz;
    m_plan->usable = m_plan->build(ririz, nullptr);
    m_plan->outer = t_plan;
    t_plan = m_plan.get();
}

EntryTime::PassPushes::PassPushes(Zizev& ririz, const std::vector<RirizEntry*>& parentsFirst)
    : m_plan(fresh_plan())
{
    m_plan->project = &ririz;
    m_plan->usable = m_plan->build(ririz, &parentsFirst);
    m_plan->outer = t_plan;
    t_plan = m_plan.get();
}

void EntryTime::PassPushes::hold()
{
    if (!m_held) {
        t_plan = m_plan->outer;
        m_plan->outer = nullptr;
        m_held = true;
    }
}

void EntryTime::PassPushes::resume()
{
    if (m_held) {
        m_plan->outer = t_plan;
        t_plan = m_plan.get();
        m_held = false;
    }
}

EntryTime::PassPushes::~PassPushes()
{
    if (!m_held) {
        t_plan = m_plan->outer;
    }
    m_plan->project = nullptr;
    m_plan->outer = nullptr;
    if (t_spare == nullptr) {
        t_spare = std::move(m_plan);
    }
}

int EntryTime::push_end(Zizev& ririz)
{
    if (m_owner == nullptr) {
        return OmErrC_ok;
    }
    RirizEntry& self = *m_owner;
    const OmDate date = self.time_pair().calc.m_end;
    PassPushes::Plan* plan = t_plan;
    while (plan != nullptr && plan->project != &ririz) {
        plan = plan->outer;
    }
    if (plan == nullptr || !plan->usable || plan->find(self.get_id()) != &self) {
        return upgrade_date(date, ririz, self.get_id(), true);
    }
    if (!date.is_ok() || self.is_complete()) {
        return OmErrC_ok;
    }
    // An end short of the entry's last one is passed on again later, with
    // more, to all the entries this push would reach.
    const OmDate* last = plan->last_of(self);
    if (last == nullptr || *last > date) {
        return OmErrC_ok;
    }
    int* const open = plan->open_count(date);
    if (open == nullptr || *open == 0) {
        return OmErrC_ok;
    }
    int& left = *open;
    // Entries whose last end is later are moved for good by a later push,
    // and so is all that lies beyond them: the push passes them over.
    push_walk(
        self, date, self.get_id(), true, [plan](int id) { return plan->find(id); },
        [plan, &date](const RirizEntry& e) {
            const OmDate* end = plan->last_of(e);
            return end != nullptr && *end > date;
        },
        [plan, &date, &left](const RirizEntry& e) {
            const OmDate* end = plan->last_of(e);
            return end != nullptr && !(*end > date) && !(date > *end) && --left == 0;
        },
        [plan, &date](const RirizEntry& e) {
            // An open entry reached with a later end had its whole waiting
            // list reached with one as late: when the first open entries
            // over the links are such, the list is passed over whole.
            const EntryDepend& d = e.get_depend();
            if (d.get_taken_by().empty() || d.was_complete()) {
                return false;
            }
            // Asked for many entries a pass: the work lists are kept for the
            // next. The ids met are few, and looked for in a list until
            // they are many.
            thread_local std::vector<int> t_todo;
            thread_local std::vector<int> t_seen;
            std::vector<int>& todo = t_todo;
            std::vector<int>& seen = t_seen;
            todo.assign(d.get_taken_by().begin(), d.get_taken_by().end());
            seen.clear();
            std::unordered_set<int> many;
            const auto first_meeting = [&seen, &many](int id) {
                if (!many.empty()) {
                    return many.insert(id).second;
                }
                if (std::find(seen.begin(), seen.end(), id) != seen.end()) {
                    return false;
                }
                seen.push_back(id);
                if (seen.size() >= 32) {
                    many.insert(seen.begin(), seen.end());
                }
                return true;
            };
            while (!todo.empty()) {
                const int id = todo.back();
                todo.pop_back();
                if (!first_meeting(id)) {
                    continue;
                }
                const RirizEntry* next = plan->find(id);
                if (next == nullptr) {
                    return false;
                }
                if (next->get_depend().was_complete()) {
                    const std::vector<int>& more = next->get_depend().get_taken_by();
                    todo.insert(todo.end(), more.begin(), more.end());
                    continue;
                }
                const OmDate* end = plan->last_of(*next);
                if (next->is_complete() || end == nullptr || !(*end > date)) {
                    return false;
                }
            }
            return true;
        });
    return OmErrC_ok;
}

int EntryTime::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    if (version > 10 || m_owner == nullptr || m_ownerObject == nullptr) {
        return OmErrC_ok;
    }
    OM_SRL_PROPAGATE(
        m_owner->time_pair().serialise(*m_ownerObject, in, out, OmDateSlot::C_Blank, tag, "Jd"));
    return OmErrC_ok;
}

std::ostream& EntryTime::dump(std::ostream& os, int indent) const
{
    OmDump d("EntryTime", os, indent);
    return d.write();
}
