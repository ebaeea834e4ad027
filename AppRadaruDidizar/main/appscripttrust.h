// Which project files the user trusts to let their trigger scripts act
// outside the project (open addresses, call window actions). The trust is
// remembered per file in the "System" settings under a digest of the file's
// full path, and forgotten when a pull or an import brings scripts in from
// elsewhere, so the user is asked again.
#pragma once

#include <string>

class OmDatabase;

class AppScriptTrust
{
public:
    // The scripts' trust hook: the remembered trust of the database's file.
    // Without it, on the application thread, the user is asked once: a yes
    // is remembered, a no holds until the file is opened again. Elsewhere
    // the answer is no.
    static bool trusted(const OmDatabase& database);
    // The scripts' withdraw hook: forgets the trust of the database's file
    // (on the application thread; from another thread it is queued there).
    static void withdraw(const OmDatabase& database);

    static bool is_trusted(const std::string& file);
    static int trust(const std::string& file);
    static int forget(const std::string& file);
    // The absolute, symlink-free path the trust is kept for.
    static std::string full_path(const std::string& file);
    // The setting that holds the trust of the file.
    static std::string setting_tag(const std::string& file);

    // Whether the calling thread is the application's: only it shows
    // dialogs and writes settings.
    static bool gui_thread();

    static const char* const C_SettingPrefix;
};
