/*
 * Ties a main window to the application for its whole life: the constructor lists it and lets it
 * filter the Qt application's events, the destructor undoes both, and db_loaded() runs a URL held
 * back until then.
 */
#include "omdbmanagerqt.h"
#include "omapplicationqt.h"
#include "omqtapp.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omtagvalue.h"

OmDBManagerQt::OmDBManagerQt(QWidget* parent, Qt::WindowFlags flags) : OmMainWindowQt(parent, flags)
{
    if (has_omapplicationqt()) {
        OmApplicationQt* app = omapplicationqt();
        app->add_window(this);
        app->m_qtapp.installEventFilter(this);
        connect(&app->m_qtapp, &QGuiApplication::applicationStateChanged, this,
                &OmDBManagerQt::application_state);
    }
}

OmDBManagerQt::~OmDBManagerQt()
{
    if (has_omapplicationqt()) {
        OmApplicationQt* app = omapplicationqt();
        app->m_qtapp.removeEventFilter(this);
        app->remove_window(this);
    }
}

int OmDBManagerQt::db_loaded()
{
    // Without a toolkit application there is no held URL, and loading simply succeeds.
    if (has_omapplicationqt()) {
        OM_PROPAGATE(omapplicationqt()->handle_pending_url());
    }
    return OmErrC_ok;
}

int OmDBManagerQt::url_called(const std::string&, const std::string&, const OmTagValue&)
{
    return OmErrC_ok;
}

void OmDBManagerQt::application_state(Qt::ApplicationState) {}
