// The race with the TaskJuggler scheduler (tj3), whole process against whole
// process, on the same project (bench/compare_peer.sh drives it):
//
//   bench_race --write TASKS DIR   writes DIR/race-TASKS.omp (ours) and
//                                  DIR/race-TASKS.tjp (the peer's, with an
//                                  export of its bookings) from one generated
//                                  project; TASKS 1 gives the start-cost files,
//                                  "chains-N" the shape with long chains of
//                                  links across people, "dues-N" the one with
//                                  due dates, start-after dates and chains,
//                                  "pulls-N" the one whose dues can all
//                                  be met at once while priorities pull
//                                  against them, and "prio-N" / "prio95-N"
//                                  high priorities without dues beside
//                                  lower ones due weeks later, at a load of
//                                  0.8 / 0.95 ("prio-nodues-N" and
//                                  "prio95-nodues-N" with no due)
//   bench_race --plan IN OUT       loads IN, runs a full pass with the
//                                  allocation, saves OUT and its plan to
//                                  OUT.plan; prints the steps' seconds on
//                                  standard error
//   bench_race --check TASKS DIR   checks both plans (DIR/race-TASKS-out.omp.plan and
//                                  DIR/race-TASKS-tj3.tji) against the generated
//                                  project and prints each side's violations
//                                  and the end of its last booking; a fifth
//                                  argument names another plan of ours
//   bench_race --digest TASKS      plans the race project in memory, as --plan
//                                  does, and prints the plan's digest
//
// The check reads neither scheduler's code: the facts come from the
// generator, the plans from the files written, and the rules are written here.
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/timeallocator.h"
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omlocale.h"
#include "benchhome.h"
#include "benchmain.h"
#include "planrules.h"
#include "projectgenerator.h"
#include "tests/common/omtestsettings.h"
#include "tjpwriter.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

// Monday 4 January 2027, 08:58:30 UTC: both sides' first slot is 09:00.
void fix_clock()
{
    const std::int64_t micro = OmDate(2027, 0, 3, 8, 58, 30, 0, 0).get_time_t() * 1000000LL;
    OmDateUtils::set_clock([micro] { return micro; });
    omlocale()->set_timezone(0);
}

// The look-ahead of the race shape, in days, for the peer's project span.
constexpr int C_HorizonDays = 365;

double since(Clock::time_point begin)
{
    return std::chrono::duration<double>(Clock::now() - begin).count();
}

// A race project is named by its size, "1000", or by a shape and its size,
// "chains-1000".
std::string base(const std::string& dir, const std::string& name)
{
    return dir + "/race-" + name;
}

ProjectShape shape_of(const std::string& name)
{
    if (name.rfind("chains-", 0) == 0) {
        return ProjectShape::race_chains(std::atoi(name.c_str() + 7));
    }
    if (name.rfind("dues-", 0) == 0) {
        return ProjectShape::race_dues(std::atoi(name.c_str() + 5));
    }
    if (name.rfind("pulls-", 0) == 0) {
        return ProjectShape::race_pulls(std::atoi(name.c_str() + 6));
    }
    // "prio-N", "prio95-N", and either with "nodues-" before the size.
    for (const auto& [prefix, load] : {std::pair<const char*, double>{"prio-", 0.8},
                                       std::pair<const char*, double>{"prio95-", 0.95}}) {
        const std::size_t length = std::strlen(prefix);
        if (name.rfind(prefix, 0) == 0) {
            const bool dues = name.compare(length, 7, "nodues-") != 0;
            return ProjectShape::race_prio(std::atoi(name.c_str() + length + (dues ? 0 : 7)), load,
                                           dues);
        }
    }
    return ProjectShape::race(std::atoi(name.c_str()));
}

GeneratedProject generate(const std::string& name)
{
    GeneratedProject g = ProjectGenerator(shape_of(name)).build();
    g.project->edit_calendar() = g.calendar;
    return g;
}

int write(const std::string& tasks, const std::string& dir)
{
    QTemporaryDir home;
    om_bench_private_home(home);
    TestSettings settings;
    fix_clock();
    GeneratedProject g = generate(tasks);
    const std::string file = base(dir, tasks);
    {
        std::ofstream out(file + ".tjp");
        TjpWriter(g, C_HorizonDays, "race-" + tasks + "-tj3").write(out);
        if (!out) {
            std::fprintf(stderr, "%s.tjp: not written\n", file.c_str());
            return 1;
        }
    }
    g.project->set_filename(file + ".omp");
    if (g.project->save(true, false, false) != OmErrC_ok) {
        std::fprintf(stderr, "%s.omp: not saved\n", file.c_str());
        return 1;
    }
    return 0;
}

// Every leaf task of the project, parents' children in order.
template <class F> void for_each_task(const Zizev& p, F visit)
{
    std::vector<const RirizEntry*> all;
    for (int i = 0; i < p.get_nentries(); ++i) {
        all.push_back(p.get_entry_index(i));
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        const RirizEntry& e = *all[i];
        for (int c = 0; c < e.get_nchildren(); ++c) {
            all.push_back(e.get_child_no(c));
        }
        if (e.get_entrytype() == 'T' && e.get_nchildren() == 0) {
            visit(e);
        }
    }
}

int plan(const char* in, const char* out)
{
    const auto begin = Clock::now();
    QTemporaryDir home;
    om_bench_private_home(home);
    TestSettings settings;
    fix_clock();
    om_planner_register_classes();
    Zizev project;
    if (project.load(in, false, "", false, false, true) != OmErrC_ok) {
        std::fprintf(stderr, "%s: did not load\n", in);
        return 1;
    }
    const double loaded = since(begin);
    auto step = Clock::now();
    project.force_recalculate(true, true, true, true);
    if (project.recalculate(OmDatabase::E_RecalcChanges) != OmErrC_ok) {
        std::fprintf(stderr, "%s: the full pass failed\n", in);
        return 1;
    }
    const double pass = since(step);
    step = Clock::now();
    project.set_filename(out);
    if (project.save(true, false, false) != OmErrC_ok) {
        std::fprintf(stderr, "%s: not saved\n", out);
        return 1;
    }
    // The plan itself is worked out again on load, so it goes out beside
    // the project as the peer's export does: each task's booked spans.
    std::ofstream plan(std::string(out) + ".plan");
    for_each_task(project, [&plan](const RirizEntry& e) {
        const OmDateSet& predicted = e.get_plan().get_predicted();
        for (int s = 0; s < predicted.size(); ++s) {
            plan << e.get_id() << ' ' << predicted[s].m_date.m_start.get_time_t() << ' '
                 << predicted[s].m_date.m_end.get_time_t() << '\n';
        }
    });
    if (!plan) {
        std::fprintf(stderr, "%s.plan: not written\n", out);
        return 1;
    }
    std::fprintf(stderr, "load %.3f pass %.3f save %.3f\n", loaded, pass, since(step));
    return 0;
}

// The plan of a race project made in memory and planned by one full pass,
// as --plan plans the saved one, as a digest: equal plans, equal digests.
int digest(const std::string& tasks)
{
    QTemporaryDir home;
    om_bench_private_home(home);
    TestSettings settings;
    fix_clock();
    GeneratedProject g = generate(tasks);
    g.project->force_recalculate(true, true, true, true);
    if (g.project->recalculate(OmDatabase::E_RecalcChanges) != OmErrC_ok) {
        std::fprintf(stderr, "%s: the full pass failed\n", tasks.c_str());
        return 1;
    }
    std::printf("%s %llu\n", tasks.c_str(),
                static_cast<unsigned long long>(TimeAllocator::digest(*g.project)));
    return 0;
}

// --- the independent check ------------------------------------------------------

struct Span {
    std::int64_t start = 0;
    std::int64_t end = 0;
};

struct Task {
    int resource = -1; // the resource's index
    std::int64_t effort = 0;
    std::int64_t after = 0; // earliest start, 0 for none
    std::int64_t due = 0;   // 0 for none; the peer knows none
    double priority = 0;    // as entered
    double rank = 0;        // as entered, or a parent's when higher: the rules' priority
    std::vector<int> waits; // open tasks it waits for, through finished ones
};

struct Facts {
    std::map<int, Task> tasks;            // by entry id
    std::vector<Span> holidays;           // whole days
    std::vector<std::vector<Span>> leave; // per resource index
    std::map<int, int> resource_index;    // resource id -> index
    std::int64_t now = 0;
};

// One side's plan: each task's booked spans, on the task's resource.
using Plan = std::map<int, std::vector<Span>>;

struct Violations {
    int broken_links = 0;  // a task starts before what it waits for ends
    int double_booked = 0; // two bookings of one resource overlap
    int off_hours = 0;     // spans outside Mon-Fri 09:00-17:00, holidays or leave
    int too_early = 0;     // work before the task's earliest start
    int short_tasks = 0;   // tasks whose work is not all booked in the span
    int waits_idle = 0;    // starts later than it could while its resource has an hour free
    int waits_begun =
        0;              // begun, then an hour or more of its resource's time free before it goes on
    int missed_due = 0; // late, though its resource had the late work free before the due
    // Late, though work of its resource that could have gone after it (and
    // still met its own due, or the end of the span, or a due handed back
    // by what waits for it, and held up nothing waiting for it) held at
    // least the late hours before the due.
    int given_away = 0;
    // Ready and not yet done while its resource works on lower-priority
    // work that could have gone after it (keeping its limit and the start
    // of what waits for it); and late while work of its resource, late
    // anyway, held enough time before the due (see planrules.h).
    int held_back = 0;
    int lost_to_late = 0;
    // Late while work of its resource of no higher working priority, with
    // time to spare, went before it (see planrules.h).
    int behind_slack = 0;
    int off_grid = 0;     // span ends off the quarter-hour grid
    std::int64_t end = 0; // the end of the last booking
    // Not faults, for the comparison: unplanned work, late tasks, work of a
    // lower entered priority done while a ready task of a higher one waits
    // on the same resource (of it, work with no due on it or downstream,
    // and dated work that could have gone after the waiting task), and the
    // finish per entered priority.
    std::int64_t short_seconds = 0;
    int late = 0;
    std::int64_t late_work = 0;        // seconds booked after the due, of the late tasks
    std::int64_t late_by = 0;          // seconds from due to end, of the late tasks
    std::vector<double> late_by_hours; // each late task's working hours from due to end
    std::int64_t inverted_seconds = 0;
    std::int64_t inverted_undated = 0;
    std::int64_t inverted_movable = 0;
    // The same, each priority read with its parents' and raised to the
    // highest of what waits for it, the waiting task's and the lower work's.
    std::int64_t raised_seconds = 0;
    std::int64_t raised_undated = 0;
    std::int64_t raised_movable = 0;
    std::int64_t held_back_seconds = 0;           // of the work that could have gone after
    std::map<double, std::vector<double>> finish; // priority -> days of each task
    int total() const
    {
        return broken_links + double_booked + off_hours + too_early + short_tasks + waits_idle +
               waits_begun + missed_due + given_away + held_back + lost_to_late + behind_slack;
    }
};

Facts facts_of(const std::string& tasks)
{
    fix_clock();
    GeneratedProject g = generate(tasks);
    Facts f;
    f.now = OmDateUtils::now().get_time_t();
    const Zizev& p = *g.project;
    for (int r = 0; r < p.get_nresources(); ++r) {
        f.resource_index[p.get_resource_by_index(r)->get_id()] = r;
    }
    f.leave.resize(static_cast<std::size_t>(p.get_nresources()));
    for (const OmDateSlot& h : g.holidays) {
        f.holidays.push_back({h.m_start.get_time_t(), h.m_end.get_time_t()});
    }
    for (const auto& l : g.leave) {
        f.leave[static_cast<std::size_t>(f.resource_index.at(l.first))].push_back(
            {l.second.m_start.get_time_t(), l.second.m_end.get_time_t()});
    }
    const auto open = [](const RirizEntry& e) {
        return e.get_entrytype() == 'T' && e.get_nchildren() == 0 && !e.is_complete() &&
               e.get_due().get_duration_calc().get_as_seconds() > 0;
    };
    std::vector<const RirizEntry*> all;
    for (int i = 0; i < p.get_nentries(); ++i) {
        all.push_back(p.get_entry_index(i));
    }
    for (std::size_t i = 0; i < all.size(); ++i) {
        for (int c = 0; c < all[i]->get_nchildren(); ++c) {
            all.push_back(all[i]->get_child_no(c));
        }
    }
    for (const RirizEntry* e : all) {
        if (!open(*e)) {
            continue;
        }
        Task t;
        t.resource = f.resource_index.at(e->get_props().get_resource_orig());
        t.effort = static_cast<std::int64_t>(e->get_due().get_duration_calc().get_as_seconds());
        const OmDate& after = e->get_due().get_startafter_orig();
        if (after.is_ok() && after.get_time_t() > f.now) {
            t.after = after.get_time_t();
        }
        const OmDate& due = e->get_due().get_due_orig();
        if (due.is_ok()) {
            t.due = due.get_time_t();
        }
        t.priority = e->get_priority().get_priority();
        for (const RirizEntry* up = e; up != nullptr; up = p.get_entry_id(up->get_parent_id())) {
            t.rank = std::max(t.rank, up->get_priority().get_priority());
        }
        t.waits = open_waits(p, *e);
        f.tasks[e->get_id()] = t;
    }
    return f;
}

bool inside(const std::vector<Span>& days, const Span& s)
{
    for (const Span& d : days) {
        if (s.start < d.end && d.start < s.end) {
            return true;
        }
    }
    return false;
}

// Within one working day, Monday to Friday, 09:00 to 17:00 UTC.
bool working(const Span& s)
{
    const std::time_t t = static_cast<std::time_t>(s.start);
    std::tm tm{};
    gmtime_r(&t, &tm);
    if (tm.tm_wday == 0 || tm.tm_wday == 6) {
        return false;
    }
    const std::int64_t day = s.start - (tm.tm_hour * 3600 + tm.tm_min * 60 + tm.tm_sec);
    return s.start >= day + 9 * 3600 && s.end <= day + 17 * 3600 && s.end > s.start;
}

// Free working time of a resource from one moment to another: working
// hours, no holiday, no leave, no booking (sorted by start).
std::int64_t free_between(const Facts& f, int resource, const std::vector<Span>& booked,
                          std::int64_t from, std::int64_t to, std::int64_t* first_free = nullptr)
{
    const auto found = [first_free](std::int64_t at) {
        if (first_free != nullptr && *first_free < 0) {
            *first_free = at;
        }
    };
    if (first_free != nullptr) {
        *first_free = -1;
    }
    std::int64_t free = 0;
    const std::vector<Span>& leave = f.leave[static_cast<std::size_t>(resource)];
    auto next = std::lower_bound(booked.begin(), booked.end(), from,
                                 [](const Span& s, std::int64_t t) { return s.end <= t; });
    for (std::int64_t day = from / 86400 * 86400; day < to; day += 86400) {
        const Span hours{day + 9 * 3600, day + 17 * 3600};
        if (!working(hours) || inside(f.holidays, hours) || inside(leave, hours)) {
            continue;
        }
        std::int64_t at = std::max(hours.start, from);
        const std::int64_t until = std::min(hours.end, to);
        for (; next != booked.end() && next->start < until && at < until; ++next) {
            if (next->end <= at) {
                continue;
            }
            if (next->start > at) {
                found(at);
                free += next->start - at;
            }
            at = std::max(at, next->end);
            if (next->end > until) {
                break;
            }
        }
        if (until > at) {
            found(at);
            free += until - at;
        }
    }
    return free;
}

// A moment as the user reads it, in UTC.
std::string when(std::int64_t at)
{
    const std::time_t t = static_cast<std::time_t>(at);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &tm);
    return text;
}

// The limits each task's work must end by: its own due (or the end of the
// span when it has none), and the latest start of each task that waits for
// it, directly or through others, that still lets that one keep its own
// limit (planrules::limits_of). The latest start walks the work back from
// the limit through its resource's working days (the working week, less
// holidays and leave), as if nothing else were booked: any plan's start
// that meets the limit is no later, so a limit worked out from it is never
// earlier than the one the plan had to keep.
planrules::Limits limits_of(const Facts& f, const std::map<int, planrules::Work>& work,
                            std::int64_t horizon_end)
{
    const auto latest = [&f](const planrules::Work& w, std::int64_t limit) {
        const std::vector<Span>& leave = f.leave[static_cast<std::size_t>(w.person)];
        const auto open = [&](std::int64_t day, std::vector<planrules::Span>& spans) {
            const Span hours{day * 86400 + 9 * 3600, day * 86400 + 17 * 3600};
            if (working(hours) && !inside(f.holidays, hours) && !inside(leave, hours)) {
                spans.push_back({hours.start, hours.end});
            }
        };
        return planrules::latest_start(limit, w.effort, open);
    };
    return planrules::limits_of(work, horizon_end, f.now, latest);
}

// One quarter-hour of lower work against the tasks waiting then: whether
// any waits, and whether the lower work could have gone after one of them.
struct Inverted {
    bool any = false;
    bool movable = false;
    void add(bool could_move)
    {
        any = true;
        movable = movable || could_move;
    }
    void count(bool dated, std::int64_t& all, std::int64_t& undated, std::int64_t& moved) const
    {
        if (any) {
            all += 900;
            undated += dated ? 0 : 900;
            moved += movable ? 900 : 0;
        }
    }
};

Violations check(const Facts& f, const Plan& plan, std::int64_t horizon_end)
{
    Violations v;
    std::vector<std::vector<Span>> booked(f.leave.size());
    std::map<int, std::pair<std::int64_t, std::int64_t>> bounds; // first start, last end
    for (const auto& [id, spans] : plan) {
        const auto task = f.tasks.find(id);
        if (task == f.tasks.end()) {
            continue;
        }
        const Task& t = task->second;
        std::int64_t work = 0;
        for (const Span& s : spans) {
            work += s.end - s.start;
            booked[static_cast<std::size_t>(t.resource)].push_back(s);
            if (!working(s) || inside(f.holidays, s) ||
                inside(f.leave[static_cast<std::size_t>(t.resource)], s)) {
                ++v.off_hours;
            }
            if (s.start % 900 != 0 || s.end % 900 != 0) {
                ++v.off_grid;
            }
            if (t.after != 0 && s.start < t.after) {
                ++v.too_early;
            }
        }
        if (!spans.empty()) {
            std::int64_t first = spans.front().start;
            std::int64_t last = spans.front().end;
            for (const Span& s : spans) {
                first = std::min(first, s.start);
                last = std::max(last, s.end);
            }
            bounds[id] = {first, last};
        }
        (void)work;
    }
    // The earliest a task could start in this plan: now, its earliest
    // start, and the end of all it waits for (each booked in full, when
    // `full`); false when some of that is not booked.
    const auto earliest_of = [&](const Task& t, bool full, std::int64_t& at) {
        at = std::max(f.now, t.after);
        for (int d : t.waits) {
            const auto theirs = bounds.find(d);
            std::int64_t their_work = 0;
            if (const auto p = plan.find(d); full && p != plan.end()) {
                for (const Span& s : p->second) {
                    their_work += s.end - s.start;
                }
            }
            if (theirs == bounds.end() || (full && their_work < f.tasks.at(d).effort)) {
                return false;
            }
            at = std::max(at, theirs->second.second);
        }
        return true;
    };
    for (const auto& [id, t] : f.tasks) {
        std::int64_t work = 0;
        const auto found = plan.find(id);
        if (found != plan.end()) {
            for (const Span& s : found->second) {
                work += s.end - s.start;
            }
        }
        (void)work;
        const auto mine = bounds.find(id);
        if (mine == bounds.end()) {
            continue;
        }
        for (int d : t.waits) {
            const auto theirs = bounds.find(d);
            const auto their_task = f.tasks.find(d);
            std::int64_t their_work = 0;
            if (const auto p = plan.find(d); p != plan.end()) {
                for (const Span& s : p->second) {
                    their_work += s.end - s.start;
                }
            }
            // Waiting for work that is not all booked, or that ends late.
            if (theirs == bounds.end() || their_work < their_task->second.effort ||
                mine->second.first < theirs->second.second) {
                ++v.broken_links;
            }
        }
    }
    for (std::vector<Span>& spans : booked) {
        std::sort(spans.begin(), spans.end(),
                  [](const Span& a, const Span& b) { return a.start < b.start; });
        std::int64_t reach = 0;
        for (const Span& s : spans) {
            if (s.start < reach) {
                ++v.double_booked;
            }
            reach = std::max(reach, s.end);
        }
        v.end = std::max(v.end, reach);
    }
    // Dues: a task booked in full that ends after its due had no room for
    // the late work before the due, from the earliest it could start.
    for (const auto& [id, t] : f.tasks) {
        const auto mine = bounds.find(id);
        if (t.due == 0 || mine == bounds.end() || mine->second.second <= t.due) {
            continue;
        }
        ++v.late;
        std::int64_t late = 0;
        std::int64_t work = 0;
        for (const Span& s : plan.at(id)) {
            work += s.end - s.start;
            late += std::max<std::int64_t>(0, s.end - std::max(s.start, t.due));
        }
        v.late_work += late;
        v.late_by += mine->second.second - t.due;
        v.late_by_hours.push_back(
            static_cast<double>(free_between(f, t.resource, {}, t.due, mine->second.second)) /
            3600.0);
        if (work < t.effort) {
            continue;
        }
        std::int64_t earliest = 0;
        if (!earliest_of(t, false, earliest) || earliest >= t.due) {
            continue;
        }
        const std::int64_t room = free_between(
            f, t.resource, booked[static_cast<std::size_t>(t.resource)], earliest, t.due);
        if (room >= late && ++v.missed_due <= 3) {
            std::fprintf(stderr, "  due: task %d is %.1fh late with %.1fh free before its due\n",
                         id, static_cast<double>(late) / 3600.0,
                         static_cast<double>(room) / 3600.0);
        }
    }
    // Dues not given away: a late task booked in full finds no work of its
    // resource, in its time from the earliest it could start to its due,
    // that could have gone after it instead, in at least its late hours.
    // Such work, moved into the late task's later time, would end no later
    // than the late task ends now: it could go when that keeps its limit
    // (its own due or the end of the span, and what the tasks waiting for
    // it hand back) and the start of all that waits for it.
    std::map<int, std::vector<int>> of_resource_all;
    for (const auto& [id, t] : f.tasks) {
        of_resource_all[t.resource].push_back(id);
    }
    const auto booked_in_full = [&](int id) {
        const auto p = plan.find(id);
        std::int64_t work = 0;
        if (p != plan.end()) {
            for (const Span& s : p->second) {
                work += s.end - s.start;
            }
        }
        return bounds.count(id) > 0 && work >= f.tasks.at(id).effort;
    };
    // Each task and its bookings as the shared rules read them.
    std::map<int, planrules::Work> work;
    for (const auto& [id, t] : f.tasks) {
        planrules::Work& w = work[id];
        w.id = id;
        w.name = "task " + std::to_string(id);
        w.person = t.resource;
        w.priority = t.rank;
        w.effort = t.effort;
        w.due = t.due != 0 ? t.due : -1;
        w.waits = t.waits;
        w.booked = booked_in_full(id);
        std::int64_t ready = 0;
        w.ready = w.booked && earliest_of(t, true, ready) ? ready : -1;
        if (const auto p = plan.find(id); p != plan.end()) {
            for (const Span& s : p->second) {
                w.spans.push_back({s.start, s.end});
            }
            std::sort(w.spans.begin(), w.spans.end(),
                      [](const planrules::Span& a, const planrules::Span& b) {
                          return a.start < b.start;
                      });
        }
    }
    const planrules::Limits limits = limits_of(f, work, horizon_end);
    for (const auto& [id, t] : f.tasks) {
        if (t.due == 0 || !booked_in_full(id) || bounds.at(id).second <= t.due) {
            continue;
        }
        std::int64_t earliest = 0;
        if (!earliest_of(t, true, earliest) || earliest >= t.due) {
            continue;
        }
        std::int64_t late = 0;
        for (const Span& s : plan.at(id)) {
            late += std::max<std::int64_t>(0, s.end - std::max(s.start, t.due));
        }
        const std::int64_t ends = bounds.at(id).second;
        std::int64_t movable = 0;
        std::string givers;
        for (int w : of_resource_all[t.resource]) {
            if (w == id || !booked_in_full(w)) {
                continue;
            }
            std::int64_t held = 0;
            for (const Span& s : plan.at(w)) {
                held +=
                    std::max<std::int64_t>(0, std::min(s.end, t.due) - std::max(s.start, earliest));
            }
            if (held == 0) {
                continue;
            }
            const std::int64_t moved_end = std::max(bounds.at(w).second, ends);
            bool could_go = moved_end <= limits.limit(w);
            if (const auto next = limits.waited_by.find(w); next != limits.waited_by.end()) {
                for (int after : next->second) {
                    const auto b = bounds.find(after);
                    could_go = could_go && (b == bounds.end() || b->second.first >= moved_end);
                }
            }
            if (could_go) {
                movable += held;
                char one[96];
                std::snprintf(one, sizeof one, "%s task %d %.1fh, ends %s, limit %s",
                              givers.empty() ? "" : ";", w, static_cast<double>(held) / 3600.0,
                              when(bounds.at(w).second).c_str(), when(limits.limit(w)).c_str());
                givers += one;
            }
        }
        if (movable > 0 && movable >= late && ++v.given_away <= 3) {
            std::fprintf(stderr,
                         "  given away: task %d, due %s, ends %s, is %.1fh late while %.1fh of "
                         "work that could have gone after it came before its due:%s\n",
                         id, when(t.due).c_str(), when(ends).c_str(),
                         static_cast<double>(late) / 3600.0, static_cast<double>(movable) / 3600.0,
                         givers.c_str());
        }
    }
    // The mean finish per entered priority (in tens), of the tasks booked
    // in full.
    for (const auto& [id, t] : f.tasks) {
        const auto mine = bounds.find(id);
        std::int64_t work = 0;
        if (const auto p = plan.find(id); p != plan.end()) {
            for (const Span& s : p->second) {
                work += s.end - s.start;
            }
        }
        if (mine == bounds.end() || work < t.effort) {
            continue;
        }
        v.finish[std::floor(t.priority / 10) * 10].push_back(
            static_cast<double>(mine->second.second - f.now) / 86400.0);
    }
    // Higher priorities not held back behind lower work, and no due lost
    // to work that is late anyway.
    const auto shown = [](std::int64_t at) { return when(at); };
    const planrules::Found held =
        planrules::priority_held_back(work, limits, horizon_end, shown, 3);
    const planrules::Found lost =
        planrules::due_lost_to_late_work(work, limits, horizon_end, shown, 3);
    const planrules::Found behind =
        planrules::late_behind_slack(work, limits, horizon_end, shown, 3);
    // Work not all booked in the window, a ready task waiting while its
    // resource is free, begun work waiting so: an hour or more free.
    const planrules::Found short_work = planrules::unplanned(work, horizon_end, shown, 3);
    const auto free = [&](const planrules::Work& w, std::int64_t from, std::int64_t to,
                          std::int64_t& first_free) {
        return free_between(f, w.person, booked[static_cast<std::size_t>(w.person)], from, to,
                            &first_free);
    };
    const planrules::Found idle = planrules::idle_first(work, free, shown, 3);
    const planrules::Found begun = planrules::begun_wait(work, free, shown, 3);
    v.held_back = held.count;
    v.lost_to_late = lost.count;
    v.behind_slack = behind.count;
    v.short_tasks = short_work.count;
    v.short_seconds = short_work.seconds;
    v.waits_idle = idle.count;
    v.waits_begun = begun.count;
    for (const std::vector<std::string>* samples :
         {&short_work.samples, &idle.samples, &begun.samples, &held.samples, &behind.samples,
          &lost.samples}) {
        for (const std::string& sample : *samples) {
            std::fprintf(stderr, "  %s\n", sample.c_str());
        }
    }
    // Lower priority at work while a ready task of a higher one of the
    // same resource waits, on the quarter-hour grid: ready once its
    // earliest start and all it waits for are past, waiting until its last
    // piece ends, and not at work itself. Read twice: with the leaf's own
    // entered priority, as these hours always were; and as the work runs,
    // each priority read with its parents' (as the rules above read it)
    // and raised to the highest of what waits for it, the waiting task's as
    // the lower work's, as a user sees such work as part of that chain.
    // Read so, dated lower work that misses its limit anyway could move too
    // (planrules::could_go_after).
    const std::map<int, double> working = planrules::working_priorities(
        work, limits, [](const planrules::Work& w) { return w.priority; });
    std::map<int, std::vector<int>> of_resource;
    for (const auto& [id, t] : f.tasks) {
        if (bounds.count(id) > 0) {
            of_resource[t.resource].push_back(id);
        }
    }
    for (const auto& [resource, ids] : of_resource) {
        struct Waiting {
            std::int64_t ready;
            std::int64_t done;
            double priority;
            double rank;
            const std::vector<Span>* spans;
        };
        std::vector<Waiting> waiting;
        for (int id : ids) {
            const Task& t = f.tasks.at(id);
            std::int64_t ready = 0;
            if (earliest_of(t, false, ready)) {
                waiting.push_back(
                    {ready, bounds.at(id).second, t.priority, working.at(id), &plan.at(id)});
            }
        }
        for (int id : ids) {
            const double priority = f.tasks.at(id).priority;
            const double works_at = working.at(id);
            const planrules::Work& lower = work.at(id);
            const bool dated = limits.dated.at(id);
            for (const Span& s : plan.at(id)) {
                for (std::int64_t q = s.start; q < s.end; q += 900) {
                    Inverted entered;
                    Inverted raised;
                    for (const Waiting& w : waiting) {
                        const bool above_entered = w.priority > priority;
                        const bool above_raised = w.rank > works_at;
                        if ((!above_entered && !above_raised) || q < w.ready || q >= w.done) {
                            continue;
                        }
                        bool busy = false;
                        for (const Span& own : *w.spans) {
                            busy = busy || (own.start <= q && q < own.end);
                        }
                        if (busy) {
                            continue;
                        }
                        // Dated work could have moved when it could have
                        // ended where the waiting task ends.
                        std::int64_t moved_end = 0;
                        if (above_entered) {
                            entered.add(dated &&
                                        planrules::could_end_by(work, limits, lower,
                                                                std::max(lower.end(), w.done)));
                        }
                        if (above_raised) {
                            raised.add(dated && planrules::could_go_after(work, limits, lower,
                                                                          w.done, moved_end));
                        }
                    }
                    entered.count(dated, v.inverted_seconds, v.inverted_undated,
                                  v.inverted_movable);
                    raised.count(dated, v.raised_seconds, v.raised_undated, v.raised_movable);
                }
            }
        }
    }
    return v;
}

// A bound no plan can beat: the latest of each task's earliest finish
// along what it waits for, on its resource's working time alone, and, for
// each resource and each earliest start among its tasks, that start plus
// the work of its tasks that cannot start before it.
std::int64_t plan_end_bound(const Facts& f, std::int64_t horizon_end)
{
    const std::int64_t first_day = f.now / 86400;
    const std::int64_t days = (horizon_end - f.now) / 86400 + 2;
    // Per resource and day from the first: working seconds up to that day.
    std::vector<std::vector<std::int64_t>> before(f.leave.size());
    for (std::size_t r = 0; r < f.leave.size(); ++r) {
        std::vector<std::int64_t>& sums = before[r];
        sums.assign(static_cast<std::size_t>(days) + 1, 0);
        for (std::int64_t d = 0; d < days; ++d) {
            const std::int64_t day = (first_day + d) * 86400;
            const Span hours{day + 9 * 3600, day + 17 * 3600};
            const bool works =
                working(hours) && !inside(f.holidays, hours) && !inside(f.leave[r], hours);
            sums[static_cast<std::size_t>(d) + 1] =
                sums[static_cast<std::size_t>(d)] + (works ? 8 * 3600 : 0);
        }
    }
    // The moment by which the resource has worked `work` from `from` on.
    const auto finish = [&](std::size_t r, std::int64_t from, std::int64_t work) {
        const std::vector<std::int64_t>& sums = before[r];
        const std::int64_t d = std::max<std::int64_t>(0, from / 86400 - first_day);
        if (d >= days) {
            return from + work;
        }
        const std::int64_t day = (first_day + d) * 86400;
        const std::int64_t worked_today =
            sums[static_cast<std::size_t>(d) + 1] == sums[static_cast<std::size_t>(d)]
                ? 0
                : std::clamp<std::int64_t>(from - day - 9 * 3600, 0, 8 * 3600);
        const std::int64_t target = sums[static_cast<std::size_t>(d)] + worked_today + work;
        const auto at = std::lower_bound(sums.begin(), sums.end(), target);
        if (at == sums.end()) {
            return horizon_end + (target - sums.back());
        }
        const std::int64_t k = (at - sums.begin()) - 1; // the day the target is reached
        return (first_day + k) * 86400 + 9 * 3600 + (target - sums[static_cast<std::size_t>(k)]);
    };
    std::map<int, std::int64_t> start;
    std::map<int, std::int64_t> end;
    std::int64_t bound = f.now;
    // Waits lie among earlier tasks of the generator, so ids in order do.
    for (const auto& [id, t] : f.tasks) {
        std::int64_t from = std::max(f.now, t.after);
        for (int d : t.waits) {
            const auto e = end.find(d);
            if (e != end.end()) {
                from = std::max(from, e->second);
            }
        }
        start[id] = from;
        end[id] = finish(static_cast<std::size_t>(t.resource), from, t.effort);
        bound = std::max(bound, end[id]);
    }
    std::map<int, std::vector<std::pair<std::int64_t, std::int64_t>>> by_resource;
    for (const auto& [id, t] : f.tasks) {
        by_resource[t.resource].emplace_back(start[id], t.effort);
    }
    for (auto& [resource, list] : by_resource) {
        std::sort(list.begin(), list.end());
        std::int64_t work = 0;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            work += it->second;
            bound = std::max(bound, finish(static_cast<std::size_t>(resource), it->first, work));
        }
    }
    return bound;
}

bool read_ours(const std::string& file, Plan& plan)
{
    std::ifstream in(file);
    int id = 0;
    std::int64_t start = 0;
    std::int64_t end = 0;
    while (in >> id >> start >> end) {
        plan[id].push_back({start, end});
    }
    return in.eof();
}

// The peer's export: "supplement task a.b.t12 {" then "booking r3 DATE + 2.5h,"
// and further "DATE + 1.0h" lines.
bool read_peer(const std::string& file, Plan& plan)
{
    std::ifstream in(file);
    if (!in) {
        return false;
    }
    std::string line;
    int task = -1;
    while (std::getline(in, line)) {
        const std::size_t lead = line.find_first_not_of(' ');
        if (lead == std::string::npos) {
            continue;
        }
        const std::string text = line.substr(lead);
        if (text.rfind("supplement ", 0) == 0) {
            task = -1;
            if (text.rfind("supplement task ", 0) == 0) {
                const std::string path = text.substr(16, text.find(' ', 16) - 16);
                const std::string leaf = path.substr(path.rfind('.') + 1);
                if (leaf.size() > 1 && leaf[0] == 't' &&
                    leaf.find_first_not_of("0123456789", 1) == std::string::npos) {
                    task = std::atoi(leaf.c_str() + 1);
                }
            }
            continue;
        }
        std::size_t at = 0;
        if (text.rfind("booking ", 0) == 0) {
            at = text.find(' ', 8) + 1;
        }
        int y = 0, mo = 0, d = 0, h = 0, mi = 0;
        double hours = 0;
        if (task < 0 || std::sscanf(text.c_str() + at, "%d-%d-%d-%d:%d-+0000 + %lfh", &y, &mo, &d,
                                    &h, &mi, &hours) != 6) {
            continue;
        }
        std::tm tm{};
        tm.tm_year = y - 1900;
        tm.tm_mon = mo - 1;
        tm.tm_mday = d;
        tm.tm_hour = h;
        tm.tm_min = mi;
        const std::int64_t start = timegm(&tm);
        plan[task].push_back({start, start + static_cast<std::int64_t>(hours * 3600 + 0.5)});
    }
    return true;
}

int check(const std::string& tasks, const std::string& dir, const std::string& plan_file)
{
    QTemporaryDir home;
    om_bench_private_home(home);
    TestSettings settings;
    const Facts f = facts_of(tasks);
    Plan ours;
    Plan peer;
    if (!read_ours(plan_file.empty() ? base(dir, tasks) + "-out.omp.plan" : plan_file, ours)) {
        std::fprintf(stderr, "our plan did not load\n");
        return 1;
    }
    // The peer writes no plan when some work does not fit in the span.
    const bool peer_planned = read_peer(base(dir, tasks) + "-tj3.tji", peer);
    std::size_t links = 0;
    std::size_t dues = 0;
    for (const auto& t : f.tasks) {
        links += t.second.waits.size();
        dues += t.second.due != 0 ? 1 : 0;
    }
    std::printf("tasks %zu links %zu dues %zu\n", f.tasks.size(), links, dues);
    const std::int64_t bound = plan_end_bound(f, f.now + C_HorizonDays * 86400LL);
    std::printf("bound end %.1f days\n", static_cast<double>(bound - f.now) / 86400.0);
    for (const auto& [name, plan] : {std::pair<const char*, const Plan*>{"ours", &ours},
                                     std::pair<const char*, const Plan*>{"tj3", &peer}}) {
        if (plan == &peer && !peer_planned) {
            std::printf("%s violations -: no plan written\n", name);
            continue;
        }
        const Violations v = check(f, *plan, f.now + C_HorizonDays * 86400LL);
        std::printf("%s violations %d: broken_links %d double_booked %d off_hours %d "
                    "too_early %d short_tasks %d waits_idle %d waits_begun %d missed_due %d "
                    "due_given_away %d priority_held_back %d due_lost_to_late %d "
                    "late_behind_slack %d; off_grid %d\n",
                    name, v.total(), v.broken_links, v.double_booked, v.off_hours, v.too_early,
                    v.short_tasks, v.waits_idle, v.waits_begun, v.missed_due, v.given_away,
                    v.held_back, v.lost_to_late, v.behind_slack, v.off_grid);
        // Per priority, highest first: the mean and the 90th percentile of
        // the finish in days, and the tasks.
        std::string mean;
        std::string p90;
        for (auto it = v.finish.rbegin(); it != v.finish.rend(); ++it) {
            std::vector<double> days = it->second;
            std::sort(days.begin(), days.end());
            double sum = 0;
            for (double d : days) {
                sum += d;
            }
            const std::size_t at = (days.size() * 9 + 9) / 10 - 1; // ceil(0.9 n) - 1
            char one[64];
            std::snprintf(one, sizeof one, " %g:%.1f(%zu)", it->first,
                          sum / static_cast<double>(days.size()), days.size());
            mean += one;
            std::snprintf(one, sizeof one, " %g:%.1f", it->first, days[at]);
            p90 += one;
        }
        const auto h = [](std::int64_t seconds) { return static_cast<double>(seconds) / 3600.0; };
        // The late-by of the late tasks in working hours: the median and the
        // 90th percentile by nearest rank.
        std::vector<double> late_by = v.late_by_hours;
        std::sort(late_by.begin(), late_by.end());
        const auto rank = [&late_by](std::size_t tenths) {
            return late_by.empty() ? 0.0 : late_by[(late_by.size() * tenths + 9) / 10 - 1];
        };
        std::printf("%s unplanned %.0fh unplanned_tasks %d late %d late_work %.0fh late_by %.0fd "
                    "late_by_median %.0fh late_by_p90 %.0fh inverted %.0fh "
                    "inverted_undated %.0fh inverted_dated_movable %.0fh raised_inverted %.0fh "
                    "raised_inverted_undated %.0fh raised_inverted_dated_movable %.0fh "
                    "mean_finish_days%s p90_finish_days%s\n",
                    name, h(v.short_seconds), v.short_tasks, v.late, h(v.late_work),
                    static_cast<double>(v.late_by) / 86400.0, rank(5), rank(9),
                    h(v.inverted_seconds), h(v.inverted_undated), h(v.inverted_movable),
                    h(v.raised_seconds), h(v.raised_undated), h(v.raised_movable), mean.c_str(),
                    p90.c_str());
        std::printf("%s end %s %.1f days\n", name, when(v.end).c_str(),
                    static_cast<double>(v.end - f.now) / 86400.0);
    }
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    om_use_large_pages();
    om_keep_freed_memory();
    get_omerror()->set_action(OmErrAct_Return, 3);
    if (argc == 4 && std::strcmp(argv[1], "--write") == 0) {
        return write(argv[2], argv[3]);
    }
    if (argc == 4 && std::strcmp(argv[1], "--plan") == 0) {
        return plan(argv[2], argv[3]);
    }
    if (argc == 3 && std::strcmp(argv[1], "--digest") == 0) {
        return digest(argv[2]);
    }
    if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "--check") == 0) {
        return check(argv[2], argv[3], argc == 5 ? argv[4] : "");
    }
    std::fprintf(stderr, "usage: bench_race --write TASKS DIR | --plan IN OUT | --check TASKS "
                         "DIR | --digest TASKS\n");
    return 2;
}
