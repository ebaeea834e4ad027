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

// Reports through omerror and passes its result back, so a member returning int can return this
// call directly; a member with another return type calls it for the report alone and then returns
// an empty value.
int OmDatabase::not_built(const char* what) const
{
    return omerror(OmErrC_NotBuilt, OMLOC, "%s is not available in this version.", what);
}

// --- Undo and redo --------------------------------------------------------------

bool OmDatabase::can_undo() const
{
    // The four undo and redo look-ups keep no state here: the index alone decides what can be
    // undone or redone and how the operation is called.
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

int OmDatabase::apply_objectspec_to_db(OmDBObject&, int, bool)
{
    return not_built("Applying an object spec");
}

// --- Object specifications -------------------------------------------------------

int OmDatabase::get_nobjectspecs() const
{
    return impl->m_objectSpec.size();
}
OmObjectSpec* OmDatabase::get_objectspec_by_index(int index) const
{
    return impl->m_objectSpec.get(index);
}
// Looks among the stored objects of every class, not in the spec list, so the cast is what turns
// the id of an object that is no spec into nullptr.
OmObjectSpec* OmDatabase::get_objectspec_by_id(int id) const
{
    return dynamic_cast<OmObjectSpec*>(impl->m_object.get(id));
}
// Walks the list in order and wants an exact match; if two specs shared a name, the earlier one
// would be found. The entries are used unchecked, so the list must hold no null pointer. The id
// look-ups below rely on nullptr for "no such name".
OmObjectSpec* OmDatabase::get_objectspec_by_name(const std::string& name) const
{
    for (int i = 0; i < impl->m_objectSpec.size(); ++i) {
        OmObjectSpec* spec = impl->m_objectSpec.get(i);
        if (spec->get_name() == name) {
            return spec;
        }
    }
    return nullptr;
}
int OmDatabase::default_spec_id() const
{
    const OmObjectSpec* spec = get_objectspec_by_name(C_DefaultSpecName);
    return spec != nullptr ? spec->get_id() : -1;
}
// An unknown name falls back to the default spec, so an id from here does not prove that the name
// exists. With the default spec at id 7, an unmatched name gives 7; -1 comes back when the default
// spec is missing too.
int OmDatabase::get_objectspec_id_for_name(const std::string& name) const
{
    const OmObjectSpec* spec = get_objectspec_by_name(name);
    return spec != nullptr ? spec->get_id() : default_spec_id();
}
OmIdString OmDatabase::get_specs(bool) const
{
    // The returned list has no room for an error code: a caller sees just an empty list, and the
    // failure shows in the report alone.
    not_built("Listing specs");
    return OmIdString();
}
int OmDatabase::add_objectspec(OmObjectSpec* spec)
{
    return spec == nullptr ? OmErrC_ok : not_built("Adding an object spec");
}
int OmDatabase::create_default_spec()
{
    return not_built("Creating the default specs");
}
int OmDatabase::apply_objectspecs()
{
    return impl->m_objectSpec.size() == 0 ? OmErrC_ok : not_built("Applying object specs");
}
// Compares the two ids and looks at no base specs: 5 and 5 give true, 3 and 5 give false.
bool OmDatabase::is_spec_derived_from(int base_id, int spec_id) const
{
    return base_id == spec_id;
}
int OmDatabase::edit_objectspec(int, int)
{
    return not_built("Editing an object spec");
}
int OmDatabase::commit_objectspec(int)
{
    return not_built("Committing an object spec");
}
int OmDatabase::revert_objectspec(int)
{
    return not_built("Reverting an object spec");
}
int OmDatabase::delete_objectspec(int)
{
    return not_built("Deleting an object spec");
}
int OmDatabase::rename_spec(const std::string&, const std::string&)
{
    return not_built("Renaming a spec");
}
int OmDatabase::identical_spec(int) const
{
    return -1;
}
int OmDatabase::remap_spec(int, int)
{
    return not_built("Remapping a spec");
}
int OmDatabase::export_specs(const std::string&) const
{
    return not_built("Exporting specs");
}
int OmDatabase::import_specs(const std::string&)
{
    return not_built("Importing specs");
}
int OmDatabase::validate_specfile(const std::string&) const
{
    return not_built("Validating a spec file");
}
int OmDatabase::set_spec_source(const std::string&, const std::string&, bool)
{
    return not_built("Installing a spec text");
}
std::vector<std::string> OmDatabase::get_derived_specs(const OmObjectSpec&, bool, bool) const
{
    not_built("Listing derived specs");
    return {};
}
OmObjectSpec* OmDatabase::get_child_base_spec(const OmDBObject&) const
{
    return nullptr;
}
OmIdString OmDatabase::get_allowable_specs(int, bool) const
{
    not_built("Listing allowable specs");
    return OmIdString();
}
bool OmDatabase::is_mandatory(int, bool) const
{
    return false;
}
// The database carries a spec id of its own, so a spec that no stored object uses can still be in
// use. The scan stops at the first user found; an unused spec costs a pass over the whole object
// list.
bool OmDatabase::objectspec_in_use(int spec_id) const
{
    if (get_specid() == spec_id) {
        return true;
    }
    for (int i = 0; i < impl->m_object.size(); ++i) {
        if (impl->m_object[i]->get_specid() == spec_id) {
            return true;
        }
    }
    return false;
}
bool OmDatabase::objectspec_referenced(const std::string&, std::string&) const
{
    return false;
}
int OmDatabase::get_var_values(const std::string&, std::vector<std::string>& values) const
{
    // Emptied before the error is returned, so a caller that ignores the code does not read values
    // left from an earlier call.
    values.clear();
    return not_built("Listing variable values");
}
int OmDatabase::get_ref_constraint_values(const std::string&,
                                          std::vector<std::string>& values) const
{
    values.clear();
    return not_built("Listing reference values");
}
