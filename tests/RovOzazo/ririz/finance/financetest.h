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
