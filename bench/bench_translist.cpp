// The transaction list of the finance screens offscreen, with one account
// holding 1k, 10k, 30k and 100k transactions: the first fill, and a refill
// that keeps a selected row (what every change of the finance data runs);
// then the transaction editor: opening it, and the fill on leaving the payee.
#include "LibCore/error/omerror.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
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

struct Book {
    std::unique_ptr<ZaZorad> ririz;
    int account = -1;
    std::vector<int> ids;
};

// count transactions of one account over ten years up to now, the older
// half cleared, most with a budget.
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
    OmDBudget* food = nullptr;
    fin.create_budget(food);
    food->set_name("Food");
    std::mt19937 random(62);
    const OmDate now = OmDateUtils::now();
    for (int i = 0; i < count; ++i) {
        const bool income = i % 5 == 0;
        OmDTransaction* t = nullptr;
        fin.create_transaction(t, income ? 'I' : 'E');
        t->set_summary("Transaction " + std::to_string(i));
        t->set_organisation("Payee " + std::to_string(random() % 500));
        t->set_amount(OmMoney::from_cents(static_cast<long long>(random() % 20000)));
        const std::int64_t back = static_cast<std::int64_t>(count - i) * 3650 * 86400 / count;
        t->set_time(OmDateSlot(now - OmDuration(back)));
        if (income) {
            t->set_toaccount(b.account);
        } else {
            t->set_fromaccount(b.account);
            t->set_frombudget(food->get_id());
        }
        // In date order already: the list shows them as given.
        b.ids.push_back(t->get_id());
        if (i < count / 2) {
            t->set_state(b.account, OmDTransaction::E_Cleared, true);
        }
    }
    return b;
}

void BM_TransListFill(benchmark::State& state)
{
    Book b = make_book(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        OmDTransListQt list;
        list.resize(1000, 700);
        list.initialise(*b.ririz, b.account, b.ids, 0.0, false, true, false, true, "");
        list.update_display();
    }
    state.counters["rows"] = static_cast<double>(b.ids.size());
}
BENCHMARK(BM_TransListFill)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

void BM_TransListRefill(benchmark::State& state)
{
    Book b = make_book(static_cast<int>(state.range(0)));
    OmDTransListQt list;
    list.resize(1000, 700);
    list.show();
    list.initialise(*b.ririz, b.account, b.ids, 0.0, false, true, false, true, "");
    list.update_display();
    // A row in the middle stays selected over every refill.
    list.transactionList->m_selected.add(OmId(b.ids[b.ids.size() / 2], -1, -1));
    for (auto _ : state) {
        list.update_display();
    }
    state.counters["selected"] = static_cast<double>(list.transactionList->selectedItems().size());
}
BENCHMARK(BM_TransListRefill)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(30000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// Opening the transaction editor on a new expense: the page with its
// completion lists of every earlier description and payee.
void BM_TransEditOpen(benchmark::State& state)
{
    Book b = make_book(static_cast<int>(state.range(0)));
    OmFinanceMgr& fin = b.ririz->fin();
    for (auto _ : state) {
        state.PauseTiming();
        OmDTransaction* t = nullptr;
        fin.create_transaction(t, 'E');
        b.ririz->edit_object(t->get_id(), true, -1);
        state.ResumeTiming();
        {
            OmDTransEditQt page(*b.ririz, *t, true, nullptr);
            page.update_display();
        }
        state.PauseTiming();
        b.ririz->revert_object(t->get_id());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TransEditOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Leaving the payee: the sides and amount filled from the latest similar
// transaction.
void BM_TransAutoFill(benchmark::State& state)
{
    Book b = make_book(static_cast<int>(state.range(0)));
    OmFinanceMgr& fin = b.ririz->fin();
    OmDTransaction* t = nullptr;
    fin.create_transaction(t, 'E');
    b.ririz->edit_object(t->get_id(), true, -1);
    OmDTransEditQt page(*b.ririz, *t, true, nullptr);
    page.update_display();
    int n = 0;
    for (auto _ : state) {
        page.detailsField->set_text("Transaction " + std::to_string(n % 1000), false);
        page.organisationField->set_text("Payee " + std::to_string(n % 500), false);
        ++n;
        page.on_organisationField_editingFinished();
    }
    b.ririz->revert_object(t->get_id());
}
BENCHMARK(BM_TransAutoFill)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return benchfinance::run(argc, argv);
}
