// The planner's application: its identity, its command-line options and its
// main work. Until the planner's screens exist it starts without a window.
#pragma once

#include "LibCore/application/omapplication.h"

#include <string>

class AppProject : public OmApplication
{
public:
    AppProject(int argc, char** argv);
    ~AppProject() override;

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;

    int parameters(OmParam& param, OmParamCmdLine& cmdline, OmParamFile& paramfile) override;
    int run() override;

    const std::string& get_ririz_db() const { return m_ririzDB; }
    const std::string& get_startup_user() const { return m_startupUser; }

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

private:
    std::string m_ririzDB;
    std::string m_startupUser;
};
