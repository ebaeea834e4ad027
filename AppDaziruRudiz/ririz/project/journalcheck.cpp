/*
 * Keeps one record of a name, a flag, a priority and a type number on top of the database object
 * base. Both constructors start from set_defaults, and the copy constructor then hands over to
 * operator=, so copying is written in one place. Each field is carried by hand through assignment,
 * comparison, defaults, dump and serialise, so a new field has to be added to all five.
 */
#include "journalcheck.h"

#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"

#include <ostream>

JournalCheck::JournalCheck()
{
    set_defaults(false);
}

JournalCheck::JournalCheck(const JournalCheck& other) : OmDBObject(other)
{
    set_defaults(false);
    *this = other;
}

JournalCheck& JournalCheck::operator=(const JournalCheck& other)
{
    if (this != &other) {
        OmDBObject::operator=(other);
        m_name = other.m_name;
        m_enabled = other.m_enabled;
        m_priority = other.m_priority;
        m_type = other.m_type;
    }
    return *this;
}

JournalCheck::~JournalCheck() = default;

bool JournalCheck::operator==(const JournalCheck& other) const
{
    return OmDBObject::operator==(other) && m_name == other.m_name &&
           m_enabled == other.m_enabled && m_priority == other.m_priority && m_type == other.m_type;
}

void JournalCheck::set_defaults(bool full)
{
    // The constructors pass false because the base has just been constructed or copied and needs
    // no reset; the four fields below are reset either way.
    if (full) {
        OmDBObject::set_defaults(true);
    }
    register_omobject();
    m_name.clear();
    m_enabled = true;
    m_priority = 50.0;
    m_type = 0;
}

void JournalCheck::register_omobject()
{
    register_objectname<JournalCheck>("JournalCheck");
}

int JournalCheck::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<JournalCheck>(out, from, "JournalCheck");
}

// The setters go through set_value with the place of the change, while operator= and set_defaults
// write the members directly.
void JournalCheck::set_name(const std::string& name)
{
    set_value(m_name, name, OM_CHANGELOC, true);
}

void JournalCheck::set_enabled(bool enabled)
{
    set_value(m_enabled, enabled, OM_CHANGELOC, true);
}

void JournalCheck::set_priority(double priority)
{
    set_value(m_priority, priority, OM_CHANGELOC, true);
}

void JournalCheck::set_type(int type)
{
    set_value(m_type, type, OM_CHANGELOC, true);
}

bool JournalCheck::compare_priority(const JournalCheck& a, const JournalCheck& b)
{
    // Equal priorities give true in both directions: 50 against 50 passes either way round, 40
    // against 50 does not.
    return !(b.m_priority > a.m_priority);
}

std::ostream& JournalCheck::dump(std::ostream& os, int indent) const
{
    OmDump d("JournalCheck", os, indent);
    d.add_entry("m_name", m_name);
    d.add("m_enabled", m_enabled);
    d.add("m_priority", m_priority);
    d.add("m_type", m_type);
    d.write_heading("Base Class");
    return OmDBObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const JournalCheck& check)
{
    return check.dump(os, 0);
}

// Reading and writing share these calls, so their order cannot drift apart. The short tags are the
// keys in stored records: after renaming one, older records would seem to lack that field.
int JournalCheck::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                            int version)
{
    // No defaults: all four fields are written every time, and a record
    // without one leaves the value as it was.
    OM_PROPAGATE(serialise_string(in, out, tag, "n", m_name, false));
    OmSrlValue<bool> enabled(m_enabled, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "e", enabled));
    OmSrlValue<double> priority(m_priority, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "p", priority));
    OmSrlValue<int> type(m_type, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "t", type));
    OM_PROPAGATE(OmDBObject::serialise(in, out, "D", version));
    return OmErrC_ok;
}
