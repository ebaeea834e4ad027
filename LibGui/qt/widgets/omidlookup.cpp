/*
 * Ids are hashed by m_id alone, and OmId::compare then decides within that one bucket, since
 * sequence and group may match any.
 */
#include "omidlookup.h"

#include "LibObject/object/omidlist.h"

void OmIdLookup::build(const OmIdList& list)
{
    clear();
    update(list);
}

void OmIdLookup::update(const OmIdList& list)
{
    // Only the size is compared: ids replaced in a list of equal length need build().
    if (list.size() < m_count) {
        clear();
    }
    for (int i = m_count; i < list.size(); ++i) {
        m_byId[list[i].m_id].push_back(list[i]);
    }
    m_count = list.size();
}

bool OmIdLookup::contains(const OmId& id) const
{
    const auto it = m_byId.find(id.m_id);
    if (it == m_byId.end()) {
        return false;
    }
    for (const OmId& held : it->second) {
        if (held.compare(id)) {
            return true;
        }
    }
    return false;
}

void OmIdLookup::clear()
{
    m_byId.clear();
    m_count = 0;
}
