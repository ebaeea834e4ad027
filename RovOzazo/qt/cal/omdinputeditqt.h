// Edits one stored food or exercise inside an edit transaction: its name,
// category, serving, favourite mark, edit mode, METs and the values table
// with the recipe components and their totals. OK commits "Edit Input",
// Cancel reverts (an item made for the edit goes again). The answer is the
// item's id after OK and -1 after Cancel.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"
#include "LibObject/object/omid.h"

#include <QString>

#include <iosfwd>
#include <map>
#include <string>

class OmButtonQt;
class OmComboBoxQt;
class OmDInput;
class OmGuideFormQt;
class OmLineEditQt;
class OmTableWidgetQt;
class OmTextEditQt;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QTableWidgetItem;
class ZaZorad;

class OmDInputEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    OmDInputEditQt(ZaZorad& ririz, OmDInput& input, bool food, bool create, bool values_only,
                   bool show_web, bool missing, QWidget* parent);

    // A negative id edits a new item of the kind. The result is an error
    // value of the opening; the answer reaches the receiver's slot (a slot
    // signature such as "1edited(int)").
    static int start_edit(ZaZorad& ririz, int input_id, bool create, bool food, bool values_only,
                          bool show_web, bool check_missing, QObject* receiver, const string& slot,
                          QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int update_display() override;
    int read_display(bool commit) override;
    void handle_mets();

    // The values table.
    int fill_table();
    int fill_totals();
    int read_table();
    void amend_values();

    OmDInput& get_input() const { return m_input; }
    // The item chosen for merging, merged into this one at OK; -1 for none.
    int get_pending_merge() const { return m_mergeId; }

    OmGuideFormQt* guideForm = nullptr;
    QFrame* frame = nullptr;
    QLabel* nameLabel = nullptr;
    OmLineEditQt* nameField = nullptr;
    QPushButton* favouriteButton = nullptr;
    QLabel* categoryLabel = nullptr;
    OmLineEditQt* categoryField = nullptr;
    QLabel* servingNameLabel = nullptr;
    OmLineEditQt* servingNameField = nullptr;
    OmTableWidgetQt* table = nullptr;
    OmTextEditQt* webTextField = nullptr;
    QLabel* editLabel = nullptr;
    OmComboBoxQt* editCombo = nullptr;
    QLabel* metsLabel = nullptr;
    OmLineEditQt* metsField = nullptr;
    QCheckBox* bmrCheckbox = nullptr;
    OmButtonQt* addButton = nullptr;
    OmButtonQt* dbButton = nullptr;
    OmButtonQt* mergeButton = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void on_nameField_textChanged(const QString& text);
    void on_categoryField_textChanged(const QString& text);
    void change_size();
    void confirm_update(string option);
    void change_size_all(double value, bool ok);
    void change_size_portion(double value, bool ok);
    void change_units();
    void change_units_confirm(string units);
    void confirm_unit_value(double value, bool ok);
    void merge_pressed();
    void merge_selected(int id);
    void merge_complete(string option, OmId id);
    void update_fooddb();
    void input_updated(int id);

    void set_units(const QString& text);
    void add_recipe();
    void recipe_added(int inputID);
    void delete_recipe();
    void refresh_pressed();
    void reread();
    void focus_targets();
    void text_changed(int row, int column, const OmId& id, const string& text);
    void enter_pressed(int row, int column);
    void on_table_itemChanged(QTableWidgetItem* item);

private:
    void build_form();
    void size_columns();
    // True when the item holds the other one anywhere in its recipe.
    bool contains(const OmDInput& item, int other, int depth) const;

    ZaZorad& m_ririz;
    OmDInput& m_input;
    bool m_food;
    bool m_create;
    bool m_values_only;
    bool m_show_web;
    bool m_missing;
    bool m_adding = false;
    // The merge waits for OK, so that Cancel leaves both items as they were.
    int m_mergeId = -1;
    // The value texts as last shown; a cell is stored only once its text
    // differs, so rounding in the display never changes a stored value.
    std::map<int, string> m_shown;
    string m_shownSize;
};

std::ostream& operator<<(std::ostream& os, const OmDInputEditQt& dialog);
