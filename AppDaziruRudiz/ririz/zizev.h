// The project database: a ririz database whose own stored object holds the
// project's top-level entries, resources and time types, with the project
// settings. This first shape gives the entries what they ask of their
// project (look-ups, settings, the request for a recalculation, the fixed
// time of the project, the delayed range); the project database work adds
// the calendar, import definitions, initialisation and recalculation.
#pragma once

#include "LibDatabase/db/objects/omdbcontainer.h"
#include "RovOzazo/ririz/zazorad.h"
#include "ririzsettings.h"

#include <iosfwd>
#include <map>
#include <string>

class OmDate;
class OmDateSet;
class OmDateSlot;
class Resource;
class RirizEntry;
class TimeType;

class Zizev : public ZaZorad
{
public:
    enum E_Mode { E_ModeRiriz = 0, E_ModeProject = 1, E_ModeNotes = 2 };

    Zizev();
    Zizev(const Zizev& other);
    Zizev& operator=(const Zizev& other);
    ~Zizev() override;

    bool operator==(const Zizev& other) const;
    bool operator!=(const Zizev& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    bool has_user_data() const override { return m_userData; }
    OmDatabase* create_verification_db(const std::string& name) const override;

    // --- Application mode (one per process) -----------------------------------
    static void set_app_mode(E_Mode mode);
    static E_Mode get_app_mode();
    static bool is_project() { return get_app_mode() == E_ModeProject; }
    // The application type a project of the mode is made with.
    static const std::string& app_type_of(int mode);
    static const std::string C_RirizEntryType;
    static const std::string C_ProjectEntryType;
    static const std::string C_NotesEntryType;

    // --- Entries, resources, time types ---------------------------------------
    int get_nentries() const { return m_entries.size(); }
    RirizEntry* get_entry_index(int index) const { return m_entries.get(index); }
    // The entry of this id at any depth of the tree, else null.
    RirizEntry* get_entry_id(int id) const;
    int get_nresources() const { return m_resources.size(); }
    Resource* get_resource_by_index(int index) const { return m_resources.get(index); }
    Resource* get_resource_by_id(int id) const;
    // Letter case counts.
    Resource* get_resource_by_name(const std::string& name) const;
    int get_ntimetypes() const { return m_timeTypes.size(); }
    TimeType* get_timetype_by_index(int index) const { return m_timeTypes.get(index); }
    TimeType* get_timetype_by_id(int id) const;
    // Letter case does not count.
    TimeType* get_timetype_by_name(const std::string& name) const;

    const RirizSettings& get_settings() const { return m_settings; }
    RirizSettings& edit_settings() { return m_settings; }

    // --- What the entries ask of the recalculation ------------------------------
    // Asks for a recalculation: the available time and the recalculation
    // become due; foreground and immediate are only ever set here.
    void force_recalculate(bool avail, bool recalc, bool foreground, bool immediate);
    bool recalculation_due() const { return m_recalcDue; }
    bool availability_due() const { return m_availDue; }
    void clear_recalculation_due() { m_recalcDue = m_availDue = false; }
    // Takes the time the entries have fixed for the resource (a negative one:
    // any) out of the set: fixed plans of leaf entries and, with with_spent,
    // the spent sessions.
    int remove_fixed(OmDateSet& set, const OmDateSlot& slot, int resource, bool with_spent) const;
    // Keeps the latest date given per resource.
    void set_delayed_range(int resource, const OmDate& date);
    bool is_delayed_range(int resource, const OmDate& date) const;

    // Notification schemes of the entries' alerts.
    static constexpr int C_NotifyMayOverSpend = 200;
    static constexpr int C_NotifyShouldStart = 300;
    static constexpr int C_NotifyDelayed = 400;
    static constexpr int C_NotifyOverSpend = 500;
    static constexpr int C_NotifyUrgent = 600;
    static constexpr int C_NotifyReminder = 700;
    static constexpr int C_NotifyClash = 800;
    static constexpr int C_NotifyOverdue = 900;

private:
    void register_project_containers();

    OmDBContainer<RirizEntry> m_entries;
    OmDBContainer<Resource> m_resources;
    OmDBContainer<TimeType> m_timeTypes;
    RirizSettings m_settings;
    std::map<int, OmDate> m_delayedRange;
    bool m_userData = true;
    bool m_recalcDue = false;
    bool m_availDue = false;
};
