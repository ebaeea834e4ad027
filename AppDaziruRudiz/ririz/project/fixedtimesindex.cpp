#include "fixedtimesindex.h"

#include "AppDaziruRudiz/ririz/entry/entryappointments.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "LibCore/error/omerror.h"
#include "zizev.h"

namespace
{
thread_local FixedTimesIndex* t_open = nullptr;
} // namespace

FixedTimesIndex::FixedTimesIndex(const Zizev& project)
    : m_project(project), m_outer(t_open), m_shared(open_for(project))
{
    if (m_shared == nullptr) {
        m_shared = this;
        t_open = this;
    }
}

FixedTimesIndex::~FixedTimesIndex()
{
    if (m_shared == this) {
        t_open = m_outer;
    }
}

FixedTimesIndex* FixedTimesIndex::open_for(const Zizev& project)
{
    for (FixedTimesIndex* i = t_open; i != nullptr; i = i->m_outer) {
        if (&i->m_project == &project) {
            return i->m_shared;
        }
    }
    return nullptr;
}

void FixedTimesIndex::forget()
{
    for (FixedTimesIndex* i = t_open; i != nullptr; i = i->m_outer) {
        i->m_filled = false;
        i->m_columns.clear();
        i->m_appointments.clear();
    }
}

void FixedTimesIndex::add(const Item& item, int resource)
{
    Column& column = m_columns[resource];
    const OmDateSlot& s = item.slot;
    if (!s.m_start.is_ok() || !s.m_end.is_ok() || s.m_end < s.m_start) {
        column.unordered.push_back(item);
        return;
    }
    Owners& owners = column.bySlot[{s.m_start, s.m_end}];
    (item.session ? owners.sessions : owners.plans).push_back(item.entry);
    if (s.m_end - s.m_start > column.longest) {
        column.longest = s.m_end - s.m_start;
    }
}

void FixedTimesIndex::add_entry(const RirizEntry& entry)
{
    if (entry.get_entrytype() == 'A') {
        m_appointments.push_back(entry.get_id());
    }
    const OmDateSet& sessions = entry.get_spent().get_session();
    for (int i = 0; i < sessions.size(); ++i) {
        add({sessions[i].m_date, entry.get_id(), true}, sessions[i].m_id);
    }
    // Parents' plans too: a parent whose children go counts them again.
    const OmDateSet& plans = entry.get_plan().get_planned();
    for (int i = 0; i < plans.size(); ++i) {
        add({plans[i].m_date, entry.get_id(), false}, plans[i].m_id);
    }
}

void FixedTimesIndex::fill()
{
    // The same entries as the walk; which plans count is decided on use.
    m_columns.clear();
    m_appointments.clear();
    m_nextId = m_project.next_id();
    std::vector<const RirizEntry*> stack;
    for (int i = m_project.get_nentries() - 1; i >= 0; --i) {
        stack.push_back(m_project.get_entry_index(i));
    }
    while (!stack.empty()) {
        const RirizEntry* entry = stack.back();
        stack.pop_back();
        if (entry == nullptr) {
            continue;
        }
        add_entry(*entry);
        for (int c = entry->get_nchildren() - 1; c >= 0; --c) {
            stack.push_back(entry->get_child_no(c));
        }
    }
    m_filled = true;
}

void FixedTimesIndex::take_new()
{
    // An entry built apart or copied brings its times along without a
    // change the index hears of, and an entry given a new id is known by
    // its old one; both hold ids given out since the fill. Their times
    // come in here, and an entry already known is only counted twice,
    // which cuts nothing more.
    const int next = m_project.next_id();
    for (int id = m_nextId; id < next; ++id) {
        if (const RirizEntry* entry = live(id)) {
            add_entry(*entry);
        }
    }
    m_nextId = next;
}

void FixedTimesIndex::booked(int entry, const OmDateSlot& slot, int resource)
{
    if (m_shared != this) {
        m_shared->booked(entry, slot, resource);
    } else if (m_filled) {
        add({slot, entry, true}, resource);
    }
}

const RirizEntry* FixedTimesIndex::live(int id) const
{
    // A deleted entry stays in the store, marked, until the file is saved;
    // the walk over the tree no longer meets it.
    const RirizEntry* entry = m_project.get_entry_id(id);
    return entry != nullptr && entry->get_obj_state() != OmDBObject::E_StateDeleted ? entry
                                                                                    : nullptr;
}

bool FixedTimesIndex::counts(const Item& item, bool with_spent) const
{
    // Entries deleted since, and plans of entries that have become
    // parents, no longer count.
    if (item.session && !with_spent) {
        return false;
    }
    const RirizEntry* owner = live(item.entry);
    return owner != nullptr && (item.session || owner->get_nchildren() == 0);
}

bool FixedTimesIndex::counts(const Owners& owners, bool with_spent) const
{
    if (with_spent) {
        for (int id : owners.sessions) {
            if (live(id) != nullptr) {
                return true;
            }
        }
    }
    for (int id : owners.plans) {
        const RirizEntry* owner = live(id);
        if (owner != nullptr && owner->get_nchildren() == 0) {
            return true;
        }
    }
    return false;
}

void FixedTimesIndex::cut(const Column& column, OmDateSet& set, const OmDateSlot& span,
                          bool with_spent) const
{
    for (const Item& item : column.unordered) {
        if (!OmDateSet::misses(item.slot, span) && counts(item, with_spent)) {
            set.subtract(item.slot, -1);
        }
    }
    const auto take = [&](const std::pair<OmDate, OmDate>& key, const Owners& owners) {
        const OmDateSlot slot(key.first, key.second);
        if (!OmDateSet::misses(slot, span) && counts(owners, with_spent)) {
            set.subtract(slot, -1);
        }
    };
    if (!span.m_start.is_ok() || !span.m_end.is_ok()) {
        for (const auto& kv : column.bySlot) {
            take(kv.first, kv.second);
        }
        return;
    }
    // A slot that meets the span starts before its end and no longer than
    // the longest slot before its start.
    const OmDate from = span.m_start - column.longest;
    for (auto it = column.bySlot.lower_bound({from, from});
         it != column.bySlot.end() && it->first.first < span.m_end; ++it) {
        take(it->first, it->second);
    }
}

int FixedTimesIndex::remove_fixed(OmDateSet& set, int resource, bool with_spent)
{
    if (m_shared != this) {
        return m_shared->remove_fixed(set, resource, with_spent);
    }
    if (set.size() == 0) {
        return OmErrC_ok;
    }
    if (!m_filled) {
        fill();
    } else {
        take_new();
    }
    const OmDateSlot span = set.extent();
    for (int id : m_appointments) {
        if (const RirizEntry* entry = live(id)) {
            OM_PROPAGATE(remove_blocking(*entry, set, resource));
        }
    }
    if (resource < 0) {
        for (const auto& kv : m_columns) {
            cut(kv.second, set, span, with_spent);
        }
    } else {
        const auto it = m_columns.find(resource);
        if (it != m_columns.end()) {
            cut(it->second, set, span, with_spent);
        }
    }
    return OmErrC_ok;
}
