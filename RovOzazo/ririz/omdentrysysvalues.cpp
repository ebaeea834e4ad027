// The entry's system values: the named fields that specs, queries, scripts
// and imports read and write as text, and the application of database notes.
#include "LibCore/textstr/number.h"
#include "LibCore/textstr/numbertext.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdbnote.h"
#include "LibDatabase/db/objects/omdbparser.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvariable.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "omdentry.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

namespace
{
enum E_Sys {
    Sys_Id,
    Sys_Spec,
    Sys_Title,
    Sys_Details,
    Sys_Children,
    Sys_EntryType,
    Sys_StartTime,
    Sys_EndTime,
    Sys_StartAfter,
    Sys_DueDate,
    Sys_Repeating,
    Sys_StartRepeat,
    Sys_DueRepeat,
    Sys_BeginRepeat,
    Sys_EndRepeat,
    Sys_ExcludeRepeat,
    Sys_Duration,
    Sys_TotalDuration,
    Sys_Remaining,
    Sys_TotalRemaining,
    Sys_Spent,
    Sys_Completion,
    Sys_IsComplete,
    Sys_IsActive,
    Sys_AutoProgress,
    Sys_Priority,
    Sys_DependTitle,
    Sys_PreventOthers,
    Sys_PreventDepend,
    Sys_Resource,
    Sys_TimeType,
    Sys_BaselineDuration,
    Sys_BaselineStart,
    Sys_BaselineEnd,
    Sys_BaselineProgress,
    Sys_BaselineAuto,
    Sys_Command,
    Sys_ExecCommand,
    Sys_Bookmark,
    Sys_Preserve,
    Sys_Report
};

const char* const C_Names[OmDEntry::C_NSysValues] = {"Id",
                                                     "Spec",
                                                     "Title",
                                                     "Details",
                                                     "Children",
                                                     "EntryType",
                                                     "Start_Time",
                                                     "End_Time",
                                                     "Start_After",
                                                     "Due_Date",
                                                     "Repeating",
                                                     "Repeat_Start",
                                                     "Repeat_Due",
                                                     "Begin_Repeating",
                                                     "Finish_Repeating",
                                                     "Exclude_Repeating",
                                                     "Duration",
                                                     "TotalDuration",
                                                     "Remaining",
                                                     "TotalRemaining",
                                                     "Spent",
                                                     "Complete",
                                                     "IsComplete",
                                                     "IsActive",
                                                     "AutoProgress",
                                                     "Priority",
                                                     "Depend_Title",
                                                     "Prevent_Other_Depend",
                                                     "Prevent_Depend",
                                                     "Resource",
                                                     "TimeType",
                                                     "Baseline_Duration",
                                                     "Baseline_Start",
                                                     "Baseline_End",
                                                     "Baseline_Progress",
                                                     "Auto_Baseline",
                                                     "Command",
                                                     "ExecCommand",
                                                     "Bookmark",
                                                     "Preserve",
                                                     "Report"};

// The leading decimal integer of a flag value is what counts: "2" sets,
// "x" and the empty text clear.
bool flag_of(const std::string& value)
{
    return om_read_integer(value, INT_MIN, INT_MAX) != 0;
}

std::string date_text(const OmDate& date)
{
    return date.to_string(std::string());
}
} // namespace

const std::string OmDEntry::C_SysId = C_Names[Sys_Id];
const std::string OmDEntry::C_SysSpec = C_Names[Sys_Spec];
const std::string OmDEntry::C_SysTitle = C_Names[Sys_Title];
const std::string OmDEntry::C_SysDetails = C_Names[Sys_Details];
const std::string OmDEntry::C_SysChildren = C_Names[Sys_Children];
const std::string OmDEntry::C_SysEntryType = C_Names[Sys_EntryType];
const std::string OmDEntry::C_SysStartTime = C_Names[Sys_StartTime];
const std::string OmDEntry::C_SysEndTime = C_Names[Sys_EndTime];
const std::string OmDEntry::C_SysStartAfter = C_Names[Sys_StartAfter];
const std::string OmDEntry::C_SysDueDate = C_Names[Sys_DueDate];
const std::string OmDEntry::C_SysRepeating = C_Names[Sys_Repeating];
const std::string OmDEntry::C_SysStartRepeat = C_Names[Sys_StartRepeat];
const std::string OmDEntry::C_SysDueRepeat = C_Names[Sys_DueRepeat];
const std::string OmDEntry::C_SysBeginRepeat = C_Names[Sys_BeginRepeat];
const std::string OmDEntry::C_SysEndRepeat = C_Names[Sys_EndRepeat];
const std::string OmDEntry::C_SysExcludeRepeat = C_Names[Sys_ExcludeRepeat];
const std::string OmDEntry::C_SysDuration = C_Names[Sys_Duration];
const std::string OmDEntry::C_SysTotalDuration = C_Names[Sys_TotalDuration];
const std::string OmDEntry::C_SysRemaining = C_Names[Sys_Remaining];
const std::string OmDEntry::C_SysTotalRemaining = C_Names[Sys_TotalRemaining];
const std::string OmDEntry::C_SysSpent = C_Names[Sys_Spent];
const std::string OmDEntry::C_SysCompletion = C_Names[Sys_Completion];
const std::string OmDEntry::C_SysIsComplete = C_Names[Sys_IsComplete];
const std::string OmDEntry::C_SysIsActive = C_Names[Sys_IsActive];
const std::string OmDEntry::C_SysAutoProgress = C_Names[Sys_AutoProgress];
const std::string OmDEntry::C_SysPriority = C_Names[Sys_Priority];
const std::string OmDEntry::C_SysDependTitle = C_Names[Sys_DependTitle];
const std::string OmDEntry::C_SysPreventOthers = C_Names[Sys_PreventOthers];
const std::string OmDEntry::C_SysPreventDepend = C_Names[Sys_PreventDepend];
const std::string OmDEntry::C_SysResource = C_Names[Sys_Resource];
const std::string OmDEntry::C_SysTimeType = C_Names[Sys_TimeType];
const std::string OmDEntry::C_SysBaselineDuration = C_Names[Sys_BaselineDuration];
const std::string OmDEntry::C_SysBaselineStart = C_Names[Sys_BaselineStart];
const std::string OmDEntry::C_SysBaselineEnd = C_Names[Sys_BaselineEnd];
const std::string OmDEntry::C_SysBaselineProgress = C_Names[Sys_BaselineProgress];
const std::string OmDEntry::C_SysBaselineAuto = C_Names[Sys_BaselineAuto];
const std::string OmDEntry::C_SysCommand = C_Names[Sys_Command];
const std::string OmDEntry::C_SysExecCommand = C_Names[Sys_ExecCommand];
const std::string OmDEntry::C_SysBookmark = C_Names[Sys_Bookmark];
const std::string OmDEntry::C_SysPreserve = C_Names[Sys_Preserve];
const std::string OmDEntry::C_SysReport = C_Names[Sys_Report];

int OmDEntry::sysvalue_index(const std::string& name)
{
    static const std::unordered_map<std::string, int> table = [] {
        std::unordered_map<std::string, int> t;
        for (int i = 0; i < C_NSysValues; ++i) {
            t.emplace(C_Names[i], i);
        }
        return t;
    }();
    const auto it = table.find(name);
    return it == table.end() ? -1 : it->second;
}

const std::string& OmDEntry::sysvalue_name(int index)
{
    static const std::vector<std::string> names(C_Names, C_Names + C_NSysValues);
    static const std::string none;
    return index >= 0 && index < C_NSysValues ? names[static_cast<std::size_t>(index)] : none;
}

std::string OmDEntry::get_sysvalue(const std::string& name, const std::string&) const
{
    switch (sysvalue_index(name)) {
    case Sys_Id:
        return omlocale()->to_string(static_cast<long>(get_id()), std::string());
    case Sys_Spec: {
        const OmDatabase* db = get_database();
        const OmObjectSpec* spec = db != nullptr ? db->get_objectspec_by_id(get_specid()) : nullptr;
        return spec != nullptr ? spec->get_name() : std::string();
    }
    case Sys_Title:
        return get_summary();
    case Sys_Details:
        return m_text;
    case Sys_Children:
        return om_int_to_string(m_children.size(), std::string());
    case Sys_EntryType:
        return entrytype_to_string(get_entrytype());
    case Sys_StartTime:
        return date_text(m_time.orig.m_start);
    case Sys_EndTime:
        if (m_time.orig.m_end - m_time.orig.m_start == OmDuration::C_Zero) {
            return std::string();
        }
        return date_text(m_time.orig.m_end);
    case Sys_StartAfter:
        return date_text(m_start.orig);
    case Sys_DueDate:
        return date_text(m_due.orig);
    case Sys_Duration: {
        const OmDuration d = m_duration.orig.get_duration();
        return d > OmDuration::C_Zero ? d.to_string(false) : std::string();
    }
    case Sys_Remaining: {
        const OmDuration d = m_duration.orig.get_remaining();
        return d > OmDuration::C_Zero ? d.to_string(false) : std::string();
    }
    case Sys_Completion:
        return omlocale()->to_string(m_duration.orig.get_completion(), "%g%%");
    case Sys_Priority:
        return omlocale()->to_string(m_priority.orig, "%0.0f");
    case Sys_TimeType:
        return om_int_to_string(m_timeType.orig, std::string());
    case Sys_Bookmark:
        return m_bookmark ? "1" : "0";
    case Sys_Preserve:
        return m_preserve ? "1" : "0";
    default:
        return std::string();
    }
}

void OmDEntry::write_time_value(int which, const std::string& value)
{
    OmDateSlot slot = m_time.orig;
    if (which == Sys_StartTime) {
        if (!(m_time.orig.m_start.is_blank() && value.empty())) {
            slot.m_start = OmDateUtils::read_date(value, nullptr, nullptr);
        }
    } else if (m_time.orig.m_end.is_blank() && value.empty()) {
        slot.m_end = slot.m_start;
    } else {
        const OmDate end = OmDateUtils::read_date(value, nullptr, nullptr);
        slot.m_end = end.is_ok() ? end : slot.m_start;
    }
    if (slot != m_time.orig) {
        m_time.orig = slot;
        m_time.calc = slot;
        sysval_time_modified();
    }
}

void OmDEntry::set_sysvalue(const std::string& name, const std::string&, const std::string& value)
{
    const int which = sysvalue_index(name);
    switch (which) {
    case Sys_Title:
        set_summary(value);
        break;
    case Sys_StartTime:
    case Sys_EndTime:
        write_time_value(which, value);
        break;
    case Sys_StartAfter:
        m_start.orig = OmDateUtils::read_date(value, nullptr, nullptr);
        break;
    case Sys_DueDate:
        m_due.orig = OmDateUtils::read_date(value, nullptr, nullptr);
        break;
    case Sys_Duration: {
        OmDuration d;
        d.from_string(value, 0);
        if (d != m_duration.orig.get_duration()) {
            m_duration.orig.set_duration(d);
            m_duration.calc.set_duration(d);
            sysval_time_modified();
        }
        break;
    }
    case Sys_Completion: {
        const double percent = std::min(100.0, std::max(0.0, omlocale()->to_double(value)));
        m_duration.orig.set_completion(percent);
        m_duration.calc.set_completion(percent);
        break;
    }
    case Sys_Priority:
        m_priority.orig = omlocale()->to_double(value);
        break;
    case Sys_Bookmark:
        set_bookmark(flag_of(value));
        break;
    case Sys_Preserve:
        set_preserve(flag_of(value));
        break;
    default:
        // Read-only names, names an entry answers nothing for (the stored
        // commands among them: the base entry never keeps or runs one) and
        // unknown names change nothing.
        break;
    }
}

OmDate OmDEntry::read_typed_date(const std::string&, const std::string& text) const
{
    return OmDateUtils::read_date(text, nullptr, nullptr);
}

bool OmDEntry::validate_date(const std::string& name, const std::string& value, std::string& error)
{
    const OmDate date = OmDateUtils::read_date(value, nullptr, nullptr);
    if (date.is_invalid()) {
        error = name + ": Invalid date value: " + value;
        return false;
    }
    return true;
}

bool OmDEntry::pre_validate_value(const std::string& name, const std::string&,
                                  const std::string& value, std::string& message) const
{
    switch (sysvalue_index(name)) {
    case Sys_StartTime:
    case Sys_EndTime:
    case Sys_StartAfter:
    case Sys_DueDate:
        return validate_date(name, value, message);
    default:
        return true;
    }
}

namespace
{
// The variable a note line assigns: a reference at its start, then the
// first "=" behind it; the value is the text after that "=".
bool note_assignment(const std::string& line, std::string& name, std::string& value)
{
    if (line.compare(0, OmDBParser::C_VarStart.size(), OmDBParser::C_VarStart) != 0) {
        return false;
    }
    const int end = OmDBObject::extract_var(line, 0, name);
    const std::size_t equals = line.find('=', static_cast<std::size_t>(end) + 1);
    if (name.empty() || equals == std::string::npos) {
        return false;
    }
    value = line.substr(equals + 1);
    return true;
}
} // namespace

bool OmDEntry::apply_note(OmDBNote& note)
{
    const int type = note.get_type();
    if (type >= 0 && type != get_entrytype()) {
        return false;
    }
    const std::string& text = note.get_text();
    std::string kept;
    int nkept = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        start = end + 1;
        std::string name, value;
        if (note_assignment(line, name, value) && get_var_by_tag(name, false) != nullptr) {
            set_var_value(name, value, false);
            continue;
        }
        kept += line;
        kept += '\n';
        ++nkept;
    }
    if (nkept > 1) {
        set_text(m_text.empty() ? kept : m_text + "\n" + kept);
    }
    return true;
}
