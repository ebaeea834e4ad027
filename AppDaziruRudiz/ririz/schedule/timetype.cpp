/*
 * Gives a time type its name, copying, comparison, dump and stored form on top of the database
 * object base class. The name is the only data handled here, and the base class deals with the
 * rest. Both constructors go through set_defaults, which also registers the type under its object
 * name.
 */
#include "timetype.h"

#include "LibCore/omdump.h"
#include "RovOzazo/ririz/zazorad.h"

#include <ostream>

const std::string TimeType::C_UnknownTimeTypeName = "<Unknown>";
const std::string TimeType::C_ParentTimeTypeName = "<Parent>";
const std::string TimeType::C_UnassignedTimeTypeName = "<Unassigned>";
const std::string TimeType::C_BlockingTimeTypeName = "<Blocking>";
const std::string TimeType::C_FreeTimeTypeName = "<Free>";
const std::string TimeType::C_Work = "Work";

TimeType::TimeType()
{
    set_defaults(false);
}

TimeType::TimeType(const TimeType& other) : OmDBObject(other)
{
    // The base part is already copied, so false keeps it from being reset; the assignment below
    // then fills in the name.
    set_defaults(false);
    *this = other;
}

TimeType& TimeType::operator=(const TimeType& other)
{
    if (this != &other) {
        OmDBObject::operator=(other);
        m_name = other.m_name;
    }
    return *this;
}

TimeType::~TimeType() = default;

bool TimeType::operator==(const TimeType& other) const
{
    return OmDBObject::operator==(other) && m_name == other.m_name;
}

void TimeType::set_defaults(bool full)
{
    if (full) {
        OmDBObject::set_defaults(true);
    }
    register_omobject();
    m_name.clear();
}

void TimeType::register_omobject()
{
    register_objectname<TimeType>("TimeType");
}

int TimeType::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<TimeType>(out, from, "TimeType");
}

void TimeType::set_name(const std::string& name)
{
    set_value(m_name, name, OM_CHANGELOC, true);
}

std::ostream& operator<<(std::ostream& os, const TimeType& type)
{
    return type.dump(os, 0);
}

std::ostream& TimeType::dump(std::ostream& os, int indent) const
{
    OmDump d("TimeType", os, indent);
    d.add_entry("m_name", m_name);
    d.write_heading("Base Class");
    return OmDBObject::dump(os, indent + 1);
}

int TimeType::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    // The name goes before the base class's data, so reading and writing share one order.
    OM_PROPAGATE(serialise_string(in, out, tag, "name", m_name, false));
    // Picks the tag of the base part: version 9 gives "D", version 10 gives "d".
    const bool old = version <= 9;
    OM_PROPAGATE(OmDBObject::serialise(in, out, old ? "D" : "d", version));
    // Only reading an old version remaps, and only once the base part has been read.
    if (in != nullptr && old) {
        OM_PROPAGATE(remap_container("T", ZaZorad::C_TimeTypeTag));
    }
    return OmErrC_ok;
}
