/*
 * Tests a value against one fixed date. The bound is read from text at construction, while
 * evaluate reads the value afresh on each call and compares the two in the direction that m_min
 * selects. A bound or value that is not a usable date matches nothing. The remaining methods carry
 * the date and the direction alongside the shared part kept by OmQueryCond.
 */
#include "omqueryconddate.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omsrlvalue.h"

#include <ostream>

OmQueryCondDate::OmQueryCondDate()
{
    set_defaults(false);
}

OmQueryCondDate::OmQueryCondDate(const std::string& objects, const std::string& field,
                                 const std::string& date, bool min, const std::string& qualifiers)
    : OmQueryCond(objects, field, qualifiers)
{
    set_defaults(false);
    // No error is reported here for a text that cannot be read: if the date is not ok, evaluate
    // rejects every value.
    m_date = OmDateUtils::read_date(date, nullptr, nullptr);
    m_min = min;
}

OmQueryCondDate::OmQueryCondDate(const OmQueryCondDate& other) : OmQueryCond(other)
{
    // Must stay false: the base part has already been copied by the initialiser, and nothing below
    // would restore it after a full reset.
    set_defaults(false);
    m_date = other.m_date;
    m_min = other.m_min;
}

OmQueryCondDate& OmQueryCondDate::operator=(const OmQueryCondDate& other)
{
    if (this != &other) {
        OmQueryCond::operator=(other);
        m_date = other.m_date;
        m_min = other.m_min;
    }
    return *this;
}

OmQueryCondDate::~OmQueryCondDate() = default;

bool OmQueryCondDate::operator==(const OmQueryCondDate& other) const
{
    return OmQueryCond::operator==(other) && m_date == other.m_date && m_min == other.m_min;
}

void OmQueryCondDate::set_defaults(bool full)
{
    if (full) {
        OmQueryCond::set_defaults(true);
    }
    m_date = OmDateUtils::blank_date();
    m_min = false;
    register_omobject();
}

void OmQueryCondDate::register_omobject()
{
    register_objectname<OmQueryCondDate>("OmQueryCondDate");
}

int OmQueryCondDate::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmQueryCondDate>(out, from, "OmQueryCondDate");
}

bool OmQueryCondDate::evaluate(const std::string& value, const OmDatabase&) const
{
    // Blank values are turned away before the date reader sees them, so an object without a date
    // never passes, whichever way the bound points.
    if (!m_date.is_ok() || value.find_first_not_of(" \t\n") == std::string::npos) {
        return false;
    }
    const OmDate date = OmDateUtils::read_date(value, nullptr, nullptr);
    if (!date.is_ok()) {
        return false;
    }
    // The bound itself passes in both directions. With a bound of 10 March, a value of 11 March
    // passes only when m_min is true and 9 March only when it is false.
    return m_min ? date >= m_date : date <= m_date;
}

int OmQueryCondDate::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                               int version)
{
    // The date is stored, not the text it was read from, so a bound given as a relative text does
    // not move when the condition is loaded later.
    OmSrlValue<OmDate> date(m_date);
    OM_PROPAGATE(serialise_value(in, out, tag, "date", date));
    OmSrlValue<bool> min(m_min);
    OM_PROPAGATE(serialise_value(in, out, tag, "min", min));
    OM_PROPAGATE(OmQueryCond::serialise(in, out, "OmQueryCond", version));
    return OmErrC_ok;
}

std::ostream& OmQueryCondDate::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQueryCondDate", os, indent);
    d.add("m_date", m_date);
    d.add("m_min", m_min);
    d.write_heading("Base Class");
    return OmQueryCond::dump(os, d.get_indent() + 1);
}

std::ostream& operator<<(std::ostream& os, const OmQueryCondDate& cond)
{
    return cond.dump(os, 0);
}
