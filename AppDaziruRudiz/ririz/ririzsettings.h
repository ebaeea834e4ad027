// The project settings the entries read. This first shape holds the few
// that the entries' alerts ask about, with their defaults; the settings work
// adds the rest, the "System" values and the stored form.
#pragma once

#include <iosfwd>

class RirizSettings
{
public:
    RirizSettings() { set_defaults(false); }
    RirizSettings(const RirizSettings&) = default;
    RirizSettings& operator=(const RirizSettings&) = default;
    virtual ~RirizSettings() = default;

    bool operator==(const RirizSettings& other) const
    {
        return m_reminderTime == other.m_reminderTime && m_futureWarnings == other.m_futureWarnings;
    }
    void set_defaults(bool)
    {
        m_reminderTime = 15;
        m_futureWarnings = false;
    }

    // Minutes before an appointment's start at which it reminds.
    int get_remindertime() const { return m_reminderTime; }
    void set_remindertime(int minutes) { m_reminderTime = minutes; }
    // Whether warnings about problems in the future are wanted.
    bool get_future_warnings() const { return m_futureWarnings; }
    void set_future_warnings(bool on) { m_futureWarnings = on; }

private:
    int m_reminderTime = 15;
    bool m_futureWarnings = false;
};
