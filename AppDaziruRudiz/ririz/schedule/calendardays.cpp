/*
 * Lays out the days of a window once and lets each calendar walk over them. The constructor fixes
 * the days in ascending order; walk then picks the day type that decides each day and hands its
 * slices to the visitor. Slices hold keys instead of dates, and moment turns a key and a day index
 * into a date when asked. Slices, moments and names are worked out on first use and kept in
 * mutable members, so const methods write too, and threads sharing one object need a lock.
 */
#include "calendardays.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "calendarexceptionindex.h"
#include "daytype.h"
#include "resourcecalendar.h"
#include "resourcecalentry.h"
#include "timetype.h"

#include <algorithm>

// The zone decides which day this is: 23:30 at Greenwich is already 00:30 of the next day one hour
// east.
OmDateDetails CalendarDays::day_of(const OmDate& date, int zone)
{
    OmDateDetails day(date, zone);
    day.m_hour = 0;
    day.m_minute = 0;
    day.m_second = 0;
    day.m_micro = 0;
    return day;
}

CalendarDays::CalendarDays(const OmDate& start, const OmDate& end, const ResourceCalendar& defaults,
                           const Zizev& ririz)
    : m_defaults(defaults), m_ririz(ririz), m_zone(omlocale()->get_timezone()), m_end(end)
{
    OmDateDetails day = day_of(start, m_zone);
    OmDate midnight = day.get_date(m_zone);

    // This array is gone when the constructor ends, but the days keep pointers to the entries in
    // common, so the default calendar's entries must outlive their use here.
    OmPtrArray<ResourceCalEntry> entries(false);
    for (int i = 0; i < defaults.get_nentries(); ++i) {
        entries += defaults.get_entry_by_index(i);
    }
    CalendarExceptionIndex common(entries);

    // The day on which end falls is included, as its midnight is not after end.
    while (midnight.is_ok() && !(midnight > end)) {
        // The window ends at 22:59:59: an exception starting later that
        // day, or ending exactly at midnight, does not decide it.
        OmDateDetails late(day);
        late.m_hour = 22;
        late.m_minute = 59;
        late.m_second = 59;
        const OmDateSlot window(midnight, late.get_date(m_zone));
        m_day.push_back({midnight, window, day, common.winner(window, day.m_dayWeek)});
        // Steps the calendar field, not 24 hours, so a day of 23 or 25 hours does not shift the
        // midnights after it. 31 January becomes day 32, which has to be carried to 1 February,
        // weekday included, before the next pass reads m_dayWeek.
        day.m_dayMonth += 1;
        day.recalculate();
        midnight = day.get_date(m_zone);
    }
}

CalendarDays::~CalendarDays() = default;

int CalendarDays::first_day(const OmDate& from, const OmDate& to) const
{
    if (omlocale()->get_timezone() != m_zone || to > m_end) {
        return -1;
    }
    OmDateDetails day = day_of(from, m_zone);
    const OmDate midnight = day.get_date(m_zone);
    // The binary search relies on the ascending midnights. A date at 15:30 on the third day finds
    // index 2; an end before m_end is accepted as well, so the caller has to work out its own
    // stop.
    const auto it = std::lower_bound(m_day.begin(), m_day.end(), midnight,
                                     [](const Day& d, const OmDate& m) { return d.midnight < m; });
    // The same day with the same fields: the walk from there is this one.
    if (it == m_day.end() || !(it->midnight == midnight) || !(it->details == day)) {
        return -1;
    }
    return static_cast<int>(it - m_day.begin());
}

bool CalendarDays::serves(const ResourceCalendar& defaults, const Zizev& ririz) const
{
    // Compares addresses, not contents: a calendar edited in place still matches, while the
    // exceptions and slices kept here are those read earlier.
    return &defaults == &m_defaults && &ririz == &m_ririz && omlocale()->get_timezone() == m_zone;
}

int CalendarDays::walk(const ResourceCalendar& calendar, const ResourceCalendar& defaults,
                       int first, int stop, const Visit& visit) const
{
    // A day without exception takes its weekday's day type: found once.
    const auto follow_links = [](const DayType* found, const ResourceCalendar* holder,
                                 int weekday) {
        // Five links at most, so day types that refer to each other cannot loop forever: going
        // from A to B and back, the fifth link ends on B, whose own slices then count. References
        // are ids within the holder, and an unknown one gives null.
        for (int link = 0; found != nullptr && found->has_references() && link < 5; ++link) {
            found = holder->get_daytype_by_id(found->get_reference(weekday));
        }
        return found;
    };
    const Slices* standard[7];
    for (int w = 0; w < 7; ++w) {
        const DayType* found = calendar.get_standard_day(w);
        const ResourceCalendar* holder = &calendar;
        // The default calendar steps in only when this one has no standard day at all; a standard
        // day whose links lead nowhere leaves the weekday without work.
        if (found == nullptr) {
            found = defaults.get_standard_day(w);
            holder = &defaults;
        }
        found = follow_links(found, holder, w);
        standard[w] = found != nullptr ? &slices_of(*found) : nullptr;
    }

    // Each calendar's exceptions are found through an index that follows
    // the walk, so a calendar with many exceptions costs no scan per day;
    // the default calendar's are the days' own.
    OmPtrArray<ResourceCalEntry> entries(false);
    for (int i = 0; i < calendar.get_nentries(); ++i) {
        entries += calendar.get_entry_by_index(i);
    }
    // Made anew for each walk, because an index only moves forward. Starting at a later day is
    // fine: the first call admits the exceptions that began before it.
    CalendarExceptionIndex own(entries);
    for (int i = first; i < stop && i < size(); ++i) {
        const Day& day = m_day[static_cast<std::size_t>(i)];
        const int weekday = day.details.m_dayWeek;
        const DayType* found = nullptr;
        const ResourceCalendar* holder = nullptr;
        if (const ResourceCalEntry* e = own.winner(day.window, weekday)) {
            found = calendar.get_daytype_by_id(e->get_daytype());
            holder = &calendar;
        }
        // An own exception whose day type is unknown gives way to the default calendar's, and that
        // one in turn to the standard day.
        if (found == nullptr && day.common != nullptr) {
            found = defaults.get_daytype_by_id(day.common->get_daytype());
            holder = &defaults;
        }
        const Slices* day_slices = nullptr;
        if (found == nullptr) {
            day_slices = weekday >= 0 && weekday < 7 ? standard[weekday] : nullptr;
        } else {
            // Once an exception's day type is found there is no way back to the standard day:
            // broken links mean the day is passed over.
            found = follow_links(found, holder, weekday);
            day_slices = found != nullptr ? &slices_of(*found) : nullptr;
        }
        if (day_slices != nullptr) {
            OM_PROPAGATE(visit(i, *day_slices));
        }
    }
    return OmErrC_ok;
}

int CalendarDays::moment_key(int seconds) const
{
    const auto found = m_momentKey.find(seconds);
    if (found != m_momentKey.end()) {
        return found->second;
    }
    auto moments = std::make_unique<Moments>();
    moments->seconds = seconds;
    // Sized in full at once and held by pointer, so references handed out by moment stay good when
    // later keys make m_moments grow.
    moments->at.resize(m_day.size());
    moments->known.assign(m_day.size(), 0);
    m_moments.push_back(std::move(moments));
    const int key = static_cast<int>(m_moments.size()) - 1;
    m_momentKey.emplace(seconds, key);
    return key;
}

const OmDate& CalendarDays::moment(int key, int index) const
{
    Moments& moments = *m_moments[static_cast<std::size_t>(key)];
    const auto i = static_cast<std::size_t>(index);
    if (moments.known[i] == 0) {
        const Day& d = m_day[i];
        if (m_zone == 0) {
            // Greenwich: the clocks never change.
            moments.at[i] = d.midnight + OmDuration(moments.seconds);
        } else {
            // Sets the seconds as a wall clock field. Where the clocks went forward an hour that
            // night, midnight plus 32400 seconds would read 10:00, not 09:00.
            OmDateDetails at(d.details);
            at.m_hour = 0;
            at.m_minute = 0;
            at.m_second = moments.seconds;
            at.m_micro = 0;
            moments.at[i] = at.get_date(m_zone);
        }
        moments.known[i] = 1;
    }
    return moments.at[i];
}

const CalendarDays::Slices& CalendarDays::slices_of(const DayType& daytype) const
{
    // Keyed by the day type's address and filled once. A day type with no usable slice still gets
    // an entry with empty lists, and walk still visits its days.
    std::unique_ptr<Slices>& found = m_slices[&daytype];
    if (found) {
        return *found;
    }
    found = std::make_unique<Slices>();
    for (int i = 0; i < daytype.get_nentries(); ++i) {
        const DayTypeEntry* e = daytype.get_entry_by_index(i);
        if (e == nullptr) {
            continue;
        }
        const TimeType* type = m_ririz.get_timetype_by_id(e->get_timetype());
        if (type == nullptr) {
            continue;
        }
        // Time types with the same name share one index.
        const auto named = std::find(m_name.begin(), m_name.end(), type->get_name());
        const int name = static_cast<int>(named - m_name.begin());
        if (named == m_name.end()) {
            m_name.push_back(type->get_name());
        }
        found->slices.push_back({moment_key(e->get_start()), moment_key(e->get_end()), name});
        const int id = e->get_timetype();
        if (id >= 0 && std::find(found->timetypes.begin(), found->timetypes.end(), id) ==
                           found->timetypes.end()) {
            found->timetypes.push_back(id);
        }
    }
    return *found;
}
