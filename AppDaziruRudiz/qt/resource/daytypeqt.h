// The editor of one day type of a calendar: its name, its time slices (each
// through the time slice editor), the import of another day type's time and
// the weekday links. It works on a copy; only OK, after the slices passed
// the overlap check, writes the copy into the calendar.
#pragma once

#include "AppDaziruRudiz/ririz/schedule/daytype.h"
#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <string>

class OmButtonBoxQt;
class OmComboBoxQt;
class OmLineEditQt;
class OmTreeWidgetQt;
class QCheckBox;
class QFrame;
class QStackedWidget;
class ResourceCalendar;
class Zizev;

class DayTypeQt : public OmDialogQt
{
    Q_OBJECT
public:
    DayTypeQt(Zizev& ririz, ResourceCalendar& calendar, const OmId& id, QWidget* parent);

    // id: the day type's position in the calendar (negative for a new one)
    // and, as its sequence, a slice to open at once (negative for none).
    static int start_edit(Zizev& ririz, ResourceCalendar& calendar, const OmId& id,
                          QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int update_display() override;
    int read_display(bool commit) override;
    int fill_daytype_combo(OmComboBoxQt& combo, int weekday);
    const DayType& get_working_copy() const { return m_daytype; }

    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    OmLineEditQt* nameField = nullptr;
    QCheckBox* linkCheckbox = nullptr;
    QStackedWidget* stack = nullptr;
    QWidget* timePage = nullptr;
    QWidget* refPage = nullptr;
    OmTreeWidgetQt* timeList = nullptr;
    // Monday to Sunday, as the form shows them.
    OmComboBoxQt* dayCombo[7] = {};
    OmButtonBoxQt* buttonBox = nullptr;

    // The weekday (0 Sunday) of the form's combo row 0 (Monday) to 6.
    static int weekday_of_row(int row) { return (row + 1) % 7; }

public Q_SLOTS:
    void on_nameField_textChanged(const QString& text);
    void item_activated(const OmId& id);
    void add_pressed();
    void edit_pressed();
    void delete_pressed();
    void confirm_delete(std::string option, OmId id);
    void import_pressed();
    void import_selected(std::string name);
    void link_changed(bool enabled);
    void link_combo_changed(const OmId& index);
    void ok_pressed();
    void cancel_pressed();

private:
    void setup_form();
    void edit_slice(int position);

    Zizev& m_ririz;
    ResourceCalendar& m_calendar;
    DayType m_daytype;
    OmId m_id;
};
