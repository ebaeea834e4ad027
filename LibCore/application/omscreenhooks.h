// Screen services below the toolkit layer: a yes/no question, opening a URL
// and opening the help manual. The toolkit application installs the real
// ones at start-up; the defaults need no display and do nothing harmful (a
// question answers "No", a URL is not opened, help is not shown).
#pragma once

#include <functional>
#include <string>

struct OmScreenHooks {
    // Asks the user; true for "Yes".
    std::function<bool(const std::string& title, const std::string& text)> question;
    // Opens a URL with the desktop; true when it was handed on.
    std::function<bool(const std::string& url)> open_url;
    // Opens the help manual at the page.
    std::function<void(const std::string& page)> show_help;
};

// The installed hooks; replace members to install, om_reset_screen_hooks to restore.
OmScreenHooks& om_screen_hooks();
void om_reset_screen_hooks();
