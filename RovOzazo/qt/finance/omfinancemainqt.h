// The finance application's main window: a database window over one ririz
// that lists its accounts and budgets with their balances and shows the
// pane of the one selected (or the overview), with the finance commands in
// its menus, two button rows and the utility menu.
#pragma once

#include "LibDatabase/qt/omdbmanagerqt.h"
#include "ui_omfinancemainqt.h"

#include <iosfwd>
#include <string>

class OmFinanceEntry;
class QTreeWidgetItem;
class ZaZorad;

class OmFinanceMainQt : public OmDBManagerQt
{
    Q_OBJECT
public:
    using string = std::string;

    static const string C_PasteBuffer;
    static const string C_URLNoteCommand;
    static const string C_URLStartCommand;
    // Text that arrives through the program's URL scheme is cut to this
    // length before it becomes a note.
    static constexpr std::size_t C_MaxUrlNote = 2000;
    // Below this width the list shows alone and a pane opens as a column.
    static constexpr int C_DualWidth = 1100;

    OmFinanceMainQt(ZaZorad& ririz, const string& extension, QWidget* parent);
    ~OmFinanceMainQt() override;

    // Opens a finance window of its own on the file (made when create is
    // set), over a ririz that lives as long as the program; the window
    // deletes itself when closed.
    static int start_finance(const string& file, bool create, const string& extension,
                             OmFinanceMainQt*& window);

    void set_defaults(bool all);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int show_dialog() override;
    int update_display() override;
    int generate_notify(OmNotifyList& list) override;
    int select_notify(const OmIdList& ids) override;
    int display_started() override;
    int url_called(const string& command, const string& argument, const OmTagValue& tags) override;

    int display_accounts();
    int create_entry(QTreeWidgetItem* parent, const OmFinanceEntry* entry, bool expand);
    int handle_selection(bool open_separately);
    bool account_is_selected() const;
    bool budget_is_selected() const;
    bool dual_display() const;

    int setup_toolbar();
    int update_menus();
    bool action_available(int code, string& reason) const;
    int perform_action(int code);

    // For the tests and the screens built on the window.
    Ui_OmFinanceMainQt& form() { return ui; }
    ZaZorad& get_ririz() { return m_ririz; }
    const string& get_extension() const { return m_extension; }
    // The first selected id's number (-1 when nothing is selected).
    int first_selected() const;
    // Whether the process has filled a finance window's list yet.
    static bool first_fill() { return g_firstFill; }
    static void reset_first_fill() { g_firstFill = true; }

public Q_SLOTS:
    void quit_selected();
    void preferences_selected();
    void about_selected();
    void manual_selected();
    void new_selected();
    void open_selected();
    void recent_seleted();
    void import_selected();
    void on_actionImportBuffer_triggered();
    void save_selected();
    void saveas_selected();
    void export_selected();
    void on_actionExportBuffer_triggered();
    void undo_selected();
    void redo_selected();
    void appButton_pressed();
    void on_actionEdit_triggered();
    void on_actionDelete_triggered();
    void on_actionFind_triggered();
    void on_actionAccountCreate_triggered();
    void on_actionAccountClose_triggered();
    void confirm_close_account(string option, OmId id);
    void on_actionBudgetCreate_triggered();
    void on_actionBudgetClose_triggered();
    void confirm_close_budget(string option, OmId id);
    void on_actionTransactionExpense_triggered();
    void on_actionTransactionIncome_triggered();
    void on_actionTransactionAccount_triggered();
    void on_actionTransactionBudget_triggered();
    void on_actionClear_triggered();
    void on_actionUnClear_triggered();
    void on_actionBalance_triggered();
    void on_actionStatement_triggered();
    void on_actionSummary_triggered();
    void on_actionNewFeatures_triggered();
    void account_selected();
    void account_display();
    void account_edited(int id);
    void search_string_changed(QString text);
    void search_enter();
    void do_refresh();
    void quick_note();
    void go_note(int id);
    void note_transaction();
    void widgetmgr_enabled(bool enabled, bool enableMenus);
    void layout_changed();
    void update_display_needed();
    void update_toolbar_needed();
    void id_activated(const OmId& id) { account_edited(id.m_id); }
    void file_close_selected();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int new_transaction(const string& type);
    int close_question(bool budget);
    void confirm_close(bool budget, const string& option, const OmId& id);

    static bool g_firstFill;

    Ui_OmFinanceMainQt ui;
    ZaZorad& m_ririz;
    string m_extension;
    // The categories and the base's Tools and Help entries go in once per
    // window, however many files it loads.
    bool m_shownOnce = false;
};

std::ostream& operator<<(std::ostream& os, const OmFinanceMainQt& window);
