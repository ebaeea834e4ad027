/*
 * Sets up the account version of the shared ledger pane: it passes false to the base, joins the
 * order button to order_pressed, and keeps the list and the graph hidden until there is something
 * to show.
 */
#include "omdaccountqt.h"

#include "omdfingraphqt.h"
#include "omdtranslistqt.h"

#include "LibCore/omdump.h"
#include "LibGui/qt/widgets/ombuttonqt.h"

#include <ostream>

OmDAccountQt::OmDAccountQt(QWidget* parent) : OmDLedgerPaneQt(false, parent)
{
    connect(orderButton, &QPushButton::clicked, this, &OmDAccountQt::order_pressed);
    // Shown by the first display, once there is an account to list.
    transactionList->hide();
    graph->hide();
}

std::ostream& OmDAccountQt::dump(std::ostream& os, int indent) const
{
    OmDump d("AccountQt", os, indent);
    d.write_heading("Base Class");
    OmWidgetQt::dump(os, indent + 1);
    return os;
}

std::ostream& operator<<(std::ostream& os, const OmDAccountQt& pane)
{
    return pane.dump(os, 0);
}
