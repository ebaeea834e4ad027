// The food-composition table reader: any input split at its first form feed
// into a foods text and a values text, read into a table with a target for
// every nutrient; the foods and amounts written back in the same layout,
// read into a fresh table and written again; both writes must be the same.
#include "RovOzazo/ririz/cal/omcaldata.h"
#include "RovOzazo/ririz/cal/omcalmgr.h"
#include "RovOzazo/ririz/cal/omdcaltarget.h"
#include "RovOzazo/ririz/cal/omdinput.h"
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "RovOzazo/ririz/omririzregister.h"
#include "fuzzsupport.h"

#include <cstdio>
#include <memory>
#include <set>
#include <sstream>
#include <string>

namespace
{

// The nutrient codes the writer uses, by value kind; the saturated share is
// a percentage of the fat in the layout and is left out of the round trip.
const std::pair<int, const char*> C_Codes[] = {{145, "ENERGY-04DF"},
                                               {1, "FAT"},
                                               {3, "???"},
                                               {4, "CHOL"},
                                               {5, "AVAILCHOCNS"},
                                               {6, "TOTALSUGARS"},
                                               {7, "AOACDFTOTW"},
                                               {8, "PROT"},
                                               {9, "NA"},
                                               {10, "CA"},
                                               {11, "K"},
                                               {12, "ETOHM"},
                                               {13, "CAFFEINE"},
                                               {14, "FE"},
                                               {15, "MG"},
                                               {16, "P"},
                                               {17, "ZN"},
                                               {18, "FOLATETOT"},
                                               {19, "RET"},
                                               {20, "B1"},
                                               {21, "B2"},
                                               {22, "B3"},
                                               {23, "VITC"},
                                               {24, "VITE"}};

std::unique_ptr<OmNuttab> new_table()
{
    auto table = std::make_unique<OmNuttab>(ZaZorad::C_ZaZoradEntryType);
    table->load("", false, "", false, false, false);
    for (const auto& code : C_Codes) {
        OmDCalTarget* target = nullptr;
        table->cal().create_target(target);
        target->set_value(code.first);
        target->set_units(code.first == 145 ? 1 : 100);
    }
    OmDCalTarget* saturated = nullptr;
    table->cal().create_target(saturated);
    saturated->set_value(2);
    return table;
}

std::string number(double value)
{
    char text[40];
    std::snprintf(text, sizeof(text), "%.17g", value);
    return text;
}

// Foods in table order; the amounts of the first food of each id only, as
// the reader gives every line of an id to that food.
void write_table(const OmNuttab& table, std::string& foods, std::string& values)
{
    foods = "header\n";
    values = "header\n";
    std::set<std::string> seen;
    const OmCalMgr& cal = table.calC();
    for (int i = 0; i < cal.get_ninputs(); ++i) {
        const OmDInput* item = cal.get_input_no(i);
        foods += "\"" + item->get_extid() + "\",\"" + item->get_name() +
                 "\",\"\",\"\",\"\",\"\",\"\",\"\",\"" + number(item->get_specificweight()) +
                 "\",\"\",\"\",\"\",\"" + item->get_category() + "\",\"\",\"\"\n";
        if (!seen.insert(item->get_extid()).second) {
            continue;
        }
        for (const auto& code : C_Codes) {
            const double amount = item->get_input_target(cal.get_target_id_from_value(code.first));
            values += "\"" + item->get_extid() + "\",\"" + code.second + "\",\"\",\"" +
                      (code.first == 145 ? "kJ" : "g") + "\",\"" + number(amount) +
                      "\",\"\",\"\"\n";
        }
    }
}

std::string read_and_write(const std::string& foods, const std::string& values)
{
    auto table = new_table();
    std::istringstream food_in(foods);
    table->read_food(food_in, "foods");
    std::istringstream values_in(values);
    table->read_values(values_in, "values");
    omfuzz::clear_errors();
    std::string food_out;
    std::string values_out;
    write_table(*table, food_out, values_out);
    return food_out + '\f' + values_out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool ready = (omfuzz::setup(), om_ririz_register_classes(), true);
    (void)ready;
    const std::string input = omfuzz::text_of(data, size);
    const std::size_t split = input.find('\f');
    const std::string foods = input.substr(0, split);
    const std::string values = split == std::string::npos ? std::string() : input.substr(split + 1);

    const std::string first = read_and_write(foods, values);
    const std::size_t at = first.find('\f');
    const std::string second = read_and_write(first.substr(0, at), first.substr(at + 1));
    omfuzz::same_or_abort("food table", input, first, second);
    return 0;
}
