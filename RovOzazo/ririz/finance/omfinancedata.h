// The finance block of a ririz: the containers that index its accounts,
// budgets and transactions (the database owns them and fills the containers
// when it resolves them) and the stamp of the last finance recalculation.
// The block stores nothing in the ririz's record.
#pragma once

#include "LibDatabase/db/objects/omdbcontainer.h"
#include "omdaccount.h"
#include "omdbudget.h"
#include "omdtransaction.h"

#include <iosfwd>
#include <string>

class ZaZorad;

class OmFinanceData
{
public:
    OmFinanceData();
    // A copy has empty containers and no recalculation stamp: a copied ririz
    // gets its objects through the database's own resolution.
    OmFinanceData(const OmFinanceData& other);
    OmFinanceData& operator=(const OmFinanceData&) { return *this; }
    virtual ~OmFinanceData();

    bool operator==(const OmFinanceData&) const { return true; }
    void set_defaults(bool) {}
    virtual std::ostream& dump(std::ostream& os, int indent) const;
    virtual int serialise(ZaZorad&, std::istream*, std::ostream*, const std::string&, int)
    {
        return OmErrC_ok;
    }

    OmDBContainer<OmDAccount> m_accounts;
    OmDBContainer<OmDBudget> m_budgets;
    OmDBContainer<OmDTransaction> m_transactions;
    // The database's update stamp when the figures were last rebuilt; -1
    // before the first rebuild. Only the finance recalculation uses it.
    long m_recalcStamp = -1;
};

std::ostream& operator<<(std::ostream& os, const OmFinanceData& data);
