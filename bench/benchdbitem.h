// A stored object with a child container, as the database benchmarks store
// it: the class they fill their databases with.
#pragma once

#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDatabase/db/objects/omdbobject.h"

class BenchItem : public OmDBObject
{
public:
    BenchItem() : m_children("CH")
    {
        register_omobject();
        add_container(m_children);
    }
    BenchItem(const BenchItem& other) : OmDBObject(other), m_children("CH")
    {
        register_omobject();
        add_container(m_children);
    }
    void register_omobject() override { register_objectname<BenchItem>("BenchItem"); }
    static int create_omobject(OmObject*& out, const OmObject* from)
    {
        return om_create_object<BenchItem>(out, from, "BenchItem");
    }

private:
    OmDBContainer<OmDBObject> m_children;
};
