// The finance manager's report helpers: the breakdown choices, the one that
// suits the span of the book, and the yearly and monthly summary page of
// the finance overview.
#include "LibCore/textstr/format.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "omfinancedata.h"
#include "omfinancemgr.h"

#include <algorithm>
#include <utility>

namespace
{

std::string currency(OmMoney value)
{
    return omlocale()->to_currency(value.to_double(), std::string(), std::string());
}

// Largest first; equal amounts in the reverse of container order, as the
// pointer array's insertion sort leaves them.
void largest_first(std::vector<const OmDTransaction*>& list)
{
    std::reverse(list.begin(), list.end());
    std::stable_sort(list.begin(), list.end(),
                     [](const OmDTransaction* a, const OmDTransaction* b) {
                         return OmDTransaction::compare_amount(*b, *a);
                     });
}

void add_largest(OmMarkupPage& page, const std::vector<const OmDTransaction*>& list,
                 const std::string& heading, std::size_t rows)
{
    if (list.empty()) {
        return;
    }
    page.add_paragraphs(" ");
    page.append(new OmMarkupParagraph(OmDateUtils::now().to_string(heading), 3, 0));
    auto* table = new OmMarkupTable;
    table->set_title("Date", 0);
    table->set_title("Details", 1);
    table->set_title("Amount", 2);
    for (std::size_t i = 0; i < list.size() && i < rows; ++i) {
        const int row = static_cast<int>(i);
        table->set_cell(list[i]->get_time().to_string("%D"), 0, row);
        table->set_cell(list[i]->get_comb_details(), 1, row);
        table->set_cell(currency(list[i]->get_amount()), 2, row);
    }
    page.append(table);
}

} // namespace

std::vector<std::string> OmFinanceMgr::breakdown_options(bool with_all_time)
{
    std::vector<std::string> options;
    if (with_all_time) {
        options.push_back(C_ReportAllTime);
    }
    for (const std::string* text :
         {&C_ReportAnnualFromNow, &C_ReportAnnualByYear, &C_ReportMonthlyFromNow,
          &C_ReportMonthlyByMonth, &C_ReportWeekly, &C_ReportDaily}) {
        options.push_back(*text);
    }
    return options;
}

std::string OmFinanceMgr::preferred_breakdown() const
{
    const OmDateSlot range = date_range();
    const std::int64_t days = (range.m_end - range.m_start).get_days();
    if (days <= 99) {
        return C_ReportDaily;
    }
    return days <= 999 ? C_ReportWeekly : C_ReportMonthlyFromNow;
}

std::string OmFinanceMgr::get_summary_text(bool yearly, bool monthly) const
{
    OmMarkupPage page(false);
    const OmDate first = date_range().m_start;
    for (int pass = 0; pass < 2; ++pass) {
        const bool years = pass == 0;
        if (!(years ? yearly : monthly)) {
            continue;
        }
        page.append(new OmMarkupParagraph(years ? "Yearly Summary" : "Monthly Summary", 2, 0));
        page.add_paragraphs(" ");
        constexpr int C_Periods = 7;
        OmDateSlot periods[C_Periods];
        OmMoney spent[C_Periods];
        OmMoney income[C_Periods];
        for (int i = 0; i < C_Periods; ++i) {
            OmDate start = OmDateUtils::read_date(years ? om_sprintf("12:00AM +-%d Year 1-Jan", i)
                                                        : om_sprintf("12:00AM +-%d Months 1st", i),
                                                  nullptr, nullptr);
            OmDate end = OmDateUtils::read_date(
                years ? om_sprintf("12:00AM +-%d Year +1 Year 1-Jan +-1 Day", i)
                      : om_sprintf("12:00AM +-%d Months +1 Month 1st +-1 Day", i),
                nullptr, nullptr);
            if (end < start) {
                std::swap(start, end);
            }
            periods[i] = OmDateSlot(start, end);
        }
        std::vector<const OmDTransaction*> expenses;
        std::vector<const OmDTransaction*> incomes;
        for (const OmDTransaction* t : m_data.m_transactions.get_objects()) {
            if (t->get_obj_state() == OmDBObject::E_StateDeleted) {
                continue;
            }
            const int type = t->get_transtype();
            if (type != OmDTransaction::C_Expense && type != OmDTransaction::C_Income) {
                continue;
            }
            for (int i = 0; i < C_Periods; ++i) {
                if (!periods[i].within(t->get_date())) {
                    continue;
                }
                (type == OmDTransaction::C_Expense ? spent : income)[i] += t->get_amount();
                if (i == 0) {
                    (type == OmDTransaction::C_Expense ? expenses : incomes).push_back(t);
                }
            }
        }
        largest_first(expenses);
        largest_first(incomes);
        if (first.is_ok()) {
            auto* table = new OmMarkupTable;
            table->set_title("Time", 0);
            table->set_title("Spent", 1);
            table->set_title("Income", 2);
            table->set_title("Saved", 3);
            for (int i = 0; i < C_Periods; ++i) {
                if (!(periods[i].m_end > first)) {
                    continue;
                }
                table->set_cell(periods[i].m_end.to_string(years ? "%Y" : "%b-%Y"), 0, i);
                table->set_cell(currency(spent[i]), 1, i);
                table->set_cell(currency(income[i]), 2, i);
                table->set_cell(currency(income[i] - spent[i]), 3, i);
            }
            page.append(table);
        }
        add_largest(page, expenses, years ? "Largest expenses for %Y" : "Largest expenses for %B",
                    5);
        add_largest(page, incomes, years ? "Largest income for %Y" : "Largest income for %B", 3);
    }
    return OmHtmlRenderer::to_string(page);
}
