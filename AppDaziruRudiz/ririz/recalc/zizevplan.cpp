// The project's working time and plans: the resources' available time, free
// time for planning, moves of planned blocks, the clash check, work
// sessions and the project-wide plan locks.
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/timeallocator.h"
#include "LibCore/error/omerror.h"
#include "LibDate/calendar/omcalendar.h"
#include "LibDate/calendar/omcalendarentry.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/dateset/omdatesetgroup.h"

// --- Available time -------------------------------------------------------------------

int Zizev::allocate_times(const OmDate& start, const OmDate& end)
{
    // Noted before the allocation runs, so an allocation that fails part-way still counts as a
    // display change.
    note_display_change();
    OM_PROPAGATE(TimeAllocator::allocate_project_times(*this, m_calendar, start, end));
    return OmErrC_ok;
}

// Works on the resource handed in rather than on the project's own list. The queries below pass it
// a copy, so asking about some other range leaves the live resource's available time as it was.
int Zizev::allocate_times(Resource& resource, const OmDate& start, const OmDate& end) const
{
    note_display_change();
    OM_PROPAGATE(resource.allocate_times(start, end, m_calendar, *this));
    return OmErrC_ok;
}

// Adds to out instead of replacing it. The result is the working time of the entry's resource cut
// down to slot, less what remove_fixed takes away. With an unknown entry the whole slot counts as
// free, and the resource passed on stays -1.
int Zizev::get_free_time(OmDateSet& out, const OmDateSlot& slot, int entryId, bool allTypes,
                         const OmDuration& length) const
{
    OmDateSet free;
    int resource = -1;
    const RirizEntry* entry = get_entry_id(entryId);
    if (entry == nullptr) {
        free.add(slot, 0);
    } else {
        resource = entry->get_props().get_resource_calc();
        const Resource* owner = get_resource_by_id(resource);
        if (owner == nullptr) {
            owner = get_resource_by_index(0);
        }
        if (owner == nullptr) {
            // No resource to read working time from: nothing is free.
            return OmErrC_ok;
        }
        const OmDateSetGroup& group = owner->get_avail_time();
        // Either the time of all types together or just the set of the entry's own time type. A
        // type without a set falls back to the first set, and a group with no sets leaves nothing
        // free.
        if (allTypes) {
            group.get_combined(free);
        } else {
            const OmDateSet* set =
                group.get_dateset(get_timetype_name_by_id(entry->get_props().get_timetype_calc()));
            if (set == nullptr) {
                set = group.get_dateset_by_index(0);
            }
            if (set != nullptr) {
                free = *set;
            }
        }
        // Cuts away everything before the slot, then everything after it, so that only time inside
        // the slot is left.
        free.subtract(OmDateSlot(OmDate(OmDate::E_InitZero), slot.m_start), -1);
        const OmDate later = OmDateUtils::now() + OmDuration(3650, 0, 0);
        free.subtract(OmDateSlot(slot.m_end, later, true), -1);
    }
    OM_PROPAGATE(remove_fixed(free, OmDateSlot(slot.m_end, slot.m_end), resource, true));
    out.add(free);
    // A zero length means no cap. Otherwise each slot keeps its start and loses what runs over:
    // with a length of one hour, 9:00 to 12:00 becomes 9:00 to 10:00, and a half-hour slot stays
    // whole. The cap covers all of out, including slots the caller had already put there.
    if (length != OmDuration()) {
        OmDateSet cut;
        for (int i = 0; i < out.size(); ++i) {
            OmDateSlot s = out[i].m_date;
            if (s.m_end - s.m_start > length) {
                s = OmDateSlot(s.m_start, s.m_start + length, true);
            }
            s.set_timezone(OmDate::C_DefaultTime);
            cut.add(s, out[i].m_id);
        }
        out = cut;
    }
    return OmErrC_ok;
}

// Works out the resource's time afresh for this slot, then takes off what the top-level entries
// report as spent and planned. An unknown resource or a failed allocation also gives zero, so a
// caller cannot tell these from a full calendar.
OmDuration Zizev::get_free_time(const OmDateSlot& slot, int resource) const
{
    const Resource* found = get_resource_by_id(resource);
    if (found == nullptr) {
        return OmDuration();
    }
    // The allocation writes into the resource it is given, so it gets a copy and the stored
    // available time stays for the screens and the planning.
    Resource copy(*found);
    if (isomwarn(allocate_times(copy, slot.m_start, slot.m_end))) {
        omsysinfo_append(OMLOC);
        return OmDuration();
    }
    OmDuration available;
    const OmDateSetGroup& group = copy.get_avail_time();
    for (int i = 0; i < group.get_ndatesets(); ++i) {
        available += group.get_dateset_by_index(i)->duration();
    }
    OmDuration used;
    for (int i = 0; i < get_nentries(); ++i) {
        if (const RirizEntry* e = get_entry_index(i)) {
            used += e->get_spent(slot, resource, false);
            used += e->get_planned_time(slot, resource, false, true, true);
        }
    }
    // Never negative: 8 hours available with 3 spent and 2 planned gives 3, while 4 available with
    // 5 used gives zero.
    return available > used ? available - used : OmDuration();
}

// Reads the available time already stored in the resource and allocates nothing. The answer
// therefore covers only the range of the last allocation, unlike the free time above, which is
// worked out for the slot asked about.
OmDuration Zizev::get_avail_time(const OmDateSlot& slot, int resource) const
{
    const Resource* found = get_resource_by_id(resource);
    if (found == nullptr) {
        return OmDuration();
    }
    OmDuration total;
    const OmDateSetGroup& group = found->get_avail_time();
    for (int i = 0; i < group.get_ndatesets(); ++i) {
        total += group.get_dateset_by_index(i)->query_range(slot, -1);
    }
    return total;
}

// Leave is counted against the first resource as the yardstick: 12 non-working days for the one
// asked about and 10 for the first give 2. The first resource itself gets 0, and one with fewer
// non-working days than the first gets a negative number.
int Zizev::get_leave_days(const OmDateSlot& slot, int resource) const
{
    const Resource* found = get_resource_by_id(resource);
    // The test for no resources protects the dereference of the first one just below.
    if (get_nresources() == 0 || found == nullptr) {
        return 0;
    }
    Resource first(*get_resource_by_index(0));
    Resource asked(*found);
    if (isomwarn(allocate_times(first, slot.m_start, slot.m_end)) ||
        isomwarn(allocate_times(asked, slot.m_start, slot.m_end))) {
        omsysinfo_append(OMLOC);
        return 0;
    }
    return asked.get_workday_list().get_nonworking_days(-1) -
           first.get_workday_list().get_nonworking_days(-1);
}

// --- Plan moves and the clash check ------------------------------------------------------

int Zizev::move_plan(int entryId, int seq, bool up, const OmCalendar& calendar)
{
    RirizEntry* entry = get_entry_id(entryId);
    const int index = RirizEntry::get_index_seq(seq);
    // The sequence number carries both the kind of item and its index. Anything but a planned
    // block that still exists is left alone and reported as success.
    if (entry == nullptr || RirizEntry::get_type_seq(seq) != 'p' || index < 0 ||
        index >= entry->get_plan().get_planned().size()) {
        return OmErrC_ok;
    }
    const OmDateSetEntry block = entry->get_plan().get_planned()[index];
    const OmDate ps = block.m_date.m_start;
    const OmDate pe = block.m_date.m_end;
    if (ps.is_zero()) {
        return OmErrC_ok;
    }
    const OmDuration d = pe - ps;
    OmDateSet free;
    // The whole look-ahead window is searched, in the entry's own time type and with no cap on the
    // slots' length, since the gaps are measured against the block below.
    OM_PROPAGATE(
        get_free_time(free, m_settings.get_lookahead_date(true), entryId, false, OmDuration()));
    OmDateSlot t1{OmDate(OmDate::E_InitBlank)};
    OmDateSlot t2{OmDate(OmDate::E_InitBlank)};
    bool haveT1 = false;
    bool haveT2 = false;
    for (int i = 0; i < free.size(); ++i) {
        const OmDateSlot& f = free[i].m_date;
        const OmDuration flen = f.m_end - f.m_start;
        if (!up) {
            // A gap that touches the block wins at once, however short, because the block gives up
            // its own time as it slides to the gap's far end. A block from 9 to 11 with 11 to 12
            // free moves to 10 to 12; with 11 to 15 free it moves to 13 to 15.
            if (f.m_start == pe) {
                t1 = OmDateSlot(f.m_end - d, f.m_end, true);
                haveT1 = true;
                break;
            }
            // A gap further off must hold the whole block. The first one found is kept, which is
            // the nearest as long as the free slots are in time order.
            if (f.m_start > pe && !(flen < d) && !haveT2) {
                t2 = OmDateSlot(f.m_start, f.m_start + d, true);
                haveT2 = true;
            }
        } else {
            // The mirror of the move down: a block from 9 to 11 with 8 to 9 free moves to 8 to 10.
            if (f.m_end == ps) {
                t1 = OmDateSlot(f.m_start, f.m_start + d, true);
                haveT1 = true;
                break;
            }
            // Later finds overwrite earlier ones here, so in time order the last gap before the
            // block, the nearest, remains.
            if (f.m_end < ps && !(flen < d)) {
                t2 = OmDateSlot(f.m_end - d, f.m_end, true);
                haveT2 = true;
            }
        }
    }
    const auto replace = [](RirizEntry& e, int at, const OmDateSlot& first,
                            const OmDateSlot& second, int id) {
        // Through edit_planned, so the move is marked, journaled and undoable.
        OmDateSet& planned = e.edit_plan().edit_planned();
        // The erase has to come first, as the index was taken before either piece was added. Both
        // pieces keep the id of the block they replace.
        planned.erase(at);
        planned.add(first, id);
        if (second.m_end - second.m_start > OmDuration()) {
            planned.add(second, id);
        }
    };
    const OmDateSlot none{OmDate(OmDate::E_InitBlank)};
    if (haveT1 && t1.m_end - t1.m_start > OmDuration()) {
        replace(*entry, index, t1, none, block.m_id);
        return OmErrC_ok;
    }
    // The planned block, of any entry in the calendar, whose start lies nearest to this one's in
    // the direction of the move.
    const OmCalendarEntry* neighbour = nullptr;
    for (int i = 0; i < calendar.get_nentries(); ++i) {
        const OmCalendarEntry* item = calendar.get_entry_no(i);
        if (item == nullptr || item->get_data_type() != 'p') {
            continue;
        }
        const OmDate& s = item->get_time().m_start;
        if (!up && s > ps && (neighbour == nullptr || s < neighbour->get_time().m_start)) {
            neighbour = item;
        } else if (up && s < ps && (neighbour == nullptr || s > neighbour->get_time().m_start)) {
            neighbour = item;
        }
    }
    if (haveT2 && !(t2.m_end - t2.m_start < d)) {
        // The gap is used only if it is reached before the neighbour is passed. Moving 9 to 10
        // down with a neighbour at 14 to 15, a gap from 11 to 13 is taken as 11 to 12. With the
        // neighbour at 11 to 12 and the gap from 13 to 15, the two blocks trade instead.
        const bool useGap = neighbour == nullptr || (!up ? t2.m_end < neighbour->get_time().m_end
                                                         : t2.m_end > neighbour->get_time().m_end);
        if (useGap) {
            replace(*entry, index, t2, none, block.m_id);
            return OmErrC_ok;
        }
    }
    if (neighbour == nullptr) {
        return OmErrC_ok;
    }
    RirizEntry* other = get_entry_id(neighbour->get_id().m_id);
    const int qseq = neighbour->get_id().m_seq;
    const int qindex = RirizEntry::get_index_seq(qseq);
    // The calendar may be older than the plan, so its index is checked against the other entry's
    // present blocks.
    if (other == nullptr || qindex < 0 || qindex >= other->get_plan().get_planned().size()) {
        return OmErrC_ok;
    }
    // Both indexes would point into one set, and the first replace would upset the second. The
    // entry's next block is moved on instead; each such step goes further in the same direction,
    // so the recursion comes to an end.
    if (other == entry) {
        OM_PROPAGATE(move_plan(neighbour->get_id().m_id, qseq, up, calendar));
        return OmErrC_ok;
    }
    const OmDateSetEntry q = other->get_plan().get_planned()[qindex];
    const OmDate qs = q.m_date.m_start;
    const OmDate qe = q.m_date.m_end;
    const OmDuration dq = qe - qs;
    OmDateSlot e1(qs, qe, true);
    OmDateSlot e2 = none;
    OmDateSlot b1(ps, pe, true);
    OmDateSlot b2 = none;
    // Each entry keeps its total time in a trade. The moved block takes the far end of the
    // neighbour's time, and the longer of the two is split to leave a remainder where it was.
    if (d == dq) {
        // The two blocks trade places.
    } else if (!up && d > dq) {
        // For example 9 to 12 against 13 to 14: the moved entry gets 13 to 14 and keeps 10 to 12,
        // and the other gets 9 to 10.
        e2 = OmDateSlot(ps + dq, pe, true);
        b1 = OmDateSlot(ps, ps + dq, true);
    } else if (!up) {
        // For example 9 to 10 against 11 to 14: the moved entry gets 13 to 14, and the other gets
        // 9 to 10 and keeps 11 to 13.
        e1 = OmDateSlot(qe - d, qe, true);
        b2 = OmDateSlot(qs, qe - d, true);
    } else if (d < dq) {
        // Upwards, 12 to 13 against 8 to 11: the moved entry gets 8 to 9, and the other gets 12 to
        // 13 and keeps 9 to 11.
        e1 = OmDateSlot(qs, qs + d, true);
        b2 = OmDateSlot(qs + d, qe, true);
    } else {
        // Upwards, 10 to 13 against 8 to 9: the moved entry gets 8 to 9 and keeps 10 to 12, and
        // the other gets 12 to 13.
        e2 = OmDateSlot(ps, pe - dq, true);
        b1 = OmDateSlot(pe - dq, pe, true);
    }
    replace(*entry, index, e1, e2, block.m_id);
    // The other entry's set is untouched by the first replace.
    replace(*other, qindex, b1, b2, q.m_id);
    return OmErrC_ok;
}

// Builds a sorted calendar of booked time for each resource and compares each item with the one
// before it. Where 9 to 11 meets 10 to 12, the first item's entry is marked with the summary of
// the second; the second gets no mark from that pair.
int Zizev::check_clashing()
{
    const OmDateSlot window = m_settings.get_lookahead_date(true);
    // One walk over the tree for every resource: the marks cleared, and
    // the entries that book any time gathered in the walk's order, so each
    // resource's calendar gets its items in the order a walk of its own
    // would add them.
    std::vector<RirizEntry*> booking;
    bool walked = false;
    const auto walk = [this, &booking] {
        std::vector<RirizEntry*> work;
        // Pushed last to first, here and for the children, so that the stack gives the entries
        // back in tree order with parents before their children.
        for (int i = get_nentries() - 1; i >= 0; --i) {
            if (RirizEntry* e = get_entry_index(i)) {
                work.push_back(e);
            }
        }
        while (!work.empty()) {
            RirizEntry* e = work.back();
            work.pop_back();
            e->edit_plan().clear_clashing();
            if (e->books_time()) {
                booking.push_back(e);
            }
            for (int c = e->get_nchildren() - 1; c >= 0; --c) {
                if (RirizEntry* child = e->get_child_no(c)) {
                    work.push_back(child);
                }
            }
        }
    };
    // Each resource's check starts from clean marks: only the last one's
    // stand, as when every check cleared the whole tree.
    std::vector<RirizEntry*> marked;
    for (int r = 0; r < get_nresources(); ++r) {
        const Resource* resource = get_resource_by_index(r);
        if (resource == nullptr) {
            continue;
        }
        // Walked only once a resource turns up: in a project without any, the old marks are not
        // touched.
        if (!walked) {
            walk();
            walked = true;
        }
        for (RirizEntry* e : marked) {
            e->edit_plan().clear_clashing();
        }
        marked.clear();
        OmCalendar calendar;
        for (const RirizEntry* e : booking) {
            OM_PROPAGATE(e->add_booked(calendar, window, resource->get_id()));
        }
        OM_PROPAGATE(calendar.sort());
        for (int i = 1; i < calendar.get_nentries(); ++i) {
            const OmCalendarEntry* before = calendar.get_entry_no(i - 1);
            const OmCalendarEntry* item = calendar.get_entry_no(i);
            if (!OmDateSlot::intersects(before->get_time(), item->get_time())) {
                continue;
            }
            RirizEntry* a = get_entry_id(before->get_id().m_id);
            const RirizEntry* b = get_entry_id(item->get_id().m_id);
            if (a != nullptr && b != nullptr) {
                a->edit_plan().add_clashing(b->get_summary());
                marked.push_back(a);
            }
        }
    }
    return OmErrC_ok;
}

// --- Work sessions ---------------------------------------------------------------------------

RirizEntry* Zizev::get_current_session() const
{
    // A negative id means that no session runs. While this finds an entry, pass_inputs refuses to
    // take a stamp, so the phases run on each pass and the growing time is counted.
    return m_sessionId < 0 ? nullptr : get_entry_id(m_sessionId);
}

int Zizev::update_session()
{
    RirizEntry* entry = get_current_session();
    if (entry == nullptr) {
        return OmErrC_ok;
    }
    // The entry's session is no longer open, so the project lets go of its id too.
    if (entry->get_spent().get_current_session().m_date.m_start.is_blank()) {
        m_sessionId = -1;
        return OmErrC_ok;
    }
    OM_PROPAGATE(entry->edit_spent().update_session());
    return OmErrC_ok;
}

int Zizev::stop_session()
{
    RirizEntry* entry = get_current_session();
    if (entry == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(entry->edit_spent().stop_session());
    // Forgotten only after the stop has succeeded; after a failure the session is still known and
    // can be stopped again.
    m_sessionId = -1;
    return OmErrC_ok;
}

int Zizev::start_session(int entryId, int resource)
{
    // Comes before the entry is looked up, so at most one session is tracked and asking for an
    // unknown entry still ends the running one.
    OM_PROPAGATE(stop_session());
    RirizEntry* entry = get_entry_id(entryId);
    if (entry == nullptr) {
        return OmErrC_ok;
    }
    OM_PROPAGATE(entry->edit_spent().start_session(resource));
    m_sessionId = entryId;
    return OmErrC_ok;
}

// --- Plan locks -------------------------------------------------------------------------------

int Zizev::lock_plans(const OmDateSlot& slot)
{
    for (int i = 0; i < get_nentries(); ++i) {
        if (RirizEntry* e = get_entry_index(i)) {
            // The first failure ends the loop, and the entries before it keep their new locks.
            OM_PROPAGATE(e->edit_plan().lock_plans(slot));
        }
    }
    return OmErrC_ok;
}

int Zizev::clear_plans(const OmDateSlot& slot)
{
    for (int i = 0; i < get_nentries(); ++i) {
        if (RirizEntry* e = get_entry_index(i)) {
            OM_PROPAGATE(e->edit_plan().clear_plans(slot));
        }
    }
    return OmErrC_ok;
}

OmDuration Zizev::get_planned_time(const OmDateSlot& slot, int resource) const
{
    OmDuration total;
    for (int i = 0; i < get_nentries(); ++i) {
        if (const RirizEntry* e = get_entry_index(i)) {
            // Asked with the same flags as in get_free_time, so both count planned time alike.
            total += e->get_planned_time(slot, resource, false, true, true);
        }
    }
    return total;
}
