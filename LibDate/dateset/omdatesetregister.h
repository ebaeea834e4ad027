// Registers the stored date-set class with the class registry; run by
// whatever first reads or writes date sets.
#pragma once

void om_register_dateset_classes();
