// The finance module's kind of stored query. Rows of a finance query are
// accounts, budgets or the database itself; its cells ask for names, totals,
// expense and income of a date range through eight value names of its own.
// The finance manager's reports write such a query and run it. The class
// also builds the account and budget tree of the finance main window.
#pragma once

#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/query/omquery.h"
#include "LibDate/date/omdate.h"
#include "omfinanceentry.h"
#include "ommoney.h"

#include <iosfwd>
#include <string>
#include <vector>

class ZaZorad;

class OmFinanceQuery : public OmQuery
{
public:
    OmFinanceQuery();
    // Copies take the query only: no ririz and no gathered transactions.
    OmFinanceQuery(const OmFinanceQuery& other);
    OmFinanceQuery& operator=(const OmFinanceQuery& other);
    ~OmFinanceQuery() override;

    bool operator==(const OmFinanceQuery& other) const { return OmQuery::operator==(other); }
    bool operator!=(const OmFinanceQuery& other) const { return !(*this == other); }

    void set_defaults(bool full);
    std::ostream& dump(std::ostream& os, int indent) const override;
    // Stored exactly as the plain query it is; the ririz is never stored.
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);

    // One cell: the row's account or budget (or none, for the totals row)
    // and the value name of the field, over the field's date range.
    int get_value(const OmDatabase& db, const std::vector<OmDBObject*>& objects,
                  const OmQueryCond& cond, std::string& value) override;

    // Money in minus money out of the account and budget (-1: any) over the
    // gathered transactions dated in the range (ends included; a range of
    // no length takes every date). With both -1 only sides that name an
    // account and a budget count, so plain transfers leave it unchanged.
    OmMoney query_total(int account, int budget, OmDateSlot range) const;
    // Records the ririz and gathers its live transactions in date order.
    void pre_group(const ZaZorad* ririz);
    // What OmFinanceMgr::date_range starts with, found by pre_group in the
    // same walk: the earliest date of a transaction whose time slot is whole
    // and not at the zero date; invalid when there is none.
    const OmDate& get_first_date() const { return m_firstDate; }

    // The tree of the finance main window: the headers "Accounts ",
    // "Budgets", "X Accounts" and "X Budgets" holding the open and closed
    // accounts and budgets by name, grouped by common name prefixes when
    // asked. The caller owns the result; empty when a grouping failed.
    static OmPtrArray<OmFinanceEntry> get_accounts(ZaZorad& ririz, bool group_accounts,
                                                   bool group_budgets);
    // Gathers runs of children whose names share a leading word into group
    // nodes named by their common prefix, then groups inside each group.
    static int group_entries(OmFinanceEntry& parent, int level);

    static const std::string C_AccountTotal;
    static const std::string C_AccountExpense;
    static const std::string C_AccountIncome;
    static const std::string C_AccountName;
    static const std::string C_BudgetTotal;
    static const std::string C_BudgetExpense;
    static const std::string C_BudgetIncome;
    static const std::string C_BudgetName;

protected:
    // The accounts and budgets are those of the book's finance data, in its
    // order, which is the database's: no walk over every object.
    bool gather_kind(const OmDatabase& db, const std::string& kind,
                     std::vector<OmDBObject*>& out) const override;

private:
    // What a total reads of one transaction, copied when the book is
    // gathered: a report asks thousands of cells, and walking these side by
    // side costs far less than reaching every transaction again. The dates
    // are kept apart: a total looks up where its range starts and ends among
    // them, then reads only the sides of what lies between.
    struct Sides {
        int fromAccount;
        int toAccount;
        int fromBudget;
        int toBudget;
        OmMoney amount;
    };

    const ZaZorad* m_ririz = nullptr;
    // The live transactions of the book in date order, equal dates in the
    // order of the book: their dates and their sides.
    std::vector<OmDate> m_dates;
    std::vector<Sides> m_sides;
    // The start of the finance manager's date range of the same transactions.
    OmDate m_firstDate;
};

std::ostream& operator<<(std::ostream& os, const OmFinanceQuery& query);
