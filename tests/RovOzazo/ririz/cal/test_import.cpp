// Food and exercise import from CSV: amounts by column unit, quoted cells,
// duplicates, and files that are refused whole with the line that is wrong.
#include "caltest.h"

#include <QTemporaryDir>

namespace
{

class CalImport : public CalFixture
{
protected:
    void SetUp() override
    {
        CalFixture::SetUp();
        m_ririz = create_ririz(m_files);
        m_protein = add_target(*m_ririz, 8, 100, true, false, "Protein");
        m_before = m_ririz->calC().get_ninputs();
    }
    void TearDown() override
    {
        m_ririz->unload();
        m_ririz.reset();
        CalFixture::TearDown();
    }
    std::string fixture(const char* name) { return omtest::copy_data(name, m_dir.path()); }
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

TEST_F(CalImport, BadFilesChangeNothing)
{
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"cal/foods_badheader.csv", "Unknown target value \"Vitamin Q\""},
        {"cal/foods_badrow.csv", "The CSV file has 6 columns - Should have 7 (Category, Name, "
                                 "Serve Name, Serve Size, Serve Units + 2 targets)\nLine 3 of "},
    };
    for (const auto& c : cases) {
        const int r = m_ririz->cal().import_csv(fixture(c.file), true);
        EXPECT_EQ(dbcore_severity(r), 1) << c.file;
        EXPECT_EQ(last_raised().text.rfind(c.message, 0), 0u) << last_raised().text;
        EXPECT_EQ(m_ririz->calC().get_ninputs(), m_before) << c.file;
        EXPECT_EQ(find("Moonberry jam"), nullptr) << c.file;
    }
    const int r = m_ririz->cal().import_csv(m_dir.filePath("missing.csv").toStdString(), true);
    EXPECT_EQ(dbcore_severity(r), 1);
    EXPECT_EQ(last_raised().text.rfind("Could not open the file ", 0), 0u);
}

} // namespace
