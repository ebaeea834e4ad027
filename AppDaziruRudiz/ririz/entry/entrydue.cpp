/*
 * Works out when an entry may start, when it is due and how far along it is. Dates and progress
 * live in pairs on the owning entry, orig for what was entered and calc for what was worked out,
 * while the total duration and the progress mode are kept here. recalculate_push_down narrows an
 * entry's dates by its parent's, so parents go first; the start, due and duration recalculations
 * read the children's results, so there children go first. Across dependencies, upgrade moves
 * starts later and dues earlier along the lists that EntryDepend supplies.
 */
#include "entrydue.h"
#include "entrypassclock.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/omdump.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omwallclock.h"
#include "LibObject/object/omsrlvalue.h"
#include "entrydepend.h"
#include "ririzentry.h"

#include <ostream>
#include <unordered_set>
#include <vector>

EntryDue& EntryDue::operator=(const EntryDue& other)
{
    // The owner pointers are not copied, so the target goes on working on its own entry, whose
    // dates and progress stay as they are.
    if (this != &other) {
        m_totalDuration = other.m_totalDuration;
        m_autoProgress = other.m_autoProgress;
    }
    return *this;
}

void EntryDue::set_defaults(bool)
{
    m_totalDuration.clear();
    m_autoProgress = E_Manual;
}

int EntryDue::serialise(std::istream* in, std::ostream* out, const std::string& tag, int version)
{
    if (m_owner == nullptr || m_ownerObject == nullptr) {
        return OmErrC_ok;
    }
    OmObject& owner = *m_ownerObject;
    // Up to version 10 the dates and progress are stored as part of this value, under its tag. For
    // later versions just the progress mode is handled here.
    if (version <= 10) {
        OM_SRL_PROPAGATE(
            m_owner->start_pair().serialise(owner, in, out, OmDate::C_Blank, tag, "sa"));
        OM_SRL_PROPAGATE(m_owner->due_pair().serialise(owner, in, out, OmDate::C_Blank, tag, "du"));
        OM_SRL_PROPAGATE(
            m_owner->progress_pair().serialise(owner, in, out, OmProgress::C_Zero, tag, "dr"));
    }
    OmSrlValue<int> mode(m_autoProgress, 0, -1);
    OM_SRL_PROPAGATE(owner.serialise_value(in, out, tag, "ap", mode));
    return OmErrC_ok;
}

std::ostream& EntryDue::dump(std::ostream& os, int indent) const
{
    OmDump d("EntryDue", os, indent);
    d.add("m_totalDuration", m_totalDuration.get_completion());
    d.add("m_autoProgress", m_autoProgress);
    return os;
}

std::ostream& operator<<(std::ostream& os, const EntryDue& due)
{
    return due.dump(os, 0);
}

// --- Accessors ----------------------------------------------------------------

namespace
{
// The getters return references, so without an owner they need a constant that outlives the call.
const OmDate& blank_date()
{
    return OmDate::C_Blank;
}
} // namespace

const OmDate& EntryDue::get_startafter_orig() const
{
    return m_owner != nullptr ? m_owner->start_pair().orig : blank_date();
}

const OmDate& EntryDue::get_startafter_calc() const
{
    return m_owner != nullptr ? m_owner->start_pair().calc : blank_date();
}

// The id tells where the calculated date came from: the entry's own id after a reset, or the
// source given to upgrade when another date replaced it. Without an owner it is -1.
int EntryDue::get_startafter_id() const
{
    return m_owner != nullptr ? m_owner->start_pair().id : -1;
}

const OmDate& EntryDue::get_due_orig() const
{
    return m_owner != nullptr ? m_owner->due_pair().orig : blank_date();
}

const OmDate& EntryDue::get_due_calc() const
{
    return m_owner != nullptr ? m_owner->due_pair().calc : blank_date();
}

int EntryDue::get_due_id() const
{
    return m_owner != nullptr ? m_owner->due_pair().id : -1;
}

OmDuration EntryDue::get_duration_orig() const
{
    return m_owner != nullptr ? m_owner->progress_pair().orig.get_duration() : OmDuration();
}

OmDuration EntryDue::get_duration_calc() const
{
    return m_owner != nullptr ? m_owner->progress_pair().calc.get_duration() : OmDuration();
}

OmDuration EntryDue::get_remaining_orig() const
{
    return m_owner != nullptr ? m_owner->progress_pair().orig.get_remaining() : OmDuration();
}

OmDuration EntryDue::get_remaining_calc() const
{
    return m_owner != nullptr ? m_owner->progress_pair().calc.get_remaining() : OmDuration();
}

OmDuration EntryDue::get_push_remaining() const
{
    if (m_owner == nullptr) {
        return OmDuration();
    }
    // Taken from the last pass, the remaining work of a repeating leaf
    // flipped with each pass: its occurrence counted done once its
    // start-after was pushed into the future, so the next pass pushed on
    // by nothing, and the one after by the whole occurrence again.
    const OmCalcPair<OmProgress>& progress = m_owner->progress_pair();
    // recalculate_duration sets calc to 100 percent for an inactive repeat but leaves orig alone,
    // so a leaf keeps pushing its entered work. A parent's calc is the sum over its children.
    return m_owner->get_nchildren() == 0 ? progress.orig.get_remaining()
                                         : progress.calc.get_remaining();
}

double EntryDue::get_completion_orig() const
{
    return m_owner != nullptr ? m_owner->progress_pair().orig.get_completion() : 0.0;
}

double EntryDue::get_completion_calc() const
{
    return m_owner != nullptr ? m_owner->progress_pair().calc.get_completion() : 0.0;
}

// --- Setters --------------------------------------------------------------------

void EntryDue::changed(bool predictions)
{
    if (m_ownerObject != nullptr) {
        m_ownerObject->mark_changed(OM_CHANGELOC, true);
    }
    if (predictions && m_owner != nullptr) {
        m_owner->clear_predicted(true);
    }
}

void EntryDue::set_startafter_orig(const OmDate& date)
{
    // Setting the same date again neither marks the object changed nor clears the predictions.
    if (m_owner == nullptr || m_owner->start_pair().orig == date) {
        return;
    }
    m_owner->start_pair().orig = date;
    // calc follows at once, so readers see the new date before the next recalculation.
    m_owner->start_pair().calc = date;
    changed(true);
}

void EntryDue::set_due_orig(const OmDate& date)
{
    if (m_owner == nullptr || m_owner->due_pair().orig == date) {
        return;
    }
    m_owner->due_pair().orig = date;
    m_owner->due_pair().calc = date;
    changed(true);
}

void EntryDue::set_duration_orig(const OmDuration& duration)
{
    if (m_owner == nullptr || m_owner->progress_pair().orig.get_duration() == duration) {
        return;
    }
    m_owner->progress_pair().orig.set_duration(duration);
    m_owner->progress_pair().calc.set_duration(duration);
    changed(true);
}

void EntryDue::set_completion_orig(double percent)
{
    if (m_owner == nullptr || m_owner->progress_pair().orig.get_completion() == percent) {
        return;
    }
    // Unlike the dates and the duration, calc is left alone here; for a leaf it follows when
    // recalculate_duration copies orig over.
    m_owner->progress_pair().orig.set_completion(percent);
    changed(true);
}

void EntryDue::set_autoprogress(int mode)
{
    if (m_autoProgress == mode) {
        return;
    }
    m_autoProgress = mode;
    changed(false);
}

// A calculated date can be worked out again, so setting it does not mark the object changed or
// clear predictions.
void EntryDue::set_startafter_calc(const OmDate& date)
{
    if (m_owner != nullptr) {
        m_owner->start_pair().calc = date;
    }
}

void EntryDue::set_due_calc(const OmDate& date)
{
    if (m_owner != nullptr) {
        m_owner->due_pair().calc = date;
    }
}

// --- Operations -----------------------------------------------------------------

int EntryDue::set_start_end(const OmDateSlot& slot, int type)
{
    if (!slot.is_ok() || m_owner == nullptr) {
        return OmErrC_ok;
    }
    // A slot's end is the first moment after it, so a due date lies one minute earlier: a slot
    // from 9:00 to 17:00 gives 16:59, and one ending at midnight stays on its own day.
    const OmDuration minute(60);
    const OmDate& s = slot.m_start;
    const OmDate& e = slot.m_end;
    switch (type) {
    case E_SetStart:
        set_startafter_orig(s);
        set_due_orig(OmDate::C_Blank);
        break;
    case E_SetDue:
        set_startafter_orig(OmDate::C_Blank);
        set_due_orig(e - minute);
        break;
    case E_SetBoth:
        set_startafter_orig(s);
        set_due_orig(e - minute);
        break;
    case E_ClearBoth:
        set_startafter_orig(OmDate::C_Blank);
        set_due_orig(OmDate::C_Blank);
        break;
    case E_MoveForward:
    case E_MoveBackward: {
        // By the slot's length in calendar days: the planning page's days
        // are the user's, and a week of seconds across a change of the
        // clocks ends an hour into the next day or short of the last.
        const OmDuration length = e - s;
        // Forward, a seven day slot becomes the seven days after it. Backward, the start moves
        // back by the length and the end lands on the old start.
        OmDate start =
            OmWallClock::add_length(s, type == E_MoveForward ? length : OmDuration() - length);
        OmDate end = OmWallClock::add_length(start, length);
        if (start > end) {
            std::swap(start, end);
        }
        // A date the entry does not have stays blank; moving shifts just those that are set.
        if (get_due_orig().is_ok()) {
            set_due_orig(end - minute);
        }
        if (get_startafter_orig().is_ok()) {
            set_startafter_orig(start);
        }
        break;
    }
    default:
        break;
    }
    m_owner->edit_plan().clear_predicted();
    m_owner->edit_repeat().invalidate();
    // A setter given the date it already holds returns early and leaves calc as the last pass
    // pushed it, so both are put back to orig here.
    m_owner->start_pair().calc = m_owner->start_pair().orig;
    m_owner->due_pair().calc = m_owner->due_pair().orig;
    return OmErrC_ok;
}

// Moves one date in one direction: a start only later, a due only earlier, and a blank takes
// whatever comes. With a start on the 10th, the 12th is taken and the 8th refused. An equal date
// is refused too, and the false result is what ends a chain of pushes.
bool EntryDue::upgrade_one(RirizEntry& entry, const OmDate& date, int source, bool later)
{
    if (date.is_blank()) {
        return false;
    }
    OmCalcPair<OmDate>& pair = later ? entry.start_pair() : entry.due_pair();
    if (!pair.calc.is_blank() && !(later ? date > pair.calc : date < pair.calc)) {
        return false;
    }
    if (entry.get_repeat().is_repeating()) {
        // A repeating entry's dates never cross its own other date.
        const OmDate& other = later ? entry.due_pair().orig : entry.start_pair().orig;
        if (!other.is_blank() && (later ? date > other : date < other)) {
            return false;
        }
    }
    pair.calc = date;
    pair.id = source;
    return true;
}

// Applies the date to the owner and, with propagate, carries it on: starts to the entries waiting
// for it, dues to those it waits for. The result is the owner's calculated date, whether or not it
// moved.
OmDate EntryDue::upgrade(const OmDate& date, bool propagate, Zizev& ririz, int source, bool later)
{
    RirizEntry* self = m_owner;
    if (self == nullptr) {
        return OmDate::C_Blank;
    }
    const auto result = [self, later]() {
        return later ? self->start_pair().calc : self->due_pair().calc;
    };
    if (!upgrade_one(*self, date, source, later) || !propagate) {
        return result();
    }
    // The date the entry pushes on, and whether it pushes at all.
    const auto pushed = [later](const RirizEntry& entry, OmDate& out) {
        const EntryDepend& depend = entry.get_depend();
        if (!depend.has_full_depends() || entry.is_complete()) {
            return false;
        }
        OmDuration work = entry.get_due().get_push_remaining();
        // Type 'A' pushes the full length of its slot, whatever its progress. For the others, a
        // start at 9:00 with 2 hours left pushes 11:00, and a due at 17:00 pushes 15:00. This is
        // asked after upgrade_one has moved the date, so calc is not blank.
        if (entry.get_entrytype() == 'A') {
            const OmDateSlot& slot = entry.time_pair().orig;
            work = slot.m_end - slot.m_start;
        }
        out = later ? entry.start_pair().calc + work : entry.due_pair().calc - work;
        return true;
    };
    // The recursion of the pushes, in its order, on a stack of its own. An
    // entry still on the way of the push is a circle: its dates would grow
    // by the work around the circle for ever, so the push stops there.
    struct Frame {
        RirizEntry* entry;
        OmDate date;
        std::vector<int> next;
        std::size_t index;
    };
    // These lists reach past the direct neighbours, so an entry can be offered several dates. If A
    // pushes 11:00 onto B and C, and B pushes 13:00 onto C, C ends at 13:00 in either order,
    // because upgrade_one refuses the earlier one.
    const auto next_of = [later](const RirizEntry& entry) {
        return later ? entry.get_depend().get_depends_this()
                     : entry.get_depend().get_full_depends();
    };
    std::unordered_set<int> on_way{self->get_id()};
    std::vector<Frame> stack;
    OmDate first;
    if (pushed(*self, first)) {
        stack.push_back({self, first, next_of(*self), 0});
    }
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.index >= top.next.size()) {
            // Once left, the entry may be reached again by another route and moved further.
            on_way.erase(top.entry->get_id());
            stack.pop_back();
            continue;
        }
        RirizEntry* entry = ririz.get_entry_id(top.next[top.index++]);
        if (entry == nullptr || on_way.count(entry->get_id()) > 0) {
            continue;
        }
        // An entry that did not move has nothing new to pass on, so the walk goes no deeper there.
        if (!upgrade_one(*entry, top.date, source, later)) {
            continue;
        }
        OmDate on;
        if (pushed(*entry, on)) {
            on_way.insert(entry->get_id());
            // This may move the frames, so top must not be used after it; the loop fetches it
            // again.
            stack.push_back({entry, on, next_of(*entry), 0});
        }
    }
    return result();
}

OmDate EntryDue::upgrade_start_after(const OmDate& date, bool propagate, Zizev& ririz, int source)
{
    return upgrade(date, propagate, ririz, source, true);
}

OmDate EntryDue::upgrade_due(const OmDate& date, bool propagate, Zizev& ririz, int source)
{
    return upgrade(date, propagate, ririz, source, false);
}

// Starts the dates afresh: calc returns to orig, with the entry's own id as its source, and the
// parent's calculated dates then narrow it. The parent must have been through this already. For
// type 'A' the time slot replaces the entered dates as well.
int EntryDue::recalculate_push_down(const RirizEntry* parent, Zizev&, int source)
{
    if (m_owner == nullptr) {
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: get_parent() != nullptr");
    }
    RirizEntry& entry = *m_owner;
    const bool appointment = entry.get_entrytype() == 'A';
    OmCalcPair<OmDate>& start = entry.start_pair();
    OmCalcPair<OmDate>& due = entry.due_pair();
    start.calc = start.orig;
    start.id = entry.get_id();
    if (appointment) {
        start.orig = start.calc = entry.time_pair().orig.m_start;
    }
    // The parent's dates are taken without pushing them on: only the
    // entry's own date moves, and its answer is not needed.
    if (parent != nullptr) {
        upgrade_one(entry, parent->start_pair().calc, source, true);
    }
    due.calc = due.orig;
    due.id = entry.get_id();
    if (appointment) {
        due.orig = due.calc = entry.time_pair().orig.m_end;
    }
    if (parent != nullptr) {
        upgrade_one(entry, parent->due_pair().calc, source, false);
    }
    return OmErrC_ok;
}

// Fills a start still blank after the push down with the earliest start of the open children. One
// open child without a start leaves the parent blank, as it could begin at any time: the 3rd and
// the 1st give the 1st, but the 3rd, blank and the 1st give blank.
int EntryDue::recalculate_start_after()
{
    if (m_owner == nullptr || !m_owner->start_pair().calc.is_blank()) {
        return OmErrC_ok;
    }
    const RirizEntry& entry = *m_owner;
    bool first = true;
    OmDate result = OmDate::C_Blank;
    for (int c = 0, nkids = entry.get_nchildren(); c < nkids; ++c) {
        const RirizEntry* child = entry.get_child_no(c);
        if (child == nullptr || child->is_complete()) {
            continue;
        }
        const OmDate& date = child->start_pair().calc;
        if (first) {
            result = date;
            first = false;
        } else if (date.is_blank()) {
            result = OmDate::C_Blank;
        } else if (!result.is_blank() && date < result) {
            result = date;
        }
    }
    m_owner->start_pair().calc = result;
    return OmErrC_ok;
}

// An open parent needs no longer than its last open child, so the latest child due replaces a
// later or blank one: children due on the 5th and 8th bring the 10th down to the 8th, while a due
// on the 6th stays. A child without a due cancels this.
int EntryDue::recalculate_due()
{
    if (m_owner == nullptr) {
        return OmErrC_ok;
    }
    RirizEntry& entry = *m_owner;
    OmCalcPair<OmDate>& due = entry.due_pair();
    if (entry.get_nchildren() > 0) {
        bool first = true;
        OmDate latest = OmDate::C_Blank;
        for (int c = 0, nkids = entry.get_nchildren(); c < nkids; ++c) {
            const RirizEntry* child = entry.get_child_no(c);
            if (child == nullptr || child->is_complete()) {
                continue;
            }
            const OmDate& date = child->due_pair().calc;
            if (first) {
                latest = date;
                first = false;
            } else if (date.is_blank()) {
                latest = OmDate::C_Blank;
            } else if (latest.is_ok() && date > latest) {
                latest = date;
            }
        }
        if (latest.is_ok() && (!due.calc.is_ok() || due.calc > latest)) {
            due.calc = latest;
        }
    }
    const OmCalcPair<OmDate>& predicted = entry.get_plan().get_preddue();
    // A predicted due counts just when it is earlier and comes from another entry, whose id is
    // then kept as the source.
    if (predicted.orig.is_ok() && (!due.calc.is_ok() || due.calc > predicted.orig) &&
        predicted.id > 0 && predicted.id != entry.get_id()) {
        due.calc = predicted.orig;
        due.id = predicted.id;
    }
    // Done last, when the due is settled, and just if the plan has no such date yet: due at 17:00
    // with 3 hours remaining gives 14:00.
    if (entry.get_plan().get_muststart().is_blank() && !due.calc.is_blank()) {
        entry.edit_plan().set_muststart(due.calc - entry.progress_pair().orig.get_remaining());
    }
    return OmErrC_ok;
}

int EntryDue::recalculate_duration(bool recalc)
{
    if (!recalc || m_owner == nullptr) {
        return OmErrC_ok;
    }
    RirizEntry& entry = *m_owner;
    OmCalcPair<OmProgress>& progress = entry.progress_pair();
    const char type = entry.get_entrytype();
    if (type == 'A' || type == 'J') {
        const OmDateSlot& slot = entry.time_pair().orig;
        progress.orig.set_duration(slot.m_end - slot.m_start);
        if (type == 'J') {
            // get_completed() is scaled by 100 because completion is held in percent.
            progress.orig.set_completion(entry.get_command().get_completed() * 100.0);
        }
    }
    progress.calc.clear();
    m_totalDuration.clear();
    if (entry.get_nchildren() == 0) {
        progress.calc = progress.orig;
        OmDateRepeat& rule = entry.edit_repeat();
        const bool repeats = rule.is_repeating();
        // Only a repeating entry asks whether it is active.
        if (repeats && !entry.is_active()) {
            progress.calc.set_completion(100.0);
        }
        // The occurrences lie far into the rule: counted only for a rule
        // that repeats.
        const std::int64_t back =
            repeats ? static_cast<std::int64_t>(rule.get_back_slots().size()) : 0;
        const std::int64_t ahead = repeats ? static_cast<std::int64_t>(rule.get_slots().size()) : 0;
        const std::int64_t n = back + ahead;
        if (n >= 1 && repeats) {
            const OmDuration each = progress.calc.get_duration();
            // The total covers past and coming occurrences. With 1 hour each, 3 behind, 2 ahead
            // and the current one half done, 3.5 of 5 hours are done, 70 percent. Type 'A' counts
            // whole occurrences, so the same figures give 60 percent.
            const OmDuration total = each * static_cast<double>(n);
            const OmDuration done =
                type == 'A' ? each * static_cast<double>(back)
                            : progress.calc.get_completed() + each * static_cast<double>(back);
            m_totalDuration.set_duration(total);
            m_totalDuration.set_completion(total == OmDuration() ? 0.0 : done / total * 100.0);
        } else {
            m_totalDuration = progress.calc;
        }
        return OmErrC_ok;
    }
    // A parent's progress is the sum of its children's, so the last pass's sum is cleared before
    // adding. The children must have been recalculated first.
    progress.orig.clear();
    for (int c = 0, nkids = entry.get_nchildren(); c < nkids; ++c) {
        const RirizEntry* child = entry.get_child_no(c);
        if (child == nullptr) {
            continue;
        }
        progress.orig.add_component(child->progress_pair().orig);
        progress.calc.add_component(child->progress_pair().calc);
        m_totalDuration.add_component(child->get_due().m_totalDuration);
    }
    return OmErrC_ok;
}

// Sets a leaf's completion from the time spent or from the time gone by between start and due. It
// reads calculated dates, so those have to be settled first, and it writes orig, from which
// recalculate_duration makes calc.
int EntryDue::recalculate_autocompletion(bool recalc)
{
    if (!recalc || m_owner == nullptr || m_autoProgress == E_Manual) {
        return OmErrC_ok;
    }
    RirizEntry& entry = *m_owner;
    if (entry.get_nchildren() > 0) {
        return OmErrC_ok;
    }
    OmCalcPair<OmProgress>& progress = entry.progress_pair();
    const OmDateRepeat& rule = entry.get_repeat();
    const bool bounded = rule.is_repeating() && rule.get_range_end().is_ok();
    const OmDate now = EntryPassClock::now();
    double percent = 0.0;
    bool computed = false;
    if (m_autoProgress == E_TimeSpent) {
        const OmDuration planned = progress.orig.get_duration();
        const OmDuration spent = entry.get_spent().get_time_spent();
        // 3 hours spent of 4 planned give 75 percent. With nothing planned there is nothing to
        // divide by, so time spent at all counts as done.
        if (planned > OmDuration()) {
            percent = spent / planned * 100.0;
        } else {
            percent = spent > OmDuration() ? 100.0 : 0.0;
        }
        computed = true;
    } else if (m_autoProgress == E_TimeRange && entry.due_pair().calc.is_ok()) {
        const OmDate& due = entry.due_pair().calc;
        // Without sessions there is no first session: an empty set's start
        // (the zero date) is no date to count from.
        const OmDateSet& sessions = entry.get_spent().get_session();
        OmDate start = entry.start_pair().calc;
        if (!start.is_ok() && sessions.size() > 0) {
            start = sessions.start();
        }
        // With neither a start nor a session, the planned duration is counted back from the due
        // date.
        if (!start.is_ok()) {
            start = due - progress.orig.get_duration();
        }
        if (now <= start) {
            percent = 0.0;
        } else if (now >= due) {
            percent = 100.0;
        } else {
            // Reached just when now lies strictly between start and due, so the divisor is
            // positive. From the 1st to the 11th, the 4th gives 30 percent.
            percent = (now - start) / (due - start) * 100.0;
        }
        computed = true;
    }
    // No percentage could be worked out, for instance by time range without a due date. Such an
    // entry stands at 0 unless its repeat has an end, which is tested next.
    if (!computed) {
        if (!bounded) {
            progress.orig.set_completion(0.0);
            return OmErrC_ok;
        }
        percent = 0.0;
    }
    if (!computed || bounded) {
        const OmDate& start = entry.start_pair().calc;
        // The next start lies beyond the end of the repeat, so no occurrence is left and the entry
        // counts as done.
        if (start.is_ok() && start > rule.get_range_end()) {
            progress.orig.set_completion(100.0);
            return OmErrC_ok;
        }
    }
    // Values of 100 and over are not stored here: 5 hours spent of 4 planned give 125 percent and
    // complete the entry instead, once, at the current time.
    if (percent < 100.0) {
        progress.orig.set_completion(percent);
    } else if (!entry.is_complete()) {
        entry.mark_complete(now);
    }
    return OmErrC_ok;
}

// Adds up the remaining work of the unfinished entries this one waits for. calc_dep_nodes lists
// each id once and leaves out the entry's own leaves, so work shared by two leaves is not counted
// twice.
OmDuration EntryDue::get_depend_remaining(const Zizev& ririz) const
{
    OmDuration total;
    const RirizEntry* entry = get_owner();
    if (entry == nullptr) {
        return total;
    }
    for (const int id : entry->get_depend().calc_dep_nodes(ririz)) {
        if (const RirizEntry* node = ririz.get_entry_id(id)) {
            total += node->get_due().get_remaining_calc();
        }
    }
    return total;
}
