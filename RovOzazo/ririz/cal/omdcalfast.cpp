/*
 * Turns a fasting plan into limits for single days. setup has to run first: it takes the energy
 * target's daily maximum from the manager, counts the fast and full days of the period and keeps
 * two ratios. adjust then caps or scales a target's limits with them, choosing by the weekday of
 * the date. serialise does not store the ratios, so after loading they mean nothing for the plan
 * until setup has been called.
 */
#include "omdcalfast.h"

#include "LibCore/omdump.h"
#include "LibCore/omunits.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omwallclock.h"
#include "LibObject/object/omsrlvalue.h"
#include "omcalmgr.h"
#include "omdcaltarget.h"

#include <algorithm>
#include <ostream>

namespace
{

// Codes whose daily limit is evened out over a week, a month or a year, as in
// period_balanced_slot. The codes 100, 200 and 300 do not count here.
bool is_balanced_period(int period)
{
    return period == 10 || period == 20 || period == 30;
}

int weekday(const OmDate& date)
{
    return OmDateDetails(date, OmDate::C_OriginalTime).m_dayWeek;
}

} // namespace

OmDCalFast::OmDCalFast() : m_review(OmDateUtils::blank_date())
{
    set_defaults(false);
}

OmDCalFast::OmDCalFast(const OmDCalFast& other) : OmObject(other)
{
    set_defaults(false);
    *this = other;
}

OmDCalFast::~OmDCalFast() = default;

OmDCalFast& OmDCalFast::operator=(const OmDCalFast& other)
{
    if (this != &other) {
        OmObject::operator=(other);
        m_days = other.m_days;
        m_energy = other.m_energy;
        m_fastRatio = other.m_fastRatio;
        m_fullRatio = other.m_fullRatio;
        m_doReview = other.m_doReview;
        m_review = other.m_review;
    }
    return *this;
}

// The ratios count too, so two plans with the same days and energy can differ once setup has run
// on one of them.
bool OmDCalFast::operator==(const OmDCalFast& other) const
{
    return OmObject::operator==(other) && m_days == other.m_days && m_energy == other.m_energy &&
           m_fastRatio == other.m_fastRatio && m_fullRatio == other.m_fullRatio &&
           m_doReview == other.m_doReview && m_review == other.m_review;
}

void OmDCalFast::set_defaults(bool base)
{
    if (base) {
        OmObject::set_defaults(true);
    }
    register_omobject();
    m_days.clear();
    m_energy = 0.0;
    m_fastRatio = 1.0;
    m_fullRatio = 1.0;
    m_doReview = false;
    m_review = OmDateUtils::blank_date();
}

void OmDCalFast::register_omobject()
{
    register_objectname<OmDCalFast>("OmDCalFast");
}

int OmDCalFast::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<OmDCalFast>(out, from, "OmDCalFast");
}

std::ostream& OmDCalFast::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDCalFast", os, indent);
    for (std::size_t i = 0; i < m_days.size(); ++i) {
        d.add("m_days", m_days[i], static_cast<int>(i));
    }
    d.add("m_energy", m_energy);
    d.add("m_fastRatio", m_fastRatio);
    d.add("m_fullRatio", m_fullRatio);
    d.add("m_doReview", m_doReview);
    d.add("m_review", m_review);
    d.write_heading("Base Class");
    return OmObject::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const OmDCalFast& fast)
{
    return fast.dump(os, 0);
}

int OmDCalFast::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OmSrlValueVector<int> days(m_days);
    OM_PROPAGATE(serialise_value(in, out, tag, "d", days));
    OmSrlValue<double> energy(m_energy, 0.0, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "e", energy));
    OmSrlValue<bool> review_on(m_doReview, false, -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "m", review_on));
    OmSrlValue<OmDate> review(m_review, OmDateUtils::blank_date(), -1);
    OM_PROPAGATE(serialise_value(in, out, tag, "r", review));
    std::string base;
    make_ctag(tag, "OmObject", base);
    return OmObject::serialise(in, out, base, version);
}

void OmDCalFast::set_fast(bool on, bool male)
{
    // A plan that already has days falls through to the clearing below even when on is true.
    if (on && m_days.empty()) {
        m_days = {1, 4};
        m_energy = OmUnits::from_unit(male ? 600.0 : 500.0, 0);
        return;
    }
    m_days.clear();
    m_energy = 0.0;
}

bool OmDCalFast::needs_review() const
{
    if (!m_doReview) {
        return false;
    }
    // Twelve hours of time: the clocks change in the small hours, never in
    // the half day before a week's first midnight.
    const OmDuration half(OmDate::C_DaySecs / 2);
    // The cut-off is noon of the day before a week starts. If weeks start on Monday, at Sunday
    // 11:59 the shifted time is still Sunday and the cut-off is noon a week earlier; from Sunday
    // 12:00 it is that same noon, and a review marked on Saturday falls due.
    const OmDate week = OmDateUtils::start_week(OmDateUtils::now() + half) - half;
    return !m_review.is_ok() || m_review < week;
}

void OmDCalFast::mark_review()
{
    m_review = OmDateUtils::now();
}

bool OmDCalFast::is_fast_day(const OmDate& date) const
{
    return std::find(m_days.begin(), m_days.end(), weekday(date)) != m_days.end();
}

int OmDCalFast::setup(const OmCalMgr& manager, const OmDate& date)
{
    m_fastRatio = 1.0;
    m_fullRatio = 1.0;
    const OmDCalTarget* energy = manager.get_target_value(0);
    if (energy == nullptr) {
        return OmErrC_ok;
    }
    const double x = manager.get_minmax_for_period(date, *energy, false).second;
    int fast = 0;
    int full = 0;
    if (is_balanced_period(energy->get_period())) {
        const OmDateSlot slot = energy->period_balanced_slot(date);
        const OmDate now = OmDateUtils::now();
        OmDate day = slot.m_start;
        if (slot.m_start <= now && now <= slot.m_end) {
            // Days already gone drop out: in the running period the sharing starts with today.
            day = OmDateUtils::start_day(now);
        }
        // A calendar day at a time, at 01:00 of each.
        for (day = OmWallClock::at_time_of_day(day, OmDuration(3600)); day < slot.m_end;
             day = OmWallClock::add_days(day, 1)) {
            if (is_fast_day(day)) {
                ++fast;
            } else {
                ++full;
            }
        }
    } else {
        // A plain week stands in for the period, so m_days must list a weekday at most once: a
        // repeat would raise fast and lower full.
        fast = static_cast<int>(m_days.size());
        full = 7 - fast;
    }
    const int total = fast + full;
    // Both ratios stay 1.0 when there is no fast day, when the cap lies above the normal maximum,
    // or when x is too small to divide by.
    if (total == 0 || fast == 0 || m_energy > x || x <= 1e-05) {
        return OmErrC_ok;
    }
    m_fastRatio = m_energy / x;
    if (full > 0) {
        // What the fast days leave is spread over the full ones. With x 2000, a cap of 600 and 2
        // fast days in 7, the fast ratio is 0.3 and r is (14000 - 1200) / 5 = 2560, a full ratio
        // of 1.28.
        const double r = (total * x - m_energy * fast) / full;
        if (r > 1e-05) {
            m_fullRatio = r / x;
        }
    }
    return OmErrC_ok;
}

void OmDCalFast::adjust(const OmDCalTarget& target, double& minimum, double& maximum,
                        const OmDate& date) const
{
    if (m_days.empty()) {
        return;
    }
    const bool fast = is_fast_day(date);
    const int value = target.get_value();
    if (value == 0 || value == 145) {
        if (fast) {
            if (maximum > m_energy) {
                // The range keeps its width under the cap: 1800 to 2000 with a cap of 600 becomes
                // 400 to 600. The minimum goes first because it needs the old maximum, and it
                // turns negative when the range is wider than the cap.
                minimum = m_energy - (maximum - minimum);
                maximum = m_energy;
            }
        } else {
            minimum *= m_fullRatio;
            maximum *= m_fullRatio;
        }
        return;
    }
    if (!target.get_food()) {
        return;
    }
    // Other food targets have no cap of their own, so they shrink or grow in the same proportion
    // as energy.
    const double ratio = fast ? m_fastRatio : m_fullRatio;
    minimum *= ratio;
    maximum *= ratio;
}
