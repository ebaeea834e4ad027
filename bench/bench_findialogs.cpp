// The finance search and spending summary dialogs offscreen, over a book of
// 1k, 10k and 100k transactions spread over ten years between 20 accounts
// and 10 budgets: a search that finds about a tenth of the book and lists
// it, and the summary table of every account by month with running totals
// and its graph.
#include "LibCore/error/omerror.h"
#include "LibDatabase/qt/schema/omqueryresultqt.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "RovOzazo/qt/finance/omdfinsearchqt.h"
#include "RovOzazo/qt/finance/omdfinsummaryqt.h"
#include "RovOzazo/qt/finance/omdtranseditqt.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/zazorad.h"

#include "benchfinance.h"
#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

// Twenty accounts named in reverse of their order.
std::unique_ptr<ZaZorad> make_book(int count)
{
    return std::move(benchfinance::make_book(count, 20, 62, false).ririz);
}

void BM_FinSearch(benchmark::State& state)
{
    auto ririz = make_book(static_cast<int>(state.range(0)));
    OmDFinSearchQt dialog(*ririz, "groceries", -1, nullptr);
    dialog.resize(333, 703);
    for (auto _ : state) {
        dialog.search_pressed();
    }
    state.counters["found"] = static_cast<double>(dialog.get_found().size());
}
BENCHMARK(BM_FinSearch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FinSummaryTenYears(benchmark::State& state)
{
    auto ririz = make_book(static_cast<int>(state.range(0)));
    OmDFinSummaryQt dialog(*ririz, -1, nullptr);
    dialog.resize(1068, 728);
    dialog.breakdownCombo->blockSignals(true);
    dialog.breakdownCombo->setCurrentText("Monthly by month");
    dialog.breakdownCombo->blockSignals(false);
    for (auto _ : state) {
        dialog.run_query();
    }
    state.counters["columns"] = static_cast<double>(dialog.queryResult->get_columns());
}
BENCHMARK(BM_FinSummaryTenYears)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchfinance::run(argc, argv);
}
