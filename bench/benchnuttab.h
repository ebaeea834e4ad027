// NUTTAB-shaped food and nutrient files of invented foods, for the
// benchmarks that load the food table.
#pragma once

#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>

// Builds two quoted, comma-separated tables in memory, one row per food and one row per food and
// code of this list, joined by the food's id, then writes each in one go. The 25 codes set the
// size of the second: 1000 foods give 25000 value rows. Everything derives from the food's index,
// so equal counts give equal files.
inline const char* const C_BenchNuttabCodes[] = {"ENERGY-04DF", "FAT",         "TOTAL_SATURAT-04",
                                                 "AVAILCHOCNS", "TOTALSUGARS", "AOACDFTOTW",
                                                 "PROT",        "NA",          "CA",
                                                 "K",           "FE",          "MG",
                                                 "P",           "ZN",          "FOLATETOT",
                                                 "RET",         "B1",          "B2",
                                                 "B3",          "VITC",        "VITE",
                                                 "CHOL",        "ETOHM",       "CAFFEINE",
                                                 "XYZ"};

// Writes both files into `folder` (which must exist); returns their size.
// With no foods they hold only their heading lines.
inline std::size_t om_bench_write_nuttab(const std::string& folder, int foods)
{
    std::ostringstream food;
    std::ostringstream vals;
    food << "\"Food ID\",\"Food Name\",\"Survey ID\",\"Derivation\",\"Sampling\",\"Description\","
            "\"Scientific Name\",\"Nitrogen Factor\",\"Specific Gravity\",\"Fat Factor\","
            "\"Sample Count\",\"Inedible Portion\",\"Group\",\"Subgroup\",\"Notes\"\n";
    vals << "\"Food ID\",\"Nutrient Code\",\"Nutrient Name\",\"Unit\",\"Value\",\"Derivation\","
            "\"Source\"\n";
    for (int i = 0; i < foods; ++i) {
        // Counting from 100000 keeps ids the same length up to 900000 foods: food 23 is B100023.
        const std::string id = "B" + std::to_string(100000 + i);
        // Fields follow the heading's order. The last digit of the gravity is i % 10, so food 23
        // gets 1.03 and Group 3.
        food << '"' << id << "\",\"Invented food number " << i
             << "\",\"S\",\"Analysed\",\"Shop\",\"An invented food for timing\",\"\",\"6.25\","
                "\"1.0"
             << i % 10 << "\",\"0.956\",\"3\",\"0\",\"Group " << i % 20
             << "\",\"Sub\",\"invented\"\n";
        for (const char* code : C_BenchNuttabCodes) {
            // The value repeats every 500 foods and is the same for each code of a food: food 501
            // gets 1.25.
            vals << '"' << id << "\",\"" << code << "\",\"Nutrient name\",\""
                 << (code[0] == 'E' ? "kJ" : "mg") << "\",\"" << (i % 500) + 0.25
                 << "\",\"Analysed\",\"invented\"\n";
        }
    }
    // Binary mode keeps line ends as built, so the sizes added below match the bytes written; the
    // temporary stream closes at the end of the statement.
    std::ofstream(folder + "/NUTTABFood.txt", std::ios::binary | std::ios::trunc) << food.str();
    std::ofstream(folder + "/NUTTABVals.txt", std::ios::binary | std::ios::trunc) << vals.str();
    return food.str().size() + vals.str().size();
}
