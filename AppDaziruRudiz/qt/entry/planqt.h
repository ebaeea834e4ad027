// Fixes the planned time of one or more tasks by hand, one task at a time:
// a typed slot (start, end and duration follow each other) or one picked
// from the resource's free time is added to the task's fixed plans, until
// the task is fully planned; "Automatic" fills the free time for every
// task left.
#pragma once

#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"
#include "LibDate/date/omduration.h"
#include "LibDate/dateset/omdateset.h"
#include "LibGui/qt/framework/omdialogqt.h"

#include <iosfwd>
#include <vector>

class OmButtonBoxQt;
class OmLineEditQt;
class OmTreeWidgetQt;
class QCheckBox;
class QLabel;
class RirizEntry;
class Zizev;

class PlanQt : public OmDialogQt
{
    Q_OBJECT
public:
    PlanQt(Zizev& ririz, const std::vector<int>& ids, int user, const OmDate& from,
           QWidget* parent);

    static int start_edit(Zizev& ririz, const std::vector<int>& ids, int user, const OmDate& from,
                          QWidget* parent);
    // The process-wide choices, put back between tests.
    static void reset_statics();

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool reset);
    int update_display() override;
    int next_entry();
    int get_free_time(bool select);
    void cleanup_slot();
    const OmDateSlot& get_slot() const { return m_slot; }
    const OmDateSet& get_free() const { return m_freeTime; }
    RirizEntry* get_entry() const { return m_entry; }

    OmButtonBoxQt* mButtonBox = nullptr;
    OmButtonBoxQt* buttonBox = nullptr;
    QLabel* planTaskLabel = nullptr;
    OmLineEditQt* startField = nullptr;
    OmLineEditQt* endField = nullptr;
    OmLineEditQt* durationField = nullptr;
    OmTreeWidgetQt* freeTimeList = nullptr;
    QCheckBox* ignoreCheckbox = nullptr;
    QLabel* planLabel = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void cancel_pressed();
    void automatic_pressed();
    void on_startField_textEdited(const QString& text);
    void on_endField_textEdited(const QString& text);
    void on_durationField_textEdited(const QString& text);
    void on_ignoreCheckbox_clicked(bool state);
    void on_freeTimeList_itemSelectionChanged();

private:
    void build_form();
    void editing(OmLineEditQt* field);
    void finish_changes();

    Zizev& m_ririz;
    std::vector<int> m_ids;
    RirizEntry* m_entry = nullptr;
    int m_user = -1;
    OmDate m_from;
    OmDateSlot m_slot;
    OmDuration m_duration;
    OmLineEditQt* m_editField = nullptr;
    OmLineEditQt* m_previousField = nullptr;
    OmDateSet m_freeTime;
    bool m_clash = false;

    static OmDate m_mostRecentTime;
    static OmDate m_mostRecentRange;
    static bool m_ignoreWorkHours;
};

std::ostream& operator<<(std::ostream& os, const PlanQt& dialog);
