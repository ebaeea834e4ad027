// The finance manager's report helpers: the breakdown choices, the one that
// suits the span of the book, and the yearly and monthly summary page of
// the finance overview.
#include "LibCore/error/omerror.h"
#include "LibCore/textstr/format.h"
#include "LibCore/textstr/number.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDatabase/db/query/omqueryresult.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omduration.h"
#include "LibDate/date/omlocale.h"
#include "LibMarkup/html/omhtmlrenderer.h"
#include "LibMarkup/markup/ommarkuppage.h"
#include "LibMarkup/markup/ommarkupparagraph.h"
#include "LibMarkup/markup/ommarkuptable.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omfinancedata.h"
#include "omfinancemgr.h"
#include "omfinancequery.h"

#include <algorithm>
#include <utility>

namespace
{

// Builds what the finance reports show. The summary page makes one pass for years and one for
// months: it dates seven periods, adds expenses and income up in them, and lets largest_first and
// add_largest show the biggest entries of the current period. The query builder instead turns a
// breakdown choice into start, end and step texts, using periods_back to find how far back the
// start must lie, and runs them through an OmFinanceQuery. The breakdown lists and the suggested
// breakdown return the same constants that the query builder compares against.
std::string report_currency(OmMoney value)
{
    return omlocale()->to_currency(value.to_double(), std::string(), std::string());
}

// Largest first; equal amounts in the reverse of container order, as the
// pointer array's insertion sort leaves them.
void largest_first(std::vector<const OmDTransaction*>& list)
{
    // The reversal turns ties round, because the stable sort then keeps equal amounts in the order
    // it finds them. Amounts 5, 9, 5 at places 0, 1, 2 come out as places 1, 2, 0.
    std::reverse(list.begin(), list.end());
    std::stable_sort(list.begin(), list.end(),
                     [](const OmDTransaction* a, const OmDTransaction* b) {
                         return OmDTransaction::compare_amount(*b, *a);
                     });
}

// The heading is a date pattern whose %Y or %B is filled in from today, so the list must hold
// entries of the current year or month for the heading to be true. An empty list adds neither
// heading nor table.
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
        table->set_cell(report_currency(list[i]->get_amount()), 2, row);
    }
    page.append(table);
}

// Periods a report reaches back at most, whatever the first date says: a
// mistyped year 0201 must not make thousands of columns (the query engine
// refuses a range of more than 1000).
constexpr int C_MaxPeriodsBack = 990;

// " +-n years" (or months) for the smallest n whose date, read from base
// followed by it, lies before first. The search stops at the periods the
// span can hold and at C_MaxPeriodsBack, and at a date that does not read,
// so it ends whatever the date reader gives.
std::string periods_back(const std::string& base, const char* unit, int span_limit,
                         const OmDate& first)
{
    const int limit = std::min(span_limit, C_MaxPeriodsBack);
    std::string back;
    for (int n = 1;; ++n) {
        back = om_sprintf(" +-%d %s", n, unit);
        const OmDate date = OmDateUtils::read_date(base + back, nullptr, nullptr);
        // Strictly before, so a first date exactly on a boundary takes one period more. With base
        // 1-Jan in 2024 and a first date of 15-Mar-2021, n = 1 and 2 give 2023 and 2022, and n = 3
        // gives 1-Jan-2021, which ends the search with " +-3 years".
        if (date < first) {
            break;
        }
        // Tested after the comparison, so reaching the limit with a date that does lie before
        // first is not logged. The text of this last n is still returned, and the report starts
        // there.
        if (!date.is_ok() || n >= limit) {
            omlog(OMLOC, "The report reaches back %d %s only.", n, unit);
            break;
        }
    }
    return back;
}

} // namespace

std::vector<std::string> OmFinanceMgr::breakdown_options(bool with_all_time)
{
    std::vector<std::string> options;
    if (with_all_time) {
        options.push_back(C_ReportAllTime);
    }
    // Pointers, because a list of strings would copy each text into the list and then again into
    // options. The order here is the order returned.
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
    // A longer span gets a coarser step, which holds down the number of columns: 99 days make
    // about 100 daily ones and 999 days about 143 weekly ones; from 1000 days on the step is a
    // month.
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
            // The end is the first day of the following period less one day, which needs no table
            // of month lengths: 1 March less a day is 28 or 29 February as the year requires. In
            // 2024 the yearly i = 0 gives 1-Jan-2025 less a day, 31-Dec-2024.
            OmDate end = OmDateUtils::read_date(
                years ? om_sprintf("12:00AM +-%d Year +1 Year 1-Jan +-1 Day", i)
                      : om_sprintf("12:00AM +-%d Months +1 Month 1st +-1 Day", i),
                nullptr, nullptr);
            // Whatever order the two texts read in, the slot must not end before it starts, as
            // within() is asked of it below.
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
            // Any other type counts as neither spent nor earned and stays out of both totals and
            // lists.
            if (type != OmDTransaction::C_Expense && type != OmDTransaction::C_Income) {
                continue;
            }
            for (int i = 0; i < C_Periods; ++i) {
                if (!periods[i].within(t->get_date())) {
                    continue;
                }
                (type == OmDTransaction::C_Expense ? spent : income)[i] += t->get_amount();
                // Period 0 is the current one, the same that add_largest names in its headings.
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
                // Periods that ended by the first date get no row. Ends move back as i grows, so
                // the skipped rows are the last ones and using i as the row leaves no gap. In
                // 2024, with a first date in March 2022, i = 0 to 2 are shown.
                if (!(periods[i].m_end > first)) {
                    continue;
                }
                table->set_cell(periods[i].m_end.to_string(years ? "%Y" : "%b-%Y"), 0, i);
                table->set_cell(report_currency(spent[i]), 1, i);
                table->set_cell(report_currency(income[i]), 2, i);
                table->set_cell(report_currency(income[i] - spent[i]), 3, i);
            }
            page.append(table);
        }
        add_largest(page, expenses, years ? "Largest expenses for %Y" : "Largest expenses for %B",
                    5);
        add_largest(page, incomes, years ? "Largest income for %Y" : "Largest income for %B", 3);
    }
    return OmHtmlRenderer::to_string(page);
}

int OmFinanceMgr::execute_query(bool accounts, int id, const std::string& kind,
                                const std::string& breakdown, OmQueryResult& result) const
{
    // The query gathers the book once; its first date is the report's.
    OmFinanceQuery query;
    query.pre_group(&m_ririz);
    const OmDate first = query.get_first_date();
    // A book without a valid first date gives the default result and counts as success, before any
    // range is worked out.
    if (!first.is_ok()) {
        result.set_defaults(true);
        return OmErrC_ok;
    }
    const OmDate now = OmDateUtils::now();
    // A first date in the future would make the span negative; it counts as no days, which leaves
    // a limit of two periods.
    const std::int64_t days = std::max<std::int64_t>(0, (now - first).get_days());
    const int span_years =
        static_cast<int>(std::min<std::int64_t>(days / 365 + 2, C_MaxPeriodsBack));
    // Dividing by the shortest month can't give too few: 800 days give 28 + 2 = 30 months, though
    // they span about 26. The minimum is taken in 64 bits, so the cast to int cannot overflow.
    const int span_months =
        static_cast<int>(std::min<std::int64_t>(days / 28 + 2, C_MaxPeriodsBack));
    // The base must name the same moment as the start text built below, or the n found here would
    // not bring that start before the first date.
    const std::string years_back =
        periods_back(breakdown == C_ReportAnnualByYear ? "1-Jan 12:00AM" : "now 12:00AM +1d",
                     "years", span_years, first);
    const std::string months_back =
        periods_back(breakdown == C_ReportMonthlyByMonth ? "12:00AM 1st" : "now 12:00AM +1d",
                     "months", span_months, first);

    // These values serve C_ReportAnnualFromNow and any other breakdown no branch below names.
    // Starting from tomorrow makes whole years end with today: on 10-Jun-2024 with three years
    // back, the range runs from 11-Jun-2021 to the last second of 10-Jun-2024.
    std::string start = "now 12:00AM +1d " + years_back;
    std::string end = "now 23:59:59";
    std::string step = "1 year";
    std::string pattern = "%D";
    if (breakdown == C_ReportAnnualByYear) {
        // The end is next 1 January, so the current year is a full step too: three years back from
        // 2024 gives 1-Jan-2021 to 1-Jan-2025, four steps.
        start = "12:00AM 1-Jan " + years_back;
        end = "12:00AM 1-Jan +1 year";
        pattern = "%Y";
    } else if (breakdown == C_ReportMonthlyFromNow) {
        start = "now 12:00AM +1d" + months_back;
        step = "1 month";
    } else if (breakdown == C_ReportMonthlyByMonth) {
        start = "12:00AM 1st " + months_back;
        end = "12:00AM +1 Month 1st";
        step = "1 month";
        pattern = "%b-%Y";
    } else if (breakdown == C_ReportWeekly) {
        // Only the % fields are filled in here; the weekday and the time stay in the text for the
        // query's own date reading.
        start = first.to_string("%d-%b-%Y Mon 12:00AM");
        end = now.to_string("%d-%b-%Y Sun 23:59:59");
        step = "1 week";
    } else if (breakdown == C_ReportDaily) {
        start = first.to_string("%d-%b-%Y 12:00AM");
        end = now.to_string("%d-%b-%Y 23:59:59");
        step = "1 day";
    }

    const std::string label = accounts ? "Account" : "Budget";
    const std::string& name =
        accounts ? OmFinanceQuery::C_AccountName : OmFinanceQuery::C_BudgetName;
    std::string source = accounts ? ZaZorad::C_AccountTag : ZaZorad::C_BudgetTag;
    std::string figure = accounts ? OmFinanceQuery::C_AccountTotal : OmFinanceQuery::C_BudgetTotal;
    if (kind == C_ReportExpenses) {
        figure = accounts ? OmFinanceQuery::C_AccountExpense : OmFinanceQuery::C_BudgetExpense;
    } else if (kind == C_ReportIncome) {
        figure = accounts ? OmFinanceQuery::C_AccountIncome : OmFinanceQuery::C_BudgetIncome;
    }
    // The id of the book itself asks for the figure over the whole database, so both fields and
    // the condition must name the database tag instead of an account or budget tag.
    if (id == m_ririz.get_id()) {
        source = OmDatabase::C_DatabaseTag;
    }
    // Only constants, numbers and formatted dates go into the text, never a
    // name the user typed.
    const std::string indent(7, ' ');
    std::string text;
    text += "Field: Title=" + label + ", Value=" + name + ", From=" + source + ";\n";
    text += "Field: Title=\"" + pattern + "\", " + indent + "Value=" + figure + ",\n";
    text += indent + "From=" + source + ",\n";
    text += indent + "RangeType=Date,\n";
    text += indent + "RangeStart=\"" + start + "\",\n";
    text += indent + "RangeEnd=\"" + end + "\",\n";
    text += indent + "RangeDiv=\"" + step + "\";\n";
    text += "Condition: ID=" + om_int_to_string(id, std::string()) + ",\n";
    text += indent + "From=" + source + ";\n";

    query.set_text(text);
    OM_PROPAGATE(query.parse(false, nullptr));
    // A result of its own, so that a query that fails to parse or run leaves the caller's
    // untouched.
    OmQueryResult fresh;
    OM_PROPAGATE(query.execute(m_ririz, fresh));
    result = fresh;
    return OmErrC_ok;
}
