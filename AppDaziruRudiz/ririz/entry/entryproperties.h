// The properties part of a project entry: its resource and time type (as
// entered and as calculated, kept in the base entry's pairs; "parent" means
// inherit), whether it goes into reports, and its alerts: the alert state
// and the notifications worked out on every recalculation.
#pragma once

#include "LibDatabase/db/objects/omdbobjectchild.h"

#include <iosfwd>
#include <string>
#include <vector>

class RirizEntry;

class EntryProperties : public OmDBObjectChild<RirizEntry>
{
public:
    EntryProperties() = default;
    EntryProperties(const EntryProperties& other) : OmDBObjectChild<RirizEntry>(other)
    {
        m_report = other.m_report;
    }
    EntryProperties& operator=(const EntryProperties& other)
    {
        m_report = other.m_report;
        return *this;
    }
    ~EntryProperties() override = default;

    bool operator==(const EntryProperties& other) const { return m_report == other.m_report; }
    bool operator!=(const EntryProperties& other) const { return !(*this == other); }

    void set_defaults(bool) { m_report = false; }
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    std::ostream& dump(std::ostream& os, int indent) const override;
    int remap_id(int, int) { return OmErrC_ok; }

    int get_resource_orig() const;
    int get_resource_calc() const;
    int get_timetype_orig() const;
    int get_timetype_calc() const;
    void set_resource_orig(int id);
    void set_timetype_orig(int id);
    int upgrade_resource(int parent);
    int upgrade_time_type(int parent);
    // Corrects the time type as entered after the entry type changed.
    void resolve_timetype(int);
    bool get_report() const { return m_report; }
    void set_report(bool on);

    // The ids of the entry and its ancestors, from the entry up.
    static void get_exclude_merge(const RirizEntry& entry, std::vector<int>& ids);

    int update_alerts();

private:
    // Applies the time-type rules of the entry's type; true when they
    // changed the time type as entered.
    bool apply_timetype_rules();

    bool m_report = false;
};

std::ostream& operator<<(std::ostream& os, const EntryProperties& props);
