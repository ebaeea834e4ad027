// Balancing one account or budget against a bank statement: the uncleared
// and the cleared transactions in two lists under a summary, Clear and
// Un-Clear to move them between the lists, new transactions for what the
// bank shows and the books lack, and Balance to lock everything cleared.
// Only one statement is open at a time; while it is, the finance window's
// transaction actions go to it. The statement prints and saves as HTML.
#pragma once

#include "LibCore/error/omerrorcodes.h"
#include "LibGui/qt/framework/omdialogqt.h"

#include <QRect>

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmButtonQt;
class OmDTransListQt;
class OmIdList;
class OmMarkupPage;
class OmTextBrowserQt;
class QFrame;
class QPagedPaintDevice;
class QVBoxLayout;
class ZaZorad;

class OmDStatementQt : public OmDialogQt
{
    Q_OBJECT
public:
    using string = std::string;

    OmDStatementQt(ZaZorad& ririz, int id, QWidget* parent);
    ~OmDStatementQt() override;

    static int start(ZaZorad& ririz, int id, QWidget* parent);
    // The open statement, or null.
    static OmDStatementQt* get_statement() { return m_statement; }

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    int read_display(bool) override { return OmErrC_ok; }
    bool enable_menus() const override { return true; }
    void set_defaults(bool base);

    int perform_action(int action);
    bool action_available(int action) const;
    OmIdList selected_ids() const;
    int display_transactions();
    int update_toolbar();

    // The statement as a page: the summary figures, then the uncleared and
    // the cleared transactions with their running balances. Every text the
    // user typed is escaped when the page is rendered.
    OmMarkupPage statement_page() const;
    std::string statement_html() const;
    int save_html(const std::string& filename) const;
    // On a printer, or into a PDF file through a PDF writer.
    int print_to(QPagedPaintDevice& device) const;

    int get_id() const { return m_id; }
    bool is_account() const;
    OmButtonQt* get_button(const char* name) const;

    QVBoxLayout* verticalLayout_2 = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    OmButtonBoxQt* auxButtonBox = nullptr;
    QFrame* frame = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    OmTextBrowserQt* balanceField = nullptr;
    OmDTransListQt* unClearList = nullptr;
    OmDTransListQt* clearList = nullptr;

public Q_SLOTS:
    void close_pressed();
    void transaction_pressed();
    void edit_pressed();
    void delete_pressed();
    void expense_pressed();
    void income_pressed();
    void account_pressed();
    void budget_pressed();
    void balance_pressed();
    void confirm_balance(std::string option);
    void clear_pressed();
    void unclear_pressed();
    void update_needed();
    void toolbar_update_needed();
    void list_selected();
    void multi_mode();
    void multi_mode_c();
    void form_opened();

private:
    void new_transaction(const char* type);
    void follow_mode(OmDTransListQt* changed, OmDTransListQt* other);
    void end_statement();
    // The finance window keeps its transaction actions off while a
    // statement is open; it is told when that changes.
    void tell_window_statement_changed();

    static OmDStatementQt* m_statement;

    ZaZorad& m_ririz;
    int m_id;
    QRect m_geometry;
    OmButtonQt* m_details = nullptr;
    OmButtonQt* m_balance = nullptr;
    OmButtonQt* m_clear = nullptr;
    OmButtonQt* m_unclear = nullptr;
    OmButtonQt* m_income = nullptr;
    OmButtonQt* m_expense = nullptr;
    OmButtonQt* m_account = nullptr;
    OmButtonQt* m_budget = nullptr;
    OmButtonQt* m_edit = nullptr;
    OmButtonQt* m_delete = nullptr;
    OmButtonQt* m_close = nullptr;
};

std::ostream& operator<<(std::ostream& os, const OmDStatementQt& dialog);
