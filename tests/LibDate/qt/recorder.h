// Receives the answers of the date dialogs through their callbacks.
#pragma once

#include "LibDate/date/omdateslot.h"
#include "LibObject/object/omid.h"

#include <QObject>

#include <vector>

class SlotRecorder : public QObject
{
    Q_OBJECT
public:
    std::vector<OmDateSlot> m_slots;
    std::vector<OmId> m_ids;

public Q_SLOTS:
    void got_slot(OmDateSlot slot) { m_slots.push_back(slot); }
    void got_slot_id(OmDateSlot slot, OmId id)
    {
        m_slots.push_back(slot);
        m_ids.push_back(id);
    }
};
