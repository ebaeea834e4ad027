/*
 * Keeps a baseline of hours and dates and judges an entry's progress against it. Hours and dates
 * each have a stored half and a calculated half: auto_save may fill the stored one from the values
 * it is given, and update_calcs chooses between it and the children's values. From the result it
 * derives the progress target, the margins and two states, which the text methods put into words.
 * The calculated half, margins and states are not serialised, so update_calcs must run after
 * loading before they mean anything.
 */
#include "entrybaseline.h"
#include "entrypassclock.h"

#include "LibCore/omdump.h"
#include "LibCore/textstr/numbertext.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateutils.h"
#include "LibObject/object/omsrlvalue.h"
#include "entrylazypart.h"
#include "ririzentry.h"

#include <climits>
#include <ostream>

EntryBaseline::EntryBaseline()
{
    // Only the blank slot differs from the members' own defaults.
    m_startEnd.orig = m_startEnd.calc = OmDateSlot::C_Blank;
}

EntryBaseline::EntryBaseline(const EntryBaseline& other) : OmDBObjectChild<RirizEntry>(other)
{
    // The members are blanked and then assigned, which leaves the list of fields to copy in one
    // place, the assignment operator.
    set_defaults(true);
    *this = other;
}

EntryBaseline::~EntryBaseline() = default;

EntryBaseline& EntryBaseline::operator=(const EntryBaseline& other)
{
    // The base class is not assigned, so what it holds stays the target's own. A new member has to
    // be added here, in the comparison, in set_defaults and in dump.
    if (this != &other) {
        m_duration = other.m_duration;
        m_startEnd = other.m_startEnd;
        m_progressive = other.m_progressive;
        m_underBudget = other.m_underBudget;
        m_progressTarget = other.m_progressTarget;
        m_aheadSchedule = other.m_aheadSchedule;
        m_budgetState = other.m_budgetState;
        m_timeState = other.m_timeState;
        m_autoEntryBaseline = other.m_autoEntryBaseline;
    }
    return *this;
}

bool EntryBaseline::operator==(const EntryBaseline& other) const
{
    return m_duration == other.m_duration && m_startEnd == other.m_startEnd &&
           m_progressive == other.m_progressive && m_underBudget == other.m_underBudget &&
           m_progressTarget == other.m_progressTarget && m_aheadSchedule == other.m_aheadSchedule &&
           m_budgetState == other.m_budgetState && m_timeState == other.m_timeState &&
           m_autoEntryBaseline == other.m_autoEntryBaseline;
}

bool EntryBaseline::is_blank() const
{
    // The comparison covers the calculated members too, so a baseline with nothing stored is not
    // blank once update_calcs has taken hours or dates from the children.
    return *this == EntryLazyPart<EntryBaseline>::blank();
}

void EntryBaseline::set_defaults(bool)
{
    m_duration.orig = m_duration.calc = OmDuration();
    m_startEnd.orig = m_startEnd.calc = OmDateSlot::C_Blank;
    m_progressive = false;
    m_underBudget = m_progressTarget = m_aheadSchedule = OmDuration();
    m_budgetState = m_timeState = 0;
    m_autoEntryBaseline = E_None;
}

int EntryBaseline::serialise(std::istream* in, std::ostream* out, const std::string& tag, int)
{
    // The values are read and written through the owner, so without one this does nothing and
    // still reports success.
    if (m_ownerObject == nullptr) {
        return OmErrC_ok;
    }
    OmObject& owner = *m_ownerObject;
    OmSrlValue<OmDuration> duration(m_duration.orig, OmDuration(), -1);
    OM_SRL_PROPAGATE(owner.serialise_value(in, out, tag, "bd", duration));
    OmSrlValue<OmDateSlot> slot(m_startEnd.orig, OmDateSlot::C_Blank, -1);
    OM_SRL_PROPAGATE(owner.serialise_value(in, out, tag, "st", slot));
    OmSrlValue<bool> progressive(m_progressive, false, -1);
    OM_SRL_PROPAGATE(owner.serialise_value(in, out, tag, "pg", progressive));
    OmSrlValue<int> type(m_autoEntryBaseline, 0, -1);
    OM_SRL_PROPAGATE(owner.serialise_value(in, out, tag, "ab", type));
    return OmErrC_ok;
}

std::ostream& EntryBaseline::dump(std::ostream& os, int indent) const
{
    OmDump d("EntryBaseline", os, indent);
    m_duration.dump(os, indent + 1, "OmCalcPair m_duration");
    m_startEnd.dump(os, indent + 1, "OmCalcPair m_startEnd");
    d.add("m_progressive", m_progressive);
    d.add("m_underBudget", m_underBudget);
    d.add("m_progressTarget", m_progressTarget);
    d.add("m_aheadSchedule", m_aheadSchedule);
    d.add("m_budgetState", m_budgetState);
    d.add("m_timeState", m_timeState);
    d.add("m_autoEntryBaseline", m_autoEntryBaseline);
    return os;
}

std::ostream& operator<<(std::ostream& os, const EntryBaseline& baseline)
{
    return baseline.dump(os, 0);
}

void EntryBaseline::changed()
{
    if (m_ownerObject != nullptr) {
        m_ownerObject->mark_changed(OM_CHANGELOC, true);
    }
}

void EntryBaseline::set_duration(const OmDuration& duration)
{
    // Only a real difference marks the owner as changed. The calculated half keeps its old value
    // until the next update_calcs.
    if (m_duration.orig != duration) {
        m_duration.orig = duration;
        changed();
    }
}

void EntryBaseline::set_startend(const OmDateSlot& slot)
{
    if (m_startEnd.orig != slot) {
        m_startEnd.orig.m_start = slot.m_start;
        m_startEnd.orig.m_end = slot.m_end;
        changed();
    }
}

void EntryBaseline::set_progressive(bool on)
{
    if (m_progressive != on) {
        m_progressive = on;
        changed();
    }
}

void EntryBaseline::set_autobaseline(int type)
{
    if (m_autoEntryBaseline != type) {
        m_autoEntryBaseline = type;
        changed();
    }
}

// Writes the members directly instead of through the setters, so the owner is not marked as
// changed here; the return code is how the caller learns of it.
int EntryBaseline::auto_save(const OmDuration& duration, const OmDateSlot& slot)
{
    const int t = m_autoEntryBaseline;
    bool changed_any = false;
    // The two plain types take the hours once, while none are stored, and the two following types
    // take every new value. With 5 hours stored and 8 passed in, E_Hours keeps 5 and E_FollowHours
    // moves to 8.
    if ((t == E_Hours || t == E_HoursDate) && m_duration.orig == OmDuration() &&
        duration > OmDuration()) {
        m_duration.orig = duration;
        changed_any = true;
    }
    if ((t == E_FollowHours || t == E_FollowHoursDate) && m_duration.orig != duration) {
        m_duration.orig = duration;
        changed_any = true;
        if (t == E_FollowHoursDate) {
            // New hours, new dates: the stored dates are blanked so the step
            // below takes them again from the entry's slot (a zero date would
            // count as a real start and hold the dates for good).
            m_startEnd.orig = OmDateSlot::C_Blank;
        }
    }
    // Dates are taken only while no valid start is stored: once for E_HoursDate, and again after
    // each change of hours for E_FollowHoursDate. A slot without a valid start is passed over, and
    // a later call can still fill the dates.
    if ((t == E_HoursDate || t == E_FollowHoursDate) && !m_startEnd.orig.m_start.is_ok() &&
        slot.m_start.is_ok()) {
        m_startEnd.orig.m_start = slot.m_start;
        m_startEnd.orig.m_end = slot.m_end;
        return OmErrC_okHandled;
    }
    return changed_any ? OmErrC_okHandled : OmErrC_ok;
}

// The order matters: the calculated hours and dates come first, the progress target is built from
// them, and the budget state then compares the time spent with that target. The stored halves are
// not touched.
int EntryBaseline::update_calcs(const OmDuration& spent, const OmDuration& remaining,
                                const OmDate& predicted_end, const OmDuration& child_duration,
                                const OmDateSlot& child_slot)
{
    // Most entries have no dated baseline: the clock is read only for one
    // that has.
    EntryLazyNow now;
    const OmDuration zero;
    m_progressTarget = zero;
    m_underBudget = zero;
    m_budgetState = 0;
    // Zero hours count as not set and give way to the children's sum. The children's dates come in
    // only when both stored ends are blank; one stored end is enough to keep the stored slot.
    m_duration.calc = m_duration.orig != zero ? m_duration.orig : child_duration;
    m_startEnd.calc = m_startEnd.orig.m_start.is_blank() && m_startEnd.orig.m_end.is_blank()
                          ? child_slot
                          : m_startEnd.orig;
    const OmDuration& effective = m_duration.calc;
    const OmDate& start = m_startEnd.calc.m_start;
    const OmDate& end = m_startEnd.calc.m_end;
    const bool dated = !start.is_blank() && !end.is_blank();
    if (m_progressive && dated && effective != zero) {
        m_progressTarget = effective;
        // The target grows in a straight line from start to end: 40 hours over ten days gives 16
        // hours after four days. Before the start it is zero and after the end the full amount. A
        // slot whose end is not after its start skips the division and keeps the full amount.
        if (now.get() < start) {
            m_progressTarget = zero;
        } else if (now.get() <= end && end - start > zero) {
            m_progressTarget =
                effective * ((now.get() - start).get_as_days() / (end - start).get_as_days());
            if (m_progressTarget > effective) {
                m_progressTarget = effective;
            }
        }
    }
    if (effective != zero) {
        // With a budget of 10 hours, 6 spent and 6 remaining leave a margin of minus 2 and state
        // 3; 11 spent give state 4 whatever remains. With 6 spent and 3 remaining the state is 1,
        // or 2 if a progressive target stands at 5.
        m_underBudget = effective - (spent + remaining);
        if (spent > effective) {
            m_budgetState = 4;
        } else if (spent + remaining > effective) {
            m_budgetState = 3;
        } else if (m_progressive && dated) {
            m_budgetState = spent > m_progressTarget ? 2 : 1;
        } else {
            m_budgetState = 1;
        }
    }
    m_aheadSchedule = zero;
    m_timeState = 0;
    if (end.is_ok()) {
        // An end already reached gives state 4, a prediction past the end gives 3, and the rest 1.
        // The margin is negative when late: an end on the 10th and a prediction for the 12th make
        // minus two days. Without a prediction, an end already reached is measured against the
        // clock.
        if (now.get() >= end) {
            m_aheadSchedule = predicted_end.is_ok() ? end - predicted_end : end - now.get();
            m_timeState = 4;
        } else if (predicted_end.is_ok() && predicted_end > end) {
            m_aheadSchedule = end - predicted_end;
            m_timeState = 3;
        } else {
            m_timeState = 1;
            if (predicted_end.is_ok()) {
                m_aheadSchedule = end - predicted_end;
            }
        }
    }
    return OmErrC_ok;
}

namespace
{
// The margin turned round, exactly: scaling by -1.0 rounds a negative
// result a second short.
OmDuration negated(const OmDuration& margin)
{
    return OmDuration() - margin;
}
} // namespace

std::string EntryBaseline::get_text() const
{
    // A complete entry drops the word, as its figures are no longer a forecast. States 3 and 4
    // turn the margin round, so minus two hours reads as two hours over budget.
    const std::string prefix =
        m_owner != nullptr && m_owner->is_complete() ? std::string() : std::string("Predicted ");
    switch (m_budgetState) {
    case 1:
        return std::string("Good. ") + (m_underBudget == OmDuration()
                                            ? std::string("On budget.")
                                            : m_underBudget.to_string(false) + " under budget.");
    case 2:
        return "Over Progress. " + prefix + m_underBudget.to_string(false) + " under budget.";
    case 3:
        return "Marginal. " + prefix + negated(m_underBudget).to_string(false) + " over budget.";
    case 4:
        return "Poor. " + prefix + negated(m_underBudget).to_string(false) + " over budget.";
    default:
        return std::string();
    }
}

std::string EntryBaseline::get_time_text() const
{
    // State 2 is not among the cases because update_calcs doesn't set it for time. State 0, a
    // baseline without a valid end, gives an empty text.
    switch (m_timeState) {
    case 1:
        return std::string("Good. ") +
               (m_aheadSchedule == OmDuration()
                    ? std::string("On schedule.")
                    : m_aheadSchedule.to_string(false) + " ahead of schedule.");
    case 3:
        return "Marginal. Predicted " + negated(m_aheadSchedule).to_string(false) +
               " behind schedule.";
    case 4:
        return "Poor. Predicted " + negated(m_aheadSchedule).to_string(false) + " behind schedule.";
    default:
        return std::string();
    }
}

std::string EntryBaseline::get_prog_text() const
{
    return "Progress Target " + m_progressTarget.to_string(false);
}

std::string EntryBaseline::btype_to_string(int type)
{
    switch (type) {
    case E_Hours:
        return "Hours";
    case E_HoursDate:
        return "HoursDate";
    case E_FollowHours:
        return "FollowHours";
    case E_FollowHoursDate:
        return "FollowHoursDate";
    default:
        return "None";
    }
}

int EntryBaseline::string_to_btype(const std::string& text)
{
    // Text that begins with a digit is read as the type's number, so "3" gives E_FollowHours.
    if (!text.empty() && text[0] >= '0' && text[0] <= '9') {
        return static_cast<int>(om_read_integer(text, INT_MIN, INT_MAX));
    }
    // Names are matched through btype_to_string, so the two directions can't drift apart. A type
    // added after the last one needs its name there and this loop's upper bound moved. Unknown
    // text gives E_None.
    for (int t = E_Hours; t <= E_FollowHoursDate; ++t) {
        if (text == btype_to_string(t)) {
            return t;
        }
    }
    return E_None;
}
