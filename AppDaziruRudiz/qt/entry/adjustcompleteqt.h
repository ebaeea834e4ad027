// Records a task's progress by hand: time spent, time remaining, total
// duration and percentage complete follow each other at every keystroke;
// OK (or "Adjust Total") stores the percentage and the total under the undo
// label "Adjust Completion". Refused for automatic progress and for tasks
// with children.
#pragma once

#include "LibDate/date/omduration.h"
#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>

class OmButtonBoxQt;
class OmLineEditQt;
class OmSlotQt;
class QLabel;
class RirizEntry;
class Zizev;

class AdjustCompleteQt : public OmDialogQt
{
    Q_OBJECT
public:
    AdjustCompleteQt(Zizev& ririz, RirizEntry& entry, QWidget* widget);

    static int start_edit(Zizev& ririz, RirizEntry& entry, bool quiet, const OmSlotQt& callback,
                          QWidget* widget);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int initialise(bool quiet);
    int update_display(bool initial);
    OmDuration time_spent() const;

    OmButtonBoxQt* mButtonBox = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    OmLineEditQt* timeSpentField = nullptr;
    OmLineEditQt* timeRemainingField = nullptr;
    OmLineEditQt* totalDurationField = nullptr;
    OmLineEditQt* percentageField = nullptr;

public Q_SLOTS:
    void on_timeSpentField_textEdited(const QString& text);
    void on_timeRemainingField_textEdited(const QString& text);
    void on_totalDurationField_textEdited(const QString& text);
    void on_percentageField_textEdited(const QString& text);
    void ok_pressed();
    void cancel_pressed();
    void adjust_total_pressed();

private:
    void commit(double percent, const OmDuration& total);

    Zizev& m_ririz;
    RirizEntry& m_entry;
    OmLineEditQt* m_lastEdited = nullptr;
    bool m_totalEnabled = true;
    bool m_totalEdited = false;
    bool m_remainingEdited = false;
};

std::ostream& operator<<(std::ostream& os, const AdjustCompleteQt& dialog);
