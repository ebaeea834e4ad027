// One value kind of the calorie module (energy, a nutrient, a body measure,
// steps...) with its fixed id, name, unit family and default unit, and the
// nutrition formulas: basal metabolic rate, healthy body-mass-index range and
// the recommended daily minimum and maximum of every kind. Targets, items and
// the manager refer to a kind by its id only; nothing here is stored.
#pragma once

#include "LibCore/omunits.h"

#include <iosfwd>
#include <string>

class OmDCalValue : public OmUnits
{
public:
    OmDCalValue(int id, const std::string& name, int unit, int defaultUnit);
    OmDCalValue(const OmDCalValue& other);
    OmDCalValue& operator=(const OmDCalValue& other);
    ~OmDCalValue() override = default;

    bool operator==(const OmDCalValue& other) const;
    bool operator!=(const OmDCalValue& other) const { return !(*this == other); }

    void set_defaults(bool all);
    virtual std::ostream& dump(std::ostream& os, int indent) const;

    int get_id() const { return m_id; }
    const std::string& get_name() const { return m_name; }
    int get_unit_type() const { return m_unit; }
    int get_default_unit() const { return m_defaultUnit; }

    // The overall energy: an item's amount of it is never reported missing.
    static bool is_derived(int id);
    // Speed: averaged over a period instead of summed.
    static bool should_average(int id);

    // Energy in kJ used in seconds: height in metres, weight in grams, age in
    // years, body fat in percent; activity 0 to 4, pregnancy 0 to 4, method
    // 1 to 4 (anything else is the original Harris Benedict).
    static double get_bmr(bool male, double height, double weight, double age, double bodyFat,
                          int activity, int pregnancy, int seconds, int method);

    // The recommended daily minimum and maximum of value kind id in base
    // units; a negative result is no limit. energyMinimum and energyMaximum
    // are the food-energy target's daily limits (kJ, -1 for none); rateEnergy
    // the daily energy of the wanted change of weight (kJ, positive to gain).
    static double minimum_rdi(int id, double age, bool male, int pregnancy, int activity,
                              double height, double weight, double weightMinimum,
                              double weightMaximum, double bodyFat, double energyMinimum,
                              double energyMaximum, double rateEnergy, int method);
    static double maximum_rdi(int id, double age, bool male, int pregnancy, int activity,
                              double height, double weight, double weightMinimum,
                              double weightMaximum, double bodyFat, double energyMinimum,
                              double energyMaximum, double rateEnergy, int method);

    // The lowest recommended energy limit, and the width of the energy range
    // (both 500 kcal in kJ).
    static const double C_CalMin;
    static const double C_CalRange;

private:
    int m_id = -1;
    std::string m_name;
    int m_unit = -1;
    int m_defaultUnit = -1;
};

std::ostream& operator<<(std::ostream& os, const OmDCalValue& value);

// The healthy body-mass-index range for an age in years and a sex.
void get_bmi(double& minimum, double& maximum, double age, bool male);
