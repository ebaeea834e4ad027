// The days of one allocation window as a resource calendar walks them, and
// what they share between resources: each day's midnight, window and
// fields, the default calendar's exception for it, the moments its slices
// begin and end, and each day type's slices with their time types looked
// up. The project's allocation works them out once for all its resources
// instead of once per resource and day.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateslot.h"

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class DayType;
class ResourceCalEntry;
class ResourceCalendar;
class Zizev;

class CalendarDays
{
public:
    // The days from the day of start to end in the locale's zone, as
    // allocate_times visits them; defaults is the project's calendar.
    CalendarDays(const OmDate& start, const OmDate& end, const ResourceCalendar& defaults,
                 const Zizev& ririz);
    CalendarDays(const CalendarDays&) = delete;
    CalendarDays& operator=(const CalendarDays&) = delete;
    ~CalendarDays();

    struct Day {
        OmDate midnight;
        OmDateSlot window; // midnight to 22:59:59
        OmDateDetails details;
        const ResourceCalEntry* common; // the default calendar's exception, or null
    };
    // A day type's slices whose time types exist, in order, each with the
    // index of its time type's name; and the time types a day of it works.
    struct Slices {
        struct Slice {
            int start; // the moments of start and end (moment)
            int end;
            int name;
        };
        std::vector<Slice> slices;
        std::vector<int> timetypes;
    };

    // Each working day of a calendar from day first up to stop (an index
    // past the last), with its day type's slices, in walk order; days
    // without slices are passed over. A non-zero return of visit ends the
    // walk with it.
    using Visit = std::function<int(int day, const Slices& slices)>;
    int walk(const ResourceCalendar& calendar, const ResourceCalendar& defaults, int first,
             int stop, const Visit& visit) const;

    int size() const { return static_cast<int>(m_day.size()); }
    const Day& day(int index) const { return m_day[static_cast<std::size_t>(index)]; }
    // The day a walk from the date to the end begins with, when its walk
    // is this one; -1 otherwise (another zone, or days outside these).
    int first_day(const OmDate& from, const OmDate& to) const;
    // Whether these days serve a calendar walk with these defaults now.
    bool serves(const ResourceCalendar& defaults, const Zizev& ririz) const;
    // The fields of the day a date falls on, at its midnight.
    static OmDateDetails day_of(const OmDate& date, int zone);

    // The moment a time of day is reached on the day, by the key slices
    // give for it (seconds after midnight by the wall clock: on a day whose
    // clocks change, 09:00 is still 09:00).
    const OmDate& moment(int key, int index) const;
    const Slices& slices_of(const DayType& daytype) const;
    const std::string& name(int index) const { return m_name[static_cast<std::size_t>(index)]; }
    int get_nnames() const { return static_cast<int>(m_name.size()); }

private:
    struct Moments {
        int seconds;
        std::vector<OmDate> at;
        std::vector<char> known;
    };

    const ResourceCalendar& m_defaults;
    const Zizev& m_ririz;
    int m_zone = 0;
    OmDate m_end;
    std::vector<Day> m_day;
    int moment_key(int seconds) const;

    mutable std::vector<std::unique_ptr<Moments>> m_moments;
    mutable std::unordered_map<int, int> m_momentKey; // seconds after midnight
    mutable std::unordered_map<const DayType*, std::unique_ptr<Slices>> m_slices;
    mutable std::vector<std::string> m_name;
};
