// The native functions a running script sees, and the hooks through which
// they reach the screen: prompts, the window actions a script may call and
// whether a database's scripts are trusted to act outside it.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

class OmDatabase;

struct OmDBNativeHooks {
    // A one-line text prompt; ok false when cancelled.
    std::function<std::string(const std::string& title, const std::string& label,
                              const std::string& text, bool& ok)>
        prompt_text;
    // A choice among items with one preselected; an editable choice may be
    // typed. ok false when cancelled.
    std::function<std::string(const std::string& title, const std::string& label,
                              const std::vector<std::string>& items, int current, bool editable,
                              bool& ok)>
        prompt_choice;
    // Whether the scripts of the database may open URLs and call window
    // actions. The application answers from the user's trust of the file.
    std::function<bool(const OmDatabase& database)> trusted;
    // Told when a pull brought scripts into the database: the application
    // forgets its trust of the file until the user gives it again.
    std::function<void(const OmDatabase& database)> withdraw_trust;
    // Told when the program has just made a new file for this user: its
    // scripts came from nowhere else, so the application trusts the file.
    std::function<void(const OmDatabase& database)> trust_new;
    // Whether the calling thread may show dialogs.
    std::function<bool()> gui_thread;
    // The window actions scripts may call, and those of them that change or
    // remove data and are confirmed first.
    std::set<std::string> allowed_actions;
    std::set<std::string> confirmed_actions;
};

// The installed hooks. The defaults show nothing (prompts answer as if
// cancelled), trust no database and allow no action.
OmDBNativeHooks& om_dbnative_hooks();
void om_reset_dbnative_hooks();

class OmDBNatives
{
public:
    // Registers the sixteen natives with the script engine, in the order the
    // scripts see them. Registering again replaces them.
    static void register_all();
    static const std::vector<std::string>& names();

    // Whether a script of the database may act outside it: the database
    // brought in no scripts from elsewhere and the user trusts its file.
    static bool trusted(const OmDatabase* database);
    // Whether the scripts of the database may run at all: as above, except
    // that a database without a file, the user's own new one, and a file
    // that holds no script of its own run (the program's own work) unless
    // they took some in from elsewhere. Scripts of an object in no database
    // never run.
    static bool may_run(const OmDatabase* database);
    // The same for a script of the database that is about to run: the file
    // holds that script, so it is not looked for.
    static bool may_run_script(const OmDatabase* database);

    static const std::string C_NotTrustedText;
    static const std::string C_SchemeText;
    static const std::string C_ThreadText;
};
