/*
 * Turns an entry's repeat rule into dates and moves the entry, or clones of it, onto them. The
 * rule and the dates live in the owner entry and are reached through m_owner; methods that need an
 * owner do nothing or return a default without one. Type 'T' entries hold an occurrence as
 * start-after and due, others as a time slot, hence the branches on the type. The two static
 * makers share the helpers in the unnamed namespace: occurrences lists the slots, add_clone puts a
 * copy beside the entry, and take_slot dates it.
 */
#include "entryrepeat.h"
#include "entrypassclock.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/omdump.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omwallclock.h"
#include "LibObject/object/omsrlvalue.h"
#include "ririzentry.h"

#include <ostream>
#include <vector>

std::ostream& EntryRepeat::dump(std::ostream& os, int indent) const
{
    OmDump d("EntryRepeat", os, indent);
    return d.write();
}

int EntryRepeat::generate_slots(bool force, const OmDateSlot& slot)
{
    if (m_owner == nullptr) {
        return OmErrC_ok;
    }
    RirizEntry& entry = *m_owner;
    // The caller's slot is only a fallback: valid dates of the entry replace it, for type 'T' each
    // end on its own.
    OmDateSlot seed = slot;
    const char type = entry.get_derived_entrytype();
    if (type == 'T') {
        if (entry.get_due().get_startafter_calc().is_ok()) {
            seed.m_start = entry.get_due().get_startafter_calc();
        }
        if (entry.get_due().get_due_calc().is_ok()) {
            seed.m_end = entry.get_due().get_due_calc();
        }
        // Mixing one end from the entry with one from the caller can reverse the slot: 1 to 2
        // March with only a due date of 20 February gives 1 March to 20 February, so the ends are
        // swapped.
        if (seed.m_start > seed.m_end) {
            std::swap(seed.m_start, seed.m_end);
        }
    } else if (type == 'A' && entry.get_etime().get_calc_date().is_ok()) {
        seed = entry.get_etime().get_calc_date();
    }
    OM_PROPAGATE(entry.edit_repeat().generate(force, seed, &entry));
    return OmErrC_ok;
}

// Looks only at where an occurrence ends: one that starts inside the slot but ends after it does
// not match. It reads the slots the rule already holds and generates none.
bool EntryRepeat::slot_match(const OmDateSlot& slot) const
{
    if (m_owner == nullptr) {
        return false;
    }
    for (const OmDateSlot& s : m_owner->get_repeat().get_slots()) {
        if (slot.within(s.m_end)) {
            return true;
        }
    }
    return false;
}

// Measured from end to end of the first two occurrences, so daily slots from 9:00 to 10:00 give 24
// hours. Later gaps are not looked at, and fewer than two occurrences give a default duration.
OmDuration EntryRepeat::separation() const
{
    if (m_owner == nullptr) {
        return OmDuration();
    }
    const std::vector<OmDateSlot>& occurs = m_owner->get_repeat().get_slots();
    return occurs.size() >= 2 ? occurs[1].m_end - occurs[0].m_end : OmDuration();
}

OmDateSlot EntryRepeat::get_current_repeat() const
{
    if (m_owner == nullptr) {
        return OmDateSlot::C_Blank;
    }
    if (m_owner->get_entrytype() == 'T') {
        return OmDateSlot(m_owner->get_due().get_startafter_calc(),
                          m_owner->get_due().get_due_calc(), false);
    }
    return m_owner->get_time();
}

// Writes the entered dates, not the calculated ones. For type 'T' an invalid date leaves that end
// as it was; other types change only when both dates are valid.
int EntryRepeat::set_next_repeat(const OmDate& start, const OmDate& end)
{
    if (m_owner == nullptr) {
        return OmErrC_ok;
    }
    if (m_owner->get_entrytype() == 'T') {
        if (start.is_ok()) {
            m_owner->edit_due().set_startafter_orig(start);
        }
        if (end.is_ok()) {
            m_owner->edit_due().set_due_orig(end);
        }
    } else if (start.is_ok() && end.is_ok()) {
        m_owner->edit_etime().set_orig_date(OmDateSlot(start, end, true));
    }
    return OmErrC_ok;
}

int EntryRepeat::update(EntryDue& due, EntryCommand& command)
{
    if (m_owner == nullptr) {
        return OmErrC_ok;
    }
    RirizEntry& entry = *m_owner;
    OmDateRepeat& rule = entry.edit_repeat();
    if (!rule.is_repeating()) {
        return OmErrC_ok;
    }
    const OmDate now = EntryPassClock::now();
    if (rule.get_range_start().is_ok() && rule.get_range_start() > now &&
        !rule.get_slots().empty()) {
        const OmDateSlot first = rule.get_slots().front();
        OM_PROPAGATE(set_next_repeat(first.m_start, first.m_end));
    }
    const OmDate& start_after = due.get_startafter_orig();
    // Once the start-after has passed the end of the rule's range, no occurrence is left to work
    // on. Returning here keeps the reopening below from undoing the completion in the same pass.
    if (rule.get_range_end().is_ok() && start_after.is_ok() && rule.get_range_end() < start_after) {
        due.set_completion_orig(100.0);
        return OmErrC_ok;
    }
    if (due.get_completion_orig() >= 100.0) {
        // A task completed on its last occurrence is complete for good: it
        // reopens only while its rule has an occurrence after the current one.
        OmDate from = entry.get_entrytype() == 'T' ? due.get_due_orig() : entry.get_time().m_end;
        if (!from.is_ok()) {
            from = entry.get_entrytype() == 'T' ? start_after : entry.get_time().m_start;
        }
        if (!from.is_ok()) {
            from = now;
        }
        // The search starts from the current occurrence's end, else its start, else now, and is
        // asked of a copy so that the entry's own rule stays untouched.
        OmDateRepeat probe = rule;
        const OmDate next = probe.next_date(from, &entry);
        // A weekly task due on 24 March has its next occurrence on 31 March: a range ending on 28
        // March leaves it complete, while one ending exactly at that occurrence reopens it.
        if (!next.is_ok() || (rule.get_range_end().is_ok() && next > rule.get_range_end())) {
            return OmErrC_ok;
        }
        due.set_completion_orig(0.0);
        OM_PROPAGATE(command.reset_executed());
    }
    return OmErrC_ok;
}

OmDate EntryRepeat::previous_slot(bool skip_records) const
{
    const OmDate today = OmDateUtils::start_day(OmDateUtils::now());
    if (m_owner == nullptr) {
        return today;
    }
    const RirizEntry& entry = *m_owner;
    // Recorded dates win over the rule: first the closing date, then, for type 'T', the start of
    // the entered time slot.
    if (!skip_records) {
        if (entry.get_spent().get_closed().is_ok()) {
            return entry.get_spent().get_closed();
        }
        if (entry.get_entrytype() == 'T' && entry.get_etime().get_orig_date().m_start.is_ok()) {
            return entry.get_etime().get_orig_date().m_start;
        }
    }
    OmDateRepeat copy = entry.get_repeat();
    // Back a calendar day at a time at 02:00 on the user's clock: a day of
    // seconds is an hour off across a change of the clocks.
    const OmDuration two_hours(7200);
    // Stops at the first probe whose next occurrence falls before today and returns the day after
    // that probe. If today is the 10th and a weekly slot was on the 7th at 9:00, the probes of the
    // 9th and 8th find nothing earlier, the 7th does at i = 3, and the result is the 8th at 02:00.
    // After 800 days without a find, the start of today is returned.
    for (int i = 1; i <= 800; ++i) {
        const OmDate probe =
            OmWallClock::at_time_of_day(OmWallClock::add_days(today, -i), two_hours);
        if (copy.next_date(probe, &entry) < today) {
            return OmWallClock::at_time_of_day(OmWallClock::add_days(today, 1 - i), two_hours);
        }
    }
    return today;
}

namespace
{
// The occurrences of the entry's rule in the window from the start of its
// entered slot to about ten years ahead.
int occurrences(RirizEntry& entry, int count, std::vector<OmDateSlot>& out)
{
    OmDateRepeat& rule = entry.edit_repeat();
    // Occurrences are counted from the entered start, but the window's end is measured from now,
    // so an entry that began long ago still reaches into the future.
    const OmDate start = entry.get_etime().get_orig_date().m_start;
    // A bound of some ten years, where an hour of a clock change is moot.
    const OmDateSlot window(
        start, OmDateUtils::now() + OmDuration(EntryRepeat::C_SequenceDays, 0, 0), true);
    rule.invalidate();
    OM_PROPAGATE(rule.generate_slots(OmDateSlot(start), window, count, &entry, out));
    return OmErrC_ok;
}

// A copy of the entry with its children under the same parent. The copy
// starts without fixed plans: they are the template's bookings, not the
// copy's.
int add_clone(Zizev& ririz, RirizEntry& entry, RirizEntry*& clone)
{
    clone = nullptr;
    OmDBObject* copy = nullptr;
    OM_PROPAGATE(ririz.clone_object(entry.get_id(), copy));
    RirizEntry* made = dynamic_cast<RirizEntry*>(copy);
    // The project does not hold the copy yet, so it is deleted here. Once add_object has been
    // tried, a refused copy goes back through discard_refused instead.
    if (made == nullptr) {
        delete copy;
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: newEntry != nullptr");
    }
    made->reset_plan();
    std::string tag;
    const int r = ririz.add_object(made, entry.get_parent(), entry.container_tag(tag),
                                   entry.get_member_tag(), entry.get_specid(), std::string(), -1);
    if (isomwarn(r)) {
        ririz.discard_refused(copy);
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    clone = made;
    return OmErrC_ok;
}

void take_slot(RirizEntry& entry, const OmDateSlot& slot, bool through_time_part)
{
    // For type 'T' an invalid end is skipped and the clone's own date stays; other types take the
    // slot whole.
    if (entry.get_derived_entrytype() == 'T') {
        if (slot.m_start.is_ok()) {
            entry.edit_due().set_startafter_orig(slot.m_start);
        }
        if (slot.m_end.is_ok()) {
            entry.edit_due().set_due_orig(slot.m_end);
        }
    } else if (through_time_part) {
        entry.edit_etime().set_orig_date(slot);
    } else {
        entry.set_time(slot);
    }
}
} // namespace

int EntryRepeat::create_sequence(Zizev& ririz, RirizEntry& entry, int count, bool use_slots,
                                 bool link, bool number)
{
    // Clones are added under the entry's parent, so an entry whose parent is not itself an entry
    // is left alone and the call still succeeds.
    if (dynamic_cast<RirizEntry*>(entry.get_parent()) == nullptr) {
        return OmErrC_ok;
    }
    std::vector<OmDateSlot> occurs;
    if (entry.get_repeat().is_repeating()) {
        OM_PROPAGATE(occurrences(entry, count, occurs));
        if (use_slots) {
            entry.edit_repeat().set_norepeat(false);
            // The loop starts at 1 because the entry itself counts as the first of the chain. Four
            // occurrences give a count of 5, so i runs from 1 to 4 and the clones take occurs[0]
            // to occurs[3].
            count = static_cast<int>(occurs.size()) + 1;
        }
    }
    RirizEntry* previous = &entry;
    for (int i = 1; i < count; ++i) {
        RirizEntry* clone = nullptr;
        OM_PROPAGATE(add_clone(ririz, entry, clone));
        // An entry that does not repeat has no occurrences, so its clones keep the dates they were
        // copied with.
        if (use_slots && static_cast<std::size_t>(i) <= occurs.size()) {
            take_slot(*clone, occurs[static_cast<std::size_t>(i) - 1], false);
        }
        // Each clone depends on the one before it, and the first on the entry itself.
        if (link) {
            clone->edit_depend().add_depend(previous->get_id());
        }
        if (number) {
            clone->set_number_seq(i);
        }
        previous = clone;
    }
    if (number) {
        entry.set_number_seq(0);
    }
    return OmErrC_ok;
}

// new_id stays -1 when nothing is made. Otherwise it names the clone or, for the last occurrence,
// the entry itself.
int EntryRepeat::create_instance(Zizev& ririz, RirizEntry& entry, const OmDate& day, int& new_id)
{
    new_id = -1;
    if (entry.get_parent_entry() == nullptr || !entry.get_repeat().is_repeating()) {
        return OmErrC_ok;
    }
    std::vector<OmDateSlot> occurs;
    OM_PROPAGATE(occurrences(entry, C_InstanceLimit, occurs));
    // No occurrence at all: nothing to make an instance of.
    if (occurs.empty()) {
        return OmErrC_ok;
    }
    std::size_t index = 0;
    // Without a valid day the first occurrence is taken. A given day must be the one on which an
    // occurrence ends, or nothing is made.
    if (day.is_ok()) {
        const OmDateSlot whole(OmDateUtils::start_day(day), OmDateUtils::end_day(day));
        std::size_t k = 0;
        while (k < occurs.size() && !whole.within(occurs[k].m_end)) {
            ++k;
        }
        if (k == occurs.size()) {
            return OmErrC_ok;
        }
        index = k;
    }
    // Nothing would be left to repeat after the last occurrence, so the entry itself becomes the
    // instance and no clone is made.
    if (index + 1 == occurs.size()) {
        entry.edit_repeat().set_norepeat(false);
        new_id = entry.get_id();
        return OmErrC_ok;
    }
    RirizEntry* clone = nullptr;
    OM_PROPAGATE(add_clone(ririz, entry, clone));
    new_id = clone->get_id();
    clone->edit_repeat().set_norepeat(false);
    // For the first occurrence the clone keeps the entry's present dates and the entry moves on;
    // occurs[1] exists because the last index was handled above. For a later one the clone takes
    // the slot, and the day is excluded from the rule so that it does not occur twice.
    if (index == 0) {
        take_slot(entry, occurs[1], true);
    } else {
        take_slot(*clone, occurs[index], true);
        entry.edit_repeat().exclude_day(day);
    }
    OM_PROPAGATE(clone->update_vars());
    return OmErrC_ok;
}

int EntryRepeat::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    if (version >= 15 || m_owner == nullptr || m_ownerObject == nullptr) {
        return OmErrC_ok;
    }
    // Old files kept the rule as separate fields; they are read into the
    // rule and never written again (the locals stay at their defaults).
    OmObject& owner = *m_ownerObject;
    bool repeats = false;
    std::string start_exp;
    std::string due_exp;
    OmCalcPair<OmDateSlot> range;
    range.orig = range.calc = OmDateSlot::C_Blank;
    std::string exclude;
    OmSrlValue<bool> rp(repeats, false, -1);
    OM_SRL_PROPAGATE(owner.serialise_value(in, out, tag, "rp", rp));
    OM_SRL_PROPAGATE(owner.serialise_string(in, out, tag, "rs", start_exp, true));
    OM_SRL_PROPAGATE(owner.serialise_string(in, out, tag, "rd", due_exp, true));
    OM_SRL_PROPAGATE(range.serialise(owner, in, out, OmDateSlot::C_Blank, tag, "rr"));
    OM_SRL_PROPAGATE(owner.serialise_string(in, out, tag, "er", exclude, true));
    // All five fields are read whether or not the entry repeats, but they reach the rule only when
    // it does.
    if (in != nullptr && repeats) {
        OmDateRepeat& rule = m_owner->edit_repeat();
        // The main expression is the due one for type 'T' and the start one otherwise, with the
        // other as the offset. The entry's type must therefore be set before this part is read.
        if (m_owner->get_entrytype() == 'T') {
            rule.set_exp(due_exp, false);
            rule.set_offset_exp(start_exp, false);
        } else {
            rule.set_exp(start_exp, false);
            rule.set_offset_exp(due_exp, false);
        }
        rule.set_range_start(range.orig.m_start, false);
        rule.set_range_end(range.orig.m_end, false);
        rule.set_exclude(exclude, false);
    }
    return OmErrC_ok;
}
