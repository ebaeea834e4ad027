// The weight-goal form: a working copy of the goal with its final weight,
// rates per week, response time and dated steps, and what each begun step
// period actually achieved. Its host stores the copy by reading the form
// with saving; a cancelled host leaves the stored goal as it was.
#pragma once

#include "LibGui/qt/framework/omwidgetqt.h"
#include "LibObject/object/omid.h"
#include "RovOzazo/ririz/cal/omdweightgoal.h"

#include <iosfwd>
#include <string>

class OmLineEditQt;
class OmTreeWidgetQt;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;
class QSlider;
class ZaZorad;

class OmDWeightGoalQt : public OmWidgetQt
{
    Q_OBJECT
public:
    using string = std::string;

    explicit OmDWeightGoalQt(QWidget* parent);

    void set_defaults(bool all);
    int initialise(ZaZorad& ririz);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int update_display() override;
    int read_display(bool save) override;

    const OmDWeightGoal& get_goal() const { return m_goal; }
    bool auto_steps() const { return m_autoSteps; }

    static const char* const C_Everything;
    static const char* const C_Steps;
    static const char* const C_Selected;

    QCheckBox* goalCheckbox = nullptr;
    QLabel* energyLabel = nullptr;
    OmLineEditQt* goalField = nullptr;
    OmLineEditQt* targetField = nullptr;
    OmLineEditQt* maxField = nullptr;
    OmLineEditQt* energyField = nullptr;
    QSlider* reactionSlider = nullptr;
    QLabel* stepsLabel = nullptr;
    OmTreeWidgetQt* goalList = nullptr;
    QFrame* adjustFrame = nullptr;
    QPushButton* resetButton = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* editButton = nullptr;
    QPushButton* removeButton = nullptr;

public Q_SLOTS:
    void enable_goal(bool enabled);
    void rate_adjusted();
    void reset_pressed();
    void complete_reset(string option);
    void add_pressed();
    void add_complete(string option);
    void edit_pressed();
    void delete_pressed();
    void delete_complete(string option);
    void list_edited(const OmId& row);
    void goal_edited();
    void step_edited();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void build_form();
    void update_energy();
    int update_table();
    int edit_step(int step);
    // A weight or rate field's value in grams; the stored value while the
    // text is the one shown, so rounding never changes it.
    double field_value(const OmLineEditQt& field, double stored, double scale) const;
    string weight_text(double grams, int precision) const;

    OmDWeightGoal m_goal;
    ZaZorad* m_ririz = nullptr;
    bool m_autoSteps = false;
};

std::ostream& operator<<(std::ostream& os, const OmDWeightGoalQt& form);
