// The cloud page of a database application's preferences: one row per
// service (iCloud, Google Drive, a shared cloud folder) whose check box
// links the database to that service or removes the link, with the file
// choice, the Google Drive sign-in, the automatic-save switch and the last
// merges. The links live in the database; the page keeps no state.
#pragma once

#include "LibGui/qt/dialogs/omsettingsformqt.h"

#include <iosfwd>

class OmDatabase;
class OmDBManagerQt;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

class OmCloudSettingsFormQt : public OmSettingsFormQt
{
    Q_OBJECT
public:
    // Link types of the three services.
    static constexpr int C_ICloud = 105;
    static constexpr int C_GDrive = 103;
    static constexpr int C_CloudShare = 108;

    explicit OmCloudSettingsFormQt(QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int initialise(OmDatabase& database, OmDBManagerQt& window);
    int update_display() override;
    int read_form() const override;

    QGroupBox* iCloudGroup = nullptr;
    QCheckBox* icloudCheck = nullptr;
    QPushButton* iCloudBrowse = nullptr;
    QGroupBox* googleGroup = nullptr;
    QCheckBox* googleCheck = nullptr;
    QPushButton* googleInit = nullptr;
    QPushButton* googleBrowse = nullptr;
    QGroupBox* cloudShareGroup = nullptr;
    QCheckBox* shareCheck = nullptr;
    QPushButton* shareBrowse = nullptr;
    QGroupBox* infoGroup = nullptr;
    QCheckBox* cloudAutoCheck = nullptr;
    QPushButton* infoButton = nullptr;
    QLabel* privacyLabel = nullptr;

public Q_SLOTS:
    void info_pressed();
    void cloud_share_toggled();
    void icloud_browse();
    void google_init();
    void google_browse();
    void share_browse();
    void do_update_display();

private:
    void setup_ui();
    void browse(int mode);
    int apply_row(QCheckBox* check, int type, bool automatic,
                  const std::vector<std::string>& files) const;

    OmDatabase* m_db = nullptr;
    OmDBManagerQt* m_window = nullptr;
};
