// Registers the stored classes of the spec layer (variable specifications and
// child rules) with the class registry; safe to call more than once.
#pragma once

void om_schema_register_classes();
