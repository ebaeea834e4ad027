/*
 * Describes one column of a query and, if the column has a range, works out the periods it covers.
 * A range column keeps start, end and division as text, and expand_dates reads them as dates on
 * each call. The constructor that takes a slot makes a column for one finished period instead,
 * with its dates both in m_dateRange and in the qualifiers. The remaining methods reset, copy,
 * compare, serialise and dump the same six members together with the OmQueryCond part.
 */
#include "omqueryfield.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDate/date/omduration.h"
#include "LibObject/object/omsrlvalue.h"

#include <ostream>

OmQueryField::OmQueryField()
{
    set_defaults(false);
}

OmQueryField::OmQueryField(const std::string& title, const std::string& objects,
                           const std::string& field, const std::string& qualifiers)
    : OmQueryCond(objects, field, qualifiers)
{
    // Comes before the title is stored because it clears the title as well.
    set_defaults(false);
    m_title = title;
}

OmQueryField::OmQueryField(const std::string& title, const std::string& objects,
                           const std::string& field, const std::string& qualifiers, int type,
                           const std::string& start, const std::string& end,
                           const std::string& division)
    : OmQueryCond(objects, field, qualifiers)
{
    set_defaults(false);
    m_title = title;
    m_fieldType = type;
    m_expStart = start;
    m_expEnd = end;
    m_expDivision = division;
}

OmQueryField::OmQueryField(const std::string& title, const std::string& objects,
                           const std::string& field, const std::string& qualifiers,
                           const OmDateSlot& slot)
    : OmQueryCond(objects, field, qualifiers)
{
    set_defaults(false);
    m_title = title;
    m_dateRange.m_start = slot.m_start;
    m_dateRange.m_end = slot.m_end;
    // The range expressions stay empty in this constructor, so needs_expand is false and a column
    // made from a slot is not expanded a second time.
    m_fieldType = E_DateRange;
    // Adds to the qualifiers that the caller passed to the base constructor.
    add_qualifier(C_QualStart + "=" + slot.m_start.to_string(""));
    add_qualifier(C_QualEnd + "=" + slot.m_end.to_string(""));
}

OmQueryField::OmQueryField(const OmQueryField& other) : OmQueryCond(other)
{
    set_defaults(false);
    *this = other;
}

OmQueryField& OmQueryField::operator=(const OmQueryField& other)
{
    if (this != &other) {
        OmQueryCond::operator=(other);
        m_title = other.m_title;
        m_fieldType = other.m_fieldType;
        m_dateRange = other.m_dateRange;
        m_expStart = other.m_expStart;
        m_expEnd = other.m_expEnd;
        m_expDivision = other.m_expDivision;
    }
    return *this;
}

OmQueryField::~OmQueryField() = default;

bool OmQueryField::operator==(const OmQueryField& other) const
{
    return OmQueryCond::operator==(other) && m_title == other.m_title &&
           m_fieldType == other.m_fieldType && m_dateRange == other.m_dateRange &&
           m_expStart == other.m_expStart && m_expEnd == other.m_expEnd &&
           m_expDivision == other.m_expDivision;
}

void OmQueryField::set_defaults(bool full)
{
    if (full) {
        OmQueryCond::set_defaults(true);
    }
    m_title.clear();
    m_fieldType = E_Plain;
    m_dateRange.set_zero();
    m_expStart.clear();
    m_expEnd.clear();
    m_expDivision.clear();
    register_omobject();
}

void OmQueryField::register_omobject()
{
    register_objectname<OmQueryField>("OmQueryField");
}

int OmQueryField::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmQueryField>(out, from, "OmQueryField");
}

// m_fieldType is a plain int that a constructor takes unchecked, so the cast is made only for the
// two known range numbers. A stored 7 is reported as E_Plain, while the member keeps the 7.
OmQueryField::E_FieldType OmQueryField::get_field_type() const
{
    if (m_fieldType == E_Range || m_fieldType == E_DateRange) {
        return static_cast<E_FieldType>(m_fieldType);
    }
    return E_Plain;
}

int OmQueryField::expand_dates(std::vector<OmDateSlot>& periods) const
{
    // Emptied before anything can return, so the caller never finds periods of an earlier call in
    // the list.
    periods.clear();
    OmDate current;
    current.from_string(m_expStart, nullptr, nullptr);
    if (!current.is_ok()) {
        return OmErrC_ok;
    }
    OmDate end;
    end.from_string(m_expEnd, nullptr, nullptr);
    if (!end.is_ok()) {
        // Every date counts as before a missing end: the steps would never stop.
        return omwarnuser(OmErrC_InvalidValue, OMLOC,
                          "The range of column %s has no readable end (\"%s\").", m_title.c_str(),
                          m_expEnd.c_str());
    }
    const OmDuration second(1);
    // Only the start of a period is tested against the end, so the last period may reach past it:
    // from 1 March to 10 March in steps of seven days, the periods begin on 1 and 8 March, and the
    // second runs on to 15 March.
    while (current < end) {
        // Tested before a period is added: exactly 1000 periods pass, and the need for one more
        // refuses the range. Clearing the list keeps the caller from using part of it.
        if (static_cast<int>(periods.size()) >= C_MaxSlots) {
            periods.clear();
            return omwarnuser(OmErrC_InvalidValue, OMLOC,
                              "The range of column %s gives more than %d columns.", m_title.c_str(),
                              C_MaxSlots);
        }
        OmDate next;
        // The date parser does the step: it gets the current date as text, followed by " +" and
        // the division. Each step starts from the previous boundary, not from the start of the
        // range.
        next.from_string(current.to_string("") + " +" + m_expDivision, nullptr, nullptr);
        // A step that cannot be read or does not move forward ends the range.
        if (!next.is_ok() || next <= current) {
            // The periods collected so far are kept, and the call still returns OmErrC_ok.
            break;
        }
        // Taking off the small duration keeps neighbouring periods apart: the moment next belongs
        // to the following period alone.
        periods.emplace_back(current, next - second, true);
        current = next;
    }
    return OmErrC_ok;
}

int OmQueryField::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                            int version)
{
    OM_PROPAGATE(serialise_string(in, out, tag, "Title", m_title));
    OmSrlValue<int> type(m_fieldType);
    OM_PROPAGATE(serialise_value(in, out, tag, "FieldType", type));
    OmSrlValue<OmDateSlot> range(m_dateRange);
    OM_PROPAGATE(serialise_value(in, out, tag, "DateRange", range));
    OM_PROPAGATE(serialise_string(in, out, tag, "ExpStart", m_expStart));
    OM_PROPAGATE(serialise_string(in, out, tag, "ExpEnd", m_expEnd));
    OM_PROPAGATE(serialise_string(in, out, tag, "ExpDivision", m_expDivision));
    OM_PROPAGATE(OmQueryCond::serialise(in, out, "OmQueryCond", version));
    return OmErrC_ok;
}

std::ostream& OmQueryField::dump(std::ostream& os, int indent) const
{
    OmDump d("OmQueryField", os, indent);
    d.add_entry("m_title", m_title);
    d.add("m_fieldType", m_fieldType);
    d.add("m_dateRange", m_dateRange);
    d.add_entry("m_expStart", m_expStart);
    d.add_entry("m_expEnd", m_expEnd);
    d.add_entry("m_expDivision", m_expDivision);
    d.write_heading("Base Class");
    return OmQueryCond::dump(os, d.get_indent() + 1);
}

// dump is virtual, so a reference to an object of a derived class prints that class's own dump.
std::ostream& operator<<(std::ostream& os, const OmQueryField& field)
{
    return field.dump(os, 0);
}
