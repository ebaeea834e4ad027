#include "appproject.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibProcess/qt/omprocessqthooks.h"

#include <QCoreApplication>

const char* const AppProject::C_Application = "RadaruDidizar";
const char* const AppProject::C_Title = "Orvane Project";
const char* const AppProject::C_Extension = ".omp";
const char* const AppProject::C_Release = "4.0.00";
const char* const AppProject::C_Tag = "RadaruDidizar-4-0-00-6";
const char* const AppProject::C_Date = "01-Nov-2022";
const char* const AppProject::C_Description = "Project planner";
const char* const AppProject::C_Company = "Orvane";
const char* const AppProject::C_Domain = "orvane.example";
const char* const AppProject::C_Copyright = "Copyright (c) 2022 Orvane";
const char* const AppProject::C_Authors = "The Orvane developers";
const char* const AppProject::C_Logo = ":///images/original/RadaruDidizar.png";
const char* const AppProject::C_Email = "support@orvane.example";
const char* const AppProject::C_Web = "https://orvane.example";
const char* const AppProject::C_Website = "https://orvane.example/project";
const char* const AppProject::C_UrlScheme = "radarudidizar";
const char* const AppProject::C_UrlNote = "Note";

AppProject::AppProject(int argc, char** argv, OmQtApp& qtapp)
    : OmApplicationQt(argc, argv, qtapp, C_Application, C_Title, C_Extension, C_Release, C_Tag,
                      C_Date, C_Description, C_Company, C_Domain, C_Copyright, C_Authors, C_Logo,
                      C_Email, C_Web, C_Website)
{
    set_defaults(false);
    setup_url_handler(C_UrlScheme);
    // A note changes the project: asked for when it comes from outside.
    add_url_command(C_UrlNote, true);
    // The process dialog keeps its place in the settings like every window.
    OmProcessQtHooks& process = om_process_qt_hooks();
    process.information = om_process_plain_information;
    process.restore_geometry = [](QWidget& w) { OmWindowQt::restore_geometry(w); };
    process.store_geometry = [](const QWidget& w) {
        get_omerror()->handle_last_warning(OmWindowQt::store_geometry(w));
    };
}

AppProject::~AppProject()
{
    om_reset_process_qt_hooks();
}

void AppProject::set_defaults(bool)
{
    m_ririzDB.clear();
    m_startupUser.clear();
}

std::ostream& AppProject::dump(std::ostream& os, int indent) const
{
    OmDump d("AppProject", os, indent);
    d.add_entry("m_ririzDB", m_ririzDB);
    d.add_entry("m_startupUser", m_startupUser);
    d.write_heading("Base Class");
    OmApplicationQt::dump(os, indent + 1);
    return os;
}

int AppProject::parameters(OmParam&, OmParamCmdLine& cmdline, OmParamFile& paramfile)
{
    OmParamOptionGroup db("DB", "Options for standard database mode.");
    OmParamOption editor(OmParam::C_ParamEditor, "External editor", false, true, false);
    editor.set_environment_variable("EDITOR");
    db.add_option(editor);
    db.add_option(OmParamOption("user", "User name to start with", m_startupUser, false));

    OmParamValueGroup mode("", "Specify the ririz to load");
    mode.add_option_group(db);
    mode.add_value(OmParamValue("ririz", "Name of the ririz file.", m_ririzDB, false));
    cmdline.add_value_group(mode);
    paramfile.add_value_group(mode);
    return OmErrC_ok;
}

int AppProject::run()
{
    // A link of the program's scheme given as the file is held as a URL.
    OM_PROPAGATE(check_file_url(m_ririzDB));
    // The planner's windows are not built yet: with no window to wait for,
    // the program ends once the start-up steps have run.
    QCoreApplication::exit(OmErrC_ok);
    return OmErrC_ok;
}

int AppProject::load_file(const std::string& file)
{
    // Until a window can open it, the file becomes the one to start with.
    m_ririzDB = file;
    return OmErrC_ok;
}
