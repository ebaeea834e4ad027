// The "Sync from another device" branch of the data set-up: the service
// choice, its set-up, and the two waits (for the file list, then for the
// file's data) as one-second polls, until a copy of the shared file is
// handed to the window. A download that fails is reported and hands
// nothing over, so the user's own file stays as it was.
#include "omdatasetupqt.h"

#include "LibComms/cloud/omgcloudservice.h"
#include "LibComms/cloud/omlocalservice.h"
#include "LibComms/web/omgoogleservice.h"
#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerrdetails.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/dialogs/omfileselectqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QLabel>
#include <QStackedWidget>

#include <vector>

void OmDataSetupQt::go_cloud1()
{
    stackedWidget->setCurrentWidget(cloudPage1);
}

void OmDataSetupQt::go_cloud2()
{
    m_fileName.clear();
    stackedWidget->setCurrentWidget(cloudPage2);
}

void OmDataSetupQt::begin_wait()
{
    m_stopWait = false;
}

void OmDataSetupQt::google_drive()
{
    om_create_dir(OmGCloudService::google_dir(), true);
    OmGoogleService* google = OmGoogleService::instance();
    int r = google->authorise(google->is_authorised());
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    if (omhandle_error(r, 2) >= 2) {
        return;
    }
    // A sign-in still waiting for the browser is no failure: the list
    // stays empty until it has finished and the first sync has run.
    r = google->start();
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    if (omhandle_error(r, 2) >= 2) {
        return;
    }
    m_service = OmGCloudService::instance();
    begin_wait();
    go_waitlist();
}

void OmDataSetupQt::cloud_share()
{
    OmMessageBoxQt::information(this, &OmDataSetupQt::cloud_notice_answered, "Cloud Share",
                                "Please select the file in your cloud share directory that your "
                                "other device has written.",
                                this);
}

void OmDataSetupQt::cloud_notice_answered(string option, OmId)
{
    if (option.empty()) {
        return;
    }
    complete_cloud_setup();
}

void OmDataSetupQt::complete_cloud_setup()
{
    const OmApplication& app = omapplication();
    const int r = OmFileSelectQt::get_open_file(
        "Transfer File", app.get_documents_dir(), "*" + app.get_extension(), false,
        OmWindow::is_mobile(), OmSlotQt(this, "1confirm_transfer_file(string)"), this);
    omhandle_error(r, 2);
}

void OmDataSetupQt::confirm_transfer_file(string fileName)
{
    if (fileName.empty()) {
        return;
    }
    OmLocalService::instance();
    OmLocalService::set_syncdir(fileName);
    m_service = OmLocalService::instance();
    begin_wait();
    go_waitlist();
}

void OmDataSetupQt::add_dot(QLabel& label, const char* base)
{
    QString text = label.text() + ".";
    if (text.size() > C_MaxWaitLength) {
        text = base;
    }
    label.setText(text);
    label.show();
}

void OmDataSetupQt::go_waitlist()
{
    if (m_stopWait) {
        m_stopWait = false;
        return;
    }
    if (m_service == nullptr) {
        return;
    }
    stackedWidget->setCurrentWidget(waitListPage);
    std::vector<string> names;
    try {
        names = m_service->file_list();
    } catch (const OmErrDetails&) {
        omsysinfo_append(OMLOC);
        omhandle_error(omerrorvalue(), 2);
    }
    if (names.size() == 1) {
        m_fileName = names[0];
        refresh_wait();
        return;
    }
    if (names.empty()) {
        add_dot(*cloudWaitLabel4, C_ListWaitText);
        m_listTimer.start();
        return;
    }
    stackedWidget->setCurrentWidget(fileListPage);
    fileList->start_refill();
    int n = 0;
    for (const string& name : names) {
        fileList->add(OmId(n++, -1, -1),
                      std::vector<string>{name, string(), string(), string(), string(), string(),
                                          string(), string()});
    }
    fileList->complete_refill();
}

void OmDataSetupQt::file_selected()
{
    const OmIdList& selected = fileList->m_selected;
    if (selected.size() == 0) {
        return;
    }
    QTreeWidgetItem* row = fileList->get_item(selected[0]);
    if (row == nullptr) {
        return;
    }
    m_fileName = row->text(0).toUtf8().toStdString();
    begin_wait();
    refresh_wait();
}

bool OmDataSetupQt::usable_name(const string& listed, string& name)
{
    name = om_filename(listed);
    const string ext = omapplication().get_extension();
    if (name.empty() || name == "." || name == ".." || name.find('\\') != string::npos) {
        return false;
    }
    for (const char c : name) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return !ext.empty() && name.size() > ext.size() &&
           name.compare(name.size() - ext.size(), ext.size(), ext) == 0;
}

void OmDataSetupQt::refresh_wait()
{
    if (m_stopWait) {
        m_stopWait = false;
        return;
    }
    stackedWidget->setCurrentWidget(cloudPage3);
    if (m_fileName.empty() || m_service == nullptr) {
        go_cloud2();
        return;
    }
    bool done = true;
    try {
        done = take_download();
    } catch (const OmErrDetails&) {
        // Thrown errors end here, never in the event loop.
        omsysinfo_append(OMLOC);
        download_failed(omerrorvalue());
    }
    if (!done) {
        add_dot(*cloudWaitLabel, C_DownloadWaitText);
        m_downloadTimer.start();
    }
}

bool OmDataSetupQt::take_download()
{
    string name;
    if (!usable_name(m_fileName, name)) {
        // The name comes from the share's index, which others write.
        download_failed(omwarnuser(OmErrC_InvalidValue, OMLOC,
                                   "The shared file %s is not a data file of this application, "
                                   "so it was not downloaded.",
                                   m_fileName.c_str()));
        return true;
    }
    if (!m_service->has_data(m_fileName)) {
        return false;
    }
    string data;
    const int r = m_service->fetch(m_fileName, data);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        download_failed(omerrorvalue());
        return true;
    }
    if (data.empty()) {
        // The service was busy: the next poll asks again.
        return false;
    }
    if (data.compare(0, OmDatabase::C_DlmtDBIdentifier.size(), OmDatabase::C_DlmtDBIdentifier) !=
        0) {
        download_failed(omwarnuser(OmErrC_FileRead, OMLOC,
                                   "The shared file %s did not arrive as a data file; your "
                                   "own data was left as it was.",
                                   name.c_str()));
        return true;
    }
    const string dir = omapplication().get_scratch_dir();
    const string path = dir + "/" + name;
    om_create_dir(dir, true);
    if (isomwarn(OmCloudService::write_file(path, data))) {
        omsysinfo_append(OMLOC);
        download_failed(omerrorvalue());
        return true;
    }
    if (isomwarn(m_manager.open_cloud_file(path))) {
        // The service gives its data out once: the downloaded copy stays in
        // the scratch folder, and the user is told where.
        omsysinfo_append(OMLOC);
        omuserinfo_set("The shared file %s could not be opened; the downloaded copy was kept "
                       "as %s.",
                       name.c_str(), path.c_str());
        download_failed(omerrorvalue());
        return true;
    }
    om_delete_file(path, false);
    dialog_done(OmErrC_okCreate, false);
    return true;
}

void OmDataSetupQt::download_failed(int value)
{
    m_downloadTimer.stop();
    omhandle_error(value, 2);
    go_cloud2();
}

void OmDataSetupQt::wait_back()
{
    m_stopWait = true;
    m_listTimer.stop();
    m_downloadTimer.stop();
    if (m_mode == E_Full) {
        go_cloud2();
    } else {
        dialog_done(OmErrC_okCancel, false);
    }
}
