// Units of measure: codes are family * 100 + unit; quantities are held in
// their family's base unit (kJ, g, l, m, s, m/s, count, %, Pa). Names the
// units, reads unit words, converts, rounds for display and writes and reads
// values. Calorie and body records and geographic altitudes use it.
#pragma once

#include <string>

class OmIdString;

class OmUnits
{
public:
    OmUnits() = default;
    virtual ~OmUnits() = default;
    void set_defaults(bool all = true) {}

    // The family of a code, -1 for a code not in the table.
    static int get_base_type(int code);
    static std::string get_unit_name(int code);
    // One family's units in code order; a negative family gives a "---" row
    // and then every family; a family above 8 gives nothing.
    static OmIdString get_units(int family);
    // The code a unit word stands for, or -1.
    static int unit_code(const std::string& text);
    // Conversions run their steps in the table's order, so results match to
    // the last bit; unknown codes return the value unchanged.
    static double to_unit(double value, int code);
    static double from_unit(double value, int code);
    // A value with an optional unit word, in base units.
    static double from_text(const std::string& text, int default_code, bool blank_is_none);
    static double round_to_units(double value, int code, int digits, bool negative_too);
    static std::string to_text(double value, int code, int digits, bool blank_negative,
                               bool with_name);

    static constexpr double C_JoulePerCalorie = 4.1858;
    static constexpr double C_GramPerPound = 453.592;
    static constexpr double C_PintPerLitre = 1.759753;
    static constexpr double C_GallonPerLitre = 0.264172;
    static constexpr double C_MeterPerInch = 0.0254;
    static constexpr double C_MeterPerMile = 1609.344;
    static constexpr double C_PascalPerMMHG = 133.322;
};
