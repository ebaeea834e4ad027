// One dated item of a calendar view: what it stands for, how its producer
// classifies it, its texts and its time slot.
#pragma once

#include "LibDate/date/omdateslot.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>

class OmCalendarEntry : public OmObject
{
public:
    static const OmDateSlot C_DefaultTime;

    OmCalendarEntry(const OmId& id, int data_type, int grouping, const std::string& image,
                    const std::string& summary, const std::string& details,
                    const OmDateSlot& time = C_DefaultTime, const std::string& group = "",
                    int view_type = 3, int priority = 0, bool highlighted = false);
    OmCalendarEntry(const OmCalendarEntry& other);
    // Becomes what the constructor makes of the same values, keeping the
    // memory of its texts.
    void assign(const OmId& id, int data_type, int grouping, const std::string& image,
                const std::string& summary, const std::string& details, const OmDateSlot& time,
                const std::string& group, int view_type, int priority, bool highlighted);
    OmCalendarEntry& operator=(const OmCalendarEntry& other);
    ~OmCalendarEntry() override;

    bool operator==(const OmCalendarEntry& other) const;
    bool operator!=(const OmCalendarEntry& other) const { return !(*this == other); }

    static int create_omobject(OmObject*& out, const OmObject* proto);
    void register_omobject() override;
    void set_defaults(bool full);
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    std::ostream& dump(std::ostream& os, int indent) const override;

    const OmId& get_id() const { return m_id; }
    int get_data_type() const { return m_dataType; }
    int get_grouping() const { return m_grouping; }
    const std::string& get_image() const { return m_image; }
    const std::string& get_summary() const { return m_summary; }
    const std::string& get_details() const { return m_details; }
    const OmDateSlot& get_time() const { return m_time; }
    const std::string& get_group() const { return m_group; }
    int get_viewtype() const { return m_viewType; }
    int get_priority() const { return m_priority; }
    bool get_highlighted() const { return m_highlighted; }
    void set_time(const OmDateSlot& time);
    void set_highlighted(bool on) { m_highlighted = on; }

    // True when a starts at or after b. Not a strict order: the calendar's
    // own sort uses it as an insertion rule, never as a std::sort comparator.
    static bool less_than(const OmCalendarEntry& a, const OmCalendarEntry& b);
    static bool greater_than(const OmCalendarEntry& a, const OmCalendarEntry& b);

private:
    OmId m_id;
    int m_dataType = -1;
    int m_grouping = -1;
    std::string m_image;
    std::string m_summary;
    std::string m_details;
    OmDateSlot m_time;
    std::string m_group;
    int m_viewType = 0;
    int m_priority = 0;
    bool m_highlighted = false;
};

std::ostream& operator<<(std::ostream& os, const OmCalendarEntry& entry);
