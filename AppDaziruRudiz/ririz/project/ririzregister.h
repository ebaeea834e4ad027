// Registers the stored classes of the planner's domain (project entries,
// journal checks, resources, time types and the project database) with the
// class registry, after those of the layers below; runs once, whoever calls
// it first.
#pragma once

void om_planner_register_classes();
