// Helpers of the finance tests: a ririz with a fixed clock, short ways to
// make accounts, budgets and transactions through the finance manager, and
// the record texts of single objects.
#pragma once

#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"
#include "RovOzazo/ririz/finance/ommoney.h"
#include "tests/RovOzazo/ririz/ririztest.h"
#include "tests/common/omprintdates.h"

#include <memory>
#include <string>
#include <vector>

// Amounts in tests are written in cents, so no test value passes through a
// binary fraction on its way in.
inline OmMoney cents(long long value)
{
    return OmMoney::from_cents(value);
}

class FinanceFixture : public RirizFixture
{
protected:
    void SetUp() override
    {
        RirizFixture::SetUp();
        m_ririz = open_ririz();
    }
    void TearDown() override
    {
        m_ririz.reset();
        RirizFixture::TearDown();
    }

    OmFinanceMgr& fin() { return m_ririz->fin(); }

    OmDAccount* account(const std::string& name)
    {
        OmDAccount* a = nullptr;
        EXPECT_EQ(fin().create_account(a), OmErrC_ok) << last_raised().text;
        if (a != nullptr) {
            a->set_name(name);
        }
        return a;
    }
    OmDBudget* budget(const std::string& name)
    {
        OmDBudget* b = nullptr;
        EXPECT_EQ(fin().create_budget(b), OmErrC_ok) << last_raised().text;
        if (b != nullptr) {
            b->set_name(name);
        }
        return b;
    }
    // A transaction of the type between the two ids (accounts for I, E and
    // A; budgets for B; the budget side of I and E from the second pair).
    OmDTransaction* transaction(int type, long long amount_cents, const OmDate& date,
                                int from_account = -1, int to_account = -1, int from_budget = -1,
                                int to_budget = -1)
    {
        OmDTransaction* t = nullptr;
        EXPECT_EQ(fin().create_transaction(t, type), OmErrC_ok) << last_raised().text;
        if (t != nullptr) {
            t->set_summary("Item");
            t->set_amount(cents(amount_cents));
            t->set_time(OmDateSlot(date));
            t->set_fromaccount(from_account);
            t->set_toaccount(to_account);
            t->set_frombudget(from_budget);
            t->set_tobudget(to_budget);
        }
        return t;
    }
    int recalculate() { return m_ririz->recalculate(OmDatabase::E_RecalcChanges); }

    // The book several tests share, around the fixed clock (4 January 2027
    // 09:00): the accounts Cheque (open, limit -100.00) and Old (closed), the
    // budgets Food (monthly from 1 December 2026, limit 300.00) and Fun (no
    // interval), and twelve transactions of the four types in the four side
    // states over December and January: one repeats monthly, one is unpaid,
    // one moves money from Cheque to Cheque.
    struct Book {
        OmDAccount* cheque = nullptr;
        OmDAccount* old = nullptr;
        OmDBudget* food = nullptr;
        OmDBudget* fun = nullptr;
        OmDTransaction* rent = nullptr;
        OmDTransaction* phone = nullptr;
    };
    Book build_book()
    {
        Book b;
        b.cheque = account("Cheque");
        b.cheque->set_limit(cents(-10000));
        b.old = account("Old");
        b.food = budget("Food");
        b.food->set_interval(OmDBudget::encode_interval(OmDBudget::E_Months, 1));
        b.food->set_start(at(2026, 12, 1));
        b.food->set_limit(cents(30000));
        b.fun = budget("Fun");
        const int c = b.cheque->get_id();
        const int o = b.old->get_id();
        const int food = b.food->get_id();
        const int fun = b.fun->get_id();
        using T = OmDTransaction;
        const auto add = [&](int type, const char* what, long long amount, const OmDate& date,
                             int fa, int ta, int fb, int tb, int state) {
            T* t = transaction(type, amount, date, fa, ta, fb, tb);
            t->set_summary(what);
            if (state != T::E_New) {
                t->set_state(fa >= 0 ? fa : (ta >= 0 ? ta : (fb >= 0 ? fb : tb)), state, true);
            }
            return t;
        };
        add(T::C_Income, "Salary", 250000, at(2026, 12, 1), -1, c, -1, food, T::E_Locked);
        add(T::C_Expense, "Groceries", 12000, at(2026, 12, 3, 10), c, -1, food, -1, T::E_Cleared);
        add(T::C_Expense, "Cinema", 4550, at(2026, 12, 10, 20), c, -1, fun, -1, T::E_Cleared);
        add(T::C_AccountTransfer, "Move", 50000, at(2026, 12, 15), c, o, -1, -1, T::E_New);
        add(T::C_BudgetTransfer, "Shift", 3000, at(2026, 12, 20), -1, -1, food, fun, T::E_New);
        add(T::C_Expense, "Groceries", 8000, at(2026, 12, 28, 10), c, -1, food, -1, T::E_New);
        add(T::C_AccountTransfer, "Self", 1000, at(2026, 12, 31), c, c, -1, -1, T::E_New);
        add(T::C_Income, "Gift", 100000, at(2027, 1, 2), -1, c, -1, fun, T::E_Cleared);
        add(T::C_Expense, "Coffee", 2500, at(2027, 1, 3, 8), c, -1, fun, -1, T::E_New);
        add(T::C_Expense, "Groceries", 6000, at(2027, 1, 4, 8), c, -1, food, -1, T::E_Planned);
        b.rent = add(T::C_Expense, "Rent", 150000, at(2027, 1, 10), c, -1, food, -1, T::E_New);
        EXPECT_EQ(b.rent->edit_repeat().from_string("T=4@N=1@D=0;"), OmErrC_ok);
        b.rent->edit_repeat().initialise(b.rent);
        b.phone = add(T::C_Expense, "Phone", 3000, at(2027, 1, 20), c, -1, fun, -1, T::E_New);
        // Marking unpaid dates a transaction now; the date is set again after.
        b.phone->set_paid(false);
        b.phone->set_time(OmDateSlot(at(2027, 1, 20)));
        b.old->set_isclosed(true);
        return b;
    }

    static std::string text_of(const OmObject& object, int version = ZaZorad::C_AppFileVersion)
    {
        std::string text;
        EXPECT_EQ(object.object_to_string(text, version), OmErrC_ok) << last_raised().text;
        return text;
    }
    template <class T>
    static std::unique_ptr<T> read_as(const std::string& text,
                                      int version = ZaZorad::C_AppFileVersion)
    {
        OmObject* made = nullptr;
        EXPECT_EQ(OmObject::object_from_string(text, made, version), OmErrC_ok)
            << last_raised().text;
        std::unique_ptr<OmObject> owner(made);
        T* typed = dynamic_cast<T*>(made);
        if (typed == nullptr) {
            return nullptr;
        }
        owner.release();
        return std::unique_ptr<T>(typed);
    }

    std::unique_ptr<ZaZorad> m_ririz;
};
