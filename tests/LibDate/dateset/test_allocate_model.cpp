// Allocation checked against a plain model of a small calendar: free time
// is a map of whole minutes to the id of the free slot holding them, and an
// allocation walks it minute by minute, forward from a date, forward from
// the first free minute or backward from an end. The model knows nothing of
// entries, positions or remainders, so it checks what the planner relies on:
// which minutes left the free set, with which ids, and how much.
#include "datesettestutil.h"

#include <map>
#include <random>

using namespace omsettest;

namespace
{

// Free or used minutes after the base, each with its id.
using Minutes = std::map<int, int>;

const int C_Days = 2;
const int C_Span = C_Days * 24 * 60;

Minutes minutes_of(const OmDateSet& set)
{
    Minutes out;
    for (int i = 0; i < set.size(); ++i) {
        const int a = minutes(set[i].m_date.m_start);
        const int b = minutes(set[i].m_date.m_end);
        for (int m = a; m < b; ++m) {
            out[m] = set[i].m_id;
        }
    }
    return out;
}

struct Request {
    int want;
    int from; // -1: open
    int to;   // -1: open
    bool backward;
};

// Takes up to want minutes from free into used, as the planner's
// allocation places work: backward down from to when to is given (and
// backward is asked or from is open), forward from from, or from the first
// free minute. Returns the minutes taken.
int model_allocate(Minutes& free, Minutes& used, const Request& r)
{
    int taken = 0;
    auto take = [&](int m) {
        auto it = free.find(m);
        if (it == free.end() || taken >= r.want) {
            return;
        }
        used[m] = it->second;
        free.erase(it);
        ++taken;
    };
    if (r.to >= 0 && (r.backward || r.from < 0)) {
        const int low = r.from < 0 ? 0 : r.from;
        for (int m = r.to - 1; m >= low && taken < r.want; --m) {
            take(m);
        }
    } else {
        const int high = r.to < 0 ? C_Span : r.to;
        for (int m = r.from < 0 ? 0 : r.from; m < high && taken < r.want; ++m) {
            take(m);
        }
    }
    return taken;
}

// Where the free minutes after from add up to want; from when they do not.
int model_time_after(const Minutes& free, int from, int want)
{
    int count = 0;
    for (auto it = free.lower_bound(from); it != free.end(); ++it) {
        if (++count == want) {
            return it->first + 1;
        }
    }
    return from;
}

// Where the free minutes before to add up to want; to when they do not.
int model_time_before(const Minutes& free, int to, int want)
{
    int count = 0;
    for (auto it = Minutes::const_reverse_iterator(free.lower_bound(to)); it != free.rend(); ++it) {
        if (++count == want) {
            return it->first;
        }
    }
    return to;
}

// Disjoint free slots over the calendar, whole minutes, ids 1 to 3.
OmDateSet random_calendar(std::mt19937& gen)
{
    std::vector<std::pair<OmDateSlot, int>> entries;
    int m = std::uniform_int_distribution<int>(0, 120)(gen);
    while (m < C_Span - 10) {
        const int length = std::uniform_int_distribution<int>(1, 240)(gen);
        const int end = std::min(C_Span, m + length);
        entries.push_back(
            {OmDateSlot(at(m), at(end)), std::uniform_int_distribution<int>(1, 3)(gen)});
        // Gaps of 0 let slots of different ids touch.
        m = end + std::uniform_int_distribution<int>(0, 180)(gen);
    }
    return make(entries);
}

class AllocateModelTest : public SetFixture
{
};

TEST_F(AllocateModelTest, RunsOfAllocationsTakeTheMinutesTheModelTakes)
{
    std::mt19937 gen(20260105);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    for (int calendar = 0; calendar < 40; ++calendar) {
        OmDateSet free = random_calendar(gen);
        Minutes model_free = minutes_of(free);
        for (int step = 0; step < 25; ++step) {
            Request r{any(0, 600), any(0, 3) == 0 ? -1 : any(0, C_Span),
                      any(0, 3) == 0 ? -1 : any(0, C_Span), any(0, 1) == 1};
            if (r.from >= 0 && r.to >= 0 && r.from > r.to) {
                std::swap(r.from, r.to);
            }
            const std::string what = "calendar " + std::to_string(calendar) + " step " +
                                     std::to_string(step) + " want " + std::to_string(r.want) +
                                     " from " + std::to_string(r.from) + " to " +
                                     std::to_string(r.to) + (r.backward ? " backward" : "");
            Minutes model_used;
            const int expected = model_allocate(model_free, model_used, r);

            OmDateSet used;
            const OmDuration got =
                free.allocate(used, OmDuration(static_cast<std::int64_t>(r.want) * 60),
                              r.from < 0 ? OmDate::C_Blank : at(r.from),
                              r.to < 0 ? OmDate::C_Blank : at(r.to), r.backward);
            ASSERT_EQ(got, OmDuration(static_cast<std::int64_t>(expected) * 60)) << what;
            EXPECT_EQ(used.duration(), got) << what;
            ASSERT_EQ(minutes_of(used), model_used) << what;
            ASSERT_EQ(minutes_of(free), model_free) << what;
        }
    }
}

TEST_F(AllocateModelTest, TimeAfterAndBeforeCountTheFreeMinutes)
{
    std::mt19937 gen(7);
    auto any = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(gen); };
    for (int calendar = 0; calendar < 40; ++calendar) {
        const OmDateSet free = random_calendar(gen);
        const Minutes model = minutes_of(free);
        for (int q = 0; q < 25; ++q) {
            const int d = any(0, C_Span);
            const int want = any(1, 900);
            const OmDuration duration(static_cast<std::int64_t>(want) * 60);
            EXPECT_EQ(minutes(free.time_after(at(d), duration)), model_time_after(model, d, want))
                << "after " << d << " want " << want;
            EXPECT_EQ(minutes(free.time_before(at(d), duration)), model_time_before(model, d, want))
                << "before " << d << " want " << want;
            const bool inside = model.count(d) != 0 || model.count(d - 1) != 0;
            EXPECT_EQ(free.match(at(d)), inside) << "match " << d;
        }
    }
}

} // namespace
