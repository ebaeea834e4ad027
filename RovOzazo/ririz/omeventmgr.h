// The event module's manager: finds and adds events, turns a repeating event
// into a run of single events, lists the open events of a period and makes
// the event notifications.
#pragma once

#include "zazoradmgr.h"

class OmDBObject;
class OmDateSlot;
class OmDEvent;
class OmEventData;

class OmEventMgr : public ZaZoradMgr
{
public:
    OmEventMgr(ZaZorad& ririz, OmEventData& data) : ZaZoradMgr(ririz), m_data(data) {}
    OmEventMgr(const OmEventMgr& other) = default;
    OmEventMgr& operator=(const OmEventMgr& other)
    {
        ZaZoradMgr::operator=(other);
        return *this;
    }

    std::ostream& dump(std::ostream& os, int indent) const override;
    OmPtrArray<OmNotifyItem> generate_notify() const override;

    OmDEvent* get_event_id(int id) const;
    // On a refusal the database did not take, event is null again.
    int add_event(OmDBObject* parent, OmDEvent*& event);
    int generate_sequence(OmDEvent& event, int count, bool use_repeat, bool number);
    // Not owning: the database owns the events.
    OmPtrArray<OmDEvent> get_events(const OmDateSlot& slot) const;

    // How far ahead a sequence that follows the repeat rule may reach.
    static constexpr int C_SequenceDays = 3650;
    // How far back an open event still raises a notification.
    static constexpr int C_NotifyDays = 14;

private:
    OmEventData& m_data;
};
