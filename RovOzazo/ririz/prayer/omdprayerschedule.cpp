#include "omdprayerschedule.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/format.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omwallclock.h"
#include "LibObject/object/omsrlvalue.h"
#include "RovOzazo/ririz/omsrlrepeatrule.h"

#include <algorithm>
#include <cmath>
#include <ostream>

namespace
{
// Below this a decrement counts as none in the schedule's text.
constexpr double C_Tiny = 0.0001;
// The ramp sum is added term by term, as described, up to this many terms;
// beyond it (only a crafted maximum score gets there) in closed form, so a
// file cannot keep the recalculation busy.
constexpr double C_MaxTerms = 10000.0;

// 1 + t + (t - 1) + (t - 2) + ..., the terms after the first while they are
// at least 1 (t itself always).
double ramp_sum(double t)
{
    if (!(t <= C_MaxTerms)) {
        const double n = std::floor(t);
        return 1.0 + n * t - n * (n - 1.0) / 2.0;
    }
    double sum = 1.0 + t;
    for (double term = t - 1.0; term >= 1.0; term -= 1.0) {
        sum += term;
    }
    return sum;
}
} // namespace

OmDPrayerSchedule::OmDPrayerSchedule()
{
    set_defaults(false);
}

OmDPrayerSchedule::OmDPrayerSchedule(const OmDPrayerSchedule& other)
    : OmObject(other), OmRepeatConfig(other)
{
    set_defaults(false);
    *this = other;
}

OmDPrayerSchedule& OmDPrayerSchedule::operator=(const OmDPrayerSchedule& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_urgency = other.m_urgency;
        m_decrement = other.m_decrement;
        m_event = other.m_event;
        m_repeat = other.m_repeat;
    }
    return *this;
}

OmDPrayerSchedule::~OmDPrayerSchedule() = default;

bool OmDPrayerSchedule::operator==(const OmDPrayerSchedule& other) const
{
    return OmObject::operator==(other) && m_urgency == other.m_urgency &&
           m_decrement == other.m_decrement && m_event == other.m_event &&
           m_repeat == other.m_repeat;
}

void OmDPrayerSchedule::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    m_urgency = 5.0;
    m_decrement = 0.0;
    m_event = false;
    m_nextRepeat = OmDate::C_Blank;
    register_omobject();
    // The blank rule set up for this schedule's capability.
    OmSrlRepeatRule::reset(m_repeat, *this);
}

void OmDPrayerSchedule::register_omobject()
{
    register_objectname<OmDPrayerSchedule>("PrayerSchedule");
    register_objectname<OmDPrayerSchedule>("OmDPrayerSchedule");
}

int OmDPrayerSchedule::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDPrayerSchedule>(out, from, "OmDPrayerSchedule");
}

int OmDPrayerSchedule::get_capability() const
{
    return static_cast<int>(
        OmDateRepeat::encode_capability(OmDateRepeat::Range_Point, OmDateRepeat::Level_Day));
}

std::ostream& OmDPrayerSchedule::dump(std::ostream& os, int indent) const
{
    OmDump d("PrayerSchedule", os, indent);
    d.add("m_urgency", m_urgency);
    d.add("m_decrement", m_decrement);
    d.add("m_event", m_event);
    d.write_heading("m_repeat");
    m_repeat.dump(os, indent + 1);
    d.write_heading("m_nextRepeat");
    m_nextRepeat.dump(os, indent + 1);
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDPrayerSchedule& schedule)
{
    return schedule.dump(os, 0);
}

int OmDPrayerSchedule::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                                 int version)
{
    const bool current = version > 9;
    // An absent urgency keeps the value it had.
    OmSrlValue<double> urgency(m_urgency);
    const int read_urgency = serialise_value(in, out, tag, current ? "u" : "urgency", urgency);
    OM_PROPAGATE(read_urgency);
    OmSrlValue<double> decrement(m_decrement, 0.0, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, current ? "d" : "decrement", decrement));
    OmSrlRepeatRule repeat(m_repeat, *this);
    const int read_repeat = serialise_value(in, out, tag, current ? "r" : "repeat", repeat);
    OM_PROPAGATE(read_repeat);
    if (current) {
        OmSrlValue<bool> event(m_event, false, -1);
        OM_PROPAGATE(serialise_value(in, out, tag, "e", event));
    } else if (in != nullptr) {
        m_event = false;
    }
    if (in == nullptr) {
        return OmErrC_ok;
    }
    // Records written before the short tags were settled used the long
    // names in current files too, with the event flag as "event" and the
    // derived next date as "next" (dropped).
    bool repeat_read = read_repeat != OmErrC_okEndOfFile;
    OmSrlRepeatRule early_repeat(m_repeat, *this);
    if (current) {
        if (read_urgency == OmErrC_okEndOfFile) {
            OM_PROPAGATE(serialise_value(in, nullptr, tag, "urgency", urgency));
        }
        OmSrlValue<double> early_decrement(m_decrement);
        OM_PROPAGATE(serialise_value(in, nullptr, tag, "decrement", early_decrement));
        OmSrlValue<bool> early_event(m_event);
        OM_PROPAGATE(serialise_value(in, nullptr, tag, "event", early_event));
        OmDate next;
        OmSrlValue<OmDate> early_next(next);
        OM_PROPAGATE(serialise_value(in, nullptr, tag, "next", early_next));
        if (!repeat_read) {
            const int r = serialise_value(in, nullptr, tag, "repeat", early_repeat);
            OM_PROPAGATE(r);
            repeat_read = r != OmErrC_okEndOfFile;
        }
    }
    OM_PROPAGATE(repeat_read && read_repeat == OmErrC_okEndOfFile ? early_repeat.finish_read()
                                                                  : repeat.finish_read());
    return OmErrC_ok;
}

std::string OmDPrayerSchedule::get_label() const
{
    return m_repeat.is_repeating() ? "Schedule" : "Urgency";
}

std::string OmDPrayerSchedule::get_text() const
{
    if (m_repeat.is_repeating()) {
        std::string text = m_repeat.to_natural(this);
        if (m_decrement < -C_Tiny) {
            text += om_sprintf(" (-%g next)", -m_decrement);
        } else if (m_decrement > C_Tiny) {
            text += om_sprintf(" (+%g next)", m_decrement);
        }
        return text;
    }
    std::string text = om_sprintf("%.1f", m_urgency);
    if (m_decrement < -C_Tiny) {
        text += om_sprintf(m_event ? " (+%g next event)" : " (+%g next)", -m_decrement);
    } else if (m_decrement > C_Tiny) {
        text += om_sprintf(" (-%g next)", m_decrement);
    }
    return text;
}

int OmDPrayerSchedule::recalculate(const OmDate& base)
{
    if (!m_repeat.is_repeating()) {
        m_nextRepeat = OmDate::C_Blank;
        return OmErrC_ok;
    }
    // From this time yesterday by the calendar, so today's occurrence counts
    // also on the day after a change of the clocks.
    const OmDate start = base.is_ok() ? base : OmWallClock::add_days(OmDateUtils::now(), -1);
    m_nextRepeat = m_repeat.next_date(start, this);
    return OmErrC_ok;
}

int OmDPrayerSchedule::adjust_event(const OmDate& event, double target)
{
    if (!m_event || m_repeat.is_repeating()) {
        return OmErrC_ok;
    }
    m_decrement = 0.0;
    if (!event.is_ok() || !(target > 1.0)) {
        return OmErrC_ok;
    }
    const double days = (event - OmDateUtils::now()).get_as_days();
    // The ramp: the target within a day of the event, one less up to 3 days,
    // two less up to 6, and so on by steps of growing length.
    double ramp = target;
    double step = 1.0;
    for (double rest = days - 1.0; rest > 0.0; rest -= step) {
        step += 1.0;
        ramp -= 1.0;
    }
    ramp = std::max(ramp, 1.0);
    const double gap = target - m_urgency;
    if (gap >= 1.0) {
        if (days < 1.0) {
            m_urgency = target;
        } else {
            const double rise = std::ceil(10.0 * ramp_sum(gap) / days) / 10.0;
            m_decrement = -std::min(gap, rise);
        }
        return OmErrC_ok;
    }
    if (m_urgency > ramp) {
        m_urgency = ramp;
        m_decrement = -1.0;
    } else {
        m_urgency = target;
    }
    return OmErrC_ok;
}

double OmDPrayerSchedule::days_between(double maxscore) const
{
    if (m_repeat.is_repeating()) {
        return m_repeat.days_between();
    }
    return maxscore - 1.0 > m_urgency ? maxscore - m_urgency : 1.0;
}
