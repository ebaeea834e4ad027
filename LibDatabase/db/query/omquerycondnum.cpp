/*
 * Tests a value text, read as a number, against a lower bound, an upper bound, both, or one number
 * that it must equal or differ from. The setters and the long constructor store a condition type
 * with its bounds, and evaluate later picks the comparison from that type, so type and bounds
 * belong together. set_defaults gives a neutral state that accepts every value, and each
 * constructor runs it before storing anything. Serialising, dumping and comparing cover the same
 * four members plus the OmQueryCond part.
 */
#include "omquerycondnum.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"
#include "omquerynumber.h"

#include <cmath>
#include <ostream>

OmQueryCondNum::OmQueryCondNum()
{
    set_defaults(false);
}

OmQueryCondNum::OmQueryCondNum(const std::string& objects, const std::string& field,
                               const std::string& qualifiers, int type, double minimum,
                               double maximum)
    : OmQueryCond(objects, field, qualifiers)
{
    // Has to run before the assignments, since it resets type and bounds. The argument false
    // spares the base part just built from the caller's strings.
    set_defaults(false);
    m_conditionType = type;
    m_minimum = minimum;
    m_maximum = maximum;
}

OmQueryCondNum::OmQueryCondNum(const OmQueryCondNum& other) : OmQueryCond(other)
{
    set_defaults(false);
    *this = other;
}

OmQueryCondNum& OmQueryCondNum::operator=(const OmQueryCondNum& other)
{
    if (this != &other) {
        OmQueryCond::operator=(other);
        m_conditionType = other.m_conditionType;
        m_minimum = other.m_minimum;
        m_maximum = other.m_maximum;
        m_epsilon = other.m_epsilon;
    }
    return *this;
}

OmQueryCondNum::~OmQueryCondNum() = default;

// Numbers are compared exactly here, without the tolerance: equality conditions on 5.0 and on
// 5.00000000001 differ, although evaluate accepts either number for both.
bool OmQueryCondNum::operator==(const OmQueryCondNum& other) const
{
    return OmQueryCond::operator==(other) && m_conditionType == other.m_conditionType &&
           m_minimum == other.m_minimum && m_maximum == other.m_maximum &&
           m_epsilon == other.m_epsilon;
}

void OmQueryCondNum::set_defaults(bool full)
{
    if (full) {
        OmQueryCond::set_defaults(true);
    }
    m_conditionType = E_None;
    m_minimum = 0.0;
    m_maximum = 0.0;
    m_epsilon = 1e-10;
    // The call is virtual, but while a constructor runs it reaches this class's version and not
    // that of a derived class.
    register_omobject();
}

void OmQueryCondNum::register_omobject()
{
    register_objectname<OmQueryCondNum>("OmQueryCondNum");
}

int OmQueryCondNum::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmQueryCondNum>(out, from, "OmQueryCondNum");
}

// The upper bound keeps its former value: evaluate ignores it for E_Minimum, but operator== still
// compares it.
void OmQueryCondNum::set_minimum(double value)
{
    m_minimum = value;
    m_conditionType = E_Minimum;
}

void OmQueryCondNum::set_maximum(double value)
{
    m_maximum = value;
    m_conditionType = E_Maximum;
}

// The bounds are not put in order: with low 10 and high 5 each number is above 5 or below 10, so
// evaluate accepts none.
void OmQueryCondNum::set_range(double low, double high)
{
    m_minimum = low;
    m_maximum = high;
    m_conditionType = E_Range;
}

void OmQueryCondNum::set_equal(double value)
{
    m_minimum = value;
    m_maximum = value;
    m_conditionType = E_Equal;
}

void OmQueryCondNum::set_notequal(double value)
{
    m_minimum = value;
    m_maximum = value;
    m_conditionType = E_NotEqual;
}

// Text without a leading number counts as 0. With a minimum of 5, "4.99999999995" is accepted
// because it lies within the tolerance, while "4.9" is rejected.
bool OmQueryCondNum::evaluate(const std::string& value, const OmDatabase&) const
{
    // Each test fails only when its stated comparison holds.
    const double x = om_query_leading_double(value);
    switch (m_conditionType) {
    case E_Minimum:
        return !(m_minimum - m_epsilon > x);
    case E_Maximum:
        return !(x > m_maximum + m_epsilon);
    case E_Range:
        return !(x > m_maximum + m_epsilon || m_minimum - m_epsilon > x);
    case E_Equal:
        return !(std::fabs(m_minimum - x) > m_epsilon);
    case E_NotEqual:
        return !(std::fabs(m_minimum - x) < m_epsilon);
    // E_None and any number outside the enum, which the int member can hold, put no restriction on
    // the value.
    default:
        return true;
    }
}

int OmQueryCondNum::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                              int version)
{
    OmSrlValue<int> type(m_conditionType);
    OM_PROPAGATE(serialise_value(in, out, tag, "conditionType", type));
    OmSrlValue<double> minimum(m_minimum);
    OM_PROPAGATE(serialise_value(in, out, tag, "minimum", minimum));
    OmSrlValue<double> maximum(m_maximum);
    OM_PROPAGATE(serialise_value(in, out, tag, "maximum", maximum));
    OmSrlValue<double> epsilon(m_epsilon);
    OM_PROPAGATE(serialise_value(in, out, tag, "epsilon", epsilon));
    OM_PROPAGATE(OmQueryCond::serialise(in, out, "OmQueryCond", version));
    return OmErrC_ok;
}

std::ostream& OmQueryCondNum::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQueryCondNum", os, indent);
    d.add("m_conditionType", m_conditionType);
    d.add("m_minimum", m_minimum);
    d.add("m_maximum", m_maximum);
    d.add("m_epsilon", m_epsilon);
    d.write_heading("Base Class");
    return OmQueryCond::dump(os, d.get_indent() + 1);
}

std::ostream& operator<<(std::ostream& os, const OmQueryCondNum& cond)
{
    return cond.dump(os, 0);
}
