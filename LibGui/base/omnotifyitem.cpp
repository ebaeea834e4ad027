/*
 * Carries the data of one notification and defines when two count as the same one, which the
 * notification list relies on to tell new items from known ones.
 */
#include "omnotifyitem.h"

#include "LibCore/omdump.h"

#include <ostream>

OmNotifyItem::OmNotifyItem(const std::string& message, const OmId& object_id, int scheme,
                           double priority, const OmDate& schedule)
{
    // Leaves the order at 0, which makes OmNotifyList::add number the item itself.
    set_defaults(true);
    m_message = message;
    m_objectId = object_id;
    m_scheme = scheme;
    m_priority = priority;
    m_schedule = schedule;
}

void OmNotifyItem::set_defaults(bool)
{
    m_message.clear();
    m_objectId.set_defaults();
    // Below every scheme id that counts in OmNotifyList::get_notify_state, whose search for the
    // highest also starts at -1.
    m_scheme = -1;
    m_priority = 0.0;
    m_schedule.set_blank();
    m_order = 0;
}

bool OmNotifyItem::operator==(const OmNotifyItem& other) const
{
    // The object first: a list is searched for an item on every update, and
    // most items differ in it, which is cheaper to tell than the message.
    return m_objectId == other.m_objectId && m_scheme == other.m_scheme &&
           m_message == other.m_message && m_schedule == other.m_schedule;
}

bool OmNotifyItem::compare_priority(const OmNotifyItem& a, const OmNotifyItem& b)
{
    // Also true for equal priorities, so this is no strict ordering of the kind std::sort
    // requires.
    return a.m_priority <= b.m_priority;
}

bool OmNotifyItem::compare_scheme(const OmNotifyItem& a, const OmNotifyItem& b)
{
    return a.m_scheme >= b.m_scheme;
}

std::ostream& OmNotifyItem::dump(std::ostream& os, int indent) const
{
    OmDump d("OmNotifyItem", os, indent);
    d.add("m_message", m_message);
    d.add("m_objectId", m_objectId.to_string());
    d.add("m_scheme", m_scheme);
    d.add("m_priority", m_priority);
    d.add("m_schedule", m_schedule);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmNotifyItem& item)
{
    return item.dump(os, 0);
}
