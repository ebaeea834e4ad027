// The planner's application: its identity, its command-line options, its URL
// scheme, the hooks through which the lower layers reach its screens, and its
// main work: the first planner window, whose closing ends the program.
#pragma once

#include "LibGui/qt/framework/omapplicationqt.h"

#include <QPointer>

#include <string>

class RirizMainQt;

class AppProject : public OmApplicationQt
{
public:
    AppProject(int argc, char** argv, OmQtApp& qtapp);
    ~AppProject() override;

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;

    int parameters(OmParam& param, OmParamCmdLine& cmdline, OmParamFile& paramfile) override;
    int run() override;
    int load_file(const std::string& file) override;
    // Every hook of the lower layers in one list: the framework's, then the
    // process dialog's, the trigger scripts', the command gate's and the
    // cloud sign-in's. Called from the constructor; the destructor restores
    // the defaults and stops the shared-folder watchers.
    void install_hooks() override;

    const std::string& get_ririz_db() const { return m_ririzDB; }
    const std::string& get_startup_user() const { return m_startupUser; }
    // The first window; null once it has closed (it deletes itself).
    RirizMainQt* get_main_window() const;

    static const char* const C_Application;
    static const char* const C_Title;
    static const char* const C_Extension;
    static const char* const C_Release;
    static const char* const C_Tag;
    static const char* const C_Date;
    static const char* const C_Description;
    static const char* const C_Company;
    static const char* const C_Domain;
    static const char* const C_Copyright;
    static const char* const C_Authors;
    static const char* const C_Logo;
    static const char* const C_Email;
    static const char* const C_Web;
    static const char* const C_Website;
    static const char* const C_UrlScheme;
    static const char* const C_UrlNote;
    // The cloud drive's OAuth client, as built (empty when none was given).
    static const char* const C_CloudClientId;
    static const char* const C_CloudClientSecret;

private:
    std::string m_ririzDB;
    std::string m_startupUser;
    QPointer<RirizMainQt> m_mainWindow;
};
