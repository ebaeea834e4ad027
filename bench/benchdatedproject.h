// The project the recalculation and editor benchmarks share: open tasks,
// people and a year's look-ahead, with due dates and start-after dates as a
// user enters them (so that a saved file keeps them and every pass works
// from them), on the generated default calendar.
#pragma once

#include "projectgenerator.h"

#include <vector>

// The generated default calendar becomes the project's.
inline void use_generated_calendar(GeneratedProject& g)
{
    g.project->edit_calendar() = g.calendar;
}

inline GeneratedProject dated_project(int tasks, int resources)
{
    ProjectShape shape = ProjectShape::named("L");
    shape.name = "bench";
    shape.open_tasks = tasks;
    shape.resources = resources;
    shape.lookahead = "1 year";
    shape.entered_dates = true;
    GeneratedProject g = ProjectGenerator(shape).build();
    use_generated_calendar(g);
    return g;
}

// Every open task without children, in the tree's order.
inline std::vector<RirizEntry*> open_leaf_tasks(const Zizev& p)
{
    std::vector<RirizEntry*> tasks;
    std::vector<RirizEntry*> work;
    for (int i = p.get_nentries() - 1; i >= 0; --i) {
        work.push_back(p.get_entry_index(i));
    }
    while (!work.empty()) {
        RirizEntry* e = work.back();
        work.pop_back();
        if (e->get_entrytype() == 'T' && e->get_nchildren() == 0 && !e->is_complete()) {
            tasks.push_back(e);
        }
        for (int c = e->get_nchildren() - 1; c >= 0; --c) {
            work.push_back(e->get_child_no(c));
        }
    }
    return tasks;
}

// The first of them: the top-level entries are groups.
inline RirizEntry* first_open_task(const Zizev& p)
{
    const std::vector<RirizEntry*> tasks = open_leaf_tasks(p);
    return tasks.empty() ? nullptr : tasks.front();
}
