// The project entry: every node of a project's entry tree (task,
// appointment, journal note, person, place, address or plain object). It
// extends the ririz base entry with an entry type and the type it counts as
// in planning, a repeat rule, its child entries and ten attribute parts,
// each reached through a read-only and an editable accessor. The parts'
// fields are stored in the entry's own record.
#pragma once

#include "LibDatabase/db/objects/omdbcontainer.h"
#include "LibDate/date/omduration.h"
#include "RovOzazo/ririz/omdentry.h"
#include "entrybaseline.h"
#include "entrycommand.h"
#include "entrydepend.h"
#include "entrydue.h"
#include "entryplan.h"
#include "entrypriority.h"
#include "entryproperties.h"
#include "entryrepeat.h"
#include "entryspent.h"
#include "entrytime.h"

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class OmCalendar;
class OmDateRepeat;
class OmDateSet;
class OmDateSlot;
class OmIdString;
template <class T> class OmPtrArray;
class Zizev;

class RirizEntry : public OmDEntry
{
public:
    enum E_SortOrder {
        E_SortApplication = 0,
        E_SortAlphabetical = 1,
        E_SortStart = 2,
        E_SortDisplay = 3,
        E_SortDue = 4,
        E_SortPriority = 5,
        E_SortChildPriority = 6
    };
    static constexpr int C_RecalculatePhases = 6;
    static const std::string C_StartTrigger;
    static const std::string C_StopTrigger;
    static const std::string C_CompleteTrigger;

    RirizEntry();
    // A copy carries every stored field and part, the fixed plans included:
    // a cancelled edit is restored from such a copy and must keep them.
    RirizEntry(const RirizEntry& other);
    RirizEntry& operator=(const RirizEntry& other);
    ~RirizEntry() override;

    bool operator==(const RirizEntry& other) const;
    bool operator!=(const RirizEntry& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    int remap_id(int old_id, int new_id) override;
    bool allow_children() const override { return true; }
    int on_remove() override;
    // A place of the entry in the tree that changed (an entry moved, added
    // or taken away) changes what the plan reads: the project plans again.
    void mark_structure_change() override;
    // The person, time type and times worked out for the entry replaced.
    void take_worked_out(OmDBObject& before) override;

    // --- System values ------------------------------------------------------------
    using OmDEntry::get_sysvalue;
    using OmDEntry::set_sysvalue;
    std::string get_sysvalue(const std::string& name, const std::string& assoc) const override;
    void set_sysvalue(const std::string& name, const std::string& assoc,
                      const std::string& value) override;
    bool sysval_is_calculated(const std::string& name) const override;
    OmDate read_typed_date(const std::string& name, const std::string& text) const override;
    bool pre_validate_value(const std::string& name, const std::string& assoc,
                            const std::string& value, std::string& error) const override;
    int get_source_id(const std::string& name) const;

    // --- Entry types --------------------------------------------------------------
    char get_entrytype() const override;
    char get_derived_entrytype() const;
    void set_entrytype(char type);
    // Works the derived type out again from the type and the children.
    void update_derived_type();
    bool has_depend() const override;

    // --- Repeat rule and its configuration ----------------------------------------
    bool has_repeat() const override { return true; }
    const OmDateRepeat& get_repeat() const override;
    OmDateRepeat& edit_repeat() override;
    bool is_workday(const OmDateDetails& day, const std::string& timetype) const override;
    bool timetypes_used() const override { return true; }
    OmIdString get_timetypes() const override;
    int get_capability() const override;
    void sysval_time_modified() override;
    void person_modified() override;

    // --- Parts ----------------------------------------------------------------------
    const EntryProperties& get_props() const;
    EntryProperties& edit_props();
    const EntryDue& get_due() const;
    EntryDue& edit_due();
    const EntryBaseline& get_baseline() const;
    EntryBaseline& edit_baseline();
    const EntryRepeat& get_erepeat() const;
    EntryRepeat& edit_erepeat();
    const EntryPriority& get_priority() const;
    EntryPriority& edit_priority();
    const EntrySpent& get_spent() const;
    EntrySpent& edit_spent();
    const EntryTime& get_etime() const;
    EntryTime& edit_etime();
    const EntryPlan& get_plan() const;
    EntryPlan& edit_plan();
    const EntryDepend& get_depend() const;
    EntryDepend& edit_depend();
    const EntryCommand& get_command() const;
    EntryCommand& edit_command();
    // A copy made from a template (a repeat's instance or sequence, a pasted
    // entry) starts without the template's fixed plans.
    void reset_plan();

    // The base entry's pairs, which several parts present as their own.
    OmCalcPair<OmDateSlot>& time_pair() { return m_time; }
    const OmCalcPair<OmDateSlot>& time_pair() const { return m_time; }
    OmCalcPair<OmDate>& start_pair() { return m_start; }
    const OmCalcPair<OmDate>& start_pair() const { return m_start; }
    OmCalcPair<OmDate>& due_pair() { return m_due; }
    const OmCalcPair<OmDate>& due_pair() const { return m_due; }
    OmCalcPair<double>& priority_pair() { return m_priority; }
    const OmCalcPair<double>& priority_pair() const { return m_priority; }
    OmCalcPair<OmProgress>& progress_pair() { return m_duration; }
    const OmCalcPair<OmProgress>& progress_pair() const { return m_duration; }
    OmCalcPair<int>& person_pair() { return m_person; }
    const OmCalcPair<int>& person_pair() const { return m_person; }
    OmCalcPair<int>& timetype_pair() { return m_timeType; }
    const OmCalcPair<int>& timetype_pair() const { return m_timeType; }

    // --- Tree -----------------------------------------------------------------------
    const RirizEntry* get_parent_entry() const;
    RirizEntry* edit_parent_entry() const;
    int get_nchildren() const;
    RirizEntry* get_child_no(int index) const;
    Zizev* get_ririz() const;

    // --- Queries --------------------------------------------------------------------
    bool is_complete() const;
    bool has_entrytype_child(char type) const;
    bool has_repeating_child() const;
    bool needs_serialise(const std::string& name, std::ostream* out) const;
    OmDate first_plan_time() const;
    OmDuration time_query_result() const;
    bool needs_recalculate() const;
    void set_needs_recalculate(bool on);
    std::int64_t last_recalculate() const;
    void set_last_recalculate(std::int64_t stamp);
    void set_first_plan_time(const OmDate& date);
    void set_time_query_result(const OmDuration& duration);

    // --- State operations the parts call --------------------------------------------
    // Drops the predictions and the generated repeat slots; with force the
    // project is asked to recalculate.
    void clear_predicted(bool force);
    // Something the plan is made from changed: the project plans again at
    // its next update.
    void request_plan();
    // The running session's time booked up to now, which the window does
    // each second, is no edit that a plan worked out on a copy taken before
    // it must give way to: the entry keeps the stamp of its last other
    // change for that.
    void note_session_tick(long before);
    long get_last_plan_change() const;
    // Not complete, no active dependency, and started (or, for a parent,
    // with an active child).
    bool is_active() const;
    void set_completion(double percent, bool quiet);
    // Completes the entry at the date; a repeating entry moves on to its
    // next occurrence instead, until its series ends.
    int mark_complete(const OmDate& when) override;
    // Marks a task command executed; completes the entry when the command
    // says so.
    int mark_command(const std::string& command);
    // Moves the entry's dates, or one planned ("p") or spent ("s") slot, to
    // dates given as text: " " blanks a date, "" keeps it, a text with "+"
    // is relative to it. A text that does not read keeps the old dates and
    // gives a user warning.
    int postpone(const std::string& start, const std::string& end, int seq);
    // The same, where a side given as a real date moves to that very
    // instant and its text is not read: a text of the wall-clock time names
    // another moment where the clocks go back.
    int postpone(const OmDate& start, const std::string& start_text, const OmDate& end,
                 const std::string& end_text, int seq);
    // Removes one planned or spent slot.
    int delete_sequence(int seq);
    void clear_spent();
    int save_baseline(bool with_dates);
    // Merges a completed entry's children into it and keeps their
    // calculated values as entered ones.
    int compact(Zizev& ririz, bool nested);
    // The repairs after a resource or time type is deleted: the entries
    // that named it fall back to their parent's.
    int delete_resource(int id);
    int delete_timetype(int id);
    bool resource_used(int id) const;
    // Whether the subtree names the time type as entered; the message then
    // tells which entry does.
    bool is_timetype_used(int id, std::string* message) const;

    // --- Recalculation ---------------------------------------------------------------
    // One phase of a pass over the entry and its subtree; a negative phase
    // runs what one entry needs on its own (phases 1, 3 and 5).
    int recalculate(int phase, Zizev& ririz, int cycle);
    // Phase 0: whether the entry must be recalculated in full this pass.
    void recalculate_recalculate(int cycle);
    int recalculate_push_down(Zizev& ririz);
    // Phase 4: whether an unfinished predecessor blocks the entry. Walked
    // with a work list, so a long chain does not recurse.
    void upgrade_active_depend(Zizev& ririz);
    int recalculate_baseline();
    void update_first_plan();
    // Takes the predictions of the same entries of a recalculated copy,
    // except where the live entry changed after since.
    int load_predicted(const Zizev& copy, std::int64_t since);
    // The same, moving the predicted plans out of a copy about to be freed;
    // edited, when given, is set when an entry kept its own for a change
    // after since.
    int take_predicted(Zizev& copy, std::int64_t since, bool* edited = nullptr);
    bool times_from_repeat() const;
    // Takes what a pass works out from the same entry of a recalculated
    // copy whose stored fields are this entry's, about to be freed: the
    // predictions and every value the phases work out from them. Loading a plan so spares the
    // phases when the copy's last pass ran them over that plan, in the same
    // minute and with nothing changed here since the copy was made.
    void adopt_worked_out(RirizEntry& copy);

    // --- Time queries ------------------------------------------------------------------
    enum E_TimeQuery { E_TimeSpent = 0, E_TimePlanned = 1 };
    OmDuration get_spent(const OmDateSlot& range, int resource, bool own_only) const;
    OmDuration get_planned_time(const OmDateSlot& range, int resource, bool own_only, bool planned,
                                bool predicted) const;
    OmDuration get_range_time(const OmDateSlot& range, int resource, int& alert) const;
    int time_query_run(int kind, const OmDateSlot& range, int resource);
    int query_entries(OmDateSlot& range, OmPtrArray<RirizEntry>& out, int order, int depth);
    std::vector<int> get_child_ids(bool recursive) const;
    void get_calendar_slots(std::vector<OmDateSlot>& out, int resource, const OmDateSlot& range,
                            bool all_appointments, bool all_tasks) const;
    int detailed_query(const OmDateSlot& range, OmCalendar& calendar, int resource) const;
    int check_clashing(OmCalendar& calendar, const OmDateSlot& range, int resource);
    // The entry's own part of check_clashing, its children left out: its
    // blocking appointments' occurrences and, for the resource doing it,
    // its planned blocks. books_time tells whether it has any to add.
    int add_booked(OmCalendar& calendar, const OmDateSlot& range, int resource) const;
    bool books_time() const;
    int remove_fixed(OmDateSet& free_time, const OmDateSlot& range, int resource,
                     bool with_sessions);

    // --- Time-slot sequence numbers ---------------------------------------------------
    static int get_sequence(int index, int kind);
    static int get_type_seq(int sequence);
    static int get_index_seq(int sequence);

    // Orders a list of entries in one of the list orders; any other value
    // keeps the list as it is.
    static void sort_entries(OmPtrArray<RirizEntry>& list, int order);

private:
    friend class EntryPass;
    friend class EntryDatePushes;
    // Builds and passes are compared by a digest of every member.
    friend class EntryStateDigest;
    struct Impl;
    void attach_parts();
    // What set_defaults leaves that a new entry's parts are not made with.
    void set_made_defaults();
    // The entry's own steps of one phase (0 to 5), without its children.
    int recalculate_own(int phase, Zizev& ririz, int cycle);
    int load_predicted_from(const Zizev& copy, std::int64_t since, bool take, bool* edited);
    std::unique_ptr<Impl> impl;
};

std::ostream& operator<<(std::ostream& os, const RirizEntry& entry);
