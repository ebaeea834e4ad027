// Rules a final plan is judged by from the project's input and the plan
// alone, shared by the plan check's property test and the race's checker;
// neither reads the scheduler. Each side gives its tasks as `Work` on its
// own clock (the test's wall clock, the race's UTC) and its own open time
// for the walk back from a limit.
//
// - A due handed back: the limit a task's work must end by is its own due
//   (or the end of the range) and the latest start of each task waiting
//   for it that still lets that one keep its own limit.
// - The priority work runs at: its own or the highest of what waits for it.
// - Priority held back: a task ready and not yet done while its person
//   works on work of a lower running priority that could have gone after
//   it, keeping its limit (unless it misses it anyway) and the start of all
//   that waits for it.
// - Late work behind slack: a task that misses its limit while work of its
//   person of no higher running priority, done before its end, could have
//   gone after it and still kept its own limit and the start of all that
//   waits for it.
// - A due lost to late work: a task late while work of its person that
//   misses its own limit anyway held, before the due, enough time to have
//   met it.
// - Unplanned work, a ready task waiting while its person is free, and
//   begun work waiting while its person is free.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace planrules
{
using Seconds = std::int64_t;

struct Span {
    Seconds start = 0;
    Seconds end = 0;
};

// One task as the rules see it.
struct Work {
    int id = 0;
    std::string name;
    // Who does it, in which kind of time: only work of one person and
    // kind shares time.
    int person = 0;
    double priority = 0;
    Seconds effort = 0;
    Seconds due = -1;       // its own, -1 for none
    std::vector<int> waits; // the work it must wait for
    // Work it starts after too, that hands no limit back: for repeating
    // work, links whose every occurrence has a window of its own.
    std::vector<int> starts_after;
    // From the plan: judged only when open, not repeating and all its work
    // booked; the earliest it could start there (its start-after date, the
    // present, the end of all it waits for), -1 when that is not all booked.
    bool booked = false;
    Seconds ready = -1;
    std::vector<Span> spans; // its work, by start
    Seconds end() const { return spans.empty() ? -1 : spans.back().end; }
};

struct Limits {
    std::map<int, Seconds> at; // the limit each task's work must end by
    std::map<int, bool> dated; // a due on it or on what waits for it
    std::map<int, std::vector<int>> waited_by;
    std::map<int, std::vector<int>> started_after_by; // see Work::starts_after
    // Whether its latest start for its limit lies before the present: it
    // is late anyway, whatever is done first.
    std::map<int, bool> hopeless;
    Seconds limit(int id) const { return at.at(id); }
};

// The latest start of `effort` seconds of work that must end by `limit`,
// walked back from the limit day by day through the open time that
// `open(day, spans)` adds for each day (days from 1 January 1970 on the
// plan's clock, spans by start), as if nothing else were booked: any plan
// that keeps the limit starts no later. Ten years without an open day end
// the walk.
template <class Open> Seconds latest_start(Seconds limit, Seconds effort, const Open& open)
{
    Seconds left = effort;
    Seconds day = limit / 86400;
    std::vector<Span> spans;
    for (int idle = 0; idle < 3660; --day) {
        spans.clear();
        open(day, spans);
        if (spans.empty()) {
            ++idle;
            continue;
        }
        idle = 0;
        for (auto s = spans.rbegin(); s != spans.rend(); ++s) {
            const Seconds until = std::min(s->end, limit);
            if (until - s->start >= left) {
                return until - left;
            }
            left -= std::max<Seconds>(0, until - s->start);
        }
    }
    return day * 86400;
}

// The limits of all work, settled from the last of each chain back; work
// in a loop of links keeps what the work outside the loop hands back.
// `latest(work, limit)` is the latest start of that work for that limit;
// `present` is where the plan begins.
template <class Latest>
Limits limits_of(const std::map<int, Work>& work, Seconds range_end, Seconds present,
                 const Latest& latest)
{
    Limits out;
    std::map<int, std::size_t> unsettled; // waiting work whose limit is not yet known
    for (const auto& [id, w] : work) {
        for (int d : w.waits) {
            if (work.count(d) > 0) {
                out.waited_by[d].push_back(id);
            }
        }
        for (int d : w.starts_after) {
            if (work.count(d) > 0) {
                out.started_after_by[d].push_back(id);
            }
        }
    }
    std::vector<int> settled;
    for (const auto& [id, w] : work) {
        out.at[id] = w.due >= 0 ? w.due : range_end;
        out.dated[id] = w.due >= 0;
        const auto next = out.waited_by.find(id);
        unsettled[id] = next == out.waited_by.end() ? 0 : next->second.size();
        if (unsettled[id] == 0) {
            settled.push_back(id);
        }
    }
    while (!settled.empty()) {
        const int id = settled.back();
        settled.pop_back();
        const Work& w = work.at(id);
        const Seconds start = latest(w, out.at.at(id));
        out.hopeless[id] = start < present;
        for (int d : w.waits) {
            if (work.count(d) == 0) {
                continue;
            }
            out.at[d] = std::min(out.at[d], start);
            out.dated[d] = out.dated[d] || out.dated[id];
            if (--unsettled[d] == 0) {
                settled.push_back(d);
            }
        }
    }
    for (const auto& [id, w] : work) {
        out.hopeless.emplace(id, false);
    }
    return out;
}

// The priority each task works at: its own, or the highest of all that
// waits for it, directly or further down the links, repeating work that
// starts after it included, since the higher work needs it done first.
// `own(work)` is a task's own priority.
template <class Own>
std::map<int, double> working_priorities(const std::map<int, Work>& work, const Limits& limits,
                                         const Own& own)
{
    std::map<int, double> out;
    std::vector<int> todo;
    std::map<int, bool> seen;
    for (const auto& [id, w] : work) {
        double highest = own(w);
        todo.assign(1, id);
        seen.clear();
        while (!todo.empty()) {
            const int at = todo.back();
            todo.pop_back();
            for (const auto* links : {&limits.waited_by, &limits.started_after_by}) {
                const auto next = links->find(at);
                if (next == links->end()) {
                    continue;
                }
                for (int by : next->second) {
                    if (!seen[by]) {
                        seen[by] = true;
                        highest = std::max(highest, own(work.at(by)));
                        todo.push_back(by);
                    }
                }
            }
        }
        out[id] = highest;
    }
    return out;
}

// Whether all that waits for `w` starts no earlier than `moved_end`.
inline bool holds_up_nothing(const std::map<int, Work>& work, const Limits& limits, const Work& w,
                             Seconds moved_end)
{
    for (const auto* by : {&limits.waited_by, &limits.started_after_by}) {
        const auto next = by->find(w.id);
        if (next != by->end() &&
            !std::all_of(next->second.begin(), next->second.end(), [&](int id) {
                const Work& s = work.at(id);
                return s.spans.empty() || s.spans.front().start >= moved_end;
            })) {
            return false;
        }
    }
    return true;
}

// Whether `w` could end at `moved_end` instead and keep its limit and the
// start of all that waits for it.
inline bool could_end_by(const std::map<int, Work>& work, const Limits& limits, const Work& w,
                         Seconds moved_end)
{
    return moved_end <= limits.limit(w.id) && holds_up_nothing(work, limits, w, moved_end);
}

// The time of `spans` from one moment to another.
inline Seconds held_between(const std::vector<Span>& spans, Seconds from, Seconds to)
{
    Seconds held = 0;
    for (const Span& s : spans) {
        held += std::max<Seconds>(0, std::min(s.end, to) - std::max(s.start, from));
    }
    return held;
}

struct Found {
    int count = 0;
    Seconds seconds = 0; // the time a finding is about, summed
    std::vector<std::string> samples;
    void add(std::size_t keep, const std::string& sample)
    {
        ++count;
        if (samples.size() < keep) {
            samples.push_back(sample);
        }
    }
};

inline std::string hours_text(Seconds s)
{
    const Seconds tenths = (s + 180) / 360;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + " h";
}

inline std::string priority_text(double p)
{
    std::string text = std::to_string(p);
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') {
        text.pop_back();
    }
    return text;
}

namespace detail
{
inline std::map<int, std::vector<const Work*>> by_person(const std::map<int, Work>& work)
{
    std::map<int, std::vector<const Work*>> out;
    for (const auto& entry : work) {
        if (entry.second.booked) {
            out[entry.second.person].push_back(&entry.second);
        }
    }
    return out;
}

// The work a finding names, the first three of it.
class Named
{
public:
    void add(const std::string& text)
    {
        if (++m_count <= 3) {
            m_text += (m_text.empty() ? "" : "; ") + text;
        }
    }
    std::string text() const { return m_text + (m_count > 3 ? "; and more" : ""); }

private:
    int m_count = 0;
    std::string m_text;
};

// `runs_at` is the priority it runs at, shown when above its own.
template <class When>
std::string named(const Work& w, const Limits& limits, const When& when, Seconds range_end,
                  double runs_at = -1)
{
    std::string text =
        w.name + " (" + std::to_string(w.id) + ", priority " + priority_text(w.priority);
    if (runs_at > w.priority) {
        text += " raised to " + priority_text(runs_at);
    }
    if (w.due >= 0) {
        text += ", due " + when(w.due);
    }
    if (limits.limit(w.id) != w.due && limits.limit(w.id) < range_end) {
        text += ", limit " + when(limits.limit(w.id));
    }
    return text + ")";
}
} // namespace detail

// Whether `w` could go after work that ends at `ends`: moved into that
// work's last time it would end at `moved_end`, which must keep its limit
// unless it misses that limit now anyway (a due that cannot be kept holds
// no time), its own due where it meets that now (late only against a limit
// handed back, it still keeps what it can), and the start of all that
// waits for it.
inline bool could_go_after(const std::map<int, Work>& work, const Limits& limits, const Work& w,
                           Seconds ends, Seconds& moved_end)
{
    moved_end = std::max(w.end(), ends);
    const bool keeps_limit = moved_end <= limits.limit(w.id);
    const bool late_anyway =
        w.end() > limits.limit(w.id) && (w.due < 0 || w.end() > w.due || moved_end <= w.due);
    return (keeps_limit || late_anyway) && holds_up_nothing(work, limits, w, moved_end);
}

namespace detail
{
// The tasks T of a rule that judges each against work W of its person in
// T's window, from the earliest T could start to its end: T is judged when
// `judged(T)`, and W counts when it holds time in that window and
// `goes_after(T, W, moved_end)` says it could have gone after T, ending at
// moved_end. T, taking W's earlier time, would end earlier. One finding per
// T, named `rule`, with `state` after T's end.
template <class Judged, class GoesAfter, class When>
Found judged_against_givers(const std::map<int, Work>& work, const Limits& limits,
                            Seconds range_end, const When& when, std::size_t samples,
                            const std::map<int, double>& runs_at, const char* rule,
                            const char* state, const Judged& judged, const GoesAfter& goes_after)
{
    Found f;
    for (const auto& [person, list] : by_person(work)) {
        for (const Work* t : list) {
            const Seconds ends = t->end();
            if (t->ready < 0 || t->ready >= ends || !judged(*t)) {
                continue;
            }
            Seconds movable = 0;
            Named givers;
            for (const Work* w : list) {
                Seconds moved_end = 0;
                const Seconds held = w == t ? 0 : held_between(w->spans, t->ready, ends);
                if (held == 0 || !goes_after(*t, *w, moved_end)) {
                    continue;
                }
                movable += held;
                givers.add(named(*w, limits, when, range_end, runs_at.at(w->id)) + " works " +
                           hours_text(held) + " in that time and ends " + when(w->end()) +
                           ", and could have ended " + when(moved_end));
            }
            if (movable > 0) {
                f.add(samples, std::string(rule) + ": " +
                                   named(*t, limits, when, range_end, runs_at.at(t->id)) +
                                   " may start " + when(t->ready) + " and ends " + when(ends) +
                                   state + ", while " + givers.text());
            }
        }
    }
    return f;
}
} // namespace detail

// Priority held back: a task T ready and not yet done at some time while
// its person works on work W of a lower running priority in that window,
// where W could have gone after T instead (could_go_after). Both are read
// at the priority they run at: work that higher work waits for is as
// urgent as that work, so a 300 that a 900 waits for goes before an
// undated 500. Late work is judged like any other: T may be late itself,
// and W's limit, missed anyway, claims no time.
template <class When>
Found priority_held_back(const std::map<int, Work>& work, const Limits& limits, Seconds range_end,
                         const When& when, std::size_t samples = 8)
{
    const std::map<int, double> runs_at =
        working_priorities(work, limits, [](const Work& w) { return w.priority; });
    return detail::judged_against_givers(
        work, limits, range_end, when, samples, runs_at, "priority held back", "",
        [](const Work&) { return true; },
        [&](const Work& t, const Work& w, Seconds& moved_end) {
            return runs_at.at(w.id) < runs_at.at(t.id) &&
                   could_go_after(work, limits, w, t.end(), moved_end);
        });
}

// Late work behind slack: a task L that ends after its limit while work W
// of its person, running at no higher priority, works in L's window and
// could have gone after L, ending when L ends now (or when it ends itself,
// if later), with its own limit and the start of all that waits for it
// kept. Being late anyway keeps a task out of the time a due that can be
// met needs, never more: elsewhere it goes by its priority, and before
// work of that priority with time to spare. W that misses its own limit is
// no slack: two late tasks are not judged against each other here.
template <class When>
Found late_behind_slack(const std::map<int, Work>& work, const Limits& limits, Seconds range_end,
                        const When& when, std::size_t samples = 8)
{
    const std::map<int, double> runs_at =
        working_priorities(work, limits, [](const Work& w) { return w.priority; });
    return detail::judged_against_givers(
        work, limits, range_end, when, samples, runs_at, "late work behind slack",
        ", after its limit", [&](const Work& l) { return l.end() > limits.limit(l.id); },
        [&](const Work& l, const Work& w, Seconds& moved_end) {
            moved_end = std::max(w.end(), l.end());
            return runs_at.at(w.id) <= runs_at.at(l.id) && could_end_by(work, limits, w, moved_end);
        });
}

// A due lost to late work: a task D booked in full that ends after its own
// due, where work W of its person that misses its own limit anyway held,
// between the earliest D could start and D's due, at least D's hours after
// the due, and could have taken D's later time without holding up what
// waits for it. D would then have met its due; W was late either way. A D
// whose limit cannot be met from the present on is late anyway itself: as
// W it would hold up another such D, so neither is judged against the other.
template <class When>
Found due_lost_to_late_work(const std::map<int, Work>& work, const Limits& limits,
                            Seconds range_end, const When& when, std::size_t samples = 8)
{
    Found f;
    for (const auto& [person, list] : detail::by_person(work)) {
        for (const Work* d : list) {
            const Seconds ends = d->end();
            if (d->due < 0 || ends <= d->due || d->ready < 0 || d->ready >= d->due ||
                limits.hopeless.at(d->id)) {
                continue;
            }
            const Seconds late = held_between(d->spans, d->due, ends);
            Seconds movable = 0;
            detail::Named givers;
            for (const Work* w : list) {
                // Work that meets its own due now is not late either way:
                // taking D's later time would make that due late.
                if (w == d || w->end() <= limits.limit(w->id) ||
                    (w->due >= 0 && w->end() <= w->due && std::max(w->end(), ends) > w->due)) {
                    continue;
                }
                const Seconds held = held_between(w->spans, d->ready, d->due);
                if (held == 0 || !holds_up_nothing(work, limits, *w, std::max(w->end(), ends))) {
                    continue;
                }
                movable += held;
                givers.add(detail::named(*w, limits, when, range_end) + ", late anyway, ends " +
                           when(w->end()) + " and works " + hours_text(held) + " before the due");
            }
            if (movable == 0 || movable < late) {
                continue;
            }
            ++f.count;
            if (f.samples.size() < samples) {
                f.samples.push_back(
                    "due lost to late work: " + detail::named(*d, limits, when, range_end) +
                    " may start " + when(d->ready) + " and ends " + when(ends) + ", " +
                    hours_text(late) + " after its due, while " + givers.text());
            }
        }
    }
    return f;
}
// Unplanned work: a task with less of its work booked by the end of the
// range than it needs. A user's plan shows such a task without dates, or
// with too few, though the window goes on for it.
template <class When>
Found unplanned(const std::map<int, Work>& work, Seconds range_end, const When& when,
                std::size_t samples = 8)
{
    Found f;
    for (const auto& [id, w] : work) {
        Seconds booked = 0;
        for (const Span& s : w.spans) {
            booked += std::max<Seconds>(0, std::min(s.end, range_end) - s.start);
        }
        if (booked >= w.effort) {
            continue;
        }
        f.seconds += w.effort - booked;
        f.add(samples, "unplanned: " + w.name + " (" + std::to_string(id) + ") has " +
                           hours_text(booked) + " of " + hours_text(w.effort) + " booked by " +
                           when(range_end));
    }
    return f;
}

// Idle first: a task booked in full that starts later than the earliest it
// could, while its person has an hour or more free in between: it could
// have begun then. `free(work, from, to, first_free)` is the free working
// time of the work's person and kind between two moments, with the start
// of its first piece.
template <class Free, class When>
Found idle_first(const std::map<int, Work>& work, const Free& free, const When& when,
                 std::size_t samples = 8)
{
    Found f;
    for (const auto& [id, w] : work) {
        if (!w.booked || w.spans.empty() || w.ready < 0 || w.spans.front().start <= w.ready) {
            continue;
        }
        Seconds first_free = -1;
        const Seconds idle = free(w, w.ready, w.spans.front().start, first_free);
        if (idle < 3600) {
            continue;
        }
        f.seconds += idle;
        f.add(samples, "idle first: " + w.name + " (" + std::to_string(id) + ") may start " +
                           when(w.ready) + " and starts " + when(w.spans.front().start) +
                           ", though its person is free from " + when(first_free) + " (" +
                           hours_text(idle) + " in all) before");
    }
    return f;
}

// Begun wait: a task booked in full that, once begun, stops while its
// person has an hour or more free before it goes on. One finding per task.
template <class Free, class When>
Found begun_wait(const std::map<int, Work>& work, const Free& free, const When& when,
                 std::size_t samples = 8)
{
    Found f;
    for (const auto& [id, w] : work) {
        if (!w.booked) {
            continue;
        }
        for (std::size_t i = 1; i < w.spans.size(); ++i) {
            Seconds first_free = -1;
            const Seconds idle = free(w, w.spans[i - 1].end, w.spans[i].start, first_free);
            if (idle < 3600) {
                continue;
            }
            f.seconds += idle;
            f.add(samples, "begun wait: " + w.name + " (" + std::to_string(id) + ") stops " +
                               when(w.spans[i - 1].end) + " and goes on " + when(w.spans[i].start) +
                               ", though its person is free from " + when(first_free) + " (" +
                               hours_text(idle) + " in all) between");
            break;
        }
    }
    return f;
}
} // namespace planrules
