// The food-composition table: the NUTTAB line reader, a load of the small
// invented table under tests/data/cal on the loader thread, damaged and
// missing files, the "ExtDB" CSV path and the loaded-state machine.
#include "RovOzazo/ririz/cal/omnuttab.h"
#include "caltest.h"

#include <QTemporaryDir>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>

namespace
{

// Tests run on three levels: the field splitter alone, the two readers fed from string streams,
// and whole loads from a temporary folder. A whole load takes the targets from m_user, runs on the
// table's thread and is polled until it ends. Reader tests first give the table an empty load and
// then call read_food before read_values, because amounts attach to foods already held. The helper
// amount looks a stored nutrient up by external id and target value, so expectations never depend
// on internal ids.
class CalNuttab : public CalFixture
{
protected:
    void SetUp() override
    {
        CalFixture::SetUp();
        // A fatal failure in SetUp makes the framework skip the test body, so no test works in an
        // unusable folder.
        ASSERT_TRUE(m_dir.isValid());
        m_user = open_ririz();
        clear_calorie(*m_user);
        // The second argument is the value by which amount finds the target again: amount(table,
        // "Q10001", 145) reads energy. A nutrient without a target here has nowhere to be stored,
        // which LoadsTheTableOnItsThread checks with value 9.
        m_energy = add_target(*m_user, 145, 1, true, false, "Energy");
        m_fat = add_target(*m_user, 1, 100, true, false, "Fat");
        m_saturated = add_target(*m_user, 2, 100, true, false, "Saturated");
        m_iron = add_target(*m_user, 14, 101, true, false, "Iron");
        m_folate = add_target(*m_user, 18, 102, true, false, "Folate");
        add_target(*m_user, 8, 100, true, false, "Protein");
        add_target(*m_user, 23, 101, true, false, "Vitamin C");
    }
    std::string folder() const { return m_dir.path().toStdString(); }
    // Copies both fixture files into the test's folder.
    void copy_table()
    {
        // A failed ASSERT returns from this helper only, and the calling test carries on.
        for (const char* name : {"NUTTABFood.txt", "NUTTABVals.txt"}) {
            ASSERT_FALSE(
                omtest::copy_data((std::string("cal/nuttab/") + name).c_str(), m_dir.path())
                    .empty());
        }
    }
    void write(const std::string& name, const std::string& text)
    {
        // Binary mode keeps each "\n" one byte on every platform. The stream is a temporary, so
        // the file is flushed and closed before the statement ends and a load can start at once. A
        // file copied earlier under the same name is replaced.
        std::ofstream(folder() + "/" + name, std::ios::binary) << text;
    }
    // Starts a load and waits for its end; the result nuttab_loaded gave.
    static int load(OmNuttab& table, const ZaZorad& user, const std::string& external = "")
    {
        EXPECT_EQ(table.read_nuttab(user, external), OmErrC_ok) << last_raised().text;
        int result = OmErrC_okNotFinished;
        EXPECT_TRUE(omtest::wait_until([&] {
            // The result must be kept from the very call that ends the wait: an error or warning
            // is given out once, and a second call would answer OmErrC_ok.
            result = table.nuttab_loaded();
            return result != OmErrC_okNotFinished;
        }));
        return result;
    }
    // Goes from value to target to target id, as items file their amounts under the id. A missing
    // item or target gives -100, so an expectation of 0 still fails when the food was never read,
    // instead of crashing on a null pointer.
    static double amount(const OmNuttab& table, const std::string& ext, int value)
    {
        const OmDInput* item = table.calC().get_input_ext_id(ext);
        const OmDCalTarget* target = table.calC().get_target_value(value);
        if (item == nullptr || target == nullptr) {
            return -100;
        }
        return item->get_input_target(target->get_id());
    }

    // Removed with its content when the fixture is destroyed. The tables are locals of the test
    // bodies and are gone by then.
    QTemporaryDir m_dir;
    std::unique_ptr<ZaZorad> m_user;
    OmDCalTarget* m_energy = nullptr;
    OmDCalTarget* m_fat = nullptr;
    OmDCalTarget* m_saturated = nullptr;
    OmDCalTarget* m_iron = nullptr;
    OmDCalTarget* m_folate = nullptr;
};

TEST_F(CalNuttab, SplitsQuotedFields)
{
    struct Case {
        const char* line;
        std::vector<std::string> fields;
    };
    // Only text between a pair of quotes counts as a field. In the second case b has no quotes and
    // is dropped, leaving two fields, not three; an opening quote without its partner gives none.
    // Commas do not separate anything, as the junk case shows.
    const Case cases[] = {
        {"\"a\",\"b c\",\"\"", {"a", "b c", ""}},
        {"\"a\",b,\"c\"", {"a", "c"}},
        {"plain,text", {}},
        {"\"open", {}},
        {"\"x\" junk \"y\"", {"x", "y"}},
        {"", {}},
    };
    // Starts filled so that the cases without fields prove the splitter empties the vector first.
    std::vector<std::string> fields{"left over"};
    for (const Case& c : cases) {
        OmNuttab::split_fields(c.line, fields);
        EXPECT_EQ(fields, c.fields) << c.line;
    }
}

TEST_F(CalNuttab, LoadsTheTableOnItsThread)
{
    copy_table();
    OmNuttab table(ZaZorad::C_ZaZoradEntryType);
    table.set_resources_dir(folder());
    EXPECT_FALSE(table.load_started());
    // Before any load the answer is also "not finished", so only load_started tells an idle table
    // from a busy one.
    EXPECT_EQ(table.nuttab_loaded(), OmErrC_okNotFinished);
    ASSERT_EQ(load(table, *m_user), OmErrC_ok) << last_raised().text;
    EXPECT_TRUE(table.load_started());

    // The user's targets, and no others, are the table's.
    ASSERT_EQ(table.calC().get_ntargets(), m_user->calC().get_ntargets());
    EXPECT_EQ(table.calC().get_target_no(1)->get_name(), "Fat");

    const OmDInput* jam = table.calC().get_input_ext_id("Q10001");
    ASSERT_NE(jam, nullptr);
    EXPECT_EQ(jam->get_name(), "Moonberry jam");
    EXPECT_EQ(jam->get_category(), "Spreads");
    // Serving size and units are not taken from the food line: rows without either still give 100,
    // as the update test below shows. Amounts are therefore per 100 g.
    EXPECT_EQ(jam->get_servingsize(), 100);
    EXPECT_EQ(jam->get_servingunits(), "g");
    EXPECT_EQ(jam->get_specificweight(), 1.32);
    EXPECT_TRUE(jam->is_food());

    EXPECT_EQ(amount(table, "Q10001", 145), 1015); // kJ is the base unit
    EXPECT_EQ(amount(table, "Q10001", 1), 0.4);
    // The share is worked out by multiplying and dividing, so it may differ in the last bits.
    // EXPECT_DOUBLE_EQ allows for that, while amounts taken over as written are compared exactly.
    EXPECT_DOUBLE_EQ(amount(table, "Q10001", 2), 0.1); // 25 % of 0.4 g
    EXPECT_DOUBLE_EQ(amount(table, "Q10002", 2), 4.0); // 40 % of 10 g
    EXPECT_DOUBLE_EQ(amount(table, "Q10002", 14), 0.0025);
    EXPECT_DOUBLE_EQ(amount(table, "Q20001", 18), 0.00002);
    EXPECT_DOUBLE_EQ(amount(table, "Q10003", 23), 0.009);
    // The soup has no fat line: its saturated share is of its own fat (none),
    // not of the bread's read before it.
    EXPECT_EQ(amount(table, "Q10003", 2), 0);
    // No user target for sodium or sugar: nothing stored for them.
    EXPECT_EQ(table.calC().get_target_value(9), nullptr);
    EXPECT_EQ(table.calC().get_input_ext_id("Q99999"), nullptr);
    // Four counts the foods from the file only; the table also holds built-in items, which
    // own_items leaves out.
    EXPECT_EQ(own_items(table.calC()).size(), 4u);

    EXPECT_EQ(table.get_cat_by_code("Q200"), "Dairy");
    // A longer code still finds its group's name, and an unknown code gives empty text, not an
    // error.
    EXPECT_EQ(table.get_cat_by_code("Q1000099"), "Spreads");
    EXPECT_EQ(table.get_cat_by_code("Z"), "");

    // A reload starts over and is not finished until it ends.
    EXPECT_EQ(table.read_nuttab(*m_user, ""), OmErrC_ok);
    // The thread may already be done when this line runs, so both answers are right; insisting on
    // "not finished" would make the test depend on timing.
    const int during = table.nuttab_loaded();
    EXPECT_TRUE(during == OmErrC_okNotFinished || during == OmErrC_ok);
    EXPECT_TRUE(omtest::wait_until([&] { return table.nuttab_loaded() == OmErrC_ok; }));
    // Still four and not eight: the second load replaces the foods of the first.
    EXPECT_EQ(own_items(table.calC()).size(), 4u);
}

// A wait for the load lets it read the whole table, also one long enough
// for the loader to look for a stop request; stopping is for shut-down.
TEST_F(CalNuttab, WaitingLetsTheLoadFinish)
{
    const int count = 5000;
    // The first line of each file is skipped as a heading, so it needs no quoted fields and is not
    // counted as damaged.
    std::string foods = "header\n";
    std::string values = "header\n";
    for (int i = 0; i < count; ++i) {
        const std::string id = "W" + std::to_string(100000 + i);
        // Fifteen quoted fields, with the density "1" in the ninth and the group "G" in the
        // thirteenth; any other number of fields makes the line damaged.
        foods += "\"" + id + "\",\"Food " + std::to_string(i) +
                 "\",\"\",\"\",\"\",\"\",\"\",\"\",\"1\",\"\",\"\",\"\",\"G\",\"\",\"\"\n";
        // Seven fields: the food's id, the nutrient code, an empty name, the unit, the amount and
        // two that stay empty.
        values += "\"" + id + "\",\"FAT\",\"\",\"g\",\"2.5\",\"\",\"\"\n";
    }
    write("NUTTABFood.txt", foods);
    write("NUTTABVals.txt", values);
    OmNuttab table(ZaZorad::C_ZaZoradEntryType);
    table.set_resources_dir(folder());
    ASSERT_EQ(table.read_nuttab(*m_user, ""), OmErrC_ok) << last_raised().text;
    // Blocks until the thread has ended, without taking the result, which nuttab_loaded still
    // hands over below.
    table.wait_load();
    EXPECT_FALSE(table.is_loading());
    EXPECT_EQ(table.nuttab_loaded(), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(own_items(table.calC()).size(), static_cast<size_t>(count));
    // W104999 is 100000 + 4999, the last line of the file read last, so its amount proves that
    // nothing was cut short.
    EXPECT_EQ(amount(table, "W104999", 1), 2.5);
}

TEST_F(CalNuttab, AMissingFileIsReportedOnce)
{
    OmNuttab table(ZaZorad::C_ZaZoradEntryType);
    table.set_resources_dir(folder() + "/nowhere");
    const int result = load(table, *m_user);
    EXPECT_TRUE(isomerr(result));
    // The foods file is opened first, so it is the one named although both are missing.
    EXPECT_EQ(last_raised().text, "Could not open " + folder() + "/nowhere/NUTTABFood.txt");
    // The error was handed over inside load. From then on OmErrC_ok means only that nothing is
    // left to report, not that the table was filled.
    EXPECT_EQ(table.nuttab_loaded(), OmErrC_ok);
}

TEST_F(CalNuttab, DamagedLinesAreSkippedAndNamed)
{
    copy_table();
    // A food line with 14 fields, one with 16, an unquoted line, and a file
    // cut off in the middle of its last line.
    std::string foods = omtest::read_data("cal/nuttab/NUTTABFood.txt");
    foods += "\"Q30001\",\"Short\",\"\",\"\",\"\",\"\",\"\",\"\",\"1\",\"\",\"\",\"\",\"G\",\"\"\n";
    foods += "\"Q30002\",\"Long\",\"\",\"\",\"\",\"\",\"\",\"\",\"1\",\"\",\"\",\"\",\"G\",\"\","
             "\"\",\"\"\n";
    foods += "Q30003,Plain,,,,,,,1,,,,G,,\n";
    // No line break follows, and the fourth quote is never closed, so the splitter finds three
    // fields.
    foods += "\"Q30004\",\"Cut off\",\"S\",\"Rec";
    write("NUTTABFood.txt", foods);
    std::string values = omtest::read_data("cal/nuttab/NUTTABVals.txt");
    // The field count is right here; the line is damaged because "lots" is not a number.
    values += "\"Q10001\",\"PROT\",\"Protein\",\"g\",\"lots\",\"x\",\"y\"\n";
    write("NUTTABVals.txt", values);

    OmNuttab table(ZaZorad::C_ZaZoradEntryType);
    table.set_resources_dir(folder());
    const int result = load(table, *m_user);
    EXPECT_TRUE(isomwarn(result));
    EXPECT_FALSE(isomerr(result));
    // The values file is read after the foods: its warning is the last one.
    EXPECT_EQ(last_raised().text, "1 damaged line(s) of " + folder() +
                                      "/NUTTABVals.txt were skipped; the first is line 20.");
    // A warning is handed over once too, just like an error.
    EXPECT_EQ(table.nuttab_loaded(), OmErrC_ok);
    // Every good line is in.
    EXPECT_EQ(own_items(table.calC()).size(), 4u);
    EXPECT_EQ(amount(table, "Q10001", 145), 1015);
    // Zero and not -100: the food and the protein target exist, but no amount was stored from the
    // damaged line.
    EXPECT_EQ(amount(table, "Q10001", 8), 0);
}

TEST_F(CalNuttab, DamagedFoodsAloneAndEmptyFiles)
{
    copy_table();
    std::string foods = omtest::read_data("cal/nuttab/NUTTABFood.txt");
    foods += "\"Q30004\",\"Cut off\",\"S\",\"Rec";
    write("NUTTABFood.txt", foods);
    OmNuttab table(ZaZorad::C_ZaZoradEntryType);
    table.set_resources_dir(folder());
    EXPECT_TRUE(isomwarn(load(table, *m_user)));
    // Lines are counted from one with the heading included: one heading and four foods make five,
    // so the added line is the sixth.
    EXPECT_EQ(last_raised().text, "1 damaged line(s) of " + folder() +
                                      "/NUTTABFood.txt were skipped; the first is line 6.");
    EXPECT_EQ(own_items(table.calC()).size(), 4u);

    write("NUTTABVals.txt", "");
    OmNuttab empty(ZaZorad::C_ZaZoradEntryType);
    empty.set_resources_dir(folder());
    // The foods file still has its cut-off line. That warning comes first, and the one for the
    // empty values file is then the last raised.
    EXPECT_TRUE(isomwarn(load(empty, *m_user)));
    EXPECT_EQ(last_raised().text, "The file " + folder() + "/NUTTABVals.txt is empty.");
}

TEST_F(CalNuttab, ReadersOnBinaryJunkFinish)
{
    OmNuttab table(ZaZorad::C_ZaZoradEntryType);
    // The readers need a loaded table to write into. This load names no file and leaves just the
    // built-in items.
    ASSERT_EQ(table.load("", false, "", false, false, false), OmErrC_ok);
    const char raw[] = "\"\0\"\xff\n\"\"\"\n\r\r\"a\t\"b\"\n";
    // The length is given because the text holds a zero byte, at which a plain conversion would
    // stop. Minus one drops only the terminator.
    const std::string junk(raw, sizeof(raw) - 1);
    std::istringstream foods(junk);
    // A warning about damaged lines is fine here; only an error fails the test.
    EXPECT_FALSE(isomerr(table.read_food(foods, "junk")));
    std::istringstream values(junk);
    EXPECT_FALSE(isomerr(table.read_values(values, "junk")));
    EXPECT_TRUE(own_items(table.calC()).empty());
}

TEST_F(CalNuttab, AnExternalCsvReplacesTheNuttabFiles)
{
    // The resources folder is empty: opening the NUTTAB files would fail.
    const std::string csv = omtest::copy_data("cal/foods.csv", m_dir.path());
    ASSERT_FALSE(csv.empty());
    OmNuttab table(ZaZorad::C_ZaZoradEntryType);
    table.set_resources_dir(folder() + "/nowhere");
    ASSERT_EQ(load(table, *m_user, csv), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(table.calC().get_external(), csv);
    ASSERT_EQ(own_items(table.calC()).size(), 3u);
    const OmDInput* loaf = own_items(table.calC())[1];
    // The comma belongs to the name and must not split the column.
    EXPECT_EQ(loaf->get_name(), "Glimmer loaf, sliced");
    EXPECT_EQ(loaf->get_servingsize(), 35);
    EXPECT_EQ(loaf->get_servingname(), "Slice");
    EXPECT_EQ(loaf->get_input_target(table.calC().get_target_id_from_value(145)), 364);
    EXPECT_DOUBLE_EQ(loaf->get_input_target(table.calC().get_target_id_from_value(8)), 3.2);
    EXPECT_EQ(own_items(table.calC())[2]->get_name(), "Fennelroot \"home\" soup");
}

// Generated tables written in the published layout read back to the foods,
// groups, densities and amounts they were written from; the saturated share
// is a percentage of the same food's fat.
TEST_F(CalNuttab, GeneratedTablesReadBackToWhatWasWritten)
{
    // The order matters: the amounts of a food run parallel to this list, index 1 is read as its
    // fat below, and FAT is written before the saturated share that depends on it.
    const std::pair<int, const char*> codes[] = {
        {145, "ENERGY-04DF"}, {1, "FAT"}, {2, "TOTAL_SATURAT-04"}, {8, "PROT"}, {14, "FE"}};
    std::mt19937 random(1234);
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    auto number = [](double value) {
        char text[40];
        // Seventeen significant digits bring back the identical double, which is what permits the
        // exact comparisons below.
        std::snprintf(text, sizeof(text), "%.17g", value);
        return std::string(text);
    };
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        OmNuttab table(ZaZorad::C_ZaZoradEntryType);
        ASSERT_EQ(table.load("", false, "", false, false, false), OmErrC_ok);
        // No user is involved, so the targets are made by hand; without one a nutrient's amounts
        // would be dropped.
        for (const auto& code : codes) {
            OmDCalTarget* target = nullptr;
            ASSERT_EQ(table.cal().create_target(target), OmErrC_ok);
            target->set_value(code.first);
            target->set_food(true);
        }
        struct Food {
            std::string id, name, group;
            double weight;
            std::vector<double> amounts; // by code; negative: no line
        };
        std::vector<Food> foods;
        std::string food_text = "header\n";
        std::string value_text = "header\n";
        // Zero foods is a valid draw: a file with only its heading must read without a warning.
        const int count = pick(0, 12);
        for (int i = 0; i < count; ++i) {
            // Braces evaluate their parts from left to right, so the draws come in a fixed order.
            // The comma and the é in the name check that quoted text is taken over whole.
            Food f{"F" + std::to_string(1000 + i),
                   "Food, " + std::to_string(pick(0, 999)) + " é",
                   "Group " + std::to_string(pick(0, 3)),
                   std::uniform_real_distribution<double>(0.5, 1.5)(random),
                   {}};
            food_text += "\"" + f.id + "\",\"" + f.name + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"" +
                         number(f.weight) + "\",\"\",\"\",\"\",\"" + f.group + "\",\"\",\"\"\n";
            for (const auto& code : codes) {
                double amount = -1;
                // One nutrient in four gets no line; its amount stays -1 as the mark for that.
                if (pick(0, 3) != 0) {
                    amount = std::uniform_real_distribution<double>(0, 900)(random);
                    // Energy is written in kJ and the rest in g, the units the table keeps, so no
                    // conversion can change the number.
                    value_text += "\"" + f.id + "\",\"" + code.second + "\",\"\",\"" +
                                  (code.first == 145 ? "kJ" : "g") + "\",\"" + number(amount) +
                                  "\",\"\",\"\"\n";
                }
                f.amounts.push_back(amount);
            }
            foods.push_back(f);
        }
        std::istringstream food_in(food_text);
        ASSERT_EQ(table.read_food(food_in, "foods"), OmErrC_ok) << last_raised().text;
        std::istringstream value_in(value_text);
        ASSERT_EQ(table.read_values(value_in, "values"), OmErrC_ok) << last_raised().text;
        ASSERT_EQ(own_items(table.calC()).size(), static_cast<std::size_t>(count));
        for (const Food& f : foods) {
            const OmDInput* item = table.calC().get_input_ext_id(f.id);
            ASSERT_NE(item, nullptr) << f.id;
            EXPECT_EQ(item->get_name(), f.name);
            EXPECT_EQ(item->get_category(), f.group);
            EXPECT_EQ(item->get_specificweight(), f.weight);
            const double fat = f.amounts[1] < 0 ? 0.0 : f.amounts[1];
            for (std::size_t c = 0; c < std::size(codes); ++c) {
                SCOPED_TRACE(codes[c].second);
                const double got = amount(table, f.id, codes[c].first);
                if (f.amounts[c] < 0) {
                    EXPECT_LE(got, 0); // nothing invented for a nutrient without a line
                } else if (codes[c].first == 2) {
                    // With 200 g of fat and a share of 25 the stored amount is 50. Shares are
                    // drawn up to 900, so the reader must not cap them at 100 %.
                    EXPECT_DOUBLE_EQ(got, f.amounts[c] * fat / 100.0);
                } else {
                    EXPECT_EQ(got, f.amounts[c]);
                }
            }
        }
    }
}

} // namespace

namespace
{

// A food-file row in the published layout: id, name, density and group in
// fields 1, 2, 9 and 13 of 15.
std::string food_row(const std::string& id, const std::string& name, const std::string& weight,
                     const std::string& group)
{
    // Nothing is escaped, so a quote inside a name would break the row into wrong fields.
    return "\"" + id + "\",\"" + name + "\",\"\",\"\",\"\",\"\",\"\",\"\",\"" + weight +
           "\",\"\",\"\",\"\",\"" + group + "\",\"\",\"\"\n";
}

// Every item of the table as (id, name, group), in table order.
std::vector<std::string> listing(const OmCalMgr& cal)
{
    std::vector<std::string> out;
    for (int i = 0; i < cal.get_ninputs(); ++i) {
        const OmDInput* item = cal.get_input_no(i);
        out.push_back(item->get_extid() + "|" + item->get_name() + "|" + item->get_category());
    }
    return out;
}

TEST_F(CalNuttab, ARowForAnItemTheTableHoldsUpdatesIt)
{
    OmNuttab table(ZaZorad::C_ZaZoradEntryType);
    ASSERT_EQ(table.load("", false, "", false, false, false), OmErrC_ok);
    const std::vector<std::string> builtin = listing(table.calC());
    ASSERT_FALSE(builtin.empty());

    // The table written back row by row, built-in items included, then two
    // foods, the first named twice.
    std::string text = "header\n";
    // Built-in items are found again by their external id and must keep name, group and place.
    for (int i = 0; i < table.calC().get_ninputs(); ++i) {
        const OmDInput* item = table.calC().get_input_no(i);
        text += food_row(item->get_extid(), item->get_name(), "1", item->get_category());
    }
    text += food_row("F1", "Loaf", "0.5", "Bread");
    text += food_row("F2", "Soup", "1", "Soups");
    text += food_row("F1", "Loaf, sliced", "0.25", "Bread");
    std::istringstream in(text);
    ASSERT_EQ(table.read_food(in, "foods"), OmErrC_ok) << last_raised().text;

    std::vector<std::string> expected = builtin;
    // F1 stays before F2 although its last row comes after: the later row changes the item where
    // it stands. Comparing the whole listing also catches a duplicate.
    expected.push_back("F1|Loaf, sliced|Bread");
    expected.push_back("F2|Soup|Soups");
    EXPECT_EQ(listing(table.calC()), expected);
    const OmDInput* loaf = table.calC().get_input_ext_id("F1");
    ASSERT_NE(loaf, nullptr);
    // The later row wins, 0.25 over 0.5.
    EXPECT_EQ(loaf->get_specificweight(), 0.25);
    EXPECT_EQ(loaf->get_servingsize(), 100);

    // Read again, the same text changes nothing more.
    std::istringstream again(text);
    ASSERT_EQ(table.read_food(again, "foods"), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(listing(table.calC()), expected);
}

} // namespace
