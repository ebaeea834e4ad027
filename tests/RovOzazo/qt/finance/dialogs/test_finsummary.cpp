// The spending summary: the starting choices, rows and totals by month
// against the book, the total row last whatever the names, the row of the
// account it was opened for, group rows, and the CSV export.
#include "finbookfixture.h"

#include "LibDatabase/qt/schema/omqueryresultqt.h"
#include "LibGui/qt/widgets/omcomboboxqt.h"
#include "LibGui/qt/widgets/ommulticolumnqt.h"
#include "RovOzazo/qt/finance/omdfinsummaryqt.h"

#include <QCheckBox>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>

namespace fintest
{
namespace
{

// The tests change the dialog's combos and check boxes and then read the result table by text:
// names() gives the row headers from the top, last() the final column.
class FinSummaryTest : public FinBookFixture
{
protected:
    void TearDown() override
    {
        m_dialog.reset();
        FinBookFixture::TearDown();
    }
    OmDFinSummaryQt& open(int id)
    {
        m_dialog = std::make_unique<OmDFinSummaryQt>(*m_ririz, id, nullptr);
        m_dialog->set_delete_close(false);
        // Signals are held back so that the new breakdown does not start a display of its own; the
        // update_display below shows it once. The dialog would otherwise start with "Daily", and
        // the last column would be a day instead of March.
        m_dialog->breakdownCombo->blockSignals(true);
        m_dialog->breakdownCombo->setCurrentText("Monthly by month");
        m_dialog->breakdownCombo->blockSignals(false);
        EXPECT_EQ(m_dialog->update_display(), OmErrC_ok) << last_error();
        return *m_dialog;
    }
    // Valid only after open(), since it reaches through m_dialog.
    OmQueryResultQt& result() const { return *m_dialog->queryResult; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (int r = 0; r < result().get_rows(); ++r) {
            out.push_back(result().get_row_header(r).get_text());
        }
        return out;
    }
    // The last column of a row: its money in March, or its running total.
    std::string last(int row) const
    {
        return result().get_entry(result().get_columns() - 1, row).get_text();
    }
    std::unique_ptr<OmDFinSummaryQt> m_dialog;
};

TEST_F(FinSummaryTest, StartingChoicesFollowTheIdGiven)
{
    struct Case {
        int* id;
        const char* show;
        bool cumulative;
    };
    int none = -1;
    const Case cases[] = {
        {&m_cheque, "Accounts", true}, {&m_food, "Budgets", false}, {&none, "Accounts", true}};
    for (const Case& c : cases) {
        // Built without update_display, so the choices seen here are those the constructor makes.
        OmDFinSummaryQt d(*m_ririz, *c.id, nullptr);
        EXPECT_EQ(d.showCombo->currentText().toStdString(), c.show);
        EXPECT_EQ(d.cumulativeCheckBox->isChecked(), c.cumulative);
        EXPECT_EQ(d.reportCombo->currentText().toStdString(), "Total");
        EXPECT_EQ(d.breakdownCombo->currentText().toStdString(), "Daily");
    }
    OmDFinSummaryQt d(*m_ririz, m_cheque, nullptr);
    // Cumulative follows what is shown: switching to budgets turns it off, switching back to
    // accounts turns it on again.
    d.showCombo->setCurrentText("Budgets");
    EXPECT_FALSE(d.cumulativeCheckBox->isChecked());
    d.showCombo->setCurrentText("Accounts");
    EXPECT_TRUE(d.cumulativeCheckBox->isChecked());
}

TEST_F(FinSummaryTest, RowsAndTotalsOfTheMonth)
{
    OmDFinSummaryQt& d = open(-1);
    // Opened with -1 the summary starts cumulative, and the last column would be a running total
    // instead of March alone.
    d.cumulativeCheckBox->setChecked(false);
    EXPECT_EQ(names(), (std::vector<std::string>{"Cheque", "Old Card", "Savings",
                                                 OmDFinSummaryQt::C_TotalTitle}));
    // Salary 3,000.00 less Bread 4.50, Cinema 24.00 and the 500.00 moved to Savings. The transfer
    // cancels out in the total: 2,471.50 + 500.00 = 2,971.50.
    EXPECT_EQ(last(0), "$2,471.50");
    EXPECT_EQ(last(2), "$500.00");
    EXPECT_EQ(last(3), "$2,971.50");
    d.reportCombo->setCurrentText("Expenses Only");
    // Expenses Only goes by the net of a row for the month, not by its single payments: Cheque
    // paid out money but took in more, so it shows zero.
    EXPECT_EQ(last(0), "$0.00");
    d.showCombo->setCurrentText("Budgets");
    EXPECT_EQ(names(), (std::vector<std::string>{"Food", "Fun", OmDFinSummaryQt::C_TotalTitle}));
    // Fun has a net of -24.00 and shows it without the sign. Food took in 3,000.00 against 4.50,
    // so it adds nothing and the total is 24.00 as well.
    EXPECT_EQ(last(1), "$24.00");
    EXPECT_EQ(last(2), "$24.00");
}

// The total row is found by a key of its own, so it stands last whatever the
// names; and the row marked for the id is the account's own after sorting.
TEST_F(FinSummaryTest, TotalLastAndTheChosenRowIsTheAccountsOwn)
{
    // Both this name and the next, which starts with a byte above ASCII, would sort behind "TOTAL"
    // if the total row were placed by its name.
    add_account("Zulu");
    add_account("\xc3\x89mile");
    // Made last but sorted first, it moves the other rows down, so a row number taken before
    // sorting would mark the wrong account.
    const int aaa = add_account("Aardvark")->get_id();
    OmDFinSummaryQt& d = open(m_savings);
    const std::vector<std::string> rows = names();
    // The fixture's three accounts, the three added here and the total row.
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows.front(), "Aardvark");
    EXPECT_EQ(rows.back(), "TOTAL");
    ASSERT_EQ(result().get_rows_selected().size(), 1);
    // The selection holds row numbers, so its id is an index into the names.
    EXPECT_EQ(rows[static_cast<std::size_t>(result().get_rows_selected().first_id())], "Savings");
    EXPECT_EQ(d.get_id(), -1);
    d.aggregateCheckbox->setChecked(true);
    EXPECT_EQ(names().back(), "TOTAL");
    (void)aaa;
}

TEST_F(FinSummaryTest, GroupRowsSumNamesSharingAPrefix)
{
    // Amounts are in cents, here 60.00 and below 400.00. Both dates lie in March, the month that
    // last() reads.
    add_trans(OmDTransaction::C_Expense, "Petrol", "", 6000, local(2027, 3, 7, 9, 0, 0),
              add_account("Car-Fuel")->get_id(), -1, -1, -1);
    add_trans(OmDTransaction::C_Expense, "Rego", "", 40000, local(2027, 3, 8, 9, 0, 0),
              add_account("Car-Tax")->get_id(), -1, -1, -1);
    OmDFinSummaryQt& d = open(-1);
    d.cumulativeCheckBox->setChecked(false);
    d.aggregateCheckbox->setChecked(true);
    const std::vector<std::string> rows = names();
    // The group row is titled with the shared prefix, hyphen included, and stands directly above
    // its first member.
    const auto at = std::find(rows.begin(), rows.end(), "Car-");
    ASSERT_NE(at, rows.end());
    const int row = static_cast<int>(at - rows.begin());
    EXPECT_EQ(rows[static_cast<std::size_t>(row) + 1], "Car-Fuel");
    // 60.00 + 400.00 spent, shown as negative because the report is still the starting "Total".
    EXPECT_EQ(last(row), "$-460.00");
    EXPECT_EQ(rows.back(), "TOTAL");
}

TEST_F(FinSummaryTest, ExportWritesValidTextWithTheTotalRow)
{
    open(-1);
    const std::string path = temp_path("summary.csv");
    ASSERT_EQ(result().export_query(path), OmErrC_ok) << last_error();
    // Binary, so the line ends are compared as they were written.
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    const std::string csv = s.str();
    // The corner cell above the row headers is empty, so the header line begins with the
    // separator.
    EXPECT_EQ(csv.front(), ',');
    EXPECT_NE(csv.find("\n\"TOTAL\","), std::string::npos) << csv;
    // In UTF-8 this byte only continues a character, and this book's names are plain ASCII, so
    // valid output cannot contain it.
    EXPECT_EQ(csv.find('\x9d'), std::string::npos);
}

TEST_F(FinSummaryTest, ControlsFoldAndScreenshot)
{
    OmDFinSummaryQt& d = open(m_cheque);
    d.show();
    QApplication::processEvents();
    // Shown at its size, as the window framework redisplays it.
    ASSERT_EQ(d.update_display(), OmErrC_ok) << last_error();
    grab(d, "finance_summary");
    d.controls_pressed();
    EXPECT_TRUE(d.summaryControls->isHidden());
    d.controls_pressed();
    EXPECT_FALSE(d.summaryControls->isHidden());
}

} // namespace
} // namespace fintest
