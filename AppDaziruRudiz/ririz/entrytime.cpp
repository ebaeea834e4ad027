#include "entrytime.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omlocale.h"
#include "ririzentry.h"
#include "zizev.h"

#include <algorithm>
#include <ostream>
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
    const OmDateSet& predicted = entry.get_plan().get_predicted();
    const bool appointment = entry.get_entrytype() == 'A';
    if (entry.get_nchildren() == 0) {
        if (sessions.size() > 0 && !appointment) {
            pair.calc.m_start = sessions.start();
            if (entry.is_complete()) {
                pair.calc.m_end = sessions.end();
            } else if (predicted.size() > 0) {
                pair.calc.m_end = predicted.end();
            } else {
                pair.calc.m_end = sessions.end();
            }
            return OmErrC_ok;
        }
        if (entry.get_entrytype() == 'T') {
            if (predicted.size() == 0) {
                pair.calc = OmDateSlot::C_Blank;
            } else {
                pair.calc.m_start = predicted.start();
                pair.calc.m_end = predicted.end();
                const OmDateSet& planned = entry.get_plan().get_planned();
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
    for (int c = 1; c < entry.get_nchildren(); ++c) {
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
    // One step of the push on one entry: true when it passes the date on.
    const auto step = [&date](RirizEntry& entry, int from, bool forced) {
        if (!date.is_ok() || entry.is_complete()) {
            return false;
        }
        OmCalcPair<OmDateSlot>& pair = entry.time_pair();
        const OmDate& end = pair.calc.m_end;
        if (date > end || !end.is_ok()) {
            if (entry.get_entrytype() == 'T') {
                pair.calc.m_end = date;
                pair.id = from;
            }
            return true;
        }
        return forced;
    };
    // The entries that come next: those waiting for this one, then the
    // parent. Ids already on the push or passed are skipped before they are
    // looked up: the dependants lists are transitive, so most ids met again
    // are of entries the push has already reached.
    struct Frame {
        RirizEntry* entry;
        const std::vector<int>* depends; // null for a complete entry
        std::size_t index;               // one past the list is the parent
    };
    const auto frame_of = [](RirizEntry& entry) {
        return Frame{&entry, entry.is_complete() ? nullptr : &entry.get_depend().get_depends_this(),
                     0};
    };
    if (!step(*m_owner, source, force)) {
        return OmErrC_ok;
    }
    // The push follows the order of the recursion it stands for. The date
    // is the same all along, so an entry that passed it on once has nothing
    // new to pass on, an entry still on the way of the push is a circle, and
    // one that refused it refuses it again (its end and state do not change
    // within the push): each is done once met.
    PushMarks done;
    done.add(m_owner->get_id());
    std::vector<Frame> stack;
    stack.push_back(frame_of(*m_owner));
    while (!stack.empty()) {
        Frame& top = stack.back();
        const std::size_t n = top.depends != nullptr ? top.depends->size() : 0;
        if (top.index > n) {
            stack.pop_back();
            continue;
        }
        RirizEntry* entry = nullptr;
        if (top.index < n) {
            const std::vector<int>& list = *top.depends;
            const int id = list[top.index++];
            if (done.has(id)) {
                // A task reached again already ends at the date: only its
                // source would change, and the first push's source stands.
                // The list is sorted, so the reached ids that follow are
                // passed over together.
                if (id >= 0 && id < PushMarks::C_Flat) {
                    const int next = done.next_unmarked(id);
                    top.index = static_cast<std::size_t>(
                        std::lower_bound(list.begin() + static_cast<std::ptrdiff_t>(top.index),
                                         list.end(), next) -
                        list.begin());
                }
                continue;
            }
            entry = ririz.get_entry_id(id);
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
        const int from = top.entry->get_id();
        if (!step(*entry, from, false)) {
            continue;
        }
        stack.push_back(frame_of(*entry));
    }
    return OmErrC_ok;
}

int EntryTime::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    if (version > 10 || m_owner == nullptr || m_ownerObject == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(
        m_owner->time_pair().serialise(*m_ownerObject, in, out, OmDateSlot::C_Blank, tag, "Jd"));
    return OmErrC_ok;
}

std::ostream& EntryTime::dump(std::ostream& os, int indent) const
{
    OmDump d("EntryTime", os, indent);
    return d.write();
}
