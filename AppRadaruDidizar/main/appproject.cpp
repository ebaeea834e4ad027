#include "appproject.h"
#include "appscripttrust.h"

#include "AppDaziruRudiz/qt/main/ririzmainqt.h"
#include "AppDaziruRudiz/qt/views/ririzqtdata.h"
#include "AppDaziruRudiz/ririz/project/ririzregister.h"
#include "AppDaziruRudiz/ririz/project/zizev.h"

#include "LibComms/cloud/omcloudservice.h"
#include "LibComms/web/omgoogleservice.h"
#include "LibCore/application/omscreenhooks.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibDatabase/db/objects/omdbnatives.h"
#include "LibGui/qt/dialogs/omselectboxqt.h"
#include "LibGui/qt/framework/omwindowqt.h"
#include "LibProcess/qt/omprocessqthooks.h"
#include "RovOzazo/ririz/omcommandconfirm.h"

#include <QApplication>
#include <QUrl>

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
// Given when building; never in the sources, never logged.
#ifndef OM_CLOUD_CLIENT_ID
#define OM_CLOUD_CLIENT_ID ""
#endif
#ifndef OM_CLOUD_CLIENT_SECRET
#define OM_CLOUD_CLIENT_SECRET ""
#endif
const char* const AppProject::C_CloudClientId = OM_CLOUD_CLIENT_ID;
const char* const AppProject::C_CloudClientSecret = OM_CLOUD_CLIENT_SECRET;

// Outside any namespace, as the resource macro needs: the logo lives in a
// static library.
static void app_init_images()
{
    Q_INIT_RESOURCE(radarudidizar_images);
}

AppProject::AppProject(int argc, char** argv, OmQtApp& qtapp)
    : OmApplicationQt(argc, argv, qtapp, C_Application, C_Title, C_Extension, C_Release, C_Tag,
                      C_Date, C_Description, C_Company, C_Domain, C_Copyright, C_Authors, C_Logo,
                      C_Email, C_Web, C_Website)
{
    app_init_images();
    set_defaults(false);
    setup_url_handler(C_UrlScheme);
    // A note changes the project: asked for when it comes from outside.
    add_url_command(C_UrlNote, true);
    install_hooks();
}

AppProject::~AppProject()
{
    // The projects' background passes use the error object, which goes
    // with this application.
    RirizMainQt::release_projects();
    // The shared-folder watchers end with the program.
    OmCloudService::stop_services();
    om_reset_process_qt_hooks();
    om_reset_dbnative_hooks();
    OmCommandConfirm::set_confirm(nullptr);
    OmGoogleService::set_browser(nullptr);
}

void AppProject::install_hooks()
{
    // The window framework's: error report and active window, question box,
    // URL and mail opening, tray, help viewer, form choosers.
    OmApplicationQt::install_hooks();

    // The process dialog: plain-text messages, a choice box for a command's
    // question, and its place kept in the settings like every window.
    OmProcessQtHooks& process = om_process_qt_hooks();
    process.information = om_process_plain_information;
    process.select = [](const std::string& title, const std::string& text,
                        const std::vector<std::string>& options, QWidget* parent,
                        std::function<void(const std::string&)> answer) {
        get_omerror()->handle_last_warning(
            OmSelectBoxQt::choose(title, text, options, parent, std::move(answer)));
    };
    process.restore_geometry = [](QWidget& w) { OmWindowQt::restore_geometry(w); };
    process.store_geometry = [](const QWidget& w) {
        get_omerror()->handle_last_warning(OmWindowQt::store_geometry(w));
    };

    // Trigger scripts: prompts, the user's trust of each file and the thread
    // that may show dialogs. The window actions scripts may call keep their
    // empty defaults until the planner's windows offer actions.
    OmDBNativeHooks& natives = om_dbnative_hooks();
    natives.prompt_text = [](const std::string& title, const std::string& label,
                             const std::string& text, bool& ok) {
        return OmSelectBoxQt::ask_text(title, label, text, QApplication::activeWindow(), ok);
    };
    natives.prompt_choice = [](const std::string& title, const std::string& label,
                               const std::vector<std::string>& items, int current, bool editable,
                               bool& ok) {
        return OmSelectBoxQt::ask_item(title, label, items, current, editable,
                                       QApplication::activeWindow(), ok);
    };
    natives.trusted = AppScriptTrust::trusted;
    natives.withdraw_trust = AppScriptTrust::withdraw;
    natives.trust_new = [](const OmDatabase& database) {
        get_omerror()->handle_last_warning(AppScriptTrust::trust(database.get_filename()));
    };
    natives.gui_thread = AppScriptTrust::gui_thread;

    // A command stored in a ririz runs only when the user agrees to it.
    OmCommandConfirm::set_confirm([](const std::string& title, const std::string& command) {
        return AppScriptTrust::gui_thread() &&
               om_screen_hooks().question("Run Command", title + " wants to run this command:\n" +
                                                             command + "\nRun it?");
    });

    // The cloud drive's sign-in page opens in the desktop's browser, through
    // the same check as every link the program opens.
    OmGoogleService::set_browser([](const QUrl& url) {
        om_screen_hooks().open_url(url.toString(QUrl::FullyEncoded).toStdString());
    });
}

void AppProject::set_defaults(bool)
{
    // The project's stored classes and the views' images, before any window.
    om_planner_register_classes();
    RirizQtData::install_images();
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
    OM_PROPAGATE(OmCloudService::start_services(C_CloudClientId, C_CloudClientSecret));
    RirizMainQt* window = nullptr;
    const int r =
        RirizMainQt::start_ririz(m_ririzDB, false, m_startupUser, Zizev::E_ModeProject, 0, window);
    m_mainWindow = window;
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    return r == OmErrC_okShutdown ? static_cast<int>(OmErrC_okShutdown) : OmErrC_ok;
}

RirizMainQt* AppProject::get_main_window() const
{
    return m_mainWindow.data();
}

int AppProject::load_file(const std::string& file)
{
    // Only a file handed over before the first window opens is the one it
    // opens; a later one is kept and nothing else happens.
    m_ririzDB = file;
    return OmErrC_ok;
}
