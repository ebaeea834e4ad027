/*
 * Builds, copies, compares, stores and prints one dated calendar entry. The constructors go
 * through set_defaults, which also registers the class, and then through assign or operator=,
 * which fill in the values; assign can be called again later to turn an existing entry into
 * another one. The copying, comparing, storing and printing code goes through the fields one by
 * one, so a new field has to be added by hand to each of these methods, and to set_defaults and
 * assign as well.
 */
#include "omcalendarentry.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"

#include <ostream>

// Serves as a marker as well as a value: assign recognises it by its address, so a copy of it
// counts as an ordinary slot.
const OmDateSlot OmCalendarEntry::C_DefaultTime;

namespace
{
const char* const C_EntryClassName = "OmCalendarEntry";
} // namespace

OmCalendarEntry::OmCalendarEntry(const OmId& id, int data_type, int grouping,
                                 const std::string& image, const std::string& summary,
                                 const std::string& details, const OmDateSlot& time,
                                 const std::string& group, int view_type, int priority,
                                 bool highlighted)
{
    // Registers the class, which assign does not do itself. False is enough because the base has
    // just been constructed.
    set_defaults(false);
    assign(id, data_type, grouping, image, summary, details, time, group, view_type, priority,
           highlighted);
}

void OmCalendarEntry::assign(const OmId& id, int data_type, int grouping, const std::string& image,
                             const std::string& summary, const std::string& details,
                             const OmDateSlot& time, const std::string& group, int view_type,
                             int priority, bool highlighted)
{
    // Lines kept from a read belong to what the entry was before.
    OmObject::set_defaults(true);
    m_id = id;
    m_dataType = data_type;
    m_grouping = grouping;
    m_image = image;
    m_summary = summary;
    m_details = details;
    // The default argument may be taken before the constant is built during
    // static initialisation: never read it.
    if (&time == &C_DefaultTime) {
        // Replaces the whole slot, whereas set_time in the other branch takes over just the start
        // and end.
        m_time = OmDateSlot();
    } else {
        set_time(time);
    }
    m_group = group;
    m_viewType = view_type;
    m_priority = priority;
    m_highlighted = highlighted;
}

OmCalendarEntry::OmCalendarEntry(const OmCalendarEntry& other) : OmObject(other)
{
    // Needed for the registration, since operator= copies values only. False leaves alone the base
    // part that was just copied from other.
    set_defaults(false);
    *this = other;
}

OmCalendarEntry::~OmCalendarEntry() = default;

OmCalendarEntry& OmCalendarEntry::operator=(const OmCalendarEntry& other)
{
    if (this == &other) {
        return *this;
    }
    OmObject::operator=(other);
    m_id = other.m_id;
    m_dataType = other.m_dataType;
    m_grouping = other.m_grouping;
    m_image = other.m_image;
    m_summary = other.m_summary;
    m_details = other.m_details;
    m_time = other.m_time;
    m_group = other.m_group;
    m_viewType = other.m_viewType;
    m_priority = other.m_priority;
    m_highlighted = other.m_highlighted;
    return *this;
}

bool OmCalendarEntry::operator==(const OmCalendarEntry& other) const
{
    // The base part counts too, so two entries with equal fields can still differ.
    return OmObject::operator==(other) && m_id == other.m_id && m_dataType == other.m_dataType &&
           m_grouping == other.m_grouping && m_image == other.m_image &&
           m_summary == other.m_summary && m_details == other.m_details && m_time == other.m_time &&
           m_group == other.m_group && m_viewType == other.m_viewType &&
           m_priority == other.m_priority && m_highlighted == other.m_highlighted;
}

int OmCalendarEntry::create_omobject(OmObject*& out, const OmObject* proto)
{
    // Cleared before anything can fail, so after a failed cast the caller finds null here. On
    // success it holds a new object that nothing in this class keeps track of: deleting it falls
    // to the receiver.
    out = nullptr;
    if (proto == nullptr) {
        // View type 3 matches the constructor's default argument; an entry that went through
        // set_defaults alone has 0 instead.
        out = new OmCalendarEntry(OmId(), -1, -1, "", "", "", C_DefaultTime, "", 3, 0, false);
        return OmErrC_ok;
    }
    const auto* source = dynamic_cast<const OmCalendarEntry*>(proto);
    if (source == nullptr) {
        return omerror(OmErrC_DynamicCast, OMLOC, "Dynamic cast to OmCalendarEntry failed.");
    }
    out = new OmCalendarEntry(*source);
    return OmErrC_ok;
}

void OmCalendarEntry::register_omobject()
{
    register_objectname<OmCalendarEntry>(C_EntryClassName);
}

// With full false the base part keeps its state, which the constructors rely on; the entry's own
// fields are reset in either case.
void OmCalendarEntry::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    m_id = OmId();
    m_dataType = -1;
    m_grouping = -1;
    m_image.clear();
    m_summary.clear();
    m_details.clear();
    m_time = OmDateSlot();
    m_group.clear();
    m_viewType = 0;
    m_priority = 0;
    m_highlighted = false;
    // Both constructors reach the registration through this call. While they run, the virtual call
    // resolves to this class's version, even for a derived object.
    register_omobject();
}

void OmCalendarEntry::set_time(const OmDateSlot& time)
{
    m_time.m_start = time.m_start;
    m_time.m_end = time.m_end;
}

// Being a negated <, it holds both ways for a tie: of two entries starting at 09:00, each is
// less_than the other.
bool OmCalendarEntry::less_than(const OmCalendarEntry& a, const OmCalendarEntry& b)
{
    return !(a.m_time.m_start < b.m_time.m_start);
}

// True when a starts at or before b, so a tie satisfies this test as well as less_than.
bool OmCalendarEntry::greater_than(const OmCalendarEntry& a, const OmCalendarEntry& b)
{
    return !(a.m_time.m_start > b.m_time.m_start);
}

int OmCalendarEntry::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                               int version)
{
    // Every field is written every time, defaults included.
    OmSrlValue<OmId> id(m_id);
    // The tags and their order make up the stored form, so a change here has to suit data already
    // written. Mind the close pair "gr" for the grouping number and "g" for the group text.
    OM_PROPAGATE(serialise_value(in, out, tag, "i", id, false));
    OmSrlValue<int> data_type(m_dataType);
    OM_PROPAGATE(serialise_value(in, out, tag, "a", data_type, false));
    OmSrlValue<int> grouping(m_grouping);
    OM_PROPAGATE(serialise_value(in, out, tag, "gr", grouping, false));
    OM_PROPAGATE(serialise_string(in, out, tag, "m", m_image, false));
    OM_PROPAGATE(serialise_string(in, out, tag, "s", m_summary, false));
    OM_PROPAGATE(serialise_string(in, out, tag, "d", m_details, false));
    OmSrlValue<OmDateSlot> time(m_time);
    OM_PROPAGATE(serialise_value(in, out, tag, "t", time, false));
    OM_PROPAGATE(serialise_string(in, out, tag, "g", m_group, false));
    OmSrlValue<int> view_type(m_viewType);
    OM_PROPAGATE(serialise_value(in, out, tag, "v", view_type, false));
    OmSrlValue<int> priority(m_priority);
    OM_PROPAGATE(serialise_value(in, out, tag, "p", priority, false));
    OmSrlValue<bool> highlighted(m_highlighted);
    OM_PROPAGATE(serialise_value(in, out, tag, "h", highlighted, false));
    // The base part comes last and under its own tag, not the caller's.
    OM_PROPAGATE(OmObject::serialise(in, out, "OmObject", version));
    return OmErrC_ok;
}

std::ostream& OmCalendarEntry::dump(std::ostream& os, int indent) const
{
    OmDump d(C_EntryClassName, os, indent);
    d.add("m_id", m_id);
    d.add("m_dataType", m_dataType);
    d.add("m_grouping", m_grouping);
    d.add_entry("m_image", m_image);
    d.add_entry("m_summary", m_summary);
    d.add_entry("m_details", m_details);
    d.add("m_time", m_time);
    d.add_entry("m_group", m_group);
    d.add("m_viewType", m_viewType);
    d.add("m_priority", m_priority);
    d.add("m_highlighted", m_highlighted);
    d.write_heading("OmObject");
    OmObject::dump(d.get_stream(), d.get_indent() + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmCalendarEntry& entry)
{
    return entry.dump(os, 0);
}
