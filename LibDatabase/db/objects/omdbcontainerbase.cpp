#include "omdbcontainerbase.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "omdbobject.h"

OmDBContainerBase::OmDBContainerBase(const std::string& tag)
{
    set_defaults(true);
    m_tag = tag;
}

// A copy lists the same objects but takes part in no rebuild yet.
OmDBContainerBase::OmDBContainerBase(const OmDBContainerBase& other) : m_tag(other.m_tag) {}

// The container keeps the object it reports to; what it lists may change,
// so that object hears of it.
OmDBContainerBase& OmDBContainerBase::operator=(const OmDBContainerBase& other)
{
    if (this != &other) {
        m_tag = other.m_tag;
    }
    note_filled();
    return *this;
}

OmDBContainerBase::~OmDBContainerBase()
{
    if (m_owner != nullptr) {
        m_owner->forget_container(this);
    }
}

std::ostream& OmDBContainerBase::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDBContainerBase", os, indent);
    d.add("m_tag", m_tag);
    return d.write();
}

int OmDBContainerBase::add_object(OmDBObject*)
{
    return OmErrC_ok;
}

bool OmDBContainerBase::file_object(OmDBObject*)
{
    return true;
}

int OmDBContainerBase::clear()
{
    return OmErrC_ok;
}

OmDBObject* OmDBContainerBase::find_member_tag(const std::string&) const
{
    return nullptr;
}

void OmDBContainerBase::find_all_member_tag(const std::string&, OmPtrArray<OmDBObject>&) const {}

int OmDBContainerBase::get_num_member_tag(const std::string&) const
{
    return 0;
}

void OmDBContainerBase::append_all(std::vector<OmDBObject*>&) const {}

void OmDBContainerBase::set_defaults(bool)
{
    m_tag.clear();
}

std::ostream& operator<<(std::ostream& os, const OmDBContainerBase& container)
{
    return container.dump(os, 0);
}
