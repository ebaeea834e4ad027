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
#include "benchmain.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

struct Book {
    std::unique_ptr<ZaZorad> ririz;
    int account = -1;
};

Book make_book(int count)
{
    Book b;
    b.ririz = std::make_unique<ZaZorad>("Zizev");
    b.ririz->create("", false);
    OmFinanceMgr& fin = b.ririz->fin();
    OmDAccount* a = nullptr;
    fin.create_account(a);
    a->set_name("Cheque");
    b.account = a->get_id();
    std::vector<int> budgets;
    for (int i = 0; i < 10; ++i) {
        OmDBudget* budget = nullptr;
        fin.create_budget(budget);
        budget->set_name("Budget " + std::to_string(i));
        budgets.push_back(budget->get_id());
    }
    std::mt19937 random(61);
    const OmDate now = OmDateUtils::now();
    for (int i = 0; i < count; ++i) {
        const bool income = i % 5 == 0;
        OmDTransaction* t = nullptr;
        fin.create_transaction(t, income ? 'I' : 'E');
        t->set_summary((i % 10 == 0 ? "Groceries " : "Item ") + std::to_string(i));
        t->set_organisation("Payee " + std::to_string(random() % 500));
        t->set_amount(OmMoney::from_cents(static_cast<long long>(random() % 20000)));
        const std::int64_t back = static_cast<std::int64_t>(count - i) * 3650 * 86400 / count;
        t->set_time(OmDateSlot(now - OmDuration(back)));
        const int budget = budgets[random() % budgets.size()];
        if (income) {
            t->set_toaccount(b.account);
            t->set_tobudget(budget);
        } else {
            t->set_fromaccount(b.account);
            t->set_frombudget(budget);
        }
        if (i < count / 2) {
            t->set_state(b.account, OmDTransaction::E_Cleared, true);
        }
    }
    b.ririz->recalculate(OmDatabase::E_RecalcAll);
    return b;
}

// One keystroke each: "Payee 12" and back to "Payee 1", about 2% and 22% of
// the account's transactions.
void BM_PaneFilterKeystroke(benchmark::State& state)
{
    Book b = make_book(static_cast<int>(state.range(0)));
    OmDAccountQt pane(nullptr);
    pane.resize(1000, 700);
    pane.show();
    pane.initialise(*b.ririz, b.account);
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
    Book b = make_book(static_cast<int>(state.range(0)));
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
    Book b = make_book(static_cast<int>(state.range(0)));
    OmDAccountQt pane(nullptr);
    pane.resize(1000, 700);
    pane.show();
    pane.initialise(*b.ririz, b.account);
    for (auto _ : state) {
        pane.update_graph();
    }
}
BENCHMARK(BM_PaneGraph)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir home;
    qputenv("HOME", home.path().toLocal8Bit());
    om_keep_freed_memory();
    QApplication app(argc, argv);
    get_omerror()->set_action(OmErrAct_Return, 3);
    get_omerror()->set_stream(nullptr, 5);
    om_ririz_register_classes();
    OmDateUtils::set_clock([] { return 1799053200LL * 1000000LL; });
    omlocale()->set_currency("$");
    OmDTransEditQt::initialise_icons();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
