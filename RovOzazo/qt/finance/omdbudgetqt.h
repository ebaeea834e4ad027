// The pane of one budget in the finance window: its summary, limit and
// interval, its transactions and its total over time, with the budget's
// actions.
#pragma once

#include "omdledgerpaneqt.h"

class OmDBudgetQt : public OmDLedgerPaneQt
{
    Q_OBJECT
public:
    explicit OmDBudgetQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;

public Q_SLOTS:
    void sort_pressed() { toggle_order(); }
};

std::ostream& operator<<(std::ostream& os, const OmDBudgetQt& pane);
