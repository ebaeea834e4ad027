// Edit transactions on one stored object, trigger scripts over all objects,
// and the search for scripts that hold an error.
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"
#include "omupdatecounter.h"

namespace
{
// The object an edit step works on; an error when the database is not
// loaded or holds no object of that id.
int edited_object(const OmDatabase& db, bool loaded, const std::string& file, int id,
                  OmDBObject*& object)
{
    if (!loaded) {
        return omerror(OmDatabase::OmErrC_DatabaseNotLoaded, OMLOC, "Database file %s not loaded.",
                       file.c_str());
    }
    object = db.get_object_by_id(id);
    if (object == nullptr) {
        return omerror(OmDatabase::OmErrC_ObjectIdNotFound, OMLOC,
                       "Could not edit - Object ID %d not found.", id);
    }
    return OmErrC_ok;
}
} // namespace

bool OmDatabase::object_edited() const
{
    for (int i = 0; i < impl->m_object.size(); ++i) {
        if (impl->m_object[i]->is_edited()) {
            return true;
        }
    }
    return false;
}

int OmDatabase::edit_object(int id, bool created, int lock_id)
{
    OM_PROPAGATE(settle_rebuild());
    OmDBObject* object = nullptr;
    if (const int v = edited_object(*this, impl->m_isLoaded, impl->m_completeFile, id, object);
        isomwarn(v)) {
        return v;
    }
    OM_PROPAGATE(object->edit(lock_id, created));
    impl->m_editStamps[id] = OmUpdateCounter::get_counter(false);
    return OmErrC_ok;
}

int OmDatabase::commit_object(int id, const std::string& operation)
{
    OM_PROPAGATE(settle_rebuild());
    OmDBObject* object = nullptr;
    if (const int v = edited_object(*this, impl->m_isLoaded, impl->m_completeFile, id, object);
        isomwarn(v)) {
        return v;
    }
    // The object's own values first: its system values show the fields the
    // edit changed, and what derives from them follows.
    OM_PROPAGATE(object->update_vars());
    OM_PROPAGATE(update_vars(object->get_id(), true));
    // A trigger that changes nothing leaves the commit's own mark as the one
    // change after the pass.
    const long seen = get_last_db_update();
    OM_PROPAGATE(object->run_trigger_script(OmDBObject::C_EditTrigger));
    const bool untouched = get_last_db_update() == seen;
    const long own = object->get_last_update();
    OM_PROPAGATE(object->commit());
    impl->m_editStamps.erase(id);
    if (untouched) {
        committed_as_passed(*object, seen, own);
    }
    if (!operation.empty()) {
        OM_PROPAGATE(complete_operation(operation));
    }
    return OmErrC_ok;
}

int OmDatabase::revert_object(int id)
{
    OmDBObject* object = nullptr;
    if (const int v = edited_object(*this, impl->m_isLoaded, impl->m_completeFile, id, object);
        isomwarn(v)) {
        return v;
    }
    const bool created = object->get_created();
    const auto started = impl->m_editStamps.find(id);
    // Another operation may have written the object, as the edit had changed
    // it, into the journal meanwhile (a merge deletes another entry for
    // good): then the state it goes back to follows there, or a replay
    // after a crash would bring the cancelled changes back.
    const bool journaled = started != impl->m_editStamps.end() &&
                           object->has_changed_since(started->second) &&
                           impl->m_lastPartialWrite > started->second;
    if (started != impl->m_editStamps.end()) {
        impl->m_editStamps.erase(started);
    }
    OM_PROPAGATE(object->revert());
    if (created) {
        OM_PROPAGATE(delete_object(id, "Cancel object creation"));
    } else if (journaled) {
        object->mark_changed(OMLOC, true);
        OM_PROPAGATE(save_partial(""));
    }
    return OmErrC_ok;
}

int OmDatabase::run_trigger_script(const std::string& name)
{
    for (int i = 0; i < impl->m_object.size(); ++i) {
        OmDBObject* object = impl->m_object[i];
        if (!object->can_run_scripts() || object->get_obj_state() == OmDBObject::E_StateDeleted) {
            continue;
        }
        OM_PROPAGATE(object->run_trigger_script(name));
    }
    return OmErrC_ok;
}

OmDBScript* OmDatabase::get_error_script(OmDBScript* after, int& object_id, int& spec_id)
{
    // Scripts in the order specs, stored objects, the database itself, each
    // with the id it reports.
    struct Found {
        OmDBScript* script;
        int object;
        int spec;
    };
    std::vector<Found> all;
    for (int i = 0; i < impl->m_objectSpec.size(); ++i) {
        OmDBObject* spec = impl->m_objectSpec.get(i);
        for (int s = 0; s < spec->get_nscripts(); ++s) {
            all.push_back({spec->get_script_no(s), -1, spec->get_id()});
        }
    }
    for (int i = 0; i < impl->m_object.size(); ++i) {
        OmDBObject* object = impl->m_object[i];
        for (int s = 0; s < object->get_nscripts(); ++s) {
            all.push_back({object->get_script_no(s), object->get_id(), -1});
        }
    }
    for (int s = 0; s < get_nscripts(); ++s) {
        all.push_back({get_script_no(s), 0, -1});
    }
    std::size_t start = 0;
    if (after != nullptr) {
        for (std::size_t i = 0; i < all.size(); ++i) {
            if (all[i].script == after) {
                start = i + 1;
                break;
            }
        }
    }
    object_id = -1;
    spec_id = -1;
    for (std::size_t i = start; i < all.size(); ++i) {
        if (all[i].script != nullptr && !all[i].script->get_error_text().empty()) {
            object_id = all[i].object;
            spec_id = all[i].spec;
            return all[i].script;
        }
    }
    return nullptr;
}
