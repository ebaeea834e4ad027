// The dialog through which a database application gets its first data: a
// new file, the file another device shares through a cloud service, or the
// data another application of the family exported. One dialog of stacked
// pages; each button shows another page or does the work and closes it.
// The file work itself is the window's (create, import, open a copy).
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omid.h"

#include <QTimer>

#include <iosfwd>
#include <string>

class OmCloudService;
class OmDBManagerQt;
class OmLabelQt;
class OmSlotQt;
class OmTreeWidgetQt;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;

class OmDataSetupQt : public OmDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    // 0 the full set-up, 1 iCloud, 2 the cloud drive, 3 a shared cloud folder.
    enum E_StartMode { E_Full = 0, E_ICloud = 1, E_GoogleDrive = 2, E_CloudShare = 3 };

    static constexpr int C_PollMs = 1000;
    // A waiting text longer than this starts its dots again.
    static constexpr int C_MaxWaitLength = 40;
    static const char* const C_ListWaitText;
    static const char* const C_DownloadWaitText;

    // Runs the wizard (in mode 0 only when the application has no data yet);
    // ok whatever the wizard ended with, or the error of running it.
    static int start(OmDBManagerQt& manager, E_StartMode mode, QWidget* parent);
    // As start, with the wizard's end (okCreate, okCancel) handed to the
    // slot, or ok at once when there was nothing to set up.
    static int start_connected(OmDBManagerQt& manager, int mode, QWidget* parent,
                               const OmSlotQt& finished);
    // Makes this wizard the one the load wizard and the cloud settings run.
    static void install();

    OmDataSetupQt(OmDBManagerQt& manager, E_StartMode mode, QWidget* parent);
    ~OmDataSetupQt() override;

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    void set_icon();
    // The logo's side for a label of the given size: its smaller side,
    // kept between 10 and 256.
    static int icon_side(int width, int height);

    E_StartMode get_mode() const { return m_mode; }
    const string& get_filename() const { return m_fileName; }
    OmCloudService* get_service() const { return m_service; }
    bool is_stop_requested() const { return m_stopWait; }
    // A listed name that may become a data file of this application: a plain
    // name with the application's extension, after any folder parts.
    static bool usable_name(const string& listed, string& name);

    // The form.
    QStackedWidget* stackedWidget = nullptr;
    QWidget* introPage = nullptr;
    QWidget* cloudPage1 = nullptr;
    QWidget* cloudPage2 = nullptr;
    QWidget* fileListPage = nullptr;
    QWidget* cloudPage3 = nullptr;
    QWidget* waitListPage = nullptr;
    QWidget* otherPage = nullptr;
    QWidget* otherMacPage = nullptr;
    QWidget* otherIOSPage = nullptr;
    QLabel* appIcon = nullptr;
    OmLabelQt* welcomeLabel = nullptr;
    QLabel* label = nullptr;
    QPushButton* initNewButton = nullptr;
    QPushButton* initCloudButton = nullptr;
    QPushButton* initImportButton = nullptr;
    QLabel* cloudLabel1 = nullptr;
    QPushButton* cloudBackButton1 = nullptr;
    QPushButton* cloudNextButton1 = nullptr;
    QLabel* cloudLabel2 = nullptr;
    QPushButton* iCloudButton = nullptr;
    QPushButton* googleButton = nullptr;
    QPushButton* cloudShareButton = nullptr;
    QPushButton* cloudBackButton2 = nullptr;
    OmTreeWidgetQt* fileList = nullptr;
    QPushButton* fileListBack = nullptr;
    QLabel* cloudWaitLabel = nullptr;
    QPushButton* cloudBackButton3 = nullptr;
    QLabel* cloudWaitLabel4 = nullptr;
    QPushButton* cloudBackButton4 = nullptr;
    QLabel* otherLabel = nullptr;
    QPushButton* platewellButton = nullptr;
    QPushButton* financeButton = nullptr;
    QPushButton* prayerButton = nullptr;
    QPushButton* projectButton = nullptr;
    QPushButton* backOtherButton = nullptr;
    OmLabelQt* openAppLabel_2 = nullptr;
    OmLabelQt* subMenuLabel_2 = nullptr;
    QPushButton* otherMacBack = nullptr;
    QPushButton* otherMacButton = nullptr;
    QPushButton* otherIOSBack = nullptr;
    QPushButton* otherIOSButton = nullptr;

public Q_SLOTS:
    void dialog_started();
    void new_pressed();
    void go_initial();
    void go_cloud1();
    void go_cloud2();
    void cloud_share();
    void complete_cloud_setup();
    void confirm_transfer_file(string fileName);
    void icloud_drive();
    void google_drive();
    void go_waitlist();
    void file_selected();
    void refresh_wait();
    void wait_back();
    void go_other();
    void go_other_mac();
    void go_other_ios();
    void import_mac();
    void import_ios();
    void cancelled();
    // The answer of the shared-folder notice: only Ok goes on.
    void cloud_notice_answered(string option, OmId id);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void setup_ui();
    QWidget* make_intro_page();
    QWidget* make_cloud_page1();
    QWidget* make_cloud_page2();
    QWidget* make_file_list_page();
    QWidget* make_wait_page(const char* page, const char* frame, const char* text,
                            QLabel*& waitLabel, QPushButton*& back, const char* backName);
    QWidget* make_other_page();
    QWidget* make_other_mac_page();
    QWidget* make_other_ios_page();
    // A new wait started by the user forgets an earlier Back.
    void begin_wait();
    // One more dot behind a waiting text, back to the base text past the limit.
    static void add_dot(QLabel& label, const char* base);
    // The download once the service has the data; false when it must wait.
    bool take_download();
    // Reports a failed download step and goes back to the service choice.
    void download_failed(int value);

    OmDBManagerQt& m_manager;
    E_StartMode m_mode;
    string m_pasteBuffer;
    string m_fileName;
    OmCloudService* m_service = nullptr;
    bool m_stopWait = false;
    QTimer m_listTimer;
    QTimer m_downloadTimer;
};

std::ostream& operator<<(std::ostream& os, const OmDataSetupQt& dialog);
