// The project entry's recalculation: the six phases of a pass, the decision
// whether an entry needs a full recalculation, the push-down of inherited
// values, the dependency date pushes, the active-dependency flag, the
// baseline roll-up, the first plan and the loading of predictions from a
// recalculated copy.
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/recalc/entrydatepushes.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omprefetch.h"
#include "LibDate/date/omdateutils.h"
#include "ririzentry.h"
#include "ririzentryimpl.h"

#include <unordered_map>
#include <vector>

namespace
{
bool is_task(const RirizEntry& e)
{
    return e.get_entrytype() == 'T' && e.get_derived_entrytype() == 'T';
}

bool is_appointment(const RirizEntry& e)
{
    return e.get_entrytype() == 'A' && e.get_derived_entrytype() == 'A';
}

// A real date that is not the zero date.
bool counts(const OmDate& date)
{
    return date.is_ok() && !date.is_zero();
}
} // namespace

int RirizEntry::recalculate(int phase, Zizev& ririz, int cycle)
{
    Impl& d = *impl;
    const auto children = [&](int p) -> int {
        // Children lie apart in memory, and a phase is mostly waits for
        // their lines: each child's are asked for a few children ahead, so
        // the waits overlap.
        const int n = d.children.size();
        for (int c = 0; c < n && c < C_ReadAhead; ++c) {
            if (const RirizEntry* child = d.children.get(c)) {
                om_prefetch(&child->impl);
            }
        }
        for (int c = 0; c < get_nchildren(); ++c) {
            if (const RirizEntry* ahead = d.children.get(c + C_ReadAhead)) {
                om_prefetch(&ahead->impl);
            }
            if (const RirizEntry* next = d.children.get(c + 1)) {
                om_prefetch_lines(next->impl.get(), 2);
            }
            if (RirizEntry* child = get_child_no(c)) {
                OM_PROPAGATE(child->recalculate(p, ririz, cycle));
            }
        }
        return OmErrC_ok;
    };

    if (phase < 0) {
        OM_PROPAGATE(recalculate_own(1, ririz, cycle));
        OM_PROPAGATE(children(phase));
        OM_PROPAGATE(recalculate_own(3, ririz, cycle));
        OM_PROPAGATE(recalculate_own(5, ririz, cycle));
        return OmErrC_ok;
    }
    if (phase >= C_RecalculatePhases) {
        return OmErrC_ok;
    }
    if (phase == 1 || phase == 4) {
        OM_PROPAGATE(recalculate_own(phase, ririz, cycle));
        OM_PROPAGATE(children(phase));
    } else {
        OM_PROPAGATE(children(phase));
        OM_PROPAGATE(recalculate_own(phase, ririz, cycle));
    }
    return OmErrC_ok;
}

int RirizEntry::recalculate_own(int phase, Zizev& ririz, int cycle)
{
    Impl& d = *impl;
    switch (phase) {
    case 0:
        recalculate_recalculate(cycle);
        break;
    case 1:
        if (d.command.is_made() || d.repeat.is_repeating()) {
            OM_PROPAGATE(d.command.work(
                this, [&](EntryCommand& command) { return d.oldRepeat.update(d.due, command); }));
        } else {
            // All the update does for a rule that does not repeat: it takes
            // the rule to edit.
            edit_repeat();
        }
        // A blank part has no commands to list.
        if (d.needRecalculate && d.command.is_made()) {
            OM_PROPAGATE(d.command.edit(this).update_commands());
        }
        OM_PROPAGATE(recalculate_push_down(ririz));
        d.depend.set_activedepends(-1);
        clear_tags();
        break;
    case 2:
        OM_PROPAGATE(EntryDatePushes::push_dates(*this, ririz));
        break;
    case 3:
        update_derived_type();
        d.repeat.initialise(this);
        OM_PROPAGATE(d.due.recalculate_start_after());
        OM_PROPAGATE(d.due.recalculate_due());
        // Without sessions of its own or of its children the total stays
        // none, and the part blank.
        if (d.needRecalculate &&
            (d.spent.is_made() ||
             EntrySpent::worked_total(*this, d.spent.get().get_session()) != OmDuration())) {
            OM_PROPAGATE(d.spent.edit(this).recalculate_spent(true));
        }
        OM_PROPAGATE(d.due.recalculate_autocompletion(d.needRecalculate));
        OM_PROPAGATE(d.time.recalculate_date());
        OM_PROPAGATE(d.due.recalculate_duration(d.needRecalculate));
        OM_PROPAGATE(d.plan.recalculate_isplanned(d.needRecalculate));
        break;
    case 4:
        upgrade_active_depend(ririz);
        d.time.push_end(ririz);
        OM_PROPAGATE(d.priority.calc_initial_priority(ririz));
        break;
    case 5:
        OM_PROPAGATE(d.plan.recalculate_overruns());
        OM_PROPAGATE(d.priority.recalculate_priority());
        OM_PROPAGATE(d.props.update_alerts());
        OM_PROPAGATE(recalculate_baseline());
        OM_PROPAGATE(update_tags(ririz));
        update_first_plan();
        d.needRecalculate = false;
        d.lastRecalculate = get_last_update();
        break;
    default:
        break;
    }
    return OmErrC_ok;
}

void RirizEntry::recalculate_recalculate(int cycle)
{
    Impl& d = *impl;
    if (d.needRecalculate) {
        return;
    }
    if (get_id() % 10 == cycle % 10) {
        d.needRecalculate = true;
        return;
    }
    if (get_last_update() > d.lastRecalculate) {
        d.needRecalculate = true;
        return;
    }
    const bool task = is_task(*this);
    const bool appointment = is_appointment(*this);
    if ((task || appointment) && !is_complete()) {
        d.needRecalculate = true;
        return;
    }
    if (d.repeat.is_repeating() && (task || appointment)) {
        const OmDate& end = d.repeat.get_range_end();
        const OmDate& mine = task ? d.due.get_due_calc() : d.time.get_calc_date().m_end;
        if (!end.is_ok() || mine < end) {
            d.needRecalculate = true;
        }
        return;
    }
    for (int c = 0; c < get_nchildren(); ++c) {
        const RirizEntry* child = get_child_no(c);
        if (child != nullptr && child->needs_recalculate()) {
            d.needRecalculate = true;
            return;
        }
    }
}

int RirizEntry::recalculate_push_down(Zizev& ririz)
{
    Impl& d = *impl;
    const RirizEntry* parent = get_parent_entry();
    OM_PROPAGATE(d.due.recalculate_push_down(parent, ririz,
                                             parent != nullptr ? parent->get_id() : get_id()));
    // The upgrades answer the new ids, not error values: the special ids
    // are negative and would read as a failure while a warning is pending.
    if (parent != nullptr) {
        d.props.upgrade_resource(parent->get_props().get_resource_calc());
        d.props.upgrade_time_type(parent->get_props().get_timetype_calc());
    } else {
        d.props.upgrade_resource(d.props.get_resource_orig());
        d.props.upgrade_time_type(d.props.get_timetype_orig());
    }
    d.priority.reset_initial_priority();
    return OmErrC_ok;
}

namespace
{
// Whether an entry waits for an active one, over the links the dependency
// calculation took: it does when one it reaches over them is open and
// active, or waits for an active one itself. Each open entry's answer is
// kept as its own; a complete one is only walked through.
void upgrade_active_links(RirizEntry& self, Zizev& ririz)
{
    // Every entry with links walks them once a pass: the work list is kept
    // from one walk to the next instead of being made for each.
    thread_local std::vector<std::pair<RirizEntry*, std::size_t>> stack;
    stack.clear();
    stack.emplace_back(&self, 0);
    std::unordered_map<const RirizEntry*, bool> passed;
    const auto known = [&passed](const RirizEntry& y, bool& out) {
        if (y.get_depend().was_complete()) {
            const auto at = passed.find(&y);
            if (at == passed.end()) {
                return false;
            }
            out = at->second;
            return true;
        }
        if (y.get_depend().get_activedepends() < 0) {
            return false;
        }
        out = y.get_depend().get_activedepends() > 0 || y.is_active();
        return true;
    };
    const auto settle = [&](RirizEntry& x, bool value) {
        if (&x != &self && x.get_depend().was_complete()) {
            passed[&x] = value;
        } else {
            x.edit_depend().set_activedepends(value ? 1 : 0);
        }
    };
    while (!stack.empty()) {
        RirizEntry& x = *stack.back().first;
        const std::size_t index = stack.back().second;
        const std::vector<int>& links = x.get_depend().get_taken_over();
        if (index >= links.size()) {
            settle(x, false);
            stack.pop_back();
            continue;
        }
        RirizEntry* y = ririz.get_entry_id(links[index]);
        bool value = false;
        if (y != nullptr && !known(*y, value)) {
            if (!y->get_depend().was_complete()) {
                y->edit_depend().set_activedepends(0);
            }
            stack.emplace_back(y, 0);
            continue;
        }
        if (value) {
            settle(x, true);
            stack.pop_back();
            continue;
        }
        ++stack.back().second;
    }
}
} // namespace

void RirizEntry::upgrade_active_depend(Zizev& ririz)
{
    // The recursion of the rule, on an explicit stack: a frame waits on the
    // predecessor at its index until that one is resolved.
    struct Frame {
        RirizEntry* entry;
        std::vector<int> full;
        std::size_t index;
        bool waiting;
    };
    impl->depend.set_activedepends(0);
    if (!impl->depend.has_full_depends()) {
        return;
    }
    if (!impl->depend.get_taken_over().empty()) {
        upgrade_active_links(*this, ririz);
        return;
    }
    std::vector<Frame> stack;
    stack.push_back({this, impl->depend.get_full_depends(), 0, false});
    while (!stack.empty()) {
        Frame& f = stack.back();
        const std::vector<int>& full = f.full;
        if (f.index >= full.size()) {
            stack.pop_back();
            continue;
        }
        RirizEntry* p = ririz.get_entry_id(full[f.index]);
        if (p == nullptr) {
            ++f.index;
            continue;
        }
        if (!f.waiting && p->get_depend().get_activedepends() < 0) {
            f.waiting = true;
            p->impl->depend.set_activedepends(0);
            stack.push_back({p, p->get_depend().get_full_depends(), 0, false});
            continue;
        }
        f.waiting = false;
        if (p->is_active() || p->get_depend().get_activedepends() > 0) {
            f.entry->impl->depend.set_activedepends(1);
            stack.pop_back();
            continue;
        }
        ++f.index;
    }
}

int RirizEntry::recalculate_baseline()
{
    Impl& d = *impl;
    OmDuration sum;
    OmDate start(OmDate::E_InitBlank);
    OmDate end(OmDate::E_InitBlank);
    bool durationsIncomplete = false;
    bool datesIncomplete = false;
    const auto blankish = [](const OmDate& date) { return date.is_blank() || date.is_zero(); };
    for (int c = 0, nkids = get_nchildren(); c < nkids; ++c) {
        const RirizEntry* child = get_child_no(c);
        if (child == nullptr) {
            continue;
        }
        const EntryBaseline& b = child->get_baseline();
        if (b.get_calc_duration() == OmDuration()) {
            durationsIncomplete = true;
        } else {
            sum += b.get_calc_duration();
        }
        const OmDateSlot& slot = b.get_calc_startend();
        if (blankish(slot.m_start)) {
            datesIncomplete = true;
        }
        if (!blankish(slot.m_start) && (blankish(start) || start > slot.m_start)) {
            start = slot.m_start;
        }
        if (!blankish(slot.m_end) && (blankish(end) || end < slot.m_end)) {
            end = slot.m_end;
        }
    }
    if (durationsIncomplete) {
        sum = OmDuration();
    }
    if (datesIncomplete) {
        start = OmDate(OmDate::E_InitBlank);
        end = OmDate(OmDate::E_InitBlank);
    }
    // The calculated duration and slot from the entry's own pairs, as the
    // due and time parts answer them.
    const OmDateSlot& slot = time_pair().calc;
    int saved = OmErrC_ok;
    const int worked = d.baseline.work(this, [&](EntryBaseline& baseline) {
        saved = baseline.auto_save(progress_pair().calc.get_duration(), slot);
        if (isomwarn(saved)) {
            return saved;
        }
        if (saved != OmErrC_ok) {
            mark_changed(OM_CHANGELOC, true);
        }
        return baseline.update_calcs(d.spent.get().get_time_spent(), d.due.get_total_remaining(),
                                     slot.m_end, sum, OmDateSlot(start, end, true));
    });
    if (isomwarn(saved)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    OM_PROPAGATE(worked);
    return OmErrC_ok;
}

void RirizEntry::update_first_plan()
{
    Impl& d = *impl;
    d.planStart = OmDate(OmDate::E_InitBlank);
    if (get_derived_entrytype() == 'A') {
        d.planStart = time_pair().calc.m_start;
        return;
    }
    const OmDate planned = d.plan.get_planned().start();
    const OmDate& predicted = d.plan.predicted_start();
    const bool p = counts(planned);
    const bool q = counts(predicted);
    if (p && q) {
        d.planStart = planned < predicted ? planned : predicted;
    } else if (p) {
        d.planStart = planned;
    } else if (q) {
        d.planStart = predicted;
    }
}

int RirizEntry::load_predicted(const Zizev& copy, std::int64_t since)
{
    return load_predicted_from(copy, since, false, nullptr);
}

int RirizEntry::take_predicted(Zizev& copy, std::int64_t since, bool* edited)
{
    return load_predicted_from(copy, since, true, edited);
}

int RirizEntry::load_predicted_from(const Zizev& copy, std::int64_t since, bool take, bool* edited)
{
    // Parents before their children, each entry's first plan updated once
    // its children are done. The copy was read from this project's text,
    // so an entry's match mostly stands at the same place under its
    // parent's match: it is taken from there when its id agrees, and
    // looked up by id otherwise.
    struct Visit {
        RirizEntry* entry;
        RirizEntry* match; // the entry's match in the copy, when known
        bool changed;
        int next; // the next child to visit
    };
    std::vector<Visit> stack;
    const auto enter = [&](RirizEntry& entry, RirizEntry* hint) -> int {
        Impl& d = *entry.impl;
        const bool changedSince = entry.get_last_plan_change() > since;
        if (changedSince && edited != nullptr) {
            *edited = true;
        }
        RirizEntry* other = nullptr;
        if (!changedSince) {
            other = hint != nullptr && hint->get_id() == entry.get_id()
                        ? hint
                        : copy.get_entry_id(entry.get_id());
            if (other == nullptr) {
                d.plan.load_predicted(nullptr);
            } else {
                if (take) {
                    Impl& o = *other->impl;
                    d.plan.take_predicted(o.plan);
                    d.repeat.take_slots(o.repeat);
                    OM_PROPAGATE(d.depend.take(o.depend));
                } else {
                    d.plan.load_predicted(&other->get_plan());
                    d.repeat.load_slots(other->get_repeat());
                    OM_PROPAGATE(d.depend.upload(other->get_depend()));
                }
            }
        }
        stack.push_back({&entry, other, changedSince, 0});
        return OmErrC_ok;
    };
    OM_PROPAGATE(enter(*this, nullptr));
    while (!stack.empty()) {
        Visit& top = stack.back();
        if (top.next < top.entry->get_nchildren()) {
            const int c = top.next++;
            RirizEntry* child = top.entry->get_child_no(c);
            if (child == nullptr) {
                continue;
            }
            RirizEntry* hint = top.match != nullptr && c < top.match->get_nchildren()
                                   ? top.match->get_child_no(c)
                                   : nullptr;
            OM_PROPAGATE(enter(*child, hint));
            continue;
        }
        if (!top.changed) {
            top.entry->update_first_plan();
        }
        stack.pop_back();
    }
    return OmErrC_ok;
}

void RirizEntry::adopt_worked_out(RirizEntry& copy)
{
    Impl& d = *impl;
    Impl& o = *copy.impl;
    d.entryType.calc = o.entryType.calc;
    d.props = o.props;
    d.priority = o.priority;
    d.due = o.due;
    // As a load takes them, with what the phases work out besides; the
    // rest of either part is what the full pass and the stored fields made,
    // the same in both.
    d.depend.take(o.depend);
    d.depend.set_activedepends(o.depend.get_activedepends());
    d.plan.take_worked_out(o.plan);
    d.spent.assign(o.spent, this);
    d.command.assign(o.command, this);
    d.baseline.assign(o.baseline, this);
    d.repeat.load_slots(o.repeat);
    d.planStart = o.planStart;
    // The alert and the notifications the copy's last phase worked out
    // from the plan: the entry's own are those of a pass without it.
    take_notify(copy);
    const auto calc = [](auto& mine, const auto& theirs) {
        mine.calc = theirs.calc;
        mine.id = theirs.id;
    };
    calc(m_time, copy.m_time);
    calc(m_start, copy.m_start);
    calc(m_due, copy.m_due);
    calc(m_priority, copy.m_priority);
    calc(m_duration, copy.m_duration);
    calc(m_person, copy.m_person);
    calc(m_timeType, copy.m_timeType);
    // As the last phase leaves an entry; the active state is worked out
    // again on this thread when it is next asked for.
    d.needRecalculate = false;
    d.lastRecalculate = get_last_update();
    d.activeMemo = false;
    d.activeStamp = 0;
}

bool RirizEntry::times_from_repeat() const
{
    const Impl& d = *impl;
    const bool task = is_task(*this);
    const bool appointment = is_appointment(*this);
    OmDateSlot own(OmDate::E_InitBlank);
    if (appointment) {
        own = d.time.get_orig_date();
    } else if (task) {
        own = OmDateSlot(d.due.get_startafter_orig(), d.due.get_due_orig(), true);
    }
    const std::vector<OmDateSlot>& occurrences = d.repeat.get_slots();
    if (!d.repeat.is_repeating() || !(task || appointment) || occurrences.size() < 2) {
        return false;
    }
    if (!own.m_start.is_ok() && !own.m_end.is_ok()) {
        return true;
    }
    const OmDuration interval = occurrences[1].m_end - occurrences[0].m_end;
    if (!(interval > OmDuration())) {
        return false;
    }
    const OmDate now = OmDateUtils::now();
    OmDateSlot window(now - interval - interval, now + interval + interval, true);
    std::vector<OmDateSlot> generated;
    OmDateRepeat rule = d.repeat;
    if (isomwarn(
            rule.generate_slots(OmDateSlot(OmDate::E_InitBlank), window, -1, this, generated))) {
        return false;
    }
    for (const OmDateSlot& slot : generated) {
        if (slot.m_start == own.m_start && slot.m_end == own.m_end) {
            return true;
        }
    }
    return false;
}
