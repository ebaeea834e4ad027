#include "omfinancedata.h"

#include "LibCore/omdump.h"
#include "RovOzazo/ririz/zazorad.h"

#include <ostream>

OmFinanceData::OmFinanceData()
    : m_accounts(ZaZorad::C_AccountTag), m_budgets(ZaZorad::C_BudgetTag),
      m_transactions(ZaZorad::C_TransactionTag)
{
    set_defaults(false);
}

OmFinanceData::OmFinanceData(const OmFinanceData&) : OmFinanceData() {}

// The containers go in the reverse order of their making; the objects they
// list stay with the database.
OmFinanceData::~OmFinanceData() = default;

std::ostream& OmFinanceData::dump(std::ostream& os, int indent) const
{
    OmDump d("OmFinanceData", os, indent);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmFinanceData& data)
{
    return data.dump(os, 0);
}
