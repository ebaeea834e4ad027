#include "omfinancemgr.h"

#include "LibCore/omdump.h"
#include "RovOzazo/ririz/zazorad.h"
#include "omfinancedata.h"

#include <ostream>

OmFinanceMgr::OmFinanceMgr(ZaZorad& ririz, OmFinanceData& data) : ZaZoradMgr(ririz), m_data(data) {}

std::ostream& OmFinanceMgr::dump(std::ostream& os, int indent) const
{
    OmDump d("OmFinanceMgr", os, indent);
    d.write_heading("Base Class");
    return ZaZoradMgr::dump(os, indent + 1);
}

int OmFinanceMgr::add_transaction(OmDBObject* parent, OmDTransaction*& transaction)
{
    transaction = new OmDTransaction;
    OM_PROPAGATE(
        m_ririz.add_module_object(transaction, parent, ZaZorad::C_TransactionTag, std::string()));
    return OmErrC_ok;
}

int OmFinanceMgr::generate_sequence(OmDTransaction& transaction, int count, bool, bool number)
{
    for (int i = 1; i < count; ++i) {
        OmDTransaction* copy = nullptr;
        OM_PROPAGATE(add_transaction(transaction.get_parent(), copy));
        copy->clone_values(transaction);
        // Its values show the fields it took over.
        OM_PROPAGATE(copy->update_vars());
        if (number) {
            copy->set_number_seq(i);
        }
    }
    return OmErrC_ok;
}

int OmFinanceMgr::get_ntransactions() const
{
    return m_data.m_transactions.size();
}
