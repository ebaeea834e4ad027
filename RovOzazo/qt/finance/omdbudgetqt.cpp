/*
 * Sets up the budget version of the shared ledger pane by passing true to the base, and joins the
 * order button to sort_pressed, which calls toggle_order.
 */
#include "omdbudgetqt.h"

#include "LibCore/omdump.h"
#include "LibGui/qt/widgets/ombuttonqt.h"

#include <ostream>

OmDBudgetQt::OmDBudgetQt(QWidget* parent) : OmDLedgerPaneQt(true, parent)
{
    connect(orderButton, &QPushButton::clicked, this, &OmDBudgetQt::sort_pressed);
}

std::ostream& OmDBudgetQt::dump(std::ostream& os, int indent) const
{
    OmDump d("BudgetQt", os, indent);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDBudgetQt& pane)
{
    return pane.dump(os, 0);
}
