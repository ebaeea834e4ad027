// Turns a request to add something into a finished calorie record: asks for
// the meal, then the food or exercise, creates the record and lets the user
// enter its own values, or records a measurement for a measurement meal.
// Each step is a dialog whose answer comes back in a slot; the end of a flow
// that was not cancelled is announced with new_record.
#pragma once

#include <QObject>

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

class OmDInput;
class OmDRecord;
class OmSlotQt;
class QWidget;
class ZaZorad;

class OmDRecordMgr : public QObject
{
    Q_OBJECT
public:
    using string = std::string;
    // Opens the editor of a new measurement of the target on the current
    // day page and calls the slot when it closes: the entry editor's
    // measurement page unless another is set (an empty one restores it).
    using MeasurementEditor =
        std::function<int(ZaZorad& ririz, int target, const OmSlotQt& slot, QWidget* parent)>;
    static void set_measurement_editor(MeasurementEditor editor);

    explicit OmDRecordMgr(ZaZorad& ririz);
    ~OmDRecordMgr() override;

    std::ostream& dump(std::ostream& os, int indent) const;
    void set_defaults(bool) {}

    // The result is an error value of the steps run so far; answers arrive
    // in the slots, so OmErrC_ok does not mean a record exists yet.
    int add_record(int input, int meal, bool planned, bool planFixed, double quantity,
                   const string& search, QWidget* parent);
    int record_measurement(int target, QWidget* parent);

    OmDRecord* get_record() const { return m_record; }

Q_SIGNALS:
    void new_record(int id);

public Q_SLOTS:
    void meal_selected(int mealID);
    void input_selected(int inputID);
    void one_off_edited(int result);
    void new_record_created();
    void new_measurement_created();

private:
    ZaZorad& m_ririz;
    int m_input = -1;
    int m_meal = -1;
    bool m_planned = false;
    bool m_planFixed = false;
    double m_quantity = 0.0;
    string m_search;
    std::vector<int> m_targets;
    OmDRecord* m_record = nullptr;
    QWidget* m_parent = nullptr;
    // When the calorie manager added one more serving to a record already
    // there, what that record held before: a cancelled value editor puts it
    // back instead of deleting the earlier record.
    bool m_existed = false;
    double m_oldQuantity = 0.0;
    std::shared_ptr<OmDInput> m_oldOneOff;
};

std::ostream& operator<<(std::ostream& os, const OmDRecordMgr& manager);
