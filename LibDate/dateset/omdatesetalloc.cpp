// Free-time allocation: taking a duration of work out of a set of free time
// into the set of a request, and the walks that find where a set has
// accumulated a duration. The scheduler calls these once per request; every
// step costs a position search and one block shift, never a whole-list move.
#include "omdateset.h"

#include "omdatesetkey.h"

// Cuts the span s to e out of entry i and books it in used. A free slot 08-16 with the piece 10-12
// is left as 08-10, 10-12 goes to used under the same id and adds two hours to total, and 12-16
// comes back as a new entry at i + 1.
void OmDateSet::take_piece(int& i, const OmDate& s, const OmDate& e, OmDateSet& used,
                           OmDuration& total, bool forward)
{
    OmDateSetEntry& entry = m_slot.at(i);
    const int id = entry.m_id;
    const OmDateSlot piece(s, e, true);
    OmDateSlot removed;
    OmDateSlot after;
    OmDateSlot::subtract(entry.m_date, piece, removed, after);
    const bool emptied = entry.is_empty();
    if (!emptied) {
        order_entry_changed(i);
    }
    if (removed.m_start != removed.m_end) {
        if (!used.append_after(removed, id) && !used.prepend_before(removed, id)) {
            used.safe_add(removed, id, 0, true);
        }
        total += removed.m_end - removed.m_start;
    }
    if (after.m_start != after.m_end) {
        safe_add(after, id, i + 1, false);
    }
    if (emptied) {
        // Removed last, so that i + 1 was still the right place for the rest. In a forward walk
        // the next entry has now slid into i, and stepping back lets the caller's ++i land on it;
        // a backward walk goes on to i - 1, which did not move.
        remove_entry(i);
        if (forward) {
            --i;
        }
    }
}

// Takes up to duration out of this set and returns how much it got, which is less when the free
// time in reach runs out. With both dates ok, backward picks the direction; with one ok date the
// walk starts from that date whatever backward says; with neither it starts at the first entry.
OmDuration OmDateSet::allocate(OmDateSet& used, const OmDuration& duration, const OmDate& from,
                               const OmDate& to, bool backward)
{
    OmDuration total;
    const bool used_had_entries = used.size() > 0;
    // Learns the order once after a change the set could not follow, so the
    // position searches of every later request stay on their fast path.
    order_sorted();

    if (to.is_ok() && (backward || !from.is_ok())) {
        if (size() > 0) {
            int i = safe_rfind(to, 0, true);
            if (i >= size()) {
                i = size() - 1;
            }
            for (; i >= 0; --i) {
                const OmDateSlot& slot = m_slot.at(i).m_date;
                if (!(slot.m_start < to)) {
                    continue;
                }
                const OmDate e = slot.m_end < to ? slot.m_end : to;
                // With five hours wanted, two taken and e at 16:00, s is 13:00. It may lie before
                // the slot's start: total grows only by what was really removed, and earlier
                // entries give the rest.
                OmDate s = e - (duration - total);
                if (!from.is_blank() && from > s) {
                    s = from;
                    if (!(e > s)) {
                        break;
                    }
                }
                take_piece(i, s, e, used, total, false);
                if (total >= duration) {
                    break;
                }
            }
        }
    } else if (from.is_ok() && (!to.is_ok() || !backward)) {
        // One entry back from the place found, as a slot that starts before from can still reach
        // past it.
        int i = safe_find(from, 0, true) - 1;
        if (i < 0) {
            i = 0;
        }
        for (; i < size(); ++i) {
            const OmDateSlot& slot = m_slot.at(i).m_date;
            if (!(slot.m_end > from)) {
                continue;
            }
            // s and e are copies, since take_piece changes the slot they are read from.
            const OmDate s = slot.m_start > from ? slot.m_start : from;
            OmDate e = s + (duration - total);
            if (!to.is_blank() && to < e) {
                e = to;
                if (!(e > s)) {
                    break;
                }
            }
            take_piece(i, s, e, used, total, true);
            if (total >= duration) {
                break;
            }
        }
    } else {
        for (int i = 0; i < size(); ++i) {
            const OmDate s = m_slot.at(i).m_date.m_start;
            const OmDate e = s + (duration - total);
            take_piece(i, s, e, used, total, true);
            if (total >= duration) {
                break;
            }
        }
    }

    if (used_had_entries) {
        used.cleanup(false);
    }
    return total;
}

// Counts from the first slot on: with slots 08-10 and 13-17, five hours end at 16:00. When the set
// holds less than the duration the end of the last slot comes back, and an empty set gives a
// default OmDate.
OmDate OmDateSet::time_after(const OmDuration& duration) const
{
    OmDate result;
    OmDuration accumulated;
    for (int i = 0; i < size(); ++i) {
        const OmDateSlot& slot = m_slot.at(i).m_date;
        const OmDuration missing = duration - accumulated;
        const OmDuration length = slot.m_end - slot.m_start;
        if (missing > length) {
            accumulated += length;
            result = slot.m_end;
        } else {
            return slot.m_start + missing;
        }
    }
    return result;
}

// Counts only time after from: with slots 08-10 and 13-17, from 09:00 and five hours, one hour
// comes from the first slot and the answer is 17:00. When the time runs out, from itself comes
// back, not the last end.
OmDate OmDateSet::time_after(const OmDate& from, const OmDuration& duration) const
{
    OmDuration missing = duration;
    int first = 0;
    // Without a known order the walk starts at entry 0, and the check in the loop skips slots that
    // end too early.
    if (from.is_ok() && order_sorted()) {
        first = first_end_after(from);
    }
    std::uint64_t key;
    if (m_slot.has_copies() && omdateset_key(from, key)) {
        // The same walk over the copies of the slots, compared as ranks.
        const OmDateSetEndIndex& c = m_slot.copies();
        for (int i = first; i < size(); ++i) {
            const std::uint64_t end = c.end_rank(i);
            if (!(end > key)) {
                continue;
            }
            const bool at_start = c.start_rank(i) > key;
            const OmDuration available =
                omdateset_rank_difference(end, at_start ? c.start_rank(i) : key);
            if (available >= missing) {
                return (at_start ? omdateset_date_of_rank(c.start_rank(i), c.start_zone(i))
                                 : from) +
                       missing;
            }
            missing -= available;
        }
        return from;
    }
    for (int i = first; i < size(); ++i) {
        const OmDateSlot& slot = m_slot.at(i).m_date;
        if (!(slot.m_end > from)) {
            continue;
        }
        const OmDate s = slot.m_start > from ? slot.m_start : from;
        const OmDuration available = slot.m_end - s;
        if (available >= missing) {
            return s + missing;
        }
        missing -= available;
    }
    return from;
}

// Counts backward from to: with slots 08-10 and 13-17, to at 15:00 and three hours, two hours come
// from the second slot and the answer is 09:00. When the time runs out, to itself comes back.
OmDate OmDateSet::time_before(const OmDate& to, const OmDuration& duration) const
{
    OmDuration missing = duration;
    int last = size() - 1;
    const bool fast = to.is_ok() && order_sorted();
    if (fast) {
        last = first_start_after(to, true) - 1;
    }
    std::uint64_t key;
    if (m_slot.has_copies() && omdateset_key(to, key)) {
        const OmDateSetEndIndex& c = m_slot.copies();
        for (int i = last; i >= 0; --i) {
            const std::uint64_t start = c.start_rank(i);
            if (!(start < key)) {
                continue;
            }
            const bool at_end = c.end_rank(i) < key;
            const OmDuration available =
                omdateset_rank_difference(at_end ? c.end_rank(i) : key, start);
            if (available >= missing) {
                return (at_end ? omdateset_date_of_rank(c.end_rank(i), c.end_zone(i)) : to) -
                       missing;
            }
            missing -= available;
        }
        return to;
    }
    for (int i = last; i >= 0; --i) {
        const OmDateSlot& slot = m_slot.at(i).m_date;
        if (!(slot.m_start < to)) {
            continue;
        }
        const OmDate e = slot.m_end < to ? slot.m_end : to;
        const OmDuration available = e - slot.m_start;
        if (available >= missing) {
            return e - missing;
        }
        missing -= available;
    }
    return to;
}
