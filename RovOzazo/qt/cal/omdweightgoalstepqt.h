// Edits one dated step of a weight goal beside the step after it, keeping
// weight and difference in agreement while the user types. Works on the
// caller's goal; Cancel leaves it as it was.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include "LibDate/date/omdate.h"

#include <iosfwd>

class OmDWeightGoal;
class OmLineEditQt;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class ZaZorad;

class OmDWeightGoalStepQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmDWeightGoalStepQt(ZaZorad& ririz, OmDWeightGoal& goal, int step, QWidget* parent);

    // OmErrC_ok however the dialog ended; only an error of running it
    // comes back.
    static int start_edit(ZaZorad& ririz, OmDWeightGoal& goal, int step, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int update_display() override;
    int read_display(bool apply) override;

    QFrame* mainFrame = nullptr;
    QGroupBox* thisGroup = nullptr;
    QGroupBox* nextGroup = nullptr;
    QLabel* diffLabel = nullptr;
    OmLineEditQt* dateField = nullptr;
    OmLineEditQt* weightField = nullptr;
    OmLineEditQt* diffField = nullptr;
    OmLineEditQt* nDateField = nullptr;
    OmLineEditQt* nWeightField = nullptr;
    OmLineEditQt* nDifField = nullptr;
    QPushButton* dateButton = nullptr;
    QPushButton* weightButton = nullptr;
    QPushButton* nDateButton = nullptr;
    QPushButton* nWeightButton = nullptr;
    QPushButton* nDifButton = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void apply_steps();
    void refresh_date();
    void refresh_ndate();
    void browse_date();
    void date_browsed(OmDate date);
    void browse_ndate();
    void ndate_browsed(OmDate date);
    void refresh_weight();
    void refresh_nweight();
    void refresh_ndiff();
    void difference_edited();
    void weight_edited();
    void ndifference_edited();
    void nweight_edited();

private:
    void build_form();
    // The weight of the step before the edited one (step 0: its own).
    double prev() const;
    double read_weight(const OmLineEditQt& field) const;
    // Runs a recalculation on the goal with the dialog's values in it and
    // puts the goal back as it was.
    template <class F> void on_copy(F recompute);

    ZaZorad& m_ririz;
    OmDWeightGoal& m_goal;
    int m_step;
    OmDate m_date;
    double m_weight = 0.0;
    double m_difference = 0.0;
    bool m_hasNext = false;
    OmDate m_nDate;
    double m_nWeight = 0.0;
    bool m_nDiffLinked = true;
    double m_nDifference = 0.0;
};

std::ostream& operator<<(std::ostream& os, const OmDWeightGoalStepQt& dialog);
