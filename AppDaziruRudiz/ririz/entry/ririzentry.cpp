#include "ririzentry.h"
#include "entrypassclock.h"

#include "entryactivememo.h"
#include "entryorder.h"

#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibCore/omdump.h"
#include "LibCore/omidstring.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/objects/omobjectspec.h"
#include "LibDatabase/db/objects/omvarspec.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateutils.h"
#include "RovOzazo/ririz/omsrlrepeatrule.h"
#include "ririzentryimpl.h"

#include <atomic>
#include <cstdint>
#include <ostream>
#include <typeinfo>
#include <vector>

const std::string RirizEntry::C_StartTrigger = "start";
const std::string RirizEntry::C_StopTrigger = "stop";
const std::string RirizEntry::C_CompleteTrigger = "complete";

namespace
{
// The range and level of the repeat rules an entry of a type accepts.
int entry_capability(char type)
{
    const OmDateRepeat::E_RangeType range = type == 'T'   ? OmDateRepeat::Range_StartDue
                                            : type == 'A' ? OmDateRepeat::Range_StartEnd
                                                          : OmDateRepeat::Range_None;
    return static_cast<int>(OmDateRepeat::encode_capability(range, OmDateRepeat::Level_Time));
}

// What a new entry's rule is set up for: the capability of an object entry,
// which it is until a type is given or read. The entry itself cannot answer
// while its parts are being made.
class NewEntryRules : public OmRepeatConfig
{
public:
    int get_capability() const override { return entry_capability('O'); }
};
} // namespace

RirizEntry::Impl::Impl(const OmRepeatConfig& rules) : repeat(OmSrlRepeatRule::blank(rules)) {}

RirizEntry::RirizEntry() : impl(std::make_unique<Impl>(NewEntryRules()))
{
    // The rule is a copy of the blank one and the parts are made as their
    // defaults leave them: a new entry sets up neither again.
    impl->ruleAsMade = true;
    set_made_defaults();
}

RirizEntry::RirizEntry(const RirizEntry& other)
    : OmDEntry(other), impl(std::make_unique<Impl>(NewEntryRules()))
{
    set_made_defaults();
    *this = other;
}

RirizEntry::~RirizEntry() = default;

void RirizEntry::attach_parts()
{
    Impl& d = *impl;
    d.props.attach(this, this);
    d.due.attach(this, this);
    d.oldRepeat.attach(this, this);
    d.priority.attach(this, this);
    d.time.attach(this, this);
    d.plan.attach(this, this);
    d.depend.attach(this, this);
}

void RirizEntry::set_defaults(bool full)
{
    attach_parts();
    if (full) {
        OmDEntry::set_defaults(true);
    }
    Impl& d = *impl;
    d.props.set_defaults(true);
    d.due.set_defaults(true);
    d.baseline.set_blank();
    d.oldRepeat.set_defaults(true);
    d.priority.set_defaults(true);
    d.spent.set_blank();
    d.time.set_defaults(true);
    d.plan.set_defaults(true);
    d.depend.set_defaults(true);
    d.command.set_blank();
    d.needRecalculate = true;
    d.lastRecalculate = 0;
    d.timeQuery = OmDuration();
    set_made_defaults();
}

void RirizEntry::set_made_defaults()
{
    attach_parts();
    Impl& d = *impl;
    d.entryType.orig = d.entryType.calc = 'O';
    d.planStart = OmDate::C_Blank;
    register_omobject();
    if (!d.childrenAdded) {
        add_container(d.children);
        d.childrenAdded = true;
    }
}

RirizEntry& RirizEntry::operator=(const RirizEntry& other)
{
    if (this == &other) {
        return *this;
    }
    OmDEntry::operator=(other);
    Impl& d = *impl;
    const Impl& o = *other.impl;
    d.entryType = o.entryType;
    d.props = o.props;
    d.due = o.due;
    d.baseline.assign(o.baseline, this);
    d.oldRepeat = o.oldRepeat;
    d.repeat = o.repeat;
    d.ruleAsMade = false;
    d.repeat.initialise(this);
    d.priority = o.priority;
    d.spent.assign(o.spent, this);
    d.time = o.time;
    // The fixed plans go with the copy: the working copy of an edit is what
    // a cancelled edit restores from. Copies made from a template reset them
    // (reset_plan).
    d.plan = o.plan;
    d.depend = o.depend;
    d.command.assign(o.command, this);
    d.timeQuery = o.timeQuery;
    d.planStart = o.planStart;
    return *this;
}

bool RirizEntry::operator==(const RirizEntry& other) const
{
    const Impl& d = *impl;
    const Impl& o = *other.impl;
    return OmDEntry::operator==(other) && d.entryType == o.entryType && d.props == o.props &&
           d.due == o.due && d.baseline.get() == o.baseline.get() && d.oldRepeat == o.oldRepeat &&
           d.priority == o.priority && d.spent.get() == o.spent.get() && d.time == o.time &&
           d.plan == o.plan && d.depend == o.depend && d.command.get() == o.command.get() &&
           d.timeQuery == o.timeQuery && d.planStart == o.planStart;
}

void RirizEntry::reset_plan()
{
    impl->plan.set_defaults(true);
}

void RirizEntry::register_omobject()
{
    register_objectname<RirizEntry>("RirizEntry");
}

int RirizEntry::create_omobject(OmObject*& out, const OmObject* from)
{
    return om_create_object<RirizEntry>(out, from, "RirizEntry");
}

std::ostream& RirizEntry::dump(std::ostream& os, int indent) const
{
    const Impl& d = *impl;
    OmDump dump("RirizEntry", os, indent);
    dump.add("impl->m_entryType.orig", d.entryType.orig);
    dump.add("impl->m_entryType.calc", d.entryType.calc);
    const auto part = [&](const char* name, const auto& member) {
        dump.write_heading(name);
        member.dump(os, indent + 1);
    };
    part("impl->m_props", d.props);
    part("impl->m_due", d.due);
    part("impl->m_baseline", d.baseline.get());
    part("impl->m_repeat", d.repeat);
    part("impl->m_oldRepeat", d.oldRepeat);
    part("impl->m_priority", d.priority);
    part("impl->m_spent", d.spent.get());
    part("impl->m_time", d.time);
    part("impl->m_plan", d.plan);
    part("impl->m_depend", d.depend);
    part("impl->m_command", d.command.get());
    dump.add("impl->m_needRecalculate", d.needRecalculate);
    dump.add("impl->m_lastRecalculate", d.lastRecalculate);
    dump.add("impl->m_timeQuery", d.timeQuery);
    dump.add("impl->m_planStart", d.planStart);
    dump.write_heading("Base Class");
    return OmDEntry::dump(os, indent + 1);
}

std::ostream& operator<<(std::ostream& os, const RirizEntry& entry)
{
    return entry.dump(os, 0);
}

// --- Parts ----------------------------------------------------------------------

const EntryProperties& RirizEntry::get_props() const
{
    return impl->props;
}
EntryProperties& RirizEntry::edit_props()
{
    return impl->props;
}
const EntryDue& RirizEntry::get_due() const
{
    return impl->due;
}
EntryDue& RirizEntry::edit_due()
{
    return impl->due;
}
const EntryBaseline& RirizEntry::get_baseline() const
{
    return impl->baseline.get();
}
EntryBaseline& RirizEntry::edit_baseline()
{
    return impl->baseline.edit(this);
}
const EntryRepeat& RirizEntry::get_erepeat() const
{
    return impl->oldRepeat;
}
EntryRepeat& RirizEntry::edit_erepeat()
{
    return impl->oldRepeat;
}
const EntryPriority& RirizEntry::get_priority() const
{
    return impl->priority;
}
EntryPriority& RirizEntry::edit_priority()
{
    return impl->priority;
}
const EntrySpent& RirizEntry::get_spent() const
{
    return impl->spent.get();
}
EntrySpent& RirizEntry::edit_spent()
{
    return impl->spent.edit(this);
}
const EntryTime& RirizEntry::get_etime() const
{
    return impl->time;
}
EntryTime& RirizEntry::edit_etime()
{
    return impl->time;
}
const EntryPlan& RirizEntry::get_plan() const
{
    return impl->plan;
}
EntryPlan& RirizEntry::edit_plan()
{
    return impl->plan;
}
const EntryDepend& RirizEntry::get_depend() const
{
    return impl->depend;
}
EntryDepend& RirizEntry::edit_depend()
{
    return impl->depend;
}
const EntryCommand& RirizEntry::get_command() const
{
    return impl->command.get();
}
EntryCommand& RirizEntry::edit_command()
{
    return impl->command.edit(this);
}

const OmDateRepeat& RirizEntry::get_repeat() const
{
    return impl->repeat;
}

OmDateRepeat& RirizEntry::edit_repeat()
{
    impl->ruleAsMade = false;
    return impl->repeat;
}

// --- Entry types ----------------------------------------------------------------

char RirizEntry::get_entrytype() const
{
    return impl->entryType.orig;
}

char RirizEntry::get_derived_entrytype() const
{
    return impl->entryType.calc;
}

void RirizEntry::update_derived_type()
{
    Impl& d = *impl;
    if (d.entryType.orig != 'O' || get_nchildren() == 0) {
        d.entryType.calc = d.entryType.orig;
        return;
    }
    const RirizEntry* first = get_child_no(0);
    const char type = first != nullptr ? first->get_derived_entrytype() : 'O';
    for (int c = 1; c < get_nchildren(); ++c) {
        const RirizEntry* child = get_child_no(c);
        if (child == nullptr || child->get_derived_entrytype() != type) {
            d.entryType.calc = 'O';
            return;
        }
    }
    d.entryType.calc = type;
}

void RirizEntry::set_entrytype(char type)
{
    Impl& d = *impl;
    if (d.entryType.orig == type) {
        return;
    }
    d.entryType.orig = type;
    update_derived_type();
    d.props.resolve_timetype(type);
    d.ruleAsMade = false;
    d.repeat.initialise(this);
    mark_changed(OM_CHANGELOC, true);
}

bool RirizEntry::has_depend() const
{
    const char type = get_derived_entrytype();
    return type == 'T' || type == 'A';
}

int RirizEntry::get_capability() const
{
    return entry_capability(impl ? impl->entryType.orig : 'O');
}

void RirizEntry::sysval_time_modified()
{
    clear_predicted(true);
}

void RirizEntry::take_worked_out(OmDBObject& before)
{
    // As the last pass left them: the turns before the next pass read the
    // entry's person, time type and times (the available time above all),
    // which a read leaves as stored, an inherited one unset. One whose
    // stored value the undo changed is left to the pass.
    const auto* was = dynamic_cast<const RirizEntry*>(&before);
    if (was == nullptr) {
        return;
    }
    const auto carry = [](auto& pair, const auto& old) {
        if (pair.orig == old.orig) {
            pair.calc = old.calc;
        }
    };
    carry(m_person, was->m_person);
    carry(m_timeType, was->m_timeType);
    carry(m_time, was->m_time);
}

void RirizEntry::person_modified()
{
    // As a change of the resource through the entry's properties: the
    // resource worked out from the parent follows, and the plan goes.
    const RirizEntry* parent = get_parent_entry();
    impl->props.upgrade_resource(parent != nullptr ? parent->get_props().get_resource_calc()
                                                   : get_person());
    clear_predicted(true);
}

// --- Tree -----------------------------------------------------------------------

namespace
{
// The object as an entry, or null. Almost every parent is an entry of this
// very class: its type is compared at once, without a search of the class
// tree; anything else goes through the full cast.
RirizEntry* as_entry(OmDBObject* object)
{
    if (object != nullptr && typeid(*object) == typeid(RirizEntry)) {
        return static_cast<RirizEntry*>(object);
    }
    return dynamic_cast<RirizEntry*>(object);
}
} // namespace

const RirizEntry* RirizEntry::get_parent_entry() const
{
    return as_entry(get_parent());
}

RirizEntry* RirizEntry::edit_parent_entry() const
{
    return as_entry(get_parent());
}

int RirizEntry::get_nchildren() const
{
    return impl->children.size();
}

RirizEntry* RirizEntry::get_child_no(int index) const
{
    return impl->children.get(index);
}

Zizev* RirizEntry::get_ririz() const
{
    OmDatabase* database = get_database();
    if (database != nullptr && typeid(*database) == typeid(Zizev)) {
        return static_cast<Zizev*>(database);
    }
    return dynamic_cast<Zizev*>(database);
}

// --- Queries --------------------------------------------------------------------

bool RirizEntry::is_complete() const
{
    return m_duration.orig.get_completion() >= 100.0;
}

namespace
{
// True when the entry or any entry below it satisfies the test; walked
// without recursion, depth first in order.
template <class Test> bool any_in_subtree(const RirizEntry& root, Test test)
{
    // Most entries are leaves: no stack for them.
    if (test(root)) {
        return true;
    }
    if (root.get_nchildren() == 0) {
        return false;
    }
    std::vector<const RirizEntry*> stack;
    for (int c = root.get_nchildren() - 1; c >= 0; --c) {
        stack.push_back(root.get_child_no(c));
    }
    while (!stack.empty()) {
        const RirizEntry* e = stack.back();
        stack.pop_back();
        if (e == nullptr) {
            continue;
        }
        if (test(*e)) {
            return true;
        }
        for (int c = e->get_nchildren() - 1; c >= 0; --c) {
            stack.push_back(e->get_child_no(c));
        }
    }
    return false;
}
} // namespace

bool RirizEntry::has_entrytype_child(char type) const
{
    return any_in_subtree(*this, [type](const RirizEntry& e) { return e.get_entrytype() == type; });
}

bool RirizEntry::has_repeating_child() const
{
    return any_in_subtree(*this, [](const RirizEntry& e) { return e.get_repeat().is_repeating(); });
}

bool RirizEntry::needs_serialise(const std::string& name, std::ostream* out) const
{
    if (out == nullptr) {
        return true;
    }
    const Zizev* ririz = get_ririz();
    if (ririz == nullptr) {
        return true;
    }
    const OmObjectSpec* spec = ririz->get_objectspec_by_id(get_specid());
    if (spec == nullptr) {
        return true;
    }
    // Asked for every entry a project writes, nearly all of one spec; the
    // answer holds while no specification is edited, made or destroyed.
    struct Answer {
        const OmObjectSpec* spec = nullptr;
        std::uint64_t edits = 0;
        std::string name;
        bool needed = true;
    };
    thread_local Answer last;
    const std::uint64_t edits = OmVarSpec::edit_count();
    if (last.spec == spec && last.edits == edits && last.name == name) {
        return last.needed;
    }
    const OmVarSpec* var = spec->get_varspec_by_name(name);
    last.spec = spec;
    last.edits = edits;
    last.name = name;
    last.needed = var == nullptr || !var->isderived();
    return last.needed;
}

OmDate RirizEntry::first_plan_time() const
{
    return impl->planStart;
}

OmDuration RirizEntry::time_query_result() const
{
    return impl->timeQuery;
}

bool RirizEntry::needs_recalculate() const
{
    return impl->needRecalculate;
}

void RirizEntry::set_needs_recalculate(bool on)
{
    impl->needRecalculate = on;
}

std::int64_t RirizEntry::last_recalculate() const
{
    return impl->lastRecalculate;
}

void RirizEntry::set_last_recalculate(std::int64_t stamp)
{
    impl->lastRecalculate = stamp;
}

void RirizEntry::set_first_plan_time(const OmDate& date)
{
    impl->planStart = date;
}

void RirizEntry::set_time_query_result(const OmDuration& duration)
{
    impl->timeQuery = duration;
}

// --- State operations -------------------------------------------------------------

void RirizEntry::clear_predicted(bool force)
{
    impl->repeat.invalidate();
    impl->plan.clear_predicted();
    if (force) {
        request_plan();
    }
}

void RirizEntry::request_plan()
{
    // At once, not at the next change of the tree or the end of the
    // activity period: an edit the plan does not show yet is a plan the
    // user cannot rely on.
    if (Zizev* ririz = get_ririz()) {
        ririz->force_recalculate(true, true, false, true);
    }
}

void RirizEntry::note_session_tick(long before)
{
    impl->tickFrom = before;
    impl->tickStamp = get_last_update();
}

long RirizEntry::get_last_plan_change() const
{
    const long last = get_last_update();
    return last == impl->tickStamp ? impl->tickFrom : last;
}

namespace
{
// The stamp of the memo that lives on this thread; 0 without one.
thread_local std::uint64_t t_activeStamp = 0;
std::atomic<std::uint64_t> g_activeStamps{0};
} // namespace

EntryActiveMemo::EntryActiveMemo() : m_previous(t_activeStamp)
{
    // A fresh stamp: states kept under any earlier memo, on any thread, no
    // longer count.
    t_activeStamp = ++g_activeStamps;
}

EntryActiveMemo::~EntryActiveMemo()
{
    t_activeStamp = m_previous;
}

bool RirizEntry::is_active() const
{
    // An entry is active when it is open and not held by a dependency, and
    // it either has started (a leaf) or has an active child.
    const auto open = [](const RirizEntry& e) {
        return !e.is_complete() && e.get_depend().get_activedepends() <= 0;
    };
    const auto started = [](const RirizEntry& e, const OmDate& now) {
        const OmDate& start = e.m_start.calc;
        return start.is_blank() || now >= start;
    };
    const std::uint64_t stamp = t_activeStamp;
    if (stamp != 0 && impl->activeStamp == stamp) {
        return impl->activeMemo;
    }
    const OmDate now = EntryPassClock::now();
    if (stamp == 0) {
        // Most entries are leaves: no work list for them.
        if (!open(*this)) {
            return false;
        }
        if (get_nchildren() == 0) {
            return started(*this, now);
        }
        // The work list is kept for the thread's next question: a pass asks
        // every parent.
        thread_local std::vector<const RirizEntry*> t_work;
        std::vector<const RirizEntry*>& stack = t_work;
        stack.clear();
        for (int c = get_nchildren() - 1; c >= 0; --c) {
            stack.push_back(get_child_no(c));
        }
        while (!stack.empty()) {
            const RirizEntry* e = stack.back();
            stack.pop_back();
            if (e == nullptr || !open(*e)) {
                continue;
            }
            if (e->get_nchildren() == 0) {
                if (started(*e, now)) {
                    return true;
                }
                continue;
            }
            for (int c = e->get_nchildren() - 1; c >= 0; --c) {
                stack.push_back(e->get_child_no(c));
            }
        }
        return false;
    }

    // With a memo every entry of the subtree that gets an answer keeps it,
    // so each subtree is walked once however often its ancestors ask.
    const auto keep = [stamp](const RirizEntry& e, bool value) {
        e.impl->activeStamp = stamp;
        e.impl->activeMemo = value;
        return value;
    };
    // Answers an entry that needs no walk below it.
    const auto direct = [&](const RirizEntry* e, bool& value) {
        if (e == nullptr) {
            value = false;
        } else if (e->impl->activeStamp == stamp) {
            value = e->impl->activeMemo;
        } else if (!open(*e)) {
            value = keep(*e, false);
        } else if (e->get_nchildren() == 0) {
            value = keep(*e, started(*e, now));
        } else {
            return false;
        }
        return true;
    };
    bool value = false;
    if (direct(this, value)) {
        return value;
    }
    struct Frame {
        const RirizEntry* entry;
        int next;
    };
    thread_local std::vector<Frame> t_frames;
    std::vector<Frame>& stack = t_frames;
    stack.assign(1, {this, 0});
    while (!stack.empty()) {
        Frame& f = stack.back();
        if (f.next >= f.entry->get_nchildren()) {
            keep(*f.entry, false);
            stack.pop_back();
            continue;
        }
        const RirizEntry* child = f.entry->get_child_no(f.next++);
        if (!direct(child, value)) {
            stack.push_back({child, 0});
        } else if (value) {
            // An active child makes every open entry above it on the walk
            // active.
            for (const Frame& g : stack) {
                keep(*g.entry, true);
            }
            return true;
        }
    }
    return false;
}

void RirizEntry::set_completion(double percent, bool quiet)
{
    if (percent >= 100.0) {
        if (is_complete()) {
            return;
        }
        mark_complete(OmDateUtils::now());
    } else {
        if (get_entrytype() == 'T') {
            impl->time.set_orig_date(OmDateSlot::C_Blank);
        }
        impl->due.set_completion_orig(percent);
    }
    clear_predicted(true);
    if (!quiet) {
        mark_changed(OM_CHANGELOC, true);
    }
}

// --- Sequence numbers ----------------------------------------------------------------

int RirizEntry::get_sequence(int index, int kind)
{
    switch (kind) {
    case 'A':
    case 'D':
    case 'J':
    case 'L':
    case 'M':
    case 'N':
    case 'O':
    case 'P':
    case 'R':
    case 'T':
    case 'Y':
        return index;
    case 'a':
    case 'd':
    case 'n':
    case 'p':
    case 'r':
    case 's':
        return kind * 100000 + index;
    default:
        return 0;
    }
}

int RirizEntry::get_type_seq(int sequence)
{
    return sequence / 100000;
}

int RirizEntry::get_index_seq(int sequence)
{
    return sequence - 100000 * (sequence / 100000);
}

void RirizEntry::sort_entries(OmPtrArray<RirizEntry>& list, int order)
{
    EntryOrder::sort(list, EntryOrder::compare_of(order));
}

// --- Repeat configuration ------------------------------------------------------------

bool RirizEntry::is_workday(const OmDateDetails& day, const std::string& timetype) const
{
    const OmDateRepeat& rule = impl->repeat;
    if (rule.get_exclude().size() > 0) {
        OmDateDetails copy(day);
        if (rule.is_excluded(copy.get_date(OmDate::C_OriginalTime))) {
            return false;
        }
    }
    const Zizev* ririz = get_ririz();
    const Resource* resource =
        ririz != nullptr ? ririz->get_resource_by_id(impl->props.get_resource_calc()) : nullptr;
    if (resource == nullptr) {
        return OmDateDetails::is_workday(day);
    }
    const TimeType* type = timetype.empty() ? nullptr : ririz->get_timetype_by_name(timetype);
    if (type == nullptr) {
        type = ririz->get_timetype_by_id(impl->props.get_timetype_calc());
        if (type == nullptr) {
            return true;
        }
    }
    return resource->get_workday_list().is_workday(day, type->get_id());
}

OmIdString RirizEntry::get_timetypes() const
{
    OmIdString out;
    if (const Zizev* ririz = get_ririz()) {
        for (int i = 0; i < ririz->get_ntimetypes(); ++i) {
            const TimeType* type = ririz->get_timetype_by_index(i);
            if (type != nullptr) {
                out.add(OmId(type->get_id(), -1, -1), type->get_name());
            }
        }
    }
    out.add(OmId(-1, -1, -1), "<Default> (Own Work Time)");
    out.sort();
    return out;
}

// --- Ids and removal ---------------------------------------------------------------

int RirizEntry::remap_id(int old_id, int new_id)
{
    OM_PROPAGATE(OmDEntry::remap_id(old_id, new_id));
    Impl& d = *impl;
    OM_PROPAGATE(d.props.remap_id(old_id, new_id));
    OM_PROPAGATE(d.due.remap_id(old_id, new_id));
    OM_PROPAGATE(d.priority.remap_id(old_id, new_id));
    OM_PROPAGATE(d.plan.remap_id(old_id, new_id));
    OM_PROPAGATE(d.depend.remap_id(old_id, new_id));
    return OmErrC_ok;
}

int RirizEntry::on_remove()
{
    if (const Zizev* ririz = get_ririz()) {
        impl->depend.splice_out(*ririz);
    }
    impl->depend.clear_intermediate();
    // Its time stays held, and what waited for it waits, until a pass
    // plans the project without it.
    request_plan();
    return OmErrC_ok;
}

void RirizEntry::mark_structure_change()
{
    OmDEntry::mark_structure_change();
    request_plan();
}
