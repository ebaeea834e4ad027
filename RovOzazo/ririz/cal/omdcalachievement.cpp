/*
 * Carries a target id, an input id and a ranking as one storable object. The constructors and the
 * copy operations go through set_defaults and assignment, so each instance registers its class
 * name with the object base, and create_omobject makes instances under that same name. Comparison,
 * dump and serialise each handle the three fields, so a new field has to be added to all of them
 * and to assignment.
 */
#include "omdcalachievement.h"

#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"

#include <ostream>

OmDCalAchievement::OmDCalAchievement()
{
    set_defaults(false);
}

OmDCalAchievement::OmDCalAchievement(int targetId, int inputId, int ranking)
    : m_targetId(targetId), m_inputId(inputId), m_ranking(ranking)
{
    set_defaults(false);
}

// Registration comes first, then assignment copies the fields, so the list of copied members is
// kept in one place.
OmDCalAchievement::OmDCalAchievement(const OmDCalAchievement& other) : OmObject(other)
{
    set_defaults(false);
    *this = other;
}

OmDCalAchievement::~OmDCalAchievement() = default;

OmDCalAchievement& OmDCalAchievement::operator=(const OmDCalAchievement& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_targetId = other.m_targetId;
        m_inputId = other.m_inputId;
        m_ranking = other.m_ranking;
    }
    return *this;
}

bool OmDCalAchievement::operator==(const OmDCalAchievement& other) const
{
    return OmObject::operator==(other) && m_targetId == other.m_targetId &&
           m_inputId == other.m_inputId && m_ranking == other.m_ranking;
}

// Leaves the three fields alone. The constructor with arguments relies on this, as its values are
// already set when it calls here.
void OmDCalAchievement::set_defaults(bool base)
{
    if (base) {
        OmObject::set_defaults(true);
    }
    register_omobject();
}

void OmDCalAchievement::register_omobject()
{
    register_objectname<OmDCalAchievement>("OmDCalAchievement");
}

int OmDCalAchievement::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDCalAchievement>(out, from, "OmDCalAchievement");
}

std::ostream& OmDCalAchievement::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDCalAchievement", os, indent);
    d.add("m_targetId", m_targetId);
    d.add("m_inputId", m_inputId);
    d.add("m_ranking", m_ranking);
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDCalAchievement& achievement)
{
    return achievement.dump(os, 0);
}

int OmDCalAchievement::serialise(std::istream* in, std::ostream* out, const std::string& tag, int)
{
    OmSrlValue<int> target(m_targetId);
    OM_PROPAGATE(serialise_value(in, out, tag, "T", target));
    OmSrlValue<int> input(m_inputId);
    OM_PROPAGATE(serialise_value(in, out, tag, "I", input));
    OmSrlValue<int> ranking(m_ranking);
    OM_PROPAGATE(serialise_value(in, out, tag, "Y", ranking));
    return OmErrC_ok;
}
