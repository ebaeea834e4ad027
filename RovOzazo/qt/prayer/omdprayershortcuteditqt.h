// Adds or edits one prayer shortcut: a named preset of changes that one
// click applies to a prayer. The dialog works inside an edit transaction on
// the shortcut that start opens and OK (commit) or Cancel (revert) ends.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmComboBoxQt;
class OmDPrayerShortcut;
class OmLineEditQt;
class OmScrollAreaQt;
class OmTextEditQt;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ZaZorad;

class OmDPrayerShortcutEditQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDPrayerShortcutEditQt(ZaZorad& ririz, OmDPrayerShortcut& shortcut, QWidget* parent);

    // A negative id adds a new shortcut. slot ("1shortcut_selected(int)"),
    // when given, receives edit_complete from parent.
    static int start(ZaZorad& ririz, int id, const std::string& slot, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int read_display(bool commit) override;
    void update_function();

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    OmScrollAreaQt* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    OmLineEditQt* nameField = nullptr;
    OmComboBoxQt* typeCombo = nullptr;
    OmComboBoxQt* modifyCombo = nullptr;
    QLabel* urgencyField = nullptr;
    QPushButton* urgencyButton = nullptr;
    QLabel* addLabel = nullptr;
    OmLineEditQt* addField = nullptr;
    OmComboBoxQt* todayCombo = nullptr;
    QCheckBox* editDetailsCheck = nullptr;
    QCheckBox* addUpdateCheck = nullptr;
    QCheckBox* goNextCheck = nullptr;
    QCheckBox* countCheck = nullptr;
    OmLineEditQt* countField = nullptr;
    QCheckBox* focusCheck = nullptr;
    OmLineEditQt* daysField = nullptr;
    QCheckBox* contactCheck = nullptr;
    QCheckBox* contactOnceCheck = nullptr;
    OmTextEditQt* descriptionField = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

Q_SIGNALS:
    void edit_complete(int id);

public Q_SLOTS:
    void schedule_pressed();
    void schedule_closed();
    void on_modifyCombo_currentIndexChanged(int index);
    void ok_pressed();
    void cancel_pressed();
    void dialog_opened();

private:
    void setup_form();

    ZaZorad& m_ririz;
    OmDPrayerShortcut& m_shortcut;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerShortcutEditQt& dialog);
