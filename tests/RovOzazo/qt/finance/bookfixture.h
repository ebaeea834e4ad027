// A small book for March 2027 on the transaction fixture: two open accounts
// and a closed one, two budgets, a salary, two expenses and a transfer.
#pragma once

#include "transfixture.h"

#include <string>

namespace fintest
{

class BookFixture : public TransFixture
{
protected:
    // The cinema expense takes the given texts: a test that looks at how
    // texts are shown gives ones that need escaping.
    void add_book(const std::string& cinema, const std::string& cinema_org)
    {
        m_cheque = add_account("Cheque")->get_id();
        m_savings = add_account("Savings")->get_id();
        m_old = add_account("Old Card", true)->get_id();
        m_food = add_budget("Food")->get_id();
        m_fun = add_budget("Fun")->get_id();
        m_pay = add_trans(OmDTransaction::C_Income, "Salary", "Employer", 300000,
                          local(2027, 3, 1, 9, 0, 0), -1, m_cheque, -1, m_food)
                    ->get_id();
        m_bread = add_expense("Bread", "Bakery", 450, local(2027, 3, 2, 9, 0, 0), m_cheque, m_food)
                      ->get_id();
        m_cinema =
            add_expense(cinema, cinema_org, 2400, local(2027, 3, 5, 20, 0, 0), m_cheque, m_fun)
                ->get_id();
        m_transfer = add_trans(OmDTransaction::C_AccountTransfer, "To savings", "", 50000,
                               local(2027, 3, 6, 9, 0, 0), m_cheque, m_savings, -1, -1)
                         ->get_id();
    }

    int m_cheque = -1;
    int m_savings = -1;
    int m_old = -1;
    int m_food = -1;
    int m_fun = -1;
    int m_pay = -1;
    int m_bread = -1;
    int m_cinema = -1;
    int m_transfer = -1;
};

} // namespace fintest
