/*
 * Keeps date sets by name and carries out whole-group work by walking them in index order. Adding
 * a slot looks its name up first and makes a set when there is none, so sets come into being only
 * as slots or a copied group bring them. Slots added in bulk take a separate path, which
 * finish_bulk_add closes over the whole group before the sets are used.
 */
#include "omdatesetgroup.h"

#include "LibCore/omdump.h"

#include <ostream>

OmDateSetGroup::OmDateSetGroup(const OmDateSetGroup& other)
{
    *this = other;
}

OmDateSetGroup& OmDateSetGroup::operator=(const OmDateSetGroup& other)
{
    if (this != &other) {
        m_sets = other.m_sets;
    }
    return *this;
}

// The counts are compared first so that one index can run over both groups. Sets are paired by
// position: the same sets held in another order make the groups unequal.
bool OmDateSetGroup::operator==(const OmDateSetGroup& other) const
{
    if (m_sets.size() != other.m_sets.size()) {
        return false;
    }
    for (int i = 0; i < m_sets.size(); ++i) {
        if (*m_sets[i] != *other.m_sets[i]) {
            return false;
        }
    }
    return true;
}

void OmDateSetGroup::set_defaults(bool)
{
    m_sets.clear();
}

// A new set is entered in m_sets before it gets its slot; if that fails, the error goes back to
// the caller and no slot is added.
int OmDateSetGroup::add(const OmDateSlot& slot, int id, const std::string& name, bool bulk)
{
    OmDateSet* set = m_sets.get(name);
    if (set == nullptr) {
        set = new OmDateSet;
        OM_PROPAGATE(m_sets.add(name, set));
    }
    if (bulk) {
        set->bulk_add(slot, id);
    } else {
        set->add(slot, id);
    }
    return OmErrC_ok;
}

// Runs over every set, including those that got no slot in bulk.
int OmDateSetGroup::finish_bulk_add()
{
    for (int i = 0; i < m_sets.size(); ++i) {
        m_sets[i]->finish_bulk_add();
    }
    return OmErrC_ok;
}

OmDateSet* OmDateSetGroup::get_dateset(const std::string& name)
{
    return m_sets.get(name);
}

const OmDateSet* OmDateSetGroup::get_dateset(const std::string& name) const
{
    return m_sets.get(name);
}

// An index out of range gives null, so callers can probe without asking for the count.
OmDateSet* OmDateSetGroup::get_dateset_by_index(int index) const
{
    if (index < 0 || index >= m_sets.size()) {
        return nullptr;
    }
    return m_sets[index];
}

std::string OmDateSetGroup::get_dateset_name_by_index(int index) const
{
    if (index < 0 || index >= m_sets.size()) {
        return std::string();
    }
    return m_sets.tag(index);
}

// Adds to whatever out already holds; a caller that wants the group alone must pass an empty set.
void OmDateSetGroup::get_combined(OmDateSet& out) const
{
    for (int i = 0; i < m_sets.size(); ++i) {
        out.add(*m_sets[i]);
    }
}

int OmDateSetGroup::subtract(const OmDateSlot& slot)
{
    for (int i = 0; i < m_sets.size(); ++i) {
        m_sets[i]->subtract(slot, -1);
    }
    return OmErrC_ok;
}

int OmDateSetGroup::subtract(const OmDateSet& set)
{
    for (int i = 0; i < m_sets.size(); ++i) {
        m_sets[i]->subtract(set);
    }
    return OmErrC_ok;
}

OmDate OmDateSetGroup::get_end() const
{
    OmDate value = OmDate::C_Blank;
    for (int i = 0; i < m_sets.size(); ++i) {
        const OmDate end = m_sets[i]->end();
        // The blank test takes the first set's end without comparing it to a blank date. Ends on
        // days 5, 9 and 7 give 9.
        if (value.is_blank() || value < end) {
            value = end;
        }
    }
    return value;
}

OmDate OmDateSetGroup::get_start() const
{
    OmDate value = OmDate::C_Blank;
    for (int i = 0; i < m_sets.size(); ++i) {
        const OmDate start = m_sets[i]->start();
        if (value.is_blank() || value < start) {
            value = start;
        }
    }
    return value;
}

std::ostream& OmDateSetGroup::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDateSetGroup", os, indent);
    for (int i = 0; i < m_sets.size(); ++i) {
        d.write_heading(m_sets.tag(i));
        m_sets[i]->dump(d.get_stream(), d.get_indent() + 1);
    }
    d.write_heading("Base Class");
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDateSetGroup& group)
{
    return group.dump(os, 0);
}
