// The variables of a stored object: look-ups along the parent chain, setting
// and copying values, validation through the object's hooks, and aligning
// the list with an object spec.
#include "LibCore/error/omerror.h"
#include "omdatabase.h"
#include "omdbobject.h"
#include "omdbobjectimpl.h"
#include "omobjectspec.h"
#include "omvariable.h"

namespace
{

// A damaged tree never makes a walk up the parents endless.
constexpr int C_MaxParentSteps = 100000;

// Gives callers a usable name in either case: a tag that does not split becomes the name, with an
// empty association.
void split_tag(const std::string& tag, std::string& name, std::string& assoc)
{
    if (!OmVarSpec::split_assoc(tag, name, assoc)) {
        name = tag;
        assoc.clear();
    }
}

} // namespace

// Walks the same chain as get_var_by_index, so a non-negative index below this count, taken with
// the same inherited flag, finds its variable.
int OmDBObject::get_nvars(bool inherited) const
{
    int n = 0;
    const OmDBObject* o = this;
    for (int depth = 0; o != nullptr && depth < C_MaxParentSteps; ++depth) {
        n += o->impl->variables.size();
        if (!inherited) {
            break;
        }
        o = o->m_parent;
    }
    return n;
}

OmVariable* OmDBObject::get_var_by_index(int index, bool inherited) const
{
    if (index < 0) {
        return nullptr;
    }
    const OmDBObject* o = this;
    for (int depth = 0; o != nullptr && depth < C_MaxParentSteps; ++depth) {
        const int n = o->impl->variables.size();
        if (index < n) {
            return o->impl->variables[index];
        }
        if (!inherited) {
            break;
        }
        // Own variables come first, then the parent's. With 3 of its own and 2 in the parent,
        // index 4 becomes 4 - 3 = 1, the parent's second.
        index -= n;
        o = o->m_parent;
    }
    return nullptr;
}

// The nearest object wins: a tag held by both the object and a parent yields the object's own
// variable.
OmVariable* OmDBObject::get_var_by_tag(const std::string& tag, bool inherited) const
{
    const OmDBObject* o = this;
    for (int depth = 0; o != nullptr && depth < C_MaxParentSteps; ++depth) {
        for (OmVariable* v : o->impl->variables) {
            if (v->get_tag() == tag) {
                return v;
            }
        }
        if (!inherited) {
            break;
        }
        o = o->m_parent;
    }
    return nullptr;
}

bool OmDBObject::var_is_calculated(const std::string& tag) const
{
    const OmVariable* v = get_var_by_tag(tag, false);
    return v != nullptr && v->isderived();
}

int OmDBObject::get_nassoc(const std::string& key) const
{
    int n = 0;
    for (const OmVariable* v : impl->variables) {
        n += v->match_assoc(key) ? 1 : 0;
    }
    return n;
}

OmVariable* OmDBObject::get_assoc_by_index(const std::string& key, int n) const
{
    for (OmVariable* v : impl->variables) {
        // n counts down on matches alone, since && skips n-- otherwise: n = 1 passes the first
        // match and returns the second.
        if (v->match_assoc(key) && n-- == 0) {
            return v;
        }
    }
    return nullptr;
}

// Does not mark the object as changed; set_var_value does that itself once the value is stored.
OmVariable* OmDBObject::add_var(OmVariable* variable)
{
    if (variable == nullptr) {
        omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
        return nullptr;
    }
    impl->variables.push_back(variable);
    trigger_update_vars();
    return variable;
}

int OmDBObject::remove_var_by_index(int index)
{
    if (index < 0 || index >= impl->variables.size()) {
        return OmErrC_ok;
    }
    impl->variables.remove(index);
    trigger_update_vars();
    mark_changed(OM_CHANGELOC, true);
    return OmErrC_ok;
}

void OmDBObject::clear_vars()
{
    // Backwards, so a removal does not shift the entries still to be visited.
    for (int i = impl->variables.size() - 1; i >= 0; --i) {
        if (!impl->variables[i]->issysvalue()) {
            impl->variables.remove(i);
        }
    }
}

// With inherited, the value goes to the nearest object up the chain that has the tag, possibly a
// parent; if none has it, a new variable is made on this object.
void OmDBObject::set_var_value(const std::string& tag, const std::string& value, bool inherited)
{
    OmDBObject* owner = this;
    OmVariable* found = nullptr;
    for (int depth = 0; owner != nullptr && depth < C_MaxParentSteps; ++depth) {
        for (OmVariable* v : owner->impl->variables) {
            if (v->get_tag() == tag) {
                found = v;
                break;
            }
        }
        if (found != nullptr || !inherited) {
            break;
        }
        owner = owner->m_parent;
    }
    if (found == nullptr) {
        // The walk may have ended on null or on a parent, so the owner is set back to the object
        // that gets the new variable.
        owner = this;
        found = add_var(new OmVariable(tag, std::string(), false));
    } else if (found->get_value() == value && found->isinitialised()) {
        // An equal value that is not yet initialised does not stop here but goes on, so that it
        // becomes initialised.
        return;
    }
    found->set_value(value, true);
    // The object that holds the variable is the one whose record changed, and
    // the one whose field the tag may name.
    owner->set_sysvalue(tag, value);
    owner->trigger_update_vars();
    owner->mark_changed(OM_CHANGELOC, true);
}

// Works from the target's variables, so it fills existing ones and adds none. Without overwrite,
// initialised variables keep their values; with clear_missing, those the source lacks become empty
// but count as initialised. also_parents repeats this for the target's parents.
int OmDBObject::copy_values(const OmDBObject& source, bool source_inherited, bool also_parents,
                            bool overwrite, bool clear_missing)
{
    for (OmVariable* v : impl->variables) {
        if (v->isinitialised() && !overwrite) {
            continue;
        }
        const OmVariable* from = source.get_var_by_tag(v->get_tag(), source_inherited);
        if (from != nullptr) {
            // Source and target can meet in the same variable, for example when an object copies
            // from itself.
            if (from != v) {
                v->set_value(from->get_value(), from->isinitialised());
            }
        } else if (clear_missing) {
            v->set_value(std::string(), true);
        }
    }
    // An object that is its own parent would otherwise recurse without end.
    if (also_parents && m_parent != nullptr && m_parent != this) {
        const int r =
            m_parent->copy_values(source, source_inherited, true, overwrite, clear_missing);
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
    }
    trigger_update_vars();
    return OmErrC_ok;
}

// Unlike copy_values, this creates the variables the target lacks, through set_var_value.
int OmDBObject::append_values(const OmDBObject& source, bool source_inherited,
                              bool target_inherited, bool overwrite)
{
    const int n = source.get_nvars(source_inherited);
    for (int i = 0; i < n; ++i) {
        const OmVariable* from = source.get_var_by_index(i, source_inherited);
        if (from == nullptr) {
            continue;
        }
        const OmVariable* own = get_var_by_tag(from->get_tag(), target_inherited);
        // Without overwrite, an initialised non-empty value is kept; an initialised empty one is
        // still replaced.
        if (own != nullptr && !overwrite && own->isinitialised() && !own->get_value().empty()) {
            continue;
        }
        // Copied first: the source may be this object or one of its parents.
        const std::string tag = from->get_tag();
        const std::string value = from->get_value();
        set_var_value(tag, value, target_inherited);
    }
    trigger_update_vars();
    return OmErrC_ok;
}

bool OmDBObject::pre_validate_value(const std::string& tag, const std::string& value,
                                    std::string& message) const
{
    std::string name;
    std::string assoc;
    split_tag(tag, name, assoc);
    return pre_validate_value(name, assoc, value, message);
}

// Stops at the first refused value and leaves message as that check set it.
bool OmDBObject::post_validate_values(std::string& message)
{
    for (int i = 0; i < impl->variables.size(); ++i) {
        const std::string tag = impl->variables[i]->get_tag();
        const std::string value = get_var_value(tag, false, false);
        if (!pre_validate_value(tag, value, message)) {
            return false;
        }
    }
    return true;
}

std::string OmDBObject::get_sysvalue(const std::string& tag) const
{
    std::string name;
    std::string assoc;
    split_tag(tag, name, assoc);
    return get_sysvalue(name, assoc);
}

// The association is dropped: the name Title gives $<Title> whatever the association was.
std::string OmDBObject::get_sysvalue(const std::string& name, const std::string&) const
{
    // The reference itself: expansion leaves a value no object knows standing.
    return "$<" + name + ">";
}

void OmDBObject::set_sysvalue(const std::string& tag, const std::string& value)
{
    std::string name;
    std::string assoc;
    split_tag(tag, name, assoc);
    set_sysvalue(name, assoc, value);
}

// Aligns in two passes: first each specification is linked to the variable with its tag or gets a
// new one, then variables outside the spec are removed if empty. Those with a value stay, so a
// change of spec does not discard data. Existing variables keep their order and new ones are
// appended.
int OmDBObject::apply_objectspec(OmObjectSpec& spec)
{
    if (!uses_spec()) {
        return omerror(OmDatabase::OmErrC_InvalidObjectSpec, OMLOC,
                       "This object does not use object specs.");
    }
    Impl& d = *impl;
    // Applied again, the variables usually stand in the spec's order: look
    // at the same place first.
    const auto at_same_place = [&d](int i, const std::string& tag) -> OmVariable* {
        // The list can be shorter than the spec, so the index is checked first.
        return i < d.variables.size() && d.variables[i]->get_tag() == tag ? d.variables[i]
                                                                          : nullptr;
    };
    d.variables.reserve(d.variables.size() + spec.get_nvarspecs());
    for (int i = 0; i < spec.get_nvarspecs(); ++i) {
        const OmVarSpec* varspec = spec.get_varspec_by_index(i);
        OmVariable* v = at_same_place(i, varspec->get_tag());
        if (v == nullptr) {
            v = get_var_by_tag(varspec->get_tag(), false);
        }
        if (v == nullptr) {
            // Just read from a record: an absent variable was initialised and
            // empty, which the record leaves out.
            v = add_var(new OmVariable(*varspec, std::string(),
                                       !varspec->isderived() && d.objectSerialised));
        } else {
            v->link(*varspec);
        }
    }
    // Backwards because of the removals. The same-place test comes first to spare the search by
    // name.
    for (int i = d.variables.size() - 1; i >= 0; --i) {
        const OmVariable* v = d.variables[i];
        const bool in_spec =
            (i < spec.get_nvarspecs() && spec.get_varspec_by_index(i)->get_tag() == v->get_tag()) ||
            spec.get_varspec_by_name(v->get_tag()) != nullptr;
        if (!in_spec && v->get_value().empty()) {
            const int r = remove_var_by_index(i);
            if (isomwarn(r)) {
                omsysinfo_append(OMLOC);
                return omerrorvalue();
            }
        }
    }
    // Cleared after the first pass, which reads it for the variables it creates; when a spec is
    // applied again later, new variables start uninitialised.
    d.objectSerialised = false;
    const int r = update_vars();
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    // A spec change is a change of the object's record.
    set_specid(spec.get_id());
    return OmErrC_ok;
}
