// The transaction table the account and budget panes, the statement and the
// search embed: date, details, debit, credit, running balance and the sides,
// a "Carried Over" row for the balance brought forward, state icons and
// colours. The selected transaction shows in a viewer beside or below the
// table (or in a viewer dialog when the list is small), and rows can be
// edited, cleared, un-cleared and deleted, one by one or ticked together.
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"
#include "LibObject/object/omid.h"
#include "LibObject/object/omidlist.h"

#include <QString>

#include <array>
#include <iosfwd>
#include <string>
#include <vector>

class OmButtonBoxQt;
class OmDEntryViewQt;
class OmTreeWidgetQt;
class QHBoxLayout;
class QIcon;
class QTreeWidgetItem;
class QMenu;
class QVBoxLayout;
class ZaZorad;

class OmDTransListQt : public OmWidgetQt
{
    Q_OBJECT
public:
    static constexpr int C_DetailsMinimumWidth = 600;
    static constexpr int C_DetailsMinimumHeight = 500;

    explicit OmDTransListQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int initialise(ZaZorad& ririz, int id, const std::vector<int>& ids, double balance,
                   bool reverse, bool showBalance, bool showAccount, bool noAutoDetails,
                   const std::string& filter);
    int update_display() override;
    int minimum_width() const;
    void scroll_bottom();

    // Selection, details and actions.
    bool is_multi_select() const;
    const OmIdList& get_selected() const;
    bool transaction_selected() const;
    bool is_details_open() const;
    void close_details();
    int perform_action(int action);
    void start_multi_select();
    void finish_multi_select();
    void clear_selection();
    void add_multi_select(OmButtonBoxQt& box);
    int delete_selected(const OmIdList& ids);

    int get_owner() const { return m_id; }

    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    OmTreeWidgetQt* transactionList = nullptr;
    OmDEntryViewQt* details1 = nullptr;
    OmDEntryViewQt* details2 = nullptr;

Q_SIGNALS:
    void do_update_display();
    void do_update_toolbar();
    void mode_changed();
    void selection_changed();

public Q_SLOTS:
    void item_selected();
    void display_details();
    void details_closed();
    void transaction_edited(int id);
    void edit_selected();
    void delete_item();
    void context_requested(QMenu& menu);
    void clear_selected();
    void unclear_selected();
    void confirm_delete(std::string option, OmIdList ids);

private:
    // The text columns of a row: the tick and icon columns, date, details,
    // debit, credit, balance and the accounts or budgets.
    static constexpr int C_Texts = 8;
    // One transaction row as composed before it goes into the tree. Texts
    // that repeat (one day's date, the same sides) are one string shared
    // with the rows and cells that show them; the others stay as composed
    // until a cell takes them, so a refill of unchanged rows converts none.
    struct Row {
        OmId id;
        QString date;
        std::string details;
        std::string debit;
        std::string credit;
        std::string balance;
        QString sides;
        const QIcon* icon = nullptr;
        bool future = false;
        bool alert = false;
        bool fixed = false;
        // Column c's text (c below C_Texts) as the tree shows it.
        QString text(int c) const;
        bool same_text(const Row& other, int c) const;
    };
    bool eventFilter(QObject* watched, QEvent* event) override;
    void fit_details();
    int handle_selection(bool open);
    int fill_rows(std::vector<Row>& rows, double fraction);
    bool refresh_rows(const std::vector<Row>& rows);
    void decorate(QTreeWidgetItem& item, const Row& row) const;
    void clear_action(int action);

    ZaZorad* m_ririz = nullptr;
    int m_id = -1;
    std::vector<int> m_transIds;
    double m_balance = 0.0;
    bool m_reverse = false;
    bool m_showBalance = false;
    bool m_showAccount = false;
    bool m_noAutoDetails = false;
    bool m_ownerChanged = false;
    std::string m_filter;
    // What the tree shows, row by row, so a refill of the same rows only
    // touches what changed.
    std::vector<Row> m_shown;
    double m_shownBalance = 0.0;
    // The details column's width for its contents, as the last sizing gave it.
    int m_detailsWidth = 0;
    bool m_shownReverse = false;
    // The tree's selection mode at the last fill: the ticks of multi-select
    // are drawn by a fill only.
    int m_shownMode = 0;
    OmIdList m_shownSelected;
};

std::ostream& operator<<(std::ostream& os, const OmDTransListQt& list);
