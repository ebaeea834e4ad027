// Fixture of the finance dialog tests: a small book for March 2027 (the
// clock stands at 15 March) with two open accounts and a closed one, two
// budgets, and transactions in every side state.
#pragma once

#include "../bookfixture.h"

#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/omtreewidgetqt.h"
#include "RovOzazo/qt/finance/omdtranseditqt.h"
#include "RovOzazo/qt/finance/omdtranslistqt.h"

#include <QTreeWidgetItem>

#include <string>
#include <vector>

namespace fintest
{

class FinBookFixture : public BookFixture
{
protected:
    void SetUp() override
    {
        BookFixture::SetUp();
        add_book("Cinema <3D>", "Roxy & Co");
        // Salary is balanced already; Bread is cleared since.
        trans(m_pay).set_state(m_cheque, OmDTransaction::E_Locked, true);
        trans(m_bread).set_state(m_cheque, OmDTransaction::E_Cleared, true);
        ASSERT_EQ(m_ririz->complete_operation("Fixture"), OmErrC_ok) << last_error();
    }
    OmDTransaction& trans(int id) { return *fin().get_transaction_by_id(id); }
    // The ids a list shows, top to bottom, without the carried-over row.
    static std::vector<int> shown(const OmDTransListQt& list)
    {
        std::vector<int> out;
        OmTreeWidgetQt* tree = list.transactionList;
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const int id = tree->get_item_id(tree->topLevelItem(i)).m_id;
            if (id >= 0) {
                out.push_back(id);
            }
        }
        return out;
    }
    // The transaction editor's answer: the budget chosen, then the result.
    OmWidgetMgrQt::Answer editor_answer(int result, int budget) const
    {
        OmWidgetMgrQt::Answer a;
        a.result = result;
        a.act = [budget](OmDialogQt& d) {
            if (auto* page = d.findChild<OmDTransEditQt*>()) {
                page->budgetCombo->set_current_id(OmId(budget, -1, -1));
            }
        };
        return a;
    }
    static void select(OmDTransListQt& list, int id)
    {
        OmTreeWidgetQt* tree = list.transactionList;
        QTreeWidgetItem* item = tree->get_item(OmId(id, -1, -1));
        ASSERT_NE(item, nullptr);
        tree->setCurrentItem(item);
        item->setSelected(true);
        tree->update_selection();
    }
};

} // namespace fintest
