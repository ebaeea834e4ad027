// The start-up steps of the application object: error reporting,
// parameters, locale, then the program's own work.
#include "omapplication.h"

#include "LibCore/error/omerrhandlerlogfile.h"
#include "LibCore/error/omerrhandlerstream.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/log/omlog.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omlocale.h"
#include "LibObject/object/omidlist.h"

#include <iostream>

int OmApplication::setup_error()
{
    if (OmSingleton<OmError>::get_instance() == nullptr) {
        auto* error = new OmError(m_application, m_tag, m_company);
        if (!OmSingleton<OmError>::install(error, true)) {
            delete error;
        }
    }
    // Named logs live below the application's own cache folder.
    OmLog::set_cache_dir(get_cache_dir());
    OmError* error = get_omerror();
    error->add_handler(new OmErrHandlerLogfile(get_error_log(), true, true, true, true));
    error->add_handler(new OmErrHandlerStream(std::cerr, false, true, true, true));
    error->set_stream(nullptr, 1);
    OM_PROPAGATE(om_create_dir(omapplication().get_config_dir(), true));
    return OmErrC_ok;
}

int OmApplication::setup_parameters()
{
    OM_PROPAGATE(om_create_dir(omapplication().get_config_dir(), true));
    auto* param = new OmParam(m_argc, m_argv, m_application, m_release, m_description, m_company,
                              m_authors, m_date, get_release_tag(), m_tag);
    OmSingleton<OmParam>::release();
    OmSingleton<OmParam>::install(param, true);

    OmParamCmdLine cmdline;
    cmdline.add_help_options();
    cmdline.add_version_options();
    OmParamFile file(param->default_user_config(), true);
    OM_PROPAGATE(parameters(*param, cmdline, file));
    param->set_cmdline(cmdline);
    param->add_config_file(file);

    const int v = omparam()->parse(&std::cout);
    OM_PROPAGATE(v);
    // The locale keeps its choices among the "System" settings.
    OmLocale::set_settings_store(
        [](const std::string& tag) { return omparam()->get_system_value(tag); },
        [](const std::string& tag, const std::string& value) {
            get_omerror()->handle_last_warning(omparam()->set_system_value(tag, value));
        });
    return v;
}

int OmApplication::parameters(OmParam&, OmParamCmdLine&, OmParamFile&)
{
    return OmErrC_ok;
}

int OmApplication::start()
{
    // Before any queued or name-based connection carries these types.
    om_register_metatypes();
    int v = setup_error();
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        std::cout << omuserinfo_get() << std::flush;
        return omerrorvalue();
    }
    v = setup_parameters();
    if (isomwarn(v)) {
        omsysinfo_append(OMLOC);
        // A fault in the command line has been shown with the usage already.
        if (get_omerror()->get_code() != OmParam::OmErrC_ParamInvalid) {
            std::cout << omuserinfo_get() << std::flush;
        }
        return omerrorvalue();
    }
    if (v == OmErrC_okShutdown) {
        return OmErrC_ok;
    }
    omlocale()->read_config();
    OM_PROPAGATE(run());
    return OmErrC_ok;
}

int OmApplication::run()
{
    return OmErrC_ok;
}
