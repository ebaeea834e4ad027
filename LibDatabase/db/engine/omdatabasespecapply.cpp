// Specs applied to the stored objects: the built-in specs "Default" and
// "TopLevel", the spec list for choice boxes, derivation, and bringing every
// object (its variables, its children's specs, its mandatory children) into
// line with its spec.
#include "LibCore/error/omerror.h"
#include "LibCore/omidstring.h"
#include "LibDatabase/db/objects/omdbcontainerbase.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDatabase/db/objects/omdbparser.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omobjectspecchild.h"
#include "LibDatabase/db/objects/omspecalign.h"
#include "LibDatabase/db/objects/omspecparser.h"
#include "LibObject/object/omid.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"

#include <algorithm>
#include <typeinfo>
#include <vector>

namespace
{

// The child line of both built-in specs: an array slot "Object" of "Default".
std::string default_child_line()
{
    return OmDBParser::C_VarStart.substr(0, 1) + "[" + OmDatabase::C_DefaultChildName +
           "] = " + OmSpecParser::C_SpecNameStart + OmDatabase::C_DefaultSpecName +
           OmSpecParser::C_SpecNameEnd + "[];\n";
}

// Whether any container of the object lists a child.
bool has_children(const OmDBObject& object)
{
    // An empty container appends nothing, so nothing is allocated.
    std::vector<OmDBObject*> listed;
    for (int c = 0; c < object.get_ncontainers(); ++c) {
        object.get_container_by_index(c)->append_all(listed);
        if (!listed.empty()) {
            return true;
        }
    }
    return false;
}

// How deep children created for mandatory slots may nest.
constexpr int C_MaxCreateDepth = 64;

std::string builtin_spec_text(const std::string& name)
{
    if (name == OmDatabase::C_DefaultSpecName) {
        return "# Default objects can also have default objects as children\n" +
               default_child_line();
    }
    if (name == OmDatabase::C_TopLevelSpecName) {
        return "# Allow Default objects at the top level of the database\n" + default_child_line();
    }
    return std::string();
}

} // namespace

int OmDatabase::get_nobjectspecs() const
{
    return impl->m_objectSpec.size();
}
OmObjectSpec* OmDatabase::get_objectspec_by_index(int index) const
{
    return impl->m_objectSpec.get(index);
}
OmObjectSpec* OmDatabase::get_objectspec_by_id(int id) const
{
    // Asked for every object a load applies its spec to, and the id mostly
    // is a spec's: the type test costs less than the cast's walk.
    OmDBObject* object = impl->m_object.get(id);
    if (object != nullptr && typeid(*object) == typeid(OmObjectSpec)) {
        return static_cast<OmObjectSpec*>(object);
    }
    return dynamic_cast<OmObjectSpec*>(object);
}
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
int OmDatabase::get_objectspec_id_for_name(const std::string& name) const
{
    const OmObjectSpec* spec = get_objectspec_by_name(name);
    return spec != nullptr ? spec->get_id() : default_spec_id();
}
OmIdString OmDatabase::get_specs(bool with_none) const
{
    OmIdString table;
    if (with_none) {
        table.add(OmId(-1, -1, -1), "<None>");
    }
    for (int i = 0; i < impl->m_objectSpec.size(); ++i) {
        const OmObjectSpec* spec = impl->m_objectSpec.get(i);
        table.add(OmId(spec->get_id(), -1, -1), spec->get_name());
    }
    return table;
}

int OmDatabase::add_objectspec(OmObjectSpec* spec)
{
    if (spec == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(add_object(spec, this, C_SpecTag, std::string(), -1, "Add objectspec", -1));
    OM_PROPAGATE(add_sysquants(*spec));
    return OmErrC_ok;
}

int OmDatabase::create_default_spec()
{
    if (get_objectspec_by_name(C_DefaultSpecName) == nullptr) {
        auto* spec = new OmObjectSpec;
        spec->set_name(C_DefaultSpecName);
        spec->set_text(builtin_spec_text(C_DefaultSpecName));
        OM_PROPAGATE(add_objectspec(spec));
        OM_PROPAGATE(parse_objectspec(*spec, nullptr));
    }
    if (get_objectspec_by_name(C_TopLevelSpecName) == nullptr) {
        auto* spec = new OmObjectSpec;
        spec->set_name(C_TopLevelSpecName);
        spec->set_text(builtin_spec_text(C_TopLevelSpecName));
        OM_PROPAGATE(add_objectspec(spec));
        OM_PROPAGATE(parse_objectspec(*spec, nullptr));
        OM_PROPAGATE(apply_objectspec(*spec));
    }
    return OmErrC_ok;
}

int OmDatabase::apply_objectspecs()
{
    impl->m_checker.force_full_check();
    OM_PROPAGATE(create_default_spec());
    // The count is read afresh: children created on the way are visited too.
    for (int i = 0; i < get_nobjects(); ++i) {
        OmDBObject* object = get_object_by_index(i);
        OM_PROPAGATE(apply_objectspec_to_db(*object, object->get_specid(), false));
    }
    OM_PROPAGATE(update_vars(-1, true));
    impl->m_lastStructureChange = get_last_update();
    return OmErrC_ok;
}

int OmDatabase::apply_objectspec_to_db(OmDBObject& object, int spec_id, bool add_create)
{
    if (!object.uses_spec() || object.get_obj_state() == OmDBObject::E_StateDeleted) {
        return OmErrC_ok;
    }
    OmObjectSpec* spec = nullptr;
    OM_PROPAGATE(OmSpecAlign::find_spec(*this, object, spec_id, spec));
    OM_PROPAGATE(object.apply_objectspec(*spec));

    // Children that no longer fit their slot take the slot's spec. Most
    // objects (every entry of a large file) have none to look through.
    const int fitted = has_children(object) ? spec->get_nchildren() : 0;
    for (int i = 0; i < fitted; ++i) {
        const OmObjectSpecChild& slot = *spec->get_child_by_index(i);
        if (slot.get_member_tag().empty()) {
            continue;
        }
        OmPtrArray<OmDBObject> children(false);
        OM_PROPAGATE(object.get_children_by_mtag(slot.get_member_tag(), children));
        for (int c = 0; c < children.size(); ++c) {
            OmDBObject* child = children[c];
            if (!is_spec_derived_from(slot.get_spec_id(), child->get_specid())) {
                OM_PROPAGATE(apply_objectspec_to_db(*child, slot.get_spec_id(), false));
            }
        }
    }

    if (!object.allow_children()) {
        return OmErrC_ok;
    }
    for (int i = 0; i < spec->get_nchildren(); ++i) {
        const OmObjectSpecChild& slot = *spec->get_child_by_index(i);
        if (slot.get_member_tag().empty() || slot.get_spec_id() < 0 ||
            !(slot.is_mandatory() || (slot.is_add_create() && add_create))) {
            continue;
        }
        OmDBObject* child = object.get_child_by_mtag(slot.get_member_tag());
        if (child == nullptr) {
            // A child created here is added with its own spec applied, which
            // creates its mandatory children in turn: a spec met again on
            // that road would create children without end.
            std::vector<int>& creating = impl->m_creatingSpecs;
            const int created_spec = slot.get_defaultspecid();
            if (std::find(creating.begin(), creating.end(), created_spec) != creating.end() ||
                creating.size() >= static_cast<std::size_t>(C_MaxCreateDepth)) {
                std::string chain;
                for (const int id : creating) {
                    const OmObjectSpec* s = get_objectspec_by_id(id);
                    chain += (s != nullptr ? s->get_name() : std::to_string(id)) + " -> ";
                }
                const OmObjectSpec* s = get_objectspec_by_id(created_spec);
                chain += s != nullptr ? s->get_name() : std::to_string(created_spec);
                return omwarnuser(OmErrC_FileLineInvalid, OMLOC,
                                  "Child Spec Error: %s:%d The children created for the spec "
                                  "create it again without end: %s.",
                                  spec->get_name().c_str(), slot.get_lineno(), chain.c_str());
            }
            creating.push_back(created_spec);
            int r = OmErrC_ok;
            try {
                r = create_object(&object, slot.get_member_tag(), created_spec, nullptr);
            } catch (...) {
                creating.pop_back();
                throw;
            }
            creating.pop_back();
            OM_PROPAGATE(r);
        } else if (!is_spec_derived_from(slot.get_spec_id(), child->get_specid())) {
            OM_PROPAGATE(apply_objectspec_to_db(*child, slot.get_spec_id(), add_create));
        }
    }
    return OmErrC_ok;
}

bool OmDatabase::is_spec_derived_from(int base_id, int spec_id) const
{
    if (base_id == spec_id) {
        return true;
    }
    const OmObjectSpec* base = get_objectspec_by_id(base_id);
    const OmObjectSpec* spec = get_objectspec_by_id(spec_id);
    if (base == nullptr || spec == nullptr) {
        return false;
    }
    const std::string& name = base->get_name();
    for (int i = 0; i < spec->get_ninherited(); ++i) {
        if (spec->get_impl().get_inherited_by_index(i) == name) {
            return true;
        }
    }
    return false;
}
