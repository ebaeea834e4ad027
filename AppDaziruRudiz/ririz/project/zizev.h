// The project database: a ririz database whose own stored object holds the
// project's top-level entries, resources and time types, with the project
// calendar, the project settings and the running work session. A new or
// loaded project always has a resource, the time type "Work" and default
// calendars.
#pragma once

#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "LibDatabase/db/objects/omdbcontainer.h"
#include "RovOzazo/ririz/zazorad.h"
#include "ririzimport.h"
#include "ririzsettings.h"

#include <atomic>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

class OmCalendar;
class OmCountSet;
class OmQuery;
template <class T> class OmPtrArray;
class OmDate;
class OmDateSet;
class OmDateSlot;
class OmDuration;
class EntryPass;
class RecalculateMgr;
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
    int initialise(bool tolerant) override;
    // Creates the time type "Work" when there is none and sets up the
    // calendars that have not had their defaults yet.
    int setup_default_calendar();
    // A copy the background recalculation works on: its initialisation
    // leaves the process-wide settings alone. Not stored, not copied.
    void set_background_copy(bool on) { m_backgroundCopy = on; }
    bool is_background_copy() const { return m_backgroundCopy; }
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    bool has_user_data() const override { return m_userData; }
    OmDatabase* create_verification_db(const std::string& name) const override;
    // Moves with every run of the entry phases, every plan loaded or worked
    // out, and every allocation of the resources' time. Read on the
    // project's own thread.
    long get_display_stamp() const override;
    // Moves the display stamp for a writer outside the passes: the display
    // order worked out anew when an order is chosen (again).
    void note_display_change() const { ++m_displayStamp; }
    // The commit's mark counts as seen by the pass that just ran the phases
    // over the committed entry: the window's pass after the edit stands.
    void committed_as_passed(OmDBObject& object, long seen, long own) override;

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
    // Null outside 0 to get_nentries() - 1.
    RirizEntry* get_entry_index(int index) const;
    // The entry of this id at any depth of the tree, else null.
    RirizEntry* get_entry_id(int id) const;
    int get_nresources() const { return m_resources.size(); }
    // Null outside 0 to get_nresources() - 1.
    Resource* get_resource_by_index(int index) const;
    Resource* get_resource_by_id(int id) const;
    // Letter case counts.
    Resource* get_resource_by_name(const std::string& name) const;
    int get_ntimetypes() const { return m_timeTypes.size(); }
    TimeType* get_timetype_by_index(int index) const;
    TimeType* get_timetype_by_id(int id) const;
    // Letter case does not count.
    TimeType* get_timetype_by_name(const std::string& name) const;
    // The names of the blocking and free pseudo types, else the name of
    // the time type of that id, else "".
    std::string get_timetype_name_by_id(int id) const;
    // Whether an entry's calculated resource, one of its sessions or a
    // descendant uses the resource.
    bool resource_used(int id) const;
    // Entries that named the resource fall back to their parent's; then the
    // resource is deleted.
    int delete_resource(int id);
    // Whether a calendar or an entry uses the time type; the message says
    // which.
    bool timetype_is_used(int id, std::string* message) const;
    int delete_timetype(int id);

    // --- Creation, merging, renumbering ---------------------------------------------
    int create_object(OmDBObject* parent, const std::string& member_tag, int spec_id,
                      OmDBObject** out) override;
    int create_entry(OmDBObject* parent, const std::string& member_tag, int spec_id,
                     RirizEntry*& out);
    // Merges the entry from into the entry to: its text and predecessors
    // join to's, entries that depended on it depend on to. An entry with
    // children is not merged, since the merge would delete them.
    int merge_objects(int to, int from) override;
    int remap_id(int old_id, int new_id) override;
    int generate_sequence(OmDEntry& entry, int count, bool use_repeat, bool depend,
                          bool number) override;
    int pull_complete() override;
    int add_sysquants(OmObjectSpec& spec) override;
    // "PEOPLE": the person entries' summaries; "RESOURCES": the resources'
    // user names. Appended to out.
    int get_system_references(const std::string& kind,
                              std::vector<std::string>& out) const override;
    // Moves every open repeating entry due after today back to the last
    // occurrence that started after it was last closed.
    int reset_repeating();

    const ResourceCalendar& get_calendar() const { return m_calendar; }
    // Marks the project changed: every change of its calendar goes here.
    ResourceCalendar& edit_calendar();
    int get_session_id() const { return m_sessionId; }
    void set_session_id(int id) { m_sessionId = id; }
    // The choices for an entry's resource: unassigned, the parent's, then
    // the resources still working; empty without the multi-user feature.
    OmIdString get_people(const OmDEntry& entry) const override;
    static constexpr std::int64_t C_FeatureTask = 1;
    static constexpr std::int64_t C_FeatureJournal = 2;
    static constexpr std::int64_t C_FeatureMultiUser = 4;

    // The stored CSV import definitions.
    RirizImport& get_importmgr() { return m_import; }
    const RirizImport& get_importmgr() const { return m_import; }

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

    // --- Recalculation -------------------------------------------------------------
    // The ordinary pass on the GUI thread; it ends by asking the manager
    // whether a full pass is due. Where the parts are driven, a pass that
    // has its phases to run runs them in parts from the next turn on, and
    // a pass asked for while parts are under way leaves them to end it:
    // the caller works from the values shown until then, and one that needs
    // the new values at once finishes the parts (finish_pass_parts). Only
    // the commit of an object with an edit trigger keeps its pass whole.
    int recalculate(E_RecalcLevel level) override;

    // --- The pass after an edit, in later turns -----------------------------
    // Told by an editor just before it commits the object `id` (-1 once the
    // commit returned): that commit's pass runs in parts, one a turn of the
    // event loop, after the window has drawn the edit. Only where the parts
    // are driven, and not for an object with an edit trigger, whose script
    // must find the pass done.
    void pass_commit_in_parts(int id);
    // The window's event loop drives the live project's parts, for a
    // project of at least `fromObjects` objects: below that a whole pass
    // holds the window for less than a turn of the parts would.
    static constexpr int C_PartsFromObjects = 2000;
    void set_parts_driven(bool on, int fromObjects = C_PartsFromObjects)
    {
        m_partsDriven = on;
        m_partsFrom = fromObjects;
    }
    bool pass_in_parts() const { return m_parts != nullptr; }
    // Runs the next part: `done` once the pass has ended as
    // recalculate(E_RecalcChanges) ends it. With `holdForEdits`, an open
    // edit holds the parts back (`waitMs`, the time to look again), and
    // they begin again once it has ended.
    int run_pass_part(bool& done, int& waitMs, bool holdForEdits = true);
    // The rest of the pass under way, now.
    int finish_pass_parts();
    // A pass asked for from within an editor: where the parts are driven it
    // runs in them from the next turn, the open edit holding them back no
    // more (parts_done tells their end); elsewhere it is whole at once.
    int recalculate_through_edits();
    // Where the parts are driven, a plan the thread finished is loaded in
    // a turn of its own, the window's update after it: this is that turn.
    // Nothing is loaded while a pass runs in parts or an object is open.
    int load_plan_turn();
    // The parts of a pass that runs them all.
    static constexpr int C_PassParts = 12;
    // Dependencies, the phases, the automatic allocation and the phases again.
    int full_recalculate();
    int recalculate_entries();
    int calc_priority_order();
    int calc_display_order();
    void set_sortorder(int order);
    int background_recalculate() override;
    bool has_background_work() const override;
    // Only a background copy has one: the live project it was copied from.
    void set_recalculate_parent(Zizev* parent);
    bool is_recalc_stopping() const;
    int get_recalc_state() const;
    RecalculateMgr& get_recalcmgr() { return *m_recalcMgr; }
    const RecalculateMgr& get_recalcmgr() const { return *m_recalcMgr; }
    int get_recalc_count() const;
    bool needs_calendar_populate();
    bool has_plans() const { return m_hasPlans; }
    // Counts the ordinary passes that ran their phases or set defaults:
    // both may write what the project's text holds without a change mark.
    std::uint64_t get_pass_writes() const { return m_passWrites; }
    std::uint64_t unstamped_writes() const override { return m_passWrites; }
    int finish_pending_pass() override { return finish_pass_parts(); }
    // A save in steps waits for the parts and for a copy for the thread
    // being written in slices: one turn does not hold the steps of both.
    bool pass_pending() const override;
    // The clock's seconds when the phases last began, and when they and the
    // display order after them last ended.
    std::int64_t get_phases_begun() const { return m_phasesBegun; }
    std::int64_t get_phases_ended() const { return m_phasesEnded; }
    // Takes from a recalculated copy of this project, about to be freed,
    // what the phases of its last pass worked out
    // (RirizEntry::adopt_worked_out), when the copy's
    // tree is this one's and none of its entries changed after `read` (the
    // stamp when it was read and initialised). False, with nothing taken,
    // when not.
    bool adopt_worked_out(Zizev& copy, long read);
    // The phases' results stand as if this pass had run them: what was
    // taken from a copy by adopt_worked_out.
    void keep_worked_out();
    double get_priority() const;
    int get_alert_status() const;
    // The process-wide pass number (both threads count it).
    static int get_pass_number();
    static void set_pass_number(int pass);
    int calculate_dependencies();

    // --- Available time and the allocation ------------------------------------------
    int allocate_times(const OmDate& start, const OmDate& end);
    int allocate_times(Resource& resource, const OmDate& start, const OmDate& end) const;
    int get_free_time(OmDateSet& out, const OmDateSlot& slot, int entryId, bool allTypes,
                      const OmDuration& length) const;
    OmDuration get_free_time(const OmDateSlot& slot, int resource) const;
    OmDuration get_avail_time(const OmDateSlot& slot, int resource) const;
    int get_leave_days(const OmDateSlot& slot, int resource) const;
    int calculate_time_allocation();

    // --- Plan moves, clashes, sessions and plan locks ---------------------------------
    int move_plan(int entryId, int seq, bool up, const OmCalendar& calendar);
    int check_clashing();
    RirizEntry* get_current_session() const;
    int update_session();
    int stop_session();
    int start_session(int entryId, int resource);
    int lock_plans(const OmDateSlot& slot);
    int clear_plans(const OmDateSlot& slot);
    OmDuration get_planned_time(const OmDateSlot& slot, int resource) const;

    // --- Lists of entries for views, dialogs and reports --------------------------------
    // The top-level entries starting in the slot (a zero slot: all), each
    // followed, down to depth more levels, by its descendants that start in
    // it; then sorted in a list order (any other value keeps the order of
    // collection). out must not own its elements.
    int query_entries(OmDateSlot& slot, OmPtrArray<RirizEntry>& out, int order, int depth) const;
    // The calendar of a slot: the entries' items, the resource's calendar,
    // the current time and the resource's work hours still to come.
    int detailed_query(const OmDateSlot& slot, OmCalendar& calendar, int resource) const;
    // The live entries marked for reports, at any depth, alphabetically.
    OmPtrArray<RirizEntry> get_reporting_entries() const;
    // The ids of the live bookmarked entries that can take a child of the
    // type (negative: any), by type; with the project's own id first.
    std::vector<int> get_bookmarks(int entryType, bool withProject) const;
    // The entry types among kinds (type letters) for which get_bookmarks
    // finds a bookmark, from one walk over the entries.
    std::string get_bookmark_kinds(const std::string& kinds) const;
    // Up to maxCount + 1 suggested tags for an entry of the type (negative:
    // any) that already has the chosen tags, matching the search text.
    OmPtrArray<RirizEntry> candidate_tags(int entryType, const std::string& search, int maxCount,
                                          const std::vector<int>& chosen, const OmDate& date) const;
    double tag_correlation(int id, const OmPtrArray<OmCountSet>& sets, const OmDate& date,
                           const std::string& search, int entryType) const;
    OmQuery* create_query() override;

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
    // Whether a bookmarked entry can take a child of the type (null: any).
    bool bookmark_takes(const RirizEntry& entry, const std::string* typeText) const;
    void register_project_containers();
    // The first calendar whose day types hand out the time type: the
    // project calendar ("the default calendar"), then each resource's.
    bool calendar_uses_timetype(int id, std::string& owner, std::string& dayType) const;

    OmDBContainer<RirizEntry> m_entries;
    OmDBContainer<Resource> m_resources;
    OmDBContainer<TimeType> m_timeTypes;
    ResourceCalendar m_calendar;
    RirizSettings m_settings;
    RirizImport m_import;
    int m_sessionId = -1;
    bool m_backgroundCopy = false;
    // A save's read-back: it proves the file reads, and is dropped unplanned.
    bool m_readBack = false;
    // The display stamp, and the run counts it was last moved for. The
    // phases and the plans count their runs where they run; the stamp
    // follows those counts. Never copied.
    mutable std::atomic<long> m_displayStamp{0};
    mutable int m_stampPasses = -1;
    mutable int m_stampPlans = -1;
    std::map<int, OmDate> m_delayedRange;
    bool m_userData = true;
    bool m_recalcDue = false;
    bool m_availDue = false;
    bool m_hasPlans = false;
    // What the phases of the last ordinary pass were worked out from. A
    // pass that finds all of it as it was (no object changed, no plan came
    // in, the same checker findings, settings and clock minute) leaves
    // their results standing: an idle pass then costs a look at the stamps
    // instead of six phases over every entry. Never copied.
    struct PassInputs {
        long update = -1;
        long structure = -1;
        int results = -1;
        std::size_t findings = 0;
        std::int64_t seconds = -1; // the clock
        // Whether what was worked out from `last` still holds now. Values
        // that follow the clock (overdue, should start, urgent) are worked
        // out again each minute: the dates they turn at fall on whole
        // minutes. A pass in a minute's first second stands only while the
        // clock stands, as a date just reached turns a test of "before
        // now" a second later.
        bool still(const PassInputs& last) const
        {
            const bool clock = seconds == last.seconds ||
                               (seconds / 60 == last.seconds / 60 && last.seconds % 60 != 0);
            return clock && update == last.update && structure == last.structure &&
                   results == last.results && findings == last.findings;
        }
    };
    // False when no pass may stand (a work session runs, or this is a
    // background copy).
    bool pass_inputs(PassInputs& out) const;
    // The ordinary pass up to its phases: `ends` when it ends there (no
    // entries, a stopping copy), `standing` when the last results stand.
    int pass_opening(E_RecalcLevel level, bool& ends, bool& standing);
    // What the phases just run were worked out from, for the next pass.
    void pass_taken();
    // Loads a finished plan from the thread, if one waits.
    int load_plan();
    void phases_begin();
    // One of the phases after the first two; the fourth works out the
    // priority order first unless `ordered` (order_for_phase ran).
    void run_phase(EntryPass& entries, int phase, int pass, bool ordered = false);
    void order_for_phase(EntryPass& entries);
    void phases_end();
    // A pass after an edit, part-way (see run_pass_part).
    // Shared only so that the holder need not know the parts' type.
    struct PassParts;
    // The tree laid out for the parts and their phases begun; the stamps a
    // change between two parts is seen by.
    void lay_out_parts(PassParts& parts);
    void note_parts_seen(PassParts& parts) const;
    // Whether a pass here runs in parts, and whether this one must not.
    bool parts_here() const;
    bool whole_wanted() const;
    std::shared_ptr<PassParts> m_parts;
    bool m_partsDriven = false;
    int m_partsFrom = C_PartsFromObjects;
    bool m_partsArmed = false;
    PassInputs m_lastPass;
    // Whether the latest ordinary pass ran the phases and took m_lastPass.
    bool m_lastPassRan = false;
    std::uint64_t m_passWrites = 0;
    std::int64_t m_phasesBegun = -1;
    std::int64_t m_phasesEnded = -1;
    std::unique_ptr<RirizSettings> m_passSettings;
    // Never copied: a copy starts with a blank manager of its own.
    std::unique_ptr<RecalculateMgr> m_recalcMgr;
};
