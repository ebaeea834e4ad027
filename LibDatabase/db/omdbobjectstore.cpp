/*
 * Deletes the stored objects, or takes one out of the id index while the list keeps it.
 */
#include "omdbobjectstore.h"

#include "omdbobject.h"

void OmDBObjectStore::clear()
{
    // The store is already empty when the destructors run, so one that looks into it finds no
    // deleted object.
    std::vector<OmDBObject*> list;
    list.swap(m_list);
    m_index.clear();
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
    // The id now leads elsewhere, so the entry is searched by pointer.
    m_index.erase_object(object);
}
