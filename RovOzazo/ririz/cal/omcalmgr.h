// The calorie module's manager: finds and creates targets and items, keeps
// the user's details and turns them with the measurements into energy
// needs, imports foods and exercises from CSV and gives the process-wide
// food-composition table. It works on the ririz's calorie block and marks
// the ririz changed when it changes the block.
#pragma once

#include "RovOzazo/ririz/zazoradmgr.h"

#include <string>
#include <utility>
#include <vector>

class OmCalData;
class OmDCalTarget;
class OmDCalValue;
class OmDInput;
class OmDTracker;
class OmDWeightGoal;
class OmDate;
class OmNuttab;

class OmCalMgr : public ZaZoradMgr
{
public:
    OmCalMgr(ZaZorad& ririz, OmCalData& data) : ZaZoradMgr(ririz), m_data(data) {}
    OmCalMgr(const OmCalMgr& other) = default;
    OmCalMgr& operator=(const OmCalMgr& other)
    {
        ZaZoradMgr::operator=(other);
        return *this;
    }

    std::ostream& dump(std::ostream& os, int indent) const override;
    const OmCalData& get_data() const { return m_data; }

    // --- Targets and value kinds -----------------------------------------------
    int get_ntargets() const;
    OmDCalTarget* get_target_no(int n) const;
    OmDCalTarget* get_target_id(int id) const;
    OmDCalTarget* get_target_value(int value) const;
    int get_target_id_from_value(int value) const;
    int get_unit_for_target(int id) const;
    const OmDCalValue* get_value_by_id(int value) const;
    int get_value_id_by_name(const std::string& name) const;
    std::vector<int> get_targets(bool food, bool exercise, const std::string& category) const;
    int resolve_targets();
    int create_target(OmDCalTarget*& out);

    // --- Foods and exercises -----------------------------------------------------
    int get_ninputs() const;
    OmDInput* get_input_no(int i) const;
    // Deleted objects the database still keeps count as gone.
    OmDInput* get_input_id(int id) const;
    OmDInput* get_input_ext_id(const std::string& ext) const;
    int create_input(OmDInput*& item, bool food);
    // create_input for bulk loads: only the new item is resolved, which gives
    // the same amounts while the targets do not change meanwhile.
    int create_input_quick(OmDInput*& item, bool food);
    int import_csv(const std::string& file, bool food);
    // Gives the item a new serving and rescales every link that counts it;
    // each item whose links change is marked changed, so the edit reaches
    // the journal and the undo step with the item's own.
    void change_input_units(OmDInput& item, const std::string& units, double old_size,
                            double new_size);

    // --- User details and energy needs -------------------------------------------
    bool get_male() const;
    void set_male(bool male);
    const OmDate& get_birthdate() const;
    void set_birthdate(const OmDate& date);
    const OmDate& get_pregnancydue() const;
    void set_pregnancydue(const OmDate& date);
    int get_activity() const;
    void set_activity(int level);
    int get_bmrmethod() const;
    void set_bmrmethod(int method);
    int get_pregnancy() const;
    double measurement_value(const OmDate& date, int targetId) const;
    double get_user_value(const OmDate& date, int valueId) const;
    double get_age(const OmDate& date) const;
    double calorie_for_rate(double rate) const;
    std::pair<double, double> range_for_rate(double rate) const;

    const OmDTracker& get_tracker() const;
    OmDTracker& edit_tracker();
    const OmDWeightGoal& get_goal() const;
    OmDWeightGoal& edit_goal();
    const std::string& get_external() const;

    // The food-composition table of the process, made on first use.
    static OmNuttab* get_altdb();

private:
    void mark_ririz();

    OmCalData& m_data;
};
