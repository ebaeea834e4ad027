// The base of every entry a ririz database keeps (tasks, persons, groups,
// events, journal entries, prayers, transactions, calorie records): title and
// details, tag links, time slot, dates, priority, progress, assigned person
// and time type, acknowledgement and the two flags, with their stored form
// and the named system values through which specs and queries reach them.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omprogress.h"
#include "LibDate/date/omrepeatconfig.h"
#include "LibObject/object/omcalcpair.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDateRepeat;
class ZaZorad;

class OmDEntry : public OmDBObject, public OmRepeatConfig
{
public:
    OmDEntry();
    OmDEntry(const OmDEntry& other);
    OmDEntry& operator=(const OmDEntry& other);
    ~OmDEntry() override;

    bool operator==(const OmDEntry& other) const;
    bool operator!=(const OmDEntry& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& prefix,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    int remap_id(int old_id, int new_id) override;
    void add_referenced_ids(std::vector<int>& ids) const override;
    bool allow_children() const override { return true; }
    std::string get_summary() const override { return m_summary; }
    bool uses_spec() const override { return true; }
    // The one-name forms split "name:qualifier" and come here.
    using OmDBObject::get_sysvalue;
    using OmDBObject::set_sysvalue;
    std::string get_sysvalue(const std::string& name, const std::string& assoc) const override;
    void set_sysvalue(const std::string& name, const std::string& assoc,
                      const std::string& value) override;
    bool pre_validate_value(const std::string& name, const std::string& assoc,
                            const std::string& value, std::string& message) const override;
    bool apply_note(OmDBNote& note) override;

    // --- Added by the entry ---------------------------------------------------
    virtual char get_entrytype() const { return 'O'; }
    virtual int mark_complete(const OmDate& when);
    virtual bool is_acknowleged() const;
    // False for events too: callers ask get_repeat().is_repeating().
    virtual bool has_repeat() const { return false; }
    virtual const OmDateRepeat& get_repeat() const;
    virtual OmDateRepeat& edit_repeat();
    virtual bool has_depend() const { return false; }
    // The date a text typed for a date system value gives the entry (its
    // start, end, start-after or due), as set_sysvalue reads it.
    virtual OmDate read_typed_date(const std::string& name, const std::string& text) const;
    virtual void sysval_time_modified() {}
    // After the person the entry is for was changed.
    virtual void person_modified() {}

    int clone_values(const OmDEntry& other);

    const std::string& get_text() const { return m_text; }
    void set_summary(const std::string& text);
    void set_text(const std::string& text);
    const OmDateSlot& get_time() const { return m_time.orig; }
    void set_time(const OmDateSlot& slot);
    const OmDate& get_start() const { return m_start.orig; }
    void set_start(const OmDate& date);
    const OmDate& get_due() const { return m_due.orig; }
    void set_due(const OmDate& date);
    double get_priority() const { return m_priority.orig; }
    void set_priority(double priority);
    const OmProgress& get_duration() const { return m_duration.orig; }
    void set_duration(const OmProgress& progress);
    int get_person() const { return m_person.orig; }
    void set_person(int id);
    int get_timetype() const { return m_timeType.orig; }
    void set_timetype(int id);
    bool get_bookmark() const { return m_bookmark; }
    void set_bookmark(bool on);
    bool get_preserve() const { return m_preserve; }
    void set_preserve(bool on);
    const OmDate& get_acktime() const { return m_ackTime; }

    const std::vector<int>& get_tags() const { return m_tags; }
    const std::vector<int>& get_rtags() const { return m_rTags; }
    void clear_tags() { m_rTags.clear(); }
    int update_tags(ZaZorad& ririz);
    int add_tag(ZaZorad& ririz, int id);
    int remove_tag(ZaZorad& ririz, int id);

    bool is_complete() const;
    void acknowledge();
    int get_nchildren() const { return m_children.size(); }

    static std::string entrytype_to_string(int type);
    static char string_to_entrytype(const std::string& text);

    static bool validate_date(const std::string& name, const std::string& value,
                              std::string& error);

    static const std::string C_TagLink;

    // System value names, in the order of their table.
    static const std::string C_SysId;
    static const std::string C_SysSpec;
    static const std::string C_SysTitle;
    static const std::string C_SysDetails;
    static const std::string C_SysChildren;
    static const std::string C_SysEntryType;
    static const std::string C_SysStartTime;
    static const std::string C_SysEndTime;
    static const std::string C_SysStartAfter;
    static const std::string C_SysDueDate;
    static const std::string C_SysRepeating;
    static const std::string C_SysStartRepeat;
    static const std::string C_SysDueRepeat;
    static const std::string C_SysBeginRepeat;
    static const std::string C_SysEndRepeat;
    static const std::string C_SysExcludeRepeat;
    static const std::string C_SysDuration;
    static const std::string C_SysTotalDuration;
    static const std::string C_SysRemaining;
    static const std::string C_SysTotalRemaining;
    static const std::string C_SysSpent;
    static const std::string C_SysCompletion;
    static const std::string C_SysIsComplete;
    static const std::string C_SysIsActive;
    static const std::string C_SysAutoProgress;
    static const std::string C_SysPriority;
    static const std::string C_SysDependTitle;
    static const std::string C_SysPreventOthers;
    static const std::string C_SysPreventDepend;
    static const std::string C_SysResource;
    static const std::string C_SysTimeType;
    static const std::string C_SysBaselineDuration;
    static const std::string C_SysBaselineStart;
    static const std::string C_SysBaselineEnd;
    static const std::string C_SysBaselineProgress;
    static const std::string C_SysBaselineAuto;
    static const std::string C_SysCommand;
    static const std::string C_SysExecCommand;
    static const std::string C_SysBookmark;
    static const std::string C_SysPreserve;
    static const std::string C_SysReport;

    // The number of system value names, and the position of a name in their
    // table (-1 for any other name); a hash look-up, since queries and
    // exports read values per cell.
    static constexpr int C_NSysValues = 41;
    static int sysvalue_index(const std::string& name);
    static const std::string& sysvalue_name(int index);

protected:
    std::string m_summary;
    std::string m_text;
    std::vector<int> m_tags;
    std::vector<int> m_rTags;
    OmPtrArray<OmDEntry> m_children{true};
    OmCalcPair<OmDateSlot> m_time;
    OmCalcPair<OmDate> m_start;
    OmCalcPair<OmDate> m_due;
    OmCalcPair<double> m_priority;
    OmCalcPair<OmProgress> m_duration;
    OmCalcPair<int> m_person;
    OmCalcPair<int> m_timeType;
    OmDate m_ackTime;
    bool m_bookmark = false;
    bool m_preserve = false;

private:
    void write_time_value(int which, const std::string& value);
};

std::ostream& operator<<(std::ostream& os, const OmDEntry& entry);

// A value class kept for the entry editor's pages; it holds nothing.
class OmDEntryDisplayPage
{
public:
    OmDEntryDisplayPage() = default;
    OmDEntryDisplayPage(const OmDEntryDisplayPage&) = default;
    OmDEntryDisplayPage& operator=(const OmDEntryDisplayPage&) = default;
    virtual ~OmDEntryDisplayPage() = default;
    void set_defaults(bool) {}
    bool operator==(const OmDEntryDisplayPage&) const { return true; }
    virtual std::ostream& dump(std::ostream& os, int indent) const;
};
