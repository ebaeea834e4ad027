// The specs a ririz contributes: the entry system values that head every
// spec, and the default specs of persons, groups, journal entries, events
// and prayers, given to the module entries that have none.
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvarspec.h"
#include "omdentry.h"
#include "omeventdata.h"
#include "omjournaldata.h"
#include "ompersondata.h"
#include "prayer/omprayerdata.h"
#include "zazorad.h"

#include <vector>

namespace
{
// The name is held as a pointer, not a copy, so a row can be recognised by the address of the
// constant it stands for; add_sysquants relies on this for the priority row.
struct SysQuant {
    const std::string* name;
    int constraint;
};

// The word is pasted between the quotes unescaped, so it must hold no quote or backslash.
// type_line("Event") gives $<EntryType> = eval("Event"); and a line end, so that results can be
// joined by plain concatenation.
std::string type_line(const char* type_word)
{
    return std::string("$<EntryType> = eval(\"") + type_word + "\");\n";
}

// Builds the line that ties a child tag to a spec by name: tag A and spec B give $[A] = ${B}[];
// and a line end. The spec is named in the text only, so nothing is looked up here.
std::string child_line(const std::string& tag, const std::string& spec)
{
    return "$[" + tag + "] = ${" + spec + "}[];\n";
}
} // namespace

int ZaZorad::add_sysquants(OmObjectSpec& spec)
{
    // Rows are added to the spec in the order of this table. A new system value needs one row
    // here, with E_None where it has no constraint.
    const SysQuant quants[] = {{&OmDEntry::C_SysId, OmVarSpec::E_None},
                               {&OmDEntry::C_SysSpec, OmVarSpec::E_None},
                               {&OmDEntry::C_SysTitle, OmVarSpec::E_None},
                               {&OmDEntry::C_SysDetails, OmVarSpec::E_None},
                               {&OmDEntry::C_SysChildren, OmVarSpec::E_None},
                               {&OmDEntry::C_SysEntryType, OmVarSpec::E_None},
                               {&OmDEntry::C_SysStartTime, OmVarSpec::E_Date},
                               {&OmDEntry::C_SysEndTime, OmVarSpec::E_Date},
                               {&OmDEntry::C_SysStartAfter, OmVarSpec::E_Date},
                               {&OmDEntry::C_SysDueDate, OmVarSpec::E_Date},
                               {&OmDEntry::C_SysRepeating, OmVarSpec::E_Bool},
                               {&OmDEntry::C_SysStartRepeat, OmVarSpec::E_None},
                               {&OmDEntry::C_SysDueRepeat, OmVarSpec::E_None},
                               {&OmDEntry::C_SysBeginRepeat, OmVarSpec::E_Date},
                               {&OmDEntry::C_SysEndRepeat, OmVarSpec::E_Date},
                               {&OmDEntry::C_SysExcludeRepeat, OmVarSpec::E_None},
                               {&OmDEntry::C_SysDuration, OmVarSpec::E_Duration},
                               {&OmDEntry::C_SysTotalDuration, OmVarSpec::E_Duration},
                               {&OmDEntry::C_SysRemaining, OmVarSpec::E_None},
                               {&OmDEntry::C_SysTotalRemaining, OmVarSpec::E_Duration},
                               {&OmDEntry::C_SysSpent, OmVarSpec::E_Duration},
                               {&OmDEntry::C_SysCompletion, OmVarSpec::E_None},
                               {&OmDEntry::C_SysIsComplete, OmVarSpec::E_None},
                               {&OmDEntry::C_SysIsActive, OmVarSpec::E_None},
                               {&OmDEntry::C_SysAutoProgress, OmVarSpec::E_None},
                               {&OmDEntry::C_SysPriority, OmVarSpec::E_Float},
                               {&OmDEntry::C_SysDependTitle, OmVarSpec::E_None},
                               {&OmDEntry::C_SysPreventOthers, OmVarSpec::E_None},
                               {&OmDEntry::C_SysPreventDepend, OmVarSpec::E_None},
                               {&OmDEntry::C_SysResource, OmVarSpec::E_None},
                               {&OmDEntry::C_SysTimeType, OmVarSpec::E_None},
                               {&OmDEntry::C_SysBaselineDuration, OmVarSpec::E_None},
                               {&OmDEntry::C_SysBaselineStart, OmVarSpec::E_Date},
                               {&OmDEntry::C_SysBaselineEnd, OmVarSpec::E_Date},
                               {&OmDEntry::C_SysBaselineProgress, OmVarSpec::E_Bool},
                               {&OmDEntry::C_SysBookmark, OmVarSpec::E_Bool},
                               {&OmDEntry::C_SysPreserve, OmVarSpec::E_Bool},
                               {&OmDEntry::C_SysReport, OmVarSpec::E_Bool},
                               {&OmDEntry::C_SysCommand, OmVarSpec::E_None},
                               {&OmDEntry::C_SysExecCommand, OmVarSpec::E_None}};
    for (const SysQuant& q : quants) {
        // This compares addresses, not text: the row matches because it points at C_SysPriority
        // itself. That row gets the one-decimal format as its parameter, the others an empty one.
        const std::string param = q.name == &OmDEntry::C_SysPriority ? "%.1f" : "";
        spec.add_varspec(new OmVarSpec(*q.name, std::string(), false, false, true, false, false,
                                       q.constraint, param));
    }
    return OmErrC_ok;
}

// Works in two stages: first the spec sources are set, then the entries of five containers are
// checked against them. The order matters, because validate_spec_deferred finds a spec by its name
// and leaves the entry's spec alone when there is none.
int ZaZorad::update_specs()
{
    const std::string journal = type_line("Journal");
    const std::string event = type_line("Event");
    const std::string person = type_line("Person") + child_line(C_JournalTag, C_JournalSpec) +
                               child_line(C_EventTag, C_EventSpec);
    // A group has the same entry type as a person. What sets its spec apart is the extra child
    // line, which lets a group hold persons.
    const std::string group = type_line("Person") + child_line(C_JournalTag, C_JournalSpec) +
                              child_line(C_EventTag, C_EventSpec) +
                              child_line(C_PersonTag, C_PersonSpec);
    const std::string prayer = type_line("Prayer") + child_line(C_JournalTag, C_JournalSpec) +
                               child_line(C_EventTag, C_EventSpec);
    // The top level lists the default child as well as the five tags that the walk below hands
    // out, so an entry moved to one of those tags finds a matching child line here.
    const std::string top =
        child_line(C_DefaultChildName, C_DefaultSpecName) + child_line(C_PrayerTag, C_PrayerSpec) +
        child_line(C_PersonTag, C_PersonSpec) + child_line(C_JournalTag, C_JournalSpec) +
        child_line(C_EventTag, C_EventSpec) + child_line(C_GroupTag, C_GroupSpec);
    OM_PROPAGATE(set_spec_source(C_JournalSpec, journal, false));
    OM_PROPAGATE(set_spec_source(C_EventSpec, event, false));
    OM_PROPAGATE(set_spec_source(C_PersonSpec, person, false));
    OM_PROPAGATE(set_spec_source(C_GroupSpec, group, false));
    OM_PROPAGATE(set_spec_source(C_PrayerSpec, prayer, false));
    OM_PROPAGATE(set_spec_source(C_TopLevelSpecName, top, false));

    // Moving an entry rebuilds containers, so each container's members are
    // collected as ids first and looked up again one by one; the moves are
    // made without a rebuild each, and the containers are rebuilt once at
    // the end (a file of thousands of entries would otherwise rebuild them
    // thousands of times).
    struct Walk {
        const OmDBContainerBase* container;
        std::vector<int> ids;
        const std::string* spec;
        const std::string* tag;
    };
    // The parameter is auto because the containers hold different object types; all it needs is
    // size(), get_objects() and a get_id() on each object.
    const auto ids_of = [](const auto& container) {
        std::vector<int> ids;
        ids.reserve(static_cast<std::size_t>(container.size()));
        for (const auto* object : container.get_objects()) {
            ids.push_back(object->get_id());
        }
        return ids;
    };
    // All five id lists are filled before the first entry is moved, so a move made for one row
    // cannot disturb the list of a later one. Spec and tag are pointers to the shared constants,
    // not copies.
    Walk walks[] = {
        {&m_prayerData->m_prayers, ids_of(m_prayerData->m_prayers), &C_PrayerSpec, &C_PrayerTag},
        {&m_personData->m_groups, ids_of(m_personData->m_groups), &C_GroupSpec, &C_GroupTag},
        {&m_personData->m_people, ids_of(m_personData->m_people), &C_PersonSpec, &C_PersonTag},
        {&m_journalData->m_journal, ids_of(m_journalData->m_journal), &C_JournalSpec,
         &C_JournalTag},
        {&m_eventData->m_events, ids_of(m_eventData->m_events), &C_EventSpec, &C_EventTag}};
    bool moved = false;
    int result = OmErrC_ok;
    for (const Walk& walk : walks) {
        for (int id : walk.ids) {
            OmDEntry* entry = get_dentry_id(id);
            // The ids were taken before any move, so one that no longer leads to an entry is
            // passed over and not treated as an error.
            if (entry == nullptr) {
                continue;
            }
            // The same flag goes into each call. The callee sets it but never clears it, so after
            // the walk it tells whether at least one entry was moved.
            result = validate_spec_deferred(*entry, *walk.spec, *walk.tag, moved);
            if (isomwarn(result)) {
                break;
            }
        }
        // The break above leaves only the inner loop; this second test stops the remaining
        // containers too and keeps the first bad result.
        if (isomwarn(result)) {
            break;
        }
    }
    // The rebuild runs even when the walk stopped early, because entries moved before the failure
    // still need it. If two entries move and the third fails, the containers are rebuilt and the
    // third entry's result is kept; the rebuild's own result counts only when the walk went well.
    if (moved) {
        const int resolved = resolve_containers();
        if (!isomwarn(result)) {
            result = resolved;
        }
    }
    if (isomwarn(result)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return OmErrC_ok;
}

// The form for a single entry, which rebuilds the containers at once. The result r is looked at
// after the rebuild, so an entry that was moved but failed to get its spec is not left with stale
// containers.
int ZaZorad::validate_spec(OmDEntry& entry, const std::string& spec_name, const std::string& tag)
{
    bool moved = false;
    const int r = validate_spec_deferred(entry, spec_name, tag, moved);
    if (moved) {
        OM_PROPAGATE(resolve_containers());
    }
    OM_PROPAGATE(r);
    return OmErrC_ok;
}

// The caller must set moved to false beforehand and call resolve_containers() when it comes back
// true, even if the result is an error, since the move comes before the spec is applied.
int ZaZorad::validate_spec_deferred(OmDEntry& entry, const std::string& spec_name,
                                    const std::string& tag, bool& moved)
{
    const std::string& member = entry.get_member_tag();
    // An entry with no tag, or with the default child's, is placed directly under this ririz with
    // the given tag, in the container it already has. An entry under another tag stays where it
    // is.
    if (member.empty() || member == C_DefaultChildName) {
        OM_PROPAGATE(entry.set_parent(this, entry.get_container_tag(), tag, this));
        moved = true;
    }
    const int spec_id = get_objectspec_id_for_name(spec_name);
    // A negative id means that no spec has this name. That is not an error, and a move made above
    // still stands.
    if (spec_id < 0) {
        return OmErrC_ok;
    }
    const int current = entry.get_specid();
    // A spec is given only to an entry that has none or has the default one. With a default id of
    // 4, entries with -1 or 4 get the new spec, while one with 12 keeps its own.
    if (current < 0 || current == default_spec_id()) {
        OM_PROPAGATE(apply_objectspec_to_db(entry, spec_id, false));
    }
    return OmErrC_ok;
}
