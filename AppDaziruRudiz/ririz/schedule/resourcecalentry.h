// One dated exception of a resource calendar: over a range of dates, the
// weekdays it applies to take the named day type (leave, a public holiday)
// instead of the calendar's standard day.
#pragma once

#include "LibDate/date/omdateslot.h"
#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>
#include <vector>

class ResourceCalEntry : public OmObject
{
public:
    ResourceCalEntry();
    ResourceCalEntry(const ResourceCalEntry& other);
    ResourceCalEntry& operator=(const ResourceCalEntry& other);
    ~ResourceCalEntry() override;

    bool operator==(const ResourceCalEntry& other) const;
    bool operator!=(const ResourceCalEntry& other) const { return !(*this == other); }
    void set_defaults(bool full);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    const OmDateSlot& get_date() const { return m_date; }
    void set_date(const OmDateSlot& slot);
    int get_daytype() const { return m_dayType; }
    void set_daytype(int id) { m_dayType = id; }
    // True for a weekday the flags do not hold, and for any number outside 0..6.
    bool get_day_applic(int weekday) const;
    void set_day_applic(int weekday, bool on);
    const std::string& get_comment() const { return m_comment; }
    void set_comment(const std::string& text) { m_comment = text; }

    // True when a starts after b: the ordering test of the calendar's sort.
    static bool compare_start(const ResourceCalEntry& a, const ResourceCalEntry& b);

private:
    OmDateSlot m_date;
    int m_dayType = -1;
    std::vector<bool> m_dayApplic;
    std::string m_comment;
};

std::ostream& operator<<(std::ostream& os, const ResourceCalEntry& entry);
