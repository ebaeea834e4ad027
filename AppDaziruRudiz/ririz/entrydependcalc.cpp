// The dependency calculation: from what the user entered on each entry to
// the full list of unfinished entries every leaf waits for and the reverse
// list of entries waiting for it, with circular dependencies reported to
// the project's checker. All derived lists are kept ascending.
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/format.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "entrydepend.h"
#include "ririzentry.h"
#include "ririzerrors.h"
#include "zizev.h"

#include <algorithm>
#include <unordered_set>

namespace
{
void record_circular(Zizev& ririz, const RirizEntry& entry, const RirizEntry& other)
{
    const std::string message =
        om_sprintf("This depends on %s (ID %d), which depends back on this.",
                   other.get_summary().c_str(), other.get_id());
    ririz.edit_checker().record_error(entry, OmErrC_CircularDependancy, "Circular Dependancy",
                                      message);
}

// Takes out every occurrence and keeps the rest in order, so an ascending list stays ascending.
void remove_id(std::vector<int>& list, int id)
{
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
}
} // namespace

// The list must already be ascending, and an id it holds is not added again. With {2, 5, 9}, 7
// goes in before 9, while 5 changes nothing.
void EntryDepend::push_sorted(std::vector<int>& list, int id)
{
    const auto at = std::lower_bound(list.begin(), list.end(), id);
    if (at == list.end()) {
        list.push_back(id);
    } else if (*at != id) {
        list.insert(at, id);
    }
}

// Both lists have to be ascending, as set_union relies on it: {2, 5} joined with {3, 5} gives {2,
// 3, 5}. An empty target takes source exactly as it is.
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

// Text gathers in the EntryDepend it is called on, and only while m_doDebug is set. Ids without an
// entry are skipped, but the heading is written even for an empty list.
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

// Turns a title entered here into a dependency of the entry it names: if this is entry 4 and the
// title finds 9, then 9 gets 4 in its m_baseDepend. The plain push_back leaves that list unsorted,
// so calc_base_depends has to run for 9 afterwards, before append_vector merges the list.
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

// m_baseDepend is not cleared first, so that ids put there by calc_title_blocks of other entries
// are kept and sorted in with these. Ids without an entry and titles that find nothing are dropped
// without an error.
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
    // Left in, the entry's own id would end up in its own m_baseBlock in push_down_direct.
    remove_id(m_baseDepend, entry.get_id());
    eliminate_duplicates(m_baseDepend);
    debug_titles(m_baseDepend, ririz, "Direct Dependencies");
    return OmErrC_ok;
}

// Works from the bottom up: a leaf lists itself, a parent the union of its children's lists. A
// parent 3 with leaves 4 and 5 gets {4, 5}, never 3 itself.
int EntryDepend::calculate_leaf_nodes(Zizev& ririz, RirizEntry& entry)
{
    EntryDepend& d = entry.edit_depend();
    d.m_leafNode.clear();
    // The list stays empty, so entries that depend on this one gain nothing from it, and its
    // parent's list leaves out the whole subtree.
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

// Hands dependencies down the tree, then replaces them by leaves: if a parent depends on 3, and 3
// has leaves 4 and 5, each child that accepts dependencies gets {4, 5} in m_nonExpanded. It reads
// the leaf lists of entries anywhere in the project, so calculate_leaf_nodes must be done for all
// of them first.
int EntryDepend::push_down_direct(const std::vector<int>& fromParent, RirizEntry& entry,
                                  Zizev& ririz)
{
    EntryDepend& d = entry.edit_depend();
    // Stops the whole subtree: the children get neither the parent's list nor a pass over their
    // own dependencies.
    if (d.m_preventDepend) {
        return OmErrC_ok;
    }
    d.debug_titles(fromParent, ririz, "From Parent");
    const int self = entry.get_id();
    // Both block lists are filled before the parent's list is merged in, so they name this entry
    // only for what was set on it directly, not for what it inherits.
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
    // A parent may depend on one of its own children, which would then inherit itself.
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
        // Catches two entries that list each other; longer circles show up in distribute_depends.
        // The leaves of such a dependency are left out, so the circle is not carried on from here.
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

// Walks depth first with its own stack, so long chains cannot exhaust the call stack. A parent
// only passes the walk on to its children; a leaf follows each id in m_nonExpanded and merges that
// entry's finished m_fullDepend into its own. If 4 waits for 5 and 5 for 6, then 6 is finished
// first, 5 gets {6} and 4 gets {5, 6}. path comes back as it was passed in.
int EntryDepend::distribute_depends(RirizEntry& top, Zizev& ririz, std::vector<int>& path)
{
    // Each frame is one call of the rule; pending is the entry whose call
    // the frame waits on (a child, or a dependency being expanded).
    struct Frame {
        RirizEntry* entry;
        std::size_t index;
        RirizEntry* pending;
        bool started;
    };
    std::unordered_set<int> onPath(path.begin(), path.end());
    std::vector<Frame> stack{{&top, 0, nullptr, false}};
    const auto leave = [&](RirizEntry& e) {
        path.pop_back();
        onPath.erase(e.get_id());
        stack.pop_back();
    };
    while (!stack.empty()) {
        // Frames are reached by index because push_back may move the stack and leave a reference
        // to a frame dangling.
        const std::size_t at = stack.size() - 1;
        RirizEntry& e = *stack[at].entry;
        EntryDepend& d = e.edit_depend();
        if (!stack[at].started) {
            stack[at].started = true;
            path.push_back(e.get_id());
            onPath.insert(e.get_id());
            // Already worked out through another entry: its m_fullDepend is ready for the frame
            // below to merge.
            if (e.get_nchildren() == 0 && d.m_isExpanded) {
                leave(e);
                continue;
            }
        }
        // The entry this frame waited on has finished. Its list is merged only into a leaf; a
        // parent just moves on to its next child.
        if (RirizEntry* done = stack[at].pending) {
            if (e.get_nchildren() == 0) {
                append_vector(done->get_depend().m_fullDepend, d.m_fullDepend);
            }
            stack[at].pending = nullptr;
            ++stack[at].index;
        }
        if (e.get_nchildren() > 0) {
            if (stack[at].index < static_cast<std::size_t>(e.get_nchildren())) {
                RirizEntry* child = e.get_child_no(static_cast<int>(stack[at].index));
                if (child == nullptr) {
                    ++stack[at].index;
                    continue;
                }
                stack[at].pending = child;
                stack.push_back({child, 0, nullptr, false});
                continue;
            }
            leave(e);
            continue;
        }
        bool called = false;
        while (stack[at].index < d.m_nonExpanded.size()) {
            const int id = d.m_nonExpanded[stack[at].index];
            RirizEntry* x = ririz.get_entry_id(id);
            if (x == nullptr) {
                ++stack[at].index;
                continue;
            }
            // Following an id that is still being worked out would never end, so the circle is
            // reported and cut here. With 4 waiting for 5, 5 for 6 and 6 for 4, a walk from 4
            // records the error on 6 and leaves 4 with {5, 6}, 5 with {6} and 6 with nothing.
            if (onPath.count(id) > 0) {
                record_circular(ririz, e, *x);
                ++stack[at].index;
                continue;
            }
            // A completed dependency is not listed but is still expanded, since unfinished work
            // behind it counts.
            if (!x->is_complete()) {
                push_sorted(d.m_fullDepend, id);
            }
            stack[at].pending = x;
            stack.push_back({x, 0, nullptr, false});
            called = true;
            break;
        }
        if (called) {
            continue;
        }
        d.debug_titles(d.m_fullDepend, ririz, "Full Dependancy List");
        // A completed entry waits for nothing any more, so it is not entered in the reverse lists.
        if (!e.is_complete()) {
            for (int id : d.m_fullDepend) {
                if (RirizEntry* w = ririz.get_entry_id(id)) {
                    w->edit_depend().add_reverse(e.get_id());
                }
            }
        }
        d.m_isExpanded = true;
        // Swapping with an empty vector gives the memory back, which clear() need not do.
        // push_down_direct reads m_leafNode of other entries, so it must have finished for the
        // whole project before this point.
        std::vector<int>().swap(d.m_leafNode);
        std::vector<int>().swap(d.m_nonExpanded);
        leave(e);
    }
    return OmErrC_ok;
}

// Belongs after distribute_depends has covered all entries, since any of them can still add to a
// reverse list. Clearing m_doDebug makes later debug_titles calls do nothing.
int EntryDepend::finalise_depends(RirizEntry& entry, Zizev& ririz)
{
    for (int c = 0; c < entry.get_nchildren(); ++c) {
        if (RirizEntry* child = entry.get_child_no(c)) {
            OM_PROPAGATE(finalise_depends(*child, ririz));
        }
    }
    EntryDepend& d = entry.edit_depend();
    d.debug_titles(d.m_dependOnThis, ririz, "Depends on this...");
    d.m_doDebug = false;
    return OmErrC_ok;
}

// Reads the tree directly, so it works after m_leafNode has been released and takes no account of
// m_preventOthers. Without an owner the result is empty.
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
        // Pushed from last to first, the children come off the stack in their own order, so the
        // leaves follow the tree and are not ascending by id.
        for (int c = e->get_nchildren() - 1; c >= 0; --c) {
            if (const RirizEntry* child = e->get_child_no(c)) {
                stack.push_back(child);
            }
        }
    }
    return leaves;
}

// Gives what the subtree waits for outside itself, ascending, from the lists distribute_depends
// left on its leaves. If leaf 4 waits for nothing and leaf 5 for {4, 9}, the result is {9}.
std::vector<int> EntryDepend::calc_dep_nodes(const Zizev& ririz) const
{
    const std::vector<int> leaves = calc_leaf_nodes();
    std::vector<int> marked;
    for (int leaf : leaves) {
        if (const RirizEntry* e = ririz.get_entry_id(leaf)) {
            append_vector(e->get_depend().m_fullDepend, marked);
        }
    }
    // set_difference needs both ranges ascending, and tree order does not give that.
    std::vector<int> sortedLeaves = leaves;
    eliminate_duplicates(sortedLeaves);
    std::vector<int> result;
    std::set_difference(marked.begin(), marked.end(), sortedLeaves.begin(), sortedLeaves.end(),
                        std::back_inserter(result));
    return result;
}

// Adds the ids that are tied to the entry already: its descendants, itself, its ancestors and the
// entries waiting for it. Nested calls add only their own subtree, so ancestors and the reverse
// list go in once, from the outer call. out is not cleared first.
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
    out.insert(out.end(), entry.get_depend().m_dependOnThis.begin(),
               entry.get_depend().m_dependOnThis.end());
}
