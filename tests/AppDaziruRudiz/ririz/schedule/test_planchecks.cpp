// Whole plans checked from the outside: generated projects of several shapes
// (chains across resources, predecessors on an overloaded person, weekly
// blocking and typed meetings, holidays, leave, fixed plans) are planned, and
// a checker that knows only what the generator made - not the scheduler's
// own sets - counts broken dependencies, double bookings, work outside
// working time, work left short while its person has time it could use,
// work that starts later than it could while its person sits idle, a due
// missed while work that could have gone after it held its time, work of a
// higher priority waiting while lower work that could have gone after it
// takes the time (each at the priority it runs at: its own, or the highest
// of what waits for it), late work waiting behind work of no higher
// priority with time to spare, and a due missed while work that is late
// anyway took the time it needed.
// The same projects planned again and again, in place and on a copy read
// from their text, give one plan. Beside them, a weekly meeting worked by
// hand.
#include "AppDaziruRudiz/ririz/display/ririzdisplay.h"
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entrystatedigest.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/entrywalk.h"
#include "AppDaziruRudiz/ririz/inplacedigest.h"
#include "AppDaziruRudiz/ririz/project/lookahead.h"
#include "AppDaziruRudiz/ririz/schedule/timeallocator.h"
#include "LibCore/textstr/format.h"
#include "LibDatabase/db/engine/omdbchecker.h"
#include "LibDatabase/db/engine/omupdatecounter.h"
#include "bench/planrules.h"
#include "bench/projectgenerator.h"
#include "calendartest.h"

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using Seconds = std::int64_t;

struct Span {
    Seconds start = 0;
    Seconds end = 0;
};

// A moment as the seconds of its wall-clock time on the user's clock, as if
// that clock were UTC: the checker's days and hours are the user's, in any
// zone the suite runs in.
Seconds wall(const OmDate& d)
{
    // On the user's clock at that moment, whatever zone the date was last
    // shown in: two dates of one moment read the same.
    OmDate local(d);
    local.set_timezone(OmDate::C_LocalTime);
    return OmDateUtils::ignore_zone(local).get_time_t();
}

// The moment a wall-clock time of the user's clock names.
OmDate from_wall(Seconds t)
{
    const std::time_t at = static_cast<std::time_t>(t);
    std::tm tm{};
    gmtime_r(&at, &tm);
    return pdate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min);
}

Span span_of(const OmDateSlot& s)
{
    return {wall(s.m_start), wall(s.m_end)};
}

// One leaf task as the checker sees it.
struct Leaf {
    int id = 0;
    std::string title;
    int resource = -1;
    bool support = false;
    bool open = false;
    bool repeating = false;
    double priority = 0; // as entered, or its parent's when higher
    Seconds need = 0;    // work not covered by fixed plans
    Seconds start_after = -1;
    Seconds due = -1;
    std::vector<Span> predicted;
    std::vector<Span> fixed;
    Seconds predicted_total() const
    {
        Seconds t = 0;
        for (const Span& s : predicted) {
            t += s.end - s.start;
        }
        return t;
    }
};

struct Findings {
    int broken = 0;         // starts before work it waits for is done
    int after_unplaced = 0; // planned although what it waits for is not, and not reported
    int double_booked = 0;
    int off_work = 0;
    int too_early = 0;    // before its start-after date
    int left_short = 0;   // not all its work planned, though its person has time it could use
    int waits_idle = 0;   // starts later than it could while its person is free
    int waits_begun = 0;  // begun, then waits while its person is free
    int missed_due = 0;   // late, though its person had the time free before the due
    int given_away = 0;   // late, though work that could have gone after it held the time
    int held_back = 0;    // waits while lower work that could have gone after it takes the time
    int behind_slack = 0; // late while work with time to spare that could go after it went first
    int lost_to_late = 0; // late, though work late anyway held the time it needed
    int dependencies = 0; // checked
    std::vector<std::string> samples;
    void note(int& count, const std::string& text)
    {
        ++count;
        if (samples.size() < 8) {
            samples.push_back(text);
        }
    }
    std::string text() const
    {
        std::ostringstream os;
        os << broken << " broken of " << dependencies << ", " << after_unplaced
           << " after unplaced, " << double_booked << " double booked, " << off_work
           << " outside working time, " << too_early << " before their start-after date, "
           << left_short << " left short with time free, " << waits_idle
           << " waiting while their person is free, " << waits_begun
           << " begun and then waiting while their person is free, " << missed_due
           << " late with the time free before their due, " << given_away
           << " late while work that could have gone after them held the time, " << held_back
           << " waiting while lower work that could have gone after them took the time, "
           << behind_slack << " late behind work with time to spare that could have gone after, "
           << lost_to_late << " late while work late anyway held the time they needed";
        for (const std::string& s : samples) {
            os << "\n  " << s;
        }
        return os.str();
    }
};

// A moment of the checker's clock in full: a finding's dates read alike
// whatever the week the suite runs in.
std::string when(Seconds t)
{
    return OmDate::from_time_t(t, 0).to_string("%a %d-%b-%Y %H:%M");
}

// A due is not given away: a task that ends after its due finds no work
// of its person and kind, in the time it could have used (from the earliest
// it could start to its due), that could have gone after it instead, in at
// least the hours it came late. Such work, moved into the late task's later
// time, would end no later than the late task ends now; it could go when
// that is no later than its own due (or the end of the planning range when
// it has none) and no later than the start of anything that waits for it.
// Time held by work that would then miss its own due, or hold up what
// follows it, is not counted: that work needs it as much.
template <class Waited, class InFull, class Earliest>
int due_given_away(const std::map<int, Leaf>& leaves,
                   const std::map<int, std::vector<int>>& waits_for, const Waited& waited,
                   const InFull& planned_in_full, const Earliest& earliest_start, Seconds until,
                   Findings& f)
{
    std::map<int, std::vector<int>> waited_by;
    for (const auto& w : waits_for) {
        for (int id : w.second) {
            waited_by[id].push_back(w.first);
        }
    }
    std::map<int, std::vector<const Leaf*>> of_person;
    for (const auto& entry : leaves) {
        of_person[entry.second.resource].push_back(&entry.second);
    }
    int found = 0;
    for (const auto& entry : leaves) {
        const Leaf& d = entry.second;
        if (!d.open || d.repeating || d.due < 0 || !planned_in_full(d.id) ||
            d.predicted.back().end <= d.due) {
            continue;
        }
        Seconds earliest = 0;
        if (!earliest_start(d, earliest) || earliest >= d.due) {
            continue;
        }
        Seconds late = 0;
        for (const Span& s : d.predicted) {
            late += std::max<Seconds>(0, s.end - std::max(s.start, d.due));
        }
        const Seconds ends = d.predicted.back().end;
        Seconds movable = 0;
        std::string givers;
        for (const Leaf* w : of_person[d.resource]) {
            if (w->id == d.id || w->support != d.support || !w->open || w->repeating ||
                !planned_in_full(w->id)) {
                continue;
            }
            Seconds held = 0;
            for (const Span& s : w->predicted) {
                held += std::max<Seconds>(0, std::min(s.end, d.due) - std::max(s.start, earliest));
            }
            if (held == 0) {
                continue;
            }
            const Seconds moved_end = std::max(w->predicted.back().end, ends);
            bool could_go = moved_end <= (w->due >= 0 ? w->due : until);
            const auto next = waited_by.find(w->id);
            for (std::size_t k = 0; could_go && next != waited_by.end() && k < next->second.size();
                 ++k) {
                const Leaf& s = leaves.at(next->second[k]);
                could_go = !waited(s, w->id) || s.predicted.empty() ||
                           s.predicted.front().start >= moved_end;
            }
            if (could_go) {
                movable += held;
                givers += (givers.empty() ? "" : ", ") + w->title + " " +
                          std::to_string(held / 60) + " min";
            }
        }
        if (movable > 0 && movable >= late) {
            ++found;
            if (f.samples.size() < 8) {
                f.samples.push_back(d.title + " (" + std::to_string(d.id) + ") is due " +
                                    when(d.due) + " and ends " + when(ends) + ", " +
                                    std::to_string(late / 60) + " minutes late, while " + givers +
                                    " before it could have gone after it");
            }
        }
    }
    return found;
}

// Checks a planned generated project against the working week (Monday to
// Friday, 09:00-17:00 on the user's clock; with two time types "Work" ends at 16:00 and
// "Support" takes 16:00-17:00), the holidays and leave, the weekly meetings
// and the dependencies the user entered (on a task or on a parent of it).
Findings check_plan(const GeneratedProject& g, const ProjectShape& shape, Seconds from,
                    Seconds until)
{
    const Zizev& p = *g.project;
    std::map<int, Leaf> leaves;
    std::map<int, std::vector<int>> leaves_under; // entry id -> open leaf ids below it
    std::vector<std::pair<const RirizEntry*, std::vector<int>>> entered;
    std::map<int, std::vector<int>> names_of; // by leaf: what it and its parents name
    std::vector<const RirizEntry*> stack;
    for (int i = p.get_nentries() - 1; i >= 0; --i) {
        stack.push_back(p.get_entry_index(i));
    }
    // Parents before children; a second walk gathers the leaves below each.
    std::vector<const RirizEntry*> order;
    while (!stack.empty()) {
        const RirizEntry* e = stack.back();
        stack.pop_back();
        order.push_back(e);
        for (int c = e->get_nchildren() - 1; c >= 0; --c) {
            stack.push_back(e->get_child_no(c));
        }
    }
    const TimeType* support = p.get_timetype_by_name("Support");
    for (const RirizEntry* e : order) {
        if (e->get_entrytype() != 'T' || e->get_nchildren() > 0) {
            continue;
        }
        Leaf l;
        l.id = e->get_id();
        l.title = e->get_summary();
        l.resource = e->get_props().get_resource_orig();
        l.support = support != nullptr && e->timetype_pair().orig == support->get_id();
        l.open = e->get_due().get_completion_orig() < 100;
        l.repeating = e->get_repeat().is_repeating();
        for (const RirizEntry* up = e; up != nullptr; up = p.get_entry_id(up->get_parent_id())) {
            l.priority = std::max(l.priority, up->get_priority().get_priority());
        }
        Seconds fixed = 0;
        const OmDateSet& planned = e->get_plan().get_planned();
        for (int i = 0; i < planned.size(); ++i) {
            l.fixed.push_back(span_of(planned[i].m_date));
            fixed += l.fixed.back().end - l.fixed.back().start;
        }
        const OmDate& after = e->get_due().get_startafter_calc();
        const OmDate& due = e->get_due().get_due_calc();
        l.start_after = after.is_ok() ? wall(after) : -1;
        l.due = due.is_ok() ? wall(due) : -1;
        l.need = std::max<Seconds>(0, e->get_due().get_duration_orig().get_as_seconds() - fixed);
        const OmDateSet& predicted = e->get_plan().get_predicted();
        for (int i = 0; i < predicted.size(); ++i) {
            l.predicted.push_back(span_of(predicted[i].m_date));
        }
        std::sort(l.predicted.begin(), l.predicted.end(),
                  [](const Span& a, const Span& b) { return a.start < b.start; });
        leaves[l.id] = l;
        // A task waits for what it names and for what its parents name.
        std::vector<int> names;
        for (const RirizEntry* up = e; up != nullptr; up = p.get_entry_id(up->get_parent_id())) {
            const std::vector<int>& own = up->get_depend().get_depend_ids();
            names.insert(names.end(), own.begin(), own.end());
        }
        if (!names.empty()) {
            entered.emplace_back(e, names);
        }
        names_of[l.id] = names;
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        const RirizEntry* e = *it;
        std::vector<int>& below = leaves_under[e->get_id()];
        if (e->get_nchildren() == 0) {
            below.push_back(e->get_id());
        }
        for (int c = 0; c < e->get_nchildren(); ++c) {
            const std::vector<int>& more = leaves_under[e->get_child_no(c)->get_id()];
            below.insert(below.end(), more.begin(), more.end());
        }
    }

    Findings f;
    // Every open leaf with work that each task's entered dependencies name,
    // and all they wait for in turn, whatever its dates: the earliest start
    // below is then never earlier than the scheduler's own. A named task
    // that is done, or whose work fixed plans cover, is no wait itself, but
    // what it waits for is.
    std::map<int, std::vector<int>> waits_for;
    for (const auto& d : entered) {
        const int self = d.first->get_id();
        std::set<int> seen{self};
        std::vector<int> todo(d.second.rbegin(), d.second.rend());
        while (!todo.empty()) {
            const int on = todo.back();
            todo.pop_back();
            for (int id : leaves_under[on]) {
                const auto q = leaves.find(id);
                if (q == leaves.end() || !seen.insert(id).second) {
                    continue;
                }
                // A repeating task's later occurrences need all their work,
                // whatever fixed plans cover.
                if (q->second.open && (q->second.need > 0 || q->second.repeating)) {
                    waits_for[self].push_back(id);
                }
                const std::vector<int>& more = names_of[id];
                todo.insert(todo.end(), more.rbegin(), more.rend());
            }
        }
    }
    // Work that may not start before the task waiting for it is due is not
    // waited for, nor is repeating work (which occurrence counts is the
    // scheduler's choice) for the order of the two.
    const auto waited = [&leaves](const Leaf& s, int id) {
        const Leaf& q = leaves.at(id);
        return !(q.start_after >= 0 && s.due >= 0 && q.start_after >= s.due);
    };
    // Dependencies: a planned successor starts once everything it waits for
    // is planned and done.
    for (const auto& d : entered) {
        const Leaf& s = leaves[d.first->get_id()];
        if (!s.open || s.repeating || s.predicted.empty()) {
            continue;
        }
        for (int id : waits_for[s.id]) {
            const Leaf& q = leaves.at(id);
            if (q.repeating || !waited(s, id)) {
                continue;
            }
            ++f.dependencies;
            if (q.predicted_total() < q.need) {
                if (!p.get_checker().has_error(s.id)) {
                    f.note(f.after_unplaced, s.title + " is planned from " +
                                                 when(s.predicted.front().start) + " but " +
                                                 q.title + " is not planned");
                }
                continue;
            }
            if (s.predicted.front().start < q.predicted.back().end) {
                f.note(f.broken, s.title + " starts " + when(s.predicted.front().start) +
                                     " before " + q.title + " ends " +
                                     when(q.predicted.back().end));
            }
        }
    }

    // Blocked time per resource: the weekly meetings over the window.
    std::map<int, std::vector<Span>> blocked;
    for (const GeneratedProject::Weekly& w : g.weekly) {
        for (Span s = span_of(w.first); s.start < until; s.start += 7 * 86400, s.end += 7 * 86400) {
            blocked[w.resource].push_back(s);
        }
    }
    std::set<Seconds> holidays;
    for (const OmDateSlot& h : g.holidays) {
        holidays.insert(wall(h.m_start) / 86400);
    }
    const bool two_types = shape.timetypes >= 2;
    for (const auto& entry : leaves) {
        const Leaf& l = entry.second;
        for (const Span& s : l.predicted) {
            const Seconds day = s.start / 86400;
            const Seconds weekday = (day + 4) % 7; // 1 January 1970 was a Thursday
            const Seconds from_hour = l.support ? 16 * 3600 : 9 * 3600;
            const Seconds to_hour = l.support ? 17 * 3600 : (two_types ? 16 : 17) * 3600;
            bool ok = (s.end - 1) / 86400 == day && weekday >= 1 && weekday <= 5 &&
                      s.start - day * 86400 >= from_hour && s.end - day * 86400 <= to_hour &&
                      holidays.count(day) == 0 && s.start >= from && s.end <= until;
            for (const auto& leave : g.leave) {
                const Span off = span_of(leave.second);
                if (leave.first == l.resource && s.start < off.end && off.start < s.end) {
                    ok = false;
                }
            }
            if (!ok) {
                f.note(f.off_work, l.title + " is planned " + when(s.start) + " - " + when(s.end) +
                                       " outside working time");
            }
            if (!l.repeating && s.start < l.start_after) {
                f.note(f.too_early, l.title + " is planned " + when(s.start) +
                                        ", before its start-after date " + when(l.start_after));
            }
        }
    }

    // No two pieces of work, nor work and a meeting or a fixed plan, at one
    // time for one person.
    struct Booking {
        Span span;
        bool predicted;
        std::string what;
    };
    std::map<int, std::vector<Booking>> booked;
    for (const auto& entry : leaves) {
        const Leaf& l = entry.second;
        for (const Span& s : l.predicted) {
            booked[l.resource].push_back({s, true, l.title});
        }
        for (const Span& s : l.fixed) {
            booked[l.resource].push_back({s, false, l.title + " (fixed)"});
        }
    }
    for (const auto& b : blocked) {
        for (const Span& s : b.second) {
            booked[b.first].push_back({s, false, "meeting"});
        }
    }
    for (auto& b : booked) {
        std::vector<Booking>& list = b.second;
        std::sort(list.begin(), list.end(),
                  [](const Booking& x, const Booking& y) { return x.span.start < y.span.start; });
        for (std::size_t i = 0; i < list.size(); ++i) {
            for (std::size_t j = i + 1; j < list.size() && list[j].span.start < list[i].span.end;
                 ++j) {
                if (list[i].predicted || list[j].predicted) {
                    f.note(f.double_booked, list[i].what + " and " + list[j].what + " both at " +
                                                when(list[j].span.start));
                }
            }
        }
    }

    // A working day of a person: a weekday, no holiday, no leave.
    const auto works_on = [&](int resource, Seconds day) {
        const Seconds weekday = (day + 4) % 7;
        if (weekday < 1 || weekday > 5 || holidays.count(day) > 0) {
            return false;
        }
        return std::none_of(g.leave.begin(), g.leave.end(), [&](const auto& leave) {
            const Span away = span_of(leave.second);
            return leave.first == resource && away.start <= day * 86400 && day * 86400 < away.end;
        });
    };
    // The working hours of a task's kind on a day.
    const auto hours_on = [two_types](const Leaf& l, Seconds day) {
        return Span{day * 86400 + (l.support ? 16 : 9) * 3600,
                    day * 86400 + (l.support ? 17 : (two_types ? 16 : 17)) * 3600};
    };
    // Free working time of a task's kind for its person from one moment
    // to another: no booking, meeting, holiday or leave. Pieces under a
    // quarter hour are left out, as work starts on the minute after the
    // present. `first_free` takes the start of the first piece.
    const auto free_between = [&](const Leaf& l, Seconds begin, Seconds end, Seconds& first_free) {
        const std::vector<Booking>& taken = booked[l.resource];
        Seconds free = 0;
        first_free = -1;
        for (Seconds day = begin / 86400; day * 86400 < end; ++day) {
            if (!works_on(l.resource, day)) {
                continue;
            }
            const Span open = hours_on(l, day);
            Seconds at = std::max(open.start, begin);
            const Seconds to = std::min(open.end, end);
            // Free pieces between the bookings, which are sorted by start.
            for (const Booking& b : taken) {
                if (at >= to) {
                    break;
                }
                if (b.span.end <= at || b.span.start >= to) {
                    continue;
                }
                if (b.span.start - at >= 900) {
                    free += b.span.start - at;
                    first_free = first_free < 0 ? at : first_free;
                }
                at = std::max(at, b.span.end);
            }
            if (to - at >= 900) {
                free += to - at;
                first_free = first_free < 0 ? at : first_free;
            }
        }
        return free;
    };
    // The earliest a task could start: its start-after date, the present,
    // and the end of all it waits for; none when it waits for work not all
    // planned, or for repeating work (whose occurrence counts is the
    // scheduler's choice).
    const auto planned_in_full = [&leaves](int id) {
        const Leaf& q = leaves.at(id);
        return !q.repeating && q.predicted_total() >= q.need && !q.predicted.empty();
    };
    const auto earliest_start = [&](const Leaf& l, Seconds& earliest) {
        earliest = std::max(from, l.start_after);
        for (int id : waits_for[l.id]) {
            if (!waited(l, id)) {
                continue;
            }
            if (!planned_in_full(id)) {
                return false;
            }
            earliest = std::max(earliest, leaves.at(id).predicted.back().end);
        }
        return true;
    };
    for (const auto& entry : leaves) {
        const Leaf& l = entry.second;
        if (!l.open || l.repeating || l.need == 0) {
            continue;
        }
        Seconds earliest = 0;
        if (!earliest_start(l, earliest)) {
            continue;
        }
        Seconds first_free = -1;
        if (l.predicted_total() < l.need) {
            // No task is left short while its person has working time of
            // its kind free after the earliest it could start.
            const Seconds free = free_between(l, earliest, until, first_free);
            if (free > 0) {
                f.note(f.left_short, l.title + " has " + std::to_string(l.predicted_total() / 60) +
                                         " of " + std::to_string(l.need / 60) +
                                         " minutes planned, though its person is free from " +
                                         when(first_free) + " (" + std::to_string(free / 3600) +
                                         " h in all) after it may start " + when(earliest));
            }
            continue;
        }
        // A due is missed only where the person had no room before it: the
        // work booked after the due did not fit into the time free between
        // the earliest start and the due.
        if (l.due > earliest && l.predicted.back().end > l.due) {
            Seconds late = 0;
            for (const Span& s : l.predicted) {
                late += std::max<Seconds>(0, s.end - std::max(s.start, l.due));
            }
            const Seconds room = free_between(l, earliest, l.due, first_free);
            if (room >= late) {
                f.note(f.missed_due, l.title + " (" + std::to_string(l.id) + ") is due " +
                                         when(l.due) + " and ends " + when(l.predicted.back().end) +
                                         ", " + std::to_string(late / 60) +
                                         " minutes late, though " + "its person is free from " +
                                         when(first_free) + " (" + std::to_string(room / 60) +
                                         " minutes in all) before");
            }
        }
    }
    f.given_away =
        due_given_away(leaves, waits_for, waited, planned_in_full, earliest_start, until, f);

    // Priorities and dues against the time they could have had. A person's
    // two kinds of time are apart; a due is handed back along the links
    // through the person's working time less the meetings.
    std::map<int, planrules::Work> work;
    for (const auto& [id, l] : leaves) {
        if (!l.open) {
            continue;
        }
        planrules::Work& w = work[id];
        w.id = id;
        w.name = l.title;
        w.person = 2 * l.resource + (l.support ? 1 : 0);
        w.priority = l.priority;
        w.effort = l.need;
        w.due = l.due;
        for (int on : waits_for[id]) {
            if (waited(l, on)) {
                w.waits.push_back(on);
            } else if (l.repeating) {
                // An occurrence due after the other starts still waits.
                w.starts_after.push_back(on);
            }
        }
        Seconds earliest = 0;
        w.booked = planned_in_full(id);
        w.ready = w.booked && earliest_start(l, earliest) ? earliest : -1;
        for (const Span& s : l.predicted) {
            w.spans.push_back({s.start, s.end});
        }
    }
    std::map<std::pair<int, Seconds>, std::vector<Span>> meetings_on; // by resource and day
    for (const auto& b : blocked) {
        for (const Span& s : b.second) {
            meetings_on[{b.first, s.start / 86400}].push_back(s);
        }
    }
    for (auto& day : meetings_on) {
        std::sort(day.second.begin(), day.second.end(),
                  [](const Span& a, const Span& b) { return a.start < b.start; });
    }
    const auto latest = [&](const planrules::Work& w, Seconds limit) {
        const Leaf& l = leaves.at(w.id);
        const auto open = [&](Seconds day, std::vector<planrules::Span>& spans) {
            if (!works_on(l.resource, day)) {
                return;
            }
            Seconds at = hours_on(l, day).start;
            const Seconds to = hours_on(l, day).end;
            const auto taken = meetings_on.find({l.resource, day});
            if (taken != meetings_on.end()) {
                for (const Span& m : taken->second) {
                    if (m.start > at && at < to) {
                        spans.push_back({at, std::min(m.start, to)});
                    }
                    at = std::max(at, m.end);
                }
            }
            if (to > at) {
                spans.push_back({at, to});
            }
        };
        return planrules::latest_start(limit, w.effort, open);
    };
    const planrules::Limits limits = planrules::limits_of(work, until, from, latest);
    const auto shown = [](Seconds t) { return when(t); };
    // Nor does a task wait while its person has an hour or more free
    // between the earliest it could start and its start, nor once begun
    // between two of its pieces.
    const auto free = [&](const planrules::Work& w, Seconds begin, Seconds end,
                          Seconds& first_free) {
        return free_between(leaves.at(w.id), begin, end, first_free);
    };
    const planrules::Found idle = planrules::idle_first(work, free, shown, 4);
    const planrules::Found begun = planrules::begun_wait(work, free, shown, 4);
    const planrules::Found held = planrules::priority_held_back(work, limits, until, shown, 4);
    const planrules::Found behind = planrules::late_behind_slack(work, limits, until, shown, 4);
    const planrules::Found lost = planrules::due_lost_to_late_work(work, limits, until, shown, 4);
    f.waits_idle = idle.count;
    f.waits_begun = begun.count;
    f.held_back = held.count;
    f.behind_slack = behind.count;
    f.lost_to_late = lost.count;
    for (const planrules::Found* found : {&idle, &begun, &held, &behind, &lost}) {
        f.samples.insert(f.samples.end(), found->samples.begin(), found->samples.end());
    }
    return f;
}

struct ShapeCase {
    const char* name;
    void (*adjust)(ProjectShape&);
};

ProjectShape base_shape()
{
    ProjectShape s;
    s.open_tasks = 250;
    s.resources = 4;
    s.lookahead = "6 months";
    s.depend_share = 0.4;
    s.depend_on_done = 0; // parents among them could close a circle through an ancestor
    s.fixed_plan_share = 0;
    return s;
}

const ShapeCase kShapes[] = {
    {"chains across people",
     [](ProjectShape& s) {
         s.chain_share = 0.6;
         s.load = 0.6;
     }},
    {"busy predecessors",
     [](ProjectShape& s) {
         s.busy_share = 0.5;
         s.chain_share = 0.3;
         s.load = 0.7;
     }},
    {"overloaded with overdue work",
     [](ProjectShape& s) {
         s.load = 1.3;
         s.overdue_share = 0.2;
         s.depend_share = 0.3;
         s.seed = 7;
     }},
    {"one type, many holidays and leave",
     [](ProjectShape& s) {
         s.timetypes = 1;
         s.holidays = 25;
         s.leave_blocks = 8;
         s.chain_share = 0.4;
         s.seed = 11;
     }},
    {"fixed plans and repeats",
     [](ProjectShape& s) {
         s.fixed_plan_share = 0.15;
         s.repeat_share = 0.15;
         s.chain_share = 0.3;
         s.seed = 3;
     }},
    {"dues, start-afters and chains across people at 0.9",
     [](ProjectShape& s) {
         s = ProjectShape::race_dues(400);
         s.lookahead = "6 months";
         s.start_after_days = 120;
         s.due_after_max = 60;
     }},
    {"peer shape",
     [](ProjectShape& s) {
         s = ProjectShape::peer(700);
         s.appointments_per_week = 2;
         s.lookahead = "6 months";
         s.seed = 5;
     }},
    {"priorities and dues pulling against each other, every due able to be met",
     [](ProjectShape& s) {
         s = ProjectShape::race_pulls(300);
         s.lookahead = "6 months";
     }},
    {"high priorities undated, lower ones due weeks later, at 0.8",
     [](ProjectShape& s) {
         s = ProjectShape::race_prio(300, 0.8);
         s.lookahead = "6 months";
     }},
    {"high priorities undated, lower ones due weeks later, at 0.95",
     [](ProjectShape& s) {
         s = ProjectShape::race_prio(300, 0.95);
         s.lookahead = "6 months";
     }},
};

// One task of a plan made by hand, as the final plan shows it.
struct HandRow {
    const char* title;
    int person; // 0 the first, 1 Bob
    double hours;
    double priority;
    OmDate due;
    OmDate after;
    const char* waits_for;
    std::vector<OmDateSlot> plan;
};

// Work of a day in January 2027, from one hour to another.
OmDateSlot on_day(int d, double from = 9, double to = 17)
{
    const auto at = [d](double h) {
        return pdate(2027, 1, d, static_cast<int>(h),
                     static_cast<int>((h - static_cast<int>(h)) * 60));
    };
    return OmDateSlot(at(from), at(to));
}

class PlanCheckTest : public PlannerFixture
{
protected:
    // The checker's findings on a plan made by hand: the first person and
    // Bob, Monday 4 January 2027 09:00, working 09:00-17:00 on weekdays.
    static Findings check_by_hand(const std::vector<HandRow>& rows)
    {
        GeneratedProject g;
        g.project = open_project();
        Zizev& p = *g.project;
        p.edit_settings().set_lookahead("6 months");
        const int people[] = {p.get_resource_by_index(0)->get_id(),
                              add_resource(p, "Bob")->get_id()};
        std::map<std::string, RirizEntry*> made;
        for (const HandRow& r : rows) {
            RirizEntry* e = add_entry(p, nullptr, 'T', r.title);
            e->edit_props().set_resource_orig(people[r.person]);
            e->edit_due().set_duration_orig(hours(r.hours));
            e->edit_priority().set_priority(r.priority);
            e->edit_due().set_due_calc(r.due);
            e->edit_due().set_startafter_calc(r.after);
            if (r.waits_for != nullptr) {
                e->edit_depend().add_depend(made.at(r.waits_for)->get_id());
            }
            OmDateSet plan;
            for (const OmDateSlot& s : r.plan) {
                plan.add(s, -1);
            }
            e->edit_plan().add_predicted(OmDate(), OmDate(), plan, OmDate(), 0, OmDate(), 0,
                                         OmDuration(0));
            made[r.title] = e;
        }
        ProjectShape shape;
        shape.timetypes = 1;
        return check_plan(g, shape, wall(OmDateUtils::now()),
                          wall(p.get_settings().get_lookahead_date(true).m_end));
    }
};

TEST_F(PlanCheckTest, GeneratedPlansKeepDependenciesBookingsAndWorkingTime)
{
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        ProjectShape shape = base_shape();
        c.adjust(shape);
        GeneratedProject g = ProjectGenerator(shape).build();
        ASSERT_EQ(g.project->calculate_dependencies(), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(TimeAllocator::run(*g.project, &g.calendar), OmErrC_ok) << last_raised().text;
        const OmDateSlot window = g.project->get_settings().get_lookahead_date(true);
        const Findings f = check_plan(g, shape, wall(OmDateUtils::now()), wall(window.m_end));
        EXPECT_GT(f.dependencies, 10);
        EXPECT_EQ(f.broken + f.after_unplaced + f.double_booked + f.off_work + f.too_early +
                      f.left_short + f.waits_idle + f.waits_begun + f.missed_due + f.given_away +
                      f.held_back + f.behind_slack + f.lost_to_late,
                  0)
            << f.text();
    }
}

// A plan made here from the project's input alone, one person at a time:
// the open tasks taken in the order of a key, each as soon as all it
// waits for is placed, into its person's earliest free working time from
// the latest of the present, its start-after date and the end of what it
// waits for. By due: the key is the task's due (or the end of the range),
// or a due after it that waits for it when that is earlier. Otherwise by
// priority, highest first, a task standing as high as what waits for it.
// Counts the dues and what the plan misses, and keeps the plan.
struct OwnPlan {
    int tasks = 0;
    int links = 0;
    int dated = 0;
    int missed = 0;                         // ends after its due
    int unplaced = 0;                       // not all its work before the end of the range
    std::map<int, std::vector<Span>> spans; // by task
};

OwnPlan plan_here(const GeneratedProject& g, Seconds from, Seconds until, bool by_due)
{
    const Zizev& p = *g.project;
    struct Task {
        int id = 0;
        int person = -1;
        Seconds need = 0;
        Seconds after = -1;
        Seconds due = -1;
        double priority = 0;
        std::vector<int> waits;
        double key = 0;
        Seconds end = -1;
    };
    std::map<int, Task> tasks;
    for_each_entry(p, [&](const RirizEntry* e) {
        if (e->get_entrytype() != 'T' || e->get_nchildren() > 0 || e->is_complete() ||
            e->get_due().get_duration_orig().get_as_seconds() <= 0) {
            return;
        }
        Task t;
        t.id = e->get_id();
        t.person = e->get_props().get_resource_orig();
        t.need = static_cast<Seconds>(e->get_due().get_duration_orig().get_as_seconds());
        const OmDate& after = e->get_due().get_startafter_calc();
        const OmDate& due = e->get_due().get_due_calc();
        t.after = after.is_ok() ? wall(after) : -1;
        t.due = due.is_ok() ? wall(due) : -1;
        t.priority = e->get_priority().get_priority();
        t.waits = open_waits(p, *e);
        tasks[t.id] = t;
    });
    OwnPlan out;
    for (auto& [id, t] : tasks) {
        ++out.tasks;
        out.links += static_cast<int>(t.waits.size());
        out.dated += t.due >= 0 ? 1 : 0;
        t.key = by_due ? static_cast<double>(t.due >= 0 ? t.due : until) : -t.priority;
    }
    // A due, or a priority, is handed back to what it waits for.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto& entry : tasks) {
            for (int on : entry.second.waits) {
                Task& before = tasks.at(on);
                if (entry.second.key < before.key) {
                    before.key = entry.second.key;
                    changed = true;
                }
            }
        }
    }
    std::set<Seconds> holidays;
    for (const OmDateSlot& h : g.holidays) {
        holidays.insert(wall(h.m_start) / 86400);
    }
    const auto works = [&](int person, Seconds day) {
        const Seconds weekday = (day + 4) % 7;
        if (weekday < 1 || weekday > 5 || holidays.count(day) > 0) {
            return false;
        }
        for (const auto& leave : g.leave) {
            const Span away = span_of(leave.second);
            if (leave.first == person && away.start <= day * 86400 && day * 86400 < away.end) {
                return false;
            }
        }
        return true;
    };
    std::map<int, std::vector<Span>> busy; // per person, by start
    std::set<int> placed;
    while (placed.size() < tasks.size()) {
        Task* next = nullptr;
        for (auto& entry : tasks) {
            Task& t = entry.second;
            const bool ready = placed.count(t.id) == 0 &&
                               std::all_of(t.waits.begin(), t.waits.end(),
                                           [&placed](int on) { return placed.count(on) > 0; });
            if (ready && (next == nullptr || t.key < next->key)) {
                next = &t;
            }
        }
        if (next == nullptr) {
            break; // a circle of links, which the shapes do not make
        }
        Task& t = *next;
        placed.insert(t.id);
        Seconds at = std::max({from + 60, t.after});
        for (int on : t.waits) {
            at = std::max(at, tasks.at(on).end);
        }
        std::vector<Span>& taken = busy[t.person];
        Seconds left = t.need;
        for (Seconds day = at / 86400; left > 0 && day * 86400 < until; ++day) {
            if (!works(t.person, day)) {
                continue;
            }
            Seconds begin = std::max(at, day * 86400 + 9 * 3600);
            const Seconds close = std::min(until, day * 86400 + 17 * 3600);
            while (left > 0 && begin < close) {
                // The first booking that ends after the begin.
                auto b = std::find_if(taken.begin(), taken.end(),
                                      [begin](const Span& s) { return s.end > begin; });
                if (b != taken.end() && b->start <= begin) {
                    begin = b->end;
                    continue;
                }
                const Seconds stop =
                    std::min({close, b != taken.end() ? b->start : close, begin + left});
                if (stop <= begin) {
                    break;
                }
                taken.insert(b, Span{begin, stop});
                out.spans[t.id].push_back({begin, stop});
                left -= stop - begin;
                t.end = stop;
                begin = stop;
            }
        }
        if (left > 0) {
            ++out.unplaced;
            t.end = until;
        } else if (t.due >= 0 && t.end > t.due) {
            ++out.missed;
        }
    }
    return out;
}

// What a user is shown of the plan, one line per entry: the tree's
// columns, the predicted work, the dates it was planned between and where
// the due date came from.
std::vector<std::string> shown_plan(const Zizev& p)
{
    std::vector<std::string> out;
    for_each_entry(p, [&](const RirizEntry* e) {
        std::ostringstream line;
        line << e->get_id();
        for (int c = 0; c < RirizDisplay::C_ColumnCount; ++c) {
            line << " | " << RirizDisplay::get_column_value(c, *e);
        }
        const EntryPlan& plan = e->get_plan();
        line << " | due " << e->get_due().get_due_calc().to_string("%C") << " from "
             << e->get_due().get_due_id() << " | must " << plan.get_muststart().to_string("%C")
             << " ideal " << plan.get_plannedstart().to_string("%C") << " |";
        for (int i = 0; i < plan.get_predicted().size(); ++i) {
            const OmDateSlot& s = plan.get_predicted()[i].m_date;
            line << ' ' << s.m_start.get_time_t() << '-' << s.m_end.get_time_t();
        }
        out.push_back(line.str());
    });
    return out;
}

// The lines of two plans that differ, a few of them.
std::string differences(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    std::ostringstream os;
    int shown = 0;
    for (std::size_t i = 0; i < std::max(a.size(), b.size()) && shown < 6; ++i) {
        const std::string x = i < a.size() ? a[i] : "(none)";
        const std::string y = i < b.size() ? b[i] : "(none)";
        if (x != y) {
            os << "\n  " << x << "\n  " << y;
            ++shown;
        }
    }
    return os.str();
}

// The rule that a due is not given away, on small plans made by hand.
TEST_F(PlanCheckTest, ADueGivenAwayIsFoundFromTheFinalPlan)
{
    const OmDate none;
    const OmDate march31 = pdate(2027, 3, 31, 17);
    const OmDate wednesday = pdate(2027, 1, 6, 17);
    const std::vector<OmDateSlot> week = {on_day(4), on_day(5), on_day(6), on_day(7), on_day(8)};
    struct Case {
        const char* name;
        std::vector<HandRow> rows;
        int given_away;
    };
    const Case cases[] = {
        {"high, due late, takes the week before low's due",
         {{"High", 0, 40, 90, march31, none, nullptr, week},
          {"Low", 0, 8, 30, wednesday, none, nullptr, {on_day(11)}}},
         1},
        {"the same with high undated: the end of the range is its due",
         {{"High", 0, 40, 90, none, none, nullptr, week},
          {"Low", 0, 8, 30, wednesday, none, nullptr, {on_day(11)}}},
         1},
        {"high moves round low's place: both dues met",
         {{"High",
           0,
           40,
           90,
           march31,
           none,
           nullptr,
           {on_day(4), on_day(5), on_day(7), on_day(8), on_day(11)}},
          {"Low", 0, 8, 30, wednesday, none, nullptr, {on_day(6)}}},
         0},
        {"high would miss its own due Friday if it went after low",
         {{"High", 0, 40, 90, pdate(2027, 1, 8, 17), none, nullptr, week},
          {"Low", 0, 8, 30, wednesday, none, nullptr, {on_day(11)}}},
         0},
        {"high would hold up Bob's work that follows it",
         {{"High", 0, 40, 90, none, none, nullptr, week},
          {"Low", 0, 8, 30, wednesday, none, nullptr, {on_day(11)}},
          {"Next", 1, 8, 50, none, none, "High", {on_day(11)}}},
         0},
        {"low waits for high",
         {{"High", 0, 40, 90, none, none, nullptr, week},
          {"Low", 0, 8, 30, wednesday, none, "High", {on_day(11)}}},
         0},
        {"low may start Wednesday: high's Wednesday is enough",
         {{"High", 0, 40, 90, none, none, nullptr, week},
          {"Low", 0, 8, 30, wednesday, pdate(2027, 1, 6, 9), nullptr, {on_day(11)}}},
         1},
        {"low may start Wednesday 13:00: high holds less than low is late",
         {{"High", 0, 40, 90, none, none, nullptr, week},
          {"Low", 0, 8, 30, wednesday, pdate(2027, 1, 6, 13), nullptr, {on_day(11)}}},
         0},
        {"equal priorities: the undated first in the file goes first",
         {{"First", 0, 16, 50, none, none, nullptr, {on_day(4), on_day(5)}},
          {"Second", 0, 16, 50, pdate(2027, 1, 5, 17), none, nullptr, {on_day(6), on_day(7)}}},
         1},
        {"what could go after holds less than the late hours, the rest is needed",
         {{"Loose", 0, 4, 90, none, none, nullptr, {on_day(4, 9, 13)}},
          {"Tight",
           0,
           12,
           90,
           pdate(2027, 1, 5, 17),
           none,
           nullptr,
           {on_day(4, 13, 17), on_day(5)}},
          {"Late", 0, 8, 30, pdate(2027, 1, 5, 17), none, nullptr, {on_day(6)}}},
         0},
        {"late only because the week is full of its own due's work",
         {{"Other", 0, 16, 50, pdate(2027, 1, 5, 17), none, nullptr, {on_day(4), on_day(5)}},
          {"Late", 0, 8, 30, pdate(2027, 1, 5, 17), none, nullptr, {on_day(6)}}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Findings f = check_by_hand(c.rows);
        EXPECT_EQ(f.given_away, c.given_away) << f.text();
    }
}

// The rules that higher priorities do not wait for lower work that could
// go after them, and that work late anyway does not take the time a due
// that could be met needs, on small plans made by hand.
TEST_F(PlanCheckTest, PriorityHeldBackAndADueLostToLateWorkAreFoundFromTheFinalPlan)
{
    const OmDate none;
    const auto due = [](int d, double h) { return on_day(d, h, h + 1).m_start; };
    struct Case {
        const char* name;
        std::vector<HandRow> rows;
        int held_back;
        int lost_to_late;
    };
    const Case cases[] = {
        // Priority held back.
        {"high, ready at once, waits a day behind undated low",
         {{"Low", 0, 8, 30, none, none, nullptr, {on_day(4)}},
          {"High", 0, 8, 90, none, none, nullptr, {on_day(5)}}},
         1,
         0},
        {"the same with low due weeks later",
         {{"Low", 0, 8, 30, due(29, 17), none, nullptr, {on_day(4)}},
          {"High", 0, 8, 90, none, none, nullptr, {on_day(5)}}},
         1,
         0},
        {"high begun, then interrupted by low",
         {{"High", 0, 16, 90, none, none, nullptr, {on_day(4), on_day(6)}},
          {"Low", 0, 8, 30, none, none, nullptr, {on_day(5)}}},
         1,
         0},
        {"high and mid ready behind one task, mid first though what follows it has slack",
         {{"First", 0, 8, 50, none, none, nullptr, {on_day(4)}},
          {"High", 0, 8, 90, none, none, "First", {on_day(6)}},
          {"Mid", 0, 8, 50, none, none, "First", {on_day(5)}},
          {"After mid", 0, 8, 50, due(15, 17), none, "Mid", {on_day(7)}}},
         1,
         0},
        {"low's own due needs the time",
         {{"Low", 0, 8, 30, due(4, 17), none, nullptr, {on_day(4)}},
          {"High", 0, 8, 90, none, none, nullptr, {on_day(5)}}},
         0,
         0},
        {"a due handed back along the link needs it, though Bob's work starts later",
         {{"Low", 0, 8, 30, none, none, nullptr, {on_day(4)}},
          {"Next", 1, 16, 30, due(6, 17), none, "Low", {on_day(6), on_day(7)}},
          {"High", 0, 8, 90, none, none, nullptr, {on_day(5)}}},
         0,
         0},
        {"Bob's work waits for low",
         {{"Low", 0, 8, 30, none, none, nullptr, {on_day(4)}},
          {"Next", 1, 8, 50, none, none, "Low", {on_day(5)}},
          {"High", 0, 8, 90, none, none, nullptr, {on_day(5)}}},
         0,
         0},
        {"high waits for Bob's work, not for low",
         {{"Before", 1, 8, 50, none, none, nullptr, {on_day(4)}},
          {"High", 0, 8, 90, none, none, "Before", {on_day(5)}},
          {"Low", 0, 8, 30, none, none, nullptr, {on_day(4)}}},
         0,
         0},
        {"high may start only on Tuesday",
         {{"Low", 0, 8, 30, none, none, nullptr, {on_day(4)}},
          {"High", 0, 8, 90, none, due(5, 9), nullptr, {on_day(5)}}},
         0,
         0},
        {"equal priorities",
         {{"One", 0, 8, 50, none, none, nullptr, {on_day(4)}},
          {"Two", 0, 8, 50, none, none, nullptr, {on_day(5)}}},
         0,
         0},
        {"low after high",
         {{"High", 0, 8, 90, none, none, nullptr, {on_day(4)}},
          {"Low", 0, 8, 30, none, none, nullptr, {on_day(5)}}},
         0,
         0},
        // A due lost to late work: a report of 7 hours due Tuesday 10:00
        // and a task of 3 hours due at 10:00 on Monday, which it cannot
        // meet; only one of them can be on time.
        {"the task late anyway takes the report's morning",
         {{"New", 0, 3, 50, due(4, 10), none, nullptr, {on_day(4, 9, 12)}},
          {"Report", 0, 7, 50, due(5, 10), none, nullptr, {on_day(4, 12, 17), on_day(5, 9, 11)}}},
         0,
         1},
        {"the same with the late task of a higher priority",
         {{"New", 0, 3, 90, due(4, 10), none, nullptr, {on_day(4, 9, 12)}},
          {"Report", 0, 7, 50, due(5, 10), none, nullptr, {on_day(4, 12, 17), on_day(5, 9, 11)}}},
         0,
         1},
        {"the report first, only the task late anyway is late",
         {{"Report", 0, 7, 50, due(5, 10), none, nullptr, {on_day(4, 9, 16)}},
          {"New", 0, 3, 50, due(4, 10), none, nullptr, {on_day(4, 16, 17), on_day(5, 9, 11)}}},
         0,
         0},
        {"the other task meets its own due",
         {{"New", 0, 3, 50, due(4, 12), none, nullptr, {on_day(4, 9, 12)}},
          {"Report", 0, 7, 50, due(5, 10), none, nullptr, {on_day(4, 12, 17), on_day(5, 9, 11)}}},
         0,
         0},
        {"the late task's time would not have been enough",
         {{"New", 0, 1, 50, due(4, 9.5), none, nullptr, {on_day(4, 9, 10)}},
          {"Report", 0, 9, 50, due(4, 17), none, nullptr, {on_day(4, 10, 17), on_day(5, 9, 11)}}},
         0,
         0},
        {"Bob's work waits for the late task",
         {{"New", 0, 3, 50, due(4, 10), none, nullptr, {on_day(4, 9, 12)}},
          {"After new", 1, 4, 50, none, none, "New", {on_day(4, 12, 16)}},
          {"Report", 0, 7, 50, due(5, 10), none, nullptr, {on_day(4, 12, 17), on_day(5, 9, 11)}}},
         0,
         0},
        {"the late task works only after the due",
         {{"Other", 0, 4, 50, due(4, 13), none, nullptr, {on_day(4, 9, 13)}},
          {"Report", 0, 4, 50, due(4, 13), none, nullptr, {on_day(4, 13, 17)}},
          {"Old", 0, 2, 50, due(4, 9.5), none, nullptr, {on_day(5, 9, 11)}}},
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Findings f = check_by_hand(c.rows);
        EXPECT_EQ(f.held_back, c.held_back) << f.text();
        EXPECT_EQ(f.lost_to_late, c.lost_to_late) << f.text();
    }
}

// Work that something of higher priority waits for runs at that priority:
// it is not lower work while a task of that priority waits, whether the
// higher work waits for it directly, further down the links or in a loop,
// or only starts after it (repeating work: each occurrence has a window of
// its own, but none can go before it is done).
TEST(PlanRulesTest, WorkRunsAtTheHighestPriorityOfWhatWaitsForIt)
{
    struct Row {
        int id;
        double priority;
        std::vector<int> waits;
        std::vector<int> starts_after;
        double works_at;
    };
    struct Case {
        const char* name;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"a chain up to high", {{1, 30, {}, {}, 90}, {2, 50, {1}, {}, 90}, {3, 90, {2}, {}, 90}}},
        {"the higher of two that wait",
         {{1, 30, {}, {}, 70}, {2, 50, {1}, {}, 50}, {3, 70, {1}, {}, 70}}},
        {"high waits for nothing lower", {{1, 90, {}, {}, 90}, {2, 30, {1}, {}, 30}}},
        {"a loop high waits for",
         {{1, 30, {2}, {}, 90}, {2, 40, {1}, {}, 90}, {3, 90, {1}, {}, 90}}},
        {"high only starts after it", {{1, 30, {}, {}, 90}, {2, 90, {}, {1}, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::map<int, planrules::Work> work;
        for (const Row& r : c.rows) {
            planrules::Work& w = work[r.id];
            w.id = r.id;
            w.priority = r.priority;
            w.waits = r.waits;
            w.starts_after = r.starts_after;
        }
        const planrules::Limits limits = planrules::limits_of(
            work, 0, 0, [](const planrules::Work&, planrules::Seconds limit) { return limit; });
        const std::map<int, double> working = planrules::working_priorities(
            work, limits, [](const planrules::Work& w) { return w.priority; });
        for (const Row& r : c.rows) {
            EXPECT_EQ(working.at(r.id), r.works_at) << "task " << r.id;
        }
    }
}

// The smallest plan found where time that held work gives up goes past
// the highest priority: Ann's 900, due on Wednesday morning, and a 500
// whose successor has two weeks of slack become ready at once behind
// Bob's work, where a 700 due on Tuesday is held. The 700 moves earlier
// at its turn; the 500 must not take the time before the 900.
TEST_F(PlanCheckTest, AHighPriorityReadyAtOnceIsNotPutBehindWorkWithSlack)
{
    struct Task {
        const char* title;
        double hours;
        double priority;
        OmDate due;
        const char* waits_for;
    };
    const OmDate none;
    const Task tasks[] = {
        {"First", 4, 500, none, nullptr},
        {"Urgent", 8, 900, pdate(2027, 1, 6, 9), "First"},
        {"Slack", 4, 500, none, "First"},
        {"After slack", 8, 500, pdate(2027, 1, 20, 17), "Slack"},
        {"Held", 4, 700, pdate(2027, 1, 5, 13), nullptr},
    };
    GeneratedProject g;
    g.project = open_project();
    Zizev& p = *g.project;
    p.edit_settings().set_lookahead("6 months");
    const int ann = p.get_resource_by_index(0)->get_id();
    const int bob = add_resource(p, "Bob")->get_id();
    std::map<std::string, RirizEntry*> made;
    for (const Task& t : tasks) {
        RirizEntry* e = add_entry(p, nullptr, 'T', t.title);
        e->edit_props().set_resource_orig(made.empty() ? bob : ann);
        e->edit_due().set_duration_orig(hours(t.hours));
        e->edit_priority().set_priority(t.priority);
        e->edit_due().set_due_orig(t.due);
        if (t.waits_for != nullptr) {
            e->edit_depend().add_depend(made.at(t.waits_for)->get_id());
        }
        made[t.title] = e;
    }
    p.force_recalculate(true, true, true, true);
    ASSERT_EQ(p.recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;
    std::string plan;
    for (const Task& t : tasks) {
        const OmDateSet& set = made.at(t.title)->get_plan().get_predicted();
        plan += std::string("\n  ") + t.title + ":";
        for (int i = 0; i < set.size(); ++i) {
            plan +=
                " " + when(wall(set[i].m_date.m_start)) + " - " + when(wall(set[i].m_date.m_end));
        }
    }
    ProjectShape shape;
    shape.timetypes = 1;
    const Findings f = check_plan(g, shape, wall(OmDateUtils::now()),
                                  wall(p.get_settings().get_lookahead_date(true).m_end));
    EXPECT_EQ(f.held_back, 0) << f.text() << plan;
}

// Where every due can be met at once, none is missed: the shape's dues are
// met by a plan made here, due first (priority first, some are missed, so
// priorities pull against them), and the scheduler's plan meets them too.
TEST_F(PlanCheckTest, WhereEveryDueCanBeMetAtOnceNoneIsMissed)
{
    ProjectShape shape = ProjectShape::race_pulls(300);
    shape.lookahead = "6 months";
    GeneratedProject g = ProjectGenerator(shape).build();
    const OmDateSlot window = g.project->get_settings().get_lookahead_date(true);
    const Seconds from = wall(OmDateUtils::now());
    const Seconds until = wall(window.m_end);
    const OwnPlan by_due = plan_here(g, from, until, true);
    EXPECT_EQ(by_due.tasks, 300);
    EXPECT_GT(by_due.dated, 150);
    EXPECT_GT(by_due.links, 50);
    ASSERT_EQ(by_due.missed + by_due.unplaced, 0) << "the shape's dues cannot all be met";
    const OwnPlan by_priority = plan_here(g, from, until, false);
    EXPECT_GT(by_priority.missed, 10);

    ASSERT_EQ(g.project->calculate_dependencies(), OmErrC_ok) << last_raised().text;
    ASSERT_EQ(TimeAllocator::run(*g.project, &g.calendar), OmErrC_ok) << last_raised().text;
    int late = 0;
    Seconds late_hours = 0;
    std::string shown;
    for_each_entry(*g.project, [&](const RirizEntry* e) {
        const OmDate& due = e->get_due().get_due_calc();
        const OmDateSet& planned = e->get_plan().get_predicted();
        if (e->get_nchildren() > 0 || !due.is_ok() || planned.size() == 0) {
            return;
        }
        const Seconds end = wall(planned[planned.size() - 1].m_date.m_end);
        if (end > wall(due)) {
            late_hours += end - wall(due);
            if (++late <= 5) {
                shown += "\n  " + e->get_summary() + " is due " + when(wall(due)) + " and ends " +
                         when(end);
            }
        }
    });
    EXPECT_EQ(late, 0) << "of " << by_due.dated << " dues, " << late_hours / 3600
                       << " h from due to end in all" << shown;
    const Findings f = check_plan(g, shape, from, until);
    EXPECT_EQ(f.given_away, 0) << f.text();
}

// Where high priorities have no due and lower ones have dues weeks away,
// every due can be met with the high priorities first: a plan made here,
// highest priority first, keeps the links and the working time and meets
// every due, at both loads.
TEST_F(PlanCheckTest, EveryDueCanBeMetWithTheHighPrioritiesFirst)
{
    for (const double load : {0.8, 0.95}) {
        SCOPED_TRACE(load);
        ProjectShape shape = ProjectShape::race_prio(300, load);
        shape.lookahead = "6 months";
        GeneratedProject g = ProjectGenerator(shape).build();
        const Seconds from = wall(OmDateUtils::now());
        const Seconds until = wall(g.project->get_settings().get_lookahead_date(true).m_end);
        const OwnPlan own = plan_here(g, from, until, false);
        EXPECT_EQ(own.tasks, 300);
        EXPECT_GT(own.dated, 90);
        EXPECT_GT(own.links, 50);
        EXPECT_EQ(own.missed + own.unplaced, 0)
            << own.missed << " missed, " << own.unplaced << " unplaced";
        int high = 0;
        int high_dated = 0;
        for_each_entry(*g.project, [&](const RirizEntry* e) {
            if (e->get_nchildren() == 0 && e->get_priority().get_priority() >= 70) {
                ++high;
                high_dated += e->get_due().get_due_calc().is_ok() ? 1 : 0;
            }
        });
        EXPECT_GT(high, 120);
        EXPECT_EQ(high_dated, 0);
        // The plan itself, read by the checker: links, bookings and
        // working time kept.
        for (const auto& [id, spans] : own.spans) {
            OmDateSet plan;
            for (const Span& s : spans) {
                plan.add(OmDateSlot(from_wall(s.start), from_wall(s.end)), -1);
            }
            g.project->get_entry_id(id)->edit_plan().add_predicted(
                OmDate(), OmDate(), plan, OmDate(), 0, OmDate(), 0, OmDuration(0));
        }
        const Findings f = check_plan(g, shape, from, until);
        EXPECT_GT(f.dependencies, 50);
        EXPECT_EQ(f.broken + f.after_unplaced + f.double_booked + f.off_work + f.too_early, 0)
            << f.text();
    }
}

// The first pass gives the plan every later one gives: a second and a
// third pass in place with nothing changed, and a copy read from the
// project's text as the background thread reads it, show the same plan,
// dates and columns. Generated shapes, and four tasks where what one
// person waits for decides who goes first.
TEST_F(PlanCheckTest, RepeatedPassesGiveThePlanOfTheFirst)
{
    // A full pass in place, as Recalculate runs it.
    const auto recalculate_in_place = [](Zizev& p) {
        p.force_recalculate(true, true, true, true);
        ASSERT_EQ(p.recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok) << last_raised().text;
    };
    const auto check = [&](Zizev& p) {
        recalculate_in_place(p);
        const std::vector<std::string> first = shown_plan(p);
        for (const char* pass : {"second pass", "third pass"}) {
            recalculate_in_place(p);
            const std::vector<std::string> again = shown_plan(p);
            EXPECT_TRUE(again == first) << pass << differences(first, again);
        }
        const std::unique_ptr<Zizev> copy = OmInPlaceDigest::recalculated_copy(p);
        const std::vector<std::string> copied = shown_plan(*copy);
        EXPECT_TRUE(copied == first) << "copy" << differences(first, copied);
    };
    for (const ShapeCase& c : kShapes) {
        SCOPED_TRACE(c.name);
        ProjectShape shape = base_shape();
        c.adjust(shape);
        GeneratedProject g = ProjectGenerator(shape).build();
        g.project->edit_calendar() = g.calendar;
        check(*g.project);
    }
    {
        SCOPED_TRACE("four tasks");
        // Monday 4 January 2027, 09:00. The first person has A (4 hours,
        // priority 30), B (8 hours, 70) and C (16 hours, 50); Bob's D (8
        // hours, 70) waits for A. A is raised above D, so it goes first,
        // and Bob starts once it is done: on the first day, every pass.
        std::unique_ptr<Zizev> p = open_project();
        p->edit_settings().set_lookahead("4 weeks");
        const int first = p->get_resource_by_index(0)->get_id();
        const int bob = add_resource(*p, "Bob")->get_id();
        struct Task {
            const char* title;
            double hours;
            double priority;
            int person;
        };
        std::map<std::string, RirizEntry*> made;
        for (const Task& t : {Task{"A", 4, 30, first}, Task{"B", 8, 70, first},
                              Task{"C", 16, 50, first}, Task{"D", 8, 70, bob}}) {
            RirizEntry* e = add_entry(*p, nullptr, 'T', t.title);
            e->edit_props().set_resource_orig(t.person);
            e->edit_due().set_duration_orig(hours(t.hours));
            e->edit_priority().set_priority(t.priority);
            made[t.title] = e;
        }
        made["D"]->edit_depend().add_depend(made["A"]->get_id());
        check(*p);
        const auto extent = [&made](const char* title) {
            return made.at(title)->get_plan().get_predicted().extent();
        };
        EXPECT_EQ(extent("A"), OmDateSlot(pdate(2027, 1, 4, 9, 1), pdate(2027, 1, 4, 13, 1)));
        EXPECT_EQ(extent("D").m_start, pdate(2027, 1, 4, 13, 1));
        EXPECT_EQ(extent("B").m_start, pdate(2027, 1, 4, 13, 1));
    }
}

// A weekly meeting worked by hand.
class WeeklyMeetingTest : public CalendarFixture
{
};

TEST_F(WeeklyMeetingTest, TaskDueAtTheSecondMeetingIsNotPlannedOverIt)
{
    // Monday 4 January 2027, 09:00. Ann meets every Monday 09:00-17:00
    // (Blocking), so the whole of each Monday is taken. A day's work due at
    // the end of the second Monday has Tuesday to Friday of the first week
    // and nothing of the second Monday.
    project->edit_settings().set_lookahead("2 months");
    Resource* ann = add_resource(*project, "Ann");
    ASSERT_EQ(ann->edit_calendar().setup_defaults(false, false, *work), OmErrC_ok);
    RirizEntry* meeting = add_entry(*project, nullptr, 'A', "Weekly review");
    meeting->edit_etime().set_orig_date(OmDateSlot(pdate(2027, 1, 4, 9), pdate(2027, 1, 4, 17)));
    meeting->edit_etime().recalculate_date();
    meeting->edit_props().set_resource_orig(ann->get_id());
    meeting->timetype_pair().orig = TimeType::C_BlockingTimeTypeId;
    meeting->timetype_pair().calc = TimeType::C_BlockingTimeTypeId;
    meeting->edit_repeat().set_type(OmDateRepeat::Repeat_Days);
    meeting->edit_repeat().set_interval(7);
    meeting->edit_repeat().apply_seed_slot(meeting->get_etime().get_calc_date(), false);
    // A task of 36 hours due at the end of the second meeting: Tuesday to
    // Friday give 32 hours, so 4 hours fall after the due date - on
    // Tuesday 12 January, never on Monday 11 January.
    RirizEntry* report = add_entry(*project, nullptr, 'T', "Report");
    report->edit_due().set_duration_orig(hours(36));
    report->edit_due().recalculate_duration(true);
    report->edit_due().set_due_calc(pdate(2027, 1, 11, 17));
    report->edit_props().set_resource_orig(ann->get_id());
    report->timetype_pair().orig = work->get_id();
    report->timetype_pair().calc = work->get_id();
    ASSERT_EQ(TimeAllocator::run(*project, &defaults), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(slots_of(&report->get_plan().get_predicted()),
              (std::vector<OmDateSlot>{hours_of(2027, 1, 5, 9, 17), hours_of(2027, 1, 6, 9, 17),
                                       hours_of(2027, 1, 7, 9, 17), hours_of(2027, 1, 8, 9, 17),
                                       hours_of(2027, 1, 12, 9, 13)}));
    // The project's own free-time question leaves out every meeting too.
    OmDateSet free;
    ASSERT_EQ(project->get_free_time(free, OmDateSlot(pdate(2027, 1, 4), pdate(2027, 1, 26)), -1,
                                     false, OmDuration(0)),
              OmErrC_ok);
    for (int week = 0; week < 3; ++week) {
        const OmDate monday = pdate(2027, 1, 4 + 7 * week, 12);
        EXPECT_EQ(free.query_range(OmDateSlot(monday, monday + OmDuration(3600)), -1),
                  OmDuration(0))
            << "week " << week;
    }
}
TEST_F(WeeklyMeetingTest, WithoutSeveralUsersOnlyTheFirstAndNamedResourcesGetTime)
{
    // The first resource always has working time; without the several-users
    // feature another has it only when some entry's work is given to it.
    // The new project's own resource comes first.
    ASSERT_GE(project->get_nresources(), 1);
    Resource* first = project->get_resource_by_index(0);
    Resource* idle = add_resource(*project, "Idle");
    Resource* named = add_resource(*project, "Named");
    for (Resource* r : {first, idle, named}) {
        ASSERT_EQ(r->edit_calendar().setup_defaults(false, false, *work), OmErrC_ok);
    }
    RirizEntry* job = add_entry(*project, nullptr, 'T', "Job");
    job->edit_due().set_duration_orig(hours(2));
    job->edit_due().recalculate_duration(true);
    job->edit_props().set_resource_orig(named->get_id());
    job->timetype_pair().orig = work->get_id();
    job->timetype_pair().calc = work->get_id();
    const OmDate from = pdate(2027, 1, 4);
    const OmDate to = pdate(2027, 1, 11);
    const auto hours_of_work = [&](const Resource* r) {
        const OmDateSet* set = r->get_avail_time().get_dateset("Work");
        return set != nullptr ? set->duration().get_as_seconds() / 3600 : 0;
    };
    struct Case {
        bool several;
        std::int64_t first, idle, named;
    };
    for (const Case& c : {Case{true, 40, 40, 40}, Case{false, 40, 0, 40}}) {
        project->edit_settings().enable_feature(Zizev::C_FeatureMultiUser, c.several);
        ASSERT_EQ(TimeAllocator::allocate_project_times(*project, defaults, from, to), OmErrC_ok);
        EXPECT_EQ(hours_of_work(first), c.first) << c.several;
        EXPECT_EQ(hours_of_work(idle), c.idle) << c.several;
        EXPECT_EQ(hours_of_work(named), c.named) << c.several;
    }
}

TEST_F(WeeklyMeetingTest, UnusableLookaheadPlansAsIfEmpty)
{
    // A negative period would give a window with no end, and a text the
    // date reader cannot read no window at all: a file holding one plans
    // over the window of an empty look-ahead, and planning by itself is off.
    RirizSettings& settings = project->edit_settings();
    settings.set_lookahead("");
    const OmDateSlot empty = settings.get_lookahead_date(false);
    const char* const bad[] = {"-3 weeks", "banana", "12 mths", "0 days", "40 years"};
    for (const char* text : bad) {
        settings.set_lookahead(text);
        EXPECT_FALSE(lookahead_is_valid(text)) << text;
        EXPECT_FALSE(plans_ahead(settings)) << text;
        EXPECT_EQ(settings.get_lookahead_date(false), empty) << text;
    }
    for (const char* text : {"3 months", "1 year", "2 weeks"}) {
        settings.set_lookahead(text);
        EXPECT_TRUE(plans_ahead(settings)) << text;
        const OmDateSlot window = settings.get_lookahead_date(true);
        EXPECT_GT(window.m_end, window.m_start) << text;
    }
    // A two-task project with a negative look-ahead plans at once.
    settings.set_lookahead("-3 weeks");
    Resource* ann = add_resource(*project, "Ann");
    ASSERT_EQ(ann->edit_calendar().setup_defaults(false, false, *work), OmErrC_ok);
    for (const char* title : {"One", "Two"}) {
        RirizEntry* t = add_entry(*project, nullptr, 'T', title);
        t->edit_due().set_duration_orig(hours(3));
        t->edit_due().recalculate_duration(true);
        t->edit_props().set_resource_orig(ann->get_id());
        t->timetype_pair().orig = work->get_id();
        t->timetype_pair().calc = work->get_id();
    }
    ASSERT_EQ(TimeAllocator::run(*project, &defaults), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(project->get_entry_index(1)->get_plan().get_predicted().duration(), hours(3));
}
} // namespace

// Everything an entry holds, one line per value, every entry of the tree;
// the stamp of an entry's last full pass is left out (it is the entry's own
// change stamp, which differs from project to project) and checked to be so.
std::map<int, std::vector<std::string>> entry_states(const Zizev& p)
{
    std::map<int, std::vector<std::string>> out;
    for_each_entry(p, [&](const RirizEntry* e) {
        EXPECT_EQ(e->last_recalculate(), e->get_last_update()) << e->get_id();
        std::ostringstream text;
        e->dump(text, 0);
        std::istringstream in(text.str());
        std::vector<std::string>& lines = out[e->get_id()];
        for (std::string line; std::getline(in, line);) {
            if (line.find("lastRecalculate:") == std::string::npos) {
                lines.push_back(line);
            }
        }
        // With what the entry holds as a stored object: its alert, its
        // notifications and its tags.
        std::ostringstream state;
        EntryStateDigest::write(state, *e, EntryStateDigest::E_WithoutStamps);
        lines.push_back(state.str());
    });
    return out;
}

// A plan loaded from the background copy with what the copy's phases worked
// out from it holds, entry by entry and value by value, what loading the
// plan alone and running the phases here gives.
TEST_F(PlanCheckTest, APlanLoadedWithItsWorkedOutValuesIsWhatThePhasesGiveHere)
{
    // The shapes, each also with the dates a user enters, which the text
    // keeps: due soon and planned late, many tasks are urgent.
    std::vector<std::pair<const ShapeCase*, bool>> cases;
    for (const ShapeCase& c : kShapes) {
        cases.emplace_back(&c, false);
        cases.emplace_back(&c, true);
    }
    for (const auto& [c, entered] : cases) {
        SCOPED_TRACE(std::string(c->name) + (entered ? ", dates entered" : ""));
        ProjectShape shape = base_shape();
        c->adjust(shape);
        shape.entered_dates = entered;
        GeneratedProject g = ProjectGenerator(shape).build();
        g.project->edit_calendar() = g.calendar;
        std::ostringstream text;
        ASSERT_EQ(g.project->write(text, 0, true, "", -1), OmErrC_ok);
        // Two live projects from one file, each with a background copy
        // recalculated as the thread does it. Their own thread runs, paused,
        // as the window's does: their first pass hands the plan over and
        // works out its values without it.
        const auto open_live = [&] {
            auto p = std::make_unique<Zizev>();
            std::istringstream in(text.str());
            EXPECT_EQ(p->read(in, false, true), OmErrC_ok) << last_raised().text;
            EXPECT_EQ(p->initialise(true), OmErrC_ok) << last_raised().text;
            EXPECT_EQ(p->start_recalc_thread(OmThread::E_ThreadPriority(0)), OmErrC_ok);
            p->pause_background(true);
            EXPECT_EQ(p->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
            return p;
        };
        const auto copy_of = [](const Zizev& live, long& read) {
            std::ostringstream copied;
            EXPECT_EQ(live.write(copied, 0, true, "", -1), OmErrC_ok);
            auto copy = std::make_unique<Zizev>();
            copy->set_background_copy(true);
            std::istringstream in(copied.str());
            EXPECT_EQ(copy->read(in, false, true), OmErrC_ok) << last_raised().text;
            EXPECT_EQ(copy->initialise(true), OmErrC_ok) << last_raised().text;
            read = OmUpdateCounter::get_counter(false);
            copy->force_recalculate(true, true, true, true);
            EXPECT_EQ(copy->recalculate(OmDatabase::E_RecalcChanges), OmErrC_ok);
            EXPECT_EQ(copy->calc_display_order(), OmErrC_ok);
            return copy;
        };
        const std::unique_ptr<Zizev> ran = open_live();
        const std::unique_ptr<Zizev> took = open_live();
        long read = 0;
        const std::unique_ptr<Zizev> first = copy_of(*ran, read);
        const std::unique_ptr<Zizev> second = copy_of(*took, read);
        // Each with the copy's findings in place of its own, as a load
        // takes them: the alerts read them.
        const auto take_findings = [](Zizev& live, const Zizev& copy) {
            live.edit_checker().clear_error(-1);
            ASSERT_EQ(live.edit_checker().upload(copy.get_checker()), OmErrC_ok);
        };
        take_findings(*ran, *first);
        for (int i = 0; i < ran->get_nentries(); ++i) {
            ASSERT_EQ(ran->get_entry_index(i)->load_predicted(*first, read), OmErrC_ok);
        }
        ASSERT_EQ(ran->recalculate_entries(), OmErrC_ok);
        ASSERT_EQ(ran->calc_display_order(), OmErrC_ok);
        take_findings(*took, *second);
        ASSERT_TRUE(took->adopt_worked_out(*second, read));

        const auto expected = entry_states(*ran);
        const auto actual = entry_states(*took);
        ASSERT_EQ(actual.size(), expected.size());
        int differing = 0;
        for (const auto& [id, lines] : expected) {
            const auto found = actual.find(id);
            ASSERT_NE(found, actual.end()) << id;
            if (found->second != lines && ++differing <= 3) {
                ADD_FAILURE() << "entry " << id << differences(lines, found->second);
            }
        }
        EXPECT_EQ(differing, 0);
        ran->stop_recalc_thread();
        took->stop_recalc_thread();
    }
}
