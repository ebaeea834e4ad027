// Food and exercise import from CSV: amounts by column unit, quoted cells,
// duplicates (a blank serving size among them), a bad header that changes
// nothing, a bad line that keeps the lines before it, and random files read
// back against what was written.
#include "caltest.h"

#include "LibCore/textstr/extract.h"
#include "LibDate/date/omlocale.h"

#include <QTemporaryDir>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>

namespace
{

// Gives each import test its own program with a protein target and a count of the items present
// before any import. Tests compare against that count and look items up by name, so they don't
// depend on what a new program already holds.
class CalImport : public CalFixture
{
protected:
    void SetUp() override
    {
        // The order matters: the base fixture comes first, then the program, then the target that
        // the PROTEIN column needs, since an unknown target in the header makes the import fail.
        // The count is taken last, so that it covers everything the setup made.
        CalFixture::SetUp();
        m_ririz = create_ririz(m_files);
        m_protein = add_target(*m_ririz, 8, 100, true, false, "Protein");
        m_before = m_ririz->calC().get_ninputs();
    }
    void TearDown() override
    {
        // The program is unloaded and released while m_files still exists, and before the base
        // fixture takes down its part. The directories go later, with the test object.
        m_ririz->unload();
        m_ririz.reset();
        CalFixture::TearDown();
    }
    std::string fixture(const char* name) { return omtest::copy_data(name, m_dir.path()); }
    // Returns the first item with exactly this name, or null, which the tests use to show that a
    // line was not imported. Items that share a name can't be told apart here, so the serving size
    // test walks the list itself.
    const OmDInput* find(const std::string& name) const
    {
        const OmCalMgr& cal = m_ririz->calC();
        for (int i = 0; i < cal.get_ninputs(); ++i) {
            if (cal.get_input_no(i)->get_name() == name) {
                return cal.get_input_no(i);
            }
        }
        return nullptr;
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_files;
    std::unique_ptr<ZaZorad> m_ririz;
    // Not owned here: the target came from the program in m_ririz, and TearDown doesn't delete it.
    OmDCalTarget* m_protein = nullptr;
    int m_before = 0;
};

TEST_F(CalImport, GoodFileAddsEachItemOnceInOneStep)
{
    OmCalMgr& cal = m_ririz->cal();
    const std::string file = fixture("cal/foods.csv");
    ASSERT_EQ(cal.import_csv(file, true), OmErrC_ok) << last_raised().text;
    EXPECT_EQ(cal.get_ninputs(), m_before + 3);
    EXPECT_EQ(m_ririz->get_undo_operation(), "Import Foods");

    const OmDInput* jam = find("Moonberry jam");
    ASSERT_NE(jam, nullptr);
    EXPECT_TRUE(jam->is_food());
    EXPECT_EQ(jam->get_category(), "Spreads");
    EXPECT_EQ(jam->get_servingname(), "Spoon");
    EXPECT_EQ(jam->get_servingsize(), 20);
    EXPECT_EQ(jam->get_servingunits(), "g");
    // An item's amounts are looked up by target id, not by value kind, so kind 145 has to be
    // translated first.
    const int food_energy = cal.get_target_id_from_value(145);
    EXPECT_DOUBLE_EQ(jam->get_input_target(food_energy), 203);
    EXPECT_DOUBLE_EQ(jam->get_input_target(m_protein->get_id()), 0.1);
    EXPECT_NE(find("Glimmer loaf, sliced"), nullptr);
    const OmDInput* soup = find("Fennelroot \"home\" soup");
    ASSERT_NE(soup, nullptr);
    EXPECT_EQ(soup->get_input_target(m_protein->get_id()), 0);

    // The same file again adds nothing and opens no step.
    ASSERT_EQ(m_ririz->complete_operation("Other"), OmErrC_ok);
    ASSERT_EQ(cal.import_csv(file, true), OmErrC_ok);
    EXPECT_EQ(cal.get_ninputs(), m_before + 3);
}

TEST_F(CalImport, ABadHeaderChangesNothingABadLineKeepsTheLinesBeforeIt)
{
    // The cases run against one program and one m_before, so their order counts: the first keeps
    // nothing, and only the last may leave an item behind. In the second message, 7 is the five
    // fixed columns plus two targets.
    const struct {
        const char* file;
        const char* message;
        std::vector<std::string> kept;
    } cases[] = {
        {"cal/foods_badheader.csv", "Unknown target value \"Vitamin Q\"", {}},
        {"cal/foods_badrow.csv",
         "The CSV file has 6 columns - Should have 7 (Category, Name, Serve Name, Serve Size, "
         "Serve Units + 2 targets)\n",
         {"Moonberry jam"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        // Ends any open step before the import, so that the step name checked further down is the
        // one this import made.
        ASSERT_EQ(m_ririz->complete_operation("Other"), OmErrC_ok);
        const int r = m_ririz->cal().import_csv(fixture(c.file), true);
        EXPECT_EQ(dbcore_severity(r), 1);
        EXPECT_EQ(last_raised().text, c.message);
        EXPECT_EQ(m_ririz->calC().get_ninputs(), m_before + static_cast<int>(c.kept.size()));
        for (const std::string& name : c.kept) {
            const OmDInput* kept = find(name);
            ASSERT_NE(kept, nullptr) << name;
            // Resolved like any imported item, and undone as one step.
            EXPECT_DOUBLE_EQ(kept->get_input_target(m_protein->get_id()), 0.1);
            EXPECT_EQ(m_ririz->get_undo_operation(), "Import Foods");
        }
        // The lines after the bad one are not read.
        EXPECT_EQ(find("Broth"), nullptr);
        EXPECT_EQ(find("Glimmer loaf,\nsliced"), nullptr);
    }
    const int r = m_ririz->cal().import_csv(m_dir.filePath("missing.csv").toStdString(), true);
    EXPECT_EQ(dbcore_severity(r), 1);
    // rfind with position 0 is a test for the start of the text. The rest is left out because the
    // file lies in a temporary directory whose path changes with each run.
    EXPECT_EQ(last_raised().text.rfind("Could not open the file ", 0), 0u);
}

// An item keeps a serving size of 1 where the file has none: the row is
// known again by that size, the second time and within the same file.
TEST_F(CalImport, ARowWithoutAServingSizeIsImportedOnce)
{
    const std::string file = m_dir.filePath("blank.csv").toStdString();
    // The stream is a temporary, so the file is closed at the end of this statement and complete
    // before the import reads it. Blank, 0 and 1 all end as size 1 and make one item; size 2 makes
    // the second.
    std::ofstream(file, std::ios::binary) << "Category,Food Name,Serve Name,Serve Size,Serve "
                                             "Units,PROTEIN\n"
                                             "Fruit,Sunpear,Piece,,each,1.5\n"
                                             "Fruit,Sunpear,Piece,0,each,1.5\n"
                                             "Fruit,Sunpear,Piece,1,each,1.5\n"
                                             "Fruit,Sunpear,Piece,2,each,3\n";
    OmCalMgr& cal = m_ririz->cal();
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(cal.import_csv(file, true), OmErrC_ok) << last_raised().text;
        // The total is the same in both rounds: the first adds two items and the second none. Were
        // the blank size compared before becoming 1, the row would not match its own item and
        // would be added again.
        EXPECT_EQ(cal.get_ninputs(), m_before + 2) << "round " << round;
    }
    std::vector<double> sizes;
    for (int i = 0; i < cal.get_ninputs(); ++i) {
        if (cal.get_input_no(i)->get_name() == "Sunpear") {
            sizes.push_back(cal.get_input_no(i)->get_servingsize());
        }
    }
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, (std::vector<double>{1, 2}));
}

// Random files, written here cell by cell, in a decimal point and a decimal
// comma locale: every distinct row becomes one item holding exactly what the
// row says, and the same file again adds nothing.
TEST_F(CalImport, RandomFilesReadBackWhatWasWritten)
{
    // The locale is shared by the whole process, so its separators are saved here and put back
    // after the last round.
    OmLocale& locale = *omlocale();
    const std::string group = locale.get_groupsep();
    const std::string decimal = locale.get_decimal();
    // Taken from the fixture's program but used on the programs made in the rounds below, which
    // relies on create_ririz giving the food energy target the same id each time.
    const int food_energy = m_ririz->calC().get_target_id_from_value(145);
    ASSERT_GT(food_energy, 0);
    // The seed is fixed and the generator's sequence is set by the standard, so a failing round
    // can be repeated. The remainders are taken directly because the library's distributions may
    // differ between platforms.
    std::mt19937 random(95);
    // Holds the characters that have a meaning in CSV, a space that could be lost at either end of
    // a cell, and a letter of more than one byte.
    const std::string pieces[] = {"a", "Q", " ", ",", "\"", "\n", "é", "7", "-", "'"};
    const auto text = [&](int most) {
        std::string out;
        const int n = static_cast<int>(random() % static_cast<unsigned>(most + 1));
        for (int i = 0; i < n; ++i) {
            out += pieces[random() % std::size(pieces)];
        }
        return out;
    };
    // Quotes the cell and doubles each quote inside it, so a"b is written as "a""b". Commas and
    // line breaks can then stand in a cell without ending it.
    const auto cell = [](const std::string& value) {
        std::string out = "\"";
        for (char ch : value) {
            out += ch == '"' ? std::string("\"\"") : std::string(1, ch);
        }
        return out + "\"";
    };
    struct Row {
        std::string category, name, serving, units;
        double size = 0;
        bool blankSize = false;
        double energy = 0;
        double protein = 0;
        bool blankProtein = false;
    };
    for (const auto& separators : {std::make_pair(",", "."), std::make_pair(".", ",")}) {
        SCOPED_TRACE(std::string("decimal ") + separators.second);
        locale.set_groupsep(separators.first);
        locale.set_decimal(separators.second);
        // to_chars writes the shortest digits that read back as the same double, which is what
        // allows the exact comparisons at the end. In the comma locale 1.5 becomes 1,5, and only
        // the quotes added by cell keep that from splitting into two columns.
        const auto number = [&](double value) {
            char digits[64];
            std::string out(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
            return locale.get_decimal() == "," ? om_replace_substr(out, ".", ",", false) : out;
        };
        for (int round = 0; round < 20; ++round) {
            SCOPED_TRACE(round);
            QTemporaryDir files;
            auto ririz = create_ririz(files);
            add_target(*ririz, 8, 100, true, false, "Protein");
            const int base = ririz->calC().get_ninputs();
            std::vector<Row> rows;
            std::string file_text = "Category,Food Name,Serve Name,Serve Size,Serve Units,"
                                    "\"Energy (Food), kJ\",PROTEIN\n";
            const int count = 1 + static_cast<int>(random() % 12);
            for (int i = 0; i < count; ++i) {
                Row row;
                if (!rows.empty() && random() % 5 == 0) {
                    row = rows[random() % rows.size()]; // the same row again
                } else {
                    // The digit at the end keeps the name from being empty, and with only four
                    // digits and short texts, rows that nearly match turn up as well.
                    row.category = text(4);
                    row.name = text(8) + std::to_string(random() % 4);
                    row.serving = text(3);
                    row.units = text(3);
                    // Kind 0 leaves the size blank and kind 1 writes a zero, both of which must be
                    // read as 1. The other two write a multiple of 1/64. Dividing the protein by 7
                    // gives long fractions that test the number reading harder.
                    const unsigned kind = random() % 4;
                    row.blankSize = kind == 0;
                    row.size = kind <= 1 ? 0 : (random() % 100000) / 64.0;
                    row.energy = (random() % 1000000) / 1000.0;
                    row.blankProtein = random() % 4 == 0;
                    row.protein = row.blankProtein ? 0 : (random() % 100000) / 7.0;
                }
                rows.push_back(row);
                file_text += cell(row.category) + "," + cell(row.name) + "," + cell(row.serving) +
                             "," + (row.blankSize ? std::string() : cell(number(row.size))) + "," +
                             cell(row.units) + "," + cell(number(row.energy)) + "," +
                             (row.blankProtein ? std::string() : cell(number(row.protein))) + "\n";
            }
            const std::string file = m_dir.filePath("random.csv").toStdString();
            std::ofstream(file, std::ios::binary | std::ios::trunc) << file_text;

            // The oracle: one item per distinct row, first come first kept.
            std::map<std::string, const Row*> expected;
            // The key uses the size after 0 has become 1. Each text is preceded by its length, so
            // "a" with "Q1" and "aQ" with "1" stay apart. Energy and protein are left out: rows
            // that differ only there are duplicates, and emplace keeps the first. The pointers
            // stay valid because rows no longer grows.
            for (const Row& row : rows) {
                const double size = row.size == 0 ? 1 : row.size;
                std::ostringstream key;
                key << row.category.size() << row.category << row.name.size() << row.name
                    << row.serving.size() << row.serving << row.units.size() << row.units << '|'
                    << number(size);
                expected.emplace(key.str(), &row);
            }
            OmCalMgr& cal = ririz->cal();
            for (int again = 0; again < 2; ++again) {
                ASSERT_EQ(cal.import_csv(file, true), OmErrC_ok) << last_raised().text << "\n"
                                                                 << file_text;
                ASSERT_EQ(cal.get_ninputs() - base, static_cast<int>(expected.size()))
                    << "import " << again << "\n"
                    << file_text;
            }
            // Built with the same key layout from the items themselves, whose size is already
            // filled in. Two items under one key would collapse here, and the size check that
            // follows would then fail.
            std::map<std::string, const OmDInput*> got;
            for (int i = base; i < cal.get_ninputs(); ++i) {
                const OmDInput* item = cal.get_input_no(i);
                std::ostringstream key;
                key << item->get_category().size() << item->get_category()
                    << item->get_name().size() << item->get_name() << item->get_servingname().size()
                    << item->get_servingname() << item->get_servingunits().size()
                    << item->get_servingunits() << '|' << number(item->get_servingsize());
                got.emplace(key.str(), item);
            }
            ASSERT_EQ(got.size(), expected.size()) << file_text;
            for (const auto& [key, row] : expected) {
                const auto at = got.find(key);
                ASSERT_NE(at, got.end()) << key << "\n" << file_text;
                EXPECT_TRUE(at->second->is_food());
                EXPECT_EQ(at->second->get_input_target(food_energy), row->energy) << key;
                // Looked up in this round's program, since m_protein belongs to the fixture's own.
                const int protein = cal.get_target_id_from_value(8);
                EXPECT_EQ(at->second->get_input_target(protein), row->protein) << key;
            }
            // The program is unloaded before the round ends; files was declared before it, so its
            // directory is removed only after the program is gone.
            ririz->unload();
        }
    }
    locale.set_groupsep(group);
    locale.set_decimal(decimal);
}

} // namespace
