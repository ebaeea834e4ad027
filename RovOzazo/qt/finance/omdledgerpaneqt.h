// What the account pane and the budget pane share: three toolbars (main,
// add transactions, search), a summary of the account or budget, its
// transactions and a graph of its total over time, and the transaction
// actions the finance window routes to the pane that is shown. The two
// panes differ only in a handful of texts and steps, chosen by the kind.
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"

#include <QString>

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmButtonQt;
class OmComboBoxQt;
class OmDFinGraphQt;
class OmDTransListQt;
class OmLineEditQt;
class QFrame;
class QTextBrowser;
class QVBoxLayout;
class ZaZorad;

class OmDLedgerPaneQt : public OmWidgetQt
{
    Q_OBJECT
public:
    // Transaction actions the pane answers (the finance display's numbering).
    enum E_Action { E_Edit = 0, E_Delete = 1, E_Clear = 2, E_Unclear = 3, E_Balance = 6 };
    // The details text is compact in a pane at most this wide.
    static constexpr int C_CompactWidth = 500;

    int initialise(ZaZorad& ririz, int id);
    int update_display() override;
    int update_toolbar();
    int update_graph();
    bool enable_widget_menus() const override { return true; }

    // Whether the action can be performed now; tip may get its description.
    bool action_available(int action, std::string& tip) const;
    int perform_action(int action);

    bool is_budget() const { return m_budget; }
    int get_id() const { return m_id; }
    // The summary's greatest height: the document's height and a margin,
    // at most 300 pixels and a third of the pane.
    static int details_height(double document_height, int pane_height);

    QVBoxLayout* verticalLayout_2 = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    OmButtonBoxQt* addButtonBox = nullptr;
    OmButtonBoxQt* searchButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QTextBrowser* details = nullptr;
    OmDTransListQt* transactionList = nullptr;
    OmDFinGraphQt* graph = nullptr;

    OmButtonQt* helpButton = nullptr;
    OmButtonQt* addButton = nullptr;
    OmButtonQt* searchBarButton = nullptr;
    OmButtonQt* editButton = nullptr;
    OmButtonQt* settingsButton = nullptr;
    OmButtonQt* deleteButton = nullptr;
    OmButtonQt* clearButton = nullptr;
    OmButtonQt* unclearButton = nullptr;
    OmButtonQt* statementButton = nullptr;
    OmButtonQt* balanceButton = nullptr;
    OmButtonQt* detailsButton = nullptr;
    OmButtonQt* closeButton = nullptr;
    OmButtonQt* incomeButton = nullptr;
    OmButtonQt* expenseButton = nullptr;
    OmButtonQt* accountButton = nullptr;
    OmButtonQt* budgetButton = nullptr;
    OmButtonQt* closeAddButton = nullptr;
    OmComboBoxQt* lockCombo = nullptr;
    OmComboBoxQt* futureCombo = nullptr;
    OmButtonQt* orderButton = nullptr;
    OmLineEditQt* filterEdit = nullptr;
    OmButtonQt* findButton = nullptr;
    OmButtonQt* closeSearchButton = nullptr;

Q_SIGNALS:
    void do_update_display();
    void do_update_toolbar();

public Q_SLOTS:
    void close_pressed();
    void edit_pressed();
    void edit_completed(int result);
    void settings_pressed();
    void delete_pressed();
    void confirm_delete(std::string option);
    void clear_pressed();
    void unclear_pressed();
    void transaction_pressed();
    void balance_pressed();
    void confirm_balance(std::string option);
    void statement_pressed();
    void update_needed();
    void toolbar_update_needed();
    void add_pressed();
    void income_pressed();
    void expense_pressed();
    void account_pressed();
    void budget_pressed();
    void close_add_pressed();
    void expand_pressed();
    void search_pressed();
    void combo_changed();
    void close_search_pressed();
    void filter_modified(QString filter);

protected:
    OmDLedgerPaneQt(bool budget, QWidget* parent);
    void set_defaults(bool base);
    // Swaps oldest-first and newest-first, then redisplays.
    void toggle_order();

private:
    void build_form();
    void build_toolbars();
    int new_transaction(const char* type);
    int display_ranges();
    void show_order_image(const char* image);
    QWidget* dialog_parent();

    // Read through the account or budget alike.
    bool object_exists() const;
    bool get_order() const;
    std::string get_lockrange() const;
    std::string get_futurerange() const;

    const bool m_budget;
    ZaZorad* m_ririz = nullptr;
    int m_id = -1;
};
