#include "omcalendar.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/omprefetch.h"
#include "LibObject/object/omidlist.h"
#include "LibObject/object/omsrlobject.h"
#include "omcalendarorderkey.h"

#include <algorithm>
#include <ostream>
#include <vector>

namespace
{
const char* const C_CalendarClassName = "OmCalendar";
} // namespace

OmCalendar::OmCalendar()
{
    set_defaults(false);
}

OmCalendar::OmCalendar(const OmCalendar& other) : OmObject(other)
{
    set_defaults(false);
    *this = other;
}

OmCalendar::~OmCalendar() = default;

OmCalendar& OmCalendar::operator=(const OmCalendar& other)
{
    if (this == &other) {
        return *this;
    }
    OmObject::operator=(other);
    m_entry.clear();
    for (const OmCalendarEntry* entry : other.m_entry) {
        m_entry.push_back(new OmCalendarEntry(*entry));
    }
    m_updateCount = other.m_updateCount;
    return *this;
}

bool OmCalendar::operator==(const OmCalendar& other) const
{
    return OmObject::operator==(other) && m_entry == other.m_entry &&
           m_updateCount == other.m_updateCount;
}

int OmCalendar::create_omobject(OmObject*& out, const OmObject* proto)
{
    out = nullptr;
    return om_create_object<OmCalendar>(out, proto, C_CalendarClassName);
}

void OmCalendar::register_omobject()
{
    register_objectname<OmCalendar>(C_CalendarClassName);
}

void OmCalendar::set_defaults(bool full)
{
    if (full) {
        OmObject::set_defaults(true);
    }
    m_entry.clear();
    m_spare.clear();
    m_sorted = false;
    m_updateCount = 0;
    m_reporters.clear();
    register_omobject();
}

int OmCalendar::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    OmSrlObjectArray<OmCalendarEntry> entries(m_entry, version);
    OM_PROPAGATE(serialise_object(in, out, tag, "Entry", entries));
    OM_PROPAGATE(OmObject::serialise(in, out, "OmObject", version));
    return OmErrC_ok;
}

std::ostream& OmCalendar::dump(std::ostream& os, int indent) const
{
    OmDump d(C_CalendarClassName, os, indent);
    for (int i = 0; i < m_entry.size(); ++i) {
        d.write_heading("m_entry", i);
        m_entry[i]->dump(d.get_stream(), d.get_indent() + 1);
    }
    d.add("m_updateCount", m_updateCount);
    d.write_heading("OmObject");
    OmObject::dump(d.get_stream(), d.get_indent() + 1);
    return os;
}

int OmCalendar::add_entry(OmCalendarEntry* entry)
{
    if (entry == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
    }
    if (!entry->get_time().m_start.is_ok()) {
        delete entry;
        return OmErrC_ok;
    }
    m_entry.push_back(entry);
    m_sorted = false;
    return OmErrC_ok;
}

void OmCalendar::add_entry(const OmId& id, int data_type, int grouping, const std::string& image,
                           const std::string& summary, const std::string& details,
                           const OmDateSlot& time, const std::string& group, int view_type,
                           int priority, bool highlighted)
{
    if (!time.m_start.is_ok()) {
        return;
    }
    // An entry someone connected to is not handed on.
    while (!m_spare.empty() && m_spare.back()->get_connection_data() != nullptr) {
        m_spare.remove(m_spare.size() - 1);
    }
    if (m_spare.empty()) {
        m_entry.push_back(new OmCalendarEntry(id, data_type, grouping, image, summary, details,
                                              time, group, view_type, priority, highlighted));
    } else {
        // The entries set aside lie scattered: ask for one a few calls ahead.
        if (m_spare.size() > C_ReadAhead) {
            om_prefetch_lines(m_spare[m_spare.size() - 1 - C_ReadAhead],
                              sizeof(OmCalendarEntry) / C_CacheLine + 1);
        }
        OmCalendarEntry* entry = m_spare.take(m_spare.size() - 1);
        entry->assign(id, data_type, grouping, image, summary, details, time, group, view_type,
                      priority, highlighted);
        m_entry.push_back(entry);
    }
    m_sorted = false;
}

void OmCalendar::remove_all()
{
    m_spare.clear();
    m_spare.take_all(m_entry);
    ++m_updateCount;
    m_sorted = true;
}

int OmCalendar::sort()
{
    if (m_sorted) {
        return OmErrC_ok;
    }
    if (m_entry.size() > 1) {
        // Ascending start, equal starts in their earlier order: a stable sort
        // with a strict comparator gives exactly the order of the insertion
        // rule. The starts are copied out in one pass and sorted as compact
        // keys, so the sort does not visit the scattered entries again.
        std::vector<OmCalendarOrderKey>& keys = m_sortKeys;
        keys.clear();
        keys.reserve(static_cast<std::size_t>(m_entry.size()));
        for (int i = 0; i < m_entry.size(); ++i) {
            if (i + C_ReadAhead < m_entry.size()) {
                om_prefetch(&m_entry[i + C_ReadAhead]->get_time());
            }
            keys.emplace_back(0, m_entry[i]->get_time().m_start, static_cast<std::uint32_t>(i));
        }
        OmCalendarOrderKey::sort(keys, m_sortSpace);
        // The entries in their new order, then (not owned there) the old
        // list behind them, which leaves the calendar's list empty with
        // its memory kept; the new order moves in. None is deleted.
        const int n = m_entry.size();
        m_sortOrder.clear();
        m_sortOrder.reserve(2 * n);
        for (const OmCalendarOrderKey& key : keys) {
            m_sortOrder.push_back(m_entry[static_cast<int>(key.m_index)]);
        }
        m_sortOrder.take_all(m_entry);
        for (int i = 0; i < n; ++i) {
            m_entry.push_back(m_sortOrder[i]);
        }
        m_sortOrder.clear();
    }
    m_sorted = true;
    ++m_updateCount;
    return OmErrC_ok;
}

OmCalendarEntry* OmCalendar::get_entry_no(int index) const
{
    if (index < 0 || index >= m_entry.size()) {
        return nullptr;
    }
    return m_entry[index];
}

void OmCalendar::mark_entries(const OmIdList& ids)
{
    for (OmCalendarEntry* entry : m_entry) {
        entry->set_highlighted(ids.is_marked(entry->get_id()));
    }
}

int OmCalendar::add_reporter(OmCalendarReporter* reporter)
{
    if (reporter == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: nentry != nullptr");
    }
    m_reporters.push_back(reporter);
    return OmErrC_ok;
}

void OmCalendar::remove_reporters()
{
    m_reporters.clear();
}

OmCalendarReporter* OmCalendar::get_reporter_by_index(int index) const
{
    if (index < 0 || index >= m_reporters.size()) {
        return nullptr;
    }
    return m_reporters[index];
}

std::ostream& operator<<(std::ostream& os, const OmCalendar& calendar)
{
    return calendar.dump(os, 0);
}
