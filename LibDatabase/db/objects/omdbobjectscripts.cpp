// Scripts held by a stored object, the look-up through its spec and its
// database, and trigger scripts.
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "omdbobject.h"
#include "omdbobjectimpl.h"
#include "omobjectspec.h"

namespace
{
// The spec of an object of the database (the database itself included,
// whose own database pointer may be unset).
const OmDBObject* spec_of(const OmDatabase& db, const OmDBObject& object)
{
    // A negative id means the object has no spec, which callers handle as a null holder.
    if (object.get_specid() < 0) {
        return nullptr;
    }
    return db.get_objectspec_by_id(object.get_specid());
}

bool is_trigger_name(const std::string& name)
{
    // A name shorter than the prefix compares unequal, so no length check is needed first.
    return name.compare(0, OmDBObject::C_Trigger.size(), OmDBObject::C_Trigger) == 0;
}
} // namespace

int OmDBObject::get_nscripts() const
{
    return impl->scripts.size();
}

const OmDBScript* OmDBObject::get_script_no(int index) const
{
    if (index < 0 || index >= impl->scripts.size()) {
        return nullptr;
    }
    return impl->scripts[index];
}

OmDBScript* OmDBObject::get_script_no(int index)
{
    if (index < 0 || index >= impl->scripts.size()) {
        return nullptr;
    }
    return impl->scripts[index];
}

int OmDBObject::add_script(OmDBScript* script)
{
    return impl->scripts.push_back(script);
}

int OmDBObject::remove_script(int index)
{
    // An index out of range removes nothing and still reports OmErrC_ok, so callers can't tell the
    // two cases apart by the result.
    if (index >= 0 && index < impl->scripts.size()) {
        impl->scripts.remove(index);
    }
    return OmErrC_ok;
}

int OmDBObject::clear_scripts()
{
    impl->scripts.clear();
    return OmErrC_ok;
}

// The nearest holder wins: the object itself, then its spec, then the database, then the
// database's spec. A script on the object therefore hides one of the same name further out.
OmDBScript* OmDBObject::find_script(const std::string& name) const
{
    auto own = [&name](const OmDBObject* holder) -> OmDBScript* {
        if (holder == nullptr) {
            return nullptr;
        }
        for (OmDBScript* s : holder->impl->scripts) {
            if (s->get_name() == name) {
                return s;
            }
        }
        return nullptr;
    };
    if (OmDBScript* s = own(this)) {
        return s;
    }
    // Without a database neither a spec nor shared scripts can be reached, so only the object's
    // own scripts count.
    OmDatabase* db = m_database;
    if (db == nullptr) {
        return nullptr;
    }
    if (OmDBScript* s = own(spec_of(*db, *this))) {
        return s;
    }
    const OmDBObject* dbObject = db;
    if (OmDBScript* s = own(dbObject)) {
        return s;
    }
    return own(spec_of(*db, *dbObject));
}

const OmDBScript* OmDBObject::get_script(const std::string& name) const
{
    return find_script(name);
}

OmDBScript* OmDBObject::edit_script(const std::string& name)
{
    return find_script(name);
}

// Goes from the outermost holder to the object, not in the order of find_script, and keeps scripts
// of equal name from different holders. Trigger scripts are listed only from the database's spec.
int OmDBObject::get_all_scripts(OmPtrArray<const OmDBScript>& scripts) const
{
    // An owning array would delete scripts that belong to their holders.
    OM_PROPAGATE(scripts.set_managed(false));
    auto add = [&scripts](const OmDBObject* holder, bool triggers) {
        if (holder == nullptr) {
            return;
        }
        for (const OmDBScript* s : holder->impl->scripts) {
            if (triggers || !is_trigger_name(s->get_name())) {
                scripts.push_back(s);
            }
        }
    };
    if (OmDatabase* db = m_database) {
        const OmDBObject* dbObject = db;
        add(dbObject, false);
        add(spec_of(*db, *dbObject), true);
        add(spec_of(*db, *this), false);
    }
    add(this, false);
    return OmErrC_ok;
}

int OmDBObject::run_trigger_script(const std::string& trigger)
{
    // The search runs through find_script, so the script may belong to a spec or the database; it
    // still runs with this object as the running one. Having no such script is the normal case and
    // counts as success.
    OmDBScript* script = edit_script(C_Trigger + trigger);
    if (script == nullptr) {
        return OmErrC_ok;
    }
    int r = OmErrC_ok;
    try {
        // Passing false leaves the changes open, so they are not closed as an operation of their
        // own here.
        r = script->run(*this, false);
    } catch (const OmErrDetails&) {
        OM_RETHROW();
    }
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}
