// The finance module's manager. What this layer needs of it: adding
// transactions and making a run of copies of one.
#pragma once

#include "RovOzazo/ririz/zazoradmgr.h"

class OmDBObject;
class OmDTransaction;
class OmFinanceData;

class OmFinanceMgr : public ZaZoradMgr
{
public:
    OmFinanceMgr(ZaZorad& ririz, OmFinanceData& data);
    OmFinanceMgr(const OmFinanceMgr& other) = default;
    OmFinanceMgr& operator=(const OmFinanceMgr& other)
    {
        ZaZoradMgr::operator=(other);
        return *this;
    }

    std::ostream& dump(std::ostream& os, int indent) const override;

    // On a refusal the database did not take, transaction is null again.
    int add_transaction(OmDBObject* parent, OmDTransaction*& transaction);
    // count - 1 copies of the transaction under its parent.
    int generate_sequence(OmDTransaction& transaction, int count, bool use_repeat, bool number);
    int get_ntransactions() const;

private:
    OmFinanceData& m_data;
};
