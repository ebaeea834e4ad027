/*
 * Keeps an amount for one target and rates how its total moves a running sum against a minimum and
 * a maximum. The total is built by reset_total and then add_total, and must be complete before
 * compute_rating, which turns it into a rating from 0 to 4. Of these fields serialise carries just
 * the target and the amount, so total and rating have to be worked out again after reading.
 */
#include "omdinputtarget.h"

#include "LibCore/omdump.h"
#include "LibObject/object/omsrlvalue.h"

#include <ostream>

OmDInputTarget::OmDInputTarget(int target)
{
    set_defaults(false);
    // Must follow set_defaults, which puts m_target at -1.
    m_target = target;
}

OmDInputTarget::OmDInputTarget(const OmDInputTarget& other) : OmObject(other)
{
    set_defaults(false);
    *this = other;
}

OmDInputTarget::~OmDInputTarget() = default;

OmDInputTarget& OmDInputTarget::operator=(const OmDInputTarget& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_target = other.m_target;
        m_amount = other.m_amount;
        m_total = other.m_total;
        m_rating = other.m_rating;
    }
    return *this;
}

bool OmDInputTarget::operator==(const OmDInputTarget& other) const
{
    return OmObject::operator==(other) && m_target == other.m_target &&
           m_amount == other.m_amount && m_total == other.m_total && m_rating == other.m_rating;
}

void OmDInputTarget::set_defaults(bool base)
{
    if (base) {
        OmObject::set_defaults(true);
    }
    m_target = -1;
    m_amount = -1.0;
    m_total = 0.0;
    m_rating = 0;
    register_omobject();
}

void OmDInputTarget::register_omobject()
{
    register_objectname<OmDInputTarget>("InputTarget");
    register_objectname<OmDInputTarget>("OmDInputTarget");
}

int OmDInputTarget::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDInputTarget>(out, from, "OmDInputTarget");
}

std::ostream& OmDInputTarget::dump(std::ostream& os, int indent) const
{
    OmDump d("InputTarget", os, indent);
    d.add("m_target", m_target);
    d.add("m_amount", m_amount);
    d.add("m_total", m_total);
    d.add("m_rating", m_rating);
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDInputTarget& record)
{
    return record.dump(os, 0);
}

int OmDInputTarget::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                              int version)
{
    const bool current = version == 1 || version >= 13;
    OmSrlValue<int> target(m_target);
    OmSrlValue<double> amount(m_amount);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "t" : "Target", target));
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "a" : "Amount", amount));
    OM_PROPAGATE(OmObject::serialise(in, out, current ? "D" : "OmObject", version));
    return OmErrC_ok;
}

void OmDInputTarget::compute_rating(double minimum, double small, double maximum, double large,
                                    double sofar)
{
    const double t = m_total;
    m_rating = 0;
    const auto towards_minimum = [&]() {
        // A minimum of 0 or below switches this off. With minimum 50 and sofar 40, a total of 15
        // passes it and rates 3; a total of 5 rates 1 if small is 3. Landing exactly on 50 is not
        // passing.
        if (minimum > 0.0 && minimum > sofar) {
            if (sofar + t > minimum) {
                m_rating = 3;
            } else if (t > small) {
                m_rating = 1;
            }
        }
    };
    // A negative maximum means there is none.
    if (maximum < 0.0) {
        towards_minimum();
    } else if (!(sofar > maximum)) {
        // With maximum 100 and large 20, sofar 90 plus 15 rates 4, and 50 plus 25 stays below but
        // rates 2. The minimum counts just when neither applies.
        if (sofar + t > maximum) {
            m_rating = 4;
        } else if (t > large) {
            m_rating = 2;
        } else {
            towards_minimum();
        }
    } else if (t > 2.0 * large) {
        // The sum was over the maximum before, so size alone decides: with large 20, a total of 45
        // rates 4, 25 rates 2 and 10 stays 0.
        m_rating = 4;
    } else if (t > large) {
        m_rating = 2;
    }
}
