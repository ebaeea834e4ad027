// Shared by the finance screen benchmarks: a book of transactions spread
// over ten years, and the program entry that sets up the screens' world.
#pragma once

#include "LibCore/error/omerror.h"
#include "LibCore/ommemory.h"
#include "LibDate/date/omdateutils.h"
#include "LibDate/date/omlocale.h"
#include "RovOzazo/qt/finance/omdtranseditqt.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "RovOzazo/ririz/zazorad.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace benchfinance
{

struct Book {
    std::unique_ptr<ZaZorad> ririz;
    std::vector<int> accounts;
};

// count transactions, one in five income, over ten budgets and the given
// accounts ("Cheque" when there is one), newest last; with clear_half the
// older half is cleared.
inline Book make_book(int count, int accounts, unsigned seed, bool clear_half)
{
    Book b;
    b.ririz = std::make_unique<ZaZorad>("Zizev");
    b.ririz->create("", false);
    OmFinanceMgr& fin = b.ririz->fin();
    for (int i = 0; i < accounts; ++i) {
        OmDAccount* a = nullptr;
        fin.create_account(a);
        a->set_name(accounts == 1 ? "Cheque" : "Account " + std::to_string(accounts - 1 - i));
        b.accounts.push_back(a->get_id());
    }
    std::vector<int> budgets;
    for (int i = 0; i < 10; ++i) {
        OmDBudget* budget = nullptr;
        fin.create_budget(budget);
        budget->set_name("Budget " + std::to_string(i));
        budgets.push_back(budget->get_id());
    }
    std::mt19937 random(seed);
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
        const int account =
            accounts == 1 ? b.accounts[0] : b.accounts[random() % b.accounts.size()];
        const int budget = budgets[random() % budgets.size()];
        if (income) {
            t->set_toaccount(account);
            t->set_tobudget(budget);
        } else {
            t->set_fromaccount(account);
            t->set_frombudget(budget);
        }
        if (clear_half && i < count / 2) {
            t->set_state(account, OmDTransaction::E_Cleared, true);
        }
    }
    b.ririz->recalculate(OmDatabase::E_RecalcAll);
    return b;
}

// The program entry: offscreen, a home of its own, a fixed clock and a
// dollar currency.
inline int run(int argc, char** argv)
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

} // namespace benchfinance
