// Writes a generated project as input for the TaskJuggler scheduler, for the
// side-by-side comparison (bench/compare_peer.sh): the open leaf tasks with
// their remaining work, resource, effective priority, earliest start (a
// milestone) and the dependencies between open tasks (through finished
// ones, as the planner reads them), grouped as in the
// project; the working week, the holidays and each resource's leave.
// Appointments, repeating work and due dates have no counterpart there and
// are left out; the shape for the comparison has none of the first two.
#pragma once

#include "projectgenerator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ctime>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>

class TjpWriter
{
public:
    explicit TjpWriter(const GeneratedProject& g) : m_g(g) {}
    // The project's span from its first day, and the name of an export of
    // its bookings (none when empty), for runs whose plan is checked.
    TjpWriter(const GeneratedProject& g, int horizon_days, std::string export_name)
        : m_g(g), m_days(horizon_days), m_export(std::move(export_name))
    {
    }

    void write(std::ostream& out)
    {
        const Zizev& p = *m_g.project;
        const OmDate now = OmDateUtils::now();
        out << "project cmp \"Comparison\" " << day(now) << " +" << m_days << "d {\n"
            << "  timezone \"UTC\"\n  timingresolution 15min\n"
            << "  now " << minute(OmDate::from_time_t(now.get_time_t() / 900 * 900, 0)) << "\n"
            << "  workinghours mon - fri 9:00 - 17:00\n"
            << "  workinghours sat, sun off\n}\n";
        for (int i = 0; i < m_g.calendar.get_nentries(); ++i) {
            const ResourceCalEntry* e = m_g.calendar.get_entry_by_index(i);
            out << "leaves holiday \"Holiday\" " << span(e->get_date()) << "\n";
        }
        for (int r = 0; r < p.get_nresources(); ++r) {
            const Resource* who = p.get_resource_by_index(r);
            m_resources[who->get_id()] = "r" + std::to_string(r);
            out << "resource r" << r << " \"" << who->get_username() << "\"";
            const ResourceCalendar& own = who->get_calendar();
            if (own.get_nentries() > 0) {
                out << " {\n";
                for (int i = 0; i < own.get_nentries(); ++i) {
                    out << "  leaves annual " << span(own.get_entry_by_index(i)->get_date())
                        << "\n";
                }
                out << "}";
            }
            out << "\n";
        }
        // Paths first: a dependency may name a task written later.
        for (int i = 0; i < p.get_nentries(); ++i) {
            name_tree(*p.get_entry_index(i), "");
        }
        for (int i = 0; i < p.get_nentries(); ++i) {
            write_task(out, *p.get_entry_index(i), 0);
        }
        for (const std::string& when : m_milestones) {
            out << "task after" << when << " \"After\" {\n  start " << when.substr(0, 4) << "-"
                << when.substr(4, 2) << "-" << when.substr(6, 2) << "-" << when.substr(8, 2) << ":"
                << when.substr(10, 2) << "\n  milestone\n}\n";
        }
        if (!m_export.empty()) {
            // Only the bookings, one supplement per task.
            out << "export \"" << m_export << "\" {\n  formats tjp\n  definitions -\n"
                << "  taskattributes booking\n}\n";
        }
    }

private:
    static bool open_task(const RirizEntry& e)
    {
        return e.get_entrytype() == 'T' && !e.is_complete() &&
               e.get_due().get_duration_calc().get_as_seconds() > 0;
    }
    // Whether the subtree holds an open task.
    bool has_open(const RirizEntry& e)
    {
        if (e.get_nchildren() == 0) {
            return open_task(e);
        }
        for (int c = 0; c < e.get_nchildren(); ++c) {
            if (has_open(*e.get_child_no(c))) {
                return true;
            }
        }
        return false;
    }
    void name_tree(const RirizEntry& e, const std::string& up)
    {
        if (!has_open(e)) {
            return;
        }
        const std::string path = (up.empty() ? "" : up + ".") + "t" + std::to_string(e.get_id());
        m_path[e.get_id()] = path;
        for (int c = 0; c < e.get_nchildren(); ++c) {
            name_tree(*e.get_child_no(c), path);
        }
    }
    void write_task(std::ostream& out, const RirizEntry& e, int depth)
    {
        const auto found = m_path.find(e.get_id());
        if (found == m_path.end()) {
            return;
        }
        const std::string pad(static_cast<std::size_t>(depth) * 2, ' ');
        out << pad << "task t" << e.get_id() << " \"" << e.get_summary() << "\" {\n";
        if (e.get_nchildren() > 0) {
            for (int c = 0; c < e.get_nchildren(); ++c) {
                write_task(out, *e.get_child_no(c), depth + 1);
            }
            out << pad << "}\n";
            return;
        }
        // The priority the requests take, inherited and raised: 0 to 100
        // here, 1 to 1000 there.
        const double priority =
            std::max(0.0, std::min(100.0, e.get_priority().get_non_due_priority()));
        out << pad << "  priority " << 1 + std::lround(priority * 9.99) << "\n";
        const double hours =
            static_cast<double>(e.get_due().get_duration_calc().get_as_seconds()) / 3600.0;
        out << pad << "  effort " << hours << "h\n";
        const auto who = m_resources.find(e.get_props().get_resource_orig());
        if (who != m_resources.end()) {
            out << pad << "  allocate " << who->second << "\n";
        }
        // An earliest start is a dependency on a milestone there: a start
        // of its own would be a fixed one.
        const OmDate& after = e.get_due().get_startafter_calc();
        if (after.is_ok() && after > OmDateUtils::now()) {
            const std::string when = format(after, "%Y%m%d%H%M");
            m_milestones.insert(when);
            out << pad << "  depends after" << when << "\n";
        }
        // Open leaf tasks only: a finished one holds nothing back itself,
        // but what it waited for still does.
        for (int d : open_waits(*m_g.project, e)) {
            const auto on = m_path.find(d);
            if (on != m_path.end()) {
                out << pad << "  depends " << on->second << "\n";
            }
        }
        out << pad << "}\n";
    }

    static std::string format(const OmDate& date, const char* pattern)
    {
        const std::time_t t = static_cast<std::time_t>(date.get_time_t());
        std::tm tm{};
        gmtime_r(&t, &tm);
        char buffer[40];
        std::strftime(buffer, sizeof buffer, pattern, &tm);
        return buffer;
    }
    static std::string day(const OmDate& date) { return format(date, "%Y-%m-%d"); }
    static std::string minute(const OmDate& date) { return format(date, "%Y-%m-%d-%H:%M"); }
    // A whole-day span: its first day and its number of days.
    static std::string span(const OmDateSlot& slot)
    {
        const auto seconds =
            static_cast<std::int64_t>((slot.m_end - slot.m_start).get_as_seconds());
        const std::int64_t days = std::max<std::int64_t>(1, (seconds + 86399) / 86400);
        return day(slot.m_start) + " +" + std::to_string(days) + "d";
    }

    const GeneratedProject& m_g;
    int m_days = 1095;
    std::string m_export;
    std::map<int, std::string> m_resources;
    std::map<int, std::string> m_path;
    std::set<std::string> m_milestones;
};
