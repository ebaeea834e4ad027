// The plan rules on small plans made by hand, read straight from the
// tasks and their booked time: one person's plan that breaks a rule beside
// one that keeps it. Every day is a working day, 09:00-17:00; the plan
// starts on day 0 at 09:00 and the range ends on day 60 at 17:00.
#include "bench/planrules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace planrulestest
{
using planrules::Seconds;

constexpr Seconds C_FirstDay = 20000; // days from 1 January 1970

Seconds at(int day, double hour)
{
    return (C_FirstDay + day) * 86400 + static_cast<Seconds>(hour * 3600);
}

planrules::Span on(int day, double from = 9, double to = 17)
{
    return {at(day, from), at(day, to)};
}

const Seconds C_Present = at(0, 9);
const Seconds C_RangeEnd = at(60, 17);
const Seconds C_None = -1;

// One task: who does it, its priority, its work in hours, its due, what it
// waits for and the time booked for it.
struct Row {
    int id;
    int person;
    double priority;
    double hours;
    Seconds due;
    std::vector<int> waits;
    std::vector<planrules::Span> spans;
};

std::string day_and_hour(Seconds t)
{
    const Seconds day = t / 86400 - C_FirstDay;
    const Seconds minutes = t % 86400 / 60;
    char text[32];
    std::snprintf(text, sizeof text, "day %lld %02lld:%02lld", static_cast<long long>(day),
                  static_cast<long long>(minutes / 60), static_cast<long long>(minutes % 60));
    return text;
}

// The tasks as the rules read them: booked in full when the spans hold all
// the work by the end of the range, ready at the present or once all they wait for ends.
std::map<int, planrules::Work> work_of(const std::vector<Row>& rows)
{
    std::map<int, planrules::Work> work;
    for (const Row& r : rows) {
        planrules::Work& w = work[r.id];
        w.id = r.id;
        w.name = "T" + std::to_string(r.id);
        w.person = r.person;
        w.priority = r.priority;
        w.effort = static_cast<Seconds>(r.hours * 3600);
        w.due = r.due;
        w.waits = r.waits;
        w.spans = r.spans;
        w.booked = planrules::held_between(w.spans, 0, C_RangeEnd) >= w.effort;
    }
    for (auto& [id, w] : work) {
        w.ready = w.booked ? C_Present : -1;
        for (int on : w.waits) {
            const planrules::Work& before = work.at(on);
            w.ready = before.booked && w.ready >= 0 ? std::max(w.ready, before.end()) : -1;
        }
    }
    return work;
}

planrules::Limits limits_of(const std::map<int, planrules::Work>& work)
{
    const auto latest = [](const planrules::Work& w, Seconds limit) {
        const auto open = [](Seconds day, std::vector<planrules::Span>& spans) {
            spans.push_back({day * 86400 + 9 * 3600, day * 86400 + 17 * 3600});
        };
        return planrules::latest_start(limit, w.effort, open);
    };
    return planrules::limits_of(work, C_RangeEnd, C_Present, latest);
}

std::string samples(const planrules::Found& f)
{
    std::string text;
    for (const std::string& s : f.samples) {
        text += "\n  " + s;
    }
    return text;
}

struct RuleCase {
    const char* name;
    std::vector<Row> rows;
    int held_back;
    int behind_slack;
};

void check_priority_rules(const RuleCase& c)
{
    SCOPED_TRACE(c.name);
    const std::map<int, planrules::Work> work = work_of(c.rows);
    const planrules::Limits limits = limits_of(work);
    const planrules::Found held =
        planrules::priority_held_back(work, limits, C_RangeEnd, day_and_hour);
    const planrules::Found behind =
        planrules::late_behind_slack(work, limits, C_RangeEnd, day_and_hour);
    EXPECT_EQ(held.count, c.held_back) << samples(held);
    EXPECT_EQ(behind.count, c.behind_slack) << samples(behind);
}

// Higher work waits for no lower work that could have gone after it, each
// read at the priority it runs at (its own or the highest of what waits for
// it), late work judged like any other.
TEST(PlanRulesTest, PriorityHeldBackIsReadAtTheRaisedPriorityLateWorkIncluded)
{
    const RuleCase cases[] = {
        // Two people, no dues: D 300 (16 h) and C 900 (8 h, after A) on
        // person 1; A 300 (24 h, after D) and B 500 (80 h) on person 0. A
        // runs at 900 from when D ends.
        {"B runs on while A, raised by C, is ready",
         {{1, 1, 300, 16, C_None, {}, {on(0), on(1)}},
          {2, 1, 900, 8, C_None, {3}, {on(13)}},
          {3, 0, 300, 24, C_None, {1}, {on(10), on(11), on(12)}},
          {4,
           0,
           500,
           80,
           C_None,
           {},
           {on(0), on(1), on(2), on(3), on(4), on(5), on(6), on(7), on(8), on(9)}}},
         1,
         0},
        {"A takes over from B once D ends",
         {{1, 1, 300, 16, C_None, {}, {on(0), on(1)}},
          {2, 1, 900, 8, C_None, {3}, {on(5)}},
          {3, 0, 300, 24, C_None, {1}, {on(2), on(3), on(4)}},
          {4,
           0,
           500,
           80,
           C_None,
           {},
           {on(0), on(1), on(5), on(6), on(7), on(8), on(9), on(10), on(11), on(12)}}},
         0,
         0},
        {"lower work late anyway before undated high work",
         {{1, 0, 300, 8, at(0, 12), {}, {on(0)}}, {2, 0, 900, 8, C_None, {}, {on(1)}}},
         1,
         0},
        {"high work late itself behind undated low work",
         {{1, 0, 300, 8, C_None, {}, {on(0)}}, {2, 0, 900, 8, at(0, 12), {}, {on(1)}}},
         1,
         1},
        {"lower work whose own due needs the time",
         {{1, 0, 300, 8, at(0, 17), {}, {on(0)}}, {2, 0, 900, 8, C_None, {}, {on(1)}}},
         0,
         0},
        {"the high work waits for the lower",
         {{1, 0, 300, 8, C_None, {}, {on(0)}}, {2, 0, 900, 8, C_None, {1}, {on(1)}}},
         0,
         0},
        {"lower work raised above the waiting task by what waits for it elsewhere",
         {{1, 0, 300, 8, C_None, {}, {on(0)}},
          {2, 1, 900, 8, C_None, {1}, {on(5)}},
          {3, 0, 700, 8, C_None, {}, {on(1)}}},
         0,
         0},
    };
    for (const RuleCase& c : cases) {
        check_priority_rules(c);
    }
}

// A late task goes before work of its person of no higher running
// priority that has time to spare: only a due that can be met, and what
// waits for the other work, may keep it back.
TEST(PlanRulesTest, LateWorkBehindSlackIsFoundFromTheFinalPlan)
{
    const RuleCase cases[] = {
        {"late anyway behind undated work of its priority",
         {{1, 0, 500, 8, C_None, {}, {on(0)}}, {2, 0, 500, 8, at(0, 12), {}, {on(1)}}},
         0,
         1},
        {"late anyway behind dated work of its priority with weeks to spare",
         {{1, 0, 500, 8, at(20, 17), {}, {on(0)}}, {2, 0, 500, 8, at(0, 12), {}, {on(1)}}},
         0,
         1},
        {"the late task first",
         {{1, 0, 500, 8, at(0, 12), {}, {on(0)}}, {2, 0, 500, 8, C_None, {}, {on(1)}}},
         0,
         0},
        {"behind higher work",
         {{1, 0, 900, 8, C_None, {}, {on(0)}}, {2, 0, 500, 8, at(0, 12), {}, {on(1)}}},
         0,
         0},
        {"behind lower work, which holds it back too",
         {{1, 0, 300, 8, C_None, {}, {on(0)}}, {2, 0, 500, 8, at(0, 12), {}, {on(1)}}},
         1,
         1},
        {"behind work raised above it by what waits for it elsewhere",
         {{1, 0, 300, 8, C_None, {}, {on(0)}},
          {2, 1, 900, 8, C_None, {1}, {on(5)}},
          {3, 0, 500, 8, at(0, 12), {}, {on(1)}}},
         0,
         0},
        {"the other work's own due needs the time",
         {{1, 0, 500, 8, at(0, 17), {}, {on(0)}}, {2, 0, 500, 8, at(0, 12), {}, {on(1)}}},
         0,
         0},
        {"what waits for the other work would start before it ends",
         {{1, 0, 500, 8, C_None, {}, {on(0)}},
          {2, 1, 500, 8, C_None, {1}, {on(1)}},
          {3, 0, 500, 8, at(0, 12), {}, {on(1)}}},
         0,
         0},
        {"the other work is late too",
         {{1, 0, 500, 8, at(0, 12), {}, {on(0)}}, {2, 0, 500, 8, at(0, 12), {}, {on(1)}}},
         0,
         0},
        {"late only against the due of what waits for it",
         {{1, 0, 500, 8, C_None, {}, {on(0)}},
          {2, 0, 500, 8, C_None, {}, {on(1)}},
          {3, 1, 500, 8, at(1, 17), {2}, {on(2)}}},
         0,
         1},
        {"the other work is done before the late task may start",
         {{1, 1, 500, 8, C_None, {}, {on(0)}},
          {2, 0, 500, 8, C_None, {}, {on(0)}},
          {3, 0, 500, 8, at(0, 12), {1}, {on(1)}}},
         0,
         0},
    };
    for (const RuleCase& c : cases) {
        check_priority_rules(c);
    }
}

// Every task's work booked by the end of the range; no ready task, nor a
// begun one, waits while its person has an hour or more free.
TEST(PlanRulesTest, UnplannedWorkAndWaitsWhileThePersonIsFreeAreFoundFromTheFinalPlan)
{
    struct Case {
        const char* name;
        std::vector<Row> rows;
        int unplanned;
        double unplanned_hours;
        int idle_first;
        int begun_wait;
    };
    const Case cases[] = {
        {"all booked, one after the other",
         {{1, 0, 500, 8, C_None, {}, {on(0)}}, {2, 0, 500, 12, C_None, {}, {on(1), on(2, 9, 13)}}},
         0,
         0,
         0,
         0},
        {"work short at the end of the range, the rest booked after it",
         {{1, 0, 500, 8, C_None, {}, {on(0)}}, {2, 0, 500, 12, C_None, {}, {on(1), on(61, 9, 13)}}},
         1,
         4,
         0,
         0},
        {"nothing booked",
         {{1, 0, 500, 8, C_None, {}, {on(0)}}, {2, 0, 500, 6, C_None, {}, {}}},
         1,
         6,
         0,
         0},
        {"ready at once, starts a day later with its person free",
         {{1, 0, 500, 8, C_None, {}, {on(1)}}},
         0,
         0,
         1,
         0},
        {"free for less than an hour before it starts",
         {{1, 0, 500, 4, C_None, {}, {on(0, 9.5, 13.5)}}},
         0,
         0,
         0,
         0},
        {"ready only once what it waits for ends",
         {{1, 1, 500, 8, C_None, {}, {on(0)}}, {2, 0, 500, 8, C_None, {1}, {on(1)}}},
         0,
         0,
         0,
         0},
        {"begun, then a free day before it goes on",
         {{1, 0, 500, 16, C_None, {}, {on(0), on(2)}}},
         0,
         0,
         0,
         1},
        {"begun, then other work before it goes on",
         {{1, 0, 500, 16, C_None, {}, {on(0), on(2)}}, {2, 0, 500, 8, C_None, {}, {on(1)}}},
         0,
         0,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::map<int, planrules::Work> work = work_of(c.rows);
        // A person's working hours less the time booked for their work.
        const auto free = [&work](const planrules::Work& w, Seconds from, Seconds to,
                                  Seconds& first_free) {
            std::vector<planrules::Span> booked;
            for (const auto& [id, other] : work) {
                if (other.person == w.person) {
                    booked.insert(booked.end(), other.spans.begin(), other.spans.end());
                }
            }
            Seconds free = 0;
            first_free = -1;
            for (Seconds day = from / 86400; day * 86400 < to; ++day) {
                const Seconds begin = std::max(from, day * 86400 + 9 * 3600);
                const Seconds end = std::min(to, day * 86400 + 17 * 3600);
                for (Seconds t = begin; t < end; t += 900) {
                    if (planrules::held_between(booked, t, t + 900) == 0) {
                        first_free = first_free < 0 ? t : first_free;
                        free += 900;
                    }
                }
            }
            return free;
        };
        const planrules::Found unplanned = planrules::unplanned(work, C_RangeEnd, day_and_hour);
        const planrules::Found idle = planrules::idle_first(work, free, day_and_hour);
        const planrules::Found begun = planrules::begun_wait(work, free, day_and_hour);
        EXPECT_EQ(unplanned.count, c.unplanned) << samples(unplanned);
        EXPECT_EQ(unplanned.seconds, static_cast<Seconds>(c.unplanned_hours * 3600));
        EXPECT_EQ(idle.count, c.idle_first) << samples(idle);
        EXPECT_EQ(begun.count, c.begun_wait) << samples(begun);
    }
}
} // namespace planrulestest
