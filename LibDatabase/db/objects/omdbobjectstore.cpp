/*
 * Empties the store, takes objects out of the id index and answers questions about children
 * through the child lookup kept beside the list.
 */
#include "omdbobjectstore.h"

#include "omdbobject.h"

void OmDBObjectStore::clear()
{
    // The list, index and child lookup are emptied before the first delete, so they hold no
    // pointer to an object already destroyed.
    std::vector<OmDBObject*> list;
    list.swap(m_list);
    m_index.clear();
    m_children.drop();
    for (OmDBObject* object : list) {
        delete object;
    }
}

void OmDBObjectStore::erase_from_index(const OmDBObject* object)
{
    if (object == nullptr) {
        return;
    }
    const int id = object->get_id();
    if (m_index.get(id) == object) {
        m_index.erase(id);
        return;
    }
    m_index.erase_object(object);
}

void OmDBObjectStore::children_of(int id, std::vector<OmDBObject*>& out) const
{
    out.clear();
    if (id < 0) {
        return;
    }
    m_children.positions(m_list, id, m_positions);
    for (const int position : m_positions) {
        OmDBObject* object = m_list[static_cast<std::size_t>(position)];
        if (object->get_id() != id && object->get_obj_state() != OmDBObject::E_StateDeleted) {
            out.push_back(object);
        }
    }
}
