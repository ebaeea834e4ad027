/*
 * Copies, resets and dumps one group of the day page. A group owns its entries, so the copy
 * operations here are written out instead of defaulted, and a new field has to be added to both of
 * them.
 */
#include "omdcalpagegroup.h"

#include "LibCore/omdump.h"

#include <ostream>

OmDCalPageGroup::OmDCalPageGroup()
{
    set_defaults(true);
}

// The true makes the new array managed, like the member's own initialiser, so the copy holds
// entries of its own.
OmDCalPageGroup::OmDCalPageGroup(const OmDCalPageGroup& other)
    : m_id(other.m_id), m_name(other.m_name), m_food(other.m_food), m_missing(other.m_missing),
      m_total(other.m_total), m_totalText(other.m_totalText), m_entry(other.m_entry, true)
{
}

OmDCalPageGroup& OmDCalPageGroup::operator=(const OmDCalPageGroup& other)
{
    if (this != &other) {
        m_id = other.m_id;
        m_name = other.m_name;
        m_food = other.m_food;
        m_missing = other.m_missing;
        m_total = other.m_total;
        m_totalText = other.m_totalText;
        m_entry = other.m_entry;
    }
    return *this;
}

OmDCalPageGroup::~OmDCalPageGroup() = default;

// The argument has no effect. The meal constructor calls this first and then overwrites the id,
// name and kind; a group starts out as food.
void OmDCalPageGroup::set_defaults(bool)
{
    m_id = -1;
    m_name.set_defaults(true);
    m_food = true;
    m_missing = false;
    m_total.clear();
    m_totalText.clear();
    m_entry.clear();
}

std::ostream& OmDCalPageGroup::dump(std::ostream& os, int indent) const
{
    OmDump d("RirizPageGroup", os, indent);
    d.add("m_id", m_id);
    d.add("m_name", m_name.get_text());
    d.add("m_food", m_food);
    d.add("m_missing", m_missing);
    for (std::size_t i = 0; i < m_total.size(); ++i) {
        d.add("m_total", m_total[i], static_cast<int>(i));
    }
    for (std::size_t i = 0; i < m_totalText.size(); ++i) {
        d.add("m_totalText", m_totalText[i], static_cast<int>(i));
    }
    for (int i = 0; i < m_entry.size(); ++i) {
        d.write_heading("m_entry", i);
        m_entry[i]->dump(os, indent + 1);
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDCalPageGroup& group)
{
    return group.dump(os, 0);
}
