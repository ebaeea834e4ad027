// The pane of one account in the finance window: its summary and balance,
// its transactions and its total over time, with the account's actions.
#pragma once

#include "omdledgerpaneqt.h"

class OmDAccountQt : public OmDLedgerPaneQt
{
    Q_OBJECT
public:
    explicit OmDAccountQt(QWidget* parent = nullptr);

    std::ostream& dump(std::ostream& os, int indent) const override;

public Q_SLOTS:
    void order_pressed() { toggle_order(); }
};

std::ostream& operator<<(std::ostream& os, const OmDAccountQt& pane);
