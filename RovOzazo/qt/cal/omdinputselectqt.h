// Picks the food or exercise of a record: the ririz's own inputs grouped by
// category and filtered by a search, with the likeliest one pre-selected.
// When no own food matches, the list shows the food-composition table, and
// choosing an entry there copies it in. The answer is the input's id,
// negated for a planned record, or 0 when cancelled.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <QString>

#include <iosfwd>
#include <string>

class OmButtonQt;
class OmDInput;
class OmGuideFormQt;
class OmIdList;
class OmSlotQt;
class OmTreeWidgetQt;
class QFrame;
class QLabel;
class QLineEdit;
class QRadioButton;
class ZaZorad;

class OmDInputSelectQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    OmDInputSelectQt(ZaZorad& ririz, bool food, bool planned, bool planFixed,
                     const string& category, const string& search, OmDInput* input,
                     QWidget* parent);

    // The answer travels only through the slot; the result is an error value
    // of the set-up, so an id can never read as a warning.
    static int start_select(ZaZorad& ririz, bool food, bool planned, bool planFixed,
                            const string& category, const string& search, OmDInput* input,
                            const OmSlotQt& slot, QWidget* parent);

    // Fill a tree with the ririz's foods or exercises by category, with the
    // serving, one column per target and the rating colours; without
    // keepSelection the input used most and latest is selected.
    static int display_foods(OmTreeWidgetQt& tree, const ZaZorad& ririz, const string& search,
                             const string& category, OmIdList& selection, char ratings,
                             bool keepSelection);
    static int display_exercise(OmTreeWidgetQt& tree, const ZaZorad& ririz, const string& search,
                                const string& category, OmIdList& selection, char ratings,
                                bool keepSelection);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int update_display() override;
    // Copies an entry of the food-composition table into the ririz.
    int add_from_other(int id);

    bool uses_food_table() const { return m_useFoodDB; }

    OmGuideFormQt* guideForm = nullptr;
    QFrame* mainFrame = nullptr;
    QFrame* planFrame = nullptr;
    QRadioButton* planRadio = nullptr;
    QRadioButton* actualRadio = nullptr;
    QLabel* searchLabel = nullptr;
    QLineEdit* searchField = nullptr;
    OmTreeWidgetQt* inputList = nullptr;
    OmButtonQt* addButton = nullptr;
    OmButtonQt* webButton = nullptr;

    // An address the web button may hand to the desktop: http or https.
    static bool is_web_address(const string& url);

public Q_SLOTS:
    void dialog_shown();
    void on_searchField_textChanged(const QString& text);
    void list_selected();
    void ok_pressed();
    void cancel_pressed();
    void external_serve_selected(int result);
    void new_input_edit(int inputId);
    void add_pressed();
    void web_pressed();
    void confirm_web(string url);

private:
    static int display_inputs(OmTreeWidgetQt& tree, const ZaZorad& ririz, bool food,
                              const string& search, const string& category, OmIdList& selection,
                              char ratings, bool keepSelection);

    ZaZorad& m_ririz;
    bool m_food;
    bool m_planned;
    bool m_planFixed;
    string m_category;
    string m_search;
    bool m_useFoodDB = false;
    int m_foodDBLength = -1;
    OmDInput* m_input = nullptr;
    bool m_selected = false;
};

std::ostream& operator<<(std::ostream& os, const OmDInputSelectQt& dialog);
