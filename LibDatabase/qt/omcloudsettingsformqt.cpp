/*
 * Builds the cloud settings page and keeps its check boxes in step with the external links of one
 * database. initialise() has to supply the database first; until then update_display() and
 * read_form() do nothing and report ok. update_display() carries links to widgets, and read_form()
 * carries widgets back to links, one apply_row() call per service. Toggling a service box writes
 * to the database at once, so code that changes a box itself goes through set_checked() to avoid
 * starting that write.
 */
#include "omcloudsettingsformqt.h"
#include "omdbloadqt.h"
#include "omdbmanagerqt.h"

#include "LibComms/cloud/omgcloudservice.h"
#include "LibComms/cloud/omicloudservice.h"
#include "LibComms/cloud/omlocalservice.h"
#include "LibComms/web/omgoogleservice.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/engine/omexternaldb.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/dialogs/omdetailsqt.h"
#include "LibGui/qt/dialogs/ommessageboxqt.h"
#include "LibGui/qt/framework/omwindowqt.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <ostream>

namespace
{
const char* const C_PrivacyUrl = "https://www.example.com/privacy.html";

QGroupBox* group(QWidget* parent, QVBoxLayout* layout, const char* name, const char* title)
{
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(name);
    layout->addWidget(box);
    return box;
}

// Constructing the layout with the box as parent installs it as the box's layout, so this is meant
// to be called once per group.
QHBoxLayout* row(QGroupBox* box)
{
    auto* r = new QHBoxLayout(box);
    r->setContentsMargins(0, 0, 0, 0);
    return r;
}

QPushButton* button(QWidget* parent, const char* name, const char* text)
{
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

// Changes a box without emitting toggled. Otherwise update_display() would start read_form()
// halfway through its refresh: ticking icloudCheck while a stale googleCheck is still clear would
// remove an existing Drive link. The blocker ends with the function, so later clicks by the user
// are signalled as usual.
void set_checked(QCheckBox* check, bool on)
{
    const QSignalBlocker block(check);
    check->setChecked(on);
}
} // namespace

OmCloudSettingsFormQt::OmCloudSettingsFormQt(QWidget* parent) : OmSettingsFormQt(parent)
{
    // Creates the widgets that the connects below dereference, so it has to come first.
    setup_ui();
    connect(infoButton, &QPushButton::clicked, this, &OmCloudSettingsFormQt::info_pressed);
    // cloudAutoCheck is not in this list: a change to it reaches the links the next time
    // read_form() runs.
    for (QCheckBox* check : {icloudCheck, googleCheck, shareCheck}) {
        connect(check, &QCheckBox::toggled, this, &OmCloudSettingsFormQt::cloud_share_toggled);
    }
    connect(googleInit, &QPushButton::clicked, this, &OmCloudSettingsFormQt::google_init);
    connect(googleBrowse, &QPushButton::clicked, this, &OmCloudSettingsFormQt::google_browse);
    connect(iCloudBrowse, &QPushButton::clicked, this, &OmCloudSettingsFormQt::icloud_browse);
    connect(shareBrowse, &QPushButton::clicked, this, &OmCloudSettingsFormQt::share_browse);
    // Approval is signalled by the service, not by this form, so the sign-in text and the enabled
    // buttons are refreshed when it arrives.
    connect(OmGoogleService::instance(), &OmGoogleService::service_approved, this,
            &OmCloudSettingsFormQt::do_update_display);
}

// Builds the page in code, one group box per service. Widgets get a parent on creation, so Qt
// deletes them with the form and no destructor has to.
void OmCloudSettingsFormQt::setup_ui()
{
    setObjectName("OmCloudSettingsFormQt");
    setWindowTitle("Form");
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName("verticalLayout");

    iCloudGroup = group(this, layout, "iCloudGroup", "iCloud");
    QHBoxLayout* r = row(iCloudGroup);
    icloudCheck = new QCheckBox("Save to iCloud", iCloudGroup);
    icloudCheck->setObjectName("icloudCheck");
    icloudCheck->setToolTip("Save the application to iCloud to backup and share between devices.");
    iCloudBrowse = button(iCloudGroup, "iCloudBrowse", "Select File");
    r->addWidget(icloudCheck);
    // The expanding spacer takes up the spare width and keeps the button at the far end of the
    // row.
    r->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    r->addWidget(iCloudBrowse);

    googleGroup = group(this, layout, "googleGroup", "Google Drive");
    googleGroup->setMinimumHeight(100);
    r = row(googleGroup);
    googleCheck = new QCheckBox("Save to Google Drive", googleGroup);
    googleCheck->setObjectName("googleCheck");
    // Made without a parent; addLayout() below hands it to the row, which then owns it.
    auto* column = new QVBoxLayout();
    googleInit = button(googleGroup, "googleInit", "Sign In");
    googleBrowse = button(googleGroup, "googleBrowse", "Select File");
    column->addWidget(googleInit);
    column->addWidget(googleBrowse);
    r->addWidget(googleCheck);
    r->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    r->addLayout(column);

    cloudShareGroup = group(this, layout, "cloudShareGroup", "Cloud Share");
    r = row(cloudShareGroup);
    shareCheck = new QCheckBox("Save to Cloud Share", cloudShareGroup);
    shareCheck->setObjectName("shareCheck");
    shareCheck->setToolTip("Save the application to iCloud to backup and share between devices.");
    shareBrowse = button(cloudShareGroup, "shareBrowse", "Select File");
    r->addWidget(shareCheck);
    r->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    r->addWidget(shareBrowse);

    infoGroup = group(this, layout, "infoGroup", "Cloud Information");
    r = row(infoGroup);
    cloudAutoCheck = new QCheckBox("Automatic Save", infoGroup);
    cloudAutoCheck->setObjectName("cloudAutoCheck");
    cloudAutoCheck->setToolTip("If automatic, save to iCloud automatically, if manual you decide "
                               "when to save to cloud (to use less data)");
    infoButton = button(infoGroup, "infoButton", "Info");
    infoButton->setToolTip("Show details of the last time we synced with the cloud.");
    r->addWidget(cloudAutoCheck);
    r->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    r->addWidget(infoButton);

    privacyLabel = new QLabel(this);
    privacyLabel->setObjectName("privacyLabel");
    privacyLabel->setTextFormat(Qt::RichText);
    privacyLabel->setText(QString("<a href=\"%1\">Privacy Policy</a>").arg(C_PrivacyUrl));
    privacyLabel->setOpenExternalLinks(true);
    privacyLabel->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse |
                                          Qt::LinksAccessibleByKeyboard);
    layout->addWidget(privacyLabel);
    layout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
}

std::ostream& OmCloudSettingsFormQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmCloudSettingsFormQt", os, indent);
    d.write_heading("Base Class");
    OmSettingsFormQt::dump(os, indent + 1);
    return os;
}

// Keeps the addresses only, so both objects must outlive their use by this form. The widgets are
// not filled here; that takes a call to update_display().
int OmCloudSettingsFormQt::initialise(OmDatabase& database, OmDBManagerQt& window)
{
    m_db = &database;
    m_window = &window;
    return OmErrC_ok;
}

// Shows the links as they are now, hiding the groups of services that are not supported. The
// single automatic box has to stand for several links: it starts as ticked and each linked service
// overwrites it in the order iCloud, Drive, share. With a manual iCloud link and an automatic
// share link, it ends up ticked.
int OmCloudSettingsFormQt::update_display()
{
    if (m_db == nullptr) {
        return OmErrC_ok;
    }
    bool automatic = true;
    if (OmWindow::has_icloud()) {
        iCloudGroup->show();
        const OmExternalDB* link = m_db->get_external_type(C_ICloud);
        set_checked(icloudCheck, link != nullptr);
        if (link != nullptr) {
            automatic = !link->get_manual();
        } else {
            icloudCheck->setEnabled(OmiCloudService::has_icloud());
        }
        // A list of 0 or 1 files leaves the button disabled; it takes 2 to offer a selection.
        iCloudBrowse->setEnabled(OmiCloudService::instance()->file_list().size() >= 2);
    } else {
        iCloudGroup->hide();
    }
    OmGoogleService* google = OmGoogleService::instance();
    // read_form() tests the same two conditions before it reads this row. Keep them alike, or a
    // hidden box could change a link.
    if (OmWindow::has_gdrive() && google->is_available()) {
        googleGroup->show();
        const OmExternalDB* link = m_db->get_external_type(C_GDrive);
        if (!google->is_authorised()) {
            googleInit->setText("Sign In");
            googleBrowse->setEnabled(false);
            // While signed out, an existing link can still be unticked and so removed, but a new
            // one cannot be made.
            googleCheck->setEnabled(link != nullptr);
            set_checked(googleCheck, link != nullptr);
        } else {
            googleInit->setText("Sign Out");
            googleBrowse->setEnabled(OmGCloudService::instance()->file_list().size() >= 2);
            googleCheck->setEnabled(true);
            set_checked(googleCheck, link != nullptr);
        }
        // Applies to both branches above, so a Drive link counts towards the automatic box even
        // when signed out.
        if (link != nullptr) {
            automatic = !link->get_manual();
        }
    } else {
        googleGroup->hide();
    }
    if (OmWindow::has_cloudshare()) {
        cloudShareGroup->show();
        const OmExternalDB* link = m_db->get_external_type(C_CloudShare);
        set_checked(shareCheck, link != nullptr);
        if (link != nullptr) {
            automatic = !link->get_manual();
        }
        shareBrowse->setEnabled(OmLocalService::instance()->file_list().size() >= 2);
    } else {
        cloudShareGroup->hide();
    }
    set_checked(cloudAutoCheck, automatic);
    return OmErrC_ok;
}

// Brings the link of one service in line with its box. A clear box removes the link, a ticked box
// with a link only updates the manual flag, and a ticked box without one adds a link. The method
// is const for the form, yet it changes the database through m_db.
int OmCloudSettingsFormQt::apply_row(QCheckBox* check, int type, bool automatic,
                                     const std::vector<std::string>& files) const
{
    if (!check->isChecked()) {
        return m_db->remove_external(type);
    }
    OmExternalDB* link = m_db->get_external_type(type);
    if (link != nullptr) {
        link->set_manual(!automatic);
        return OmErrC_ok;
    }
    const std::string name = om_filename(m_db->get_filename());
    // The || binds before the ?:, so mode 1 needs both some files in the service and a database
    // without user data. Three files and no user data give 1; three files with user data give 2,
    // and so does an empty list.
    const int mode = files.empty() || m_db->has_user_data() ? 2 : 1;
    OM_PROPAGATE(m_db->add_external(type, name, mode, link));
    // link was null before the call, so this runs only if add_external() filled it in.
    if (link != nullptr) {
        link->set_manual(!automatic);
    }
    return OmErrC_ok;
}

// Writes the rows in a fixed order, and an error in one row ends the pass, so changes already made
// for earlier rows stay in place. A null database counts as nothing to do.
int OmCloudSettingsFormQt::read_form() const
{
    if (m_db == nullptr) {
        return OmErrC_ok;
    }
    // One value serves all services, so links that differed in their manual flag become alike
    // after this.
    const bool automatic = cloudAutoCheck->isChecked();
    if (OmWindow::has_icloud()) {
        // The file list is fetched only for a ticked box; apply_row() returns before looking at
        // the list when the box is clear, so an empty vector will do.
        OM_PROPAGATE(apply_row(icloudCheck, C_ICloud, automatic,
                               icloudCheck->isChecked() ? OmiCloudService::instance()->file_list()
                                                        : std::vector<std::string>()));
    }
    // A row the page does not show is not there for the user: its unchecked
    // box must not remove a link that another machine made.
    if (OmWindow::has_gdrive() && OmGoogleService::instance()->is_available()) {
        OM_PROPAGATE(apply_row(googleCheck, C_GDrive, automatic,
                               googleCheck->isChecked() ? OmGCloudService::instance()->file_list()
                                                        : std::vector<std::string>()));
    }
    if (OmWindow::has_cloudshare()) {
        OM_PROPAGATE(apply_row(shareCheck, C_CloudShare, automatic,
                               shareCheck->isChecked() ? OmLocalService::instance()->file_list()
                                                       : std::vector<std::string>()));
    }
    return OmErrC_ok;
}

// Does not look at which box was toggled: all the shown rows are applied again, and for a ticked
// box that already has its link this just rewrites the manual flag.
void OmCloudSettingsFormQt::cloud_share_toggled()
{
    omhandle_error(read_form(), 2);
}

// Slot form of update_display(): a signal has no use for the returned code, so errors are reported
// here.
void OmCloudSettingsFormQt::do_update_display()
{
    omhandle_error(update_display(), 2);
}

// Hands over to the setup hook registered with OmDBLoadQt, and does nothing when no hook is set or
// initialise() has not run. The mode tells the hook which service to browse: 1 for iCloud, 2 for
// Google Drive, 3 for the cloud share. The form itself stands in as parent when it is in no
// dialog.
void OmCloudSettingsFormQt::browse(int mode)
{
    const OmDBLoadQt::SetupHook& hook = OmDBLoadQt::get_setup_hook();
    if (!hook || m_window == nullptr) {
        return;
    }
    QWidget* parent = OmWindowQt::parent_dialog(this);
    hook(*m_window, mode, parent != nullptr ? parent : this, OmSlotQt());
}

void OmCloudSettingsFormQt::icloud_browse()
{
    browse(1);
}

void OmCloudSettingsFormQt::google_browse()
{
    browse(2);
}

void OmCloudSettingsFormQt::share_browse()
{
    browse(3);
}

void OmCloudSettingsFormQt::info_pressed()
{
    if (m_db == nullptr) {
        return;
    }
    omhandle_error(OmDetailsQt::start("Cloud Merge Information", m_db->get_merge_details(), false,
                                      true, OmSlotQt(), m_owner != nullptr ? m_owner : this),
                   2);
}

// Signs out when authorised and in when not, then makes the Drive link follow. Signing out clears
// the box, so read_form() has apply_row() remove the C_GDrive link; signing in ticks it, so a
// missing link is added. If authorise() ends in a handled result above 1, the box and the links
// stay as they were.
void OmCloudSettingsFormQt::google_init()
{
    OmGoogleService* google = OmGoogleService::instance();
    bool checked = false;
    if (google->is_authorised()) {
        if (omhandle_error(google->authorise(false), 2) > 1) {
            return;
        }
        checked = false;
    } else {
        if (OmWindow::is_ios()) {
            OmMessageBoxQt::information("Google Drive",
                                        "After you have been through several forms, the browser "
                                        "will seem to take a long time to load... Return to this "
                                        "app and the process should complete.",
                                        this);
        }
        if (omhandle_error(google->authorise(true), 2) > 1) {
            return;
        }
        checked = true;
    }
    // Signals are blocked here, so the links are written once, by the call below, whose result
    // decides whether the display is refreshed.
    set_checked(googleCheck, checked);
    if (omhandle_error(read_form(), 2) < 2) {
        omhandle_error(update_display(), 2);
    }
}
