/*
 * Keeps one process-wide set of screen hooks, filled with defaults on first use.
 */
#include "omerrorhooks.h"
#include "omerrdetails.h"

#include <iostream>

namespace
{

OmErrorHooks default_error_hooks()
{
    OmErrorHooks hooks;
    hooks.error_dialog = [](const OmErrDetails& record, int) {
        std::cerr << record.get_details(1) << std::endl;
        return 0;
    };
    hooks.active_window = [] { return std::string(); };
    return hooks;
}

} // namespace

OmErrorHooks& om_error_hooks()
{
    static OmErrorHooks hooks = default_error_hooks();
    return hooks;
}

void om_reset_error_hooks()
{
    // Assigned in place, so references handed out earlier see the defaults too.
    om_error_hooks() = default_error_hooks();
}
