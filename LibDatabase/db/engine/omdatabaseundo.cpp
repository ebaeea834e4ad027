// Undo and redo: the undo index names the operations that can be undone or
// redone; taking one changes its transaction's status, and the database is
// rebuilt from its base copy and the journal blocks in force.
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omupdatecounter.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"

bool OmDatabase::can_undo() const
{
    return impl->m_dbIndex.can_undo();
}

bool OmDatabase::can_redo() const
{
    return impl->m_dbIndex.can_redo();
}

std::string OmDatabase::get_undo_operation() const
{
    return impl->m_dbIndex.get_undo_operation();
}

std::string OmDatabase::get_redo_operation() const
{
    return impl->m_dbIndex.get_redo_operation();
}

int OmDatabase::undo()
{
    if (!can_undo()) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(impl->m_dbIndex.undo());
    OM_PROPAGATE(load_base());
    mark_changed(OMLOC, true);
    OM_PROPAGATE(push_all(true, true));
    // What the rebuild's own initialisation and passes changed follows from
    // the blocks in force: it is not a new change. Written as one, it would
    // land after those blocks and win over them at the next rebuild (a
    // redone deletion came back that way).
    impl->m_lastPartialWrite = OmUpdateCounter::get_counter(true);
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
    // As after an undo.
    impl->m_lastPartialWrite = OmUpdateCounter::get_counter(true);
    return OmErrC_ok;
}
