// The project's fixed times (spent sessions of every entry, planned slots of
// leaves, Blocking appointments) by resource and start, for runs of many bookings: an import or a
// timesheet submit books each session into the free time the others leave,
// and without an index every booking walks the whole project.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/dateset/omdateset.h"

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

class RirizEntry;
class Zizev;

class FixedTimesIndex
{
public:
    // Opens the index for the project on this thread; it is filled on first
    // use. An index already open for the project is shared.
    explicit FixedTimesIndex(const Zizev& project);
    ~FixedTimesIndex();
    FixedTimesIndex(const FixedTimesIndex&) = delete;
    FixedTimesIndex& operator=(const FixedTimesIndex&) = delete;

    // The index open for the project on this thread, or null.
    static FixedTimesIndex* open_for(const Zizev& project);
    // Any change of sessions or plans other than a booking: the index open
    // on this thread is filled again on its next use. Entries that come
    // into the project with times of their own, or take a new id, are taken
    // in on the next use without it.
    static void forget();
    // A booking of the entry's, already in its sessions.
    void booked(int entry, const OmDateSlot& slot, int resource);
    // What Zizev::remove_fixed does with a walk over the project.
    int remove_fixed(OmDateSet& set, int resource, bool with_spent);

private:
    struct Item {
        OmDateSlot slot;
        int entry;
        bool session;
    };
    // The entries that hold one slot: bookings of a full day pile up on the
    // same slot, which then costs one cut, not one per booking.
    struct Owners {
        std::vector<int> sessions;
        std::vector<int> plans;
    };
    struct Column {
        std::map<std::pair<OmDate, OmDate>, Owners> bySlot;
        // Slots whose dates cannot be ordered; always looked at.
        std::vector<Item> unordered;
        OmDuration longest;
    };
    void fill();
    void add(const Item& item, int resource);
    void add_entry(const RirizEntry& entry);
    // Takes in the entries whose ids the project gave out since the index
    // last looked.
    void take_new();
    const RirizEntry* live(int id) const;
    bool counts(const Item& item, bool with_spent) const;
    bool counts(const Owners& owners, bool with_spent) const;
    void cut(const Column& column, OmDateSet& set, const OmDateSlot& span, bool with_spent) const;

    const Zizev& m_project;
    FixedTimesIndex* m_outer;
    FixedTimesIndex* m_shared;
    bool m_filled = false;
    int m_nextId = 0;
    std::unordered_map<int, Column> m_columns;
    // Appointments, whose Blocking time is cut by rule on use.
    std::vector<int> m_appointments;
};
