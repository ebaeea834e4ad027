// Finds transactions whose description or organisation holds a text, or
// whose amount is the number typed, over every account and budget or one of
// them, and lists them; ticked ones can be changed together, deleted,
// cleared or un-cleared.
#pragma once

#include "LibCore/error/omerrorcodes.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmButtonBoxQt;
class OmButtonQt;
class OmComboBoxQt;
class OmDTransListQt;
class OmLineEditQt;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QVBoxLayout;
class ZaZorad;

// Holds the terms, result and widgets of one search. The toolbar pointers are null until
// set_defaults has run, which the constructor sees to.
class OmDFinSearchQt : public OmDialogQt
{
    Q_OBJECT
public:
    // The id is the account or budget to search at first, -1 for all of them.
    OmDFinSearchQt(ZaZorad& ririz, const std::string& text, int id, QWidget* parent);

    static int start(ZaZorad& ririz, const std::string& text, int id, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    // Nothing has to be read back: the search takes its terms straight from the widgets.
    int read_display(bool) override { return OmErrC_ok; }
    int set_defaults(bool reset);
    int update_toolbar();
    // Actions are 0 edit, 1 delete, 2 clear and 3 un-clear. They work on ticked transactions, so
    // they are available only in multi-select mode.
    bool action_available(int action, std::string& reason) const;
    int perform_action(int action);

    // Ids from the last search that ran; changed terms have no effect on them until update_display
    // searches again.
    const std::vector<int>& get_found() const { return m_found; }
    int get_account() const { return m_account; }
    OmLineEditQt* get_search_field() const { return m_searchField; }
    OmButtonQt* get_button(int action) const;
    OmButtonQt* get_search_button() const { return m_searchButton; }
    OmButtonQt* get_controls_button() const { return m_controlsButton; }

    QVBoxLayout* verticalLayout_2 = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QFrame* searchFrame = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    OmComboBoxQt* accountCombo = nullptr;
    QCheckBox* lockCheckbox = nullptr;
    QCheckBox* caseCheckBox = nullptr;
    QCheckBox* lineCheckBox = nullptr;
    OmDTransListQt* transactionList = nullptr;

public Q_SLOTS:
    void search_pressed();
    void close_pressed();
    void update_needed();
    void toolbar_update_needed();
    // Takes -1 for every account and budget, and searches at once.
    void account_selected(int accountID);
    void expand_pressed();
    void edit_pressed();
    void delete_pressed();
    void clear_pressed();
    void unclear_pressed();
    void search_opened();

private:
    void load_accounts();
    // Takes the id out of the combo's OmId and passes it to account_selected.
    void combo_chosen(const OmId& id);

    // Held by reference, so it must outlive the dialog.
    ZaZorad& m_ririz;
    std::vector<int> m_found;
    int m_account = -1;
    // Set when a search term changes; update_display clears it after a search.
    bool m_searchNeeded = false;
    OmButtonQt* m_searchButton = nullptr;
    OmLineEditQt* m_searchField = nullptr;
    OmButtonQt* m_controlsButton = nullptr;
    OmButtonQt* m_clearButton = nullptr;
    OmButtonQt* m_unclearButton = nullptr;
    OmButtonQt* m_deleteButton = nullptr;
    OmButtonQt* m_editButton = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmDFinSearchQt& dialog);
