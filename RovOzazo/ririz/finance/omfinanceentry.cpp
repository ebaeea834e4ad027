/*
 * Builds, copies, compares and prints the nodes of a tree in which each node owns its children.
 * Assignment, equality and the dump work on whole subtrees: they go through m_child, and equality
 * and the dump call themselves for the children that are not null. The constructors start from
 * set_defaults, and the copy constructor then hands over to assignment, so a new field has to be
 * added there, in equality and in the dump.
 */
#include "omfinanceentry.h"

#include "LibCore/omdump.h"

#include <ostream>

OmFinanceEntry::OmFinanceEntry()
{
    set_defaults(true);
}

OmFinanceEntry::OmFinanceEntry(const OmId& id, const std::string& name, double balance,
                               const std::string& balance_text, const OmColour& colour,
                               std::int32_t score)
{
    set_defaults(true);
    m_id = id;
    m_name = name;
    m_balance = balance;
    m_balStr = balance_text;
    m_colour.set_rgb(colour.get_red(), colour.get_green(), colour.get_blue(), colour.get_opacity());
    m_score = score;
}

OmFinanceEntry::OmFinanceEntry(const OmFinanceEntry& other)
{
    set_defaults(true);
    *this = other;
}

OmFinanceEntry& OmFinanceEntry::operator=(const OmFinanceEntry& other)
{
    if (this != &other) {
        m_id = other.m_id;
        m_name = other.m_name;
        m_balance = other.m_balance;
        m_balStr = other.m_balStr;
        m_score = other.m_score;
        m_colour = other.m_colour;
        // The owning array copies each child with its own children; an
        // empty slot stays empty.
        m_child = other.m_child;
    }
    return *this;
}

OmFinanceEntry::~OmFinanceEntry() = default;

bool OmFinanceEntry::operator==(const OmFinanceEntry& other) const
{
    // The child counts must agree before the loop below, which indexes both arrays with one range.
    if (m_id != other.m_id || m_name != other.m_name || !(m_balance == other.m_balance) ||
        m_balStr != other.m_balStr || m_colour != other.m_colour || m_score != other.m_score ||
        m_child.size() != other.m_child.size()) {
        return false;
    }
    for (int i = 0; i < m_child.size(); ++i) {
        const OmFinanceEntry* a = m_child[i];
        const OmFinanceEntry* b = other.m_child[i];
        // With a null on either side the pointers themselves are compared: two empty slots match,
        // an empty slot and a node do not. Only two real nodes are compared by value.
        if (a == nullptr || b == nullptr ? a != b : !(*a == *b)) {
            return false;
        }
    }
    return true;
}

// The argument is ignored: every field is reset and the children go too.
void OmFinanceEntry::set_defaults(bool)
{
    m_id = OmId(-1, -1, -1);
    m_name.clear();
    m_balance = 0.0;
    m_balStr.clear();
    m_colour.set_rgb(100.0, 100.0, 100.0, 100.0);
    m_score = 0;
    m_child.clear();
}

// "Car/Fuel" against "Car" gives true, and equal names give false both ways round.
bool OmFinanceEntry::compare_name(const OmFinanceEntry& a, const OmFinanceEntry& b)
{
    // std::string compares bytes as unsigned characters, the longer last.
    return a.m_name.compare(b.m_name) > 0;
}

std::ostream& OmFinanceEntry::dump(std::ostream& os, int indent) const
{
    OmDump d("FinanceEntry", os, indent);
    d.add("m_id", m_id);
    d.add_entry("m_name", m_name);
    d.add("m_balance", m_balance);
    d.add_entry("m_balStr", m_balStr);
    d.add("m_score", m_score);
    d.add("m_colour", m_colour.to_string());
    for (int i = 0; i < m_child.size(); ++i) {
        // Empty slots are skipped but keep their index, so children in slots 0 and 2 are headed 0
        // and 2.
        if (m_child[i] != nullptr) {
            d.write_heading("m_child", i);
            m_child[i]->dump(os, d.get_indent() + 1);
        }
    }
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmFinanceEntry& entry)
{
    return entry.dump(os, 0);
}
