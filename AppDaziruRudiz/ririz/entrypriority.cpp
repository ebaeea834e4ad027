/*
 * Keeps the working fields of an entry's priority and gives access to the entered and calculated
 * values, which live in the owner's priority_pair(). Without an owner the getters return fixed
 * values and the setters do nothing. Copying, comparing, dumping and resetting to defaults
 * therefore touch the four working fields and leave the pair alone.
 */
#include "entrypriority.h"

#include "LibCore/omdump.h"
#include "ririzentry.h"

#include <ostream>

// The base class is not assigned, so the target stays attached to its own owner.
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
    // From version 11 on, nothing is read or written here; older versions pass the pair through
    // under this tag.
    if (version >= 11 || m_owner == nullptr || m_ownerObject == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(m_owner->priority_pair().serialise(*m_ownerObject, in, out, 0.0, tag, "pr"));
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
    // Setting the same value again returns early, so it marks neither a structure change nor a
    // changed object.
    if (m_owner == nullptr || m_owner->priority_pair().orig == priority) {
        return;
    }
    m_owner->priority_pair().orig = priority;
    // The calculated value follows at once, so get_calc_priority agrees with the entry until the
    // next calculation.
    m_owner->priority_pair().calc = priority;
    m_owner->mark_structure_change();
    if (m_ownerObject != nullptr) {
        m_ownerObject->mark_changed(OM_CHANGELOC, true);
    }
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
        // Just below zero, so that even a priority of exactly 0 compares as higher.
        m_owner->priority_pair().calc = -1e-12;
    }
}
