// How urgent a prayer is and how that urgency moves from day to day: an
// urgency that a prayer's score adds to its days since the last prayer, or a
// repeat rule whose passed occurrence makes the prayer due. Prayers, prayer
// types, shortcuts and person groups each hold one by value.
#pragma once

#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omrepeatconfig.h"
#include "LibObject/object/omobject.h"

#include <iosfwd>
#include <string>

class OmDPrayerSchedule : public OmObject, public OmRepeatConfig
{
public:
    OmDPrayerSchedule();
    // The copy's next repeat date is blank.
    OmDPrayerSchedule(const OmDPrayerSchedule& other);
    // Keeps this schedule's next repeat date: it belongs to the owner's
    // last recalculation, not to the value.
    OmDPrayerSchedule& operator=(const OmDPrayerSchedule& other);
    ~OmDPrayerSchedule() override;

    // The next repeat date takes no part.
    bool operator==(const OmDPrayerSchedule& other) const;
    bool operator!=(const OmDPrayerSchedule& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    int get_capability() const override;

    double get_urgency() const { return m_urgency; }
    void set_urgency(double urgency) { m_urgency = urgency; }
    double get_decrement() const { return m_decrement; }
    void set_decrement(double decrement) { m_decrement = decrement; }
    bool get_event() const { return m_event; }
    void set_event(bool on) { m_event = on; }
    const OmDateRepeat& get_repeat() const { return m_repeat; }
    OmDateRepeat& edit_repeat() { return m_repeat; }
    const OmDate& get_nextrepeat() const { return m_nextRepeat; }
    bool is_repeating() const { return m_repeat.is_repeating(); }

    // "Schedule" for a repeat rule, "Urgency" otherwise.
    std::string get_label() const;
    std::string get_text() const;
    // Sets the next occurrence after base (a day before now when base is no
    // date); blank when the rule does not repeat.
    int recalculate(const OmDate& base);
    // Moves an event-driven urgency along the ramp towards target as the
    // event comes near.
    int adjust_event(const OmDate& event, double target);
    // The expected days between two prayers for a type of that maximum score.
    double days_between(double maxscore) const;

private:
    double m_urgency = 5.0;
    double m_decrement = 0.0;
    bool m_event = false;
    OmDateRepeat m_repeat;
    // Derived by recalculate; never stored, copied or compared.
    OmDate m_nextRepeat;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerSchedule& schedule);
