// The project's resources and time types as the rest of the planner looks
// them up and removes them, and the creation, merging and renumbering of
// its objects.
#include "AppDaziruRudiz/ririz/entry/entrybaseline.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvarspec.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateutils.h"
#include "zizev.h"

#include <string>
#include <vector>

RirizEntry* Zizev::get_entry_index(int index) const
{
    return m_entries.get(index);
}

Resource* Zizev::get_resource_by_index(int index) const
{
    return m_resources.get(index);
}

TimeType* Zizev::get_timetype_by_index(int index) const
{
    return m_timeTypes.get(index);
}

// The two pseudo types are answered from constants before any lookup, so their names come out even
// though no stored time type has to carry those ids.
std::string Zizev::get_timetype_name_by_id(int id) const
{
    if (id == TimeType::C_BlockingTimeTypeId) {
        return TimeType::C_BlockingTimeTypeName;
    }
    if (id == TimeType::C_FreeTimeTypeId) {
        return TimeType::C_FreeTimeTypeName;
    }
    const TimeType* type = get_timetype_by_id(id);
    return type != nullptr ? type->get_name() : std::string();
}

// Asks the top-level entries alone and relies on each to answer for its own descendants. The first
// yes ends the walk.
bool Zizev::resource_used(int id) const
{
    for (int i = 0; i < get_nentries(); ++i) {
        if (get_entry_index(i)->resource_used(id)) {
            return true;
        }
    }
    return false;
}

// The entries let go of the resource before the object itself is deleted, so none is left naming
// an id that is gone. A failing entry ends the call with the resource still there, but entries
// already walked keep their change.
int Zizev::delete_resource(int id)
{
    for (int i = 0; i < get_nentries(); ++i) {
        OM_PROPAGATE(get_entry_index(i)->delete_resource(id));
    }
    OM_PROPAGATE(delete_object(id, "Delete Resource"));
    return OmErrC_ok;
}

// Calendars are asked before entries, and the first user found ends the search. The message is
// written only when the answer is true, and it may be null. For a type "Work" handed out by day
// type "Weekday" of the project calendar it reads "The Work time type is used by the default
// calendar/Weekday day type."
bool Zizev::timetype_is_used(int id, std::string* message) const
{
    const TimeType* type = get_timetype_by_id(id);
    const std::string name = type != nullptr ? type->get_name() : std::string();
    if (type != nullptr) {
        std::string owner;
        std::string dayType;
        if (calendar_uses_timetype(id, owner, dayType)) {
            if (message != nullptr) {
                *message =
                    "The " + name + " time type is used by " + owner + "/" + dayType + " day type.";
            }
            return true;
        }
    }
    // The entries are asked even when no stored type has the id; the name in the message is then
    // empty. The entry's text is joined straight onto the name, so it must bring its own leading
    // space.
    for (int i = 0; i < get_nentries(); ++i) {
        std::string text;
        if (get_entry_index(i)->is_timetype_used(id, &text)) {
            if (message != nullptr) {
                *message = "The " + name + text;
            }
            return true;
        }
    }
    return false;
}

// Works in the order of delete_resource: entries first, the object last. Calendar day types that
// hand out the type are not changed here, so a caller who cares about them asks timetype_is_used
// beforehand.
int Zizev::delete_timetype(int id)
{
    for (int i = 0; i < get_nentries(); ++i) {
        OM_PROPAGATE(get_entry_index(i)->delete_timetype(id));
    }
    OM_PROPAGATE(delete_object(id, "Delete Time Type"));
    return OmErrC_ok;
}

int Zizev::create_object(OmDBObject* parent, const std::string& member_tag, int spec_id,
                         OmDBObject** out)
{
    m_userData = true;
    // Without a parent the project itself owns the new entry, which makes it a top-level one.
    OmDBObject* owner = parent != nullptr ? parent : static_cast<OmDBObject*>(this);
    auto* entry = new RirizEntry;
    OM_PROPAGATE(
        add_object(entry, owner, ZaZorad::C_EntryTag, member_tag, spec_id, std::string(), -1));
    // Its calculated values (resource, time type, priority from the parent)
    // hold from the start, not only after the next pass.
    OM_PROPAGATE(entry->recalculate(-1, *this, 0));
    // The new entry is already among the children here, so a count of 1 means it is the first;
    // later children get no slot from the parent. A null parent, or one that is not an entry,
    // skips this.
    auto* parentEntry = dynamic_cast<RirizEntry*>(parent);
    if (parentEntry != nullptr && parentEntry->get_nchildren() == 1) {
        // The first child starts in its parent's appointment slot.
        entry->edit_etime().set_orig_date(parentEntry->get_etime().get_orig_date());
    }
    if (out != nullptr) {
        *out = entry;
    }
    return OmErrC_ok;
}

int Zizev::create_entry(OmDBObject* parent, const std::string& member_tag, int spec_id,
                        RirizEntry*& out)
{
    OmDBObject* made = nullptr;
    OM_PROPAGATE(create_object(parent, member_tag, spec_id, &made));
    out = dynamic_cast<RirizEntry*>(made);
    return OmErrC_ok;
}

namespace
{
// The details text and the dependencies a merged entry leaves to the one it
// is merged into; no dependency on either of the two is left.
void take_over(RirizEntry& to, const RirizEntry& from, int to_id, int from_id)
{
    if (!from.get_text().empty()) {
        to.set_text(to.get_text() + "\n" + from.get_text());
    }
    const EntryDepend& fromDepend = from.get_depend();
    // A dependency of the merged entry on the one that stays is left out, as it would make that
    // entry depend on itself.
    for (int i = 0; i < fromDepend.get_ndepends(); ++i) {
        const int id = fromDepend.get_depend_no(i);
        if (id != to_id) {
            to.edit_depend().add_depend(id);
        }
    }
    // Dependencies on the merged entry must go before the database merge redirects them, or they
    // would end up pointing at their own owner. After a removal the next element moves into the
    // freed place, so the index steps back: with 20 being merged, the list 20, 7 loses 20 at index
    // 0 and then finds 7 at index 0.
    for (int i = 0; i < to.get_depend().get_ndepends(); ++i) {
        if (to.get_depend().get_depend_no(i) == from_id) {
            to.edit_depend().remove_depend(from_id);
            --i;
        }
    }
}
} // namespace

// Every refusal comes before the first change, so a refused merge leaves both entries as they
// were. Example: 10 depends on 20, 20 depends on 10 and 7, and 30 depends on 20. Merging 20 into
// 10 leaves 10 depending on 7 and 30 depending on 10.
int Zizev::merge_objects(int to_id, int from_id)
{
    RirizEntry* to = get_entry_id(to_id);
    RirizEntry* from = get_entry_id(from_id);
    if (to == nullptr) {
        omwarning(OmErrC_Assert, OMLOC, "Assertion Failed: to != nullptr");
        return OmErrC_ObjectIdNotFound;
    }
    if (from == nullptr) {
        omwarning(OmErrC_Assert, OMLOC, "Assertion Failed: from != nullptr");
        return OmErrC_ObjectIdNotFound;
    }
    if (from->get_nchildren() > 0) {
        // The merge deletes the merged entry with its subtree.
        return omwarnuser(OmErrC_InvalidState, OMLOC,
                          "\"%s\" has entries below it and cannot be merged.",
                          from->get_summary().c_str());
    }
    // Merging an entry with itself does nothing; going on would append its text to itself. The
    // test for children comes earlier, so an entry with children is refused even here.
    if (from == to) {
        return OmErrC_ok;
    }
    // Has to run while the merged entry still exists, since the database merge below deletes it.
    take_over(*to, *from, to_id, from_id);
    // Under an edit, the copy its revert goes back to takes them too (the
    // database merge does the same for the values and references).
    if (auto* kept = dynamic_cast<RirizEntry*>(to->edit_backup()); kept != nullptr) {
        take_over(*kept, *from, to_id, from_id);
    }
    // The database merge redirects every reference to from, the
    // predecessor lists of its dependants included, to to.
    OM_PROPAGATE(OmDatabase::merge_objects(to_id, from_id));
    return OmErrC_ok;
}

int Zizev::remap_id(int old_id, int new_id)
{
    // The module managers of the ririz base hold no project references.
    OM_PROPAGATE(OmDBObject::remap_id(old_id, new_id));
    // The CSV import definitions are renumbered separately, after the base call has succeeded.
    m_import.remap_id(old_id, new_id);
    return OmErrC_ok;
}

int Zizev::generate_sequence(OmDEntry& entry, int count, bool use_repeat, bool depend, bool number)
{
    auto* project = dynamic_cast<RirizEntry*>(&entry);
    if (project == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(EntryRepeat::create_sequence(*this, *project, count, use_repeat, depend, number));
    return OmErrC_ok;
}

int Zizev::pull_complete()
{
    // The request is recorded before the base class finishes the pull, so it stands even if that
    // fails. Passing false for foreground does not withdraw an earlier foreground request.
    force_recalculate(true, true, false, true);
    OM_PROPAGATE(ZaZorad::pull_complete());
    return OmErrC_ok;
}

int Zizev::add_sysquants(OmObjectSpec& spec)
{
    OM_PROPAGATE(ZaZorad::add_sysquants(spec));
    std::string names;
    // Builds the comma-separated choices from baseline types 0 to 4, with a comma before each but
    // the first. A further baseline type would not be offered until this bound is raised.
    for (int type = 0; type <= 4; ++type) {
        names += (type > 0 ? "," : "") + EntryBaseline::btype_to_string(type);
    }
    spec.add_varspec(new OmVarSpec(OmDEntry::C_SysBaselineAuto, std::string(), false, false, true,
                                   false, false, OmVarSpec::E_Choice, names));
    return OmErrC_ok;
}

int Zizev::get_system_references(const std::string& kind, std::vector<std::string>& out) const
{
    const bool people = kind == "PEOPLE";
    const bool resources = kind == "RESOURCES";
    // An unknown kind is no error: out stays as it was.
    if (!people && !resources) {
        return OmErrC_ok;
    }
    // Walks the database's objects rather than the top-level entries, so people at any depth are
    // found. Names come in database order, and duplicates stay.
    for (int i = 0; i < get_nobjects(); ++i) {
        const OmDBObject* object = get_object_by_index(i);
        if (people) {
            const auto* entry = dynamic_cast<const RirizEntry*>(object);
            if (entry != nullptr && entry->get_entrytype() == 'P') {
                out.push_back(entry->get_summary());
            }
        } else if (const auto* resource = dynamic_cast<const Resource*>(object)) {
            out.push_back(resource->get_username());
        }
    }
    return OmErrC_ok;
}

// Example: a weekly entry falls on days 3, 10, 17 and 24, was closed late on day 3 and now stands
// at day 24, while today is day 12. Day 3 started before the closing, days 10 and 17 qualify, and
// day 24 ends the search, so the entry moves to day 17.
int Zizev::reset_repeating()
{
    const OmDate now = OmDateUtils::now();
    const OmDate endToday = OmDateUtils::end_day(now);
    // A year of time either way bounds the search; an hour of a change is moot.
    const OmDateSlot window(now - OmDuration(365, 0, 0), now + OmDuration(365, 0, 0));
    for (int i = 0; i < get_nobjects(); ++i) {
        auto* entry = dynamic_cast<RirizEntry*>(get_object_by_index(i));
        if (entry == nullptr || entry->get_obj_state() == OmDBObject::E_StateDeleted ||
            !entry->get_repeat().is_repeating() || entry->is_complete()) {
            continue;
        }
        // The date the entry stands at now: the due date for type 'T', the end of the original
        // slot for others. It decides whether the entry lies after today and is also the upper
        // limit for the occurrences below.
        const OmDate reference = entry->get_entrytype() == 'T'
                                     ? entry->get_due().get_due_orig()
                                     : entry->get_etime().get_orig_date().m_end;
        if (!(reference > endToday)) {
            continue;
        }
        // An entry without a closing date counts from its creation, and without that from the
        // start of the window, a year back.
        OmDate closed = entry->get_spent().get_closed();
        if (!closed.is_ok()) {
            closed = entry->get_create_time();
        }
        if (!closed.is_ok()) {
            closed = window.m_start;
        }
        OmDateRepeat& rule = entry->edit_repeat();
        rule.invalidate();
        std::vector<OmDateSlot> occurrences;
        OM_PROPAGATE(rule.generate_slots(OmDateSlot(OmDate::E_InitBlank), window, 10000, entry,
                                         occurrences));
        const OmDateSlot* candidate = nullptr;
        // Relies on the occurrences being in ascending order, since the first one that does not
        // end before the reference stops the loop. The comparison is strict, so the occurrence the
        // entry already stands at is not chosen.
        for (const OmDateSlot& slot : occurrences) {
            if (!(slot.m_start > closed)) {
                continue;
            }
            if (!(slot.m_end < reference)) {
                break;
            }
            candidate = &slot;
        }
        // With no occurrence between the closing and the reference, the entry keeps its dates. The
        // pointer leads into the occurrences list, so it must be used within this round of the
        // loop.
        if (candidate != nullptr) {
            OM_PROPAGATE(
                entry->edit_erepeat().set_next_repeat(candidate->m_start, candidate->m_end));
        }
    }
    return OmErrC_ok;
}
