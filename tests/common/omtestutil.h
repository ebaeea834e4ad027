// Small helpers shared by the unit tests.
#pragma once

#include <QString>

namespace omtest {

// The temporary home folder the test entry set up for this test program.
QString home_dir();

// Path of a fixture file below tests/data.
QString data_path(const char* name);

} // namespace omtest
