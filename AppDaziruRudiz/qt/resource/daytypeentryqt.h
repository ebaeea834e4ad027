// The editor of one time slice of a day type: its start and end times of
// day, its time type and a comment. It works on the day type it is given
// (the day type editor's working copy); only OK writes the slice into it.
#pragma once

#include "AppDaziruRudiz/ririz/schedule/daytypeentry.h"
#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>

class DayType;
class OmButtonBoxQt;
class OmComboBoxQt;
class OmLineEditQt;
class QFrame;
class Zizev;

class DayTypeEntryQt : public OmDialogQt
{
    Q_OBJECT
public:
    DayTypeEntryQt(Zizev& ririz, DayType& daytype, int index, QWidget* parent);

    // A negative index (or one past the slices) adds a new slice.
    static int start_edit(Zizev& ririz, DayType& daytype, int index, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int update_display() override;
    int read_display(bool commit) override;

    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    OmLineEditQt* commentField = nullptr;
    OmLineEditQt* startField = nullptr;
    OmLineEditQt* endField = nullptr;
    OmComboBoxQt* timeTypeCombo = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();

private:
    void setup_form();

    Zizev& m_ririz;
    DayType& m_daytype;
    DayTypeEntry m_slice;
    int m_index = -1;
};
