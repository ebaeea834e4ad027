// One notification about an object of the open database: its message, the
// object, its kind (scheme id), its place in the list and when it is due.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibObject/object/omid.h"

#include <cstdint>
#include <iosfwd>
#include <string>

class OmNotifyItem
{
public:
    // A blank schedule means due now.
    OmNotifyItem(const std::string& message, const OmId& object_id, int scheme, double priority,
                 const OmDate& schedule);
    OmNotifyItem(const OmNotifyItem& other) = default;
    OmNotifyItem& operator=(const OmNotifyItem& other) = default;
    virtual ~OmNotifyItem() = default;

    void set_defaults(bool all = true);

    // The priority takes no part: items that differ only in it are the same
    // notification.
    bool operator==(const OmNotifyItem& other) const;
    bool operator!=(const OmNotifyItem& other) const { return !(*this == other); }

    const std::string& get_message() const { return m_message; }
    const OmId& get_object_id() const { return m_objectId; }
    int get_scheme() const { return m_scheme; }
    double get_priority() const { return m_priority; }
    const OmDate& get_schedule() const { return m_schedule; }
    // The item's place among the items a whole pass offers, for equal
    // priorities (0: after the last one offered). Takes no part in equality.
    std::uint64_t get_order() const { return m_order; }
    void set_order(std::uint64_t order) { m_order = order; }

    // True when a's priority is at most b's: the array sort puts items in
    // descending priority with it, equal ones in their order.
    static bool compare_priority(const OmNotifyItem& a, const OmNotifyItem& b);
    // True when a's scheme id is at least b's.
    static bool compare_scheme(const OmNotifyItem& a, const OmNotifyItem& b);

    virtual std::ostream& dump(std::ostream& os, int indent) const;

private:
    std::string m_message;
    OmId m_objectId;
    int m_scheme = -1;
    double m_priority = 0.0;
    OmDate m_schedule;
    std::uint64_t m_order = 0;
};

std::ostream& operator<<(std::ostream& os, const OmNotifyItem& item);
