// The finance block of a ririz: the containers of accounts, budgets and
// transactions. It keeps no settings in the ririz's record.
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
    OmFinanceData(const OmFinanceData& other);
    OmFinanceData& operator=(const OmFinanceData&) { return *this; }
    virtual ~OmFinanceData() = default;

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
};

std::ostream& operator<<(std::ostream& os, const OmFinanceData& data);
