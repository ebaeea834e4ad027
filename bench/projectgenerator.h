// Deterministic projects for the scheduler's tests and benchmarks: the same
// shape and seed always give the same project. Built in memory through the
// project's public operations; the clock and zone are the caller's to fix.
#pragma once

#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entrypriority.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "AppDaziruRudiz/ririz/entry/entrytime.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"
#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "AppDaziruRudiz/ririz/schedule/resource.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalendar.h"
#include "AppDaziruRudiz/ririz/schedule/resourcecalentry.h"
#include "AppDaziruRudiz/ririz/schedule/timetype.h"
#include "LibDate/calendar/omdaterepeat.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omwallclock.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

// The knobs of a generated project.
struct ProjectShape {
    std::string name = "S";
    int open_tasks = 500;
    double completed_share = 0.3; // of all leaf tasks
    int children_per_parent = 7;  // leaves grouped under parents, two levels deep
    int resources = 5;
    int timetypes = 2; // "Work" and, from two on, "Support"
    std::string lookahead = "3 months";
    double load = 0.8;             // demand over capacity ahead
    double overdue_share = 0.05;   // due dates already past
    double depend_share = 0.2;     // tasks with dependencies
    int depend_count = 2;          // dependencies of such a task
    double depend_on_done = 0.1;   // of those, on complete tasks or parents
    double chain_share = 0;        // tasks that also wait for the task made just before
    double date_spread = 1.0;      // share of the look-ahead the due dates fall in
    double busy_share = 0;         // tasks put on the first resource, over the even spread
    double repeat_share = 0.1;     // weekly repeating tasks
    int appointments_per_week = 2; // per resource: a blocking and a typed one, weekly
    double fixed_plan_share = 0.05;
    int holidays = 10;    // in the default calendar
    int leave_blocks = 4; // per resource
    // Entered priorities: most tasks keep the common default, some are
    // raised or lowered, a few are urgent, and some work packages carry a
    // priority their tasks inherit.
    bool priorities = true;
    bool due_dates = true;
    // Dates entered as the user would, so that a saved project keeps them
    // and a full pass works them out again.
    bool entered_dates = false;
    // Chains of chain_min to chain_max links in a row, each link on another
    // person than the one before; chain_share is then the share of the
    // tasks that sit in such chains.
    int chain_min = 0;
    int chain_max = 0;
    // Entered priorities drawn from these levels only, none on the parents.
    std::vector<double> priority_levels;
    // When due_share is set: that share of the tasks gets a due
    // due_after_min to due_after_max days after the earliest it could
    // finish (its start-after date and chain, in working hours alone), and
    // start_after_share a start-after date in the first start_after_days.
    double due_share = -1;
    int due_after_min = 10;
    int due_after_max = 120;
    double start_after_share = 0;
    int start_after_days = 0;
    // The load counted against the working days that holidays and leave
    // leave, and each task given to the person with the least work so far
    // (the one before it in a chain aside): every person carries the load.
    bool even_load = false;
    // Made by build_pulls: a plan exists in which every due is met at
    // once (see race_pulls).
    bool pulls = false;
    // Made by build_prio: every due is met by a plan that puts the high
    // priorities first (see race_prio); without prio_dues the same
    // project has no due at all.
    bool prio = false;
    bool prio_dues = true;
    unsigned seed = 20270104;

    static ProjectShape named(const std::string& size)
    {
        ProjectShape s;
        s.name = size;
        if (size == "M") {
            s.open_tasks = 2000;
            s.resources = 10;
            s.lookahead = "1 year";
        } else if (size == "L" || size == "L-overloaded" || size == "L-single") {
            s.open_tasks = 5000;
            s.resources = size == "L-single" ? 1 : 30;
            s.lookahead = "1 year";
            if (size == "L-overloaded") {
                s.load = 1.5;
                s.overdue_share = 0.2;
            }
        } else if (size == "XL") {
            s.open_tasks = 20000;
            s.resources = 60;
            s.lookahead = "2 years";
        } else if (size.rfind("even-", 0) == 0) {
            // L's load per resource and look-ahead at any size: growth
            // measured on these is the code's, not a busier plan's.
            s.open_tasks = std::max(1, std::atoi(size.c_str() + 5));
            s.resources = std::max(1, s.open_tasks / 167);
            s.lookahead = "1 year";
        }
        return s;
    }

    // The shape compared with the peer scheduler: only what both know -
    // tasks with work, resources, dependencies between tasks, priorities,
    // one working week, holidays and leave - at one resource per 170 open
    // tasks over a year.
    static ProjectShape peer(int tasks)
    {
        ProjectShape s;
        s.name = "peer-" + std::to_string(tasks);
        s.open_tasks = tasks;
        s.resources = std::max(1, tasks / 170);
        s.timetypes = 1;
        s.lookahead = "1 year";
        s.overdue_share = 0;
        s.depend_on_done = 0;
        s.repeat_share = 0;
        s.appointments_per_week = 0;
        s.fixed_plan_share = 0;
        return s;
    }

    // The race shape: the peer shape, less loaded, saved to a file and
    // planned by whole processes. Due dates are left out on both sides (the peer has no soft
    // due date); earliest starts are entered, as both know them.
    static ProjectShape race(int tasks)
    {
        ProjectShape s = peer(tasks);
        s.name = "race-" + std::to_string(tasks);
        s.due_dates = false;
        s.entered_dates = true;
        // Room enough that the peer, which refuses a plan whose work does
        // not all fit in the span, plans every task; OM_RACE_LOAD gives more
        // room where chains of links still run past the span.
        s.load = 0.6;
        if (const char* load = std::getenv("OM_RACE_LOAD")) {
            const double chosen = std::atof(load);
            if (chosen > 0.0 && chosen <= 1.0) {
                s.load = chosen;
            }
        }
        return s;
    }

    // A user's project: chains of three to seven links that change person
    // at every link, four priority levels, start-after dates in the first
    // eight months and due dates 10 to 120 days after the earliest finish,
    // each person loaded to 0.9 of a year. The peer knows no due date, so
    // its side has none.
    static ProjectShape race_dues(int tasks)
    {
        ProjectShape s = race(tasks);
        s.name = "dues-" + std::to_string(tasks);
        s.resources = 4 + tasks / 125;
        s.completed_share = 0.1;
        s.depend_share = 0;
        s.chain_share = 0.6;
        s.chain_min = 3;
        s.chain_max = 7;
        s.priority_levels = {30, 50, 70, 90};
        s.start_after_share = 0.15;
        s.start_after_days = 243;
        s.due_share = 0.3;
        s.load = 0.9;
        s.even_load = true;
        s.seed = 20270118;
        return s;
    }

    // Priorities and dues that pull against each other, with every due
    // able to be met at once: each person's work laid out one task after
    // another with some room between, and each due set a few days (tight,
    // mostly low priority) or weeks (loose, mostly high) after the task's
    // end in that layout, never earlier than the person's due before it,
    // so that an earliest-due-first plan of each person meets them all.
    // A quarter of the tasks have no due, equal levels come with and
    // without one, and links run across people to work that ends before
    // in the layout, some from undated work to a dated successor (a due
    // handed back). The peer knows no due date, so its side has none.
    static ProjectShape race_pulls(int tasks)
    {
        ProjectShape s = race(tasks);
        s.name = "pulls-" + std::to_string(tasks);
        s.resources = 4 + tasks / 125;
        s.completed_share = 0;
        s.depend_share = 0;
        s.chain_share = 0.35;
        s.priority_levels = {30, 50, 70, 90};
        s.start_after_share = 0.15;
        s.due_share = 0.75;
        s.load = 0.8;
        s.pulls = true;
        s.seed = 20270125;
        return s;
    }

    // High priorities without dues sharing people with lower priorities
    // whose dues are weeks away: half the tasks at 70 or 90 with no due,
    // the rest at 30 or 50, four in five of them due three to eight weeks
    // after they end in a plan that puts, for each person, the highest
    // priority ready first (see build_prio), so that every due can be met
    // with the high priorities first. Links run across people to earlier
    // work, never from high work to low; some tasks start after a date in
    // the first half of the span. At a load of 0.8 ("prio-N"), or 0.95
    // ("prio95-N"); "prio-nodues-N" and "prio95-nodues-N" are the same
    // projects with no due. The peer knows no due date, so its side has
    // none.
    static ProjectShape race_prio(int tasks, double load = 0.8, bool dues = true)
    {
        // The people, levels, links and start-afters of race_pulls.
        ProjectShape s = race_pulls(tasks);
        s.name = std::string(load > 0.9 ? "prio95-" : "prio-") + (dues ? "" : "nodues-") +
                 std::to_string(tasks);
        s.due_share = 0.4;
        s.load = load;
        s.pulls = false;
        s.prio = true;
        s.prio_dues = dues;
        s.seed = 20270201;
        return s;
    }

    // The race shape with long chains of links across people: most tasks
    // also wait for the task made just before them, which is mostly
    // another person's, at a load at which the peer still fits the work in
    // its span.
    static ProjectShape race_chains(int tasks)
    {
        ProjectShape s = race(tasks);
        s.name = "chains-" + std::to_string(tasks);
        s.chain_share = 0.7;
        s.load = 0.8;
        // Earliest starts in the first half year, so that a chain started
        // late still ends inside the span.
        s.date_spread = 0.5;
        s.seed = 20270111;
        return s;
    }
};

// The open leaf tasks a task waits for, as the planner reads its links: the
// ones it names, and, through a named task that is done, what that one
// named in turn. Parents named are left out (the shapes raced name none).
inline std::vector<int> open_waits(const Zizev& p, const RirizEntry& task)
{
    std::vector<int> out;
    std::vector<int> todo(task.get_depend().get_depend_ids().rbegin(),
                          task.get_depend().get_depend_ids().rend());
    std::vector<int> seen{task.get_id()};
    while (!todo.empty()) {
        const int id = todo.back();
        todo.pop_back();
        const RirizEntry* on = p.get_entry_id(id);
        if (on == nullptr || on->get_nchildren() > 0 ||
            std::find(seen.begin(), seen.end(), id) != seen.end()) {
            continue;
        }
        seen.push_back(id);
        if (on->get_entrytype() != 'T') {
            continue;
        }
        if (on->is_complete()) {
            const std::vector<int>& more = on->get_depend().get_depend_ids();
            todo.insert(todo.end(), more.rbegin(), more.rend());
        } else if (on->get_due().get_duration_calc().get_as_seconds() > 0) {
            out.push_back(id);
        }
    }
    return out;
}

struct GeneratedProject {
    std::unique_ptr<Zizev> project;
    ResourceCalendar calendar; // the project's default calendar
    int leaf_tasks = 0;
    int appointments = 0;
    // What the calendars and appointments take out, as made, for checks
    // that must not read it back through the scheduler.
    std::vector<OmDateSlot> holidays;              // whole days
    std::vector<std::pair<int, OmDateSlot>> leave; // resource id, whole days
    struct Weekly {
        int resource = -1;
        OmDateSlot first;
        int timetype = 0;
    };
    std::vector<Weekly> weekly;
};

class ProjectGenerator
{
public:
    explicit ProjectGenerator(const ProjectShape& shape) : m_shape(shape), m_random(shape.seed) {}

    GeneratedProject build()
    {
        om_planner_register_classes();
        GeneratedProject out;
        out.project = std::make_unique<Zizev>();
        Zizev& p = *out.project;
        p.load("", false, "", false, false, false);
        p.edit_settings().set_lookahead(m_shape.lookahead);
        const OmDate now = OmDateUtils::now();
        const OmDateSlot ahead = p.get_settings().get_lookahead_date(true);
        const double days_ahead = (ahead.m_end - ahead.m_start).get_as_seconds() / 86400.0;

        TimeType* work = add_type(p, TimeType::C_Work);
        TimeType* support = m_shape.timetypes >= 2 ? add_type(p, "Support") : nullptr;
        for (int t = 2; t < m_shape.timetypes; ++t) {
            add_type(p, "Type " + std::to_string(t));
        }
        TimeType* meetings = add_type(p, "Meetings");

        // The default week: 09:00-16:00 work and 16:00-17:00 support.
        out.calendar.setup_defaults(true, true, *work);
        DayType* day = out.calendar.get_daytype_by_name(DayType::C_WorkDay);
        if (support != nullptr) {
            day->delete_entry(0);
            day->add_entry(new DayTypeEntry(32400, 57600, work->get_id(), "Work Hours"));
            day->add_entry(new DayTypeEntry(57600, 61200, support->get_id(), "Support"));
        }
        const int holiday = out.calendar.get_daytype_by_name(DayType::C_PublicHol)->get_id();
        for (int h = 0; h < m_shape.holidays; ++h) {
            const OmDate first = OmDateUtils::start_day(
                now + OmDuration(static_cast<std::int64_t>((h + 0.5) * days_ahead /
                                                           m_shape.holidays * 86400)));
            out.calendar.add_entry(exception(first, 1, holiday, "Holiday"));
            out.holidays.emplace_back(first, OmWallClock::add_days(first, 1));
        }

        std::vector<Resource*> people;
        for (int r = 0; r < m_shape.resources; ++r) {
            auto* resource = new Resource;
            resource->set_username("Person " + std::to_string(r));
            p.add_object(resource, &p, ZaZorad::C_ResourceTag, "", -1, std::string(), -1);
            ResourceCalendar& own = resource->edit_calendar();
            own.setup_defaults(false, true, *work);
            const int leave = own.get_daytype_by_name(DayType::C_Leave)->get_id();
            for (int b = 0; b < m_shape.leave_blocks; ++b) {
                const OmDate first = OmDateUtils::start_day(
                    now + OmDuration(static_cast<std::int64_t>(pick(days_ahead)) * 86400));
                const int days = 3 + static_cast<int>(pick(5));
                own.add_entry(exception(first, days, leave, "Leave"));
                out.leave.emplace_back(resource->get_id(),
                                       OmDateSlot(first, OmWallClock::add_days(first, days)));
            }
            people.push_back(resource);
        }

        // Weekly appointments: one blocking, one of a real type.
        for (Resource* who : people) {
            for (int a = 0; a < m_shape.appointments_per_week; ++a) {
                RirizEntry* meeting = add(p, nullptr, 'A', "Meeting");
                const OmDate at = OmWallClock::at_time_of_day(
                    OmWallClock::add_days(OmDateUtils::start_day(now), 1 + a),
                    OmDuration((10 + 2 * a) * 3600LL));
                meeting->edit_etime().set_orig_date(OmDateSlot(at, at + OmDuration(3600)));
                meeting->edit_etime().recalculate_date();
                meeting->edit_props().set_resource_orig(who->get_id());
                const int type = a % 2 == 0 ? TimeType::C_BlockingTimeTypeId : meetings->get_id();
                meeting->timetype_pair().orig = type;
                meeting->timetype_pair().calc = type;
                OmDateRepeat& rule = meeting->edit_repeat();
                rule.set_type(OmDateRepeat::Repeat_Days);
                rule.set_interval(7);
                // Each week at the meeting's own time, as the editor seeds it.
                rule.apply_seed_slot(meeting->get_etime().get_calc_date(), false);
                out.weekly.push_back({who->get_id(), OmDateSlot(at, at + OmDuration(3600)), type});
                ++out.appointments;
            }
        }

        // Capacity ahead per person, and the mean work per task that gives the load.
        double hours_ahead = days_ahead * 5.0 / 7.0 * 8.0;
        if (m_shape.pulls || m_shape.prio) {
            hours_ahead -= (m_shape.holidays + m_shape.leave_blocks * 5.0) * 8.0;
            const double hours = m_shape.load * hours_ahead / std::max(1, m_shape.open_tasks) *
                                 static_cast<double>(std::max(1, m_shape.resources));
            if (m_shape.pulls) {
                build_pulls(p, out, people, work, hours);
            } else {
                build_prio(p, out, people, work, hours);
            }
            settle_priorities(p);
            return out;
        }
        if (m_shape.even_load) {
            // Leave blocks last five days on average.
            hours_ahead -= (m_shape.holidays + m_shape.leave_blocks * 5.0) * 8.0;
        }
        std::vector<double> hours_of(people.size(), 0.0);
        const double total =
            m_shape.load * hours_ahead * static_cast<double>(std::max(1, m_shape.resources));
        const double mean = total / std::max(1, m_shape.open_tasks);

        const int leaves =
            static_cast<int>(m_shape.open_tasks / (1.0 - m_shape.completed_share) + 0.5);
        std::vector<RirizEntry*> made;
        std::vector<RirizEntry*> parents;
        RirizEntry* group = nullptr;
        RirizEntry* parent = nullptr;
        int open = 0;
        // The chain being made: links still to come, its last open task and
        // that task's person and earliest finish.
        int chain_left = 0;
        RirizEntry* chain_last = nullptr;
        const Resource* chain_who = nullptr;
        OmDate chain_finish;
        const bool chained = m_shape.chain_min > 0 && m_shape.chain_max >= m_shape.chain_min;
        // A chain starts at a free task with the chance that puts chain_share
        // of the tasks into chains of the mean length.
        const double chain_mean = (m_shape.chain_min + m_shape.chain_max) / 2.0;
        const double chain_start =
            m_shape.chain_share /
            std::max(1e-9, chain_mean - m_shape.chain_share * chain_mean + m_shape.chain_share);
        for (int i = 0; i < leaves; ++i) {
            if (i % (m_shape.children_per_parent * m_shape.children_per_parent) == 0) {
                group = add(p, nullptr, 'T', "Area " + std::to_string(i));
                parents.push_back(group);
            }
            if (i % m_shape.children_per_parent == 0) {
                parent = add(p, group, 'T', "Work package " + std::to_string(i));
                parents.push_back(parent);
                if (m_shape.priorities && m_shape.priority_levels.empty() && pick(10) == 0) {
                    parent->edit_priority().set_priority(60 + 10 * pick(4));
                }
            }
            RirizEntry* t = add(p, parent, 'T', "Task " + std::to_string(i));
            Resource* who = people.empty() ? nullptr : people[pick(people.size())];
            // A link of a chain goes to another person than the one before.
            const bool in_chain = chained && chain_left > 0 && chain_last != nullptr;
            while (in_chain && people.size() > 1 && who == chain_who) {
                who = people[pick(people.size())];
            }
            std::size_t who_at = 0;
            if (m_shape.even_load && !people.empty()) {
                for (std::size_t k = 0; k < people.size(); ++k) {
                    const bool allowed = !(in_chain && people.size() > 1 && people[k] == chain_who);
                    const bool chosen_allowed =
                        !(in_chain && people.size() > 1 && people[who_at] == chain_who);
                    if (allowed && (!chosen_allowed || hours_of[k] < hours_of[who_at])) {
                        who_at = k;
                    }
                }
                who = people[who_at];
            }
            if (m_shape.busy_share > 0 && !people.empty() &&
                pick(1000) < m_shape.busy_share * 1000) {
                who = people.front();
            }
            t->edit_props().set_resource_orig(who != nullptr ? who->get_id()
                                                             : Resource::C_UnassignedResourceId);
            const int type =
                support != nullptr && pick(10) == 0 ? support->get_id() : work->get_id();
            t->timetype_pair().orig = type;
            t->timetype_pair().calc = type;
            if (m_shape.priorities) {
                t->edit_priority().set_priority(
                    m_shape.priority_levels.empty()
                        ? task_priority()
                        : m_shape.priority_levels[pick(m_shape.priority_levels.size())]);
            }
            const bool done = open >= m_shape.open_tasks ||
                              (pick(1000) < m_shape.completed_share * 1000 && i > 0);
            const bool repeating = !done && pick(1000) < m_shape.repeat_share * 1000;
            double h = repeating ? 1.0 : mean * (0.5 + pick(1000) / 1000.0);
            h = std::max(0.25, static_cast<int>(h * 4) / 4.0);
            if (m_shape.even_load && !people.empty() && !done) {
                hours_of[who_at] += h;
            }
            t->edit_due().set_duration_orig(OmDuration(static_cast<std::int64_t>(h * 3600)));
            t->edit_due().recalculate_duration(true);
            if (done) {
                t->edit_due().set_completion_orig(100);
            } else {
                ++open;
                OmDate due;
                if (pick(1000) < m_shape.overdue_share * 1000) {
                    due = now - OmDuration(static_cast<std::int64_t>(1 + pick(60)) * 86400);
                } else {
                    due =
                        now + OmDuration(static_cast<std::int64_t>(pick(static_cast<std::uint32_t>(
                                  days_ahead * m_shape.date_spread * 86400))));
                }
                due = OmDateUtils::start_day(due) + OmDuration(17 * 3600);
                if (m_shape.due_share >= 0) {
                    // Dates from the chain: the earliest it could finish, on
                    // the working week alone.
                    OmDate after;
                    if (pick(1000) < m_shape.start_after_share * 1000) {
                        after =
                            OmDateUtils::start_day(now + OmDuration(static_cast<std::int64_t>(pick(
                                                                        m_shape.start_after_days)) *
                                                                    86400)) +
                            OmDuration(9 * 3600);
                    }
                    OmDate from = now;
                    if (after.is_ok() && after > from) {
                        from = after;
                    }
                    if (in_chain && chain_finish > from) {
                        from = chain_finish;
                    }
                    const OmDate finish = after_work(from, h);
                    if (pick(1000) < m_shape.due_share * 1000) {
                        const int days = m_shape.due_after_min +
                                         static_cast<int>(pick(m_shape.due_after_max -
                                                               m_shape.due_after_min + 1));
                        due = OmDateUtils::start_day(finish + OmDuration(days * 86400LL)) +
                              OmDuration(17 * 3600);
                        t->edit_due().set_due_calc(due);
                        if (m_shape.entered_dates) {
                            t->edit_due().set_due_orig(due);
                        }
                    }
                    if (after.is_ok()) {
                        t->edit_due().set_startafter_calc(after);
                        if (m_shape.entered_dates) {
                            t->edit_due().set_startafter_orig(after);
                        }
                    }
                    if (chained) {
                        if (in_chain) {
                            t->edit_depend().add_depend(chain_last->get_id());
                            t->edit_depend().edit_full_depends().push_back(chain_last->get_id());
                            --chain_left;
                        } else if (pick(1000) < chain_start * 1000) {
                            chain_left =
                                m_shape.chain_min - 1 +
                                static_cast<int>(pick(m_shape.chain_max - m_shape.chain_min + 1));
                        }
                        chain_last = chain_left > 0 ? t : nullptr;
                        chain_who = who;
                        chain_finish = finish;
                    }
                } else if (m_shape.due_dates) {
                    t->edit_due().set_due_calc(due);
                    if (m_shape.entered_dates) {
                        t->edit_due().set_due_orig(due);
                    }
                }
                if (m_shape.due_share < 0 && pick(10) < 3) {
                    const OmDate after =
                        due - OmDuration(static_cast<std::int64_t>(1 + pick(30)) * 86400);
                    t->edit_due().set_startafter_calc(after);
                    if (m_shape.entered_dates) {
                        t->edit_due().set_startafter_orig(after);
                    }
                }
                if (repeating) {
                    t->edit_due().set_startafter_calc(OmDateUtils::start_day(now) +
                                                      OmDuration(9 * 3600));
                    t->edit_due().set_due_calc(OmDateUtils::start_day(now) + OmDuration(17 * 3600));
                    OmDateRepeat& rule = t->edit_repeat();
                    rule.set_type(OmDateRepeat::Repeat_Days);
                    rule.set_interval(7);
                }
                if (pick(1000) < m_shape.fixed_plan_share * 1000) {
                    const OmDate at = OmDateUtils::start_day(due) + OmDuration(9 * 3600);
                    t->edit_plan().edit_planned().add(OmDateSlot(at, at + OmDuration(3600)), -1);
                }
                if (!made.empty() && pick(1000) < m_shape.depend_share * 1000) {
                    for (int d = 0; d < m_shape.depend_count; ++d) {
                        const RirizEntry* on =
                            pick(1000) < m_shape.depend_on_done * 1000 && !parents.empty()
                                ? parents[pick(parents.size())]
                                : made[made.size() - 1 -
                                       pick(std::min<std::size_t>(made.size(), 200))];
                        // Entered as the user would, so the project text
                        // keeps it; the full list serves runs without a
                        // dependency calculation.
                        t->edit_depend().add_depend(on->get_id());
                        t->edit_depend().edit_full_depends().push_back(on->get_id());
                    }
                }
                if (!chained && m_shape.chain_share > 0 && !made.empty() &&
                    pick(1000) < m_shape.chain_share * 1000) {
                    const RirizEntry* on = made.back();
                    const std::vector<int>& had = t->get_depend().get_depend_ids();
                    if (std::find(had.begin(), had.end(), on->get_id()) == had.end()) {
                        t->edit_depend().add_depend(on->get_id());
                        t->edit_depend().edit_full_depends().push_back(on->get_id());
                    }
                }
            }
            made.push_back(t);
        }
        out.leaf_tasks = leaves;
        settle_priorities(p);
        return out;
    }

private:
    // The tasks of race_pulls, of `mean` hours on average. The layout
    // works on the working week in UTC (as after_work) without each
    // person's holidays and leave; its room between tasks keeps the last
    // ends inside the look-ahead.
    // The i-th task of a layout, seven to a work package and seven
    // packages to an area.
    RirizEntry* layout_task(Zizev& p, int i, RirizEntry*& group, RirizEntry*& parent) const
    {
        if (i % (m_shape.children_per_parent * m_shape.children_per_parent) == 0) {
            group = add(p, nullptr, 'T', "Area " + std::to_string(i));
        }
        if (i % m_shape.children_per_parent == 0) {
            parent = add(p, group, 'T', "Work package " + std::to_string(i));
        }
        return add(p, parent, 'T', "Task " + std::to_string(i));
    }
    // Half to one and a half times the mean hours, in quarter hours.
    std::int64_t layout_seconds(double mean)
    {
        double h = mean * (0.5 + pick(1000) / 1000.0);
        h = std::max(0.25, static_cast<int>(h * 4) / 4.0);
        return static_cast<std::int64_t>(h * 3600);
    }
    static void give_work(RirizEntry* t, const Resource* who, const TimeType* work,
                          std::int64_t seconds)
    {
        t->edit_props().set_resource_orig(who->get_id());
        t->timetype_pair().orig = work->get_id();
        t->timetype_pair().calc = work->get_id();
        t->edit_due().set_duration_orig(OmDuration(seconds));
        t->edit_due().recalculate_duration(true);
    }
    // Dates and links as worked out, and as the user enters them when the
    // shape asks for that.
    void set_due(RirizEntry* t, const OmDate& due) const
    {
        t->edit_due().set_due_calc(due);
        if (m_shape.entered_dates) {
            t->edit_due().set_due_orig(due);
        }
    }
    void set_start_after(RirizEntry* t, const OmDate& after) const
    {
        t->edit_due().set_startafter_calc(after);
        if (m_shape.entered_dates) {
            t->edit_due().set_startafter_orig(after);
        }
    }
    static void link(RirizEntry* t, int on)
    {
        t->edit_depend().add_depend(on);
        t->edit_depend().edit_full_depends().push_back(on);
    }

    // Each person's working days as the layouts read them: the working
    // week in UTC (as after_work) less whole days off, a holiday for all
    // and leave for one person. A day is named by its UTC day number, its
    // midnight rounded to the nearest, so a local midnight counts for its
    // own day.
    class LayoutDays
    {
    public:
        LayoutDays(const GeneratedProject& out, const std::vector<Resource*>& people)
            : m_away(people.size())
        {
            const auto day_of = [](const OmDate& d) { return (d.get_time_t() + 43200) / 86400; };
            for (const OmDateSlot& h : out.holidays) {
                m_holidays.push_back(day_of(h.m_start));
            }
            for (const auto& l : out.leave) {
                for (std::size_t k = 0; k < people.size(); ++k) {
                    if (people[k]->get_id() == l.first) {
                        m_away[k].emplace_back(day_of(l.second.m_start), day_of(l.second.m_end));
                    }
                }
            }
        }
        bool works(std::size_t who, std::int64_t day) const
        {
            const std::int64_t weekday = (day + 4) % 7;
            if (weekday == 0 || weekday == 6 ||
                std::find(m_holidays.begin(), m_holidays.end(), day) != m_holidays.end()) {
                return false;
            }
            for (const auto& a : m_away[who]) {
                if (day >= a.first && day < a.second) {
                    return false;
                }
            }
            return true;
        }
        // The moment the person has worked `seconds` from `t` on: with
        // none, the first working moment from `t` on.
        std::int64_t worked(std::size_t who, std::int64_t t, std::int64_t seconds) const
        {
            while (true) {
                const std::int64_t day = t / 86400;
                const std::int64_t close = day * 86400 + 17 * 3600;
                if (!works(who, day) || t >= close) {
                    t = (day + 1) * 86400 + 9 * 3600;
                    continue;
                }
                t = std::max(t, day * 86400 + 9 * 3600);
                const std::int64_t take = std::min(seconds, close - t);
                t += take;
                seconds -= take;
                if (seconds == 0) {
                    return t;
                }
            }
        }

    private:
        std::vector<std::int64_t> m_holidays;
        std::vector<std::vector<std::pair<std::int64_t, std::int64_t>>> m_away;
    };

    void build_pulls(Zizev& p, GeneratedProject& out, const std::vector<Resource*>& people,
                     const TimeType* work, double mean)
    {
        const OmDate now = OmDateUtils::now();
        const LayoutDays days(out, people);
        const auto worked = [&days](std::size_t who, std::int64_t t, std::int64_t seconds) {
            return days.worked(who, t, seconds);
        };
        // Each person's next free moment in the layout, from the first
        // quarter hour after the present, and the due of their last task.
        const std::int64_t first = (now.get_time_t() / 900 + 1) * 900;
        std::vector<std::int64_t> next(people.size(), first);
        std::vector<std::int64_t> last_due(people.size(), 0);
        struct Laid {
            RirizEntry* task;
            std::size_t who;
            std::int64_t end;
        };
        std::vector<Laid> laid;
        const double room = m_shape.load < 0.9 ? 0.9 / m_shape.load - 1.0 : 0.0;
        const std::vector<double>& levels = m_shape.priority_levels;
        RirizEntry* group = nullptr;
        RirizEntry* parent = nullptr;
        for (int i = 0; i < m_shape.open_tasks; ++i) {
            RirizEntry* t = layout_task(p, i, group, parent);
            // The person free first takes the task.
            std::size_t who = 0;
            for (std::size_t k = 1; k < people.size(); ++k) {
                if (next[k] < next[who]) {
                    who = k;
                }
            }
            const std::int64_t work_seconds = layout_seconds(mean);
            const std::int64_t start = worked(who, next[who], 0); // its first working moment
            const std::int64_t end = worked(who, start, work_seconds);
            next[who] =
                worked(who, end, static_cast<std::int64_t>(work_seconds * room / 900) * 900);
            give_work(t, people[who], work, work_seconds);
            // A due a few days after the end, mostly of low priority, or
            // weeks after it, or none, mostly of high priority.
            const std::uint32_t roll = pick(100);
            const bool dated = roll < m_shape.due_share * 100;
            const bool tight = dated && pick(2) == 0;
            double priority = levels.empty() ? 50 : levels[pick(levels.size())];
            if (levels.size() >= 2 && pick(10) < 8) {
                const std::size_t half = levels.size() / 2;
                priority = tight ? levels[pick(half)] : levels[half + pick(levels.size() - half)];
            }
            t->edit_priority().set_priority(priority);
            if (dated) {
                const int days =
                    tight ? 1 + static_cast<int>(pick(5)) : 15 + static_cast<int>(pick(60));
                OmDate due = OmDateUtils::start_day(OmDate::from_time_t(end, 0) +
                                                    OmDuration(days * 86400LL)) +
                             OmDuration(17 * 3600);
                if (due.get_time_t() < last_due[who]) {
                    due = OmDate::from_time_t(last_due[who], 0);
                }
                last_due[who] = due.get_time_t();
                set_due(t, due);
            }
            if (pick(1000) < m_shape.start_after_share * 1000) {
                set_start_after(t, OmDateUtils::start_day(OmDate::from_time_t(start, 0)) +
                                       OmDuration(9 * 3600));
            }
            // A link to another person's work that ends before this
            // starts in the layout, the latest such of the last few.
            if (pick(1000) < m_shape.chain_share * 1000) {
                for (std::size_t back = 0; back < std::min<std::size_t>(laid.size(), 40); ++back) {
                    const Laid& on = laid[laid.size() - 1 - back];
                    if (on.who != who && on.end <= start) {
                        link(t, on.task->get_id());
                        break;
                    }
                }
            }
            laid.push_back({t, who, end});
        }
        out.leaf_tasks = m_shape.open_tasks;
    }

    // The tasks of race_prio, of `mean` hours on average. Each goes to the
    // person with the least work so far (another than the one it waits
    // for); the plan that sets the dues takes, over and over, the task of
    // the highest priority whose links are placed (a task waited for
    // standing as high as what waits for it) and puts it into its person's
    // earliest free working time from the latest of the first quarter
    // hour, its start-after date and the end of what it waits for.
    void build_prio(Zizev& p, GeneratedProject& out, const std::vector<Resource*>& people,
                    const TimeType* work, double mean)
    {
        const OmDate now = OmDateUtils::now();
        const LayoutDays days(out, people);
        const std::int64_t first = (now.get_time_t() / 900 + 1) * 900;
        const std::int64_t range_end = p.get_settings().get_lookahead_date(true).m_end.get_time_t();
        const int start_after_days = static_cast<int>((range_end - now.get_time_t()) / 86400 / 2);
        struct Made {
            RirizEntry* task = nullptr;
            std::size_t who = 0;
            std::int64_t effort = 0;
            std::int64_t after = 0;
            double priority = 0; // as high as what waits for it
            bool high = false;
            bool dated = false;
            int waits = -1;
            std::int64_t end = 0;
        };
        std::vector<Made> made;
        std::vector<std::int64_t> load(people.size(), 0);
        RirizEntry* group = nullptr;
        RirizEntry* parent = nullptr;
        for (int i = 0; i < m_shape.open_tasks; ++i) {
            Made m;
            m.task = layout_task(p, i, group, parent);
            const std::uint32_t roll = pick(100);
            m.high = roll < 50;
            m.dated = !m.high && roll < 50 + m_shape.due_share * 100;
            m.priority = m.high ? (pick(2) == 0 ? 70 : 90) : (pick(2) == 0 ? 30 : 50);
            m.effort = layout_seconds(mean);
            if (!made.empty() && pick(1000) < m_shape.chain_share * 1000) {
                const auto back = static_cast<int>(pick(std::min<std::size_t>(made.size(), 40)));
                const int on = static_cast<int>(made.size()) - 1 - back;
                if (!m.high || made[static_cast<std::size_t>(on)].high) {
                    m.waits = on;
                }
            }
            for (std::size_t k = 0; k < people.size(); ++k) {
                const bool other = m.waits < 0 || people.size() < 2 ||
                                   made[static_cast<std::size_t>(m.waits)].who != k;
                const bool chosen = m.waits < 0 || people.size() < 2 ||
                                    made[static_cast<std::size_t>(m.waits)].who != m.who;
                if (other && (!chosen || load[k] < load[m.who])) {
                    m.who = k;
                }
            }
            load[m.who] += m.effort;
            if (pick(1000) < m_shape.start_after_share * 1000) {
                m.after = (OmDateUtils::start_day(
                               now + OmDuration(static_cast<std::int64_t>(pick(start_after_days)) *
                                                86400)) +
                           OmDuration(9 * 3600))
                              .get_time_t();
            }
            give_work(m.task, people[m.who], work, m.effort);
            m.task->edit_priority().set_priority(m.priority);
            if (m.after > 0) {
                set_start_after(m.task, OmDate::from_time_t(m.after, 0));
            }
            if (m.waits >= 0) {
                link(m.task, made[static_cast<std::size_t>(m.waits)].task->get_id());
            }
            made.push_back(m);
        }
        // Links run to earlier tasks: from the last back, each raises what
        // it waits for.
        for (std::size_t i = made.size(); i-- > 0;) {
            if (made[i].waits >= 0) {
                double& before = made[static_cast<std::size_t>(made[i].waits)].priority;
                before = std::max(before, made[i].priority);
            }
        }
        std::vector<std::map<std::int64_t, std::int64_t>> busy(people.size()); // start -> end
        std::vector<char> placed(made.size(), 0);
        for (std::size_t count = 0; count < made.size(); ++count) {
            std::size_t next = made.size();
            for (std::size_t i = 0; i < made.size(); ++i) {
                const bool ready =
                    placed[i] == 0 &&
                    (made[i].waits < 0 || placed[static_cast<std::size_t>(made[i].waits)] != 0);
                if (ready && (next == made.size() || made[i].priority > made[next].priority)) {
                    next = i;
                }
            }
            Made& m = made[next];
            placed[next] = 1;
            std::int64_t t = std::max(first, m.after);
            if (m.waits >= 0) {
                t = std::max(t, made[static_cast<std::size_t>(m.waits)].end);
            }
            std::map<std::int64_t, std::int64_t>& taken = busy[m.who];
            for (std::int64_t left = m.effort; left > 0;) {
                t = days.worked(m.who, t, 0);
                auto after = taken.upper_bound(t);
                if (after != taken.begin() && std::prev(after)->second > t) {
                    t = std::prev(after)->second;
                    continue;
                }
                std::int64_t stop = std::min(t + left, t / 86400 * 86400 + 17 * 3600);
                if (after != taken.end()) {
                    stop = std::min(stop, after->first);
                }
                taken[t] = stop;
                left -= stop - t;
                t = stop;
            }
            m.end = t;
        }
        // Dues weeks after those ends, where the span has room for them.
        for (const Made& m : made) {
            const int slack = 21 + static_cast<int>(pick(36));
            const OmDate due = OmDateUtils::start_day(OmDate::from_time_t(m.end, 0) +
                                                      OmDuration(slack * 86400LL)) +
                               OmDuration(17 * 3600);
            if (!m.dated || !m_shape.prio_dues || due.get_time_t() > range_end - 86400) {
                continue;
            }
            set_due(m.task, due);
        }
        out.leaf_tasks = m_shape.open_tasks;
    }

    // Half the tasks at the default 50, a third spread from 0 to 100 in
    // steps of 5, the rest low (10-30) or urgent (90-100, fractions too).
    double task_priority()
    {
        const std::uint32_t roll = pick(100);
        if (roll < 50) {
            return 50;
        }
        if (roll < 83) {
            return 5.0 * pick(21);
        }
        if (roll < 95) {
            return 10.0 + 10.0 * pick(3);
        }
        return 90.0 + pick(41) / 4.0;
    }

    // The priorities a recalculation pass gives before the allocator runs:
    // each entry's inherited and raised priority from the top down, then
    // its state and its children's from the bottom up. The requests take
    // the result.
    static void settle_priorities(Zizev& p)
    {
        std::vector<RirizEntry*> order; // parents before their children
        for (int i = 0; i < p.get_nentries(); ++i) {
            order.push_back(p.get_entry_index(i));
        }
        for (std::size_t i = 0; i < order.size(); ++i) {
            for (int c = 0; c < order[i]->get_nchildren(); ++c) {
                order.push_back(order[i]->get_child_no(c));
            }
        }
        for (RirizEntry* e : order) {
            e->edit_priority().reset_initial_priority();
        }
        for (RirizEntry* e : order) {
            e->edit_priority().calc_initial_priority(p);
        }
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            (*it)->edit_priority().recalculate_priority();
        }
    }

    // The moment by which the hours are worked from `from` on, Monday to
    // Friday 09:00-17:00 UTC, holidays and leave left aside.
    static OmDate after_work(const OmDate& from, double hours)
    {
        std::int64_t t = from.get_time_t();
        auto left = static_cast<std::int64_t>(hours * 3600);
        while (left > 0) {
            const std::int64_t day = t / 86400;
            const std::int64_t weekday = (day + 4) % 7; // 1 January 1970 was a Thursday
            const std::int64_t open = day * 86400 + 9 * 3600;
            const std::int64_t close = day * 86400 + 17 * 3600;
            if (weekday == 0 || weekday == 6 || t >= close) {
                t = (day + 1) * 86400 + 9 * 3600;
                continue;
            }
            t = std::max(t, open);
            const std::int64_t take = std::min(left, close - t);
            t += take;
            left -= take;
        }
        return OmDate::from_time_t(t, 0);
    }

    // A number from 0 up to below, exclusive.
    template <class N> std::uint32_t pick(N below)
    {
        const auto n = static_cast<std::uint64_t>(below);
        return n == 0 ? 0 : static_cast<std::uint32_t>(m_random() % n);
    }

    static TimeType* add_type(Zizev& p, const std::string& name)
    {
        auto* type = new TimeType;
        type->set_name(name);
        p.add_object(type, &p, ZaZorad::C_TimeTypeTag, "", -1, std::string(), -1);
        return type;
    }
    static RirizEntry* add(Zizev& p, RirizEntry* parent, char type, const std::string& title)
    {
        auto* e = new RirizEntry;
        e->set_entrytype(type);
        e->set_summary(title);
        OmDBObject* owner =
            parent != nullptr ? static_cast<OmDBObject*>(parent) : static_cast<OmDBObject*>(&p);
        // The member tag the program's own commands give an entry, so that
        // the database checker finds every child in its place.
        p.add_object(e, owner, ZaZorad::C_EntryTag, OmDatabase::C_DefaultChildName, -1,
                     std::string(), -1);
        return e;
    }
    static ResourceCalEntry* exception(const OmDate& first, int days, int daytype,
                                       const std::string& comment)
    {
        auto* e = new ResourceCalEntry;
        // Whole days of the user's calendar, 23 or 25 hours long where the
        // clocks change.
        e->set_date(OmDateSlot(first, OmWallClock::add_days(first, days) - OmDuration(1)));
        e->set_daytype(daytype);
        e->set_comment(comment);
        return e;
    }

    ProjectShape m_shape;
    std::mt19937 m_random;
};
