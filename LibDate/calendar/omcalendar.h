// A calendar: an owning list of dated entries kept in start order, the
// report generators of its views and the update count that queries compare.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibObject/object/omobject.h"
#include "omcalendarentry.h"
#include "omcalendarorderkey.h"
#include "omcalendarreporter.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

class OmIdList;

class OmCalendar : public OmObject
{
public:
    OmCalendar();
    OmCalendar(const OmCalendar& other);
    OmCalendar& operator=(const OmCalendar& other);
    ~OmCalendar() override;

    bool operator==(const OmCalendar& other) const;
    bool operator!=(const OmCalendar& other) const { return !(*this == other); }

    static int create_omobject(OmObject*& out, const OmObject* proto);
    void register_omobject() override;
    void set_defaults(bool full);
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    std::ostream& dump(std::ostream& os, int indent) const override;

    // Takes ownership; an entry without a real start is dropped.
    int add_entry(OmCalendarEntry* entry);
    // The same for an entry made of these values (as the entry's
    // constructor takes them): one that remove_all set aside is filled
    // again when there is one, so a query run again allocates nothing.
    void add_entry(const OmId& id, int data_type, int grouping, const std::string& image,
                   const std::string& summary, const std::string& details, const OmDateSlot& time,
                   const std::string& group, int view_type, int priority, bool highlighted);
    // The entries are gone from the calendar; they are kept aside (until
    // the next remove_all) for add_entry to fill again.
    void remove_all();
    int sort();
    int get_nentries() const { return static_cast<int>(m_entry.size()); }
    OmCalendarEntry* get_entry_no(int index) const;
    std::int64_t get_updatecount() const { return m_updateCount; }
    bool is_sorted() const { return m_sorted; }
    void mark_entries(const OmIdList& ids);

    int add_reporter(OmCalendarReporter* reporter);
    void remove_reporters();
    int get_nreporters() const { return static_cast<int>(m_reporters.size()); }
    OmCalendarReporter* get_reporter_by_index(int index) const;

private:
    OmPtrArray<OmCalendarEntry> m_entry{true};
    OmPtrArray<OmCalendarEntry> m_spare{true};
    // Sorting again and again reuses its working memory.
    std::vector<OmCalendarOrderKey> m_sortKeys;
    OmCalendarOrderKey::Space m_sortSpace;
    OmPtrArray<OmCalendarEntry> m_sortOrder{false};
    bool m_sorted = false;
    std::int64_t m_updateCount = 0;
    OmPtrArray<OmCalendarReporter> m_reporters{true};
};

std::ostream& operator<<(std::ostream& os, const OmCalendar& calendar);
