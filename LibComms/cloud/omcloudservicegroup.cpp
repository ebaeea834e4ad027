// The operations of OmCloudService that act on all providers at once.
#include "LibComms/web/omgoogleservice.h"
#include "omcloudservice.h"
#include "omgcloudservice.h"
#include "omicloudservice.h"
#include "omlocalservice.h"

int OmCloudService::start_services(const std::string& client_id, const std::string& client_secret)
{
    om_register_cloud_classes();
    OmGoogleService::instance()->initialise(OmGCloudService::google_dir(), client_id,
                                            client_secret);
    OmiCloudService::instance();
    // The share-folder and drive-mirror services read whole copies: their
    // watcher threads keep the answers current so the GUI thread never does.
    OmGCloudService::instance()->start();
    OmLocalService::instance()->start();
    return OmErrC_ok;
}

void OmCloudService::stop_services()
{
    // Asking a provider for its instance would make it, and the iCloud one
    // starts its watcher when made.
    stop_alive();
}

void OmCloudService::nudge_all()
{
    OmiCloudService::instance()->nudge();
    OmGCloudService::instance()->nudge();
    OmLocalService::instance()->nudge();
}

void OmCloudService::reset_all()
{
    OmiCloudService::instance()->reset_files();
    OmGCloudService::instance()->reset_files();
    OmLocalService::instance()->reset_files();
}
