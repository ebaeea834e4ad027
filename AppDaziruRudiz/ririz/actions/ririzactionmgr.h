// The planner's action manager: the named actions of the menus, toolbar,
// links and scripts; whether one can run on the current selection (with the
// reason when it cannot); and running it on a project so that what it
// changed becomes one named undo step. The main window derives from it and
// supplies the screen side of the actions.
#pragma once

#include "LibGui/base/omactionmgr.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <set>
#include <string>
#include <vector>

class OmActionParam;
class RirizActionParam;
class RirizEntry;
class Zizev;

class RirizActionMgr : public OmActionMgr
{
public:
    explicit RirizActionMgr(Zizev& ririz);
    // The copy works on the same project and starts with no pending label.
    RirizActionMgr(const RirizActionMgr& other);
    // Assignment and equality look at the base part only: the project is
    // fixed at construction.
    RirizActionMgr& operator=(const RirizActionMgr& other);
    ~RirizActionMgr() override;
    bool operator==(const RirizActionMgr& other) const;
    bool operator!=(const RirizActionMgr& other) const { return !(*this == other); }
    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;

    // --- Availability -----------------------------------------------------------------
    // id: one entry to test instead of the selection (object id 0 or above).
    // A parameter of the wrong kind answers false.
    bool is_available(const std::string& action, const OmId& id, const OmActionParam& param,
                      std::string& message) const override;
    // While one lives, the "Add ..." actions ask the project for its
    // bookmarks once, not each with a walk of its own: enabling every
    // action in one go changes nothing in between. Between passes the
    // answer is kept while no object took a stamp and no editor opened or
    // closed: a bookmark ticked in an open editor changes no stamp, so
    // nothing is kept while an editor is open.
    class AvailabilityPass
    {
    public:
        explicit AvailabilityPass(const RirizActionMgr& mgr);
        ~AvailabilityPass();
        AvailabilityPass(const AvailabilityPass&) = delete;
        AvailabilityPass& operator=(const AvailabilityPass&) = delete;

    private:
        const RirizActionMgr& m_mgr;
    };

    // --- Running ------------------------------------------------------------------------
    // For scripts and links: the window's selection, the values stored in the
    // fields the action uses, and id (when it names an object) added to it.
    int run_command(const std::string& operation, const OmId& id, const std::string& action,
                    const std::string& value1, const std::string& value2, const std::string& value3,
                    const std::string& value4) override;
    // operation: empty when this run is the whole user operation and closes
    // it; a script's name when the script closes it.
    virtual int run_action(const std::string& action, const OmActionParam& param,
                           const std::string& operation);
    // The screen side of an action; the base does nothing. The window may set
    // stop to end a run over the selection after this entry.
    virtual int run_action_on_gui(const std::string& action, const OmActionParam& param,
                                  const OmId& id, bool last, bool& stop);
    // The window's selection, commands, user and shown days; the base sets
    // nothing.
    virtual void fill_parameters(RirizActionParam& param);
    // The action on one selected id.
    int run_action(const std::string& action, const RirizActionParam& param, const OmId& id,
                   bool last, bool& stop);
    // Runs, through the window, the entry's following commands that start
    // automatically.
    int run_auto_command(RirizEntry& entry, const RirizActionParam& param, bool last, bool& stop);
    void record_operation(const std::string& label) { m_operation = label; }
    int complete_operation(const std::string& operation);
    const std::string& get_operation() const { return m_operation; }
    Zizev& get_ririz() const { return m_ririz; }

    // --- The action table -----------------------------------------------------------------
    struct ActionInfo {
        const std::string* name;
        const char* label; // the undo label; empty when the action records none
    };
    static const std::vector<ActionInfo>& get_actions();
    // Actions that write or delete files or delete data: from a script they
    // run only for a trusted file and after the user agreed.
    static const std::set<std::string>& get_guarded_actions();

    static const std::string C_ActEdit;
    static const std::string C_ActEditEntry;
    static const std::string C_ActEditID;
    static const std::string C_ActCopy;
    static const std::string C_ActCopyID;
    static const std::string C_ActCut;
    static const std::string C_ActCutID;
    static const std::string C_ActPaste;
    static const std::string C_ActPasteAs;
    static const std::string C_ActDelete;
    static const std::string C_ActUndo;
    static const std::string C_ActRedo;
    static const std::string C_ActFind;
    static const std::string C_ActNote;
    static const std::string C_ActShowHTML;
    static const std::string C_ActComplete;
    static const std::string C_ActCompact;
    static const std::string C_ActPostpone;
    static const std::string C_ActPostponeDay;
    static const std::string C_ActAdjComplete;
    static const std::string C_ActLink;
    static const std::string C_ActRepeatInstance;
    static const std::string C_ActBaselineHours;
    static const std::string C_ActBaselineDate;
    static const std::string C_ActAddEntry;
    static const std::string C_ActAddTask;
    static const std::string C_ActAddAppointment;
    static const std::string C_ActAddJournal;
    static const std::string C_ActAddPerson;
    static const std::string C_ActAddAddress;
    static const std::string C_ActAddPlace;
    static const std::string C_ActCreateChild;
    static const std::string C_ActCreateSibling;
    static const std::string C_ActStartSession;
    static const std::string C_ActStopSession;
    static const std::string C_ActCompSession;
    static const std::string C_ActAddSession;
    static const std::string C_ActClearSession;
    static const std::string C_ActPlan;
    static const std::string C_ActMovePlanUp;
    static const std::string C_ActMovePlanDown;
    static const std::string C_ActLockSession;
    static const std::string C_ActLockTaskDay;
    static const std::string C_ActLockTaskAll;
    static const std::string C_ActLockDay;
    static const std::string C_ActLockAll;
    static const std::string C_ActUnlockTaskDay;
    static const std::string C_ActUnlockTaskAll;
    static const std::string C_ActUnlockDay;
    static const std::string C_ActUnlockAll;
    static const std::string C_ActCommandRun;
    static const std::string C_ActCommandRunAll;
    static const std::string C_ActCommandSkip;
    static const std::string C_ActCommandClear;
    static const std::string C_ActCalNextDay;
    static const std::string C_ActCalLastDay;
    static const std::string C_ActCalNextWeek;
    static const std::string C_ActCalLastWeek;
    static const std::string C_ActCalNextMonth;
    static const std::string C_ActCalLastMonth;
    static const std::string C_ActCalNextYear;
    static const std::string C_ActCalLastYear;
    static const std::string C_ActCalToday;
    static const std::string C_ActCalGoDate;
    static const std::string C_ActGoSession;
    static const std::string C_ActGoFirstTask;
    static const std::string C_ActGoNextTask;
    static const std::string C_ActGoLastTask;
    static const std::string C_ActGoFirstPlan;
    static const std::string C_ActGoNextPlan;
    static const std::string C_ActGoLastPlan;
    static const std::string C_ActGoID;
    static const std::string C_ActDetails;
    static const std::string C_ActRefresh;
    static const std::string C_ActRecalculate;
    static const std::string C_ActCloseTab;
    static const std::string C_ActCollapse;
    static const std::string C_ActExpand;
    static const std::string C_ActTreeView;
    static const std::string C_ActDayView;
    static const std::string C_ActJournalView;
    static const std::string C_ActWeekView;
    static const std::string C_ActMonthView;
    static const std::string C_ActSummaryView;
    static const std::string C_ActPlanningView;
    static const std::string C_ActTimesheetView;
    static const std::string C_ActProjectView;
    static const std::string C_ActFocusView;
    static const std::string C_ActQuery;
    static const std::string C_ActExportTree;
    static const std::string C_ActExportQuery;
    static const std::string C_ActImportTasks;

private:
    Zizev& m_ririz;
    std::string m_operation;
    // Within an availability pass: the entry types with a bookmark, once
    // asked for.
    mutable int m_passes = 0;
    mutable bool m_kindsKnown = false;
    mutable std::string m_bookmarkKinds;
    // The change stamp, structure stamp and editor count the kinds were
    // found at.
    mutable long m_kindsStamp = -1;
    mutable long m_kindsStructure = -1;
    mutable long m_kindsLocks = -1;

    bool has_bookmark(char kind) const;

    int run_delete(const RirizActionParam& param);
    int run_link(const RirizActionParam& param);
    int run_complete_session(const RirizActionParam& param);
    int forward(const std::string& action, const RirizActionParam& param, const OmId& id);
    int run_all_commands(RirizEntry& entry, const RirizActionParam& param, bool last, bool& stop);
    int skip_or_clear_command(RirizEntry& entry, const RirizActionParam& param, bool skip);
    bool script_may_run(const std::string& action, const std::string& operation) const;
};

std::ostream& operator<<(std::ostream& os, const RirizActionMgr& manager);
