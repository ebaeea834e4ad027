/*
 * Keeps a running total per integer key in an ordered map, so dump() lists the keys in rising
 * order.
 */
#include "omcountset.h"

#include "LibCore/omdump.h"

#include <ostream>

void OmCountSet::add(int key, int n)
{
    m_count[key] += n;
}

int OmCountSet::count(int key) const
{
    // find() keeps a query from inserting a zero entry, which operator== and dump() would see.
    auto it = m_count.find(key);
    return it == m_count.end() ? 0 : it->second;
}

std::ostream& OmCountSet::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCountSet", os, indent);
    d.add("m_id", m_id);
    for (const auto& entry : m_count) {
        d.add("m_count", entry.second, entry.first);
    }
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmCountSet& set)
{
    return set.dump(os, 0);
}
