// The calendar share of every resource's available time, kept from one
// allocation of the project to the next. The window moves with the clock,
// while what decides a resource's days (its calendar, the project's
// calendar, the time types' names, the zone) seldom changes: each resource's
// working days are kept as they were made, beside copies of what they were
// made from. A new window reuses the days it shares with the last one, works
// out only the days it adds and cuts its ends; whatever differs from the
// copies is worked out afresh.
#pragma once

#include <memory>
#include <vector>

class OmDate;
class OmDateSet;
class OmDateSlot;
class Resource;
class RirizEntry;
class ResourceCalendar;
class Zizev;

class AvailTimeCache
{
public:
    AvailTimeCache();
    AvailTimeCache(const AvailTimeCache&) = delete;
    AvailTimeCache& operator=(const AvailTimeCache&) = delete;
    ~AvailTimeCache();

    // Opens an allocation of the project's resources over the window; what
    // was kept under another project calendar, other time types or another
    // zone is dropped.
    void begin(const ResourceCalendar& defaults, const Zizev& ririz, const OmDate& start,
               const OmDate& end);
    // The resource's available time and work days, as
    // Resource::allocate_times gives them over the window opened, less the
    // busy time when there is some. Fixed plans given are taken out too when
    // the days are kept, which plannedTaken tells; the caller takes them
    // out itself otherwise.
    int allocate(Resource& resource, const OmDateSet* busy = nullptr,
                 const OmDateSet* planned = nullptr, bool* plannedTaken = nullptr);
    // Closes the allocation: resources it did not see are forgotten.
    void finish();
    void clear();

    // Whether the project's last allocation still stands as it left it: the
    // same window and calendars, the same resources untouched since and the
    // same busy times (the caller's own exact record of them). When it
    // does, no day counts as made.
    bool settled(const ResourceCalendar& defaults, const Zizev& ririz, const OmDate& start,
                 const OmDate& end, const std::vector<int>& busy,
                 const std::vector<OmDateSlot>& busySlots);
    // Notes an allocation just completed over the window opened last.
    void note_settled(const Zizev& ririz, std::vector<int> busy, std::vector<OmDateSlot> busySlots);
    void unsettle();

    // Days walked through the calendars since begin (kept days are not).
    int get_days_made() const;

    // The appointment's occurrences in the window, as appointment_slots
    // gives them, appended to out. Walking a year of a weekly rule is most
    // of an allocation that finds nothing changed, so they are kept from one
    // walk over the appointments to the next while the rule, its date, the
    // window, its person and time type and that person's work days are the
    // same. Rules whose walk reads the clock are worked out every time.
    int appointment_slots(const RirizEntry& entry, const OmDateSlot& window,
                          std::vector<OmDateSlot>& out);
    // Open and close a walk over the project's appointments: what was kept
    // under other time types or another zone is dropped at the opening,
    // and what the walk did not ask for at the closing.
    void begin_appointments(const Zizev& ririz);
    void end_appointments();
    // Occurrences worked out, not kept, since begin_appointments.
    int get_appointments_made() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};
