#include "entryspent.h"

#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/project/fixedtimesindex.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/omdump.h"
#include "LibCore/omprefetch.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omsrlobject.h"
#include "LibObject/object/omsrlvalue.h"
#include "entrylazypart.h"
#include "ririzentry.h"

#include <ostream>

EntrySpent::EntrySpent()
{
    // The sessions start empty and the time spent at none: only the blank
    // dates differ from the members' own defaults.
    m_currentSession.m_date = OmDateSlot::C_Blank;
    m_closed = OmDate::C_Blank;
}

EntrySpent::EntrySpent(const EntrySpent& other) : OmDBObjectChild<RirizEntry>(other)
{
    set_defaults(true);
    *this = other;
}

EntrySpent::~EntrySpent() = default;

EntrySpent& EntrySpent::operator=(const EntrySpent& other)
{
    if (this != &other) {
        if (m_session.size() > 0 || other.m_session.size() > 0) {
            FixedTimesIndex::forget();
        }
        m_session = other.m_session;
        m_currentSession = other.m_currentSession;
        m_timeSpent = other.m_timeSpent;
        m_closed = other.m_closed;
    }
    return *this;
}

bool EntrySpent::operator==(const EntrySpent& other) const
{
    return m_session == other.m_session && m_timeSpent == other.m_timeSpent &&
           m_closed == other.m_closed;
}

bool EntrySpent::is_blank() const
{
    const EntrySpent& blank = EntryLazyPart<EntrySpent>::blank();
    return m_session.size() == 0 && m_currentSession.m_date == blank.m_currentSession.m_date &&
           m_currentSession.m_id == blank.m_currentSession.m_id && m_timeSpent == OmDuration() &&
           m_closed == blank.m_closed;
}

void EntrySpent::set_defaults(bool)
{
    if (m_session.size() > 0) {
        FixedTimesIndex::forget();
    }
    m_session.clear();
    // The running session's resource id stays as it is.
    m_currentSession.m_date = OmDateSlot::C_Blank;
    m_timeSpent = OmDuration();
    m_closed = OmDate::C_Blank;
}

int EntrySpent::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    if (m_ownerObject == nullptr) {
        return OmErrC_ok;
    }
    if (out == nullptr || m_session.size() > 0) {
        if (in != nullptr) {
            FixedTimesIndex::forget();
        }
        OmSrlObject<OmDateSet> sessions(m_session, version);
        OM_SRL_PROPAGATE(m_ownerObject->serialise_object(in, out, tag, "se", sessions));
    }
    OmSrlValue<OmDate> closed(m_closed, OmDate::C_Blank, -1);
    OM_SRL_PROPAGATE(m_ownerObject->serialise_value(in, out, tag, "cl", closed));
    return OmErrC_ok;
}

std::ostream& EntrySpent::dump(std::ostream& os, int indent) const
{
    OmDump d("EntrySpent", os, indent);
    d.write_heading("m_session");
    m_session.dump(os, indent + 1);
    d.add("m_currentSession", m_currentSession);
    d.add("m_timeSpent", m_timeSpent);
    d.add("m_closed", m_closed);
    return os;
}

std::ostream& operator<<(std::ostream& os, const EntrySpent& spent)
{
    return spent.dump(os, 0);
}

void EntrySpent::changed()
{
    if (m_ownerObject != nullptr) {
        m_ownerObject->mark_changed(OM_CHANGELOC, true);
    }
}

OmDateSet& EntrySpent::edit_session()
{
    // Whatever the caller does to the sessions is a change of the entry.
    changed();
    FixedTimesIndex::forget();
    return m_session;
}

void EntrySpent::set_closed(const OmDate& date)
{
    if (m_closed != date) {
        m_closed = date;
        changed();
    }
}

int EntrySpent::update_session()
{
    const long before = m_owner != nullptr ? m_owner->get_last_plan_change() : -1;
    if (!extend_session()) {
        return OmErrC_ok;
    }
    // Booked each second while the session runs: the plan a copy worked out
    // a moment before still stands for the entry.
    if (m_owner != nullptr) {
        m_owner->note_session_tick(before);
    }
    return OmErrC_ok;
}

bool EntrySpent::extend_session()
{
    if (m_currentSession.m_date.m_start.is_blank()) {
        return false;
    }
    const OmDate now = OmDateUtils::now();
    m_currentSession.m_date = OmDateSlot(m_currentSession.m_date.m_start, now, true);
    m_session.add(m_currentSession.m_date, m_currentSession.m_id);
    FixedTimesIndex::forget();
    // The time worked so far is stored: it must reach the journal too.
    changed();
    return true;
}

int EntrySpent::start_session(int resource)
{
    OM_PROPAGATE(stop_session());
    const OmDate now = OmDateUtils::now();
    m_currentSession.m_id = resource;
    m_currentSession.m_date = OmDateSlot(now, now);
    extend_session();
    if (m_ownerObject != nullptr) {
        OM_PROPAGATE(m_ownerObject->run_trigger_script(RirizEntry::C_StartTrigger));
    }
    // Work under way from now: the rest of it, and what follows, is
    // planned after it.
    if (m_owner != nullptr) {
        m_owner->request_plan();
    }
    return OmErrC_ok;
}

int EntrySpent::stop_session()
{
    const int resource = m_currentSession.m_id;
    extend_session();
    m_currentSession.m_id = -1;
    m_currentSession.m_date = OmDateSlot::C_Blank;
    if (m_owner != nullptr) {
        OM_PROPAGATE(m_owner->edit_plan().rationalise_plans(resource));
    }
    if (m_ownerObject != nullptr) {
        OM_PROPAGATE(m_ownerObject->run_trigger_script(RirizEntry::C_StopTrigger));
    }
    changed();
    // The work done and the plans trimmed to what is left: a new plan.
    if (m_owner != nullptr) {
        m_owner->request_plan();
    }
    return OmErrC_ok;
}

int EntrySpent::add_session(const OmDate& date, const OmDuration& duration, int resource)
{
    const Zizev* ririz = m_owner != nullptr ? m_owner->get_ririz() : nullptr;
    if (ririz == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: ririz != nullptr");
    }
    const OmDateSlot day = OmDateUtils::day_slot(date);
    FixedTimesIndex* index = FixedTimesIndex::open_for(*ririz);
    // A booking is a change of the entry like any other; an open index of
    // the fixed times takes the booked slots in.
    // The booked hours are work done and time the resource is taken: the
    // plan follows at once.
    const auto booked_changed = [&](const OmDateSet& added) {
        if (m_ownerObject != nullptr) {
            m_ownerObject->mark_changed(OM_CHANGELOC, true);
        }
        m_owner->request_plan();
        if (index != nullptr) {
            for (int i = 0; i < added.size(); ++i) {
                index->booked(m_owner->get_id(), added[i].m_date, added[i].m_id);
            }
        }
    };
    if (date != day.m_start) {
        OmDateSet one;
        one.add(OmDateSlot(date, date + duration, true), resource);
        for (int i = 0; i < one.size(); ++i) {
            m_session.add(one[i].m_date, one[i].m_id);
        }
        booked_changed(one);
        return OmErrC_ok;
    }
    // Only free slots that meet the day are booked, and at most the
    // duration of each, so free time up to the day's end plus the duration
    // books the same as free time over a whole year, without gathering a
    // year of the project's fixed times for every booking.
    const OmDuration reach = duration > OmDuration() ? duration : OmDuration();
    const OmDate span_end = day.m_end + reach;
    OmDateSet free_time;
    free_time.add(OmDateSlot(day.m_start, span_end), resource);
    OM_PROPAGATE(ririz->remove_fixed(free_time, OmDateSlot(span_end), resource, true));
    OmDuration left = duration;
    OmDateSet booked;
    for (int i = 0; i < free_time.size() && left > OmDuration(); ++i) {
        const OmDateSlot slot = free_time[i].m_date;
        if (!OmDateSlot::intersects(slot, day)) {
            continue;
        }
        const OmDuration length = slot.m_end - slot.m_start;
        const OmDateSlot used =
            left < length ? OmDateSlot(slot.m_start, slot.m_start + left) : slot;
        booked.add(used, resource);
        left -= used.m_end - used.m_start;
    }
    if (left > OmDuration()) {
        // The rest from the start of the day, over other entries' time but
        // around the hours this entry already holds for the resource, this
        // booking's included: laid over them it would merge with them, and
        // hours booked would be lost.
        OmDateSet taken = booked;
        for (int i = 0; i < m_session.size(); ++i) {
            if (m_session[i].m_id == resource) {
                taken.add(m_session[i].m_date, resource);
            }
        }
        OmDateSet rest;
        rest.add(OmDateSlot(day.m_start, day.m_start + left + taken.duration()), resource);
        for (int i = 0; i < taken.size(); ++i) {
            rest.subtract(taken[i].m_date, -1);
        }
        for (int i = 0; i < rest.size() && left > OmDuration(); ++i) {
            const OmDateSlot slot = rest[i].m_date;
            const OmDuration length = slot.m_end - slot.m_start;
            const OmDateSlot used =
                left < length ? OmDateSlot(slot.m_start, slot.m_start + left) : slot;
            booked.add(used, resource);
            left -= used.m_end - used.m_start;
        }
    }
    for (int i = 0; i < booked.size(); ++i) {
        m_session.add(booked[i].m_date, booked[i].m_id);
    }
    booked_changed(booked);
    return OmErrC_ok;
}

int EntrySpent::recalculate_spent(bool recalc)
{
    if (!recalc || m_owner == nullptr) {
        return OmErrC_ok;
    }
    m_timeSpent = worked_total(*m_owner, m_session);
    return OmErrC_ok;
}

OmDuration EntrySpent::worked_total(const RirizEntry& entry, const OmDateSet& sessions)
{
    OmDuration total;
    for (int c = 0, nkids = entry.get_nchildren(); c < nkids; ++c) {
        const RirizEntry* child = entry.get_child_no(c);
        if (child != nullptr) {
            total += child->get_spent().get_time_spent();
        }
    }
    if (sessions.size() == 0 && entry.get_nchildren() == 0 && entry.get_entrytype() == 'J') {
        const OmDateSlot& slot = entry.get_etime().get_orig_date();
        total += slot.m_end - slot.m_start;
    } else {
        total += sessions.duration();
    }
    return total;
}

int EntrySpent::detailed_query(const OmDateSlot& range, OmCalendar& calendar, int resource) const
{
    if (m_owner == nullptr || m_session.size() == 0 || m_session.start() > range.m_end ||
        m_session.end() < range.m_start) {
        return OmErrC_ok;
    }
    const RirizEntry& entry = *m_owner;
    // The entry's grouping is the same for each of its sessions.
    std::string group;
    int priority = 0;
    bool grouped = false;
    // The sessions lie scattered in memory and each is read once: ask for
    // the first few at once and then each a few steps ahead, so the waits
    // for them overlap.
    const int n = m_session.size();
    const auto ask = [this](int i) { om_prefetch_span(&m_session[i], sizeof(OmDateSetEntry)); };
    for (int i = 0; i < n && i < C_ReadAhead; ++i) {
        ask(i);
    }
    for (int i = 0; i < n; ++i) {
        if (i + C_ReadAhead < n) {
            ask(i + C_ReadAhead);
        }
        const OmDateSetEntry& s = m_session[i];
        OmDateSlot overlap;
        if (s.m_id != resource || !OmDateSlot::intersection(s.m_date, range, overlap)) {
            continue;
        }
        if (!grouped) {
            group = RirizDisplay::get_display_group(entry);
            priority = RirizDisplay::get_display_priority(entry);
            grouped = true;
        }
        calendar.add_entry(OmId(entry.get_id(), RirizEntry::get_sequence(i, 's'), -1), 's',
                           RirizDisplay::get_group_number(entry, 's'), RirizDisplay::get_image('s'),
                           entry.get_summary(), std::string(), overlap, group, priority, 0, false);
    }
    return OmErrC_ok;
}

int EntrySpent::remove_fixed(OmDateSet& free_time, int resource) const
{
    if (free_time.size() == 0 || m_session.size() == 0) {
        return OmErrC_ok;
    }
    // Called for every entry of the project per booking or plan, so slots
    // the free time cannot meet are passed over before any cutting.
    const OmDateSlot span = free_time.extent();
    for (int i = 0; i < m_session.size(); ++i) {
        const OmDateSetEntry& s = m_session[i];
        if ((resource < 0 || s.m_id == resource) && !OmDateSet::misses(s.m_date, span)) {
            free_time.subtract(s.m_date, -1);
        }
    }
    return OmErrC_ok;
}
