#include "omprocessmgr.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "omprocess.h"

#include <ostream>

OmProcessMgr::OmProcessMgr()
{
    set_defaults(false);
}

OmProcessMgr::OmProcessMgr(const OmProcessMgr& other) : OmObject(other)
{
    set_defaults(false);
}

OmProcessMgr& OmProcessMgr::operator=(const OmProcessMgr& other)
{
    OmObject::operator=(other);
    return *this;
}

OmProcessMgr::~OmProcessMgr()
{
    try {
        delete_all(m_toDelete);
        delete_all(m_active);
    } catch (const OmErrDetails&) {
        // A destructor cannot hand the error on; the record stays current.
    }
}

void OmProcessMgr::set_defaults(bool base)
{
    if (base) {
        OmObject::set_defaults(true);
    }
}

std::ostream& OmProcessMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("OmProcessMgr", os, indent);
    d.write_heading("m_active");
    for (const OmProcess* p : m_active) {
        p->dump(os, indent + 1);
    }
    d.write_heading("m_toDelete");
    for (const OmProcess* p : m_toDelete) {
        p->dump(os, indent + 1);
    }
    d.write_heading("Base Class");
    OmObject::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmProcessMgr& manager)
{
    return manager.dump(os, 0);
}

void OmProcessMgr::delete_all(OmPtrArray<OmProcess>& list)
{
    while (!list.empty()) {
        delete list.take(list.size() - 1);
    }
}

int OmProcessMgr::add_process(OmProcess* process)
{
    OM_PROPAGATE(m_active.push_back(process));
    OM_PROPAGATE(
        connect_signal(process, OmProcess::C_ProcessFinished, &OmProcessMgr::process_complete));
    OM_PROPAGATE(
        connect_signal(process, OmProcess::C_ProcessDeleted, &OmProcessMgr::process_deleted));
    delete_all(m_toDelete);
    return OmErrC_ok;
}

int OmProcessMgr::process_complete(OmObject* sender)
{
    OmProcess* process = dynamic_cast<OmProcess*>(sender);
    if (process == nullptr) {
        return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast the process.");
    }
    if (m_toDelete.find_ptr(process, 0) >= 0) {
        return OmErrC_ok;
    }
    const int index = m_active.find_ptr(process, 0);
    if (index < 0) {
        return omerror(OmErrC_ArrayWrongLength, OMLOC, "Could not locate process to delete");
    }
    return m_toDelete.push_back(m_active.take(index));
}

int OmProcessMgr::process_deleted(OmObject* sender)
{
    OmProcess* process = dynamic_cast<OmProcess*>(sender);
    if (process == nullptr) {
        return omerror(OmErrC_DynamicCast, OMLOC, "Could not cast the process.");
    }
    for (OmPtrArray<OmProcess>* list : {&m_active, &m_toDelete}) {
        for (int i = list->find_ptr(process, 0); i >= 0; i = list->find_ptr(process, 0)) {
            list->take(i);
        }
    }
    return OmErrC_ok;
}
