// Runs one of an entry's commands, and only after the user has seen the
// command and agreed (the command-confirm hook of the ririz layer; without
// a screen to ask on, nothing runs). A web address goes to the desktop's
// link opener whole, as one value: no shell ever sees it. Only web, mail
// and the program's own addresses are opened; a command that starts by
// itself may open web and mail addresses only.
#pragma once

#include <string>

class RirizCommand;
class RirizEntry;

class RirizCommandRun
{
public:
    enum E_Kind { E_Address, E_Macro, E_Reminder, E_Invalid };
    enum E_Outcome { E_Ran, E_Refused, E_NotValid, E_Failed, E_Reminded };

    struct Result {
        E_Kind kind = E_Invalid;
        E_Outcome outcome = E_Failed;
        // What was shown to the user and run: the address, macro name or
        // reminder text.
        std::string target;
        // Every command of the entry is executed now and the last one
        // completes the task.
        bool autoend = false;
    };

    // What the command is, and the address or name it runs.
    static E_Kind classify(const std::string& command, std::string& target);
    // Whether the address may be opened (automatic: started by itself).
    static bool scheme_allowed(const std::string& address, bool automatic);

    // Asks, runs and, once it ran, marks the command executed in the entry.
    static Result run(RirizEntry& entry, const RirizCommand& command, bool automatic);

    // The program's own address scheme.
    static const std::string C_OwnScheme;
};
