/*
 * Creates events, expands one event into a run of copies, and turns open events around today into
 * notifications. The copies go through add_event and are filed under the same parent as the
 * original. Notifications start from get_events, which scans every event of the file and drops
 * completed or acknowledged ones; generate_notify then splits the rest by whether their start has
 * passed.
 */
#include "omeventmgr.h"

#include "LibCore/omdump.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omwallclock.h"
#include "omeventdata.h"
#include "zazorad.h"

#include <ostream>
#include <vector>

std::ostream& OmEventMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("OmEventMgr", os, indent);
    d.write_heading("Base Class");
    return ZaZoradMgr::dump(os, indent + 1);
}

OmDEvent* OmEventMgr::get_event_id(int id) const
{
    return m_ririz.get_live_object<OmDEvent>(id);
}

int OmEventMgr::add_event(OmDBObject* parent, OmDEvent*& event)
{
    event = new OmDEvent;
    OM_PROPAGATE(
        m_ririz.add_module_object(event, parent, ZaZorad::C_EventTag, ZaZorad::C_EventSpec));
    return OmErrC_ok;
}

// The count includes the event itself: with numbering, a count of 4 gives three copies numbered 1
// to 3 and the original gets 0. A count of 1 or less adds no copy. When adding a copy fails, the
// copies made before it stay.
int OmEventMgr::generate_sequence(OmDEvent& event, int count, bool use_repeat, bool number)
{
    OmDateRepeat& rule = event.edit_repeat();
    if (!rule.is_repeating() || !use_repeat) {
        for (int i = 1; i < count; ++i) {
            OmDEvent* copy = nullptr;
            OM_PROPAGATE(add_event(event.get_parent(), copy));
            copy->clone_values(event);
            // Its values show the fields it took over.
            OM_PROPAGATE(copy->update_vars());
            if (number) {
                copy->set_number_seq(i);
            }
        }
        if (number) {
            event.set_number_seq(0);
        }
        return OmErrC_ok;
    }
    const OmDate start = event.get_time().m_start;
    // Ten years of time bound the occurrences; an hour of a change is moot.
    const OmDateSlot range(start, OmDateUtils::now() + OmDuration(C_SequenceDays, 0, 0), true);
    std::vector<OmDateSlot> occurrences;
    // For a daily rule from 1 March and a count of 4, 1 March is skipped below and the copies land
    // on 2, 3 and 4 March. A rule with too few occurrences in the range gives fewer copies and
    // still returns ok.
    OM_PROPAGATE(rule.generate_slots(OmDateSlot(start), range, count + 1, &event, occurrences));
    // The event itself is the first of the series: the copies take the
    // occurrences after it, never its own date a second time.
    int made = 0;
    for (const OmDateSlot& slot : occurrences) {
        if (made + 1 >= count) {
            break;
        }
        if (!(start < slot.m_start)) {
            continue;
        }
        OmDEvent* copy = nullptr;
        OM_PROPAGATE(add_event(event.get_parent(), copy));
        copy->clone_values(event);
        copy->set_time(slot);
        // Must follow set_time, so that the values show the copy's own date and not the cloned
        // one.
        OM_PROPAGATE(copy->update_vars());
        ++made;
        if (number) {
            copy->set_number_seq(made);
        }
    }
    rule.set_norepeat(false);
    if (number) {
        event.set_number_seq(0);
    }
    return OmErrC_ok;
}

OmPtrArray<OmDEvent> OmEventMgr::get_events(const OmDateSlot& slot) const
{
    OmPtrArray<OmDEvent> events(false);
    // A slot that is not ok sets no limit in time: every open event is listed.
    const bool all = !slot.is_ok();
    const OmDate now = OmDateUtils::now();
    for (OmDEvent* event : m_data.m_allevents.get_objects()) {
        if (event->is_acknowleged_at(now) || event->is_complete()) {
            continue;
        }
        if (all || slot.within(event->get_time().m_start)) {
            events.push_back(event);
        }
    }
    return events;
}

OmPtrArray<OmNotifyItem> OmEventMgr::generate_notify() const
{
    OmPtrArray<OmNotifyItem> items(true);
    const OmDate now = OmDateUtils::now();
    // Fourteen calendar days back: in 24-hour days the window starts a day
    // early just after midnight past a change of the clocks.
    const OmDateSlot window(OmDateUtils::start_day(OmWallClock::add_days(now, -C_NotifyDays)),
                            OmDateUtils::end_day(now));
    const OmPtrArray<OmDEvent> events = get_events(window);
    for (int i = 0; i < events.size(); ++i) {
        const OmDEvent* event = events[i];
        const OmId id(event->get_id(), -1, -1);
        // At 10:00, an event starting at 18:00 today becomes "Event Today"; one that started at
        // 09:00, at exactly 10:00 or three days ago becomes "Event Now". The window ends with
        // today, so tomorrow's events raise nothing.
        if (event->get_time().m_start > now) {
            items.push_back(new OmNotifyItem("Event Today: " + event->get_summary(), id,
                                             ZaZorad::C_NotifyEventToday, 50.0, OmDate::C_Blank));
        } else {
            items.push_back(new OmNotifyItem("Event Now: " + event->get_summary(), id,
                                             ZaZorad::C_NotifyEventNow, 200.0, OmDate::C_Blank));
        }
    }
    return items;
}
