// Fixture of the transaction screen tests: a ririz with accounts, budgets
// and a history of transactions made the way the editor leaves them
// (committed), a plain dollar locale, and helpers to read the session
// journal and to save screenshots.
#pragma once

#include "../ririzscreenfixture.h"

#include "LibDate/date/omlocale.h"
#include "RovOzazo/qt/finance/omdtranseditqt.h"
#include "RovOzazo/ririz/finance/omdaccount.h"
#include "RovOzazo/ririz/finance/omdbudget.h"
#include "RovOzazo/ririz/finance/omdtransaction.h"
#include "RovOzazo/ririz/finance/omfinancemgr.h"

#include <fstream>
#include <sstream>
#include <string>

namespace fintest
{

// Gives the transaction screen tests their accounts, budgets and transactions by going through the
// finance manager as a user's edit would: create, open for editing, set the fields, commit.
// SetUp() fixes the currency sign and separators, so expected texts such as "$1,005.50" do not
// depend on the machine. The returned objects belong to the ririz, and the tests go on reading and
// changing them after the commit.
class TransFixture : public ririztest::RirizScreenFixture
{
protected:
    void SetUp() override
    {
        RirizScreenFixture::SetUp();
        omlocale()->set_currency("$");
        omlocale()->set_groupsep(",");
        omlocale()->set_decimal(".");
        // The icons have to be loaded before a test compares a row's icon with the one from
        // get_icon().
        OmDTransEditQt::initialise_icons();
    }
    OmFinanceMgr& fin() { return m_ririz->fin(); }

    OmDAccount* add_account(const std::string& name, bool closed = false)
    {
        OmDAccount* a = nullptr;
        // The checks here are EXPECT and not ASSERT, because ASSERT returns without a value and so
        // compiles only in functions that return void.
        EXPECT_EQ(fin().create_account(a), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->edit_object(a->get_id(), true, -1), OmErrC_ok) << last_error();
        a->set_name(name);
        a->set_isclosed(closed);
        EXPECT_EQ(m_ririz->commit_object(a->get_id(), "Add"), OmErrC_ok) << last_error();
        return a;
    }
    OmDBudget* add_budget(const std::string& name, bool closed = false)
    {
        OmDBudget* b = nullptr;
        EXPECT_EQ(fin().create_budget(b), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->edit_object(b->get_id(), true, -1), OmErrC_ok) << last_error();
        b->set_name(name);
        b->set_isclosed(closed);
        EXPECT_EQ(m_ririz->commit_object(b->get_id(), "Add"), OmErrC_ok) << last_error();
        return b;
    }
    // A committed transaction; side ids of -1 stay unset.
    OmDTransaction* add_trans(int type, const std::string& summary, const std::string& org,
                              long long cents, const OmDate& date, int from_account, int to_account,
                              int from_budget, int to_budget)
    {
        OmDTransaction* t = nullptr;
        // The type is given at creation and not set later like the other fields; the tests pass
        // letters such as 'I' and 'A' for it.
        EXPECT_EQ(fin().create_transaction(t, type), OmErrC_ok) << last_error();
        EXPECT_EQ(m_ririz->edit_object(t->get_id(), true, -1), OmErrC_ok) << last_error();
        t->set_summary(summary);
        t->set_organisation(org);
        t->set_amount(OmMoney::from_cents(cents));
        t->set_time(OmDateSlot(date));
        t->set_fromaccount(from_account);
        t->set_toaccount(to_account);
        t->set_frombudget(from_budget);
        t->set_tobudget(to_budget);
        EXPECT_EQ(m_ririz->commit_object(t->get_id(), "Add"), OmErrC_ok) << last_error();
        return t;
    }
    OmDTransaction* add_expense(const std::string& summary, const std::string& org, long long cents,
                                const OmDate& date, int account, int budget)
    {
        // Account and budget both go in as the "from" sides, so an expense lowers the two
        // together.
        return add_trans(OmDTransaction::C_Expense, summary, org, cents, date, account, -1, budget,
                         -1);
    }
    std::string journal_text() const
    {
        // Reads the journal from its file on each call, so a test sees what has been written so
        // far. A file that cannot be opened gives an empty text.
        std::ifstream in(OmDatabase::partial_name(m_ririz->get_filename()));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static void grab(QWidget& w, const char* name)
    {
        // The events are processed first so that pending layout and painting are done before the
        // picture is taken. The widget stays shown afterwards.
        w.show();
        QApplication::processEvents();
        guitest::save_screenshot(w, name);
    }
};

} // namespace fintest
