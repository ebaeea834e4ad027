/*
 * Keeps a variable's value in one of two forms: text in m_value, or a pending request to the
 * object in m_owner that the next get_value fulfils. Code that stores or clears the text also
 * drops m_owner, or a later read would overwrite it. The cached and initialised flags steer
 * OmDBObject, which starts from the spec text through clone_spec, expands it and stores the result
 * with set_value.
 */
#include "omvariable.h"

#include "omdbobject.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"

#include <ostream>
#include <typeinfo>
#include <utility>

// The base is built before m_inside, so its constructor may keep the address of the block but not
// use its contents.
OmVariable::OmVariable() : OmVarSpec(E_RegisteredByDerived, m_inside)
{
    register_omobject();
}

OmVariable::OmVariable(std::string tag, std::string value, bool initialised)
    : OmVarSpec(E_RegisteredByDerived, m_inside)
{
    register_omobject();
    set_tag(std::move(tag));
    set_value(std::move(value), initialised);
}

OmVariable::OmVariable(std::string tag, std::string value, bool initialised, const OmVariable& made)
    : OmVarSpec(E_RegisteredByDerived, m_inside)
{
    // Only the OmObject part is copied; tag and value come from the arguments. An object of a
    // derived class fails the typeid test and leads to normal registration.
    if (typeid(made) == typeid(OmVariable) && made.get_class_id() >= 0 &&
        made.get_nserentries() == 0) {
        OmObject::operator=(made);
    } else {
        register_omobject();
    }
    set_tag(std::move(tag));
    set_value(std::move(value), initialised);
}

OmVariable::OmVariable(const OmVarSpec& spec, const std::string& value, bool initialised)
    : OmVarSpec(spec, E_Shared)
{
    register_omobject();
    set_value(value, initialised);
}

OmVariable::OmVariable(const OmVariable& other) : OmVarSpec(E_RegisteredByDerived, m_inside)
{
    register_omobject();
    *this = other;
}

// The cached flag is not copied: the target keeps its own, which is false in a newly constructed
// copy.
OmVariable& OmVariable::operator=(const OmVariable& other)
{
    if (this != &other) {
        OmVarSpec::operator=(other);
        register_omobject();
        // Reading through get_value fulfils a pending request first, so the copy holds text and no
        // tie to the other variable's object.
        m_value = other.get_value();
        m_owner = nullptr;
        m_isInitialised = other.m_isInitialised;
        m_scriptCache = other.m_scriptCache;
    }
    return *this;
}

OmVariable::~OmVariable()
{
    // The block inside goes before the base would let go of it.
    release();
}

bool OmVariable::operator==(const OmVariable& other) const
{
    return OmVarSpec::operator==(other) && get_value() == other.get_value() &&
           m_isInitialised == other.m_isInitialised && m_scriptCache == other.m_scriptCache;
}

// Without full, the tag and spec survive and just the value and its state are cleared.
void OmVariable::set_defaults(bool full)
{
    if (full) {
        OmVarSpec::set_defaults(true);
        register_omobject();
    }
    m_value.clear();
    m_owner = nullptr;
    m_isCached = false;
    m_isInitialised = false;
    m_scriptCache.set_defaults(full);
}

std::ostream& OmVariable::dump(std::ostream& os, int indent) const
{
    OmDump d("OmVariable", os, indent);
    d.add("m_tag", get_tag());
    d.add("m_spec", get_spec());
    d.add("m_isDerived", isderived());
    d.add("m_isPrompt", isprompt());
    d.add("m_isSysValue", issysvalue());
    d.add("m_value", get_value());
    d.add("m_isCached", m_isCached);
    d.add("m_isInitialised", m_isInitialised);
    d.add("m_scriptCache", m_scriptCache.size());
    return d.write();
}

int OmVariable::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    // Called for its effect: a pending system value is in m_value before it is written, and no
    // request is left to overwrite a value being read.
    get_value();
    m_owner = nullptr;
    OM_PROPAGATE(serialise_string(in, out, tag, "v", m_value));
    std::string initialised = m_isInitialised ? "1" : "0";
    OM_PROPAGATE(serialise_string(in, out, tag, "i", initialised));
    // A value read back counts as cached, so get_var_value returns it instead of starting from the
    // spec. Any flag text but "1" means not final.
    if (in != nullptr) {
        m_isInitialised = initialised == "1";
        m_isCached = true;
    }
    std::string prefix;
    make_ctag(tag, "VS", prefix);
    return OmVarSpec::serialise(in, out, prefix, version);
}

void OmVariable::register_omobject()
{
    // Every object made registers: the name is not made anew each time.
    static const std::string name = "OmVariable";
    register_objectname<OmVariable>(name);
}

int OmVariable::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmVariable>(out, from, "OmVariable");
}

void OmVariable::set_value(std::string value, bool initialised)
{
    m_value = std::move(value);
    m_owner = nullptr;
    m_isInitialised = initialised;
    m_isCached = true;
}

// Holds a plain pointer, so the owner must stay alive until the value is read or replaced. Until
// then m_value keeps its old text although the variable counts as cached.
void OmVariable::set_from_sysvalue(const OmDBObject& owner, bool initialised)
{
    m_owner = &owner;
    m_isInitialised = initialised;
    m_isCached = true;
}

void OmVariable::refresh() const
{
    const OmDBObject* owner = m_owner;
    // Cleared before the call, so a read of this variable from within get_sysvalue returns the old
    // text instead of recursing. The object is asked once per request.
    m_owner = nullptr;
    m_value = owner->get_sysvalue(get_tag());
}

void OmVariable::clone_spec()
{
    if (!isderived() && m_isInitialised) {
        return;
    }
    m_value = get_spec();
    m_owner = nullptr;
    m_isCached = true;
    // Not final during expansion: apply_vars leaves a reference back to this variable unresolved,
    // which stops variables that name each other.
    m_isInitialised = false;
}

// Leaves the value alone, but clone_spec no longer resets it. Also returns true if the variable
// was final already.
bool OmVariable::mark_initialised()
{
    if (!isprompt() || isderived()) {
        return false;
    }
    m_isInitialised = true;
    return true;
}

// Other variables keep their value, as it may be the only copy. Recomputing happens in
// OmDBObject::get_var_value; a direct get_value gives an empty string until then.
void OmVariable::clear_cache()
{
    if (!isderived() && !issysvalue()) {
        return;
    }
    m_value.clear();
    m_owner = nullptr;
    m_isCached = false;
    m_isInitialised = false;
}

std::ostream& operator<<(std::ostream& os, const OmVariable& variable)
{
    return os << variable.get_tag() << '=' << variable.get_value();
}
