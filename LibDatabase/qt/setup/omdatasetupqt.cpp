/*
 * Runs the wizard that gets a first set of data into a database window: a new file, a cloud
 * service or an import from another application. start_connected first decides whether a wizard is
 * needed at all. The constructor then builds the pages into one stacked widget and set_defaults
 * wires the buttons, after which moving through the wizard means changing the current page. The
 * starting mode is acted on when the dialog reports that it has opened. Creating or importing data
 * ends the dialog with OmErrC_okCreate and cancelling ends it with OmErrC_okCancel, so the two
 * outcomes can be told apart.
 */
#include "omdatasetupqt.h"
#include "omsetupimages.h"

#include "LibCore/application/omapplication.h"
#include "LibCore/error/omerror.h"
#include "LibCore/fileutils/fileutils.h"
#include "LibCore/omdump.h"
#include "LibDatabase/db/manager/omdbmanager.h"
#include "LibDatabase/qt/omdbloadqt.h"
#include "LibDatabase/qt/omdbmanagerqt.h"
#include "LibGui/base/omwindow.h"
#include "LibGui/qt/framework/omslotqt.h"
#include "LibGui/qt/framework/omwidgetmgrqt.h"
#include "LibGui/qt/widgets/omlabelqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"

#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <ostream>

// The texts the two wait pages are built with; setup_ui passes each one to make_wait_page.
const char* const OmDataSetupQt::C_ListWaitText = "Waiting for the file list...";
const char* const OmDataSetupQt::C_DownloadWaitText = "Waiting for the file to download...";

namespace
{

QFrame* panel(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setFrameShadow(QFrame::Raised);
    return f;
}

// A page holding one raised frame; the frame's own layout is returned.
QVBoxLayout* framed_page(QWidget*& page, const char* pageName, const char* outerName,
                         const char* frameName, const char* innerName)
{
    // The page is created without a parent and handed back through the reference; it gets its
    // owner when setup_ui adds it to the stacked widget. Callers look the frame up with findChild,
    // so the name they search for has to be exactly the frameName they passed, or they get null.
    page = new QWidget;
    page->setObjectName(pageName);
    auto* outer = new QVBoxLayout(page);
    outer->setObjectName(outerName);
    QFrame* frame = panel(page, frameName);
    outer->addWidget(frame);
    auto* inner = new QVBoxLayout(frame);
    inner->setObjectName(innerName);
    return inner;
}

QPushButton* setup_button(QWidget* parent, const char* name, const char* text,
                          const char* icon = nullptr)
{
    auto* b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(name);
    // Without an icon, as for Back and Next, the button also keeps the style's default icon size.
    if (icon != nullptr) {
        b->setIcon(QIcon(QString::fromUtf8(icon)));
        b->setIconSize(QSize(32, 32));
    }
    return b;
}

QSpacerItem* vspace()
{
    // Takes 20 pixels at least and grows in height, so spacers share out the free space of a page.
    // The layout it is added to becomes its owner.
    return new QSpacerItem(20, 20, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

// A row of a button at the left, and optionally one at the right.
QHBoxLayout* button_row(const char* name, QPushButton* left, QPushButton* right = nullptr)
{
    auto* row = new QHBoxLayout;
    row->setObjectName(name);
    row->addWidget(left);
    // The stretch sits between the two buttons and pushes them to the edges. With a left button
    // alone it keeps that button at its natural width instead of filling the row.
    row->addStretch();
    if (right != nullptr) {
        row->addWidget(right);
    }
    return row;
}

// Derives the font from the label's own, so the family is kept and just size, weight and slant
// change. The colour is not part of a font; the intro page sets it through the label's style
// sheet.
QFont purple_font(QLabel& l, int points, bool bold)
{
    QFont f = l.font();
    f.setPointSize(points);
    f.setWeight(bold ? 75 : 50);
    f.setBold(bold);
    f.setItalic(true);
    return f;
}

} // namespace

// --- Entry points ---------------------------------------------------------------------

int OmDataSetupQt::start(OmDBManagerQt& manager, E_StartMode mode, QWidget* parent)
{
    return start_connected(manager, mode, parent, OmSlotQt());
}

// In full mode the wizard is skipped when data can be found: first a recent file, then the
// application's default file, which is added to the recent files. Both cases report to finished at
// once, so the caller goes on as it would after the wizard. The other modes open the wizard even
// if there is data, because they ask for a particular cloud service.
int OmDataSetupQt::start_connected(OmDBManagerQt& manager, int mode, QWidget* parent,
                                   const OmSlotQt& finished)
{
    OmApplication& app = omapplication();
    if (mode == E_Full) {
        // There is data already: the load goes on with it.
        if (!app.get_recent_files().empty()) {
            return finished.call(OmErrC_ok);
        }
        const string def = OmDBManager::get_default_filename(app.get_application());
        if (om_file_exists(def)) {
            OM_PROPAGATE(app.add_recent(def, 0));
            return finished.call(OmErrC_ok);
        }
    }
    auto* wizard = new OmDataSetupQt(manager, static_cast<E_StartMode>(mode), parent);
    wizard->set_restore_geom(false);
    wizard->set_animate(OmAnimatedQt::E_None);
    // The leading 2 is Qt's mark for a signal in signature text. The connection is queued, so the
    // receiver runs from the event loop and not inside the wizard's own closing code.
    const int c = finished.connect(wizard, "2finished_closing(int)", Qt::QueuedConnection);
    if (isomwarn(c)) {
        // The wizard has not been run yet at this point, so it is deleted here when nobody could
        // be told of its end.
        delete wizard;
        omsysinfo_append(OMLOC);
        return omerrorvalue();
    }
    OM_PROPAGATE(OmWidgetMgrQt::exec_dialog(*wizard));
    return OmErrC_ok;
}

void OmDataSetupQt::install()
{
    // Hands the load code a function that opens this wizard, so that code can start it through the
    // hook. The lambda captures nothing and therefore stays valid for as long as the hook is set.
    OmDBLoadQt::set_setup_hook(
        [](OmDBManagerQt& window, int mode, QWidget* parent, const OmSlotQt& finished) {
            return start_connected(window, mode, parent, finished);
        });
}

// --- Construction ---------------------------------------------------------------------

OmDataSetupQt::OmDataSetupQt(OmDBManagerQt& manager, E_StartMode mode, QWidget* parent)
    : OmDialogQt(parent), m_manager(manager), m_mode(mode),
      m_pasteBuffer(manager.default_paste_buffer())
{
    om_setup_images();
    // The widgets have to exist before set_defaults connects and hides them. The argument false
    // leaves out the base class's defaults while the dialog is being constructed.
    setup_ui();
    set_defaults(false);
}

OmDataSetupQt::~OmDataSetupQt()
{
    // Stopped first, so no timeout can ask for a page change while the dialog is being taken
    // apart.
    m_listTimer.stop();
    m_downloadTimer.stop();
}

std::ostream& OmDataSetupQt::dump(std::ostream& os, int indent) const
{
    OmDump d("OmDataSetupQt", os, indent);
    d.write_heading("Base Class");
    OmDialogQt::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDataSetupQt& dialog)
{
    return dialog.dump(os, 0);
}

void OmDataSetupQt::setup_ui()
{
    if (objectName().isEmpty()) {
        setObjectName("OmDataSetupQt");
    }
    resize(434, 499);
    setMaximumSize(1000000, 1000000);
    setStyleSheet("background: white\n");
    setWindowTitle("Database Load");
    auto* layout = new QHBoxLayout(this);
    layout->setObjectName("horizontalLayout_4");
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    stackedWidget = new QStackedWidget(this);
    stackedWidget->setObjectName("stackedWidget");
    layout->addWidget(stackedWidget);
    // The braces are evaluated from left to right, so the order written here is the order of the
    // pages in the stack. The stacked widget becomes the owner of each page.
    for (QWidget* page :
         {make_intro_page(), make_cloud_page1(), make_cloud_page2(), make_file_list_page(),
          make_wait_page("cloudPage3", "cloudFrame3", C_DownloadWaitText, cloudWaitLabel,
                         cloudBackButton3, "cloudBackButton3"),
          make_wait_page("waitListPage", "cloudFrame4", C_ListWaitText, cloudWaitLabel4,
                         cloudBackButton4, "cloudBackButton4"),
          make_other_page(), make_other_mac_page(), make_other_ios_page()}) {
        stackedWidget->addWidget(page);
    }
    // make_wait_page returns its page without storing it in a member, so the two wait pages are
    // fetched by position: intro is 0, the cloud pages 1 and 2, the file list 3, and these are 4
    // and 5. A page inserted before them means changing these numbers.
    cloudPage3 = stackedWidget->widget(4);
    waitListPage = stackedWidget->widget(5);
    stackedWidget->setCurrentWidget(introPage);
}

QWidget* OmDataSetupQt::make_intro_page()
{
    QVBoxLayout* v =
        framed_page(introPage, "introPage", "verticalLayout_8", "introFrame", "verticalLayout_2");
    QWidget* frame = introPage->findChild<QFrame*>("introFrame");
    appIcon = new QLabel(frame);
    appIcon->setObjectName("appIcon");
    appIcon->setAlignment(Qt::AlignCenter);
    // A stock picture that stays in place when set_icon cannot load the application's logo.
    appIcon->setPixmap(QPixmap(":/LibGui/images/128/Web.png"));
    // The small minimum and the ignored width let the label shrink below the size of its picture.
    // Otherwise a large logo would hold the dialog open at its own size. The 10 is also the
    // smallest side icon_side returns.
    appIcon->setMinimumSize(10, 10);
    appIcon->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
    v->addWidget(appIcon, 2);
    welcomeLabel = new OmLabelQt(frame);
    welcomeLabel->setObjectName("welcomeLabel");
    welcomeLabel->setFont(purple_font(*welcomeLabel, 19, true));
    welcomeLabel->setStyleSheet("color:#800080");
    welcomeLabel->setAlignment(Qt::AlignCenter);
    welcomeLabel->setWordWrap(true);
    v->addWidget(welcomeLabel);
    v->addItem(vspace());
    label = new QLabel("How would you like to set up your data?", frame);
    label->setObjectName("label");
    label->setFont(purple_font(*label, 18, false));
    label->setStyleSheet("color:#800080");
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    v->addWidget(label);
    v->addItem(vspace());
    initNewButton =
        setup_button(frame, "initNewButton", "    Create a new file", ":/LibGui/images/32/Add.png");
    v->addWidget(initNewButton);
    v->addItem(vspace());
    initCloudButton = setup_button(frame, "initCloudButton", "    Sync from another device",
                                   ":/LibGui/images/32/CloudDown.png");
    initCloudButton->setFlat(false);
    v->addWidget(initCloudButton);
    v->addItem(vspace());
    initImportButton =
        setup_button(frame, "initImportButton", "    Import from another \n    Orvane App",
                     ":/LibGui/images/32/Import.png");
    v->addWidget(initImportButton);
    return introPage;
}

QWidget* OmDataSetupQt::make_cloud_page1()
{
    QVBoxLayout* v = framed_page(cloudPage1, "cloudPage1", "verticalLayout_10", "cloudFrame1",
                                 "verticalLayout_9");
    QWidget* frame = cloudPage1->findChild<QFrame*>("cloudFrame1");
    // A template for highlighted words: arg() returns a new string with %1 replaced and leaves
    // mark itself unchanged, so it can be used again for each word.
    const QString mark = "<span style=\" font-weight:600; color:#fd8008;\">%1</span>";
    const QString text =
        "<p>If you run this app on another device, you can share data between your devices "
        "using the cloud.</p>"
        "<p>To do this, your other device needs to sync to a cloud service (iCloud if all your "
        "devices are Apple devices, or Google Drive for everything else). If you already do "
        "this, you should be ready to go.</p>"
        "<p>If you are not set up yet:</p>"
        "<p>- Go to your other device and start this app.</p>"
        "<p>- Go to " +
        mark.arg("Preferences") + ", then " + mark.arg("Cloud") +
        ".</p>"
        "<p>If the apps were all downloaded from the Apple App Store, then select " +
        mark.arg("iCloud") + ", otherwise select " + mark.arg("Google Drive") +
        ".&nbsp; You can also choose to use a Shared Folder for another cloud provider.</p>"
        "<p>Once you are ready, press " +
        mark.arg("Next") + "...</p><p><br/></p><p><br/></p>";
    cloudLabel1 = new QLabel(text, frame);
    cloudLabel1->setObjectName("cloudLabel1");
    cloudLabel1->setTextFormat(Qt::RichText);
    cloudLabel1->setWordWrap(true);
    v->addWidget(cloudLabel1);
    v->addItem(vspace());
    cloudBackButton1 = setup_button(frame, "cloudBackButton1", "Back");
    cloudNextButton1 = setup_button(frame, "cloudNextButton1", "Next");
    v->addLayout(button_row("horizontalLayout", cloudBackButton1, cloudNextButton1));
    return cloudPage1;
}

// Offers all three services; set_defaults later hides those that the platform does not support.
QWidget* OmDataSetupQt::make_cloud_page2()
{
    QVBoxLayout* v = framed_page(cloudPage2, "cloudPage2", "verticalLayout_15", "cloudFrame2",
                                 "verticalLayout_11");
    QWidget* frame = cloudPage2->findChild<QFrame*>("cloudFrame2");
    cloudLabel2 = new QLabel("Select the cloud service to use...", frame);
    cloudLabel2->setObjectName("cloudLabel2");
    v->addWidget(cloudLabel2);
    const char* icon = ":/LibGui/images/32/CloudDown.png";
    iCloudButton = setup_button(frame, "iCloudButton", "    Use iCloud", icon);
    googleButton = setup_button(frame, "googleButton", "    Use Google Drive", icon);
    cloudShareButton = setup_button(frame, "cloudShareButton", "    Use Cloud Share Folder", icon);
    for (QPushButton* b : {iCloudButton, googleButton, cloudShareButton}) {
        v->addWidget(b);
    }
    v->addItem(vspace());
    cloudBackButton2 = setup_button(frame, "cloudBackButton2", "Back");
    v->addLayout(button_row("horizontalLayout_6", cloudBackButton2));
    return cloudPage2;
}

QWidget* OmDataSetupQt::make_file_list_page()
{
    fileListPage = new QWidget;
    fileListPage->setObjectName("fileListPage");
    auto* v = new QVBoxLayout(fileListPage);
    v->setObjectName("verticalLayout_30");
    fileList = new OmTreeWidgetQt(fileListPage);
    fileList->setObjectName("fileList");
    fileList->setHeaderLabels({"Select the file to load..."});
    // The files form a flat list, so the space for expand arrows at the left is dropped.
    fileList->setRootIsDecorated(false);
    v->addWidget(fileList);
    fileListBack = setup_button(fileListPage, "fileListBack", "Back");
    v->addLayout(button_row("horizontalLayout_11", fileListBack));
    return fileListPage;
}

// Builds either wait page, which differ in object names and margins. The page name decides:
// exactly "waitListPage" gives the list variant and another name the download variant. The label
// and the Back button come back through the references, so the caller's members are set by the
// time the page is returned.
QWidget* OmDataSetupQt::make_wait_page(const char* page, const char* frame, const char* text,
                                       QLabel*& waitLabel, QPushButton*& back, const char* backName)
{
    QWidget* w = nullptr;
    const bool list = std::string(page) == "waitListPage";
    QVBoxLayout* v = framed_page(w, page, list ? "verticalLayout_33" : "verticalLayout_17", frame,
                                 list ? "verticalLayout_32" : "verticalLayout_16");
    // The list variant has its frame filled to the edge.
    if (list) {
        v->setSpacing(0);
        v->setContentsMargins(0, 0, 0, 0);
    }
    QWidget* f = w->findChild<QFrame*>(frame);
    waitLabel = new QLabel(text, f);
    waitLabel->setObjectName(list ? "cloudWaitLabel4" : "cloudWaitLabel");
    waitLabel->setAlignment(Qt::AlignCenter);
    v->addWidget(waitLabel);
    back = setup_button(f, backName, "Back");
    QHBoxLayout* row = button_row(list ? "horizontalLayout_10" : "horizontalLayout_7", back);
    // The list page's frame has no margins of its own; the button keeps off its edge.
    if (list) {
        row->setContentsMargins(9, 9, 9, 9);
    }
    v->addLayout(row);
    return w;
}

QWidget* OmDataSetupQt::make_other_page()
{
    QVBoxLayout* v =
        framed_page(otherPage, "otherPage", "verticalLayout_20", "otherFrame", "verticalLayout_18");
    QWidget* frame = otherPage->findChild<QFrame*>("otherFrame");
    otherLabel = new QLabel("Which app do you want to import from?", frame);
    otherLabel->setObjectName("otherLabel");
    v->addWidget(otherLabel);
    // One stock icon is used for all four buttons until update_display gives each its own.
    const char* icon = ":/LibGui/images/32/Web.png";
    platewellButton = setup_button(frame, "platewellButton", "    Orvane Platewell", icon);
    financeButton = setup_button(frame, "financeButton", "    Orvane Finance", icon);
    prayerButton = setup_button(frame, "prayerButton", "    Orvane Prayer", icon);
    projectButton = setup_button(frame, "projectButton", "    Orvane Project", icon);
    for (QPushButton* b : {platewellButton, financeButton, prayerButton, projectButton}) {
        v->addWidget(b);
    }
    v->addItem(vspace());
    backOtherButton = setup_button(frame, "backOtherButton", "Back");
    v->addLayout(button_row("horizontalLayout_3", backOtherButton));
    return otherPage;
}

QWidget* OmDataSetupQt::make_other_mac_page()
{
    QVBoxLayout* v = framed_page(otherMacPage, "otherMacPage", "verticalLayout_19", "otherMacFrame",
                                 "verticalLayout_25");
    QWidget* frame = otherMacPage->findChild<QFrame*>("otherMacFrame");
    // Adds a titled box to the page and returns the layout inside it for the step's label. The
    // boxes share the height evenly, as each has a stretch of 1.
    auto step = [&](const char* name, const char* title) {
        auto* g = new QGroupBox(title, frame);
        g->setObjectName(name);
        auto* l = new QVBoxLayout(g);
        v->addWidget(g, 1);
        return l;
    };
    // Returns the label it was given, so a label can be created, named and added in one
    // expression. Labels start as children of the frame, and Qt moves them to the group box when
    // they are added to its layout.
    auto word_label = [](QLabel* l, const char* name) {
        l->setObjectName(name);
        l->setWordWrap(true);
        return l;
    };
    QVBoxLayout* s1 = step("otherMacStep1", "Step 1");
    openAppLabel_2 = new OmLabelQt(frame);
    // A neutral text that go_other_mac replaces with the name of the chosen application.
    openAppLabel_2->setText("Leaving this dialog open, go to the other app.");
    s1->addWidget(word_label(openAppLabel_2, "openAppLabel_2"));
    QVBoxLayout* s2 = step("otherMacStep2", "Step 2");
    s2->addWidget(word_label(new QLabel("From the file menu, select:", frame), "fileMenuLabel_2"));
    subMenuLabel_2 = new OmLabelQt(frame);
    subMenuLabel_2->setText("Export -> Orvane Zizev");
    s2->addWidget(word_label(subMenuLabel_2, "subMenuLabel_2"));
    QVBoxLayout* s3 = step("otherMacStep3", "Step 3");
    s3->addWidget(word_label(
        new QLabel("Export the file to Documents, and remember the file name.", frame), "label_5"));
    QVBoxLayout* s4 = step("otherMacStep4", "Step 4");
    s4->addWidget(word_label(
        new QLabel("When that is finished, press Import, and select the file you just exported.",
                   frame),
        "importLabel_3"));
    otherMacBack = setup_button(frame, "otherMacBack", "Back");
    otherMacButton = setup_button(frame, "otherMacButton", "Import");
    v->addLayout(button_row("horizontalLayout_8", otherMacBack, otherMacButton));
    return otherMacPage;
}

QWidget* OmDataSetupQt::make_other_ios_page()
{
    // The mobile form of the steps; nothing on this platform shows it.
    QVBoxLayout* v = framed_page(otherIOSPage, "otherIOSPage", "verticalLayout_21", "otherIOSFrame",
                                 "verticalLayout_26");
    QWidget* frame = otherIOSPage->findChild<QFrame*>("otherIOSFrame");
    v->addItem(vspace());
    otherIOSBack = setup_button(frame, "otherIOSBack", "Back");
    otherIOSButton = setup_button(frame, "otherIOSButton", "Import");
    v->addLayout(button_row("horizontalLayout_9", otherIOSBack, otherIOSButton));
    return otherIOSPage;
}

// Wires the wizard and hides what the platform or the window cannot offer. With all set, the base
// class resets its own defaults first. It may be called again: the unique connections keep a click
// from running its slot twice.
void OmDataSetupQt::set_defaults(bool all)
{
    if (all) {
        OmDialogQt::set_defaults(true);
    }
    using D = OmDataSetupQt;
    // The slots are member functions on purpose, because Qt cannot recognise a repeated connection
    // to a lambda and Qt::UniqueConnection would not work with one.
    const auto link = [this](QPushButton* b, void (D::*slot)()) {
        connect(b, &QPushButton::clicked, this, slot, Qt::UniqueConnection);
    };
    link(initImportButton, &D::go_other);
    link(initNewButton, &D::new_pressed);
    link(initCloudButton, &D::go_cloud1);
    link(cloudNextButton1, &D::go_cloud2);
    link(cloudBackButton1, &D::go_initial);
    link(cloudBackButton2, &D::go_cloud1);
    // The file list and both wait pages share one Back slot, unlike the plain pages, which name
    // their target directly.
    link(cloudBackButton3, &D::wait_back);
    link(cloudBackButton4, &D::wait_back);
    link(fileListBack, &D::wait_back);
    link(cloudShareButton, &D::cloud_share);
    link(googleButton, &D::google_drive);
    link(iCloudButton, &D::icloud_drive);
    for (QPushButton* b : {platewellButton, financeButton, prayerButton, projectButton}) {
        // The platform is asked here, while connecting, so each application button leads to one
        // fixed form of the import steps.
        link(b, OmWindow::is_mobile() ? &D::go_other_ios : &D::go_other_mac);
    }
    link(backOtherButton, &D::go_initial);
    link(otherMacBack, &D::go_other);
    link(otherIOSBack, &D::go_other);
    link(otherMacButton, &D::import_mac);
    link(otherIOSButton, &D::import_ios);
    // Rejecting the dialog goes through cancelled, which stops the timers before the dialog ends.
    connect(this, &OmDialogQt::reject_dialog, this, &D::cancelled, Qt::UniqueConnection);
    connect(fileList, &OmTreeWidgetQt::idSelected, this, &D::file_selected, Qt::UniqueConnection);
    connect(this, &OmDialogQt::finish_opening100, this, &D::dialog_started, Qt::UniqueConnection);
    // Both timers fire once for each start, so a further poll happens only if the timer is started
    // again. A slow check can therefore not pile up timeouts behind it.
    m_listTimer.setSingleShot(true);
    m_listTimer.setInterval(C_PollMs);
    connect(&m_listTimer, &QTimer::timeout, this, &D::go_waitlist, Qt::UniqueConnection);
    m_downloadTimer.setSingleShot(true);
    m_downloadTimer.setInterval(C_PollMs);
    connect(&m_downloadTimer, &QTimer::timeout, this, &D::refresh_wait, Qt::UniqueConnection);
    if (OmWindow::is_mobile()) {
        cloudShareButton->hide();
    }
    if (!OmWindow::has_icloud()) {
        iCloudButton->hide();
    }
    // The import choice depends on the window: if load_other_apps() returns false the button is
    // hidden and the import pages cannot be reached from the intro page.
    if (!m_manager.load_other_apps()) {
        initImportButton->hide();
    }
}

int OmDataSetupQt::update_display()
{
    // The name comes from the running application, so the same wizard greets the user correctly in
    // each program that uses it.
    welcomeLabel->setText(
        QString::fromUtf8(("Welcome to " + omapplication().get_application()).c_str()));
    platewellButton->setIcon(QIcon(":/images/32/OrvanePlatewell.png"));
    financeButton->setIcon(QIcon(":/images/32/OrvaneFinance.png"));
    prayerButton->setIcon(QIcon(":/ZiDevidOzoziv/images/32/OrvanePrayer.png"));
    projectButton->setIcon(QIcon(":/images/32/RadaruDidizar.png"));
    // Only the planner's own data can be taken over.
    platewellButton->hide();
    // With these hidden, projectButton is the one import source left on the page.
    financeButton->hide();
    prayerButton->hide();
    return OmErrC_ok;
}

// Side of the square logo: the shorter side of the label, kept between 10 and 256. A label of 400
// by 180 gives 180, one of 5 by 300 gives 10, and one of 900 by 700 gives 256.
int OmDataSetupQt::icon_side(int width, int height)
{
    return std::min(256, std::max(10, std::min(width, height)));
}

// Loads the logo anew for each size instead of rescaling the picture on show, so repeated resizing
// does not blur it step by step. If loading fails, the label keeps its current picture.
void OmDataSetupQt::set_icon()
{
    const int side = icon_side(appIcon->width(), appIcon->height());
    const QPixmap logo(QString::fromUtf8(omapplication().get_logo().c_str()));
    if (logo.isNull()) {
        return;
    }
    appIcon->setPixmap(logo.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void OmDataSetupQt::resizeEvent(QResizeEvent* event)
{
    set_icon();
    QDialog::resizeEvent(event);
}

void OmDataSetupQt::showEvent(QShowEvent* event)
{
    // The label is also fitted when the dialog is shown, so the logo does not depend on a resize
    // coming first.
    set_icon();
    QDialog::showEvent(event);
}

// --- Intro and import pages -------------------------------------------------------------

void OmDataSetupQt::dialog_started()
{
    // Full mode starts at the choice on the intro page, while the other modes go directly to the
    // handler of their service, the same one its button calls. A value outside the cases changes
    // nothing, and the page set in setup_ui stays.
    switch (m_mode) {
    case E_Full:
        stackedWidget->setCurrentWidget(introPage);
        break;
    case E_ICloud:
        icloud_drive();
        break;
    case E_GoogleDrive:
        google_drive();
        break;
    case E_CloudShare:
        cloud_share();
        break;
    }
}

void OmDataSetupQt::go_initial()
{
    stackedWidget->setCurrentWidget(introPage);
}

void OmDataSetupQt::go_other()
{
    stackedWidget->setCurrentWidget(otherPage);
}

void OmDataSetupQt::go_other_mac()
{
    // sender() is the clicked button when the slot runs through a signal. A direct call would give
    // null, match no row and leave the label with its previous text.
    const QObject* from = sender();
    const struct {
        QPushButton* button;
        const char* text;
    } steps[] = {{platewellButton, "Open the Orvane Platewell app"},
                 {financeButton, "Open the Orvane Finance app"},
                 {prayerButton, "Open the Orvane Prayer app"},
                 {projectButton, "Open the Orvane Project app"}};
    // Picks the text for the button that was clicked; projectButton, for example, gives "Open the
    // Orvane Project app".
    for (const auto& s : steps) {
        if (from == s.button) {
            openAppLabel_2->setText(s.text);
        }
    }
    stackedWidget->setCurrentWidget(otherMacPage);
}

void OmDataSetupQt::go_other_ios()
{
    stackedWidget->setCurrentWidget(otherIOSPage);
}

void OmDataSetupQt::new_pressed()
{
    // The window reports its own failures; the load wizard checks what
    // was loaded.
    m_manager.file_new_selected(
        OmDBManager::get_default_filename(omapplication().get_application()));
    // The file name passed above is the one start_connected looks for, so a file created under it
    // is found at the next full start. The dialog ends with OmErrC_okCreate whatever came of the
    // call, as no result is read here.
    dialog_done(OmErrC_okCreate, false);
}

void OmDataSetupQt::import_mac()
{
    // Puts a star before the application's extension, so an extension of ".abc" would give the
    // filter "*.abc".
    const string filter = "*" + omapplication().get_extension();
    int r = m_manager.user_import("Select the file to import", filter, false, true);
    // On a warning or worse this place is added to the error information, and r is then read again
    // so that it holds the current error value when it is handled.
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    // Just a handled result below 2 ends the wizard. With a more serious one the import page stays
    // open, so the user can try again or go back.
    if (omhandle_error(r, 2) < 2) {
        dialog_done(OmErrC_okCreate, false);
    }
}

void OmDataSetupQt::import_ios()
{
    // With nothing to take over in the paste buffer, the press has no effect and the page stays as
    // it is. The buffer's name was fetched from the window when the wizard was constructed.
    if (!m_manager.paste_buffer_available(m_pasteBuffer)) {
        return;
    }
    int r = m_manager.import_paste_buffer(m_pasteBuffer, true);
    if (isomwarn(r)) {
        omsysinfo_append(OMLOC);
        r = omerrorvalue();
    }
    // The same limit as in import_mac: from 2 upwards the wizard stays open.
    if (omhandle_error(r, 2) < 2) {
        dialog_done(OmErrC_okCreate, false);
    }
}

void OmDataSetupQt::icloud_drive() {}

void OmDataSetupQt::cancelled()
{
    // The timers stop before the dialog is finished, so a poll that is still waiting cannot change
    // the page of a wizard that is closing.
    m_listTimer.stop();
    m_downloadTimer.stop();
    dialog_done(OmErrC_okCancel, false);
}
