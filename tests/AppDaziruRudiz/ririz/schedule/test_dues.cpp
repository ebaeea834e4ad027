// Due dates shape the plan: work of a higher priority goes first, but not
// into the time that work of a lower priority needs before its due, its
// own or one handed back along a link. Small projects worked by hand, each
// checked against an earliest-due-first plan worked out here in whole
// working hours (which says every due can be met), and against the rules
// that always hold: links kept, nobody booked twice, higher priority first
// where no due needs the time (work runs at the highest priority of what
// waits for it), and work late anyway first among its priority, outside the
// time a due that can be met needs.
#include "AppDaziruRudiz/ririz/entry/entrydepend.h"
#include "AppDaziruRudiz/ririz/entry/entrydue.h"
#include "AppDaziruRudiz/ririz/entry/entryplan.h"
#include "AppDaziruRudiz/ririz/entry/entrypriority.h"
#include "AppDaziruRudiz/ririz/entry/entryproperties.h"
#include "calendartest.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace
{
// One task of a case: who does it, how long, how urgent, when due (none
// when day is 0: a date in January or, for a month above 1, that month),
// what it waits for, whether its due cannot be met whatever comes first
// (its person could not do its work by then even alone), and the day and
// hour of January it may start after (none when the day is 0).
struct Task {
    const char* title;
    int person;
    int hours;
    double priority;
    int month;
    int day;
    int hour;
    std::vector<const char*> waits_for;
    bool late = false;
    int after_day = 0;
    int after_hour = 0;
};

// What a case expects of a task beyond its due: where its first piece of
// work starts and its last ends (days of January, hours of the clock),
// whether its person does nothing else in between, and the Ideal Start it
// shows (not checked when the day is 0).
struct Expect {
    const char* title;
    int first_day;
    int first_hour;
    int last_day;
    int last_hour;
    bool whole = false;
    int ideal_day = 0;
    int ideal_hour = 0;
};

struct DueCase {
    const char* name;
    int people;
    std::vector<Task> tasks;
    std::vector<Expect> expect;
    // The clock, in minutes after midnight on Monday 4 January 2027.
    int now_minutes = 0;
    // What a user finds wrong when the plan is not the one worked by hand.
    const char* fault = "";
};

// The working hours from Monday 4 January 2027, 09:00, Monday to Friday
// 09:00-17:00, numbered from 0: hour k lies on working day k / 8.
OmDate hour_start(int k)
{
    int day = k / 8; // working days after Monday 4 January
    const int week = day / 5;
    day = week * 7 + day % 5;
    return pdate(2027, 1, 4, 9) +
           OmDuration(static_cast<std::int64_t>(day) * 86400 + (k % 8) * 3600LL);
}

// The working hours that end by the date.
int hours_by(const OmDate& due)
{
    int k = 0;
    while (!(hour_start(k) + OmDuration(3600) > due)) {
        ++k;
    }
    return k;
}

// Earliest due first, in whole hours from the first hour that starts at or
// after the clock, each person one hour at a time: a task's due is its own
// or the latest its successors allow, and a task is ready once what it
// waits for is done and its start-after date is past. Tasks marked late
// go after all the others (this only asks whether the other dues can be
// met), and are checked to miss their due even going first on their own.
// True when every other due is met.
bool every_due_can_be_met(const DueCase& c, std::string& why)
{
    const std::size_t n = c.tasks.size();
    const OmDate now = pdate(2027, 1, 4) + OmDuration(c.now_minutes * 60LL);
    int first = 0;
    while (hour_start(first) < now) {
        ++first;
    }
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < n; ++i) {
        at[c.tasks[i].title] = i;
    }
    std::vector<int> due(n, 1 << 20);
    std::vector<int> after(n, first); // the first hour it may work
    for (std::size_t i = 0; i < n; ++i) {
        const Task& t = c.tasks[i];
        while (t.after_day > 0 &&
               hour_start(after[i]) < pdate(2027, 1, t.after_day, t.after_hour)) {
            ++after[i];
        }
        if (t.day > 0) {
            due[i] = hours_by(pdate(2027, t.month, t.day, t.hour));
            if (t.late && t.waits_for.empty() && after[i] + t.hours <= due[i]) {
                why = std::string(t.title) + " could meet its due going first";
                return false;
            }
        }
    }
    // Handed back: the tasks are listed after what they wait for. A due
    // that cannot be met hands nothing back.
    for (std::size_t i = n; i-- > 0;) {
        if (c.tasks[i].late) {
            continue;
        }
        for (const char* p : c.tasks[i].waits_for) {
            const std::size_t q = at.at(p);
            due[q] = std::min(due[q], due[i] - c.tasks[i].hours);
        }
    }
    std::vector<int> left(n);
    std::vector<int> done_at(n, -1);
    for (std::size_t i = 0; i < n; ++i) {
        left[i] = c.tasks[i].hours;
    }
    const auto before = [&](std::size_t a, std::size_t b) {
        if (c.tasks[a].late != c.tasks[b].late) {
            return !c.tasks[a].late;
        }
        return due[a] < due[b];
    };
    for (int hour = first; hour < 2000; ++hour) {
        for (int person = 0; person < c.people; ++person) {
            int pick = -1;
            for (std::size_t i = 0; i < n; ++i) {
                const Task& t = c.tasks[i];
                bool ready = t.person == person && left[i] > 0 && hour >= after[i];
                for (const char* p : t.waits_for) {
                    const int end = done_at[at.at(p)];
                    ready = ready && end >= 0 && end <= hour;
                }
                if (ready && (pick < 0 || before(i, static_cast<std::size_t>(pick)))) {
                    pick = static_cast<int>(i);
                }
            }
            if (pick >= 0 && --left[static_cast<std::size_t>(pick)] == 0) {
                done_at[static_cast<std::size_t>(pick)] = hour + 1;
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        const Task& t = c.tasks[i];
        if (done_at[i] < 0 || (t.day > 0 && !t.late && done_at[i] > due[i])) {
            why = std::string(t.title) + " misses its due even earliest due first";
            return false;
        }
    }
    return true;
}

const DueCase kCases[] = {
    {"high priority due late, low priority due soon",
     1,
     {{"High", 0, 40, 900, 3, 31, 17, {}}, {"Low", 0, 8, 300, 1, 6, 17, {}}},
     // High goes first but around Wednesday, which Low needs; it ends one
     // working day later than alone.
     {{"High", 4, 9, 11, 17}, {"Low", 6, 9, 6, 17}}},
    {"high priority without a due, low priority due soon",
     1,
     {{"High", 0, 40, 900, 1, 0, 0, {}}, {"Low", 0, 8, 300, 1, 6, 17, {}}},
     {{"High", 4, 9, 11, 17}, {"Low", 6, 9, 6, 17}}},
    {"equal priorities, the dated one second in the file",
     1,
     {{"Undated", 0, 16, 500, 1, 0, 0, {}}, {"Dated", 0, 16, 500, 1, 5, 17, {}}},
     {{"Dated", 4, 9, 5, 17}, {"Undated", 6, 9, 7, 17}}},
    {"a due handed back along a link to another person",
     2,
     {{"Urgent elsewhere", 0, 24, 900, 1, 0, 0, {}},
      {"Before", 0, 8, 300, 1, 0, 0, {}},
      {"After", 1, 8, 300, 1, 5, 17, {"Before"}}},
     {{"Before", 4, 9, 4, 17}, {"After", 5, 9, 5, 17}, {"Urgent elsewhere", 5, 9, 7, 17}}},
    {"a chain across four people with dues on three links",
     4,
     {{"Busy 0", 0, 40, 900, 1, 0, 0, {}},
      {"Busy 1", 1, 40, 900, 2, 26, 17, {}},
      {"Busy 2", 2, 40, 900, 1, 0, 0, {}},
      {"Busy 3", 3, 40, 900, 3, 31, 17, {}},
      {"Chain 0", 0, 16, 300, 1, 0, 0, {}},
      {"Chain 1", 1, 16, 300, 1, 7, 17, {"Chain 0"}},
      {"Chain 2", 2, 16, 300, 1, 12, 17, {"Chain 1"}},
      {"Chain 3", 3, 16, 300, 1, 15, 17, {"Chain 2"}}},
     {}},
    // The time the 700 holds on Tuesday, which Monday's higher work leaves
    // it, is all it needs: once it is done the overdue 900 goes before the
    // 500, whose successor has more than a week to spare.
    {"an overdue 900 and a 500 with slack ready at once behind one task, a 700 held then",
     1,
     {{"First", 0, 8, 1000, 1, 0, 0, {}},
      {"Held 700", 0, 8, 700, 1, 5, 17, {}},
      {"Overdue 900", 0, 8, 900, 1, 1, 17, {"First"}, true},
      {"Slack 500", 0, 8, 500, 1, 0, 0, {"First"}},
      {"After the 500", 0, 8, 500, 1, 20, 17, {"Slack 500"}}},
     {{"First", 4, 9, 4, 17},
      {"Held 700", 5, 9, 5, 17},
      {"Overdue 900", 6, 9, 6, 17},
      {"Slack 500", 7, 9, 7, 17},
      {"After the 500", 8, 9, 8, 17}}},
    // Monday 14:00: the task due in an hour cannot be on time, whatever
    // goes first; the report needs the last three hours before its due
    // (Monday 15:00-17:00 and Tuesday 09:00-10:00) and nothing more. The
    // late task, of the same priority, goes first outside them: 14:00-15:00
    // and after the report, Tuesday 10:00-12:00.
    {"a report due tomorrow 10:00, then a task of the same priority due in an hour",
     1,
     {{"Write report", 0, 3, 500, 1, 5, 10, {}}, {"Due in an hour", 0, 3, 500, 1, 4, 15, {}, true}},
     {{"Write report", 4, 15, 5, 10, true}, {"Due in an hour", 4, 14, 5, 12}},
     13 * 60 + 58,
     "the task due in an hour, late anyway, waits behind time the report has to spare, or the "
     "report is late"},
    // Dues weeks away hold nothing while the 900s run. A 300 that is late
    // already goes after the higher work, and before the 300 that has
    // weeks to spare.
    {"two undated 900s and 300, 500 and 700 work due weeks later or overdue",
     1,
     {{"Dated 300", 0, 8, 300, 1, 29, 17, {}},
      {"Dated 500", 0, 8, 500, 1, 22, 17, {}},
      {"Dated 700", 0, 8, 700, 1, 15, 17, {}},
      {"Overdue 300", 0, 8, 300, 1, 1, 17, {}, true},
      {"Urgent A", 0, 24, 900, 1, 0, 0, {}},
      {"Urgent B", 0, 8, 900, 1, 0, 0, {}}},
     {{"Urgent A", 4, 9, 6, 17, true},
      {"Urgent B", 7, 9, 7, 17, true},
      {"Dated 700", 8, 9, 8, 17},
      {"Dated 500", 11, 9, 11, 17},
      {"Overdue 300", 12, 9, 12, 17},
      {"Dated 300", 13, 9, 13, 17}},
     0,
     "the overdue 300 waits behind the 300 that has weeks to spare"},
    // The 900 waits for work of another person that ends Monday 13:00; from
    // then on it takes over from the 300s and runs without a break.
    {"a 900 of 16 h ready at 13:00 against two undated 300s",
     2,
     {{"Elsewhere", 1, 4, 100, 1, 0, 0, {}},
      {"Low a", 0, 8, 300, 1, 0, 0, {}},
      {"Low b", 0, 8, 300, 1, 0, 0, {}},
      {"Urgent", 0, 16, 900, 1, 0, 0, {"Elsewhere"}}},
     {{"Elsewhere", 4, 9, 4, 13}, {"Urgent", 4, 13, 6, 13, true}}},
    // The same with a 900 of 32 h and lower work due weeks later: the 900
    // runs from 13:00 to Friday 13:00 in one piece, and every due is met.
    {"a 900 of 32 h ready at 13:00 against 300 and 500 work due weeks later",
     2,
     {{"Elsewhere", 1, 4, 100, 1, 0, 0, {}},
      {"Slack 300", 0, 16, 300, 1, 29, 17, {}},
      {"Slack 500", 0, 16, 500, 1, 22, 17, {}},
      {"Undated 300", 0, 8, 300, 1, 0, 0, {}},
      {"Urgent", 0, 32, 900, 1, 0, 0, {"Elsewhere"}}},
     {{"Urgent", 4, 13, 8, 13, true},
      {"Slack 500", 4, 9, 11, 17},
      {"Slack 300", 12, 9, 13, 17, true},
      {"Undated 300", 14, 9, 14, 17, true}}},
    // A chain of 900s across two people behind a low start: each link takes
    // over from the undated 300 of 40 h as soon as it is ready.
    {"a chain of 900s across two people and an undated 300 of 40 h",
     2,
     {{"Start 100", 1, 2, 100, 1, 0, 0, {}},
      {"Chain 1", 1, 8, 900, 1, 0, 0, {"Start 100"}},
      {"Long 300", 0, 40, 300, 1, 0, 0, {}},
      {"Chain 2", 0, 8, 900, 1, 0, 0, {"Chain 1"}},
      {"Chain 3", 1, 8, 900, 1, 0, 0, {"Chain 2"}}},
     {{"Start 100", 4, 9, 4, 11},
      {"Chain 1", 4, 11, 5, 11, true},
      {"Chain 2", 5, 11, 6, 11, true},
      {"Chain 3", 6, 11, 7, 11, true},
      {"Long 300", 4, 9, 11, 17}}},
    // Two tasks due Friday, each after work of another person that runs as
    // late as it may behind a 900: the first can start only on Friday, its
    // work before takes three days. The second goes on Thursday, so what it
    // waits for must end by then, not by Friday.
    {"two tasks due at once, the first listed ready only on the last day",
     3,
     {{"Long before", 1, 24, 300, 1, 0, 0, {}},
      {"Short before", 2, 8, 300, 1, 0, 0, {}},
      {"Busy 1", 1, 40, 900, 1, 0, 0, {}},
      {"Busy 2", 2, 40, 900, 1, 0, 0, {}},
      {"Filler", 0, 40, 100, 1, 0, 0, {}},
      {"After long", 0, 8, 500, 1, 8, 17, {"Long before"}},
      {"After short", 0, 8, 500, 1, 8, 17, {"Short before"}}},
     {{"Short before", 6, 9, 6, 17}, {"After short", 7, 9, 7, 17}, {"After long", 8, 9, 8, 17}}},
    // The same with the later due on the longer task: it goes on Thursday
    // and Monday around the one due Friday, which can start only then, so
    // what it waits for must end by Thursday, not Friday.
    {"a task due Friday ready only then, and one of 16 h due Monday",
     3,
     {{"Long before", 1, 24, 300, 1, 0, 0, {}},
      {"Short before", 2, 8, 300, 1, 0, 0, {}},
      {"Busy 1", 1, 40, 900, 1, 0, 0, {}},
      {"Busy 2", 2, 40, 900, 1, 0, 0, {}},
      {"Filler", 0, 40, 100, 1, 0, 0, {}},
      {"Due Friday", 0, 8, 500, 1, 8, 17, {"Long before"}},
      {"Due Monday", 0, 16, 500, 1, 11, 17, {"Short before"}}},
     {{"Due Friday", 8, 9, 8, 17}, {"Due Monday", 7, 9, 11, 17}}},
    // Both tasks come before another person's work that cannot meet its
    // due: the undated one misses only the due pushed back to it, so it
    // takes no time from the one that meets a due of its own on Monday,
    // though what waits for that starts only on Wednesday.
    {"work late only against a due pushed back takes no time from a due of its own",
     3,
     {{"Own due", 0, 8, 500, 1, 5, 12, {}},
      {"Undated", 0, 8, 500, 1, 0, 0, {}},
      {"Busy 1", 1, 16, 900, 1, 0, 0, {}},
      {"After own due", 1, 16, 500, 1, 5, 17, {"Own due"}, true},
      {"After undated", 2, 8, 500, 1, 5, 12, {"Undated"}, true}},
     {{"Own due", 4, 9, 4, 17}, {"Undated", 5, 9, 5, 17}}},
    // The task after it cannot meet its due, so the due it pushes back is
    // lost; the task's own due on Friday can still be met: it takes the
    // last day before it from the undated 900, which goes on after.
    {"a due pushed back that cannot be met leaves the own due later to meet",
     2,
     {{"Busy 900", 0, 40, 900, 1, 0, 0, {}},
      {"Own due Friday", 0, 8, 500, 1, 8, 17, {}},
      {"After it", 1, 16, 500, 1, 4, 17, {"Own due Friday"}, true}},
     {{"Own due Friday", 8, 9, 8, 17}, {"Busy 900", 4, 9, 11, 17}}},
    // No dues. D (300) on the second person comes first; A (300) waits for
    // it and C (900) for A, so A runs at 900 from Wednesday, when D is
    // done, and takes over from B (500), which goes on once A is done. C
    // follows A on Monday; its person is never idle while it could run.
    {"work that a 900 waits for goes before an undated 500",
     2,
     {{"D", 1, 16, 300, 1, 0, 0, {}},
      {"A", 0, 24, 300, 1, 0, 0, {"D"}},
      {"B", 0, 80, 500, 1, 0, 0, {}},
      {"C", 1, 8, 900, 1, 0, 0, {"A"}}},
     {{"D", 4, 9, 5, 17, true},
      {"A", 6, 9, 8, 17, true},
      {"C", 11, 9, 11, 17, true},
      {"B", 4, 9, 20, 17}},
     0,
     "the undated 500 runs while A, which the 900 waits for, could, and the 900 waits while its "
     "person is idle"},
    // One person, one priority: the task due Monday 12:00 cannot be on time
    // (only three hours are left before it); the task due in four weeks
    // needs none of Monday. The late task goes first, then the dated one
    // (the earlier limit), then the undated one, whichever was made first.
    {"one priority: a task late anyway, one with weeks of slack, one undated, late made first",
     1,
     {{"Late anyway", 0, 8, 500, 1, 4, 12, {}, true},
      {"Weeks of slack", 0, 8, 500, 1, 29, 17, {}},
      {"Undated", 0, 8, 500, 1, 0, 0, {}}},
     {{"Late anyway", 4, 9, 4, 17, true},
      {"Weeks of slack", 5, 9, 5, 17, true},
      {"Undated", 6, 9, 6, 17, true}},
     0,
     "the task that is late anyway waits behind work of its priority that has time to spare"},
    {"one priority: a task late anyway, one with weeks of slack, one undated, late made last",
     1,
     {{"Weeks of slack", 0, 8, 500, 1, 29, 17, {}},
      {"Undated", 0, 8, 500, 1, 0, 0, {}},
      {"Late anyway", 0, 8, 500, 1, 4, 12, {}, true}},
     {{"Late anyway", 4, 9, 4, 17, true},
      {"Weeks of slack", 5, 9, 5, 17, true},
      {"Undated", 6, 9, 6, 17, true}},
     0,
     "the task that is late anyway waits behind work of its priority that has time to spare"},
    // Monday 08:00. Late (priority 10, 20 h) may start Tuesday 09:00 and is
    // due Wednesday 17:00 like Filler (priority 50, 8 h): only 16 h fit, so
    // it runs Tuesday to Thursday 13:00 whatever comes first. Filler runs
    // Monday and is on time; its ideal placement back from the due lies
    // before Late's and its planned start moves later to the start of its
    // work, Monday 09:00.
    {"the ideal start of Filler beside Late, which cannot be on time",
     1,
     {{"Filler", 0, 8, 50, 1, 6, 17, {}}, {"Late", 0, 20, 10, 1, 6, 17, {}, true, 5, 9}},
     {{"Filler", 4, 9, 4, 17, true, 4, 9}, {"Late", 5, 9, 7, 13, true}},
     8 * 60,
     "Filler is on time, but its Ideal Start is not the start of its work on Monday 09:00"},
    // The new user's case: Monday 13:58, "Urgent task" of 3 h due in an
    // hour cannot be on time; the tasks of its priority added after it have
    // weeks to spare, so they go after it.
    {"an urgent task due in an hour, then tasks of its priority with slack",
     1,
     {{"Urgent task", 0, 3, 100, 1, 4, 15, {}, true},
      {"Slack report", 0, 8, 100, 1, 29, 17, {}},
      {"Slack notes", 0, 4, 100, 1, 0, 0, {}}},
     {{"Urgent task", 4, 14, 4, 17, true},
      {"Slack report", 5, 9, 5, 17, true},
      {"Slack notes", 6, 9, 6, 13, true}},
     13 * 60 + 58,
     "Urgent task, late anyway, is pushed back by tasks of its priority with weeks to spare that "
     "were added after it"},
};

class DueTest : public CalendarFixture
{
protected:
    void SetUp() override
    {
        CalendarFixture::SetUp();
        // Monday 4 January 2027, 00:00: work starts at 09:00.
        set_now(pdate(2027, 1, 4));
        project->edit_settings().set_lookahead("6 months");
    }
    Resource* person(int k)
    {
        if (k == 0) {
            return project->get_resource_by_index(0);
        }
        return add_resource(*project, "Person " + std::to_string(k));
    }
};

TEST_F(DueTest, EveryDueThatCanBeMetIsMetAndPriorityGoesFirstElsewhere)
{
    for (const DueCase& c : kCases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        std::string why;
        ASSERT_TRUE(every_due_can_be_met(c, why)) << why;
        set_now(pdate(2027, 1, 4) + OmDuration(c.now_minutes * 60LL + 30));
        std::vector<int> people;
        for (int k = 0; k < c.people; ++k) {
            people.push_back(person(k)->get_id());
        }
        std::map<std::string, RirizEntry*> made;
        for (const Task& t : c.tasks) {
            RirizEntry* e = add_entry(*project, nullptr, 'T', t.title);
            e->edit_props().set_resource_orig(people[static_cast<std::size_t>(t.person)]);
            e->edit_due().set_duration_orig(hours(t.hours));
            e->edit_priority().set_priority(t.priority);
            if (t.day > 0) {
                e->edit_due().set_due_orig(pdate(2027, t.month, t.day, t.hour));
            }
            if (t.after_day > 0) {
                e->edit_due().set_startafter_orig(pdate(2027, 1, t.after_day, t.after_hour));
            }
            for (const char* p : t.waits_for) {
                e->edit_depend().add_depend(made.at(p)->get_id());
            }
            made[t.title] = e;
        }
        project->force_recalculate(true, true, true, true);
        ASSERT_EQ(project->recalculate(OmDatabase::E_RecalcAll), OmErrC_ok) << last_raised().text;

        std::map<int, std::vector<std::pair<OmDateSlot, std::string>>> booked;
        for (const Task& t : c.tasks) {
            const OmDateSet& plan = made.at(t.title)->get_plan().get_predicted();
            ASSERT_GT(plan.size(), 0) << t.title << " is not planned";
            OmDuration total;
            for (int i = 0; i < plan.size(); ++i) {
                total += plan[i].m_date.m_end - plan[i].m_date.m_start;
                booked[t.person].emplace_back(plan[i].m_date, t.title);
            }
            EXPECT_EQ(total, hours(t.hours)) << t.title;
            const OmDateSlot span = plan.extent();
            if (t.day > 0 && !t.late) {
                EXPECT_LE(span.m_end, pdate(2027, t.month, t.day, t.hour))
                    << t.title << " ends " << span.m_end.to_string("%C") << ", after its due";
            } else if (t.late) {
                EXPECT_GT(span.m_end, pdate(2027, t.month, t.day, t.hour)) << t.title;
            }
            for (const char* p : t.waits_for) {
                EXPECT_GE(span.m_start, made.at(p)->get_plan().get_predicted().extent().m_end)
                    << t.title << " starts before " << p << " ends";
            }
        }
        for (auto& b : booked) {
            auto& list = b.second;
            std::sort(list.begin(), list.end(), [](const auto& x, const auto& y) {
                return x.first.m_start < y.first.m_start;
            });
            for (std::size_t i = 1; i < list.size(); ++i) {
                EXPECT_LE(list[i - 1].first.m_end, list[i].first.m_start)
                    << list[i - 1].second << " and " << list[i].second << " overlap";
            }
        }
        // Against the plan worked out by hand, said as a user reads it.
        const auto shown = [](const OmDate& d) { return d.to_string("%a %d-%b %H:%M"); };
        const std::string fault = *c.fault != '\0' ? std::string(": ") + c.fault : "";
        for (const Expect& x : c.expect) {
            const Task& t = *std::find_if(c.tasks.begin(), c.tasks.end(), [&x](const Task& task) {
                return std::string(task.title) == x.title;
            });
            const EntryPlan& plan = made.at(x.title)->get_plan();
            const OmDateSlot span = plan.get_predicted().extent();
            const OmDate first = pdate(2027, 1, x.first_day, x.first_hour);
            const OmDate last = pdate(2027, 1, x.last_day, x.last_hour);
            EXPECT_EQ(span.m_start, first) << x.title << " starts " << shown(span.m_start)
                                           << ", not " << shown(first) << fault;
            EXPECT_EQ(span.m_end, last)
                << x.title << " ends " << shown(span.m_end) << ", not " << shown(last) << fault;
            for (const auto& b : booked.at(t.person)) {
                EXPECT_FALSE(x.whole && b.second != x.title && b.first.m_start < span.m_end &&
                             span.m_start < b.first.m_end)
                    << b.second << " is done " << shown(b.first.m_start) << ", between the start "
                    << "and end of " << x.title << fault;
            }
            if (x.ideal_day > 0) {
                const OmDate ideal = pdate(2027, 1, x.ideal_day, x.ideal_hour);
                EXPECT_EQ(plan.get_plannedstart(), ideal)
                    << x.title << "'s Ideal Start reads " << shown(plan.get_plannedstart())
                    << ", not " << shown(ideal) << fault;
            }
        }
    }
}
} // namespace
