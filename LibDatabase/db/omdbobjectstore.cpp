#include "omdbobjectstore.h"

#include "omdbobject.h"

void OmDBObjectStore::clear()
{
    std::vector<OmDBObject*> list;
    list.swap(m_list);
    m_index.clear();
    for (OmDBObject* object : list) {
        delete object;
    }
}
