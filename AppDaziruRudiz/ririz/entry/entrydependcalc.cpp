// The dependency calculation: from what the user entered on each entry to
// the leaves each leaf takes over, from which the full list of unfinished
// entries it waits for and the reverse list of entries waiting for it are
// walked, with circular dependencies reported to the project's checker.
// All derived lists are kept ascending.
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/format.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "entrydepend.h"
#include "ririzentry.h"
#include "ririzerrors.h"

#include <algorithm>
#include <cstdint>
#include <unordered_set>

namespace
{
// The error goes on entry, with other named in its text. Both callers then leave that link out, so
// a circle is reported and the calculation carries on.
void record_circular(Zizev& ririz, const RirizEntry& entry, const RirizEntry& other)
{
    const std::string message =
        om_sprintf("This depends on %s (ID %d), which depends back on this.",
                   other.get_summary().c_str(), other.get_id());
    ririz.edit_checker().record_error(entry, OmErrC_CircularDependancy, "Circular Dependancy",
                                      message);
}

void remove_id(std::vector<int>& list, int id)
{
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}

// The marks of one walk: a stamp per id, so a new walk clears nothing; ids
// past the flat range go to a set.
class WalkMarks
{
public:
    // Taking the next mark value makes the stamps of earlier walks stale at once. The walks of a
    // thread share one table, so a walk has to end before the next WalkMarks is made, or its
    // stamps are overwritten.
    WalkMarks()
    {
        Table& t = table();
        // A fresh slot holds 0, so 0 cannot be a mark. When the counter wraps round to it, old
        // stamps could match new marks, so the table is wiped and counting restarts at 1.
        if (++t.mark == 0) {
            std::fill(t.stamp.begin(), t.stamp.end(), 0u);
            t.mark = 1;
        }
        m_mark = t.mark;
    }
    // True when the id was not marked yet (it is now).
    bool add(int id)
    {
        if (id >= 0 && id < C_Flat) {
            Table& t = table();
            const auto at = static_cast<std::size_t>(id);
            if (at >= t.stamp.size()) {
                // Growing to at least double saves a resize for each rising id: with 100 slots, id
                // 100 gives 200 slots and id 500 gives 501.
                t.stamp.resize(std::max<std::size_t>(at + 1, t.stamp.size() * 2), 0u);
            }
            if (t.stamp[at] == m_mark) {
                return false;
            }
            t.stamp[at] = m_mark;
            return true;
        }
        return m_far.insert(id).second;
    }

private:
    static constexpr int C_Flat = 1 << 22;
    struct Table {
        std::vector<std::uint32_t> stamp;
        std::uint32_t mark = 0;
    };
    static Table& table()
    {
        thread_local Table t;
        return t;
    }
    std::uint32_t m_mark = 0;
    std::unordered_set<int> m_far;
};
} // namespace

// Follows the links from the owner, m_takenBy when waiting and m_takenOver otherwise, and returns
// the open entries reached in ascending order. Complete entries are left out but walked through:
// if 1 takes over 2, 2 takes over 3 and just 2 is complete, 1 gets {3}. With stop set, the first
// open entry ends the walk.
std::vector<int> EntryDepend::walk_taken(bool waiting, bool stop) const
{
    std::vector<int> out;
    const Zizev* ririz = m_owner != nullptr ? m_owner->get_ririz() : nullptr;
    if (ririz == nullptr) {
        return out;
    }
    // The expansion took each leaf's list over whole, so everything reached
    // over its links is on the list: the open entries of those reached. An
    // entry waits only while open, and only for open entries.
    if (waiting && m_wasComplete) {
        return out;
    }
    WalkMarks marks;
    marks.add(m_owner->get_id());
    // A pass asks for many entries' lists: the work list and the list being
    // gathered are kept for the thread's next walk, and the answer is made
    // once at its size.
    thread_local std::vector<const RirizEntry*> t_stack;
    thread_local std::vector<int> t_found;
    std::vector<const RirizEntry*>& stack = t_stack;
    std::vector<int>& found = t_found;
    // A walk ended by stop leaves entries on the kept stack, so both lists are reset before use.
    stack.assign(1, m_owner);
    found.clear();
    while (!stack.empty()) {
        const EntryDepend& d = stack.back()->get_depend();
        stack.pop_back();
        for (int id : waiting ? d.m_takenBy : d.m_takenOver) {
            if (!marks.add(id)) {
                continue;
            }
            const RirizEntry* e = ririz->get_entry_id(id);
            if (e == nullptr) {
                continue;
            }
            // This is the state distribute_depends recorded, not is_complete() as it is now, so an
            // entry completed since then still counts as open here.
            if (!e->get_depend().m_wasComplete) {
                found.push_back(id);
                if (stop) {
                    out.assign(found.begin(), found.end());
                    return out;
                }
            }
            stack.push_back(e);
        }
    }
    // A chain is met in order; only a branching walk needs the sort.
    if (!std::is_sorted(found.begin(), found.end())) {
        std::sort(found.begin(), found.end());
    }
    out.assign(found.begin(), found.end());
    return out;
}

std::vector<int> EntryDepend::get_full_depends() const
{
    return m_takenOver.empty() ? m_fullDepend : walk_taken(false, false);
}

std::vector<int> EntryDepend::get_depends_this() const
{
    return m_takenBy.empty() ? m_dependOnThis : walk_taken(true, false);
}

bool EntryDepend::has_depends_this() const
{
    return !m_dependOnThis.empty() || (!m_takenBy.empty() && !walk_taken(true, true).empty());
}

// Takes the owner out of the links while keeping both sides connected. If 1 takes over 2 and 2
// takes over 3, splicing out 2 leaves 1 taking over 3 and 3 taken by 1. The owner's own lists are
// read but not changed.
void EntryDepend::splice_out(const Zizev& ririz)
{
    if (m_owner == nullptr || (m_takenOver.empty() && m_takenBy.empty())) {
        return;
    }
    const int self = m_owner->get_id();
    for (int by : m_takenBy) {
        RirizEntry* before = ririz.get_entry_id(by);
        if (before == nullptr) {
            continue;
        }
        EntryDepend& b = before->edit_depend();
        remove_id(b.m_takenOver, self);
        for (int over : m_takenOver) {
            // The link may exist already, when the entry took over both the owner and this one.
            // New links go at the end, whatever their id; walk_taken sorts its answer.
            if (std::find(b.m_takenOver.begin(), b.m_takenOver.end(), over) ==
                b.m_takenOver.end()) {
                b.m_takenOver.push_back(over);
            }
        }
    }
    for (int over : m_takenOver) {
        RirizEntry* after = ririz.get_entry_id(over);
        if (after == nullptr) {
            continue;
        }
        EntryDepend& a = after->edit_depend();
        remove_id(a.m_takenBy, self);
        for (int by : m_takenBy) {
            if (std::find(a.m_takenBy.begin(), a.m_takenBy.end(), by) == a.m_takenBy.end()) {
                a.m_takenBy.push_back(by);
            }
        }
    }
}

// The list must be ascending already, as the place is found by binary search. Adding 3 to {2, 5}
// gives {2, 3, 5}; adding 5 changes nothing.
void EntryDepend::push_sorted(std::vector<int>& list, int id)
{
    const auto at = std::lower_bound(list.begin(), list.end(), id);
    if (at == list.end()) {
        list.push_back(id);
    } else if (*at != id) {
        list.insert(at, id);
    }
}

// Both lists must be ascending, which set_union relies on. An id found in both is kept once: {1,
// 4} and {2, 4} give {1, 2, 4}.
void EntryDepend::append_vector(const std::vector<int>& source, std::vector<int>& target)
{
    if (source.empty()) {
        return;
    }
    if (target.empty()) {
        target = source;
        return;
    }
    // The ascending union, built in one merge rather than an insert per id.
    std::vector<int> merged;
    merged.reserve(source.size() + target.size());
    std::set_union(target.begin(), target.end(), source.begin(), source.end(),
                   std::back_inserter(merged));
    target.swap(merged);
}

void EntryDepend::eliminate_duplicates(std::vector<int>& list)
{
    std::sort(list.begin(), list.end());
    list.erase(std::unique(list.begin(), list.end()), list.end());
}

void EntryDepend::debug_titles(const std::vector<int>& ids, const Zizev& ririz,
                               const std::string& heading)
{
    if (!m_doDebug) {
        return;
    }
    m_debugInfo += heading + "\n";
    for (int id : ids) {
        if (const RirizEntry* e = ririz.get_entry_id(id)) {
            m_debugInfo += "- " + e->get_summary() + "\n";
        }
    }
    m_debugInfo += "\n";
}

// These titles work in reverse: the entry found gets this entry's id in its m_baseDepend. The ids
// arrive unsorted and perhaps twice, and calc_base_depends tidies them, so this must have run for
// all entries before that does.
int EntryDepend::calc_title_blocks(Zizev& ririz, const RirizEntry& entry)
{
    for (const std::string& title : m_dependTitle) {
        const int id = find_title(title, ririz, entry, true);
        if (RirizEntry* found = id >= 0 ? ririz.get_entry_id(id) : nullptr) {
            found->edit_depend().m_baseDepend.push_back(entry.get_id());
        }
    }
    return OmErrC_ok;
}

// m_baseDepend is not cleared first, because calc_title_blocks may already have added to it. Ids
// and titles that match no entry are skipped.
int EntryDepend::calc_base_depends(Zizev& ririz, const RirizEntry& entry)
{
    for (int id : m_dependId) {
        if (ririz.get_entry_id(id) != nullptr) {
            m_baseDepend.push_back(id);
        }
    }
    for (const std::string& title : m_dependTitle) {
        const int id = find_title(title, ririz, entry, false);
        if (id >= 0) {
            m_baseDepend.push_back(id);
        }
    }
    // An entry that names itself is dropped without an error. The sort after it is what lets
    // push_down_direct merge these lists with append_vector.
    remove_id(m_baseDepend, entry.get_id());
    eliminate_duplicates(m_baseDepend);
    debug_titles(m_baseDepend, ririz, "Direct Dependencies");
    return OmErrC_ok;
}

// Builds the lists bottom-up: children 7 and 4 give their parent {4, 7}, and a leaf lists itself.
// With m_preventOthers set the list stays empty, so depending on that entry adds no leaves. Has to
// run before push_down_direct, which reads the lists.
int EntryDepend::calculate_leaf_nodes(Zizev& ririz, RirizEntry& entry)
{
    EntryDepend& d = entry.edit_depend();
    d.m_leafNode.clear();
    if (d.m_preventOthers) {
        return OmErrC_ok;
    }
    if (entry.get_nchildren() == 0) {
        d.m_leafNode.push_back(entry.get_id());
        return OmErrC_ok;
    }
    for (int c = 0; c < entry.get_nchildren(); ++c) {
        if (RirizEntry* child = entry.get_child_no(c)) {
            OM_PROPAGATE(calculate_leaf_nodes(ririz, *child));
            append_vector(child->get_depend().m_leafNode, d.m_leafNode);
        }
    }
    return OmErrC_ok;
}

// Hands each entry's dependencies down to its children, then turns them into the leaves that
// distribute_depends will link. m_preventDepend stops this for the entry and everything below it.
int EntryDepend::push_down_direct(const std::vector<int>& fromParent, RirizEntry& entry,
                                  Zizev& ririz)
{
    EntryDepend& d = entry.edit_depend();
    if (d.m_preventDepend) {
        return OmErrC_ok;
    }
    d.debug_titles(fromParent, ririz, "From Parent");
    const int self = entry.get_id();
    // The reverse lists are filled before the parent's list is merged in, so an inherited
    // dependency does not show up in them.
    for (int id : d.m_dependId) {
        if (RirizEntry* e = ririz.get_entry_id(id)) {
            e->edit_depend().m_idBlock.push_back(self);
        }
    }
    for (int id : d.m_baseDepend) {
        if (RirizEntry* e = ririz.get_entry_id(id)) {
            e->edit_depend().m_baseBlock.push_back(self);
        }
    }
    append_vector(fromParent, d.m_baseDepend);
    // A parent may depend on its own child; the child then inherits its own id, which must go.
    remove_id(d.m_baseDepend, self);
    for (int c = 0; c < entry.get_nchildren(); ++c) {
        if (RirizEntry* child = entry.get_child_no(c)) {
            OM_PROPAGATE(push_down_direct(d.m_baseDepend, *child, ririz));
        }
    }
    for (int id : d.m_baseDepend) {
        RirizEntry* e = ririz.get_entry_id(id);
        if (e == nullptr) {
            continue;
        }
        const std::vector<int>& theirs = e->get_depend().m_baseDepend;
        // Two entries that name each other are caught here. A longer circle, such as 1 to 2 to 3
        // and back to 1, is found by the path in distribute_depends.
        if (std::find(theirs.begin(), theirs.end(), self) != theirs.end()) {
            record_circular(ririz, entry, *e);
            continue;
        }
        append_vector(e->get_depend().m_leafNode, d.m_nonExpanded);
    }
    eliminate_duplicates(d.m_nonExpanded);
    d.debug_titles(d.m_nonExpanded, ririz, "Direct Leaf Nodes");
    return OmErrC_ok;
}

// Works depth first. If 1 lists {2, 3} and 2 lists {3}, then 1 links to 2 and pauses, 2 links to 3
// and pauses, 3 finishes, 2 finishes, and 1 resumes with a plain link to 3. Entries join path on
// entry and leave it when done, so the caller gets path back unchanged.
int EntryDepend::distribute_depends(RirizEntry& top, Zizev& ririz, std::vector<int>& path)
{
    // Each frame is one call of the rule. A leaf takes over, in order, each
    // leaf of its list that is not on the path (expanding it first); what
    // it waits for is everything reached over the links so taken, so it
    // keeps the links rather than a copy of the lists behind them.
    struct Frame {
        RirizEntry* entry;
        std::size_t index;
        bool started;
    };
    std::unordered_set<int> onPath(path.begin(), path.end());
    std::vector<Frame> stack{{&top, 0, false}};
    const auto leave = [&](RirizEntry& e) {
        path.pop_back();
        onPath.erase(e.get_id());
        stack.pop_back();
    };
    while (!stack.empty()) {
        // The frame is reached by index because push_back may move the frames; e and d refer to
        // the entry and stay valid.
        const std::size_t at = stack.size() - 1;
        RirizEntry& e = *stack[at].entry;
        EntryDepend& d = e.edit_depend();
        if (!stack[at].started) {
            stack[at].started = true;
            path.push_back(e.get_id());
            onPath.insert(e.get_id());
            // The leaf was finished earlier, perhaps as another leaf's dependency, and its
            // m_nonExpanded is used up.
            if (e.get_nchildren() == 0 && d.m_isExpanded) {
                leave(e);
                continue;
            }
        }
        if (e.get_nchildren() > 0) {
            if (stack[at].index < static_cast<std::size_t>(e.get_nchildren())) {
                RirizEntry* child = e.get_child_no(static_cast<int>(stack[at].index++));
                if (child != nullptr) {
                    stack.push_back({child, 0, false});
                }
                continue;
            }
            leave(e);
            continue;
        }
        bool called = false;
        while (stack[at].index < d.m_nonExpanded.size()) {
            const int id = d.m_nonExpanded[stack[at].index++];
            RirizEntry* x = ririz.get_entry_id(id);
            if (x == nullptr) {
                continue;
            }
            // An entry on the path is still being worked out, so a link to it would close a
            // circle. A leaf that depends on its own parent can meet itself here too.
            if (onPath.count(id) > 0) {
                record_circular(ririz, e, *x);
                continue;
            }
            d.m_takenOver.push_back(id);
            x->edit_depend().m_takenBy.push_back(e.get_id());
            if (x->get_nchildren() > 0 || !x->get_depend().m_isExpanded) {
                stack.push_back({x, 0, false});
                called = true;
                break;
            }
        }
        if (called) {
            continue;
        }
        // Each leaf taken over is finished by now.
        d.m_wasComplete = e.is_complete();
        // One level is enough, as each linked leaf already answers for those behind it: if 2 is
        // complete but 3 behind it is open, 2 has m_hasFull set, and so 1 gets it as well.
        for (int id : d.m_takenOver) {
            const RirizEntry* x = ririz.get_entry_id(id);
            if (x != nullptr && (!x->get_depend().m_wasComplete || x->get_depend().m_hasFull)) {
                d.m_hasFull = true;
                break;
            }
        }
        if (d.m_doDebug) {
            d.debug_titles(d.get_full_depends(), ririz, "Full Dependancy List");
        }
        d.m_isExpanded = true;
        // Swapping with an empty vector gives the memory back, which clear() need not do. Both
        // lists have served their purpose once the links exist.
        std::vector<int>().swap(d.m_leafNode);
        std::vector<int>().swap(d.m_nonExpanded);
        leave(e);
    }
    return OmErrC_ok;
}

// Has to wait until distribute_depends has handled the whole tree, since a later leaf can still
// add itself to an earlier one's m_takenBy.
int EntryDepend::finalise_depends(RirizEntry& entry, Zizev& ririz)
{
    for (int c = 0; c < entry.get_nchildren(); ++c) {
        if (RirizEntry* child = entry.get_child_no(c)) {
            OM_PROPAGATE(finalise_depends(*child, ririz));
        }
    }
    EntryDepend& d = entry.edit_depend();
    if (d.m_doDebug) {
        d.debug_titles(d.get_depends_this(), ririz, "Depends on this...");
    }
    d.m_doDebug = false;
    return OmErrC_ok;
}

// Walks the tree rather than reading m_leafNode, which distribute_depends empties. The leaves come
// in tree order, not ascending.
std::vector<int> EntryDepend::calc_leaf_nodes() const
{
    std::vector<int> leaves;
    if (m_owner == nullptr) {
        return leaves;
    }
    std::vector<const RirizEntry*> stack{m_owner};
    while (!stack.empty()) {
        const RirizEntry* e = stack.back();
        stack.pop_back();
        if (e->get_nchildren() == 0) {
            leaves.push_back(e->get_id());
            continue;
        }
        for (int c = e->get_nchildren() - 1; c >= 0; --c) {
            if (const RirizEntry* child = e->get_child_no(c)) {
                stack.push_back(child);
            }
        }
    }
    return leaves;
}

// Finds what the entry's leaves wait for outside the entry: with leaves 4 and 5, and 4 waiting for
// {5, 9}, the result is {9}.
std::vector<int> EntryDepend::calc_dep_nodes(const Zizev& ririz) const
{
    const std::vector<int> leaves = calc_leaf_nodes();
    std::vector<int> marked;
    for (int leaf : leaves) {
        if (const RirizEntry* e = ririz.get_entry_id(leaf)) {
            append_vector(e->get_depend().get_full_depends(), marked);
        }
    }
    // set_difference needs both lists ascending, and the leaves come in tree order.
    std::vector<int> sortedLeaves = leaves;
    eliminate_duplicates(sortedLeaves);
    std::vector<int> result;
    std::set_difference(marked.begin(), marked.end(), sortedLeaves.begin(), sortedLeaves.end(),
                        std::back_inserter(result));
    return result;
}

// Gathers everything below the entry, the entry itself, its ancestors and the open entries waiting
// for it. The recursion passes isChild, so the last two groups are added just for the entry first
// asked about.
void EntryDepend::get_exclude_depend(const Zizev& ririz, const RirizEntry& entry,
                                     std::vector<int>& out, bool isChild)
{
    for (int c = 0; c < entry.get_nchildren(); ++c) {
        if (const RirizEntry* child = entry.get_child_no(c)) {
            get_exclude_depend(ririz, *child, out, true);
        }
    }
    if (isChild) {
        out.push_back(entry.get_id());
        return;
    }
    for (const RirizEntry* e = &entry; e != nullptr; e = e->get_parent_entry()) {
        out.push_back(e->get_id());
    }
    // out is not kept sorted; callers only test membership.
    const std::vector<int> waiting = entry.get_depend().get_depends_this();
    out.insert(out.end(), waiting.begin(), waiting.end());
}
