#include "availtimecache.h"

#include "AppDaziruRudiz/ririz/entry/entryappointments.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omidstring.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdatedetails.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibDate/date/omrepeatconfig.h"
#include "LibDate/dateset/omdateset.h"
#include "LibDate/dateset/omdatesetgroup.h"
#include "calendardays.h"
#include "resource.h"
#include "resourcecalendar.h"
#include "timetype.h"
#include "workdaylist.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
// A working day as the walk left it: its slices' slots, in order, are the
// pieces from begin to end.
struct Day {
    OmDate midnight;
    OmDateDetails details;
    int kind;
    int begin;
    int end;
};
struct Slot {
    int name;
    OmDateSlot slot;
};

// What one resource's days were made from, the days and what they give.
struct Held {
    ResourceCalendar calendar;
    OmDate first; // the midnights of the first and last day walked
    OmDate last;
    std::vector<Day> days;
    std::vector<Slot> pieces;
    std::vector<std::vector<int>> kinds; // the time types of a day, by kind
    // The days' sets, less the busy time and the fixed plans they were
    // last given, and work days, before the window's ends were cut. The
    // window moves with the clock while the appointments and plans mostly
    // stay; taking them out before or after the ends are cut leaves the
    // same entries.
    OmDateSetGroup less;
    OmDateSet lessBusy;
    OmDateSet lessPlanned;
    WorkDayList workdays;
    long round = 0;
};
} // namespace

// An appointment's occurrences in a window, with what they were made from;
// the person's work days only when the rule asked about them.
struct Occurrences {
    OmDateRepeat rule;
    OmDateSlot date;
    OmDateSlot window;
    int resource = 0;
    int timetype = 0;
    bool askedDays = false;
    std::uint64_t stamp = 0; // the owner's time, 0 for none
    std::vector<OmDateSlot> found;
};

// The entry's answers, noting whether the rule asked which days are
// working days: most rules step by the calendar alone.
class DaysWatch : public OmRepeatConfig
{
public:
    explicit DaysWatch(const OmRepeatConfig& entry) : m_entry(entry) {}
    bool is_workday(const OmDateDetails& day, const std::string& timetype) const override
    {
        asked = true;
        return m_entry.is_workday(day, timetype);
    }
    bool timetypes_used() const override { return m_entry.timetypes_used(); }
    OmIdString get_timetypes() const override { return m_entry.get_timetypes(); }
    int get_capability() const override { return m_entry.get_capability(); }

    mutable bool asked = false;

private:
    const OmRepeatConfig& m_entry;
};

// The last allocation completed, as it left each resource.
struct Settled {
    bool valid = false;
    OmDate start;
    OmDate end;
    struct Seen {
        bool present; // a resource at this index, not a gap
        int id;
        std::uint64_t stamp;
        OmDate first;
        OmDate last;
        // The calendar of a resource whose days are not held.
        std::shared_ptr<const ResourceCalendar> calendar;
    };
    std::vector<Seen> resources;
    std::vector<int> busy;
    std::vector<OmDateSlot> busySlots;
};

struct AvailTimeCache::Impl {
    bool primed = false;
    int zone = 0;
    std::string zoneName; // the computer's zone, for local time
    ResourceCalendar defaults;
    std::vector<std::pair<int, std::string>> types;
    std::vector<std::string> names;
    std::unordered_map<int, Held> held;
    long round = 0;

    // The allocation open.
    const ResourceCalendar* roundDefaults = nullptr;
    const Zizev* ririz = nullptr;
    OmDate start;
    OmDate end;
    std::unique_ptr<CalendarDays> days; // made once a resource needs new days
    std::vector<int> nameOf;            // the days' name index to names
    int made = 0;
    Settled settled;

    // The appointments' occurrences, by entry id, and those asked for in the
    // walk open; the zone and time types they were made under.
    std::unordered_map<int, Occurrences> occurrences;
    std::unordered_map<int, Occurrences> asked;
    int occurrenceZone = 0;
    std::string occurrenceZoneName;
    std::vector<std::pair<int, std::string>> occurrenceTypes;
    int occurrencesMade = 0;

    void forget_days()
    {
        settled.valid = false;
        primed = false;
        held.clear();
        names.clear();
        types.clear();
        defaults.set_defaults(false);
    }

    // The time types as the project has them now.
    static std::vector<std::pair<int, std::string>> types_of(const Zizev& ririz)
    {
        std::vector<std::pair<int, std::string>> types;
        for (int i = 0; i < ririz.get_ntimetypes(); ++i) {
            if (const TimeType* t = ririz.get_timetype_by_index(i)) {
                types.emplace_back(t->get_id(), t->get_name());
            }
        }
        return types;
    }
    static std::string zone_name()
    {
        const char* tz = std::getenv("TZ");
        return tz != nullptr ? tz : "";
    }

    const CalendarDays& window_days()
    {
        if (!days) {
            days = std::make_unique<CalendarDays>(start, end, *roundDefaults, *ririz);
        }
        return *days;
    }
    int name_of(const CalendarDays& d, int index)
    {
        const auto i = static_cast<std::size_t>(index);
        if (nameOf.size() <= i) {
            nameOf.resize(static_cast<std::size_t>(d.get_nnames()), -1);
        }
        if (nameOf[i] < 0) {
            const std::string& name = d.name(index);
            const auto found = std::find(names.begin(), names.end(), name);
            nameOf[i] = static_cast<int>(found - names.begin());
            if (found == names.end()) {
                names.push_back(name);
            }
        }
        return nameOf[i];
    }
    static int kind_of(Held& h, const std::vector<int>& timetypes)
    {
        const auto found = std::find(h.kinds.begin(), h.kinds.end(), timetypes);
        if (found != h.kinds.end()) {
            return static_cast<int>(found - h.kinds.begin());
        }
        h.kinds.push_back(timetypes);
        return static_cast<int>(h.kinds.size()) - 1;
    }
    // The working days of the window's days first up to stop, added to out
    // with their slots.
    int make(const Resource& resource, Held& h, int first, int stop, std::vector<Day>& out,
             std::vector<Slot>& pieces)
    {
        const CalendarDays& d = window_days();
        made += std::max(0, stop - first);
        return d.walk(resource.get_calendar(), *roundDefaults, first, stop,
                      [&](int i, const CalendarDays::Slices& s) -> int {
                          const CalendarDays::Day& day = d.day(i);
                          Day kept{day.midnight, day.details, kind_of(h, s.timetypes),
                                   static_cast<int>(pieces.size()), 0};
                          for (const CalendarDays::Slices::Slice& slice : s.slices) {
                              pieces.push_back({name_of(d, slice.name),
                                                OmDateSlot(d.moment(slice.start, i),
                                                           d.moment(slice.end, i), true)});
                          }
                          kept.end = static_cast<int>(pieces.size());
                          out.push_back(kept);
                          return OmErrC_ok;
                      });
    }
    // The held days' sets and work days, as the calendar's walk adds them.
    int assemble(const Held& h, int resource, OmDateSetGroup& group, WorkDayList& workdays) const
    {
        group.set_defaults(true);
        workdays.set_defaults(true);
        std::vector<OmDateSet*> sets(names.size(), nullptr);
        for (const Day& day : h.days) {
            workdays.add_day(day.details, h.kinds[static_cast<std::size_t>(day.kind)]);
            for (int k = day.begin; k < day.end; ++k) {
                const Slot& s = h.pieces[static_cast<std::size_t>(k)];
                OmDateSet*& set = sets[static_cast<std::size_t>(s.name)];
                if (set == nullptr) {
                    const std::string& name = names[static_cast<std::size_t>(s.name)];
                    OM_PROPAGATE(group.add(s.slot, resource, name, true));
                    set = group.get_dateset(name);
                } else {
                    set->bulk_add(s.slot, resource);
                }
            }
        }
        return group.finish_bulk_add();
    }
};

AvailTimeCache::AvailTimeCache() : impl(std::make_unique<Impl>()) {}

AvailTimeCache::~AvailTimeCache() = default;

void AvailTimeCache::begin(const ResourceCalendar& defaults, const Zizev& ririz,
                           const OmDate& start, const OmDate& end)
{
    Impl& d = *impl;
    d.settled.valid = false;
    const int zone = omlocale()->get_timezone();
    const std::string zoneName = Impl::zone_name();
    std::vector<std::pair<int, std::string>> types = Impl::types_of(ririz);
    if (!d.primed || zone != d.zone || zoneName != d.zoneName || types != d.types ||
        !(defaults == d.defaults)) {
        // The appointments' occurrences keep their own guard.
        d.forget_days();
        d.primed = true;
        d.zone = zone;
        d.zoneName = zoneName;
        d.types = std::move(types);
        d.defaults = defaults;
    }
    ++d.round;
    d.roundDefaults = &defaults;
    d.ririz = &ririz;
    d.start = start;
    d.end = end;
    d.days.reset();
    d.nameOf.clear();
    d.made = 0;
}

int AvailTimeCache::allocate(Resource& resource, const OmDateSet* busy, const OmDateSet* planned,
                             bool* plannedTaken)
{
    Impl& d = *impl;
    if (plannedTaken != nullptr) {
        *plannedTaken = false;
    }
    OmDate from = d.start;
    if (resource.get_startdate().is_ok() && resource.get_startdate() > from) {
        from = resource.get_startdate();
    }
    OmDate to = d.end;
    if (resource.get_enddate().is_ok() && resource.get_enddate() < to) {
        to = resource.get_enddate();
    }
    const bool anyBusy = busy != nullptr && busy->size() > 0;
    const auto plain = [&] {
        d.held.erase(resource.get_id());
        OM_PROPAGATE(resource.allocate_times(d.start, d.end, *d.roundDefaults, *d.ririz));
        if (anyBusy) {
            OM_PROPAGATE(resource.edit_avail_time().subtract(*busy));
        }
        return OmErrC_ok;
    };
    if (!from.is_ok() || !to.is_ok() || from > to) {
        return plain();
    }
    const OmDate m0 = CalendarDays::day_of(from, d.zone).get_date(d.zone);
    const OmDate m1 = CalendarDays::day_of(to, d.zone).get_date(d.zone);
    if (!m0.is_ok() || !m1.is_ok() || m1 < m0) {
        return plain();
    }
    const auto found = d.held.find(resource.get_id());
    if (found != d.held.end() && found->second.round == d.round) {
        // Two resources of one id: neither is kept.
        return plain();
    }
    Held& h = d.held[resource.get_id()];
    const bool known = h.round > 0 && h.calendar == resource.get_calendar();
    h.round = d.round;
    OmDateSetGroup& group = resource.edit_avail_time();
    WorkDayList& workdays = resource.edit_workday_list();
    const OmDateSet none;
    const OmDateSet& want = anyBusy ? *busy : none;
    const bool anyPlanned = planned != nullptr && planned->size() > 0;
    const OmDateSet& wantPlanned = anyPlanned ? *planned : none;
    // Made on the side and copied: a copy keeps none of the room the sets'
    // bulk additions grew, and the resource may keep its sets for many
    // allocations now.
    const auto keep = [&](OmDateSetGroup& made) {
        if (anyBusy) {
            OM_PROPAGATE(made.subtract(*busy));
        }
        if (anyPlanned) {
            OM_PROPAGATE(made.subtract(*planned));
        }
        h.less = made;
        h.lessBusy = want;
        h.lessPlanned = wantPlanned;
        group = made;
        return OmErrC_ok;
    };
    if (known && h.first == m0 && h.last == m1) {
        if (h.lessBusy == want && h.lessPlanned == wantPlanned) {
            group = h.less;
        } else {
            OmDateSetGroup made;
            WorkDayList same;
            OM_PROPAGATE(d.assemble(h, resource.get_id(), made, same));
            OM_PROPAGATE(keep(made));
        }
        workdays.assign(h.workdays);
    } else {
        if (!known) {
            h.calendar = resource.get_calendar();
            h.days.clear();
            h.pieces.clear();
            h.kinds.clear();
        }
        const CalendarDays& days = d.window_days();
        const int i0 = days.first_day(m0, to);
        const int i1 = days.first_day(m1, to);
        if (i0 < 0 || i1 < i0) {
            return plain();
        }
        std::vector<Day> kept;
        std::vector<Slot> pieces;
        const bool overlap = known && !(h.last < m0) && !(m1 < h.first);
        int before = i1 + 1; // the new days ahead of those held end here
        int after = i1 + 1;  // and those after them begin here
        if (overlap) {
            before = i0;
            if (m0 < h.first) {
                before = days.first_day(h.first, to);
            }
            after = i1 + 1;
            if (h.last < m1) {
                after = days.first_day(h.last, to) + 1;
            }
            if (before < i0 || after <= 0) {
                return plain();
            }
        }
        OM_PROPAGATE(d.make(resource, h, i0, before, kept, pieces));
        if (overlap) {
            for (const Day& day : h.days) {
                if (day.midnight < m0 || m1 < day.midnight) {
                    continue;
                }
                Day moved = day;
                moved.begin = static_cast<int>(pieces.size());
                pieces.insert(pieces.end(), h.pieces.begin() + day.begin,
                              h.pieces.begin() + day.end);
                moved.end = static_cast<int>(pieces.size());
                kept.push_back(moved);
            }
            OM_PROPAGATE(d.make(resource, h, after, i1 + 1, kept, pieces));
        }
        h.days.swap(kept);
        h.pieces.swap(pieces);
        h.first = m0;
        h.last = m1;
        OmDateSetGroup made;
        OM_PROPAGATE(d.assemble(h, resource.get_id(), made, workdays));
        h.workdays.assign(workdays);
        OM_PROPAGATE(keep(made));
    }
    OM_PROPAGATE(group.subtract(OmDateSlot(OmDateUtils::start_day(from), from, true)));
    OM_PROPAGATE(group.subtract(OmDateSlot(to, OmDateUtils::end_day(to), true)));
    // The kept days took the plans out with the busy time; the plain path
    // leaves them to the caller.
    if (plannedTaken != nullptr) {
        *plannedTaken = planned != nullptr;
    }
    return OmErrC_ok;
}

void AvailTimeCache::finish()
{
    Impl& d = *impl;
    for (auto it = d.held.begin(); it != d.held.end();) {
        it = it->second.round == d.round ? std::next(it) : d.held.erase(it);
    }
    d.days.reset();
    d.nameOf.clear();
    d.roundDefaults = nullptr;
    d.ririz = nullptr;
}

bool AvailTimeCache::settled(const ResourceCalendar& defaults, const Zizev& ririz,
                             const OmDate& start, const OmDate& end, const std::vector<int>& busy,
                             const std::vector<OmDateSlot>& busySlots)
{
    Impl& d = *impl;
    const Settled& s = d.settled;
    if (!s.valid || !d.primed || !(start == s.start) || !(end == s.end) ||
        omlocale()->get_timezone() != d.zone || Impl::zone_name() != d.zoneName ||
        !(defaults == d.defaults) || Impl::types_of(ririz) != d.types ||
        static_cast<std::size_t>(ririz.get_nresources()) != s.resources.size()) {
        return false;
    }
    for (int r = 0; r < ririz.get_nresources(); ++r) {
        const Resource* resource = ririz.get_resource_by_index(r);
        const Settled::Seen& seen = s.resources[static_cast<std::size_t>(r)];
        // By id and stamp, not address: a rebuild puts new resources in
        // place, which take over the time of those they replace, stamp and
        // all (a stamp never repeats otherwise).
        if ((resource != nullptr) != seen.present) {
            return false;
        }
        if (resource == nullptr) {
            continue;
        }
        if (resource->get_id() != seen.id || resource->get_avail_stamp() != seen.stamp ||
            !(resource->get_startdate() == seen.first) || !(resource->get_enddate() == seen.last)) {
            return false;
        }
        const ResourceCalendar* was = seen.calendar.get();
        if (was == nullptr) {
            const auto held = d.held.find(seen.id);
            if (held == d.held.end()) {
                return false;
            }
            was = &held->second.calendar;
        }
        if (!(*was == resource->get_calendar())) {
            return false;
        }
    }
    if (!(busy == s.busy && busySlots == s.busySlots)) {
        return false;
    }
    d.made = 0;
    return true;
}

void AvailTimeCache::note_settled(const Zizev& ririz, std::vector<int> busy,
                                  std::vector<OmDateSlot> busySlots)
{
    Impl& d = *impl;
    Settled& s = d.settled;
    s.resources.clear();
    for (int r = 0; r < ririz.get_nresources(); ++r) {
        const Resource* resource = ririz.get_resource_by_index(r);
        if (resource == nullptr) {
            s.resources.push_back({false, 0, 0, OmDate(), OmDate(), nullptr});
            continue;
        }
        s.resources.push_back({true, resource->get_id(), resource->get_avail_stamp(),
                               resource->get_startdate(), resource->get_enddate(), nullptr});
        const auto held = d.held.find(resource->get_id());
        if (held == d.held.end() || held->second.round != d.round) {
            s.resources.back().calendar =
                std::make_shared<const ResourceCalendar>(resource->get_calendar());
        }
    }
    s.start = d.start;
    s.end = d.end;
    s.busy = std::move(busy);
    s.busySlots = std::move(busySlots);
    s.valid = d.primed;
}

void AvailTimeCache::unsettle()
{
    impl->settled.valid = false;
}

void AvailTimeCache::clear()
{
    Impl& d = *impl;
    d.forget_days();
    d.occurrences.clear();
    d.asked.clear();
}

int AvailTimeCache::get_days_made() const
{
    return impl->made;
}

void AvailTimeCache::begin_appointments(const Zizev& ririz)
{
    Impl& d = *impl;
    const int zone = omlocale()->get_timezone();
    std::string zoneName = Impl::zone_name();
    std::vector<std::pair<int, std::string>> types = Impl::types_of(ririz);
    if (zone != d.occurrenceZone || zoneName != d.occurrenceZoneName ||
        types != d.occurrenceTypes) {
        d.occurrences.clear();
        d.occurrenceZone = zone;
        d.occurrenceZoneName = std::move(zoneName);
        d.occurrenceTypes = std::move(types);
    }
    d.asked.clear();
    d.occurrencesMade = 0;
}

void AvailTimeCache::end_appointments()
{
    Impl& d = *impl;
    d.occurrences.swap(d.asked);
    d.asked.clear();
}

int AvailTimeCache::get_appointments_made() const
{
    return impl->occurrencesMade;
}

int AvailTimeCache::appointment_slots(const RirizEntry& entry, const OmDateSlot& window,
                                      std::vector<OmDateSlot>& out)
{
    Impl& d = *impl;
    const OmDateRepeat& rule = entry.get_repeat();
    const OmDateRepeat::E_RepeatType type = rule.get_type();
    if (type == OmDateRepeat::Repeat_SetDates || type == OmDateRepeat::Repeat_Expression ||
        type == OmDateRepeat::Repeat_Choice) {
        ++d.occurrencesMade;
        return ::appointment_slots(entry, window, out);
    }
    // What the walk reads besides the rule: the person's work days, through
    // the entry's own calendar questions.
    const int resource = entry.get_props().get_resource_calc();
    const int timetype = entry.get_props().get_timetype_calc();
    const Zizev* ririz = entry.get_ririz();
    const Resource* owner = ririz != nullptr ? ririz->get_resource_by_id(resource) : nullptr;
    const std::uint64_t stamp = owner != nullptr ? owner->get_avail_stamp() : 0;
    const OmDateSlot& date = entry.get_etime().get_calc_date();
    const auto kept = d.occurrences.find(entry.get_id());
    if (kept != d.occurrences.end()) {
        Occurrences& o = kept->second;
        if (o.resource == resource && o.timetype == timetype &&
            (!o.askedDays || o.stamp == stamp) && o.date == date && o.window == window &&
            o.rule.same_rule(rule)) {
            out.insert(out.end(), o.found.begin(), o.found.end());
            // Moved over whole: the rule is not copied.
            d.asked.insert(d.occurrences.extract(kept));
            return OmErrC_ok;
        }
    }
    ++d.occurrencesMade;
    const std::size_t before = out.size();
    const DaysWatch watch(entry);
    OM_PROPAGATE(::appointment_slots(entry, window, out, &watch));
    Occurrences& o = d.asked[entry.get_id()];
    o.askedDays = watch.asked;
    o.rule = rule;
    o.date = date;
    o.window = window;
    o.resource = resource;
    o.timetype = timetype;
    o.stamp = stamp;
    o.found.assign(out.begin() + static_cast<std::ptrdiff_t>(before), out.end());
    return OmErrC_ok;
}
