// Asks which meal slot a new record belongs to and whether it is planned or
// actual. Closes on the first click; the answer is the slot's id, negated
// for a planned record, or 0 when cancelled.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <iosfwd>
#include <string>

class OmTreeWidgetQt;
class QFrame;
class QRadioButton;
class ZaZorad;

class OmDMealSelectQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    OmDMealSelectQt(const ZaZorad& ririz, bool meals, bool exercise, bool measurement, bool planned,
                    bool hidePlan, QWidget* parent);

    // Runs the selector; the answer reaches the receiver's slot ("1slot(int)")
    // only. The result is an error value, never the answer, so that an id
    // cannot be mistaken for a warning.
    static int select_meal(const ZaZorad& ririz, bool meals, bool exercise, bool measurement,
                           bool planned, bool hidePlan, QObject* receiver, const std::string& slot,
                           QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int update_display() override;

    OmTreeWidgetQt* mealList = nullptr;
    QFrame* planFrame = nullptr;
    QRadioButton* planRadio = nullptr;
    QRadioButton* actualRadio = nullptr;

public Q_SLOTS:
    void on_mealList_idSelected();
    void cancel_pressed();

private:
    const ZaZorad& m_ririz;
    bool m_meals;
    bool m_exercise;
    bool m_measurement;
    int m_selected = -1;
    bool m_planned;
    bool m_hidePlan;
};

std::ostream& operator<<(std::ostream& os, const OmDMealSelectQt& dialog);
