/*
 * Renders accounts, budgets and single transactions as small HTML tables, and decides on and
 * carries out the actions offered for selected transactions. action_available tells whether an
 * action applies to a selection, and perform_action then applies it to each transaction in turn.
 * The summaries have the ririz recalculated before they read figures, gather label and value pairs
 * and pass them to summary_page for the wide or narrow layout. An unknown id gives an empty page
 * instead of an error. Ids of accounts and budgets are handled alike: one id may name either, and
 * a transaction is asked for its state by that id.
 */
#include "omfinancedisplay.h"

#include "LibCore/omdump.h"
#include "LibCore/param/omparam.h"
#include "LibDate/date/omlocale.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "LibMarkup/markup/ommarkuptablecell.h"
#include "LibObject/object/omidlist.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omdaccount.h"
#include "omdbudget.h"
#include "omdtransaction.h"
#include "omfinancemgr.h"

#include <ostream>
#include <utility>
#include <vector>

const std::string OmFinanceDisplay::C_NarrowStatement = "NarrowStatement";
const std::string OmFinanceDisplay::C_AccountTree = "AccountTree";
const std::string OmFinanceDisplay::C_BudgetTree = "BudgetTree";
// Used by budget_summary as the key of a system value; that value, not this name, is the label
// shown to the user.
const std::string OmFinanceDisplay::C_BudgetBreakdown = "BudgetBreakdown";

namespace
{

// Indexed directly by the action value, so the order must follow the actions from E_Edit to
// E_Paid.
const char* const C_ActionText[] = {
    "Edit the transaction.",     "Delete the transaction.",  "Clear the transaction.",
    "Un-Clear the transaction.", "Mark as not an estimate.", "Mark a transaction as paid.",
};

// The amount becomes a double only for the formatted text; sums and comparisons stay in OmMoney.
std::string currency(OmMoney value)
{
    return omlocale()->to_currency(value.to_double(), std::string(), std::string());
}

bool names_account(const OmDTransaction& t, int id)
{
    return t.get_toaccount() == id || t.get_fromaccount() == id;
}

bool names_budget(const OmDTransaction& t, int id)
{
    return t.get_tobudget() == id || t.get_frombudget() == id;
}

// A table of labelled values: wide, the titles carry label and value; narrow,
// the name heads column 1 and each line is a row of label and value.
std::string summary_page(const std::string& name,
                         const std::vector<std::pair<std::string, std::string>>& lines, bool narrow,
                         const std::string& after)
{
    OmMarkupPage page(false);
    auto* table = new OmMarkupTable;
    // Narrow gives one row per line, with the label in column 0 and the value in column 1 under
    // the name. Wide has titles only: for Balance and Cleared, the name stands in column 0 and the
    // two pairs in columns 1 and 2, each with its value on a second line.
    if (narrow) {
        table->set_title(name, 1);
        for (std::size_t row = 0; row < lines.size(); ++row) {
            table->set_cell(lines[row].first, 0, static_cast<int>(row));
            table->set_cell(lines[row].second, 1, static_cast<int>(row));
        }
    } else {
        table->set_title(name, 0);
        for (std::size_t column = 0; column < lines.size(); ++column) {
            table->set_title(lines[column].first + "\n" + lines[column].second,
                             static_cast<int>(column) + 1);
        }
    }
    page.append(table);
    if (!after.empty()) {
        page.append(new OmMarkupParagraph(after, 0, 0));
    }
    return OmHtmlRenderer::to_string(page);
}

std::string empty_page()
{
    return OmHtmlRenderer::to_string(OmMarkupPage(false));
}

} // namespace

std::ostream& OmFinanceDisplay::dump(std::ostream& os, int indent) const
{
    OmDump d("FinanceDisplay", os, indent);
    return d.write();
}

std::ostream& operator<<(std::ostream& os, const OmFinanceDisplay& display)
{
    return display.dump(os, 0);
}

// An action is available only if every transaction found for the ids passes its test; a single
// failure refuses it for the whole selection. The id is the account or budget from whose side
// clearing and estimates are judged.
bool OmFinanceDisplay::action_available(int action, std::string& description, ZaZorad& ririz,
                                        const OmIdList& ids, int id)
{
    // The description is filled in before any test, so the caller gets it for unavailable actions
    // too. A value outside the range leaves it unchanged.
    if (action >= E_Edit && action <= E_Paid) {
        description = C_ActionText[action];
    }
    // Editing needs no selection, so this must stay ahead of the check for an empty list.
    if (action == E_Edit) {
        return true;
    }
    if (ids.size() == 0) {
        return false;
    }
    std::string reason;
    for (int i = 0; i < ids.size(); ++i) {
        const OmDTransaction* t = ririz.finC().get_transaction_by_id(ids[i].m_id);
        // An id without a transaction is passed over and does not count against the action.
        if (t == nullptr) {
            continue;
        }
        bool passes = true;
        switch (action) {
        case E_Delete:
            // can_delete also supplies a reason, which is not passed on; the caller learns only
            // that the action is unavailable.
            passes = t->can_delete(reason);
            break;
        case E_Clear:
            passes = t->can_clear_account(id) || t->can_clear_budget(id);
            break;
        case E_Unclear:
            passes = t->can_unclear_account(id) || t->can_unclear_budget(id);
            break;
        case E_Estimate:
            passes = t->get_state(id) == OmDTransaction::E_Planned;
            break;
        case E_Paid:
            passes = t->can_todo() && !t->get_paid();
            break;
        default:
            break;
        }
        if (!passes) {
            return false;
        }
    }
    return true;
}

// Works through the ids independently: a transaction that does not qualify for clearing,
// unclearing or the estimate change is skipped and the rest still go ahead. The result is
// OmErrC_ok in either case, so it does not tell how many were changed.
int OmFinanceDisplay::perform_action(ZaZorad& ririz, int action, const OmIdList& ids, int id)
{
    for (int i = 0; i < ids.size(); ++i) {
        OmDTransaction* t = ririz.fin().get_transaction_by_id(ids[i].m_id);
        if (t == nullptr) {
            continue;
        }
        switch (action) {
        case E_Clear:
            // The id must be a side of the transaction as well as clearable, because the same
            // number is tried first as an account and then as a budget.
            if ((names_account(*t, id) && t->can_clear_account(id)) ||
                (names_budget(*t, id) && t->can_clear_budget(id))) {
                t->set_state(id, OmDTransaction::E_Cleared, true);
            }
            break;
        case E_Unclear:
            if ((names_account(*t, id) && t->can_unclear_account(id)) ||
                (names_budget(*t, id) && t->can_unclear_budget(id))) {
                // Unclearing goes to E_New whatever the state was before clearing; the earlier one
                // is not restored.
                t->set_state(id, OmDTransaction::E_New, true);
            }
            break;
        case E_Estimate:
            if (t->get_state(id) == OmDTransaction::E_Planned) {
                t->set_planned(false);
            }
            break;
        case E_Paid:
            t->set_paid(true);
            break;
        // Edit and delete end up here and change nothing.
        default:
            break;
        }
    }
    return OmErrC_ok;
}

// Looks for an account first and for a budget only if there is none. The state is added in
// brackets after the name, except for state 0; an id that names neither yields an empty string,
// without a state.
std::string OmFinanceDisplay::account_state(const ZaZorad& ririz, int object_id, int state)
{
    const OmFinanceMgr& fin = ririz.finC();
    std::string name;
    if (const OmDAccount* a = fin.get_account_by_id(object_id)) {
        name = a->get_name();
    } else if (const OmDBudget* b = fin.get_budget_by_id(object_id)) {
        name = b->get_name();
    }
    if (!name.empty() && state != 0) {
        name += " (" + OmDTransaction::state_to_str(state) + ")";
    }
    return name;
}

// Describes the two ends of a transaction, an id of 0 or more meaning that a side is set. Two
// accounts read "Current to Savings" and leave the budgets out; one account reads "To
// Current/Food", with the budget of the same side; without an account the two budgets are named.
std::string OmFinanceDisplay::account_budget_details(const ZaZorad& ririz, const OmDTransaction& t)
{
    const OmFinanceMgr& fin = ririz.finC();
    const bool to = t.get_toaccount() >= 0;
    const bool from = t.get_fromaccount() >= 0;
    if (to && from) {
        return fin.get_account_name(t.get_fromaccount()) + " to " +
               fin.get_account_name(t.get_toaccount());
    }
    if (to) {
        return "To " + fin.get_account_name(t.get_toaccount()) + "/" +
               fin.get_budget_name(t.get_tobudget());
    }
    if (from) {
        return "From " + fin.get_account_name(t.get_fromaccount()) + "/" +
               fin.get_budget_name(t.get_frombudget());
    }
    return fin.get_budget_name(t.get_frombudget()) + " to " + fin.get_budget_name(t.get_tobudget());
}

std::string OmFinanceDisplay::account_summary(ZaZorad& ririz, int account_id, bool narrow)
{
    const OmDAccount* a = ririz.finC().get_account_by_id(account_id);
    if (a == nullptr) {
        return empty_page();
    }
    // Must run before the figures are read, or the page could show totals from before the latest
    // changes. The account was looked up earlier and is used afterwards, so recalculation has to
    // update it in place.
    ririz.recalculate(OmDatabase::E_RecalcChanges);
    std::vector<std::pair<std::string, std::string>> lines{
        {"Balance", currency(a->get_balance())},
        {"Cleared", currency(a->get_cleared())},
    };
    // Left out when zero, so the number of columns or rows varies from one account to another.
    if (!a->get_upcoming().is_zero()) {
        lines.emplace_back("Upcoming", currency(a->get_upcoming()));
    }
    std::string after;
    if (a->is_below_limit()) {
        after = "The account balance is below the limit of " + currency(a->get_limit()) +
                ". Edit account to set limit.";
    }
    return summary_page(a->get_name(), lines, narrow, after);
}

std::string OmFinanceDisplay::budget_summary(ZaZorad& ririz, int budget_id, bool narrow)
{
    const OmDBudget* b = ririz.finC().get_budget_by_id(budget_id);
    if (b == nullptr) {
        return empty_page();
    }
    const std::string label = omparam()->get_system_value(C_BudgetBreakdown);
    ririz.recalculate(OmDatabase::E_RecalcChanges);
    std::vector<std::pair<std::string, std::string>> lines{{"Balance", currency(b->get_balance())}};
    // A breakdown equal to the balance would only repeat it and gets no line of its own.
    if (b->get_breakdown() != b->get_balance()) {
        lines.emplace_back(label, currency(b->get_breakdown()));
    }
    lines.emplace_back("Cleared", currency(b->get_cleared()));
    if (!b->get_upcoming().is_zero()) {
        lines.emplace_back("Upcoming", currency(b->get_upcoming()));
    }
    // Without a limit there is no budget line and no interval either. The first value joins two
    // amounts, as in "40 Limit 100", where 40 is the balance of the current interval.
    if (b->has_limit()) {
        lines.emplace_back("Budget", currency(b->get_current_balance()) + " Limit " +
                                         currency(b->get_limit()));
        const OmDateSlot& interval = b->get_current_interval();
        lines.emplace_back("Interval", interval.m_start.to_string("%D") + " to " +
                                           interval.m_end.to_string("%D"));
    }
    return summary_page(b->get_name(), lines, narrow, std::string());
}

// Builds a two-column table of the fields that are set. The amount is the one line that is always
// there.
std::string OmFinanceDisplay::transaction_details(ZaZorad& ririz, int transaction_id)
{
    const OmDTransaction* t = ririz.finC().get_transaction_by_id(transaction_id);
    if (t == nullptr) {
        return empty_page();
    }
    OmMarkupPage page(false);
    auto* table = new OmMarkupTable;
    int row = 0;
    // Advances row only when a line is written, so omitted fields leave no gaps. It returns the
    // value cell for callers that want to add to it, and captures row by reference, which ties it
    // to this function.
    const auto line = [&](const std::string& label, const std::string& value) {
        table->set_cell(label, 0, row);
        OmMarkupTableCell* cell = table->set_cell(value, 1, row);
        ++row;
        return cell;
    };
    if (!t->get_summary().empty()) {
        line("Description", t->get_summary());
    }
    if (!t->get_organisation().empty()) {
        line("Organisation", t->get_organisation());
    }
    if (t->get_time().is_ok()) {
        line("Time", t->get_time().to_string("%C"));
    }
    const OmDateRepeat& rule = t->get_repeat();
    // The text comes from the rule itself, and an empty one means there is no repeat to show. The
    // two range limits below are tested separately, so a rule may show a start without an end.
    const std::string repeat = rule.to_natural(t);
    if (!repeat.empty()) {
        line("Repeat", repeat);
    }
    if (rule.is_repeating() && rule.get_range_start().is_ok()) {
        line("From", rule.get_range_start().to_string("%C"));
    }
    if (rule.is_repeating() && rule.get_range_end().is_ok()) {
        line("Until", rule.get_range_end().to_string("%C"));
    }
    if (t->get_linked_repeat() >= 0) {
        // The linked transaction may no longer be found, in which case the line is left out.
        if (const OmDTransaction* of = ririz.finC().get_transaction_by_id(t->get_linked_repeat())) {
            OmMarkupTableCell* cell = line("Repeat Of", of->get_summary());
            if (cell != nullptr) {
                // The anchor carries the id of the linked transaction, while the visible text is
                // its summary.
                cell->m_paragraph.set_anchor(std::to_string(of->get_id()));
            }
        }
    }
    line("Amount", currency(t->get_amount()));
    const std::pair<const char*, int> sides[] = {
        {"From Account", t->get_fromaccount()},
        {"To Account", t->get_toaccount()},
        {"From Budget", t->get_frombudget()},
        {"To Budget", t->get_tobudget()},
    };
    for (const auto& [label, side] : sides) {
        if (side >= 0) {
            // The state is asked for by the id of each side, so an account can show as cleared
            // while the budget of the same transaction does not.
            line(label, account_state(ririz, side, t->get_state(side)));
        }
    }
    if (!t->get_text().empty()) {
        line("Notes", t->get_text());
    }
    page.append(table);
    return OmHtmlRenderer::to_string(page);
}
