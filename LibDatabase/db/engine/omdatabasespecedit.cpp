// Spec edits as object transactions that keep every spec resolved and
// applied afterwards, and the operations that keep references between specs
// and from objects to specs whole when a spec is renamed, merged or removed.
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"

int OmDatabase::edit_objectspec(int spec_id, int editor_id)
{
    OM_PROPAGATE(edit_object(spec_id, false, editor_id));
    return OmErrC_ok;
}

int OmDatabase::commit_objectspec(int)
{
    // The caller ends the edit with its own label; every spec is re-applied
    // so the objects follow the changed spec.
    OM_PROPAGATE(apply_objectspecs());
    return OmErrC_ok;
}

int OmDatabase::revert_objectspec(int spec_id)
{
    OM_PROPAGATE(revert_object(spec_id));
    OmObjectSpec* spec = get_objectspec_by_id(spec_id);
    if (spec == nullptr) {
        return omerror(OmErrC_NullPointer, OMLOC, "Could not locate object spec %d", spec_id);
    }
    // Resolved in full, not only parsed: a spec restored from its record has
    // lost what its bases gave it, and objects would lose those variables.
    OM_PROPAGATE(parse_objectspec(*spec, nullptr));
    OM_PROPAGATE(apply_objectspecs());
    return OmErrC_ok;
}

int OmDatabase::delete_objectspec(int spec_id, const std::string& operation)
{
    OM_PROPAGATE(delete_object(spec_id, operation));
    OM_PROPAGATE(apply_objectspecs());
    return OmErrC_ok;
}

int OmDatabase::rename_spec(const std::string& old_name, const std::string& new_name)
{
    for (int i = 0; i < impl->m_objectSpec.size(); ++i) {
        OM_PROPAGATE(impl->m_objectSpec.get(i)->handle_rename(old_name, new_name));
    }
    return OmErrC_ok;
}

int OmDatabase::identical_spec(int spec_id) const
{
    const OmObjectSpec* spec = get_objectspec_by_id(spec_id);
    if (spec == nullptr) {
        return -1;
    }
    for (int i = 0; i < impl->m_objectSpec.size(); ++i) {
        const OmObjectSpec* other = impl->m_objectSpec.get(i);
        if (other != spec && other->get_text() == spec->get_text()) {
            return other->get_id();
        }
    }
    return -1;
}

int OmDatabase::remap_spec(int from_id, int to_id)
{
    for (int i = 1; i < get_nobjects(); ++i) {
        get_object_by_index(i)->remap_id(from_id, to_id);
    }
    return OmErrC_ok;
}
