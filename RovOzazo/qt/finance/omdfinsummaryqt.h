// The spending summary: a table of every account's (or budget's) money by
// period, with a total row, optional running totals and group rows, the
// selected rows drawn as a graph beneath, and a CSV export of the table.
#pragma once

#include "LibCore/error/omerrorcodes.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmButtonQt;
class OmComboBoxQt;
class OmDFinGraphQt;
class OmMultiColumnQt;
class OmQueryResultQt;
class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class ZaZorad;

class OmDFinSummaryQt : public OmDialogQt
{
    Q_OBJECT
public:
    OmDFinSummaryQt(ZaZorad& ririz, int id, QWidget* parent);

    static int start(ZaZorad& ririz, int id, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    int read_display(bool) override { return OmErrC_ok; }
    int set_defaults(bool reset);
    int run_query();

    // The total row's title. It sorts after every other row by a key of
    // its own, whatever the names of the accounts.
    static const char* const C_TotalTitle;

    int get_id() const { return m_id; }
    OmButtonQt* get_controls_button() const { return m_controlsButton; }

    QVBoxLayout* verticalLayout_2 = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    QFrame* mainFrame = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    OmMultiColumnQt* summaryControls = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QLabel* showLabel = nullptr;
    OmComboBoxQt* showCombo = nullptr;
    QLabel* breakdownLabel = nullptr;
    OmComboBoxQt* breakdownCombo = nullptr;
    QLabel* reportLabel = nullptr;
    OmComboBoxQt* reportCombo = nullptr;
    QCheckBox* cumulativeCheckBox = nullptr;
    QCheckBox* aggregateCheckbox = nullptr;
    OmQueryResultQt* queryResult = nullptr;
    OmDFinGraphQt* graph = nullptr;

public Q_SLOTS:
    void close_pressed();
    void summary_clicked(OmId id);
    void controls_pressed();
    void summary_updated();
    void export_pressed();

private:
    // Orders the rows by name with the total row last; returns where the
    // row that stood at before ended up (-1 when before is -1).
    int sort_rows(int total_row, int before);

    ZaZorad& m_ririz;
    OmButtonQt* m_controlsButton = nullptr;
    int m_id = -1;
};

std::ostream& operator<<(std::ostream& os, const OmDFinSummaryQt& dialog);
