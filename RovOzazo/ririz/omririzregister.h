// Registers the stored classes of the ririz layer (entries, persons, groups,
// events, journal entries, the module classes and the ririz database) with
// the class registry; runs once, whoever calls it first.
#pragma once

void om_ririz_register_classes();
