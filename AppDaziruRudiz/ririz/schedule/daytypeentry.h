// One time slice of a day type: a span between two times of day, booked to
// a time type. Day types turn their slices into the time slots of a date.
#pragma once

#include "LibDate/date/omduration.h"
#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>

class DayTypeEntry : public OmObject
{
public:
    DayTypeEntry();
    DayTypeEntry(int start, int end, int timetype, const std::string& comment);
    DayTypeEntry(const DayTypeEntry& other);
    DayTypeEntry& operator=(const DayTypeEntry& other);
    ~DayTypeEntry() override;

    bool operator==(const DayTypeEntry& other) const;
    bool operator!=(const DayTypeEntry& other) const { return !(*this == other); }
    void set_defaults(bool full);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    int get_start() const { return m_start; }
    void set_start(int seconds) { m_start = seconds; }
    int get_end() const { return m_end; }
    void set_end(int seconds) { m_end = seconds; }
    int get_timetype() const { return m_timeType; }
    void set_timetype(int id) { m_timeType = id; }
    const std::string& get_comment() const { return m_comment; }
    void set_comment(const std::string& text) { m_comment = text; }

    // Zero when the end is not after the start.
    OmDuration get_duration() const;

    // Seconds after midnight as "09:00", "00:00:30"; hours do not wrap.
    static std::string offset_to_string(int seconds);
    // The time of day of a free-text time; 0 for one before midnight.
    static int string_to_offset(const std::string& text);
    // True when a starts after b: the ordering test of the slice sort.
    static bool compare_start(const DayTypeEntry& a, const DayTypeEntry& b);

private:
    int m_start = 0;
    int m_end = 0;
    int m_timeType = -1;
    std::string m_comment;
};

std::ostream& operator<<(std::ostream& os, const DayTypeEntry& entry);
