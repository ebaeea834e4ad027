// Screen services the error model needs, installed by the toolkit
// application at start-up. The defaults need no display: the report dialog
// prints the user text on standard error and there is no active window.
#pragma once

#include <functional>
#include <string>

class OmErrDetails;

struct OmErrorHooks {
    // Shows the error report dialog for the record; severity is the level
    // from which confirming it ends the application.
    std::function<int(const OmErrDetails& record, int severity)> error_dialog;
    // Object name of the active window, empty when there is none.
    std::function<std::string()> active_window;
};

// The installed hooks; replace members to install, reset() to restore.
OmErrorHooks& om_error_hooks();
void om_reset_error_hooks();
