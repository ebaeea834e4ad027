// What date expressions and repeat rules ask their owner about its calendar:
// whether a day is a working day for a kind of time, which kinds of time it
// knows and which repeat shapes it accepts. The base answers for an owner
// without a calendar: every day works, no kinds of time, whole-day rules.
#pragma once

#include <iosfwd>
#include <string>

class OmDateDetails;
class OmIdString;

class OmRepeatConfig
{
public:
    OmRepeatConfig() = default;
    OmRepeatConfig(const OmRepeatConfig&) = default;
    OmRepeatConfig& operator=(const OmRepeatConfig&) = default;
    virtual ~OmRepeatConfig() = default;

    void set_defaults(bool full = true) {}
    bool operator==(const OmRepeatConfig&) const { return true; }

    virtual std::ostream& dump(std::ostream& os, int indent) const;
    virtual bool is_workday(const OmDateDetails& day, const std::string& timetype) const;
    virtual bool timetypes_used() const;
    virtual OmIdString get_timetypes() const;
    // Range type + 8 x level type; the base accepts no range, day level.
    virtual int get_capability() const;
};

std::ostream& operator<<(std::ostream& os, const OmRepeatConfig& config);
