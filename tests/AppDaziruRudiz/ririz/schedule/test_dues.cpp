// Due dates shape the plan: work of a higher priority goes first, but not
// into the time that work of a lower priority needs before its due, its
// own or one handed back along a link. Small projects worked by hand, each
// checked against an earliest-due-first plan worked out here in whole
// working hours (which says every due can be met), and against the rules
// that always hold: links kept, nobody booked twice, higher priority first
// where no due needs the time.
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
// and what it waits for.
struct Task {
    const char* title;
    int person;
    int hours;
    double priority;
    int month;
    int day;
    int hour;
    std::vector<const char*> waits_for;
};

// What a case expects of a task beyond its due: the first and last day
// of its work, 0 for no expectation.
struct Expect {
    const char* title;
    int first_day;
    int last_day;
};

struct DueCase {
    const char* name;
    int people;
    std::vector<Task> tasks;
    std::vector<Expect> expect;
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

// Earliest due first, in whole hours, each person one hour at a time: a
// task's due is its own or the latest its successors allow, and a task
// is ready once what it waits for is done. True when every due is met.
bool every_due_can_be_met(const DueCase& c, std::string& why)
{
    const std::size_t n = c.tasks.size();
    std::map<std::string, std::size_t> at;
    for (std::size_t i = 0; i < n; ++i) {
        at[c.tasks[i].title] = i;
    }
    std::vector<int> due(n, 1 << 20);
    for (std::size_t i = 0; i < n; ++i) {
        const Task& t = c.tasks[i];
        if (t.day > 0) {
            due[i] = hours_by(pdate(2027, t.month, t.day, t.hour));
        }
    }
    // Handed back: the tasks are listed after what they wait for.
    for (std::size_t i = n; i-- > 0;) {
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
    for (int hour = 0; hour < 2000; ++hour) {
        for (int person = 0; person < c.people; ++person) {
            int pick = -1;
            for (std::size_t i = 0; i < n; ++i) {
                const Task& t = c.tasks[i];
                bool ready = t.person == person && left[i] > 0;
                for (const char* p : t.waits_for) {
                    const int end = done_at[at.at(p)];
                    ready = ready && end >= 0 && end <= hour;
                }
                if (ready && (pick < 0 || due[i] < due[static_cast<std::size_t>(pick)])) {
                    pick = static_cast<int>(i);
                }
            }
            if (pick >= 0 && --left[static_cast<std::size_t>(pick)] == 0) {
                done_at[static_cast<std::size_t>(pick)] = hour + 1;
            }
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (done_at[i] < 0 || (c.tasks[i].day > 0 && done_at[i] > due[i])) {
            why = std::string(c.tasks[i].title) + " misses its due even earliest due first";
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
     {{"High", 4, 11}, {"Low", 6, 6}}},
    {"high priority without a due, low priority due soon",
     1,
     {{"High", 0, 40, 900, 1, 0, 0, {}}, {"Low", 0, 8, 300, 1, 6, 17, {}}},
     {{"High", 4, 11}, {"Low", 6, 6}}},
    {"equal priorities, the dated one second in the file",
     1,
     {{"Undated", 0, 16, 500, 1, 0, 0, {}}, {"Dated", 0, 16, 500, 1, 5, 17, {}}},
     {{"Dated", 4, 5}, {"Undated", 6, 7}}},
    {"a due handed back along a link to another person",
     2,
     {{"Urgent elsewhere", 0, 24, 900, 1, 0, 0, {}},
      {"Before", 0, 8, 300, 1, 0, 0, {}},
      {"After", 1, 8, 300, 1, 5, 17, {"Before"}}},
     {{"Before", 4, 4}, {"After", 5, 5}, {"Urgent elsewhere", 5, 7}}},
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
            if (t.day > 0) {
                EXPECT_LE(span.m_end, pdate(2027, t.month, t.day, t.hour))
                    << t.title << " ends " << span.m_end.to_string("%C") << ", after its due";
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
        for (const Expect& x : c.expect) {
            const OmDateSlot span = made.at(x.title)->get_plan().get_predicted().extent();
            EXPECT_EQ(span.m_start, pdate(2027, 1, x.first_day, 9)) << x.title << " starts";
            EXPECT_EQ(span.m_end, pdate(2027, 1, x.last_day, 17)) << x.title << " ends";
        }
    }
}

} // namespace
