/*
 * Keeps two sets of time slots for an entry, fixed and predicted, and works out from them whether
 * the entry is planned and likely to run late. The scheduler's parts come in through
 * add_predicted, or a finished plan is taken over from another copy; locking moves slots from the
 * predicted set to the fixed one. The recalculate methods then set the flags, reading those of the
 * child entries, so children must be done before their parents. Two things must be kept up by new
 * code: the noted ends and length follow each change of the predictions, and FixedTimesIndex is
 * told to forget whenever fixed slots may change.
 */
#include "entryplan.h"
#include "entrypassclock.h"

#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/project/fixedtimesindex.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/omdump.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omsrlobject.h"
#include "ririzentry.h"

#include <ostream>
#include <utility>

EntryPlan::EntryPlan()
{
    // The sets and the other members are made as set_defaults leaves them;
    // the predictions are empty, so their ends are zero dates and their
    // length none, as note_predicted would find.
    blank_dates();
    m_predFirst = m_predLast = OmDate(OmDate::E_InitZero);
}

EntryPlan::EntryPlan(const EntryPlan& other) : OmDBObjectChild<RirizEntry>(other)
{
    // The assignment below reads the old fixed slots before it replaces them, so the members are
    // first given their blank state.
    set_defaults(true);
    *this = other;
}

EntryPlan::~EntryPlan() = default;

// Copies this class's own fields only. What the base class holds, such as the owner, is not
// assigned here, so a plan assigned to stays with its own entry.
EntryPlan& EntryPlan::operator=(const EntryPlan& other)
{
    if (this != &other) {
        // Either side counts: fixed slots may vanish from this plan as well as arrive in it. When
        // both are empty the fixed times stay the same and the index can be kept.
        if (m_planned.get().size() > 0 || other.m_planned.get().size() > 0) {
            FixedTimesIndex::forget();
        }
        m_predicted = other.m_predicted;
        m_predFirst = other.m_predFirst;
        m_predLast = other.m_predLast;
        m_predLength = other.m_predLength;
        m_planned = other.m_planned;
        m_isPlanned = other.m_isPlanned;
        m_predictedTrans = other.m_predictedTrans;
        m_totalPlan = other.m_totalPlan;
        m_clash = other.m_clash;
        m_predStart = other.m_predStart;
        m_predDue = other.m_predDue;
        m_plannedStart = other.m_plannedStart;
        m_mustStart = other.m_mustStart;
        m_preTime = other.m_preTime;
        m_likelyOverdue = other.m_likelyOverdue;
        m_problemDate = other.m_problemDate;
    }
    return *this;
}

// The noted ends and length of the predictions are left out, because they follow from m_predicted,
// which is compared.
bool EntryPlan::operator==(const EntryPlan& other) const
{
    return m_predicted == other.m_predicted && m_planned.get() == other.m_planned.get() &&
           m_isPlanned == other.m_isPlanned && m_predictedTrans == other.m_predictedTrans &&
           m_totalPlan == other.m_totalPlan && m_clash == other.m_clash &&
           m_predStart == other.m_predStart && m_predDue == other.m_predDue &&
           m_plannedStart == other.m_plannedStart && m_mustStart == other.m_mustStart &&
           m_preTime == other.m_preTime && m_likelyOverdue == other.m_likelyOverdue &&
           m_problemDate == other.m_problemDate;
}

// The argument has no effect. A blank plan counts as planned, and the index is told to forget only
// if there were fixed slots to lose.
void EntryPlan::set_defaults(bool)
{
    if (m_planned.get().size() > 0) {
        FixedTimesIndex::forget();
    }
    m_predicted.clear();
    note_predicted();
    m_planned.reset();
    m_isPlanned = true;
    m_predictedTrans = false;
    m_totalPlan = OmDuration();
    m_clash.clear();
    blank_dates();
    m_preTime = OmDuration();
    m_likelyOverdue = false;
    m_problemDate.clear();
}

// Only the fixed slots pass through here; the predictions and flags are not stored. Without an
// owner object nothing is read or written, and the result is still ok.
int EntryPlan::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    if (m_ownerObject == nullptr) {
        return OmErrC_ok;
    }
    // Leaving early when there is nothing to write also avoids the edit() below, which would make
    // a set for a plan that has none.
    if (out != nullptr && m_planned.get().size() == 0) {
        return OmErrC_ok;
    }
    if (in != nullptr) {
        FixedTimesIndex::forget();
    }
    OmSrlObject<OmDateSet> binder(m_planned.edit(), version);
    OM_SRL_PROPAGATE(m_ownerObject->serialise_object(in, out, tag, "pl", binder));
    // A record without fixed plans leaves none made.
    if (in != nullptr && m_planned.get() == EntryLazyValue<OmDateSet>::blank()) {
        m_planned.reset();
    }
    return OmErrC_ok;
}

std::ostream& EntryPlan::dump(std::ostream& os, int indent) const
{
    OmDump d("EntryPlan", os, indent);
    d.write_heading("m_predicted");
    m_predicted.dump(os, indent + 1);
    d.write_heading("m_planned");
    m_planned.get().dump(os, indent + 1);
    d.add("m_isPlanned", m_isPlanned);
    d.add("m_predictedTrans", m_predictedTrans);
    d.add("m_totalPlan", m_totalPlan);
    for (std::size_t i = 0; i < m_clash.size(); ++i) {
        d.add_entry("m_clash", m_clash[i], static_cast<int>(i));
    }
    d.add("m_predStart.orig", m_predStart.orig);
    d.add("m_predStart.id", m_predStart.id);
    d.add("m_predDue.orig", m_predDue.orig);
    d.add("m_predDue.id", m_predDue.id);
    d.add("m_plannedStart", m_plannedStart);
    d.add("m_mustStart", m_mustStart);
    d.add("m_likelyOverdue", m_likelyOverdue);
    for (std::size_t i = 0; i < m_problemDate.size(); ++i) {
        d.add("m_problemDate", m_problemDate[i], static_cast<int>(i));
    }
    return os;
}

std::ostream& operator<<(std::ostream& os, const EntryPlan& plan)
{
    return plan.dump(os, 0);
}

void EntryPlan::blank_dates()
{
    // The pairs' ids keep their values.
    m_predStart.orig = m_predStart.calc = OmDate::C_Blank;
    m_predDue.orig = m_predDue.calc = OmDate::C_Blank;
    m_plannedStart = OmDate::C_Blank;
    m_mustStart = OmDate::C_Blank;
}

void EntryPlan::note_predicted()
{
    m_predFirst = m_predicted.start();
    m_predLast = m_predicted.end();
    m_predLength = m_predicted.duration();
}

// A plan without an owner object has nothing to mark, so this does nothing then.
void EntryPlan::changed()
{
    if (m_ownerObject != nullptr) {
        m_ownerObject->mark_changed(OM_CHANGELOC, true);
    }
}

// The marking and forgetting happen before the caller has changed anything. The reference is
// therefore for use at once: a change made through it later would not tell the index again.
OmDateSet& EntryPlan::edit_planned()
{
    changed();
    FixedTimesIndex::forget();
    if (m_owner != nullptr) {
        m_owner->clear_predicted(true);
    }
    return m_planned.edit();
}

// The sequence carries a type letter and a slot index, as detailed_query builds it. One that is
// not of type 'r', or whose index is out of range, moves nothing, yet the entry is still marked
// changed and the result is ok.
int EntryPlan::lock_plan(int sequence)
{
    const int index = RirizEntry::get_index_seq(sequence);
    if (RirizEntry::get_type_seq(sequence) == 'r' && index >= 0 && index < m_predicted.size()) {
        // Taken by value, since the slot is erased from the predictions below. The erase also
        // moves later slots down by one, so a sequence obtained earlier may then name a different
        // slot.
        const OmDateSetEntry slot = m_predicted[index];
        m_planned.edit().add(slot.m_date, slot.m_id);
        m_predicted.erase(index);
        note_predicted();
        FixedTimesIndex::forget();
    }
    changed();
    return OmErrC_ok;
}

namespace
{
// Zero length (a blank slot included) selects every slot.
bool selected(const OmDateSlot& slot, const OmDateSlot& by)
{
    return by.m_start == by.m_end || OmDateSlot::intersects(slot, by);
}

// The plans of the entry's descendants, children before parents, without
// recursion; the entry itself last.
std::vector<RirizEntry*> subtree_post_order(RirizEntry& root)
{
    std::vector<RirizEntry*> out;
    std::vector<std::pair<RirizEntry*, int>> stack{{&root, 0}};
    while (!stack.empty()) {
        // The emplace_back below can move the stack's storage and leave this reference dangling.
        // That is why the child counter is advanced before the push and top is not used after it.
        // For a root with children A and B, where A has a child C, the result is C, A, B, root.
        auto& top = stack.back();
        if (top.second < top.first->get_nchildren()) {
            RirizEntry* child = top.first->get_child_no(top.second++);
            if (child != nullptr) {
                stack.emplace_back(child, 0);
            }
        } else {
            out.push_back(top.first);
            stack.pop_back();
        }
    }
    return out;
}
} // namespace

// Turns the selected predictions of the owner and all its descendants into fixed slots, keeping
// their resource ids. A plan without an owner does this for itself alone.
int EntryPlan::lock_plans(const OmDateSlot& slot)
{
    std::vector<EntryPlan*> plans;
    if (m_owner != nullptr) {
        for (RirizEntry* e : subtree_post_order(*m_owner)) {
            plans.push_back(&e->edit_plan());
        }
    } else {
        plans.push_back(this);
    }
    FixedTimesIndex::forget();
    for (EntryPlan* plan : plans) {
        // Erasing brings the next slot to the same index, so i moves on only past a slot that
        // stays. With three slots and the first one selected, the old second slot is looked at
        // next, again at index 0.
        for (int i = 0; i < plan->m_predicted.size();) {
            const OmDateSetEntry s = plan->m_predicted[i];
            if (selected(s.m_date, slot)) {
                plan->m_planned.edit().add(s.m_date, s.m_id);
                plan->m_predicted.erase(i);
            } else {
                ++i;
            }
        }
        plan->note_predicted();
        plan->changed();
        if (plan->m_owner != nullptr) {
            plan->m_owner->clear_predicted(true);
        }
    }
    return OmErrC_ok;
}

// Covers the same entries as lock_plans, but erases the selected fixed slots. A plan emptied here
// still holds its set, so holds_planned keeps answering true.
int EntryPlan::clear_plans(const OmDateSlot& slot)
{
    std::vector<EntryPlan*> plans;
    if (m_owner != nullptr) {
        for (RirizEntry* e : subtree_post_order(*m_owner)) {
            plans.push_back(&e->edit_plan());
        }
    } else {
        plans.push_back(this);
    }
    FixedTimesIndex::forget();
    for (EntryPlan* plan : plans) {
        for (int i = 0; i < plan->m_planned.get().size();) {
            if (selected(plan->m_planned.get()[i].m_date, slot)) {
                // edit() is reached only when there is a slot to erase, so a plan without fixed
                // slots is not given a set by this walk.
                plan->m_planned.edit().erase(i);
            } else {
                ++i;
            }
        }
        plan->changed();
        if (plan->m_owner != nullptr) {
            plan->m_owner->clear_predicted(true);
        }
    }
    return OmErrC_ok;
}

// A date that is not ok removes every fixed slot. Otherwise a slot goes only if it has ended by
// the date: for 12:00, a slot from 10:00 to 12:00 goes and one from 11:00 to 13:00 stays whole.
// Child entries and predictions are left alone.
int EntryPlan::remove_plans(const OmDate& date)
{
    FixedTimesIndex::forget();
    // Going from the back means an erase moves only slots that have been looked at already.
    for (int i = m_planned.get().size() - 1; i >= 0; --i) {
        if (!date.is_ok() || m_planned.get()[i].m_date.m_end <= date) {
            m_planned.edit().erase(i);
        }
    }
    changed();
    return OmErrC_ok;
}

int EntryPlan::rationalise_plans(int resource)
{
    if (m_owner == nullptr) {
        return OmErrC_ok;
    }
    const OmDuration remaining = m_owner->get_due().get_remaining_orig();
    const OmDate& due = m_owner->get_due().get_due_calc();
    const bool by_resource = !due.is_blank() && !due.is_zero();
    OmDuration planned;
    for (int i = 0; i < m_planned.get().size(); ++i) {
        const OmDateSetEntry& s = m_planned.get()[i];
        if (!by_resource || resource < 0 || s.m_id == resource) {
            planned += s.m_date.m_end - s.m_date.m_start;
        }
    }
    if (planned > remaining) {
        FixedTimesIndex::forget();
        OmDuration excess = planned - remaining;
        // Whole slots of the resource are dropped from the front of the set while they fit in the
        // excess. With 3 hours remaining and slots of 2, 1 and 2 hours, the excess is 2: the first
        // slot goes, the excess becomes 0, and the next slot ends the loop.
        for (int i = 0; i < m_planned.get().size();) {
            const OmDateSetEntry& s = m_planned.get()[i];
            if (s.m_id != resource) {
                ++i;
                continue;
            }
            // The length is kept as a value because the reference s must not be used once the slot
            // is erased.
            const OmDuration length = s.m_date.m_end - s.m_date.m_start;
            if (length > excess) {
                // Stopping here, rather than trying later and shorter slots, keeps what is left
                // unbroken from this slot on, and a slot is never cut in two.
                break;
            }
            excess -= length;
            m_planned.edit().erase(i);
        }
    }
    return OmErrC_ok;
}

// Brings one part's dates into the plan, keeping the earliest of each kind over all parts. The
// pre-time is not compared: the last part's value stands.
void EntryPlan::take_part_dates(const OmDate& planned_start, const OmDate& must_start,
                                const OmDate& pred_start, int pred_start_source,
                                const OmDate& pred_due, int pred_due_source,
                                const OmDuration& pre_time)
{
    if (!must_start.is_blank() && (m_mustStart.is_blank() || m_mustStart > must_start)) {
        m_mustStart = must_start;
    }
    if (!planned_start.is_blank() &&
        (m_plannedStart.is_blank() || m_plannedStart > planned_start)) {
        m_plannedStart = planned_start;
    }
    // The source id is replaced only together with its date, so the two stay a pair. If one part
    // is due on the 10th from source 4 and the next on the 8th from source 7, the plan ends with
    // the 8th and 7; on equal dates the first source stays.
    if (!m_predStart.orig.is_ok() || m_predStart.orig > pred_start) {
        m_predStart.orig = pred_start;
        m_predStart.id = pred_start_source;
    }
    if (!m_predDue.orig.is_ok() || m_predDue.orig > pred_due) {
        m_predDue.orig = pred_due;
        m_predDue.id = pred_due_source;
    }
    m_predictedTrans = true;
    m_preTime = pre_time;
}

void EntryPlan::add_predicted(const OmDate& planned_start, const OmDate& must_start,
                              const OmDateSet& allocated, const OmDate& pred_start,
                              int pred_start_source, const OmDate& pred_due, int pred_due_source,
                              const OmDuration& pre_time)
{
    take_part_dates(planned_start, must_start, pred_start, pred_start_source, pred_due,
                    pred_due_source, pre_time);
    m_predicted.add(allocated);
    note_predicted();
    // Needs note_predicted to have run, as it uses the noted length rather than adding up the
    // slots again.
    m_totalPlan = m_predLength + m_planned.get().duration();
    // The part's due date is tested against the end of its own last slot, not against the merged
    // predictions. A part with no allocated time records no problem date, and the size test also
    // guards the index.
    if (pred_due.is_ok() && allocated.size() > 0 &&
        pred_due < allocated[allocated.size() - 1].m_date.m_end) {
        m_problemDate.push_back(pred_due);
    }
}

// Each part's allocated pointer must be set and its set must live through the call, as it is read
// without a test. An empty list changes nothing, so the transferred flag is not raised either.
void EntryPlan::add_predicted(const std::vector<PredictedPart>& parts)
{
    if (parts.empty()) {
        return;
    }
    // Adding nothing to predictions that are there may still merge them, so
    // only a plan without predictions (a pass clears them first) skips it.
    const bool none_yet = m_predicted.size() == 0;
    static const OmDateSet none;
    OmDateSet merged;
    for (const PredictedPart& p : parts) {
        if (none_yet) {
            take_part_dates(p.planned_start, p.must_start, p.pred_start, p.pred_start_source,
                            p.pred_due, p.pred_due_source, p.pre_time);
        } else {
            // With an empty set the single-part call takes over the dates but cannot record a
            // problem date. The test further down does that for both branches, so no date is
            // recorded twice.
            add_predicted(p.planned_start, p.must_start, none, p.pred_start, p.pred_start_source,
                          p.pred_due, p.pred_due_source, p.pre_time);
        }
        const OmDateSet& allocated = *p.allocated;
        for (int i = 0; i < allocated.size(); ++i) {
            merged.bulk_add(allocated[i].m_date, allocated[i].m_id);
        }
        if (p.pred_due.is_ok() && allocated.size() > 0 &&
            p.pred_due < allocated[allocated.size() - 1].m_date.m_end) {
            m_problemDate.push_back(p.pred_due);
        }
    }
    // Closes the run of bulk_add calls; merged must not be used as a set before this.
    merged.finish_bulk_add();
    if (none_yet) {
        // What adding to an empty set does (it takes a copy of the other
        // set), without copying the slots.
        m_predicted.OmObject::operator=(merged);
        // The empty slots of this plan go into merged and are freed with it at the end of the
        // call.
        m_predicted.swap_slots(merged);
    } else {
        m_predicted.add(merged);
    }
    note_predicted();
    m_totalPlan = m_predLength + m_planned.get().duration();
}

// With a null plan the current predictions stay, but they are still marked as transferred and the
// total is worked out. The planned and overdue flags are not loaded.
void EntryPlan::load_predicted(const EntryPlan* other)
{
    if (other != nullptr) {
        m_predicted = other->m_predicted;
        m_predFirst = other->m_predFirst;
        m_predLast = other->m_predLast;
        m_predLength = other->m_predLength;
        m_mustStart = other->m_mustStart;
        m_plannedStart = other->m_plannedStart;
        m_clash = other->m_clash;
        m_predStart = other->m_predStart;
        m_predDue = other->m_predDue;
        m_preTime = other->m_preTime;
        m_problemDate = other->m_problemDate;
    }
    m_predictedTrans = true;
    // The total is made anew because the fixed slots counted in it are this plan's own, which may
    // differ from the other plan's.
    m_totalPlan = m_predLength + m_planned.get().duration();
}

void EntryPlan::take_predicted(EntryPlan& other)
{
    // The noted ends and length must change places together with the slots, or they would describe
    // the wrong set. The single dates and the pre-time are copied, so the other plan ends as a
    // mixture and should not be read as a plan of its own.
    m_predicted.swap_slots(other.m_predicted);
    std::swap(m_predFirst, other.m_predFirst);
    std::swap(m_predLast, other.m_predLast);
    std::swap(m_predLength, other.m_predLength);
    m_mustStart = other.m_mustStart;
    m_plannedStart = other.m_plannedStart;
    m_clash.swap(other.m_clash);
    m_predStart = other.m_predStart;
    m_predDue = other.m_predDue;
    m_preTime = other.m_preTime;
    m_problemDate.swap(other.m_problemDate);
    m_predictedTrans = true;
    m_totalPlan = m_predLength + m_planned.get().duration();
}

void EntryPlan::take_worked_out(EntryPlan& other)
{
    take_predicted(other);
    // These are the other plan's results from recalculate_isplanned and recalculate_overruns,
    // taken over without working them out again.
    m_isPlanned = other.m_isPlanned;
    m_likelyOverdue = other.m_likelyOverdue;
}

// Leaves the fixed slots, clash texts, pre-time and both worked-out flags as they are.
void EntryPlan::clear_predicted()
{
    m_predicted.clear();
    note_predicted();
    m_problemDate.clear();
    m_plannedStart = OmDate::C_Blank;
    m_mustStart = OmDate::C_Blank;
    m_predStart.orig = m_predStart.calc = OmDate::C_Blank;
    m_predDue.orig = m_predDue.calc = OmDate::C_Blank;
    m_predictedTrans = false;
    // Zero even if there are fixed slots. recalculate_overruns reads the total only while
    // m_predictedTrans is set, so this value is not taken for a shortage.
    m_totalPlan = OmDuration();
}

int EntryPlan::recalculate_isplanned(bool recalc)
{
    if (!recalc || m_owner == nullptr) {
        return OmErrC_ok;
    }
    const RirizEntry& entry = *m_owner;
    // An entry with children is judged by them alone: one unplanned child is enough to make it
    // unplanned. Its own fixed slots and planned start are not looked at.
    if (entry.get_nchildren() > 0) {
        m_isPlanned = true;
        for (int c = 0, nkids = entry.get_nchildren(); c < nkids; ++c) {
            const RirizEntry* child = entry.get_child_no(c);
            if (child != nullptr && !child->get_plan().is_planned()) {
                m_isPlanned = false;
                break;
            }
        }
        return OmErrC_ok;
    }
    // Most entries have no plan and no planned start: the clock is read
    // only for one that has.
    const bool planned = m_planned.get().size() > 0;
    const bool started = m_plannedStart.is_ok();
    if (!planned && !started) {
        // With neither fixed slots nor a planned start, only a complete entry counts as planned.
        m_isPlanned = entry.is_complete();
        return OmErrC_ok;
    }
    const OmDate now = EntryPassClock::now();
    const EntryDue& due = entry.get_due();
    m_isPlanned = false;
    if (planned) {
        OmDuration covered = m_planned.get().duration();
        const OmDate& due_calc = due.get_due_calc();
        // If the last fixed slot ends after the due date, only fixed time between now and the due
        // date counts. With 4 hours remaining and slots giving 3 hours before the due date and 2
        // after it, covered is 3 and the entry is not planned.
        if (due_calc.is_ok() &&
            due_calc < m_planned.get()[m_planned.get().size() - 1].m_date.m_end) {
            covered = m_planned.get().query_range(OmDateSlot(now, due_calc, true), -1);
        }
        const OmDuration remaining = due.get_remaining_orig();
        // Work that remains must be covered in full. With none remaining, an occurrence still to
        // start needs its whole duration, and otherwise any fixed time at all will do.
        if (remaining > OmDuration()) {
            m_isPlanned = covered >= remaining;
        } else if (due.get_startafter_calc() > now) {
            m_isPlanned = covered >= due.get_duration_orig();
        } else {
            m_isPlanned = covered > OmDuration();
        }
    }
    // Completion overrides the sums above, but not the step below: a planned start that has been
    // reached is reported to the project either way.
    if (entry.is_complete()) {
        m_isPlanned = true;
    }
    if (started && now >= m_plannedStart) {
        Zizev* ririz = entry.get_ririz();
        if (ririz != nullptr) {
            ririz->set_delayed_range(entry.get_props().get_resource_calc(), due.get_due_calc());
        }
    }
    return OmErrC_ok;
}

// Starts from false and returns at the first reason found. The tests on the entry's own time apply
// only to a childless entry of type 'T' with a due date; others can get the flag only from a
// child.
int EntryPlan::recalculate_overruns()
{
    m_likelyOverdue = false;
    if (m_owner == nullptr) {
        return OmErrC_ok;
    }
    const RirizEntry& entry = *m_owner;
    const EntryDue& due = entry.get_due();
    // The entry's own pairs, as the due and time parts answer them.
    const OmDate& due_calc = entry.due_pair().calc;
    if (entry.get_entrytype() == 'T' && entry.get_nchildren() == 0 && !due_calc.is_blank()) {
        const bool repeats = entry.get_repeat().is_repeating();
        const OmDate& end = entry.time_pair().calc.m_end;
        if (!repeats && !entry.is_complete() && !end.is_blank() && end > due_calc) {
            m_likelyOverdue = true;
            return OmErrC_ok;
        }
        // Fixed time before the due date is taken off first, and the predictions must supply the
        // rest in time. With 5 hours remaining and 2 of them fixed, needed is 3, and the entry is
        // flagged if time_after(3 hours) falls after the due date.
        if (repeats && (m_planned.get().size() > 0 || m_predicted.size() > 0)) {
            const OmDate now = EntryPassClock::now();
            OmDuration planned;
            if (due_calc.is_ok() && m_planned.get().size() > 0) {
                planned = m_planned.get().query_range(OmDateSlot(now, due_calc, true), -1);
            }
            bool found = false;
            OmDuration needed;
            if (planned < due.get_remaining_orig()) {
                needed = due.get_remaining_orig() - planned;
                found = true;
            } else if (due.get_startafter_calc() > now && planned < due.get_duration_orig()) {
                needed = due.get_duration_orig() - planned;
                found = true;
            }
            if (found && m_predicted.time_after(needed) > due_calc) {
                m_likelyOverdue = true;
                return OmErrC_ok;
            }
        }
        // Fixed and predicted time together do not reach the work that remains. Before predictions
        // are transferred the total may simply be zero, so it is not tested then.
        if (m_predictedTrans && m_totalPlan < due.get_remaining_orig()) {
            m_likelyOverdue = true;
            return OmErrC_ok;
        }
    }
    for (int c = 0, nkids = entry.get_nchildren(); c < nkids; ++c) {
        const RirizEntry* child = entry.get_child_no(c);
        if (child != nullptr && child->get_plan().could_overrun()) {
            m_likelyOverdue = true;
            return OmErrC_ok;
        }
    }
    return OmErrC_ok;
}

// A negative resource selects all resources. A slot that meets the range counts with its full
// length: one from 9:00 to 17:00 gives 8 hours for a range from 12:00 to 13:00.
OmDuration EntryPlan::get_planned_time(const OmDateSlot& slot, int resource, bool planned,
                                       bool predicted) const
{
    OmDuration total;
    const auto sum = [&](const OmDateSet& set) {
        for (int i = 0; i < set.size(); ++i) {
            const OmDateSetEntry& s = set[i];
            if ((resource < 0 || s.m_id == resource) && OmDateSlot::intersects(s.m_date, slot)) {
                total += s.m_date.m_end - s.m_date.m_start;
            }
        }
    };
    if (predicted) {
        sum(m_predicted);
    }
    if (planned) {
        sum(m_planned.get());
    }
    return total;
}

OmDuration EntryPlan::get_unplanned_time(const OmDate& date) const
{
    if (m_owner == nullptr) {
        return OmDuration();
    }
    RirizEntry& entry = *m_owner;
    const EntryDue& due = entry.get_due();
    const bool repeats = entry.get_repeat().is_repeating();
    // The 24 hours from the date: a span of time from an instant.
    const OmDuration day(OmDate::C_DaySecs);
    if (repeats && !(date < due.get_due_calc())) {
        OmDuration need = due.get_duration_calc();
        const OmDateSlot window(date, date + day);
        // Although this method is const, the call works on the owner's editable repeat part. The
        // occurrences it generates are what get_slots returns below, so the order matters.
        if (isomwarn(entry.edit_erepeat().generate_slots(false, window))) {
            omsysinfo_append(OMLOC);
            // Without its occurrences nothing can be said to be missing.
            return OmDuration();
        }
        for (const OmDateSlot& occurrence : entry.get_repeat().get_slots()) {
            if (OmDateSlot::intersects(occurrence, window)) {
                if (occurrence.m_end - occurrence.m_start > OmDuration()) {
                    need -= m_planned.get().query_range(occurrence, -1);
                }
                // Only the first occurrence that meets the 24 hours is considered, even if several
                // do.
                break;
            }
        }
        return need;
    }
    OmDuration need = due.get_remaining_calc();
    const OmDate& start = due.get_startafter_calc();
    // If the whole 24 hours lie before the start, the full duration is needed. For a start on the
    // 10th at 0:00 and a date of the 8th at 12:00, the span ends on the 9th at 12:00, so this
    // applies.
    if (start.is_ok() && date + day < start) {
        need = due.get_duration_calc();
    }
    if (need == OmDuration() && repeats && date < start) {
        need = due.get_duration_calc();
    }
    // For a repeating entry only fixed time between the start and the due date counts, as slots
    // outside them do not serve this occurrence. Without repeats every fixed slot counts.
    const OmDuration fixed =
        repeats ? m_planned.get().query_range(OmDateSlot(start, due.get_due_calc(), true), -1)
                : m_planned.get().duration();
    // Held at zero when more is fixed than needed: 5 hours fixed against a need of 3 gives none,
    // not minus 2.
    return fixed > need ? OmDuration() : need - fixed;
}

// Asks about fixed slots only, predictions do not count. The plan's own set is tried first, then
// all descendants until one has a slot.
bool EntryPlan::has_plans() const
{
    if (m_planned.get().size() > 0) {
        return true;
    }
    if (m_owner == nullptr) {
        return false;
    }
    std::vector<const RirizEntry*> stack;
    // Pushed last to first, so that the children come off the stack in their own order. Null
    // children are pushed too and skipped when popped.
    for (int c = m_owner->get_nchildren() - 1; c >= 0; --c) {
        stack.push_back(m_owner->get_child_no(c));
    }
    while (!stack.empty()) {
        const RirizEntry* e = stack.back();
        stack.pop_back();
        if (e == nullptr) {
            continue;
        }
        if (e->get_plan().m_planned.get().size() > 0) {
            return true;
        }
        for (int c = e->get_nchildren() - 1; c >= 0; --c) {
            stack.push_back(e->get_child_no(c));
        }
    }
    return false;
}

// True once the first fixed slot has begun and no session is current. A plan without an owner has
// no session to ask about, so the time alone decides.
bool EntryPlan::should_start() const
{
    if (m_planned.get().size() == 0) {
        return false;
    }
    const OmDate& first = m_planned.get()[0].m_date.m_start;
    if (!first.is_ok() || EntryPassClock::now() < first) {
        return false;
    }
    if (m_owner == nullptr) {
        return true;
    }
    const OmDateSetEntry& session = m_owner->get_spent().get_current_session();
    return session.m_id < 0 && !session.m_date.m_start.is_ok();
}

// The dates tested are the due dates that add_predicted found to be passed by their own part's
// allocated time.
bool EntryPlan::range_overrun(const OmDateSlot& slot) const
{
    if (!slot.is_ok()) {
        return false;
    }
    for (const OmDate& date : m_problemDate) {
        if (slot.within(date)) {
            return true;
        }
    }
    return false;
}

OmDate EntryPlan::first_planned() const
{
    OmDate first(OmDate::E_DateInit(0));
    if (m_planned.get().size() > 0) {
        first = m_planned.get()[0].m_date.m_start;
    }
    if (m_predicted.size() > 0) {
        const OmDate& predicted = m_predicted[0].m_date.m_start;
        // A start that is not ok gives way to the prediction, which also covers the case of no
        // fixed slots. On equal starts the fixed one stays.
        if (!first.is_ok() || predicted < first) {
            first = predicted;
        }
    }
    return first;
}

OmDate EntryPlan::end_first_planned() const
{
    // The block of work that starts first: the planned set on a tie.
    const OmDate first = first_planned();
    if (m_owner == nullptr) {
        return first;
    }
    // The remaining work is measured along the one set that starts first; time in the other set is
    // not added. Without an owner, or with no slots at all, the answer is just the date from
    // first_planned.
    const OmDuration remaining = m_owner->get_due().get_remaining_calc();
    if (m_planned.get().size() > 0 && m_planned.get()[0].m_date.m_start == first) {
        return m_planned.get().time_after(remaining);
    }
    if (m_predicted.size() > 0 && m_predicted[0].m_date.m_start == first) {
        return m_predicted.time_after(remaining);
    }
    return first;
}

// Adds a calendar entry for each slot of the resource that meets the range, cut to the range: a
// slot from 9:00 to 17:00 asked for 12:00 to 20:00 shows as 12:00 to 17:00. The resource must
// match exactly; a negative one does not mean all here, unlike in get_planned_time.
int EntryPlan::detailed_query(const OmDateSlot& range, OmCalendar& calendar, int resource) const
{
    if (m_owner == nullptr) {
        return OmErrC_ok;
    }
    const RirizEntry& entry = *m_owner;
    // The entry's grouping is the same for each of its slots.
    std::string group;
    int priority = 0;
    bool grouped = false;
    const auto query = [&](const OmDateSet& set, char kind) {
        if (set.size() == 0 || set.start() > range.m_end || set.end() < range.m_start) {
            return;
        }
        for (int i = 0; i < set.size(); ++i) {
            const OmDateSetEntry& s = set[i];
            OmDateSlot overlap;
            if (s.m_id != resource || !OmDateSlot::intersection(s.m_date, range, overlap)) {
                continue;
            }
            // The display group and priority are looked up at the first slot that is shown, so an
            // entry with nothing in the range does not pay for them.
            if (!grouped) {
                group = RirizDisplay::get_display_group(entry);
                priority = RirizDisplay::get_display_priority(entry);
                grouped = true;
            }
            // The id carries the slot's index and kind, which is how lock_plan finds a predicted
            // slot again. It holds only until the set changes.
            calendar.add_entry(OmId(entry.get_id(), RirizEntry::get_sequence(i, kind), -1), kind,
                               RirizDisplay::get_group_number(entry, kind),
                               RirizDisplay::get_image(kind), entry.get_summary(), std::string(),
                               overlap, group, priority, 0, false);
        }
    };
    query(m_predicted, 'r');
    query(m_planned.get(), 'p');
    return OmErrC_ok;
}

// Cuts the fixed slots of the resource, or of all resources if it is negative, out of the caller's
// set. The plan itself is not changed.
int EntryPlan::remove_fixed(OmDateSet& free_time, int resource) const
{
    if (free_time.size() == 0 || m_planned.get().size() == 0) {
        return OmErrC_ok;
    }
    // Called for every entry of the project per booking or plan, so slots
    // the free time cannot meet are passed over before any cutting.
    const OmDateSlot span = free_time.extent();
    for (int i = 0; i < m_planned.get().size(); ++i) {
        const OmDateSetEntry& s = m_planned.get()[i];
        if ((resource < 0 || s.m_id == resource) && !OmDateSet::misses(s.m_date, span)) {
            free_time.subtract(s.m_date, -1);
        }
    }
    return OmErrC_ok;
}
