// Undo and redo: one transaction of the undo index changes its status, and the
// database is rebuilt from its base copy and the journal blocks in force.
#include "LibCore/error/omerror.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"

int OmDatabase::undo()
{
    if (!can_undo()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(impl->m_dbIndex.undo());
    OM_PROPAGATE(load_base());
    mark_changed(OMLOC, true);
    OM_PROPAGATE(push_all(true, true));
    return OmErrC_ok;
}

int OmDatabase::redo()
{
    if (!can_redo()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(impl->m_dbIndex.redo());
    OM_PROPAGATE(load_base());
    mark_changed(OMLOC, true);
    OM_PROPAGATE(push_all(true, true));
    return OmErrC_ok;
}
