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
#include "benchmain.h"

#include <QApplication>
#include <QComboBox>
#include <QTemporaryDir>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{

std::unique_ptr<ZaZorad> make_book(int count)
{
    auto ririz = std::make_unique<ZaZorad>("Zizev");
    ririz->create("", false);
    OmFinanceMgr& fin = ririz->fin();
    std::vector<int> accounts;
    std::vector<int> budgets;
    for (int i = 0; i < 20; ++i) {
        OmDAccount* a = nullptr;
        fin.create_account(a);
        a->set_name("Account " + std::to_string(19 - i));
        accounts.push_back(a->get_id());
    }
    for (int i = 0; i < 10; ++i) {
        OmDBudget* b = nullptr;
        fin.create_budget(b);
        b->set_name("Budget " + std::to_string(i));
        budgets.push_back(b->get_id());
    }
    std::mt19937 random(62);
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
        const int account = accounts[random() % accounts.size()];
        const int budget = budgets[random() % budgets.size()];
        if (income) {
            t->set_toaccount(account);
            t->set_tobudget(budget);
        } else {
            t->set_fromaccount(account);
            t->set_frombudget(budget);
        }
    }
    ririz->recalculate(OmDatabase::E_RecalcAll);
    return ririz;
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
