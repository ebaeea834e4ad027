// The project the recalculation and editor benchmarks share: open tasks,
// people and a year's look-ahead, with due dates and start-after dates as a
// user enters them (so that a saved file keeps them and every pass works
// from them), on the generated default calendar.
#pragma once

#include "projectgenerator.h"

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
