#include "omidlist.h"

#include "LibCore/omdump.h"

#include <ostream>

void OmIdList::set_defaults(bool) {}

bool OmIdList::is_marked(int id, int seq, int group) const
{
    return is_marked(OmId(id, seq, group));
}

bool OmIdList::is_marked(const OmId& id) const
{
    for (const OmId& held : m_id) {
        if (held.compare(id)) {
            return true;
        }
    }
    return false;
}

int OmIdList::index_of(const OmId& id) const
{
    for (std::size_t i = 0; i < m_id.size(); ++i) {
        if (m_id[i] == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

const OmId& OmIdList::first() const
{
    return m_id.empty() ? OmId::C_Empty : m_id.front();
}

int OmIdList::first_id() const
{
    return m_id.empty() ? -1 : m_id.front().m_id;
}

int OmIdList::first_sequence() const
{
    return m_id.empty() ? -1 : m_id.front().m_seq;
}

const OmId& OmIdList::operator[](int index) const
{
    if (index < 0 || index >= size()) {
        return OmId::C_Empty;
    }
    return m_id[static_cast<std::size_t>(index)];
}

int OmIdList::sequence(int index) const
{
    if (index < 0 || index >= size()) {
        return -1;
    }
    return m_id[static_cast<std::size_t>(index)].m_seq;
}

std::vector<int> OmIdList::get_ids() const
{
    std::vector<int> ids;
    ids.reserve(m_id.size());
    for (const OmId& id : m_id) {
        ids.push_back(id.m_id);
    }
    return ids;
}

void OmIdList::add(const OmId& id)
{
    if (!is_marked(id)) {
        m_id.push_back(id);
    }
}

void OmIdList::add(int id, int seq, int group)
{
    add(OmId(id, seq, group));
}

void OmIdList::insert(const OmId& id)
{
    if (!is_marked(id)) {
        m_id.insert(m_id.begin(), id);
    }
}

void OmIdList::append(const OmIdList& other)
{
    // Copy first: appending a list to itself must see its original ids.
    const std::vector<OmId> ids = other.m_id;
    for (const OmId& id : ids) {
        add(id);
    }
}

void OmIdList::set_ids(const std::vector<int>& ids)
{
    m_id.clear();
    for (int n : ids) {
        add(n, -1, -1);
    }
}

void OmIdList::replace(const OmId& id, int index)
{
    if (index >= 0 && index < size()) {
        m_id[static_cast<std::size_t>(index)] = id;
    }
}

void OmIdList::remove(const OmId& given)
{
    const OmId id = given; // the argument may be an element of this list
    for (std::size_t i = m_id.size(); i-- > 0;) {
        const OmId& held = m_id[i];
        if (held.m_id == id.m_id && (id.m_seq < 0 || held.m_seq == id.m_seq) &&
            (id.m_group < 0 || held.m_group == id.m_group)) {
            m_id.erase(m_id.begin() + static_cast<long>(i));
        }
    }
}

void OmIdList::remove(int id, int seq, int group)
{
    remove(OmId(id, seq, group));
}

OmId OmIdList::pop()
{
    if (m_id.empty()) {
        return OmId();
    }
    OmId id = m_id.front();
    m_id.erase(m_id.begin());
    return id;
}

std::ostream& OmIdList::dump(std::ostream& os, int indent) const
{
    OmDump d("OmIdList", os, indent);
    for (std::size_t i = 0; i < m_id.size(); ++i) {
        d.add("m_id", m_id[i], static_cast<int>(i));
    }
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmIdList& list)
{
    return list.dump(os, 0);
}

void om_register_metatypes()
{
    qRegisterMetaType<std::string>("string");
    qRegisterMetaType<OmId>("OmId");
    qRegisterMetaType<OmIdList>("OmIdList");
}
