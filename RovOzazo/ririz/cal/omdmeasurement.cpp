/*
 * Stores a number measured for one target, with its moment held in the inherited time slot. From
 * version 10 on, the entry part stores that slot; for older versions this class handles a single
 * date itself and goes straight to OmDBObject. Both ways fill the same members, so the rest of the
 * class need not know which form was read.
 */
#include "omdmeasurement.h"

#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/zazorad.h"

#include <ostream>

OmDMeasurement::OmDMeasurement()
{
    set_defaults(false);
}

OmDMeasurement::OmDMeasurement(const OmDMeasurement& other) : OmDEntry(other)
{
    // Resets the target and the value but not m_time or the rest of the entry, which the
    // initialiser has just copied.
    set_defaults(false);
    *this = other;
}

OmDMeasurement::~OmDMeasurement() = default;

OmDMeasurement& OmDMeasurement::operator=(const OmDMeasurement& other)
{
    if (this != &other) {
        m_targetId = other.m_targetId;
        m_value = other.m_value;
        // m_time comes from the base, whose assignment is not called here, so it needs its own
        // line.
        m_time = other.m_time;
    }
    return *this;
}

bool OmDMeasurement::operator==(const OmDMeasurement& other) const
{
    return OmDEntry::operator==(other) && m_targetId == other.m_targetId &&
           m_value == other.m_value && m_time == other.m_time;
}

void OmDMeasurement::set_defaults(bool all)
{
    if (all) {
        OmDEntry::set_defaults(true);
    }
    m_targetId = -1;
    m_value = 0.0;
    register_omobject();
}

void OmDMeasurement::register_omobject()
{
    register_objectname<OmDMeasurement>("Measurement");
    register_objectname<OmDMeasurement>("OmDMeasurement");
}

int OmDMeasurement::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDMeasurement>(out, from, "OmDMeasurement");
}

std::ostream& OmDMeasurement::dump(std::ostream& os, int indent) const
{
    OmDump d("Measurement", os, indent);
    d.add("m_targetId", m_targetId);
    d.add("m_value", m_value);
    d.write_heading("m_time");
    m_time.dump(os, indent + 1, "OmCalcPair");
    d.write_heading("Base Class");
    return OmDEntry::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDMeasurement& measurement)
{
    return measurement.dump(os, 0);
}

int OmDMeasurement::remap_id(int old_id, int new_id)
{
    OM_PROPAGATE(OmDEntry::remap_id(old_id, new_id));
    if (m_targetId == old_id) {
        m_targetId = new_id;
    }
    return OmErrC_ok;
}

int OmDMeasurement::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                              int version)
{
    // Numbers are written to read back exactly.
    OmSrlValue<int> target(m_targetId);
    OmSrlValue<double> value(m_value);
    if (version >= 10) {
        OM_PROPAGATE(serialise_value(in, out, tag, "i", target));
        OM_PROPAGATE(serialise_value(in, out, tag, "v", value));
        OM_PROPAGATE(OmDEntry::serialise(in, out, "D", version));
        return OmErrC_ok;
    }
    const bool oldest = version <= 0;
    OmDate date = m_time.orig.m_start;
    OmSrlValue<OmDate> time(date);
    OM_PROPAGATE(serialise_value(in, out, tag, oldest ? "targetId" : "i", target));
    OM_PROPAGATE(serialise_value(in, out, tag, oldest ? "value" : "v", value));
    OM_PROPAGATE(serialise_value(in, out, tag, oldest ? "time" : "t", time));
    // Skips the OmDEntry step: in these versions the time is handled above and the stored-object
    // part follows directly.
    OM_PROPAGATE(OmDBObject::serialise(in, out, oldest ? "OmDBObject" : "D", version));
    // A moment becomes a slot of no length: a value stored for 08:00 starts and ends at 08:00.
    m_time.orig.m_start = date;
    m_time.orig.m_end = date;
    remap_container("E", ZaZorad::C_MeasurementTag);
    return OmErrC_ok;
}

void OmDMeasurement::set_targetid(int id)
{
    m_targetId = id;
    mark_changed(OM_CHANGELOC, true);
}

void OmDMeasurement::set_value(double value)
{
    // The qualifier is needed: set_value(double) of this class hides the base's set_value, and an
    // unqualified call with four arguments would not compile.
    OmDBObject::set_value(m_value, value, OM_CHANGELOC, true);
}

int OmDMeasurement::compare_time(const OmDMeasurement& a, const OmDMeasurement& b)
{
    // Two values with the same time give 0 whichever comes first, so neither counts as later.
    return a.get_time() > b.get_time() ? 1 : 0;
}
