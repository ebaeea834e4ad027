// The work hours of a resource, or the project's default calendar: its
// dated events, its standard week and its day types, each on a tab. The
// calendar is changed in place (its owner marked changed first) and every
// change emits trigger_recalc() once, so the caller recalculates once per
// edit.
#pragma once

#include "LibGui/qt/framework/omdialogqt.h"
#include "LibObject/object/omid.h"

#include <iosfwd>
#include <string>

class DayType;
class OmButtonBoxQt;
class OmComboBoxQt;
class OmSlotQt;
class OmTreeWidgetQt;
class QFrame;
class QTabWidget;
class QTreeWidgetItem;
class ResourceCalendar;
class Zizev;

class ResourceCalQt : public OmDialogQt
{
    Q_OBJECT
public:
    ResourceCalQt(Zizev& ririz, int resource, QWidget* parent);

    // Runs the window modally; callback (may be empty) hears trigger_recalc().
    static int start(Zizev& ririz, int resource, const OmSlotQt& callback, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int update_display() override;
    const ResourceCalendar& current_calendar() const;
    // Marks the calendar's owner changed.
    ResourceCalendar& edit_calendar();
    int display_day_type(QTreeWidgetItem* item, const DayType& daytype, int index);
    int fill_daytype_combo(OmComboBoxQt& combo, int weekday);
    int read_daytype_combo(OmComboBoxQt& combo, int weekday);
    int get_resource_id() const { return m_resourceId; }
    // Whose calendar is shown: the person's name, or the default calendar.
    std::string whose() const;

    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    OmComboBoxQt* resourceCombo = nullptr;
    QTabWidget* tabWidget = nullptr;
    QWidget* eventTab = nullptr;
    QWidget* weekTab = nullptr;
    QWidget* daysTab = nullptr;
    OmTreeWidgetQt* eventList = nullptr;
    OmTreeWidgetQt* dayTypeList = nullptr;
    // Monday to Sunday, as the form shows them.
    OmComboBoxQt* mondayCombo = nullptr;
    OmComboBoxQt* tuesdayCombo = nullptr;
    OmComboBoxQt* wednesdayCombo = nullptr;
    OmComboBoxQt* thursdayCombo = nullptr;
    OmComboBoxQt* fridayCombo = nullptr;
    OmComboBoxQt* saturdayCombo = nullptr;
    OmComboBoxQt* sundayCombo = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

Q_SIGNALS:
    void trigger_recalc();

public Q_SLOTS:
    void close_pressed();
    void add_pressed();
    void edit_pressed();
    void clone_pressed();
    void delete_pressed();
    void confirm_delete_event(std::string option, OmId id);
    void confirm_delete_day(std::string option, OmId id);
    void timetypes_pressed();
    void refresh_repeat();
    void daytype_activated(const OmId& id);
    void event_activated(int index);
    void resource_changed(int id);
    void on_mondayCombo_currentIndexChanged(int index);
    void on_tuesdayCombo_currentIndexChanged(int index);
    void on_wednesdayCombo_currentIndexChanged(int index);
    void on_thursdayCombo_currentIndexChanged(int index);
    void on_fridayCombo_currentIndexChanged(int index);
    void on_saturdayCombo_currentIndexChanged(int index);
    void on_sundayCombo_currentIndexChanged(int index);
    void show_help();
    void quick_note();

private:
    void setup_form();
    // The sort (when given), the refresh and the signal after a change;
    // a calendar that is not `before` any more records the change as the
    // undo step `operation`.
    void common_tail(int value, int (ResourceCalendar::*sort)(), const ResourceCalendar& before,
                     const char* operation);
    // The change from `before` as an undo step of its own; nothing when the
    // calendar is as it was (an editor cancelled).
    int record_change(const ResourceCalendar& before, const char* operation);

    Zizev& m_ririz;
    int m_resourceId = -1;
};
