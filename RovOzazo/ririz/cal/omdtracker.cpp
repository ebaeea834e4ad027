/*
 * Keeps a user's tracker settings as flags, a name and a calculation choice, and copies, compares,
 * dumps and stores them along with the base object's data. The setters accept combinations that
 * contradict one another; sanity_check brings them into line, and describe turns the calculation
 * choice into display text without looking at the flags. Run sanity_check after editing or reading
 * and before describe, so that the text names a source the flags support.
 */
#include "omdtracker.h"

#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"

#include <ostream>

OmDTracker::OmDTracker()
{
    set_defaults(false);
}

OmDTracker::OmDTracker(const OmDTracker& other) : OmObject(other)
{
    // With false the base part, already copied by OmObject(other), is left alone; the names get
    // registered before the assignment fills the members.
    set_defaults(false);
    *this = other;
}

OmDTracker::~OmDTracker() = default;

OmDTracker& OmDTracker::operator=(const OmDTracker& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_useTracker = other.m_useTracker;
        m_calc = other.m_calc;
        m_name = other.m_name;
        m_allDay = other.m_allDay;
        m_recordSteps = other.m_recordSteps;
        m_recordTotal = other.m_recordTotal;
        m_recordActive = other.m_recordActive;
        m_recordSleep = other.m_recordSleep;
        m_recordHR = other.m_recordHR;
        m_recordFloors = other.m_recordFloors;
        m_recordATime = other.m_recordATime;
        m_recordVO2Max = other.m_recordVO2Max;
        m_recordBloodOX = other.m_recordBloodOX;
    }
    return *this;
}

bool OmDTracker::operator==(const OmDTracker& other) const
{
    return OmObject::operator==(other) && m_useTracker == other.m_useTracker &&
           m_calc == other.m_calc && m_name == other.m_name && m_allDay == other.m_allDay &&
           m_recordSteps == other.m_recordSteps && m_recordTotal == other.m_recordTotal &&
           m_recordActive == other.m_recordActive && m_recordSleep == other.m_recordSleep &&
           m_recordHR == other.m_recordHR && m_recordFloors == other.m_recordFloors &&
           m_recordATime == other.m_recordATime && m_recordVO2Max == other.m_recordVO2Max &&
           m_recordBloodOX == other.m_recordBloodOX;
}

// With all set the base object is reset too; otherwise only this class's own members are. The
// names are registered on each call, which is how both constructors get it done.
void OmDTracker::set_defaults(bool all)
{
    if (all) {
        OmObject::set_defaults(true);
    }
    m_useTracker = false;
    m_calc = 0;
    m_name.clear();
    m_allDay = false;
    m_recordSteps = m_recordTotal = m_recordActive = m_recordSleep = false;
    m_recordHR = m_recordFloors = m_recordATime = m_recordVO2Max = m_recordBloodOX = false;
    register_omobject();
}

void OmDTracker::register_omobject()
{
    register_objectname<OmDTracker>("Tracker");
    register_objectname<OmDTracker>("OmDTracker");
}

int OmDTracker::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDTracker>(out, from, "OmDTracker");
}

std::ostream& OmDTracker::dump(std::ostream& os, int indent) const
{
    OmDump d("Tracker", os, indent);
    d.add("m_useTracker", m_useTracker);
    d.add("m_calc", m_calc);
    d.add("m_name", m_name);
    d.add("m_allDay", m_allDay);
    d.add("m_recordSteps", m_recordSteps);
    d.add("m_recordTotal", m_recordTotal);
    d.add("m_recordActive", m_recordActive);
    d.add("m_recordSleep", m_recordSleep);
    d.add("m_recordHR", m_recordHR);
    d.add("m_recordFloors", m_recordFloors);
    d.add("m_recordATime", m_recordATime);
    d.add("m_recordVO2Max", m_recordVO2Max);
    d.add("m_recordBloodOX", m_recordBloodOX);
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDTracker& tracker)
{
    return tracker.dump(os, 0);
}

int OmDTracker::serialise(std::istream* in, std::ostream* out, const std::string& tag, int)
{
    struct Flag {
        const char* tag;
        bool* member;
    };
    OmSrlValue<bool> use(m_useTracker, false, -1);
    OmSrlValue<int> calc(m_calc, 0, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "ut", use));
    OM_PROPAGATE(serialise_value(in, out, tag, "c", calc));
    OM_PROPAGATE(serialise_string(in, out, tag, "n", m_name));
    // Pairs each tag with the address of its flag so that one loop handles them all. A new flag
    // needs an entry here and a line in assignment, comparison, set_defaults, dump and
    // sanity_check.
    const Flag flags[] = {{"a", &m_allDay},        {"rs", &m_recordSteps}, {"rt", &m_recordTotal},
                          {"ra", &m_recordActive}, {"rz", &m_recordSleep}, {"rh", &m_recordHR},
                          {"rf", &m_recordFloors}, {"rc", &m_recordATime}, {"vo", &m_recordVO2Max},
                          {"bo", &m_recordBloodOX}};
    for (const Flag& flag : flags) {
        OmSrlValue<bool> binder(*flag.member, false, -1);
        OM_PROPAGATE(serialise_value(in, out, tag, flag.tag, binder));
    }
    return OmErrC_ok;
}

int OmDTracker::sanity_check()
{
    // A tracker worn all day keeps its record flags, and only the calculation is checked against
    // them: 3 needs the total, 2 needs the total and the active energy. With m_calc 2, total on
    // and active off, the result is 1.
    if (m_useTracker && m_allDay) {
        if (m_calc == 3 && !m_recordTotal) {
            m_calc = 1;
        }
        if (m_calc == 2 && (!m_recordTotal || !m_recordActive)) {
            m_calc = 1;
        }
        return OmErrC_ok;
    }
    if (!m_useTracker) {
        m_allDay = false;
    }
    // Reached when the tracker is unused or not worn all day, so no daily value counts as
    // recorded. The name is kept.
    m_recordSteps = m_recordTotal = m_recordActive = m_recordSleep = false;
    m_recordHR = m_recordFloors = m_recordATime = m_recordVO2Max = m_recordBloodOX = false;
    // Both choices take energy from the tracker, which is ruled out here. Other values pass
    // unchanged, so 0 stays 0.
    if (m_calc == 2 || m_calc == 3) {
        m_calc = 1;
    }
    return OmErrC_ok;
}

std::string OmDTracker::describe() const
{
    const std::string name = m_name.empty() ? std::string("tracker") : m_name;
    std::string active = "Exercise";
    std::string resting = "Orvane Platewell";
    // Choice 2 replaces the source of the active part only. Choice 3 takes the total from the
    // tracker, so both parts carry its name.
    if (m_calc == 2) {
        active = name;
    } else if (m_calc == 3) {
        active = name;
        resting = name;
    }
    return "Total Energy =\nActive Energy (from " + active + ") +\nResting Energy (from " +
           resting + ").";
}
