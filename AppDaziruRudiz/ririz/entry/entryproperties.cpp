/*
 * Resolves an entry's resource and time type and derives its alert state and notices. The resource
 * and time type sit in the owning entry's pairs, as entered and as calculated; only the report
 * flag is stored here. The upgrade methods turn "parent" into a real value handed in by the
 * caller, so they have to run from the top of the tree down. In contrast, update_alerts reads
 * finished priorities, dates and plans and also the children's alert states, so it belongs after
 * those calculations and runs from the leaves up.
 */
#include "entryproperties.h"
#include "entrypassclock.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibGui/base/omnotifyitem.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omsrlvalue.h"
#include "ririzentry.h"

#include <ostream>

int EntryProperties::serialise(std::istream* in, std::ostream* out, const std::string& tag,
                               int version)
{
    if (m_owner == nullptr || m_ownerObject == nullptr) {
        return OmErrC_ok;
    }
    OmObject& owner = *m_ownerObject;
    // These fields are passed a null output, so they are consumed from old input and never
    // written.
    if (in != nullptr && version <= 9) {
        // Fields of old files that nothing uses any more: read and dropped.
        OmDate dropped_date;
        OmSrlValue<OmDate> c(dropped_date, OmDate::C_Blank, -1);
        OM_SRL_PROPAGATE(owner.serialise_value(in, nullptr, tag, "c", c));
        OmSrlValue<OmDate> m(dropped_date, OmDate::C_Blank, -1);
        OM_SRL_PROPAGATE(owner.serialise_value(in, nullptr, tag, "m", m));
        std::string dropped_text;
        OM_SRL_PROPAGATE(owner.serialise_string(in, nullptr, tag, "sr", dropped_text, true));
    }
    // Later versions keep just the report flag in this part.
    if (version <= 10) {
        OmSrlValue<int> resource(m_owner->person_pair().orig, -2, -1);
        OM_SRL_PROPAGATE(owner.serialise_value(in, out, tag, "re", resource));
        OmSrlValue<int> timetype(m_owner->timetype_pair().orig, -2, -1);
        OM_SRL_PROPAGATE(owner.serialise_value(in, out, tag, "tt", timetype));
        if (in != nullptr) {
            // The calculated values start as the entered ones and may still say "parent" until the
            // upgrade methods resolve them.
            m_owner->person_pair().calc = m_owner->person_pair().orig;
            m_owner->timetype_pair().calc = m_owner->timetype_pair().orig;
        }
    }
    OmSrlValue<bool> report(m_report, false, -1);
    OM_SRL_PROPAGATE(owner.serialise_value(in, out, tag, "rz", report));
    return OmErrC_ok;
}

std::ostream& EntryProperties::dump(std::ostream& os, int indent) const
{
    OmDump d("EntryProperties", os, indent);
    d.add("m_report", m_report);
    d.write_heading("Base Class");
    return OmDBObjectChild<RirizEntry>::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const EntryProperties& props)
{
    return props.dump(os, 0);
}

// Without an owner, this and the three getters below answer with the "parent" id, the same value
// that means inherit.
int EntryProperties::get_resource_orig() const
{
    return m_owner != nullptr ? m_owner->person_pair().orig : Resource::C_ParentResourceId;
}

int EntryProperties::get_resource_calc() const
{
    return m_owner != nullptr ? m_owner->person_pair().calc : Resource::C_ParentResourceId;
}

int EntryProperties::get_timetype_orig() const
{
    return m_owner != nullptr ? m_owner->timetype_pair().orig : TimeType::C_ParentTimeTypeId;
}

int EntryProperties::get_timetype_calc() const
{
    return m_owner != nullptr ? m_owner->timetype_pair().calc : TimeType::C_ParentTimeTypeId;
}

void EntryProperties::set_resource_orig(int id)
{
    if (m_owner == nullptr || m_owner->person_pair().orig == id) {
        return;
    }
    m_owner->person_pair().orig = id;
    const RirizEntry* parent = m_owner->get_parent_entry();
    // Brings this entry's calculated resource up to date at once. With no parent the new id itself
    // is passed, so it is used either way.
    upgrade_resource(parent != nullptr ? parent->get_props().get_resource_calc() : id);
    if (m_ownerObject != nullptr) {
        m_ownerObject->mark_changed(OM_CHANGELOC, true);
    }
    m_owner->clear_predicted(true);
}

// Leaves the calculated time type as it was; upgrade_time_type brings it into line.
void EntryProperties::set_timetype_orig(int id)
{
    if (m_owner == nullptr || m_owner->timetype_pair().orig == id) {
        return;
    }
    m_owner->timetype_pair().orig = id;
    if (m_ownerObject != nullptr) {
        m_ownerObject->mark_changed(OM_CHANGELOC, true);
    }
    m_owner->clear_predicted(true);
}

// Returns the resolved id, which is what the entry's children need as their parent value.
int EntryProperties::upgrade_resource(int parent)
{
    if (m_owner == nullptr) {
        return parent;
    }
    OmCalcPair<int>& pair = m_owner->person_pair();
    pair.calc = pair.orig == Resource::C_ParentResourceId ? parent : pair.orig;
    return pair.calc;
}

// Requires an owner, which both callers check first. An appointment entered as unassigned, parent
// or unknown becomes blocking, while one entered as free stays free. Any other entry type may not
// hold blocking or free and goes back to parent.
bool EntryProperties::apply_timetype_rules()
{
    OmCalcPair<int>& pair = m_owner->timetype_pair();
    if (m_owner->get_entrytype() == 'A') {
        if (pair.orig == TimeType::C_UnassignedTimeTypeId ||
            pair.orig == TimeType::C_ParentTimeTypeId ||
            pair.orig == TimeType::C_UnknownTimeTypeId) {
            pair.orig = TimeType::C_BlockingTimeTypeId;
            return true;
        }
    } else if (pair.orig == TimeType::C_BlockingTimeTypeId ||
               pair.orig == TimeType::C_FreeTimeTypeId) {
        pair.orig = TimeType::C_ParentTimeTypeId;
        return true;
    }
    return false;
}

int EntryProperties::upgrade_time_type(int parent)
{
    if (m_owner == nullptr) {
        return parent;
    }
    // The rules come before the inheritance step, so an appointment entered as "parent" ends up
    // blocking and does not take the parent's type. The change mark is needed because the entered
    // value itself was altered.
    if (apply_timetype_rules() && m_ownerObject != nullptr) {
        m_ownerObject->mark_changed(OM_CHANGELOC, true);
    }
    OmCalcPair<int>& pair = m_owner->timetype_pair();
    pair.calc = pair.orig == TimeType::C_ParentTimeTypeId ? parent : pair.orig;
    return pair.calc;
}

void EntryProperties::resolve_timetype(int)
{
    if (m_owner != nullptr) {
        // Only the entered value is corrected; no change is marked and the calculated value stays
        // as it is.
        apply_timetype_rules();
    }
}

void EntryProperties::set_report(bool on)
{
    if (m_report == on) {
        return;
    }
    m_report = on;
    if (m_ownerObject != nullptr) {
        m_ownerObject->mark_changed(OM_CHANGELOC, true);
    }
}

void EntryProperties::get_exclude_merge(const RirizEntry& entry, std::vector<int>& ids)
{
    // Ids are appended, so whatever the list already held stays in front.
    for (const RirizEntry* e = &entry; e != nullptr; e = e->get_parent_entry()) {
        ids.push_back(e->get_id());
    }
}

int EntryProperties::update_alerts()
{
    if (m_owner == nullptr) {
        // Here a missing owner is reported as an error, unlike in the other methods, which quietly
        // return.
        return omerror(OmErrC_Assert, OMLOC, "Assertion Failed: get_parent() != nullptr");
    }
    RirizEntry& entry = *m_owner;
    entry.set_alert_state(0, false);
    // Taken in place of the last pass's at the end: the same ones again
    // leave the entry's notification stamp where it was.
    std::vector<OmNotifyItem*> items;
    // Hands over the list on every way out of the function, also when it is empty, so notices that
    // no longer apply are replaced. It refers to items and must be declared after it, so that it
    // is destroyed first.
    struct Taken {
        RirizEntry& entry;
        std::vector<OmNotifyItem*>& items;
        ~Taken() { entry.replace_notify(items); }
    } taken{entry, items};

    const EntrySpent& spent = entry.get_spent();
    const EntryDue& due = entry.get_due();
    const EntryPlan& plan = entry.get_plan();
    // Read only on the paths that compare with it.
    EntryLazyNow now;
    const OmDateSetEntry& current = spent.get_current_session();
    const bool running = current.m_date.m_start.is_ok();
    bool over_spent = false;
    bool may_over_spend = false;
    // Spending is judged only while a session is running; otherwise both flags stay false.
    if (running) {
        OmDuration total = spent.get_time_spent();
        // For a repeating entry only time since the calculated start-after date counts, so earlier
        // rounds do not use up this round's duration.
        if (entry.get_repeat().is_repeating() && due.get_startafter_calc().is_ok()) {
            total = spent.get_session().query_range(
                OmDateSlot(due.get_startafter_calc(), now.get()), -1);
        }
        // Time spent before the running session, which the forecast below adds to the remaining
        // estimate.
        const OmDuration before = total - (current.m_date.m_end - current.m_date.m_start);
        if (total > due.get_duration_calc()) {
            over_spent = true;
        } else {
            // Allows a slack of 10. With a duration of 3600 and 1800 spent before, a remaining
            // 1805 gives 3605 and passes, while 1820 gives 3620, above 3610, and sets the flag.
            may_over_spend =
                before + due.get_remaining_calc() > due.get_duration_calc() + OmDuration(10);
        }
    }

    // The priority and dates below are read from the entry's own pairs, as
    // the priority, due and time parts answer them.
    const double priority = entry.priority_pair().calc;
    const OmDatabase* db = entry.get_database();
    const bool checked = db != nullptr && db->get_checker().has_error(entry.get_id());
    // The calculated priority already holds the state adjustment, so this must run after
    // recalculate_priority: 402.5 gives state 4 and 302.5 gives state 3. A checker error gives 4
    // whatever the priority.
    if (priority >= EntryPriority::C_PriorityDue || checked) {
        entry.set_alert_state(4, true);
    } else if (priority >= EntryPriority::C_PriorityUrgent || over_spent) {
        entry.set_alert_state(3, true);
    } else if ((plan.could_overrun() && !running) || may_over_spend) {
        entry.set_alert_state(2, true);
    } else {
        const Zizev* ririz = entry.get_ririz();
        // Problem dates count only when nothing stronger applied and the project's settings ask
        // for future warnings.
        if (!plan.get_problem_dates().empty() && ririz != nullptr &&
            ririz->get_settings().get_future_warnings()) {
            entry.set_alert_state(1, true);
        }
    }

    // The reminder's horizon, worked out only for an appointment that has a
    // start.
    const auto horizon = [&entry, &now] {
        const Zizev* ririz = entry.get_ririz();
        const int reminder = ririz != nullptr ? ririz->get_settings().get_remindertime() : 15;
        // Widened before the multiplication so that a large setting cannot overflow an int. The
        // fallback of 15 gives 900.
        return now.get() + OmDuration(static_cast<std::int64_t>(reminder) * 60);
    };
    const OmId id(entry.get_id(), -1, -1);
    // Few entries have a notice: the summary is copied only for one.
    const auto summary = [&entry] { return entry.get_summary(); };
    // Nothing here deletes the new items; their pointers go to replace_notify with the list.
    const auto notify = [&items, &id](const std::string& text, int scheme, double p) {
        items.push_back(new OmNotifyItem(text, id, scheme, p, OmDate::C_Blank));
    };
    const bool complete = entry.is_complete();
    const bool appointment = entry.get_entrytype() == 'A';
    const OmDate& start = entry.time_pair().calc.m_start;
    if (!complete) {
        const OmDate& dueOrig = entry.due_pair().orig;
        // Tests the due date as entered, where recalculate_priority uses the calculated one, so a
        // high priority alone does not bring this notice. At most one notice comes from this
        // chain, the most pressing first.
        if (!dueOrig.is_blank() && now.get() >= dueOrig) {
            notify("OVERDUE: " + summary(), Zizev::C_NotifyOverdue, priority);
        } else if (appointment && start.is_ok() && start < now.get() && !running) {
            notify("OVERDUE: " + summary(), Zizev::C_NotifyOverdue, priority);
        } else if (!plan.get_muststart().is_blank() && now.get() >= plan.get_muststart() &&
                   !running && !plan.is_planned() && entry.get_nchildren() == 0) {
            notify("Urgent: " + summary(), Zizev::C_NotifyUrgent, priority);
        } else if (plan.could_overrun() && !running && entry.get_nchildren() == 0 &&
                   !plan.should_start()) {
            notify("Delayed: " + summary(), Zizev::C_NotifyDelayed, priority);
        }
    }
    // With the horizon 900 ahead, a start 600 ahead gives a reminder and one 1200 ahead does not
    // yet. A start already past is left to the overdue test above.
    if (appointment && start.is_ok() && start < horizon() && start > now.get() && !running &&
        !complete) {
        notify("Reminder: " + summary() + " at " + start.to_string("%t"), Zizev::C_NotifyReminder,
               priority);
    }
    if (plan.should_start()) {
        notify("Should start: " + summary(), Zizev::C_NotifyShouldStart, priority);
    }
    if (!plan.get_clashing().empty()) {
        // Names only the first clash and carries a fixed 300.0, not the entry's priority; the
        // spending notices below use fixed values too.
        notify("Time Clash with: " + plan.get_clashing().front(), Zizev::C_NotifyClash, 300.0);
    }
    if (over_spent) {
        notify("Over Spent: " + summary(), Zizev::C_NotifyOverSpend, 100.0);
    } else if (may_over_spend) {
        notify("May Over Spend: " + summary(), Zizev::C_NotifyMayOverSpend, 50.0);
    }
    // Passes each child's state on to this entry, so the children must have been updated
    // beforehand.
    for (int c = 0, nkids = entry.get_nchildren(); c < nkids; ++c) {
        const RirizEntry* child = entry.get_child_no(c);
        if (child != nullptr) {
            entry.set_alert_state(child->get_alert_state(), true);
        }
    }
    return OmErrC_ok;
}
