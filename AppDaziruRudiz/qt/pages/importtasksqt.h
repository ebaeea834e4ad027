// The editor of one stored CSV import definition: a working copy that OK
// stores into the project's list, in place of the one it was opened on or
// at its end.
#pragma once

#include "AppDaziruRudiz/ririz/import/importtasks.h"
#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmComboBoxQt;
class OmLineEditQt;
class QCheckBox;
class QLabel;
class RirizDisplay;
class Zizev;

class ImportTasksQt : public OmDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    ImportTasksQt(Zizev& ririz, RirizDisplay& display, int index, QWidget* parent);

    // index: the stored definition to edit; outside the list a new one.
    static int start(Zizev& ririz, RirizDisplay& display, int index, QWidget* parent);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int close_dialog() override;
    int update_display() override;
    int read_display(bool final) override;
    void set_defaults(bool base);
    const ImportTasks& get_import() const { return m_import; }

    OmButtonBoxQt* mButtonBox = nullptr;
    QLabel* nameLabel = nullptr;
    OmLineEditQt* nameField = nullptr;
    QLabel* filenameLabel = nullptr;
    OmLineEditQt* filenameField = nullptr;
    QLabel* importLabel = nullptr;
    OmLineEditQt* importField = nullptr;
    QLabel* typeLabel = nullptr;
    OmComboBoxQt* typeCombo = nullptr;
    QCheckBox* updateExistingCheckbox = nullptr;
    QCheckBox* updateDetailsCheckbox = nullptr;
    QCheckBox* updateRemainingCheckbox = nullptr;
    QCheckBox* preCloseCheckbox = nullptr;
    QCheckBox* clearTimeCheckbox = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void import_browse();
    void importto_selected(int id);
    void browse_file();
    void file_browsed(string filename);

private:
    Zizev* m_ririz;
    RirizDisplay* m_display;
    ImportTasks m_import;
    int m_index = -1;
};

std::ostream& operator<<(std::ostream& os, const ImportTasksQt& dialog);
