/*
 * Holds one shared set of callable hooks, built on first use with defaults, so a caller need not
 * test a member before invoking it.
 */
#include "omscreenhooks.h"

namespace
{

OmScreenHooks default_screen_hooks()
{
    OmScreenHooks hooks;
    hooks.question = [](const std::string&, const std::string&) { return false; };
    hooks.open_url = [](const std::string&) { return false; };
    hooks.show_help = [](const std::string&) {};
    return hooks;
}

} // namespace

OmScreenHooks& om_screen_hooks()
{
    static OmScreenHooks hooks = default_screen_hooks();
    return hooks;
}

void om_reset_screen_hooks()
{
    // Assigns into the existing object, so references handed out earlier stay valid and see the
    // defaults.
    om_screen_hooks() = default_screen_hooks();
}
