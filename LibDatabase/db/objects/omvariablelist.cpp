// The variables of a stored object: look-ups along the parent chain, setting
// and copying values, validation through the object's hooks, and aligning
// the list with an object spec.
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "omdbobject.h"
#include "omdbobjectimpl.h"
#include "omobjectspec.h"
#include "omvariable.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace
{

// A damaged tree never makes a walk up the parents endless.
constexpr int C_MaxListParentSteps = 100000;

// Held while an object's pending variables are made, and while they are
// read without being made.
std::mutex& lazy_lock()
{
    static std::mutex lock;
    return lock;
}

void split_tag(const std::string& tag, std::string& name, std::string& assoc)
{
    if (!OmVarSpec::split_assoc(tag, name, assoc)) {
        name = tag;
        assoc.clear();
    }
}

// A variable spec whose variables only mirror the object's field.
bool mirrors_field(const OmVarSpec& varspec)
{
    return varspec.issysvalue() && !varspec.isderived();
}

// The leading variable specs of a spec that mirror fields, linked to them,
// shared by the objects of that spec: a few specs are kept per thread, each
// with its list worked out once. A list is used again only while it still
// links to the spec's first specs, each of them still mirroring a field, and
// the spec's next one does not; anything else makes it again. An empty list
// stands for none.
std::shared_ptr<const std::vector<OmVarSpec>> leading_specs(const OmObjectSpec& spec)
{
    using List = std::vector<OmVarSpec>;
    struct Kept {
        const OmObjectSpec* spec;
        std::shared_ptr<const List> list;
        // The specs' edit count when the list was last found to match.
        std::uint64_t edits;
    };
    constexpr std::size_t C_Kept = 16;
    thread_local std::vector<Kept> kept;
    // Read before the check, so an edit made during it is seen next time.
    const std::uint64_t edits = OmVarSpec::edit_count();
    const int n = spec.get_nvarspecs();
    for (auto it = kept.begin(); it != kept.end(); ++it) {
        if (it->spec != &spec) {
            continue;
        }
        // Nothing that decides the list changed since it matched: every
        // entry of a file asks, and the check walks the whole list.
        if (it->edits == edits) {
            return it->list;
        }
        const List& list = *it->list;
        const int count = static_cast<int>(list.size());
        bool same = count <= n && (count == n || !mirrors_field(*spec.get_varspec_by_index(count)));
        for (int i = 0; i < count && same; ++i) {
            const OmVarSpec& held = list[static_cast<std::size_t>(i)];
            same = held.is_linked_to(*spec.get_varspec_by_index(i)) && mirrors_field(held);
        }
        if (same) {
            it->edits = edits;
            return it->list;
        }
        kept.erase(it);
        break;
    }
    int count = 0;
    while (count < n && mirrors_field(*spec.get_varspec_by_index(count))) {
        ++count;
    }
    auto made = std::make_shared<List>(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        (*made)[static_cast<std::size_t>(i)].link(*spec.get_varspec_by_index(i));
    }
    if (kept.size() >= C_Kept) {
        kept.erase(kept.begin());
    }
    kept.push_back({&spec, made, edits});
    return made;
}

// Whether the value is what a system value the object does not know reads
// as: the reference itself. Most values are none, so the text is built only
// for one that could be.
bool unknown_sysvalue(const OmDBObject& object, const std::string& tag, const std::string& value)
{
    return value.size() > 3 && value.compare(0, 2, "$<") == 0 && value.back() == '>' &&
           value == object.OmDBObject::get_sysvalue(tag);
}

// Whether a variable's text still holds a reference or an embedded
// expression, which only its expansion turns into a value.
bool holds_reference(const std::string& text)
{
    return text.find("$<") != std::string::npos || text.find("$=") != std::string::npos;
}

} // namespace

int OmDBObject::get_nvars(bool inherited) const
{
    int n = 0;
    const OmDBObject* o = this;
    for (int depth = 0; o != nullptr && depth < C_MaxListParentSteps; ++depth) {
        n += o->impl->vars().size();
        if (!inherited) {
            break;
        }
        o = o->m_parent;
    }
    return n;
}

int OmDBObject::get_nvars_made() const
{
    return impl->variablesMade.size();
}

const OmVariable* OmDBObject::get_var_made(int index) const
{
    const OmPtrArray<OmVariable>& made = impl->variablesMade;
    return index >= 0 && index < made.size() ? made[index] : nullptr;
}

std::vector<std::string> OmDBObject::get_pending_var_tags() const
{
    std::vector<std::string> tags;
    const Impl& d = *impl;
    const int pending = d.lazyCount.load();
    if (pending > 0 && d.lazySpecs != nullptr) {
        tags.reserve(static_cast<std::size_t>(pending));
        for (int i = 0; i < pending; ++i) {
            tags.push_back((*d.lazySpecs)[static_cast<std::size_t>(i)].get_tag());
        }
    }
    return tags;
}

bool OmDBObject::pending_vars_current(const OmObjectSpec& spec) const
{
    const Impl& d = *impl;
    return d.lazyCount.load() == 0 || d.lazySpecs == nullptr ||
           (d.specId == spec.get_id() && leading_specs(spec) == d.lazySpecs);
}

OmVariable* OmDBObject::get_var_by_index(int index, bool inherited) const
{
    if (index < 0) {
        return nullptr;
    }
    const OmDBObject* o = this;
    for (int depth = 0; o != nullptr && depth < C_MaxListParentSteps; ++depth) {
        const int n = o->impl->vars().size();
        if (index < n) {
            return o->impl->vars()[index];
        }
        if (!inherited) {
            break;
        }
        index -= n;
        o = o->m_parent;
    }
    return nullptr;
}

bool OmDBObject::read_var_value(const std::string& tag, std::string& value) const
{
    const Impl& d = *impl;
    const OmVariable* found = nullptr;
    if (d.lazyCount.load() == 0) {
        for (const OmVariable* v : d.variablesMade) {
            if (v->has_tag(tag)) {
                found = v;
                break;
            }
        }
    } else {
        // The pending variables stand first in the list; made, each would
        // read its value from the object on its first use. The list is
        // looked at under the lock that making them takes, the value read
        // after it: reading may make them.
        bool pending = false;
        {
            std::lock_guard<std::mutex> guard(lazy_lock());
            for (int i = 0; i < d.lazyCount.load() && !pending; ++i) {
                pending = (*d.lazySpecs)[static_cast<std::size_t>(i)].has_tag(tag);
            }
            for (int i = 0; !pending && found == nullptr && i < d.variablesMade.size(); ++i) {
                if (d.variablesMade[i]->has_tag(tag)) {
                    found = d.variablesMade[i];
                }
            }
        }
        if (pending) {
            value = get_sysvalue(tag);
            return !unknown_sysvalue(*this, tag, value);
        }
    }
    // A variable not yet expanded holds its spec text, unless the object
    // works its value out itself. A text without a reference or an
    // expression in it is a value all the same: a prompt's first value.
    if (found == nullptr || (!found->isinitialised() && !sysval_is_calculated(tag) &&
                             holds_reference(found->get_value()))) {
        return false;
    }
    value = found->get_value();
    return !found->issysvalue() || !unknown_sysvalue(*this, tag, value);
}

OmVariable* OmDBObject::get_var_by_tag(const std::string& tag, bool inherited) const
{
    const OmDBObject* o = this;
    for (int depth = 0; o != nullptr && depth < C_MaxListParentSteps; ++depth) {
        for (OmVariable* v : o->impl->vars()) {
            if (v->has_tag(tag)) {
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
    for (const OmVariable* v : impl->vars()) {
        n += v->match_assoc(key) ? 1 : 0;
    }
    return n;
}

OmVariable* OmDBObject::get_assoc_by_index(const std::string& key, int n) const
{
    for (OmVariable* v : impl->vars()) {
        if (v->match_assoc(key) && n-- == 0) {
            return v;
        }
    }
    return nullptr;
}

OmVariable* OmDBObject::add_var(OmVariable* variable)
{
    if (variable == nullptr) {
        omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
        return nullptr;
    }
    impl->vars().push_back(variable);
    trigger_update_vars();
    return variable;
}

int OmDBObject::remove_var_by_index(int index)
{
    if (index < 0 || index >= impl->vars().size()) {
        return OmErrC_ok;
    }
    impl->vars().remove(index);
    trigger_update_vars();
    mark_changed(OM_CHANGELOC, true);
    return OmErrC_ok;
}

void OmDBObject::clear_vars()
{
    for (int i = impl->vars().size() - 1; i >= 0; --i) {
        if (!impl->vars()[i]->issysvalue()) {
            impl->vars().remove(i);
        }
    }
}

void OmDBObject::set_var_value(const std::string& tag, const std::string& value, bool inherited)
{
    OmDBObject* owner = this;
    OmVariable* found = nullptr;
    for (int depth = 0; owner != nullptr && depth < C_MaxListParentSteps; ++depth) {
        for (OmVariable* v : owner->impl->vars()) {
            if (v->has_tag(tag)) {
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
        owner = this;
        found = add_var(new OmVariable(tag, std::string(), false));
    } else if (found->get_value() == value) {
        // Also when it is not initialised yet: the same text is no change,
        // and the variable is left as it stands.
        return;
    }
    found->set_value(value, true);
    // The object that holds the variable is the one whose record changed, and
    // the one whose field the tag may name.
    owner->set_sysvalue(tag, value);
    owner->trigger_update_vars();
    owner->mark_changed(OM_CHANGELOC, true);
}

int OmDBObject::copy_values(const OmDBObject& source, bool source_inherited, bool also_parents,
                            bool overwrite, bool clear_missing)
{
    for (OmVariable* v : impl->vars()) {
        if (v->isinitialised() && !overwrite) {
            continue;
        }
        const OmVariable* from = source.get_var_by_tag(v->get_tag(), source_inherited);
        if (from != nullptr) {
            if (from != v) {
                v->set_value(from->get_value(), from->isinitialised());
            }
        } else if (clear_missing) {
            v->set_value(std::string(), true);
        }
    }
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

bool OmDBObject::post_validate_values(std::string& message)
{
    for (int i = 0; i < impl->vars().size(); ++i) {
        const std::string tag = impl->vars()[i]->get_tag();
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

int OmDBObject::apply_objectspec(OmObjectSpec& spec)
{
    if (!uses_spec()) {
        return omerror(OmDatabase::OmErrC_InvalidObjectSpec, OMLOC,
                       "This object does not use object specs.");
    }
    Impl& d = *impl;
    // Every way through ends with the values worked out and the spec noted.
    const auto settle = [&]() {
        d.objectSerialised = false;
        const int r = update_vars();
        if (isomwarn(r)) {
            omsysinfo_append(OMLOC);
            return omerrorvalue();
        }
        // A spec change is a change of the object's record.
        set_specid(spec.get_id());
        return static_cast<int>(OmErrC_ok);
    };
    // Just read from a record and holding no variable: the leading system
    // variables, which only mirror the entry's fields, are made when the
    // list is first used; most objects of a loaded file are never asked.
    if (d.objectSerialised && d.lazyCount.load() == 0 && d.variablesMade.empty()) {
        std::shared_ptr<const std::vector<OmVarSpec>> leading = leading_specs(spec);
        const int lazy = static_cast<int>(leading->size());
        if (lazy > 0) {
            d.lazySpecs = std::move(leading);
            d.variablesMade.reserve(spec.get_nvarspecs() - lazy);
            for (int i = lazy; i < spec.get_nvarspecs(); ++i) {
                const OmVarSpec* varspec = spec.get_varspec_by_index(i);
                add_var(new OmVariable(*varspec, std::string(), !varspec->isderived()));
            }
            d.lazyCount.store(lazy);
            return settle();
        }
    }
    // The same spec applied again to an object whose leading variables are
    // still to be made (a loaded child reached through its parent's slot and
    // then on its own): those would be made as they stand, so they are left
    // to be made on use. Making them here cost every entry of a large file
    // its whole list of variables.
    if (d.lazyCount.load() > 0 && d.specId == spec.get_id() && d.lazySpecs != nullptr &&
        leading_specs(spec) == d.lazySpecs) {
        const int lazy = d.lazyCount.load();
        bool same = d.variablesMade.size() == spec.get_nvarspecs() - lazy;
        for (int i = 0; same && i < d.variablesMade.size(); ++i) {
            same = d.variablesMade[i]->get_tag() == spec.get_varspec_by_index(lazy + i)->get_tag();
        }
        if (same) {
            for (int i = 0; i < d.variablesMade.size(); ++i) {
                d.variablesMade[i]->link(*spec.get_varspec_by_index(lazy + i));
            }
            return settle();
        }
    }
    // Applied again, the variables usually stand in the spec's order: look
    // at the same place first.
    const auto at_same_place = [&d](int i, const std::string& tag) -> OmVariable* {
        return i < d.vars().size() && d.vars()[i]->get_tag() == tag ? d.vars()[i] : nullptr;
    };
    d.vars().reserve(d.vars().size() + spec.get_nvarspecs());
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
    for (int i = d.vars().size() - 1; i >= 0; --i) {
        const OmVariable* v = d.vars()[i];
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
    return settle();
}

void OmDBObject::Impl::make_lazy() const
{
    // Objects are shared with the recalculation thread: the first reader
    // makes the variables, a second one waits for them.
    std::lock_guard<std::mutex> guard(lazy_lock());
    const int count = lazyCount.load();
    if (count == 0) {
        return;
    }
    for (int i = 0; i < count; ++i) {
        auto* v = new OmVariable((*lazySpecs)[static_cast<std::size_t>(i)], std::string(), true);
        v->set_from_sysvalue(*owner, true);
        variablesMade.insert(i, v);
    }
    lazyCount.store(0);
}
