// Members of the database whose behaviour comes with later work (saving,
// specifications, queries and notes, links, push and pull, undo, import and
// export). Each returns the error "not built" instead of pretending to have
// done its work; plain look-ups answer from what the database holds, and the
// steps that loading and adding call answer success only when there is
// nothing for them to do.
#include "LibCore/error/omerror.h"
#include "LibCore/omidstring.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"

int OmDatabase::not_built(const char* what) const
{
    return omerror(OmErrC_NotBuilt, OMLOC, "%s is not available in this version.", what);
}

// --- Undo and redo --------------------------------------------------------------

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
