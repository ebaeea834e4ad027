// The editor of one dated exception of a resource calendar: the dates it
// covers, the day type that applies then, the weekdays it applies to and a
// comment. It works on a copy; only OK writes it into the calendar.
#pragma once

#include "AppDaziruRudiz/ririz/schedule/resourcecalentry.h"
#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>

class OmButtonBoxQt;
class OmComboBoxQt;
class OmDate;
class OmLineEditQt;
class OmTreeWidgetQt;
class QFrame;
class ResourceCalendar;
class Zizev;

class ResourceCalEntryQt : public OmDialogQt
{
    Q_OBJECT
public:
    ResourceCalEntryQt(Zizev& ririz, ResourceCalendar& calendar, int index, QWidget* parent);

    // index -1 adds a new event on OK.
    static int start_edit(Zizev& ririz, ResourceCalendar& calendar, int index, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int update_display() override;
    int read_display(bool apply) override;
    const ResourceCalEntry& get_working_copy() const { return m_entry; }

    OmButtonBoxQt* mButtonBox = nullptr;
    QFrame* mainFrame = nullptr;
    OmLineEditQt* commentField = nullptr;
    OmLineEditQt* startField = nullptr;
    OmLineEditQt* endField = nullptr;
    OmComboBoxQt* dayTypeCombo = nullptr;
    OmTreeWidgetQt* applicableList = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void browse_start();
    void start_browsed(OmDate date);
    void browse_end();
    void end_browsed(OmDate date);

private:
    void setup_form();
    void browse(OmLineEditQt* field, bool start);

    Zizev& m_ririz;
    ResourceCalendar& m_calendar;
    ResourceCalEntry m_entry;
    int m_index = -1;
};
