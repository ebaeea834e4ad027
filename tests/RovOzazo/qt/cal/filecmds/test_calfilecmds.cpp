// The calorie window's data commands: the CSV import reports a failure and
// changes nothing, an empty choice does nothing, and the paste-buffer
// transfer reports its outcome.
#include "tests/RovOzazo/qt/cal/calmainfixture.h"

#include "LibGui/qt/dialogs/ommessageboxtestlog.h"
#include "RovOzazo/ririz/cal/omdcalvalue.h"

#include <QFile>

#include <algorithm>

namespace caltest
{
namespace
{

class CalFileCmds : public CalMainFixture
{
protected:
    static bool shown(const std::string& text)
    {
        const auto& m = om_messagebox_test_messages();
        return std::any_of(m.begin(), m.end(),
                           [&](const std::string& s) { return s.find(text) != std::string::npos; });
    }
};

TEST_F(CalFileCmds, CsvImportOfAMissingFileReportsAndChangesNothing)
{
    OmCalMainQt& w = open_window(1);
    const int before = cal().get_ninputs();
    w.confirm_import_food("");
    EXPECT_EQ(cal().get_ninputs(), before);
    om_messagebox_test_messages().clear();
    w.confirm_import_food(temp_path("absent.csv"));
    EXPECT_EQ(cal().get_ninputs(), before);
    EXPECT_TRUE(isomwarn(cal().import_csv(temp_path("absent.csv"), true)))
        << "the failure the window reports";
}

TEST_F(CalFileCmds, CsvImportReadsFoods)
{
    OmCalMainQt& w = open_window(1);
    const int before = cal().get_ninputs();
    const std::string path = temp_path("foods.csv");
    QFile file(QString::fromStdString(path));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const OmDCalValue* energy = cal().get_value_by_id(m_energy->get_value());
    ASSERT_NE(energy, nullptr);
    file.write(("Category,Food Name,Serve Name,Serve Size,Serve Units," + energy->get_name() +
                "\nBreakfast,Porridge,bowl,1,bowl,500\n")
                   .c_str());
    file.close();
    w.confirm_import_food(path);
    EXPECT_EQ(cal().get_ninputs(), before + 1) << last_error();
}

TEST_F(CalFileCmds, BufferTransferReportsItsOutcome)
{
    OmCalMainQt& w = open_window(1);
    om_messagebox_test_messages().clear();
    w.on_actionExportBuffer_triggered();
    EXPECT_TRUE(shown("Export of data complete.")) << "the transfer worked";
    w.on_actionImportBuffer_triggered();
    EXPECT_TRUE(shown("Database import complete"));
}

} // namespace
} // namespace caltest
