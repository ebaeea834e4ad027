/*
 * Holds a tag and a text value with two flags, initialised and cached. Constructing with a value
 * and setting one later both go through set_value, which turns the cached flag on; set_defaults
 * turns it off. Assignment does not copy that flag, so a copy-constructed variable starts uncached
 * even if its source was cached.
 */
#include "omvariable.h"

#include "LibCore/omdump.h"

#include <ostream>

OmVariable::OmVariable(const std::string& tag, const std::string& value, bool initialised)
    : m_tag(tag)
{
    set_value(value, initialised);
}

OmVariable::OmVariable(const OmVariable& other)
{
    *this = other;
}

OmVariable& OmVariable::operator=(const OmVariable& other)
{
    if (this != &other) {
        m_tag = other.m_tag;
        m_kind = other.m_kind;
        m_value = other.m_value;
        m_isInitialised = other.m_isInitialised;
    }
    return *this;
}

bool OmVariable::operator==(const OmVariable& other) const
{
    return m_tag == other.m_tag && m_kind == other.m_kind && m_value == other.m_value &&
           m_isInitialised == other.m_isInitialised;
}

std::ostream& OmVariable::dump(std::ostream& os, int indent) const
{
    OmDump d("OmVariable", os, indent);
    d.add("m_tag", m_tag);
    d.add("m_kind", static_cast<int>(m_kind));
    d.add("m_value", m_value);
    d.add("m_isCached", m_isCached);
    d.add("m_isInitialised", m_isInitialised);
    return d.write();
}

void OmVariable::set_defaults(bool full)
{
    // With false the tag and kind stay, so the variable keeps its identity and loses its value.
    if (full) {
        m_tag.clear();
        m_kind = E_Plain;
    }
    m_value.clear();
    m_isCached = false;
    m_isInitialised = false;
}

void OmVariable::set_value(const std::string& value, bool initialised)
{
    m_value = value;
    m_isInitialised = initialised;
    m_isCached = true;
}

bool OmVariable::mark_initialised()
{
    // A prompt variable gives true even if it was initialised before.
    if (m_kind != E_Prompt) {
        return false;
    }
    m_isInitialised = true;
    return true;
}

std::ostream& operator<<(std::ostream& os, const OmVariable& variable)
{
    return os << variable.get_tag() << '=' << variable.get_value();
}
