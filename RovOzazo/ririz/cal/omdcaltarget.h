// A target of the calorie module: which value kind it follows, the unit it
// is shown in, its daily minimum and maximum (entered or computed by the
// manager), its period, whether it counts food, exercise, both or neither,
// which input categories it counts, its display order and home-page flags.
// A stored object of the ririz's target container "q". The manager's target
// update writes the eight running figures at each recalculation.
#pragma once

#include "LibCore/omidstring.h"
#include "LibDatabase/db/objects/omdbobject.h"
#include "LibDate/date/omdate.h"
#include "LibDate/date/omdateslot.h"

#include <iosfwd>
#include <string>
#include <vector>

class OmDCalTarget : public OmDBObject
{
public:
    OmDCalTarget();
    OmDCalTarget(const OmDCalTarget& other);
    // Copies the stored members only; the stored-object part stays.
    OmDCalTarget& operator=(const OmDCalTarget& other);
    ~OmDCalTarget() override;

    bool operator==(const OmDCalTarget& other) const;
    bool operator!=(const OmDCalTarget& other) const { return !(*this == other); }

    void set_defaults(bool base);
    std::ostream& dump(std::ostream& os, int indent) const override;
    int serialise(std::istream* in, std::ostream* out, const std::string& tag,
                  int version) override;
    void register_omobject() override;
    static int create_omobject(OmObject*& out, const OmObject* from);
    int remap_id(int old_id, int new_id) override;
    bool uses_spec() const override { return false; }

    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name);
    int get_value() const { return m_value; }
    void set_value(int value);
    int get_units() const { return m_units; }
    void set_units(int units);
    bool get_calculated() const { return m_calculated; }
    void set_calculated(bool calculated);
    double get_minimum() const { return m_minimum; }
    void set_minimum(double minimum);
    double get_maximum() const { return m_maximum; }
    void set_maximum(double maximum);
    // The whole period's limits: the daily ones times the period's factor.
    double get_total_minimum() const;
    void set_total_minimum(double total);
    double get_total_maximum() const;
    void set_total_maximum(double total);
    bool get_food() const { return m_food; }
    void set_food(bool food);
    bool get_exercise() const { return m_exercise; }
    void set_exercise(bool exercise);
    int get_combined_food() const { return combine_food(m_food, m_exercise); }
    void set_combined_food(int code);
    int get_related() const { return m_related; }
    void set_related(int id);
    const std::vector<std::string>& get_category() const { return m_category; }
    void set_category(const std::vector<std::string>& category);
    bool get_exclude() const { return m_exclude; }
    void set_exclude(bool exclude);
    int get_period() const { return m_period; }
    // quiet: stored without comparison and without marking (the target
    // update computes weekly figures by switching the period for a moment).
    void set_period(int period, bool quiet = false);
    // A negative order takes the object id (and marks the target).
    int get_order();
    void set_order(int order);
    bool get_showhome() const { return m_showHome; }
    void set_showhome(bool show);
    bool get_showgraph() const { return m_showGraph; }
    void set_showgraph(bool show);
    const OmDate& get_dismiss() const { return m_dismiss; }
    void set_dismiss(const OmDate& date);

    // True (1) when a's order is greater than b's.
    static int compare_order(const OmDCalTarget& a, const OmDCalTarget& b);
    static int combine_food(bool food, bool exercise)
    {
        return (exercise ? 2 : 0) + (food ? 1 : 0);
    }
    static OmIdString get_food_combo();
    static OmIdString get_periods();

    std::string period_name() const;
    OmDateSlot period_total_slot(const OmDate& date) const;
    OmDateSlot period_balanced_slot(const OmDate& date) const;
    OmDateSlot period_whole_slot(const OmDate& date) const;
    bool is_extended_period() const;
    // The daily limits times this give the whole period's.
    double total_factor() const;

    bool is_relevant(bool food, bool exercise, const std::string& category) const;
    // Change the category filter without marking the target.
    void include_category(const std::string& category);
    void exclude_category(const std::string& category);
    bool is_daily() const;
    bool is_day() const;

    static constexpr double C_AlreadyOver = -999.0;

    // Running figures of the target update; never stored, copied or compared.
    double m_periodTotal = 0.0;
    double m_periodMinimum = 0.0;
    double m_periodMaximum = 0.0;
    double m_periodProjected = 0.0;
    double m_weekTotal = 0.0;
    double m_weekMinimum = 0.0;
    double m_weekMaximum = 0.0;
    double m_weekProjected = 0.0;

private:
    bool in_category_list(const std::string& category) const;
    void mark();

    std::string m_name;
    int m_value = -1;
    int m_units = -1;
    bool m_calculated = true;
    double m_minimum = 0.0;
    double m_maximum = 0.0;
    bool m_food = true;
    bool m_exercise = false;
    int m_related = -1;
    std::vector<std::string> m_category;
    bool m_exclude = false;
    int m_period = 0;
    int m_order = -1;
    bool m_showHome = false;
    bool m_showGraph = false;
    OmDate m_dismiss;
};

std::ostream& operator<<(std::ostream& os, const OmDCalTarget& target);
