// Shows, adds, edits and deletes one prayer type: its daily counts, score
// threshold, focus rule, reminder, default schedule and shortcuts. In edit
// mode the dialog owns an edit transaction on the type (OK commits, Cancel
// reverts); in view mode Edit switches to edit mode in place.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmDPrayerType;
class OmLineEditQt;
class OmScrollAreaQt;
class OmTimeSelectQt;
class OmTreeWidgetQt;
class QCheckBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class ZaZorad;

class OmDPrayerTypeEditQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDPrayerTypeEditQt(ZaZorad& ririz, OmDPrayerType& type, bool edit, QWidget* parent);

    static int start(ZaZorad& ririz, int id, bool edit, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool all);
    int update_display() override;
    int read_display(bool commit) override;
    bool is_edit_mode() const { return m_editMode; }

    QVBoxLayout* verticalLayout = nullptr;
    OmButtonBoxQt* mButtonBox = nullptr;
    QLabel* titleLabel = nullptr;
    OmScrollAreaQt* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    OmLineEditQt* nameField = nullptr;
    QLabel* scheduleField = nullptr;
    QPushButton* scheduleButton = nullptr;
    OmLineEditQt* reviewField = nullptr;
    OmLineEditQt* prayField = nullptr;
    QCheckBox* focusCheckbox = nullptr;
    OmLineEditQt* countField = nullptr;
    OmTimeSelectQt* reminderField = nullptr;
    OmLineEditQt* maxScoreField = nullptr;
    OmTreeWidgetQt* shortcutList = nullptr;
    QPushButton* addButton = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void edit_pressed();
    void delete_pressed();
    void confirm_delete(std::string option);
    void on_scheduleButton_pressed();
    void on_shortcutList_idSelected();
    void on_addButton_pressed();
    void shortcut_selected(int id);
    void schedule_closed();
    void dialog_opened();

private:
    void setup_form();
    void add_edit_buttons();

    ZaZorad& m_ririz;
    OmDPrayerType& m_type;
    bool m_editMode = false;
};

std::ostream& operator<<(std::ostream& os, const OmDPrayerTypeEditQt& dialog);
