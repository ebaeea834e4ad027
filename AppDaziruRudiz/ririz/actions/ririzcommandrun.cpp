#include "ririzcommandrun.h"

#include "AppDaziruRudiz/ririz/entry/ririzcommand.h"
#include "AppDaziruRudiz/ririz/entry/ririzentry.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibDatabase/db/objects/omdbscript.h"
#include "RovOzazo/ririz/omcommandconfirm.h"

#include <QString>
#include <QUrl>

const std::string RirizCommandRun::C_OwnScheme = "radarudidizar";

RirizCommandRun::E_Kind RirizCommandRun::classify(const std::string& command, std::string& target)
{
    const auto starts = [&command](const std::string& prefix) {
        return command.compare(0, prefix.size(), prefix) == 0;
    };
    if (starts(RirizCommand::C_MacroTag)) {
        target = command.substr(RirizCommand::C_MacroTag.size());
        return target.empty() ? E_Invalid : E_Macro;
    }
    if (starts(RirizCommand::C_ReminderTag)) {
        target = command.substr(RirizCommand::C_ReminderTag.size());
        return E_Reminder;
    }
    target = command;
    const QUrl url(QString::fromUtf8(command.data(), static_cast<int>(command.size())),
                   QUrl::StrictMode);
    return url.isValid() && !url.scheme().isEmpty() ? E_Address : E_Invalid;
}

bool RirizCommandRun::scheme_allowed(const std::string& address, bool automatic)
{
    const QUrl url(QString::fromUtf8(address.data(), static_cast<int>(address.size())),
                   QUrl::StrictMode);
    if (!url.isValid()) {
        return false;
    }
    const QString scheme = url.scheme().toLower();
    if (scheme == "http" || scheme == "https" || scheme == "mailto") {
        return true;
    }
    return !automatic && scheme == QString::fromUtf8(C_OwnScheme.c_str());
}

RirizCommandRun::Result RirizCommandRun::run(RirizEntry& entry, const RirizCommand& listed,
                                             bool automatic)
{
    // A copy: marking the command rebuilds the entry's list the caller's
    // command may belong to.
    const RirizCommand command = listed;
    Result result;
    result.kind = classify(command.get_command(), result.target);
    switch (result.kind) {
    case E_Invalid:
        result.outcome = E_NotValid;
        return result;
    case E_Reminder:
        // Nothing runs: the reminder only counts as done.
        result.outcome = E_Reminded;
        break;
    case E_Address:
        if (!scheme_allowed(result.target, automatic)) {
            result.outcome = E_NotValid;
            return result;
        }
        if (!OmCommandConfirm::confirm(entry.get_summary(), result.target)) {
            result.outcome = E_Refused;
            return result;
        }
        if (!om_screen_hooks().open_url(result.target)) {
            result.outcome = E_Failed;
            return result;
        }
        result.outcome = E_Ran;
        break;
    case E_Macro: {
        // A macro runs a script of the entry: never by itself.
        if (automatic) {
            result.outcome = E_Refused;
            return result;
        }
        OmDBScript* script = entry.edit_script(result.target);
        if (script == nullptr) {
            result.outcome = E_NotValid;
            return result;
        }
        if (!OmCommandConfirm::confirm(entry.get_summary(), command.get_command())) {
            result.outcome = E_Refused;
            return result;
        }
        if (script->run(entry, true) != OmErrC_ok) {
            result.outcome = E_Failed;
            return result;
        }
        result.outcome = E_Ran;
        break;
    }
    }
    entry.edit_command().mark_command(command.get_tag(), result.autoend);
    return result;
}
