// The one gate in front of every command a ririz stores ("Command" and
// "ExecCommand" values of entries). Such commands arrive with files, imports,
// notes and pulled copies, so none runs until the user has seen it and said
// yes. The screen layer installs the question; without it every command is
// refused.
#pragma once

#include <functional>
#include <string>

class OmCommandConfirm
{
public:
    // Shows the command (and the entry it belongs to) and answers whether
    // the user agreed to run it.
    using Confirm = std::function<bool(const std::string& title, const std::string& command)>;

    // An empty function restores the default, which refuses.
    static void set_confirm(Confirm confirm);
    static bool is_installed();
    // False for an empty command, without asking.
    static bool confirm(const std::string& title, const std::string& command);
};
