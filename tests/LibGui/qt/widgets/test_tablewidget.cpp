// The table widget: a whole table shown with the caller's selection, a
// refill keeping the current cell, editing in place by keyboard, sorting by
// the header, embedded fields, Return handling and CSV export.
#include "LibGui/qt/guifixture.h"
#include "LibGui/qt/modaldriver.h"

#include "LibGui/base/omcolour.h"
#include "LibGui/base/omtable.h"
#include "LibGui/base/omtableentry.h"
#include "LibGui/qt/widgets/omlineeditqt.h"
#include "LibGui/qt/widgets/omtablewidgetqt.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <fstream>
#include <sstream>

using guitest::GuiFixture;

namespace
{

// The tests pass the result to populate as a temporary and read the cells afterwards, so the
// widget has to take over what it shows during the call and cannot read from the table later.
OmTable make_widget_table()
{
    OmTable t;
    // Two columns and three rows: the column count comes first, as the column index does in
    // set_entry.
    t.set_size(2, 3);
    const OmColour white(100, 100, 100, 100);
    t.set_column_header(OmTableEntry("Name", OmId(-1, 0, -1), white, 0), 0);
    t.set_column_header(OmTableEntry("Hours", OmId(-1, 1, -1), white, 0), 1);
    const char* names[] = {"Plan", "Build", "Test"};
    const char* hours[] = {"5", "30", "12"};
    // Row labels count from 1 but ids from 0, so the row labelled "2" has the id row 1. The labels
    // come back as the first field of each line in the CSV export.
    for (int r = 0; r < 3; ++r) {
        t.set_row_header(OmTableEntry(std::to_string(r + 1), OmId(r), white, 0), r);
        t.set_entry(OmTableEntry(names[r], OmId(r, 0, -1), white, 0), 0, r);
        t.set_entry(OmTableEntry(hours[r], OmId(r, 1, -1), white, 0), 1, r);
    }
    return t;
}

// The widget belongs to the window, which is destroyed with the fixture. Sorting stays as the
// widget sets it up; the one test that needs it switches it on itself.
class TableTest : public GuiFixture
{
protected:
    void SetUp() override
    {
        GuiFixture::SetUp();
        auto* layout = new QVBoxLayout(&m_window);
        m_table = new OmTableWidgetQt(&m_window);
        layout->addWidget(m_table);
        m_window.resize(400, 300);
    }
    QWidget m_window;
    OmTableWidgetQt* m_table = nullptr;
};

TEST_F(TableTest, PopulateSelectsWhatTheCallerSays)
{
    OmIdList selected;
    // The id names a single cell, so exactly one item, "30", may be selected and not the whole
    // row.
    selected.add(OmId(1, 1, -1));
    ASSERT_EQ(m_table->populate(make_widget_table(), selected, true, true), OmErrC_ok);
    EXPECT_EQ(m_table->rowCount(), 3);
    EXPECT_EQ(m_table->get_value(1, 0), "Build");
    EXPECT_EQ(m_table->horizontalHeaderItem(1)->text().toStdString(), "Hours");
    ASSERT_EQ(m_table->selectedItems().size(), 1);
    EXPECT_EQ(m_table->selectedItems()[0]->text().toStdString(), "30");
    EXPECT_EQ(m_table->get_id(2, 1), OmId(2, 1, -1));
    // The lookup goes by id and then by column, and returns the item itself instead of its
    // position.
    EXPECT_EQ(m_table->get_item(OmId(2, 0, -1), 0)->text().toStdString(), "Test");
    // There is no such cell, and the answer is the empty id.
    EXPECT_EQ(m_table->get_id(9, 9), OmId(-1, -1, -1));
}

TEST_F(TableTest, EditInPlaceByKeyboardAndRefillKeepsTheCell)
{
    m_window.show();
    // Keyboard focus belongs to the active window, so it is activated before setFocus and the key
    // events.
    QApplication::setActiveWindow(&m_window);
    // The third argument is read-only; with false the cells can be edited in place.
    m_table->populate(make_widget_table(), OmIdList(), false, true);
    m_table->set_pass_return(false);
    m_table->setFocus();
    m_table->setCurrentCell(1, 1);
    // F2 opens Qt's in-place editor on the current cell. The editor is a child of the viewport,
    // which is where the next line looks for it.
    QTest::keyClick(m_table, Qt::Key_F2);
    QWidget* editor = m_table->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Everything is selected first, so that "42" replaces the old "30" instead of being added to
    // it.
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "42");
    // Return goes to the editor and not to the table, so it commits the text.
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(m_table->get_value(1, 1), "42");

    // The user's current cell comes back after a refill.
    m_table->setCurrentCell(2, 0);
    // A refill is bracketed by start_refill and complete_refill: the current cell (2, 0) is
    // expected back once the second call has run, although the cells between them are set anew.
    m_table->start_refill();
    m_table->setRowCount(3);
    m_table->setColumnCount(2);
    // Only column 0 is filled, which is enough because the cell to be restored lies in it.
    for (int r = 0; r < 3; ++r) {
        m_table->set_cell(r, 0, OmId(r, 0, -1), "row" + std::to_string(r), false, true);
    }
    m_table->complete_refill();
    EXPECT_EQ(m_table->currentRow(), 2);
    EXPECT_EQ(m_table->currentColumn(), 0);

    // Return with pass-return off clears the current cell and is announced.
    std::vector<std::pair<int, int>> enters;
    // The signal has to carry the position the cell had before it was cleared, so row and column
    // are recorded here for the comparison.
    QObject::connect(m_table, &OmTableWidgetQt::enterPressed,
                     [&enters](int r, int c) { enters.emplace_back(r, c); });
    QTest::keyClick(m_table, Qt::Key_Return);
    EXPECT_EQ(enters, (std::vector<std::pair<int, int>>{{2, 0}}));
    EXPECT_EQ(m_table->currentItem(), nullptr);
}

TEST_F(TableTest, SortByHeaderSurvivesRefill)
{
    m_window.show();
    // Sorting is switched on before the fill, so the header is ready to take the click.
    m_table->setSortingEnabled(true);
    m_table->populate(make_widget_table(), OmIdList(), true, true);
    const QPoint hours(m_table->horizontalHeader()->sectionViewportPosition(1) + 5, 5);
    QTest::mouseClick(m_table->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      hours);
    // The expected first row depends on the direction the click chose: "12" leads when ascending,
    // which is "Test", and "5" when descending, which is "Plan".
    const Qt::SortOrder order = m_table->horizontalHeader()->sortIndicatorOrder();
    const std::string first = m_table->get_value(0, 0);
    // Hours are text: "12" < "30" < "5" ascending.
    EXPECT_EQ(first, order == Qt::AscendingOrder ? "Test" : "Plan");
    // The new table arrives in its own order with "Plan" on top, so after an ascending sort "Test"
    // stays first only if the refill sorts again.
    m_table->populate(make_widget_table(), OmIdList(), true, true);
    EXPECT_EQ(m_table->horizontalHeader()->sortIndicatorSection(), 1);
    EXPECT_EQ(m_table->get_value(0, 0), first);
    guitest::save_screenshot(m_window, "tablewidget");
}

TEST_F(TableTest, FieldsReportChanges)
{
    m_table->setRowCount(1);
    m_table->setColumnCount(2);
    // The field is a line edit placed in the cell. get_value and get_id must answer for it just as
    // they do for an ordinary item.
    OmLineEditQt* f = m_table->set_field(0, 1, OmId(7, 1, -1), "x", false);
    std::vector<std::string> seen;
    QObject::connect(m_table, &OmTableWidgetQt::text_changed,
                     [&seen](int r, int c, const OmId& id, const std::string& t) {
                         seen.push_back(std::to_string(r) + "," + std::to_string(c) + "," +
                                        id.to_string() + "," + t);
                     });
    // One key makes one signal, and the signal carries the whole new text, "xy", not just the
    // typed letter.
    QTest::keyClicks(f, "y");
    EXPECT_EQ(m_table->get_value(0, 1), "xy");
    EXPECT_EQ(m_table->get_id(0, 1), OmId(7, 1, -1));
    ASSERT_EQ(seen.size(), 1u);
    // Only the two ends are checked, position and text, so the test does not depend on how
    // to_string writes the id in between.
    EXPECT_EQ(seen[0].substr(0, 4), "0,1,");
    EXPECT_EQ(seen[0].substr(seen[0].size() - 3), ",xy");
}

TEST_F(TableTest, CsvExport)
{
    m_table->populate(make_widget_table(), OmIdList(), true, true);
    // A text with quotes and a comma needs both CSV rules: the field is put in quotes, and each
    // quote inside it is doubled.
    m_table->item(0, 0)->setText("Say \"hi\", ok");
    const std::string out = temp_path("table.csv");
    ASSERT_EQ(m_table->write_csv(out), OmErrC_ok);
    std::ifstream in(out, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // Each field is followed by a comma, the last one too, and the empty corner above the row
    // labels is written without quotes.
    EXPECT_EQ(s.str(), ",\"Name\",\"Hours\",\n"
                       "\"1\",\"Say \"\"hi\"\", ok\",\"5\",\n"
                       "\"2\",\"Build\",\"30\",\n"
                       "\"3\",\"Test\",\"12\",\n");
    get_omerror()->clear_all();
    // A full disk: a link in the temporary folder to the full device, which
    // is written through and never renamed over.
    const QString full = QString::fromStdString(temp_path("table_full.csv"));
    // QFile::link fails if the name is already taken, so a link left by an earlier run has to go
    // first.
    QFile::remove(full);
    // On Linux /dev/full can be opened, but writing to it fails for lack of space, which gives a
    // repeatable write error.
    ASSERT_TRUE(QFile::link("/dev/full", full));
    const int v = m_table->write_csv(full.toStdString());
    EXPECT_TRUE(isomwarn(v));
    // The returned value holds more than the bare code, so compute_code takes the code out before
    // the comparison.
    EXPECT_EQ(OmErrDetails::compute_code(v), OmErrC_FileCreate);
    EXPECT_EQ(QFileInfo(full).symLinkTarget(), "/dev/full");
    get_omerror()->clear_all();

    // Through the file chooser.
    const std::string chosen = temp_path("table_chosen.csv");
    // The answer is queued before the call, because export_table asks for the file while it runs.
    OmWidgetMgrQt::script(OmWidgetMgrQt::Answer{OmWidgetMgrQt::E_ModalFile, 0, chosen, {}});
    ASSERT_EQ(m_table->export_table(), OmErrC_ok);
    std::ifstream again(chosen, std::ios::binary);
    std::stringstream t;
    t << again.rdbuf();
    // The way through the chooser must give the same bytes as the direct write_csv.
    EXPECT_EQ(t.str(), s.str());
}

} // namespace
