// The statement on paper and as an HTML file: built as a markup page, so
// the renderer escapes every name and description the user typed.
#include "omdstatementqt.h"

#include "omfinmoneyqt.h"

#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateslot.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"

#include <QSaveFile>
#include <QTextDocument>

#include <vector>

namespace
{
// One list of the statement: a carried-over row, then each transaction
// with its running balance.
OmMarkupTable* statement_table(const OmFinanceMgr& fin, int id, const std::vector<int>& ids,
                               OmMoney carried, OmMoney& closing)
{
    auto* table = new OmMarkupTable;
    const char* titles[] = {"Date", "Details", "Amount", "Balance"};
    for (int c = 0; c < 4; ++c) {
        table->set_title(titles[c], c)->m_paragraph.set_bold(true);
    }
    // Carried 100.00 with amounts of -30.00 and 50.00 gives balances of 100.00, 70.00 and 120.00,
    // and closing becomes 120.00. With no ids, closing is the carried amount.
    OmMoney balance = carried;
    table->set_cell("Carried Over", 1, 0);
    table->set_cell(OmFinMoneyQt::to_text(balance), 3, 0);
    // Row 0 holds the carried-over line. The counter moves on just when a transaction is written,
    // so an id without one leaves no empty row.
    int row = 1;
    for (int tid : ids) {
        const OmDTransaction* t = fin.get_transaction_by_id(tid);
        if (t == nullptr) {
            continue;
        }
        const OmMoney amount = t->signed_amount(id);
        balance += amount;
        table->set_cell(t->get_date().to_string("%D"), 0, row);
        table->set_cell(t->get_comb_details(), 1, row);
        table->set_cell(OmFinMoneyQt::to_text(amount), 2, row);
        table->set_cell(OmFinMoneyQt::to_text(balance), 3, row);
        ++row;
    }
    closing = balance;
    return table;
}
} // namespace

// Uses the same queries and ranges as display_transactions, so a change to one has to be made in
// the other, or paper and screen will disagree.
OmMarkupPage OmDStatementQt::statement_page() const
{
    OmFinanceMgr& fin = m_ririz.fin();
    const bool account = is_account();
    const OmDBudget* budget = account ? nullptr : fin.get_budget_by_id(m_id);
    const std::string name = account ? fin.get_account_name(m_id)
                                     : (budget != nullptr ? budget->get_name() : std::string());
    const int account_id = account ? m_id : -1;
    // Stays -1 for an account, and also when m_id matches no budget, in which case the name is
    // empty too.
    const int budget_id = budget != nullptr ? m_id : -1;
    const OmDateSlot& all = OmDateSlot::C_Blank;
    const int saved_sort = OmDTransaction::g_clearSortID;
    // The sort id is a static shared with the dialog's own lists, so it is set for these two
    // queries and then put back. An early return added in between would have to restore it as
    // well.
    OmDTransaction::g_clearSortID = m_id;
    const std::vector<int> open =
        fin.query_trans(m_id, 0, 5, 0, 5, all, OmDTransactionSet::E_SortDate);
    const std::vector<int> cleared =
        fin.query_trans(m_id, 10, 10, 10, 10, all, OmDTransactionSet::E_SortCleared);
    OmDTransaction::g_clearSortID = saved_sort;
    // The open list starts from the total over 10 to 20 and the cleared list from 20 alone,
    // because the entries at 10 are the cleared list's own rows and would otherwise count twice
    // there.
    const OmMoney carried = fin.query_total(account_id, budget_id, 10, 20, all);
    const OmMoney locked = fin.query_total(account_id, budget_id, 20, 20, all);

    OmMarkupPage page(false);
    page.set_title("Statement: " + name);
    page.append(new OmMarkupParagraph(
        (account ? "Account statement: " : "Budget statement: ") + name, 1, 0));
    OmMoney closing;
    page.append(new OmMarkupParagraph("Not yet cleared", 2, 0));
    page.append(statement_table(fin, m_id, open, carried, closing));
    page.append(new OmMarkupParagraph("Cleared", 2, 0));
    // Writes closing again, over the open list's value, so the total below is where the cleared
    // list ends. The order of the two statement_table calls therefore matters.
    page.append(statement_table(fin, m_id, cleared, locked, closing));
    auto* total = new OmMarkupParagraph("Cleared balance: " + OmFinMoneyQt::to_text(closing), 0, 0);
    total->set_bold(true);
    page.append(total);
    return page;
}

std::string OmDStatementQt::statement_html() const
{
    return OmHtmlRenderer::to_string(statement_page());
}

int OmDStatementQt::save_html(const std::string& filename) const
{
    // Written beside the target and renamed over it: a failed write never
    // leaves half a page.
    QSaveFile file(QString::fromStdString(filename));
    if (!file.open(QIODevice::WriteOnly)) {
        return omwarnuser(OmErrC_FileCreate, OMLOC, "Could not create the file %s",
                          filename.c_str());
    }
    const std::string html = statement_html();
    const qint64 written = file.write(html.data(), static_cast<qint64>(html.size()));
    // commit() runs only when every byte was taken; write() gives -1 on error, which fails the
    // same test. Cancelling drops the temporary file and leaves an existing target as it was.
    if (written != static_cast<qint64>(html.size()) || !file.commit()) {
        file.cancelWriting();
        return omwarnuser(OmErrC_FileWrite, OMLOC, "Could not write the file %s", filename.c_str());
    }
    return OmErrC_ok;
}

int OmDStatementQt::print_to(QPagedPaintDevice& device) const
{
    // Paper and file share statement_html, so a change to the page shows in both.
    QTextDocument document;
    document.setHtml(QString::fromStdString(statement_html()));
    document.print(&device);
    return OmErrC_ok;
}
