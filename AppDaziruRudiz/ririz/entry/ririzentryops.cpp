// The operations users run on one entry: completion, postponement, deleting
// a planned or spent slot, clearing sessions, saving a baseline, compaction,
// the repairs after a resource or time type is deleted, and the predicates
// about its use of them.
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omwallclock.h"
#include "ririzentry.h"

#include <string>
#include <vector>

// Stores the completion, then takes one of two ways out: a repeating entry moves to its next
// occurrence with completion 0, while one that does not repeat, or whose series has ended, stays
// at completion 100. The variables, the trigger script and the priority reset follow in both
// cases, once the new dates and completion are stored.
int RirizEntry::mark_complete(const OmDate& when)
{
    if (get_spent().get_current_session().m_date.m_start.is_ok()) {
        // Stopping also trims the fixed plans to the work left: only a
        // session that runs is stopped.
        OM_PROPAGATE(edit_spent().stop_session());
    }
    // Copied now because the slot it comes from may be overwritten a few lines below, while
    // generate_slot still needs the old end.
    OmDate referenceEnd = get_etime().get_orig_date().m_end;
    if (get_entrytype() == 'T') {
        referenceEnd = get_due().get_due_orig();
        const OmDate& startAfter = get_due().get_startafter_orig();
        // Due 10 May, start-after 20 May, completed on 12 May: the reference end becomes 20 May.
        // With a start-after of 1 May it stays at 10 May.
        if (startAfter > when) {
            referenceEnd = startAfter;
        }
        edit_etime().set_orig_date(OmDateSlot(when, when));
    }
    edit_spent().set_closed(when);

    bool stepped = false;
    OmDateRepeat& rule = edit_repeat();
    if (rule.is_repeating()) {
        // A copy, taken before set_next_repeat replaces the current occurrence; the comparisons
        // below need the one that is being completed.
        const OmDateSlot current = get_erepeat().get_current_repeat();
        rule.invalidate();
        OmDate next = rule.next_date(when, this);
        // A date past the rule's range end is no occurrence: the series ended.
        const OmDate& rangeEnd = rule.get_range_end();
        // The range end itself still counts: with a range end of 30 June, a next date of 30 June
        // is an occurrence and 1 July is not. Without a valid range end, only a date that is not
        // ok ends the series.
        const auto ended = [&rangeEnd](const OmDate& date) {
            return !date.is_ok() || (rangeEnd.is_ok() && date > rangeEnd);
        };
        OmDateSlot slot;
        if (!ended(next)) {
            slot = rule.generate_slot(when, next, referenceEnd, this);
            // The rule handed back the occurrence being completed, or one
            // before its end (completed before its due time): one more step
            // from its end, so that completing always moves past it.
            const OmDate base = current.m_end.is_ok() ? current.m_end : current.m_start;
            if ((slot == current && slot.m_start.is_ok() && slot.m_start < when) ||
                (base.is_ok() && !(next > base))) {
                // Say the occurrence ends on Friday the 10th and is completed on Wednesday the
                // 8th. If next_date answers the 10th, that is not later than the base, so the rule
                // is asked again from the 10th and moves on to the following occurrence.
                next = rule.next_date(base, this);
                if (!ended(next)) {
                    slot = rule.generate_slot(when, next, referenceEnd, this);
                }
            }
        }
        // Tested afresh because the second step may have run past the range end. In that case
        // stepped stays false and the entry is closed like one that does not repeat.
        if (!ended(next)) {
            OM_PROPAGATE(edit_erepeat().set_next_repeat(slot.m_start, slot.m_end));
            edit_due().set_completion_orig(0.0);
            // The cut-off for the plans is the later of now and the start-after date: on 1 March
            // with a start-after of 5 March, remove_plans gets 5 March. A blank or zero
            // start-after leaves it at now.
            OmDate cutOff = OmDateUtils::now();
            const OmDate& startAfter = get_due().get_startafter_orig();
            if (!startAfter.is_blank() && !startAfter.is_zero() && startAfter > cutOff) {
                cutOff = startAfter;
            }
            OM_PROPAGATE(edit_plan().remove_plans(cutOff));
            OM_PROPAGATE(edit_command().reset_executed());
            stepped = true;
        }
    }
    // Reached without a rule and also when the rule has no further date. The plans are removed
    // with a blank cut-off here, not with a moment in time as for a stepped entry.
    if (!stepped) {
        OM_PROPAGATE(edit_plan().remove_plans(OmDateUtils::blank_date()));
        edit_due().set_completion_orig(100.0);
    }
    // The variables are brought up to date before the script runs, so that it does not start with
    // those from before the completion.
    OM_PROPAGATE(update_vars());
    OM_PROPAGATE(run_trigger_script(C_CompleteTrigger));
    edit_priority().reset_initial_priority();
    mark_changed(OM_CHANGELOC, true);
    clear_predicted(true);
    return OmErrC_ok;
}

// The command part decides through the flag whether this command finishes the entry as a whole. If
// it does, the full completion runs, which for a repeating entry also resets the executed commands
// for the next occurrence.
int RirizEntry::mark_command(const std::string& command)
{
    bool complete = false;
    OM_PROPAGATE(edit_command().mark_command(command, complete));
    if (complete) {
        OM_PROPAGATE(mark_complete(OmDateUtils::now()));
    }
    return OmErrC_ok;
}

namespace
{
// Applies one postpone text, or the real date given instead, to a date.
// False when the text could not be read: the date is then left as it was.
bool apply_postpone_text(const OmDate& given, const std::string& text, OmDate& date)
{
    // A real date wins and the text is not looked at.
    if (given.is_ok()) {
        date = given;
        date.set_timezone(OmDate::C_DefaultTime);
        return true;
    }
    // A single space clears the date, whereas an empty text further down means no change. The two
    // must stay distinct, or a caller could not move one end of a slot and leave the other alone.
    if (text == " ") {
        date = OmDateUtils::blank_date();
        return true;
    }
    if (text.empty()) {
        return true;
    }
    OmDate read;
    if (text.find('+') != std::string::npos) {
        // A relative text needs a date to step from. Without one there is nothing to move, which
        // counts as read and not as an error.
        if (!date.is_ok()) {
            return true;
        }
        // From the date itself, not a text of it, which loses which showing
        // of a time the clocks show twice; days keep the time of day and
        // hours are hours.
        read = OmWallClock::step(date, text);
    } else {
        read = OmDateUtils::read_date(text, nullptr, nullptr);
    }
    if (read.is_invalid()) {
        return false;
    }
    read.set_timezone(OmDate::C_DefaultTime);
    date = read;
    return true;
}

// Maps the kind of a sequence number to its set, or to null for a kind other than 'p' and 's'.
// With edit false the set is for reading only, although the pointer is not const: going through
// edit_spent would make the spent part of an entry that has none. Callers therefore check the
// index on the read path and ask for the edit path just before they write.
OmDateSet* slot_set(RirizEntry& entry, int kind, bool edit)
{
    if (kind == 'p') {
        return edit ? &entry.edit_plan().edit_planned()
                    : const_cast<OmDateSet*>(&entry.get_plan().get_planned());
    }
    if (kind == 's') {
        return edit ? &entry.edit_spent().edit_session()
                    : const_cast<OmDateSet*>(&entry.get_spent().get_session());
    }
    return nullptr;
}

// Both the entered and the derived type must agree. An entry whose two types differ matches
// nothing, so postpone finds no dates of its own to move for it.
bool is_type(const RirizEntry& entry, char type)
{
    return entry.get_entrytype() == type && entry.get_derived_entrytype() == type;
}
} // namespace

// Passes invalid dates in place of real ones, which leaves the decision to the texts.
int RirizEntry::postpone(const std::string& start, const std::string& end, int seq)
{
    return postpone(OmDate::C_Invalid, start, OmDate::C_Invalid, end, seq);
}

// Loads the present dates, changes each end on its own, then stores both or neither. A positive
// seq addresses one planned or spent slot; otherwise the entry's type selects its own slot ('J',
// 'A') or its start-after and due dates ('T'). For a 'T', an empty start text with a readable end
// text moves the due date and keeps the start-after date.
int RirizEntry::postpone(const OmDate& start, const std::string& start_text, const OmDate& end,
                         const std::string& end_text, int seq)
{
    OmDate newStart(OmDate::E_InitZero);
    OmDate newEnd(OmDate::E_InitZero);
    const int kind = get_type_seq(seq);
    const int index = get_index_seq(seq);
    if (seq > 0) {
        const OmDateSet* set = slot_set(*this, kind, false);
        // The same bounds test guards the store further down, so a seq that fits no slot changes
        // no slot.
        if (set != nullptr && index >= 0 && index < set->size()) {
            newStart = (*set)[index].m_date.m_start;
            newEnd = (*set)[index].m_date.m_end;
        }
    } else if (is_type(*this, 'J') || is_type(*this, 'A')) {
        newStart = get_etime().get_orig_date().m_start;
        newEnd = get_etime().get_orig_date().m_end;
    } else if (is_type(*this, 'T')) {
        newStart = get_due().get_startafter_orig();
        newEnd = get_due().get_due_orig();
    }
    const OmDate oldStart = newStart;
    const OmDate oldEnd = newEnd;
    const bool startRead = apply_postpone_text(start, start_text, newStart);
    const bool endRead = apply_postpone_text(end, end_text, newEnd);
    if (!startRead || !endRead) {
        // Nothing is stored: an unreadable text must not replace the dates.
        newStart = oldStart;
        newEnd = oldEnd;
    } else if (seq > 0) {
        OmDateSet* set = slot_set(*this, kind, false);
        if (set != nullptr && index >= 0 && index < set->size()) {
            (*slot_set(*this, kind, true))[index].m_date = OmDateSlot(newStart, newEnd, true);
        }
    } else if (is_type(*this, 'J') || is_type(*this, 'A')) {
        edit_etime().set_orig_date(OmDateSlot(newStart, newEnd, true));
    } else if (is_type(*this, 'T')) {
        edit_due().set_startafter_orig(newStart);
        edit_due().set_due_orig(newEnd);
    }
    mark_changed(OM_CHANGELOC, true);
    clear_predicted(true);
    // Reported only after the dates were left alone. When both texts are unreadable, the warning
    // names the start text only.
    if (!startRead) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "The date '%s' could not be read.",
                          start_text.c_str());
    }
    if (!endRead) {
        return omwarnuser(OmErrC_InvalidValue, OMLOC, "The date '%s' could not be read.",
                          end_text.c_str());
    }
    return OmErrC_ok;
}

// Sequence numbers carry a position in the set, so after an erase a number taken earlier may stand
// for a different slot and has to be fetched again.
int RirizEntry::delete_sequence(int seq)
{
    const int kind = get_type_seq(seq);
    const int index = get_index_seq(seq);
    const OmDateSet* set = slot_set(*this, kind, false);
    if (set != nullptr && index >= 0 && index < set->size()) {
        slot_set(*this, kind, true)->erase(index);
    }
    mark_changed(OM_CHANGELOC, true);
    clear_predicted(true);
    return OmErrC_ok;
}

void RirizEntry::clear_spent()
{
    for (int c = 0; c < get_nchildren(); ++c) {
        get_child_no(c)->clear_spent();
    }
    // Asked through the read path first, so that an entry without sessions does not get a spent
    // part made just to be emptied.
    if (get_spent().get_session().size() > 0) {
        edit_spent().edit_session().clear();
    }
}

// Works from the children up, and a failing child ends the walk with the entries done before it
// already saved. The duration is the entered one while the dates are the calculated ones. Without
// dates a blank slot is written, which replaces those of an earlier baseline.
int RirizEntry::save_baseline(bool with_dates)
{
    for (int c = 0; c < get_nchildren(); ++c) {
        OM_PROPAGATE(get_child_no(c)->save_baseline(with_dates));
    }
    edit_baseline().set_duration(get_due().get_duration_orig());
    edit_baseline().set_startend(with_dates ? get_etime().get_calc_date()
                                            : OmDateSlot(OmDate::E_InitBlank));
    mark_changed(OM_CHANGELOC, true);
    return OmErrC_ok;
}

// Folds the children of a completed entry into the entry itself. The descendants are compacted
// first; then the entry drops its dependencies, checks that every child may go, and takes over
// their sessions and texts before deleting them. With nested set, the test for mandatory children
// is skipped.
int RirizEntry::compact(Zizev& ririz, bool nested)
{
    for (int c = 0; c < get_nchildren(); ++c) {
        OM_PROPAGATE(get_child_no(c)->compact(ririz, false));
    }
    OmDBChecker checker;
    checker.set_database(&ririz);
    OM_PROPAGATE(checker.remove_extra_vars(get_id()));
    // An entry still open has only its extra variables removed; its dependencies and children
    // stay.
    if (!is_complete()) {
        return OmErrC_ok;
    }
    // Always removes the first item until none is left, as the list shrinks with each removal and
    // a running index would skip items.
    while (get_depend().get_ndepends() > 0) {
        edit_depend().remove_depend(get_depend().get_depend_no(0));
    }
    while (get_depend().get_ntitles() > 0) {
        edit_depend().remove_title(get_depend().get_title_no(0));
    }
    // All children are examined before the first one is deleted: a single child that must stay
    // keeps the whole group.
    for (int c = 0; c < get_nchildren(); ++c) {
        const RirizEntry* child = get_child_no(c);
        const char type = child->get_derived_entrytype();
        if ((!nested && ririz.is_mandatory(child->get_id(), true)) ||
            (type != 'T' && type != 'A') || child->get_preserve()) {
            return OmErrC_ok;
        }
    }
    bool grandchildren = false;
    for (int c = 0; c < get_nchildren(); ++c) {
        grandchildren = grandchildren || get_child_no(c)->get_nchildren() > 0;
    }
    // The merge loop reads sessions and text from direct children only, so each child must first
    // absorb its own children. If one still has some afterwards, the merge is given up, since
    // their sessions would not be carried over.
    if (grandchildren) {
        for (int c = 0; c < get_nchildren(); ++c) {
            RirizEntry* child = get_child_no(c);
            OM_PROPAGATE(child->compact(ririz, true));
            if (child->get_nchildren() > 0) {
                return OmErrC_ok;
            }
        }
    }
    // Calculated values are copied while the children still exist. They are written back below as
    // the entry's entered values, so that deleting the children does not lose them.
    const OmDuration baseDuration = get_baseline().get_calc_duration();
    const OmDateSlot baseSlot = get_baseline().get_calc_startend();
    const double priority = get_priority().get_calc_priority();
    const OmDuration duration = get_due().get_duration_calc();
    const OmDateSlot slot = get_etime().get_calc_date();
    const OmDate startAfter = get_due().get_startafter_calc();
    const OmDate due = get_due().get_due_calc();

    OmDateSet& sessions = edit_spent().edit_session();
    sessions.set_keepduration(true);
    while (get_nchildren() > 0) {
        // The first child is taken each time because a deletion shortens the list. Everything
        // needed from it, its id included, is read before delete_object, after which the pointer
        // must not be used.
        RirizEntry* child = get_child_no(0);
        sessions.add(child->get_spent().get_session());
        // Texts are appended in child order: 'a' with children 'b' and 'c' ends as a, b and c with
        // a line of three dashes between them.
        if (!child->get_text().empty()) {
            set_text(get_text() + "\n---\n" + child->get_text());
        }
        const int childId = child->get_id();
        const int before = get_nchildren();
        OM_PROPAGATE(ririz.delete_object(childId, std::string()));
        if (get_nchildren() >= before) {
            // The database kept the child; stop rather than loop for ever.
            return omerror(OmErrC_InvalidState, OMLOC, "Entry %d could not be merged.", childId);
        }
    }
    edit_priority().set_priority(priority);
    const char type = get_entrytype();
    if (type == 'A' || type == 'J') {
        edit_etime().set_orig_date(slot);
    }
    if (type == 'T') {
        edit_due().set_duration_orig(duration);
        edit_due().set_startafter_orig(startAfter);
        edit_due().set_due_orig(due);
        edit_baseline().set_duration(baseDuration);
        edit_baseline().set_startend(baseSlot);
    }
    mark_changed(OM_CHANGELOC, true);
    mark_structure_change();
    return OmErrC_ok;
}

// The entry's own setting falls back to the parent's resource, while sessions get the unknown one:
// their time stays booked, only the person is lost.
int RirizEntry::delete_resource(int id)
{
    if (get_props().get_resource_orig() == id) {
        edit_props().set_resource_orig(Resource::C_ParentResourceId);
    }
    const OmDateSet& sessions = get_spent().get_session();
    for (int i = 0; i < sessions.size(); ++i) {
        if (sessions[i].m_id == id) {
            edit_spent().edit_session()[i].m_id = Resource::C_UnknownResourceId;
        }
    }
    for (int c = 0; c < get_nchildren(); ++c) {
        OM_PROPAGATE(get_child_no(c)->delete_resource(id));
    }
    return OmErrC_ok;
}

// Compares the entered time type, so entries that hold another value, such as the parent marker,
// are left as they are.
int RirizEntry::delete_timetype(int id)
{
    if (get_props().get_timetype_orig() == id) {
        edit_props().set_timetype_orig(TimeType::C_ParentTimeTypeId);
    }
    for (int c = 0; c < get_nchildren(); ++c) {
        OM_PROPAGATE(get_child_no(c)->delete_timetype(id));
    }
    return OmErrC_ok;
}

// Looks at the calculated resource, not the entered one that delete_resource compares, and at the
// sessions of each entry. An explicit stack replaces recursion and the first match ends the
// search.
bool RirizEntry::resource_used(int id) const
{
    std::vector<const RirizEntry*> stack{this};
    while (!stack.empty()) {
        const RirizEntry* e = stack.back();
        stack.pop_back();
        if (e->get_props().get_resource_calc() == id) {
            return true;
        }
        const OmDateSet& sessions = e->get_spent().get_session();
        for (int i = 0; i < sessions.size(); ++i) {
            if (sessions[i].m_id == id) {
                return true;
            }
        }
        // Pushed from last to first so that the first child is popped first: children 0, 1, 2 go
        // on as 2, 1, 0.
        for (int c = e->get_nchildren() - 1; c >= 0; --c) {
            stack.push_back(e->get_child_no(c));
        }
    }
    return false;
}

bool RirizEntry::is_timetype_used(int id, std::string* message) const
{
    // Depth first, the entry before its children, the first user answers.
    std::vector<const RirizEntry*> stack{this};
    while (!stack.empty()) {
        const RirizEntry* e = stack.back();
        stack.pop_back();
        if (e->get_props().get_timetype_orig() == id) {
            // The message is written only on a match and begins with a space, ready to follow the
            // name of the time type.
            if (message != nullptr) {
                *message = " is used by the entry \"" + e->get_summary() + "\"";
            }
            return true;
        }
        for (int c = e->get_nchildren() - 1; c >= 0; --c) {
            stack.push_back(e->get_child_no(c));
        }
    }
    return false;
}
