// The finance data at growing sizes: loading and saving ririz files of 10k
// and 100k transactions over 20 accounts and 30 budgets (MB/s, to compare
// with the database core's load), distributing every transaction into the
// sets of its accounts, budgets and the book (cold, and after one edit), and
// sorting a set's list of 1k, 10k and 100k transactions by date, beside the
// binary insertion sort of the pointer arrays whose order it keeps; and the
// recalculation, rollover, duplicate removal, completion, search and the
// monthly report.
#include "LibCore/error/omerror.h"
#include "LibDatabase/db/query/omqueryresult.h"
#include "LibDate/date/omdateutils.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/zazorad.h"
#include "benchhome.h"
#include "benchmain.h"
#include "benchririz.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace
{

QTemporaryDir* g_dir = nullptr;

constexpr int C_Accounts = 20;
constexpr int C_Budgets = 30;

// A ririz of the current version with the accounts, budgets and count
// transactions: incomes, expenses and transfers over ten years up to now,
// the older half cleared or locked as a balanced book has them.
std::unique_ptr<ZaZorad> make_book(int count)
{
    auto ririz = std::make_unique<ZaZorad>("Zizev");
    ririz->create("", false);
    OmFinanceMgr& fin = ririz->fin();
    std::vector<int> accounts;
    std::vector<int> budgets;
    for (int i = 0; i < C_Accounts; ++i) {
        OmDAccount* a = nullptr;
        fin.create_account(a);
        a->set_name("Account " + std::to_string(i));
        a->set_limit(OmMoney::from_cents(-50000));
        accounts.push_back(a->get_id());
    }
    for (int i = 0; i < C_Budgets; ++i) {
        OmDBudget* b = nullptr;
        fin.create_budget(b);
        b->set_name("Budget " + std::to_string(i));
        b->set_limit(OmMoney::from_cents(120000));
        budgets.push_back(b->get_id());
    }
    std::mt19937 random(30);
    const OmDate now = OmDateUtils::now();
    for (int i = 0; i < count; ++i) {
        const int kind = i % 10;
        const int type = kind < 3 ? 'I' : (kind < 9 ? 'E' : 'A');
        OmDTransaction* t = nullptr;
        fin.create_transaction(t, type);
        t->set_summary("Transaction " + std::to_string(i));
        t->set_organisation("Payee " + std::to_string(random() % 500));
        t->set_amount(OmMoney::from_cents(static_cast<long long>(random() % 200000)));
        const std::int64_t back = static_cast<std::int64_t>(count - i) * 3650 * 86400 / count;
        t->set_time(OmDateSlot(now - OmDuration(back)));
        const int account = accounts[random() % C_Accounts];
        const int budget = budgets[random() % C_Budgets];
        if (type == 'I') {
            t->set_toaccount(account);
            t->set_tobudget(budget);
        } else if (type == 'E') {
            t->set_fromaccount(account);
            t->set_frombudget(budget);
        } else {
            t->set_fromaccount(account);
            t->set_toaccount(accounts[random() % C_Accounts]);
        }
        if (i < count / 2) {
            t->set_state(account,
                         i < count / 3 ? OmDTransaction::E_Locked : OmDTransaction::E_Cleared,
                         true);
        }
    }
    return ririz;
}

std::string book_file(int count)
{
    const std::string file = g_dir->filePath(QString("f%1.omp").arg(count)).toStdString();
    if (!QFile::exists(QString::fromStdString(file))) {
        auto ririz = make_book(count);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        ririz->write(out, 0, true, "", -1);
    }
    return file;
}

void BM_FinanceLoad(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string file = book_file(count);
    om_bench_ririz_load(state, file, [](ZaZorad& ririz) {
        benchmark::DoNotOptimize(ririz.finC().get_ntransactions());
    });
    state.counters["transactions"] = count;
}
BENCHMARK(BM_FinanceLoad)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_FinanceSave(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto ririz = make_book(count);
    om_bench_ririz_write(state, *ririz);
    state.counters["transactions"] = count;
}
BENCHMARK(BM_FinanceSave)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Every set emptied and refilled from the book: what the first recalculation
// after a load or a pull does.
void BM_FinanceDistribute(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto ririz = make_book(count);
    OmFinanceMgr& fin = ririz->fin();
    for (auto _ : state) {
        fin.pull_complete();
        if (fin.recalculate(OmDatabase::E_RecalcChanges) != OmErrC_ok) {
            state.SkipWithError("recalculation failed");
            break;
        }
    }
    benchmark::DoNotOptimize(fin.get_balance());
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["transactions"] = count;
}
BENCHMARK(BM_FinanceDistribute)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One amount changed, then the figures rebuilt: the stable parts are kept.
void BM_FinanceRecalcAfterEdit(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto ririz = make_book(count);
    OmFinanceMgr& fin = ririz->fin();
    fin.recalculate(OmDatabase::E_RecalcChanges);
    OmDTransaction* last = fin.get_transaction_by_index(fin.get_ntransactions() - 1);
    long long cents = 100;
    for (auto _ : state) {
        last->set_amount(OmMoney::from_cents(++cents));
        if (fin.recalculate(OmDatabase::E_RecalcChanges) != OmErrC_ok) {
            state.SkipWithError("recalculation failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["transactions"] = count;
}
BENCHMARK(BM_FinanceRecalcAfterEdit)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A list of transactions in random date order (many on the same day).
struct SortInput {
    std::vector<std::unique_ptr<OmDTransaction>> owned;
    std::vector<OmDTransaction*> order;
};

const SortInput& sort_input(int count)
{
    static std::vector<std::pair<int, std::unique_ptr<SortInput>>> made;
    for (const auto& m : made) {
        if (m.first == count) {
            return *m.second;
        }
    }
    auto input = std::make_unique<SortInput>();
    std::mt19937 random(106);
    const OmDate now = OmDateUtils::now();
    for (int i = 0; i < count; ++i) {
        auto t = std::make_unique<OmDTransaction>();
        t->set_time(
            OmDateSlot(now - OmDuration(static_cast<std::int64_t>(random() % 3650) * 86400)));
        input->order.push_back(t.get());
        input->owned.push_back(std::move(t));
    }
    made.emplace_back(count, std::move(input));
    return *made.back().second;
}

void fill(OmPtrArray<OmDTransaction>& array, const SortInput& input)
{
    array.clear();
    for (OmDTransaction* t : input.order) {
        array.push_back(t);
    }
}

void BM_SetSort(benchmark::State& state)
{
    const SortInput& input = sort_input(static_cast<int>(state.range(0)));
    OmPtrArray<OmDTransaction> array(false);
    for (auto _ : state) {
        state.PauseTiming();
        fill(array, input);
        state.ResumeTiming();
        OmDTransactionSet::sort_range(array, &OmDTransaction::compare_date, 0, -1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_SetSort)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The pointer array's own sort and reverse, whose order the set keeps.
void BM_InsertionSortAndReverse(benchmark::State& state)
{
    const SortInput& input = sort_input(static_cast<int>(state.range(0)));
    OmPtrArray<OmDTransaction> array(false);
    for (auto _ : state) {
        state.PauseTiming();
        fill(array, input);
        state.ResumeTiming();
        array.sort([](OmDTransaction& a,
                      OmDTransaction& b) { return OmDTransaction::compare_date(a, b) ? 1 : 0; },
                   0, -1);
        array.reverse(0, -1);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_InsertionSortAndReverse)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);

// A recalculation when nothing changed (it runs on every redisplay of a
// summary), at level 0 and at level 1, where the rollover pass and the
// duplicate scan also run.
void BM_FinanceRecalcUnchanged(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const auto level = static_cast<OmDatabase::E_RecalcLevel>(state.range(1));
    auto ririz = make_book(count);
    ririz->recalculate(OmDatabase::E_RecalcAll);
    for (auto _ : state) {
        if (ririz->fin().recalculate(level) != OmErrC_ok) {
            state.SkipWithError("recalculation failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["transactions"] = count;
}
BENCHMARK(BM_FinanceRecalcUnchanged)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);

// A daily repeating transaction started 30 years ago rolled over: about
// 11,000 copies made in one recalculation.
void BM_FinanceRolloverDaily(benchmark::State& state)
{
    std::int64_t made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto ririz = make_book(1000);
        OmDTransaction* t = nullptr;
        ririz->fin().create_transaction(t, 'E');
        t->set_amount(OmMoney::from_cents(250));
        t->set_time(OmDateSlot(OmDateUtils::now() - OmDuration(30 * 365, 0, 0)));
        t->edit_repeat().from_string("T=2@N=1;");
        t->edit_repeat().initialise(t);
        const int before = ririz->fin().get_ntransactions();
        state.ResumeTiming();
        if (ririz->recalculate(OmDatabase::E_RecalcAll) != OmErrC_ok) {
            state.SkipWithError("recalculation failed");
            break;
        }
        state.PauseTiming();
        made = ririz->fin().get_ntransactions() - before;
        ririz.reset();
        state.ResumeTiming();
    }
    state.counters["copies"] = static_cast<double>(made);
}
BENCHMARK(BM_FinanceRolloverDaily)->Unit(benchmark::kMillisecond)->Iterations(2);

// 100 duplicated copies among the book, removed at a level-1 recalculation.
void BM_FinanceRemoveDuplicates(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto ririz = make_book(count);
        ririz->recalculate(OmDatabase::E_RecalcAll);
        OmDTransaction* source = ririz->fin().get_transaction_by_index(0);
        for (int i = 0; i < 200; ++i) {
            OmDTransaction* copy = nullptr;
            ririz->fin().create_transaction(copy, 'E');
            copy->clone_repeat(*source, OmDateSlot(OmDateUtils::now() - OmDuration(i / 2, 0, 0)), 1,
                               true);
        }
        state.ResumeTiming();
        if (ririz->fin().recalculate(OmDatabase::E_RecalcAll) != OmErrC_ok) {
            state.SkipWithError("recalculation failed");
            break;
        }
        state.PauseTiming();
        ririz.reset();
        state.ResumeTiming();
    }
    state.counters["transactions"] = count;
}
BENCHMARK(BM_FinanceRemoveDuplicates)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

// The completion lists a transaction editor asks for when it opens.
void BM_FinanceCompletion(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto ririz = make_book(count);
    std::vector<std::string> descriptions;
    std::vector<std::string> organisations;
    std::string best;
    for (auto _ : state) {
        ririz->finC().get_descriptions(descriptions, "");
        ririz->finC().get_organisations(organisations, &best, "Transaction 7");
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["transactions"] = count;
}
BENCHMARK(BM_FinanceCompletion)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The search with 1% and 50% of the book matching.
void BM_FinanceFind(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const int every = static_cast<int>(state.range(1));
    auto ririz = make_book(count);
    for (int i = 0; i < count; i += every) {
        ririz->fin().get_transaction_by_index(i)->set_organisation("Marker");
    }
    std::size_t found = 0;
    for (auto _ : state) {
        found = ririz->finC().find("marker", -1, true, false, false).size();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["found"] = static_cast<double>(found);
}
BENCHMARK(BM_FinanceFind)
    ->Args({10000, 100})
    ->Args({100000, 100})
    ->Args({10000, 2})
    ->Args({100000, 2})
    ->Unit(benchmark::kMillisecond);

// The summary report of every account by month over the ten years of the
// book: one finance query, about 120 columns of 20 accounts, each cell a
// total over the transactions of its month, found by bisection.
void BM_FinanceMonthlyReport(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto ririz = make_book(count);
    OmQueryResult result;
    for (auto _ : state) {
        if (ririz->finC().execute_query(true, -1, "Total", "Monthly by month", result) !=
            OmErrC_ok) {
            state.SkipWithError("report failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["columns"] = result.get_columns();
    state.counters["transactions"] = count;
}
BENCHMARK(BM_FinanceMonthlyReport)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return om_bench_ririz_main(argc, argv, g_dir);
}
