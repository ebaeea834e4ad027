/*
 * Keeps one process-wide question behind a mutex; confirm puts a command to it and refuses when
 * none is set.
 */
#include "omcommandconfirm.h"

#include <mutex>

namespace
{
std::mutex& confirm_mutex()
{
    static std::mutex m;
    return m;
}

OmCommandConfirm::Confirm& confirm_hook()
{
    static OmCommandConfirm::Confirm hook;
    return hook;
}
} // namespace

void OmCommandConfirm::set_confirm(Confirm confirm)
{
    std::lock_guard<std::mutex> lock(confirm_mutex());
    confirm_hook() = std::move(confirm);
}

bool OmCommandConfirm::is_installed()
{
    std::lock_guard<std::mutex> lock(confirm_mutex());
    return static_cast<bool>(confirm_hook());
}

bool OmCommandConfirm::confirm(const std::string& title, const std::string& command)
{
    if (command.empty()) {
        return false;
    }
    // Copied under the lock but called after its release: a hook that calls set_confirm or
    // is_installed would otherwise block on the mutex its own thread holds.
    Confirm hook;
    {
        std::lock_guard<std::mutex> lock(confirm_mutex());
        hook = confirm_hook();
    }
    return hook ? hook(title, command) : false;
}
