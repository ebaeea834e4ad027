// One output column of a stored query: a title, the objects and value that
// fill its cells, qualifiers for the value lookup, and optionally a date
// range that a result expands into one column per period.
#pragma once

#include "LibDate/date/omdateslot.h"
#include "omquerycond.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmQueryField : public OmQueryCond
{
public:
    enum E_FieldType : int { E_Plain = 0, E_Range = 1, E_DateRange = 2 };

    OmQueryField();
    OmQueryField(const std::string& title, const std::string& objects, const std::string& field,
                 const std::string& qualifiers);
    OmQueryField(const std::string& title, const std::string& objects, const std::string& field,
                 const std::string& qualifiers, int type, const std::string& start,
                 const std::string& end, const std::string& division);
    // One expanded column of a date range: the slot becomes the qualifiers
    // Start and End of its cells.
    OmQueryField(const std::string& title, const std::string& objects, const std::string& field,
                 const std::string& qualifiers, const OmDateSlot& slot);
    OmQueryField(const OmQueryField& other);
    OmQueryField& operator=(const OmQueryField& other);
    ~OmQueryField() override;

    bool operator==(const OmQueryField& other) const;
    bool operator!=(const OmQueryField& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    const std::string& get_title() const { return m_title; }
    void set_title(const std::string& title) { m_title = title; }
    E_FieldType get_field_type() const;
    const OmDateSlot& get_date_range() const { return m_dateRange; }
    bool needs_expand() const { return !m_expDivision.empty(); }
    // The periods of the range. A start that is no date gives none; an end
    // that is no date, or more than C_MaxSlots periods, is refused with a
    // user warning and no periods, since each period becomes a column.
    int expand_dates(std::vector<OmDateSlot>& periods) const;

    static const int C_MaxSlots = 1000;

private:
    std::string m_title;
    int m_fieldType = E_Plain;
    OmDateSlot m_dateRange;
    std::string m_expStart;
    std::string m_expEnd;
    std::string m_expDivision;
};

std::ostream& operator<<(std::ostream& os, const OmQueryField& field);
