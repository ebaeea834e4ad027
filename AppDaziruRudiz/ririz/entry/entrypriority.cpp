/*
 * Ranks project entries by urgency, keeping the entered and calculated priorities and the source
 * id in the owning entry's pair and only working fields here. A pass first puts the calculated
 * value back with reset_initial_priority, then calc_initial_priority picks a base and
 * upgrade_priority spreads it to children and predecessors. After that recalculate_priority adds
 * the order offset and the state adjustment and takes over a higher child value. The offsets come
 * from push_priority_order, and a separate walk numbers entries for display. Without an owner the
 * methods fall back to neutral results.
 */
#include "entrypriority.h"
#include "entrypassclock.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/recalc/entrypriorityraises.h"
#include "LibCore/omdump.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omdateutils.h"
#include "ririzentry.h"

#include <ostream>
#include <vector>

// Copies the four working fields but neither the owner links nor the entered priority, which lives
// in the owner's pair, so the target stays tied to its own entry.
EntryPriority& EntryPriority::operator=(const EntryPriority& other)
{
    if (this != &other) {
        m_nonDueEntryPriority = other.m_nonDueEntryPriority;
        m_maxChildPriority = other.m_maxChildPriority;
        m_displayOrder = other.m_displayOrder;
        m_priorityOrder = other.m_priorityOrder;
    }
    return *this;
}

// Compares the working fields exactly, without a tolerance. The owner's pair is left out, so parts
// whose entries differ only in entered priority compare equal.
bool EntryPriority::operator==(const EntryPriority& other) const
{
    return m_nonDueEntryPriority == other.m_nonDueEntryPriority &&
           m_maxChildPriority == other.m_maxChildPriority &&
           m_displayOrder == other.m_displayOrder && m_priorityOrder == other.m_priorityOrder;
}

void EntryPriority::set_defaults(bool)
{
    m_nonDueEntryPriority = 0.0;
    m_maxChildPriority = 0.0;
    m_displayOrder = 0;
    m_priorityOrder = 0.0;
}

int EntryPriority::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                             int version)
{
    // From version 11 on this part neither reads nor writes anything, and that counts as success.
    if (version >= 11 || m_owner == nullptr || m_ownerObject == nullptr) {
        return OmErrC_ok;
    }
    OM_SRL_PROPAGATE(m_owner->priority_pair().serialise(*m_ownerObject, in, out, 0.0, tag, "pr"));
    return OmErrC_ok;
}

std::ostream& EntryPriority::dump(std::ostream& os, int indent) const
{
    OmDump d("EntryPriority", os, indent);
    d.add("m_nonDueEntryPriority", m_nonDueEntryPriority);
    d.add("m_maxChildPriority", m_maxChildPriority);
    d.add("m_displayOrder", m_displayOrder);
    d.add("m_priorityOrder", m_priorityOrder);
    return os;
}

std::ostream& operator<<(std::ostream& os, const EntryPriority& priority)
{
    return priority.dump(os, 0);
}

double EntryPriority::get_priority() const
{
    return m_owner != nullptr ? m_owner->priority_pair().orig : 0.0;
}

void EntryPriority::set_priority(double priority)
{
    // Setting the same value again ends here, so it causes no change mark and no new plan.
    if (m_owner == nullptr || m_owner->priority_pair().orig == priority) {
        return;
    }
    m_owner->priority_pair().orig = priority;
    // Readers of the calculated priority see the new value at once, before the next recalculation.
    m_owner->priority_pair().calc = priority;
    m_owner->mark_structure_change();
    if (m_ownerObject != nullptr) {
        m_ownerObject->mark_changed(OM_CHANGELOC, true);
    }
    m_owner->request_plan();
}

double EntryPriority::get_calc_priority() const
{
    return m_owner != nullptr ? m_owner->priority_pair().calc : 0.0;
}

int EntryPriority::get_source_id() const
{
    return m_owner != nullptr ? m_owner->priority_pair().id : -1;
}

void EntryPriority::reset_initial_priority()
{
    if (m_owner != nullptr) {
        // Just below zero, because upgrade_priority needs a strictly higher value: with no order
        // offset, an entered priority of 0.0 still beats -1e-12 and so records its source.
        m_owner->priority_pair().calc = -1e-12;
    }
}

// Parents must have their calculated value before their children ask. With 2.0 entered and a
// parent numbered 7 at 5.0, the result is 5.0 and sourceId becomes 7; on a tie the entry stays its
// own source. For other entry types sourceId is left untouched.
double EntryPriority::calc_base_priority(int& sourceId) const
{
    if (m_owner == nullptr) {
        return C_PriorityNonTask;
    }
    const RirizEntry& entry = *m_owner;
    const char type = entry.get_entrytype();
    if (type != 'T' && type != 'A') {
        return C_PriorityNonTask;
    }
    sourceId = entry.get_id();
    if (entry.is_complete()) {
        return C_PriorityComplete;
    }
    double value = entry.priority_pair().orig;
    const RirizEntry* parent = entry.get_parent_entry();
    if (parent != nullptr && parent->priority_pair().calc > value) {
        value = parent->priority_pair().calc;
        sourceId = parent->get_id();
    }
    return value;
}

int EntryPriority::calc_initial_priority(Zizev& ririz)
{
    // A pass that raises every entry's priority at once notes the turn.
    if (m_owner == nullptr || EntryPriorityRaises::take(*m_owner, ririz)) {
        return OmErrC_ok;
    }
    // Preset with the present source, since calc_base_priority does not write it for every entry
    // type.
    int sourceId = m_owner->priority_pair().id;
    const double base = calc_base_priority(sourceId);
    upgrade_priority(base, ririz, sourceId, true);
    return OmErrC_ok;
}

double EntryPriority::upgrade_priority(double p, Zizev& ririz, int sourceId, bool addOrder)
{
    if (m_owner == nullptr) {
        return p;
    }
    // The rise travels down the tree and back along dependencies, depth
    // first, in the order a recursive walk would take; an explicit stack
    // keeps long dependency chains off the call stack. A child's value is
    // read from its parent when the child's turn comes. Each raise remembers
    // the raise that led to it: a walk that comes back to an entry already
    // on its own trail is a cycle (a dependency on an ancestor, or entries
    // waiting on each other) and goes no further, where it would otherwise
    // raise the same entries by a step on every lap without end.
    {
        // Most raises stop at the entry itself: a leaf that nothing waits
        // for needs no work lists.
        RirizEntry& entry = *m_owner;
        OmCalcPair<double>& pair = entry.priority_pair();
        // The entry's own offset is added later by recalculate_priority, so a rise within it is
        // ignored: at 5.0 with offset 0.001, a p of 5.0005 changes nothing. The negated test also
        // stops a NaN.
        if (!(p > pair.calc + m_priorityOrder) || entry.is_complete()) {
            return pair.calc;
        }
        if (entry.get_nchildren() == 0 && !entry.get_depend().has_full_depends()) {
            pair.calc = p;
            pair.id = sourceId;
            return pair.calc;
        }
    }
    struct Step {
        RirizEntry* entry;
        const RirizEntry* from; // the parent whose priority the child takes, or null
        double value;
        int source;
        bool addOrder;
        int trail; // the raise that led here, or -1
    };
    // Records are only appended during a walk and link to each other by index, so the trails stay
    // valid when the vector grows.
    struct Raised {
        const RirizEntry* entry;
        int trail;
    };
    // The lists are kept for the thread's next raise: a pass raises every
    // parent.
    thread_local std::vector<Raised> t_raised;
    // Nothing called during the walk may start another raise on this thread, as that would clear
    // both lists under the running loop.
    thread_local std::vector<Step> t_steps;
    std::vector<Raised>& raised = t_raised;
    std::vector<Step>& stack = t_steps;
    raised.clear();
    stack.assign(1, {m_owner, nullptr, p, sourceId, addOrder, -1});
    const auto on_trail = [&raised](const RirizEntry* entry, int at) {
        for (; at >= 0; at = raised[static_cast<std::size_t>(at)].trail) {
            if (raised[static_cast<std::size_t>(at)].entry == entry) {
                return true;
            }
        }
        return false;
    };
    while (!stack.empty()) {
        // Taken as a copy, because the pushes below may reallocate the stack.
        Step step = stack.back();
        stack.pop_back();
        RirizEntry& entry = *step.entry;
        EntryPriority& part = entry.edit_priority();
        OmCalcPair<double>& pair = entry.priority_pair();
        const double value = step.from != nullptr ? step.from->priority_pair().calc : step.value;
        // Tested again at the entry's turn, since another branch may have raised it after this
        // step was pushed.
        if (!(value > pair.calc + part.m_priorityOrder) || entry.is_complete() ||
            on_trail(&entry, step.trail)) {
            continue;
        }
        pair.calc = value;
        pair.id = step.source;
        const int here = static_cast<int>(raised.size());
        raised.push_back({&entry, step.trail});
        const int n = entry.get_nchildren();
        if (n > 0) {
            const int id = step.source < 0 ? entry.get_id() : step.source;
            // Pushed first to last, so the last child is raised first.
            for (int c = 0; c < n; ++c) {
                stack.push_back({entry.get_child_no(c), &entry, 0.0, id, step.addOrder, here});
            }
            // An entry with children passes the rise to them alone; dependencies are followed from
            // entries without children.
            continue;
        }
        if (!entry.get_depend().has_full_depends()) {
            continue;
        }
        const std::vector<int> full = entry.get_depend().get_full_depends();
        // From a leaf at 5.0 with offset 0.002, the predecessor gets 5.002001 when addOrder is set
        // and 5.000001 when it is not.
        double next = pair.calc + C_PriorityStep;
        if (step.addOrder) {
            next += part.m_priorityOrder;
        }
        const int id = (step.addOrder || step.source < 0) ? entry.get_id() : step.source;
        for (int d : full) {
            RirizEntry* predecessor = ririz.get_entry_id(d);
            if (predecessor != nullptr && !predecessor->is_complete()) {
                // The offset counts for the first dependency only, so addOrder is false from here
                // on: a predecessor at 5.002001 lifts its own predecessor to 5.002002.
                stack.push_back({predecessor, nullptr, next, id, false, here});
            }
        }
    }
    return m_owner->priority_pair().calc;
}

int EntryPriority::recalculate_priority()
{
    if (m_owner == nullptr) {
        return OmErrC_ok;
    }
    RirizEntry& entry = *m_owner;
    OmCalcPair<double>& pair = entry.priority_pair();
    // Added on every call, so the calculated value must be reset and raised afresh before this
    // runs again.
    pair.calc += m_priorityOrder;
    // Saved before the state adjustment and the children's values come in.
    m_nonDueEntryPriority = pair.calc;
    if (entry.is_complete()) {
        pair.calc = C_PriorityComplete;
    } else {
        // The dates are read from the entry's own pairs, as the due and time
        // parts answer them, without a visit to those parts.
        const OmDate now = EntryPassClock::now();
        const OmDate& due = entry.due_pair().calc;
        const OmDate& start = entry.time_pair().calc.m_start;
        const OmDate& mustStart = entry.get_plan().get_muststart();
        // The first matching state wins and adjustments never add up: an entry at 2.5 that is
        // overdue and also past its must-start date gets 402.5. An active entry that matches none
        // keeps its value.
        if (due.is_ok() && now >= due) {
            pair.calc += C_PriorityDue;
        } else if (entry.get_entrytype() == 'A' && start.is_ok() && start < now &&
                   !entry.get_spent().get_current_session().m_date.m_start.is_ok()) {
            pair.calc += C_PriorityDue;
        } else if (mustStart.is_ok() && now >= mustStart && entry.get_nchildren() == 0) {
            pair.calc += C_PriorityUrgent;
        } else if (entry.get_plan().should_start()) {
            pair.calc += C_PriorityPlanned;
        } else if (entry.is_active()) {
            const Zizev* ririz = entry.get_ririz();
            if (ririz != nullptr &&
                ririz->is_delayed_range(entry.get_props().get_resource_calc(), due)) {
                pair.calc += C_PriorityDelayed;
            }
        } else {
            pair.calc += C_PriorityInactive;
        }
    }
    // Children must be recalculated first. Even a complete entry, at -200.0, is lifted by a higher
    // child, and the source then names that direct child.
    for (int c = 0, nkids = entry.get_nchildren(); c < nkids; ++c) {
        const RirizEntry* child = entry.get_child_no(c);
        if (child->priority_pair().calc > pair.calc) {
            pair.calc = child->priority_pair().calc;
            pair.id = child->get_id();
        }
    }
    return OmErrC_ok;
}

// Works out m_maxChildPriority from the leaves up, because each parent reads its children's
// finished values; m_priorityOrder is not touched.
void EntryPriority::reset_priority_order()
{
    if (m_owner == nullptr) {
        return;
    }
    RirizEntry& entry = *m_owner;
    for (int c = 0; c < entry.get_nchildren(); ++c) {
        entry.get_child_no(c)->edit_priority().reset_priority_order();
    }
    // An inactive entry reports 0.0, which also keeps its active descendants out of the ancestors'
    // maximum.
    if (!entry.is_active()) {
        m_maxChildPriority = 0.0;
        return;
    }
    m_maxChildPriority = entry.priority_pair().orig;
    for (int c = 0; c < entry.get_nchildren(); ++c) {
        const RirizEntry* child = entry.get_child_no(c);
        if (child->is_active() && child->get_priority().m_maxChildPriority > m_maxChildPriority) {
            m_maxChildPriority = child->get_priority().m_maxChildPriority;
        }
    }
}

namespace
{
// Sorts a separate array, so the entry's own child order stays as it is.
OmPtrArray<RirizEntry> sorted_children(const RirizEntry& entry, int order)
{
    OmPtrArray<RirizEntry> children(false);
    children.reserve(entry.get_nchildren());
    for (int c = 0; c < entry.get_nchildren(); ++c) {
        children.push_back(entry.get_child_no(c));
    }
    RirizEntry::sort_entries(children, order);
    return children;
}
} // namespace

// Numbers the last sorted child first and the entry after its children. From 0.0 with step 0.001,
// two active leaves get 0.0 (last) and 0.001 (first), their active parent 0.002, and 0.003 is
// returned for the next entry.
double EntryPriority::push_priority_order(double next, double step)
{
    if (m_owner == nullptr) {
        return next;
    }
    const OmPtrArray<RirizEntry> children =
        sorted_children(*m_owner, RirizEntry::E_SortChildPriority);
    for (int c = children.size() - 1; c >= 0; --c) {
        next = children[c]->edit_priority().push_priority_order(next, step);
    }
    // An inactive entry uses up no number and keeps its earlier offset.
    if (m_owner->is_active()) {
        m_priorityOrder = next;
        next += step;
    }
    return next;
}

void EntryPriority::reset_display_order()
{
    if (m_owner != nullptr) {
        for (int c = 0; c < m_owner->get_nchildren(); ++c) {
            m_owner->get_child_no(c)->edit_priority().reset_display_order();
        }
    }
    m_displayOrder = 0;
}

// Numbers the entry before its children and returns the first unused number. Starting at 1, an
// entry with two leaves gives itself 1 and the leaves 2 and 3, and returns 4.
int EntryPriority::push_display_order(int sortOrder, int next)
{
    m_displayOrder = next;
    if (m_owner == nullptr) {
        return next + 1;
    }
    int free = next + 1;
    const OmPtrArray<RirizEntry> children = sorted_children(*m_owner, sortOrder);
    for (int c = 0; c < children.size(); ++c) {
        free = children[c]->edit_priority().push_display_order(sortOrder, free);
    }
    return free;
}
