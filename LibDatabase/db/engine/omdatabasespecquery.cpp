// Questions about the specs that screens, scripts and the importers ask:
// derivation, the specs a new child may take, mandatory slots, use and
// references, and the values offered for a variable or a reference.
#include "LibCore/error/omerror.h"
#include "LibCore/omidstring.h"
#include "LibCore/textstr/whitespace.h"
#include "LibDatabase/db/objects/omdbparser.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omobjectspecchild.h"
#include "LibDatabase/db/objects/omspecparser.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibObject/object/omid.h"
#include "omdatabase.h"
#include "omdatabaseimpl.h"

#include <algorithm>
#include <unordered_set>

namespace
{

// The values a variable takes over the objects, trimmed, each once and in
// the order first met: a large file holds thousands of different ones.
class OfferedValues
{
public:
    // The vector is held by reference and only appended to. Values already in it are unknown to
    // the set of seen ones, so callers clear it first, and it must outlive this object.
    explicit OfferedValues(std::vector<std::string>& values) : m_values(values) {}
    // The value of the object's own variable of that tag, if it has one.
    void add_from(const OmDBObject& object, const std::string& tag)
    {
        if (!object.read_var_value(tag, m_value)) {
            return;
        }
        om_elim_whitespace(m_value, false, false, true, true);
        // The set's insert reports true only for a value not met before. The test for empty text
        // comes first, so blank values enter neither the set nor the list. " A" and "A" are both
        // trimmed to "A" by now and count once.
        if (!m_value.empty() && m_seen.insert(m_value).second) {
            m_values.push_back(m_value);
        }
    }

private:
    std::vector<std::string>& m_values;
    std::unordered_set<std::string> m_seen;
    // Kept as a member so that one buffer serves all objects of a walk.
    std::string m_value;
};

} // namespace

// Lists the base itself first, then the specs whose list of inherited names holds the base's name,
// in stored order. Derivation is matched by name, so the specs need to be resolved before this is
// asked. The base is left out only for being base-only; the test for defunct specs applies to the
// derived ones.
std::vector<std::string> OmDatabase::get_derived_specs(const OmObjectSpec& base,
                                                       bool include_base_only,
                                                       bool include_defunct) const
{
    std::vector<std::string> names;
    if (!base.is_base_only() || include_base_only) {
        names.push_back(base.get_name());
    }
    for (int i = 0; i < impl->m_objectSpec.size(); ++i) {
        const OmObjectSpec* spec = impl->m_objectSpec.get(i);
        if ((spec->is_base_only() && !include_base_only) ||
            (spec->is_defunct() && !include_defunct)) {
            continue;
        }
        const OmObjectSpecImpl& s = spec->get_impl();
        bool derived = false;
        for (int k = 0; k < s.get_ninherited() && !derived; ++k) {
            derived = s.get_inherited_by_index(k) == base.get_name();
        }
        // Callers take the result as a set of names, so a name already listed, the base's own
        // included, is not added a second time.
        if (derived && std::find(names.begin(), names.end(), spec->get_name()) == names.end()) {
            names.push_back(spec->get_name());
        }
    }
    return names;
}

// Finds the spec that the parent's slot asks for, which can be a base of the one the object has.
// Without a member tag, a parent spec or a matching slot the answer falls back to the object's own
// spec. The result can be nullptr, so callers must test it.
OmObjectSpec* OmDatabase::get_child_base_spec(const OmDBObject& object) const
{
    OmObjectSpec* own = get_objectspec_by_id(object.get_specid());
    if (object.get_member_tag().empty()) {
        return own;
    }
    const OmDBObject* parent = get_object_parent(object.get_id());
    const OmObjectSpec* parent_spec = parent != nullptr
                                          ? get_objectspec_by_id(parent->get_specid())
                                          : get_objectspec_by_name(C_TopLevelSpecName);
    if (parent_spec == nullptr) {
        return own;
    }
    const OmObjectSpecChild* slot = parent_spec->get_child_by_name(object.get_member_tag());
    if (slot == nullptr) {
        return own;
    }
    // There is no fallback here: if no spec has the name the slot gives, the result is nullptr
    // even when the object has a spec of its own.
    return get_objectspec_by_name(slot->get_spec_name());
}

OmIdString OmDatabase::get_allowable_specs(int object_id, bool with_none) const
{
    OmIdString table;
    const OmDBObject* object = get_object_by_id(object_id);
    const OmObjectSpec* spec =
        object != nullptr ? get_objectspec_by_id(object->get_specid()) : nullptr;
    // This return comes before the "<None>" row is added, so an unknown object or one without a
    // spec gives a table with no rows at all, whatever with_none says.
    if (spec == nullptr) {
        return table;
    }
    if (with_none) {
        table.add(OmId(-1, -1, -1), "<None>");
    }
    for (int i = 0; i < spec->get_nchildren(); ++i) {
        const OmObjectSpecChild& slot = *spec->get_child_by_index(i);
        // Only array slots take further children; a single named slot offers nothing to add.
        if (!slot.is_array()) {
            continue;
        }
        const OmObjectSpec* slot_spec = get_objectspec_by_name(slot.get_spec_name());
        if (slot_spec == nullptr) {
            continue;
        }
        for (const std::string& name : get_derived_specs(*slot_spec, false, false)) {
            const OmObjectSpec* s = get_objectspec_by_name(name);
            // Two slots can accept the same spec, for instance when one slot's spec derives from
            // the other's. A row number below 0 means the id is not in the table yet.
            if (s != nullptr && table.get_id_row(OmId(s->get_id(), -1, -1)) < 0) {
                table.add(OmId(s->get_id(), -1, -1), s->get_name());
            }
        }
    }
    return table;
}

// Tells whether the object fills a slot its parent must have filled. With any_count false it asks
// about this very child: with one child under the tag 1 < 2 holds and the answer is true, with two
// it is false because the other still fills the slot.
bool OmDatabase::is_mandatory(int object_id, bool any_count) const
{
    const OmDBObject* object = get_object_by_id(object_id);
    const OmDBObject* parent = object != nullptr ? get_object_parent(object_id) : nullptr;
    const OmObjectSpec* spec =
        parent != nullptr ? get_objectspec_by_id(parent->get_specid()) : nullptr;
    // A spec is found here only through a parent, and a parent only through an object, so object
    // is not null where it is used.
    const OmObjectSpecChild* slot =
        spec != nullptr ? spec->get_child_by_name(object->get_member_tag()) : nullptr;
    if (slot == nullptr || !slot->is_mandatory()) {
        return false;
    }
    return any_count || parent->get_num_member_tag(object->get_member_tag()) < 2;
}

bool OmDatabase::objectspec_in_use(int spec_id) const
{
    // Index 0 is the database itself, so the spec it uses counts as in use too.
    for (int i = 0; i < get_nobjects(); ++i) {
        if (get_object_by_index(i)->get_specid() == spec_id) {
            return true;
        }
    }
    return false;
}

// The names are appended to referrers and the result is read from that string, so it has to be
// empty on entry. A spec that refers to itself is not listed.
bool OmDatabase::objectspec_referenced(const std::string& name, std::string& referrers) const
{
    for (int i = 0; i < impl->m_objectSpec.size(); ++i) {
        const OmObjectSpec* spec = impl->m_objectSpec.get(i);
        if (spec->get_name() == name || !spec->referenced(name)) {
            continue;
        }
        if (!referrers.empty()) {
            referrers += ", ";
        }
        referrers += spec->get_name();
    }
    return !referrers.empty();
}

// The values stay in the order the objects are stored, unlike those of get_ref_constraint_values,
// which are sorted.
int OmDatabase::get_var_values(const std::string& tag, std::vector<std::string>& values) const
{
    values.clear();
    OfferedValues offered(values);
    for (int i = 0; i < get_nobjects(); ++i) {
        offered.add_from(*get_object_by_index(i), tag);
    }
    return OmErrC_ok;
}

int OmDatabase::get_ref_constraint_values(const std::string& param,
                                          std::vector<std::string>& values) const
{
    values.clear();
    OmDBParser parser;
    OM_PROPAGATE(parser.tokenise(param));
    std::string spec_name;
    std::string tag;
    // Each step runs only if the one before it matched, so a malformed text ends the reading at
    // once and leads to the message below.
    bool ok = parser.match(OmSpecParser::C_SpecNameStart);
    if (ok) {
        spec_name = parser.pop_token();
        ok = !spec_name.empty() && parser.match(OmSpecParser::C_SpecNameEnd) &&
             parser.match(OmDBParser::C_VarStart);
    }
    if (ok) {
        tag = parser.pop_token();
        ok = !tag.empty() && parser.match(OmDBParser::C_VarEnd);
    }
    if (!ok) {
        // The message is handed back as the only offered value with an ok result, so the user
        // reads it in the place where the choices would appear.
        values.push_back("ERROR: REFERENCE should be followed by \"" +
                         OmSpecParser::C_SpecNameStart + "SPEC" + OmSpecParser::C_SpecNameEnd +
                         " " + OmDBParser::C_VarStart + "VARIABLE" + OmDBParser::C_VarEnd + "\"");
        return OmErrC_ok;
    }
    // Tested before the spec look-up, so this name is not searched for among the specs.
    if (spec_name == C_SystemReference) {
        OM_PROPAGATE(get_system_references(tag, values));
    } else {
        const OmObjectSpec* spec = get_objectspec_by_name(spec_name);
        if (spec == nullptr) {
            values.push_back("Cannot find spec " + spec_name);
            return OmErrC_ok;
        }
        OfferedValues offered(values);
        for (int i = 0; i < get_nobjects(); ++i) {
            const OmDBObject* object = get_object_by_index(i);
            // A spec counts as derived from itself, so objects of the named spec are taken along
            // with those of specs built on it.
            if (is_spec_derived_from(spec->get_id(), object->get_specid())) {
                offered.add_from(*object, tag);
            }
        }
    }
    // Plain string order: upper case letters sort before lower case ones, so "Zeta" comes before
    // "alpha".
    std::sort(values.begin(), values.end());
    return OmErrC_ok;
}
