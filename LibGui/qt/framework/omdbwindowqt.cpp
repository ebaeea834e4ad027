/*
 * Lists each database window with the application while it lives and lets it filter the Qt
 * application's events.
 */
#include "omdbwindowqt.h"
#include "omapplicationqt.h"
#include "omqtapp.h"

#include "LibCore/error/omerror.h"
#include "LibCore/omtagvalue.h"

OmDBWindowQt::OmDBWindowQt(QWidget* parent, Qt::WindowFlags flags) : OmMainWindowQt(parent, flags)
{
    if (has_omapplicationqt()) {
        OmApplicationQt* app = omapplicationqt();
        app->add_window(this);
        app->m_qtapp.installEventFilter(this);
        connect(&app->m_qtapp, &QGuiApplication::applicationStateChanged, this,
                &OmDBWindowQt::application_state);
    }
}

OmDBWindowQt::~OmDBWindowQt()
{
    if (has_omapplicationqt()) {
        OmApplicationQt* app = omapplicationqt();
        app->m_qtapp.removeEventFilter(this);
        app->remove_window(this);
    }
}

// is_db_loaded() of the primary window must already be true here. Otherwise handle_url() holds the
// URL again and handle_pending_url() then clears it, so the command is lost.
int OmDBWindowQt::replay_pending_url()
{
    if (has_omapplicationqt()) {
        OM_PROPAGATE(omapplicationqt()->handle_pending_url());
    }
    return OmErrC_ok;
}

int OmDBWindowQt::url_called(const std::string&, const std::string&, const OmTagValue&)
{
    return OmErrC_ok;
}

void OmDBWindowQt::application_state(Qt::ApplicationState) {}
