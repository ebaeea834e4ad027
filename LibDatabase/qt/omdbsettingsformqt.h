// The data-file page of a database application's preferences: autosave,
// the number of snapshots kept, the notes URL and the files reopened at
// start-up, with the snapshot, clean and error-log commands.
#pragma once

#include "LibGui/qt/dialogs/omsettingsformqt.h"

#include <iosfwd>
#include <string>

class OmDatabase;
class OmDBManagerQt;
class OmLineEditQt;
class OmSettingsQt;
class OmTextBrowserQt;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

// A page is normally made by add_settings. Made directly, it needs initialise before
// update_display or read_form has any effect.
class OmDBSettingsFormQt : public OmSettingsFormQt
{
    Q_OBJECT
public:
    using string = std::string;

    // The settings dialog becomes the parent of the pages; db is kept by pointer and must outlive
    // them.
    static int add_settings(OmSettingsQt& settings, OmDatabase& db, OmDBManagerQt& window,
                            bool with_cloud);

    explicit OmDBSettingsFormQt(QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int initialise(OmDatabase& db);
    int update_display() override;
    // Returns a warning, with nothing written, when the snapshot count is not a whole number of
    // zero or more.
    int read_form() const override;

    QLabel* autosaveLabel = nullptr;
    QCheckBox* autosaveCheckbox = nullptr;
    QLabel* backupsLabel = nullptr;
    OmLineEditQt* backupsField = nullptr;
    QPushButton* takeSnapshotButton = nullptr;
    QPushButton* restoreSnapshotButton = nullptr;
    QPushButton* cleanButton = nullptr;
    QPushButton* errorLogButton = nullptr;
    QLabel* filenameLabel = nullptr;
    OmTextBrowserQt* filenameField = nullptr;
    QLabel* noteLabel = nullptr;
    OmLineEditQt* noteField = nullptr;
    QGroupBox* sessionGroup = nullptr;
    QRadioButton* lastFilesRadio = nullptr;
    QRadioButton* sessionRadio = nullptr;

public Q_SLOTS:
    void on_takeSnapshotButton_pressed();
    void on_restoreSnapshotButton_pressed();
    // Connected by its text signature, so its name and the parameter type as spelled here must
    // match the string in on_restoreSnapshotButton_pressed.
    void restore_selected(string fileName);
    void clean_pressed();
    void confirm_clean(string option);
    // Acts on the application's stored session, not on the database.
    void save_session();
    void show_error_log();

private:
    void setup_ui();

    // Not owned; null until initialise.
    OmDatabase* m_db = nullptr;
};
