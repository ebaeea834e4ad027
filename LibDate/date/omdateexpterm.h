// One step of a date expression: set or add a calendar field, move over
// working days, take the current date, open a group of alternatives. The
// parser and the repeat rules build expressions from these.
#pragma once

#include <iosfwd>
#include <string>
#include <utility>

class OmDateDetails;
class OmRepeatConfig;

class OmDateExpTerm
{
public:
    enum E_Type {
        SetMicro = 0,
        SetSecond,
        SetMinute,
        SetHour,
        SetDay,
        SetWeekday,
        SetWeek,
        SetMonth,
        SetYear,
        AddMicro,
        AddSecond,
        AddMinute,
        AddHour,
        AddDay,
        AddWorkday,
        FixedWorkday,
        AddWeek,
        AddMonth,
        AddYear,
        Now,
        Today,
        Tomorrow,
        Yesterday,
        Relative,
        Zone,
        DST,
        AM,
        PM,
        Blank,
        GroupStart,
        GroupOr,
        GroupEnd,
        Invalid,
        NoTerm
    };

    OmDateExpTerm(E_Type type = NoTerm, int value = 0, const std::string& tag = std::string())
        : m_type(type), m_value(value), m_tag(tag)
    {
    }
    OmDateExpTerm(const OmDateExpTerm& other) = default;
    OmDateExpTerm& operator=(const OmDateExpTerm& other) = default;
    virtual ~OmDateExpTerm() = default;

    bool operator==(const OmDateExpTerm& other) const
    {
        return m_type == other.m_type && m_value == other.m_value && m_tag == other.m_tag;
    }
    bool operator!=(const OmDateExpTerm& other) const { return !(*this == other); }
    void set_defaults(bool full = true) {}

    E_Type get_type() const { return m_type; }
    void set_type(E_Type type) { m_type = type; }
    int get_value() const { return m_value; }
    void set_value(int value) { m_value = value; }
    const std::string& get_tag() const { return m_tag; }
    void set_tag(const std::string& tag) { m_tag = tag; }

    static int encode_weekday_month(int week, int weekday) { return 10 * week + 40 + weekday; }
    static std::pair<int, int> decode_weekday_month(int value)
    {
        return {value / 10 - 4, value % 10};
    }

    // OmErrC_okNotFinished only from FixedWorkday on a day that is not a
    // working day; OmErrC_ok otherwise.
    int apply(OmDateDetails& fields, const OmRepeatConfig* config) const;
    // The same, counting the days that working-day steps examine into work
    // and stopping such a step when work reaches limit.
    int apply(OmDateDetails& fields, const OmRepeatConfig* config, long& work, long limit) const;

    std::string to_string(E_Type previous, E_Type next) const;

    virtual std::ostream& dump(std::ostream& os, int indent) const;

    // Days a working-day step examines at most.
    static constexpr int C_MaxWorkdays = 10000;

private:
    E_Type m_type;
    int m_value;
    std::string m_tag;
};

std::ostream& operator<<(std::ostream& os, const OmDateExpTerm& term);
