/*
 * Translates the numeric cloud state of the window's database into one of six icons and turns a
 * click into a user push. Signals from the window and, where Google Drive is supported, from the
 * Google service lead to update_state(), which reads the state afresh each time, so no copy of it
 * can go stale here. With a null window both slots return at once and the button keeps its in-sync
 * icon.
 */
#include "omcloudbuttonqt.h"
#include "omdbfileimages.h"
#include "omdbmanagerqt.h"

#include "LibComms/web/omgoogleservice.h"
#include "LibCore/error/omerror.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"

#include <ostream>

OmCloudButtonQt::OmCloudButtonQt(OmDBManagerQt* window, QWidget* parent)
    : QPushButton(parent), m_window(window)
{
    om_dbfile_images();
    setObjectName("cloudButton");
    // The loop below uses the index as an E_Image, so the paths must stay in the order of that
    // enum.
    const char* const names[E_Images] = {
        ":/LibGui/images/32/CloudOK.png",   ":/LibGui/images/32/CloudPush.png",
        ":/LibGui/images/32/CloudUp.png",   ":/LibGui/images/32/CloudDown.png",
        ":/LibGui/images/32/CloudInit.png", ":/LibGui/images/32/CloudOff.png"};
    for (int i = 0; i < E_Images; ++i) {
        m_image[i] = QIcon(names[i]);
    }
    connect(this, &QPushButton::clicked, this, &OmCloudButtonQt::push);
    if (m_window != nullptr) {
        connect(m_window, &OmDBManagerQt::push_state_changed, this, &OmCloudButtonQt::update_state);
    }
    if (OmWindow::has_gdrive()) {
        connect(OmGoogleService::instance(), &OmGoogleService::state_changed, this,
                &OmCloudButtonQt::update_state);
    }
    setFlat(true);
    setToolTip("Save and send this file to its cloud copies.");
    // Sets a defined icon first, because update_state() leaves the icon alone when there is no
    // window, no cloud link or an unlisted state.
    show_image(E_InSync);
    if (OmWindow::is_mobile()) {
        setIconSize(QSize(30, 30));
        setFixedSize(42, 40);
    } else {
        setIconSize(QSize(24, 24));
        setFixedSize(28, 28);
    }
    update_state();
}

std::ostream& OmCloudButtonQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCloudButtonQt", os, indent);
    return os;
}

void OmCloudButtonQt::show_image(E_Image image)
{
    m_shown = image;
    setIcon(m_image[image]);
}

void OmCloudButtonQt::update_state()
{
    if (m_window == nullptr) {
        return;
    }
    if (!m_window->has_cloud()) {
        hide();
        return;
    }
    show();
    switch (m_window->get_db().get_cloud_state()) {
    case 4:
        // State 4 alone does not settle the icon: the window decides whether there is still
        // something to push.
        show_image(m_window->needs_push() ? E_Push : E_InSync);
        break;
    case 1:
        show_image(E_Off);
        break;
    case 3:
        show_image(E_Up);
        break;
    case 2:
        show_image(E_Down);
        break;
    case 0:
        show_image(E_Init);
        break;
    default:
        break;
    }
}

void OmCloudButtonQt::push()
{
    if (m_window == nullptr) {
        return;
    }
    // State 1 is the one drawn with E_Off; the click ends here before user_push() is reached.
    if (m_window->get_db().get_cloud_state() == 1) {
        OmMessageBoxQt::information("Push to Cloud", "Cloud service not available.", this);
        update_state();
        return;
    }
    if (OmDBManagerQt::handle_save_error(m_window->user_push(), 3) <= 2) {
        update_state();
    }
}
