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

// --- Hooks of later parts ----------------------------------------------------------

int OmDatabase::pull_complete()
{
    return not_built("Completing a pull");
}

// --- Links, push and pull ----------------------------------------------------------

int OmDatabase::add_external(int, const std::string&, int, OmExternalDB*& link)
{
    link = nullptr;
    return not_built("Adding a shared copy");
}
int OmDatabase::remove_external(int)
{
    return not_built("Removing a shared copy");
}
int OmDatabase::get_nexternals() const
{
    return impl->m_external.size();
}
OmExternalDB* OmDatabase::get_external_no(int n) const
{
    return n >= 0 && n < impl->m_external.size() ? impl->m_external[n] : nullptr;
}
OmExternalDB* OmDatabase::get_external_type(int) const
{
    return nullptr;
}
OmExternalDB* OmDatabase::get_external_name(const std::string&) const
{
    return nullptr;
}
bool OmDatabase::has_ext_data() const
{
    return false;
}
bool OmDatabase::is_syncing() const
{
    return false;
}
bool OmDatabase::needs_push() const
{
    return needs_save();
}
int OmDatabase::get_cloud_state() const
{
    return 4;
}
std::string OmDatabase::get_merge_details() const
{
    return std::string();
}
int OmDatabase::push(OmExternalDB&, bool)
{
    return not_built("Pushing to a shared copy");
}
int OmDatabase::push_all(bool, bool)
{
    return impl->m_external.size() == 0 ? OmErrC_ok : not_built("Pushing to shared copies");
}
int OmDatabase::pull(OmExternalDB&, bool, std::string& report)
{
    report.clear();
    return not_built("Pulling from a shared copy");
}
int OmDatabase::pull_all(bool)
{
    return impl->m_external.size() == 0 ? OmErrC_ok : not_built("Pulling from shared copies");
}
int OmDatabase::clone_external_object(const OmDBObject&, int)
{
    return not_built("Taking in a shared object");
}
