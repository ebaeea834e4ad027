// An ordered list of time slots, each tagged with an id: the free working
// time of a resource per time type, the planned and spent pieces of a task,
// the dates of a repeat rule. The scheduler builds free-time sets, cuts busy
// time out of them and allocates work durations from them (allocate).
#pragma once

#include "LibDate/date/omduration.h"
#include "LibObject/object/omobject.h"
#include "omdatesetentry.h"
#include "omdatesetentrylist.h"

#include <cstdint>
#include <iosfwd>
#include <vector>

class OmDateSet : public OmObject
{
public:
    // The members start as set_defaults leaves them; only the class id is
    // still to be set.
    OmDateSet() { register_omobject(); }
    OmDateSet(const OmDateSet& other);
    OmDateSet& operator=(const OmDateSet& other);
    ~OmDateSet() override = default;

    bool operator==(const OmDateSet& other) const;
    bool operator!=(const OmDateSet& other) const { return !(*this == other); }

    void set_defaults(bool full = true);
    void clear();
    // Exchanges the slots (and what is known of their order) with another
    // set, without copying them; the sets' object data stay their own.
    void swap_slots(OmDateSet& other) noexcept;

    int size() const { return m_slot.size(); }
    // No bounds check: callers stay within 0 .. size-1.
    OmDateSetEntry& operator[](int index);
    const OmDateSetEntry& operator[](int index) const { return m_slot.at(index); }

    // Start of the first entry and end of the last entry; zero when empty.
    OmDate start() const
    {
        return m_slot.empty() ? OmDate(OmDate::E_InitZero) : m_slot.at(0).m_date.m_start;
    }
    OmDate end() const
    {
        return m_slot.empty() ? OmDate(OmDate::E_InitZero) : m_slot.back().m_date.m_end;
    }
    // Earliest start and latest end over every entry, sorted or not; only
    // for a set that is not empty.
    OmDateSlot extent() const;
    // True when cutting the slot from a set of this extent changes nothing.
    static bool misses(const OmDateSlot& slot, const OmDateSlot& extent)
    {
        return !(slot.m_start < extent.m_end) || !(slot.m_end > extent.m_start);
    }
    OmDuration duration() const;

    bool get_keepduration() const { return m_keepDuration; }
    void set_keepduration(bool keep) { m_keepDuration = keep; }

    void add(const OmDateSlot& slot, int id);
    void add(const OmDateSet& other);
    // Moves every entry of the other set in; the other set ends empty.
    void add_return(OmDateSet& other);
    // Queues the slot; nothing is visible until finish_bulk_add.
    void bulk_add(const OmDateSlot& slot, int id);
    int finish_bulk_add();

    // A negative id cuts the entries of every id.
    void subtract(const OmDateSlot& slot, int id);
    void subtract(const OmDateSet& other);
    int erase(int index);
    void cleanup(bool sort);

    OmDuration query_range(const OmDateSlot& range, int id) const;
    bool query_range(const OmDateSlot& range, OmDateSet& out) const;
    bool has_range(const OmDateSlot& range, int id) const;
    bool match(const OmDate& date) const;

    int safe_find(const OmDate& date, int from, bool bisect) const;
    int safe_rfind(const OmDate& date, int from, bool bisect) const;
    int safe_add(const OmDateSlot& slot, int id, int hint, bool bisect);
    // Puts in at the end, as safe_add does from a hint of the first or the
    // last entry, a slot that starts after the ends of both (or any slot in
    // an empty set). False, and nothing changed, for any other slot.
    bool append_after(const OmDateSlot& slot, int id);
    // Puts in at the front, as safe_add does from a hint of the first
    // entry, a slot that ends before the first start (and starts not after
    // the first end). False, and nothing changed, for any other slot.
    bool prepend_before(const OmDateSlot& slot, int id);

    // Moves up to the duration from this (free) set into used and returns
    // the amount moved; see omdatesetalloc.cpp.
    OmDuration allocate(OmDateSet& used, const OmDuration& duration, const OmDate& from,
                        const OmDate& to, bool backward);
    OmDate time_after(const OmDuration& duration) const;
    OmDate time_after(const OmDate& from, const OmDuration& duration) const;
    OmDate time_before(const OmDate& to, const OmDuration& duration) const;

    std::ostream& dump(std::ostream& os, int indent) const override;
    // One "s" line per entry, in set order; reading sorts and merges.
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

private:
    // Takes the piece [s, e] out of entry i (allocation step).
    void take_piece(int& i, const OmDate& s, const OmDate& e, OmDateSet& used, OmDuration& total,
                    bool forward);
    // What cut leaves of a set in order (starts and ends ascending, no empty
    // entry) when the slot cuts every id from at or before the first start:
    // the first entries dropped and the next ones cut short, the others
    // untouched. False, and nothing changed, for any other set or slot.
    bool cut_head(const OmDateSlot& slot);
    // Cuts the given slots out of the entries; cutters with id < 0 cut every
    // entry, others only the entries of their id.
    void cut(const std::vector<OmDateSetEntry>& cutters);
    // The same, given the set's extent (not empty) and cutters.
    void cut(const std::vector<OmDateSetEntry>& cutters, const OmDateSlot& span);
    void merge_passes(std::vector<OmDateSetEntry*>& entries) const;
    // Whether the entries hold no empty slot and merge_passes would join
    // none of them.
    bool nothing_to_merge() const;
    // Merges the non-empty entries (sorted when asked: then put in set order
    // again after merging) and makes them the set's entries.
    void finish_cleanup(std::vector<OmDateSetEntry*>& entries, bool sorted);

    // What the fast searches may assume: every entry ok and countable in
    // microseconds, the entries in ascending order of start, and no entry
    // longer than m_maxLength. With m_endsSorted, the ends ascend too, no
    // entry ends before it starts, and the list's copies of block ends are
    // exact.
    enum E_Order { E_OrderUnknown, E_OrderSorted, E_OrderUnsorted };
    void order_forget() { m_order = E_OrderUnknown; }
    void order_entry_changed(int index);
    // As order_entry_changed, for an entry the list has just keyed.
    void order_entry_placed(int index);
    // The same for the slot s between the given neighbours (null at an end
    // of the set), whose end has a key when end_keyed.
    void order_slot_placed(const OmDateSlot& s, bool end_keyed, const OmDateSlot* prev,
                           const OmDateSlot* next);
    bool order_sorted() const;
    // Makes the list's copies of the ends on the way. With set_order, false
    // when the entries may not be in the set order of a sort.
    bool order_recompute(bool set_order = false) const;
    // Fast path only: the first index whose start is later than the date
    // (or, with inclusive, not earlier than it).
    int first_start_after(const OmDate& date, bool inclusive) const;
    // The first index from which pred (of an index) is false, pred being
    // true on a prefix that reaches at least to from; usually a step or two
    // from there.
    template <class P> int partition_from(int from, P pred) const;
    // Fast path only (the order sorted): the first index whose entry could
    // end at or after the date; callers test the ends of what follows.
    int first_end_after(const OmDate& date) const;
    // The walk shared by safe_find and safe_rfind, which differ only in the
    // end of the slots they compare with.
    int position(const OmDate& date, int i, bool bisect, bool backward) const;
    // The bisection of position over entries whose starts and ends ascend.
    int bisect_ordered(const OmDate& date, std::uint64_t key, int i, bool backward) const;
    void insert_entry(int index, OmDateSetEntry* entry);
    void remove_entry(int index);

    OmDateSetEntryList m_slot;
    std::vector<OmDateSetEntry> m_bulkSlot;
    bool m_keepDuration = false;

    mutable E_Order m_order = E_OrderSorted;
    mutable std::int64_t m_maxLength = 0; // microseconds
    mutable bool m_endsSorted = true;
};

std::ostream& operator<<(std::ostream& os, const OmDateSet& set);
