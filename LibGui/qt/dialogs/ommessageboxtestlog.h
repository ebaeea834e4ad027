// In the widget manager's test mode every message box run records its
// message here, oldest first, so tests can read what a user would have
// been told.
#pragma once

#include <string>
#include <vector>

std::vector<std::string>& om_messagebox_test_messages();
