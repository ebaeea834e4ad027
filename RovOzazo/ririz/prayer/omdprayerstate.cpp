// The day-to-day behaviour of a prayer: scores, daily questions, selection,
// counts, focus and review marks, praying, and its recalculation against its
// type and events.
#include "LibCore/omprefetch.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omwallclock.h"
#include "omdprayer.h"
#include "omdprayertype.h"

#include <atomic>
#include <climits>
#include <cmath>

namespace
{
std::atomic<int> g_currentGroup{-1};

// Whole prayers from a computed count: toward zero, within int, none for
// a value that is no number.
int whole(double value)
{
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= static_cast<double>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<double>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Equal in time (the zone aside), as the date ordering sees it.
bool same_time(const OmDate& a, const OmDate& b)
{
    return !(a < b) && !(b < a);
}

// The end of a focus that selection starts: 23:59 of the day six hours ahead.
OmDate selection_focus_end()
{
    return OmDateUtils::read_date("Now +6Hours 23:59", nullptr, nullptr);
}
} // namespace

OmPrayerDay OmPrayerDay::current()
{
    OmPrayerDay day;
    day.now = OmDateUtils::now();
    day.today = OmDateUtils::start_day(day.now);
    // Tomorrow is a calendar day: the end of today plus 24 hours is an hour
    // into the day after, or an hour short, across a change of the clocks.
    day.tomorrowEnd = OmDateUtils::end_day(OmWallClock::add_days(day.now, 1));
    return day;
}

int OmDPrayer::get_currentgroup()
{
    return g_currentGroup.load();
}

void OmDPrayer::set_currentgroup(int id)
{
    g_currentGroup.store(id);
}

// --- Scores -------------------------------------------------------------------

double OmDPrayer::get_score() const
{
    return get_score(OmPrayerDay::current());
}

double OmDPrayer::get_score(const OmPrayerDay& day) const
{
    if (!m_lastPrayer.is_ok()) {
        return 100.0;
    }
    if (!(m_lastPrayer < day.today)) {
        return m_schedule.get_urgency();
    }
    return (day.today - m_lastPrayer).get_as_days() + m_schedule.get_urgency();
}

double OmDPrayer::get_review_score() const
{
    return get_review_score(OmPrayerDay::current());
}

double OmDPrayer::get_review_score(const OmPrayerDay& day) const
{
    if (!m_lastReview.is_ok()) {
        return 100.0;
    }
    return (day.now - m_lastReview).get_as_days() + m_schedule.get_urgency();
}

bool OmDPrayer::compare_score(const OmDPrayer& a, const OmDPrayer& b)
{
    const OmPrayerDay day = OmPrayerDay::current();
    return b.get_score(day) > a.get_score(day);
}

bool OmDPrayer::compare_rscore(const OmDPrayer& a, const OmDPrayer& b)
{
    const OmPrayerDay day = OmPrayerDay::current();
    return b.get_review_score(day) > a.get_review_score(day);
}

bool OmDPrayer::compare_review(const OmDPrayer& a, const OmDPrayer& b)
{
    if (a.m_lastReview.is_ok() && b.m_lastReview.is_ok() &&
        !same_time(a.m_lastReview, b.m_lastReview)) {
        return a.m_lastReview > b.m_lastReview;
    }
    return compare_score(a, b);
}

bool OmDPrayer::compare_time(const OmDPrayer& a, const OmDPrayer& b)
{
    // A prayer never prayed (only older files hold one) counts as prayed
    // before every other; two such prayers go by score. This keeps the
    // order strict: by date, blank first, then by score.
    const bool a_dated = a.m_lastPrayer.is_ok();
    const bool b_dated = b.m_lastPrayer.is_ok();
    if (a_dated != b_dated) {
        return !a_dated;
    }
    if (!a_dated || same_time(a.m_lastPrayer, b.m_lastPrayer)) {
        return compare_score(a, b);
    }
    return a.m_lastPrayer < b.m_lastPrayer;
}

// --- Daily questions -------------------------------------------------------------

bool OmDPrayer::prayed_today() const
{
    return prayed_today(OmPrayerDay::current());
}

bool OmDPrayer::prayed_today(const OmPrayerDay& day) const
{
    return m_lastPrayer.is_ok() && !(m_lastPrayer < day.today);
}

bool OmDPrayer::reviewed_today() const
{
    return reviewed_today(OmPrayerDay::current());
}

bool OmDPrayer::reviewed_today(const OmPrayerDay& day) const
{
    return m_lastReview.is_ok() && !(m_lastReview < day.today);
}

bool OmDPrayer::needs_review() const
{
    return m_manualReview || (m_autoReview && !reviewed_today());
}

bool OmDPrayer::needs_review(const OmPrayerDay& day) const
{
    return m_manualReview || (m_autoReview && !reviewed_today(day));
}

bool OmDPrayer::is_focus() const
{
    return m_focus.is_ok() && OmDateUtils::now() < m_focus;
}

bool OmDPrayer::is_focus(const OmPrayerDay& day) const
{
    return m_focus.is_ok() && day.now < m_focus;
}

bool OmDPrayer::event_today() const
{
    return event_today(OmPrayerDay::current());
}

bool OmDPrayer::event_today(const OmPrayerDay& day) const
{
    // The events lie far apart in memory: on a quiet pass the answer for
    // the same day is taken from the last one.
    const int count = m_events.size();
    if (day.quiet && m_eventCount == count && m_eventDay == day.today) {
        return m_eventToday;
    }
    const OmDateSlot span(day.today, day.tomorrowEnd);
    bool found = false;
    for (const OmDEvent* event : m_events.get_objects()) {
        if (OmDateSlot::intersects(span, event->get_time())) {
            found = true;
            break;
        }
    }
    m_eventDay = day.today;
    m_eventCount = count;
    m_eventToday = found;
    return found;
}

bool OmDPrayer::scheduled_today(bool with_events) const
{
    return scheduled_today(with_events, OmPrayerDay::current());
}

bool OmDPrayer::scheduled_today(bool with_events, const OmPrayerDay& day) const
{
    if (m_schedule.is_repeating() && m_schedule.get_nextrepeat() < day.now) {
        return true;
    }
    return with_events && event_today(day);
}

bool OmDPrayer::needs_prayer(bool keep_chosen, bool keep_counted) const
{
    return needs_prayer(keep_chosen, keep_counted, OmPrayerDay::current());
}

bool OmDPrayer::needs_prayer(bool keep_chosen, bool keep_counted, const OmPrayerDay& day) const
{
    if (scheduled_today(false, day)) {
        return true;
    }
    if (m_manualSelected == 2) {
        return false;
    }
    if (m_manualSelected == 1 && keep_chosen) {
        return true;
    }
    if (m_manualSelected == 1 || m_autoSelected) {
        return !prayed_today(day) || (m_prayerCount > 0 && keep_counted);
    }
    return false;
}

std::string OmDPrayer::get_status() const
{
    if (m_manualSelected == 2) {
        return "Will NOT pray today ";
    }
    if (m_manualSelected == 1) {
        return "Will pray ";
    }
    if (m_autoSelected) {
        return "Auto-selected, pray ";
    }
    if (prayed_today()) {
        return "Already Prayed ";
    }
    return "Not selected ";
}

// --- Setters and actions -------------------------------------------------------------

void OmDPrayer::mark_review()
{
    set_value(m_lastReview, OmDateUtils::now(), OM_CHANGELOC, true);
    m_manualReview = false;
    m_autoReview = false;
}

void OmDPrayer::mark_needs_review()
{
    m_manualReview = true;
    mark_changed(OM_CHANGELOC, true);
}

void OmDPrayer::set_focus(const OmDate& end, bool automatic)
{
    set_value(m_focus, end, OM_CHANGELOC, !automatic);
}

void OmDPrayer::clear_focus()
{
    if (is_focus()) {
        m_focus = OmDateUtils::now() - OmDuration(std::int64_t(1));
        mark_changed(OM_CHANGELOC, true);
    }
}

void OmDPrayer::set_contact(bool on)
{
    set_value(m_contact, on, OM_CHANGELOC, true);
}

void OmDPrayer::set_prayercount(int count)
{
    set_value(m_prayerCount, count, OM_CHANGELOC, true);
}

void OmDPrayer::apply_prayercount(int count, bool focus)
{
    int wanted = 1;
    if (count > 0 || (count < 0 && is_regular())) {
        wanted = count;
    } else if (count < 0) {
        const double urgency = m_schedule.get_urgency();
        const long long code = -static_cast<long long>(count);
        if (code <= 10000) {
            wanted = whole(urgency / static_cast<double>(code));
        } else {
            const long long part = code % 10000;
            wanted = part == 0 ? 1
                               : whole(static_cast<double>(code / 10000) +
                                       urgency / static_cast<double>(part));
        }
        if (wanted < 1) {
            wanted = 1;
        }
    }
    if (m_prayerCount < wanted) {
        m_prayerCount = wanted;
        mark_changed(OM_CHANGELOC, false);
    }
    if (focus && !is_focus()) {
        set_focus(selection_focus_end(), true);
    }
}

void OmDPrayer::set_autoselected(bool on, int count, bool focus)
{
    m_autoSelected = on;
    if (!on) {
        return;
    }
    if (m_prayerCount < 1) {
        // The count is stored: an automatic change, stamped as one.
        m_prayerCount = 1;
        mark_changed(OM_CHANGELOC, false);
    }
    apply_prayercount(count, focus);
}

void OmDPrayer::set_manualselected(int state, int count, bool focus)
{
    const int group = get_currentgroup();
    if (state == m_manualSelected) {
        if (state == 1 && m_prayerGroup != group) {
            m_prayerGroup = group;
            if (m_prayerCount < 1) {
                m_prayerCount = 1;
            }
            // Both are stored: stamped so the change reaches the file.
            mark_changed(OM_CHANGELOC, false);
        }
        return;
    }
    m_manualSelected = state;
    if (state == 1) {
        m_prayerGroup = group;
        if (m_prayerCount < 1) {
            m_prayerCount = 1;
        }
        if (group == -1) {
            apply_prayercount(count, focus);
        } else {
            m_prayerCount = 1;
        }
    } else if (state == 2) {
        m_prayerGroup = -1;
        m_prayerCount = 0;
    }
    mark_changed(OM_CHANGELOC, true);
}

void OmDPrayer::mark_prayed(double maxscore)
{
    const OmPrayerDay day = OmPrayerDay::current();
    if (m_lastPrayer != day.now) {
        const bool first = !m_lastPrayer.is_ok() || m_lastPrayer < day.today;
        m_lastPrayer = day.now;
        mark_changed(OM_CHANGELOC, true);
        if (first) {
            if (m_schedule.is_repeating()) {
                m_schedule.edit_repeat().adjust_interval(whole(m_schedule.get_decrement()));
            } else {
                double urgency = m_schedule.get_urgency() - m_schedule.get_decrement();
                if (urgency <= 1.0) {
                    urgency = 1.0;
                    m_schedule.set_decrement(0.0);
                } else if (maxscore > 1.0 && urgency > maxscore) {
                    urgency = maxscore;
                    m_schedule.set_decrement(0.0);
                }
                m_schedule.set_urgency(urgency);
            }
        }
    }
    if (m_prayerCount > 0) {
        --m_prayerCount;
        mark_changed(OM_CHANGELOC, true);
        if (m_prayerCount > 0) {
            return;
        }
    }
    set_manualselected(0, 0, false);
    set_autoselected(false, 0, false);
}

void OmDPrayer::reset_flags()
{
    reset_flags(OmPrayerDay::current());
}

void OmDPrayer::reset_flags(const OmPrayerDay& day)
{
    if (m_prayerCount < 1) {
        m_autoSelected = false;
    }
    m_autoReview = false;
    m_urgent = false;
    if (reviewed_today(day)) {
        return;
    }
    bool changed = false;
    if (m_manualSelected == 2) {
        m_manualSelected = 0;
        changed = true;
    }
    if (m_prayerGroup >= 0) {
        m_prayerGroup = -1;
        changed = true;
    }
    if (changed) {
        // Both are stored: the day's release is stamped as an automatic change.
        mark_changed(OM_CHANGELOC, false);
    }
}

// --- Recalculation -------------------------------------------------------------------

void OmDPrayer::read_ahead(bool objects) const
{
    if (objects) {
        om_prefetch_span(this, sizeof(OmDPrayer));
        return;
    }
    for (const OmDEvent* event : m_events.get_objects()) {
        om_prefetch_span(event, sizeof(OmDEvent));
    }
    for (const OmDJournal* journal : m_journals.get_objects()) {
        om_prefetch_span(journal, sizeof(OmDJournal));
    }
}

int OmDPrayer::recalculate(const OmDPrayerType* type, bool quiet)
{
    const bool review_only =
        type != nullptr && type->get_prayercount() == 0 && type->get_reviewcount() != 0;
    OM_PROPAGATE(m_schedule.recalculate(review_only ? m_lastReview : m_lastPrayer));
    if (type != nullptr) {
        OM_PROPAGATE(adjust_event(type->get_maxscore(), quiet));
    }
    // Every event and update carries the prayer's person. Handing it down
    // reads each child, far apart in memory, so a quiet pass does it only
    // for a prayer whose person or number of children moved.
    if (quiet && m_handedPerson == m_person && m_handedEvents == m_events.size() &&
        m_handedJournals == m_journals.size()) {
        return OmErrC_ok;
    }
    for (OmDEvent* event : m_events.get_objects()) {
        event->OmDEntry::set_person(m_person);
    }
    for (OmDJournal* journal : m_journals.get_objects()) {
        journal->OmDEntry::set_person(m_person);
    }
    m_handedPerson = m_person;
    m_handedEvents = m_events.size();
    m_handedJournals = m_journals.size();
    return OmErrC_ok;
}

OmDate OmDPrayer::next_event(const OmDate& now) const
{
    OmDate next = OmDate::C_Blank;
    for (const OmDEvent* event : m_events.get_objects()) {
        const OmDate& start = event->get_time().m_start;
        if (start.is_ok() && start > now && !event->is_complete() &&
            (!next.is_ok() || start < next)) {
            next = start;
        }
    }
    return next;
}

int OmDPrayer::adjust_event(double maxscore, bool quiet)
{
    // The ramp moves only an event-driven urgency: any other schedule is
    // left as it is without a look at the events.
    if (!m_schedule.get_event() || m_schedule.is_repeating()) {
        return OmErrC_ok;
    }
    // With the events unchanged, the first start after an earlier moment
    // is still the first after now until now reaches it.
    const OmDate now = OmDateUtils::now();
    const bool known = quiet && m_nextEventCount == m_events.size() && !(now < m_nextEventFrom) &&
                       (!m_nextEvent.is_ok() || now < m_nextEvent);
    if (!known) {
        m_nextEvent = next_event(now);
        m_nextEventFrom = now;
        m_nextEventCount = m_events.size();
    }
    const OmDate next = m_nextEvent;
    if (next.is_ok()) {
        OM_PROPAGATE(m_schedule.adjust_event(next, maxscore));
    }
    return OmErrC_ok;
}

OmPtrArray<const OmDJournal> OmDPrayer::get_updates() const
{
    OmPtrArray<const OmDJournal> updates(false);
    updates.reserve(m_journals.size());
    for (const OmDJournal* journal : m_journals.get_objects()) {
        updates.push_back(journal);
    }
    updates.sort([](const OmDJournal& a, const OmDJournal& b) {
        return OmDJournal::compare_date(a, b) ? 1 : 0;
    });
    return updates;
}

OmPtrArray<const OmDEvent> OmDPrayer::get_events(bool with_complete) const
{
    OmPtrArray<const OmDEvent> events(false);
    for (const OmDEvent* event : m_events.get_objects()) {
        if (with_complete || !event->is_complete()) {
            events.push_back(event);
        }
    }
    // Latest first with ties reversed, then turned round: earliest first,
    // ties in container order.
    events.sort(
        [](const OmDEvent& a, const OmDEvent& b) { return OmDEvent::compare_date(a, b) ? 1 : 0; });
    events.reverse();
    return events;
}
