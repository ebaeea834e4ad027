/*
 * Holds the action names of the planner, the table that pairs them with labels, the set of guarded
 * actions and the rules that decide whether an action can be offered. A caller asks is_available()
 * with an action, an id and the parameters, and gets a yes or no, often with a message for the
 * user. Bookmark checks go through a small cache that lives for the length of an AvailabilityPass
 * and is kept for the next one while the change stamps stand still. The names are compared as
 * strings throughout, so the constants, the table and the rules have to be kept in step.
 */
#include "ririzactionmgr.h"

#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omupdatecounter.h"
#include "LibDatabase/db/objects/omlockable.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omobjectspecchild.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "ririzactionparam.h"

#include <algorithm>
#include <ostream>

// These strings are the identity of an action: run_action() and is_available() compare against
// them by value. They are constructed when the program starts, so code that runs during the static
// initialisation of another source file cannot count on their text yet. A new action needs a
// constant, a row in get_actions() and, unless the closing default of is_available() suits it, a
// rule there.
const std::string RirizActionMgr::C_ActEdit = "Edit";
const std::string RirizActionMgr::C_ActEditEntry = "EditEntry";
const std::string RirizActionMgr::C_ActEditID = "EditID";
const std::string RirizActionMgr::C_ActCopy = "Copy";
const std::string RirizActionMgr::C_ActCopyID = "CopyID";
const std::string RirizActionMgr::C_ActCut = "Cut";
const std::string RirizActionMgr::C_ActCutID = "CutID";
const std::string RirizActionMgr::C_ActPaste = "Paste";
const std::string RirizActionMgr::C_ActPasteAs = "PasteAs";
const std::string RirizActionMgr::C_ActDelete = "Delete";
const std::string RirizActionMgr::C_ActUndo = "Undo";
const std::string RirizActionMgr::C_ActRedo = "Redo";
const std::string RirizActionMgr::C_ActFind = "Find";
const std::string RirizActionMgr::C_ActNote = "Note";
const std::string RirizActionMgr::C_ActShowHTML = "ShowHTML";
const std::string RirizActionMgr::C_ActComplete = "Complete";
const std::string RirizActionMgr::C_ActCompact = "Compact";
const std::string RirizActionMgr::C_ActPostpone = "Postpone";
const std::string RirizActionMgr::C_ActPostponeDay = "PostponeDay";
const std::string RirizActionMgr::C_ActAdjComplete = "AdjComplete";
const std::string RirizActionMgr::C_ActLink = "Link";
const std::string RirizActionMgr::C_ActRepeatInstance = "RepeatInstance";
const std::string RirizActionMgr::C_ActBaselineHours = "BaselineHours";
const std::string RirizActionMgr::C_ActBaselineDate = "BaselineDate";
const std::string RirizActionMgr::C_ActAddEntry = "AddEntry";
const std::string RirizActionMgr::C_ActAddTask = "AddTask";
const std::string RirizActionMgr::C_ActAddAppointment = "AddAppointment";
const std::string RirizActionMgr::C_ActAddJournal = "AddJournal";
const std::string RirizActionMgr::C_ActAddPerson = "AddPerson";
const std::string RirizActionMgr::C_ActAddAddress = "AddAddress";
const std::string RirizActionMgr::C_ActAddPlace = "AddPlace";
const std::string RirizActionMgr::C_ActCreateChild = "CreateChild";
const std::string RirizActionMgr::C_ActCreateSibling = "CreateSibling";
const std::string RirizActionMgr::C_ActStartSession = "StartSession";
const std::string RirizActionMgr::C_ActStopSession = "StopSession";
// The text is longer than the constant's name suggests, so a string put together from the name
// would not match.
const std::string RirizActionMgr::C_ActCompSession = "CompleteSession";
const std::string RirizActionMgr::C_ActAddSession = "AddSession";
const std::string RirizActionMgr::C_ActClearSession = "ClearSession";
const std::string RirizActionMgr::C_ActPlan = "Plan";
const std::string RirizActionMgr::C_ActMovePlanUp = "MovePlanUp";
const std::string RirizActionMgr::C_ActMovePlanDown = "MovePlanDown";
const std::string RirizActionMgr::C_ActLockSession = "LockSession";
const std::string RirizActionMgr::C_ActLockTaskDay = "LockTaskDay";
const std::string RirizActionMgr::C_ActLockTaskAll = "LockTaskAll";
const std::string RirizActionMgr::C_ActLockDay = "LockDay";
const std::string RirizActionMgr::C_ActLockAll = "LockAll";
const std::string RirizActionMgr::C_ActUnlockTaskDay = "UnlockTaskDay";
const std::string RirizActionMgr::C_ActUnlockTaskAll = "UnlockTaskAll";
const std::string RirizActionMgr::C_ActUnlockDay = "UnlockDay";
const std::string RirizActionMgr::C_ActUnlockAll = "UnlockAll";
const std::string RirizActionMgr::C_ActCommandRun = "CommandRun";
const std::string RirizActionMgr::C_ActCommandRunAll = "CommandRunAll";
const std::string RirizActionMgr::C_ActCommandSkip = "CommandSkip";
const std::string RirizActionMgr::C_ActCommandClear = "CommandClear";
const std::string RirizActionMgr::C_ActCalNextDay = "CalNextDay";
const std::string RirizActionMgr::C_ActCalLastDay = "CalLastDay";
const std::string RirizActionMgr::C_ActCalNextWeek = "CalNextWeek";
const std::string RirizActionMgr::C_ActCalLastWeek = "CalLastWeek";
const std::string RirizActionMgr::C_ActCalNextMonth = "CalNextMonth";
const std::string RirizActionMgr::C_ActCalLastMonth = "CalLastMonth";
const std::string RirizActionMgr::C_ActCalNextYear = "CalNextYear";
const std::string RirizActionMgr::C_ActCalLastYear = "CalLastYear";
const std::string RirizActionMgr::C_ActCalToday = "CalToday";
const std::string RirizActionMgr::C_ActCalGoDate = "CalGoDate";
const std::string RirizActionMgr::C_ActGoSession = "GoSession";
const std::string RirizActionMgr::C_ActGoFirstTask = "GoFirstTask";
const std::string RirizActionMgr::C_ActGoNextTask = "GoNextTask";
const std::string RirizActionMgr::C_ActGoLastTask = "GoLastTask";
const std::string RirizActionMgr::C_ActGoFirstPlan = "GoFirstPlan";
const std::string RirizActionMgr::C_ActGoNextPlan = "GoNextPlan";
const std::string RirizActionMgr::C_ActGoLastPlan = "GoLastPlan";
const std::string RirizActionMgr::C_ActGoID = "GoID";
const std::string RirizActionMgr::C_ActDetails = "Details";
const std::string RirizActionMgr::C_ActRefresh = "Refresh";
const std::string RirizActionMgr::C_ActRecalculate = "Recalculate";
const std::string RirizActionMgr::C_ActCloseTab = "CloseTab";
const std::string RirizActionMgr::C_ActCollapse = "Collapse";
const std::string RirizActionMgr::C_ActExpand = "Expand";
const std::string RirizActionMgr::C_ActTreeView = "TreeView";
const std::string RirizActionMgr::C_ActDayView = "DayView";
const std::string RirizActionMgr::C_ActJournalView = "JournalView";
const std::string RirizActionMgr::C_ActWeekView = "WeekView";
const std::string RirizActionMgr::C_ActMonthView = "MonthView";
const std::string RirizActionMgr::C_ActSummaryView = "SummaryView";
const std::string RirizActionMgr::C_ActPlanningView = "PlanningView";
const std::string RirizActionMgr::C_ActTimesheetView = "TimesheetView";
const std::string RirizActionMgr::C_ActProjectView = "ProjectView";
const std::string RirizActionMgr::C_ActFocusView = "FocusView";
const std::string RirizActionMgr::C_ActQuery = "Query";
const std::string RirizActionMgr::C_ActExportTree = "ExportTree";
const std::string RirizActionMgr::C_ActExportQuery = "ExportQuery";
const std::string RirizActionMgr::C_ActImportTasks = "ImportTasks";
RirizActionMgr::RirizActionMgr(Zizev& ririz) : m_ririz(ririz) {}

// Takes over the base part and the project but not the pass count or the remembered bookmark
// kinds. Passes open on the other manager do not count for the copy.
RirizActionMgr::RirizActionMgr(const RirizActionMgr& other)
    : OmActionMgr(other), m_ririz(other.m_ririz)
{
}

// Assigns the base part alone. The manager stays with the project it was constructed for, and its
// bookmark cache and pass count are left as they are.
RirizActionMgr& RirizActionMgr::operator=(const RirizActionMgr& other)
{
    if (this != &other) {
        OmActionMgr::operator=(other);
    }
    return *this;
}

RirizActionMgr::~RirizActionMgr() = default;

// Opens a stretch in which has_bookmark() reads the bookmark kinds at most once. It is meant for
// asking about many actions in a row. Within a pass the kinds are not checked again, so bookmarks
// should not change while one is open. The object keeps a reference to the manager, which has to
// outlive it.
RirizActionMgr::AvailabilityPass::AvailabilityPass(const RirizActionMgr& mgr) : m_mgr(mgr)
{
    // The count is tested before it is raised, so the outermost pass sees 0 and does the check. A
    // nested pass sees 1 or more and leaves the kinds alone, so that the answers stay the same
    // through the whole outer pass.
    if (m_mgr.m_passes++ == 0) {
        // The kinds of an earlier pass are kept only if the update counter, the structure stamp
        // and the lock events are all as they were when the kinds were read. A lock held now
        // discards them even when all three match.
        const bool still = OmLockable::held_locks() == 0 &&
                           m_mgr.m_kindsStamp == OmUpdateCounter::get_counter(false) &&
                           m_mgr.m_kindsStructure == m_mgr.m_ririz.get_last_structure_change() &&
                           m_mgr.m_kindsLocks == OmLockable::lock_events();
        if (!still) {
            m_mgr.m_kindsKnown = false;
            m_mgr.m_bookmarkKinds.clear();
        }
    }
}

RirizActionMgr::AvailabilityPass::~AvailabilityPass()
{
    // The kinds are left in place, so the next outermost pass can use them again if its check
    // finds nothing moved.
    --m_mgr.m_passes;
}

// Tells whether the project has a bookmark of the given kind. Outside a pass it asks the project
// each time. Inside one it looks the kind up in a string of the kinds found: if that string is
// "TJ", then 'J' gives true and 'P' gives false.
bool RirizActionMgr::has_bookmark(char kind) const
{
    if (m_passes == 0) {
        // The project's own id comes first; a bookmark follows it.
        return m_ririz.get_bookmarks(kind, true).size() > 1;
    }
    // Read on the first question of a pass and not when the pass opens, so a pass that never asks
    // about bookmarks costs no lookup. The letters passed here have to cover the kinds in the
    // bookmarks table of is_available(): a letter left out would be reported as missing inside a
    // pass but could be found outside one.
    if (!m_kindsKnown) {
        // The kinds of the "Add ..." actions.
        m_bookmarkKinds = m_ririz.get_bookmark_kinds("TAJPDL");
        // Set even when no kinds were found, so an empty result is remembered too and not looked
        // up again.
        m_kindsKnown = true;
        // The stamps are taken after the read. A change that the read itself causes is then
        // already counted and does not make the next pass throw the kinds away.
        m_kindsStamp = OmUpdateCounter::get_counter(false);
        m_kindsStructure = m_ririz.get_last_structure_change();
        m_kindsLocks = OmLockable::lock_events();
    }
    return m_bookmarkKinds.find(kind) != std::string::npos;
}

// Compares the base parts only: managers of two different projects can be equal, and the bookmark
// cache plays no part.
bool RirizActionMgr::operator==(const RirizActionMgr& other) const
{
    return OmActionMgr::operator==(other);
}

void RirizActionMgr::set_defaults(bool full)
{
    // A partial reset changes nothing at this level and does not reach the base class either.
    if (full) {
        OmActionMgr::set_defaults(true);
    }
}

std::ostream& RirizActionMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("RirizActionMgr", os, indent);
    d.write();
    d.write_heading("Base Class");
    OmActionMgr::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const RirizActionMgr& manager)
{
    return manager.dump(os, 0);
}

// Pairs each action name with its label. The table is built on the first call and lives until the
// program ends, so callers may keep the reference. A label can stand for several actions, such as
// "Create Entry" for the Add actions, so an action cannot be found from its label.
const std::vector<RirizActionMgr::ActionInfo>& RirizActionMgr::get_actions()
{
    static const std::vector<ActionInfo> table = {
        {&RirizActionMgr::C_ActEdit, "Edit Entry"},
        {&RirizActionMgr::C_ActEditEntry, "Edit Entry"},
        {&RirizActionMgr::C_ActEditID, "Edit Entry"},
        {&RirizActionMgr::C_ActCopy, "Copy Entry"},
        {&RirizActionMgr::C_ActCopyID, "Copy Entry"},
        {&RirizActionMgr::C_ActCut, "Cut Entry"},
        {&RirizActionMgr::C_ActCutID, "Cut Entry"},
        {&RirizActionMgr::C_ActPaste, "Paste Entry"},
        {&RirizActionMgr::C_ActPasteAs, "Paste Entry As"},
        {&RirizActionMgr::C_ActDelete, "Delete Entry"},
        {&RirizActionMgr::C_ActUndo, ""},
        {&RirizActionMgr::C_ActRedo, ""},
        {&RirizActionMgr::C_ActFind, ""},
        {&RirizActionMgr::C_ActNote, ""},
        {&RirizActionMgr::C_ActShowHTML, ""},
        {&RirizActionMgr::C_ActComplete, "Complete Task"},
        {&RirizActionMgr::C_ActCompact, "Compact Entry"},
        {&RirizActionMgr::C_ActPostpone, "Postpone"},
        {&RirizActionMgr::C_ActPostponeDay, "Postpone 1 Day"},
        {&RirizActionMgr::C_ActAdjComplete, "Adjust Completion"},
        {&RirizActionMgr::C_ActLink, "Link Tasks"},
        {&RirizActionMgr::C_ActRepeatInstance, "Convert Repeat to Instance"},
        {&RirizActionMgr::C_ActBaselineHours, "Save Baseline Hours"},
        {&RirizActionMgr::C_ActBaselineDate, "Save Baseline Hours and Date"},
        {&RirizActionMgr::C_ActAddEntry, "Create Entry"},
        {&RirizActionMgr::C_ActAddTask, "Create Entry"},
        {&RirizActionMgr::C_ActAddAppointment, "Create Entry"},
        {&RirizActionMgr::C_ActAddJournal, "Create Entry"},
        {&RirizActionMgr::C_ActAddPerson, "Create Entry"},
        {&RirizActionMgr::C_ActAddAddress, "Create Entry"},
        {&RirizActionMgr::C_ActAddPlace, "Create Entry"},
        {&RirizActionMgr::C_ActCreateChild, "Create Child"},
        {&RirizActionMgr::C_ActCreateSibling, "Create Sibling"},
        {&RirizActionMgr::C_ActStartSession, ""},
        {&RirizActionMgr::C_ActStopSession, ""},
        {&RirizActionMgr::C_ActCompSession, "Complete Running Task"},
        {&RirizActionMgr::C_ActAddSession, "Add Session"},
        {&RirizActionMgr::C_ActClearSession, "Clear Session"},
        {&RirizActionMgr::C_ActPlan, "Plan Time"},
        {&RirizActionMgr::C_ActMovePlanUp, "Move Plan Up"},
        {&RirizActionMgr::C_ActMovePlanDown, "Move Plan Down"},
        {&RirizActionMgr::C_ActLockSession, "Lock Predicted Session"},
        {&RirizActionMgr::C_ActLockTaskDay, "Lock Task for Day"},
        {&RirizActionMgr::C_ActLockTaskAll, "Lock Task"},
        {&RirizActionMgr::C_ActLockDay, "Lock Day"},
        {&RirizActionMgr::C_ActLockAll, "Lock All Tasks"},
        {&RirizActionMgr::C_ActUnlockTaskDay, "Unlock Task for Day"},
        {&RirizActionMgr::C_ActUnlockTaskAll, "Unlock Task"},
        {&RirizActionMgr::C_ActUnlockDay, "Unlock Day"},
        {&RirizActionMgr::C_ActUnlockAll, "Unlock All"},
        {&RirizActionMgr::C_ActCommandRun, "Run Command"},
        {&RirizActionMgr::C_ActCommandRunAll, "Run All Commands"},
        {&RirizActionMgr::C_ActCommandSkip, "Skip Command"},
        {&RirizActionMgr::C_ActCommandClear, "Clear Command"},
        {&RirizActionMgr::C_ActCalNextDay, ""},
        {&RirizActionMgr::C_ActCalLastDay, ""},
        {&RirizActionMgr::C_ActCalNextWeek, ""},
        {&RirizActionMgr::C_ActCalLastWeek, ""},
        {&RirizActionMgr::C_ActCalNextMonth, ""},
        {&RirizActionMgr::C_ActCalLastMonth, ""},
        {&RirizActionMgr::C_ActCalNextYear, ""},
        {&RirizActionMgr::C_ActCalLastYear, ""},
        {&RirizActionMgr::C_ActCalToday, ""},
        {&RirizActionMgr::C_ActCalGoDate, ""},
        {&RirizActionMgr::C_ActGoSession, ""},
        {&RirizActionMgr::C_ActGoFirstTask, ""},
        {&RirizActionMgr::C_ActGoNextTask, ""},
        {&RirizActionMgr::C_ActGoLastTask, ""},
        {&RirizActionMgr::C_ActGoFirstPlan, ""},
        {&RirizActionMgr::C_ActGoNextPlan, ""},
        {&RirizActionMgr::C_ActGoLastPlan, ""},
        {&RirizActionMgr::C_ActGoID, ""},
        {&RirizActionMgr::C_ActDetails, ""},
        {&RirizActionMgr::C_ActRefresh, ""},
        {&RirizActionMgr::C_ActRecalculate, ""},
        {&RirizActionMgr::C_ActCloseTab, ""},
        {&RirizActionMgr::C_ActCollapse, ""},
        {&RirizActionMgr::C_ActExpand, ""},
        {&RirizActionMgr::C_ActTreeView, ""},
        {&RirizActionMgr::C_ActDayView, ""},
        {&RirizActionMgr::C_ActJournalView, ""},
        {&RirizActionMgr::C_ActWeekView, ""},
        {&RirizActionMgr::C_ActMonthView, ""},
        {&RirizActionMgr::C_ActSummaryView, ""},
        {&RirizActionMgr::C_ActPlanningView, ""},
        {&RirizActionMgr::C_ActTimesheetView, ""},
        {&RirizActionMgr::C_ActProjectView, ""},
        {&RirizActionMgr::C_ActFocusView, ""},
        {&RirizActionMgr::C_ActQuery, ""},
        {&RirizActionMgr::C_ActExportTree, ""},
        {&RirizActionMgr::C_ActExportQuery, ""},
        {&RirizActionMgr::C_ActImportTasks, ""},
    };
    return table;
}

// The set holds copies of the names, unlike get_actions(), which holds pointers. It is filled on
// the first call, so that call must not come before the constants above are constructed.
// is_available() does not look at this set: being guarded and being available are separate
// questions, and a caller that cares about the first has to ask for it here.
const std::set<std::string>& RirizActionMgr::get_guarded_actions()
{
    // Deleting entries, slots or plans, merging children away, importing over
    // the project and writing files the script names.
    static const std::set<std::string> guarded = {
        C_ActDelete,       C_ActCut,          C_ActCutID,         C_ActCompact,
        C_ActUnlockAll,    C_ActUnlockDay,    C_ActUnlockTaskAll, C_ActUnlockTaskDay,
        C_ActClearSession, C_ActExportTree,   C_ActExportQuery,   C_ActImportTasks,
        C_ActCommandRun,   C_ActCommandRunAll};
    return guarded;
}

namespace
{

// Takes pointers so that a long list of names can be passed without copying a string. The
// comparison is by text, so any string with the same content matches.
bool is_one_of(const std::string& action, std::initializer_list<const std::string*> names)
{
    return std::any_of(names.begin(), names.end(),
                       [&action](const std::string* name) { return *name == action; });
}

// True when the spec of the object allows children in a list.
bool spec_has_array_child(const Zizev& ririz, const OmDBObject* object)
{
    // A null object is a normal case: the caller passes the parent of an entry, which may be
    // absent.
    if (object == nullptr) {
        return false;
    }
    const OmObjectSpec* spec = ririz.get_objectspec_by_id(object->get_specid());
    if (spec == nullptr) {
        return false;
    }
    for (int i = 0; i < spec->get_nchildren(); ++i) {
        const OmObjectSpecChild* child = spec->get_child_by_index(i);
        // One list child is enough, so the search stops at the first. Children that are not lists
        // do not count, and neither does an object without a spec.
        if (child != nullptr && child->is_array()) {
            return true;
        }
    }
    return false;
}

// Gives the kind letter of a slot number as an int, which the rules compare with character
// constants. As their messages show, 's' stands for spent time, 'p' for planned and 'r' for
// predicted.
int seq_kind(int seq)
{
    return RirizEntry::get_type_seq(seq);
}

// Tasks and appointments are the types that can carry work. is_available() uses this as a gate in
// front of its later rules.
bool is_workable(char type)
{
    return type == 'T' || type == 'A';
}

} // namespace

// The rules run from general to specific: actions that need no selection, then the bookmark
// actions, then those open to entries of any type, and last those for tasks and appointments. Most
// branches return, so the place of a rule matters, and moving one below a later gate adds that
// gate's conditions to it. Callers should go by the return value: some refusals, such as undo with
// nothing to undo, leave message untouched, and it is not reset on entry.
bool RirizActionMgr::is_available(const std::string& action, const OmId& id,
                                  const OmActionParam& base, std::string& message) const
{
    // The base parameter class lacks the selection and the chosen command that the rules read, so
    // any other kind of parameter is reported as an error and refused.
    const auto* param = dynamic_cast<const RirizActionParam*>(&base);
    if (param == nullptr) {
        omerror(OmErrC_DynamicCast, OMLOC, "Could not cast to RirizActionParam");
        return false;
    }
    // An explicit id replaces the whole selection for this question. With 4 and 7 selected, id 9
    // leaves just 9 to test, while an id of -1 keeps both. The work is done on a copy, so the
    // caller's selection does not change.
    OmIdList test = param->m_selectedId;
    if (id.m_id >= 0) {
        test.clear();
        test.add(id);
    }

    // Actions that need no selection.
    if (action == C_ActUndo) {
        return m_ririz.can_undo();
    }
    if (action == C_ActRedo) {
        return m_ririz.can_redo();
    }
    // A name in this list is accepted at once, so a rule for it further down would never be
    // reached. Near namesakes are treated differently: C_ActLockAll is accepted here, while
    // C_ActLockTaskAll needs a suitable entry. C_ActAddEntry is accepted without a bookmark,
    // unlike the Add actions for a given type.
    if (is_one_of(action,
                  {&C_ActCalNextDay,   &C_ActCalLastDay,   &C_ActCalNextWeek, &C_ActCalLastWeek,
                   &C_ActCalNextMonth, &C_ActCalLastMonth, &C_ActCalNextYear, &C_ActCalLastYear,
                   &C_ActCalToday,     &C_ActCalGoDate,    &C_ActLockDay,     &C_ActLockAll,
                   &C_ActUnlockDay,    &C_ActUnlockAll,    &C_ActRefresh,     &C_ActRecalculate,
                   &C_ActDetails,      &C_ActCollapse,     &C_ActExpand,      &C_ActTreeView,
                   &C_ActDayView,      &C_ActJournalView,  &C_ActWeekView,    &C_ActMonthView,
                   &C_ActSummaryView,  &C_ActPlanningView, &C_ActCloseTab,    &C_ActProjectView,
                   &C_ActFocusView,    &C_ActQuery,        &C_ActFind,        &C_ActNote,
                   &C_ActExportTree,   &C_ActExportQuery,  &C_ActShowHTML,    &C_ActImportTasks,
                   &C_ActGoFirstTask,  &C_ActGoNextTask,   &C_ActGoLastTask,  &C_ActAddEntry})) {
        return true;
    }
    if (action == C_ActGoSession) {
        return m_ririz.get_current_session() != nullptr;
    }
    if (is_one_of(action, {&C_ActGoFirstPlan, &C_ActGoNextPlan, &C_ActGoLastPlan})) {
        return m_ririz.has_plans();
    }
    struct Bookmark {
        const std::string* action;
        char kind;
        const char* message;
    };
    // Each kind letter here must also be in the string that has_bookmark() passes to
    // get_bookmark_kinds(), or the action would be refused during a pass.
    static const Bookmark bookmarks[] = {
        {&C_ActAddTask, 'T', "There are no task bookmarks."},
        {&C_ActAddAppointment, 'A', "There are no appointment bookmarks."},
        {&C_ActAddJournal, 'J', "There are no journal bookmarks."},
        {&C_ActAddPerson, 'P', "There are no person bookmarks."},
        {&C_ActAddAddress, 'D', "There are no address bookmarks."},
        {&C_ActAddPlace, 'L', "There are no place bookmarks."},
    };
    for (const Bookmark& b : bookmarks) {
        if (action == *b.action) {
            if (has_bookmark(b.kind)) {
                return true;
            }
            message = b.message;
            return false;
        }
    }

    // Every other action needs a selection; the rules look at its first entry.
    if (test.size() == 0) {
        message = "No item has been selected.";
        return false;
    }
    // With several entries selected, the remaining ones are not looked at, except by the link
    // rule. The command rule goes by their number.
    const RirizEntry* entry = m_ririz.get_entry_id(test.first_id());
    if (entry == nullptr) {
        message = "Could not find the entry in the ririz.";
        return false;
    }
    // A number above 0 means that a single slot of the entry was picked, not the entry as a whole.
    // The delete and postpone rules branch on this.
    const int seq = test.first_sequence();
    const char type = entry->get_entrytype();
    // May be null when no session runs. Several rules below compare it by address with the entry
    // they test.
    const RirizEntry* running = m_ririz.get_current_session();

    if (action == C_ActCreateChild || action == C_ActCreateSibling) {
        // A new child goes under the entry itself, a sibling under the entry's parent, so the spec
        // of that owner decides. The cast gives both arms of the choice a common pointer type.
        const OmDBObject* owner = action == C_ActCreateChild ? static_cast<const OmDBObject*>(entry)
                                                             : entry->get_parent();
        if (spec_has_array_child(m_ririz, owner)) {
            return true;
        }
        message = "This object cannot have children.";
        return false;
    }
    if (is_one_of(action, {&C_ActEdit, &C_ActEditEntry, &C_ActEditID, &C_ActCopy})) {
        return true;
    }
    if (action == C_ActCut) {
        if (m_ririz.is_mandatory(entry->get_id(), false)) {
            message = "This object is mandatory and cannot be removed.";
            return false;
        }
        return true;
    }
    if (action == C_ActPaste || action == C_ActPasteAs) {
        if (!spec_has_array_child(m_ririz, entry)) {
            message = "This object cannot have children.";
        }
        return true;
    }
    if (action == C_ActDelete) {
        // Deleting a slot leaves the entry in place, so the mandatory test further down is not
        // applied to it. Spent and planned slots can go, while a predicted one is refused.
        if (seq > 0) {
            if (seq_kind(seq) == 's' || seq_kind(seq) == 'p') {
                return true;
            }
            message = "You can only delete spent or planned time.";
            return false;
        }
        if (m_ririz.is_mandatory(entry->get_id(), false)) {
            message = "This object is mandatory and cannot be removed.";
            return false;
        }
        return true;
    }
    if (action == C_ActCompact) {
        return true;
    }
    if (action == C_ActPostpone || action == C_ActPostponeDay) {
        if (seq > 0) {
            const int kind = seq_kind(seq);
            // A planned or spent slot is moved on its own, so the entry's type, completion and
            // dates do not matter and the answer is given here.
            if (kind == 's' || kind == 'p') {
                return true;
            }
            // A predicted slot goes on to the rules for the whole entry, because run_action()
            // postpones the entry in that case. A slot of any other kind is refused.
            if (kind != 'r') {
                message = "Must be either planned or spent time.";
                return false;
            }
        }
        if (type != 'T' && type != 'A' && type != 'J') {
            message = "Must be a task, appointment or journal.";
            return false;
        }
        // Completion is tested for tasks only. Appointments and journals go on without it.
        if (type == 'T' && entry->is_complete()) {
            message = "The task is complete.";
            return false;
        }
        // Refused only when both dates are calculated, as neither could then be set by postponing.
        // With a calculated due date and a start date that is not, the action stays available. The
        // appointment rule below treats start and end time the same way.
        if (type == 'T' && entry->var_is_calculated(OmDEntry::C_SysDueDate) &&
            entry->var_is_calculated(OmDEntry::C_SysStartAfter)) {
            message = "Due date and start date are fixed.";
            return false;
        }
        if (type == 'A' && entry->var_is_calculated(OmDEntry::C_SysStartTime) &&
            entry->var_is_calculated(OmDEntry::C_SysEndTime)) {
            message = "Start date and end date are fixed.";
            return false;
        }
        return true;
    }
    if (action == C_ActStartSession) {
        // Only the entry whose session is running is refused. A session on another entry does not
        // stand in the way.
        if (running == entry) {
            message = "A session is already active.";
            return false;
        }
        return true;
    }
    if (action == C_ActStopSession) {
        if (running == nullptr) {
            message = "There is no current active session.";
            return false;
        }
        return true;
    }
    if (is_one_of(action,
                  {&C_ActCommandRun, &C_ActCommandRunAll, &C_ActCommandSkip, &C_ActCommandClear})) {
        // With several entries selected, their commands are not examined, and the action is
        // offered whatever state they are in.
        if (test.size() > 1) {
            return true;
        }
        const std::vector<RirizCommand>& commands = entry->get_command().get_commands();
        if (commands.empty()) {
            message = "There are no commands for this task.";
            return false;
        }
        const int index = param->m_selectedCmd.first_id();
        // An index outside the list counts as no command selected and not as an error.
        const bool selected = index >= 0 && index < static_cast<int>(commands.size());
        // The first branch covers a command that is still waiting, or none selected: that rules
        // out clearing. The second covers an executed one: that rules out running or skipping it
        // again. C_ActCommandRunAll passes both, as it does not depend on the chosen command.
        if (!selected || !commands[static_cast<std::size_t>(index)].is_executed()) {
            if (action == C_ActCommandClear) {
                message = "The command has not been run.";
                return false;
            }
        } else if (action == C_ActCommandRun || action == C_ActCommandSkip) {
            message = "The command has already been run.";
            return false;
        }
        // This count matters for C_ActCommandRunAll, which needs at least two commands still to
        // run. With three commands of which two are executed, waiting is 1: running them all is
        // refused, while running the third alone is allowed.
        const auto waiting = std::count_if(commands.begin(), commands.end(),
                                           [](const RirizCommand& c) { return !c.is_executed(); });
        if (waiting >= 2) {
            return true;
        }
        if (action == C_ActCommandRunAll) {
            message = "There is only one remaining command.";
            return false;
        }
        return true;
    }
    // From here on the entry is a task or an appointment. An action for journals, persons or other
    // types needs its rule above this line.
    if (!is_workable(type)) {
        message = "Must be a task or appointment.";
        return false;
    }
    if (action == C_ActComplete || action == C_ActCompSession) {
        // Completing the session is judged by the entry whose session runs, and completing a task
        // by the selected entry.
        const RirizEntry* tested = entry;
        if (action == C_ActCompSession) {
            if (running == nullptr) {
                message = "There is no current active session.";
                return false;
            }
            tested = running;
        }
        if (tested->get_nchildren() > 0) {
            message = "Tasks with children cannot be signed off.";
            return false;
        }
        // A complete entry may still be signed off while its own session runs. When completing the
        // session, tested and running are the same entry, so this test never refuses. There is no
        // return of true in this block: an accepted action carries on to the end of the method.
        if (tested->is_complete() && tested != running) {
            message = "That entry is already complete.";
            return false;
        }
    }
    if (action == C_ActAdjComplete && entry->get_nchildren() > 0) {
        message = "Tasks with children cannot have completion adjusted.";
        return false;
    }
    if (action == C_ActRepeatInstance) {
        return entry->get_repeat().is_repeating();
    }
    if (action == C_ActLink) {
        // Checks each entry against the one selected just before it, so the order of selection
        // matters. For 4, 7 and 9, entry 7 must not exclude 4, and then entry 9 must not exclude
        // 7, but 9 is not checked against 4. With one entry selected the loop does not run and the
        // action is available.
        for (int i = 1; i < test.size(); ++i) {
            const RirizEntry* later = m_ririz.get_entry_id(test[i].m_id);
            // An id whose entry is gone is passed over and does not block the link.
            if (later == nullptr) {
                continue;
            }
            // Made anew for each pair, so that the ids excluded for one entry do not count against
            // the next.
            std::vector<int> excluded;
            EntryDepend::get_exclude_depend(m_ririz, *later, excluded, false);
            if (std::find(excluded.begin(), excluded.end(), test[i - 1].m_id) != excluded.end()) {
                message = "\"" + later->get_summary() + "\" cannot be linked to previous.";
                return false;
            }
        }
        return true;
    }
    if (action == C_ActBaselineHours || action == C_ActBaselineDate) {
        return true;
    }
    if (action == C_ActLockSession) {
        if (seq_kind(seq) == 'r') {
            return true;
        }
        message = "No predicted session selected.";
        return false;
    }
    if (is_one_of(action, {&C_ActPlan, &C_ActLockTaskDay, &C_ActLockTaskAll})) {
        if (entry->get_nchildren() > 0) {
            message = "Tasks with children cannot have plans set.";
            return false;
        }
        if (entry->is_complete()) {
            message = "You cannot plan complete tasks.";
            return false;
        }
        return true;
    }
    if (action == C_ActMovePlanUp || action == C_ActMovePlanDown) {
        // Moving applies to one planned slot, so the slot itself has to be picked; selecting its
        // task is not enough.
        if (seq_kind(seq) == 'p') {
            return true;
        }
        message = "No plan selected.";
        return false;
    }
    if (action == C_ActUnlockTaskAll || action == C_ActUnlockTaskDay) {
        // Judged by the planned time that exists, not by completion or children, so plans on a
        // task that was completed later can still be removed.
        if (entry->get_plan().get_planned().size() > 0) {
            return true;
        }
        message = "No planned time for this task.";
        return false;
    }
    // Reached by actions that passed their rule without returning, such as C_ActComplete, and by
    // those with no rule of their own, such as C_ActAddSession. A new action without a rule is
    // therefore available on any task or appointment. The message is cleared so that earlier text
    // does not go with a yes.
    message.clear();
    return true;
}
