// Enters the values of one calorie record: the amount of every tracked
// target for the record's own copy of its food or exercise, the quantity and
// the start time. Edits apply at once; the caller hears the record's id
// after Ok, -1 after Cancel and OmErrC_ok after Edit.
#pragma once

#include "LibGui/qt/dialogs/ombardialogqt.h"

#include <QString>

#include <iosfwd>
#include <vector>

class OmDInput;
class OmDRecord;
class OmFormQt;
class OmLabelQt;
class OmScrollAreaQt;
class OmSlotQt;
class ZaZorad;

class OmDValueEditQt : public OmBarDialogQt
{
    Q_OBJECT
public:
    static constexpr int C_StartTimeId = -10;
    static constexpr int C_QuantityId = -20;

    OmDValueEditQt(ZaZorad& ririz, OmDRecord& record, OmDInput& input, bool newRecord,
                   QWidget* parent);

    // The answer travels only through the callback; the result is an error
    // value of the set-up.
    static int start(ZaZorad& ririz, OmDRecord& record, OmDInput& input, bool newRecord,
                     const OmSlotQt& slot, QWidget* parent);

    std::ostream& dump(std::ostream& os, int indent) const override;
    void set_defaults(bool base);
    int update_display() override;
    int read_display(bool) override { return 0; }

    // A record of the day meal or the daily meal, which stands for a whole day.
    bool is_day_record() const;

    OmLabelQt* entryLabel = nullptr;
    OmScrollAreaQt* scrollArea = nullptr;
    OmFormQt* form = nullptr;

public Q_SLOTS:
    void ok_pressed();
    void details_finished();
    void cancel_pressed();
    void form_edited(int id, const QString& value);
    void set_focus();
    void edit_pressed();

private:
    bool is_day_target(int targetId) const;
    // What the day's other records already hold of a day target in a day
    // record; 0 otherwise.
    double day_total(int targetId) const;
    std::vector<int> shown_targets() const;

    ZaZorad& m_ririz;
    OmDRecord& m_record;
    OmDInput& m_input;
    bool m_newRecord;
    bool m_timeEdited = false;
};

std::ostream& operator<<(std::ostream& os, const OmDValueEditQt& dialog);
