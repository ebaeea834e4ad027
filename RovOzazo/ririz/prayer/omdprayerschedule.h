// How often a prayer comes round: its urgency, the amount the urgency falls
// by, whether it makes an event, the repeat rule and the next date. Groups
// hand a copy to prayers made while they are the current group.
#pragma once

#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omrepeatconfig.h"
#include "LibObject/object/omobject.h"

class OmDPrayerSchedule : public OmObject, public OmRepeatConfig
{
public:
    OmDPrayerSchedule();
    OmDPrayerSchedule(const OmDPrayerSchedule& other);
    OmDPrayerSchedule& operator=(const OmDPrayerSchedule& other);
    ~OmDPrayerSchedule() override;

    bool operator==(const OmDPrayerSchedule& other) const;
    bool operator!=(const OmDPrayerSchedule& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    double get_urgency() const { return m_urgency; }
    void set_urgency(double urgency) { m_urgency = urgency; }
    double get_decrement() const { return m_decrement; }
    void set_decrement(double decrement) { m_decrement = decrement; }
    bool get_event() const { return m_event; }
    void set_event(bool on) { m_event = on; }
    const OmDateRepeat& get_repeat() const { return m_repeat; }
    OmDateRepeat& edit_repeat() { return m_repeat; }
    const OmDate& get_next() const { return m_next; }
    void set_next(const OmDate& date) { m_next = date; }

private:
    double m_urgency = 5.0;
    double m_decrement = 0.0;
    bool m_event = false;
    OmDateRepeat m_repeat;
    OmDate m_next;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerSchedule& schedule);
