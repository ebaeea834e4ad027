// The finance pages offscreen over a book of 10k and 100k transactions spread
// over ten years, all of them in one account and across ten budgets: the
// account pane redisplaying after a keystroke in its filter, the overview
// page, and the account's graph panel.
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/finance/omdaccountqt.h"
#include "RovOzazo/qt/finance/omdfinoverviewqt.h"
#include "RovOzazo/qt/finance/omdtranseditqt.h"
#include "RovOzazo/qt/finance/omdtranslistqt.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/zazorad.h"

#include "benchfinance.h"
#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

// One account, its older half cleared.
benchfinance::Book make_book(int count)
{
    return benchfinance::make_book(count, 1, 61, true);
}

// One keystroke each: "Payee 12" and back to "Payee 1", about 2% and 22% of
// the account's transactions.
void BM_PaneFilterKeystroke(benchmark::State& state)
{
    benchfinance::Book b = make_book(static_cast<int>(state.range(0)));
    OmDAccountQt pane(nullptr);
    pane.resize(1000, 700);
    pane.show();
    pane.initialise(*b.ririz, b.accounts[0]);
    pane.update_display();
    pane.filterEdit->setText("Payee 1");
    int n = 0;
    for (auto _ : state) {
        pane.filterEdit->setText(++n % 2 == 1 ? "Payee 12" : "Payee 1");
    }
    state.counters["rows"] =
        static_cast<double>(pane.transactionList->transactionList->topLevelItemCount());
}
BENCHMARK(BM_PaneFilterKeystroke)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FinOverview(benchmark::State& state)
{
    benchfinance::Book b = make_book(static_cast<int>(state.range(0)));
    OmDFinOverviewQt page(nullptr);
    page.resize(1000, 700);
    page.show();
    page.initialise(*b.ririz);
    for (auto _ : state) {
        page.update_display();
    }
}
BENCHMARK(BM_FinOverview)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The graph panel of the account holding every transaction.
void BM_PaneGraph(benchmark::State& state)
{
    benchfinance::Book b = make_book(static_cast<int>(state.range(0)));
    OmDAccountQt pane(nullptr);
    pane.resize(1000, 700);
    pane.show();
    pane.initialise(*b.ririz, b.accounts[0]);
    for (auto _ : state) {
        pane.update_graph();
    }
}
BENCHMARK(BM_PaneGraph)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchfinance::run(argc, argv);
}
