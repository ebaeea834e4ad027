// The calorie module's manager: finds and creates targets and items, keeps
// the user's details and turns them with the measurements into energy
// needs, imports foods and exercises from CSV and gives the process-wide
// food-composition table. It works on the ririz's calorie block and marks
// the ririz changed when it changes the block.
#pragma once

#include "LibCore/omidstring.h"
#include "LibCore/ptrarray/omptrarray.h"
#include "LibDatabase/db/engine/omdatabase.h"
#include "LibDate/date/omdate.h"
#include "RovOzazo/ririz/zazoradmgr.h"

#include <string>
#include <utility>
#include <vector>

class OmCalData;
class OmDCalFast;
class OmDCalPage;
class OmDCalTarget;
class OmDMeal;
class OmDMeasurement;
class OmDRecord;
class OmDateSlot;
class OmDateTable;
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

    // --- Module hooks ----------------------------------------------------------------
    int initialise() override;
    int recalculate(OmDatabase::E_RecalcLevel level) override;
    bool has_user_data() const override;
    OmPtrArray<OmNotifyItem> generate_notify() const override;
    void remap_id(int, int) override {}
    // Copies the other ririz's calorie settings; the day page arrives as a
    // deep copy, so nothing here points into the other database.
    int pull_db_data(const ZaZorad& other) override;

    // --- Settings and the current day ----------------------------------------------
    static const std::string C_ParamEditTransferredFood;
    static const std::string C_ParamWebSearch;
    static const std::string C_ParamExtDB;
    static const std::string C_ParamDetails;

    OmIdString get_values() const;
    const std::string& get_name() const;
    void set_name(const std::string& name);
    bool get_setup() const;
    void set_setup(bool setup);
    const OmDCalFast& get_fast() const;
    OmDCalFast& edit_fast();
    bool get_targetgoals() const;
    void set_targetgoals(bool on);
    int get_suggectcount() const;
    void set_suggectcount(int count);
    int get_homedays() const;
    void set_homedays(int days);
    int get_mainhome() const;
    void set_mainhome(int id);
    const OmDCalPage& day() const;
    // Moves the day page to the date and recalculates. The next
    // recalculation keeps this one's results when nothing it reads has
    // changed since: no stamp drawn, the same day, the same second.
    int set_date(const OmDate& date);

    // --- Ratings, suggestions and likely quantities ---------------------------------------
    // Rates every item against every target's running figures.
    int rate_input();
    // The items that would help the target most, best first, at most the
    // number of suggestions.
    OmPtrArray<const OmDInput> top_suggestions(const OmDCalTarget& target) const;
    // The quantity a new record of the item in the meal most likely has,
    // leaving the record exclude out.
    double get_likely_quantity(int item, int meal, int exclude) const;

    // --- Achievements ----------------------------------------------------------------
    int get_achievement(int inputId, int targetId) const;
    void set_achievement(int inputId, int targetId, int ranking);

    // --- Meals -------------------------------------------------------------------------
    int get_nmeals() const;
    OmDMeal* get_meal_no(int i) const;
    OmDMeal* get_meal_id(int id) const;
    // Moves the meal's records to another meal of its kind, then deletes it
    // as one undo step.
    int remove_meal(int id);
    int get_daily_meal() const;
    int get_day_meal() const;
    bool use_daily() const;
    bool use_day() const;
    bool meal_needs_check(int id) const;
    // Whether the meal lacks entries in the slot. A measurement session is
    // judged by its target's measurements, as it never holds records.
    bool meal_missing_records(const OmDateSlot& slot, const OmDMeal& meal, bool before_due,
                              bool unchecked) const;
    OmDate get_missing_meals(int& meal) const;
    OmDate meal_missing(const OmDMeal& meal) const;
    OmDate meal_incomplete(const OmDMeal& meal) const;
    int mark_meals_complete();
    // Meals (food), exercise sessions (exercise), the "Daily" and "Day so far"
    // meals among them (special), measurement sessions (measure); by time of
    // day, ties in reverse container order.
    OmPtrArray<OmDMeal> get_sorted_meals(bool food, bool exercise, bool special,
                                         bool measure) const;

    // --- Records and totals ------------------------------------------------------------
    OmDRecord* get_record_id(int id) const;
    // The record's own one-off item, else the stored item it counts.
    const OmDInput* record_input(const OmDRecord& record) const;
    OmDate first_record(int meal) const;
    bool planned_records(const OmDateSlot& slot) const;
    OmDate expired_plans() const;
    double get_record_value(const OmDRecord& record, int targetId, bool sign, bool net) const;
    double get_total(const OmDateSlot& slot, bool positive, bool negative, int meal, int targetId,
                     bool planned) const;
    double get_total_for_period(const OmDate& date, const OmDCalTarget& target) const;
    std::string get_record_input(const OmDRecord& record, bool serving) const;
    OmPtrArray<OmDRecord> query_records(const OmDateSlot& slot, int meal) const;
    OmPtrArray<OmDRecord> query_records(int inputId) const;
    // Scales the item's per-serving amounts with the record's new quantity.
    void amend_quantity(OmDRecord& record, OmDInput& item, double quantity);
    // A record of the item in the meal on the date's day, or one more
    // serving of the same record; its quantity is the likely one.
    int new_record(const OmDate& date, int meal, int input, bool planned, OmDInput* one_off,
                   OmDRecord*& out);
    // The measurements of a target (all for a negative id) in the slot (all
    // for an invalid slot), by time.
    OmPtrArray<OmDMeasurement> query_measurements(const OmDateSlot& slot, int targetId) const;

    // --- Measurements and summary tables -------------------------------------------------
    int add_measurement(const OmDate& date, OmDMeasurement*& out, int targetId, double value);
    OmDMeasurement* get_measurement_id(int id) const;
    // Daily values of the measurement targets (of the value kind, all for a
    // negative one), filled between measurements, averaged per column.
    OmPtrArray<OmDMeasurement> measurement_series(const OmDateSlot& slot, int step,
                                                  int valueId) const;
    double average_measurement(const OmDateSlot& slot, int valueId) const;
    int relevant_days(OmDateTable& table) const;
    int populate_table(OmDateTable& table, int step) const;

    // --- Targets and value kinds -----------------------------------------------
    int get_ntargets() const;
    OmDCalTarget* get_target_no(int n) const;
    OmDCalTarget* get_target_id(int id) const;
    OmDCalTarget* get_target_value(int value) const;
    int get_target_id_from_value(int value) const;
    int get_unit_for_target(int id) const;
    const OmDCalValue* get_value_by_id(int value) const;
    // The units the value kind may be shown in; every unit, after "---",
    // for a kind that does not exist.
    OmIdString get_units(int value) const;
    int get_value_id_by_name(const std::string& name) const;
    std::vector<int> get_targets(bool food, bool exercise, const std::string& category) const;
    int resolve_targets();
    int create_target(OmDCalTarget*& out);
    // A calculated target for a value kind that has none yet.
    int add_target(const std::string& name, bool food, int value, int units,
                   const std::string& category, bool exclude);
    // Display order; a target never given an order takes its id (and is
    // marked changed), ties in reverse container order.
    OmPtrArray<OmDCalTarget> get_sorted_targets() const;
    int move_target(int id, bool up);
    // Sets the target's value kind and, when the kind exists, its default unit.
    void set_value_for_target(OmDCalTarget& target, int value);
    // The target itself, every target naming it as related, and its own
    // related target; duplicates are kept.
    std::vector<int> get_related_targets(int id) const;

    // --- Foods and exercises -----------------------------------------------------
    int get_ninputs() const;
    OmDInput* get_input_no(int i) const;
    // Deleted objects the database still keeps count as gone.
    OmDInput* get_input_id(int id) const;
    OmDInput* get_input_ext_id(const std::string& ext) const;
    // The ids of the built-in "Day so far" and "Daily" items, -1 until made.
    int get_day_input() const;
    int get_daily_input() const;
    int create_input(OmDInput*& item, bool food);
    // create_input for bulk loads: only the new item is resolved, which gives
    // the same amounts while the targets do not change meanwhile.
    int create_input_quick(OmDInput*& item, bool food);
    // The rows before a line of the wrong length stay imported.
    int import_csv(const std::string& file, bool food);
    // Records of the item keep one-off copies of it; then the item goes as
    // the undo step "Delete Food".
    int remove_input(int id);
    // Records of merged name keep instead, one-off records keep the amounts
    // they were recorded with; merged goes as the undo step "Merge inputs.".
    int merge_inputs(OmDInput& keep, OmDInput& merged);
    // Takes a copy of another ririz's item onto this one's targets; an
    // unchanged earlier copy (same external id) is reused.
    int add_external_input(const OmDInput& source, const OmCalMgr& source_mgr, int& id);
    // Refreshes the item's amounts and external id from the source's.
    int update_external(OmDInput& item, const OmDInput& source, const OmCalMgr& source_mgr);
    // Copies an item (from source when given) or, within this ririz, a
    // record; new_id is -1 when there was nothing to copy.
    int copy_entry(int id, OmCalMgr* source, int& new_id);
    // Items of the kind and exact category whose best rating has its bit
    // set in ratings and whose name or category contains the search text
    // (a wildcard pattern, any letter case); by name.
    OmPtrArray<const OmDInput> get_inputs(const std::string& category, bool food,
                                          const std::string& search, char ratings) const;
    // The same lists for several categories (a name given twice gets the
    // same list twice), found in one pass over the items.
    std::vector<std::vector<const OmDInput*>>
    get_inputs_by_category(const std::vector<std::string>& categories, bool food,
                           const std::string& search, char ratings) const;
    std::vector<std::string> get_serving_units() const;
    std::vector<std::string> get_input_categories(bool food) const;
    int get_missing_inputs(std::vector<int>& items, std::vector<int>& records) const;
    // The user's "set missing values to 0": every item and one-off item that
    // changes is marked changed, and the whole is one undo step.
    int fix_missing_inputs();
    // A built-in exercise whose energy comes from its METs value.
    int add_mets(double mets, const std::string& name);
    int create_meal(OmDMeal*& out);
    // Adds the built-in exercises, default targets and the fixed meals and
    // items once per file; the calorie module's feature level is 3.
    int update_feature(int count) override;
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
    double calculate_bmr(const OmDate& date, int seconds) const;
    double weight_rate(bool current) const;
    static OmIdString get_bmr_options();

    // --- Target limits -----------------------------------------------------------------
    // Recomputes the calculated targets' ranges and every target's running
    // figures for the date.
    int update_targets(const OmDate& date);
    std::pair<double, double> get_minmax_for_period(const OmDate& date, const OmDCalTarget& target,
                                                    bool fast) const;
    double calculate_progress(const OmDate& date, const OmDCalTarget& target) const;
    double project_target(const OmDCalTarget& target, const OmDate& date) const;

    const OmDTracker& get_tracker() const;
    OmDTracker& edit_tracker();
    const OmDWeightGoal& get_goal() const;
    OmDWeightGoal& edit_goal();
    const std::string& get_external() const;

    // The food-composition table of the process, made on first use.
    static OmNuttab* get_altdb();
    // For closing and quitting: stops a running food-table load and returns
    // at once when none was ever started (or no table was made). Never sleeps.
    static void end_altdb_load();

private:
    struct TotalsIndex;
    // Keeps the records ordered by their zone-free start while it lives, so
    // the many period totals of one update read only their own records.
    class TotalsScope
    {
    public:
        explicit TotalsScope(OmCalMgr& manager);
        ~TotalsScope();
        TotalsScope(const TotalsScope&) = delete;
        TotalsScope& operator=(const TotalsScope&) = delete;

    private:
        OmCalMgr& m_manager;
    };

    void mark_ririz();
    // The end of an import, also of one a bad line stopped: the targets of
    // the items resolved and, when it added any, one undo step.
    int finish_import(int added_count, bool food);
    double record_value(const OmDRecord& record, const OmDInput* item, int targetId, bool sign,
                        bool net) const;
    // Height, weight and body fat at the date, with the formulas' stand-ins
    // for a height or weight never measured.
    void body_at(const OmDate& date, double& height, double& weight, double& fat) const;

    // What a finished pass read besides the stored data, and the last
    // stamp drawn when it ended.
    struct PassKey {
        long stamp = -1;
        OmDate day;
        OmDate now;
        bool whole = false;
        bool offered = false;
    };
    bool repeats_pass();

    OmCalData& m_data;
    const TotalsIndex* m_totalsIndex = nullptr;
    PassKey m_pass;
};
